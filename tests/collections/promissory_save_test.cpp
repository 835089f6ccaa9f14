// The promissory note's save: the statement texts, and what the server keeps of them.
#include "promissory_fixture.h"

namespace pntest {

using collections::PromissorySave;

const char* const kPlainStatement =
    "Billing..sp_VELK_UpdatePromisory '123',  '06/30/2024', '00000042',  'MAKER, ONE A', 'MAKER, TWO B',   7350, "
    "'SECOND NOTE',  '1 FIRST ST', '555-01',  '2 SECOND ST', '555-02',   0,  150,   5850,  1500,   6000,  100,   50,  0,  "
    "'987', '',  '06/01/2024',  'MGR', 'CLERK A',  'CLERK B', 'CLERK C',  'LAND TITLE', 'MONTHLY',  'CM001', 'CM002', '',  "
    "'', '',  '', '', '', '', '', ''";

collections::PromissoryNoteValues partsNote()
{
    collections::PromissoryNoteValues v = note("123", "00000042");
    v.makers[0] = {QStringLiteral("CM001"), QStringLiteral("MAKER, ONE A"), QStringLiteral("1 FIRST ST"), QStringLiteral("555-01")};
    v.makers[1] = {QStringLiteral("CM002"), QStringLiteral("MAKER, TWO B"), QStringLiteral("2 SECOND ST"), QStringLiteral("555-02")};
    v.remarks = QStringLiteral("  SECOND NOTE  ");
    v.interestRate = QString();
    return v;
}

TEST(PromissorySaveText, EveryValueStandsBetweenItsOwnSeparators)
{
    EXPECT_EQ(PromissorySave(partsNote(), QStringLiteral("DEMO")).statement(), QLatin1String(kPlainStatement));
    // KTV and TARQ send the same 39 values; only DEFAULT and RWZ add the six values.
    EXPECT_EQ(PromissorySave(partsNote(), QStringLiteral("TARQ")).statement(), QLatin1String(kPlainStatement));

    collections::PromissoryNoteValues v = partsNote();
    v.additionalValue = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                         QStringLiteral("E"), QStringLiteral("F")};
    for (const char* site : {"RWZ", "DEFAULT"})
        EXPECT_EQ(PromissorySave(v, QLatin1String(site)).statement(),
                  QLatin1String(kPlainStatement) + QStringLiteral(" ,'A', 'B', 'C', 'D', 'E', 'F'"))
            << site;
}

TEST(PromissorySaveText, StaffAndRemarksAreTrimmedWhileNumberAndItemsGoAsTyped)
{
    collections::PromissoryNoteValues v = partsNote();
    v.pnNumber = QStringLiteral("00000042 ");
    v.approvedBy = QStringLiteral(" MGR ");
    v.additional[0] = QStringLiteral(" CAR ");
    v.makers[2].code = QStringLiteral("CM003");
    v.makers[2].name = QStringLiteral("NEVER SENT");
    const QString s = PromissorySave(v, QStringLiteral("DEMO")).statement();
    EXPECT_TRUE(s.contains(QStringLiteral("'00000042 ',  'MAKER")));
    EXPECT_TRUE(s.contains(QStringLiteral(",  'MGR', 'CLERK A'")));
    EXPECT_TRUE(s.contains(QStringLiteral("'CM002', 'CM003',  '', '',  ' CAR ', ''")));
    EXPECT_FALSE(s.contains(QStringLiteral("NEVER SENT")));
    // An apostrophe from the co-maker file stays inside its value.
    v.makers[1].name = QStringLiteral("O'BRIEN, ANA");
    EXPECT_TRUE(PromissorySave(v, QStringLiteral("DEMO")).statement().contains(QStringLiteral("'O''BRIEN, ANA'")));
}

TEST(PromissorySaveText, TheCollateralKindsAreSentAtTarqOnly)
{
    collections::PromissoryNoteValues v = partsNote();
    v.collateralKinds = {true, false, false, true, false};
    EXPECT_EQ(PromissorySave(v, QStringLiteral("TARQ")).collateralKindsStatement(),
              QStringLiteral("Update Billing..tbVelkPromisory set TCT = '1', RCM = '0', CHM = '0', PostDated = '1', "
                             "Others = '0' where IDNum = '123' "));
    EXPECT_EQ(PromissorySave(v, QStringLiteral("DEMO")).collateralKindsStatement(), QString());
}

