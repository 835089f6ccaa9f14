/*
 * Collects a period, one of three scopes and a summary flag in a dialog and turns them into a
 * report request. A click on a scope option enables the code box that belongs to it and empties
 * the boxes of the others, so that printing can copy every box as it stands. print packs the
 * inputs into a plain struct, and revenueTransactionReport derives the file name, the values and
 * the subreport from that struct alone. A class code that still has the focus must pass its check
 * before anything is copied.
 */
#include "reports/accounts/revenue_transactions.h"
#include "app/code_lookups.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

// Only the factory is handed over during static initialisation. The dialog's constructor uses
// kRevenueTitle, which is initialised after this entry, so the factory must not run before that.
const ui::CatalogEntry revenueTransactionEntry(QStringLiteral("frmTransactionReport"),
                                               [] { return std::make_unique<frmTransactionReport>(); });

const QString kRevenueTitle = QStringLiteral("Transaction Report");

} // namespace

app::DialogReport revenueTransactionReport(const RevenueTransactionChoices& c)
{
    const db::Value begin(ReportDialog::dateText(c.begin)), end(ReportDialog::dateText(c.end));
    const db::Value flag(c.selfPay ? QStringLiteral("Y") : QStringLiteral("N"));
    app::DialogReport r;
    r.file = c.classSummary ? QStringLiteral("TransactionReportbyRevenue_Summary.rpt") : QStringLiteral("TransactionReportbyRevenue.rpt");
    // The values carry no names, so their order is what ties them to the report file; both files
    // get the same eight.
    r.values = {begin, end, db::Value(c.address), flag, db::Value(c.companyCode), db::Value(c.classCode),
                db::Value(c.companyName), db::Value(c.className)};
    // The subreport has its own list: the same dates, flag and codes, without the address and the
    // two names.
    r.subreports = {{QStringLiteral("Summary"), {begin, end, flag, db::Value(c.companyCode), db::Value(c.classCode)}}};
    r.caption = kRevenueTitle;
    r.closesDialog = true;
    return r;
}

