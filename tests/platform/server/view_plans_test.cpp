// Views that serve one admission, patient, account, receipt or transmittal must let that key
// reach the large tables: a view filtered by its key may search them, never read them whole.
// Otherwise a window or report over one account costs in proportion to the whole hospital.
// The rule holds for every view of the schema, those added later included; a view that truly
// reads a whole table is listed below with its reason.
#include "platform/db/error.h"
#include "platform/server/engine/server.h"
#include "platform/server/procedures/office.h"
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The tables that grow with the hospital: charge lines, allocations, receipts, accounts,
// admissions and visits, patients.
const char* const kLargeTables[] = {
    "Billing__tbVelkTransactions", "Billing__tbVelkAllocatedCharges", "Billing__tbCashORMaster",
    "Billing__tbVelkMaster",       "Patient_Data__tbPatient",         "Patient_Data__tbOutPatient",
    "Patient_Data__tbMaster",
};

// The columns by which callers ask a view for one thing (a collector's schedule asks for one zone).
const char* const kKeyColumns[] = {"IDNum", "HospNum", "AccountNum", "RefNum", "ReceiptNum", "InvoiceNum", "InvoiceNumber", "Zone"};

// Views (and key columns of theirs) that read a large table whole for a reason; "*" for every
// key of the view.
struct Exemption {
    const char* view;
    const char* key;
    const char* reason;
};
const Exemption kExemptions[] = {
    {"Billing__vwVelkBlocklistedPatients", "AccountNum",
     "the list of every blocklisted patient; AccountNum is the patient's usual account, shown, never asked by"},
    {"Billing__vwVelkLumpsumList", "AccountNum",
     "the list of lump sums reads every live receipt of its period; AccountNum is shown ('' for none), never asked by"},
};

struct Row {
    QString opcode;
    int p1 = 0, p2 = 0;
};

std::vector<Row> bytecode(sqlite3* db, const QString& sql, QString* error)
{
    std::vector<Row> rows;
    sqlite3_stmt* st = nullptr;
    const QByteArray text = ("EXPLAIN " + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))), sqlite3_column_int(st, 2),
                        sqlite3_column_int(st, 3)});
    sqlite3_finalize(st);
    return rows;
}

QString queryPlan(sqlite3* db, const QString& sql)
{
    QStringList lines;
    sqlite3_stmt* st = nullptr;
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QStringLiteral("  ") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines.join(u'\n');
}

QStringList column(sqlite3* db, const char* sql)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The large tables each b-tree (a table's own or one of its indexes) belongs to, by root page.
QHash<int, QString> largeRoots(sqlite3* db)
{
    QHash<int, QString> roots;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, tbl_name FROM sqlite_master WHERE type IN ('table', 'index')", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        for (const char* large : kLargeTables)
            if (table.compare(QLatin1String(large), Qt::CaseInsensitive) == 0)
                roots.insert(sqlite3_column_int(st, 0), QLatin1String(large));
    }
    sqlite3_finalize(st);
    return roots;
}

// The large tables a statement reads from end to end: a cursor on one of their b-trees that
// the program rewinds (a scan of the table or of a whole index, or the filling of an
// automatic index) rather than seeks.
QStringList scannedTables(sqlite3* db, const QString& sql, const QHash<int, QString>& roots, QString* error)
{
    QHash<int, QString> cursors;
    QStringList scanned;
    for (const Row& r : bytecode(db, sql, error)) {
        if (r.opcode == QLatin1String("OpenRead") || r.opcode == QLatin1String("ReopenIdx")) {
            if (auto it = roots.constFind(r.p2); it != roots.cend())
                cursors.insert(r.p1, *it);
            else
                cursors.remove(r.p1);
        } else if ((r.opcode == QLatin1String("Rewind") || r.opcode == QLatin1String("Last")) && cursors.contains(r.p1)) {
            if (!scanned.contains(cursors.value(r.p1)))
                scanned << cursors.value(r.p1);
        }
    }
    return scanned;
}

