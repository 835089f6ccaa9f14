// The collection notices' rules without a window: the table of the six letters, the number form
// the save and the reports carry, the one statement that stores a notice, the save's checks
// and the reports' values by position.
#include "collections/notice_records.h"
#include "collections/register_commands.h"
#include "support/qt_print.h"
#include <gtest/gtest.h>

namespace {

using namespace collections;

NoticeValues sample()
{
    NoticeValues v;
    v.kindCode = QStringLiteral("3");
    v.admissionNumber = QStringLiteral("399401");
    v.patientName = QStringLiteral("Juan O'Neil");
    v.confinement = QStringLiteral("02/01/2026 - 02/05/2026");
    v.payeeName = QStringLiteral("MARIA O'NEIL");
    v.address1 = QStringLiteral("1 FIRST ST");
    v.address2 = QStringLiteral("MAKATI");
    v.dueDate = QDate(2026, 3, 31);
    v.noticeDate = QDate(2026, 3, 10);
    v.accountAsOf = QDate(2026, 3, 1);
    v.totalAsOf = QDate(2026, 3, 2);
    v.interestFrom = QDate(2026, 2, 5);
    v.interestTo = QDate(2026, 3, 5);
    v.amount = QStringLiteral("1,234.50");
    v.interest = QStringLiteral("12.345");
    v.total = QStringLiteral("1,246.85");
    v.settlement = QStringLiteral("  pay at the cashier  ");
    v.doctorCodes = {QStringLiteral("D1"), QStringLiteral("D2"), QString(), QString(), QString()};
    v.doctorNames = {QStringLiteral("DR. ONE, A"), QStringLiteral("DR. TWO, B"), QString(), QString(), QString()};
    v.doctorFees = {QStringLiteral("1,000.00"), QStringLiteral("34.5"), QString(), QString(), QString()};
    v.employeeCode = QStringLiteral("E01");
    v.employeeName = QStringLiteral("A CLERK");
    return v;
}

TEST(NoticeRules, TheSixLettersByOption)
{
    struct Row {
        const char *kind, *layout, *file, *caption, *mark;
        NoticeLoader loader;
        int values;
    };
    const Row rows[kNoticeOptions] = {
        {"1", "FIRST", "FirstNotice.rpt", "First Collection Notice", "A", NoticeLoader::First, 11},
        {"2", "SECOND", "SecondNotice.rpt", "Second Collection Notice", "B", NoticeLoader::Second, 16},
        {"3", "THIRD", "ThirdNotice.rpt", "Third Collection Notice", "", NoticeLoader::Third, 25},
        {"4", "DEMAND", "DemandLetter.rpt", "Demand Letter", "", NoticeLoader::Demand, 9},
        {"3", "THIRD", "FinalNotice.rpt", "Third Collection Notice", "", NoticeLoader::Third, 26},
        {"5", "REMINDER", "Reminder.rpt", "First Collection Notice", "A", NoticeLoader::First, 11},
    };
    for (int i = 0; i < kNoticeOptions; ++i) {
        SCOPED_TRACE(i);
        const NoticeOption& o = noticeOption(i);
        EXPECT_EQ(o.kindCode, QLatin1String(rows[i].kind));
        EXPECT_EQ(o.layout, QLatin1String(rows[i].layout));
        EXPECT_EQ(o.reportFile, QLatin1String(rows[i].file));
        EXPECT_EQ(o.viewerCaption, QLatin1String(rows[i].caption));
        EXPECT_EQ(o.reminderMark, QLatin1String(rows[i].mark));
        EXPECT_EQ(o.loader, rows[i].loader);
        EXPECT_EQ(int(noticeReportValues(i, sample()).size()), rows[i].values);
        EXPECT_EQ(layoutShowsInterest(o.layout.toLower()), i == 1 || i == 2 || i == 4);
    }
}

TEST(NoticeRules, PreselectionAndSites)
{
    const db::Value none = db::Value::null();
    const db::Value stamped(QDate(2026, 3, 1));
    EXPECT_EQ(preselectedOption(none, none), 0);
    EXPECT_EQ(preselectedOption(none, stamped), 0) << "the first notice whatever the second date holds";
    EXPECT_EQ(preselectedOption(stamped, none), 1);
    EXPECT_EQ(preselectedOption(stamped, stamped), 2);
    const std::pair<const char*, std::array<bool, kNoticeOptions>> sites[] = {
        {"DEMO", {true, true, true, true, true, true}},
        {"ZEKPO", {true, false, false, true, true, true}},
        {"VEQ", {true, true, true, true, true, false}},
    };
    for (const auto& [site, shown] : sites)
        for (int i = 0; i < kNoticeOptions; ++i)
            EXPECT_EQ(siteShowsOption(QLatin1String(site), i), shown[size_t(i)]) << site << " option " << i;
}

TEST(NoticeRules, TheNumberFormOfAnAmountBox)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1,234.50", "1234.5"}, {"1500.00", "1500"}, {"", "0"}, {"0.5", "0.5"}, {"-12.75", "-12.75"},
        {"12.345", "12.35"},    {"-0.005", "-0.01"}, {" 7350 ", "7350"},
    };
    for (const auto& [box, sent] : cases)
        EXPECT_EQ(noticeNumber(QLatin1String(box)).value_or(QStringLiteral("<refused>")), QLatin1String(sent)) << box;
    for (const char* bad : {"12a", "abc", "1.2.3", "--5"})
        EXPECT_FALSE(noticeNumber(QLatin1String(bad))) << bad;
}

