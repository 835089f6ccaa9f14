#include "ledger/transaction_entry.h"
#include "app/commands.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "app/number_series.h"
#include "ledger/account_status.h"
#include "ledger/loyalty_redeem.h"
#include "ledger/multiple_company.h"
#include "ledger/special_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace ledger {

// ---- configuration and rules ------------------------------------------------------------------

LineEntryConfig transactionEntryConfig()
{
    LineEntryConfig c;
    c.formName = QStringLiteral("frmTransactionEntry");
    c.caption = QStringLiteral("Transaction Entry");
    c.columns = 17;
    c.correctionFormType = QStringLiteral("Transaction Correction Entry");
    c.entryFormType = QStringLiteral("Transaction Entry");
    c.examSections = {"LB", "EL", "XR", "US", "CT", "AU", "PT", "NU", "PA", "HS"};
    return c;
}

EntrySiteRules entrySiteRules(const QString& clientName)
{
    struct Site {
        const char* code;
        EntrySiteRules rules;
    };
    static const Site kSites[] = {
        {"KTV", {.manualOR = true}},
        {"QELT", {.readAllowManual = true}},
        {"MERTZA", {.hideEntryButtons = true}},
        {"JQU", {.rateClassA = true}},
    };
    for (const Site& s : kSites)
        if (clientName == QLatin1String(s.code))
            return s.rules;
    return {};
}

namespace entry {

QString allowManualStatement()
{
    return QStringLiteral("Select isnull(isAllowManual,0) as isAllowManual from Patient_Data..tbHospitalInfo");
}

QString companyStatement(const QString& accountNum)
{
    return QStringLiteral("select * from BUILD_FILE..tbCoCompany where AccountNum = ") + db::quoted(accountNum);
}

QString isHmoStatement(const QString& admissionNumber)
{
    return QStringLiteral("Select Billing.dbo.fn_IsHMO(") + db::quoted(admissionNumber) + QStringLiteral(") as IsHMO");
}

QString disbursementTypeStatement(const QString& admissionNumber, const QString& itemId, const QString& refNum)
{
    return QStringLiteral("Billing..sp_Velk_GetDisbursementType ") + db::quoted(admissionNumber) + QLatin1Char(',') +
           db::quoted(itemId) + QLatin1Char(',') + db::quoted(refNum);
}

QString amountText(db::Currency c)
{
    const std::int64_t magnitude = c.scaled < 0 ? -c.scaled : c.scaled;
    const std::int64_t cents = (magnitude + 50) / 100;
    const QString text = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    return c.scaled < 0 && cents != 0 ? QLatin1Char('-') + text : text;
}

db::Currency classPrice(const db::Value& rate)
{
    if (rate.isEmpty())
        return {};
    // A Null rate raises "Invalid use of Null", which the look-up reports.
    const db::Currency c = rate.toCurrency();
    const std::int64_t magnitude = c.scaled < 0 ? -c.scaled : c.scaled;
    const std::int64_t rounded = (magnitude + 50) / 100 * 100;
    return {c.scaled < 0 ? -rounded : rounded};
}

db::Currency lineTotal(const std::vector<std::array<QString, 3>>& lines)
{
    std::int64_t total = 0;
    for (const auto& [amount, side, group] : lines) {
        const std::int64_t a = db::Value(db::val(amount)).toCurrency().scaled;
        const bool takesAway = side == QLatin1String("C") || (side == QLatin1String("P") && group != QLatin1String("F"));
        total += takesAway ? -a : a;
    }
    return {total};
}

QString outPatientRateClass(bool hmoRow, const QString& isHmo, bool siteClassA)
{
    if (!hmoRow || siteClassA)
        return QStringLiteral("A");
    return isHmo == QLatin1String("Y") ? QStringLiteral("C") : QStringLiteral("A");
}

bool accountTakenAsTyped(const QString& code)
{
    if (code.size() <= 4)
        return false;
    const QString head = code.left(6);
    for (const QChar c : head)
        if (!c.isDigit())
            return false;
    return true;
}

bool IsExamSection(const QString& revenueCode)
{
    return transactionEntryConfig().examSections.contains(revenueCode);
}

} // namespace entry

