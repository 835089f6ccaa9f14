#include "ledger/patients_ledger.h"
#include "app/database_error.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "app/rights.h"
#include "platform/ui/disabled_reason.h"
#include "ledger/account_status.h"
#include "ledger/ledger_commands.h"
#include "ledger/ledger_statements.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ledger {

struct CompanyRowValues {
    QString account, company, invoice;
    db::Value amount;
};

namespace {

// A date of the patient search: a Date, or 0 / Null / Empty when it is not set.
bool isSet(const db::Value& d)
{
    if (d.isNull() || d.isEmpty())
        return false;
    if (d.isNumeric())
        return d.toDouble() != 0;
    return d.toDate().isValid();
}


// Amounts as the office reads them: grouped, two decimals.
QString amountText(const db::Value& v) { return ModVELK::FormatAmount(db::Value(v.toCurrency()).text(), 2); }

// The amount a box shows, read back rounded to two decimals; an empty or unreadable text is 0.
std::int64_t amountOf(const QLineEdit* box)
{
    QString t = box->text().trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty() || !db::isNumeric(t))
        return 0;
    const std::int64_t units = db::Value(t).toCurrency().tenThousandths();
    return (units >= 0 ? units + 50 : units - 50) / 100 * 100;
}

QString amountTextOf(std::int64_t units) { return amountText(db::Value(db::Currency::fromTenThousandths(units))); }

} // namespace

QString dateText(const db::Value& d, const QString& format)
{
    return isSet(d) ? d.toDate().toString(format) : QString();
}

QLineEdit* frmPatientsLedger::box(const char* name, bool readOnly)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(QLatin1String(name));
    b->setReadOnly(readOnly);
    return b;
}

