/*
 * Opens the bill breakdown that belongs to the clicked menu item, or passes the chosen summary
 * format on. The breakdown handlers fill a breakdown form from the statement window through
 * openBreakdown and show it modally, so their code goes on only after that form closes.
 * Registration ties command names to the handlers through onWindow, which looks up the loaded
 * window at click time. It also installs the callback behind perItemBreakdown(), which fills the
 * same per-item form from a request instead of a window.
 */
#include "statements/breakdown_menus.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "platform/ui/msgbox.h"
#include "statements/bill_breakdown.h"
#include "statements/hmo_package_options.h"
#include "statements/statement_of_account.h"
#include "statements/summary_format.h"

namespace statements {

namespace {

// Removes leading white space only: "  ABC " becomes "ABC ". A text of blanks alone ends up empty,
// because the size test stops the scan before at() could read past the end.
void trimLeft(QString& s)
{
    int i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    s.remove(0, i);
}

// The breakdown always splits the admission's own account, whatever company the combo shows.
void openBreakdown(frmSOABreakDown& breakdown, const frmStatementOfAccountOptions& window)
{
    breakdown.AdmissionNumber = window.AdmissionNumber;
    breakdown.HospNumber = window.HospNum;
    breakdown.AccountNum = window.Header.AdmissionAccount.trimmed();
    QString name = window.Header.AdmissionCompany;
    trimLeft(name);
    breakdown.AccountName = name;
    breakdown.showModal();
}

void notAvailable()
{
    ui::msgBox(QLatin1String(app::commands::notAvailableText), ui::Information, QLatin1String(app::commands::notAvailableTitle));
}

// Does nothing when no statement window is loaded. The handler is a plain function pointer, so a
// lambda passed here cannot capture anything.
void onWindow(void (*handler)(frmStatementOfAccountOptions&))
{
    if (auto* w = ui::loadedForm<frmStatementOfAccountOptions>())
        handler(*w);
}

} // namespace

// Menu items count from 1 and the formats from 0, so item 3 becomes SummaryFormat(2).
void mnuFormat_Click(frmStatementOfAccountOptions& window, int item)
{
    setSummaryFormat(&window, SummaryFormat(item - 1));
}

void mnuItemized_Click(frmStatementOfAccountOptions& window)
{
    openBreakdown(ui::form<frmSOABreakdownPerItem>(), window);
}

void mnuDepartmental_Click(frmStatementOfAccountOptions& window)
{
    const bool tarq = ModVELK::HospitalInfo.ClientName.trimmed() == QLatin1String("TARQ");
    if (!tarq) {
        openBreakdown(ui::form<frmSOABreakDownPartition>(), window);
        return;
    }
    openBreakdown(ui::form<frmSOABreakDownPartitionVer2>(), window);
    // Whichever button closed the breakdown, the summarized statements follow.
    const SummaryRoutines& r = summaryRoutines();
    // Both routines are tested before either is called, so a missing one brings the notice instead
    // of a summary that stops halfway. The breakdown has already been shown and closed by then.
    if (!r.LoadSummaryColumns || !r.LoadSummaryHMO2) {
        notAvailable();
        return;
    }
    r.LoadSummaryColumns(&window, true);
    r.ShowSummary(QStringLiteral("Summarized Statement Of Accounts"));
    r.LoadSummaryHMO2(&window, true);
}

void registerBreakdownCommands()
{
    const QString prefix = QStringLiteral("frmStatementOfAccountOptions.");
    app::commands::add(prefix + QStringLiteral("mnuFormat1"), [] { onWindow([](frmStatementOfAccountOptions& w) { mnuFormat_Click(w, 1); }); });
    app::commands::add(prefix + QStringLiteral("mnuFormat2"), [] { onWindow([](frmStatementOfAccountOptions& w) { mnuFormat_Click(w, 2); }); });
    app::commands::add(prefix + QStringLiteral("mnuFormat3"), [] { onWindow([](frmStatementOfAccountOptions& w) { mnuFormat_Click(w, 3); }); });
    app::commands::add(prefix + QStringLiteral("mnuItemized"), [] { onWindow(mnuItemized_Click); });
    app::commands::add(prefix + QStringLiteral("mnuDepartmental"), [] { onWindow(mnuDepartmental_Click); });
    // "HMO - Detailed" splits the bill line by line in the per-item window before it prints.
    perItemBreakdown() = [](const PerItemBreakdownRequest& r) {
        auto& breakdown = ui::form<frmSOABreakdownPerItem>();
        breakdown.AdmissionNumber = r.AdmissionNumber;
        breakdown.HospNumber = r.HospNumber;
        breakdown.AccountNum = r.AccountNum.trimmed();
        QString name = r.AccountName;
        trimLeft(name);
        breakdown.AccountName = name;
        breakdown.showModal();
    };
}

} // namespace statements
