// The statement dialect: each form the client writes, with the rows it gives back.
#include "engine_fixture.h"

namespace enginetest {
namespace {

using db::Value;

Value cur(double d) { return Value::currency(d); }
Value str(const char* s) { return Value(QString::fromUtf8(s)); }
Value num(int i) { return Value(i); }
Value dbl(double d) { return Value(d); }
Value date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return Value(at(y, mo, d, h, mi, s)); }
const Value null = Value::null();

struct Case {
    const char* text;
    Rows rows;
};

class DialectTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DialectTest, ReturnsTheRows)
{
    const Case& c = GetParam();
    Rows got;
    try {
        got = rows(QString::fromUtf8(c.text));
    } catch (const db::Error& e) {
        FAIL() << c.text << "\n  failed: " << e.description().toStdString() << "\n  as: " << srv->translate(QString::fromUtf8(c.text)).toStdString();
    }
    EXPECT_EQ(show(got), show(c.rows)) << c.text << "\n  as: " << srv->translate(QString::fromUtf8(c.text)).toStdString();
}

const Case kSelects[] = {
    // names: databases in any case, "..", ".dbo.", brackets, no database at all
    {"Select * from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("A001"), str("000123"), str("PERSONAL"), date(2024, 1, 5), cur(250.5), Value(true), num(10), dbl(1.5), str("O'Brien")}}},
    {"select idnum, AMOUNT from BILLING..TBVELKMASTER where IDNUM = 'a002'", {{str("A002"), cur(100)}}},
    {"Select IDNum from billing.dbo.tbVelkMaster where IDNum='A002'", {{str("A002")}}},
    {"Select [IDNum], [Amount] from [Billing]..[tbVelkMaster] where [IDNum] = 'A002'", {{str("A002"), cur(100)}}},
    {"Select IDNum From tbVelkMaster Where IDNum = 'A002'", {{str("A002")}}},
    // brackets at every part of a name; columns named by three and four parts
    {"Select [IDNum] from [Billing].[dbo].[tbVelkMaster] where [IDNum] = 'A002'", {{str("A002")}}},
    {"Select IDNum from [dbo].[tbVelkMaster] where IDNum = 'A002'", {{str("A002")}}},
    {"Select [Billing].[dbo].[tbVelkMaster].[IDNum], Billing..tbVelkMaster.Amount, dbo.tbVelkMaster.Points "
     "from [Billing].[dbo].[tbVelkMaster] where BILLING.DBO.TBVELKMASTER.IDNum = 'A001'",
     {{str("A001"), cur(250.5), num(10)}}},
    {"select Class from BUILD_FILE..tbCoCompany Where AccountNum = 'ACME'", {{str("C")}}},
    {"Select IDNum, isPHIC, Points, Rate, Remarks From Billing..tbVelkMaster Where IDNum = 'A002'",
     {{str("A002"), Value(false), null, null, null}}},
    // table names as aliases, explicit aliases, joins, order
    {"Select tbVelkMaster.IDNum, tbCoCompany.Company From Billing..tbVelkMaster Inner Join Build_File..tbCoCompany "
     "On tbVelkMaster.AccountNum = tbCoCompany.AccountNum Where tbVelkMaster.IDNum = 'A002'",
     {{str("A002"), str("Acme Corp")}}},
    {"Select m.IDNum, c.Class from Billing..tbVelkMaster m, Build_File..tbCoCompany c where m.AccountNum = c.AccountNum order by m.IDNum",
     {{str("12345"), str("C")}, {str("A001"), str("P")}, {str("A002"), str("C")}}},
    {"select hospnum from patient_data..tbmaster tbmaster where tbmaster.lastname like 'DEL' + '%' order by lastname",
     {{str("000123")}, {str("000124")}}},
    {"select lastname from patient_data..tbmaster where hospnum = '000123' union all Select lastname from patient_data..tbmaster where hospnum = '000125'",
     {{str("DELA CRUZ")}, {str("SMITH")}}},
    // + joins texts, adds numbers, NULL wins; precedence and brackets hold
    {"Select ISNULL( LastName, '' ) + ', ' + ISNULL( MiddleName, '' ) as Name From Patient_Data..tbMaster Where HospNum = '000124'",
     {{str("DELGADO, ")}}},
    {"Select LastName + MiddleName as N From Patient_Data..tbMaster Where HospNum = '000124'", {{null}}},
    {"SELECT ( ISNULL(Points, 0 ) + 1 ) as N FROM BILLING..tbVelkMaster WHERE IDNum = 'A002'", {{num(1)}}},
    {"Select 2 + Points * 3 as A, Points - 2 + 5 as B, (1 + 2) * 3 as C, -Points + 1 as D From Billing..tbVelkMaster Where IDNum = 'A001'",
     {{num(32), num(13), num(9), num(-9)}}},
    {"Select '5' + 1 as A, Rate + 1 as B, 'a' + cast(Points as varchar) + 'b' as C From Billing..tbVelkMaster Where IDNum = 'A001'",
     {{num(6), dbl(2.5), str("a10b")}}},
    {"select '' as dumm, isnull(LastName,'') + ', ' + isnull(FirstName,'')  + ' ' + isnull(MiddleName,'') as doctorname from Patient_Data..tbMaster order by lastname, firstname",
     {{str(""), str("DELA CRUZ, JUAN SANTOS")}, {str(""), str("DELGADO, MARIA ")}, {str(""), str("SMITH, ANNA B")}}},
    // GetDate and the date functions give dates
    {"Select *, GetDate() as CurDate From Build_File..tbCoCompany Where AccountNum = 'ACME'",
     {{str("ACME"), str("Acme Corp"), str("C"), date(2026, 3, 16, 10)}}},
    {"select getdate() as serverdate", {{date(2026, 3, 16, 10)}}},
    {"Select isnull(TransDate, getdate()) as TransDate from Billing..tbVelkMaster where IDNum = 'A001'", {{date(2024, 1, 5)}}},
    // CONVERT styles and CAST
    {"Select Convert(varchar(10), TransDate, 101) as A, Convert(Varchar(10), TransDate, 103) as B, convert(varchar(10), TransDate, 105) as C, "
     "Convert(VarChar(10), TransDate, 108) as D, Convert(varchar(8), TransDate, 112) as E, Convert(varchar(20), TransDate, 120) as F, "
     "convert(varchar(7), TransDate, 120) as G From Billing..tbVelkMaster Where IDNum = 'A002'",
     {{str("01/31/2024"), str("31/01/2024"), str("31-01-2024"), str("10:00:00"), str("20240131"), str("2024-01-31 10:00:00"), str("2024-01")}}},
    {"Select Convert(datetime, '05-01-2024', 105) as A, convert(datetime, '01/05/2024') as B, Convert(Int, '42') as C, Convert(Float, '2.5') as D",
     {{date(2024, 1, 5), date(2024, 1, 5), num(42), dbl(2.5)}}},
    {"Select Convert(VarChar(10), Max( Convert(Float, Replace(HospNum, '', '')) ) + 1) as DoctorID from Patient_Data..tbMaster",
     {{str("126")}}},
    {"Select top 1 cast(isnull(Points,0) as varchar) as A, cast(Rate as varchar) as B from Billing..tbVelkMaster where IDNum = '12345'",
     {{str("3"), str("2")}}},
    {"Select cast('12' as int) + 1 as A, cast(' 250.5' as money) as B, cast('02/01/2024' as datetime) as C, cast(1 as bit) as D",
     {{num(13), dbl(250.5), date(2024, 2, 1), num(1)}}},
    // TOP n
    {"Select top 1 * From Build_File..tbCoCompany order by AccountNum desc", {{str("PERSONAL"), str("Personal"), str("P")}}},
    {"select top 2 IDNum from Billing..tbVelkMaster order by IDNum", {{str("12345")}, {str("A001")}}},
    {"Select IDNum from Billing..tbVelkMaster where IDNum in (select top 1 IDNum from Billing..tbVelkMaster order by IDNum desc)",
     {{str("A002")}}},
    // TOP (expression), a subquery too
    {"Select top (1 + 1) IDNum from Billing..tbVelkMaster order by IDNum", {{str("12345")}, {str("A001")}}},
    {"Select top (select count(*) from Build_File..tbCoCompany where AccountNum = 'ACME') IDNum from Billing..tbVelkMaster order by IDNum desc",
     {{str("A002")}}},
    {"Select IDNum from Billing..tbVelkMaster where IDNum = 'A001' union all select top (0 + 1) HospNum from Patient_Data..tbMaster order by 1",
     {{str("000123")}, {str("A001")}}},
    // join hints change nothing in the result
    {"Select m.IDNum, c.Class from Billing..tbVelkMaster m inner hash join Build_File..tbCoCompany c on c.AccountNum = m.AccountNum "
     "left outer merge join Build_File..tbCoCompany d on d.AccountNum = m.AccountNum left loop join Patient_Data..tbMaster p "
     "on p.HospNum = m.HospNum inner remote join Billing..tbVelkMaster n on n.IDNum = m.IDNum where m.IDNum = 'A002'",
     {{str("A002"), str("C")}}},
    // rows written in the statement as a derived table with its column names
    {"Select v.a, v.b from (values (1, 'x'), (2, 'y')) as v(a, b) order by v.a desc", {{num(2), str("y")}, {num(1), str("x")}}},
    {"Select m.IDNum, v.label from Billing..tbVelkMaster m join (VALUES ('A001', 'first'), ('a002', 'second')) v ([id], label) "
     "on v.[id] = m.IDNum order by m.IDNum",
     {{str("A001"), str("first")}, {str("A002"), str("second")}}},
    // dates sent as mm/dd/yyyy meet date columns
    {"Select IDNum from Billing..tbVelkMaster where TransDate = '01/05/2024'", {{str("A001")}}},
    {"Select IDNum from Billing..tbVelkMaster where TransDate between '01/01/2024' and '01/31/2024' + ' 23:59:59' order by IDNum",
     {{str("A001")}, {str("A002")}}},
    {"Select IDNum from Billing..tbVelkMaster where TransDate >= '2/1/2024'", {{str("12345")}}},
    {"Select IDNum from Billing..tbVelkMaster m where '01/31/2024' < m.TransDate order by IDNum", {{str("12345")}, {str("A002")}}},
    {"Select IDNum from Billing..tbVelkMaster where TransDate in ('01/05/2024', '02/01/2024') order by IDNum",
     {{str("12345")}, {str("A001")}}},
    {"Select IDNum from Billing..tbVelkMaster where convert(varchar(10), TransDate, 101) = '01/31/2024'", {{str("A002")}}},
    {"Select IDNum from Billing..tbVelkMaster where convert(datetime, '31-01-2024', 105) between DateAdd(day, -1, TransDate) and TransDate order by IDNum",
     {{str("12345")}, {str("A002")}}},
    // a derived table's date column meets a quoted date as the table's own does
    {"Select x.i from (select IDNum i, TransDate d from Billing..tbVelkMaster) x where x.d = '2024-01-05'", {{str("A001")}}},
    {"Select i from (select IDNum i, TransDate d from Billing..tbVelkMaster) x where d >= '2/1/2024'", {{str("12345")}}},
    {"Select x.i from (select IDNum i, TransDate d from Billing..tbVelkMaster) x where x.d in ('01/05/2024', '02/01/2024') order by x.i",
     {{str("12345")}, {str("A001")}}},
    {"Select x.i from (select IDNum i, TransDate d from Billing..tbVelkMaster) x where x.d between '01/31/2024' and '01/31/2024 10:00' "
     "order by x.i",
     {{str("A002")}}},
    {"Select x.i from (select IDNum i, dateadd(day, 1, TransDate) d from Billing..tbVelkMaster) x where x.d = '01/06/2024'", {{str("A001")}}},
    {"Select x.i from (select y.i, y.d from (select IDNum i, TransDate as d from Billing..tbVelkMaster) y) x where '20240201' = x.d",
     {{str("12345")}}},
    // LIKE, aggregates, grouping
    {"Select HospNum from Patient_Data..tbMaster where LastName like '%cruz%'", {{str("000123")}}},
    {"Select Max(Points) as M, Min(Points) as N, Sum(Amount) as S, Count(*) as C from Billing..tbVelkMaster",
     {{num(10), num(3), dbl(350.5), num(3)}}},
    {"Select AccountNum, Count(*) as N from Billing..tbVelkMaster group by AccountNum order by AccountNum",
     {{str("ACME"), num(2)}, {str("PERSONAL"), num(1)}}},
    {"select sum(Points) Points from Billing..tbVelkMaster", {{num(13)}}},
    // text functions
    {"Select Replace(LastName, ' ', '_') as A, Upper('ab') as B, Lower('AB') as C, LTrim('  x') as D, RTrim('x  ') as E, "
     "Len('abc  ') as F from Patient_Data..tbMaster where HospNum = '000123'",
     {{str("DELA_CRUZ"), str("AB"), str("ab"), str("x"), str("x"), num(3)}}},
    {"Select Left(LastName, 3) as A, Right(LastName, 4) as B, Substring(LastName, 6, 4) as C from Patient_Data..tbMaster where HospNum = '000123'",
     {{str("DEL"), str("CRUZ"), str("CRUZ")}}},
    {"select employee from (select upper(ltrim(rtrim(LastName))) as employee from patient_data..tbmaster) x where employee = 'SMITH'",
     {{str("SMITH")}}},
    // date functions
    {"Select Year(TransDate) as Y, Month(TransDate) as M, Day(TransDate) as D from Billing..tbVelkMaster where IDNum = 'A002'",
     {{num(2024), num(1), num(31)}}},
    {"Select DateDiff(day, '01/05/2024', TransDate) as A, DateDiff(month, TransDate, '03/01/2024') as B, DateAdd(day, 1, TransDate) as C, "
     "DateAdd(month, 1, '01/31/2024') as D, DateAdd(year, -1, TransDate) as E from Billing..tbVelkMaster where IDNum = 'A002'",
     {{num(26), num(2), date(2024, 2, 1, 10), date(2024, 2, 29), date(2023, 1, 31, 10)}}},
    // numbers
    {"Select Str(Amount, 10, 2) as A, Round(Rate, 0) as B, Round(2.675, 2) as C, Round(1234, -2) as D from Billing..tbVelkMaster where IDNum = 'A001'",
     {{str("    250.50"), dbl(2.0), dbl(2.68), num(1200)}}},
    {"Select IDNum from Billing..tbVelkMaster where Amount = ' 250.5' and Points = 10", {{str("A001")}}},
    {"Select IDNum from Billing..tbVelkMaster where Amount > -1.5 and Amount < 200 order by IDNum", {{str("12345")}, {str("A002")}}},
    // `-` on a date moves it back by days, as `+` moves it on; numbers still subtract
    {"Select GetDate() - 1 as A, TransDate - 0.5 as B, '5' - 2 as C, TransDate - TransDate as D, Amount - 0.25 as E "
     "from Billing..tbVelkMaster where IDNum = 'A002'",
     {{date(2026, 3, 15, 10), date(2024, 1, 30, 22), num(3), date(1900, 1, 1), dbl(99.75)}}},
    {"Select IDNum from Billing..tbVelkMaster where TransDate < getdate() - 800", {{str("A001")}}},
    // LIKE with the server's sets; other functions of the server
    {"Select HospNum from Patient_Data..tbMaster where LastName like '[c-e]%' order by HospNum", {{str("000123")}, {str("000124")}}},
    {"Select HospNum from Patient_Data..tbMaster where LastName like 'DEL[^G]%' or LastName not like '[^s]%' order by HospNum",
     {{str("000123")}, {str("000125")}}},
    {"Select patindex('%[0-9]%', IDNum) as A, datename(month, TransDate) as B, datename(weekday, TransDate) as C, datename(dd, TransDate) as D, "
     "stuff(IDNum, 1, 1, 'X') as E, reverse(IDNum) as F, ascii(IDNum) as G from Billing..tbVelkMaster where IDNum = 'A002'",
     {{num(2), str("January"), str("Wednesday"), str("31"), str("X002"), str("200A"), num(65)}}},
    // texts compare without regard to case or trailing blanks, beside a column or an expression
    {"Select IDNum from Billing..tbVelkMaster where IDNum = 'a001  '", {{str("A001")}}},
    {"Select IDNum from Billing..tbVelkMaster where AccountNum in ('acme ', 'none') order by IDNum", {{str("12345")}, {str("A002")}}},
    {"Select IDNum from Billing..tbVelkMaster where isnull(Remarks, '') = 'o''brien ' or upper(AccountNum) = 'acme' order by IDNum",
     {{str("12345")}, {str("A001")}, {str("A002")}}},
    // a registry function in the select list, owner written out
    {"Select Billing.dbo.fnTestInvoiceLabel( 'A001','ACME') as InvoiceNum", {{str("INV-A001-ACME-2")}}},
    {"select BILLING.DBO.FNTESTINVOICELABEL('X' , 'PERSONAL') as n", {{str("INV-X-PERSONAL-1")}}},
    // a view, and a trailing semicolon
    {"Select IDNum, Amount, TransDate from Billing..vwAccounts where IDNum = 'A001';", {{str("A001"), cur(250.5), date(2024, 1, 5)}}},
    {"Select Remarks From Billing..tbVelkMaster Where AccountNum = 'ACME' and Remarks is null;", {{null}}},
    // a text with apostrophes, a comment
    {"Select IDNum from Billing..tbVelkMaster where Remarks = 'O''Brien' -- the apostrophe doubled", {{str("A001")}}},
};

INSTANTIATE_TEST_SUITE_P(Selects, DialectTest, ::testing::ValuesIn(kSelects));

const Case kCalls[] = {
    {"Billing..sp_Test_Echo 'x', 'y', 3", {{str("x"), str("y"), num(3)}}},
    {"BILLING..SP_TEST_ECHO 'x'", {{str("x"), null, num(5)}}},
    {"exec Billing..sp_Test_Echo 'x' , NULL ,  -2.5", {{str("x"), null, dbl(-2.5)}}},
    {"execute billing.dbo.sp_test_echo ' 250.5',''", {{str(" 250.5"), str(""), num(5)}}},
    {"Billing.dbo.[sp_Test_Echo]", {{str("da"), null, num(5)}}},
    {"Billing..sp_Test_Echo 'a','b',  '7' ;", {{str("a"), str("b"), str("7")}}},
    {"Billing..sp_Test_Echo @c = 9, @a = 'n'", {{str("n"), null, num(9)}}},
    {"Billing..sp_Test_Echo DEFAULT, 'b'", {{str("da"), str("b"), num(5)}}},
};

INSTANTIATE_TEST_SUITE_P(Calls, DialectTest, ::testing::ValuesIn(kCalls));

// Writes: dates and numbers sent as texts take the column's type; DELETE without FROM.
TEST_F(EngineTest, WritesStoreTypedValues)
{
    srv->execute(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, TransDate, Amount, Points, isPHIC) VALUES ('N1', '03/16/2026', ' 250.5', '', '1')"));
    EXPECT_EQ(show(rows(QStringLiteral("Select TransDate, Amount, Points, isPHIC, AccountNum from Billing..tbVelkMaster where IDNum = 'N1'"))),
              show(Rows{{date(2026, 3, 16), cur(250.5), num(0), Value(true), str("PERSONAL")}}));

    srv->execute(QStringLiteral("UPDATE Billing..tbVelkMaster SET TransDate = '12/25/2025 3:30:00 PM', Amount = '', tbVelkMaster.Remarks = 'ok' WHERE IDNum = 'N1'"));
    EXPECT_EQ(show(rows(QStringLiteral("Select TransDate, Amount, Remarks from Billing..tbVelkMaster where IDNum = 'N1'"))),
              show(Rows{{date(2025, 12, 25, 15, 30), cur(0), str("ok")}}));

    srv->execute(QStringLiteral("INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 5 )"));
    srv->execute(QStringLiteral("UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 6 "));
    srv->execute(QStringLiteral("Insert into Billing..tbBillChargeSlip values('7')"));
    EXPECT_EQ(show(rows(QStringLiteral("select * from BILLING..tbBillChargeSlip order by 1"))), show(Rows{{num(6)}, {num(7)}}));
    srv->execute(QStringLiteral("delete billing..tbBillChargeSlip where LastChargeSlipNumber = 6"));
    srv->execute(QStringLiteral("Delete From Billing..tbBillChargeSlip Where tbBillChargeSlip.LastChargeSlipNumber = 7"));
    EXPECT_TRUE(rows(QStringLiteral("select * from BILLING..tbBillChargeSlip")).empty());

    // IDENTITY numbers rows; a GetDate() default takes the server's clock.
    srv->execute(QStringLiteral("Insert into Billing..tbLog(Remarks) values ('one'); Insert into Billing..tbLog(Remarks) values ('two')"));
    EXPECT_EQ(show(rows(QStringLiteral("Select LogID, Remarks, LogDate from Billing..tbLog order by LogID"))),
              show(Rows{{num(1), str("one"), date(2026, 3, 16, 10)}, {num(2), str("two"), date(2026, 3, 16, 10)}}));
}

// UPDATE and DELETE with a FROM clause change the rows of the target that the FROM clause
// finds, the target named by its alias or by its name, and no others.
TEST_F(EngineTest, UpdateAndDeleteFromAJoin)
{
    auto accounts = [&] {
        return show(rows(QStringLiteral("Select IDNum, Points, Rate, Remarks, TransDate from Billing..tbVelkMaster order by IDNum")));
    };
    srv->execute(QStringLiteral("UPDATE m SET Remarks = c.Company, Points = isnull(m.Points, 0) + 1 FROM Billing..tbVelkMaster m "
                                "INNER JOIN Build_File..tbCoCompany c ON c.AccountNum = m.AccountNum WHERE c.Class = 'C'"));
    srv->execute(QStringLiteral("Update Billing..tbVelkMaster set Rate = 9 from Billing..tbVelkMaster inner join Patient_Data..tbMaster p "
                                "on p.HospNum = tbVelkMaster.HospNum where p.LastName = 'DELGADO'"));
    srv->execute(QStringLiteral("UPDATE m SET TransDate = '03/01/2026', m.Rate = '' FROM Billing..tbVelkMaster m WHERE m.IDNum = '12345'"));
    EXPECT_EQ(accounts(), show(Rows{{str("12345"), num(4), dbl(0), str("Acme Corp"), date(2026, 3, 1)},
                                    {str("A001"), num(10), dbl(1.5), str("O'Brien"), date(2024, 1, 5)},
                                    {str("A002"), num(1), dbl(9), str("Acme Corp"), date(2024, 1, 31, 10)}}));

    // A target that the FROM clause does not name is joined to it.
    srv->execute(QStringLiteral("Update Billing..tbVelkMaster set Remarks = p.FirstName from Patient_Data..tbMaster p "
                                "where p.HospNum = tbVelkMaster.HospNum and p.LastName = 'DELA CRUZ'"));
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum, Remarks from Billing..tbVelkMaster order by IDNum"))),
              show(Rows{{str("12345"), str("JUAN")}, {str("A001"), str("JUAN")}, {str("A002"), str("Acme Corp")}}));

    srv->execute(QStringLiteral("DELETE m FROM Billing..tbVelkMaster m INNER JOIN Patient_Data..tbMaster p ON p.HospNum = m.HospNum "
                                "WHERE p.LastName = 'DELGADO'"));
    srv->execute(QStringLiteral("Delete Build_File..tbCoCompany from Billing..tbVelkMaster where tbVelkMaster.AccountNum = tbCoCompany.AccountNum "
                                "and tbVelkMaster.IDNum = 'A001'"));
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum from Billing..tbVelkMaster order by IDNum"))), show(Rows{{str("12345")}, {str("A001")}}));
    EXPECT_EQ(show(rows(QStringLiteral("Select AccountNum from Build_File..tbCoCompany"))), show(Rows{{str("ACME")}}));
}

