#include "platform/ui/window_catalog.h"
#include "app/database_error.h"
#include "patients/manual_posting.h"
#include "patients/form_parts.h"
#include "app/modvelk.h"
#include "app/number_series.h"
#include "controls/amount_box.h"
#include "patients/code_checks.h"
#include "patients/manual_posting_save.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/twips.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

using namespace patientforms;

// A date box: "mm/dd/yyyy" typed over blanks.
QLineEdit* newDateBox(QWidget* parent, const QString& name)
{
    QLineEdit* box = newBox(parent, name);
    box->setInputMask(QStringLiteral("00/00/0000; "));
    return box;
}

QString boxText(const QLineEdit* box)
{
    QString t = box->displayText();
    t.remove(QLatin1Char(' '));
    return t;
}

bool dateBoxEmpty(const QLineEdit* box)
{
    return !boxText(box).contains(QRegularExpression(QStringLiteral("[0-9]")));
}

// The box's date, invalid for an empty box or one that is no date (13/45/2026, 02/30/2026).
QDate dateOf(const QLineEdit* box)
{
    const QString t = boxText(box);
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "MM/d/yyyy", "M/dd/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

// What the statements carry: "mm/dd/yyyy" whatever the workstation's settings, '' when empty.
QString sentDate(const QLineEdit* box)
{
    const QDate d = dateOf(box);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

void showDate(QLineEdit* box, const QDate& d)
{
    box->setText(d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString());
}

bool isAdmissionNumber(const QString& idnum)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(idnum.trimmed()).hasMatch();
}

} // namespace