namespace {

QString fieldText(const db::Recordset& rs, const char* name)
{
    const db::Value v = rs.field(QString::fromLatin1(name));
    return v.isNull() || v.isEmpty() ? QString() : v.text();
}

suite::clsBilling& billing()
{
    if (!ModVELK::Billing)
        throw db::Error(QStringLiteral("The billing component is not available."));
    return *ModVELK::Billing;
}

suite::clsCodeSearch& codeSearch()
{
    if (!ModVELK::CodeSearch)
        throw db::Error(QStringLiteral("The code search is not available."));
    return *ModVELK::CodeSearch;
}

// The item listings by section: kind, record (code, name, rates).
struct Found {
    QString code, name;
    db::Value rate;
};

template <class R> Found found(const R& record, const QString& name, const QString& rateClass)
{
    return {record.ResultCode, name, record.rate(rateClass)};
}

bool searchSection(suite::clsCodeSearch& cs, const QString& section, QString& text, const QString& rateClass, Found& out)
{
    using K = suite::clsCodeSearch;
    if (section == QLatin1String("HS")) {
        if (!cs.SearchListing(text, K::HSExam)) return false;
        out = found(cs.HSExamRecord, cs.HSExamRecord.HSExam, rateClass);
    } else if (section == QLatin1String("LB")) {
        if (!cs.SearchListing(text, K::LABExam)) return false;
        out = found(cs.LABExamRecord, cs.LABExamRecord.LABEXAM, rateClass);
    } else if (section == QLatin1String("PT")) {
        if (!cs.SearchListing(text, K::PTExam)) return false;
        out = found(cs.PTExamRecord, cs.PTExamRecord.PTExam, rateClass);
    } else if (section == QLatin1String("US")) {
        if (!cs.SearchListing(text, K::UltraSound)) return false;
        out = found(cs.UltraSoundRecord, cs.UltraSoundRecord.ultraExam, rateClass);
    } else if (section == QLatin1String("XR")) {
        if (!cs.SearchListing(text, K::XRayExam)) return false;
        out = found(cs.XRayExamRecord, cs.XRayExamRecord.XRayExam, rateClass);
    } else if (section == QLatin1String("CT")) {
        if (!cs.SearchListing(text, K::CTExam)) return false;
        out = found(cs.CTExamRecord, cs.CTExamRecord.CTExam, rateClass);
    } else if (section == QLatin1String("NU")) {
        if (!cs.SearchListing(text, K::NuclearExam)) return false;
        out = found(cs.NuclearExamRecord, cs.NuclearExamRecord.NuclearExam, rateClass);
    } else if (section == QLatin1String("PA")) {
        if (!cs.SearchListing(text, K::RTSExam)) return false;
        out = found(cs.RTSExamRecord, cs.RTSExamRecord.RTSExam, rateClass);
    } else if (section == QLatin1String("AU")) {
        if (!cs.SearchListing(text, K::AudioExam)) return false;
        out = found(cs.AudioExamRecord, cs.AudioExamRecord.AudioExam, rateClass);
    } else {
        return false;
    }
    return true;
}

constexpr int kNoCurrentRecord = 3021;

// Runs one step of the item look-up. "No current record" empties the search text and runs the
// step once more; a second one in the same step counts as nothing found.
bool lookupStep(QString& text, const std::function<bool(QString&)>& step)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return step(text);
        } catch (const db::Error& e) {
            if (e.number() != kNoCurrentRecord)
                throw;
            if (attempt > 0)
                return false;
            text.clear();
        }
    }
}

} // namespace

// ---- the window -------------------------------------------------------------------------------

frmTransactionEntry::frmTransactionEntry() : frmTransactionEntry(transactionEntryConfig()) {}

frmTransactionEntry::frmTransactionEntry(LineEntryConfig config)
    : ui::Form(config.formName), m_config(std::move(config))
{
    build();
}