// Balances are compared with 0: amounts with four decimals or fewer must add up exactly.
TEST_F(EngineTest, SumOfAmountsIsExact)
{
    srv->execute(QStringLiteral("DELETE FROM Billing..tbVelkMaster"));
    const char* amounts[] = {"0.1", "0.2", "-0.3", "1234.5678", "-1234.5678", "0.7", "-0.7"};
    int n = 0;
    for (const char* a : amounts) {
        ++n;
        srv->execute(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, Amount, Points, Rate) VALUES ('S%1', %2, %1, %2)")
                         .arg(n).arg(QLatin1String(a)));
    }
    const auto r = rows(QStringLiteral("Select Sum(Amount) as a, Sum(Points) as p, Sum(Rate) as r from Billing..tbVelkMaster"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toDouble(), 0.0);
    EXPECT_EQ(show(r[0][1]), show(num(28)));
    EXPECT_EQ(r[0][2].toDouble(), 0.0);
    // More than four decimals: an ordinary (compensated) floating-point sum.
    srv->execute(QStringLiteral("UPDATE Billing..tbVelkMaster SET Rate = 0.123456 WHERE IDNum = 'S1'"));
    EXPECT_NEAR(rows(QStringLiteral("Select Sum(Rate) as r from Billing..tbVelkMaster"))[0][0].toDouble(), 0.123456 - 0.1, 1e-12);
    EXPECT_TRUE(rows(QStringLiteral("Select Sum(Amount) as a from Billing..tbVelkMaster where IDNum = 'none'"))[0][0].isNull());
}

