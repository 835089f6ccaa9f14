/*
 * Carries a report dialog's print from preparation to viewer, and checks a pair of date pickers.
 * printDialogReport lets the dialog's callback describe the report, sends the statements, loads
 * the report and its subreports, and only then closes the dialog, offers the export and shows the
 * viewer. A standard exception at any of these steps releases the report and is told to the user.
 */
#include "app/dialog_report.h"
#include "app/database_error.h"
#include "app/direct_prints.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/connection.h"
#include "platform/suite/current_user.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QDateEdit>

namespace app {

// True means that nothing failed, not that something was printed: an empty file name gives true as
// well.
bool printDialogReport(ui::Form* dialog, const std::function<DialogReport()>& prepare, QStringView folder)
{
    try {
        DialogReport report;
        QString path;
        {
            // The inner block restores the pointer before any question or viewer appears, and on
            // the early return too.
            ui::BusyPointer busy(dialog);
            report = prepare();
            if (report.file.isEmpty())
                return true;
            // Outside any transaction: a preparing procedure keeps its own.
            for (const QString& statement : report.before)
                ModVELK::CurrentUser->SQLCONNECTION()->execute(statement);
            path = ModVELK::ReportFile(report.file);
            ModVELK::LoadReport(path, report.values);
            for (const DialogSubreport& sub : report.subreports)
                ModVELK::LoadSubreport(sub.name, sub.values);
        }
        // Everything is loaded by now, so an earlier failure leaves the dialog open for another
        // try.
        if (report.closesDialog && dialog)
            dialog->unload();
        // The answer is not looked at: the viewer follows whether the user exports or declines.
        if (report.offerExport)
            OfferReportExport(path, ExportQuestion::Report);
        ModVELK::ShowReport(report.groupTree, report.caption, false, true);
        return true;
    } catch (const std::exception& e) {
        // A report half loaded must not reach a viewer later on.
        ModVELK::ReleaseReport();
        reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), folder);
    }
    return false;
}

bool refuseReversedPeriod(QDateEdit* start, QDateEdit* end)
{
    if (!start || !end)
        return false;
    // isVisibleTo asks whether a picker would show if its window did, so a window not yet on
    // screen does not count as a hidden picker.
    const QWidget* window = start->window();
    for (const QDateEdit* picker : {start, end})
        if (!picker->isVisibleTo(window) || !picker->isEnabled())
            return false;
    // Equal dates pass, as a period of one day.
    if (start->date() <= end->date())
        return false;
    ui::msgBox(QStringLiteral("Start Date should not be greater than End date."), ui::Exclamation);
    start->setFocus();
    return true;
}

} // namespace app
