/*
 * Keeps the procedures and functions written in C++ that the server can call by database and name,
 * reads their arguments, and gives their bodies a way to run SQL. Entries sit in deques, with
 * hashes from a lower-case key to a position, and both are filled together by the add methods. The
 * argument readers start from the trimmed text of a slot and either return a typed value or throw
 * an error naming the procedure and the position. ProcContext passes its work to the server and
 * reduces the result sets to what the caller asked for.
 */
#include "platform/db/error.h"
#include "platform/server/engine/dialect.h"
#include "platform/server/engine/functions.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <optional>

namespace server {

namespace {

// "Sales" and "GetOrder" give "sales.getorder", so adding and looking up agree whatever the
// capitals.
QString key(const QString& database, const QString& name) { return database.toLower() + QLatin1Char('.') + name.toLower(); }

const db::Value& emptyValue()
{
    // Static because ProcCall::arg returns a reference, which has to outlive the call.
    static const db::Value v;
    return v;
}

} // namespace

// ---- Registry -----------------------------------------------------------------------------

QString Registry::spelled(const QString& database) const
{
    for (const QString& n : m_databases)
        if (database.compare(n, Qt::CaseInsensitive) == 0)
            return n;
    // An unknown database is not refused here; the entry keeps the name it was given.
    return database;
}

void Registry::addProcedure(const QString& database, const QString& name, std::vector<ProcParam> params, ProcBody body)
{
    const QString k = key(database, name);
    Procedure p{spelled(database), name, std::move(params), std::move(body)};
    // named as it was first registered
    if (const auto it = m_procIndex.constFind(k); it != m_procIndex.cend())
        throw db::Error(QStringLiteral("The procedure %1..%2 is registered twice.").arg(m_procs[*it].database, name));
    // The size is read before the push, so it is the position the new entry is about to take: 0
    // for the first. Turning the two lines round would make each key point one entry too far. A
    // duplicate has thrown by now, leaving both containers unchanged.
    m_procIndex.insert(k, m_procs.size());
    m_procs.push_back(std::move(p));
}

void Registry::addFunction(const QString& database, const QString& name, int argCount, FunctionBody body)
{
    const QString k = key(database, name);
    Function f{spelled(database), name, argCount, std::move(body)};
    if (const auto it = m_funcIndex.constFind(k); it != m_funcIndex.cend())
        throw db::Error(QStringLiteral("The function %1..%2 is registered twice.").arg(m_funcs[*it].database, name));
    // As for procedures, the position is taken before the entry is added.
    m_funcIndex.insert(k, m_funcs.size());
    m_funcs.push_back(std::move(f));
}

const Registry::Procedure* Registry::procedure(const QString& database, const QString& name) const
{
    // Uses constFind so that a missing name gives nullptr and adds no entry to the index.
    const auto it = m_procIndex.constFind(key(database, name));
    return it == m_procIndex.cend() ? nullptr : &m_procs[*it];
}

const Registry::Function* Registry::function(const QString& database, const QString& name) const
{
    const auto it = m_funcIndex.constFind(key(database, name));
    return it == m_funcIndex.cend() ? nullptr : &m_funcs[*it];
}

std::vector<const Registry::Function*> Registry::functions() const
{
    std::vector<const Function*> out;
    out.reserve(m_funcs.size());
    // Binds by reference, so the pointers lead to the registry's own entries and not to copies;
    // they come in the order of registration.
    for (const Function& f : m_funcs)
        out.push_back(&f);
    return out;
}

// ---- ProcCall -------------------------------------------------------------------------------

const db::Value& ProcCall::arg(size_t i) const { return i < args.size() ? args[i] : emptyValue(); }

QString ProcCall::text(size_t i) const { return arg(i).text(); }

// ---- Argument readers ----------------------------------------------------------------------

std::vector<ProcParam> textParams(std::initializer_list<const char*> names)
{
    std::vector<ProcParam> params;
    params.reserve(names.size());
    for (const char* n : names)
        params.push_back(ProcParam{QString::fromLatin1(n), db::Value(QString()), false});
    return params;
}

db::Value dateArgument(const ProcCall& call, size_t slot, const char* procedure)
{
    const QString text = call.trimmed(slot);
    // A text of spaces alone is trimmed to nothing and counts as empty too.
    if (text.isEmpty())
        return db::Value::null();
    // The parser's result is tested before use; slot counts from 0 while the message counts from
    // 1, so slot 2 is reported as value 3.
    const auto parts = tsql::parseDate(text);
    if (!parts)
        throw db::Error(QStringLiteral("%1: '%2' is not a date (value %3).")
                            .arg(QLatin1String(procedure), text)
                            .arg(slot + 1));
    return db::Value(tsql::toQDateTime(*parts));
}

db::Value numberArgument(const ProcCall& call, size_t slot, const char* procedure, bool money)
{
    const QString text = call.trimmed(slot);
    // Zero is given in the type the caller asked for, so the result has the same type whether or
    // not something was sent.
    if (text.isEmpty())
        return money ? db::Value(db::Currency{}) : db::Value(0.0);
    if (!db::isNumeric(text))
        throw db::Error(QStringLiteral("%1: '%2' is not a number (value %3).")
                            .arg(QLatin1String(procedure), text)
                            .arg(slot + 1));
    const db::Value v(text);
    return money ? db::Value(v.toCurrency()) : db::Value(v.toDouble());
}

db::Currency storedMoney(const db::Value& v) { return v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency(); }

// Stricter than numberArgument: being numeric is not enough, the amount must also fit the ledger.
db::Value moneyArgument(const ProcCall& call, size_t slot, const char* procedure)
{
    const QString text = call.trimmed(slot);
    if (text.isEmpty())
        return db::Value(db::Currency{});
    if (!db::isNumeric(text))
        throw db::Error(QStringLiteral("%1: '%2' is not a number (value %3).").arg(QLatin1String(procedure), text).arg(slot + 1));
    // The digits as written decide: a fourth decimal that rounds away is still more than centavos.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    qsizetype decimals = 0;
    if (point >= 0) {
        qsizetype end = point + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        // For "12.500" point is 2 and end is 6, which gives 3 decimals; dropping the trailing
        // zeros leaves 1, so it is accepted. "12.505" keeps its 3 and is refused.
        decimals = end - point - 1;
        while (decimals > 0 && text.at(point + decimals) == QLatin1Char('0'))
            --decimals;
    }
    std::optional<db::Currency> amount;
    // A conversion that throws leaves amount empty, so a number too large to convert is refused
    // with the ledger message below and not with the conversion's own.
    try {
        amount = db::Value(text).toCurrency();
    } catch (const db::Error&) {
    }
    // The test for an empty amount stands before the dereference, and the return below relies on
    // it as well.
    if (decimals > 2 || !amount || !amount->isLedgerAmount())
        throw db::Error(QStringLiteral("%1: %2 is not an amount the ledger takes (value %3): an amount is whole centavos, "
                                       "no more than %4 either way.")
                            .arg(QLatin1String(procedure), text)
                            .arg(slot + 1)
                            .arg(db::Currency::largestLedgerAmount().grouped()));
    return db::Value(*amount);
}

db::Value bitArgument(const ProcCall& call, size_t slot, const char* procedure)
{
    const QString text = call.trimmed(slot);
    // Only these two texts pass; "true", "01" and an empty argument all reach the throw.
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        return db::Value(text == QLatin1String("1"));
    throw db::Error(QStringLiteral("%1: '%2' is not 0 or 1 (value %3).").arg(QLatin1String(procedure), text).arg(slot + 1));
}

// ---- ProcContext ----------------------------------------------------------------------------

db::Recordset ProcContext::query(const QString& sql, const std::vector<db::Value>& binds)
{
    auto sets = m_server.run(sql, binds);
    // Only the first result set is kept, and further ones are dropped. A statement that returns
    // none gives a recordset without fields or rows, so callers need no separate case.
    return sets.empty() ? db::Recordset(QStringList(), {}) : std::move(sets.front());
}

db::Value ProcContext::scalar(const QString& sql, const std::vector<db::Value>& binds)
{
    const db::Recordset rs = query(sql, binds);
    // Both checks are needed before the two front() calls, which are undefined on an empty
    // container.
    if (rs.rows().empty() || rs.fieldCount() == 0)
        return db::Value::null();
    return rs.rows().front().front();
}

int ProcContext::exec(const QString& sql, const std::vector<db::Value>& binds)
{
    // Starts at 0, so a run that leaves the count alone reports no changes. Result sets are
    // ignored here.
    int changes = 0;
    m_server.run(sql, binds, &changes);
    return changes;
}

// The time comes from the server, so a body that uses it goes by the same clock as the server
// itself.
QDateTime ProcContext::now() const { return m_server.now(); }

void ProcContext::checkTime() { m_server.checkTime(); }

} // namespace server
