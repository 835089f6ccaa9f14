// The dialect at the edges of its types: dates at the ends of the datetime range, counts past an
// int, money past its range, lengths no text should reach. Where the hospital's server raises
// an error the dialect raises it (never a wrapped or cut answer), and where it answers, the
// answer comes at once.
#include "engine_fixture.h"
#include "platform/db/error.h"
#include <chrono>

namespace enginetest {
namespace bounds {

using db::Value;

Value str(const char* s) { return Value(QString::fromUtf8(s)); }

const char* const kToDate = "Arithmetic overflow error converting expression to data type datetime.";
const char* const kAddDate = "Adding a value to a 'datetime' column caused an overflow.";
const char* const kToInt = "Arithmetic overflow error converting expression to data type int.";
const char* const kDiff = "The datediff function resulted in an overflow. The number of dateparts separating two date/time "
                          "instances is too large. Try to use datediff with a less precise datepart.";
const char* const kToMoney = "Arithmetic overflow error converting expression to data type money.";

TEST_F(EngineTest, ArithmeticPastATypesRangeFailsAsTheServerFails)
{
    const struct {
        const char* text;
        int number;
        const char* message;
    } cases[] = {
        // a number as a date: days from 1900-01-01, within 1753-01-01 .. 9999-12-31
        {"select year(9223372036854775807)", 8115, kToDate},
        {"select month(-9223372036854775807)", 8115, kToDate},
        {"select cast(2958466 as datetime)", 8115, kToDate},
        {"select cast(2958464 as datetime)", 8115, kToDate},
        {"select cast(-53691 as datetime)", 8115, kToDate},
        {"select datepart(day, 1e300)", 8115, kToDate},
        {"select datediff(day, 0, 2958464)", 8115, kToDate},
        // DATEADD: the count is an int, the result a datetime
        {"select dateadd(week, 9223372036854775807, '2026-01-01')", 8115, kToInt},
        {"select dateadd(year, 4294967297, '2026-01-01')", 8115, kToInt},
        {"select dateadd(day, 2147483648, '2026-01-01')", 8115, kToInt},
        {"select dateadd(day, 3000000, '20260101')", 517, kAddDate},
        {"select dateadd(year, 2147483647, '20260101')", 517, kAddDate},
        {"select dateadd(month, -2147483647, '20260101')", 517, kAddDate},
        {"select dateadd(year, 7974, '20260101')", 517, kAddDate},
        {"select dateadd(day, -1, '17530101')", 517, kAddDate},
        {"select dateadd(ms, 3, '9999-12-31 23:59:59.997')", 517, kAddDate},
        {"select cast('99991231' as datetime) + 1", 517, kAddDate},
        {"select cast('17530101' as datetime) - 1", 517, kAddDate},
        {"select cast('20260101' as datetime) + 1e18", 517, kAddDate},
        // DATEDIFF answers an int
        {"select datediff(millisecond, '20000101', '20260101')", 535, kDiff},
        {"select datediff(ms, '20260101', '20000101')", 535, kDiff},
        {"select datediff(ms, '20000101', '20000125 20:31:23.65')", 535, kDiff},
        {"select datediff(second, '17530101', '99991231')", 535, kDiff},
        // money holds -922,337,203,685,477.5808 to 922,337,203,685,477.5807
        {"select cast(9223372036854775808 as money)", 8115, kToMoney},
        {"select cast(922337203685477.5808 as money)", 8115, kToMoney},
        {"select cast(-922337203685478 as money)", 8115, kToMoney},
        {"select cast('1e20' as money)", 8115, kToMoney},
        {"select convert(varchar, cast(1e19 as money))", 8115, kToMoney},
    };
    for (const auto& c : cases) {
        const db::Error e = errorOf(QString::fromUtf8(c.text));
        EXPECT_EQ(e.description().toStdString(), c.message) << c.text;
        EXPECT_EQ(e.number(), c.number) << c.text;
    }
}

// Within the ranges the same functions answer, to the last day and millisecond.
TEST_F(EngineTest, DatesAndCountsAtTheEndsOfTheirRanges)
{
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"select convert(varchar, cast(2958463.5 as datetime), 121) as a, convert(varchar, cast(-53690 as datetime), 121) as b",
         {{str("9999-12-31 12:00:00.000"), str("1753-01-01 00:00:00.000")}}},
        {"select year(2958463) as a, year(-53690) as b, year(9999.5) as c", {{Value(9999), Value(1753), Value(1927)}}},
        {"select convert(varchar, dateadd(day, 2958462, '19000101'), 121) as a, convert(varchar, dateadd(year, -253, '20260101'), 121) as b, "
         "convert(varchar, dateadd(month, 95987, '17530101'), 121) as c",
         {{str("9999-12-30 00:00:00.000"), str("1773-01-01 00:00:00.000"), str("9751-12-01 00:00:00.000")}}},
        // millisecond is a datepart of DATEADD, DATEDIFF, DATEPART and DATENAME, kept in
        // three-hundredths of a second
        {"select convert(varchar, dateadd(millisecond, 1500, '20260101'), 121) as a, convert(varchar, dateadd(ms, 2, '20260101'), 121) as b, "
         "convert(varchar, dateadd(ms, -1, '20260101'), 121) as c",
         {{str("2026-01-01 00:00:01.500"), str("2026-01-01 00:00:00.003"), str("2026-01-01 00:00:00.000")}}},
        {"select datediff(millisecond, '20260101', '2026-01-01 00:00:01.5') as a, datediff(ms, '2026-01-02', '2026-01-01 23:59:59.997') as b, "
         "datediff(ms, '20000101', '20000125 20:31:23.647') as c",
         {{Value(1500), Value(-3), Value(2147483647)}}},
        {"select datepart(millisecond, '2026-07-04 14:05:09.123') as a, datepart(ms, '2026-07-04') as b, "
         "datename(ms, '2026-07-04 14:05:09.123') as c",
         {{Value(123), Value(0), str("123")}}},
        {"select datediff(second, '20000101', '20260101') as a, datediff(day, '17530101', '99991231') as b",
         {{Value(820540800), Value(3012153)}}},
    };
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(show(rows(QString::fromUtf8(c.text))), show(c.rows)) << c.text;
        } catch (const db::Error& e) {
            ADD_FAILURE() << c.text << ": " << e.description().toStdString();
        }
    }
}

