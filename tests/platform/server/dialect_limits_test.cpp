// The translator's faults and limits: forms that combine, texts too long or too deep to
// translate, quoted texts bound as parameters, statements the server refuses.
#include "engine_fixture.h"
#include <functional>
#include <map>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "platform/server/engine/dialect.h"
#include <sqlite3.h>

namespace enginetest {
namespace {

using db::Value;

Value str(const QString& s) { return Value(s); }

QString repeated(const char* s, int n) { return QString::fromLatin1(s).repeated(n); }

// Forms that each worked alone and failed together.
TEST_F(EngineTest, FormsThatCombine)
{
    srv->execute(QStringLiteral("CREATE TABLE Station..[Order] (OrderNum varchar(10), Status char(1))"));
    srv->execute(QStringLiteral("INSERT INTO Station..[Order] VALUES ('R1', 'A')"));
    struct Case {
        QString text;
        Rows rows;
    };
    const Case cases[] = {
        // TOP in each branch of a UNION; an ORDER BY after the last orders the whole
        {"Select top 1 IDNum from Billing..tbVelkMaster union all select top 1 HospNum from Patient_Data..tbMaster",
         {{str("12345")}, {str("000123")}}},
        {"Select top 2 IDNum as N from Billing..tbVelkMaster where IDNum like 'A%' union all select HospNum from Patient_Data..tbMaster where HospNum = '000125' "
         "union select top 1 AccountNum from Build_File..tbCoCompany order by N desc",
         {{str("ACME")}, {str("A002")}, {str("A001")}, {str("000125")}}},
        // a bracketed word of the language as a table's name, with and without an alias
        {"Select OrderNum from Station..[Order] where Status = 'A'", {{str("R1")}}},
        {"Select [Order].OrderNum from Station..[Order] inner join Billing..tbVelkMaster m on m.IDNum = 'A001'", {{str("R1")}}},
        {"Select o.OrderNum from Station..[Order] o", {{str("R1")}}},
        // subqueries with TOP in FROM, WHERE and the select list
        {"Select x.IDNum from (select top 2 IDNum from Billing..tbVelkMaster order by IDNum desc) x order by x.IDNum",
         {{str("A001")}, {str("A002")}}},
        {"Select (select top 1 LastName from Patient_Data..tbMaster order by LastName desc) as L", {{str("SMITH")}}},
        {"Select HospNum from Patient_Data..tbMaster where HospNum = (select top 1 HospNum from Billing..tbVelkMaster order by IDNum)",
         {{str("000123")}}},
        // CASE inside aggregates
        {"Select Sum(Case When AccountNum = 'ACME' Then Points Else 0 End) as A, Count(Case When isPHIC = 1 Then 1 End) as B, "
         "Max(Case AccountNum When 'PERSONAL' Then IDNum End) as C from Billing..tbVelkMaster",
         {{Value(3), Value(1), str("A001")}}},
        // + chains longer than SQLite's parser nests, texts and numbers
        {(QStringLiteral("Select 'a'") + repeated(" + LastName", 40) + QStringLiteral(" as x from Patient_Data..tbMaster where HospNum = '000125'")),
         {{str(QStringLiteral("a") + repeated("SMITH", 40))}}},
        {(QStringLiteral("Select Points") + repeated(" + Points - 1", 300) + QStringLiteral(" as x from Billing..tbVelkMaster where IDNum = 'A001'")),
         {{Value(10 + 300 * 9)}}},
        // brackets nested far deeper than SQLite's parser nests
        {(QStringLiteral("Select ") + repeated("(", 900) + QStringLiteral("Points") + repeated(")", 900)
                    + QStringLiteral(" as x from Billing..tbVelkMaster where IDNum = 'A001'")),
         {{Value(10)}}},
    };
    for (const Case& c : cases) {
        const QString& text = c.text;
        try {
            EXPECT_EQ(show(rows(text)), show(c.rows)) << text.left(300).toStdString();
        } catch (const db::Error& e) {
            ADD_FAILURE() << text.left(300).toStdString() << "\n  failed: " << e.description().left(300).toStdString();
        }
    }
}

// UPDATE ... FROM with two joins changes the rows of its target the joins find, and only those;
// INSERT ... SELECT takes the columns' types.
TEST_F(EngineTest, UpdateFromTwoJoinsAndInsertSelect)
{
    srv->execute(QStringLiteral("UPDATE m SET Remarks = p.LastName + '/' + c.Company FROM Billing..tbVelkMaster m "
                                "INNER JOIN Patient_Data..tbMaster p ON p.HospNum = m.HospNum "
                                "INNER JOIN Build_File..tbCoCompany c ON c.AccountNum = m.AccountNum WHERE c.Class = 'C'"));
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum, Remarks from Billing..tbVelkMaster order by IDNum"))),
              show(Rows{{str("12345"), str("DELA CRUZ/Acme Corp")}, {str("A001"), str("O'Brien")}, {str("A002"), str("DELGADO/Acme Corp")}}));