TEST_F(EngineTest, WritesRefuseTextsThatAreNoDateOrNumber)
{
    EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO Billing..tbVelkMaster (IDNum, TransDate) VALUES ('N2', '13/45/2026')")).description(),
              "Conversion failed when converting date and/or time from character string.");
    EXPECT_EQ(errorOf(QStringLiteral("UPDATE Billing..tbVelkMaster SET Amount = '12x' WHERE IDNum = 'A001'")).description(),
              "Error converting data type varchar to numeric.");
    EXPECT_EQ(errorOf(QStringLiteral("Select 'abc' + 1 as x")).description(),
              "Conversion failed when converting the varchar value 'abc' to data type int.");
    EXPECT_EQ(errorOf(QStringLiteral("Select 'abc' - 1 as x")).description(),
              "Conversion failed when converting the varchar value 'abc' to data type int.");
}

TEST_F(EngineTest, ProcedureArgumentsMeetTypedColumns)
{
    srv->execute(QStringLiteral("Billing..sp_Test_SaveAccount 'P1', '03/16/2026', ' 12.5', 'it''s'"));
    srv->execute(QStringLiteral("Billing..sp_Test_SaveAccount 'P2', '', '', ''"));
    EXPECT_EQ(show(rows(QStringLiteral("Select IDNum, TransDate, Amount, Remarks from Billing..tbVelkMaster where IDNum like 'P%' order by IDNum"))),
              show(Rows{{str("P1"), date(2026, 3, 16), cur(12.5), str("it's")}, {str("P2"), date(1900, 1, 1), cur(0), str("")}}));
}

