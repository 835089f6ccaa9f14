#pragma once
#include <QString>
#include <exception>

namespace app {

// How a database error reaches the clerk: `sentence` says in plain words what failed ("The
// charges could not be saved."), the server's own text follows as the detail, and both go to
// the log (talmeron.<folder>, the failed statement is logged by the connection itself). The
// box has the critical icon under `title` (the program's name when empty).
//
// Where a message text is fixed for a window ("There was an error in saving the data!"), pass
// it as the sentence: the server's reason is added beneath it.
void reportDatabaseError(const QString& sentence, const std::exception& error, const QString& title = {},
                         QStringView folder = u"app");

// The text of any error: a db::Error's description, else what().
QString errorText(const std::exception& error);

// The box's text: the sentence, a blank line, then the server's text (the sentence alone when
// the server gave none).
QString databaseErrorMessage(const QString& sentence, const std::exception& error);

} // namespace app
