/*
 * Splits a patient's bill between a primary account and up to five partitions, each with a
 * hospital share, a fee share and a grid of fee lines. formLoad reads the header, any stored
 * split, the fee lines and what companies already paid, then works out the primary's remainder.
 * Add and Remove move fee lines between the primary's grid and the open page; a typed hospital
 * share changes the remainder. OK recomputes, checks and saves through PartitionSave. The boxes
 * and grids are the working state, and m_paid restores payments the bill no longer holds.
 */
#include "adjustments/transfer_account.h"
#include "adjustments/admission_header.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "controls/ctl_grid.h"
#include "ledger/account_status.h"
#include "patients/patient_list.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/input_box.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <tuple>
#include <QVBoxLayout>

namespace adjustments {

namespace {

const QString kAmountWarning = QStringLiteral("Amount entered is either Zero (0) or greater than Total Amount");

// A negative index gives the box its plain name, for boxes that stand alone; otherwise the name
// carries the slot or position number.
QLineEdit* partitionBox(QWidget* parent, const QString& name, int index, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(index < 0 ? name : ui::controlName(name, index));
    box->setReadOnly(readOnly);
    return box;
}

// The page must be 0 to 4: the array is read without a range check. The captions also appear in
// messages that tell the user which partition to correct.
QString pageCaption(int page)
{
    static const char* captions[] = {"1st Partition", "2nd Partition", "3rd Partition", "4th Partition", "5th Partition"};
    return QString::fromLatin1(captions[page]);
}

} // namespace

// Pages and slots are numbered differently because the primary account sits among the six slots
// but has no page. Page numbers must pass through here before they index a slot array; one out of
// range, such as -1 for no current tab, gives slot 0.
int frmTransferAccount::slotOfPage(int page)
{
    return page >= 0 && page < int(kPartitionSlots.size()) ? kPartitionSlots[size_t(page)] : 0;
}

// Sets the headings that the row code relies on: column 1 is the code, 2 the description, 3 the
// amount. Moving a heading means changing the column numbers in the load, Add, Remove and save
// code.
QString frmTransferAccount::primaryFormat()
{
    return QStringLiteral("|Code        |Description                                 |Amount             |");
}

QString frmTransferAccount::partitionFormat()
{
    return QStringLiteral("|Code          |Description                                           |Amount             |");
}

frmTransferAccount::frmTransferAccount() : ui::Form(QStringLiteral("frmTransferAccount"))
{
    resize(1100, 680);
    label2 = new QLabel(QStringLiteral("Multiple Company"), this);
    label2->setObjectName(QStringLiteral("label2"));
    ui::setHeadingFont(label2);

    // The header.
    auto* header = new QGridLayout;
    const char* nameLabels[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        txtPatientName[size_t(i)] = partitionBox(this, QStringLiteral("txtPatientName"), i, true);
        header->addWidget(new QLabel(QString::fromLatin1(nameLabels[i]), this), 0, 2 * i);
        header->addWidget(txtPatientName[size_t(i)], 0, 2 * i + 1);
    }
    txtHospNum = partitionBox(this, QStringLiteral("txtHospNum"), -1, true);
    txtIDNum = partitionBox(this, QStringLiteral("txtIDNum"), -1, true);
    txtAccountNum = partitionBox(this, QStringLiteral("txtAccountNum"), -1, true);
    txtAdmDate = partitionBox(this, QStringLiteral("txtAdmDate"), -1, true);
    txtDcrDate = partitionBox(this, QStringLiteral("txtDcrDate"), -1, true);
    txtBillingDate = partitionBox(this, QStringLiteral("txtBillingDate"), -1, true);
    txtHospBill = partitionBox(this, QStringLiteral("txtHospBill"), -1, true);
    txtProfFee = partitionBox(this, QStringLiteral("txtProfFee"), -1, true);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Hosp. #", txtHospNum},        {"Adm. #", txtIDNum},           {"Account #", txtAccountNum},
        {"Adm Date", txtAdmDate},       {"Disch Date", txtDcrDate},     {"Billing Date", txtBillingDate},
        {"Hosp. Bill", txtHospBill},    {"Prof Fee", txtProfFee},
    };
    // Lays the pairs out three to a row below the names, two grid columns for each pair. For i =
    // 4, the discharge date, the row is 1 + 4 / 3 = 2, with its label in column 2 and its box in
    // column 3.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        header->addWidget(new QLabel(QString::fromLatin1(rows[i].first), this), 1 + i / 3, 2 * (i % 3));
        header->addWidget(rows[i].second, 1 + i / 3, 2 * (i % 3) + 1);
    }

    // The six slots: the primary account in its frame, the partitions on the pages.
    auto* primaryFrame = new QGroupBox(QStringLiteral("Primary Account (Unpartitioned Account)"), this);
    primaryFrame->setObjectName(QStringLiteral("fraPrimary"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Maps each slot to the widget that will hold its controls. The primary frame and the five
    // pages together fill all six entries, so the loop below can build every slot with the same
    // code.
    std::array<QWidget*, 6> owner{};
    owner[size_t(kPrimarySlot)] = primaryFrame;
    for (int page = 0; page < 5; ++page) {
        auto* w = new QWidget(SSTab1);
        w->setObjectName(QStringLiteral("SSTab1Page%1").arg(page));
        SSTab1->addTab(w, pageCaption(page));
        owner[size_t(slotOfPage(page))] = w;
    }
    for (int i = 0; i < 6; ++i) {
        QWidget* parent = owner[size_t(i)];
        txtAccount[size_t(i)] = partitionBox(parent, QStringLiteral("txtAccount"), i, false);
        txtAccount[size_t(i)]->setMaxLength(10);
        cmdBuild[size_t(i)] = new QPushButton(QStringLiteral("..."), parent);
        cmdBuild[size_t(i)]->setObjectName(ui::controlName(QStringLiteral("cmdBuild"), i));
        cmdBuild[size_t(i)]->setMaximumWidth(30);
        txtCompany[size_t(i)] = partitionBox(parent, QStringLiteral("txtCompany"), i, true);
        // The hospital share is the figure a user types for a partition; the primary's is locked
        // because it is a remainder. Fee shares and totals are locked in all six slots: they
        // change through moved lines and through recalculation.
        txtHospital[size_t(i)] = partitionBox(parent, QStringLiteral("txtHospital"), i, i == kPrimarySlot);
        txtTotalPF[size_t(i)] = partitionBox(parent, QStringLiteral("txtTotalPF"), i, true);
        txtTotal[size_t(i)] = partitionBox(parent, QStringLiteral("txtTotal"), i, true);
        for (QLineEdit* b : {txtHospital[size_t(i)], txtTotalPF[size_t(i)], txtTotal[size_t(i)]})
            b->setAlignment(Qt::AlignRight);
        auto* grid = new ctlGrid(parent);
        grid->setObjectName(ui::controlName(QStringLiteral("grdDoctor"), i));
        // The grid must be stored before resetGrid runs, since resetGrid looks it up by slot
        // number.
        grdDoctor[size_t(i)] = grid;
        resetGrid(i);

        auto* layout = new QGridLayout(parent);
        layout->addWidget(new QLabel(QStringLiteral("Account"), parent), 0, 0);
        layout->addWidget(txtAccount[size_t(i)], 0, 1);
        layout->addWidget(cmdBuild[size_t(i)], 0, 2);
        layout->addWidget(txtCompany[size_t(i)], 0, 3, 1, 3);
        layout->addWidget(new QLabel(QStringLiteral("Hosp. Bill"), parent), 1, 0);
        layout->addWidget(txtHospital[size_t(i)], 1, 1);
        layout->addWidget(new QLabel(QStringLiteral("PF"), parent), 1, 2);
        layout->addWidget(txtTotalPF[size_t(i)], 1, 3);
        layout->addWidget(new QLabel(QStringLiteral("Total"), parent), 1, 4);
        layout->addWidget(txtTotal[size_t(i)], 1, 5);
        layout->addWidget(grid, 2, 0, 1, 6);
    }

    cmdAdd = new QPushButton(QStringLiteral("Add >>"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdRemove = new QPushButton(QStringLiteral("<<Remove"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdAccountOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdAccountOK->setObjectName(QStringLiteral("cmdAccountOK"));
    cmdAccountOK->setFlat(true);
    cmdAccountCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdAccountCancel->setObjectName(QStringLiteral("cmdAccountCancel"));
    cmdAccountCancel->setFlat(true);
    // In a Qt dialog, buttons are auto-default unless told otherwise, and Enter pressed in an
    // amount box could then set one off.
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdAccountOK, cmdAccountCancel})
        b->setAutoDefault(false);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAdd);
    moves->addWidget(cmdRemove);
    moves->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(primaryFrame, 1);
    middle->addLayout(moves);
    middle->addWidget(SSTab1, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdAccountOK);
    bar->addWidget(cmdAccountCancel);
    auto* page = new QVBoxLayout(this);
    page->addWidget(label2);
    page->addLayout(header);
    page->addLayout(middle, 1);
    page->addLayout(bar);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdAccountOK, &QPushButton::clicked, this, [this] { cmdAccountOK_Click(); });
    connect(cmdAccountCancel, &QPushButton::clicked, this, [this] { cmdAccountCancel_Click(); });
    for (int i = 0; i < 6; ++i) {
        connect(cmdBuild[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBuild_Click(i); });
        // The lambdas capture the slot by value, so each check works on its own row of boxes after
        // the loop has ended.
        new ui::LeaveCheck(txtAccount[size_t(i)], [this, i] { return txtAccount_Validate(i); }, {cmdAccountCancel});
        new ui::LeaveCheck(txtTotal[size_t(i)], [this, i] { return txtTotal_Validate(i); }, {cmdAccountCancel});
        txtHospital[size_t(i)]->installEventFilter(this);
    }
    auto* keys = new ui::KeyPreview(this);
    for (ctlGrid* g : grdDoctor)
        keys->exclude(g);
}

db::Connection& frmTransferAccount::connection() const { return *ModVELK::CurrentUser->SQLCONNECTION(); }

void frmTransferAccount::log(const QString& remark) { patients::patientList().Update_LogFile(ModVELK::EmployeeCode, remark); }

// Puts a grid back to its heading and one blank line. That blank line matters: Add and Remove
// write into it when they find no description there, and add a row otherwise. Column 4 gets width
// 0, so it is hidden, but it is still filled on load and copied with a moved line.
void frmTransferAccount::resetGrid(int slot)
{
    ctlGrid* g = grdDoctor[size_t(slot)];
    g->SetRows(2);
    g->SetFormatString(slot == kPrimarySlot ? primaryFormat() : partitionFormat());
    for (int c = 1; c < g->Cols(); ++c) {
        g->SetText(1, c, QString());
        g->SetColumnLock(c, true);
    }
    g->SetColWidth(0, 200);
    g->SetColWidth(4, 0);
    g->SetRow(1);
}

// A row leaves a grid that keeps others: removed outright, the last one too.
void frmTransferAccount::dropRow(ctlGrid* grid, int row)
{
    // Callers reach this with more than one line in the grid; a grid with a single line goes
    // through resetGrid instead, which keeps a blank line to write into.
    if (row == grid->Rows() - 1)
        grid->SetRows(grid->Rows() - 1);
    else
        grid->RemoveRow(row);
}

int frmTransferAccount::rowOfCode(ctlGrid* grid, const QString& code)
{
    // Row 0 is the heading, so the search starts at 1 and 0 is free to mean "not found". Codes are
    // compared trimmed, so padding does not split one doctor over two lines.
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->GetText(r, 1).trimmed() == code.trimmed())
            return r;
    return 0;
}

