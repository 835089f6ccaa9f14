#include "platform/server/engine/server.h"
#include "platform/db/error.h"
#include "platform/server/engine/dialect.h"
#include "platform/server/engine/functions.h"
#include "platform/server/engine/migrations.h"
#include "platform/server/engine/registry.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <list>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace server {

namespace {

using dialect::TypeClass;

// A prepared statement kept for reuse, with what its result columns need to become values.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    QStringList columns;
    std::vector<TypeClass> kinds;
    bool inUse = false;
    ~Prepared() { sqlite3_finalize(stmt); }
};

// A stored date as a value. The value keeps the date and time as they read, without a zone;
// building the QDateTime in UTC hands them over without asking the C library for the local
// zone's offset, which would cost more than reading the whole row.
db::Value dateValue(const tsql::DateTimeParts& d)
{
    if (d.hour == 0 && d.minute == 0 && d.second == 0 && d.ms == 0)
        return db::Value(QDate(d.year, d.month, d.day));
    return db::Value(QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second, d.ms), Qt::UTC));
}

// Appends the value of column `i`, of SQLite type `t` (not NULL), to the row. A text is made
// in its place there: a short one is its bytes, written once and not copied again.
void appendValue(std::vector<db::Value>& row, sqlite3_stmt* st, int i, int t, TypeClass kind)
{
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        row.emplace_back(db::Utf8{p, sqlite3_column_bytes(st, i)});
    };
    auto value = [&](db::Value v) { row.push_back(std::move(v)); };
    auto number = [&]() -> db::Value {
        if (t == SQLITE_INTEGER)
            return db::Value(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
        return db::Value(sqlite3_column_double(st, i));
    };
    switch (kind) {
    case TypeClass::Text:
        if (t == SQLITE_INTEGER)
            return value(db::Value(QString::number(sqlite3_column_int64(st, i))));
        if (t == SQLITE_FLOAT)
            return value(db::Value(db::numberText(sqlite3_column_double(st, i))));
        return text();
    case TypeClass::Date:
        if (t == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (auto d = tsql::parseIso(p, sqlite3_column_bytes(st, i), true))
                return value(dateValue(*d));
            return text();
        }
        return value(number());
    case TypeClass::Money:
        if (t == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            if (std::llabs(v) < 922337203685477LL)
                return value(db::Value::fromScaledCurrency(v * 10000));
            return value(db::Value(static_cast<double>(v)));
        }
        if (t == SQLITE_FLOAT)
            return value(db::Value::currency(sqlite3_column_double(st, i)));
        return text();
    case TypeClass::Bit:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return value(db::Value(sqlite3_column_double(st, i) != 0));
        return text();
    case TypeClass::Int:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return value(number());
        return text();
    case TypeClass::Float:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return value(db::Value(sqlite3_column_double(st, i)));
        return text();
    case TypeClass::None:
        break;
    }
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        return value(number());
    // An expression's text that is a whole date and time is a date (GetDate(), DateAdd, ...).
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    const int n = sqlite3_column_bytes(st, i);
    if (n >= 19 && n <= 27 && sqlite3_value_subtype(sqlite3_column_value(st, i)) != tsql::kTextSubtype)
        if (auto d = tsql::parseIso(p, n, false))
            return value(dateValue(*d));
    return text();
}