void frmTransactionEntry::build()
{
    setWindowTitle(m_config.caption);
    auto box = [this](const char* name, bool readOnly) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setReadOnly(readOnly);
        return b;
    };
    txtHospNum = box("txtHospNum", true);
    txtIDNum = box("txtIDNum", true);
    for (int i = 0; i < 3; ++i) {
        txtPatientName[i] = new QLineEdit(this);
        txtPatientName[i]->setObjectName(ui::controlName(QStringLiteral("txtPatientName"), i));
        txtPatientName[i]->setReadOnly(true);
    }
    txtRoom = box("txtRoom", true);
    txtOriginalRoom = box("txtOriginalRoom", false);
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    txtAccount0 = new QLineEdit(this);
    txtAccount0->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 0));
    txtCompanyName = box("txtCompanyName", true);
    cmdSearchAccount = new QPushButton(QStringLiteral("..."), this);
    cmdSearchAccount->setObjectName(QStringLiteral("cmdSearchAccount"));
    txtGross = box("txtGross", true);
    txtGross->setAlignment(Qt::AlignRight);

    auto* fraName = new QGroupBox(QStringLiteral("Patient's Name"), this);
    fraName->setObjectName(QStringLiteral("fraPatientName"));
    auto* nameGrid = new QGridLayout(fraName);
    const char* const nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        nameGrid->addWidget(new QLabel(QLatin1String(nameLabels[i]), fraName), 0, i);
        nameGrid->addWidget(txtPatientName[i], 1, i);
    }
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Hosp. #"), this), 0, 0);
    head->addWidget(txtHospNum, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Adm. #"), this), 0, 2);
    head->addWidget(txtIDNum, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Room #"), this), 0, 4);
    head->addWidget(txtRoom, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("Orig. Rm."), this), 0, 6);
    head->addWidget(txtOriginalRoom, 0, 7);
    head->addWidget(cmdSearch, 0, 8);
    head->addWidget(new QLabel(QStringLiteral("Account #"), this), 1, 0);
    head->addWidget(txtAccount0, 1, 1);
    head->addWidget(cmdSearchAccount, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Account Name"), this), 1, 3);
    head->addWidget(txtCompanyName, 1, 4, 1, 5);

    chkARDisburse = new QCheckBox(QStringLiteral("AR Disbursement"), this);
    chkARDisburse->setObjectName(QStringLiteral("chkARDisburse"));
    fraManualOR = new QGroupBox(this);
    fraManualOR->setObjectName(QStringLiteral("fraManualOR"));
    dtpManualOR = new controls::DatePicker(fraManualOR);
    dtpManualOR->setObjectName(QStringLiteral("dtpManualOR"));
    dtpManualOR->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    auto* manualLayout = new QHBoxLayout(fraManualOR);
    manualLayout->addWidget(new QLabel(QStringLiteral("Posting Date:"), fraManualOR));
    manualLayout->addWidget(dtpManualOR);
    chkManualOR = new QCheckBox(QStringLiteral("Manual OR?"), this);
    chkManualOR->setObjectName(QStringLiteral("chkManualOR"));
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    dtpORDate = new controls::DatePicker(Frame3);
    dtpORDate->setObjectName(QStringLiteral("dtpORDate"));
    dtpORDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    auto* orLayout = new QHBoxLayout(Frame3);
    orLayout->addWidget(new QLabel(QStringLiteral("OR Date:"), Frame3));
    orLayout->addWidget(dtpORDate);
    chkARDisburse->hide();
    fraManualOR->hide();
    chkManualOR->hide();
    Frame3->hide();
    auto* dates = new QHBoxLayout;
    dates->addWidget(chkARDisburse);
    dates->addWidget(fraManualOR);
    dates->addWidget(chkManualOR);
    dates->addWidget(Frame3);
    dates->addStretch();

    grdRevenueEntry = new ctlLineGrid(this);
    grdRevenueEntry->setObjectName(QStringLiteral("grdRevenueEntry"));
    txtRevenueEntry = grdRevenueEntry->editor();
    txtRevenueEntry->setObjectName(QStringLiteral("txtRevenueEntry"));
    grdRevenueEntry->setMinimumSize(ui::twipsToPixels(QSize(11000, 3600)));

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    totalRow->addWidget(txtGross);

    const char* const captions[] = {"&Save ", "&Cancel", "&Special Procedures", "&Delete Doctor", "&Posted Charges",
                                    "Doctor's Points"};
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        cmdOptions[i] = new QPushButton(QLatin1String(captions[i]), this);
        cmdOptions[i]->setObjectName(ui::controlName(QStringLiteral("cmdOptions"), i));
        cmdOptions[i]->setFlat(true);
        bar->addWidget(cmdOptions[i]);
    }
    bar->addStretch();
    cmdOptions[0]->setEnabled(false);
    cmdOptions[4]->hide();
    cmdOptions[5]->hide();
    if (!m_config.entryButtons)
        for (int i : {2, 3, 4, 5})
            cmdOptions[i]->hide();
    if (!m_config.companyParts) {
        txtAccount0->hide();
        cmdSearchAccount->hide();
        txtCompanyName->hide();
    }

    auto* page = new QVBoxLayout(this);
    page->addLayout(head);
    page->addWidget(fraName);
    page->addLayout(dates);
    page->addWidget(grdRevenueEntry, 1);
    page->addLayout(totalRow);
    page->addLayout(bar);

    for (int i = 0; i < 6; ++i)
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        // The room is checked as the focus leaves it, like a Tab out of the box.
        if (!txtOriginalRoom->isVisible())
            return;
        txtOriginalRoom->setFocus(Qt::TabFocusReason);
        focusNextChild();
    });
    new ui::LeaveCheck(txtOriginalRoom, [this] { return txtOriginalRoom_Validate(); }, {cmdOptions[1]});
    connect(chkARDisburse, &QCheckBox::toggled, fraManualOR, &QWidget::setVisible);
    connect(chkManualOR, &QCheckBox::toggled, Frame3, &QWidget::setVisible);
    connect(cmdSearchAccount, &QPushButton::clicked, this, [this] { cmdSearchAccount_Click(); });
    txtAccount0->installEventFilter(this);
    txtOriginalRoom->installEventFilter(this);
    new ui::LeaveCheck(txtAccount0, [this] { return txtAccount_Validate(); }, {cmdOptions[1]});

    // The window sees every key first: no apostrophe, typed letters upper-cased, Escape closes
    // without saving. Enter is the grid's, or moves on from the two boxes.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = false, .escapeCloses = true});

    grdRevenueEntry->onEnterKey = [this] { enterPressed(); };
    grdRevenueEntry->onEnterColumn = [this](int c) {
        if (c == col::Quantity) {
            // A correction offers the line's own quantity; a new line starts at 1.
            if (!(correctionMode() && !txtRevenueEntry->text().isEmpty()))
                txtRevenueEntry->setText(QStringLiteral("1"));
        } else if (c == col::DocNum) {
            txtRevenueEntry->setText(LastDocNum);
        }
    };
    grdRevenueEntry->passOnArrival = [this](int row, int c) { return passOnArrival(row, c); };
    grdRevenueEntry->onLimit = [this] {
        ui::msgBox(QStringLiteral("Data entry is limited to %1 items only.").arg(m_config.lines), ui::Information);
        cmdOptions[0]->setEnabled(true);
        cmdOptions[0]->setFocus();
    };
    grdRevenueEntry->onMoved = [this] { cmdOptions[0]->setEnabled(true); };
}

db::Connection& frmTransactionEntry::connection() const
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    return *ModVELK::CurrentUser->SQLCONNECTION();
}

bool frmTransactionEntry::passOnArrival(int row, int c) const
{
    const ctlLineGrid& g = *grdRevenueEntry;
    if (c == col::Price)
        return g.Text(row, col::OpenPrice) == QLatin1String("N");
    if (c == col::Amount)
        return g.Text(row, col::DrCr) != QLatin1String("P") && g.Text(row, col::WithItems) == QLatin1String("Y");
    return false;
}

