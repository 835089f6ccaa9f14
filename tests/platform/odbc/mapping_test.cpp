#include "fixture.h"
#include "platform/db/error.h"
#include "platform/odbc/mapping.h"
#include <sql.h>
#include <sqlext.h>

using odbc::ColumnKind;

TEST(OdbcMapping, ColumnTypesMapToValueKinds)
{
    const struct {
        int sqlType;
        ColumnKind kind;
    } cases[] = {
        {SQL_TINYINT, ColumnKind::SmallInteger},   {SQL_SMALLINT, ColumnKind::SmallInteger}, {SQL_INTEGER, ColumnKind::Integer},
        {SQL_BIGINT, ColumnKind::Integer},         {SQL_REAL, ColumnKind::Double},           {SQL_FLOAT, ColumnKind::Double},
        {SQL_DOUBLE, ColumnKind::Double},          {SQL_DECIMAL, ColumnKind::Decimal},       {SQL_NUMERIC, ColumnKind::Decimal},
        {SQL_BIT, ColumnKind::Boolean},            {SQL_TYPE_DATE, ColumnKind::Date},        {SQL_TYPE_TIME, ColumnKind::Time},
        {-154 /* SQL Server time(n) */, ColumnKind::Time},
        {SQL_TYPE_TIMESTAMP, ColumnKind::Timestamp}, {-155 /* datetimeoffset */, ColumnKind::Timestamp},
        {SQL_CHAR, ColumnKind::Text},              {SQL_VARCHAR, ColumnKind::Text},          {SQL_LONGVARCHAR, ColumnKind::Text},
        {SQL_WCHAR, ColumnKind::Text},             {SQL_WVARCHAR, ColumnKind::Text},         {SQL_WLONGVARCHAR, ColumnKind::Text},
        {SQL_GUID, ColumnKind::Text},              {SQL_VARBINARY, ColumnKind::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odbc::columnKind(c.sqlType), c.kind) << "SQL type " << c.sqlType;
}

// SQL Server reports money as decimal(19,4) and smallmoney as decimal(10,4); the amounts
// must arrive to the last cent, beyond what a double carries.
TEST(OdbcMapping, DecimalsWithScaleUpToFourBecomeExactCurrency)
{
    const struct {
        const char* text;
        int scale;
        std::int64_t units;
    } cases[] = {
        {"12.3456", 4, 123456},
        {"-0.5000", 4, -5000},
        {".25", 2, 2500},
        {"7", 0, 70000},
        {"00042.10", 2, 421000},
        {"922337203685477.5807", 4, INT64_MAX},      // the largest currency
        {"-922337203685477.5807", 4, -INT64_MAX},
        {"123456789012345.67", 2, 1234567890123456700}, // 17 significant digits: no double keeps them
        {"1.230000", 4, 12300},                       // zeros past the fourth decimal are no loss
    };
    for (const auto& c : cases) {
        const db::Value v = odbc::decimalValue(QString::fromLatin1(c.text), c.scale);
        EXPECT_EQ(v, db::Value::fromScaledCurrency(c.units)) << c.text;
    }
}

TEST(OdbcMapping, OtherDecimalsBecomeDoubleOrRoundedCurrency)
{
    EXPECT_EQ(odbc::decimalValue(QStringLiteral("1.234567"), 6), db::Value(1.234567));
    // Past the currency range: a double, not an overflow.
    EXPECT_EQ(odbc::decimalValue(QStringLiteral("99999999999999999999.00"), 2).type(), db::VarType::Double);
    // More decimals than the scale promised: rounded to four.
    EXPECT_EQ(odbc::decimalValue(QStringLiteral("1.23456"), 4), db::Value::fromScaledCurrency(12346));
    EXPECT_EQ(odbc::decimalValue(QStringLiteral("1.5E2"), 2), db::Value::fromScaledCurrency(1500000));
    try {
        odbc::decimalValue(QStringLiteral("abc"), 2);
        FAIL() << "no error for a text that is no number";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::kTypeMismatch);
    }
}

