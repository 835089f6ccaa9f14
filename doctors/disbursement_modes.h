#pragma once
#include <QString>
#include <vector>

// The eight modes of the disbursement window and how each presents it: which controls the
// opener shows, hides, disables, selects or re-captions before showing the window. One table,
// read by the openers and by the tests; anything a mode does not name keeps its design.
namespace doctors {

struct ModeSetting {
    enum What { Show, Hide, Disable, Select, Caption, HideCardAndCheckTabs };
    What what;
    QString control; // object name ("optReportOption_3"); empty for the tabs
    QString caption; // for Caption
};

struct DisbursementMode {
    int reportType;  // ReportType, 1 to 8
    QString command; // the main window's menu item that opens it
    bool modal;
    std::vector<ModeSetting> settings;
};

const std::vector<DisbursementMode>& disbursementModes();
// The mode of a ReportType; null for a number outside 1 to 8.
const DisbursementMode* disbursementMode(int reportType);

} // namespace doctors