    srv->execute(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, HospNum, TransDate, Amount) "
                                "SELECT 'N' + HospNum, HospNum, '03/01/2026', '12.5' FROM Patient_Data..tbMaster WHERE LastName = 'SMITH'"));
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum, HospNum, Amount from Billing..tbVelkMaster where IDNum = 'N000125'"))),
              show(Rows{{str("N000125"), str("000125"), Value::currency(12.5)}}));
}

// A quoted date an INSERT ... SELECT writes into a date column is stored as the date a VALUES
// row stores, whichever way the office writes it and in each branch of a UNION: stored as the
// text it was written, a day in March sorted before every stored date of the year.
TEST_F(EngineTest, InsertSelectStoresAQuotedDateAsItsColumnsDate)
{
    srv->execute(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, TransDate) VALUES ('V1', '03/01/2026 08:30')"));
    const struct {
        const char* statement;
        QStringList ids;
    } cases[] = {
        {"INSERT INTO Billing..tbVelkMaster (IDNum, HospNum, TransDate) SELECT 'S1', HospNum, '03/01/2026 08:30' "
         "FROM Patient_Data..tbMaster WHERE LastName = 'SMITH'",
         {"S1"}},
        {"INSERT INTO Billing..tbVelkMaster (IDNum, TransDate) SELECT 'S2', '2026-03-01 08:30:00'", {"S2"}},
        {"INSERT INTO Billing..tbVelkMaster (IDNum, TransDate, Amount) SELECT 'U1', '03/01/2026 08:30', '1.5' "
         "UNION ALL SELECT 'U2', '3/1/2026 8:30 AM', '2.5'",
         {"U1", "U2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        srv->execute(QString::fromLatin1(c.statement));
        Rows stored;
        for (const QString& id : c.ids)
            stored.push_back({str(id)});
        const QString ids = QStringLiteral("'") + c.ids.join(QStringLiteral("', '")) + QStringLiteral("'");
        EXPECT_EQ(show(rows(QStringLiteral("Select IDNum from Billing..tbVelkMaster where TransDate = (Select TransDate from Billing..tbVelkMaster "
                                           "where IDNum = 'V1') and IDNum in (%1) order by IDNum").arg(ids))),
                  show(stored));
        EXPECT_EQ(show(rows(QStringLiteral("Select IDNum from Billing..tbVelkMaster where TransDate > '2026-02-28' and TransDate < '2026-03-02' "
                                           "and IDNum in (%1) order by IDNum").arg(ids))),
                  show(stored));
    }
}

// The statements SQLite holds prepared for the server, by their SQL, with how often each ran.
std::map<QString, int> preparedStatements(sqlite3* db)
{
    std::map<QString, int> out;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        out[QString::fromUtf8(sqlite3_sql(st))] += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
    return out;
}

// More distinct statements in rotation than ever fitted before are all kept: a second round
// runs the statements prepared by the first. Past the capacity only the least recently used
// one goes, not all.
TEST_F(EngineTest, StatementCacheKeepsTheRecentlyUsed)
{
    auto text = [](int i) { return QStringLiteral("Select IDNum as shape%1 from Billing..tbVelkMaster where IDNum = 'A001'").arg(i); };
    auto ours = [&] {
        static const QRegularExpression shape(QStringLiteral("shape(\\d+)"));
        std::map<QString, int> out;
        for (const auto& [sql, runs] : preparedStatements(srv->handle()))
            if (const auto m = shape.match(sql); m.hasMatch())
                out[m.captured(1)] = runs;
        return out;
    };
    const int shapes = 1000;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < shapes; ++i)
            ASSERT_EQ(rows(text(i)).size(), 1u);
    auto kept = ours();
    ASSERT_EQ(kept.size(), static_cast<size_t>(shapes));
    for (const auto& [n, runs] : kept)
        EXPECT_EQ(runs, 2) << n.toStdString();

    // Fill to the capacity, touch the oldest, add more: those least recently used go, one
    // for each new one, and the one touched stays.
    const int capacity = server::Server::kStatementCacheSize;
    for (int i = shapes; i < capacity; ++i)
        rows(text(i));
    rows(text(0));
    for (int i = capacity; i < capacity + 5; ++i)
        rows(text(i));
    kept = ours();
    EXPECT_EQ(kept.size(), static_cast<size_t>(capacity));
    EXPECT_EQ(kept[QStringLiteral("0")], 3);
    for (const char* gone : {"1", "2", "3", "4", "5"})
        EXPECT_FALSE(kept.count(QLatin1String(gone))) << gone;
    EXPECT_TRUE(kept.count(QStringLiteral("6")));
}

// Every construct nests 200 deep, as the documentation says, with the value it gives, and one
// level more is refused cleanly. Subqueries nest less: SQLite counts a subquery's height again
// for every subquery it stands in, against its limit of 1,000.
TEST_F(EngineTest, EveryConstructNestsTwoHundredDeep)
{
    struct Case {
        const char* construct;
        std::function<QString(int)> text;
        int levels;
        Value value;
    };
    const Case cases[] = {
        {"CASE in THEN", [](int n) { return "Select " + repeated("case when 1 = 1 then ", n) + "1" + repeated(" end", n) + " as x"; }, 200, Value(1)},
        {"CASE in ELSE", [](int n) { return "Select " + repeated("case when 1 = 0 then 0 else ", n) + "1" + repeated(" end", n) + " as x"; }, 200,
         Value(1)},
        {"brackets around +", [](int n) { return "Select " + repeated("(1 + ", n) + "1" + repeated(")", n) + " as x"; }, 200, Value(201)},
        {"calls", [](int n) { return "Select " + repeated("abs(", n) + "1" + repeated(")", n) + " as x"; }, 200, Value(1)},
        {"isnull", [](int n) { return "Select " + repeated("isnull(", n) + "NULL" + repeated(", 1)", n) + " as x"; }, 200, Value(1)},
        {"NOT", [](int n) { return "Select 1 as x where " + repeated("not ", n) + "1 = 1"; }, 200, Value(1)},
        {"unary minus", [](int n) { return "Select " + repeated("- ", n) + "1 as x"; }, 200, Value(1)},
        {"subqueries", [](int n) { return "Select " + repeated("(Select ", n) + "1" + repeated(")", n) + " as x"; }, 200, Value(1)},
        {"subqueries in WHERE", [](int n) { return "Select 1 as x" + repeated(" where 1 in (select 1", n) + repeated(")", n); }, 200, Value(1)},
        {"subqueries in FROM", [](int n) { return "Select x from " + repeated("(select x from ", n - 1) + "(select 1 as x) t" + repeated(") t", n - 1); },
         200, Value(1)},
        {"subqueries with conditions", [](int n) {
             return "Select 1 as x" + repeated(" where 2 > 1 and 1 = 1 and exists (select 1", n) + repeated(")", n);
         }, 200, Value(1)},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(show(rows(c.text(c.levels))), show(Rows{{c.value}})) << c.construct;
        } catch (const db::Error& e) {
            ADD_FAILURE() << c.construct << ": " << e.description().left(200).toStdString();
        }
        const db::Error e = errorOf(c.text(c.construct[0] == 's' ? 201 : c.levels + 1));
        EXPECT_TRUE(e.description().startsWith(QLatin1String("Some part of your SQL statement is nested too deeply."))) << c.construct;
        EXPECT_EQ(e.number(), 191) << c.construct;
    }
}