frmPatientsLedger::frmPatientsLedger() : ui::Form(QStringLiteral("frmPatientsLedger"))
{
    setWindowTitle(QStringLiteral("Patient's Ledger"));
    setMinimumWidth(ui::twipsToPixels(11400));

    auto label = [this](const QString& text, QWidget* buddy = nullptr) {
        auto* l = new QLabel(text, this);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };

    // Personal information.
    auto* fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), this);
    fraPersonal->setObjectName(QStringLiteral("fraPersonal"));
    auto* personal = new QGridLayout(fraPersonal);
    txtHospNum = box("txtHospNum", true);
    personal->addWidget(label(QStringLiteral("Hosp. #"), txtHospNum), 0, 0);
    personal->addWidget(txtHospNum, 0, 1);
    lblBlockListed = new QLabel(QStringLiteral(" ( BLOCKLISTED )"), this);
    lblBlockListed->setObjectName(QStringLiteral("lblBlockListed"));
    lblBlockListed->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblBlockListed->setVisible(false);
    personal->addWidget(lblBlockListed, 0, 2, 1, 2);
    const char* nameCaptions[3] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = new QLineEdit(this);
        txtPatientName[i]->setObjectName(ui::controlName(QStringLiteral("txtPatientName"), i));
        txtPatientName[i]->setReadOnly(true);
        personal->addWidget(label(QLatin1String(nameCaptions[i]), txtPatientName[i]), 1, i * 2);
        personal->addWidget(txtPatientName[i], 1, i * 2 + 1);
    }

    // Admission information. The admission number is shown only: every read and write is keyed
    // by the admission the window was opened for.
    auto* fraAdmission = new QGroupBox(QStringLiteral("Admission Information"), this);
    fraAdmission->setObjectName(QStringLiteral("fraAdmission"));
    auto* admission = new QGridLayout(fraAdmission);
    txtIDNum = box("txtIDNum", true);
    txtInvoiceNumber = box("txtInvoiceNumber", true);
    txtRoom = box("txtRoom", true);
    txtAccount0 = box("txtAccount_0", true);
    chkLateCharges = new QCheckBox(QStringLiteral("OPEN For Late Charges"), this);
    chkLateCharges->setObjectName(QStringLiteral("chkLateCharges"));
    admission->addWidget(label(QStringLiteral("Adm. #"), txtIDNum), 0, 0);
    admission->addWidget(txtIDNum, 0, 1);
    admission->addWidget(label(QStringLiteral("Endorsement"), txtInvoiceNumber), 0, 2);
    admission->addWidget(txtInvoiceNumber, 0, 3);
    admission->addWidget(label(QStringLiteral("Room #"), txtRoom), 1, 0);
    admission->addWidget(txtRoom, 1, 1);
    admission->addWidget(label(QStringLiteral("Account #"), txtAccount0), 1, 2);
    admission->addWidget(txtAccount0, 1, 3);
    admission->addWidget(chkLateCharges, 2, 0, 1, 4);

    // Confinement information: dates, times and clerks are shown only.
    auto* fraConfinement = new QGroupBox(QStringLiteral("Confinement Information"), this);
    fraConfinement->setObjectName(QStringLiteral("fraConfinement"));
    auto* confinement = new QGridLayout(fraConfinement);
    struct DateRow {
        const char* caption;
        QLineEdit** date;
        const char* dateName;
        QLineEdit** time;
        const char* timeName;
        QLineEdit** clerk;
        const char* clerkName;
    };
    const DateRow rows[3] = {
        {"Adm. Date", &txtAdmDate, "txtAdmDate", &txtAdmTime, "txtAdmTime", &txtAdmClerk, "txtAdmClerk"},
        {"Dcr. Date", &txtDcrDate, "txtDcrDate", &txtDcrTime, "txtDcrTime", &txtDischargeClerk, "txtDischargeClerk"},
        {"Bill. Date", &txtBillingDate, "txtBillingDate", &txtBillingTime, "txtBillingTime", &txtBillingClerk,
         "txtBillingClerk"},
    };
    for (int r = 0; r < 3; ++r) {
        *rows[r].date = box(rows[r].dateName, true);
        *rows[r].time = box(rows[r].timeName, true);
        *rows[r].clerk = box(rows[r].clerkName, true);
        confinement->addWidget(label(QLatin1String(rows[r].caption), *rows[r].date), r, 0);
        confinement->addWidget(*rows[r].date, r, 1);
        confinement->addWidget(label(QStringLiteral("Time"), *rows[r].time), r, 2);
        confinement->addWidget(*rows[r].time, r, 3);
        confinement->addWidget(label(QStringLiteral("Clerk"), *rows[r].clerk), r, 4);
        confinement->addWidget(*rows[r].clerk, r, 5);
    }
    txtRemarks = box("txtRemarks");
    txtRemarks->setMaxLength(kRemarksLength);
    confinement->addWidget(label(QStringLiteral("Remarks"), txtRemarks), 3, 0);
    confinement->addWidget(txtRemarks, 3, 1, 1, 5);

    // Account information: the primary row ("***") first, then rows "1." to "5.".
    auto* fraAccounts = new QGroupBox(QStringLiteral("Account Information"), this);
    fraAccounts->setObjectName(QStringLiteral("fraAccounts"));
    auto* accounts = new QGridLayout(fraAccounts);
    accounts->addWidget(label(QStringLiteral("Account Name(s)")), 0, 1, 1, 3);
    accounts->addWidget(label(QStringLiteral("Amount")), 0, 4);
    accounts->addWidget(label(QStringLiteral("Endorsement")), 0, 5);
    for (int i = 0; i < 6; ++i) {
        txtAccountTransfer[i] = new QLineEdit(this);
        txtAccountTransfer[i]->setObjectName(ui::controlName(QStringLiteral("txtAccountTransfer"), i));
        txtCompany[i] = new QLineEdit(this);
        txtCompany[i]->setObjectName(ui::controlName(QStringLiteral("txtCompany"), i));
        txtTransferAmount[i] = new QLineEdit(this);
        txtTransferAmount[i]->setObjectName(ui::controlName(QStringLiteral("txtTransferAmount"), i));
        txtTransferAmount[i]->setAlignment(Qt::AlignRight);
        txtInvoice[i] = new QLineEdit(this);
        txtInvoice[i]->setObjectName(ui::controlName(QStringLiteral("txtInvoice"), i));
        for (QLineEdit* b : {txtAccountTransfer[i], txtCompany[i], txtTransferAmount[i], txtInvoice[i]})
            b->setReadOnly(true);
    }
    const int order[6] = {kPrimaryRow, 0, 1, 2, 4, 5};
    for (int r = 0; r < 6; ++r) {
        const int i = order[r];
        accounts->addWidget(label(r == 0 ? QStringLiteral("***") : QStringLiteral("%1.").arg(r)), r + 1, 0);
        accounts->addWidget(txtAccountTransfer[i], r + 1, 1);
        accounts->addWidget(label(QStringLiteral("  - ")), r + 1, 2);
        accounts->addWidget(txtCompany[i], r + 1, 3);
        accounts->addWidget(txtTransferAmount[i], r + 1, 4);
        accounts->addWidget(txtInvoice[i], r + 1, 5);
    }
    accounts->setColumnStretch(3, 1);

    // Confinement bill.
    auto* fraBill = new QGroupBox(QStringLiteral("Confinement Bill Information"), this);
    fraBill->setObjectName(QStringLiteral("fraBill"));
    auto* bill = new QGridLayout(fraBill);
    txtTotalHospBill = box("txtTotalHospBill", true);
    txtTotalMedicare = box("txtTotalMedicare", true);
    txtProfFee = box("txtProfFee", true);
    txtTotalBill = box("txtTotalBill", true);
    bill->addWidget(label(QStringLiteral("Total Hosp. Bill"), txtTotalHospBill), 0, 0);
    bill->addWidget(txtTotalHospBill, 0, 1);
    bill->addWidget(label(QStringLiteral("Total Medicare"), txtTotalMedicare), 1, 0);
    bill->addWidget(txtTotalMedicare, 1, 1);
    bill->addWidget(label(QStringLiteral("Total Prof. Fee"), txtProfFee), 2, 0);
    bill->addWidget(txtProfFee, 2, 1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    bill->addWidget(rule, 3, 0, 1, 2);
    bill->addWidget(label(QStringLiteral("Total Bill"), txtTotalBill), 4, 0);
    bill->addWidget(txtTotalBill, 4, 1);
    for (QLineEdit* b : {txtTotalHospBill, txtTotalMedicare, txtProfFee, txtTotalBill})
        b->setAlignment(Qt::AlignRight);

    // Receivable movement.
    auto* fraReceivable = new QGroupBox(QStringLiteral("Receivable Movement Information"), this);
    fraReceivable->setObjectName(QStringLiteral("fraReceivable"));
    auto* receivable = new QGridLayout(fraReceivable);
    txtStartDate = box("txtStartDate", true);
    txtAge = box("txtAge", true);
    txtTotalReceivable = box("txtTotalReceivable", true);
    txtTotalReceivable->setAlignment(Qt::AlignRight);
    txtLastUpdatedAR = box("txtLastUpdatedAR", true);
    txtUser = box("txtUser", true);
    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus->setEditable(true);
    cmbStatus->addItems(statusTexts());
    cmbStatus->setCurrentIndex(-1);
    receivable->addWidget(label(QStringLiteral("StartDate"), txtStartDate), 0, 0);
    receivable->addWidget(txtStartDate, 0, 1);
    receivable->addWidget(label(QStringLiteral("Age"), txtAge), 1, 0);
    receivable->addWidget(txtAge, 1, 1);
    receivable->addWidget(label(QStringLiteral("Total"), txtTotalReceivable), 2, 0);
    receivable->addWidget(txtTotalReceivable, 2, 1);
    receivable->addWidget(label(QStringLiteral("Last Updated"), txtLastUpdatedAR), 3, 0);
    receivable->addWidget(txtLastUpdatedAR, 3, 1);
    receivable->addWidget(label(QStringLiteral("User"), txtUser), 4, 0);
    receivable->addWidget(txtUser, 4, 1);
    receivable->addWidget(label(QStringLiteral("Status"), cmbStatus), 5, 0);
    receivable->addWidget(cmbStatus, 5, 1);

    chkPHICOptional = new QCheckBox(QStringLiteral("Exclude PHIC "), this);
    chkPHICOptional->setObjectName(QStringLiteral("chkPHICOptional"));
    chkBadDebt = new QCheckBox(QStringLiteral("Bad Debt"), this);
    chkBadDebt->setObjectName(QStringLiteral("chkBadDebt"));
    chkMedAdjustment = new QCheckBox(QStringLiteral("OPEN For Medicare Computation Adjustment"), this);
    chkMedAdjustment->setObjectName(QStringLiteral("chkMedAdjustment"));

    // The button bar.
    const char* captions[19] = {"Statement of Account", "Certification",       "Receivable Ledger",
                                "Transaction Entry",    "Letters / Reports",   "Refund &Voucher",
                                "Listing of AR Entries", "Next Patient",       "Trans. Correction",
                                "Close/Cancel",         "Recompute Bill",      "Multiple Company",
                                "Patient Information",  "Save",                "Discount Entry",
                                "Package Entry",        "Salary Deduction Cancellation", "Salary Deduction",
                                "Consolidation"};
    auto* bar = new QGridLayout;
    for (int i = 0; i < 19; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        cmdOptions[i]->setToolTip(QLatin1String(captions[i]).toString().remove(QLatin1Char('&')));
        cmdOptions[i]->setMinimumWidth(cmdOptions[i]->sizeHint().width());
        bar->addWidget(cmdOptions[i], i / 7, i % 7);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(fraPersonal);
    left->addWidget(fraAdmission);
    left->addWidget(fraConfinement);
    left->addWidget(fraAccounts);
    auto* right = new QVBoxLayout;
    right->addWidget(fraBill);
    right->addWidget(fraReceivable);
    right->addWidget(chkPHICOptional);
    right->addWidget(chkBadDebt);
    right->addWidget(chkMedAdjustment);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    // Tighter than the style's spacing: the ledger fills a laptop's screen and its button bar
    // must stay on it.
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(columns);
    page->addLayout(bar);

    connectArray<QPushButton>(QStringLiteral("cmdOptions"), &QPushButton::clicked, [this](int index) {
        commands::run(ui::controlName(QStringLiteral("cmdOptions"), index), *this);
    });
    connect(chkBadDebt, &QCheckBox::toggled, this, [this] {
        flagChanged(chkBadDebt, [this](bool v) { return QStringList{flagStatement(Flag::BadDebt, AdmissionNumber, v)}; }, false);
    });
    connect(chkPHICOptional, &QCheckBox::toggled, this, [this] {
        flagChanged(chkPHICOptional,
                    [this](bool v) { return QStringList{flagStatement(Flag::ExcludePHIC, AdmissionNumber, v)}; }, false);
    });
    connect(chkMedAdjustment, &QCheckBox::toggled, this, [this] {
        flagChanged(chkMedAdjustment,
                    [this](bool v) { return QStringList{flagStatement(Flag::MedicareAdjustment, AdmissionNumber, v)}; },
                    false);
    });
    connect(chkLateCharges, &QCheckBox::toggled, this, [this] {
        // The log row and the flag go together or not at all.
        flagChanged(chkLateCharges,
                    [this](bool v) { return lateChargesStatements(AdmissionNumber, ModVELK::EmployeeCode, v); }, true);
    });

    // The window sees Escape and F1 before its controls.
    qApp->installEventFilter(this);
}

frmPatientsLedger::~frmPatientsLedger()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool frmPatientsLedger::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || !isLoaded())
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_F1)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the keys are the window's, not a shortcut's
        return false;
    }
    if (key == Qt::Key_Escape)
        cancel(); // what a Cancel or Close button would do
    else
        // Patient information, also while the discharge rule has disabled its button.
        commands::run(ui::controlName(QStringLiteral("cmdOptions"), 12), *this);
    return true;
}

