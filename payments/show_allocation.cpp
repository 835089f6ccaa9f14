/*
 * Lets the clerk pick a payment and then an admission, and opens the allocation window on the
 * pair. Searching by OR number fills the upper list; reading its current row puts the payment into
 * the shared pickedPayment(), whose account and OR number ListPatients() then uses to fill the
 * lower list. Select() reads both rows again, copies the result into the allocation window and
 * lists the patients anew when that closes. In both lists, disabled stands for nothing to choose
 * from, and the read methods test it first.
 */
#include "payments/show_allocation.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "controls/column_headings.h"
#include "payments/allocation_payment.h"
#include "payments/lookup_list.h"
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
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace payments {

QString searchPaymentsStatement(const QString& orNumber, const QString& formType)
{
    return QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments ") + db::quoted(orNumber) + QStringLiteral(", ") +
           db::quoted(formType) + QLatin1Char(' ');
}

QString listPatientsStatement(const QString& account, const QString& kind, const QString& text, const QString& formType,
                              const QString& orNumber)
{
    // The order here ties each caption to its place in values. Searching "Invoice #" for 123 fills
    // values[3] alone, which the call passes last, after the form type and the OR number; the
    // other three go out empty.
    const QString kinds[] = {QStringLiteral("Last Name"), QStringLiteral("Hospital #"), QStringLiteral("Admission #"),
                             QStringLiteral("Invoice #")};
    QString values[4];
    for (int i = 0; i < 4; ++i)
        if (kind == kinds[i])
            values[i] = text;
    return QStringLiteral("Billing..sp_VELK_ListOfPatientsForAllocatedAccount ") + db::quoted(account) +
           QStringLiteral(", ") + db::quoted(values[0]) + QStringLiteral(", ") + db::quoted(values[1]) +
           QStringLiteral(", ") + db::quoted(values[2]) + QStringLiteral(",  ") + db::quoted(formType) +
           QStringLiteral(", ") + db::quoted(orNumber) + QStringLiteral(", ") + db::quoted(values[3]);
}

PickedPayment& pickedPayment()
{
    // One record for the whole program, created at the first call; callers hold a reference, so
    // what one writes the next one reads.
    static PickedPayment values;
    return values;
}

namespace {

const QString kSearchFirst =
    QStringLiteral("Please select Allocated Payment above!\r\nNote: Be sure you have searched records");
// ReadSelectedPayment() reads these columns by position (0 OR number, 1 account, 3 date, 4 check,
// 5 amount, 6 collector, 7 company ID), so a column moved here must be moved there too.
const LookUpColumn kPaymentColumns[] = {
    {"OR #", 1500, "ORNum"},          {"Account #", 1500, "AccountNum"}, {"Company", 3000, "Company"},
    {"Date", 1500, "TransDate"},      {"Check #", 1500, "CheckNum"},     {"Amount", 1500, "Amount"},
    {"Collector ID", 1500, "CollectorID"}, {"Company ID", 1000, "CompanyID"},
};

} // namespace

frmShowAllocation::frmShowAllocation() : ui::Form(QStringLiteral("frmShowAllocation"))
{
    setWindowTitle(QStringLiteral("Payment Allocation"));
    setMinimumSize(ui::twipsToPixels(13500), ui::twipsToPixels(8000));
    auto* top = new QVBoxLayout(this);
    top->addWidget(pickerHeading(QStringLiteral("List of Lumpsum Payments"), this));

    auto* fraPayments = new QGroupBox(QStringLiteral("List of Payments"), this);
    auto* pay = new QVBoxLayout(fraPayments);
    auto* orRow = new QHBoxLayout;
    orRow->addWidget(new QLabel(QStringLiteral("OR#:"), fraPayments));
    txtORNum = new QLineEdit(fraPayments);
    txtORNum->setObjectName(QStringLiteral("txtORNum"));
    txtORNum->setMaxLength(20);
    orRow->addWidget(txtORNum);
    cmdFind[1] = findButton(fraPayments, 1);
    orRow->addWidget(cmdFind[1]);
    orRow->addStretch();
    pay->addLayout(orRow);
    lvwLookUp = lookUpList(fraPayments);
    pay->addWidget(lvwLookUp);
    top->addWidget(fraPayments, 1);

    auto* fraPatients = new QGroupBox(QStringLiteral("List of Patients"), this);
    auto* pat = new QVBoxLayout(fraPatients);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search by"), fraPatients));
    cboSearch = new QComboBox(fraPatients);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    // These captions must match the ones in listPatientsStatement() letter for letter, since the
    // chosen text is passed on as the kind; one that differs would search with four empty values.
    cboSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Hospital #"), QStringLiteral("Admission #"),
                         QStringLiteral("Invoice #")});
    cboSearch->setCurrentIndex(1);
    searchRow->addWidget(cboSearch);
    txtLastName = new QLineEdit(fraPatients);
    txtLastName->setObjectName(QStringLiteral("txtLastName"));
    searchRow->addWidget(txtLastName, 1);
    cmdFind[0] = findButton(fraPatients, 0);
    searchRow->addWidget(cmdFind[0]);
    pat->addLayout(searchRow);
    lvwPatients = new QTableWidget(1, 1, fraPatients);
    lvwPatients->setObjectName(QStringLiteral("lvwPatients"));
    lvwPatients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwPatients->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwPatients->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwPatients->verticalHeader()->hide();
    pat->addWidget(lvwPatients);
    top->addWidget(fraPatients, 1);

    // cmdSelect and cmdCancel are uninitialized until this call, so it has to come before the
    // leave check and the connections that use them.
    addSelectAndCancel(top, this, cmdSelect, cmdCancel);
    ClearPatients();

    // Leaving the OR box searches the payments again.
    new ui::LeaveCheck(txtORNum, [this] { SearchPayments(); return true; }, {cmdCancel});
    connect(cmdFind[1], &QPushButton::clicked, this, [this] { SearchPayments(); });
    connect(cmdFind[0], &QPushButton::clicked, this, [this] {
        ListPatients();
        if (lvwPatients->isEnabled())
            lvwPatients->setFocus();
    });
    connect(txtLastName, &QLineEdit::returnPressed, this, [this] { ListPatients(); });
    connect(lvwLookUp, &QTreeWidget::itemClicked, this, [this] { ReadSelectedPayment(true); });
    // The OR box follows the current row just while the list has the focus, so a row that becomes
    // current during a reload from elsewhere does not overwrite what was typed. The item is null
    // when the list loses its current row.
    connect(lvwLookUp, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && lvwLookUp->hasFocus())
            txtORNum->setText(item->text(0));
    });
    connect(lvwLookUp->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
    connect(lvwPatients, &QTableWidget::cellDoubleClicked, this, [this] { Select(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { Select(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    lvwLookUp->installEventFilter(this);
    lvwPatients->installEventFilter(this);
    new ui::KeyPreview(this);
}

// Enter on a payment acts like a click on it, Enter on a patient like a double click. Returning
// true keeps the key from the list itself.
bool frmShowAllocation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == lvwLookUp)
                ReadSelectedPayment(true);
            else if (watched == lvwPatients)
                Select();
            return watched == lvwLookUp || watched == lvwPatients;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmShowAllocation::formActivate()
{
    PreparePaymentList();
    LoadData();
}

void frmShowAllocation::PreparePaymentList() { prepareLookUpList(lvwLookUp, kPaymentColumns); }

void frmShowAllocation::LoadData()
{
    loadLookUpList(lvwLookUp, this, searchPaymentsStatement(txtORNum->text(), FormType), kPaymentColumns);
}

void frmShowAllocation::SearchPayments()
{
    // The patients shown belong to the payment picked before, so they go first.
    ClearPatients();
    PreparePaymentList();
    LoadData();
    if (lvwLookUp->isEnabled()) {
        ReadSelectedPayment(false);
        txtLastName->setFocus();
    }
}

void frmShowAllocation::ClearPatients()
{
    // clearContents() leaves the headings, so a grid that has shown a result keeps its columns
    // above one blank row; the one-column grid of a new window gets an empty heading instead of a
    // number.
    lvwPatients->clearContents();
    lvwPatients->setRowCount(1);
    if (lvwPatients->columnCount() == 1)
        lvwPatients->setHorizontalHeaderLabels({QString()});
}

// True when a payment was read into pickedPayment(). With afterClick the old patients are emptied
// and the focus goes to the search text; Select() passes false because it still needs the chosen
// patient row.
bool frmShowAllocation::ReadSelectedPayment(bool afterClick)
{
    PickedPayment& v = pickedPayment();
    // Cleared before the checks, so a failed read leaves no earlier account or OR number for the
    // next patient search.
    v.searchAccount.clear();
    v.remittance.clear();
    v.checkNum.clear();
    v.orNumber.clear();
    if (!lvwLookUp->isEnabled()) {
        ui::msgBox(kSearchFirst, ui::Information);
        return false;
    }
    QTreeWidgetItem* row = lvwLookUp->currentItem();
    if (!row) {
        ui::msgBox(QStringLiteral("Please select patient's record from the grid!\r\nNote: Be sure you have searched records"),
                   ui::Information);
        return false;
    }
    // Both start as the payment's account. ReadSelectedPatient() later overwrites searchAccount
    // from the patient's row, while accountNum keeps the payment's for the allocation window and
    // relistPatients().
    v.searchAccount = v.accountNum = row->text(1);
    v.companyCode = row->text(7);
    v.remittance = row->text(5);
    v.checkNum = row->text(4);
    v.orNumber = row->text(0);
    txtORNum->setText(v.orNumber);
    v.collector = row->text(6);
    v.paymentDate = row->text(3);
    if (afterClick) {
        // The rows stay with empty cells, so a Select() before the next patient search finds a
        // blank admission number and stops.
        if (lvwPatients->isEnabled())
            lvwPatients->clearContents();
        if (txtLastName->isVisible())
            txtLastName->setFocus();
    }
    return true;
}

void frmShowAllocation::ListPatients()
{
    PickedPayment& v = pickedPayment();
    ui::BusyPointer busy(this);
    // An earlier search without matches may have left the grid disabled.
    lvwPatients->setEnabled(true);
    try {
        db::Recordset rs = sharedConnection().open(
            listPatientsStatement(v.searchAccount, cboSearch->currentText(), txtLastName->text(), FormType, v.orNumber));
        if (rs.eof()) {
            ClearPatients();
            lvwPatients->setEnabled(false);
            return;
        }
        // Bound as the result comes: a fixed column, then one column per field, headed by its name.
        const QStringList fields = rs.fieldNames();
        lvwPatients->clear();
        lvwPatients->setColumnCount(int(fields.size()) + 1);
        lvwPatients->setHorizontalHeaderLabels(QStringList{QString()} + fields);
        lvwPatients->setRowCount(0);
        for (; !rs.eof(); rs.moveNext()) {
            const int r = lvwPatients->rowCount();
            lvwPatients->insertRow(r);
            // Field c goes to column c + 1, since column 0 is the fixed one: the sixth field lands
            // in column 6, where ReadSelectedPatient() looks for the admission number.
            for (int c = 0; c < fields.size(); ++c)
                lvwPatients->setItem(r, c + 1, new QTableWidgetItem(rs[fields[c]].text()));
        }
        rs.close();
        lvwPatients->setColumnWidth(0, ui::twipsToPixels(100));
        lvwPatients->setColumnWidth(1, ui::twipsToPixels(1000));
        lvwPatients->setColumnWidth(2, ui::twipsToPixels(3000));
        for (int c = 3; c < lvwPatients->columnCount(); ++c)
            lvwPatients->setColumnWidth(c, ui::twipsToPixels(1000));
        controls::widenToHeadings(lvwPatients->horizontalHeader());
        // The first patient becomes current, so Select() takes that one if the clerk chooses no
        // other.
        lvwPatients->setCurrentCell(0, 1);
        lvwPatients->setFocus();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patients could not be read."), e, QString(), u"payments");
    }
}

bool frmShowAllocation::ReadSelectedPatient()
{
    PickedPayment& v = pickedPayment();
    v.admissionNumber.clear();
    v.hospNum.clear();
    v.searchAccount.clear();
    v.patientName.clear();
    v.admissionDate.clear();
    if (!lvwPatients->isEnabled()) {
        ui::msgBox(kSearchFirst, ui::Information);
        return false;
    }
    // currentRow() is -1 when no row is current; the first row is then read. A cell without an
    // item gives empty text.
    const int r = std::max(0, lvwPatients->currentRow());
    auto field = [&](int n) {
        const QTableWidgetItem* item = lvwPatients->item(r, n);
        return item ? item->text() : QString();
    };
    // These positions rest on the order of the fields the procedure returns, counted from 1.
    v.admissionNumber = field(6);
    v.hospNum = field(1);
    v.searchAccount = field(5);
    v.patientName = field(2);
    v.admissionDate = field(7);
    return true;
}

void frmShowAllocation::Select()
{
    // The payment is read first because it resets searchAccount, which the patient read then
    // replaces. If it fails, the patient is not read.
    if (!ReadSelectedPayment(false) || !ReadSelectedPatient())
        return;
    // A copy, because the record is shared and may change while the allocation window is open.
    const PickedPayment v = pickedPayment();
    if (v.admissionNumber.isEmpty()) {
        ui::msgBox(QStringLiteral("No patient was selected."), ui::Information, QStringLiteral("MESSAGE"));
        return;
    }
    auto& f = ui::form<frmAllocationPayment>();
    f.AdmissionNumber = v.admissionNumber;
    f.HospNum = v.hospNum;
    f.AccountNum = v.accountNum;
    f.CompanyID = v.companyCode;
    f.PxName = v.patientName;
    f.AdmDate = v.admissionDate;
    f.Remittance = v.remittance;
    f.CheckNum = v.checkNum;
    f.DocNum = v.orNumber;
    f.FormType = FormType;
    f.CollectorID = v.collector;
    f.PaymentDate = v.paymentDate;
    f.showModal();
    relistPatients(v);
}

void frmShowAllocation::relistPatients(const PickedPayment& chosen)
{
    // The allocation just closed may have moved the admission's balances: the list shows them as
    // they now stand, for the same payment and search, with the same admission current. The
    // search account the next search reads stays the one the Select left.
    PickedPayment& v = pickedPayment();
    const QString searchAccount = v.searchAccount;
    // ListPatients() takes the account from the shared record, where Select() has left the one
    // from the patient's row; the payment's is put in for this one call.
    v.searchAccount = chosen.accountNum;
    ListPatients();
    v.searchAccount = searchAccount;
    // If the admission is no longer listed, the first row that ListPatients() made current stays
    // so.
    for (int r = 0; r < lvwPatients->rowCount(); ++r) {
        const QTableWidgetItem* item = lvwPatients->item(r, 6);
        if (item && item->text() == chosen.admissionNumber) {
            lvwPatients->setCurrentCell(r, 1);
            break;
        }
    }
}

void frmShowAllocation::SortBy(int column) { sortLookUpList(lvwLookUp, column, m_ascending); }

namespace {
const ui::CatalogEntry frmShowAllocationEntry(QStringLiteral("frmShowAllocation"),
                                              [] { return std::make_unique<frmShowAllocation>(); });
} // namespace

} // namespace payments