// The height SQLite walks on the stack stays within what it was built for, however the tree is
// spread over subqueries; a long list of conditions is no tree that high.
TEST_F(EngineTest, ExpressionTreesStayWithinTheirHeightThroughSubqueries)
{
    auto chain = [](int n) { return QStringLiteral("1") + repeated(" * 1", n); };
    // A subquery as the first operand of a chain stands at the chain's bottom: the heights add up.
    auto underChains = [&](int levels, int n) {
        QString t = QStringLiteral("1");
        for (int i = 0; i < levels; ++i)
            t = "(select " + t + repeated(" * 1", n) + ")";
        return "Select " + t + " as x";
    };
    // Side by side, as in a condition beside EXISTS or in derived tables, they do not.
    auto besideExists = [&](int levels, int n) {
        QString t = QStringLiteral("Select 1 as x");
        for (int i = 0; i < levels; ++i)
            t += " where " + chain(n) + " = 1 and exists (select 1";
        return t + repeated(")", levels);
    };
    auto inFrom = [&](int levels, int n) {
        QString t = QStringLiteral("Select x from ");
        for (int i = 0; i < levels; ++i)
            t += "(select " + chain(n) + " as x from ";
        return t + "(select 1 as y) t0" + repeated(") t", levels);
    };
    struct Case {
        const char* what;
        QString text;
        bool runs;
    };
    const Case cases[] = {
        {"one chain", "Select " + chain(900) + " as x", true},
        {"one chain too long", "Select " + chain(1100) + " as x", false},
        {"chains over nested subqueries", underChains(4, 200), true},
        {"chains over nested subqueries, too high together", underChains(4, 300), false},
        {"chains beside nested subqueries", besideExists(4, 300), true},
        {"chains in nested derived tables", inFrom(4, 300), true},
    };
    for (const Case& c : cases) {
        if (c.runs) {
            try {
                EXPECT_EQ(show(rows(c.text)), show(Rows{{Value(1)}})) << c.what;
            } catch (const db::Error& e) {
                ADD_FAILURE() << c.what << ": " << e.description().left(200).toStdString();
            }
            continue;
        }
        const db::Error e = errorOf(c.text);
        EXPECT_EQ(e.number(), 191) << c.what << ": " << e.description().left(200).toStdString();
    }
    // Many conditions side by side: each costs the same however many there are (twice as many
    // cost about twice the work, never four times).
    const auto orWork = [&](int conditions) {
        return workOf([&] {
            EXPECT_EQ(show(rows(QStringLiteral("Select IDNum from Billing..tbVelkMaster where 1 = 0") + repeated(" or IDNum = 'x'", conditions) +
                                QStringLiteral(" or IDNum = 'A001'"))),
                      show(Rows{{str("A001")}}));
        });
    };
    const quint64 once = orWork(20000);
    const quint64 twice = orWork(40000);
    EXPECT_GT(once, 0u);
    EXPECT_LT(twice, 3 * once) << once << " then " << twice;
}

