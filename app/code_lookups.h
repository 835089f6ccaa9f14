#pragma once

class QLineEdit;
class QString;

namespace app {

enum class CodeKind { Company, BusinessClass };

// The account code of a code box and its name box, through the billing component's search
// (exact code, beginning of a name, or the pick list): found fills both boxes with the entry's
// code and name; not found empties both and says "Account Code does not exist...". What a
// window takes as typed before searching (a numeric code, say) stays that window's own rule.
// `notFound` replaces that message where a dialog words it otherwise.
bool searchAccountCode(CodeKind kind, QLineEdit* code, QLineEdit* name, const QString& notFound = {});

// The leave check of a company code box in the report dialogs: a numeric code is taken as typed
// (the name box keeps what it holds); any other goes to the search above. Refused, the focus
// stays in the code box.
bool checkCompanyCode(QLineEdit* code, QLineEdit* name);

// The same for a business-class code box, which is always searched.
bool checkBusinessClassCode(QLineEdit* code, QLineEdit* name, const QString& notFound = {});

// An account code box left empty where the dialog offers "All": nothing to look up (the search
// would open the whole pick list and keep the clerk in the box until something was picked); the
// name box is emptied with it. False when the box holds a code, which the caller checks.
bool emptyCodeMeansAll(QLineEdit* code, QLineEdit* name);

// The signatory ("Certified by:") of a report dialog, a section head: found fills the code, the
// name and `title`; not found empties all three silently, and the focus stays in the code box.
// A signatory is never required: an empty box is no signatory, and is not looked up.
bool checkSignatory(QLineEdit* code, QLineEdit* name, QString& title);
bool checkSignatory(QLineEdit* code, QLineEdit* name);

} // namespace app