// The box itself holds the running sum: its text is read, changed and written back. A box at 1000
// given -250 becomes 750, which is how Add takes from the primary and Remove from a partition.
void frmTransferAccount::addAmount(QLineEdit* box, db::Currency amount)
{
    box->setText((leadingAmount(box->text()) + amount).plain());
}

// The bill as the header shows it, hospital plus fees. Code that compares it with shares must add
// what the partitions' companies have paid, as ValidatePartition does.
db::Currency frmTransferAccount::bill() const
{
    return leadingAmount(txtHospBill->text()) + leadingAmount(txtProfFee->text());
}

// The call is queued, so it runs when control is back in the event loop. The widget must still
// exist then; those passed here belong to this window.
void frmTransferAccount::focusLater(QWidget* w)
{
    // After the focus change under way, which would otherwise take the focus where it was going.
    QMetaObject::invokeMethod(this, [w] { w->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// ---- load ----------------------------------------------------------------------------------

void frmTransferAccount::formLoad()
{
    // The order of the steps counts. loadHeader sets the primary account, LoadPartition replaces
    // it when a split is stored, LoadProfessionalFees looks up lines by the accounts now in the
    // boxes, and showRemainders needs the bill, the shares and m_paid. The snapshot comes last, so
    // that loaded figures do not count as unsaved entries.
    log(QStringLiteral("Open Partition Account;"));
    ui::setMousePointer(ui::Pointer::Hourglass);
    SSTab1->setCurrentIndex(0);
    txtIDNum->setText(AdmissionNumber);
    loadHeader();
    LoadPartition();
    LoadProfessionalFees();
    // The bill before deductions (ZEKPO) still holds what the companies paid.
    m_paid = ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO") ? PaidByAccount()
                                                                        : PartitionSave::paidByAccount(connection(), AdmissionNumber);
    showRemainders();
    ui::setMousePointer(ui::Pointer::Default);
    m_loaded.take(*this);
}

void frmTransferAccount::loadHeader()
{
    const AdmissionHeader h = loadAdmissionHeader(connection(), *ModVELK::PatientSearch, HospNum, AdmissionNumber);
    // With no admission found, the boxes this method would fill keep what they held.
    if (!h.found())
        return;
    txtAccountNum->setText(h.accountNumber + QStringLiteral(" - ") + h.company);
    txtIDNum->setText(AdmissionNumber);
    txtAdmDate->setText(dateText(h.admissionDate));
    txtDcrDate->setText(dateText(h.dischargeDate));
    txtBillingDate->setText(dateText(h.billingDate));
    txtAccount[kPrimarySlot]->setText(h.accountNumber);
    txtCompany[kPrimarySlot]->setText(h.company);
    // The name and hospital number are filled only when the patient's identity was read.
    // txtAccount_Validate later compares typed numbers with txtHospNum, so this box is more than
    // display.
    if (h.identityLoaded) {
        txtHospNum->setText(h.hospitalNumber);
        txtPatientName[0]->setText(h.lastName);
        txtPatientName[1]->setText(h.firstName);
        txtPatientName[2]->setText(h.middleName);
    }
    if (h.kind == AdmissionHeader::Kind::InPatient && ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO")) {
        // The bill before any deduction, as the site's own procedures give it.
        const auto summarized = [this](const QString& procedure, const char* field) {
            // Runs one procedure for this admission and takes a single field of its first row. No
            // row gives an empty box rather than an error.
            db::Recordset rs = connection().execute(QStringLiteral("Billing..[%1] ").arg(procedure) + db::quoted(AdmissionNumber));
            return rs.eof() ? QString() : rs[QLatin1String(field)].toCurrency().plain();
        };
        txtHospBill->setText(summarized(QStringLiteral("sp_VELK_ComputeCompleteHospitalBill_NoDeductions"), "HospitalBillSummarized"));
        txtProfFee->setText(summarized(QStringLiteral("sp_VELK_ComputeConfinementMedicalFee_NoDeductions"), "MedicalFeeSummarized"));
    } else {
        txtHospBill->setText(ModVELK::Billing->clsAR.HospitalBill(AdmissionNumber).plain());
        txtProfFee->setText(ModVELK::Billing->clsAR.MedicalFee(AdmissionNumber).plain());
    }
}

void frmTransferAccount::LoadPartition()
{
    db::Recordset rs = connection().open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies ") + db::quoted(AdmissionNumber));
    // Without a stored split the primary account from loadHeader stands, and the partitions stay
    // empty.
    if (rs.eof())
        return;
    const auto text = [&rs](const QString& field) { return rs[field].text(); };
    // Null and empty amounts become a zero amount, so the arithmetic that follows starts from a
    // figure and not from missing text.
    const auto amount = [&rs](const QString& field) {
        const db::Value& v = rs[field];
        return (v.isNull() || v.isEmpty() ? db::Currency{} : v.toCurrency()).plain();
    };
    for (int slot = 0; slot < 6; ++slot) {
        // The record numbers partitions 1 to 5 without the primary, while the slots count it in as
        // slot 3. Slots 0 to 2 therefore read numbers 1 to 3, and slots 4 and 5 keep their own:
        // slot 2 reads Account3 and HospBill3, slot 4 reads Account4 and HospBill4.
        const QString n = slot == kPrimarySlot ? QString() : QString::number(slot < kPrimarySlot ? slot + 1 : slot);
        const QString account = slot == kPrimarySlot ? QStringLiteral("PrimaryAccount") : QStringLiteral("Account") + n;
        txtAccount[size_t(slot)]->setText(text(account));
        txtCompany[size_t(slot)]->setText(text(account + QStringLiteral("Company")));
        txtTotal[size_t(slot)]->setText(amount(account + QStringLiteral("Amount")));
        txtHospital[size_t(slot)]->setText(amount(slot == kPrimarySlot ? QStringLiteral("HospBillPrimary") : QStringLiteral("HospBill") + n));
        txtTotalPF[size_t(slot)]->setText(amount(slot == kPrimarySlot ? QStringLiteral("ProfFeePrimary") : QStringLiteral("ProfFee") + n));
    }
    rs.close();
}

void frmTransferAccount::LoadProfessionalFees()
{
    // Runs for the primary as well as the partitions, one query for each slot that has an account.
    // A slot with no account or no lines keeps the blank grid from resetGrid.
    for (int slot = 0; slot < 6; ++slot) {
        const QString account = txtAccount[size_t(slot)]->text();
        if (account.trimmed().isEmpty())
            continue;
        db::Recordset rs = connection().open(QStringLiteral("Billing..sp_VELK_LoadProfessionalFees ") + db::quoted(AdmissionNumber) +
                                             QStringLiteral(", ") + db::quoted(account));
        if (rs.eof())
            continue;
        ctlGrid* g = grdDoctor[size_t(slot)];
        // One row more than the records, for the heading.
        g->SetRows(int(rs.recordCount()) + 1);
        int r = 1;
        for (const auto& row : rs.rows()) {
            // Fields move one column to the right, because column 0 carries no data: field 2, the
            // amount, lands in column 3 and is rewritten as a plain amount when numeric. At most
            // four fields are taken, the fourth going to the hidden column.
            for (int c = 0; c < 4 && c < rs.fieldCount(); ++c) {
                const db::Value& v = row[size_t(c)];
                g->SetText(r, c + 1, c == 2 && v.isNumeric() ? v.toCurrency().plain() : v.text());
            }
            ++r;
        }
        g->SetRow(1);
        rs.close();
    }
}

// Built from the boxes at each call, so an account just typed or cleared counts at once, while
// m_paid stays as it was read at load.
PartitionPaid frmTransferAccount::paidByPartitions() const { return PartitionSave::paidByPartitions(partitionData(), m_paid); }

// The primary account keeps what the partitions do not take. A partition's share includes what
// its company already paid of it, which the bill no longer holds.
void frmTransferAccount::showRemainders()
{
    db::Currency totals, hospital, fees;
    for (int slot : kPartitionSlots) {
        totals += leadingAmount(txtTotal[size_t(slot)]->text());
        hospital += leadingAmount(txtHospital[size_t(slot)]->text());
        fees += leadingAmount(txtTotalPF[size_t(slot)]->text());
    }
    const PartitionPaid paid = paidByPartitions();
    const auto shown = [](db::Currency v) { return ModVELK::FormatAmount(v.plain(), 1); };
    // Suppose a hospital bill of 10,000 and a partition of 4,000, of which its company has paid
    // 1,000. The bill now reads 9,000, and the primary keeps 9,000 + 1,000 - 4,000 = 6,000.
    // Without the paid amount, the primary's share would come out 1,000 too low.
    txtTotal[kPrimarySlot]->setText(shown(bill() + paid.hospital + paid.fees - totals));
    txtHospital[kPrimarySlot]->setText(shown(leadingAmount(txtHospBill->text()) + paid.hospital - hospital));
    txtTotalPF[kPrimarySlot]->setText(shown(leadingAmount(txtProfFee->text()) + paid.fees - fees));
}

void frmTransferAccount::formUnload() { log(QStringLiteral("Close Partition Account;")); }

// ---- entry ---------------------------------------------------------------------------------

bool frmTransferAccount::txtAccount_Validate(int slot)
{
    QLineEdit* account = txtAccount[size_t(slot)];
    QLineEdit* company = txtCompany[size_t(slot)];
    const QString typed = account->text();
    // The flag is shared, so it is read and cleared at once. Left set, it would make the next
    // account check open the list when nobody asked for it.
    const bool browse = ModVELK::BrowseRequested;
    ModVELK::BrowseRequested = false;
    // An accepted partition account sends the focus on to its hospital share. The primary's share
    // cannot be typed, so the focus is left alone there.
    const auto acceptFor = [&] {
        if (slot != kPrimarySlot) {
            txtHospital[size_t(slot)]->setReadOnly(false);
            focusLater(txtHospital[size_t(slot)]);
        }
        return true;
    };
    const auto refuse = [&] {
        account->clear();
        company->clear();
        return false;
    };
    if (!typed.trimmed().isEmpty() && db::isNumeric(typed)) {
        // A number is no company: only the patient's own hospital number stands as an account.
        if (typed.trimmed() != txtHospNum->text().trimmed())
            return refuse();
        return acceptFor();
    }
    // An emptied account also loses its total. The share boxes are not touched here;
    // ValidatePartition refuses a hospital share or a positive fee share that has no account.
    if (typed.isEmpty() && !browse) {
        refuse();
        txtTotal[size_t(slot)]->clear();
        return false;
    }
    suite::clsBillingSearch& search = ModVELK::Billing->clsSearch;
    // The browse button searches with empty text even when the box holds a code, so the search
    // isn't narrowed to what was typed.
    if (!search.SearchCompany(browse ? QString() : typed)) {
        refuse();
        ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Critical);
        return false;
    }
    // The boxes take the code and name found, not the typed text. They are filled before the
    // active test, so an inactive company has to go through refuse(), which blanks both again.
    account->setText(search.CompanyCode);
    company->setText(search.CompanyName);
    if (!ModVELK::IsAccountActive(search.CompanyCode)) {
        ui::msgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), ui::Information, QStringLiteral("Message"));
        return refuse();
    }
    return acceptFor();
}