TEST(NoticeRules, TheStatementsAsSent)
{
    EXPECT_EQ(NoticeStatements::searchReminderDate(QStringLiteral("399401")),
              QStringLiteral("Billing..sp_VELK_SearchReminderDate '399401'"));
    EXPECT_EQ(NoticeStatements::load(QStringLiteral("399401"), QStringLiteral("3")),
              QStringLiteral("Billing..sp_VELK_LoadNotice '399401','3'"));
    EXPECT_EQ(NoticeStatements::professionalFees(QStringLiteral("399401")),
              QStringLiteral("Billing..sp_VELK_LoadProfFees '399401'"));
    EXPECT_EQ(NoticeStatements::reminderDate(QStringLiteral("399401"), QStringLiteral("B")),
              QStringLiteral("Billing..sp_VELK_UpdateReminderDate '399401', 'B'"));
    // The 26 values with their separators; the apostrophe of the payee stays inside its value.
    EXPECT_EQ(NoticeStatements::update(sample()),
              QStringLiteral("Billing..sp_VELK_UpdateNotice '3','399401','1 FIRST ST', 'MAKATI', 'MARIA O''NEIL', "
                             "'03/31/2026','03/10/2026',1234.5,'03/01/2026','  pay at the cashier  ',12.35,1246.85,"
                             "'03/02/2026','02/05/2026','03/05/2026','D1','D2','','','',1000, 34.5,0,0,0,'E01'"));
}

TEST(NoticeRules, TheSaveRefusesWhatCannotBeStored)
{
    struct Case {
        const char* what;
        std::function<void(NoticeValues&)> change;
        NoticeRefusal::Box box;
        const char* message;
    };
    const Case cases[] = {
        {"no kind chosen", [](NoticeValues& v) { v.kindCode.clear(); }, NoticeRefusal::Kind, "Please choose the kind of notice first."},
        {"empty amount", [](NoticeValues& v) { v.amount.clear(); }, NoticeRefusal::Amount, "Amount due should be of numeric value."},
        {"amount not a number", [](NoticeValues& v) { v.amount = QStringLiteral("12X"); }, NoticeRefusal::Amount,
         "Amount due should be of numeric value."},
        {"interest not a number", [](NoticeValues& v) { v.interest = QStringLiteral("five"); }, NoticeRefusal::Interest,
         "Invalid amount entered."},
        {"total not a number", [](NoticeValues& v) { v.total = QStringLiteral("1.2.3"); }, NoticeRefusal::Total,
         "Invalid amount entered."},
        {"third doctor's fee", [](NoticeValues& v) { v.doctorFees[2] = QStringLiteral("1O0"); }, NoticeRefusal::DoctorFee,
         "Invalid amount entered."},
        {"due date before the notice date", [](NoticeValues& v) { v.dueDate = v.noticeDate.addDays(-1); },
         NoticeRefusal::NoticeDate, "Notice Date cannot be greater than Due Date"},
        // A notice demands what is owed: no credit, and the doctors' fees are part of its amount.
        {"a credit as the amount", [](NoticeValues& v) { v.amount = QStringLiteral("-2,300.00"); }, NoticeRefusal::Amount,
         "The amount of a notice cannot be less than zero: the account owes nothing."},
        {"a credit as the total", [](NoticeValues& v) { v.total = QStringLiteral("-1"); }, NoticeRefusal::Total,
         "The total amount of a notice cannot be less than zero."},
        {"a doctor's fee as a credit", [](NoticeValues& v) { v.doctorFees[2] = QStringLiteral("-5"); }, NoticeRefusal::DoctorFee,
         "A doctor's fee cannot be less than zero."},
        {"fees beyond the amount", [](NoticeValues& v) { v.doctorFees[2] = QStringLiteral("200.01"); }, NoticeRefusal::DoctorFee,
         "The doctors' fees (1,234.51) are part of the amount due and cannot be more than it (1,234.50)."},
    };
    EXPECT_FALSE(noticeRefusal(sample()));
    NoticeValues same = sample();
    same.dueDate = same.noticeDate;
    EXPECT_FALSE(noticeRefusal(same)) << "equal dates pass";
    NoticeValues whole = sample();
    whole.doctorFees[2] = QStringLiteral("200");
    EXPECT_FALSE(noticeRefusal(whole)) << "fees that make up the whole amount pass";
    whole.kindCode = QStringLiteral("1");
    whole.doctorFees[2] = QStringLiteral("9000");
    EXPECT_FALSE(noticeRefusal(whole)) << "only the third and final notice name fees";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoticeValues v = sample();
        c.change(v);
        const auto r = noticeRefusal(v);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->box, c.box);
        EXPECT_EQ(r->message, QLatin1String(c.message));
        if (c.box == NoticeRefusal::DoctorFee) {
            EXPECT_EQ(r->row, 2);
        }
    }
}