frmManualPosting::frmManualPosting() : ui::Form(QStringLiteral("frmManualPosting"))
{
    setWindowTitle(QStringLiteral("Manual Posting of Receivables"));
    setMinimumWidth(ui::twipsToPixels(9000));

    auto* banner = new ui::TitleBanner(QStringLiteral("Manual Posting of Receivables"), this);
    auto* hint = new QLabel(QStringLiteral("Type the LastName / Hospital Number of the Patient or <ESC>/Close to exit"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setTextFormat(Qt::PlainText);

    auto label = [this](const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        Q_UNUSED(this);
        return l;
    };

    // Numbers.
    auto* numbers = new QGridLayout;
    txtHospNum = newBox(this, QStringLiteral("txtHospNum"));
    txtIDNum = newBox(this, QStringLiteral("txtIDNum"));
    txtRoom = newBox(this, QStringLiteral("txtRoom"));
    numbers->addWidget(label(QStringLiteral("Hosp. #"), this), 0, 0);
    numbers->addWidget(txtHospNum, 0, 1);
    numbers->addWidget(label(QStringLiteral("Adm. #"), this), 0, 2);
    numbers->addWidget(txtIDNum, 0, 3);
    numbers->addWidget(label(QStringLiteral("Room #"), this), 0, 4);
    numbers->addWidget(txtRoom, 0, 5);

    // The address and company look-ups; the window has no third.
    cmdBuild[1] = nullptr;
    for (int i : {0, 2}) {
        cmdBuild[i] = new QPushButton(QStringLiteral("..."), this);
        cmdBuild[i]->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), i));
        cmdBuild[i]->setFixedWidth(ui::twipsToPixels(375));
    }

    // Patient's name.
    auto* fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    fraName->setObjectName(QStringLiteral("fraPatientName"));
    auto* nameGrid = new QGridLayout(fraName);
    const QString nameCaptions[3] = {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = newBox(fraName, ui::controlName(QStringLiteral("txtPatientName"), i));
        nameGrid->addWidget(label(nameCaptions[i], fraName), 0, i);
        nameGrid->addWidget(txtPatientName[i], 1, i);
    }

    // Patient's address.
    auto* fraAddress = new QGroupBox(QStringLiteral("Patient's Address"), this);
    fraAddress->setObjectName(QStringLiteral("fraAddress"));
    auto* addressGrid = new QGridLayout(fraAddress);
    const QString addressCaptions[3] = {QStringLiteral("House/St."), QStringLiteral("Barangay"), QStringLiteral("Zip Code")};
    for (int i = 0; i < 4; ++i)
        txtAddress[i] = newBox(fraAddress, ui::controlName(QStringLiteral("txtAddress"), i));
    for (int i = 0; i < 3; ++i)
        addressGrid->addWidget(label(addressCaptions[i], fraAddress), i, 0);
    addressGrid->addWidget(txtAddress[0], 0, 1, 1, 3);
    addressGrid->addWidget(txtAddress[1], 1, 1, 1, 3);
    addressGrid->addWidget(txtAddress[2], 2, 1);
    cmdBuild[0]->setParent(fraAddress);
    addressGrid->addWidget(cmdBuild[0], 2, 2);
    addressGrid->addWidget(txtAddress[3], 2, 3);
    addressGrid->setColumnStretch(3, 1);

    // Guarantor.
    auto* fraGuarantor = new QGroupBox(QStringLiteral("Responsible for the Patient's Account "), this);
    fraGuarantor->setObjectName(QStringLiteral("fraGuarantor"));
    auto* guarantorGrid = new QGridLayout(fraGuarantor);
    const QString guarantorCaptions[5] = {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Tel. #"),
                                          QStringLiteral("Employer"), QStringLiteral("Emp. Add.")};
    const int guarantorLengths[5] = {50, 50, 15, 50, 15};
    for (int i = 0; i < 5; ++i) {
        txtGuarantor[i] = newBox(fraGuarantor, ui::controlName(QStringLiteral("txtGuarantor"), i));
        txtGuarantor[i]->setMaxLength(guarantorLengths[i]);
        guarantorGrid->addWidget(label(guarantorCaptions[i], fraGuarantor), i, 0);
        guarantorGrid->addWidget(txtGuarantor[i], i, 1);
    }

    // Company.
    auto* fraCompany = new QGroupBox(QStringLiteral("Company"), this);
    fraCompany->setObjectName(QStringLiteral("fraCompany"));
    auto* companyGrid = new QGridLayout(fraCompany);
    txtAccount[0] = newBox(fraCompany, QStringLiteral("txtAccount_0"));
    txtAccount[1] = newBox(fraCompany, QStringLiteral("txtAccount_1"));
    txtAccount[1]->setEnabled(false);
    cmdBuild[2]->setParent(fraCompany);
    companyGrid->addWidget(label(QStringLiteral("Account #"), fraCompany), 0, 0);
    companyGrid->addWidget(txtAccount[0], 0, 1);
    companyGrid->addWidget(cmdBuild[2], 0, 2);
    companyGrid->addWidget(txtAccount[1], 0, 3);
    companyGrid->setColumnStretch(3, 1);

    auto* credit = new QGridLayout;
    const QString creditCaptions[4] = {QStringLiteral("Credit Limit"), QStringLiteral("Check"), QStringLiteral("LOA"),
                                       QStringLiteral("Card")};
    for (int i = 0; i < 4; ++i) {
        lblCreditLimit[i] = new QLabel(creditCaptions[i], this);
        lblCreditLimit[i]->setObjectName(ui::controlName(QStringLiteral("lblCreditLimit"), i));
    }
    txtCreditLimit = newBox(this, QStringLiteral("txtCreditLimit"));
    txtCheck = newBox(this, QStringLiteral("txtCheck"));
    txtLOA = newBox(this, QStringLiteral("txtLOA"));
    txtCard = newBox(this, QStringLiteral("txtCard"));
    QLineEdit* creditBoxes[4] = {txtCreditLimit, txtCheck, txtLOA, txtCard};
    for (int i = 0; i < 4; ++i) {
        controls::installAmountBox(creditBoxes[i]);
        credit->addWidget(lblCreditLimit[i], 0, i);
        credit->addWidget(creditBoxes[i], 1, i);
    }

    // Admission info.
    auto* fraAdmission = new QGroupBox(QStringLiteral("Admission Info"), this);
    fraAdmission->setObjectName(QStringLiteral("fraAdmissionInfo"));
    auto* admissionGrid = new QGridLayout(fraAdmission);
    txtAdmDate = newDateBox(fraAdmission, QStringLiteral("txtAdmDate"));
    txtBillingDate = newDateBox(fraAdmission, QStringLiteral("txtBillingDate"));
    txtDcrDate = newDateBox(fraAdmission, QStringLiteral("txtDcrDate"));
    txtDueDate = newDateBox(fraAdmission, QStringLiteral("txtDueDate"));
    const std::pair<QString, QLineEdit*> dates[4] = {{QStringLiteral("Adm. Date"), txtAdmDate},
                                                     {QStringLiteral("Billing Date"), txtBillingDate},
                                                     {QStringLiteral("Dcr. Date"), txtDcrDate},
                                                     {QStringLiteral("Due Date"), txtDueDate}};
    for (int i = 0; i < 4; ++i) {
        admissionGrid->addWidget(label(dates[i].first, fraAdmission), i, 0);
        admissionGrid->addWidget(dates[i].second, i, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QString buttonCaptions[2] = {QStringLiteral("&Save"), QStringLiteral("&Cancel")};
    for (int i = 0; i < 2; ++i) {
        optOptions[i] = new QPushButton(buttonCaptions[i], this);
        optOptions[i]->setObjectName(ui::controlName(QStringLiteral("optOptions"), i));
        buttons->addWidget(optOptions[i]);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(fraName);
    left->addWidget(fraAddress);
    left->addWidget(fraGuarantor);
    auto* right = new QVBoxLayout;
    right->addWidget(fraCompany);
    right->addLayout(credit);
    right->addWidget(fraAdmission);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    auto* page = new QVBoxLayout(this);
    page->addWidget(banner);
    page->addWidget(hint);
    page->addLayout(numbers);
    page->addLayout(columns);
    page->addLayout(buttons);

    setTabOrder(txtGuarantor[4], txtAccount[0]);

    connectArray<QPushButton>(QStringLiteral("optOptions"), &QPushButton::clicked, [this](int i) { optOptions_Click(i); });
    connectArray<QPushButton>(QStringLiteral("cmdBuild"), &QPushButton::clicked, [this](int i) { cmdBuild_Click(i); });
    for (QLineEdit* box : {txtCard, txtLOA, txtCheck})
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateCreditLimit(); });

    // Cancel asks its own question: its click skips the leave checks.
    new ui::LeaveCheck(txtAccount[0], [this] { return txtAccount_Validate(); }, {optOptions[1]});
    new ui::LeaveCheck(txtDcrDate, [this] { return txtDcrDate_Validate(); }, {optOptions[1]});
    new ui::LeaveCheck(txtDueDate, [this] { return txtDueDate_Validate(); }, {optOptions[1]});

    new ui::KeyPreview(this);
}

