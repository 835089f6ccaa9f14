#include "payments/apply_deposit.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/modvelk.h"
#include "app/modvelk_routines.h"
#include "controls/ctl_grid.h"
#include "payments/allocation_line.h"
#include "payments/allocation_payment.h"
#include "payments/lookup_list.h"
#include "payments/refund_voucher_posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/suite/current_user.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace payments {

QString loadApplyToPFStatement(const QString& lastName)
{
    return QStringLiteral("Billing..sp_Velk_LoadApplyToPF ") + db::quoted(lastName);
}

QString loadApplyToPFAdmissionStatement(const QString& idNum)
{
    return QStringLiteral("BILLING..sp_Velk_LoadApplyToPF_Admission ") + db::quoted(idNum);
}

QStringList DepositApplication::statements() const
{
    QStringList out;
    for (const Payment& p : rows) {
        const db::Currency amount = ModAR::ToCurrency(p.amount);
        if (p.doctor.isEmpty() || amount.isZero())
            continue;
        out << documentLineStatement(IDNum, HospNum, DocNum, QStringLiteral("AF"), QString(), amount, user,
                                     QStringLiteral("D"), AccountNum);
        out << documentLineStatement(IDNum, HospNum, DocNum, QStringLiteral("FP"), p.doctor, amount, user,
                                     QStringLiteral("P"), AccountNum);
    }
    return out;
}

std::optional<QString> DepositApplication::recheck(db::Connection& connection) const
{
    // What this application pays each doctor, rows of one doctor together, in the order shown.
    std::vector<std::pair<QString, db::Currency>> paying;
    for (const Payment& p : rows) {
        const db::Currency amount = ModAR::ToCurrency(p.amount);
        if (p.doctor.isEmpty() || !amount.isPositive())
            continue;
        auto same = std::find_if(paying.begin(), paying.end(), [&](const auto& d) { return d.first == p.doctor; });
        if (same == paying.end())
            paying.emplace_back(p.doctor, amount);
        else
            same->second += amount;
    }
    if (paying.empty())
        return std::nullopt;
    std::map<QString, db::Currency> owed; // a doctor the list leaves out is owed nothing
    for (db::Recordset rs = connection.execute(loadApplyToPFAdmissionStatement(IDNum)); !rs.eof(); rs.moveNext()) {
        const db::Value amount = rs.field(QStringLiteral("Amount"));
        owed[rs.field(QStringLiteral("ItemID")).text().trimmed()] += amount.isNull() ? db::Currency() : amount.toCurrency();
    }
    for (const auto& [doctor, amount] : paying) {
        const db::Currency left = owed.count(doctor) ? owed[doctor] : db::Currency();
        if (amount > left)
            return QStringLiteral("The fee of doctor %1 on %2 now has %3 left to pay; this deposit would pay %4 on it. "
                                  "Nothing was saved.")
                .arg(doctor, IDNum.trimmed(), left.grouped(), amount.grouped());
    }
    return std::nullopt;
}

bool DepositApplication::post(db::Connection& connection, QString* error, bool* refused) const
{
    // The same all-or-nothing posting as an allocation line's.
    return postInOneTransaction(
        connection, statements(), error, [this](db::Connection& c) { return recheck(c); }, refused);
}

namespace {

QString listAmount(const db::Value& v) { return v.isNull() ? QStringLiteral("0.00") : v.toCurrency().grouped(); }

QLabel* amountLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(ui::twipsToPixels(1500));
    return l;
}

} // namespace