frmTransactionReport::frmTransactionReport()
    : ReportDialog(QStringLiteral("frmTransactionReport"), FrameOptions{.titleFollowsReportType = false})
{
    setWindowTitle(kRevenueTitle);
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildBanner(kRevenueTitle));
    top->addWidget(buildPeriod(QStringLiteral("fraCutOff"), QStringLiteral("Cut off Date")));

    auto* options = new QGroupBox(QStringLiteral("Report Options"), this);
    options->setObjectName(QStringLiteral("fraReportOptions"));
    auto* grid = new QGridLayout(options);
    const char* captions[] = {"Self-Pay", "Company", "Class"};
    for (int i = 0; i < 3; ++i) {
        m_scope[i] = new QRadioButton(QLatin1String(captions[i]), options);
        m_scope[i]->setObjectName(ui::controlName(QStringLiteral("optOption"), i));
        // clicked, unlike toggled, is not emitted by setChecked, so the default set further down
        // does not run scopeChosen. The index is captured by value because the loop variable is
        // gone when a click arrives.
        connect(m_scope[i], &QRadioButton::clicked, this, [this, i] { scopeChosen(i); });
    }
    grid->addWidget(m_scope[0], 0, 0);
    grid->addWidget(m_scope[1], 1, 0);
    grid->addWidget(buildAccountBoxes(options), 1, 1);
    grid->addWidget(m_scope[2], 2, 0);
    auto* classRow = new QWidget(options);
    auto* classGrid = new QGridLayout(classRow);
    classGrid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        txtClass[i] = new QLineEdit(classRow);
        txtClass[i]->setObjectName(ui::controlName(QStringLiteral("txtClass"), i));
    }
    txtClass[1]->setReadOnly(true);
    // Tab passes over the description, while a click can still put the cursor there to select its
    // text.
    txtClass[1]->setFocusPolicy(Qt::ClickFocus);
    cmdClass = new QPushButton(QStringLiteral("..."), classRow);
    cmdClass->setObjectName(QStringLiteral("cmdClass"));
    cmdClass->setFocusPolicy(Qt::NoFocus);
    classGrid->addWidget(txtClass[0], 0, 0);
    classGrid->addWidget(cmdClass, 0, 1);
    classGrid->addWidget(txtClass[1], 1, 0, 1, 2);
    grid->addWidget(classRow, 2, 1);
    chkClassSum = new QCheckBox(QStringLiteral("Class Summary"), options);
    chkClassSum->setObjectName(QStringLiteral("chkClassSum"));
    grid->addWidget(chkClassSum, 3, 0, 1, 2);
    top->addWidget(options);
    top->addLayout(buildButtons(this, QStringLiteral("optOptions")));

    // "Company" is chosen, yet neither row takes a code until an option is clicked.
    m_scope[1]->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtAccount[0], cmdFind, txtClass[0], cmdClass})
        w->setEnabled(false);

    m_classCheck = new ui::LeaveCheck(txtClass[0], [this] { return txtClass_Validate(); }, {closeButton});
    // The button repeats the check made on leaving the box. The focus is put into the code box
    // first and moves on only when the check passes.
    connect(cmdClass, &QPushButton::clicked, this, [this] {
        txtClass[0]->setFocus();
        if (m_classCheck->run())
            txtClass[0]->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
}

void frmTransactionReport::clearClass()
{
    for (QLineEdit* box : txtClass)
        box->clear();
}

// Example: with a company code typed, a click on Class (option 2) makes company false, so both
// account boxes are emptied and disabled, and the class box is enabled and focused. Self-Pay
// (option 0) empties and disables both rows.
void frmTransactionReport::scopeChosen(int option)
{
    const bool company = option == 1, byClass = option == 2;
    txtAccount[0]->setEnabled(company);
    cmdFind->setEnabled(company);
    if (!company) {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
    }
    txtClass[0]->setEnabled(byClass);
    cmdClass->setEnabled(byClass);
    if (!byClass)
        clearClass();
    // The boxes are enabled before this point because a disabled widget does not take the focus.
    if (company)
        txtAccount[0]->setFocus(Qt::OtherFocusReason);
    else if (byClass)
        txtClass[0]->setFocus(Qt::OtherFocusReason);
}

bool frmTransactionReport::txtClass_Validate()
{
    // Under the other two scopes the class boxes play no part, so the check passes without a
    // look-up.
    if (!m_scope[2]->isChecked())
        return true;
    // This dialog words a business class it cannot find as an account code.
    return app::checkBusinessClassCode(txtClass[0], txtClass[1], QStringLiteral("Account Code does not exist..."));
}

void frmTransactionReport::print()
{
    // A shortcut may press OK with the focus still in the class box: its check runs first.
    if (focusWidget() == txtClass[0] && txtClass[0]->isEnabled() && !m_classCheck->run())
        return;
    RevenueTransactionChoices c;
    c.begin = dtpBeginningDate->date();
    c.end = dtpEndingDate->date();
    c.address = ModVELK::HospitalInfo.Address1;
    // Only option 0 sets the flag: with Company or Class chosen it stays false and reaches the
    // report as "N".
    c.selfPay = m_scope[0]->isChecked();
    c.companyCode = txtAccount[0]->text();
    c.companyName = txtAccount[1]->text();
    c.classCode = txtClass[0]->text();
    c.className = txtClass[1]->text();
    c.classSummary = chkClassSum->isChecked();
    // The lambda holds a copy of the choices and reads no widget when it runs.
    printReport([c] { return revenueTransactionReport(c); });
}

void registerRevenueTransactionCommands()
{
    app::commands::add(QStringLiteral("mnuTransaction"), [] { ui::form<frmTransactionReport>().showModal(); });
}

} // namespace accounts