db::Connection& frmManualPosting::connection() const
{
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

void frmManualPosting::formLoad()
{
    txtHospNum->setText(HospNum);
    txtIDNum->setText(AdmissionNumber);
    if (AdmissionNumber != QLatin1String("NEW")) {
        if (isAdmissionNumber(AdmissionNumber)) {
            if (ModVELK::Admission->OpenAdmission(AdmissionNumber, HospNum))
                LoadInPatientAdmission();
        } else {
            bool open = false;
            try {
                open = ModVELK::PatientClass->clsoutpatient.OpenOutPatient(AdmissionNumber);
            } catch (const db::Error&) {
                open = false;
            }
            if (open)
                LoadOutPatientVisit();
        }
    }
    LoadMasterRecord();
    LoadCreditLimit();

    for (int i = 0; i < 3; ++i)
        txtPatientName[i]->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        txtAddress[i]->setEnabled(false);
    cmdBuild[0]->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        txtGuarantor[i]->setEnabled(txtGuarantor[i]->text().trimmed().isEmpty());
    txtGuarantor[4]->setEnabled(true);
    txtAdmDate->setEnabled(false);
    txtBillingDate->setEnabled(false);
    txtDcrDate->setEnabled(dateBoxEmpty(txtDcrDate));
    txtRoom->setEnabled(false);
    txtHospNum->setEnabled(false);
    txtIDNum->setEnabled(false);
}

void frmManualPosting::LoadInPatientAdmission()
{
    const suite::clsAdmission& a = *ModVELK::Admission;
    m_age = a.Age;
    txtAccount[0]->setText(a.Account.AccountNumber);
    txtAccount[1]->setText(a.Account.Company);
    txtGuarantor[0]->setText(a.Guarantor.GuarantorName.trimmed());
    txtGuarantor[1]->setText(a.Guarantor.GuarantorAddress.trimmed());
    txtGuarantor[2]->setText(a.Guarantor.GuarantorTelNumber.trimmed());
    txtGuarantor[3]->setText(a.Guarantor.GuarantorEmployer.trimmed());
    showDate(txtBillingDate, recordDate(a.BillingDate));
    const QDate admitted = recordDate(a.AdmissionDate);
    showDate(txtAdmDate, admitted.isValid() ? admitted : today());
    showDate(txtDcrDate, recordDate(a.DischargeDate));
    LoadDueDate();
    txtRoom->setText(a.Room.RoomId);
    if (!HospNum.isEmpty()) {
        txtHospNum->setText(a.Patient.HospitalNumber);
        txtPatientName[0]->setText(a.Patient.LastName.trimmed());
        txtPatientName[1]->setText(a.Patient.FirstName.trimmed());
        txtPatientName[2]->setText(a.Patient.MiddleName.trimmed());
        txtAddress[0]->setText(a.Patient.Address.Housestreet.trimmed());
        txtAddress[1]->setText(a.Patient.Address.Barangay.trimmed());
        txtAddress[2]->setText(a.Patient.Address.ZipCode);
        txtAddress[3]->setText(patientforms::townLine(a.Patient.Address.Town, a.Patient.Address.Province));
    }
}

void frmManualPosting::LoadOutPatientVisit()
{
    const suite::clsOutPatient& v = ModVELK::PatientClass->clsoutpatient;
    txtAccount[0]->setText(v.Account.AccountNumber);
    txtAccount[1]->setText(v.Account.Company);
    showDate(txtBillingDate, recordDate(v.BillingDate));
    const QDate admitted = recordDate(v.AdmissionDate);
    showDate(txtAdmDate, admitted.isValid() ? admitted : today());
    showDate(txtDcrDate, recordDate(v.DischargeDate));
    LoadDueDate();
    db::Recordset rs = connection().open(QStringLiteral("Billing..sp_VELK_LoadOutPatientGuarantor ") +
                                         db::quoted(AdmissionNumber));
    if (!rs.eof()) {
        const char* fields[5] = {"GuarantorName", "GuarantorAddress", "GuarantorTelNum", "GuarantorEmployer",
                                 "EmployerAddress"};
        for (int i = 0; i < 5; ++i)
            txtGuarantor[i]->setText(rs.field(QString::fromLatin1(fields[i])).text().trimmed());
    }
}

void frmManualPosting::LoadDueDate()
{
    db::Recordset rs = connection().open(QStringLiteral("Billing..sp_VELK_LoadDueDate ") + db::quoted(AdmissionNumber));
    const db::Value due = rs.eof() ? db::Value::null() : rs.field(QStringLiteral("DueDate"));
    if (!due.isNull() && !due.isEmpty()) {
        showDate(txtDueDate, due.toDate().date());
        return;
    }
    const QDate discharged = dateOf(txtDcrDate);
    showDate(txtDueDate, discharged.isValid() ? discharged.addDays(30) : QDate());
}

void frmManualPosting::LoadMasterRecord()
{
    suite::clsPatientRecord& p = ModVELK::PatientClass->Patientmaster;
    p.LoadPatient(HospNum);
    if (!HospNum.isEmpty()) {
        txtHospNum->setText(p.HospitalNumber);
        txtPatientName[0]->setText(p.LastName.trimmed());
        txtPatientName[1]->setText(p.FirstName.trimmed());
        txtPatientName[2]->setText(p.MiddleName.trimmed());
        m_age = p.Age;
    }
    txtAddress[0]->setText(p.Address.Housestreet.trimmed());
    txtAddress[1]->setText(p.Address.Barangay.trimmed());
    txtAddress[2]->setText(p.Address.ZipCode);
    txtAddress[3]->setText(patientforms::townLine(p.Address.Town, p.Address.Province));
}

void frmManualPosting::LoadCreditLimit()
{
    db::Recordset rs =
        connection().open(QStringLiteral("Billing..spVelk_Search_CreditLimit ") + db::quoted(AdmissionNumber));
    if (rs.eof()) {
        for (QLineEdit* box : {txtCreditLimit, txtCheck, txtCard, txtLOA})
            box->setText(QStringLiteral("0.00"));
        return;
    }
    auto amount = [&](const char* field) {
        return postingAmount(rs.field(QString::fromLatin1(field)).text()).value_or(QStringLiteral("0.00"));
    };
    if (isAdmissionNumber(AdmissionNumber)) {
        txtCreditLimit->setText(amount("Creditline"));
        txtCheck->setText(amount("Check"));
        txtCard->setText(amount("Card"));
        txtLOA->setText(amount("loa"));
        txtCreditLimit->setReadOnly(true);
    } else {
        txtCreditLimit->setText(rs.field(QStringLiteral("Creditline")).text());
        txtCreditLimit->setReadOnly(false);
        for (QWidget* w : std::initializer_list<QWidget*>{lblCreditLimit[1], lblCreditLimit[2], lblCreditLimit[3], txtCheck,
                                                          txtLOA, txtCard})
            w->hide();
    }
}

void frmManualPosting::UpdateCreditLimit()
{
    // A box holding no number counts as nothing until the save refuses it.
    db::Currency total;
    for (QLineEdit* box : {txtCard, txtLOA, txtCheck})
        total += db::Value(postingAmount(box->text()).value_or(QStringLiteral("0.00"))).toCurrency();
    txtCreditLimit->setText(total.twoDecimals());
}

bool frmManualPosting::txtAccount_Validate()
{
    return patients::CheckCompanyCode(txtAccount[0], txtAccount[1]);
}

bool frmManualPosting::txtDcrDate_Validate()
{
    const QDate d = dateOf(txtDcrDate);
    if (!d.isValid()) {
        ui::msgBox(QStringLiteral("Invalid Date!"), ui::Critical, kWarning);
        return false;
    }
    if (d >= today()) {
        ui::msgBox(QStringLiteral("Please enter a date earlier than today!"), ui::Critical, kWarning);
        return false;
    }
    const QDate admitted = dateOf(txtAdmDate);
    if (admitted.isValid() && admitted > d) {
        ui::msgBox(QStringLiteral("Please enter a date not earlier than the Admission Date or Admission Date!"),
                   ui::Critical, kWarning);
        return false;
    }
    showDate(txtAdmDate, d);
    showDate(txtBillingDate, d);
    return true;
}

bool frmManualPosting::txtDueDate_Validate()
{
    if (!dateOf(txtDueDate).isValid()) {
        ui::msgBox(QStringLiteral("Invalid Date!"), ui::Critical, kWarning);
        return false;
    }
    return true;
}

bool frmManualPosting::ValidatePosting()
{
    QLineEdit* refused = nullptr;
    if (!dateOf(txtDueDate).isValid()) {
        ui::msgBox(QStringLiteral("Please enter a valid Due date!"), ui::Critical, kWarning);
        refused = txtDueDate;
    }
    if (!dateBoxEmpty(txtDcrDate) && !dateOf(txtDcrDate).isValid()) {
        ui::msgBox(QStringLiteral("Please enter a valid Discharge date!"), ui::Critical, kWarning);
        refused = refused ? refused : txtDcrDate;
    }
    if (!refused) {
        // An amount that is no number never reaches the statement.
        for (QLineEdit* box : {txtCreditLimit, txtCard, txtCheck, txtLOA}) {
            if (box->isVisible() && !postingAmount(box->text())) {
                ui::msgBox(QStringLiteral("Invalid amount!"), ui::Critical, kWarning);
                refused = box;
                break;
            }
        }
    }
    if (!refused && AdmissionNumber.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("There is no admission number to post."), ui::Critical, kWarning);
        refused = txtDueDate;
    }
    if (!refused) {
        const QString hospNum = txtHospNum->text().trimmed();
        const bool known = !hospNum.isEmpty() &&
                           !connection()
                                .open(QStringLiteral("Select HospNum from Patient_Data..tbMaster where HospNum = ") +
                                      db::quoted(hospNum))
                                .eof();
        if (!known) {
            ui::msgBox(QStringLiteral("Hospital Number '%1' does not exist in the masterfile.")
                           .arg(hospNum.isEmpty() ? HospNum.trimmed() : hospNum),
                       ui::Critical, kWarning);
            refused = txtDueDate;
        }
    }
    if (refused) {
        refused->setFocus();
        return false;
    }
    return true;
}