frmApplyPF::frmApplyPF() : ui::Form(QStringLiteral("frmApplyPF"))
{
    setWindowTitle(QStringLiteral("Apply Deposit to Professional Fees"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("IDNum:"), this), 0, 0);
    txtIDNum = new QLineEdit(this);
    txtIDNum->setObjectName(QStringLiteral("txtIDNum"));
    txtIDNum->setReadOnly(true);
    head->addWidget(txtIDNum, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Patient Name:"), this), 1, 0);
    txtPxName = new QLineEdit(this);
    txtPxName->setObjectName(QStringLiteral("txtPxName"));
    txtPxName->setReadOnly(true);
    head->addWidget(txtPxName, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("HOSPITAL BILL:"), this), 2, 0);
    lblHospBill = amountLabel(this, "lblHospBill");
    head->addWidget(lblHospBill, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("DEPOSIT:"), this), 3, 0);
    lblDeposit = amountLabel(this, "lblDeposit");
    head->addWidget(lblDeposit, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("PROF. FEE:"), this), 4, 0);
    lblProfFee = amountLabel(this, "lblProfFee");
    head->addWidget(lblProfFee, 4, 1);
    head->addWidget(new QLabel(QStringLiteral("Document No.:"), this), 5, 0);
    txtRvNum = new QLineEdit(this);
    txtRvNum->setObjectName(QStringLiteral("txtRvNum"));
    head->addWidget(txtRvNum, 5, 1);
    top->addLayout(head);
    grdDoctor = new ctlGrid(this);
    grdDoctor->setObjectName(QStringLiteral("grdDoctor"));
    grdDoctor->setMinimumHeight(ui::twipsToPixels(2500));
    grdDoctor->setMinimumWidth(ui::twipsToPixels(8400));
    grdDoctor->SetSkipFirstValidate(false);
    top->addWidget(grdDoctor, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdIssue = new QPushButton(QStringLiteral("&Save"), this);
    cmdIssue->setObjectName(QStringLiteral("cmdIssue"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addWidget(cmdIssue);
    buttons->addWidget(cmdExit);
    top->addLayout(buttons);

    connect(cmdIssue, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        // Escape and the close box press Exit too: typed payments are not lost without a question.
        if (!m_loaded.mayLeave(*this, windowTitle()))
            return;
        unload();
    });
    connect(txtRvNum, &QLineEdit::returnPressed, this, [this] {
        if (ModVELK::TrimLength(txtRvNum->text()) > 0)
            focusNextChild();
    });
    // A payment above the doctor's balance is refused; the cell keeps what it held.
    connect(grdDoctor, &ctlGrid::ValidateEntry, this, [this](bool* cancel) {
        ctlGrid& g = *grdDoctor;
        if (g.Col() != Payment)
            return;
        const db::Currency balance = ModAR::ToCurrency(g.GetText(g.Row(), Balance));
        const db::Currency entry = ModAR::ToCurrency(g.TextEntry());
        if (entry.tenThousandths() > balance.tenThousandths()) {
            ui::msgBox(QStringLiteral("The payment cannot be greater than the doctor's balance of ") + g.GetText(g.Row(), Balance) +
                           QLatin1Char('.'),
                       ui::Exclamation);
            *cancel = true;
        }
    });
}

void frmApplyPF::InitializeParms(const QString& pstrIDNum, const QString& pstrHospNum, const QString& pstrAccountNum,
                                 db::Currency pdblHospitalBill, db::Currency pdblDeposit, db::Currency pdblProfFee,
                                 const QString& pdblPxName)
{
    m_idNum = pstrIDNum;
    m_hospNum = pstrHospNum;
    m_accountNum = pstrAccountNum;
    m_hospitalBill = pdblHospitalBill;
    m_pxName = pdblPxName;
    lblHospBill->setText(pdblHospitalBill.grouped());
    lblDeposit->setText(pdblDeposit.grouped());
    lblProfFee->setText(pdblProfFee.grouped());
    txtPxName->setText(pdblPxName);
    txtIDNum->setText(pstrIDNum);
    LoadDoctors();
    m_loaded.take(*this);
}

void frmApplyPF::LoadForm() { showModal(); }

void frmApplyPF::LoadDoctors()
{
    ctlGrid& g = *grdDoctor;
    g.SetRows(2);
    g.SetCols(5);
    const char* headings[] = {"", "Code", "Doctor", "Balance", "Payment"};
    const int widths[] = {0, 915, 3525, 1815, 1815};
    for (int c = 0; c < 5; ++c) {
        g.SetText(0, c, QLatin1String(headings[c]));
        g.SetColWidth(c, widths[c]);
        g.SetColumnLock(c, c >= Code && c <= Balance);
        g.SetColumnFilter(c, c == Payment ? 2 : 0);
        g.SetText(1, c, QString());
    }
    g.SetColumnAlignment(Balance, Qt::AlignRight);
    g.SetColumnAlignment(Payment, Qt::AlignRight);
    try {
        db::Recordset rs = sharedConnection().open(loadApplyToPFAdmissionStatement(m_idNum));
        int row = 1;
        for (; !rs.eof(); rs.moveNext(), ++row) {
            if (row >= g.Rows())
                g.SetRows(row + 1);
            g.SetText(row, Code, rs.field(QStringLiteral("ItemID")).text());
            g.SetText(row, Doctor, rs.field(QStringLiteral("DoctorName")).text());
            const QString amount = listAmount(rs.field(QStringLiteral("Amount")));
            g.SetText(row, Balance, amount);
            g.SetText(row, Payment, amount);
        }
        rs.close();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The doctors could not be read."), e, QStringLiteral("Warning"), u"payments");
    }
    g.SetRow(1);
    g.SetCol(Payment);
}

void frmApplyPF::Save()
{
    // A payment typed in its cell counts when Save is pressed by its shortcut from the cell.
    if (!grdDoctor->CommitEntry())
        return;
    DepositApplication a;
    a.IDNum = m_idNum;
    a.HospNum = m_hospNum;
    a.AccountNum = m_accountNum;
    a.DocNum = txtRvNum->text();
    a.user = ModVELK::CurrentUser ? ModVELK::CurrentUser->employeecode() : QString();
    const ctlGrid& g = *grdDoctor;
    for (int r = 1; r < g.Rows(); ++r)
        a.rows.push_back({g.GetText(r, Code).trimmed(), g.GetText(r, Payment)});
    if (a.statements().isEmpty()) {
        // A save that would post nothing says so rather than report a success.
        ui::msgBox(QStringLiteral("There is nothing to save: no payment has been entered for a doctor."), ui::Information,
                   QStringLiteral("Information"));
        return;
    }
    QString error;
    bool saved = false, refused = false;
    {
        ui::BusyPointer busy(this);
        saved = a.post(sharedConnection(), &error, &refused);
    }
    if (!saved) {
        // Nothing of the save is left; the payments stay for another try.
        if (refused)
            ui::msgBox(error, ui::Exclamation, QStringLiteral("Warning"));
        else
            ui::msgBox(error + QStringLiteral(". Data is not successfully saved. Please try again."), ui::Critical,
                       QStringLiteral("Warning"));
        return;
    }
    ui::msgBox(QStringLiteral("Data was successfully saved."), ui::Information, QStringLiteral("Information"));
    unload();
}

PickedDeposit& pickedDeposit()
{
    static PickedDeposit values;
    return values;
}

namespace {
const LookUpColumn kDepositColumns[] = {
    {"Admission #", 1500, "IDNum"},         {"Hospital #", 1500, "HospNum"},
    {"Patient Name", 3000, "PatientName"},  {"Discharge Date", 1500, "dcrDate"},
    {"Prof. Fee", 1500, "Medical", true},   {"Deposit", 1500, "DepositBalance", true},
    {"Hospital Bill", 1500, "HospBill", true},
};
} // namespace

frmShowAllocationPF::frmShowAllocationPF() : ui::Form(QStringLiteral("frmShowAllocationPF"))
{
    setWindowTitle(QStringLiteral("Apply Deposit to Professional Fees"));
    setMinimumSize(ui::twipsToPixels(13500), ui::twipsToPixels(6000));
    auto* top = new QVBoxLayout(this);
    top->addWidget(pickerHeading(QStringLiteral("List of Deposits"), this));
    auto* frame = new QGroupBox(QStringLiteral("List of Deposits"), this);
    auto* inner = new QVBoxLayout(frame);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("LastName:"), frame));
    txtORNum = new QLineEdit(frame);
    txtORNum->setObjectName(QStringLiteral("txtORNum"));
    searchRow->addWidget(txtORNum);
    cmdFind = findButton(frame, 1);
    searchRow->addWidget(cmdFind);
    searchRow->addStretch();
    inner->addLayout(searchRow);
    lvwLookUp = lookUpList(frame);
    inner->addWidget(lvwLookUp);
    top->addWidget(frame, 1);
    addSelectAndCancel(top, this, cmdSelect, cmdCancel);

    new ui::LeaveCheck(txtORNum, [this] { UserSearch(); return true; }, {cmdCancel});
    connect(cmdFind, &QPushButton::clicked, this, [this] { UserSearch(); });
    connect(lvwLookUp, &QTreeWidget::itemClicked, this, [this] { OpenDeposit(); });
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { OpenDeposit(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    lvwLookUp->installEventFilter(this);
    new ui::KeyPreview(this);
}

bool frmShowAllocationPF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwLookUp && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (event->type() == QEvent::KeyPress && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            OpenDeposit();
            return true;
        }
        if (QTreeWidgetItem* item = lvwLookUp->currentItem())
            txtORNum->setText(item->text(0));
    }
    return ui::Form::eventFilter(watched, event);
}

