/*
 * Doubles apostrophes in a copy of the text, so quoted() turns it's into 'it''s'.
 */
#include "platform/db/quote.h"

namespace db {

QString escape(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString quoted(const QString& text) { return QLatin1Char('\'') + escape(text) + QLatin1Char('\''); }

} // namespace db