void frmManualPosting::SavePosting()
{
    QString number = AdmissionNumber;
    if (AdmissionNumber == QLatin1String("NEW")) {
        number = ModAR::GetNewOPDNum(connection());
        if (number.isEmpty())
            return;
    }
    ManualPostingSave s;
    s.hospNum = txtHospNum->text();
    s.idNum = number;
    s.dischargeDate = sentDate(txtDcrDate);
    s.billingDate = sentDate(txtBillingDate);
    s.accountCode = txtAccount[0]->text();
    s.dueDate = sentDate(txtDueDate);
    s.guarantorName = txtGuarantor[0]->text();
    s.guarantorAddress = txtGuarantor[1]->text();
    s.guarantorTel = txtGuarantor[2]->text();
    s.guarantorEmployer = txtGuarantor[3]->text();
    s.employerAddress = txtGuarantor[4]->text();
    s.user = ModVELK::EmployeeCode;
    s.admissionDate = sentDate(txtAdmDate);
    s.age = m_age;
    // Hidden boxes were never filled: their amounts are sent as 0.00.
    s.creditLimit = txtCreditLimit->text();
    s.card = txtCard->isHidden() ? QString() : txtCard->text();
    s.check = txtCheck->isHidden() ? QString() : txtCheck->text();
    s.loa = txtLOA->isHidden() ? QString() : txtLOA->text();
    QString error;
    {
        ui::BusyPointer busy;
        error = s.save(connection());
    }
    if (!error.isEmpty()) {
        app::reportDatabaseError(QStringLiteral("The posting could not be saved."), db::Error(error), QStringLiteral("Error!"), u"patients");
        return;
    }
    ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Information, QStringLiteral("Notification"));
    unload();
}

void frmManualPosting::optOptions_Click(int index)
{
    if (index == 0) {
        if (ValidatePosting())
            SavePosting();
        return;
    }
    if (ui::confirmExitWithoutSaving(QStringLiteral("Vreification")))
        unload();
}

void frmManualPosting::cmdBuild_Click(int index)
{
    if (index != 2)
        return;
    // The company search opens even for an empty code: the box's check runs as a browse.
    ModVELK::BrowseRequested = true;
    txtAccount[0]->setFocus();
    focusNextChild();
}

namespace patients {

void OpenManualPosting(const QString& hospNum, const QString& admissionNumber)
{
    auto& f = ui::form<frmManualPosting>();
    f.HospNum = hospNum;
    f.AdmissionNumber = admissionNumber;
    f.showModal();
}

} // namespace patients

namespace {
const ui::CatalogEntry frmManualPostingEntry(QStringLiteral("frmManualPosting"), [] { return std::make_unique<frmManualPosting>(); });
} // namespace
