#pragma once
#include "platform/db/connection.h"
#include <QString>

namespace suite {

// The suite's components are handed only a connection string; they reach the database
// through the connection that the login component opened with that string. The login
// component enters its connection here while it is open.
void registerConnection(db::Connection* connection);
void unregisterConnection(db::Connection* connection);
// The open connection whose connection string is `connectionString`; null when none is.
db::Connection* connectionFor(const QString& connectionString);

} // namespace suite
