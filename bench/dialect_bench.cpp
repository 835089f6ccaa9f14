// What the dialect layer costs: the same statements sent as texts of the hospital server's
// dialect (Server::execute: translation cache, statement cache, values) and run as SQLite
// prepared statements that are reused (the floor any layer on SQLite stands on), on a patient
// master file of 100,000 patients.
#include "platform/db/error.h"
#include "platform/db/recordset.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <functional>
#include <memory>

namespace {

constexpr int kPatients = 100000;

const char* const kPointText = "Select * From Patient_Data..tbMaster Where HospNum = '000123'";
const char* const kListText = "Select top 50 HospNum, LastName, FirstName, MiddleName, BirthDate From Patient_Data..tbMaster "
                              "Where LastName like 'DEL%' Order By LastName, FirstName";

// The schema of the program, and the patients written straight into the file.
server::Server& database()
{
    static std::unique_ptr<server::Server> s = [] {
        auto srv = server::openOffice(QStringLiteral(":memory:"));
        sqlite3* db = srv->handle();
        static const char* const last[] = {"DELA CRUZ", "DELGADO", "SANTOS", "REYES", "GARCIA", "MENDOZA", "TORRES",
                                           "VILLANUEVA", "RAMOS", "AQUINO", "CASTRO", "DEL ROSARIO", "BAUTISTA", "NAVARRO"};
        static const char* const first[] = {"JUAN", "MARIA", "JOSE", "ANA", "PEDRO", "LUZ", "RAMON", "ELENA", "CARLO", "ROSA"};
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Housestreet, Barangay, "
                           "ZipCode, Sex, BirthDate, CivilStatus, AccountNum, TelNumber) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &ins, nullptr);
        for (int i = 1; i <= kPatients; ++i) {
            char num[16], birth[32], street[48], phone[24];
            std::snprintf(num, sizeof num, "%06d", i);
            std::snprintf(birth, sizeof birth, "%04d-%02d-%02d 00:00:00", 1940 + i % 80, 1 + i % 12, 1 + i % 28);
            std::snprintf(street, sizeof street, "%d RIZAL STREET", i % 900 + 1);
            std::snprintf(phone, sizeof phone, "0917%07d", i);
            sqlite3_bind_text(ins, 1, num, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, last[(i * 7) % 14], -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 3, first[(i * 3) % 10], -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 4, first[(i * 5) % 10], -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 5, street, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 6, "POBLACION", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 7, "4000", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 8, i % 2 ? "M" : "F", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 9, birth, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 10, "1", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 11, "PERSONAL", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 12, phone, -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
        return srv;
    }();
    return *s;
}

void viaDialect(benchmark::State& state, const char* text)
{
    server::Server& s = database();
    const QString q = QString::fromLatin1(text);
    for (auto _ : state) {
        auto sets = s.execute(q);
        benchmark::DoNotOptimize(sets);
    }
}

// The statement's SQLite text prepared once, as the direct baselines use it; null (and the
// benchmark skipped) when it does not prepare.
sqlite3_stmt* prepared(benchmark::State& state, const char* text)
{
    server::Server& s = database();
    const QByteArray sql = s.translate(QString::fromLatin1(text)).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(s.handle(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(s.handle()));
        return nullptr;
    }
    return st;
}

// The SQLite text of `text` % `sample` with the quoted sample turned into `?`, prepared once;
// null (and the benchmark skipped) when it does not prepare.
sqlite3_stmt* preparedWithParameter(benchmark::State& state, const char* text, const QString& sample)
{
    server::Server& s = database();
    QString sql = s.translate(QString::fromLatin1(text).arg(sample));
    sql.replace(QLatin1Char('\'') + sample + QLatin1Char('\''), QStringLiteral("?"));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(s.handle(), sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(s.handle()));
        return nullptr;
    }
    return st;
}

// Steps through the rows, reading every value of every row, and resets the statement.
void readAll(sqlite3_stmt* st)
{
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
            }
        }
        ++rows;
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(rows);
}

// The same statement as SQLite text, prepared once; every value of every row is read.
void viaSqlite(benchmark::State& state, const char* text)
{
    sqlite3_stmt* st = prepared(state, text);
    if (!st)
        return;
    for (auto _ : state)
        readAll(st);
    sqlite3_finalize(st);
}

// The same statement prepared once with its value as a parameter, a new value bound at each
// iteration; every value of every row is read, as viaSqlite does.
void newValueViaSqlite(benchmark::State& state, const char* text, const std::function<QString(int)>& value)
{
    sqlite3_stmt* st = preparedWithParameter(state, text, value(0));
    if (!st)
        return;
    int i = 0;
    for (auto _ : state) {
        const QByteArray v = value(++i).toUtf8();
        sqlite3_bind_text(st, 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        readAll(st);
    }
    sqlite3_finalize(st);
}

// The rows of a prepared statement copied into the snapshot the program reads (db::Recordset
// of db::Value, texts kept as the server keeps them).
db::Recordset copyRows(sqlite3_stmt* st, const QStringList& columns)
{
    std::vector<std::vector<db::Value>> rows;
    const int n = static_cast<int>(columns.size());
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<db::Value> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, i))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: row.push_back(db::Value::null()); break;
            default:
                row.emplace_back(db::Utf8{reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)});
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(st);
    return db::Recordset(columns, std::move(rows));
}

