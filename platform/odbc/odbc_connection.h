#pragma once
#include "platform/db/connection.h"
#include <QString>
#include <memory>
#include <vector>

namespace odbc {

// The shared connection to a hospital's own database server through the system's ODBC
// driver manager (unixODBC, or the ODBC of Windows). Statement texts go to the server
// unchanged; every result set of a statement is read into its own snapshot.
class OdbcConnection : public db::Connection {
public:
    // Connects with an ODBC connection string: "DSN=<name>;UID=<user>;PWD=<password>" or
    // "Driver={ODBC Driver 18 for SQL Server};Server=<host>;Database=<db>;UID=...;PWD=...".
    // The driver never prompts. A connection that cannot be made throws db::Error with the
    // driver's message (what the log-in dialog shows).
    explicit OdbcConnection(const QString& connectionString);
    ~OdbcConnection() override;

    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // The string the connection was opened with, password included: the billing and
    // patient-search components receive it and connect with it themselves.
    QString connectionString() const override;

protected:
    std::vector<db::Recordset> run(const QString& text) override;
    void runCommand(db::Command& command) override;
    void runBegin() override;
    void runCommit() override;
    void runRollback() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace odbc