// A text bound whole, a NUL character and all. One of ASCII (most are: keys, codes, dates) is
// written out here; any other goes through UTF-8 as Qt writes it.
void bindText(sqlite3_stmt* st, int index, const QString& s)
{
    constexpr qsizetype kOnStack = 256;
    const qsizetype n = s.size();
    if (n <= kOnStack) {
        char bytes[kOnStack];
        const ushort* u = s.utf16();
        qsizetype i = 0;
        while (i < n && u[i] < 0x80) {
            bytes[i] = static_cast<char>(u[i]);
            ++i;
        }
        if (i == n) {
            sqlite3_bind_text(st, index, bytes, static_cast<int>(n), SQLITE_TRANSIENT);
            return;
        }
    }
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt* st, int index, const db::Value& v)
{
    switch (v.type()) {
    case db::VarType::Empty:
    case db::VarType::Null: sqlite3_bind_null(st, index); break;
    case db::VarType::Boolean: sqlite3_bind_int(st, index, v.toBool() ? 1 : 0); break;
    case db::VarType::Integer:
    case db::VarType::Long: sqlite3_bind_int64(st, index, v.toLong()); break;
    case db::VarType::Double: sqlite3_bind_double(st, index, v.toDouble()); break;
    case db::VarType::Currency: {
        const std::int64_t units = v.toCurrency().tenThousandths();
        if (units % 10000 == 0)
            sqlite3_bind_int64(st, index, units / 10000);
        else
            sqlite3_bind_double(st, index, static_cast<double>(units) / 10000.0);
        break;
    }
    case db::VarType::Date: {
        const QByteArray b = tsql::isoText(v.toDate()).toUtf8();
        sqlite3_bind_text(st, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case db::VarType::String: bindText(st, index, v.toString()); break;
    }
}

void resultValue(sqlite3_context* ctx, const db::Value& v)
{
    switch (v.type()) {
    case db::VarType::Empty:
    case db::VarType::Null: sqlite3_result_null(ctx); break;
    case db::VarType::Boolean: sqlite3_result_int(ctx, v.toBool() ? 1 : 0); break;
    case db::VarType::Integer:
    case db::VarType::Long: sqlite3_result_int64(ctx, v.toLong()); break;
    case db::VarType::Double: sqlite3_result_double(ctx, v.toDouble()); break;
    case db::VarType::Currency: sqlite3_result_double(ctx, v.toCurrency().toDouble()); break;
    case db::VarType::Date: {
        const QByteArray b = tsql::isoText(v.toDate()).toUtf8();
        sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case db::VarType::String: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

db::Value argValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return db::Value::null();
    case SQLITE_INTEGER: return db::Value(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return db::Value(sqlite3_value_double(v));
    default:
        return db::Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

// Entries by key, the least recently used dropped first, one at a time, when a new one would
// exceed the capacity. `pinned` keeps an entry that is in use.
template <typename V>
class LruCache {
public:
    explicit LruCache(qsizetype capacity) : m_capacity(capacity) {}

    // The entry, now the most recently used; null when absent.
    V* find(const QString& key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, *it);
        return &m_order.front().second;
    }
    bool contains(const QString& key) const { return m_index.contains(key); }

    template <typename Pinned> void insert(const QString& key, V value, Pinned pinned)
    {
        if (auto it = m_index.constFind(key); it != m_index.cend()) {
            m_order.erase(*it);
            m_index.erase(it);
        }
        auto victim = m_order.end();
        while (m_index.size() >= m_capacity && victim != m_order.begin()) {
            --victim;
            if (pinned(victim->second))
                continue;
            m_index.remove(victim->first);
            victim = m_order.erase(victim);
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
    }
    template <typename Drop> void removeIf(Drop drop)
    {
        for (auto it = m_order.begin(); it != m_order.end();) {
            if (drop(it->second)) {
                m_index.remove(it->first);
                it = m_order.erase(it);
            } else {
                ++it;
            }
        }
    }
    void clear()
    {
        m_index.clear();
        m_order.clear();
    }
    qsizetype size() const { return m_index.size(); }

private:
    qsizetype m_capacity;
    std::list<std::pair<QString, V>> m_order; // most recently used first
    QHash<QString, typename std::list<std::pair<QString, V>>::iterator> m_index;
};

} // namespace

struct Server::Impl : dialect::Schema {
    Server* self = nullptr;
    sqlite3* db = nullptr;
    QString path;
    Registry registry;
    std::function<QDateTime()> clock;
    dialect::Databases dbs;
    QRegularExpression storedPrefix; // a name SQLite stores: one of the databases, then "__"

    const dialect::Databases& databases() const override { return dbs; }

    // Names in SQLite's messages back into the form the client wrote ("Sales__tbX" -> "Sales..tbX").
    QString prettyNames(QString s) const { return s.replace(storedPrefix, QStringLiteral("\\1..")); }

    // Translations by the shape of the text (its quoted texts emptied, dialect::shapeOf).
    LruCache<std::shared_ptr<const std::vector<dialect::Piece>>> translations{Server::kTranslationCacheSize};
    LruCache<std::shared_ptr<Prepared>> statements{Server::kStatementCacheSize};
    static bool inUse(const std::shared_ptr<Prepared>& p) { return p->inUse; }
    static bool never(const std::shared_ptr<const std::vector<dialect::Piece>>&) { return false; }

    struct TableInfo {
        QHash<QString, QString> types; // lower column -> declared type
        QStringList ordered;
    };
    QHash<QString, TableInfo> tables;
    QHash<QString, QString> registeredFunctions; // lower key -> SQLite name
    // The registry never drops nor moves a function it holds (a deque that only grows), so the
    // slot keeps the function itself: a statement calls it once per row.
    struct FunctionSlot {
        Impl* impl;
        QString database, name;
        const Registry::Function* function;
    };
    std::deque<FunctionSlot> functionSlots;

    // The current statement's time limit, set by the outermost call.
    tsql::TimeLimit limit;
    int depth = 0;
    std::optional<db::Error> pendingError; // thrown inside a function SQLite called
    int savepoints = 0;
    // The connection of the outermost statement running now (ProcContext::connectionId).
    QString connectionId;

    // Sets the calling connection for one outermost statement; a procedure's own statements
    // run under their caller's.
    struct Caller {
        Impl& d;
        QString saved;
        Caller(Impl& impl, const QString& id) : d(impl), saved(impl.connectionId) { d.connectionId = id; }
        ~Caller() { d.connectionId = saved; }
    };

    ~Impl() override
    {
        statements.clear();
        sqlite3_finalize(realOf);
        if (db)
            sqlite3_close_v2(db);
    }

    // ---- Schema ----------------------------------------------------------------

    const TableInfo& table(const QString& name)
    {
        const QString key = name.toLower();
        auto it = tables.constFind(key);
        if (it != tables.cend())
            return *it;
        TableInfo info;
        QStringList columns;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "PRAGMA table_info(" + dialect::quoteName(name).toUtf8() + ")";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower();
                const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toLower();
                info.types.insert(col, type);
                columns << col;
            }
        }
        sqlite3_finalize(st);
        // A view's computed columns: the types its translation wrote into its text.
        if (std::any_of(info.types.cbegin(), info.types.cend(), [](const QString& t) { return t.isEmpty(); })
            && sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(?)", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray n = name.toUtf8();
            sqlite3_bind_text(st, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const auto stored = dialect::viewColumnTypes(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
                for (auto t = info.types.begin(); t != info.types.end(); ++t)
                    if (t->isEmpty())
                        *t = stored.value(t.key());
            }
            sqlite3_finalize(st);
        }
        for (const QString& col : std::as_const(columns))
            info.ordered << info.types.value(col);
        return *tables.insert(key, info);
    }

    QString columnType(const QString& internalTable, const QString& column) override
    {
        return table(internalTable).types.value(column.toLower());
    }
    QStringList columnTypes(const QString& internalTable) override { return table(internalTable).ordered; }

    tsql::TimeLimit* timeLimit() override { return &limit; }
    bool applyingSchemaFiles() const override { return applyingSchema; }
    bool applyingSchema = false;

    QString functionName(const QString& database, const QString& name) override
    {
        const Registry::Function* f = registry.function(database, name);
        if (!f)
            return QString();
        const QString key = f->database.toLower() + QLatin1Char('.') + f->name.toLower();
        if (auto it = registeredFunctions.constFind(key); it != registeredFunctions.cend())
            return *it;
        const QString sqlName = dialect::internalName(f->database, f->name);
        functionSlots.push_back({this, f->database, f->name, f});
        const int rc = sqlite3_create_function_v2(db, sqlName.toUtf8().constData(), f->argCount < 0 ? -1 : f->argCount,
                                                  SQLITE_UTF8, &functionSlots.back(), &Impl::callFunction, nullptr,
                                                  nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw db::Error(QStringLiteral("Cannot register the function %1: %2").arg(sqlName, QString::fromUtf8(sqlite3_errmsg(db))));
        registeredFunctions.insert(key, sqlName);
        return sqlName;
    }

    // A registry function called from a statement.
    static void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(ctx));
        Impl& d = *slot->impl;
        try {
            const Registry::Function* f = slot->function;
            if (!f)
                throw db::Error(QStringLiteral("'%1' is not a recognized built-in function name.").arg(slot->name), 195);
            std::vector<db::Value> args;
            args.reserve(static_cast<size_t>(argc));
            for (int i = 0; i < argc; ++i)
                args.push_back(argValue(argv[i]));
            ProcContext pc(*d.self, d.connectionId);
            resultValue(ctx, f->body(pc, args));
        } catch (const db::Error& e) {
            d.pendingError = e;
            sqlite3_result_error(ctx, e.description().toUtf8().constData(), -1);
        } catch (const std::exception& e) {
            d.pendingError = db::Error(QString::fromUtf8(e.what()));
            sqlite3_result_error(ctx, e.what(), -1);
        }
    }

    // ---- caches ----------------------------------------------------------------

    // After a change of the schema, translations (which looked at column types) and the
    // table descriptions are stale.
    void schemaChanged()
    {
        translations.clear();
        tables.clear();
        statements.removeIf([](const std::shared_ptr<Prepared>& p) { return !p->inUse; });
    }

    // ---- errors ----------------------------------------------------------------

    [[noreturn]] void fail(int rc, const dialect::Piece* piece, const QString& text)
    {
        if (pendingError) {
            db::Error e = *pendingError;
            pendingError.reset();
            throw e;
        }
        if ((rc & 0xff) == SQLITE_INTERRUPT && limit.expired)
            throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        throw translateError(msg, piece, text);
    }

    // A name from SQLite's message as the statement wrote it: a parameter that stands for a
    // quoted text is that text in quotes.
    QString boundText(const QString& near, const dialect::Piece* piece, const QString& text) const
    {
        bool ok = false;
        const int n = near.startsWith(u'?') ? near.mid(1).toInt(&ok) : 0;
        const int k = n - (piece ? piece->bindBase : 0) - 1;
        if (!ok || !piece || k < 0 || k >= static_cast<int>(piece->binds.size()))
            return prettyNames(near);
        const auto shape = dialect::shapeOf(text);
        if (piece->binds[static_cast<size_t>(k)].as == dialect::Bind::As::Written) {
            const size_t at = static_cast<size_t>(piece->binds[static_cast<size_t>(k)].literals.front());
            return shape && at < shape->numbers.size() ? shape->numbers[at] : prettyNames(near);
        }
        QString value;
        for (int lit : piece->binds[static_cast<size_t>(k)].literals)
            if (shape && lit >= 0 && static_cast<size_t>(lit) < shape->literals.size())
                value += shape->literals[static_cast<size_t>(lit)];
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    }

    db::Error translateError(const QString& msg, const dialect::Piece* piece, const QString& text) const
    {
        auto writtenName = [&](QString internal) {
            if (internal.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
                internal = internal.mid(5);
            if (piece)
                if (auto it = piece->written.constFind(internal.toLower()); it != piece->written.cend())
                    return *it;
            return prettyNames(internal);
        };
        auto after = [&](const char* prefix) { return msg.mid(static_cast<qsizetype>(std::strlen(prefix))).trimmed(); };
        if (msg.startsWith(QLatin1String("no such table:")))
            return db::Error(QStringLiteral("Invalid object name '%1'.").arg(writtenName(after("no such table:"))), 208);
        if (msg.startsWith(QLatin1String("no such column:"))) {
            const QString col = after("no such column:").section(u'.', -1);
            return db::Error(QStringLiteral("Invalid column name '%1'.").arg(col), 207);
        }
        // INSERT INTO t (Nope) ...
        static const QRegularExpression noColumn(QStringLiteral("^table \\S+ has no column named (.+)$"));
        if (const auto m = noColumn.match(msg); m.hasMatch())
            return db::Error(QStringLiteral("Invalid column name '%1'.").arg(m.captured(1)), 207);
        // What SQLite's parser cannot hold: a long chain or deep nest the translator let through.
        if (msg.contains(QLatin1String("parser stack overflow")) || msg.startsWith(QLatin1String("Expression tree is too large"))
            || msg.startsWith(QLatin1String("too many arguments on function")))
            return db::Error(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."), 191);
        if (msg.startsWith(QLatin1String("ambiguous column name:")))
            return db::Error(QStringLiteral("Ambiguous column name '%1'.").arg(after("ambiguous column name:").section(u'.', -1)), 209);
        static const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"));
        if (const auto m = near.match(msg); m.hasMatch())
            return db::Error(QStringLiteral("Incorrect syntax near '%1'.\n%2").arg(boundText(m.captured(1), piece, text), text), 102);
        if (msg.contains(QLatin1String("incomplete input")))
            return db::Error(QStringLiteral("Incorrect syntax near the end of the statement.\n%1").arg(text), 102);
        if (msg.startsWith(QLatin1String("no such function:")))
            return db::Error(QStringLiteral("'%1' is not a recognized built-in function name.").arg(after("no such function:")), 195);
        if (msg.startsWith(QLatin1String("UNIQUE constraint failed:"))) {
            const QString what = after("UNIQUE constraint failed:").section(u',', 0, 0).trimmed();
            return db::Error(QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key in object '%1'.")
                                 .arg(writtenName(what.section(u'.', 0, 0))),
                             2627);
        }
        if (msg.startsWith(QLatin1String("NOT NULL constraint failed:"))) {
            const QString what = after("NOT NULL constraint failed:");
            return db::Error(QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow nulls. INSERT fails.")
                                 .arg(what.section(u'.', -1), writtenName(what.section(u'.', 0, 0))),
                             515);
        }
        if (msg.contains(QLatin1String("values were supplied")) || msg.contains(QLatin1String(" values for ")))
            return db::Error(QStringLiteral("Column name or number of supplied values does not match table definition."), 213);
        // What only SQLite's own words would say, said as the server says it.
        static const QRegularExpression token(QStringLiteral("^unrecognized token: \"(.*)\"$"));
        if (const auto m = token.match(msg); m.hasMatch())
            return db::Error(QStringLiteral("Incorrect syntax near '%1'.\n%2").arg(m.captured(1), text), 102);
        if (msg.startsWith(QLatin1String("string or blob too big")))
            return db::Error(QString::fromLatin1(tsql::kTextTooLong), 7119);
        if (msg.startsWith(QLatin1String("SELECTs to the left and right of")))
            return db::Error(QStringLiteral("All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number of expressions in their target lists."), 205);
        if (msg.startsWith(QLatin1String("sub-select returns")) || msg.startsWith(QLatin1String("row value misused")))
            return db::Error(QStringLiteral("Only one expression can be specified in the select list when the subquery is not introduced with EXISTS."), 116);
        if (msg.startsWith(QLatin1String("misuse of aggregate")))
            return db::Error(QStringLiteral("An aggregate may not appear in the WHERE clause unless it is in a subquery contained in a HAVING clause "
                                            "or a select list, and the column being aggregated is an outer reference."),
                             147);
        static const QRegularExpression position(QStringLiteral("ORDER BY term out of range - should be between 1 and \\d+$"));
        if (msg.contains(position))
            return db::Error(QStringLiteral("The ORDER BY position number is out of range of the number of items in the select list.\n%1").arg(text), 108);
        if (msg.startsWith(QLatin1String("database is locked")) || msg.startsWith(QLatin1String("database table is locked")))
            return db::Error(QStringLiteral("Lock request time out period exceeded."), 1222);
        if (msg == QLatin1String(tsql::kSubqueryRows))
            return db::Error(msg, 512);
        if (msg == QLatin1String(tsql::kTextTooLong))
            return db::Error(msg, 7119);
        if (msg.startsWith(QLatin1String("Arithmetic overflow error for type")))
            return db::Error(msg, 232);
        if (msg.startsWith(QLatin1String("The size (")))
            return db::Error(msg, 131);
        if (msg.startsWith(QLatin1String("Divide by zero error encountered.")))
            return db::Error(msg, 8134);
        if (msg.startsWith(QLatin1String("Arithmetic overflow error")))
            return db::Error(msg, 8115);
        if (msg == QLatin1String(tsql::kDateAddOverflow))
            return db::Error(msg, 517);
        if (msg == QLatin1String(tsql::kDateDiffOverflow))
            return db::Error(msg, 535);
        if (msg.startsWith(QLatin1String("Error converting data type")))
            return db::Error(msg, 8114);
        if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String("already exists")))
            return db::Error(QStringLiteral("There is already an object named '%1' in the database.")
                                 .arg(writtenName(msg.section(u' ', 1, 1))),
                             2714);
        return db::Error(prettyNames(msg));
    }

    void checkDeadline()
    {
        if (limit.passed())
            throw db::Error(QStringLiteral("Query timeout expired"), db::kTimeout);
    }

    static int progress(void* p)
    {
        auto* d = static_cast<Impl*>(p);
        return d->limit.passed() ? 1 : 0;
    }

    // ---- running ---------------------------------------------------------------

    void exec(const QString& sql, const dialect::Piece* piece = nullptr, const QString& text = QString())
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            fail(rc, piece, text.isEmpty() ? sql : text);
    }

    // A statement for `sql`, from the cache when it is free there.
    std::shared_ptr<Prepared> prepare(const QString& sql, const dialect::Piece& piece, const QString& text)
    {
        if (auto* cached = statements.find(sql); cached && !(*cached)->inUse)
            return *cached;
        auto p = std::make_shared<Prepared>();
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                          &p->stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc, &piece, text);
        if (!p->stmt)
            return p; // nothing but a comment
        const int n = sqlite3_column_count(p->stmt);
        for (int i = 0; i < n; ++i) {
            p->columns << QString::fromUtf8(sqlite3_column_name(p->stmt, i));
            const char* decl = sqlite3_column_decltype(p->stmt, i);
            p->kinds.push_back(decl ? dialect::typeClass(QString::fromUtf8(decl)) : TypeClass::None);
        }
        if (!statements.contains(sql))
            statements.insert(sql, p, &Impl::inUse);
        return p;
    }

    // A number written in a statement, bound as SQLite reads it written: the same conversion
    // (its own, which a program's may differ from in the last digit) gives the same real.
    sqlite3_stmt* realOf = nullptr;

    void bindWritten(sqlite3_stmt* st, int index, const QString& written)
    {
        qint64 integer = 0;
        if (dialect::integerNumber(written, &integer)) {
            sqlite3_bind_int64(st, index, integer);
            return;
        }
        if (!realOf && sqlite3_prepare_v3(db, "SELECT CAST(?1 AS REAL)", -1, SQLITE_PREPARE_PERSISTENT, &realOf, nullptr) != SQLITE_OK)
            throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)));
        const QByteArray b = written.toLatin1();
        sqlite3_bind_text(realOf, 1, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
        sqlite3_step(realOf);
        const double value = sqlite3_column_double(realOf, 0);
        sqlite3_reset(realOf);
        sqlite3_bind_double(st, index, value);
    }

    void runSql(const dialect::Piece& piece, const QString& text, const std::vector<db::Value>& binds,
                const std::vector<QString>& literals, const std::vector<QString>& numbers, std::vector<db::Recordset>& results,
                int* changes)
    {
        if (piece.sql.isEmpty())
            return;
        if (piece.ddl) {
            OwnWrite own(*this);
            exec(piece.sql, &piece, text);
            own.commit();
            schemaChanged();
            return;
        }
        std::shared_ptr<Prepared> p = prepare(piece.sql, piece, text);
        sqlite3_stmt* st = p->stmt;
        if (!st)
            return;
        p->inUse = true;
        struct Release {
            Prepared& p;
            ~Release()
            {
                sqlite3_reset(p.stmt);
                sqlite3_clear_bindings(p.stmt);
                p.inUse = false;
            }
        } release{*p};
        const int count = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= count && i <= static_cast<int>(binds.size()); ++i)
            bindValue(st, i, binds[static_cast<size_t>(i - 1)]);
        for (size_t k = 0; k < piece.binds.size(); ++k) {
            const int index = piece.bindBase + 1 + static_cast<int>(k);
            if (piece.binds[k].as == dialect::Bind::As::Written) {
                const size_t at = static_cast<size_t>(piece.binds[k].literals.front());
                bindWritten(st, index, at < numbers.size() ? numbers[at] : QString());
                continue;
            }
            bindValue(st, index, dialect::bindValue(piece.binds[k], literals));
        }
        const int columns = static_cast<int>(p->kinds.size());
        std::optional<OwnWrite> own;
        if (!sqlite3_stmt_readonly(st))
            own.emplace(*this);
        std::vector<std::vector<db::Value>> rows;
        const db::Value null = db::Value::null();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<db::Value> row;
            row.reserve(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i) {
                if (const int t = sqlite3_column_type(st, i); t == SQLITE_NULL)
                    row.push_back(null);
                else
                    appendValue(row, st, i, t, p->kinds[static_cast<size_t>(i)]);
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            fail(rc, &piece, text);
        const int changed = sqlite3_changes(db);
        if (own) {
            sqlite3_reset(st);
            own->commit();
        }
        if (columns > 0)
            results.emplace_back(p->columns, std::move(rows));
        else if (changes)
            *changes += changed;
    }

    // The call with the quoted arguments of this text.
    static dialect::Call withLiterals(dialect::Call c, const std::vector<QString>& literals)
    {
        for (size_t i = 0; i < c.argLiterals.size() && i < c.args.size(); ++i) {
            const int lit = c.argLiterals[i];
            if (lit >= 0 && static_cast<size_t>(lit) < literals.size())
                c.args[i] = db::Value(literals[static_cast<size_t>(lit)]);
        }
        return c;
    }

    // A write outside an open transaction takes the write lock before it reads anything. Left
    // to itself SQLite would read first and then ask for the lock, and a reader whose snapshot
    // another program has meanwhile written cannot wait for it: the statement would fail at
    // once with "database is locked" instead of waiting the busy time-out. Inside an open
    // transaction this does nothing: BEGIN TRANSACTION and a procedure call take the lock.
    struct OwnWrite {
        Impl& d;
        bool open = false;
        explicit OwnWrite(Impl& impl) : d(impl)
        {
            if (sqlite3_get_autocommit(d.db)) {
                d.exec(QStringLiteral("BEGIN IMMEDIATE"));
                open = true;
            }
        }
        void commit()
        {
            if (open) {
                open = false;
                d.exec(QStringLiteral("COMMIT"));
            }
        }
        ~OwnWrite()
        {
            if (open && !sqlite3_get_autocommit(d.db))
                sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    };

    // A procedure call: its arguments bound to its parameters, the body run under a savepoint
    // so that a body that fails half-way leaves nothing of itself behind. A call outside an
    // open transaction runs in one of its own that holds the write lock from its start (see
    // OwnWrite): bodies read before they write, and two programs calling at once must wait for
    // each other rather than fail.
    db::Value call(const dialect::Call& c, const std::vector<db::Value>& binds, std::vector<db::Recordset>& results)
    {
        const Registry::Procedure* p = registry.procedure(c.database, c.name);
        if (!p)
            throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(c.written), 2812);
        std::vector<db::Value> args(p->params.size());
        std::vector<bool> given(p->params.size(), false);
        size_t position = 0;
        for (size_t i = 0; i < c.args.size(); ++i) {
            size_t at = position;
            if (i < c.argNames.size() && !c.argNames[i].isEmpty()) {
                at = SIZE_MAX;
                for (size_t k = 0; k < p->params.size(); ++k)
                    if (p->params[k].name.compare(c.argNames[i], Qt::CaseInsensitive) == 0)
                        at = k;
                if (at == SIZE_MAX)
                    throw db::Error(QStringLiteral("%1 is not a parameter for procedure %2.").arg(c.argNames[i], p->name), 8145);
            } else {
                ++position;
            }
            if (at >= p->params.size())
                throw db::Error(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(p->name), 8144);
            const int param = i < c.argParams.size() ? c.argParams[i] : 0;
            const db::Value v = param > 0 ? (static_cast<size_t>(param) <= binds.size() ? binds[static_cast<size_t>(param - 1)]
                                                                                       : db::Value::null())
                                          : c.args[i];
            if (!v.isEmpty()) {
                args[at] = v;
                given[at] = true;
            }
        }
        for (size_t k = 0; k < args.size(); ++k)
            if (!given[k])
                args[k] = p->params[k].defaultValue;

        ProcContext ctx(*self, connectionId);
        ProcCall pc{ctx, std::move(args), {}, db::Value()};
        OwnWrite own(*this);
        const QString sp = QStringLiteral("talmeron_proc_%1").arg(++savepoints);
        exec(QStringLiteral("SAVEPOINT ") + sp);
        try {
            p->body(pc);
            checkDeadline();
        } catch (...) {
            // The transaction may already be gone (SQLite ends it on some failures).
            if (!sqlite3_get_autocommit(db)) {
                sqlite3_exec(db, ("ROLLBACK TO " + sp + "; RELEASE " + sp).toUtf8().constData(), nullptr, nullptr, nullptr);
            }
            --savepoints;
            try {
                throw;
            } catch (const db::Error&) {
                throw;
            } catch (const std::exception& e) {
                throw db::Error(QString::fromUtf8(e.what()));
            }
        }
        --savepoints;
        exec(QStringLiteral("RELEASE ") + sp);
        own.commit();
        for (auto& r : pc.results)
            results.push_back(std::move(r));
        return pc.output;
    }

    // The shapes of the texts running now, one for each level of nesting (a procedure's own
    // statements run inside their caller's), kept for the next text at that level to read its
    // shape into the same buffers. The text it was read from is kept with it: a loop sends one
    // text over and over (a procedure's statement for each row, a generator's insert), and the
    // same text has the same shape without reading it again.
    struct KeptShape {
        dialect::Shape shape;
        QString text; // null when the shape belongs to no text
        bool shaped = false;
    };
    std::deque<KeptShape> shapes;
    size_t shapesInUse = 0;
    static constexpr qsizetype kLargestKeptShape = 65536; // the buffers of a longer text are let go
    struct ShapeSlot {
        Impl& d;
        KeptShape& kept;
        bool dropAfterUse = false;
        explicit ShapeSlot(Impl& impl) : d(impl), kept(impl.shapes.size() == impl.shapesInUse ? impl.shapes.emplace_back() : impl.shapes[impl.shapesInUse])
        {
            ++d.shapesInUse;
        }
        // The shape of `text`, or null where it has none.
        const dialect::Shape* shapeOf(const QString& text)
        {
            if (kept.text.isNull() || kept.text != text) {
                kept.text = QString(); // a reading that throws half-way leaves no shape behind
                kept.shaped = dialect::shapeOf(text, kept.shape);
                kept.text = text.isNull() ? QString(QLatin1String("")) : text;
            }
            return kept.shaped ? &kept.shape : nullptr;
        }
        ~ShapeSlot()
        {
            if (dropAfterUse)
                kept = KeptShape();
            --d.shapesInUse;
        }
    };

    std::vector<db::Recordset> run(const QString& text, const std::vector<db::Value>& binds, int* changes,
                                   db::Value* output = nullptr)
    {
        std::vector<db::Recordset> results;
        pendingError.reset();
        auto runPiece = [&](const dialect::Piece& piece, const std::vector<QString>& literals, const std::vector<QString>& numbers) {
            checkDeadline();
            switch (piece.kind) {
            case dialect::Piece::Kind::Sql: runSql(piece, text, binds, literals, numbers, results, changes); break;
            case dialect::Piece::Kind::Call: {
                db::Value out = call(withLiterals(piece.call, literals), binds, results);
                if (output)
                    *output = out;
                break;
            }
            case dialect::Piece::Kind::Begin: self->begin(); break;
            case dialect::Piece::Kind::Commit: self->commit(); break;
            case dialect::Piece::Kind::Rollback: self->rollback(); break;
            }
        };
        // A text of a shape seen before runs its translation with its own quoted texts.
        ShapeSlot slot(*this);
        const dialect::Shape* shape = slot.shapeOf(text);
        if (text.size() > kLargestKeptShape)
            slot.dropAfterUse = true;
        const std::vector<QString> noLiterals;
        const std::vector<QString>& literals = shape ? shape->literals : noLiterals;
        const std::vector<QString>& numbers = shape ? shape->numbers : noLiterals;
        if (shape)
            if (auto* cached = translations.find(shape->key)) {
                const auto pieces = *cached; // keeps them alive should a DDL clear the cache meanwhile
                if (fits(*pieces, literals, numbers)) {
                    for (const dialect::Piece& piece : *pieces)
                        runPiece(piece, literals, numbers);
                    return results;
                }
            }
        // Each statement is translated just before it runs: a statement may use a table that
        // the one before it created.
        auto pieces = std::make_shared<std::vector<dialect::Piece>>();
        bool cacheable = shape != nullptr;
        int params = 0;
        const auto stmts = dialect::statements(text, dbs, &limit);
        int paramCount = 0;
        for (const auto& tokens : stmts)
            for (const dialect::Token& t : tokens)
                paramCount += t.kind == dialect::TokKind::Param ? 1 : 0;
        // Numbers are bound only when the shape read them as the tokenizer did; otherwise they
        // stay written and the translation is not kept.
        bool numbersAgree = shape != nullptr;
        size_t seen = 0;
        for (const auto& tokens : stmts)
            for (const dialect::Token& t : tokens)
                if (t.kind == dialect::TokKind::Number) {
                    numbersAgree = numbersAgree && t.num == static_cast<int>(seen) && seen < numbers.size() && numbers[seen] == t.text;
                    ++seen;
                }
        numbersAgree = numbersAgree && seen == numbers.size();
        cacheable = cacheable && numbersAgree;
        for (const auto& tokens : stmts) {
            pieces->push_back(dialect::translate(tokens, text, *this, params, shape ? paramCount : -1, numbersAgree));
            const dialect::Piece& piece = pieces->back();
            cacheable = cacheable && !piece.ddl;
            runPiece(piece, literals, numbers);
        }
        if (cacheable) {
            translations.insert(shape->key, std::move(pieces), &Impl::never);
        }
        return results;
    }

    // Does a translation hold for these quoted texts and numbers? Those it wrote into its SQL
    // must be the same.
    static bool fits(const std::vector<dialect::Piece>& pieces, const std::vector<QString>& literals, const std::vector<QString>& numbers)
    {
        for (const dialect::Piece& piece : pieces) {
            for (const auto& [lit, value] : piece.fixed)
                if (static_cast<size_t>(lit) >= literals.size() || literals[static_cast<size_t>(lit)] != value)
                    return false;
            for (const auto& [num, value] : piece.fixedNumbers)
                if (static_cast<size_t>(num) >= numbers.size() || numbers[static_cast<size_t>(num)] != value)
                    return false;
        }
        return true;
    }

    // The time limit of one outermost request.
    struct Deadline {
        Impl& d;
        explicit Deadline(Impl& impl, int seconds) : d(impl)
        {
            if (d.depth++ == 0) {
                d.limit.expired = false;
                if (seconds > 0)
                    d.limit.until = d.limit.now() + std::chrono::seconds(seconds);
                else
                    d.limit.until.reset();
            }
        }
        ~Deadline()
        {
            if (--d.depth == 0)
                d.limit.until.reset();
        }
    };
};