void frmTransactionEntry::formLoad()
{
    m_site = entrySiteRules(ModVELK::HospitalInfo.ClientName);
    txtHospNum->setText(HospNum);
    txtIDNum->setText(AdmissionNumber);
    dtpManualOR->setDate(ui::now().date());
    if (m_config.companyParts && m_site.manualOR)
        chkManualOR->show();
    isAllowManual = false;
    if (m_site.readAllowManual && m_config.companyParts) {
        const db::Recordset rs = connection().open(entry::allowManualStatement(), db::CursorType::Static, db::LockType::ReadOnly);
        if (!rs.eof()) {
            const db::Value v = rs.field(QStringLiteral("isAllowManual"));
            isAllowManual = !v.isNull() && v.toBool();
        }
        if (isAllowManual && m_config.companyParts) {
            chkARDisburse->setText(QStringLiteral("Manual Transaction"));
            chkARDisburse->show();
        }
    }
    OpenAndLoadAdmission();
    LoadPatientInfo();
    LastDocNum.clear();
    SetupGrid();
    if (m_config.entryButtons) {
        if (ModVELK::HospitalInfo.isLoyaltyCard)
            cmdOptions[5]->show();
        cmdOptions[4]->show();
        if (m_site.hideEntryButtons) {
            for (int i : {2, 3, 5})
                cmdOptions[i]->hide();
        } else {
            cmdOptions[3]->show();
            cmdOptions[3]->setEnabled(true);
        }
    }
}

void frmTransactionEntry::formActivate()
{
    // The grid is the first stop of the window: it takes the focus, and with it the first cell.
    if (m_activated)
        return;
    m_activated = true;
    grdRevenueEntry->EnterCell();
}

void frmTransactionEntry::OpenAndLoadAdmission()
{
    const QString n = AdmissionNumber;
    if (ModAR::PatientType(n) == QLatin1String("I")) {
        suite::clsAdmission* a = ModVELK::Admission;
        QString id = n, h = HospNum;
        if (!a || !a->OpenAdmission(id, h))
            return;
        txtAccount0->setText(a->Account.AccountNumber);
        txtCompanyName->setText(a->Account.Company);
        txtRoom->setText(a->Room.RoomId);
        txtOriginalRoom->setText(a->Room.RoomId);
        RoomRateClass = a->Room.RoomClassID;
        txtIDNum->setText(AdmissionNumber);
        if (!HospNum.isEmpty()) {
            txtHospNum->setText(a->Patient.HospitalNumber);
            txtPatientName[0]->setText(a->Patient.LastName.trimmed());
            txtPatientName[1]->setText(a->Patient.FirstName.trimmed());
            txtPatientName[2]->setText(a->Patient.MiddleName.trimmed());
        }
        return;
    }
    suite::clsPatientClass* pc = ModVELK::PatientClass;
    bool opened = false;
    try {
        opened = pc && pc->clsoutpatient.OpenOutPatient(n);
    } catch (const db::Error&) {
        opened = false; // a visit that cannot be opened counts as not opened
    }
    if (!opened)
        return;
    txtAccount0->setText(pc->clsoutpatient.Account.AccountNumber);
    if (m_config.companyParts) {
        const db::Recordset company = connection().open(entry::companyStatement(txtAccount0->text()),
                                                        db::CursorType::Static, db::LockType::ReadOnly);
        txtCompanyName->setText(company.eof() ? QStringLiteral("PERSONAL") : fieldText(company, "Company"));
    }
    txtRoom->setText(QStringLiteral("OPD"));
    txtOriginalRoom->setText(QStringLiteral("OPD"));
    const db::Recordset hmo = connection().open(entry::isHmoStatement(n), db::CursorType::Static, db::LockType::ReadOnly);
    RoomRateClass = entry::outPatientRateClass(!hmo.eof(), hmo.eof() ? QString() : fieldText(hmo, "IsHMO"),
                                                 m_site.rateClassA && m_config.companyParts);
}

void frmTransactionEntry::LoadPatientInfo()
{
    if (!ModVELK::PatientSearch)
        return;
    suite::clsPatientRecord& p = ModVELK::PatientSearch->Patientmaster();
    p.LoadPatient(HospNum);
    if (HospNum.isEmpty())
        return;
    txtHospNum->setText(p.HospitalNumber);
    txtPatientName[0]->setText(p.LastName.trimmed());
    txtPatientName[1]->setText(p.FirstName.trimmed());
    txtPatientName[2]->setText(p.MiddleName.trimmed());
}

void frmTransactionEntry::SetupGrid()
{
    std::vector<ctlLineGrid::Column> columns(size_t(m_config.columns));
    const char* const titles[] = {"", "Dept. Code", "Item Code", "Doc. Num", "Description", "Price", "Quantity", "Amount"};
    const int widths[] = {0, 1000, 1000, -1, 4000, 1000, 1000, 1000};
    for (int c = 0; c < m_config.columns; ++c) {
        if (c < 8) {
            columns[size_t(c)].title = QLatin1String(titles[c]);
            columns[size_t(c)].widthTwips = widths[c];
        }
        columns[size_t(c)].lock = c == col::Description || c == col::Price || (c >= col::WithItems && c <= col::ARAdjustCode);
    }
    columns[col::DeptCode].filter = 1;
    columns[col::ItemCode].filter = 1;
    columns[col::Quantity].filter = 2;
    columns[col::Price].filter = 3;
    columns[col::ItemCode].browse = true;
    // A correction keeps the posted reference: the line cancels that document.
    if (correctionMode())
        columns[col::DocNum].lock = true;
    grdRevenueEntry->Setup(columns, m_config.lines);
    m_postedQuantity.assign(size_t(m_config.lines + 1), 0.0);
}

