#include "statements/summary_format.h"
#include "app/report_output.h"
#include <QAction>
#include <QWidget>

namespace statements {

namespace {

QAction* formatItem(const QWidget* window, SummaryFormat format)
{
    if (!window)
        return nullptr;
    const char* names[] = {"mnuFormat1", "mnuFormat2", "mnuFormat3"};
    return window->findChild<QAction*>(QLatin1String(names[int(format)]));
}

} // namespace

SummaryFormat summaryFormat(const QWidget* statementWindow)
{
    for (SummaryFormat f : {SummaryFormat::Tabular, SummaryFormat::Block, SummaryFormat::Original})
        if (QAction* a = formatItem(statementWindow, f); a && a->isChecked())
            return f;
    return SummaryFormat::Block;
}

bool tabularSummary(const QWidget* statementWindow) { return summaryFormat(statementWindow) == SummaryFormat::Tabular; }

void setSummaryFormat(QWidget* statementWindow, SummaryFormat format)
{
    for (SummaryFormat f : {SummaryFormat::Tabular, SummaryFormat::Block, SummaryFormat::Original})
        if (QAction* a = formatItem(statementWindow, f))
            a->setChecked(f == format);
}

SummaryRoutines& summaryRoutines()
{
    static SummaryRoutines routines{
        {}, {}, [](const QString& caption) { ModVELK::ShowReport(false, caption, false, true); }};
    return routines;
}

} // namespace statements