void frmTransferAccount::cmdBuild_Click(int slot)
{
    // The company list even for an empty box, then on as a Tab would go.
    ModVELK::BrowseRequested = true;
    QLineEdit* box = txtAccount[size_t(slot)];
    box->setFocus(Qt::OtherFocusReason);
    // Validation is called directly, not left to a focus change. A refusal brings the focus back
    // to the account box; on success a partition's focus has already been sent on by acceptFor,
    // and the primary's goes to this button.
    if (!txtAccount_Validate(slot)) {
        focusLater(box);
        return;
    }
    if (slot == kPrimarySlot)
        focusLater(cmdBuild[size_t(slot)]);
}

// A new hospital share changes two slots: the partition's total, and the primary, which keeps the
// rest. With 3,000 typed beside fees of 1,500, the total becomes 4,500. The primary's own box is
// read-only and is skipped.
void frmTransferAccount::txtHospital_LostFocus(int slot)
{
    if (slot == kPrimarySlot)
        return;
    txtTotal[size_t(slot)]->setText((leadingAmount(txtHospital[size_t(slot)]->text()) + leadingAmount(txtTotalPF[size_t(slot)]->text())).plain());
    showPrimaryShares();
}

// The primary's shares and total: what the partitions leave of the bill on each side.
void frmTransferAccount::showPrimaryShares()
{
    // Sums the share boxes, not the totals as showRemainders does, so it doesn't depend on a total
    // that may be out of date.
    db::Currency hospital, fees;
    for (int s : kPartitionSlots) {
        hospital += leadingAmount(txtHospital[size_t(s)]->text());
        fees += leadingAmount(txtTotalPF[size_t(s)]->text());
    }
    const PartitionPaid paid = paidByPartitions();
    const QString primaryHospital = ModVELK::FormatAmount((leadingAmount(txtHospBill->text()) + paid.hospital - hospital).plain(), 1);
    const QString primaryFees = ModVELK::FormatAmount((leadingAmount(txtProfFee->text()) + paid.fees - fees).plain(), 1);
    txtHospital[kPrimarySlot]->setText(primaryHospital);
    txtTotalPF[kPrimarySlot]->setText(primaryFees);
    // Added up from the two formatted shares rather than from the raw sums, so that the total
    // agrees with the two figures shown beside it.
    txtTotal[kPrimarySlot]->setText(ModVELK::FormatAmount((leadingAmount(primaryFees) + leadingAmount(primaryHospital)).plain(), 1));
}

