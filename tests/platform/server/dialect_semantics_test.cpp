// What the dialect answers where engines differ: how texts compare, how money divides and
// prints, how texts meet numbers, the types of ISNULL, AVG and POWER. Each case is the
// hospital's server's own answer, with the line of its documentation it follows.
#include "engine_fixture.h"

namespace enginetest {
namespace semantics {

using db::Value;

// The bytes are decoded as UTF-8 because expected texts hold letters such as Ñ, which take two
// bytes in this source. Read one byte per character, PEÑA would become five characters and match
// no answer. The file itself must therefore stay saved as UTF-8.
Value str(const char* s) { return Value(QString::fromUtf8(s)); }
// Takes a 32-bit int, so a wider expected number has to be built at the call, as
// Value(qint64(2147483648)) is further down. Passed through here it would not fit.
Value num(int i) { return Value(i); }
// Also stands for expected money and decimal results. No tolerance is given when rows are
// compared, so the number is written with the digits the answer is rounded to: 17900 / 3 as money
// is 5966.6667, not 5966.666666.
Value dbl(double d) { return Value(d); }

// One statement with its expected answer. The tables below fill it by position with braces, so
// changing the order of the fields means changing every table. The two pointers refer to string
// literals, which live as long as the program, so copying a case into GoogleTest's parameter list
// leaves them valid.
struct Case {
    // Long statements are split into adjacent literals that the compiler joins without a
    // separator. A piece must end, or the next begin, with a blank where SQL needs one; otherwise
    // two words run together.
    const char* text;
    // The outer braces list rows and the inner ones the values of a row in column order.
    // {{str("a"), str("b")}} is one row of two columns, while {{str("a")}, {str("b")}} is two rows
    // of one column.
    Rows rows;
    const char* rule; // the documented behaviour the answer follows
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Case. Without it a failing case would be printed as the raw bytes of the struct instead of its
// statement.
void PrintTo(const Case& c, std::ostream* os) { *os << c.text; }

// EngineTest is already a GoogleTest fixture, as its use with TEST_F shows, so just the parameter
// interface is added. Deriving from TestWithParam instead would bring in a second ::testing::Test
// base. The tables in this file share this one class and are told apart by the prefix given when
// they are instantiated.
class SemanticsTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

// Runs once for each case of each table instantiated below. The statement goes through the
// fixture's rows(), and the answer is compared with the expected rows after both pass through
// show(). A new table needs no new test body, just its own INSTANTIATE line.
TEST_P(SemanticsTest, AnswersAsTheServer)
{
    const Case& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Declared outside the try block because the comparison after it needs the rows.
    Rows got;
    try {
        got = rows(text);
    } catch (const db::Error& e) {
        // FAIL returns from the test body, so the empty result is not compared afterwards and the
        // case reports a single failure. The translated text is added because an error often comes
        // from what the statement was turned into, which its source text does not show.
        FAIL() << c.text << "\n  failed: " << e.description().toStdString() << "\n  as: " << srv->translate(text).toStdString();
    }
    // Expected rows take the same path through show() as the received ones, so both sides are
    // written alike. The streamed parts are evaluated when the comparison fails, so a passing case
    // costs no second translation here.
    EXPECT_EQ(show(got), show(c.rows)) << c.text << "\n  rule: " << c.rule << "\n  as: " << srv->translate(text).toStdString();
}

// A few texts that differ by case and trailing blanks.
#define LETTERS "(select 'a' as x union all select 'A' union all select 'a  ' union all select 'b') t"

// Many cases wrap a column in upper() or add '' so that an expression is compared rather than a
// bare column, which must not lose the collation. 'PATIENT-00[' < 'patient-00a' pins the direction
// of case folding: '[' lies between 'Z' and 'a' in ASCII, so folding to capitals and comparing
// codes would put it after the letter and answer 0. LETTERS holds 'a', 'A', 'a  ' and 'b', hence
// groups of 3 and 1. Counts over tbMaster depend on the rows the fixture sets up.
const Case kCollation[] = {
    {"select case when 'abc' = 'ABC  ' then 1 else 0 end as r", {{num(1)}},
     "default collation SQL_Latin1_General_CP1_CI_AS: case-insensitive; '=' pads the shorter text with blanks (ANSI SQL-92)"},
    {"select case when 'a ' > 'a' then 1 else 0 end as r", {{num(0)}}, "trailing blanks do not count in comparisons"},
    {"select case when 'ADMISSION-0001' = 'admission-0001  ' then 1 else 0 end as a, "
     "case when '00012345AC' > '00012345ab' then 1 else 0 end as b, case when 'PATIENT-00[' < 'patient-00a' then 1 else 0 end as c, "
     "case when '0001234567' = '00012345678' then 1 else 0 end as d, case when 'abcdefghijklmnopq' = 'ABCDEFGHIJKLMNOPQ ' then 1 else 0 end as e",
     {{num(1), num(1), num(1), num(0), num(1)}},
     "texts longer than a few letters compare alike: case and trailing blanks do not count, the first letter that differs decides"},
    {"select count(*) as n from Patient_Data..tbMaster where upper(LastName) = lower(LastName) + '  '", {{num(3)}},
     "an expression compares by the collation of its inputs, as a column does"},
    {"select count(*) as n from Patient_Data..tbMaster where upper(LastName) in ('smith  ', 'delgado')", {{num(2)}},
     "IN compares as = does"},
    {"select case upper('x') when 'x ' then 1 else 0 end as r", {{num(1)}}, "a simple CASE compares as = does"},
    {"select x.LastName from (select upper(LastName) as LastName from Patient_Data..tbMaster) x where x.LastName = 'smith  ' "
     "union all select e from (select lower(LastName) as e from Patient_Data..tbMaster) y where e = 'DELGADO'",
     {{str("SMITH")}, {str("delgado")}}, "a derived table's computed column compares by the collation"},
    {"select upper(x) as u, count(*) as n from " LETTERS " group by upper(x) order by u", {{str("A"), num(3)}, {str("B"), num(1)}},
     "GROUP BY: texts equal under the collation form one group"},
    {"select distinct lower(x) as l from " LETTERS " order by l", {{str("a")}, {str("b")}},
     "DISTINCT: texts equal under the collation are one row"},
    {"select count(*) as n from (select 'a' as x union select 'A  ' union select 'b') t", {{num(2)}},
     "UNION removes rows equal under the collation"},
    {"select count(distinct upper(x)) as n from " LETTERS, {{num(2)}}, "COUNT(DISTINCT) counts values distinct under the collation"},
    {"select max(x) as m, min(x) as n, max(x + '') as o, nullif('abc', 'ABC  ') as p from (select 'b' as x union all select 'A' "
     "union all select 'C') t",
     {{str("C"), str("A"), str("C"), Value::null()}}, "MAX and MIN order texts by the collation; NULLIF compares as = does"},
    {"select x from (select 'b' as x union all select 'A' union all select 'C') t order by x + ''", {{str("A")}, {str("b")}, {str("C")}},
     "ORDER BY sorts texts by the collation"},
    {"select replace('aAa', 'a', 'x') as r, replace(LastName, 'cruz', 'Cruz') as s from Patient_Data..tbMaster where HospNum = '000123'",
     {{str("xxx"), str("DELA Cruz")}}, "REPLACE performs comparisons based on the collation of the input"},
    {"select case when 'abc  ' like 'abc' then 1 else 0 end as a, case when 'abc' like 'abc ' then 1 else 0 end as b, "
     "case when upper('abc') + '  ' like 'a_c' then 1 else 0 end as c, case when 'abc  ' like '[a]bc' then 1 else 0 end as d",
     {{num(1), num(0), num(1), num(1)}},
     "LIKE: trailing blanks in the expression matched are ignored; in the pattern they are significant"},
    {"select case when 'abc ' like 'abc ' then 1 else 0 end as a, case when 'abc  ' like 'abc ' then 1 else 0 end as b, "
     "case when 'abc ' like 'abc_' then 1 else 0 end as c, case when 'abc ' like 'abc  ' then 1 else 0 end as d, "
     "case when 'abc ' not like 'abc ' then 1 else 0 end as e",
     {{num(1), num(1), num(1), num(0), num(0)}},
     "LIKE: the expression matched may keep as many of its trailing blanks as the pattern's blanks meet"},
    {"select case when N'abc ' like 'abc' then 1 else 0 end as a, case when N'abc ' like N'abc ' then 1 else 0 end as b, "
     "case when 'abc ' like N'abc' then 1 else 0 end as c, case when N'abc ' like 'abc%' then 1 else 0 end as d, "
     "case when cast('abc ' as nvarchar(5)) like 'abc' then 1 else 0 end as e",
     {{num(0), num(1), num(0), num(1), num(0)}},
     "LIKE with Unicode data (nchar or nvarchar): trailing blanks are significant"},
};
// ValuesIn copies the table, and the generated tests are numbered by position from 0, as in
// Collation/SemanticsTest.AnswersAsTheServer/0. A case inserted in the middle renumbers those
// after it, which matters to saved test filters. The prefix must differ from that of the other
// tables, since they share SemanticsTest.
INSTANTIATE_TEST_SUITE_P(Collation, SemanticsTest, ::testing::ValuesIn(kCollation));

// Names as the hospital writes them: the letters of code page 1252 with their marks.
#define MARKED "(select 'PEÑA' as x union all select 'PEO' union all select 'PEA' union all select 'PENZ' union all " \
               "select 'ÑANDU' union all select 'OCAMPO' union all select 'NUÑEZ' union all select 'ÉLAN' union all select 'EZRA' " \
               "union all select 'FE') t"

// Case cannot be mapped by a fixed distance between codes. In code page 1252 × is D7 and ÷ is F7,
// 20 hex apart like a letter pair, yet neither may change; ÿ is FF, but its capital Ÿ is 9F, and
// DF is ß. In the pattern 'muñ!%%' the escape makes the first % a plain character and leaves the
// second a wildcard, so 'MUÑ%OZ' matches.
const Case kMarkedLetters[] = {
    {"select upper('muñoz, josé; über æ œ ÿ ð þ') as u, lower('MUÑOZ, JOSÉ; ÜBER Æ Œ Ÿ Ð Þ') as l, upper('ß×÷') as s",
     {{str("MUÑOZ, JOSÉ; ÜBER Æ Œ Ÿ Ð Þ"), str("muñoz, josé; über æ œ ÿ ð þ"), str("ß×÷")}},
     "UPPER and LOWER map every letter of the code page that has another case"},
    {"select case when 'muñoz' = 'MUÑOZ ' then 1 else 0 end as a, case when 'MUNOZ' = 'MUÑOZ' then 1 else 0 end as b, "
     "case when 'josé' = 'JOSE' then 1 else 0 end as c, case when 'MÜLLER' = 'müller' then 1 else 0 end as d, "
     "case when 'à' = 'á' then 1 else 0 end as e",
     {{num(1), num(0), num(0), num(1), num(0)}},
     "CI_AS: case-insensitive ('ñ' = 'Ñ'), accent-sensitive ('ñ' <> 'n', 'à' <> 'á')"},
    {"select case when 'PEÑA' > 'PENZ' then 1 else 0 end as a, case when 'peña' < 'PEO' then 1 else 0 end as b, "
     "case when 'ÉLAN' > 'EZRA' then 1 else 0 end as c, case when 'élan' < 'FE' then 1 else 0 end as d, "
     "case when 'peña' < 'PEÑAS' then 1 else 0 end as e, case when 'ñ' between 'N' and 'O' then 1 else 0 end as f",
     {{num(1), num(1), num(1), num(1), num(1), num(1)}},
     "dictionary order: an accented letter sorts after its plain letter and before the next letter"},
    {"select x from " MARKED " order by x",
     {{str("EZRA")}, {str("ÉLAN")}, {str("FE")}, {str("NUÑEZ")}, {str("ÑANDU")}, {str("OCAMPO")}, {str("PEA")}, {str("PENZ")},
      {str("PEÑA")}, {str("PEO")}},
     "ORDER BY: Ñ beside N (before O), É beside E"},
    {"select min(x) as a, max(x) as b from (select 'ÓSCAR' as x union all select 'OZ' union all select 'ÑANDU') t where x > 'NZ'",
     {{str("ÑANDU"), str("ÓSCAR")}}, "MIN and MAX order by the collation"},
    {"select upper(x) as u, count(*) as n from (select 'peña' as x union all select 'PEÑA' union all select 'Peña' union all "
     "select 'PENA') t group by upper(x) order by u",
     {{str("PENA"), num(1)}, {str("PEÑA"), num(3)}}, "GROUP BY: 'peña' and 'PEÑA' are one group, 'PENA' another"},
    {"select count(*) as n from (select distinct x from (select 'José' as x union all select 'JOSÉ' union all select 'JOSE') t) d",
     {{num(2)}}, "DISTINCT: texts equal under the collation are one row"},
    {"select count(*) as n from (select 'MUÑOZ' as x union all select 'Muñoz' union all select 'MUNOZ') t where x in ('muñoz', 'x')",
     {{num(2)}}, "IN compares as = does"},
    {"select case when 'MUÑOZ' like 'muñ%' then 1 else 0 end as a, case when 'MUNOZ' like 'muñ%' then 1 else 0 end as b, "
     "case when 'MUÑOZ' like 'mun%' then 1 else 0 end as c, case when 'JOSÉ' like '%_é' then 1 else 0 end as d, "
     "case when 'ñ' like '[a-z]' then 1 else 0 end as e, case when 'Ñ' like '[^n]' then 1 else 0 end as f, "
     "case when 'MUÑ%OZ' like 'muñ!%%' escape '!' then 1 else 0 end as g",
     {{num(1), num(0), num(0), num(1), num(1), num(1), num(1)}},
     "LIKE: case-insensitive, accent-sensitive; a set's range spans the collation's order"},
    {"select replace('MUÑOZ', 'ñ', 'N') as a, charindex('é', 'JOSÉ') as b", {{str("MUNOZ"), num(4)}},
     "REPLACE and CHARINDEX find their text by the collation"},
};
// The orders expected above follow from comparing letter by letter, with a marked letter placed
// between its plain letter and the next one. PENZ precedes PEÑA because N comes before Ñ, whatever
// follows, and PEÑA precedes PEO because Ñ comes before O. In the MIN and MAX case all three names
// lie above 'NZ', and ÓSCAR beats OZ at the first letter. For the same reason 'ñ' falls within
// [a-z], which a range of character codes would not give.
INSTANTIATE_TEST_SUITE_P(MarkedLetters, SemanticsTest, ::testing::ValuesIn(kMarkedLetters));

const Case kMoney[] = {
    {"select cast(17900 as money) / 3 as a, Amount / 3 as b, Amount / Points as c from Billing..tbVelkMaster where IDNum = 'A002'",
     {{dbl(5966.6667), dbl(33.3333), Value::null()}}, "money / int is money (data type precedence), accurate to a ten-thousandth"},
    {"select sum(Amount) / 2 as a, 7 / 2 as b, Points / 4 as c from Billing..tbVelkMaster where IDNum = '12345'",
     {{num(0), num(3), num(0)}}, "int / int stays an integer division"},
    {"select cast(cast(2.5 as money) as int) as a, convert(int, cast(-2.5 as money)) as b, cast(2.5 as int) as c, cast(Amount as int) as d "
     "from Billing..tbVelkMaster where IDNum = 'A001'",
     {{num(3), num(-3), num(2), num(251)}}, "CAST and CONVERT, truncating and rounding: money to int rounds, numeric to int truncates"},
    {"select convert(varchar, Amount) as a, cast(Amount as varchar(20)) as b, convert(varchar, Amount, 1) as c, convert(varchar, Amount, 2) as d "
     "from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("250.50"), str("250.50"), str("250.50"), str("250.5000")}},
     "money styles: 0 two decimals, 1 commas every three digits and two decimals, 2 four decimals"},
    {"select convert(varchar, cast(1234567.891 as money), 1) as a, convert(varchar, cast(-1234.005 as money)) as b, "
     "convert(varchar, Amount) as c from Billing..tbVelkMaster where IDNum = 'A002'",
     {{str("1,234,567.89"), str("-1234.01"), str("100.00")}}, "money style 1; two decimals rounded half away from zero"},
    {"select convert(varchar, 12.50) as a, len(12.50) as b, cast(cast(2.5 as decimal(10, 3)) as varchar) as c, cast(12.5 as varchar) as d, "
     "len(cast(100 as money)) as e",
     {{str("12.50"), num(5), str("2.500"), str("12.5"), num(6)}}, "decimal(p,s) converts to text with its scale s"},
    {"select t.x / 3 as a, convert(varchar, t.x) as b, avg(t.n) as c from (select cast(17900 as money) as x, Points as n "
     "from Billing..tbVelkMaster) t group by t.x",
     {{dbl(5966.6667), str("17900.00"), num(6)}}, "a derived table's column keeps the type of its expression"},
};
// The derived table case above checks two things at once: t.x must still be money for 17900 / 3 to
// stop at four decimals and print as 17900.00, and t.n must still be int. Its average skips the
// NULL and truncates: (10 + 3) / 2 = 6. LEN works on the text form, so 12.50 has 5 characters, and
// 100 as money has 6, being '100.00'.
INSTANTIATE_TEST_SUITE_P(Money, SemanticsTest, ::testing::ValuesIn(kMoney));

// SUBSTRING ends before start + length, even when the start lies below 1: (0, 3) stops before
// position 3 and gives 'ab', (-1, 3) stops before 2 and gives 'a', and (-5, 2) ends before the
// text begins and gives ''. POWER rounds to the type of its first argument: 2.0 has one decimal,
// so the root 1.414 becomes 1.4, the int 2 gives 1, and power(2, -1) = 0.5 is cut to 0.
const Case kConversions[] = {
    {"select convert(varchar, TransDate) as a, cast(TransDate as varchar(30)) as b from Billing..tbVelkMaster where IDNum = 'A002'",
     {{str("Jan 31 2024 10:00AM"), str("Jan 31 2024 10:00AM")}}, "datetime to text without a style is style 0: mon dd yyyy hh:miAM"},
    {"select cast(Rate as varchar) as a, cast(1234567e0 as varchar) as b, convert(varchar, cast(0.00001 as float)) as c, "
     "convert(varchar, cast(2 as float) / 3, 2) as d from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("1.5"), str("1.23457e+006"), str("1e-005"), str("6.666666666666666e-001")}},
     "float styles: 0 a maximum of 6 digits, scientific notation when appropriate; 2 always 16 digits"},
    {"select HospNum from Patient_Data..tbMaster where HospNum = 124 or HospNum in (125.0, 999) or HospNum between 122 and 123 order by HospNum",
     {{str("000123")}, {str("000124")}, {str("000125")}}, "data type precedence: a varchar meeting an int converts to int"},
    {"select IDNum from Billing..tbVelkMaster where Points in ('10', '3') and len(IDNum) between '4' and 5 order by IDNum",
     {{str("12345")}, {str("A001")}}, "a quoted number meeting an int converts to int"},
    {"select IDNum from Billing..tbVelkMaster where isPHIC = 'false' order by IDNum", {{str("12345")}, {str("A002")}},
     "the string values TRUE and FALSE convert to bit 1 and 0"},
    {"select count(*) as n from Billing..tbVelkMaster where Points > '5' and len(IDNum) = '4'", {{num(1)}},
     "a quoted number meeting an int expression converts to int"},
    {"select isnull(cast(NULL as varchar(3)), 'abcdef') as a, isnull(cast(NULL as datetime), '') as b, isnull(Points, 2.7) as c, "
     "isnull(Remarks, 0) as d from Billing..tbVelkMaster where IDNum = 'A002'",
     {{str("abc"), Value(at(1900, 1, 1)), num(2), str("0")}}, "ISNULL returns the same type as check_expression"},
    {"select avg(Points) as a, avg(Amount) as b, avg(Rate) as c from Billing..tbVelkMaster", {{num(6), dbl(116.8333), dbl(1.75)}},
     "AVG of an int is an int; of money, money"},
    {"select power(2, 0.5) as a, power(2.0, 0.5) as b, power(2, 3) as c, power(cast(2 as float), 0.5) as d, power(2, -1) as e",
     {{num(1), dbl(1.4), num(8), dbl(1.4142135623730951), num(0)}}, "POWER returns the type of float_expression"},
    {"select substring('abcdef', 0, 3) as a, substring('abcdef', -1, 3) as b, substring('abc', 2, 10) as c, substring('abc', -5, 2) as d",
     {{str("ab"), str("a"), str("bc"), str("")}}, "SUBSTRING: a start below 1 counts the characters before the first in the length"},
    {"select convert(varchar(3), 4567) as a, cast(-45 as char(2)) as b, convert(varchar(4), 4567) as c, convert(varchar(1), Points) as d, "
     "convert(varchar(5), Points) as e from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("*"), str("* "), str("4567"), str("*"), str("10")}},
     "an int converted to char or varchar too short for it is '*' (truncating and rounding results)"},
    {"select convert(int, ' ') as a, cast('' as float) as b, convert(int, '') + 1 as c", {{num(0), dbl(0), num(1)}},
     "an empty or blank string converts to 0 for int and float"},
    {"select cast(cast('20000101 18:00' as datetime) as float) as a, cast(cast('20000101 18:00' as datetime) as int) as b, "
     "convert(int, cast('19000101 11:59' as datetime)) as c, cast(TransDate as float) as d, convert(float, cast('18991231' as datetime)) as e "
     "from Billing..tbVelkMaster where IDNum = 'A002'",
     {{dbl(36524.75), num(36525), num(0), dbl(45320.0 + 10.0 / 24), dbl(-1)}},
     "datetime to a number: days since 1900-01-01 and the fraction of the day; to int rounded to the nearest day"},
    {"select coalesce('2', 3) * 2 as a, convert(varchar, coalesce(NULL, 3, 2.50)) as b, coalesce(NULL, Points, '7') + 1 as c "
     "from Billing..tbVelkMaster where IDNum = 'A002'",
     {{num(4), str("3.00"), num(8)}},
     "COALESCE returns the data type of the expression with the highest data type precedence"},
    {"select isnumeric('+') as a, isnumeric('-') as b, isnumeric('$') as c, isnumeric('.') as d, isnumeric('-$1,000.50') as e, "
     "isnumeric('1e5') as f, isnumeric('1d-2') as g, isnumeric('e5') as h, isnumeric('') as i, isnumeric('1e') as j, "
     "isnumeric('12a') as k, isnumeric(' 42 ') as l, isnumeric('+-1') as m, isnumeric('$1e5') as n",
     {{num(1), num(1), num(1), num(1), num(1), num(1), num(1), num(0), num(0), num(0), num(0), num(1), num(0), num(0)}},
     "ISNUMERIC returns 1 for + - and currency symbols such as $, and for what converts to a numeric type"},
    {"select len(replicate('ab', 5000)) as a, len(replicate('x', 9000)) as b, len(replicate('abc', 3)) as c",
     {{num(8000), num(8000), num(9)}}, "REPLICATE: a result of varchar is truncated at 8,000 bytes"},
};
// In the table above, 18:00 is three quarters of a day, so 36524.75 rounds up to day 36525 as an
// int, while 11:59 lies just under half a day and stays on day 0. COALESCE takes its type from all
// its arguments, not from the one it picks: coalesce('2', 3) is an int, so * 2 gives 4, and
// coalesce(NULL, 3, 2.50) returns 3 but prints it as 3.00. ISNULL keeps to its first argument
// instead: 2.7 becomes 2 for the int column Points, and 'abcdef' is cut to 'abc' for varchar(3).
INSTANTIATE_TEST_SUITE_P(Conversions, SemanticsTest, ::testing::ValuesIn(kConversions));

// TOP with WITH TIES and PERCENT: the rows that rank with the last, a share of the rows.
#define FIVE "(select 1 as x, 'a' as y union all select 2, 'b' union all select 2, 'c' union all select 3, 'd' union all select 4, 'e') t"
// FIVE yields x = 1, 2, 2, 3, 4. TOP (2) WITH TIES stops at the first 2 and then takes in the
// second, giving three rows. A percentage is turned into a row count and rounded up: 50 percent of
// 5 rows is 2.5, so 3 rows, and 10 percent of 3 rows is 0.3, so 1 row. The share is taken after
// filtering, so x > 3 leaves one row and 100 percent returns it.
const Case kTop[] = {
    {"select top (2) with ties x from " FIVE " order by x", {{num(1)}, {num(2)}, {num(2)}},
     "WITH TIES returns two or more rows that tie for last place in the limited results"},
    {"select top 1 with ties x as k from " FIVE " order by k desc", {{num(4)}}, "WITH TIES: no tie, n rows"},
    {"select top (3) with ties y from " FIVE " order by x, 1", {{str("a")}, {str("b")}, {str("c")}},
     "WITH TIES ranks by the whole ORDER BY (a column's place too)"},
    {"select count(*) as n from (select top 1 with ties IDNum from Billing..tbVelkMaster order by AccountNum) t", {{num(2)}},
     "WITH TIES in a derived table: both ACME accounts"},
    {"select top 50 percent x from " FIVE " order by x, y", {{num(1)}, {num(2)}, {num(2)}},
     "PERCENT: the number of rows is rounded up to the next integer value"},
    {"select top (10) percent IDNum from Billing..tbVelkMaster order by IDNum", {{str("12345")}},
     "PERCENT of three rows: one row"},
    {"select top 100 percent x from " FIVE " where x > 3", {{num(4)}}, "PERCENT of what the WHERE leaves"},
};
// In ORDER BY x, 1 the number is the place of a selected column, here y, and not a constant. The
// limit of three then ends at (2, 'c'), which has no equal under both keys.
INSTANTIATE_TEST_SUITE_P(Top, SemanticsTest, ::testing::ValuesIn(kTop));

// These errors depend on the data met while the statement runs. IDNum = 12345 turns each IDNum
// into an int, since int outranks varchar, and 'A001' cannot be converted. The similar HospNum =
// 124 in kConversions answers because its texts, such as '000124', are numbers.
TEST_F(EngineTest, ConversionsFailAsTheServerFails)
{
    const struct {
        const char* text;
        // Holds the beginning of the message, compared with startsWith, so the part that names the
        // offending value and target type is left open. The tests that compare whole descriptions
        // come further down.
        const char* message;
    } cases[] = {
        {"select count(*) from Billing..tbVelkMaster where IDNum = 12345", "Conversion failed when converting the varchar value"},
        {"select Amount / 0 from Billing..tbVelkMaster", "Divide by zero error encountered."},
        {"select substring('abc', 1, -1)", "Invalid length parameter passed to the substring function."},
        {"select IDNum from Billing..tbVelkMaster where isPHIC = 'maybe'", "Error converting data type varchar to numeric."},
        {"INSERT INTO Billing..tbVelkMaster (IDNum, isPHIC) VALUES ('B001', 'maybe')", "Error converting data type varchar to numeric."},
    };
    // The statement is streamed into the failure because the cases share one test, and the line
    // number alone would not tell which of them failed. EXPECT lets the loop go on to the
    // remaining cases.
    for (const auto& c : cases)
        EXPECT_TRUE(errorOf(QString::fromUtf8(c.text)).description().startsWith(QString::fromUtf8(c.message))) << c.text;
}

// Money and decimals are exact: what the statement computes from them is the decimal the
// server computes, with the precision and scale its documentation gives each operator, so
// amounts that are equal compare equal and print alike.
const Case kExact[] = {
    {"select case when cast(19.99 as money) + cast(0.01 as money) = cast(20.00 as money) then 1 else 0 end as a, "
     "case when 0.7 + 0.1 = 0.8 then 1 else 0 end as b, case when 0.1 * 3 = 0.3 then 1 else 0 end as c",
     {{num(1), num(1), num(1)}}, "money is accurate to a ten-thousandth; a constant with a decimal point is decimal, exact"},
    {"select count(*) as n from (select cast(0.1 as money) + cast(0.2 as money) as Debit, cast(0.3 as money) as Credit) t "
     "where Debit - Credit = 0 and Credit - Debit + 1 = 1",
     {{num(1)}}, "money - money is money: a paid account's balance is 0"},
    {"select cast(0.0003 as money) / 2 as a, cast(0.0001 as money) * cast(0.5 as money) as b, cast(-0.0003 as money) / 2 as c",
     {{dbl(0.0002), dbl(0.0001), dbl(-0.0002)}}, "money arithmetic keeps four decimals, rounded half away from zero"},
    {"select convert(varchar, 1.0 / 3) as a, convert(varchar, cast(2.5 as money) * 1.10) as b, convert(varchar, 0.5 * 0.25) as c, "
     "convert(varchar, 7.50 - 2) as d, convert(varchar, cast(7 as money) / 2) as e",
     {{str("0.333333333333"), str("2.750000"), str("0.125"), str("5.50"), str("3.50")}},
     "precision and scale of the result: e1 / e2 has scale max(6, s1 + p2 + 1), e1 * e2 scale s1 + s2, e1 - e2 scale max(s1, s2); "
     "decimal outranks money, money outranks int"},
    {"select convert(varchar, avg(x)) as a, convert(varchar, sum(x)) as b from (select 0.1 as x union all select 0.2) t",
     {{str("0.150000"), str("0.3")}}, "AVG of decimal(p, s) is decimal(38, max(s, 6)); SUM keeps the scale"},
    {"select convert(varchar, floor(2.75)) as a, convert(varchar, ceiling(2.25)) as b, convert(varchar, floor(cast(2.75 as money))) as c, "
     "floor(-2.5) as d",
     {{str("2"), str("3"), str("2.00"), dbl(-3)}}, "FLOOR and CEILING of a decimal return a decimal of scale 0; of money, money"},
    {"select 7 / 2 as a, -7 / 2 as b, 7 % -3 as c, Points * 3 / 4 as d, Amount * 2 / 7 as e from Billing..tbVelkMaster where IDNum = 'A001'",
     {{num(3), num(-3), num(1), num(7), dbl(71.5714)}}, "int / int truncates toward zero; % keeps the dividend's sign; money * int / int is money"},
    {"select 10 - 3 + 2 - 20 as a, -7 % -1 as b, -7 / -1 as c, 5 - 10 * 2 % 7 as d, Points - 3 + 1 as e from Billing..tbVelkMaster where IDNum = 'A001'",
     {{num(-11), num(0), num(7), num(-1), num(8)}}, "whole numbers keep to whole numbers through a chain of + and -, * / %"},
    {"select convert(varchar, cast(-1234.56 as money) * -1) as a, convert(varchar, 3 * cast(1.005 as decimal(5, 3))) as b, "
     "convert(varchar, cast(0.000001 as decimal(10, 6)) * 7) as c, convert(varchar, cast(922337203685.4775 as money) * -1) as d, "
     "Amount * -1 as e, convert(varchar, cast(2.5 as decimal(3, 1)) * -3) as f from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("1234.56"), str("3.015"), str("0.000007"), str("-922337203685.48"), dbl(-250.5), str("-7.5")}},
     "a decimal or money times a whole number (a line's sign, a count) keeps its own scale, exactly"},
};
// The sums above would miss in binary floating point, where 0.1 + 0.2 - 0.3 is a tiny number and
// not 0; counted in ten-thousandths it is 1000 + 2000 - 3000 = 0. The scale of 1.0 / 3 is worked
// out from the types: 1.0 has scale 1, an int counts as 10 digits, and max(6, 1 + 10 + 1) = 12
// gives twelve decimals. Likewise money with 4 decimals times 1.10 with 2 gives 6, hence 2.750000.
// 0.0003 / 2 = 0.00015 rounds to 0.0002.
INSTANTIATE_TEST_SUITE_P(Exact, SemanticsTest, ::testing::ValuesIn(kExact));

// Where the server raises an arithmetic error SQLite answers NULL or a wider number.
TEST_F(EngineTest, ArithmeticFailsWhereTheServerFails)
{
    // The overflow cases sit close to the limits: an int reaches 2147483647, 65536 * 65536 is
    // 4294967296, and decimal(4, 2) leaves two digits before the point, one too few for 100.
    // Points - 10 becomes 0 just for the row read, so that division cannot be rejected from the
    // text alone. A number too long for nvarchar(2) raises an error, although for varchar the
    // conversion table expects '*'.
    const struct {
        const char* text;
        int number;
        // The whole description must match here. For WITH TIES without ORDER BY it also holds a
        // line break and the statement as it was sent, so changing the text of that case means
        // changing the message too.
        const char* message;
    } cases[] = {
        {"select 1 / 0", 8134, "Divide by zero error encountered."},
        {"select 5 % 0", 8134, "Divide by zero error encountered."},
        {"select cast(1.5 as float) / 0", 8134, "Divide by zero error encountered."},
        {"select cast(10 as money) / 0.0", 8134, "Divide by zero error encountered."},
        {"select Points / (Points - 10) from Billing..tbVelkMaster where IDNum = 'A001'", 8134, "Divide by zero error encountered."},
        {"select 2147483647 + 1", 8115, "Arithmetic overflow error converting expression to data type int."},
        {"select 65536 * 65536", 8115, "Arithmetic overflow error converting expression to data type int."},
        {"select -2147483647 - 2", 8115, "Arithmetic overflow error converting expression to data type int."},
        {"select 2147483640 + 10 - 2", 8115, "Arithmetic overflow error converting expression to data type int."},
        {"select sum(x) from (select 2147483647 as x union all select 1) t", 8115, "Arithmetic overflow error converting expression to data type int."},
        {"select Points * 1000000000 from Billing..tbVelkMaster where IDNum = 'A001'", 8115,
         "Arithmetic overflow error converting expression to data type int."},
        {"select cast(300 as tinyint)", 8115, "Arithmetic overflow error converting expression to data type tinyint."},
        {"select cast(40000 as smallint)", 8115, "Arithmetic overflow error converting expression to data type smallint."},
        {"select cast(3000000000 as int)", 8115, "Arithmetic overflow error converting expression to data type int."},
        {"select cast(100.00 as decimal(4, 2))", 8115, "Arithmetic overflow error converting numeric to data type numeric."},
        {"select convert(varchar(3), 45.67)", 8115, "Arithmetic overflow error converting numeric to data type varchar."},
        {"select cast(Amount as varchar(5)) from Billing..tbVelkMaster where IDNum = 'A001'", 8115,
         "Arithmetic overflow error converting expression to data type varchar."},
        {"select convert(char(3), cast(1234.5 as float))", 8115, "Arithmetic overflow error converting float to data type char."},
        {"select convert(nvarchar(2), 4567)", 8115, "Arithmetic overflow error converting expression to data type nvarchar."},
        {"select convert(numeric(9, 2), ' ')", 8114, "Error converting data type varchar to numeric."},
        {"select cast('' as decimal(5, 2)) + 1", 8114, "Error converting data type varchar to numeric."},
        {"select top 1 with ties IDNum from Billing..tbVelkMaster", 1062,
         "The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause.\nselect top 1 with ties IDNum from Billing..tbVelkMaster"},
    };
    // Number and message are checked separately with EXPECT, so a case with the right text but the
    // wrong number still reports exactly that. Callers can branch on the number, which makes it
    // part of the answer.
    for (const auto& c : cases) {
        // The error is fetched once and kept, so both checks look at the same failure and the
        // statement is not run twice.
        const db::Error e = errorOf(QString::fromUtf8(c.text));
        // One side is a std::string, so the characters are compared and not two pointers.
        EXPECT_EQ(e.description().toStdString(), c.message) << c.text;
        EXPECT_EQ(e.number(), c.number) << c.text;
    }
    // what stays in range, and a wider type, answers
    EXPECT_EQ(show(rows(QStringLiteral("select 2147483646 + 1 as a, cast(2147483647 as bigint) + 1 as b, 3000000000 + 1 as c, "
                                       "cast(255 as tinyint) as d, sum(cast(x as bigint)) as e from (select 2147483647 as x union all select 1) t"))),
              show(Rows{{num(2147483647), Value(qint64(2147483648)), Value(qint64(3000000001)), num(255), Value(qint64(2147483648))}}));
}

// One type per CASE and per UNION column, by data type precedence; the branches convert.
const Case kUnified[] = {
    {"select convert(varchar, x) as x from (select 2 as x union all select 3.75 union all select 1.5) t",
     {{str("2.00")}, {str("3.75")}, {str("1.50")}},
     "UNION: a column of int and decimal branches is decimal, its scale the widest branch's, whichever comes first"},
    {"select convert(varchar, case when Points > 5 then 2 else 3.75 end) as a, case when 1 = 1 then '' else 0 end as b, "
     "case when 1 = 1 then '12' else Points end + 1 as c from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("2.00"), num(0), num(13)}},
     "CASE returns the highest precedence type from the result expressions: a text branch becomes the int"},
    {"select case when IDNum = 'A002' then '01/31/2024' else TransDate end as d from Billing..tbVelkMaster where IDNum = 'A002'",
     {{Value(at(2024, 1, 31))}}, "datetime outranks text: a CASE with a datetime branch is a datetime"},
    {"select x from (select '7' as x union all select 8) t order by x", {{num(7)}, {num(8)}},
     "UNION: a text branch of an int column converts to int"},
    {"select x + 1 as a, x * 2 as b from (select 0.5 as x union all select cast(12.3456 as money)) t",
     {{dbl(1.5), num(1)}, {dbl(13.3456), dbl(24.6912)}},
     "UNION: decimal(1,1) and money make a decimal of scale 4; no branch's value is cut to the first branch's scale"},
};
// The type is settled from all branches before a value is converted, so the branch that happens to
// come first or to be chosen does not decide it. '12' in a CASE with an int branch is the number
// 12, and + 1 gives 13 rather than the text '121'; '' becomes 0 in the same way. In the last case
// 0.5 has one decimal and the money value four, so 12.3456 survives and yields 13.3456 and
// 24.6912.
INSTANTIATE_TEST_SUITE_P(Unified, SemanticsTest, ::testing::ValuesIn(kUnified));

// datetime keeps milliseconds in three-hundredths of a second: .000, .003, .007.
const Case kDates[] = {
    {"select convert(varchar, cast('2024-01-31 10:00:00.001' as datetime), 121) as a, "
     "convert(varchar, cast('2024-01-31 10:00:00.002' as datetime), 121) as b, "
     "convert(varchar, cast('2024-01-31 10:00:00.005' as datetime), 121) as c, "
     "convert(varchar, cast('2024-01-31 10:00:00.990' as datetime), 121) as d, "
     "convert(varchar, cast('01/31/2024 10:00:00.994' as datetime), 121) as e",
     {{str("2024-01-31 10:00:00.000"), str("2024-01-31 10:00:00.003"), str("2024-01-31 10:00:00.007"), str("2024-01-31 10:00:00.990"),
       str("2024-01-31 10:00:00.993")}},
     "datetime: rounded to increments of .000, .003, or .007 seconds"},
    {"select convert(varchar, cast('01/31/2024 23:59:59.999' as datetime), 121) as a, "
     "convert(varchar, cast('2024-01-31T10:00:00.120' as datetime), 126) as b, convert(varchar, cast('2024-01-31 10:00:00' as datetime), 126) as c",
     {{str("2024-02-01 00:00:00.000"), str("2024-01-31T10:00:00.120"), str("2024-01-31T10:00:00")}},
     ".999 rounds to the next day; style 126 shows the milliseconds only where they are not 0"},
    {"select isnull(cast(NULL as datetime), 0) as a, isnull(TransDate, 1) as b from Billing..tbVelkMaster where IDNum = 'A002'",
     {{Value(at(1900, 1, 1)), Value(at(2024, 1, 31, 10, 0, 0))}}, "ISNULL returns the type of check_expression: 0 as a datetime is 1900-01-01"},
};
// The milliseconds above follow from rounding to ticks of 1/300 second: .002 is 0.6 ticks, so 1
// tick, shown as .003; .005 is 1.5, so 2 ticks, shown as .007; .994 is 298.2, so 298 ticks, shown
// as .993. At .999 the count is 299.7 and rounds to 300, a full second, which carries 23:59:59
// over midnight into February. .990 and .120 are whole ticks and come back unchanged.
INSTANTIATE_TEST_SUITE_P(Dates, SemanticsTest, ::testing::ValuesIn(kDates));

// char(n) is filled with blanks; DATALENGTH counts the bytes a value is kept in.
const Case kTexts[] = {
    {"select cast('ab' as char(5)) + '|' as a, convert(nchar(3), 'x') + '|' as b, cast('ab' as varchar(5)) + '|' as c",
     {{str("ab   |"), str("x  |"), str("ab|")}}, "char(n) is fixed-size: a shorter value is padded with blanks to n"},
    {"select datalength('ab ') as a, datalength(N'ab') as b, len('ab ') as c, datalength(IDNum) as d, datalength(Amount) as e, "
     "datalength(Points) as f, datalength(TransDate) as g, datalength(isPHIC) as h, datalength(Class) as i, datalength(Remarks) as j "
     "from Billing..tbVelkMaster V join Build_File..tbCoCompany C on C.AccountNum = V.AccountNum where IDNum = 'A001'",
     {{num(3), num(4), num(2), num(4), num(8), num(4), num(8), num(1), num(1), num(7)}},
     "DATALENGTH: bytes used, trailing blanks counted; nvarchar two bytes a character; int 4, money and datetime 8, char(n) n"},
};
// The '|' added after each cast makes trailing blanks visible in the answer. LEN and DATALENGTH
// are asked about the same 'ab ' to show the difference: 2 characters without the blank, 3 bytes
// with it. N'ab' takes 4 bytes for its 2 characters.
INSTANTIATE_TEST_SUITE_P(Texts, SemanticsTest, ::testing::ValuesIn(kTexts));

// The other branch is an int, so the CASE is an int and 'many' has to be converted. The row A001
// has 10 Points, which selects the text branch and triggers the failure.
TEST_F(EngineTest, ATextBranchOfANumberFailsAsTheServerFails)
{
    // Compared in full, including the quoted value and the target type, which the prefix check in
    // ConversionsFailAsTheServerFails leaves open.
    const db::Error e = errorOf(QStringLiteral("select case when Points > 5 then 'many' else 0 end from Billing..tbVelkMaster where IDNum = 'A001'"));
    EXPECT_EQ(e.description().toStdString(), "Conversion failed when converting the varchar value 'many' to data type int.");
}

// A view's computed columns keep their types and the collation, also when the view is read
// by a later statement.
// A result column that is an expression without an alias has no name, as on the server, not
// the text the statement was translated to; a column, an alias and a derived table's names stay.
TEST_F(EngineTest, AnUnnamedExpressionHasNoColumnName)
{
    const struct {
        const char* text;
        // An empty string stands for a column without a name and still takes its place in the
        // list, so the number and order of the columns are checked as well. upper(IDNum) expects
        // an empty name although IDNum beside it keeps its own.
        QStringList names;
    } cases[] = {
        {"select cast(Points as varchar), count(*) as n, IDNum, upper(IDNum), 'x', Points * 2 from Billing..tbVelkMaster "
         "where IDNum = 'A001' group by Points, IDNum",
         {"", "n", "IDNum", "", "", ""}},
        {"select t.c, (select max(IDNum) from Billing..tbVelkMaster) from (select count(*) as c from Billing..tbVelkMaster) t", {"c", ""}},
        {"select * from (select IDNum, Points + 1 as p from Billing..tbVelkMaster) t where p > 1", {"IDNum", "p"}},
    };
    // front() takes the first result set, so a text added here must be a statement that returns
    // one.
    for (const auto& c : cases)
        EXPECT_EQ(srv->execute(QString::fromUtf8(c.text)).front().fieldNames(), c.names) << c.text;
}

// The view is created by one statement and read by separate ones, so the types of its columns
// cannot come from the text of the reading statement. They have to be known from the view itself.
TEST_F(EngineTest, ViewColumnsKeepTheirTypes)
{
    // Each column loses something different if its type is forgotten: Whole its money decimals,
    // Loud its collation, P its integer average. The last expression has no alias on purpose,
    // since the end of the test asks for its name.
    srv->execute(QStringLiteral("CREATE VIEW Billing..vwTyped AS SELECT IDNum, Amount * 1 AS Whole, upper(Remarks) AS Loud, Points + 0 AS P, "
                                "Remarks + '' FROM Billing..tbVelkMaster"));
    // Amount is 100 for A002. As money, a third of it stops at 33.3333 and the text form has two
    // decimals, while an untyped number would give more digits and a bare 100.
    EXPECT_EQ(show(rows(QStringLiteral("select Whole / 3 as a, convert(varchar, Whole) as b from Billing..vwTyped where IDNum = 'A002'"))),
              show(Rows{{dbl(33.3333), str("100.00")}}));
    // Loud holds capitals, so the small letters of 'o''brien' match through the collation alone;
    // the doubled quote is one quote inside SQL text. The count includes the row whose P is NULL,
    // but the average leaves it out: (10 + 3) / 2 is 6 as an int and would be 6.5 if P had lost
    // its type.
    EXPECT_EQ(show(rows(QStringLiteral("select count(*) as n, avg(P) as a from Billing..vwTyped where Loud = 'o''brien' or Loud is null or Loud = 'X'"))),
              show(Rows{{num(3), num(6)}}));
    const auto sets = srv->execute(QStringLiteral("select * from Billing..vwTyped where IDNum = 'A001'"));
    // ASSERT ends the test here, because front() on an empty list is undefined behaviour.
    ASSERT_FALSE(sets.empty());
    // an unnamed computed column keeps the name it has without the collation
    EXPECT_EQ(sets.front().fieldNames().last().toStdString(), "tsql_add(Remarks, '', 301)");
}

// The same statement shape sent again with other texts converts each the same way.
TEST_F(EngineTest, BitColumnsTakeTrueAndFalse)
{
    // The two inserts cover different spellings: small letters here, capitals with blanks on both
    // sides in the next row.
    srv->execute(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, isPHIC) VALUES ('B001', 'false')"));
    srv->execute(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, isPHIC) VALUES ('B002', ' TRUE ')"));
    // The updates give each row the opposite of what it was inserted with, so an update without
    // effect would show in the final read. The inserted values themselves are not read back; the
    // inserts are checked by succeeding and by the rows being there.
    srv->execute(QStringLiteral("UPDATE Billing..tbVelkMaster SET isPHIC = 'true' WHERE IDNum = 'B001'"));
    srv->execute(QStringLiteral("UPDATE Billing..tbVelkMaster SET isPHIC = 'false' WHERE IDNum = 'B002'"));
    // The pattern B% picks out the two rows this test adds, as the IDNum values used elsewhere
    // begin with A or a digit. A bit column is expected as a bool and not as the number 1 or 0,
    // hence Value(true) in place of num(1).
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum, isPHIC from Billing..tbVelkMaster where IDNum like 'B%' order by IDNum"))),
              show(Rows{{str("B001"), Value(true)}, {str("B002"), Value(false)}}));
}

} // namespace semantics
} // namespace enginetest
