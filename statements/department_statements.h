#pragma once
#include "statements/statement_values.h"
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The statements of the complete account arranged by department, the items of the pop-up
// "SOA By Dept" under the button "Sorted by Department ... F7". Each runs outside the printing
// frame: it reads what it needs itself and always opens the modal viewer.
namespace statements {

class frmStatementOfAccountOptions;

enum class DepartmentStatement { Quillon, Specific, ORDate, ExecutivePlan };

struct DepartmentFormat {
    DepartmentStatement which;
    const char* command;      // the pop-up item's name
    const char* inPatient;
    const char* outPatient;
    const char* inPatientNoPY; // "With Personal Payment" cleared; null when the item ignores the box
    const char* outPatientNoPY;
    const char* caption;      // the viewer's caption (the specific department adds its description)
    bool groupTree;
};
const DepartmentFormat& departmentFormat(DepartmentStatement which);
QString departmentFile(const DepartmentFormat& f, const QString& idnum, bool withPersonalPayment);

// The patient's age as the department statements read it: the admission's, or for a visit the
// master file's; empty when there is no row or the age is null or 0.
QString LookedUpAge(db::Connection& c, const QString& idnum, const QString& hospNum);

// The value lists. The age is always the one looked up, so a window that has not printed yet
// sends the patient's age as well.
std::vector<db::Value> QuillonValues(const StatementSource& s, const QString& lookedUpAge);       // 31
std::vector<db::Value> ORDateValues(const StatementSource& s, const QString& lookedUpAge);        // 30
std::vector<db::Value> SpecificDeptValues(const StatementSource& s, const QString& departmentCode, const QString& startDate,
                                          const QString& endDate, const QString& lookedUpAge);  // 32
std::vector<db::Value> ExecutivePlanValues(const StatementSource& s);                            // 21

inline constexpr const char* kNoDepartmentText = "Please select a Department to View / Print.";

// The four items, run on the statement window.
void mnuQuillon_Click(frmStatementOfAccountOptions& f);
void mnuSOAByDeptSpecific_Click(frmStatementOfAccountOptions& f);
void mnuORDate_Click(frmStatementOfAccountOptions& f);
void mnuSOAByDeptPackage_Click(frmStatementOfAccountOptions& f);

// The pop-up and its items in the program's command table (statements::registerCommands).
void registerDepartmentCommands();

} // namespace statements
