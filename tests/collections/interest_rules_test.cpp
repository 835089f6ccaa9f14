// Interest charging without a window: the checks of the selection, the statement texts, the
// amounts of the list read back in any locale, and which rows a run charges.
#include "collections/interest_rules.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace {

using namespace collections;
using Field = UnpaidBillsCheck::Field;

// The text is read and checked in one pass, so each row shows what a typed rate ends up doing.
// Text that is no number reads as 0 and is then refused in the same way as a typed 0.
TEST(InterestRules, TheRateIsCheckedBeforeTheAccount)
{
    struct Case {
        const char* rate;
        const char* account;
        // The number the text reads as, whether or not it is then accepted: "-2" keeps its sign
        // and is refused only by the check, while "2.5%" reads as 2.5 with the percent sign passed
        // over.
        double read;
        Field refused;
    } const cases[] = {
        {"0", "PERSONAL", 0, Field::Rate},
        {"", "PERSONAL", 0, Field::Rate},
        {"abc", "PERSONAL", 0, Field::Rate},
        {"-2", "PERSONAL", -2, Field::Rate}, // a negative rate would post negative interest
        {"2.5%", "PERSONAL", 2.5, Field::None},
        {"2", "", 2, Field::Account},
        {"2", "   ", 2, Field::Account},
        {"0", "  ", 0, Field::Rate}, // both wrong: the rate's message only
        {"1.5", "12345", 1.5, Field::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " / " + c.account);
        const double rate = interestRateOf(QLatin1String(c.rate));
        EXPECT_DOUBLE_EQ(rate, c.read);
        const UnpaidBillsCheck check = checkUnpaidBills(rate, QLatin1String(c.account));
        EXPECT_EQ(check.field, c.refused);
        // The expected message follows from the refused field, so a row cannot pass with the right
        // field and the other field's text. An accepted row expects an empty message.
        const char* message = c.refused == Field::Rate      ? "Please enter the Interest Rate."
                              : c.refused == Field::Account ? "Please enter the Company Account to be generated."
                                                            : "";
        EXPECT_EQ(check.message, QLatin1String(message));
    }
}

TEST(InterestRules, StatementTexts)
{
    // Spaces before the account are dropped and those after it are kept, so "  PERSONAL " goes out
    // as 'PERSONAL '. The end date gets the time 23:59:59.99 so that the last day counts up to its
    // end.
    EXPECT_EQ(InterestStatements::fill(QStringLiteral("  PERSONAL "), QStringLiteral("DEMO"), QDate(2026, 1, 1), QDate(2026, 3, 31)),
              QStringLiteral("Billing..VELK_InsertUnpaidBills 'PERSONAL ', 'DEMO', '01/01/2026', '03/31/2026 23:59:59.99'"));
    // A quote inside the account is doubled to keep the SQL literal whole. A range of one day
    // still runs from its start to 23:59:59.99.
    EXPECT_EQ(InterestStatements::fill(QStringLiteral("O'NEIL"), QStringLiteral("DEMO"), QDate(2026, 1, 1), QDate(2026, 1, 1)),
              QStringLiteral("Billing..VELK_InsertUnpaidBills 'O''NEIL', 'DEMO', '01/01/2026', '01/01/2026 23:59:59.99'"));
    EXPECT_EQ(InterestStatements::load(QStringLiteral("DEMO"), 1.5), QStringLiteral("BILLING..VELK_LoadUnpaidBills 'DEMO', 1.5"));
    EXPECT_EQ(InterestStatements::load(QStringLiteral("DEMO"), 2), QStringLiteral("BILLING..VELK_LoadUnpaidBills 'DEMO', 2"));
    // The amount is read from grid text on purpose: "1,234.50" has to reach the statement as
    // 1234.5, without the thousands comma, which SQL would take as the start of another argument.
    const db::Currency interest = *readGridAmount(QStringLiteral("1,234.50"), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(InterestStatements::charge(QStringLiteral("H1"), QStringLiteral("399501"), interest, QStringLiteral("DEMO"),
                                         QDate(2026, 6, 30), 1.5, db::Currency::fromCents(8230000)),
              QStringLiteral("BILLING..VELK_ChargeInterestUnpaid 'H1', '399501' , 1234.5, 'DEMO', '06/30/2026', 1.5, 82300"));
}

TEST(InterestRules, ListAmountsReadBackInTheLocaleTheyWereShownIn)
{
    // French has no column in the table and takes part only in the round trip, where the text need
    // not be known, only read back to the same amount.
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
        fr(QLocale::French, QLocale::France);
    struct Case {
        std::int64_t cents;
        QString us, de;
    } const cases[] = {
        {123450, "1,234.50", "1.234,50"},
        {5, "0.05", "0,05"},
        {123456789, "1,234,567.89", "1.234.567,89"},
        {-100, "-1.00", "-1,00"},
    };
    for (const Case& c : cases) {
        const db::Currency amount = db::Currency::fromCents(c.cents);
        EXPECT_EQ(gridAmount(amount, us), c.us);
        EXPECT_EQ(gridAmount(amount, de), c.de);
        for (const QLocale& l : {us, de, fr})
            EXPECT_EQ(readGridAmount(gridAmount(amount, l), l), amount) << l.name().toStdString();
    }
    // Unreadable text gives no amount at all, not zero, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(readGridAmount(QString(), us));
    EXPECT_FALSE(readGridAmount(QStringLiteral("abc"), us));
}

TEST(InterestRules, WhichRowsAreCharged)
{
    const db::Currency some = db::Currency::fromCents(1000);
    // Marked and charged are separate answers: a row marked "Y" with zero interest or without an
    // admission number counts as marked but is not charged. The mark is compared without its outer
    // spaces and in capitals only.
    struct Case {
        const char* mark;
        const char* idnum;
        db::Currency interest;
        bool marked, charged;
    } const cases[] = {
        {"Y", "399501", some, true, true},       {" Y  ", "399501", some, true, true},
        {"YES", "399501", some, false, false},   {"N", "399501", some, false, false},
        {"y", "399501", some, false, false},     {"", "399501", some, false, false},
        {"Y", "399501", db::Currency(), true, false}, {"Y", "", some, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.mark + "' " + c.idnum);
        EXPECT_EQ(rowIsMarked(QLatin1String(c.mark)), c.marked);
        EXPECT_EQ(rowIsCharged(QLatin1String(c.mark), QLatin1String(c.idnum), c.interest), c.charged);
    }
}

} // namespace
