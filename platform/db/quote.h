#pragma once
#include <QString>

namespace db {

// The one routine through which entered text goes into a statement: every apostrophe
// doubled, so that no text can end its quoted argument early. `quoted` adds the quotes.
QString escape(const QString& text);
QString quoted(const QString& text);

} // namespace db