// The scan detector itself: a key with an index is searched, one without is scanned.
TEST(ViewPlans, TheDetectorTellsASearchFromAScan)
{
    auto srv = server::openOffice(QStringLiteral(":memory:"));
    sqlite3* db = srv->handle();
    const auto roots = largeRoots(db);
    QString error;
    EXPECT_EQ(scannedTables(db, srv->translate(QStringLiteral("Select * From Billing..tbVelkTransactions Where IDNum = 'A'")), roots, &error),
              QStringList());
    EXPECT_EQ(scannedTables(db, srv->translate(QStringLiteral("Select * From Billing..tbVelkTransactions Where Quantity = 2")), roots, &error),
              QStringList{"Billing__tbVelkTransactions"});
    EXPECT_EQ(scannedTables(db, srv->translate(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions")), roots, &error),
              QStringList{"Billing__tbVelkTransactions"});
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST(ViewPlans, EveryViewFilteredByItsKeySearchesTheLargeTables)
{
    auto srv = server::openOffice(QStringLiteral(":memory:"));
    sqlite3* db = srv->handle();
    const auto roots = largeRoots(db);
    const QStringList views = column(db, "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name");
    ASSERT_GT(views.size(), 30);
    int checked = 0;
    for (const QString& view : views) {
        const QString written = view.section(QStringLiteral("__"), 0, 0) + QStringLiteral("..") + view.section(QStringLiteral("__"), 1);
        const QStringList columns =
            column(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(view).toUtf8().constData());
        // pragma_table_info cannot describe a view that calls the server's functions before
        // they are registered: one translated read registers them.
        QStringList cols = columns;
        if (cols.isEmpty()) {
            srv->check(QStringLiteral("Select * From %1").arg(written));
            cols = column(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(view).toUtf8().constData());
        }
        for (const char* key : kKeyColumns) {
            bool has = false;
            for (const QString& c : cols)
                has = has || c.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
            if (!has)
                continue;
            bool exempt = false;
            for (const Exemption& e : kExemptions)
                exempt = exempt || (view.compare(QLatin1String(e.view), Qt::CaseInsensitive) == 0 && (qstrcmp(e.key, "*") == 0 || qstrcmp(e.key, key) == 0));
            if (exempt)
                continue;
            const QString sql = srv->translate(QStringLiteral("Select * From %1 Where %2 = 'X'").arg(written, QLatin1String(key)));
            QString error;
            const QStringList scanned = scannedTables(db, sql, roots, &error);
            ++checked;
            EXPECT_TRUE(error.isEmpty()) << written.toStdString() << ": " << error.toStdString();
            EXPECT_TRUE(scanned.isEmpty()) << written.toStdString() << " by " << key << " reads whole: "
                                           << scanned.join(QStringLiteral(", ")).toStdString() << "\n  " << sql.toStdString() << "\n"
                                           << queryPlan(db, sql).toStdString();
        }
    }
    EXPECT_GT(checked, 30);
}

// A company's agings ask the company statement lines for one account and a discharge period.
// The split admissions among them must be found through the company they were split to: read
// through the period's discharges, each looked up among the splits, a year of a large hospital
// costs seconds where the company's few splits cost milliseconds.
TEST(ViewPlans, ACompanysLinesOfAPeriodFindItsSplitsByTheCompany)
{
    auto srv = server::openOffice(QStringLiteral(":memory:"));
    sqlite3* db = srv->handle();
    const QString sql = srv->translate(QStringLiteral(
        "Select L.IDNum, sum(L.HospitalAmount) From Billing..vwVelkCompanyStatementLines L "
        "Where L.TransDate < '01/01/2027' And L.DcrDate >= '01/01/2026' And L.DcrDate < '01/01/2027' And L.AccountNum = 'C002' "
        "Group By L.IDNum"));
    const QString plan = queryPlan(db, sql);
    EXPECT_FALSE(plan.contains(QLatin1String("ixVelkMaster_DcrDate"))) << "the period's discharges read one by one:\n"
                                                                       << plan.toStdString();
    // each slot of the splits searched by the company (the plan names the slots' indexes)
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_TRUE(plan.contains(QStringLiteral("ixVelkMultipleCompanyMaster_Account%1").arg(slot))) << plan.toStdString();
}

} // namespace