struct Refusal {
    QString text;
    const char* description; // the start of it
    int number;
};

// Texts too long or too deep are refused with the server's messages, soon and without taking
// the process down: the work of each stays within a few looks per thousand characters of the
// text, which catches a translation that grows faster than the text.
TEST_F(EngineTest, TextsTooDeepOrTooLongAreRefused)
{
    const QString nested = QStringLiteral("Select ") + repeated("(", 15000) + QStringLiteral("1") + repeated(")", 15000);
    QString deepCase = QStringLiteral("Select ");
    for (int i = 0; i < 20000; ++i)
        deepCase += QStringLiteral("case when 1 = 1 then ");
    deepCase += QStringLiteral("1") + repeated(" end", 20000);
    const Refusal refusals[] = {
        {nested, "Incorrect syntax near '('.", 102},
        {QStringLiteral("Select ") + repeated("(", 1000000) + QStringLiteral("1") + repeated(")", 1000000), "Incorrect syntax near '('.", 102},
        {repeated("(", 30000), "Incorrect syntax near '('.", 102},
        {deepCase, "Incorrect syntax near 'case'.", 102},
        {QStringLiteral("Select 1") + repeated(" + 1", 100000) + QStringLiteral(" as x"), "Some part of your SQL statement is nested too deeply.", 191},
        // nests that SQLite's parser cannot hold
        {QStringLiteral("Select ") + repeated("(-", 500) + QStringLiteral("1") + repeated(")", 500) + QStringLiteral(" as x"),
         "Some part of your SQL statement is nested too deeply.", 191},
        {QStringLiteral("Select 1 as x where ") + repeated("not ", 100000) + QStringLiteral("1 = 1"),
         "Some part of your SQL statement is nested too deeply.", 191},
        {QStringLiteral("Select ") + repeated("- ", 100000) + QStringLiteral("1 as x"), "Some part of your SQL statement is nested too deeply.", 191},
        {QStringLiteral("Select ") + repeated("(1 + ", 201) + QStringLiteral("1") + repeated(")", 201) + QStringLiteral(" as x"),
         "Some part of your SQL statement is nested too deeply.", 191},
    };
    for (const Refusal& r : refusals) {
        db::Error e(QString{});
        const quint64 work = workOf([&] { e = errorOf(r.text); });
        EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(r.description))) << r.text.left(60).toStdString() << ": "
                                                                                  << e.description().left(200).toStdString();
        EXPECT_EQ(e.number(), r.number) << r.text.left(60).toStdString();
        EXPECT_LE(work, quint64(r.text.size() / 1000 + 8)) << r.text.left(60).toStdString() << " ... " << r.text.right(20).toStdString();
    }
}

// The server's ways of naming a result column, and window calls.
TEST_F(EngineTest, ColumnNamesAndWindows)
{
    const auto sets = srv->execute(QStringLiteral("Select Name = LastName, HospNum 'Number', LastName + '!' as 'Shout' "
                                                  "from Patient_Data..tbMaster where HospNum = '000125'"));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].fieldNames(), (QStringList{"Name", "Number", "Shout"}));
    EXPECT_EQ(show(sets[0].rows()), show(Rows{{str("SMITH"), str("000125"), str("SMITH!")}}));
    // one shape, two names: each text keeps its own
    EXPECT_EQ(srv->execute(QStringLiteral("Select 1 as 'A'"))[0].fieldNames(), QStringList{"A"});
    EXPECT_EQ(srv->execute(QStringLiteral("Select 1 as 'B'"))[0].fieldNames(), QStringList{"B"});

    EXPECT_EQ(show(rows(QStringLiteral("Select HospNum, row_number() over (partition by left(LastName, 3) order by HospNum desc) as n "
                                       "from Patient_Data..tbMaster order by HospNum"))),
              show(Rows{{str("000123"), Value(2)}, {str("000124"), Value(1)}, {str("000125"), Value(1)}}));
}

