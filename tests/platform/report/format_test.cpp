#include "platform/report/format.h"
#include <gtest/gtest.h>

using report::formatValue;

TEST(ReportFormat, NumbersDatesAndTextsByPattern)
{
    struct Case {
        db::Value value;
        const char* pattern;
        const char* expected;
    };
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
    const Case cases[] = {
        {db::Value(1234567.891), "#,##0.00", "1,234,567.89"},
        {db::Value(-1234.5), "#,##0.00", "-1,234.50"},
        {db::Value(-1234.5), "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {db::Value(0.0), "#,##0.00;(#,##0.00);\"-\"", "-"},
        {db::Value(-0.001), "0.00", "0.00"},
        {db::Value(0.125), "0.00", "0.13"}, // half away from zero
        {db::Value(2.675), "0.00", "2.68"},
        {db::Value(0.5), "#.##", ".5"},
        {db::Value(7), "000", "007"},
        {db::Value(0.1234), "0.0%", "12.3%"},
        {db::Value(db::Currency::fromTenThousandths(123456789)), "P #,##0.00", "P 12,345.68"},
        {db::Value(1234.5), "", "1,234.50"},
        {db::Value(1234), "", "1234"},
        {db::Value("1,234.5"), "#,##0.00", "1,234.50"},
        {db::Value("OPD"), "#,##0.00", "OPD"},
        {db::Value(afternoon), "mm/dd/yyyy", "03/05/2024"},
        {db::Value(afternoon), "mmmm dd, yyyy", "March 05, 2024"},
        {db::Value(afternoon), "hh:nn AM/PM", "02:07 PM"},
        {db::Value(afternoon), "h:mm:ss", "14:07:09"},
        {db::Value(afternoon), "ddd mmm d yy", "Tue Mar 5 24"},
        {db::Value(afternoon), "", "03/05/2024 2:07:09 PM"},
        {db::Value(QDate(2024, 3, 5)), "", "03/05/2024"},
        {db::Value("03/05/2024"), "mmmm d, yyyy", "March 5, 2024"},
        {db::Value(true), "", "True"},
        {db::Value::null(), "#,##0.00", ""},
        {db::Value(), "mm/dd/yyyy", ""},
        // Counts with their noun.
        {db::Value(0), "plural company/companies", "0 companies"},
        {db::Value(1), "plural company/companies", "1 company"},
        {db::Value(2), "plural account/accounts", "2 accounts"},
        {db::Value(1), "plural line", "1 line"},
        {db::Value(3), "plural line", "3 lines"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected)
            << c.pattern << " of " << c.value.text().toStdString();
}

TEST(ReportFormat, SpreadsheetCodes)
{
    EXPECT_EQ(report::spreadsheetFormat("hh:nn AM/PM", true), QStringLiteral("hh:mm AM/PM"));
    EXPECT_EQ(report::spreadsheetFormat("", true), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(report::spreadsheetFormat("#,##0.00", false), QStringLiteral("#,##0.00"));
}
