#pragma once
#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages for texts: GoogleTest prints a QString or a list of them as the
// text itself, one list entry to a line.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{";
    for (const QString& s : list)
        *os << "\n  \"" << s.toStdString() << "\"";
    *os << " }";
}