// Where a statement leaves the dialect's grammar, the server's message names the token.
TEST_F(EngineTest, SyntaxErrorsNameTheToken)
{
    const Refusal refusals[] = {
        {QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum = = 'x'"), "Incorrect syntax near '='.", 102},
        {QStringLiteral("Select IDNum, from Billing..tbVelkMaster"), "Incorrect syntax near 'from'.", 102},
        {QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum in ()"), "Incorrect syntax near ')'.", 102},
        {QStringLiteral("Select top x IDNum from Billing..tbVelkMaster"), "Incorrect syntax near 'top'.", 102},
        {QStringLiteral("Select m.IDNum from Billing..tbVelkMaster m hash join Billing..tbVelkMaster n on n.IDNum = m.IDNum"),
         "Incorrect syntax near 'hash'.", 102},
        {QStringLiteral("Select IDNum from Billing..tbVelkMaster order IDNum"), "Incorrect syntax near 'IDNum'.", 102},
        {QStringLiteral("Select Convert(varchar(10)) as x"), "Incorrect syntax near 'Convert'.", 102},
        {QStringLiteral("EXPLAIN Select 1"), "Incorrect syntax near 'EXPLAIN'.", 102},
        {QStringLiteral("Delete Billing..tbVelkMaster where"), "Incorrect syntax near the end of the statement.", 102},
    };
    for (const Refusal& r : refusals) {
        const db::Error e = errorOf(r.text);
        EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(r.description))) << r.text.toStdString() << ": " << e.description().toStdString();
        EXPECT_EQ(e.number(), r.number) << r.text.toStdString();
    }
}

// The server refuses what the client never sends: statements on the file itself and code
// loaded into the process.
TEST_F(EngineTest, StatementsOnTheFileAreRefused)
{
    QTemporaryDir dir;
    open(dir.filePath(QStringLiteral("t.db")));
    const Refusal refusals[] = {
        {QStringLiteral("PRAGMA journal_mode=DELETE"), "Incorrect syntax near 'PRAGMA'.", 102},
        {QStringLiteral("pragma writable_schema = 1"), "Incorrect syntax near 'pragma'.", 102},
        {QStringLiteral("Select 1 as x; PRAGMA journal_mode=DELETE"), "Incorrect syntax near 'PRAGMA'.", 102},
        {QStringLiteral("ATTACH DATABASE 'other.db' AS other"), "Incorrect syntax near 'ATTACH'.", 102},
        {QStringLiteral("DETACH DATABASE main"), "Incorrect syntax near 'DETACH'.", 102},
        {QStringLiteral("VACUUM"), "Incorrect syntax near 'VACUUM'.", 102},
        {QStringLiteral("Select load_extension('x') as x"), "'load_extension' is not a recognized built-in function name.", 195},
        {QStringLiteral("Select \"load_extension\"('x') as x"), "'load_extension' is not a recognized built-in function name.", 195},
    };
    for (const Refusal& r : refusals) {
        const db::Error e = errorOf(r.text);
        EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(r.description))) << r.text.toStdString() << ": " << e.description().toStdString();
        if (r.number) {
            EXPECT_EQ(e.number(), r.number) << r.text.toStdString();
        }
    }
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(srv->handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
}

TEST_F(EngineTest, InsertNamingAMissingColumnAndAQuotedTextOutOfPlace)
{
    // a bound text where SQLite wants a name is named as the statement wrote it
    EXPECT_TRUE(errorOf(QStringLiteral("Update Billing..tbVelkMaster set 'Remarks' = 'x'")).description().startsWith(
        QStringLiteral("Incorrect syntax near ''Remarks''.")));
    const db::Error e = errorOf(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, Nope) values ('Z1', 'x')"));
    EXPECT_EQ(e.description(), QStringLiteral("Invalid column name 'Nope'."));
    EXPECT_EQ(e.number(), 207);
}

