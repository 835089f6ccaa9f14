#include "payments/batch_allocation.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "controls/amount_box.h"
#include "controls/ctl_grid.h"
#include "payments/allocation_payment.h"
#include "payments/batch_invoice_prof.h"
#include "platform/db/cancel_mark.h"
#include "platform/db/connection.h"
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace payments {

const QString frmBatchAllocation::kTitle = QStringLiteral("MESSAGE");

namespace {

const QString kTypedFeeMessage = QStringLiteral(
    "The doctors' payment is split doctor by doctor: use the \"...\" button of \"PF Payment\" to change it.");

QLineEdit* batchShownBox(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAlignment(Qt::AlignRight);
    return b;
}

void batchMessage(const QString& text, int icon = ui::Critical) { ui::msgBox(text, icon, frmBatchAllocation::kTitle); }

db::Currency batchSum(db::Currency a, db::Currency b) { return a + b; }

} // namespace

frmBatchAllocation::frmBatchAllocation() : ui::Form(QStringLiteral("frmBatchAllocation"))
{
    setWindowTitle(QStringLiteral("Company Payment (Batch Allocation)"));
    setMinimumWidth(ui::twipsToPixels(16000));
    auto* top = new QVBoxLayout(this);

    // The invoice and the receipt.
    auto* head = new QGridLayout;
    txtInvoiceNumber = new QLineEdit(this);
    txtInvoiceNumber->setObjectName(QStringLiteral("txtInvoiceNumber"));
    cmdLoad = new QPushButton(QStringLiteral("Load Patient's List"), this);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdLoad->setFlat(true);
    txtORNumber = new QLineEdit(this);
    txtORNumber->setObjectName(QStringLiteral("txtORNumber"));
    cmdReceipt = new QPushButton(this);
    cmdReceipt->setObjectName(QStringLiteral("cmdReceipt"));
    cmdReceipt->setFlat(true);
    cmdReceipt->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdReceipt->setToolTip(QStringLiteral("Check the receipt"));
    head->addWidget(new QLabel(QStringLiteral("Invoice #"), this), 0, 0);
    head->addWidget(txtInvoiceNumber, 0, 1);
    head->addWidget(cmdLoad, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Receipt Number"), this), 1, 0);
    head->addWidget(txtORNumber, 1, 1);
    head->addWidget(cmdReceipt, 1, 2);

    auto* Frame2 = new QGroupBox(QStringLiteral("Invoice Account"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QGridLayout(Frame2);
    txtAccountNum = batchShownBox(Frame2, QStringLiteral("txtAccountNum"));
    txtAccountNum->setAlignment(Qt::AlignLeft);
    txtCompany = batchShownBox(Frame2, QStringLiteral("txtCompany"));
    txtCompany->setAlignment(Qt::AlignLeft);
    lblCompanyID = new QLabel(Frame2);
    lblCompanyID->setObjectName(QStringLiteral("lblCompanyID"));
    f2->addWidget(new QLabel(QStringLiteral("Account #:"), Frame2), 0, 0);
    f2->addWidget(txtAccountNum, 0, 1);
    f2->addWidget(new QLabel(QStringLiteral("Company:"), Frame2), 1, 0);
    f2->addWidget(txtCompany, 1, 1);
    f2->addWidget(new QLabel(QStringLiteral("Company ID:"), Frame2), 2, 0);
    f2->addWidget(lblCompanyID, 2, 1);

    auto* Frame1 = new QGroupBox(QStringLiteral("Receipt Info"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QGridLayout(Frame1);
    txtAmount = batchShownBox(Frame1, QStringLiteral("txtAmount"));
    txtUnAllocatedAmount = batchShownBox(Frame1, QStringLiteral("txtUnAllocatedAmount"));
    txtReceiptDate = batchShownBox(Frame1, QStringLiteral("txtReceiptDate"));
    f1->addWidget(new QLabel(QStringLiteral("Receipt Amount:"), Frame1), 0, 0);
    f1->addWidget(txtAmount, 0, 1);
    f1->addWidget(new QLabel(QStringLiteral("UnAllocated Amount:"), Frame1), 1, 0);
    f1->addWidget(txtUnAllocatedAmount, 1, 1);
    f1->addWidget(new QLabel(QStringLiteral("Receipt Date:"), Frame1), 2, 0);
    f1->addWidget(txtReceiptDate, 2, 1);

    auto* Frame5 = new QGroupBox(QStringLiteral("Discount and WTax Parameters"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto* f5 = new QGridLayout(Frame5);
    txtDiscount = new QLineEdit(QStringLiteral("0"), Frame5);
    txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    txtWtax = new QLineEdit(QStringLiteral("0"), Frame5);
    txtWtax->setObjectName(QStringLiteral("txtWtax"));
    // The two percentages are typed as amounts are: a letter is refused as it is typed, so the
    // rows never show one rate while the figures are worked out from another.
    controls::installRateBox(txtDiscount);
    controls::installRateBox(txtWtax);
    chkNetAmount = new QCheckBox(QStringLiteral("Net Of Discount"), Frame5);
    chkNetAmount->setObjectName(QStringLiteral("chkNetAmount"));
    cmdApply = new QPushButton(QStringLiteral("Apply"), Frame5);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    f5->addWidget(new QLabel(QStringLiteral("Discount:"), Frame5), 0, 0);
    f5->addWidget(txtDiscount, 0, 1);
    f5->addWidget(new QLabel(QStringLiteral("%"), Frame5), 0, 2);
    f5->addWidget(new QLabel(QStringLiteral("WTax:"), Frame5), 1, 0);
    f5->addWidget(txtWtax, 1, 1);
    f5->addWidget(new QLabel(QStringLiteral("%"), Frame5), 1, 2);
    f5->addWidget(chkNetAmount, 2, 0, 1, 2);
    f5->addWidget(cmdApply, 2, 2);

    auto* Frame4 = new QGroupBox(QStringLiteral("Patient Type"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* f4 = new QVBoxLayout(Frame4);
    optIn = new QRadioButton(QStringLiteral("IPD"), Frame4);
    optIn->setObjectName(QStringLiteral("optIn"));
    OptOut = new QRadioButton(QStringLiteral("OPD"), Frame4);
    OptOut->setObjectName(QStringLiteral("OptOut"));
    optAll = new QRadioButton(QStringLiteral("ALL"), Frame4);
    optAll->setObjectName(QStringLiteral("optAll"));
    optAll->setChecked(true);
    f4->addWidget(optIn);
    f4->addWidget(OptOut);
    f4->addWidget(optAll);
    chkVAT = new QCheckBox(QStringLiteral("With 12% VAT"), this);
    chkVAT->setObjectName(QStringLiteral("chkVAT"));
    f4->addWidget(chkVAT);

    // The boxes only shown are as wide as what they show.
    txtAccountNum->setMinimumWidth(ui::twipsToPixels(1500));
    txtCompany->setMinimumWidth(ui::twipsToPixels(4000));
    for (QLineEdit* b : {txtAmount, txtUnAllocatedAmount, txtReceiptDate})
        b->setMinimumWidth(ui::twipsToPixels(1800));
    for (QLineEdit* b : {txtInvoiceNumber, txtORNumber})
        b->setMinimumWidth(ui::twipsToPixels(1500));
    auto* frames = new QGridLayout;
    frames->addLayout(head, 0, 0);
    frames->addWidget(Frame2, 0, 1);
    frames->addWidget(Frame1, 0, 2);
    frames->addWidget(Frame5, 1, 1);
    frames->addWidget(Frame4, 1, 2);
    top->addLayout(frames);

    // The patients, their totals and the two buttons.
    fraList = new QGroupBox(QStringLiteral("Transmitted Patient's List"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* list = new QGridLayout(fraList);
    grdPatient = new ctlGrid(fraList);
    grdPatient->setObjectName(QStringLiteral("grdPatient"));
    grdPatient->setMinimumHeight(ui::twipsToPixels(4000));
    grdPatient->SetSkipFirstValidate(false);
    list->addWidget(grdPatient, 0, 0, 1, 3);
    auto totals = [this](QGroupBox* frame, const std::initializer_list<std::pair<const char*, QLineEdit**>> boxes) {
        auto* l = new QGridLayout(frame);
        int i = 0;
        for (const auto& [caption, member] : boxes) {
            const QString name = QString::fromLatin1(caption).section(QLatin1Char('|'), 1);
            *member = batchShownBox(frame, name);
            l->addWidget(new QLabel(QString::fromLatin1(caption).section(QLatin1Char('|'), 0, 0), frame), 0, i);
            l->addWidget(*member, 1, i);
            ++i;
        }
    };
    auto* fraTotals = new QGroupBox(QStringLiteral("HOSPITAL BILL"), fraList);
    fraTotals->setObjectName(QStringLiteral("fraTotals"));
    totals(fraTotals, {{"HB:|txtHB", &txtHB}, {"Payment:|txtCP", &txtCP}, {"Discount:|txtCD", &txtCD},
                       {"WTax:|txtWT", &txtWT}, {"BALANCE:|txtHBBal", &txtHBBal}});
    auto* Frame3 = new QGroupBox(QStringLiteral("PROFESSIONAL FEE"), fraList);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    totals(Frame3, {{"PF:|txtPF", &txtPF}, {"Payment:|txtFP", &txtFP}, {"Discount:|txtFD", &txtFD},
                    {"WTax:|txt66", &txt66}, {"BALANCE:|txtPFBal", &txtPFBal}});
    list->addWidget(fraTotals, 1, 0);
    list->addWidget(Frame3, 1, 1);
    auto* buttons = new QVBoxLayout;
    cmdAllocate = new QPushButton(QStringLiteral("Allocate Payments"), fraList);
    cmdAllocate->setObjectName(QStringLiteral("cmdAllocate"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), fraList);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdAllocate);
    buttons->addWidget(cmdCancel);
    list->addLayout(buttons, 1, 2);
    top->addWidget(fraList);

    connect(cmdLoad, &QPushButton::clicked, this, [this] { LoadInvoice(); });
    connect(txtInvoiceNumber, &QLineEdit::returnPressed, this, [this] { LoadInvoice(); });
    connect(cmdReceipt, &QPushButton::clicked, this, [this] { CheckReceipt(); });
    connect(txtORNumber, &QLineEdit::returnPressed, this, [this] { CheckReceipt(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(optAll, &QRadioButton::clicked, this, [this] { OptionClicked(QStringLiteral("A")); });
    connect(optIn, &QRadioButton::clicked, this, [this] { OptionClicked(QStringLiteral("I")); });
    connect(OptOut, &QRadioButton::clicked, this, [this] { OptionClicked(QStringLiteral("O")); });
    connect(chkVAT, &QCheckBox::clicked, this, [this] { VATClicked(); });
    connect(cmdAllocate, &QPushButton::clicked, this, [this] { Allocate(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    txtORNumber->installEventFilter(this);

    connect(grdPatient, &ctlGrid::Browse, this, [this] { SplitDoctors(); });
    connect(grdPatient, &ctlGrid::EnterCell, this, [this](bool*) {
        if (grdPatient->Col() > ProfFee && patientRow(grdPatient->Row()))
            GetTotal();
    });
    connect(grdPatient, &ctlGrid::LostFocus, this, [this] {
        if (grdPatient->Row() > 0 && grdPatient->Col() > ProfFee && patientRow(grdPatient->Row()))
            GetTotal();
    });
    // What the doctors' posting posts is what the split stored: a typed doctors' payment would
    // be checked and shown but never posted, so it is refused.
    connect(grdPatient, &ctlGrid::ValidateEntry, this, [this](bool*) {
        ctlGrid& g = *grdPatient;
        if (g.Col() != PFPayment)
            return;
        const QString held = g.GetText(g.Row(), PFPayment);
        if (cellAmount(g.TextEntry()) == cellAmount(held))
            return;
        batchMessage(kTypedFeeMessage, ui::Exclamation);
        g.SetTextEntry(held);
    });
}

void frmBatchAllocation::formLoad()
{
    chkVAT->setVisible(ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO"));
    InitializeTable();
}

void frmBatchAllocation::InitializeTable()
{
    ctlGrid& g = *grdPatient;
    g.SetRows(2);
    g.SetCols(ColumnCount);
    struct Layout {
        const char* heading;
        int width;
        bool locked;
        int filter;
    };
    static const Layout columns[ColumnCount] = {
        {"", 0, true, 0},          {"Adm. #", 1000, true, 0},    {"Patient Name", 3000, true, 0},
        {"Hospital Bill", 1200, true, 0}, {"Prof. Fee", 1000, true, 0}, {"D%", 500, false, 3},
        {"W%", 500, false, 3},     {"HB Payment", 1200, false, 3}, {"HB Disc", 1000, false, 3},
        {"HB WTax", 900, false, 3}, {"HB Balance", 1200, true, 2}, {"PF Payment", 1200, false, 3},
        {"PF Disc", 1000, true, 3}, {"PF WTax", 900, true, 3}};
    for (int c = 0; c < ColumnCount; ++c) {
        g.SetText(0, c, QLatin1String(columns[c].heading));
        g.SetColWidth(c, columns[c].width);
        g.SetColumnLock(c, columns[c].locked);
        g.SetColumnFilter(c, columns[c].filter);
        if (c >= HospitalBill)
            g.SetColumnAlignment(c, Qt::AlignRight);
    }
    g.SetColumnBrowse(PFPayment, true);
    widenAmountColumns();
    setListEnabled(false);
}

// Each amount column as wide as the largest figure a bill reaches, and each rate as wide as a
// whole per cent, in the grid's font made bold (the entry box's): "16,900...." and "0...." told
// the clerk nothing.
void frmBatchAllocation::widenAmountColumns()
{
    ctlGrid& g = *grdPatient;
    QFont bold = g.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int figure = ui::pixelsToTwips(metrics.horizontalAdvance(QStringLiteral("99,999,999.99")) + 12);
    const int rate = ui::pixelsToTwips(metrics.horizontalAdvance(QStringLiteral("100.00")) + 12);
    for (int c = HospitalBill; c < ColumnCount; ++c)
        g.SetColWidth(c, std::max(g.GetColWidth(c), c == DiscountRate || c == TaxRate ? rate : figure));
}

bool frmBatchAllocation::patientRow(int row) const
{
    return row > 0 && row < grdPatient->Rows() && !grdPatient->GetText(row, AdmNum).trimmed().isEmpty();
}

void frmBatchAllocation::setListEnabled(bool enabled)
{
    fraList->setEnabled(enabled);
    cmdAllocate->setEnabled(enabled);
}

bool frmBatchAllocation::CheckInvoice()
{
    db::Recordset rs = sharedConnection().open(checkInvoiceStatement(txtInvoiceNumber->text()));
    if (rs.eof())
        return false;
    if (db::isCancelledMark(rs[QStringLiteral("Status")].text())) {
        batchMessage(QStringLiteral("The entered invoice was cancelled! Please make sure that you entered the right Invoice Number."));
        txtAccountNum->clear();
        txtCompany->clear();
        lblCompanyID->clear();
        return false;
    }
    txtAccountNum->setText(rs[QStringLiteral("AccountNum")].text());
    txtCompany->setText(rs[QStringLiteral("Company")].text());
    lblCompanyID->setText(rs[QStringLiteral("CompanyID")].text());
    return true;
}

void frmBatchAllocation::LoadInvoice()
{
    if (txtInvoiceNumber->text().isEmpty()) {
        batchMessage(QStringLiteral("No Invoice Number was entered!"));
        return;
    }
    try {
        ui::BusyPointer busy(this);
        if (!CheckInvoice()) {
            setListEnabled(false);
            return;
        }
        sharedConnection().execute(dumpBatchStatement(txtInvoiceNumber->text(), txtAccountNum->text(), ModVELK::EmployeeCode));
        LoadPatientList(QStringLiteral("A"));
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The invoice's patients could not be read."), e, frmBatchAllocation::kTitle, u"payments");
        return;
    }
    txtORNumber->setFocus();
    txtInvoiceNumber->setReadOnly(true);
}

void frmBatchAllocation::LoadPatientList(const QString& patientType)
{
    ctlGrid& g = *grdPatient;
    db::Recordset rs = sharedConnection().open(batchPatientListStatement(ModVELK::EmployeeCode, patientType));
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        if (n >= g.Rows())
            g.SetRows(g.Rows() + 1);
        const QString bill = formatted(rs[QStringLiteral("HospFee")].toCurrency());
        g.SetText(n, AdmNum, rs[QStringLiteral("IDNum")].text());
        g.SetText(n, PxName, rs[QStringLiteral("PxName")].text());
        g.SetText(n, HospitalBill, bill);
        g.SetText(n, ProfFee, formatted(rs[QStringLiteral("MedFee")].toCurrency()));
        g.SetText(n, DiscountRate, QStringLiteral("0.00"));
        g.SetText(n, TaxRate, QStringLiteral("0.00"));
        g.SetText(n, HBPayment, bill);
        for (int c : {HBDiscount, HBTax, HBBalance, PFDiscount, PFTax})
            g.SetText(n, c, QStringLiteral("0.00"));
        g.SetText(n, PFPayment, formatted(rs[QStringLiteral("FP")].toCurrency()));
    }
    rs.close();
    m_listType = patientType;
    GetTotal();
}

void frmBatchAllocation::ClearGrid()
{
    ctlGrid& g = *grdPatient;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < ColumnCount; ++c)
            g.SetText(r, c, QString());
    g.SetRows(2);
}

void frmBatchAllocation::OptionClicked(const QString& patientType)
{
    ClearGrid();
    try {
        LoadPatientList(patientType);
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patients could not be read."), e, frmBatchAllocation::kTitle, u"payments");
    }
}

void frmBatchAllocation::clearReceiptBoxes()
{
    txtReceiptDate->clear();
    txtAmount->clear();
    txtUnAllocatedAmount->clear();
}

void frmBatchAllocation::CheckReceipt()
{
    if (txtORNumber->text().isEmpty()) {
        batchMessage(QStringLiteral("No Receipt Number was entered!"));
        return;
    }
    try {
        db::Recordset rs = sharedConnection().open(receiptInfoStatement(txtORNumber->text()));
        if (rs.eof())
            return;
        if (db::isCancelledMark(rs[QStringLiteral("Status")].text())) {
            batchMessage(QStringLiteral("Sorry but the Receipt Number that you have entered was cancelled! Please make sure that you "
                                   "entered the correct Receipt Number."));
            clearReceiptBoxes();
        } else if (txtAccountNum->text().trimmed() != rs[QStringLiteral("AccountNum")].text().trimmed()) {
            batchMessage(QStringLiteral("The entered receipt belongs to ") + rs[QStringLiteral("Company")].text() +
                    QStringLiteral(". Please check if you entered the right receipt number."));
            clearReceiptBoxes();
        } else if (!rs[QStringLiteral("UnAllocatedamount")].toCurrency().isPositive()) {
            batchMessage(QStringLiteral("The entered Receipt has 0 UnAllocated Amount. Please enter a different receipt number."));
            clearReceiptBoxes();
        } else {
            const db::Value date = rs[QStringLiteral("TransDate")];
            txtReceiptDate->setText(date.isNull() ? QString() : date.toDate().toString(QStringLiteral("M/d/yyyy")));
            txtAmount->setText(formatted(rs[QStringLiteral("ReceiptAmount")].toCurrency()));
            txtUnAllocatedAmount->setText(formatted(rs[QStringLiteral("UnAllocatedamount")].toCurrency()));
            txtORNumber->setReadOnly(true);
            m_receipt = txtORNumber->text().trimmed();
            setListEnabled(true);
        }
        rs.close();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The receipt could not be read."), e, frmBatchAllocation::kTitle, u"payments");
    }
}

void frmBatchAllocation::Apply()
{
    ctlGrid& g = *grdPatient;
    const db::Currency discount = cellAmount(txtDiscount->text());
    const db::Currency tax = cellAmount(txtWtax->text());
    for (int r = 1; r < g.Rows(); ++r) {
        g.SetText(r, DiscountRate, rateText(txtDiscount->text()));
        g.SetText(r, TaxRate, rateText(txtWtax->text()));
        const RatesApplied a = applyRates(cellAmount(g.GetText(r, HospitalBill)), discount, tax, chkNetAmount->isChecked());
        g.SetText(r, HBDiscount, formatted(a.discount));
        g.SetText(r, HBTax, formatted(a.tax));
        g.SetText(r, HBPayment, formatted(a.payment));
    }
    GetTotal();
}

void frmBatchAllocation::GetTotal()
{
    ctlGrid& g = *grdPatient;
    db::Currency bill{}, payment{}, discount{}, tax{}, fees{}, feePayment{}, feeDiscount{}, feeTax{};
    const db::Currency boxDiscount = cellAmount(txtDiscount->text());
    const db::Currency boxTax = cellAmount(txtWtax->text());
    for (int r = 1; r < g.Rows(); ++r) {
        const db::Currency rowBill = cellAmount(g.GetText(r, HospitalBill));
        const db::Currency rd = cellAmount(g.GetText(r, DiscountRate));
        const db::Currency rw = cellAmount(g.GetText(r, TaxRate));
        bill = batchSum(bill, rowBill);
        // A rate changed by hand in this row: its discount or withholding follows the row's rate.
        if (rd != boxDiscount)
            g.SetText(r, HBDiscount, formatted(percentInCents(rowBill, rd)));
        if (rw != boxTax) {
            const db::Currency base = chkNetAmount->isChecked() ? rowBill - cellAmount(g.GetText(r, HBDiscount)) : rowBill;
            g.SetText(r, HBTax, formatted(db::withholdingAt(base, rw)));
        }
        const db::Currency p = cellAmount(g.GetText(r, HBPayment));
        const db::Currency d = cellAmount(g.GetText(r, HBDiscount));
        const db::Currency t = cellAmount(g.GetText(r, HBTax));
        payment = batchSum(payment, p);
        discount = batchSum(discount, d);
        tax = batchSum(tax, t);
        fees = batchSum(fees, cellAmount(g.GetText(r, ProfFee)));
        feePayment = batchSum(feePayment, cellAmount(g.GetText(r, PFPayment)));
        feeDiscount = batchSum(feeDiscount, cellAmount(g.GetText(r, PFDiscount)));
        feeTax = batchSum(feeTax, cellAmount(g.GetText(r, PFTax)));
        g.SetText(r, HBBalance, formatted(rowBill - p - d - t));
    }
    txtHB->setText(formatted(bill));
    txtCP->setText(formatted(payment));
    txtCD->setText(formatted(discount));
    txtWT->setText(formatted(tax));
    txtHBBal->setText(formatted(bill - payment - discount - tax));
    txtPF->setText(formatted(fees));
    txtFP->setText(formatted(feePayment));
    txtFD->setText(formatted(feeDiscount));
    txt66->setText(formatted(feeTax));
    txtPFBal->setText(formatted(fees - feePayment - feeDiscount - feeTax));
}

void frmBatchAllocation::VATClicked()
{
    if (!chkVAT->isChecked() || txtWT->text().isEmpty() || txtHB->text().isEmpty())
        return;
    // The withholding on the bill net of its 12 % VAT.
    const db::Currency rate = cellAmount(txtWtax->text());
    txtWT->setText(db::withholdingAt(cellAmount(txtHB->text()), rate, db::Currency::fromWhole(12)).twoDecimals());
}

void frmBatchAllocation::SplitDoctors()
{
    ctlGrid& g = *grdPatient;
    if (g.Col() != PFPayment)
        return;
    const int row = g.Row();
    if (!patientRow(row))
        return;
    auto& split = ui::form<frmBatchInvoiceProf>();
    split.IDNum = g.GetText(row, AdmNum);
    split.setPatientName(g.GetText(row, PxName));
    split.showModal();
    g.SetText(row, PFPayment, formatted(FP));
    g.SetText(row, PFDiscount, formatted(FD));
    g.SetText(row, PFTax, formatted(ProfTax));
    GetTotal();
}

BatchEntry frmBatchAllocation::entry() const
{
    const ctlGrid& g = *grdPatient;
    BatchEntry e;
    for (int r = 1; r < g.Rows(); ++r) {
        BatchRow row;
        row.idnum = g.GetText(r, AdmNum);
        row.name = g.GetText(r, PxName);
        row.hospitalBill = cellAmount(g.GetText(r, HospitalBill));
        row.fees = cellAmount(g.GetText(r, ProfFee));
        row.payment = cellAmount(g.GetText(r, HBPayment));
        row.discount = cellAmount(g.GetText(r, HBDiscount));
        row.tax = cellAmount(g.GetText(r, HBTax));
        row.feePayment = cellAmount(g.GetText(r, PFPayment));
        row.feeDiscount = cellAmount(g.GetText(r, PFDiscount));
        row.feeTax = cellAmount(g.GetText(r, PFTax));
        e.rows.push_back(row);
    }
    e.receipt = m_receipt;
    e.account = txtAccountNum->text();
    e.companyId = lblCompanyID->text().trimmed();
    e.user = ModVELK::EmployeeCode;
    e.patientType = m_listType;
    e.paymentTotal = cellAmount(txtCP->text());
    e.feePaymentTotal = cellAmount(txtFP->text());
    e.unallocated = cellAmount(txtUnAllocatedAmount->text());
    return e;
}

bool frmBatchAllocation::ValidateEntries()
{
    if (const auto refusal = BatchPosting(entry()).check()) {
        batchMessage(*refusal);
        return false;
    }
    return true;
}

void frmBatchAllocation::Allocate()
{
    // A payment typed in its cell counts when Allocate is pressed by its shortcut from the cell.
    if (!grdPatient->CommitEntry())
        return;
    GetTotal();
    if (ui::msgBox(QStringLiteral("Are you sure you want to save the allocated entries?"), ui::YesNo,
                   QStringLiteral("CONFIRMATION"))
        != ui::Answer::Yes)
        return;
    if (!ValidateEntries())
        return;
    QString error;
    bool posted = false, refused = false;
    {
        ui::BusyPointer busy(this);
        posted = BatchPosting(entry()).post(sharedConnection(), &error, &refused);
    }
    if (!posted) {
        if (refused)
            batchMessage(error);
        else
            app::reportDatabaseError(QStringLiteral("The allocation was not saved; nothing of it was posted."), db::Error(error),
                                     frmBatchAllocation::kTitle, u"payments");
        return;
    }
    batchMessage(QStringLiteral("Lumpsum Payment has been successfully allocated!"), ui::Information);
    Cancel();
}

void frmBatchAllocation::Cancel()
{
    for (QLineEdit* b : {txtInvoiceNumber, txtORNumber}) {
        b->clear();
        b->setReadOnly(false);
    }
    for (QLineEdit* b : {txtAccountNum, txtCompany, txtUnAllocatedAmount, txtAmount, txtReceiptDate, txtHB, txtCP, txtCD, txtWT,
                         txtHBBal, txtPF, txtFP, txtFD, txt66, txtPFBal})
        b->clear();
    lblCompanyID->clear();
    txtDiscount->setText(QStringLiteral("0"));
    txtWtax->setText(QStringLiteral("0"));
    chkNetAmount->setChecked(false);
    ClearGrid();
    // Without an accepted receipt nothing may be allocated.
    m_receipt.clear();
    setListEnabled(false);
    txtInvoiceNumber->setFocus();
}

bool frmBatchAllocation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtORNumber && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        if (byUser && txtAccountNum->text().isEmpty()) {
            batchMessage(QStringLiteral("Please load first the patient's list before entering the Receipt to be Allocated!"));
            txtInvoiceNumber->setFocus();
            return false;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

namespace {
const ui::CatalogEntry frmBatchAllocationEntry(QStringLiteral("frmBatchAllocation"),
                                               [] { return std::make_unique<frmBatchAllocation>(); });
} // namespace

} // namespace payments
