#include "app/modar.h"

namespace ModAR {

QString ProperCase(const QString& text)
{
    QString out = text;
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QChar before = text[i - 1];
        const bool wordStart = before == QLatin1Char(',') || before == QLatin1Char('-') || before == QLatin1Char(' ');
        out[i] = wordStart ? text[i].toUpper() : text[i].toLower();
    }
    return out;
}

} // namespace ModAR