// Texts are built within the server's lengths: STR stays within varchar(8000) (a length
// beyond gives NULL, at once), STUFF deletes to the end however far its length reaches.
TEST_F(EngineTest, TextFunctionsKeepWithinTheirLengths)
{
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"select stuff('abc', 2, 9223372036854775807, 'X') as a, stuff('abc', 2, 2, 'X') as b, stuff('abc', 3, 2147483647, '') as c, "
         "stuff('abc', 4, 1, 'X') as d",
         {{str("aX"), str("aX"), str("ab"), Value::null()}}},
        {"select str(1, 2147483647) as a, str(1, 1000000000) as b, str(1, 8001) as c, str(1, 0) as d, str(1, -5) as e",
         {{Value::null(), Value::null(), Value::null(), Value::null(), Value::null()}}},
        {"select len(str(1, 8000)) as a, str(12.5, 6, 2) as b, str(123456, 3) as c",
         {{Value(8000), str(" 12.50"), str("***")}}},
    };
    for (const auto& c : cases) {
        // a handful of looks; building to the length asked took minutes
        const quint64 work = workOf([&] {
            try {
                EXPECT_EQ(show(rows(QString::fromUtf8(c.text))), show(c.rows)) << c.text;
            } catch (const db::Error& e) {
                ADD_FAILURE() << c.text << ": " << e.description().toStdString();
            }
        });
        EXPECT_LE(work, 8u) << c.text;
    }
}

// A statement reaches only the server's functions: the engine's own (its internals among them)
// are unknown names, as on the hospital's server, however they are written.
TEST_F(EngineTest, OnlyTheServersFunctionsAreReachable)
{
    const char* const refused[][2] = {
        {"Select hex(fts3_tokenizer('simple'))", "hex"},
        {"Select fts3_tokenizer('simple', x'0000000000000000')", "fts3_tokenizer"},
        {"Select [fts3_tokenizer]('simple')", "fts3_tokenizer"},
        {"Select len(randomblob(1000000000)) as n", "randomblob"},
        {"Select ifnull(NULL, 1) as x", "ifnull"},
        {"Select substr('abc', 1, 1) as x", "substr"},
        {"Select tsql_cast(1, 'int') as x", "tsql_cast"},
        {"Select sqlite_version() as v", "sqlite_version"},
        {"Select load_extension('x') as v", "load_extension"},
        {"Select IDNum from Billing..tbVelkMaster where printf('%s', IDNum) = 'A001'", "printf"},
    };
    for (const auto& c : refused) {
        const db::Error e = errorOf(QString::fromUtf8(c[0]));
        EXPECT_EQ(e.description().toStdString(), QStringLiteral("'%1' is not a recognized built-in function name.").arg(QString::fromUtf8(c[1])).toStdString())
            << c[0];
        EXPECT_EQ(e.number(), 195) << c[0];
    }
    // the server's own answer, in any case of their names
    EXPECT_EQ(show(rows(QStringLiteral("Select ISNULL(NULL, 1) as a, Upper(substring('abc', 2, 1)) as b, abs(-2) as c, "
                                       "coalesce(NULL, 'x') as d, row_number() over (order by IDNum) as e "
                                       "from Billing..tbVelkMaster where IDNum = 'A001'"))),
              show(Rows{{Value(1), str("B"), Value(2), str("x"), Value(qint64(1))}}));
}

