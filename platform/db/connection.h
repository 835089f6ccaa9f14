#pragma once
#include "platform/db/recordset.h"
#include "platform/db/trace.h"
#include "platform/db/value.h"
#include <QString>
#include <memory>
#include <vector>

namespace db {

// A parameter of the command object: the three generators of new patient numbers call a
// procedure with one output parameter and read its value back.
enum class DataType { VarChar = 200, Integer = 3, Double = 5, Currency = 6, Date = 7 };
enum class ParameterDirection { Input = 1, Output = 2, InputOutput = 3, ReturnValue = 4 };
enum class CommandType { Text = 1, Table = 2, StoredProcedure = 4, Unknown = 8 };

struct Parameter {
    QString name;
    DataType type = DataType::VarChar;
    ParameterDirection direction = ParameterDirection::Input;
    int size = 0;
    Value value;
};

class Connection;

class Command {
public:
    void setActiveConnection(Connection* c) { m_connection = c; }
    Connection* activeConnection() const { return m_connection; }
    CommandType commandType = CommandType::Text;
    QString commandText;
    std::vector<Parameter> parameters;
    // Runs the command; output parameters hold their values afterwards.
    void execute();

private:
    Connection* m_connection = nullptr;
};

// The one shared connection of the program. Two implementations: the embedded hospital
// server (platform/server) and a hospital's own server over ODBC (platform/odbc). Every
// statement text is recorded in the trace, failed ones too. Errors are thrown as db::Error.
class Connection {
public:
    virtual ~Connection();

    // Sends the text. Returns the first result set it produced (closed when there was none).
    Recordset execute(const QString& text);
    // Sends the text and returns every result set it produced, in order (none for a write):
    // a batch or procedure that answers with several sets is read set by set.
    std::vector<Recordset> executeAll(const QString& text);
    // Opens a client-side snapshot of the text's first result set.
    Recordset open(const QString& text, CursorType cursor = CursorType::Dynamic, LockType lock = LockType::Optimistic);
    void executeCommand(Command& command);

    // One transaction at a time: a second begin is an error, as is a commit or rollback
    // without a begin.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_inTransaction; }

    // Seconds; 0 waits without limit. A statement that runs longer fails with a time-out error.
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }

    virtual QString connectionString() const = 0;
    Trace& trace() { return m_trace; }

protected:
    // Implementations run one statement text and return all result sets it produced.
    virtual std::vector<Recordset> run(const QString& text) = 0;
    virtual void runCommand(Command& command) = 0;
    virtual void runBegin() = 0;
    virtual void runCommit() = 0;
    virtual void runRollback() = 0;

private:
    template <typename F> auto traced(const QString& text, F&& f) -> decltype(f());
    Trace m_trace;
    int m_commandTimeout = 30;
    bool m_inTransaction = false;
};

} // namespace db
