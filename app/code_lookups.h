#pragma once

class QLineEdit;

namespace app {

enum class CodeKind { Company, BusinessClass };

// The account code of a code box and its name box, through the billing component's search
// (exact code, beginning of a name, or the pick list): found fills both boxes with the entry's
// code and name; not found empties both and says "Account Code does not exist...". What a
// window takes as typed before searching (a numeric code, say) stays that window's own rule.
bool searchAccountCode(CodeKind kind, QLineEdit* code, QLineEdit* name);

// The leave check of a company code box in the report dialogs: a numeric code is taken as typed
// (the name box keeps what it holds); any other goes to the search above. Refused, the focus
// stays in the code box.
bool checkCompanyCode(QLineEdit* code, QLineEdit* name);

// The same for a business-class code box, which is always searched.
bool checkBusinessClassCode(QLineEdit* code, QLineEdit* name);

} // namespace app