TEST(OdbcMapping, ErrorsCarryTheServersMessageText)
{
    using odbc::Diagnostic;
    const QString sqlServer = QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Invalid object name 'x'.");

    // The first error, prefixes and all, with the server's native number.
    auto e = odbc::errorFrom({{QStringLiteral("42S02"), 208, sqlServer},
                              {QStringLiteral("42000"), 8180, QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Statement(s) could not be prepared.")}},
                             QStringLiteral("fallback"));
    EXPECT_EQ(e.description(), sqlServer);
    EXPECT_EQ(e.number(), 208);

    // A warning ahead of the error does not hide it.
    e = odbc::errorFrom({{QStringLiteral("01000"), 5701, QStringLiteral("[SQL Server]Changed database context to 'Billing'.")},
                         {QStringLiteral("42S02"), 208, sqlServer}},
                        QStringLiteral("fallback"));
    EXPECT_EQ(e.description(), sqlServer);

    // Only warnings (the driver manager reports a missing driver library so): the first one.
    e = odbc::errorFrom({{QStringLiteral("01000"), 0, QStringLiteral("[unixODBC][Driver Manager]Can't open lib 'x.so' : file not found")}},
                        QStringLiteral("fallback"));
    EXPECT_EQ(e.description(), QStringLiteral("[unixODBC][Driver Manager]Can't open lib 'x.so' : file not found"));

    e = odbc::errorFrom({}, QStringLiteral("The statement failed."));
    EXPECT_EQ(e.description(), QStringLiteral("The statement failed."));
}

TEST(OdbcMapping, TimeoutAnywhereInTheRecordsIsTheTimeoutError)
{
    auto e = odbc::errorFrom({{QStringLiteral("01000"), 0, QStringLiteral("[Microsoft]info")},
                              {QStringLiteral("HYT00"), 0, QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server]Query timeout expired")}},
                             QStringLiteral("fallback"));
    EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    EXPECT_EQ(e.number(), db::kTimeout);

    // A driver that has the server enforce the limit reports the server's cancellation.
    const std::vector<odbc::Diagnostic> cancelled = {
        {QStringLiteral("57014"), 1, QStringLiteral("ERROR: canceling statement due to statement timeout;\nError while executing the query")}};
    e = odbc::errorFrom(cancelled, QStringLiteral("fallback"), true);
    EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    EXPECT_EQ(e.number(), db::kTimeout);
    // Without a limit in force the cancellation came from elsewhere: the server's own words.
    e = odbc::errorFrom(cancelled, QStringLiteral("fallback"), false);
    EXPECT_EQ(e.description(), cancelled.front().message);
    EXPECT_EQ(e.number(), 1);
}

namespace {
db::Command procedure(const QString& name, std::vector<db::ParameterDirection> directions)
{
    db::Command c;
    c.commandType = db::CommandType::StoredProcedure;
    c.commandText = name;
    for (auto d : directions)
        c.parameters.push_back({QStringLiteral("@p"), db::DataType::VarChar, d, 8, db::Value(QString())});
    return c;
}
} // namespace

TEST(OdbcMapping, StoredProcedureCommandsBecomeCallEscapes)
{
    using D = db::ParameterDirection;
    const struct {
        db::Command command;
        const char* text;
    } cases[] = {
        {procedure(QStringLiteral("Patient_Data..sp_adm_GetNewHospNum"), {D::Output}), "{call Patient_Data..sp_adm_GetNewHospNum(?)}"},
        {procedure(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"), {D::Output}), "{call Patient_Data..sp_aopd_GetNewOPDID(?)}"},
        {procedure(QStringLiteral("Billing..sp_x"), {}), "{call Billing..sp_x}"},
        {procedure(QStringLiteral("Billing..sp_x"), {D::Input, D::InputOutput, D::Output}), "{call Billing..sp_x(?,?,?)}"},
        {procedure(QStringLiteral("Billing..sp_x"), {D::ReturnValue, D::Input}), "{? = call Billing..sp_x(?)}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odbc::commandStatement(c.command), QString::fromLatin1(c.text));

    db::Command text;
    text.commandText = QStringLiteral("Select 1");
    EXPECT_EQ(odbc::commandStatement(text), QStringLiteral("Select 1"));

    db::Command table;
    table.commandType = db::CommandType::Table;
    table.commandText = QStringLiteral("tbX");
    EXPECT_THROW(odbc::commandStatement(table), db::Error);
}