db::Connection& frmPatientsLedger::connection() const
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

QString frmPatientsLedger::employeeCode() const
{
    return ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : ModVELK::EmployeeCode;
}

void frmPatientsLedger::setQuietly(QCheckBox* b, bool checked)
{
    const QSignalBlocker quiet(b);
    b->setChecked(checked);
}

void frmPatientsLedger::flagChanged(QCheckBox* b, const std::function<QStringList(bool)>& statements, bool transaction)
{
    const bool checked = b->isChecked();
    QString error;
    try {
        db::Connection& c = connection();
        if (transaction) {
            error = sendAll(c, statements(checked));
        } else {
            for (const QString& s : statements(checked))
                c.execute(s);
        }
    } catch (const db::Error& e) {
        error = e.description();
    }
    if (!error.isEmpty()) {
        // The box shows what is stored.
        setQuietly(b, !checked);
        app::reportDatabaseError(QStringLiteral("The change could not be saved."), db::Error(error), QString(), u"ledger");
    }
}

void frmPatientsLedger::step(const std::function<void()>& work)
{
    try {
        work();
    } catch (const db::Error& e) {
        if (m_loadError.isEmpty())
            m_loadError = e.description();
    } catch (const std::exception& e) {
        if (m_loadError.isEmpty())
            m_loadError = QString::fromUtf8(e.what());
    }
}

