// The dialect within the hospital's server's own limits: texts as long as their types keep
// them, numbers past their range as errors, the server's refusals with its words, the forms and
// functions it accepts, and nothing of the engine underneath by name. Each case is what the
// server's documentation gives for it.
#include "engine_fixture.h"
#include "platform/db/error.h"

namespace enginetest {
namespace serverlimits {

using db::Value;

Value str(const char* s) { return Value(QString::fromUtf8(s)); }

struct Answer {
    const char* text;
    Rows rows;
};

struct Refusal {
    const char* text;
    int number;
    const char* message;
};

class ServerLimitsTest : public EngineTest {
protected:
    void expectAnswers(const std::vector<Answer>& cases)
    {
        for (const auto& c : cases) {
            try {
                EXPECT_EQ(show(rows(QString::fromUtf8(c.text))), show(c.rows)) << c.text << "\n  as: " << srv->translate(QString::fromUtf8(c.text)).toStdString();
            } catch (const db::Error& e) {
                ADD_FAILURE() << c.text << ": " << e.description().toStdString();
            }
        }
    }
    void expectRefusals(const std::vector<Refusal>& cases)
    {
        for (const auto& c : cases) {
            const db::Error e = errorOf(QString::fromUtf8(c.text));
            EXPECT_EQ(e.description().section(u'\n', 0, 0).toStdString(), c.message) << c.text;
            EXPECT_EQ(e.number(), c.number) << c.text;
        }
    }
};

// A varchar result keeps 8,000 bytes and an nvarchar one 4,000 characters (concatenation,
// REPLICATE, REPLACE, CONCAT); a max type is not cut; a type longer than the server allows is
// refused before anything is built.
TEST_F(ServerLimitsTest, TextsKeepTheLengthsOfTheirTypes)
{
    expectAnswers({
        {"select len(replicate('x', 6000) + replicate('y', 6000)) as a, len(replace(replicate('x', 8000), 'x', replicate('y', 8000))) as b, "
         "len(concat(replicate('x', 6000), replicate('y', 6000))) as c, right(replicate('x', 7999) + 'yz', 1) as d",
         {{Value(8000), Value(8000), Value(8000), str("y")}}},
        {"select len(replicate(N'ab', 3000)) as a, len(N'a' + replicate('b', 5000)) as b, len(replicate('ab', 3000) + N'c') as c",
         {{Value(4000), Value(4000), Value(4000)}}},
        // cast to a max type to get more, as the server's documentation says
        {"select len(replicate(cast('ab' as varchar(max)), 6000)) as a, len(cast(replicate('x', 6000) as varchar(max)) + replicate('y', 6000)) as b, "
         "len(replace(cast(replicate('x', 8000) as varchar(max)), 'x', 'yy')) as c, len(replicate(cast(N'ab' as nvarchar(max)), 3000)) as d",
         {{Value(12000), Value(12000), Value(16000), Value(6000)}}},
        {"select datalength(cast('x' as char(8000))) as a, datalength(cast(N'x' as nchar(4000))) as b, len(cast('x' as varchar(8000))) as c",
         {{Value(8000), Value(8000), Value(1)}}},
    });
    expectRefusals({
        {"select convert(char(2147483647), 'x')", 131, "The size (2147483647) given to the type 'char' exceeds the maximum allowed for any data type (8000)."},
        {"select cast('x' as char(1000000000))", 131, "The size (1000000000) given to the type 'char' exceeds the maximum allowed for any data type (8000)."},
        {"select cast('x' as nchar(1000000000))", 131, "The size (1000000000) given to the type 'nchar' exceeds the maximum allowed for any data type (4000)."},
        {"select cast('x' as varchar(8001))", 131, "The size (8001) given to the type 'varchar' exceeds the maximum allowed for any data type (8000)."},
        {"select convert(nvarchar(4001), 'x')", 131, "The size (4001) given to the type 'nvarchar' exceeds the maximum allowed for any data type (4000)."},
        {"select cast('x' as varchar(0))", 1001, "Length or precision specification 0 is invalid."},
    });
}

// A number past its type's range is the server's error, never a wrapped, cut or undefined
// conversion.
TEST_F(ServerLimitsTest, NumbersPastTheirRangeFail)
{
    expectRefusals({
        {"select power(2, 63)", 232, "Arithmetic overflow error for type int, value = 9223372036854775808.000000."},
        {"select power(2, 31)", 232, "Arithmetic overflow error for type int, value = 2147483648.000000."},
        {"select power(10, 400)", 232, "Arithmetic overflow error for type int, value = inf."},
        {"select round(9223372036854775807, -1)", 8115, "Arithmetic overflow error converting expression to data type numeric."},
        {"select cast(900000000000000 as money) * 2", 8115, "Arithmetic overflow error converting expression to data type money."},
        {"select cast(900000000000000 as money) + cast(900000000000000 as money)", 8115,
         "Arithmetic overflow error converting expression to data type money."},
        {"select Amount * 2147483647 * 2147483 from Billing..tbVelkMaster where IDNum = 'A001'", 8115,
         "Arithmetic overflow error converting expression to data type money."},
        {"select avg(x) from (select 2147483647 as x union all select 1) t", 8115, "Arithmetic overflow error converting expression to data type int."},
    });
    expectAnswers({
        {"select power(2, 30) as a, round(640016, -400) as b, round(640016, -2) as c, round(-155, -1) as d, round(155, -1, 1) as e",
         {{Value(1073741824), Value(0), Value(640000), Value(-160), Value(150)}}},
        {"select round(640016.5, -400) as a, round(1.5, 400) as b, avg(x) as c from (select 2147483646 as x union all select -7) t",
         {{Value(0.0), Value(1.5), Value(1073741819)}}},
        {"select str(-1e308, 10, 2) as a, str(1e308, 5) as b, char(-1) as c, char(256) as d, char(65) as e, ascii(char(200)) as f",
         {{str("**********"), str("*****"), Value::null(), Value::null(), str("A"), Value(200)}}},
    });
}

// Where the server refuses a statement, so does the dialect, with the server's message.
TEST_F(ServerLimitsTest, StatementsTheServerRefuses)
{
    expectRefusals({
        {"select distinct IDNum from Billing..tbVelkMaster order by Amount", 145, "ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        {"select IDNum as a from Billing..tbVelkMaster union select HospNum as b from Billing..tbVelkMaster order by b", 104,
         "ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or EXCEPT operator."},
        {"select (select IDNum from Billing..tbVelkMaster) as x", 512,
         "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= or when the subquery is used as an expression."},
        {"select IDNum from Billing..tbVelkMaster where Amount = (select Amount from Billing..tbVelkMaster where HospNum = '000123')", 512,
         "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= or when the subquery is used as an expression."},
        {"select 1 as a union select 1, 2", 205,
         "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number of expressions in their target lists."},
        {"select IDNum from Billing..tbVelkMaster where IDNum in (select IDNum, Points from Billing..tbVelkMaster)", 116,
         "Only one expression can be specified in the select list when the subquery is not introduced with EXISTS."},
        {"select concat('a')", 189, "The concat function requires 2 to 254 arguments."},
        {"select round(1.5)", 189, "The round function requires 2 to 3 arguments."},
        {"select len('a', 'b')", 174, "The len function requires 1 argument(s)."},
    });
    // what the same forms look like where the server answers
    expectAnswers({
        {"select distinct AccountNum from Billing..tbVelkMaster order by AccountNum desc", {{str("PERSONAL")}, {str("ACME")}}},
        {"select distinct AccountNum as a from Billing..tbVelkMaster M order by M.AccountNum", {{str("ACME")}, {str("PERSONAL")}}},
        {"select IDNum as a from Billing..tbVelkMaster where Points = 3 union select HospNum as b from Billing..tbVelkMaster where IDNum = 'A002' "
         "order by a",
         {{str("000124")}, {str("12345")}}},
        {"select (select IDNum from Billing..tbVelkMaster where Points = 3) as a, (select max(Amount) from Billing..tbVelkMaster) as b, "
         "(select top 1 IDNum from Billing..tbVelkMaster order by IDNum) as c, (select IDNum from Billing..tbVelkMaster where 1 = 0) as d",
         {{str("12345"), Value(250.5), str("12345"), Value::null()}}},
        {"select IDNum, (select M.LastName from Patient_Data..tbMaster M where M.HospNum = V.HospNum) as n from Billing..tbVelkMaster V order by IDNum",
         {{str("12345"), str("DELA CRUZ")}, {str("A001"), str("DELA CRUZ")}, {str("A002"), str("DELGADO")}}},
    });
}

// INTERSECT binds tighter than UNION and EXCEPT, which go left to right.
TEST_F(ServerLimitsTest, IntersectBindsFirst)
{
    expectAnswers({
        {"select x from (select 1 as x union select 2 intersect select 3) t", {{Value(1)}}},
        {"select 3 as x except select 3 intersect select 4", {{Value(3)}}},
        {"select x from (select 1 as x intersect select 1 union select 2 intersect select 2) t order by x", {{Value(1)}, {Value(2)}}},
        {"select 1 as x union select 2 except select 2", {{Value(1)}}},
    });
}

// A quoted date meets an aggregate of a date, a subquery's date and a CASE's date as a date;
// a number where a CASE or COALESCE is a date counts days from 1900-01-01.
TEST_F(ServerLimitsTest, DatesMeetDatesWhereverTheyAreCompared)
{
    expectAnswers({
        {"select count(*) as n from (select IDNum from Billing..tbVelkMaster group by IDNum having min(TransDate) < '02/01/2024') x", {{Value(2)}}},
        {"select count(*) as n from Billing..tbVelkMaster where (select max(TransDate) from Billing..tbVelkMaster) > '12/01/2023'", {{Value(3)}}},
        {"select convert(varchar, case when 1 = 0 then getdate() else 1 end, 121) as a, convert(varchar, coalesce(cast(NULL as datetime), 2), 121) as b",
         {{str("1900-01-02 00:00:00.000"), str("1900-01-03 00:00:00.000")}}},
    });
}

// ALL, ANY and SOME, ISDATE, @@ROWCOUNT and the built-ins the server has that the dialect
// answers under the engine's names.
TEST_F(ServerLimitsTest, FormsAndFunctionsTheServerAccepts)
{
    expectAnswers({
        {"select IDNum from Billing..tbVelkMaster where Amount > ALL (select Amount from Billing..tbVelkMaster where AccountNum = 'ACME')", {{str("A001")}}},
        {"select IDNum from Billing..tbVelkMaster where Amount > ANY (select Amount from Billing..tbVelkMaster where AccountNum = 'ACME') order by IDNum",
         {{str("A001")}, {str("A002")}}},
        {"select IDNum from Billing..tbVelkMaster where Amount = SOME (select Amount from Billing..tbVelkMaster where AccountNum = 'ACME') order by IDNum",
         {{str("12345")}, {str("A002")}}},
        // ALL of no rows holds; ALL of rows with a NULL is unknown, so holds for none
        {"select count(*) as a from Billing..tbVelkMaster where Points > ALL (select Points from Billing..tbVelkMaster where 1 = 0)", {{Value(3)}}},
        {"select count(*) as a from Billing..tbVelkMaster where Points < ALL (select Points from Billing..tbVelkMaster)", {{Value(0)}}},
        {"select isdate('12/14/2026') as a, isdate('2026-02-30') as b, isdate('abc') as c, isdate(NULL) as d, isdate('17521231') as e",
         {{Value(1), Value(0), Value(0), Value(0), Value(0)}}},
        {"select atn2(1, 1) as a, exp(0) as b, count_big(*) as c, concat('a', NULL, 1, 'b') as d, iif(Amount > 100, 'yes', 'no') as e, "
         "'[' + trim('  x  ') + ']' as f, datediff_big(ms, '20000101', '20260101') as g, "
         "convert(varchar, datetrunc(month, '2026-07-04 14:05:09'), 121) as h from Billing..tbVelkMaster where IDNum = 'A001' group by IDNum, Amount",
         {{Value(0.78539816339744828), Value(1.0), Value(1), str("a1b"), str("yes"), str("[x]"), Value(qint64(820540800000)),
           str("2026-07-01 00:00:00.000")}}},
    });
    srv->execute(QStringLiteral("Update Billing..tbVelkMaster set Points = Points where AccountNum = 'ACME'"));
    EXPECT_EQ(show(rows(QStringLiteral("select @@ROWCOUNT as n"))), show(Rows{{Value(2)}}));
}

// SQLite's own tables and the file's path are no names of the server's.
TEST_F(ServerLimitsTest, TheEnginesOwnTablesAreUnknownObjects)
{
    expectRefusals({
        {"select * from sqlite_master", 208, "Invalid object name 'sqlite_master'."},
        {"select name from sqlite_schema", 208, "Invalid object name 'sqlite_schema'."},
        {"select * from sqlite_stmt", 208, "Invalid object name 'sqlite_stmt'."},
        {"select file from pragma_database_list", 208, "Invalid object name 'pragma_database_list'."},
        {"select name from pragma_function_list", 208, "Invalid object name 'pragma_function_list'."},
        {"select name from pragma_module_list", 208, "Invalid object name 'pragma_module_list'."},
        {"select count(*) from Billing..tbVelkMaster where exists (select 1 from sqlite_master)", 208, "Invalid object name 'sqlite_master'."},
    });
}

} // namespace serverlimits
} // namespace enginetest
