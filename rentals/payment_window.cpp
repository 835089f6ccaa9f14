#include "rentals/payment_window.h"
#include "rentals/lookup_classes.h"
#include "rentals/rental_window_support.h"
#include "app/database_error.h"
#include "controls/ctl_grid.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/twips.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rentals {

namespace {

constexpr int kPaymentCols = 7;
const std::pair<const char*, int> kPaymentColumns[kPaymentCols] = {
    {"", 0}, {"RevenueID", 1300}, {"Description", 2800}, {"Quantity", 1100}, {"Amount", 1100}, {"OR Number", 1100}, {"Status", 1100}};

QLineEdit* paymentBox(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QString shownText(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

void paymentError(const QString& sentence, const std::exception& e)
{
    app::reportDatabaseError(sentence, e, QString(), u"rentals");
}

} // namespace

frmPayment::frmPayment() : ui::Form(QStringLiteral("frmPayment"))
{
    setWindowTitle(QStringLiteral("Post Payment"));
    setMinimumSize(ui::twipsToPixels(9500), ui::twipsToPixels(6500));

    txtAssessmentNum = paymentBox(this, "txtAssessmentNum");
    QFont bold = txtAssessmentNum->font();
    bold.setBold(true);
    txtAssessmentNum->setFont(bold);
    txtOccupant = paymentBox(this, "txtOccupant");
    grdCharges = new ctlGrid(this);
    grdCharges->setObjectName(QStringLiteral("grdCharges"));
    txtRevenueID = paymentBox(this, "txtRevenueID");
    cmdSearchRevenue = new QToolButton(this);
    cmdSearchRevenue->setObjectName(QStringLiteral("cmdSearchRevenue"));
    cmdSearchRevenue->setText(QStringLiteral("..."));
    txtRevenueName = paymentBox(this, "txtRevenueName");
    txtRevenueAmount = paymentBox(this, "txtRevenueAmount");
    txtORNumber = paymentBox(this, "txtORNumber");
    txtORAmount = paymentBox(this, "txtORAmount");
    lblORNumber = new QLabel(QStringLiteral("Receipt #"), this);
    lblORNumber->setObjectName(QStringLiteral("lblORNumber"));
    lblORAmount = new QLabel(QStringLiteral("OR Amount"), this);
    lblORAmount->setObjectName(QStringLiteral("lblORAmount"));
    cmdSave = support::button(this, QStringLiteral("&Allocate"), QStringLiteral("cmdSave"));
    cmdRevoke = support::button(this, QStringLiteral("&Revoke Assessment "), QStringLiteral("cmdRevoke"));
    cmdCancel = support::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    // Both actions are hidden as designed: the opener shows the one of its mode.
    cmdSave->setVisible(false);
    cmdRevoke->setVisible(false);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Assessment #"), this), 0, 0);
    top->addWidget(txtAssessmentNum, 0, 1);
    top->addWidget(txtOccupant, 0, 2, 1, 3);
    // The number is short; the occupant's name takes the rest of the line.
    txtAssessmentNum->setMaximumWidth(ui::twipsToPixels(2200));
    top->setColumnStretch(2, 1);
    auto* line = new QGridLayout;
    line->addWidget(new QLabel(QStringLiteral("Revenue"), this), 0, 0);
    line->addWidget(txtRevenueID, 0, 1);
    line->addWidget(cmdSearchRevenue, 0, 2);
    line->addWidget(txtRevenueName, 0, 3);
    line->addWidget(txtRevenueAmount, 0, 4);
    line->addWidget(lblORNumber, 1, 0);
    line->addWidget(txtORNumber, 1, 1);
    line->addWidget(lblORAmount, 1, 3, Qt::AlignRight);
    line->addWidget(txtORAmount, 1, 4);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(cmdSave);
    bar->addWidget(cmdRevoke);
    bar->addWidget(cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(grdCharges, 1);
    page->addLayout(line);
    page->addLayout(bar);

    txtAssessmentNum->installEventFilter(this);
    txtORNumber->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { cmdRevoke_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    connect(cmdSearchRevenue, &QToolButton::clicked, this, [this] { cmdSearchRevenue_Click(); });
    connect(grdCharges, &ctlGrid::EnterCell, this, [this](bool*) { grdCharges_EnterCell(); });
    connect(grdCharges, &ctlGrid::MouseDown, this, [this](int) { grdCharges_EnterCell(); });

    ClearAll();
    InitializeGrid();
}

void frmPayment::setMode(PaymentMode mode)
{
    m_mode = mode;
    const bool allocate = mode == PaymentMode::Allocate;
    cmdSave->setVisible(allocate);
    cmdRevoke->setVisible(!allocate);
    for (QWidget* w : {static_cast<QWidget*>(txtORNumber), static_cast<QWidget*>(txtORAmount),
                       static_cast<QWidget*>(lblORNumber), static_cast<QWidget*>(lblORAmount)})
        w->setVisible(allocate);
    cmdSearchRevenue->setEnabled(allocate);
    txtRevenueID->setReadOnly(!allocate);
}

void frmPayment::ClearAll()
{
    for (QLineEdit* b : {txtAssessmentNum, txtOccupant, txtRevenueID, txtRevenueName, txtRevenueAmount, txtORNumber})
        b->clear();
    txtORAmount->setText(QStringLiteral("0"));
    m_loaded.clear();
    m_lines.clear();
}

void frmPayment::InitializeGrid()
{
    grdCharges->SetRows(2);
    grdCharges->SetCols(kPaymentCols);
    for (int c = 0; c < kPaymentCols; ++c) {
        grdCharges->SetText(0, c, QLatin1String(kPaymentColumns[c].first));
        grdCharges->SetColWidth(c, kPaymentColumns[c].second);
        grdCharges->SetColumnLock(c, true);
    }
}

void frmPayment::ClearGridCharges()
{
    grdCharges->SetCols(kPaymentCols);
    grdCharges->SetRows(2);
    for (int c = 1; c < kPaymentCols; ++c)
        grdCharges->SetText(1, c, QString());
}

void frmPayment::LoadGridData()
{
    ClearGridCharges();
    InitializeGrid();
    m_loaded.clear();
    m_lines.clear();
    db::Recordset rs;
    try {
        rs = support::connection().open(PaymentStatements::details(txtAssessmentNum->text()));
    } catch (const db::Error& e) {
        paymentError(QStringLiteral("The assessment could not be loaded."), e);
        return;
    }
    if (!rs.eof())
        txtOccupant->setText(shownText(rs.field(QStringLiteral("Name"))));
    const QLocale locale = grdCharges->locale();
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        if (n >= grdCharges->Rows())
            grdCharges->SetRows(grdCharges->Rows() + 1);
        const db::Value& quantity = rs.field(QStringLiteral("Quantity"));
        AssessmentLine l{shownText(rs.field(QStringLiteral("RevenueID"))), shownText(rs.field(QStringLiteral("ORNumber"))),
                         shownText(rs.field(QStringLiteral("RecordStatus")))};
        if (rs.hasField(QStringLiteral("ReceiptCancelled")))
            l.receiptCancelled = rs.field(QStringLiteral("ReceiptCancelled")).toLong() != 0;
        grdCharges->SetText(n, 1, l.revenueID);
        grdCharges->SetText(n, 2, shownText(rs.field(QStringLiteral("ItemName"))));
        grdCharges->SetText(n, 3, quantity.isNull() ? QString() : locale.toString(quantity.toDouble(), 'f', 2));
        grdCharges->SetText(n, 4, support::cellAmount(rs.field(QStringLiteral("Amount")), grdCharges));
        grdCharges->SetText(n, 5, l.orNumber);
        grdCharges->SetText(n, 6, l.status);
        m_lines.push_back(l);
    }
    m_loaded = txtAssessmentNum->text().trimmed();
    grdCharges->SetRow(1);
}

void frmPayment::LoadORAmount()
{
    try {
        const db::Recordset rs = support::connection().open(PaymentStatements::receiptAmount(txtORNumber->text()));
        txtORAmount->setText(rs.eof() ? QStringLiteral("0") : support::cellAmount(rs.field(QStringLiteral("Amount")), grdCharges));
    } catch (const db::Error& e) {
        paymentError(QStringLiteral("The receipt could not be read."), e);
    }
}

void frmPayment::grdCharges_EnterCell()
{
    const int row = grdCharges->Row();
    if (row < 1)
        return;
    txtRevenueID->setText(grdCharges->GetText(row, 1));
    txtRevenueName->setText(grdCharges->GetText(row, 2));
    txtRevenueAmount->setText(grdCharges->GetText(row, 4));
}

void frmPayment::cmdSearchRevenue_Click()
{
    clsRevenue revenue;
    if (revenue.SearchRevenue(txtRevenueID->text().trimmed())) {
        txtRevenueID->setText(revenue.code);
        txtRevenueName->setText(revenue.Description);
    }
}

PaymentRequest frmPayment::request(PaymentMode mode) const
{
    PaymentRequest r;
    r.mode = mode;
    r.loadedNumber = m_loaded;
    r.boxNumber = txtAssessmentNum->text();
    r.lines = m_lines;
    r.currentLine = grdCharges->Row() - 1;
    r.revenueID = txtRevenueID->text();
    r.orNumber = txtORNumber->text();
    return r;
}

void frmPayment::act(PaymentMode mode)
{
    const bool allocate = mode == PaymentMode::Allocate;
    const PaymentCheck check = checkPayment(request(mode));
    if (!check.message.isEmpty()) {
        ui::msgBox(check.message, check.icon, check.title);
        (allocate && txtORNumber->text().trimmed().isEmpty() && !txtRevenueID->text().trimmed().isEmpty() ? txtORNumber
                                                                                                          : txtRevenueID)
            ->setFocus();
        return;
    }
    // The line acted on is the one the grid shows selected.
    grdCharges->SetRow(check.line + 1);
    grdCharges_EnterCell();
    if (ui::msgBox(allocate ? QStringLiteral("Are you sure you want to allocate OR Payment?")
                            : QStringLiteral("Are you sure you want to revoke entry?"),
                   ui::YesNo, QStringLiteral("IMPORTANT"))
        != ui::Answer::Yes)
        return;
    PaymentResult done;
    try {
        done = applyPayment(support::connection(), mode, m_loaded, m_lines[size_t(check.line)].revenueID,
                               txtORNumber->text());
    } catch (const db::Error& e) {
        paymentError(allocate ? QStringLiteral("The payment could not be allocated.")
                              : QStringLiteral("The entry could not be revoked."),
                     e);
        return;
    }
    if (!done.refused.isEmpty()) {
        ui::msgBox(done.refused, ui::Exclamation, QStringLiteral("IMPORTANT"));
        txtORNumber->setFocus();
        return;
    }
    if (!done.changed) {
        ui::msgBox(QStringLiteral("Nothing was changed: the selected entry already carries a receipt number or has been "
                                  "revoked. Load the assessment again to see it as it stands."),
                   ui::Exclamation, QStringLiteral("MESSAGE"));
        return;
    }
    ui::msgBox(allocate ? QStringLiteral("Payment has been successfully allocated.")
                        : QStringLiteral("Entry has been successfully revoked."),
               ui::Information, QStringLiteral("MESSAGE"));
    ClearAll();
    ClearGridCharges();
    InitializeGrid();
}

void frmPayment::cmdSave_Click() { act(PaymentMode::Allocate); }

void frmPayment::cmdRevoke_Click() { act(PaymentMode::Revoke); }

bool frmPayment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtAssessmentNum) {
                LoadGridData();
                return true;
            }
            if (watched == txtORNumber) {
                LoadORAmount();
                return true;
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}

namespace {

void openPayment(PaymentMode mode)
{
    auto& f = ui::form<frmPayment>();
    f.setMode(mode);
    f.showModal();
}

} // namespace

void OpenPostPartialPayment() { openPayment(PaymentMode::Allocate); }

void OpenRevokeAssessment() { openPayment(PaymentMode::Revoke); }

} // namespace rentals