Server::Server() : d(std::make_unique<Impl>()) { d->self = this; }
Server::~Server() = default;

std::unique_ptr<Server> Server::open(const QString& path, const Setup& setup)
{
    std::unique_ptr<Server> s(new Server());
    Impl& d = *s->d;
    d.path = path;
    // The names become the prefixes of SQLite's names and a pattern over its messages.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList seen;
    for (const QString& name : setup.databases) {
        if (!plainName.match(name).hasMatch() || seen.contains(name, Qt::CaseInsensitive))
            throw db::Error(QStringLiteral("Cannot open the database file '%1': the database name '%2' is not a plain name or "
                                           "is given twice.")
                                .arg(path, name));
        seen << name;
    }
    d.dbs = dialect::Databases(setup.databases, setup.defaultDatabase);
    if (d.dbs.defaultName().isEmpty())
        throw db::Error(QStringLiteral("Cannot open the database file '%1': the default database '%2' is not one of its "
                                       "databases.")
                            .arg(path, setup.defaultDatabase));
    QStringList escaped;
    for (const QString& name : setup.databases)
        escaped << QRegularExpression::escape(name);
    d.storedPrefix = QRegularExpression(QStringLiteral("\\b(%1)__").arg(escaped.join(u'|')),
                                        QRegularExpression::CaseInsensitiveOption);
    d.registry.m_databases = setup.databases;
    // A new file holds the users' password hashes and the patients' accounts: it is made
    // readable by its owner only, and SQLite gives its journal files the same mode.
    if (path != QLatin1String(":memory:") && !path.isEmpty() && !QFileInfo::exists(path)) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    // One thread uses the connection (the program has one), so SQLite need not lock it for
    // every call.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = d.db ? QString::fromUtf8(sqlite3_errmsg(d.db)) : QStringLiteral("out of memory");
        throw db::Error(QStringLiteral("Cannot open the database file '%1': %2").arg(path, msg));
    }
    // A name in double quotes is a name, never a text that happens to look like one.
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // No statement loads code into the process.
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Other programs (the console, a second workstation's copy) may hold the file briefly.
    sqlite3_busy_timeout(d.db, 10000);
    // WAL with a full sync at each commit: a transaction over several of the databases is
    // atomic and durable, also when the process dies in the middle of it.
    d.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    d.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // A report over a period looks up each line's patient, account and code by their keys, all
    // over a file of hundreds of megabytes: SQLite's own 2 MB of cached pages would read most of
    // those pages from the file again for every line. The pages are kept until 128 MB are in use.
    d.exec(QStringLiteral("PRAGMA cache_size=-131072"));
    // The work tables of a statement (its sorts, DISTINCTs, subqueries read more than once) live in
    // memory. In temporary files, each with a page cache of its own taken and given back per
    // statement, they left the heap in a state where, after a few hundred large sorts (a
    // receivable ledger's), every later statement's work tables cost ten to fifty times as much:
    // a connection open all day grew slower than a new one.
    d.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    tsql::registerFunctions(d.db, &d.clock, &d.limit);
    sqlite3_progress_handler(d.db, 1000, &Impl::progress, &d);
    if (setup.installProcedures)
        setup.installProcedures(d.registry);
    d.applyingSchema = true;
    migrations::apply(*s, setup.schemaFiles, setup.retiredFiles);
    d.applyingSchema = false;
    d.schemaChanged(); // no translation made for a schema file serves a statement
    return s;
}