bool frmTransactionEntry::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtAccount0 || watched == txtOriginalRoom) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmTransactionEntry::txtAccount_Validate()
{
    const QString code = txtAccount0->text();
    if (entry::accountTakenAsTyped(code) || code.trimmed().isEmpty())
        return true;
    suite::clsBillingSearch& search = billing().clsSearch;
    if (search.SearchCompany(code.trimmed())) {
        txtAccount0->setText(search.CompanyCode);
        return true;
    }
    txtAccount0->clear();
    ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
    return false;
}

void frmTransactionEntry::cmdSearchAccount_Click()
{
    if (!ModVELK::IsMultipleAccount(AdmissionNumber))
        return;
    clsMultipleCompany choice;
    if (choice.Validate(txtIDNum->text())) {
        txtAccount0->setText(choice.AccountNum);
        txtCompanyName->setText(choice.Company);
    }
}

// ---- line entry -------------------------------------------------------------------------------

void frmTransactionEntry::enterDirect(int c)
{
    grdRevenueEntry->SetCol(c);
    grdRevenueEntry->EnterCell(false);
}

void frmTransactionEntry::enterPressed()
{
    ctlLineGrid& g = *grdRevenueEntry;
    switch (g.Col()) {
    case col::DeptCode:
        enterDeptCode();
        return;
    case col::DocNum:
        enterDocNum();
        return;
    case col::Price:
        txtRevenueEntry->setText(entry::amountText(db::Value(db::val(txtRevenueEntry->text())).toCurrency()));
        finalStep();
        return;
    case col::Quantity:
        enterQuantity();
        return;
    case col::Amount:
        txtRevenueEntry->setText(entry::amountText(db::Value(db::val(txtRevenueEntry->text())).toCurrency()));
        ComputeTotalAmount();
        finalStep();
        return;
    default:
        finalStep();
    }
}

void frmTransactionEntry::enterDeptCode()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const QString typed = g.Text(row, col::DeptCode);
    suite::clsBillingRevenueCode& rc = billing().clsRevenueCode;
    const bool allowed = m_config.allowedCodes.isEmpty() || m_config.allowedCodes.contains(typed);
    if (!allowed && !m_config.refusedCodeMessage.isEmpty())
        ui::msgBox(m_config.refusedCodeMessage, ui::Critical);
    if (!allowed || !rc.ValidateVELKRevenue(typed)) {
        enterDirect(col::DeptCode);
        return;
    }
    const QString code = rc.RevenueID.trimmed();
    g.SetText(row, col::DeptCode, code);
    g.SetText(row, col::Description, rc.Revenue);
    g.SetText(row, col::WithItems, rc.WithItems);
    g.SetText(row, col::OpenPrice, QStringLiteral("N"));
    g.SetText(row, col::SearchInventory, rc.SearchInventory ? QStringLiteral("Y") : QStringLiteral("N"));
    g.SetText(row, col::LocationID, rc.LocationID);
    g.SetText(row, col::DrCr, rc.DrCr);
    g.SetText(row, col::LGRP, rc.LGRP);
    g.SetText(row, col::ARCode, rc.ARCode);
    g.SetText(row, col::ARAdjustCode, rc.ARAdjustCode);
    if (code == QLatin1String("FP") && m_config.companyParts)
        chkARDisburse->show();

    if (!correctionMode()) {
        bool lockPrice = false, lockItem = false;
        int next = col::ItemCode;
        if (rc.WithItems == QLatin1String("Y") || rc.DrCr == QLatin1String("P")
            || (m_config.companyParts && code == QLatin1String("CP"))) {
        } else if (isExamSection(code)) {
            lockPrice = true;
        } else {
            lockItem = true;
            next = col::DocNum;
        }
        g.SetColumnLock(col::Price, lockPrice);
        g.SetColumnLock(col::ItemCode, lockItem);
        enterDirect(next);
        return;
    }

    const QString type = ModAR::PatientType(AdmissionNumber);
    if (!rc.ValidatePostedTransactions(type, g.Text(row, col::DeptCode), AdmissionNumber)) {
        enterDirect(col::DeptCode);
        return;
    }
    const double quantity = rc.Quantity;
    m_postedQuantity[size_t(row)] = quantity;
    g.SetText(row, col::ItemCode, rc.ItemID);
    g.SetText(row, col::Quantity, db::numberText(quantity));
    const double divisor = quantity == 0 ? 1.0 : quantity;
    g.SetText(row, col::Price, entry::amountText({std::llround(double(rc.Amount.scaled) / divisor)}));
    g.SetText(row, col::Amount, entry::amountText(rc.Amount));
    g.SetText(row, col::DocNum, rc.RefNum);
    if (m_config.companyParts)
        g.SetText(row, col::AccountNum, rc.AccountNum);
    if (code == QLatin1String("FP") && m_config.companyParts) {
        const db::Recordset rs = connection().open(
            entry::disbursementTypeStatement(AdmissionNumber, g.Text(row, col::ItemCode), g.Text(row, col::DocNum)),
            db::CursorType::Static, db::LockType::ReadOnly);
        if (!rs.eof() && fieldText(rs, "DisbursementType").trimmed() == QLatin1String("AR") && !chkARDisburse->isChecked()) {
            chkARDisburse->setChecked(true);
            const db::Value when = rs.field(QStringLiteral("ARTransDate"));
            if (!when.isNull() && !when.isEmpty())
                dtpManualOR->setDate(when.toDate().date());
        }
    }
    enterDirect(col::Amount);
}

