#pragma once

namespace companies {
// Registers the openers of the transmittal windows in the program's command table.
void registerCommands();
// The company statements, agings, date-range reports and the company file (called by it).
void registerCompanyReportCommands();
} // namespace companies