QStringList columnsOf(sqlite3_stmt* st)
{
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        columns << QString::fromUtf8(sqlite3_column_name(st, i));
    return columns;
}

// The same prepared statement, its rows copied into the snapshot the program reads: the
// floor for any layer that hands rows to the windows. The dialect layer's own cost is its
// distance from this one.
void viaSqliteToValues(benchmark::State& state, const char* text)
{
    sqlite3_stmt* st = prepared(state, text);
    if (!st)
        return;
    const QStringList columns = columnsOf(st);
    for (auto _ : state) {
        db::Recordset rs = copyRows(st, columns);
        benchmark::DoNotOptimize(rs);
    }
    sqlite3_finalize(st);
}

// A new value at each iteration: the text `text` % value through the dialect, against the
// same statement prepared once with the value as its parameter (newValueViaSqlite: bare SQLite
// given the new value; newValueViaSqliteToValues: the same with the rows copied into values).
void newValueViaDialect(benchmark::State& state, const char* text, const std::function<QString(int)>& value)
{
    server::Server& s = database();
    const QString pattern = QString::fromLatin1(text);
    int i = 0;
    for (auto _ : state) {
        auto sets = s.execute(pattern.arg(value(++i)));
        benchmark::DoNotOptimize(sets);
    }
}

void newValueViaSqliteToValues(benchmark::State& state, const char* text, const std::function<QString(int)>& value)
{
    sqlite3_stmt* st = preparedWithParameter(state, text, value(0));
    if (!st)
        return;
    const QStringList columns = columnsOf(st);
    int i = 0;
    for (auto _ : state) {
        const QByteArray v = value(++i).toUtf8();
        sqlite3_bind_text(st, 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        db::Recordset rs = copyRows(st, columns);
        benchmark::DoNotOptimize(rs);
    }
    sqlite3_finalize(st);
}

const char* const kPointPattern = "Select * From Patient_Data..tbMaster Where HospNum = '%1'";
const char* const kListPattern = "Select top 50 HospNum, LastName, FirstName, MiddleName, BirthDate From Patient_Data..tbMaster "
                                 "Where LastName like '%1' Order By LastName, FirstName";

QString hospNum(int i) { return QStringLiteral("%1").arg(i % kPatients + 1, 6, 10, QLatin1Char('0')); }
QString namePrefix(int i)
{
    static const char* const prefixes[] = {"DEL%", "SAN%", "REY%", "GAR%", "MEN%", "TOR%", "VIL%", "RAM%", "AQU%", "CAS%"};
    return QString::fromLatin1(prefixes[i % 10]);
}

// A new number at each iteration, where a quoted text stays the same: numbers are bound too.
const char* const kPointNumberPattern = "Select * From Patient_Data..tbMaster Where HospNum = '000123' And %1 >= 0";
QString counter(int i) { return QString::number(i); }

void BM_PointLookup_NewValue_Dialect(benchmark::State& state) { newValueViaDialect(state, kPointPattern, hospNum); }
void BM_PointLookup_NewNumber_Dialect(benchmark::State& state) { newValueViaDialect(state, kPointNumberPattern, counter); }
void BM_PointLookup_NewValue_SqliteToValues(benchmark::State& state) { newValueViaSqliteToValues(state, kPointPattern, hospNum); }
void BM_PointLookup_NewValue_Sqlite(benchmark::State& state) { newValueViaSqlite(state, kPointPattern, hospNum); }
void BM_List50_NewValue_Dialect(benchmark::State& state) { newValueViaDialect(state, kListPattern, namePrefix); }
void BM_List50_NewValue_SqliteToValues(benchmark::State& state) { newValueViaSqliteToValues(state, kListPattern, namePrefix); }

void BM_PointLookup_Dialect(benchmark::State& state) { viaDialect(state, kPointText); }
void BM_PointLookup_SqliteToValues(benchmark::State& state) { viaSqliteToValues(state, kPointText); }
void BM_List50_SqliteToValues(benchmark::State& state) { viaSqliteToValues(state, kListText); }
void BM_PointLookup_Sqlite(benchmark::State& state) { viaSqlite(state, kPointText); }
void BM_List50_Dialect(benchmark::State& state) { viaDialect(state, kListText); }
void BM_List50_Sqlite(benchmark::State& state) { viaSqlite(state, kListText); }

BENCHMARK(BM_PointLookup_Dialect);
BENCHMARK(BM_PointLookup_SqliteToValues);
BENCHMARK(BM_PointLookup_Sqlite);
BENCHMARK(BM_List50_Dialect);
BENCHMARK(BM_List50_SqliteToValues);
BENCHMARK(BM_List50_Sqlite);
// The client writes its values into the text, so most texts it sends are new ones.
BENCHMARK(BM_PointLookup_NewValue_Dialect);
BENCHMARK(BM_PointLookup_NewValue_SqliteToValues);
BENCHMARK(BM_PointLookup_NewValue_Sqlite);
BENCHMARK(BM_PointLookup_NewNumber_Dialect);
BENCHMARK(BM_List50_NewValue_Dialect);
BENCHMARK(BM_List50_NewValue_SqliteToValues);

} // namespace

BENCHMARK_MAIN();