void frmTransactionEntry::enterDocNum()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const suite::clsBillingRevenueCode& rc = billing().clsRevenueCode;
    const bool md = m_config.doctorDocNumRule && g.Text(row, col::DeptCode) == QLatin1String("MD");
    if (rc.WithItems != QLatin1String("Y") && isExamSection(rc.RevenueID.trimmed())) {
        g.SetColumnLock(col::Price, true);
        g.SetCol(col::Quantity);
    } else if (rc.WithItems != QLatin1String("Y") && md) {
    } else {
        if (rc.WithItems != QLatin1String("Y") || m_config.docNumClearsPriceLock)
            g.SetColumnLock(col::Price, false);
        g.SetCol(col::Price);
    }
    if (!md) {
        LastDocNum = g.Text(row, col::DocNum);
        g.EnterCell(false);
        return;
    }
    finalStep();
}

void frmTransactionEntry::enterQuantity()
{
    ctlLineGrid& g = *grdRevenueEntry;
    auto backToQuantity = [&] {
        g.LeaveCell();
        enterDirect(col::Quantity);
    };
    if (txtRevenueEntry->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Input quantity."), ui::Exclamation);
        backToQuantity();
        return;
    }
    if (correctionMode() && db::val(txtRevenueEntry->text()) > m_postedQuantity[size_t(g.Row())]) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
        backToQuantity();
        return;
    }
    ComputeLineAmount();
    ComputeTotalAmount();
    finalStep();
}

void frmTransactionEntry::finalStep()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    if (g.ColumnBrowse(g.Col())) {
        BrowseCell(g.Text(row, g.Col()), g.Text(row, col::DrCr) == QLatin1String("P"), g.Text(row, col::DeptCode));
        return;
    }
    g.OrdinaryMove();
}

void frmTransactionEntry::ComputeLineAmount()
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const db::Currency price = db::Value(db::val(g.Text(row, col::Price))).toCurrency();
    const double quantity = db::val(g.Text(row, col::Quantity));
    g.SetText(row, col::Amount, entry::amountText({std::llround(double(price.scaled) * quantity)}));
}

void frmTransactionEntry::ComputeTotalAmount()
{
    const ctlLineGrid& g = *grdRevenueEntry;
    std::vector<std::array<QString, 3>> lines;
    for (int r = 1; r <= g.lines(); ++r)
        lines.push_back({g.Text(r, col::Amount), g.Text(r, col::DrCr), g.Text(r, col::LGRP)});
    txtGross->setText(entry::amountText(entry::lineTotal(lines)));
}

bool frmTransactionEntry::IsItemSelected(int row, const QString& revenueCode, const QString& itemCode) const
{
    const ctlLineGrid& g = *grdRevenueEntry;
    for (int r = 1; r <= g.lines(); ++r)
        if (r != row && g.Text(r, col::ItemCode) == itemCode && g.Text(r, col::DeptCode) == revenueCode)
            return true;
    return false;
}

// ---- look-ups ---------------------------------------------------------------------------------

void frmTransactionEntry::BrowseCell(QString text, bool doctorLine, const QString& revenueCode)
{
    ctlLineGrid& g = *grdRevenueEntry;
    if (doctorLine) {
        if (LookupDoctor(text)) {
            g.OrdinaryMove();
        } else {
            ui::msgBox(QStringLiteral("Invalid Code"));
            if (m_config.entryButtons)
                cmdOptions[3]->setEnabled(false);
        }
        return;
    }
    if (revenueCode == QLatin1String("CP")) {
        if (LookupCompany(text))
            g.OrdinaryMove();
        return;
    }
    if (LookupItem(text))
        g.OrdinaryMove();
}

bool frmTransactionEntry::LookupDoctor(QString& text)
{
    suite::clsCodeSearch& cs = codeSearch();
    cs.setSearchMode(true);
    if (!cs.SearchListing(text, suite::clsCodeSearch::Doctor))
        return false;
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    g.SetText(row, col::ItemCode, cs.DoctorRecord.ResultCode);
    g.SetText(row, col::Description, QStringLiteral("DR. ") + cs.DoctorRecord.LastName + QStringLiteral(", ") + cs.DoctorRecord.FirstName);
    g.SetText(row, col::Price, QString());
    g.SetText(row, col::Quantity, QString());
    if (m_config.entryButtons)
        cmdOptions[3]->setEnabled(true);
    return true;
}

bool frmTransactionEntry::LookupCompany(QString& text)
{
    suite::clsBillingSearch& search = billing().clsSearch;
    if (!search.SearchCompany(text))
        return false;
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    g.SetText(row, col::ItemCode, QString());
    g.SetText(row, col::Description, search.CompanyName);
    if (m_config.companyParts)
        g.SetText(row, col::AccountNum, search.CompanyCode);
    return true;
}

