/*
 * Adds options 17 and 18 to the statement option table. Option 17 runs the per-item breakdown and
 * then loads its own report; option 18 hands the whole run to a summary routine. Both routines are
 * reached through replaceable functions held in static storage, so they can be set after the
 * options were added.
 */
#include "statements/hmo_package_options.h"
#include "app/commands.h"
#include "statements/summaries.h"
#include "platform/db/error.h"
#include "platform/ui/msgbox.h"
#include <stdexcept>

namespace statements {

std::function<void(const PerItemBreakdownRequest&)>& perItemBreakdown()
{
    // Returned by reference, so an assignment through the call replaces the stored function for
    // later callers. It starts empty.
    static std::function<void(const PerItemBreakdownRequest&)> opener;
    return opener;
}

std::function<void(OptionRun&)>& phicPackageSummary()
{
    // The tabular summary in its PHIC-package layout: the mark chooses the file and the
    // summary clears it.
    static std::function<void(OptionRun&)> routine = [](OptionRun& run) {
        PHICPackageMark = true;
        LoadSummaryColumns(run, true);
    };
    return routine;
}

// The order of the values is fixed. When companyText is filled, the admission account is sent as
// an empty string and not left out, so the later values keep their places.
std::vector<db::Value> DetailedHMOValues(const StatementSource& s)
{
    const StatementHeader& h = s.header;
    return {s.IDNum,
            s.hospitalAddress,
            h.PatientName,
            h.PatientAddress,
            s.companyText.isEmpty() ? h.AdmissionAccount : QString(),
            h.AdmissionCompany,
            s.HospNum,
            h.AdmissionDateText,
            h.DischargeDateText,
            h.RoomCode,
            h.AdmissionTimeText,
            h.DischargeTimeText,
            s.userName,
            s.PatientAge,
            s.tinNo,
            s.contactNo};
}

void addHMOPackageFormats(OptionTable& table)
{
    auto add = [&table](int option, std::function<void(OptionRun&)> load) {
        // emplace does not overwrite an existing entry, so a number registered twice is caught
        // here and the first loader is kept.
        if (!table.emplace(option, StatementOption{std::move(load)}).second)
            throw std::logic_error("statement option built twice");
    };
    add(17, [](OptionRun& run) {
        const StatementSource& s = run.source;
        if (const auto& open = perItemBreakdown())
            open({s.IDNum, s.HospNum, s.header.AdmissionAccount, s.header.AdmissionCompany});
        else
            ui::msgBox(QLatin1String(app::commands::notAvailableText), ui::Information,
                       QLatin1String(app::commands::notAvailableTitle));
        run.showGroupTree = false;
        run.reports->load(run.reportFolder + QStringLiteral("\\SOA_Detailed_HMO.rpt"), DetailedHMOValues(s));
    });
    add(18, [](OptionRun& run) {
        const auto& summary = phicPackageSummary();
        // The routine has a default, so this is reached only if an empty function was assigned.
        // Throwing stops the option before anything is loaded.
        if (!summary)
            throw db::Error(QLatin1String(app::commands::notAvailableText));
        summary(run);
    });
}

} // namespace statements
