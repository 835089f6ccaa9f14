#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class QDateEdit;

namespace ui {
class Form;
}

// What OK does in every report dialog of the program, once the dialog knows which report it
// prints: the hourglass while the preparing statements run and the report loads, the dialog
// closed when it closes, the Excel export offer where it is made, then the modal viewer.
namespace app {

struct DialogSubreport {
    QString name;
    std::vector<db::Value> values;
};

// One report as a dialog prints it. An empty file: the dialog has nothing to print for its
// title, and nothing is shown (not even a report left over from an earlier run).
struct DialogReport {
    QString file;
    std::vector<QString> before; // statements sent first, for their effect only
    std::vector<db::Value> values;
    std::vector<DialogSubreport> subreports;
    QString caption;
    bool groupTree = false;
    bool closesDialog = false; // unloaded once the report is loaded, before the export offer
    bool offerExport = false;  // "Do you wish to export the report?" before the viewer
};

// Runs `prepare` (which may read what the report needs from the server) and prints what it
// returns. A failure of the server or the report engine is told in a plain sentence with the
// server's text, logged under `folder`; the pointer is normal again and no viewer opens.
// False on such a failure.
bool printDialogReport(ui::Form* dialog, const std::function<DialogReport()>& prepare, QStringView folder);

// A period that ends before it starts selects nothing, and its report would come out empty
// without a word: such a period is refused with a message and the focus on its start date.
// True when refused. Pickers out of sight or disabled are no period of this report.
bool refuseReversedPeriod(QDateEdit* start, QDateEdit* end);

} // namespace app
