#pragma once
#include "platform/db/connection.h"
#include "platform/suite/connect.h"
#include <QString>
#include <memory>

// Which connection the log-in opens. The suite's log-in asks only for "a connection for this
// choice"; the program answers it here, where the embedded server and the ODBC road both are.
namespace app {

// Opens the connection the choice names: a database file of the embedded server (the per-user
// demo database is created with the demo hospital the first time it is chosen), or the
// hospital's server through ODBC. Every failure is a db::Error whose description says in plain
// words what is wrong, for the log-in dialog to show.
std::unique_ptr<db::Connection> openConnection(const suite::ServerChoice& choice);
// The ODBC road on its own. A string that is not written as NAME=value settings, or names no
// driver and no data source, is refused with suite::connectionStringProblem's words before the
// driver manager sees it.
std::unique_ptr<db::Connection> openOdbcConnection(const QString& connectionString);

// Makes openConnection the log-in's opener (suite::connectionOpener()).
void installConnectionChoice();

} // namespace app
