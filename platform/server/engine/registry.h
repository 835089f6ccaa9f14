#pragma once
#include "platform/db/recordset.h"
#include "platform/db/value.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace server {

class Server;

// What a stored procedure's or function's body gets: SQL in the server's own dialect (the
// same texts the client sends, "Sales..tbOrder" and all), with `?` placeholders bound
// to values, run on the same database and inside the caller's transaction when there is one.
class ProcContext {
public:
    explicit ProcContext(Server& s, QString connectionId = QString())
        : m_server(s), m_connectionId(std::move(connectionId)) {}
    db::Recordset query(const QString& sql, const std::vector<db::Value>& binds = {});
    // A single value: the first field of the first row, Null when there is no row.
    db::Value scalar(const QString& sql, const std::vector<db::Value>& binds = {});
    // Returns the number of rows changed.
    int exec(const QString& sql, const std::vector<db::Value>& binds = {});
    QDateTime now() const;
    // Throws the time-out error when the request's time is up: a body that loops long between
    // its statements calls it, as its statements are interrupted.
    void checkTime();
    Server& server() { return m_server; }
    // The workstation connection whose statement runs this body: different for every
    // connection, also across the processes sharing one database file, and empty for the
    // server's own callers (tools, the demo). A work table a run empties and refills is kept
    // under it, so one workstation's run never clears or mixes another's rows.
    const QString& connectionId() const { return m_connectionId; }

private:
    Server& m_server;
    QString m_connectionId;
};

// One call of a procedure: its positional arguments (omitted trailing ones already replaced
// by the declared defaults), the result sets it returns and its output parameter.
struct ProcCall {
    ProcContext& ctx;
    std::vector<db::Value> args;
    std::vector<db::Recordset> results;
    db::Value output;

    const db::Value& arg(size_t i) const;          // Empty beyond the declared parameters
    QString text(size_t i) const;                  // the argument as text, Null and Empty as ""
    QString trimmed(size_t i) const { return text(i).trimmed(); }
};

struct ProcParam {
    QString name;             // "@HospNum"
    db::Value defaultValue;   // taken when the caller omits the argument
    bool output = false;
};

using ProcBody = std::function<void(ProcCall&)>;
using FunctionBody = std::function<db::Value(ProcContext&, const std::vector<db::Value>&)>;

// Procedures and scalar functions by database and name, both without regard to case.
class Registry {
public:
    // A name registered twice (without regard to case) is an error: the second body would
    // silently replace the first, so the server refuses to start instead.
    void addProcedure(const QString& database, const QString& name, std::vector<ProcParam> params, ProcBody body);
    void addFunction(const QString& database, const QString& name, int argCount, FunctionBody body);

    struct Procedure {
        QString database, name;
        std::vector<ProcParam> params;
        ProcBody body;
    };
    struct Function {
        QString database, name;
        int argCount; // -1: any number
        FunctionBody body;
    };
    const Procedure* procedure(const QString& database, const QString& name) const;
    const Function* function(const QString& database, const QString& name) const;
    std::vector<const Function*> functions() const;

private:
    friend class Server;
    // A database as the server spells it (the name given, for one it does not hold).
    QString spelled(const QString& database) const;
    QStringList m_databases; // the server's, set before any procedure is added

    // Deques keep the entries where they are, so pointers handed out stay valid.
    std::deque<Procedure> m_procs;
    std::deque<Function> m_funcs;
    QHash<QString, size_t> m_procIndex, m_funcIndex; // "database.name" in lower case
};

// Reading a procedure's arguments. Every procs_*.cpp uses these instead of its own.

// Parameters that all default to '' (what an omitted argument of the client's texts is).
std::vector<ProcParam> textParams(std::initializer_list<const char*> names);
// A date argument as the workstations send it ("12/12/2026 9:00:00 AM", "mm/dd/yyyy"): Null
// for an empty text, a db::Error naming the procedure and the value's position for a text that
// is not a date, since a wrong date stored silently is worse than a refused line.
db::Value dateArgument(const ProcCall& call, size_t slot, const char* procedure);
// A number argument: empty reads as 0, as the hospital server converts '' to a number;
// anything else must be numeric. `money` gives a Currency, otherwise a Double.
db::Value numberArgument(const ProcCall& call, size_t slot, const char* procedure, bool money);
// An amount the ledger stores (a line, a payment, a voucher, a note): empty reads as 0, and
// anything that is not whole centavos within db::Currency's ledger bound (999,999,999.99 either
// way) is refused, naming the procedure and the value's position. Every money writer reads its
// amounts through here, so that no line or sum of lines goes beyond what money holds.
db::Value moneyArgument(const ProcCall& call, size_t slot, const char* procedure);
// An amount read back from a row: NULL (a sum of no rows, a row an outer join did not find)
// and Empty count as nothing.
db::Currency storedMoney(const db::Value& v);
// A flag argument, as a check box is sent: 0 or 1 and nothing else (not even empty), since a
// right or switch stored from a wrong value would pass unnoticed.
db::Value bitArgument(const ProcCall& call, size_t slot, const char* procedure);
// The imaging centre a commission procedure is asked for by its place in the run's list: 1 XR,
// 2 US, 3 CT; any other value is refused.
QString imagingCentreArgument(const ProcCall& call, size_t slot, const char* procedure);

} // namespace server
