#include "payments/batch_invoice_prof.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "controls/ctl_grid.h"
#include "payments/allocation_line.h"
#include "payments/allocation_payment.h"
#include "payments/batch_allocation.h"
#include "payments/batch_posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

namespace {

void splitMessage(const QString& text) { ui::msgBox(text, ui::Critical, frmBatchAllocation::kTitle); }

QLabel* splitTotalLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(QStringLiteral("0.00"), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

frmBatchInvoiceProf::frmBatchInvoiceProf() : ui::Form(QStringLiteral("frmBatchInvoiceProf"))
{
    setWindowTitle(QStringLiteral("Professional Fee"));
    setMinimumWidth(ui::twipsToPixels(12500));
    auto* top = new QVBoxLayout(this);

    auto* who = new QGridLayout;
    lblIDNum = new QLabel(this);
    lblIDNum->setObjectName(QStringLiteral("lblIDNum"));
    lblPxName = new QLabel(this);
    lblPxName->setObjectName(QStringLiteral("lblPxName"));
    who->addWidget(new QLabel(QStringLiteral("Admission #:"), this), 0, 0);
    who->addWidget(lblIDNum, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("Patient Name:"), this), 1, 0);
    who->addWidget(lblPxName, 1, 1);
    who->setColumnStretch(1, 1);
    top->addLayout(who);

    grdProf = new ctlGrid(this);
    grdProf->setObjectName(QStringLiteral("grdProf"));
    grdProf->setMinimumHeight(ui::twipsToPixels(2800));
    grdProf->SetSkipFirstValidate(false);
    top->addWidget(grdProf);

    auto* foot = new QHBoxLayout;
    auto* rates = new QGroupBox(QStringLiteral("Discount and WTax Parameters"), this);
    auto* r = new QGridLayout(rates);
    txtDiscount = new QLineEdit(QStringLiteral("0"), rates);
    txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    txtWtax = new QLineEdit(QStringLiteral("0"), rates);
    txtWtax->setObjectName(QStringLiteral("txtWtax"));
    chkNetAmount = new QCheckBox(QStringLiteral("Net Of Discount"), rates);
    chkNetAmount->setObjectName(QStringLiteral("chkNetAmount"));
    cmdApply = new QPushButton(QStringLiteral("Apply"), rates);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    r->addWidget(new QLabel(QStringLiteral("Discount:"), rates), 0, 0);
    r->addWidget(txtDiscount, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("%"), rates), 0, 2);
    r->addWidget(new QLabel(QStringLiteral("WTax:"), rates), 1, 0);
    r->addWidget(txtWtax, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("%"), rates), 1, 2);
    r->addWidget(chkNetAmount, 2, 0, 1, 2);
    r->addWidget(cmdApply, 2, 2);
    foot->addWidget(rates);

    auto* totals = new QGridLayout;
    lblTotalDeduction = splitTotalLabel(this, QStringLiteral("lblTotalDeduction"));
    lblDiscount = splitTotalLabel(this, QStringLiteral("lblDiscount"));
    lblWTax = splitTotalLabel(this, QStringLiteral("lblWTax"));
    totals->addWidget(new QLabel(QStringLiteral("Payment:"), this), 0, 0);
    totals->addWidget(lblTotalDeduction, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Discount:"), this), 1, 0);
    totals->addWidget(lblDiscount, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("WTax:"), this), 2, 0);
    totals->addWidget(lblWTax, 2, 1);
    foot->addLayout(totals);

    auto* buttons = new QVBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setFlat(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFlat(true);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    foot->addLayout(buttons);
    top->addLayout(foot);

    connect(cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    auto recompute = [this] {
        if (grdProf->Row() > 0 && doctorRow(grdProf->Row()) && grdProf->Col() > Balance)
            GetTotalDeduction();
    };
    connect(grdProf, &ctlGrid::EnterCell, this, [recompute](bool*) { recompute(); });
    connect(grdProf, &ctlGrid::LostFocus, this, recompute);
}

void frmBatchInvoiceProf::setPatientName(const QString& name) { lblPxName->setText(name); }

void frmBatchInvoiceProf::formLoad()
{
    lblIDNum->setText(IDNum);
    InitGrid();
    try {
        LoadList();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The patient's doctors could not be read."), e, frmBatchAllocation::kTitle, u"payments");
    }
    m_loaded.take(*this);
}

void frmBatchInvoiceProf::InitGrid()
{
    ctlGrid& g = *grdProf;
    g.SetCols(ColumnCount);
    g.SetRows(2);
    const bool zekpo = ModVELK::HospitalInfo.ClientName == QLatin1String("ZEKPO");
    struct Layout {
        const char* heading;
        int width;
        bool locked;
        int filter;
    };
    const Layout columns[ColumnCount] = {
        {"", 0, true, 0},           {"Doctor ID", 700, true, 0}, {"Doctor Name", 2500, true, 0},
        {"Balance", 1200, true, 2}, {"D%", 600, false, 3},       {"W%", 600, false, 3},
        {"Payment", 1200, false, 3}, {"Discount", 1200, true, 3}, {"WTax", 1200, !zekpo, 3},
        {"Balance", 1200, !zekpo, 2}};
    for (int c = 0; c < ColumnCount; ++c) {
        g.SetText(0, c, QLatin1String(columns[c].heading));
        g.SetColWidth(c, columns[c].width);
        g.SetColumnLock(c, columns[c].locked);
        g.SetColumnFilter(c, columns[c].filter);
        if (c >= Balance)
            g.SetColumnAlignment(c, Qt::AlignRight);
    }
}

bool frmBatchInvoiceProf::doctorRow(int row) const
{
    return row > 0 && row < grdProf->Rows() && !grdProf->GetText(row, DoctorID).trimmed().isEmpty();
}

void frmBatchInvoiceProf::LoadList()
{
    ctlGrid& g = *grdProf;
    db::Recordset rs = sharedConnection().open(batchDoctorStatement(ModVELK::EmployeeCode, IDNum));
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        if (n >= g.Rows())
            g.SetRows(g.Rows() + 1);
        g.SetText(n, DoctorID, rs[QStringLiteral("ItemID")].text());
        g.SetText(n, DoctorName, rs[QStringLiteral("DoctorName")].text());
        g.SetText(n, Balance, formatted(rs[QStringLiteral("MedFee")].toCurrency()));
        g.SetText(n, Payment, formatted(rs[QStringLiteral("FP")].toCurrency()));
        g.SetText(n, Discount, formatted(rs[QStringLiteral("FD")].toCurrency()));
        g.SetText(n, DiscountRate, db::numberText(rs[QStringLiteral("DiscPer")].toDouble()));
        g.SetText(n, TaxRate, db::numberText(rs[QStringLiteral("WTPer")].toDouble()));
        g.SetText(n, WTax, formatted(rs[QStringLiteral("ProfTax")].toCurrency()));
        txtDiscount->setText(db::numberText(rs[QStringLiteral("DiscPer")].toDouble()));
        txtWtax->setText(db::numberText(rs[QStringLiteral("WTPer")].toDouble()));
        chkNetAmount->setChecked(rs[QStringLiteral("NetAmount")].toDouble() != 0);
    }
    rs.close();
    GetTotalDeduction();
}

