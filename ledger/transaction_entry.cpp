#include "ledger/transaction_entry.h"
#include "app/database_error.h"
#include "ledger/transaction_entry_detail.h"
#include "app/commands.h"
#include "app/lookups.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "controls/amount_box.h"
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
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace ledger {

using namespace entry_detail;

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

    // The window sees every key first: no apostrophe, typed letters upper-cased, Escape asks
    // Cancel's question before typed lines are lost. Enter is the grid's, or moves on from the
    // two boxes.
    new ui::KeyPreview(this, {.upperCase = true, .enterMovesNext = false, .escapeCloses = true});

    grdRevenueEntry->onEnterKey = [this] { enterPressed(); };
    // Price and Amount are amounts: a letter is refused as it is typed, never read as 0.00.
    auto* amountOnly = new controls::AmountValidator(controls::AmountSign::PositiveOnly, txtRevenueEntry);
    grdRevenueEntry->onEnterColumn = [this, amountOnly](int c) {
        txtRevenueEntry->setValidator(c == col::Price || c == col::Amount ? amountOnly : nullptr);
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
    grdRevenueEntry->onLeft = [this](int row, int c) {
        if (c == col::Quantity)
            quantityLeft(row);
    };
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
    // The company column is the last a line's cursor stops in; it stands beside Amount, ahead of
    // the working columns, so that the box the clerk types the account into is in view.
    if (m_config.columns > col::AccountNum) {
        QHeaderView* header = grdRevenueEntry->table()->horizontalHeader();
        header->moveSection(header->visualIndex(col::AccountNum), col::Amount + 1);
        QTableWidget& table = *grdRevenueEntry->table();
        const int lineWidth = header->sectionPosition(col::AccountNum) + header->sectionSize(col::AccountNum)
                              + table.verticalScrollBar()->sizeHint().width() + 2 * table.frameWidth();
        grdRevenueEntry->setMinimumWidth(std::max(grdRevenueEntry->minimumWidth(), lineWidth));
    }
    m_postedQuantity.assign(size_t(m_config.lines + 1), 0.0);
    m_settledQuantity.assign(size_t(m_config.lines + 1), QString());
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

// ---- the bar --------------------------------------------------------------------------------

void frmTransactionEntry::cmdOptions_Click(int index)
{
    switch (index) {
    case 0:
        if (!SettleQuantities() || !ValidateLines() || !SaveLines())
            return;
        ui::msgBox(QStringLiteral("Data has been successfully saved!"), ui::Information, QStringLiteral("Notification"));
        unload();
        return;
    case 1:
        // The one question (Escape, having asked it already, is not asked twice).
        if (ui::confirmExitWithoutSaving(QStringLiteral("Vreification")))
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
        switch (DeleteDoctorTransactions()) {
        case DeleteOutcome::Deleted:
            ui::msgBox(QStringLiteral("Medical Transaction(s) has successfully been deleted."));
            // The lines go; the titles stay, so the grid can take new lines at once.
            grdRevenueEntry->LeaveCell();
            for (int r = 1; r <= grdRevenueEntry->lines(); ++r)
                clearLine(r);
            ComputeTotalAmount();
            break;
        case DeleteOutcome::NothingDeleted:
            ui::msgBox(QStringLiteral("No Record was deleted."));
            break;
        case DeleteOutcome::Failed:
            // Told already, with the server's reason; the grid still shows what is stored.
            break;
        }
        cmdOptions[3]->setEnabled(false);
        return;
    case 4:
        try {
            billing().clsRevenueCode.ValidatePostedTransactions(ModAR::PatientType(AdmissionNumber), QString(),
                                                                AdmissionNumber);
        } catch (const db::Error& e) {
            app::reportDatabaseError(QStringLiteral("The posted transactions could not be checked."), e, QString(), u"ledger");
        }
        return;
    case 5:
        RedeemLoyaltyPoints(QStringLiteral("DL"));
        return;
    default:
        return;
    }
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

} // namespace ledger

namespace {
const ui::CatalogEntry frmTransactionEntryEntry(QStringLiteral("frmTransactionEntry"),
                                                [] { return std::make_unique<ledger::frmTransactionEntry>(); });
}