// A trigger's body goes to the engine as written: the functions it calls are held to the same
// list, wherever in the body they stand, and a refused trigger is not made.
TEST_F(EngineTest, TriggerBodiesReachOnlyTheServersFunctions)
{
    const QString head = QStringLiteral("CREATE TRIGGER Billing..trTest BEFORE INSERT ON Billing..tbVelkMaster ");
    const char* const refused[][2] = {
        {"BEGIN UPDATE Billing..tbVelkMaster SET Remarks = hex(randomblob(8)) WHERE IDNum = NEW.IDNum; END", "hex"},
        {"BEGIN UPDATE Billing..tbVelkMaster SET Remarks = \"randomblob\"(8) WHERE IDNum = NEW.IDNum; END", "randomblob"},
        {"WHEN printf('%s', NEW.IDNum) = 'x' BEGIN SELECT RAISE(ABORT, 'x'); END", "printf"},
        {"BEGIN SELECT CASE WHEN NEW.Amount > 0 THEN load_extension('x') ELSE 0 END; END", "load_extension"},
        {"BEGIN SELECT RAISE(ABORT, 'x') WHERE EXISTS (SELECT 1 FROM Billing..tbVelkMaster M WHERE M.Remarks = sqlite_version()); END",
         "sqlite_version"},
        {"BEGIN INSERT INTO Billing..tbVelkMaster (IDNum, Remarks) VALUES (NEW.IDNum || 'x', [fts3_tokenizer]('simple')); END",
         "fts3_tokenizer"},
    };
    for (const auto& c : refused) {
        const db::Error e = errorOf(head + QString::fromUtf8(c[0]));
        EXPECT_EQ(e.description().toStdString(),
                  QStringLiteral("'%1' is not a recognized built-in function name.").arg(QString::fromUtf8(c[1])).toStdString())
            << c[0];
        EXPECT_EQ(e.number(), 195) << c[0];
    }
    EXPECT_EQ(show(rows(QStringLiteral("Select count(*) as n from Billing..tbVelkMaster where IDNum like 'T%'"))), show(Rows{{Value(0)}}));

    // the words the schema files' triggers are written with still make a trigger that works
    srv->execute(head + QStringLiteral("WHEN upper(trim(ifnull(NEW.Remarks, ''))) = 'BAD' AND length(NEW.IDNum) > 1 "
                                       "BEGIN SELECT RAISE(ABORT, 'a bad remark') WHERE NOT EXISTS "
                                       "(SELECT 1 FROM Billing..tbVelkMaster M WHERE M.IDNum = substr(NEW.IDNum, 1, 4)); END"));
    EXPECT_NE(errorOf(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, Remarks) values ('T001', ' bad ')"))
                  .description()
                  .indexOf(QLatin1String("a bad remark")),
              -1);
    srv->execute(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, Remarks) values ('T002', 'fine')"));
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum from Billing..tbVelkMaster where IDNum like 'T%'"))), show(Rows{{str("T002")}}));
}

// A procedure keeps the request's time-out as its statements do: its own long loops ask, and
// the certificate's wrap asks as it goes (an 8 MB name ran half a minute past a 1-second
// time-out; the wrap's own pace is bench/statement_bench.cpp's). The limit's clock moves on at
// each look, so the time is up after a counted amount of work.
TEST_F(EngineTest, ProcedureBodiesKeepTheTimeOut)
{
    srv->registry().addProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Spin"), {}, [](server::ProcCall& c) {
        for (int i = 0; i < 1000000; ++i)
            c.ctx.checkTime();
    });
    tickingLimitClock(std::chrono::milliseconds(1));
    quint64 work = workOf([&] {
        try {
            srv->execute(QStringLiteral("Billing..sp_Test_Spin"), 1);
            ADD_FAILURE() << "no time-out";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::kTimeout) << e.description().toStdString();
        }
    });
    EXPECT_LE(work, 1002u);

    // An 8 MB name within a 1-second time-out, a tenth of a second passing at each look: the
    // wrap stops once the second is up.
    const QString call = QStringLiteral("Billing..sp_VELK_CertificationText '%1', 'Manila', '01/02/2026', '', 'F', 'Issued on request.', 90");
    tickingLimitClock(std::chrono::milliseconds(100));
    work = workOf([&] {
        try {
            srv->execute(call.arg(QString(8 << 20, u'N')), 1);
            ADD_FAILURE() << "no time-out";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::kTimeout) << e.description().left(200).toStdString();
        }
    });
    EXPECT_LE(work, 12u);
    srv->setLimitClock({});

    // and a long name is wrapped whole into lines of the width
    const QString name = QString(300000, u'N');
    const auto sets = srv->execute(call.arg(name));
    ASSERT_EQ(sets.size(), 1u);
    const Rows& lines = sets[0].rows();
    ASSERT_GT(lines.size(), 2u);
    qsizetype letters = 0;
    for (const auto& line : lines) {
        const QString text = line[2].toString();
        EXPECT_LE(text.size(), 90);
        letters += text.count(u'N');
    }
    EXPECT_EQ(letters, name.size());
    EXPECT_EQ(lines.back()[2].toString(), "Issued on request.");
}

} // namespace bounds
} // namespace enginetest