TEST(PromissorySaveText, ANumberThatIsNotEightDigitsIsRefusedBeforeAnythingIsSent)
{
    const std::pair<const char*, bool> numbers[] = {
        {"00000042", true}, {"100000000", false}, {"", false}, {"0000004A", false}, {"42", true}};
    for (const auto& [number, fine] : numbers)
        EXPECT_EQ(PromissorySave(note("123", number), QStringLiteral("DEMO")).refusal().isEmpty(), fine)
            << number;
}

// A note promises an amount owed: an Amount Due that is not above zero (an account settled or
// in credit) or a negative interest rate is refused before anything is sent, with the box to
// put the focus in.
TEST(PromissorySaveText, ANoteForNothingOwedOrAtANegativeRateIsRefused)
{
    using Box = PromissorySave::Box;
    struct Case {
        const char* amount;
        const char* rate;
        Box box;
    } const cases[] = {
        {"7350", "0", Box::None},       {"1,234.50", "1.5", Box::None},  {"0.01", "", Box::None},
        {"-2,300.00", "0", Box::Amount}, {"0", "0", Box::Amount},         {"", "0", Box::Amount},
        {"00.00", "0", Box::Amount},     {"7350", "-3", Box::InterestRate},
    };
    for (const Case& c : cases) {
        collections::PromissoryNoteValues v = note("123", "00000042");
        v.amount = QLatin1String(c.amount);
        v.interestRate = QLatin1String(c.rate);
        const PromissorySave save(v, QStringLiteral("DEMO"));
        EXPECT_EQ(save.refusedBox(), c.box) << c.amount << " at " << c.rate;
        EXPECT_EQ(save.refusal().isEmpty(), c.box == Box::None) << c.amount << " at " << c.rate;
    }
}