void frmShowAllocationPF::formActivate()
{
    SetGridColumns(QString());
    LoadData();
}

void frmShowAllocationPF::SetGridColumns(const QString& text)
{
    if (!text.isEmpty()) {
        lvwLookUp->setEnabled(false);
        lvwLookUp->clear();
        return;
    }
    prepareLookUpList(lvwLookUp, kDepositColumns);
}

void frmShowAllocationPF::LoadData()
{
    loadLookUpList(lvwLookUp, this, loadApplyToPFStatement(txtORNum->text()), kDepositColumns);
}

void frmShowAllocationPF::UserSearch()
{
    SetGridColumns(QString());
    LoadData();
    if (lvwLookUp->isEnabled())
        OpenDeposit();
}

bool frmShowAllocationPF::ReadSelectedDeposit()
{
    PickedDeposit& v = pickedDeposit();
    v.accountNum.clear();
    if (!lvwLookUp->isEnabled()) {
        ui::msgBox(QStringLiteral("Please select Allocated Payment above!\r\nNote: Be sure you have searched records"),
                   ui::Information);
        return false;
    }
    QTreeWidgetItem* row = lvwLookUp->currentItem();
    auto amount = [](const QString& text, bool* ok) {
        *ok = *ok && db::isNumeric(text);
        return ModAR::ToCurrency(text);
    };
    bool ok = row != nullptr;
    if (ok) {
        v.idNum = row->text(0);
        v.hospNum = row->text(1);
        v.patientName = row->text(2);
        v.profFee = amount(row->text(4), &ok);
        v.deposit = amount(row->text(5), &ok);
        v.hospitalBill = amount(row->text(6), &ok);
    }
    if (!ok) {
        ui::msgBox(QStringLiteral("Please select patient's record from the grid!\r\nNote: Be sure you have searched records"),
                   ui::Information);
        return false;
    }
    return true;
}

void frmShowAllocationPF::OpenDeposit()
{
    if (!ReadSelectedDeposit())
        return;
    const PickedDeposit v = pickedDeposit();
    auto& f = ui::form<frmApplyPF>();
    f.InitializeParms(v.idNum, v.hospNum, v.accountNum, v.hospitalBill, v.deposit, v.profFee, v.patientName);
    f.showModal();
}

void frmShowAllocationPF::SortBy(int column) { sortLookUpList(lvwLookUp, column, m_ascending); }

namespace {
const ui::CatalogEntry frmApplyPFEntry(QStringLiteral("frmApplyPF"), [] { return std::make_unique<frmApplyPF>(); });
const ui::CatalogEntry frmShowAllocationPFEntry(QStringLiteral("frmShowAllocationPF"),
                                                [] { return std::make_unique<frmShowAllocationPF>(); });
} // namespace

} // namespace payments
