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

// What is wrong with how an ODBC connection string is written, in plain words; empty when
// nothing is.
QString connectionStringProblem(const QString& connectionString);

// The value of one key of an ODBC connection string ("SERVER", "UID", "PWD"), without regard
// to case; braces around a value are removed.
QString connectionStringValue(const QString& connectionString, const QString& key);

// The opener the log-in uses. The suite knows no server of its own: the program installs the
// one that opens the embedded or the ODBC connection (app/connection_choice.h), tests put their
// own database behind the dialog with it. Every failure is a db::Error whose description says
// in plain words what is wrong, for the log-in dialog to show.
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