void frmPatientsLedger::formActivate()
{
    // A window opened from here has closed, or the ledger has just been shown.
    if (!m_inLoad)
        LoadLedger();
}

void frmPatientsLedger::formUnload()
{
    qApp->removeEventFilter(this);
}

void frmPatientsLedger::LoadLedger()
{
    m_inLoad = true;
    m_loadError.clear();
    {
        ui::BusyPointer busy(this);
        const QString n = AdmissionNumber;
        txtHospNum->setText(HospNum);
        txtIDNum->setText(n);
        // The primary row's account and company come from the admission: cleared with the rest.
        txtAccountTransfer[kPrimaryRow]->clear();
        txtCompany[kPrimaryRow]->clear();
        m_discharged = false;
        step([&] {
            if (ModAR::PatientType(n) == QLatin1String("I"))
                loadAdmission();
            else
                loadOutPatientVisit();
        });
        step([&] {
            if (ModVELK::UpdateLogFile)
                ModVELK::UpdateLogFile(ModVELK::EmployeeCode, openRemark(txtIDNum->text()));
        });
        step([&] { loadPatientInfo(); });
        LoadConfinementBill();
        LoadMultipleCompanies();
        LoadReceivableInfo();
        LoadPHIC();
        step([&] { ModVELK::ApplyLedgerRights(employeeCode(), QStringLiteral("3")); });
        // An account not yet discharged cannot be worked on: the rule follows the admission
        // shown, and it runs after the rights so that it wins over them.
        // A greyed control says why, so that nobody takes the rule for a fault or a missing right.
        const QString why = m_discharged ? QString() : QStringLiteral("Available once the admission is discharged.");
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}) {
            if (!m_discharged)
                cmdOptions[i]->setEnabled(false);
            ui::setDisabledReason(cmdOptions[i], QStringLiteral("discharge"), why);
        }
        for (QWidget* w : {static_cast<QWidget*>(txtRemarks), static_cast<QWidget*>(cmbStatus)}) {
            if (!m_discharged)
                w->setEnabled(false);
            ui::setDisabledReason(w, QStringLiteral("discharge"), why);
        }
    }
    const bool rwz = ModVELK::HospitalInfo.ClientName == QLatin1String("RWZ");
    for (int i : {16, 17, 18})
        cmdOptions[i]->setVisible(rwz);
    m_inLoad = false;
    if (!m_loadError.isEmpty()) {
        const QString error = m_loadError;
        m_loadError.clear();
        app::reportDatabaseError(QStringLiteral("The ledger could not be read in full."), db::Error(error), QString(), u"ledger");
    }
}