QString Server::path() const { return d->path; }

QString Server::storedTableName(const QString& written) const
{
    const qsizetype dots = written.indexOf(QLatin1String(".."));
    if (dots < 0)
        return written;
    return dialect::internalName(d->dbs.canonical(written.left(dots)), written.mid(dots + 2));
}

const QStringList& Server::databases() const { return d->dbs.names(); }

const QString& Server::defaultDatabase() const { return d->dbs.defaultName(); }

void Server::checkTime() { d->checkDeadline(); }

std::vector<db::Recordset> Server::execute(const QString& text, int timeoutSeconds, const QString& connectionId)
{
    Impl::Deadline limit(*d, timeoutSeconds);
    Impl::Caller caller(*d, connectionId);
    return d->run(text, {}, nullptr);
}

std::vector<db::Recordset> Server::run(const QString& text, const std::vector<db::Value>& binds, int* changes)
{
    Impl::Deadline limit(*d, 0);
    return d->run(text, binds, changes);
}

void Server::executeCommand(db::Command& command, int timeoutSeconds, const QString& connectionId)
{
    Impl::Deadline limit(*d, timeoutSeconds);
    Impl::Caller caller(*d, connectionId);
    if (command.commandType != db::CommandType::StoredProcedure) {
        d->run(command.commandText, {}, nullptr);
        return;
    }
    // The text is the procedure's name; the parameters are its arguments in order.
    const auto stmts = dialect::statements(command.commandText, d->dbs);
    int params = 0;
    if (stmts.size() != 1)
        throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(command.commandText.trimmed()), 2812);
    std::vector<dialect::Token> tokens = stmts.front();
    if (tokens.size() != 1)
        throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(command.commandText.trimmed()), 2812);
    dialect::Piece piece = dialect::translate(tokens, command.commandText, *d, params);
    if (piece.kind != dialect::Piece::Kind::Call)
        throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(command.commandText.trimmed()), 2812);
    for (const db::Parameter& p : command.parameters) {
        if (p.direction == db::ParameterDirection::ReturnValue)
            continue;
        piece.call.args.push_back(p.value);
        piece.call.argNames.push_back(QString());
        piece.call.argParams.push_back(0);
    }
    std::vector<db::Recordset> results;
    const db::Value out = d->call(piece.call, {}, results);
    for (db::Parameter& p : command.parameters) {
        if (p.direction == db::ParameterDirection::Output || p.direction == db::ParameterDirection::InputOutput) {
            p.value = out;
            break;
        }
    }
    for (db::Parameter& p : command.parameters)
        if (p.direction == db::ParameterDirection::ReturnValue)
            p.value = db::Value(0);
}

