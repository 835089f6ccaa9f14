#pragma once
#include "app/hospital_info.h"
#include "platform/db/value.h"
#include "platform/suite/billing.h"
#include "platform/suite/code_search.h"
#include "platform/suite/current_user.h"
#include "platform/suite/file_system.h"
#include "platform/suite/patient_search.h"
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

// Start-up, log-in and log-out, and the program-wide values every window reads. The values
// are set once during start-up and never changed afterwards.
namespace ModVELK {

// The suite's components, created at start-up and held until the program ends.
inline suite::clsCurrentUser* CurrentUser = nullptr; // its SQLCONNECTION is the program's one connection
inline suite::clsCodeSearch* CodeSearch = nullptr;
inline suite::clsPatientSearch* PatientSearch = nullptr;
inline suite::clsPatientClass* PatientClass = nullptr; // the patient search's PatientClass
inline suite::clsAdmission* Admission = nullptr;       // the patient search's Admission
inline suite::clsBilling* Billing = nullptr;
inline suite::FileSystemObject* FileSystem = nullptr;

inline QString EmployeeCode;
inline QString ConnectionString;
inline QString ReportPath;   // the program's folder, then "REPORTS_" and the site code
// Where the reports that every site shares from the program's own folder are read; empty: the
// folder the program runs from (tests point it at the source files).
inline QString ProgramFolder;
inline QString LogDate;      // the workstation's date and time when start-up began
inline QString LogAction;    // "LogIn (VELK):"
inline app::HospitalInfoRecord HospitalInfo;

// A "..." look-up button asks the code box's leave check to open its list even for an empty
// code. Every check that reads it clears it, on every path.
inline bool BrowseRequested = false;

// The generic list window's list code: its opener sets it before showing the window, and the
// window reads it at every activation and pick without changing it.
inline qint16 ListCode = 0;
// The two texts (columns 1 and 2 of the chosen row) the list window's pick for code 900 leaves.
inline std::pair<QString, QString> PickedValues;
// The one-character report code ("1" to "9") a caller stores just before showing the income
// dialog by period, which reads it when its OK is pressed; empty at start.
inline QString RepPeriodCode;

// The entry point: log-in, settings, components, the log-in row, the main window. Returns
// once the main window is shown, or at once when start-up ends (a cancelled log-in, a patient
// search that cannot connect, or an error, whose text was shown in a message box).
void Main();

// The next log-in sequence (the largest in use plus 1): Null on an empty table, Empty when
// the query gives no row.
db::Value GetNextLogSequence();

// The log-out, run when the main window unloads: unloads the patient's ledger when it is
// loaded, notes "Exit program;" in the activity log, and marks the log-in row as logged out.
// A failing step skips the ones after it.
void LogOut();

// The main window shown by start-up; null while none is.
QWidget* MainWindow();

// The report folder of a site: `programFolder`, the platform's separator, "REPORTS_", the code.
QString reportFolder(const QString& programFolder, const QString& siteCode);

// How start-up creates the components, by their program identifiers. Each creator may throw
// (a component that cannot be created ends start-up with the error's message).
struct ComponentFactory {
    std::function<std::unique_ptr<suite::clsCurrentUser>()> currentUser;     // "Quorin_User.clsCurrentUser"
    std::function<std::unique_ptr<suite::clsCodeSearch>()> codeSearch;       // "Tavrin.clsCodeSearch"
    std::function<std::unique_ptr<suite::clsPatientSearch>()> patientSearch; // "Kelbo.clsPatientSearch"
    std::function<std::unique_ptr<suite::clsBilling>()> billing;             // "prjWendal.clsBilling"
    std::function<std::unique_ptr<suite::FileSystemObject>()> fileSystem;    // "Scripting.FileSystemObject"
};
// The factory in use; tests replace single creators.
ComponentFactory& componentFactory();
ComponentFactory defaultComponentFactory();

// The activity log's "append a remark to the user's open log-in row" (the shared patient
// list's Update_LogFile), which the log-out calls with the employee code and "Exit program;".
// The patient list installs it; until then the log-out has no remark to add.
inline std::function<void(const QString& employeeCode, const QString& remarks)> UpdateLogFile;

// Forgets every value and releases the components (and with them the connection): the state
// before start-up. For tests, which run start-up many times in one process.
void reset();

} // namespace ModVELK
