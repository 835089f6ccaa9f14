/*
 * Supplies the log-in's default database path, two readers of ODBC connection strings and the
 * replaceable function that opens a connection. connectionStringProblem walks a string setting by
 * setting and stops at the first mistake with a message; connectionStringValue walks it more
 * leniently to fetch one value. The opener sits in a single static that connectionOpener() hands
 * out by reference, so an assignment through it changes what later callers get.
 * ScopedConnectionOpener swaps that static and puts the former one back when it ends, so nested
 * ones must end in reverse order of creation.
 */
#include "platform/suite/connect.h"
#include <QStandardPaths>

namespace suite {

QString defaultDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/demo.sqlite");
}

QString connectionStringProblem(const QString& connectionString)
{
    const QString s = connectionString.trimmed();
    if (s.isEmpty())
        return QStringLiteral("Please give the connection string of the hospital's server.");
    const QString lead = QStringLiteral("The connection string is not written correctly: ");
    bool namesServer = false;
    int i = 0;
    while (i < s.size()) {
        int end = s.indexOf(QLatin1Char(';'), i);
        if (end < 0)
            end = s.size();
        const int eq = s.indexOf(QLatin1Char('='), i);
        // An "=" beyond end belongs to a later setting. In "DSN=x;foo;UID=u" the piece "foo" is
        // refused, while a blank piece, as between ";;", is skipped.
        if (eq < 0 || eq > end) {
            const QString part = s.mid(i, end - i).trimmed();
            if (!part.isEmpty())
                return lead + QStringLiteral("\"%1\" is not a setting. Each setting is written NAME=value, and settings "
                                             "are separated by \";\".")
                                  .arg(part);
            i = end + 1;
            continue;
        }
        const QString name = s.mid(i, eq - i).trimmed();
        if (name.isEmpty())
            return lead + QStringLiteral("a setting has a value but no name before its \"=\".");
        int j = eq + 1;
        while (j < s.size() && s[j].isSpace())
            ++j;
        QString value;
        if (j < s.size() && s[j] == QLatin1Char('{')) {
            // A value in braces may hold ";" and "=", and "}}" stands for one "}".
            int k = j + 1;
            // For "{a}}b}" the search steps over the pair at 2 and 3 and stops at 5. The value
            // keeps its doubled brace, which does no harm because it is only tested for being
            // blank.
            for (;;) {
                k = s.indexOf(QLatin1Char('}'), k);
                if (k < 0)
                    return lead + QStringLiteral("the value of %1 opens with \"{\" but is never closed with \"}\".")
                                      .arg(name.toUpper());
                if (k + 1 < s.size() && s[k + 1] == QLatin1Char('}')) {
                    k += 2;
                    continue;
                }
                break;
            }
            value = s.mid(j + 1, k - j - 1);
            // The first end may be a ";" inside the braces, so the end of the setting is looked
            // for again behind the closing one.
            end = s.indexOf(QLatin1Char(';'), k + 1);
            if (end < 0)
                end = s.size();
            const QString rest = s.mid(k + 1, end - k - 1).trimmed();
            if (!rest.isEmpty())
                return lead + QStringLiteral("the value of %1 goes on after its closing \"}\" (\"%2\").")
                                  .arg(name.toUpper(), rest);
        } else {
            value = s.mid(j, end - j).trimmed();
        }
        // The name alone is not enough: "DSN=;" has a blank value and names no server.
        for (const char* key : {"DRIVER", "DSN", "FILEDSN"})
            if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty())
                namesServer = true;
        i = end + 1;
    }
    if (!namesServer)
        return lead + QStringLiteral("it names neither an ODBC driver (DRIVER={...}) nor a data source (DSN=...), so it "
                                     "does not say how to reach the server.");
    return QString();
}

QString connectionStringValue(const QString& connectionString, const QString& key)
{
    // key=value pairs separated by ";", a value may be wrapped in braces (and then hold ";").
    const QString s = connectionString;
    int i = 0;
    while (i < s.size()) {
        const int eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString name = s.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < s.size() && s[j].isSpace())
            ++j;
        QString value;
        if (j < s.size() && s[j] == QLatin1Char('{')) {
            const int close = s.indexOf(QLatin1Char('}'), j + 1);
            // Without a closing brace the value runs to the end of the string, and the walk ends
            // there too.
            value = close < 0 ? s.mid(j + 1) : s.mid(j + 1, close - j - 1);
            j = close < 0 ? s.size() : close + 1;
            const int semi = s.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? s.size() : semi + 1;
        } else {
            const int semi = s.indexOf(QLatin1Char(';'), j);
            value = (semi < 0 ? s.mid(j) : s.mid(j, semi - j)).trimmed();
            i = semi < 0 ? s.size() : semi + 1;
        }
        // The first setting of this name decides, even with an empty value; a later duplicate is
        // not looked at.
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

ConnectionOpener& connectionOpener()
{
    // Built at the first call, so it is ready whenever another static's initialiser asks for it.
    // It starts empty, and a caller must test it before calling it.
    static ConnectionOpener opener;
    return opener;
}

// The former opener is copied in the initialiser, before the body overwrites the shared one;
// afterwards there would be nothing left to restore.
ScopedConnectionOpener::ScopedConnectionOpener(ConnectionOpener opener) : m_previous(connectionOpener())
{
    connectionOpener() = std::move(opener);
}

ScopedConnectionOpener::~ScopedConnectionOpener() { connectionOpener() = std::move(m_previous); }

} // namespace suite