// Every partition's total from its two shares, then the primary's figures: OK runs it on the
// boxes as they stand, since a shortcut may press OK with the focus still in a share box whose
// leave never ran. The primary's figures are never the user's: they are what the partitions
// leave, and the store computes them again when it reads the split.
void frmTransferAccount::recomputeShares()
{
    // Overwrites the partition totals without reading them, so a stale total can't survive into
    // the checks or the save.
    for (int s : kPartitionSlots)
        txtTotal[size_t(s)]->setText((leadingAmount(txtHospital[size_t(s)]->text()) + leadingAmount(txtTotalPF[size_t(s)]->text())).plain());
    showPrimaryShares();
}

bool frmTransferAccount::txtTotal_Validate(int slot)
{
    // An empty total passes, since an unused partition has none. Text that is no number is refused
    // before the amount is compared with the bill.
    const QString text = txtTotal[size_t(slot)]->text();
    if (text.trimmed().isEmpty())
        return true;
    if (!db::isNumeric(text)) {
        ui::msgBox(QStringLiteral("Please check the amount entered!"), ui::Critical);
        return false;
    }
    // A company's share may hold what it already paid beside what is still owed.
    const PartitionPaid paid = m_paid.value(txtAccount[size_t(slot)]->text().trimmed());
    // A total equal to the limit is allowed. With a bill of 9,000 and 1,000 already paid by this
    // company, it may stand at up to 10,000.
    if (db::Value(text).toCurrency() > bill() + paid.hospital + paid.fees) {
        ui::msgBox(QStringLiteral("You are not allowed to allocate amount greater than the total bill"), ui::Information);
        return false;
    }
    return true;
}

