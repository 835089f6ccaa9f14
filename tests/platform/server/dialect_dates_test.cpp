// Dates written and read as the server writes and reads them: every style of CONVERT both
// ways, and the dates a person types with the month by name.
#include "engine_fixture.h"

namespace enginetest {
namespace {

class DatesTest : public EngineTest {
protected:
    // The first value of the first row, as text.
    QString one(const QString& text)
    {
        const Rows r = rows(text);
        return r.empty() || r[0].empty() ? QStringLiteral("<no row>") : r[0][0].toString();
    }
};

// Each style prints a datetime in its own form, and the same style reads that text back to
// the date (and the time, where the form keeps one).
TEST_F(DatesTest, EveryDateStyleWritesAndReadsBack)
{
    const struct {
        int style;
        const char* text;     // convert(varchar(40), '2026-07-04 14:05:09.123', style)
        const char* readBack; // convert(datetime, text, style), printed as style 121
    } cases[] = {
        {0, "Jul  4 2026  2:05PM", "2026-07-04 14:05:00.000"},
        {100, "Jul  4 2026  2:05PM", "2026-07-04 14:05:00.000"},
        {1, "07/04/26", "2026-07-04 00:00:00.000"},
        {101, "07/04/2026", "2026-07-04 00:00:00.000"},
        {2, "26.07.04", "2026-07-04 00:00:00.000"}, // the year first
        {102, "2026.07.04", "2026-07-04 00:00:00.000"},
        {3, "04/07/26", "2026-07-04 00:00:00.000"}, // the day first
        {103, "04/07/2026", "2026-07-04 00:00:00.000"},
        {4, "04.07.26", "2026-07-04 00:00:00.000"},
        {104, "04.07.2026", "2026-07-04 00:00:00.000"},
        {5, "04-07-26", "2026-07-04 00:00:00.000"},
        {105, "04-07-2026", "2026-07-04 00:00:00.000"},
        {6, "04 Jul 26", "2026-07-04 00:00:00.000"},
        {106, "04 Jul 2026", "2026-07-04 00:00:00.000"},
        {7, "Jul 04, 26", "2026-07-04 00:00:00.000"},
        {107, "Jul 04, 2026", "2026-07-04 00:00:00.000"},
        {8, "14:05:09", "1900-01-01 14:05:09.000"}, // a time alone is on the zero date
        {108, "14:05:09", "1900-01-01 14:05:09.000"},
        {9, "Jul  4 2026  2:05:09:123PM", "2026-07-04 14:05:09.123"},
        {109, "Jul  4 2026  2:05:09:123PM", "2026-07-04 14:05:09.123"},
        {10, "07-04-26", "2026-07-04 00:00:00.000"},
        {110, "07-04-2026", "2026-07-04 00:00:00.000"},
        {11, "26/07/04", "2026-07-04 00:00:00.000"},
        {111, "2026/07/04", "2026-07-04 00:00:00.000"},
        {12, "260704", "2026-07-04 00:00:00.000"},
        {112, "20260704", "2026-07-04 00:00:00.000"},
        {13, "04 Jul 2026 14:05:09:123", "2026-07-04 14:05:09.123"},
        {113, "04 Jul 2026 14:05:09:123", "2026-07-04 14:05:09.123"},
        {14, "14:05:09:123", "1900-01-01 14:05:09.123"},
        {114, "14:05:09:123", "1900-01-01 14:05:09.123"},
        {20, "2026-07-04 14:05:09", "2026-07-04 14:05:09.000"},
        {120, "2026-07-04 14:05:09", "2026-07-04 14:05:09.000"},
        {21, "2026-07-04 14:05:09.123", "2026-07-04 14:05:09.123"},
        {25, "2026-07-04 14:05:09.123", "2026-07-04 14:05:09.123"},
        {121, "2026-07-04 14:05:09.123", "2026-07-04 14:05:09.123"},
        {22, "07/04/26  2:05:09 PM", "2026-07-04 14:05:09.000"},
        {23, "2026-07-04", "2026-07-04 00:00:00.000"},
        {24, "14:05:09", "1900-01-01 14:05:09.000"},
        {126, "2026-07-04T14:05:09.123", "2026-07-04 14:05:09.123"},
        {127, "2026-07-04T14:05:09.123", "2026-07-04 14:05:09.123"},
    };
    for (const auto& c : cases) {
        const QString written = one(QStringLiteral("select convert(varchar(40), cast('20260704 14:05:09.123' as datetime), %1)").arg(c.style));
        EXPECT_EQ(written.toStdString(), c.text) << "style " << c.style;
        const QString back = one(QStringLiteral("select convert(varchar(23), convert(datetime, '%1', %2), 121)").arg(QString::fromLatin1(c.text)).arg(c.style));
        EXPECT_EQ(back.toStdString(), c.readBack) << "style " << c.style << " reading " << c.text;
    }
}

// Morning and midnight in the twelve-hour styles, and the short year of another century.
TEST_F(DatesTest, TwelveHourStylesAndShortYears)
{
    const struct {
        const char* value;
        int style;
        const char* text;
    } cases[] = {
        {"19991231 00:07:06.003", 0, "Dec 31 1999 12:07AM"},
        {"19991231 00:07:06.003", 9, "Dec 31 1999 12:07:06:003AM"},
        {"19991231 00:07:06.003", 22, "12/31/99 12:07:06 AM"},
        {"19991231 12:00:00", 22, "12/31/99 12:00:00 PM"},
        {"19991231 09:30:00", 100, "Dec 31 1999  9:30AM"},
        {"19991231 00:07:06.003", 6, "31 Dec 99"},
        {"19991231 00:07:06.003", 12, "991231"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one(QStringLiteral("select convert(varchar(40), cast('%1' as datetime), %2)").arg(QString::fromLatin1(c.value)).arg(c.style))
                      .toStdString(),
                  c.text)
            << c.value << " style " << c.style;
}

// The dates a person types with the month by name, in the orders the server reads, with or
// without a time; a cast and a date column read them alike.
TEST_F(DatesTest, AlphabeticDatesReadBack)
{
    const struct {
        const char* text;
        const char* date; // printed as style 121
    } cases[] = {
        {"Jul  4 2026  2:05PM", "2026-07-04 14:05:00.000"},
        {"Dec 14 2026", "2026-12-14 00:00:00.000"},
        {"14 Dec 2026", "2026-12-14 00:00:00.000"},
        {"December 14, 2026", "2026-12-14 00:00:00.000"},
        {"14 december, 26", "2026-12-14 00:00:00.000"},
        {"DEC 14 26", "2026-12-14 00:00:00.000"},
        {"2026 Dec 14", "2026-12-14 00:00:00.000"},
        {"2026 14 dec", "2026-12-14 00:00:00.000"},
        {"14 2026 Dec", "2026-12-14 00:00:00.000"},
        {"Dec 2026", "2026-12-01 00:00:00.000"}, // no day: the first
        {"Dec 14 2026 2PM", "2026-12-14 14:00:00.000"},
        {"Dec 14 2026 12 am", "2026-12-14 00:00:00.000"},
        {"14 Dec 2026 23:59:59:997", "2026-12-14 23:59:59.997"},
        {"14 Dec 2026 08:07:06:1", "2026-12-14 08:07:06.000"}, // after a colon: thousandths; 1 ms is kept as .000
        {"Feb 29 2028", "2028-02-29 00:00:00.000"},
        {"20261214", "2026-12-14 00:00:00.000"},
        {"261214", "2026-12-14 00:00:00.000"},
        {"2026", "2026-01-01 00:00:00.000"}, // a year alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(one(QStringLiteral("select convert(varchar(23), cast('%1' as datetime), 121)").arg(QString::fromLatin1(c.text))).toStdString(), c.date)
            << c.text;

    // a date column meeting them: A001's TransDate is 2024-01-05
    for (const char* text : {"Jan 5 2024", "05 JAN 2024", "January 5, 24", "2024 Jan 05", "Jan 05 2024 12:00AM"})
        EXPECT_EQ(one(QStringLiteral("select IDNum from Billing..tbVelkMaster where TransDate = '%1'").arg(QString::fromLatin1(text))).toStdString(), "A001")
            << text;
}

// What is no date stays refused, with the server's message; a style the server lacks is refused
// by name.
TEST_F(DatesTest, TextsThatAreNoDateAreRefused)
{
    for (const char* text : {"Dec 32 2026", "Feb 29 2027", "Dec 14", "Dec Jan 2026", "Decem 14 2026", "14 Dec 2026 25:00", "Dec 14 2026 13PM",
                             "Dec 14 2026 2:05:09:1234", "Dec 14 1752", "14 Dec 2026 x", "12345", "Dec 14 126"}) {
        const db::Error e = errorOf(QStringLiteral("select cast('%1' as datetime)").arg(QString::fromLatin1(text)));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Conversion failed when converting date and/or time from character string."))) << text;
    }
    for (const int style : {15, 19, 26, 115, 122, 128}) {
        const db::Error e = errorOf(QStringLiteral("select convert(varchar(30), getdate(), %1)").arg(style));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("%1 is not a valid style number").arg(style))) << style;
    }
}

} // namespace
} // namespace enginetest