bool frmTransactionEntry::LookupItem(QString& text)
{
    ctlLineGrid& g = *grdRevenueEntry;
    const int row = g.Row();
    const QString section = g.Text(row, col::DeptCode);
    Found item;
    bool any = false;
    try {
        suite::clsCodeSearch& cs = codeSearch();
        cs.setSearchMode(true);
        any = lookupStep(text, [&](QString& t) { return searchSection(cs, section.toUpper(), t, RoomRateClass, item); });
        const bool other = lookupStep(text, [&](QString& t) {
            cs.setOtherSectionID(section);
            if (!cs.SearchListing(t, suite::clsCodeSearch::OtherRevenue))
                return false;
            item = found(cs.OtherRevenueRecord, cs.OtherRevenueRecord.OtherRevenue, RoomRateClass);
            return true;
        });
        any = any || other;
        if (!any)
            return false;
        const db::Currency price = entry::classPrice(item.rate);
        if (IsItemSelected(row, section, item.code)) {
            ui::msgBox(QStringLiteral("Exam already selected."), ui::Exclamation, QStringLiteral("Assessment"));
            g.LeaveCell();
            g.SetText(row, g.Col(), QString());
            g.EnterCell(false);
            return false;
        }
        g.SetText(row, col::ItemCode, item.code);
        g.SetText(row, col::Description, item.name);
        g.SetText(row, col::Price, entry::amountText(price));
        g.SetText(row, col::OpenPrice, price.scaled == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("Error %1").arg(e.number()), ui::Critical);
        return false;
    }
}

// ---- the bar --------------------------------------------------------------------------------

void frmTransactionEntry::cmdOptions_Click(int index)
{
    switch (index) {
    case 0:
        if (!ValidateLines() || !SaveLines())
            return;
        ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Information, QStringLiteral("Notification"));
        unload();
        return;
    case 1:
        if (ui::msgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), ui::YesNo | ui::Question,
                       QStringLiteral("Vreification"))
            == ui::Answer::Yes)
            unload();
        return;
    case 2: {
        auto& f = ui::form<frmSpecialProcedures>();
        f.AdmissionNumber = AdmissionNumber;
        f.showModal();
        return;
    }
    case 3:
        if (ui::msgBox(QStringLiteral("This action cannot be undone. Are you sure?"), ui::YesNo | ui::Critical,
                       QStringLiteral("Warning!"))
            != ui::Answer::Yes)
            return;
        if (DeleteDoctorTransactions()) {
            ui::msgBox(QStringLiteral("Medical Transaction(s) has successfully been deleted."));
            // The lines go; the titles stay, so the grid can take new lines at once.
            grdRevenueEntry->LeaveCell();
            for (int r = 1; r <= grdRevenueEntry->lines(); ++r)
                clearLine(r);
            ComputeTotalAmount();
        } else {
            ui::msgBox(QStringLiteral("No Record was deleted."));
        }
        cmdOptions[3]->setEnabled(false);
        return;
    case 4:
        try {
            billing().clsRevenueCode.ValidatePostedTransactions(ModAR::PatientType(AdmissionNumber), QString(),
                                                                AdmissionNumber);
        } catch (const db::Error& e) {
            ui::msgBox(e.description(), ui::Critical);
        }
        return;
    case 5:
        RedeemLoyaltyPoints(QStringLiteral("DL"));
        return;
    default:
        return;
    }
}

bool frmTransactionEntry::ValidateLines()
{
    ctlLineGrid& g = *grdRevenueEntry;
    for (int r = 1; r <= g.lines(); ++r) {
        if (g.Text(r, col::DeptCode).isEmpty())
            continue;
        const double amount = posting::leadingNumber(g.Text(r, col::Amount));
        QString message;
        if (amount == 0 && g.Text(r, col::DrCr) != QLatin1String("P"))
            message = QStringLiteral("Enter the quantity for the exam ") + g.Text(r, col::ItemCode) + QLatin1Char('.');
        else if (amount < 0)
            message = QStringLiteral("You are not allowed to enter a negative amount for the exam.") +
                      g.Text(r, col::ItemCode) + QLatin1Char('.');
        if (message.isEmpty())
            continue;
        ui::msgBox(message);
        g.LeaveCell();
        g.SetRow(r);
        enterDirect(col::DeptCode);
        return false;
    }
    return true;
}

posting::EntryLine frmTransactionEntry::gridLine(int r) const
{
    const ctlLineGrid& g = *grdRevenueEntry;
    return {g.Text(r, col::DeptCode), g.Text(r, col::ItemCode), g.Text(r, col::DocNum),
            g.Text(r, col::Quantity), g.Text(r, col::Amount),   g.Text(r, col::DrCr),
            g.Text(r, col::ARCode),   g.Text(r, col::ARAdjustCode),
            m_config.companyParts ? g.Text(r, col::AccountNum) : QString()};
}

void frmTransactionEntry::clearLine(int r)
{
    for (int c = 1; c < grdRevenueEntry->Cols(); ++c)
        grdRevenueEntry->SetText(r, c, QString());
    if (size_t(r) < m_postedQuantity.size())
        m_postedQuantity[size_t(r)] = 0;
}

QString frmTransactionEntry::originalRoom() const { return txtOriginalRoom->text().trimmed(); }

void frmTransactionEntry::saveFailed(const QString& description)
{
    ui::setMousePointer(ui::Pointer::Default, this);
    ComputeTotalAmount();
    ui::msgBox(description, ui::Critical, QStringLiteral("Error!"));
}

