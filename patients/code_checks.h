#pragma once
#include <QString>

class QLineEdit;

// The leave checks of the registration windows' code boxes, one home for each. Both read and
// clear ModVELK::BrowseRequested, on every path. True accepts the leave.
namespace patients {

// The company account code: a code of more than four characters whose first six are digits is
// taken as typed; any other code (or a browse) goes through the billing component's company
// search, which fills `code` and `name`; an unknown code empties both and says "Account Code
// does not exist..."; an empty code empties the name.
bool CheckCompanyCode(QLineEdit* code, QLineEdit* name);

// A code of the code-search component's list `kind` (0 zip codes, 2 religions, 7
// nationalities): found or picked, the code box takes the code and `description` the
// religion, the nationality, or for a zip code "town, province"; not found refuses without a
// message; an empty code empties the description.
bool CheckListCode(QLineEdit* code, QLineEdit* description, long kind);

} // namespace patients