TEST_F(PromissoryTest, TheServerStoresEveryValueAndASecondSaveReplacesThemKeepingTheNumber)
{
    collections::PromissoryNoteValues v = note("399401", "00000042");
    v.remarks = QStringLiteral("FIRST");
    EXPECT_EQ(PromissorySave(v, QStringLiteral("RWZ")).save(db.connection()), QStringLiteral("00000042"));
    EXPECT_EQ(stored(QStringLiteral("Amount")), QStringLiteral("7350"));
    EXPECT_EQ(stored(QStringLiteral("ProfFee")), QStringLiteral("1500"));
    EXPECT_EQ(stored(QStringLiteral("CoMakerName")), QStringLiteral("O'BRIEN, ANA"));
    EXPECT_EQ(stored(QStringLiteral("Convert(varchar(10), DueDate, 101)")), QStringLiteral("06/30/2024"));
    v.remarks = QStringLiteral("SECOND");
    v.amount = QStringLiteral("7500"); // the whole balance, no more
    v.pnNumber = QStringLiteral("00000043");
    EXPECT_EQ(PromissorySave(v, QStringLiteral("RWZ")).save(db.connection()), QStringLiteral("00000042"));
    EXPECT_EQ(stored(QStringLiteral("Remarks")), QStringLiteral("SECOND"));
    EXPECT_EQ(stored(QStringLiteral("Amount")), QStringLiteral("7500"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum = '399401'")), 1);
}

TEST_F(PromissoryTest, TwoNewNotesSentWithOneNumberEndWithTwoNumbers)
{
    const QString next = QStringLiteral("%1").arg(largestNumber().toInt() + 1, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(PromissorySave(note("399401", next.toLatin1().constData()), QStringLiteral("DEMO")).save(db.connection()), next);
    collections::PromissoryNoteValues other = note("399402", next.toLatin1().constData());
    other.amount = QStringLiteral("2500"); // all 399402 owes
    const QString second = PromissorySave(other, QStringLiteral("DEMO")).save(db.connection());
    EXPECT_EQ(second, QStringLiteral("%1").arg(next.toInt() + 1, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(stored(QStringLiteral("PnNumber"), "399402"), second);
}

TEST_F(PromissoryTest, TheServerRefusesWhatIsNoNoteAndKeepsNothing)
{
    struct Refused {
        const char* what;
        std::function<void(collections::PromissoryNoteValues&)> change;
        const char* sent = nullptr; // a value of the text as sent, past the window's own forms
        const char* instead = nullptr;
    };
    const auto same = [](collections::PromissoryNoteValues&) {};
    const Refused cases[] = {
        {"not a receivable account", [](auto& v) { v.admissionNumber = QStringLiteral("888888"); }},
        {"a number with a letter", [](auto& v) { v.pnNumber = QStringLiteral("0000004A"); }},
        {"a number of nine digits", [](auto& v) { v.pnNumber = QStringLiteral("100000000"); }},
        {"an amount that is no number", same, "ANA',   7350,", "ANA',   'A',"},
        {"a due date that is no date", same, "'06/30/2024'", "'13/45/2024'"},
        // A note promises an amount owed, at a rate that adds to it: a credit, nothing, or a
        // negative rate used to be stored.
        {"an amount due that is a credit", same, "ANA',   7350,", "ANA',   -500,"},
        {"no amount due", same, "ANA',   7350,", "ANA',   0,"},
        {"a negative rate", same, "'555-02',   0,", "'555-02',   -3,"},
        // 399401 owes 7,500.00: a note never demands more, nor less than a centavo.
        {"a centavo more than is owed", same, "ANA',   7350,", "ANA',   7500.01,"},
        {"a million on an account owing 7,500.00", same, "ANA',   7350,", "ANA',   1000000,"},
        {"a third decimal", same, "ANA',   7350,", "ANA',   7350.001,"},
    };
    for (const Refused& c : cases) {
        collections::PromissoryNoteValues v = note("399401", "00000042");
        c.change(v);
        QString text = PromissorySave(v, QStringLiteral("DEMO")).statement();
        if (c.sent) {
            ASSERT_TRUE(text.contains(QLatin1String(c.sent))) << c.what;
            text.replace(QLatin1String(c.sent), QLatin1String(c.instead));
        }
        EXPECT_THROW(db.connection().execute(text), db::Error) << c.what;
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum in ('399401', '888888')")), 0)
            << c.what;
    }
}

TEST_F(PromissoryTest, AtTarqAFailedKindsStatementTakesTheNoteBackWithIt)
{
    collections::PromissoryNoteValues v = note("399401", "00000042");
    v.collateralKinds = {true, false, false, false, false};
    testsupport::FailingConnection failing(db.serverPtr(), 2);
    EXPECT_THROW(PromissorySave(v, QStringLiteral("TARQ")).save(failing), db::Error);
    EXPECT_FALSE(failing.inTransaction());
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkPromisory"), QStringLiteral("IDNum = '399401'")), 0);

    EXPECT_EQ(PromissorySave(v, QStringLiteral("TARQ")).save(db.connection()), QStringLiteral("00000042"));
    EXPECT_TRUE(db.scalar(QStringLiteral("Select TCT From Billing..tbVelkPromisory Where IDNum = '399401'")).toBool());
    EXPECT_FALSE(db.scalar(QStringLiteral("Select RCM From Billing..tbVelkPromisory Where IDNum = '399401'")).toBool());
}

TEST_F(PromissoryTest, TheNextNumberQueryAndTheDoctorsFees)
{
    db::Connection& c = db.connection();
    const int largest = largestNumber().toInt();
    EXPECT_EQ(c.open(collections::PromissoryStatements::nextNumber()).field(QStringLiteral("PnNumber")).toLong(), largest + 1);
    server(QStringLiteral("Delete From Billing..tbVelkPromisory"));
    EXPECT_TRUE(c.open(collections::PromissoryStatements::nextNumber()).field(QStringLiteral("PnNumber")).isNull());
    server(QStringLiteral("Insert Into Billing..tbVelkPromisory (IDNum, PnNumber) Values ('399402', '00000041')"));
    EXPECT_EQ(collections::nextNoteNumber(
                  c.open(collections::PromissoryStatements::nextNumber()).field(QStringLiteral("PnNumber")).text()),
              QStringLiteral("00000042"));

    db::Recordset fees = c.open(collections::PromissoryStatements::doctorsFees(QStringLiteral("399401")));
    ASSERT_EQ(fees.recordCount(), 1);
    EXPECT_EQ(fees.field(QStringLiteral("DoctorID")).text(), doctor);
    EXPECT_EQ(fees.field(QStringLiteral("Balance")).text(), QStringLiteral("1500"));
    EXPECT_TRUE(c.open(collections::PromissoryStatements::doctorsFees(QStringLiteral("399402"))).eof());
}

} // namespace pntest
