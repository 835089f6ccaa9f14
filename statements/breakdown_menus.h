#pragma once
#include <QString>

// The statement window's two menus: the three summary formats and "HMO Allocation", whose
// items open the bill breakdown for the window's admission.
namespace statements {

class frmStatementOfAccountOptions;

void mnuFormat_Click(frmStatementOfAccountOptions& window, int item); // item 1 to 3
void mnuItemized_Click(frmStatementOfAccountOptions& window);
void mnuDepartmental_Click(frmStatementOfAccountOptions& window);

// Registers the five items' commands; called from the folder's registerCommands().
void registerBreakdownCommands();

} // namespace statements