TEST(NoticeRules, TheReportValuesByPosition)
{
    const NoticeValues v = sample();
    auto text = [](const char* s) { return db::Value(QLatin1String(s)); };
    const db::Value name("Juan O'Neil"), id("399401"), payee("MARIA O'NEIL"), a1("1 FIRST ST"), a2("MAKATI"),
        conf("02/01/2026 - 02/05/2026"), clerk("A CLERK");
    const std::vector<db::Value> first{id, name, text("03/10/2026"), text("03/31/2026"), text("1,234.50"), payee, a1, a2, conf,
                                       text("  pay at the cashier  "), clerk};
    EXPECT_EQ(noticeReportValues(0, v), first);
    EXPECT_EQ(noticeReportValues(5, v), first);
    const std::vector<db::Value> second{id, name, text("03/10/2026"), text("03/31/2026"), db::Value(1234.5), payee, a1, a2,
                                        conf, text("03/01/2026"), db::Value(12.35), db::Value(1246.85), text("03/02/2026"),
                                        text("02/05/2026"), text("03/05/2026"), clerk};
    EXPECT_EQ(noticeReportValues(1, v), second);
    std::vector<db::Value> third{id, name, text("03/10/2026"), db::Value(1234.5), payee, a1, a2, conf, text("03/01/2026"),
                                 db::Value(12.35), text("03/02/2026"), text("02/05/2026"), text("03/05/2026"),
                                 text("DR. ONE, A"), text("DR. TWO, B"), text(""), text(""), text(""), db::Value(1000.0),
                                 db::Value(34.5), db::Value(0.0), db::Value(0.0), db::Value(0.0), text("03/31/2026"), clerk};
    EXPECT_EQ(noticeReportValues(2, v), third);
    third.push_back(id);
    EXPECT_EQ(noticeReportValues(4, v), third) << "the final notice names the admission again";
    const std::vector<db::Value> demand{id, name, text("03/10/2026"), text("1,234.50"), payee, a1, a2, conf,
                                        text("pay at the cashier")};
    EXPECT_EQ(noticeReportValues(3, v), demand);
}

// What the ledger hands a notice is what the whole account owes, a deposit beyond the hospital
// bill covering the doctors' fees. (The
// ledger used to hand over the hospital bill alone once it was settled or in credit: a deposit
// of 15,100 against a bill that left 12,800 of fees showed a credit of 15,100, and fees owed
// past a settled bill were never demanded.)
TEST(NoticeRules, TheAmountTheLedgerHandsOver)
{
    const auto c = [](const char* t) { return *db::Currency::parse(QString::fromLatin1(t)); };
    struct Case {
        const char* hospital;
        const char* fees;
        const char* handed;
    } const handed[] = {
        {"5000", "1500", "6500"},     // a bill and fees
        {"0", "1500", "1500"},        // the bill paid, the fees still owed
        {"-200", "1500", "1300"},     // a deposit covering part of the fees
        {"-15100", "12800", "-2300"}, // in credit: the credit, never the deposit alone
        {"42254.75", "0", "42254.75"},
    };
    for (const Case& k : handed)
        EXPECT_EQ(reminderAmount(c(k.hospital), c(k.fees)), c(k.handed)) << k.hospital << " + " << k.fees;
}

} // namespace
