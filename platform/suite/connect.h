#pragma once
#include "platform/db/connection.h"
#include <QString>
#include <functional>
#include <memory>

namespace suite {

// Where the log-in connects: a database file of the embedded server, or the hospital's own
// server through an ODBC connection string.
struct ServerChoice {
    enum class Kind { Embedded, Odbc };
    Kind kind = Kind::Embedded;
    QString databaseFile;
    QString odbcConnectionString;
};

// The per-user demo database: created with the demo hospital the first time it is chosen.
QString defaultDatabaseFile();

// Opens the connection the choice names. Every failure is a db::Error whose description says
// in plain words what is wrong, for the log-in dialog to show.
std::unique_ptr<db::Connection> openConnection(const ServerChoice& choice);
// The ODBC road on its own (an error when the program was built without ODBC). A string that
// is not written as NAME=value settings, or names no driver and no data source, is refused
// with connectionStringProblem's words before the driver manager sees it.
std::unique_ptr<db::Connection> openOdbcConnection(const QString& connectionString);
// What is wrong with how an ODBC connection string is written, in plain words; empty when
// nothing is.
QString connectionStringProblem(const QString& connectionString);

// The value of one key of an ODBC connection string ("SERVER", "UID", "PWD"), without regard
// to case; braces around a value are removed.
QString connectionStringValue(const QString& connectionString, const QString& key);

// The opener the log-in uses; tests put their own database behind the dialog with it.
using ConnectionOpener = std::function<std::unique_ptr<db::Connection>(const ServerChoice&)>;
ConnectionOpener& connectionOpener();

// Installs an opener for as long as it lives.
class ScopedConnectionOpener {
public:
    explicit ScopedConnectionOpener(ConnectionOpener opener);
    ~ScopedConnectionOpener();
    ScopedConnectionOpener(const ScopedConnectionOpener&) = delete;
    ScopedConnectionOpener& operator=(const ScopedConnectionOpener&) = delete;

private:
    ConnectionOpener m_previous;
};

} // namespace suite