void frmBatchInvoiceProf::GetTotalDeduction()
{
    ctlGrid& g = *grdProf;
    db::Currency payment{}, discount{}, tax{};
    for (int r = 1; r < g.Rows(); ++r) {
        const db::Currency fee = cellAmount(g.GetText(r, Balance));
        const db::Currency rw = cellAmount(g.GetText(r, TaxRate));
        const RatesApplied a = applyRates(fee, cellAmount(g.GetText(r, DiscountRate)), rw, chkNetAmount->isChecked());
        g.SetText(r, Discount, formatted(a.discount));
        if (!rw.isZero())
            g.SetText(r, WTax, formatted(a.tax));
        const db::Currency p = cellAmount(g.GetText(r, Payment));
        const db::Currency d = cellAmount(g.GetText(r, Discount));
        const db::Currency t = cellAmount(g.GetText(r, WTax));
        payment += p;
        discount += d;
        tax += t;
        g.SetText(r, Remaining, formatted(fee - p - d - t));
    }
    lblTotalDeduction->setText(formatted(payment));
    lblDiscount->setText(formatted(discount));
    lblWTax->setText(formatted(tax));
}

void frmBatchInvoiceProf::Apply()
{
    ctlGrid& g = *grdProf;
    const db::Currency d = cellAmount(txtDiscount->text());
    const db::Currency w = cellAmount(txtWtax->text());
    for (int r = 1; r < g.Rows(); ++r) {
        g.SetText(r, DiscountRate, rateText(txtDiscount->text()));
        g.SetText(r, TaxRate, rateText(txtWtax->text()));
        const RatesApplied a = applyRates(cellAmount(g.GetText(r, Balance)), d, w, chkNetAmount->isChecked());
        g.SetText(r, Discount, formatted(a.discount));
        g.SetText(r, WTax, formatted(a.tax));
        g.SetText(r, Payment, formatted(a.payment));
    }
    GetTotalDeduction();
}