bool frmTransferAccount::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the six hospital share boxes; events of other objects fall
    // through to the base class.
    for (int slot = 0; slot < 6; ++slot) {
        if (watched != txtHospital[size_t(slot)])
            continue;
        if (event->type() == QEvent::KeyPress) {
            // Only digits and the point: a share is never negative and never grouped.
            const QString t = static_cast<QKeyEvent*>(event)->text();
            // Keys without text, such as the arrows, and control characters below the space, such
            // as Backspace, are let through so that editing still works. Returning true swallows
            // the key before the box sees it.
            if (!t.isEmpty() && t.at(0) >= QLatin1Char(' ') && !QStringLiteral("1234567890.").contains(t.at(0)))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not swallowed: after the recalculation it goes on to the base class,
            // and the box still handles losing the focus.
            txtHospital_LostFocus(slot);
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- moves ---------------------------------------------------------------------------------

void frmTransferAccount::cmdAdd_Click()
{
    log(QStringLiteral("Click Add;"));
    // The open tab decides which partition receives the line. It must have an account first, or
    // the fee would stand under nobody.
    const int d = slotOfPage(SSTab1->currentIndex());
    if (txtAccount[size_t(d)]->text().trimmed().isEmpty())
        return;
    ctlGrid* source = grdDoctor[kPrimarySlot];
    ctlGrid* target = grdDoctor[size_t(d)];
    const int r = source->Row();
    // Row 0 is the heading and a row without a description is the blank line; neither can be
    // moved.
    if (r == 0 || source->GetText(r, 2).isEmpty())
        return;
    const db::Currency lineAmount = leadingAmount(source->GetText(r, 3));
    const QString answer = ui::inputBox(QStringLiteral("Amount To Transfer"), QStringLiteral("Professional Fee"), source->GetText(r, 3));
    // A typed text that is no number moves nothing, rather than whatever digits it starts with.
    const bool number = answer.isEmpty() || db::isNumeric(answer);
    const db::Currency a = number ? leadingAmount(ModVELK::FormatAmount(answer, 1)) : db::Currency{};
    // Part of a line may be moved, but not zero, a negative amount or more than the line holds. Of
    // a 5,000 line, moving 2,000 leaves 3,000 with the primary; moving the full 5,000 takes the
    // line away.
    if (!a.isPositive() || a > lineAmount) {
        ui::msgBox(kAmountWarning, ui::Critical, QStringLiteral("Warning!"));
        return;
    }
    const QString code = source->GetText(r, 1);
    // A doctor already on the page gets the amount added to the existing line. Otherwise the last
    // row is used: the blank line if the selected row is empty, or a row added for this.
    int t = rowOfCode(target, code);
    if (t == 0) {
        if (!target->GetText(target->Row(), 2).isEmpty())
            target->SetRows(target->Rows() + 1);
        t = target->Rows() - 1;
    }
    target->SetText(t, 1, code);
    target->SetText(t, 2, source->GetText(r, 2));
    target->SetText(t, 3, (leadingAmount(target->GetText(t, 3)) + a).plain());
    // The hidden column goes along, so a line moved back and forth keeps the value it was loaded
    // with.
    target->SetText(t, 4, source->GetText(r, 4));
    // The same amount is added to the partition and taken from the primary, in fees and in total.
    // The sum over the six slots doesn't change, and ValidatePartition later compares that sum
    // with the bill. Hospital shares play no part in moving fees.
    addAmount(txtTotalPF[size_t(d)], a);
    addAmount(txtTotal[size_t(d)], a);
    addAmount(txtTotalPF[kPrimarySlot], -a);
    addAmount(txtTotal[kPrimarySlot], -a);
    if (a == lineAmount) {
        // Two rows mean the heading and this one line, so the grid is reset to a blank line
        // instead of losing its last row.
        if (source->Rows() == 2)
            resetGrid(kPrimarySlot);
        else
            dropRow(source, r);
    } else {
        source->SetText(r, 3, (lineAmount - a).plain());
    }
}

// The reverse of Add, except that no amount is asked for: the whole selected line goes back to the
// primary. If the primary still has a line for the same code, the amounts are joined, so a line
// split by Add becomes one again.
void frmTransferAccount::cmdRemove_Click()
{
    log(QStringLiteral("Click Remove;"));
    const int s = slotOfPage(SSTab1->currentIndex());
    if (txtAccount[size_t(s)]->text().trimmed().isEmpty())
        return;
    ctlGrid* source = grdDoctor[size_t(s)];
    ctlGrid* target = grdDoctor[kPrimarySlot];
    const int r = source->Row();
    if (r == 0 || source->GetText(r, 2).isEmpty())
        return;
    const db::Currency amount = leadingAmount(source->GetText(r, 3));
    const QString code = source->GetText(r, 1);
    int t = rowOfCode(target, code);
    if (t == 0) {
        if (!target->GetText(target->Row(), 2).isEmpty())
            target->SetRows(target->Rows() + 1);
        t = target->Rows() - 1;
    }
    target->SetText(t, 1, code);
    target->SetText(t, 2, source->GetText(r, 2));
    target->SetText(t, 3, (leadingAmount(target->GetText(t, 3)) + amount).plain());
    target->SetText(t, 4, source->GetText(r, 4));
    // The mirror of Add: the primary gains exactly what the partition loses, so the sum over the
    // slots stays the same.
    addAmount(txtTotalPF[kPrimarySlot], amount);
    addAmount(txtTotal[kPrimarySlot], amount);
    addAmount(txtTotalPF[size_t(s)], -amount);
    addAmount(txtTotal[size_t(s)], -amount);
    if (source->Rows() == 2)
        resetGrid(s);
    else
        dropRow(source, r);
}

// ---- OK and Cancel -------------------------------------------------------------------------

void frmTransferAccount::cmdAccountCancel_Click()
{
    // Escape and the close box press Cancel too: a typed split is not lost without a question.
    if (!m_loaded.mayLeave(*this, windowTitle()))
        return;
    log(QStringLiteral("Click Cancel;"));
    unload();
}

void frmTransferAccount::cmdAccountOK_Click()
{
    // Must come before the checks, which read the totals and the primary's remainder from the
    // boxes.
    recomputeShares();
    // One account in two slots could not be told apart in the store: the fee lines of both
    // would land on one account. The primary against partition 1 is the common case.
    QStringList seen;
    // The primary comes first, then the partition slots. Codes are compared trimmed, and empty
    // slots are passed over, since several unused partitions are normal.
    for (int slot : {kPrimarySlot, 0, 1, 2, 4, 5}) {
        const QString account = txtAccount[size_t(slot)]->text().trimmed();
        if (account.isEmpty())
            continue;
        if (seen.contains(account)) {
            ui::msgBox(QStringLiteral("Primary and Secondary Account should not be the same! Please check your entries."),
                       ui::Critical, QStringLiteral("WARNING!"));
            return;
        }
        seen << account;
    }
    if (!ValidatePartition())
        return;
    // Cleared before each attempt, because the flag outlives the call: a refusal from an earlier
    // OK would otherwise hide the general message of a later failure. SavePartition sets it after
    // showing its own text, so the user sees one message and not two.
    m_refused = false;
    if (!SavePartition()) {
        if (!m_refused)
            ui::msgBox(QStringLiteral("There was a problem while saving the data... "), ui::OKCancel | ui::Information);
        return;
    }
    log(QStringLiteral("Click OK ") + AdmissionNumber + QLatin1Char(';'));
    ui::msgBox(QStringLiteral("Account successfully transferred... "), ui::OKCancel | ui::Information);
    unload();
}

// Stops at the first failed check, after its message, so the save isn't started. The check for a
// negative share reads the primary's boxes as remainders: with a hospital bill of 8,000, nothing
// paid and partitions of 5,000 and 4,000, the primary's box holds -1,000 and the split is refused.
bool frmTransferAccount::ValidatePartition()
{
    const auto refuse = [](const QString& text, const QString& title) {
        ui::msgBox(text, ui::Critical, title);
        return false;
    };
    if (txtAccount[kPrimarySlot]->text().isEmpty())
        return refuse(QStringLiteral("Please enter the primary account of the patient!"), QString());
    // A company made inactive since its account was entered is no more billable than one typed now.
    for (int slot : kPartitionSlots) {
        const QString account = txtAccount[size_t(slot)]->text().trimmed();
        // A numeric account skips this test: txtAccount_Validate accepts a number only when it is
        // the patient's own hospital number, which is no company to look up.
        if (!account.isEmpty() && !db::isNumeric(account) && !ModVELK::IsAccountActive(account)) {
            ui::msgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), ui::Information, QStringLiteral("Message"));
            txtAccount[size_t(slot)]->setFocus();
            return false;
        }
    }
    // The primary keeps what the partitions leave: partitions above the bill would leave it less
    // than nothing, and the bill would be sent to the companies twice.
    if (leadingAmount(txtHospital[kPrimarySlot]->text()).isNegative() || leadingAmount(txtTotalPF[kPrimarySlot]->text()).isNegative() ||
        txtHospital[kPrimarySlot]->text().trimmed().startsWith(QLatin1Char('-')) ||
        txtTotalPF[kPrimarySlot]->text().trimmed().startsWith(QLatin1Char('-')))
        return refuse(QStringLiteral("The partitions' shares are greater than the bill: the primary account's share cannot be negative."),
                      QStringLiteral("Important"));
    static const char* removeTexts[] = {"Please remove doctor(s) on 1st Partition.", "Please remove doctor(s) on 2nd partition.",
                                        "Please remove doctor(s) on 3rd partition.", "Please remove doctor(s) on 4th partition.",
                                        "Please remove doctor(s) on 5th partition."};
    // Fees and hospital shares without an account are refused in two loops, so that each gets its
    // own message. The first looks for a positive fee share, the second for any hospital share
    // other than zero.
    for (int page = 0; page < 5; ++page) {
        const int slot = slotOfPage(page);
        if (txtAccount[size_t(slot)]->text().isEmpty() && leadingAmount(txtTotalPF[size_t(slot)]->text()).isPositive())
            return refuse(QString::fromLatin1(removeTexts[page]), QStringLiteral("Important"));
    }
    // A share of the hospital bill for no account would be money nobody is billed for.
    for (int page = 0; page < 5; ++page) {
        const int slot = slotOfPage(page);
        if (txtAccount[size_t(slot)]->text().isEmpty() && !leadingAmount(txtHospital[size_t(slot)]->text()).isZero())
            return refuse(QStringLiteral("Please enter the account of the %1.").arg(pageCaption(page)), QStringLiteral("Important"));
    }
    if (!refuseShareBelowPaid())
        return false;
    // The last check takes all six totals, the primary's included. They must equal the bill plus
    // what the partitions' companies have paid: a bill of 9,000 with 1,000 paid needs totals of
    // 10,000.
    db::Currency sum;
    for (int slot = 0; slot < 6; ++slot)
        sum += leadingAmount(txtTotal[size_t(slot)]->text());
    const PartitionPaid paid = paidByPartitions();
    if (sum != bill() + paid.hospital + paid.fees)
        return refuse(QStringLiteral("Partitioned amounts is not equal to total bill!"), QString());
    return true;
}