// Texts of one shape share a translation and a prepared statement; each runs with its own
// quoted texts, read as the server reads them where they meet a date or a number.
TEST_F(EngineTest, QuotedTextsAreBoundPerText)
{
    auto one = [&](const QString& text) { return show(rows(text)); };
    const QString byDate = QStringLiteral("Select IDNum from Billing..tbVelkMaster where TransDate = '%1'");
    EXPECT_EQ(one(byDate.arg("01/05/2024")), show(Rows{{str("A001")}}));
    EXPECT_EQ(one(byDate.arg("01/31/2024 10:00:00")), show(Rows{{str("A002")}}));
    EXPECT_EQ(one(byDate.arg("2024-02-01")), show(Rows{{str("12345")}}));
    EXPECT_EQ(errorOf(byDate.arg("13/45/2024")).number(), 241);

    const QString byAmount = QStringLiteral("Select IDNum from Billing..tbVelkMaster where Amount = '%1'");
    EXPECT_EQ(one(byAmount.arg(" 250.5")), show(Rows{{str("A001")}}));
    EXPECT_EQ(one(byAmount.arg("100")), show(Rows{{str("A002")}}));

    // a pattern with a set and one without: each is done its own way
    const QString byName = QStringLiteral("Select HospNum from Patient_Data..tbMaster where LastName like '%1' order by HospNum");
    EXPECT_EQ(one(byName.arg("DEL%")), show(Rows{{str("000123")}, {str("000124")}}));
    EXPECT_EQ(one(byName.arg("[R-T]%")), show(Rows{{str("000125")}}));
    EXPECT_EQ(one(byName.arg("dela%")), show(Rows{{str("000123")}}));

    // quoted texts joined by + are one value; case and trailing blanks still do not count
    const QString joined = QStringLiteral("Select IDNum from Billing..tbVelkMaster where TransDate between '%1' and '%2' + ' 23:59:59' order by IDNum");
    EXPECT_EQ(one(joined.arg("01/01/2024", "01/05/2024")), show(Rows{{str("A001")}}));
    EXPECT_EQ(one(joined.arg("01/06/2024", "01/31/2024")), show(Rows{{str("A002")}}));
    EXPECT_EQ(one(QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum = 'a002  '")), show(Rows{{str("A002")}}));

    // a result column of a quoted text has no name, as on the server, whatever text it holds
    EXPECT_EQ(srv->execute(QStringLiteral("Select 'x', 1"))[0].fieldNames(), (QStringList{"", ""}));
    EXPECT_EQ(one(QStringLiteral("Select 'y', 1")), show(Rows{{str("y"), Value(1)}}));

    // a procedure's quoted arguments
    EXPECT_EQ(one(QStringLiteral("Billing..sp_Test_Echo 'x', 'y', 3")), show(Rows{{str("x"), str("y"), Value(3)}}));
    EXPECT_EQ(one(QStringLiteral("Billing..sp_Test_Echo 'p', 'q', 3")), show(Rows{{str("p"), str("q"), Value(3)}}));
}

// A text sent again at once (a loop's statement) keeps the shape it was read into; another text,
// even one of the same length, is read anew, and a text that could not be read leaves no shape.
TEST_F(EngineTest, TheSameTextAgainRunsWithItsOwnQuotedTexts)
{
    const QString a = QStringLiteral("Select 'A' as x");
    auto first = [&](const QString& text) { return srv->execute(text).front().rows().at(0).at(0).text(); };
    EXPECT_EQ(first(a), "A");
    EXPECT_EQ(first(a), "A");
    EXPECT_EQ(first(QStringLiteral("Select 'B' as x")), "B");
    EXPECT_EQ(first(a), "A");
    const QString open = QStringLiteral("Select 'A as x");
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(srv->execute(open), db::Error);
    EXPECT_EQ(first(a), "A");
}

// A text of a shape seen before runs with the quoted texts its shape read, so the shape must
// read them exactly as the tokenizer does: doubled quotes, empty texts (null, as the tokenizer
// leaves them), quotes in names and comments, a text left open.
TEST_F(EngineTest, TheShapeReadsQuotedTextsAsTheTokenizerDoes)
{
    const char* const texts[] = {
        "Select 'abc'",
        "Select ''",
        "Select ''''",
        "Select 'O''Brien', 'x'",
        "Select '''start', 'end''', 'mid''''dle', ''",
        "Select N'national', n''",
        "Select [a'b], \"c'd\", 'e' -- 'comment'\n, 'f' /* 'g' */",
        "Select 'two\nlines', '\u00d1o\u00f1o'",
        "Select 'open",
        "Select 'open''",
    };
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        const auto shape = server::dialect::shapeOf(text);
        std::vector<QString> tokens;
        bool closed = true;
        try {
            for (const auto& token : server::dialect::tokenize(text, nullptr))
                if (token.kind == server::dialect::TokKind::String)
                    tokens.push_back(token.text);
        } catch (const db::Error&) {
            closed = false;
        }
        ASSERT_EQ(shape.has_value(), closed);
        if (!shape)
            continue;
        ASSERT_EQ(shape->literals.size(), tokens.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(shape->literals[i], tokens[i]) << i;
            EXPECT_EQ(shape->literals[i].isNull(), tokens[i].isNull()) << i;
        }
    }
    // The key keeps everything but the quoted texts and numbers, comments and names in
    // brackets included; a quoted text holding "[" stays told apart. A number keeps what types
    // it: its figures before and after a point (1.50 and 0.5 are decimal(3,2) and
    // decimal(1,1)), an exponent, an integer past an int's range.
    const auto shape = server::dialect::shapeOf(
        QStringLiteral("Select N'x', 'a''b', 12, 1.50, 0.5, .5e3, 3000000000, \u00d1ame_1 From [t'] Where c = 'D[E]' -- 'c'"));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->key,
              QStringLiteral("Select N'', '', 0, 00.00, 0.0, 0e0, 00000000000, \u00d1ame_1 From [t'] Where c = '[' -- 'c'"));
    EXPECT_EQ(shape->literals, (std::vector<QString>{"x", "a'b", "D[E]"}));
    EXPECT_EQ(shape->numbers, (std::vector<QString>{"12", "1.50", "0.5", ".5e3", "3000000000"}));
    // Read into the buffers of a longer text before, nothing of that one is left.
    server::dialect::Shape reused;
    ASSERT_TRUE(server::dialect::shapeOf(QStringLiteral("Select 'p', 'q', 1, 2 From t"), reused));
    ASSERT_TRUE(server::dialect::shapeOf(QStringLiteral("Select 'r'"), reused));
    EXPECT_EQ(reused.key, QStringLiteral("Select ''"));
    EXPECT_EQ(reused.literals, (std::vector<QString>{"r"}));
    EXPECT_TRUE(reused.numbers.empty());

    // Of one shape, each with its own texts.
    auto first = [&](const char* text) { return srv->execute(QString::fromUtf8(text))[0].field(0).toString(); };
    EXPECT_EQ(first("Select 'x' as v"), QStringLiteral("x"));
    EXPECT_EQ(first("Select 'O''Brien' as v"), QStringLiteral("O'Brien"));
    EXPECT_EQ(first("Select '''' as v"), QStringLiteral("'"));
    EXPECT_EQ(first("Select '' as v"), QString());
}

