#pragma once
#include "statements/statement_options.h"
#include <QString>
#include <functional>
#include <vector>

// Options 17 "HMO - Detailed" and 18 "PHIC Package": each leads through another routine of the
// statements before its report.
namespace statements {

// What option 17 hands the per-line bill breakdown before it shows it modally.
struct PerItemBreakdownRequest {
    QString AdmissionNumber, HospNumber, AccountNum, AccountName;
};

// The call points of the two routines these options run. The per-line breakdown window sets the
// first (it shows itself modally and returns when closed, saved or not); the summaries set the
// second (the mark for the PHIC-package file, then the complete tabular summary). An unset call
// point answers "This function is not available yet.": option 17 then still prints what the
// stored split gives, option 18 prints nothing.
std::function<void(const PerItemBreakdownRequest&)>& perItemBreakdown();
std::function<void(OptionRun&)>& phicPackageSummary();

// The 16 values of "\SOA_Detailed_HMO.rpt".
std::vector<db::Value> DetailedHMOValues(const StatementSource& s);

void addHMOPackageFormats(OptionTable& table);

} // namespace statements