bool frmPatientsLedger::loadAdmission()
{
    suite::clsAdmission* a = ModVELK::Admission;
    QString n = AdmissionNumber, h = HospNum;
    if (!a || !a->OpenAdmission(n, h))
        return false;
    txtAccount0->setText(a->Account.AccountNumber);
    CompanyName = a->Account.Company;
    txtAccountTransfer[kPrimaryRow]->setText(txtAccount0->text());
    txtCompany[kPrimaryRow]->setText(CompanyName);
    txtRoom->setText(a->Room.RoomId);
    txtIDNum->setText(AdmissionNumber);
    AdmissionDateText = dateText(a->AdmissionDate, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    DischargeDateText = dateText(a->DischargeDate, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    AdmissionTimeText = dateText(a->AdmissionDate, QStringLiteral("hh:mm AP"));
    DischargeTimeText = dateText(a->DischargeDate, QStringLiteral("hh:mm AP"));
    BillingTimeText = dateText(a->BillingDate, QStringLiteral("hh:mm AP"));
    txtDcrDate->setText(dateText(a->DischargeDate, QStringLiteral("MM/dd/yyyy")));
    txtBillingDate->setText(dateText(a->BillingDate, QStringLiteral("MM/dd/yyyy")));
    txtAdmDate->setText(dateText(a->AdmissionDate, QStringLiteral("MM/dd/yyyy")));
    m_discharged = isSet(a->DischargeDate);
    txtAdmClerk->setText(ModAR::GetClerkName(a->AdmittingClerk));
    txtBillingClerk->setText(ModAR::GetClerkName(a->BillingClerk));
    txtDischargeClerk->setText(ModAR::GetClerkName(a->DischargeClerk));
    txtAdmTime->setText(AdmissionTimeText);
    txtDcrTime->setText(DischargeTimeText);
    txtBillingTime->setText(BillingTimeText);
    if (!HospNum.isEmpty()) {
        txtHospNum->setText(a->Patient.HospitalNumber);
        txtPatientName[0]->setText(a->Patient.LastName.trimmed());
        txtPatientName[1]->setText(a->Patient.FirstName.trimmed());
        txtPatientName[2]->setText(a->Patient.MiddleName.trimmed());
        DisplayName = (a->Patient.Sex == QLatin1String("M") ? QStringLiteral("Mr. ") : QStringLiteral("Ms. "))
                      + a->Patient.FirstName.trimmed() + QLatin1Char(' ') + a->Patient.LastName.trimmed();
    }
    return true;
}

bool frmPatientsLedger::loadOutPatientVisit()
{
    if (!ModVELK::PatientClass)
        return false;
    suite::clsOutPatient& v = ModVELK::PatientClass->clsoutpatient;
    bool found = false;
    try {
        found = v.OpenOutPatient(AdmissionNumber);
    } catch (...) {
        found = false;
    }
    if (!found)
        return false;
    txtAccount0->setText(v.Account.AccountNumber);
    CompanyName = v.Account.Company;
    txtAccountTransfer[kPrimaryRow]->setText(txtAccount0->text());
    txtCompany[kPrimaryRow]->setText(CompanyName);
    txtRoom->setText(QStringLiteral("OPD"));
    txtIDNum->setText(AdmissionNumber);
    AdmissionDateText = dateText(v.AdmissionDate, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    DischargeDateText = dateText(v.DischargeDate, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    AdmissionTimeText = dateText(v.AdmissionDate, QStringLiteral("hh:mm AP"));
    DischargeTimeText = dateText(v.DischargeDate, QStringLiteral("hh:mm AP"));
    BillingTimeText = dateText(v.BillingDate, QStringLiteral("hh:mm AP"));
    txtDcrDate->setText(dateText(v.DischargeDate, QStringLiteral("MM/dd/yyyy")));
    txtBillingDate->setText(dateText(v.BillingDate, QStringLiteral("MM/dd/yyyy")));
    txtAdmDate->setText(dateText(v.AdmissionDate, QStringLiteral("MM/dd/yyyy")));
    m_discharged = isSet(v.DischargeDate);
    txtAdmClerk->setText(ModAR::GetClerkName(v.AdmittingClerk));
    txtBillingClerk->setText(ModAR::GetClerkName(v.BillingClerk));
    txtDischargeClerk->setText(ModAR::GetClerkName(v.DischargeClerk));
    txtAdmTime->setText(AdmissionTimeText);
    txtDcrTime->setText(DischargeTimeText);
    txtBillingTime->setText(BillingTimeText);
    return true;
}

void frmPatientsLedger::loadPatientInfo()
{
    if (ModVELK::PatientSearch) {
        suite::clsPatientRecord& p = ModVELK::PatientSearch->Patientmaster();
        p.LoadPatient(HospNum);
        if (!HospNum.isEmpty()) {
            SexCode = p.Sex;
            txtHospNum->setText(p.HospitalNumber);
            txtPatientName[0]->setText(p.LastName.trimmed());
            txtPatientName[1]->setText(p.FirstName.trimmed());
            txtPatientName[2]->setText(p.MiddleName.trimmed());
            DisplayName = (p.Sex == QLatin1String("M") ? QStringLiteral("Mr. ") : QStringLiteral("Ms. ")) + p.FirstName.trimmed()
                          + QLatin1Char(' ') + p.LastName.trimmed();
            TelNumber = p.TelNumber;
        }
        const suite::clsAddressInfo& ad = p.Address;
        Address = ad.Housestreet.trimmed() + QLatin1Char(' ') + ad.Barangay.trimmed() + QLatin1Char(' ') + ad.Town.trimmed()
                  + QStringLiteral(", ") + ad.Province + QLatin1Char(' ') + ad.ZipCode;
        StreetBarangay = ad.Housestreet.trimmed() + QLatin1Char(' ') + ad.Barangay.trimmed();
        Town = ad.Town.trimmed();
    }
    ShowBlocklistMark();
}

bool frmPatientsLedger::isBlocklisted(const QString& hospNum)
{
    db::Recordset rs = connection().open(blocklistStatement(hospNum));
    return !rs.eof() && rs.field(QStringLiteral("PatientStatus")).text().toUpper() == QLatin1String("B");
}

void frmPatientsLedger::ShowBlocklistMark()
{
    bool blocklisted = false;
    step([&] { blocklisted = isBlocklisted(HospNum); });
    lblBlockListed->setVisible(blocklisted);
}

void frmPatientsLedger::clearBill()
{
    for (QLineEdit* b : {txtTotalHospBill, txtTotalMedicare, txtProfFee, txtTotalBill})
        b->clear();
}

void frmPatientsLedger::LoadConfinementBill()
{
    clearBill();
    step([&] {
        db::Recordset rs = connection().open(confinementBillStatement(AdmissionNumber));
        if (!rs.eof()) {
            txtTotalHospBill->setText(amountText(rs.field(QStringLiteral("HospitalBill"))));
            txtTotalMedicare->setText(amountText(rs.field(QStringLiteral("Medicare"))));
            txtProfFee->setText(amountText(rs.field(QStringLiteral("ProfFee"))));
        }
    });
    txtTotalBill->setText(amountTextOf(amountOf(txtTotalHospBill) + amountOf(txtProfFee) - amountOf(txtTotalMedicare)));
}

void frmPatientsLedger::clearCompanies()
{
    for (int i : kCompanyRows)
        for (QLineEdit* b : {txtAccountTransfer[i], txtCompany[i], txtTransferAmount[i], txtInvoice[i]})
            b->clear();
    txtTransferAmount[kPrimaryRow]->clear();
    txtInvoice[kPrimaryRow]->clear();
}

void frmPatientsLedger::fillCompanyRow(int row, const CompanyRowValues& v)
{
    txtAccountTransfer[row]->setText(v.account);
    if (!v.amount.isNull() && !v.amount.isEmpty())
        txtTransferAmount[row]->setText(amountText(v.amount));
    txtCompany[row]->setText(v.company);
    txtInvoice[row]->setText(v.invoice);
}

void frmPatientsLedger::LoadMultipleCompanies()
{
    clearCompanies();
    step([&] {
        db::Recordset rs = connection().open(multipleCompaniesStatement(AdmissionNumber), db::CursorType::Static);
        if (rs.eof()) {
            std::int64_t others = 0;
            for (int i : kCompanyRows)
                others += amountOf(txtTransferAmount[i]);
            txtTransferAmount[kPrimaryRow]->setText(amountTextOf(amountOf(txtTotalBill) - others));
            return;
        }
        size_t next = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const db::Value& primary = rs.field(QStringLiteral("IsPrimary"));
            const CompanyRowValues v{rs.field(QStringLiteral("AccountNum")).text(), rs.field(QStringLiteral("Company")).text(),
                                     rs.field(QStringLiteral("Invoice")).text(), rs.field(QStringLiteral("Amount"))};
            if (!primary.isNull() && !primary.isEmpty() && primary.toBool())
                fillCompanyRow(kPrimaryRow, v);
            else if (next < std::size(kCompanyRows))
                fillCompanyRow(kCompanyRows[next++], v);
        }
    });
}

void frmPatientsLedger::clearReceivable()
{
    for (QLineEdit* b : {txtInvoiceNumber, txtStartDate, txtAge, txtTotalReceivable, txtLastUpdatedAR, txtUser, txtRemarks})
        b->clear();
}

void frmPatientsLedger::LoadReceivableInfo()
{
    const QString n = AdmissionNumber;
    clearReceivable();
    step([&] {
        db::Recordset rs = connection().open(invoiceNumberStatement(n));
        if (!rs.eof()) {
            txtInvoiceNumber->setText(rs.field(QStringLiteral("InvoiceNumber")).text());
            txtInvoice[kPrimaryRow]->setText(txtInvoiceNumber->text());
        }
    });
    txtStartDate->setText(db::parseDate(txtDcrDate->text()).date().toString(QStringLiteral("MM/dd/yyyy")));
    const QString start =
        txtStartDate->text().isEmpty() ? ui::now().date().toString(QStringLiteral("MM/dd/yyyy")) : txtStartDate->text();
    txtAge->setText(ageLabel(ModVELK::GetAgingBucket(start, ui::now().date())));
    txtTotalReceivable->setText(txtTotalBill->text());
    setCurrentAccountStatus(n, QStringLiteral("0"));
    cmbStatus->setCurrentIndex(0);
    bool lateCharges = false, adjust = false;
    step([&] {
        db::Recordset rs = connection().open(receivableInfoStatement(n));
        if (rs.eof())
            return;
        auto flag = [](const db::Value& v) { return !v.isNull() && !v.isEmpty() && v.toBool(); };
        txtLastUpdatedAR->setText(rs.field(QStringLiteral("LastUpdateAR")).text());
        txtUser->setText(rs.field(QStringLiteral("UserName")).text());
        const db::Value& status = rs.field(QStringLiteral("AccountStatus"));
        const int index = statusIndex(status.text(), status.isNull() || status.isEmpty());
        // A status outside the list is not ours to send back: the held one is left empty, so a
        // save keeps what is stored.
        setCurrentAccountStatus(n, index < 0 ? QString() : QString::number(index));
        cmbStatus->setCurrentIndex(index);
        txtRemarks->setText(rs.field(QStringLiteral("Remarks")).text());
        lateCharges = flag(rs.field(QStringLiteral("lateCharges")));
        adjust = flag(rs.field(QStringLiteral("isAdjust")));
    });
    // Showing what is stored writes nothing.
    setQuietly(chkLateCharges, lateCharges);
    setQuietly(chkMedAdjustment, adjust);
}

void frmPatientsLedger::LoadPHIC()
{
    bool excludePHIC = false, badDebt = false;
    step([&] {
        db::Recordset rs = connection().open(encounterFlagsStatement(AdmissionNumber));
        if (rs.eof())
            return;
        auto flag = [](const db::Value& v) { return !v.isNull() && !v.isEmpty() && v.toBool(); };
        excludePHIC = flag(rs.field(QStringLiteral("isPHIC")));
        badDebt = flag(rs.field(QStringLiteral("BadDebt")));
    });
    setQuietly(chkPHICOptional, excludePHIC);
    setQuietly(chkBadDebt, badDebt);
}

bool frmPatientsLedger::SaveReceivableStatus()
{
    const QString n = AdmissionNumber;
    const QString status = statusCode(cmbStatus->currentText(), CurrentAccountStatusFor(n));
    QString error;
    try {
        error = sendAll(connection(), {ModAR::UpdateReceivableInfoStatement(n, status, employeeCode()),
                                       remarksStatement(n, txtRemarks->text())});
    } catch (const db::Error& e) {
        error = e.description();
    }
    if (!error.isEmpty()) {
        app::reportDatabaseError(QStringLiteral("The account's status could not be saved."), db::Error(error), QString(),
                                 u"ledger");
        return false;
    }
    if (!status.isEmpty())
        setCurrentAccountStatus(n, status);
    return true;
}

} // namespace ledger

namespace {
const ui::CatalogEntry frmPatientsLedgerEntry(QStringLiteral("frmPatientsLedger"), [] { return std::make_unique<ledger::frmPatientsLedger>(); });
} // namespace
