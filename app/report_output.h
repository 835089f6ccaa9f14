#pragma once
#include "platform/db/value.h"
#include <QString>
#include <memory>
#include <vector>

namespace report {
class Report;
}

// Report output: every report of the program is opened into the program's one report object,
// prepared, and then printed directly or shown in a viewer window. A command calls, back to
// back and with no window shown in between:
//
//   ModVELK::LoadReport(ModVELK::ReportFile("Verification.rpt"), {refNum, address});
//   ModVELK::LoadSubreport("Payments", {idNum});          // any number of these
//   ModVELK::ShowReport(false, "Charge Slip Verification", false, true);
//
// Errors (a missing file or subreport, a table location without ".", a parameter value of the
// wrong type, a failing statement) reach the caller's own error handling as db::Errors.
namespace ModVELK {

// The report file `name` of the report folder (ReportPath).
QString ReportFile(const QString& name);
// The report file `name` of the program's own folder (ProgramFolder), whatever the site.
QString ProgramReportFile(const QString& name);

// Opens the report file into the program's one report object, replacing (and first releasing)
// the one before: the heading texts (the hospital's name in capitals, its address in proper
// case), every table pointed at database "Billing" on the program's connection, and value i
// given to the report's (i+1)-th parameter field while both last (surplus values are ignored,
// surplus fields keep no value). A report that fails to open or prepare is not kept: the
// program has no report object afterwards.
void LoadReport(const QString& path, const std::vector<db::Value>& values);

// LoadReport for a report whose tables belong to `database`: the first heading text gets the
// hospital's name as stored (not in capitals) and the address heading is not set.
void OpenMainReportDB(const QString& path, const QString& database, const std::vector<db::Value>& values);

// Prepares one subreport of the report most recently loaded the same way (tables and
// parameters, no heading texts). Without a loaded report it raises an error.
void LoadSubreport(const QString& name, const std::vector<db::Value>& values);

// Prints the loaded report directly on the program's printer and releases it (no window), or
// shows it in a new viewer: the modal frmReportViewervbModal (returns when it closes) or the
// modeless frmReportViewer (returns at once). Without a loaded report it raises an error.
void ShowReport(bool ShowGroupTree, const QString& caption, bool DirectPrint, bool Modal);

// The program's report object; null when there is none. A viewer takes its own share of it
// when it loads, so it keeps showing its report after the program's object is replaced or
// released.
std::shared_ptr<report::Report> CurrentReport();

// Releases the program's report object (a viewer that unloads does this).
void ReleaseReport();

} // namespace ModVELK