void Server::begin() { d->exec(QStringLiteral("BEGIN IMMEDIATE")); }

void Server::commit()
{
    // A failure may have ended the transaction already (SQLite rolls back on an interrupted
    // write, for one); a commit then must not look like a success.
    if (sqlite3_get_autocommit(d->db))
        throw db::Error(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), 3902);
    try {
        d->exec(QStringLiteral("COMMIT"));
    } catch (const db::Error&) {
        // A commit that fails (the file is read-only, another writer holds it) leaves SQLite's
        // transaction open while the client counts it ended: undo it, as the hospital's server
        // would, so that nothing of the save stays pending on the connection.
        if (!sqlite3_get_autocommit(d->db))
            sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Server::rollback()
{
    if (sqlite3_get_autocommit(d->db))
        return; // already rolled back by the failure that led here
    d->exec(QStringLiteral("ROLLBACK"));
}

bool Server::inTransaction() const { return !sqlite3_get_autocommit(d->db); }

void Server::setClock(std::function<QDateTime()> clock) { d->clock = std::move(clock); }

quint64 Server::workDone() const { return d->limit.looks; }

void Server::setLimitClock(std::function<std::chrono::steady_clock::time_point()> clock) { d->limit.clock = std::move(clock); }

QDateTime Server::now() const { return d->clock ? d->clock() : QDateTime::currentDateTime(); }

sqlite3* Server::handle() const { return d->db; }

Registry& Server::registry() { return d->registry; }

QString Server::translate(const QString& text)
{
    QStringList out;
    int params = 0;
    for (const auto& tokens : dialect::statements(text, d->dbs)) {
        const dialect::Piece p = dialect::translate(tokens, text, *d, params);
        switch (p.kind) {
        case dialect::Piece::Kind::Sql: out << p.sql; break;
        case dialect::Piece::Kind::Call: out << QStringLiteral("CALL %1.%2 (%3 arguments)").arg(p.call.database, p.call.name).arg(p.call.args.size()); break;
        case dialect::Piece::Kind::Begin: out << QStringLiteral("BEGIN IMMEDIATE"); break;
        case dialect::Piece::Kind::Commit: out << QStringLiteral("COMMIT"); break;
        case dialect::Piece::Kind::Rollback: out << QStringLiteral("ROLLBACK"); break;
        }
    }
    return out.join(QStringLiteral(";\n"));
}

void Server::check(const QString& text)
{
    const auto stmts = dialect::statements(text, d->dbs);
    int paramCount = 0;
    for (const auto& tokens : stmts)
        for (const dialect::Token& t : tokens)
            paramCount += t.kind == dialect::TokKind::Param ? 1 : 0;
    int params = 0;
    for (const auto& tokens : stmts) {
        const dialect::Piece piece = dialect::translate(tokens, text, *d, params, paramCount);
        if (piece.kind == dialect::Piece::Kind::Call) {
            if (!d->registry.procedure(piece.call.database, piece.call.name))
                throw db::Error(QStringLiteral("Could not find stored procedure '%1'.").arg(piece.call.written), 2812);
            continue;
        }
        if (piece.kind != dialect::Piece::Kind::Sql || piece.ddl || piece.sql.isEmpty())
            continue;
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = piece.sql.toUtf8();
        const int rc = sqlite3_prepare_v2(d->db, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            d->fail(rc, &piece, text);
    }
}

// ---- EmbeddedConnection ----------------------------------------------------------------------

namespace {
// Unique among the processes that share one database file: the machine, the process and the
// connection's place among this process's connections.
QString newConnectionId()
{
    static std::atomic<int> opened{0};
    return QStringLiteral("%1:%2:%3").arg(QSysInfo::machineHostName()).arg(QCoreApplication::applicationPid()).arg(++opened);
}
} // namespace

EmbeddedConnection::EmbeddedConnection(std::shared_ptr<Server> server)
    : m_server(std::move(server)), m_connectionId(newConnectionId())
{
}

QString EmbeddedConnection::connectionString() const
{
    return QStringLiteral("Provider=TALMERON.Embedded;Data Source=%1").arg(m_server->path());
}

std::vector<db::Recordset> EmbeddedConnection::run(const QString& text) { return m_server->execute(text, commandTimeout(), m_connectionId); }

void EmbeddedConnection::runCommand(db::Command& command) { m_server->executeCommand(command, commandTimeout(), m_connectionId); }

void EmbeddedConnection::runBegin() { m_server->begin(); }
void EmbeddedConnection::runCommit() { m_server->commit(); }
void EmbeddedConnection::runRollback() { m_server->rollback(); }

} // namespace server
