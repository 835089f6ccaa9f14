/*
 * Prints a one-month diagnosis report for one company account and runs the dialog that asks for
 * the month and the account. The code box is checked when the clerk leaves it, when the "..."
 * button is pressed and again when OK comes with the focus still in it. Once the check passes,
 * print copies the choices and hands printReport a builder, which turns them into the report's
 * file, values and caption.
 */
#include "reports/accounts/diagnosis_summary.h"
#include "app/code_lookups.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "controls/date_picker.h"
#include "platform/db/value.h"
#include "platform/ui/leave_check.h"
#include "platform/ui/window_catalog.h"
#include "platform/ui/workstation.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace {

const ui::CatalogEntry diagnosisSummaryEntry(QStringLiteral("frmSummaryOfPatientsDiagnosis"),
                                             [] { return std::make_unique<frmSummaryOfPatientsDiagnosis>(); });

// One text serves as window title, banner and report caption, so the three cannot drift apart.
const QString kDiagnosisTitle = QStringLiteral("Monthly Summary of Patients With Diagnosis");

} // namespace

MonthSpan monthOf(const QDate& day)
{
    // Stepping back by day minus one lands on the first: 17 March goes back 16 days to 1 March.
    const QDate first = day.addDays(1 - day.day());
    // The last day is found from the next month's first, so month lengths and leap years need no
    // table: 1 February 2024 gives 1 March, then 29 February.
    return {first, first.addMonths(1).addDays(-1)};
}

// A five-character code is tested whole, since left(6) returns what there is: "12345" is taken as
// typed, while "1234" is too short and goes to the search.
bool diagnosisCodeTakenAsTyped(const QString& code) { return code.size() > 4 && db::isNumeric(code.left(6)); }

app::DialogReport diagnosisSummaryReport(const QDate& month, const QString& account, const QString& address)
{
    const MonthSpan m = monthOf(month);
    app::DialogReport r;
    r.file = QStringLiteral("SummaryOfPatientWithDiagnosis.rpt");
    // The values carry no names, so their order is what tells them apart: first day, last day,
    // account, address. February 2024 goes out as "02/01/2024" and "02/29/2024".
    r.values = {db::Value(m.first.toString(QStringLiteral("MM/dd/yyyy"))), db::Value(m.last.toString(QStringLiteral("MM/dd/yyyy"))),
                db::Value(account.trimmed()), db::Value(address)};
    r.caption = kDiagnosisTitle;
    r.closesDialog = true;
    return r;
}

frmSummaryOfPatientsDiagnosis::frmSummaryOfPatientsDiagnosis()
    : ReportDialog(QStringLiteral("frmSummaryOfPatientsDiagnosis"),
                   // Escape does nothing here, and the month starts at today with no latest date.
                   FrameOptions{.keys = true, .titleFollowsReportType = false, .datesAtLogIn = false})
{
    setWindowTitle(kDiagnosisTitle);
    auto* top = new QVBoxLayout(this);
    top->addWidget(buildBanner(kDiagnosisTitle));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Account #:"), this), 0, 0);
    txtAccountCode = new QLineEdit(this);
    txtAccountCode->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 0));
    auto* cmdFind = new QPushButton(QStringLiteral("..."), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // In a Qt dialog an auto-default button can answer Enter pressed in another box; turning it
    // off keeps Enter from starting a search.
    cmdFind->setAutoDefault(false);
    txtAccountName = new QLineEdit(this);
    txtAccountName->setObjectName(ui::controlName(QStringLiteral("txtAccount"), 1));
    txtAccountName->setEnabled(false);
    grid->addWidget(txtAccountCode, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(txtAccountName, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Month:"), this), 2, 0);
    dtpReportDate = buildPicker(this, QStringLiteral("dtpReportDate"));
    // Only month and year are shown, but the date still holds a day. monthOf accepts whichever day
    // that is.
    dtpReportDate->setDisplayFormat(QStringLiteral("MM/yyyy"));
    // The frame's own picker pointer is set to this picker too, so both names mean one control.
    dtpBeginningDate = dtpReportDate;
    grid->addWidget(dtpReportDate, 2, 1);
    top->addLayout(grid);
    top->addLayout(buildButtons(this, QStringLiteral("cmdOptions")));
    // Moving to the close button skips the check, so a wrong code cannot hold the clerk in the
    // dialog.
    m_codeCheck = new ui::LeaveCheck(txtAccountCode, [this] { return txtAccount_Validate(); }, {closeButton});
    // The focus goes to the code box first, so the check starts from there whatever had the focus;
    // it moves on only if the code passes.
    connect(cmdFind, &QPushButton::clicked, this, [this] {
        txtAccountCode->setFocus();
        if (m_codeCheck->run())
            txtAccountCode->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
}

// True lets the focus leave the box; false also stops print.
bool frmSummaryOfPatientsDiagnosis::txtAccount_Validate()
{
    if (diagnosisCodeTakenAsTyped(txtAccountCode->text()))
        return true;
    if (app::searchAccountCode(app::CodeKind::Company, txtAccountCode, txtAccountName))
        return true;
    // The focus is put back here because the search may have been started from elsewhere.
    txtAccountCode->setFocus();
    return false;
}

void frmSummaryOfPatientsDiagnosis::print()
{
    // Alt+O leaves the code box without a leave of its own: its check runs first.
    if (focusWidget() == txtAccountCode && !m_codeCheck->run())
        return;
    // Month and account are copied before printReport, so the builder does not depend on the
    // controls afterwards.
    const QDate month = dtpReportDate->date();
    const QString account = txtAccountCode->text();
    printReport([=] { return diagnosisSummaryReport(month, account, ModVELK::HospitalInfo.Address1); });
}

void registerDiagnosisSummaryCommands()
{
    // The second report menu's item; the main window's item of the same caption opens the
    // aging dialog's diagnosis summary instead.
    app::commands::add(QStringLiteral("OpenSummaryOfPatientsDiagnosis"), [] { ui::form<frmSummaryOfPatientsDiagnosis>().showModal(); });
}

} // namespace accounts