TEST_F(EngineTest, ProcedureReturnsEveryResultSet)
{
    const auto sets = srv->execute(QStringLiteral("Billing..sp_Test_TwoSets"));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(show(sets[0].rows()), show(Rows{{str("A001")}}));
    EXPECT_EQ(show(sets[1].rows()), show(Rows{{num(3)}}));
}

TEST_F(EngineTest, ColumnNamesAsWrittenAndStarInTableOrder)
{
    const auto sets = srv->execute(QStringLiteral("Select *, hospNum as HOSPNUM2, Count(*) over () as n from Patient_Data..tbMaster where HospNum = '000125'"));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].fieldNames(),
              (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate", "SeqNum", "HOSPNUM2", "n"}));
    EXPECT_EQ(srv->execute(QStringLiteral("select hospnum from patient_data..tbmaster where 1 = 0"))[0].fieldNames(), QStringList{"hospnum"});
}

struct ErrorCase {
    const char* text;
    const char* description; // the start of it
    int number;
};

class DialectErrorTest : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DialectErrorTest, FailsWithTheServersMessage)
{
    const ErrorCase& c = GetParam();
    const db::Error e = errorOf(QString::fromUtf8(c.text));
    EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(c.description))) << e.description().toStdString();
    EXPECT_EQ(e.number(), c.number) << c.text;
}

