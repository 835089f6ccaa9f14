#include "payments/show_allocation.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "controls/column_headings.h"
#include "payments/allocation_payment.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/title_banner.h"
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
#include <QStyle>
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
    static PickedPayment values;
    return values;
}

namespace {

const QString kSearchFirst =
    QStringLiteral("Please select Allocated Payment above!\r\nNote: Be sure you have searched records");
const char* const kPaymentColumns[] = {"OR #", "Account #", "Company", "Date", "Check #", "Amount", "Collector ID", "Company ID"};
const int kPaymentWidths[] = {1500, 1500, 3000, 1500, 1500, 1500, 1500, 1000};
const char* const kPaymentFields[] = {"ORNum", "AccountNum", "Company", "TransDate", "CheckNum", "Amount", "CollectorID", "CompanyID"};

QPushButton* findButton(QWidget* parent, int index)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(ui::controlName(QStringLiteral("cmdFind"), index));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setFixedWidth(ui::twipsToPixels(495));
    return b;
}

} // namespace

frmShowAllocation::frmShowAllocation() : ui::Form(QStringLiteral("frmShowAllocation"))
{
    setWindowTitle(QStringLiteral("Payment Allocation"));
    setMinimumSize(ui::twipsToPixels(13500), ui::twipsToPixels(8000));
    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("List of Lumpsum Payments"), this);
    heading->setObjectName(QStringLiteral("lblTitle"));
    ui::setHeadingFont(heading);
    top->addWidget(heading);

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
    lvwLookUp = new QTreeWidget(fraPayments);
    lvwLookUp->setObjectName(QStringLiteral("lvwLookUp"));
    lvwLookUp->setRootIsDecorated(false);
    lvwLookUp->setAllColumnsShowFocus(true);
    lvwLookUp->header()->setSectionsClickable(true);
    pay->addWidget(lvwLookUp);
    top->addWidget(fraPayments, 1);

    auto* fraPatients = new QGroupBox(QStringLiteral("List of Patients"), this);
    auto* pat = new QVBoxLayout(fraPatients);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search by"), fraPatients));
    cboSearch = new QComboBox(fraPatients);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setFlat(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFlat(true);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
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

void frmShowAllocation::PreparePaymentList()
{
    lvwLookUp->setEnabled(false);
    lvwLookUp->clear();
    lvwLookUp->setColumnCount(8);
    QStringList headings;
    for (int c = 0; c < 8; ++c) {
        headings << QLatin1String(kPaymentColumns[c]);
        lvwLookUp->setColumnWidth(c, ui::twipsToPixels(kPaymentWidths[c]));
    }
    lvwLookUp->setHeaderLabels(headings);
}

void frmShowAllocation::LoadData()
{
    ui::BusyPointer busy(this);
    lvwLookUp->setEnabled(true);
    lvwLookUp->clear();
    try {
        db::Recordset rs = sharedConnection().open(searchPaymentsStatement(txtORNum->text(), FormType));
        if (rs.eof()) {
            lvwLookUp->clear();
            lvwLookUp->setEnabled(false);
        }
        for (; !rs.eof(); rs.moveNext()) {
            QStringList texts;
            for (const char* field : kPaymentFields) {
                const db::Value v = rs[QLatin1String(field)];
                if (v.isNull())
                    throw db::Error(QStringLiteral("Invalid use of Null"));
                texts << v.toString();
            }
            lvwLookUp->addTopLevelItem(new QTreeWidgetItem(texts));
        }
        rs.close();
        if (lvwLookUp->topLevelItemCount() > 0) {
            lvwLookUp->setCurrentItem(lvwLookUp->topLevelItem(0));
            lvwLookUp->setFocus();
        }
    } catch (const db::Error& e) {
        // Rows read before the error stay; with none the list is not searched.
        if (lvwLookUp->topLevelItemCount() == 0)
            lvwLookUp->setEnabled(false);
        app::reportDatabaseError(QStringLiteral("The allocations could not be read."), e, QString(), u"payments");
    }
}

void frmShowAllocation::SearchPayments()
{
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
    lvwPatients->clearContents();
    lvwPatients->setRowCount(1);
    if (lvwPatients->columnCount() == 1)
        lvwPatients->setHorizontalHeaderLabels({QString()});
}

bool frmShowAllocation::ReadSelectedPayment(bool afterClick)
{
    PickedPayment& v = pickedPayment();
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
    v.searchAccount = v.accountNum = row->text(1);
    v.companyCode = row->text(7);
    v.remittance = row->text(5);
    v.checkNum = row->text(4);
    v.orNumber = row->text(0);
    txtORNum->setText(v.orNumber);
    v.collector = row->text(6);
    v.paymentDate = row->text(3);
    if (afterClick) {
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
    const int r = std::max(0, lvwPatients->currentRow());
    auto field = [&](int n) {
        const QTableWidgetItem* item = lvwPatients->item(r, n);
        return item ? item->text() : QString();
    };
    v.admissionNumber = field(6);
    v.hospNum = field(1);
    v.searchAccount = field(5);
    v.patientName = field(2);
    v.admissionDate = field(7);
    return true;
}

void frmShowAllocation::Select()
{
    if (!ReadSelectedPayment(false) || !ReadSelectedPatient())
        return;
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
    v.searchAccount = chosen.accountNum;
    ListPatients();
    v.searchAccount = searchAccount;
    for (int r = 0; r < lvwPatients->rowCount(); ++r) {
        const QTableWidgetItem* item = lvwPatients->item(r, 6);
        if (item && item->text() == chosen.admissionNumber) {
            lvwPatients->setCurrentCell(r, 1);
            break;
        }
    }
}

void frmShowAllocation::SortBy(int column)
{
    m_ascending = !m_ascending;
    lvwLookUp->sortItems(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

namespace {
const ui::CatalogEntry frmShowAllocationEntry(QStringLiteral("frmShowAllocation"),
                                              [] { return std::make_unique<frmShowAllocation>(); });
} // namespace

} // namespace payments
