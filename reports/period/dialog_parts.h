#pragma once
#include "platform/ui/form.h"
#include "reports/period/month_date_catalogue.h"
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ui {
class TitleBanner;
}

// What the aging, month and date dialogs share in their look and their opening.
namespace period {

// The title banner, its two labels named as members 0 and 1 of `array` ("Label2").
ui::TitleBanner* titleBanner(ui::Form& form, const QString& array, QLabel* (&labels)[2]);

// The flat buttons "&OK    " and "&Cancel" as members 0 and 1 of `array`, right-aligned, one
// handler for both (by index); Cancel is the button Escape and the close box press.
QHBoxLayout* okCancelButtons(ui::Form& form, const QString& array, QPushButton* (&buttons)[2],
                             const std::function<void(int)>& click);

// OK of the month and date dialogs: hourglass on the dialog while the title's collectors are
// read, `prepare` picks the report, its statement runs and the report (and its subreport) opens;
// a title without a report prints nothing; then the dialog closes, the KTV export offer and the
// modal viewer. An error is told in a plain sentence with the server's text, the pointer is
// normal again and the dialog stays.
void printDayReport(ui::Form& dialog, const QString& reportType, const std::function<DayReport()>& prepare);

// The one instance of a dialog. While it is open (modeless beside the main window) for the same
// title, a modeless request brings it forward as it is, with what the clerk has typed. Any
// other request closes the open dialog first: a dialog left up for one report and raised for
// another would print the first one on OK (or start its batch run), and a modal request that
// only raised it would return at once, so that the second menu closing after it would close
// with the dialog still up. Then the title first (the dialog loads with it), the opener's
// settings, then shown.
template <class Dialog>
Dialog& presentDialog(const QString& title, const std::function<void(Dialog&)>& adjust, bool modal)
{
    auto& open = ui::form<Dialog>();
    if (open.isVisible()) {
        const bool sameReport = open.reportType().compare(title, Qt::CaseInsensitive) == 0;
        if ((sameReport && !modal) || !open.unload()) {
            open.raise();
            open.activateWindow();
            return open;
        }
    }
    auto& f = ui::form<Dialog>();
    f.setReportType(title);
    if (adjust)
        adjust(f);
    if (modal)
        f.showModal();
    else
        f.showModeless();
    return f;
}

} // namespace period