void frmBatchInvoiceProf::Save()
{
    ctlGrid& g = *grdProf;
    // A figure typed in its cell counts when Save is pressed by its shortcut from the cell.
    if (!g.CommitEntry())
        return;
    bool refused = false;
    for (int r = 1; r < g.Rows(); ++r) {
        const db::Currency taken = cellAmount(g.GetText(r, Payment)) + cellAmount(g.GetText(r, Discount)) + cellAmount(g.GetText(r, WTax));
        if (taken > cellAmount(g.GetText(r, Balance))) {
            splitMessage(QStringLiteral("Please check your entries for doctor ") + g.GetText(r, DoctorName) +
                    QStringLiteral(". Total deduction is greater than the professional fee."));
            refused = true;
        }
    }
    if (refused)
        return;
    GetTotalDeduction();
    QStringList stores;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!doctorRow(r))
            continue;
        DoctorSplit s;
        s.doctor = g.GetText(r, DoctorID);
        s.payment = cellAmount(g.GetText(r, Payment));
        s.discount = cellAmount(g.GetText(r, Discount));
        s.tax = cellAmount(g.GetText(r, WTax));
        s.discountRate = cellAmount(g.GetText(r, DiscountRate));
        s.taxRate = cellAmount(g.GetText(r, TaxRate));
        s.netOfDiscount = chkNetAmount->isChecked();
        stores << batchUpdateProfStatement(ModVELK::EmployeeCode, lblIDNum->text(), s);
    }
    // The doctors of one patient are stored together or not at all, so that the patient's row
    // never shows a split the work rows do not hold.
    QString error;
    if (!postInOneTransaction(sharedConnection(), stores, &error)) {
        app::reportDatabaseError(QStringLiteral("The doctors' split could not be saved; nothing of it was stored."),
                                 db::Error(error), frmBatchAllocation::kTitle, u"payments");
        return;
    }
    HandBack();
    unload();
}

void frmBatchInvoiceProf::Cancel()
{
    // Escape and the close box press Cancel too: a typed split is not undone without a question.
    if (!m_loaded.mayLeave(*this, windowTitle()))
        return;
    txtDiscount->setText(QStringLiteral("0"));
    txtWtax->setText(QStringLiteral("0"));
    try {
        LoadList();
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The split could not be undone."), e, frmBatchAllocation::kTitle, u"payments");
    }
    HandBack();
    unload();
}

void frmBatchInvoiceProf::HandBack()
{
    auto& batch = ui::form<frmBatchAllocation>();
    batch.FP = cellAmount(lblTotalDeduction->text());
    batch.FD = cellAmount(lblDiscount->text());
    batch.ProfTax = cellAmount(lblWTax->text());
}

namespace {
const ui::CatalogEntry frmBatchInvoiceProfEntry(QStringLiteral("frmBatchInvoiceProf"),
                                                [] { return std::make_unique<frmBatchInvoiceProf>(); });
} // namespace

} // namespace payments