// Texts that differ only in their numbers share a translation and a prepared statement, each
// running with its own numbers, which give exactly what SQLite gives for them written. A number
// SQLite reads for itself (an ORDER BY position, TOP, a type's length, a procedure's argument,
// a result column's name) keeps a translation to each text.
TEST_F(EngineTest, NumbersAreBoundWhereTheyAreValues)
{
    const QString byPoints = QStringLiteral("Select IDNum as byPoints from Billing..tbVelkMaster where Points > %1 and Amount < %2 order by IDNum");
    const std::pair<std::pair<const char*, const char*>, Rows> lookups[] = {
        {{"0", "1000"}, {{str("12345")}, {str("A001")}}},
        {{"5", "1000"}, {{str("A001")}}},
        {{"0", "100"}, {{str("12345")}}},
        {{"10", "1000"}, {}},
    };
    for (const auto& [n, expected] : lookups)
        EXPECT_EQ(show(rows(byPoints.arg(QLatin1String(n.first), QLatin1String(n.second)))), show(expected)) << n.first << " " << n.second;
    EXPECT_EQ(server::dialect::shapeOf(byPoints.arg("0", "1000"))->key, server::dialect::shapeOf(byPoints.arg("77", "1"))->key);
    EXPECT_NE(server::dialect::shapeOf(QStringLiteral("Select 1.5 as x"))->key, server::dialect::shapeOf(QStringLiteral("Select 1.50 as x"))->key)
        << "a number's decimals decide its type";
    int prepared = 0, runs = 0;
    for (const auto& [sql, n] : preparedStatements(srv->handle()))
        if (sql.contains(QLatin1String("byPoints"))) {
            ++prepared;
            runs += n;
        }
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(runs, 4);

    // What the number gives written into the SQL (a result column without a name keeps its
    // numbers written), to the last bit, integer or real.
    QStringList numbers = {"0", "7", "0.1", "1.", "(.5)", "2.50", "1e5", "2.5E-3", "123456789.123456789", "9007199254740993",
                           "9223372036854775807", "9223372036854775808", "1e308", "0.3", "- 0.0", "- 7", "- 9223372036854775808"};
    quint32 seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        numbers << QStringLiteral("%1.%2").arg((seed >> 8) % 10000000).arg((seed >> 4) % 100, 2, 10, QLatin1Char('0'));
    }
    for (const QString& n : numbers) {
        const Value bound = srv->execute("Select " + n + " as x")[0].rows().at(0).at(0);
        const Value written = srv->execute("Select " + n)[0].rows().at(0).at(0);
        EXPECT_EQ(bound.type(), written.type()) << n.toStdString();
        if (written.type() == db::VarType::Double)
            EXPECT_EQ(bound.toDouble(), written.toDouble()) << n.toStdString();
        else
            EXPECT_EQ(show(bound), show(written)) << n.toStdString();
    }

    // Each second text ran after the first had made its shape's translation.
    struct Pair {
        QString first, second;
        Rows firstRows, secondRows;
    };
    const Pair pairs[] = {
        {"Select IDNum, Amount from Billing..tbVelkMaster order by 2", "Select IDNum, Amount from Billing..tbVelkMaster order by 1",
         {{str("12345"), Value::currency(0)}, {str("A002"), Value::currency(100)}, {str("A001"), Value::currency(250.5)}},
         {{str("12345"), Value::currency(0)}, {str("A001"), Value::currency(250.5)}, {str("A002"), Value::currency(100)}}},
        {"Select top 1 IDNum from Billing..tbVelkMaster order by IDNum", "Select top 2 IDNum from Billing..tbVelkMaster order by IDNum",
         {{str("12345")}}, {{str("12345")}, {str("A001")}}},
        {"Select cast('abcdef' as varchar(3)) as x", "Select cast('abcdef' as varchar(5)) as x", {{str("abc")}}, {{str("abcde")}}},
        {"Billing..sp_Test_Echo 'x', 'y', 3", "Billing..sp_Test_Echo 'x', 'y', 4", {{str("x"), str("y"), Value(3)}},
         {{str("x"), str("y"), Value(4)}}},
        {"Select IDNum from Billing..tbVelkMaster where Points in (3, 10) order by IDNum",
         "Select IDNum from Billing..tbVelkMaster where Points in (10, 11) order by IDNum", {{str("12345")}, {str("A001")}}, {{str("A001")}}},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(show(rows(p.first)), show(p.firstRows)) << p.first.toStdString();
        EXPECT_EQ(show(rows(p.second)), show(p.secondRows)) << p.second.toStdString();
    }
    // a number standing as a result column is no name (the server gives it none), but its value
    EXPECT_EQ(srv->execute(QStringLiteral("Select 7"))[0].fieldNames(), QStringList{""});
    EXPECT_EQ(show(rows(QStringLiteral("Select 7"))), show(Rows{{Value(7)}}));
    EXPECT_EQ(show(rows(QStringLiteral("Select 8"))), show(Rows{{Value(8)}}));
}