bool frmTransactionEntry::SaveLines()
{
    ui::BusyPointer busy(this);
    db::Connection& c = connection();
    posting::EntryContext context;
    context.patientType = ModAR::PatientType(AdmissionNumber);
    context.idNum = AdmissionNumber;
    context.hospNum = HospNum;
    context.user = ModVELK::EmployeeCode;
    context.room = originalRoom();
    context.account = txtAccount0->text().trimmed();
    context.entryMode = entryMode();
    context.arDisburse = chkARDisburse->isChecked();
    context.allowManual = isAllowManual;
    context.manualOR = chkManualOR->isChecked();
    context.postingDate = dtpManualOR->date().toString(QStringLiteral("MM/dd/yyyy"));
    context.orDate = dtpORDate->date().toString(QStringLiteral("MM/dd/yyyy"));

    std::vector<int> rows;
    for (int r = 1; r <= grdRevenueEntry->lines(); ++r)
        if (posting::lineToSave(gridLine(r), context))
            rows.push_back(r);
    grdRevenueEntry->LeaveCell();
    // One charge slip per save, drawn (atomically, outside the lines' transactions) by the
    // first line without a reference of its own.
    QString slip;
    int saved = 0;
    try {
        posting::sendEachInOwnTransaction(
            c, rows.size(),
            [&](size_t i) {
                const posting::EntryLine line = gridLine(rows[i]);
                QString ref = line.docNum.trimmed();
                if (ref.isEmpty()) {
                    if (slip.isEmpty())
                        slip = ModAR::GetNewChargeSlipNum(c, false);
                    ref = slip;
                }
                return posting::saveChargesStatement(posting::chargeValues(line, context, ref));
            },
            [&](size_t i) {
                ++saved;
                clearLine(rows[i]);
            });
        if (saved > 0)
            c.execute(ModAR::UpdateReceivableInfoStatement(AdmissionNumber, CurrentAccountStatusFor(AdmissionNumber),
                                                           ModVELK::EmployeeCode));
    } catch (const db::Error& e) {
        saveFailed(e.description());
        return false;
    }
    return true;
}

bool frmTransactionEntry::DeleteDoctorTransactions()
{
    ui::BusyPointer busy;
    const QString type = ModAR::PatientType(AdmissionNumber);
    int count = 0;
    try {
        db::Connection& c = connection();
        const ctlLineGrid& g = *grdRevenueEntry;
        for (int r = 1; r <= g.lines(); ++r) {
            if (!posting::isDoctorCode(g.Text(r, col::DeptCode)))
                continue;
            const QString doctor = g.Text(r, col::ItemCode);
            const db::Recordset paid =
                c.open(posting::doctorPaymentStatement(type, AdmissionNumber, doctor), db::CursorType::Static,
                       db::LockType::ReadOnly);
            if (!paid.eof()) {
                ui::setMousePointer(ui::Pointer::Default);
                const ui::Answer a = ui::msgBox(QStringLiteral("A payment has been made for this doctor with O.R.# ") +
                                                    fieldText(paid, "RefNum") + QStringLiteral(". Do you wish to continue?"),
                                                ui::YesNo | ui::Critical, QStringLiteral("Warning!"));
                ui::setMousePointer(ui::Pointer::Hourglass);
                if (a != ui::Answer::Yes)
                    continue;
            }
            c.execute(posting::deleteDoctorStatement(AdmissionNumber, doctor, type));
            ++count;
        }
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(e.description(), ui::OKOnly, QStringLiteral("Message"));
        return false;
    }
    return count > 0;
}

bool frmTransactionEntry::txtOriginalRoom_Validate()
{
    if (!ModVELK::PatientSearch)
        return true;
    if (!ModVELK::PatientSearch->validateroom(txtOriginalRoom->text().trimmed()))
        return false;
    txtOriginalRoom->setText(ModVELK::PatientSearch->Room());
    return true;
}

// ---- loyalty points -----------------------------------------------------------------------

db::Currency frmTransactionEntry::ComputeLoyaltyBill(const QString&)
{
    const db::Recordset rs = connection().open(posting::loyaltyBillStatement(txtIDNum->text()), db::CursorType::Static,
                                               db::LockType::ReadOnly);
    if (rs.eof())
        return {};
    const db::Value v = rs.field(QStringLiteral("Services"));
    return v.isNull() || v.isEmpty() ? db::Currency{} : v.toCurrency();
}

void frmTransactionEntry::RedeemLoyaltyPoints(const QString& programCode)
{
    try {
        const db::Currency bill = ComputeLoyaltyBill(programCode);
        if (bill.scaled <= 0)
            return;
        auto& dialog = ui::form<frmLoyaltyCardRedeem>();
        dialog.LoyaltyCode = programCode;
        dialog.UsedPoints = {};
        dialog.Amount = {};
        dialog.ChargeSlip = bill;
        dialog.CardNo.clear();
        dialog.showModal();
        const bool accepted = dialog.Accepted;
        const QString doctor = accepted ? dialog.CardNo : QString();
        const db::Currency points = accepted ? dialog.Amount : db::Currency{};
        if (points.scaled == 0)
            return;
        const QString type = ModAR::PatientType(txtIDNum->text().trimmed());
        const QStringList statements = {
            posting::loyaltyLineStatement(type, txtIDNum->text(), txtHospNum->text(), programCode, doctor, points,
                                          ModVELK::EmployeeCode, txtRoom->text()),
            posting::loyaltyRedeemStatement(doctor, txtIDNum->text(), type, points)};
        // The credit line and the redemption stand or fall together.
        posting::sendInOneTransaction(connection(), statements);
    } catch (const db::Error& e) {
        ui::setMousePointer(ui::Pointer::Default);
        ui::msgBox(e.description(), ui::Critical, QStringLiteral("Error!"));
    }
}

} // namespace ledger

namespace {
const ui::CatalogEntry frmTransactionEntryEntry(QStringLiteral("frmTransactionEntry"),
                                                [] { return std::make_unique<ledger::frmTransactionEntry>(); });
}