// A company's share cannot go below what it already paid of it: the company would stand in
// credit on an account it still owes on, and the primary would be billed the difference.
bool frmTransferAccount::refuseShareBelowPaid()
{
    for (int page = 0; page < 5; ++page) {
        const int slot = slotOfPage(page);
        const QString account = txtAccount[size_t(slot)]->text().trimmed();
        // An account missing from m_paid has no payment to protect, so its share may be set
        // freely.
        if (account.isEmpty() || !m_paid.contains(account))
            continue;
        // Hospital and fee shares are handed over separately, and the result names the side that
        // falls short. A company that paid 3,000 of the hospital bill can't be cut to a hospital
        // share of 2,500, even if its fee share is large.
        const auto below = db::shareBelowPaid(leadingAmount(txtHospital[size_t(slot)]->text()),
                                              leadingAmount(txtTotalPF[size_t(slot)]->text()), m_paid[account]);
        if (!below)
            continue;
        ui::msgBox(QStringLiteral("%1 has already paid %2 of the %3; the share of the %4 cannot be less.")
                       .arg(account, below->paid.grouped(), QLatin1String(below->side), pageCaption(page)),
                   ui::Critical, QStringLiteral("Important"));
        return false;
    }
    return true;
}

// Turns the boxes and grids into the plain data that PartitionSave works on. It serves both the
// save and paidByPartitions, so the paid amounts used on screen and the split that is stored are
// read from the boxes in the same way.
PartitionData frmTransferAccount::partitionData() const
{
    PartitionData d;
    d.idNum = AdmissionNumber;
    d.user = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : ModVELK::EmployeeCode;
    d.status = ledger::CurrentAccountStatusFor(AdmissionNumber);
    d.zekpo = ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO");
    for (int slot = 0; slot < 6; ++slot) {
        PartitionSlot& s = d.accounts[size_t(slot)];
        s.account = txtAccount[size_t(slot)]->text();
        s.total = leadingAmount(txtTotal[size_t(slot)]->text());
        s.hospital = leadingAmount(txtHospital[size_t(slot)]->text());
        s.fees = leadingAmount(txtTotalPF[size_t(slot)]->text());
        if (slot == kPrimarySlot)
            continue; // its lines are what the partitions leave; they are never sent one by one
        ctlGrid* g = grdDoctor[size_t(slot)];
        // Starts below the heading and skips rows without a code, so the blank line of an empty
        // grid is not sent as a fee line.
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->GetText(r, 1).trimmed().isEmpty())
                s.lines.push_back({g->GetText(r, 1).trimmed(), leadingAmount(g->GetText(r, 3))});
    }
    return d;
}

bool frmTransferAccount::SavePartition()
{
    ui::setMousePointer(ui::Pointer::Hourglass);
    QString error;
    bool refused = false;
    // `ok` tells whether the split was stored, and `refused` marks a refusal that brings its own
    // text in `error`. Other failures return false without a message here, and cmdAccountOK_Click
    // then shows the general one.
    const bool ok = PartitionSave::save(connection(), partitionData(), &error, &refused);
    ui::setMousePointer(ui::Pointer::Default);
    if (refused) {
        // The bill moved under the clerk's hands: say so, rather than the general failure.
        ui::msgBox(error, ui::Information, QStringLiteral("Important"));
        m_refused = true;
    }
    return ok;
}

// Pairs the window's name with a function that makes a new one; being a namespace-level constant,
// it is constructed at program start-up.
const ui::CatalogEntry frmTransferAccountEntry(QStringLiteral("frmTransferAccount"), [] { return std::make_unique<frmTransferAccount>(); });

} // namespace adjustments