// A NUL character in a quoted text goes into the database and comes back whole.
TEST_F(EngineTest, QuotedTextWithNulCharacter)
{
    const QString remark = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    srv->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, Remarks) values ('Z1', '%1')").arg(remark));
    EXPECT_EQ(show(rows(QStringLiteral("Select Remarks from Billing..tbVelkMaster where Remarks = '%1'").arg(remark))),
              show(Rows{{str(remark)}}));
    EXPECT_EQ(show(rows(QStringLiteral("Select '%1' as x, '%1'").arg(remark))), show(Rows{{str(remark), str(remark)}}));
}

// PATINDEX finds the first match in time linear in the text; a statement that runs out of
// time is stopped, also while it is still being translated.
TEST_F(EngineTest, PatternSearchIsLinearAndTimeOutsHold)
{
    struct Case {
        const char* pattern;
        const char* text;
        int at;
    };
    const Case cases[] = {
        {"%b%", "aabca", 3},   {"%[0-9]%", "AB12", 3}, {"%a%b", "xaxxb", 2}, {"%a%b", "xaxxbc", 0},
        {"%bc", "abcbc", 4},   {"%bc", "abcb", 0},     {"ab%", "abz", 1},    {"ab%", "zab", 0},
        {"%", "abc", 0},       {"%_c%", "abc", 2},     {"%[^a]%", "aab", 3}, {"%%b", "ab", 1},
        {"%c%", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(rows(QStringLiteral("Select patindex('%1', '%2') as p").arg(c.pattern, c.text))), show(Rows{{Value(c.at)}}))
            << c.pattern << " in " << c.text;

    // a long text costs work in proportion (quadratic, it took seconds)
    const quint64 patWork = workOf([&] {
        EXPECT_EQ(show(rows(QStringLiteral("Select patindex('%a%b', '%1') as p").arg(repeated("a", 64000)))), show(Rows{{Value(0)}}));
    });
    EXPECT_LE(patWork, 16u);

    // A function that loops long over its input stops when the time is up. The limit's clock
    // moves on half a second at each look, so the second is up at the third look (this search
    // runs sixty looks to its end), and the request stops there.
    tickingLimitClock(std::chrono::milliseconds(500));
    quint64 work = workOf([&] {
        try {
            srv->execute(QStringLiteral("Select patindex('%%1b%', '%2') as p").arg(repeated("a", 3000), repeated("a", 1000000)), 1);
            ADD_FAILURE() << "no time-out";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::kTimeout) << e.description().toStdString();
        }
    });
    EXPECT_LE(work, 3u);

    // A 10 MB IN-list with a 1-second limit is refused once the second is up, in the middle of
    // its translation: here a tenth of a second passes at each look.
    QString list = QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum in ('0'");
    for (int i = 1; i < 1000000; ++i)
        list += QStringLiteral(",'%1'").arg(i, 6, 10, QLatin1Char('0'));
    list += QStringLiteral(")");
    tickingLimitClock(std::chrono::milliseconds(100));
    work = workOf([&] {
        try {
            srv->execute(list, 1);
            ADD_FAILURE() << "no time-out";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::kTimeout) << e.description().left(200).toStdString();
        }
    });
    EXPECT_LE(work, 12u);
}

} // namespace
} // namespace enginetest
