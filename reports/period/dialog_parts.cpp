/*
 * Builds the banner and button row that several dialogs share, and carries a chosen report from
 * its preparation to the viewer. The two builders fill label and button arrays owned by the
 * caller, so the dialog can reach the widgets by index afterwards. Printing goes strictly in
 * order: collectors, choice of report, statement, report, subreport, closing of the dialog,
 * viewer.
 */
#include "reports/period/dialog_parts.h"
#include "app/database_error.h"
#include "app/lookups.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/connection.h"
#include "platform/suite/current_user.h"
#include "platform/ui/title_banner.h"
#include "platform/ui/workstation.h"
#include "reports/period/report_frame.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace period {

ui::TitleBanner* titleBanner(ui::Form& form, const QString& array, QLabel* (&labels)[2])
{
    auto* banner = new ui::TitleBanner(QString(), &form);
    labels[0] = banner->title();
    labels[1] = banner->shadow();
    for (int i = 0; i < 2; ++i)
        labels[i]->setObjectName(ui::controlName(array, i));
    return banner;
}

QHBoxLayout* okCancelButtons(ui::Form& form, const QString& array, QPushButton* (&buttons)[2],
                             const std::function<void(int)>& click)
{
    const char* captions[2] = {"&OK    ", "&Cancel"};
    // The row has no parent yet: the caller has to place it in a layout of the form.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QPushButton(QLatin1String(captions[i]), &form);
        buttons[i]->setObjectName(ui::controlName(array, i));
        buttons[i]->setFlat(true);
        row->addWidget(buttons[i]);
        // Each connection holds its own copy of the handler and index, so the caller's function
        // object need not outlive this call. With the form as context, the connection ends when
        // the form is destroyed.
        QObject::connect(buttons[i], &QPushButton::clicked, &form, [click, i] { click(i); });
    }
    form.setCancelButton(buttons[1]);
    return row;
}

void printDayReport(ui::Form& dialog, const QString& reportType, const std::function<DayReport()>& prepare)
{
    try {
        DayReport report;
        QString path;
        {
            // The inner block ends the busy pointer before the viewer opens; an early return or an
            // exception ends it too.
            ui::BusyPointer busy(&dialog);
            if (titleNamesCollectors(reportType))
                ModVELK::LoadCollectors();
            // Called after the collectors are loaded, so that the choices it gathers can include
            // the fresh names.
            report = prepare();
            // A title the dialog holds no report for prints nothing.
            if (report.file.isEmpty())
                return;
            // A report with a statement reads what it has just summed for this user and day.
            if (!report.procedure.isEmpty())
                ModVELK::CurrentUser->SQLCONNECTION()->execute(report.procedure);
            path = ModVELK::ReportFile(report.file);
            ModVELK::LoadReport(path, report.values);
            if (!report.subreport.isEmpty())
                ModVELK::LoadSubreport(report.subreport, report.subreportValues);
        }
        // From here on only the locals path and report are used, so nothing depends on the state
        // of the closed dialog.
        dialog.unload();
        showLoadedReport(path, report.groupTree, report.caption);
    } catch (const std::exception& e) {
        app::reportDatabaseError(QStringLiteral("The report could not be prepared."), e, QString(), u"period");
    }
}

} // namespace period
