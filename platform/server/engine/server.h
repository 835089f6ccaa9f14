#pragma once
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace server {

class Registry;

// The embedded database server: the databases its owner names (Setup) in one SQLite file,
// answering statement texts in the hospital server's dialect, with the stored procedures and
// functions of the registry. How names and values are stored: dialect.h.
//
// The file runs in WAL mode with synchronous=FULL: a transaction, whichever databases it
// writes, is in the file whole or not at all, also when the process dies half-way.
class Server {
public:
    // A schema file: its name (which orders the files) and its statements in the dialect.
    using SchemaFile = std::pair<QString, QString>;

    // How many translations (by the statement's shape) and prepared statements the server
    // keeps, the least recently used going first. The program's own statements and report
    // queries have about a thousand shapes (tests/app/statements_test.cpp counts them and checks
    // that they fit twice over), so a day's work across every window never prepares one again.
    static constexpr int kTranslationCacheSize = 8000;
    static constexpr int kStatementCacheSize = 4000;

    // What a server holds, handed in by its owner: the engine knows no database, schema file
    // nor procedure of its own.
    struct Setup {
        // The databases, spelled as the server spells them (a name written in another case is
        // read as these): each a name of letters, figures and "_", none twice.
        QStringList databases;
        // The one of them a name written without a database belongs to.
        QString defaultDatabase;
        std::vector<SchemaFile> schemaFiles;
        // Schema files an earlier version of the program applied and a later one renamed or took
        // out: a file that holds them is older, not newer (migrations.h).
        QStringList retiredFiles;
        // Adds the stored procedures and functions, before the schema (whose views may call them).
        std::function<void(Registry&)> installProcedures;
    };

    // Opens (creating when missing) the file, or an in-memory database for ":memory:", registers
    // the setup's procedures and brings the schema to the current version from its schema files.
    // Throws db::Error when it cannot, or when the setup names no database, a database twice or
    // a default it does not hold. The hospital's own database is opened by server::openOffice
    // (platform/server/procedures/office.h), which hands in all of it.
    static std::unique_ptr<Server> open(const QString& path, const Setup& setup);
    ~Server();

    QString path() const;

    // Runs one statement text of the dialect and returns every result set it produced, in
    // order. `timeoutSeconds` > 0 interrupts a statement that runs longer. `connectionId` names
    // the calling connection to the procedures (ProcContext::connectionId).
    std::vector<db::Recordset> execute(const QString& text, int timeoutSeconds = 0, const QString& connectionId = QString());
    // Runs a stored procedure as a command with parameters (output parameters filled in).
    void executeCommand(db::Command& command, int timeoutSeconds = 0, const QString& connectionId = QString());
    // Runs dialect SQL with `?` placeholders bound to `binds`, in whatever transaction and
    // time limit are current: the road of the procedures' own statements (ProcContext).
    // `changes` receives the number of rows the statements changed.
    std::vector<db::Recordset> run(const QString& text, const std::vector<db::Value>& binds, int* changes = nullptr);
    // Throws the time-out error when the current request's time is up, as a statement running
    // past it is interrupted: the road of a procedure's own long loops (ProcContext::checkTime).
    void checkTime();

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // The server's clock, behind GetDate() and the procedures' time stamps.
    void setClock(std::function<QDateTime()> clock);
    QDateTime now() const;

    // The work the requests have done, as their time limit sees it: one for each look at it
    // (SQLite's every thousand steps of a statement, the translation's every few thousand
    // tokens, a function's every few thousand characters, a procedure's checkTime), counted
    // since the server opened. Tests bound runaway work by it, never by a clock.
    quint64 workDone() const;
    // The clock the time limit reads (the steady clock unless set): a test hands one that moves
    // on at each look, so that a time-out comes after a counted amount of work.
    void setLimitClock(std::function<std::chrono::steady_clock::time_point()> clock);

    sqlite3* handle() const;
    Registry& registry();

    // The name SQLite stores a table of the dialect under ("Sales..tbOrder"): for the callers
    // that work on SQLite's own schema table (the demo's index rebuild).
    QString storedTableName(const QString& written) const;
    // The databases the server holds, as its setup spelled them, and the default one.
    const QStringList& databases() const;
    const QString& defaultDatabase() const;

    // The SQLite text a statement translates to (for the console and for tests).
    QString translate(const QString& text);
    // Translates each statement of the text and prepares it without running it; throws what
    // running it would raise at translation or preparation, or for a call of a procedure the
    // registry does not have. Definitions (CREATE, ALTER, DROP) are only translated.
    void check(const QString& text);

private:
    Server();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The client's connection to the embedded server.
class EmbeddedConnection : public db::Connection {
public:
    explicit EmbeddedConnection(std::shared_ptr<Server> server);
    QString connectionString() const override;
    Server& server() { return *m_server; }
    std::shared_ptr<Server> serverPtr() const { return m_server; }
    const QString& connectionId() const { return m_connectionId; }

protected:
    std::vector<db::Recordset> run(const QString& text) override;
    void runCommand(db::Command& command) override;
    void runBegin() override;
    void runCommit() override;
    void runRollback() override;

private:
    std::shared_ptr<Server> m_server;
    QString m_connectionId;
};

} // namespace server