const ErrorCase kErrors[] = {
    {"Billing..sp_VELK_NoSuchProc 'a', 'b'", "Could not find stored procedure 'Billing..sp_VELK_NoSuchProc'.", 2812},
    {"exec PATIENT_DATA.dbo.sp_Nope", "Could not find stored procedure 'PATIENT_DATA.dbo.sp_Nope'.", 2812},
    {"Billing..sp_Test_Echo 'a', 'b', 'c', 'd'", "Procedure or function sp_Test_Echo has too many arguments specified.", 8144},
    {"Billing..sp_Test_Echo @zz = 1", "@zz is not a parameter for procedure sp_Test_Echo.", 8145},
    {"Select * from BILLING..tbNoSuchTable where x = 1", "Invalid object name 'BILLING..tbNoSuchTable'.", 208},
    {"Select * from tbNoSuchTable", "Invalid object name 'tbNoSuchTable'.", 208},
    // a database the server does not have: no such object, as on the server
    {"Select * from Nowhere..tbVelkMaster", "Invalid object name 'Nowhere..tbVelkMaster'.", 208},
    {"Select * from [Nowhere].[dbo].[tbVelkMaster]", "Invalid object name '[Nowhere].[dbo].[tbVelkMaster]'.", 208},
    {"Update nowhere.dbo.tbVelkMaster set Points = 1", "Invalid object name 'nowhere.dbo.tbVelkMaster'.", 208},
    // what this server does not keep says so, by name
    {"Select * from Billing..tbVelkMaster for system_time as of '2020-01-01'", "FOR SYSTEM_TIME (temporal tables) is not supported.", 102},
    {"Select * from Billing..tbVelkMaster m for browse", "FOR BROWSE is not supported.", 102},
    {"Select * from @t", "Table variables (@t) are not supported.", 102},
    {"Select * from (values (1), (2, 3)) v(a)", "All of the rows in a table value constructor must have the same number of values.", 10709},
    {"Select * from (values (1, 2)) v(a)", "No column name was specified for column 2 of 'v'.", 8155},
    {"Select * from (values (1)) v(a, b)", "'v' has fewer columns than were specified in the column list.", 8158},
    {"Update Billing..tbNope set a = 1", "Invalid object name 'Billing..tbNope'.", 208},
    {"Select NoSuchColumn from Billing..tbVelkMaster", "Invalid column name 'NoSuchColumn'.", 207},
    {"Select tbVelkMaster.Nope from Billing..tbVelkMaster", "Invalid column name 'Nope'.", 207},
    {"Select [Bracketed] from Billing..tbVelkMaster", "Invalid column name 'Bracketed'.", 207},
    {"Select * from Billing..tbVelkMaster where", "Incorrect syntax near the end of the statement.", 102},
    {"Select * from Billing..tbVelkMaster where IDNum = 'A001' order", "Incorrect syntax near the end", 102},
    {"Select IDNum from Billing..tbVelkMaster where (IDNum = 'x'", "Incorrect syntax near", 102},
    {"Select IDNum from Billing..tbVelkMaster where IDNum = 'x')", "Incorrect syntax near ')'.", 102},
    {"Billing..sp_Test_Echo 'a' 'b'", "Incorrect syntax near 'b'.", 102},
    {"Select * from Billing..tbVelkMaster where IDNum = 'O'Brien'", "Unclosed quotation mark after the character string ''.", 105},
    {"Select Billing.dbo.fnNoSuchFunction('a') as x", "Cannot find either column \"dbo\" or the user-defined function or aggregate \"Billing.dbo.fnNoSuchFunction\"", 4121},
    {"Select Nope('a') as x", "'Nope' is not a recognized built-in function name.", 195},
    {"Insert into Billing..tbVelkMaster (IDNum) values ('A001')", "Violation of PRIMARY KEY constraint. Cannot insert duplicate key in object 'Billing..tbVelkMaster'.", 2627},
    {"Insert into Billing..tbVelkMaster (IDNum, AccountNum) values ('Z9', NULL)", "Cannot insert the value NULL into column 'AccountNum', table 'Billing..tbVelkMaster'", 515},
    {"Insert into Build_File..tbCoCompany values ('X')", "Column name or number of supplied values does not match table definition.", 213},
    // keys that differ only in case or trailing blanks are the same key, as on the server
    {"Insert into Build_File..tbCoCompany values ('acme  ', 'Twice', 'C')", "Violation of PRIMARY KEY constraint.", 2627},
};

INSTANTIATE_TEST_SUITE_P(Errors, DialectErrorTest, ::testing::ValuesIn(kErrors));

// The translation cache answers a repeated text with the same rows, also after the schema
// changed under it.
TEST_F(EngineTest, RepeatedTextsAndSchemaChanges)
{
    const QString q = QStringLiteral("Select * from Build_File..tbCoCompany where AccountNum = 'ACME'");
    EXPECT_EQ(rows(q).front().size(), 3u);
    EXPECT_EQ(rows(q).front().size(), 3u);
    srv->execute(QStringLiteral("ALTER TABLE Build_File..tbCoCompany ADD TinNo varchar(20), CreditLimit money"));
    srv->execute(QStringLiteral("UPDATE Build_File..tbCoCompany SET CreditLimit = '1000' WHERE AccountNum = 'ACME'"));
    EXPECT_EQ(show(rows(q)), show(Rows{{str("ACME"), str("Acme Corp"), str("C"), null, cur(1000)}}));
}

} // namespace
} // namespace enginetest
