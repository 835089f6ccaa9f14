// The standard values of a statement and the option table, without the window: what each
// option loads, with which values and subreports, and whether it shows the group tree.
#include "statements_fixture.h"
#include "statements/statement_values.h"

using namespace statementstest;
using statements::StatementSource;
using statements::StatementValues;

namespace {

// Fills a source by hand, so the values can be tested without window or database. A number
// starting with P makes it a visit, with room OPD and no rate; others get room 301 at 1500.
StatementSource sample(const QString& idnum, const QString& company)
{
    StatementSource s;
    s.IDNum = idnum;
    s.HospNum = QStringLiteral("0000123");
    s.header.PatientName = QStringLiteral("DELA CRUZ, JUAN P");
    s.header.PatientAddress = QStringLiteral("12 MABINI ST. POBLACION MAKATI, METRO MANILA 1200");
    s.header.AdmissionAccount = QStringLiteral("C001");
    s.header.AdmissionCompany = QStringLiteral("ACME CORP.");
    s.header.AdmissionDateText = QStringLiteral("01/05/2026");
    s.header.DischargeDateText = QStringLiteral("01/09/2026");
    s.header.BillingDateText = QStringLiteral("01/09/2026");
    s.header.AdmissionTimeText = QStringLiteral("08:15 AM");
    s.header.DischargeTimeText = QStringLiteral("02:30 PM");
    s.header.BillingTimeText = QStringLiteral("01:00 PM");
    s.header.RoomCode = idnum.startsWith(QLatin1Char('P')) ? QStringLiteral("OPD") : QStringLiteral("301");
    s.header.RoomRateText = s.header.RoomCode == QLatin1String("OPD") ? QString() : QStringLiteral("1500");
    // 2,500,050 cents are 25,000.50, an amount with a fraction that rounding would lose.
    s.header.AdmissionCreditLine = db::Currency::fromCents(2500050);
    s.companyText = company;
    // The expected values hold the blanks around each line too, so a format that trimmed them
    // would fail.
    for (int i = 1; i <= 10; ++i)
        s.footers << QStringLiteral(" line %1 ").arg(i);
    s.PatientAge = QStringLiteral("42");
    s.userName = QStringLiteral("ADMIN DEMO");
    s.hospitalAddress = QStringLiteral("12 Rizal Street");
    s.tinNo = QStringLiteral("000-123");
    s.contactNo = QStringLiteral("555-0100");
    return s;
}

// Text lists compare in one check; this loses the type of each value, which is checked apart where
// it matters.
QStringList texts(const std::vector<db::Value>& v)
{
    QStringList out;
    for (const db::Value& x : v)
        out << x.text();
    return out;
}

// Reports take their values by position, so the whole list is compared in order, for admissions
// and visits, with and without a chosen company and letter head.
TEST(StatementValuesTest, ThePositionsByCompanyPatientTypeAndLetterHead)
{
    struct Case {
        const char* idnum;
        const char* company;
        const char* letterHead; // null: the 30-value formats
        const char* value1;
        const char* value5;
        const char* room;
    };
    // With no company chosen, values 1 and 5 are the admission's own C001 and ACME CORP.; with one
    // chosen, the account is empty and value 5 is the chosen name.
    const Case cases[] = {
        {"300001", "", nullptr, "C001", "ACME CORP.", "301"},
        {"300001", "BETA HMO", nullptr, "", "BETA HMO", "301"},
        {"300001", "", "Y", "C001", "ACME CORP.", "301"},
        {"P000007", "", "N", "C001", "ACME CORP.", "OPD"},
        {"P000007", "BETA HMO", "Y", "", "BETA HMO", "OPD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idnum) + " / " + c.company + " / " + (c.letterHead ? c.letterHead : "-"));
        const StatementSource s = sample(QLatin1String(c.idnum), QLatin1String(c.company));
        const auto v = c.letterHead ? StatementValues(s, QLatin1String(c.letterHead)) : StatementValues(s);
        // ASSERT, because v[26] is read below and must exist.
        ASSERT_EQ(v.size(), c.letterHead ? 31u : 30u);
        // Positions 0 to 15, counted from 0: the account is 1, the company 5, the room 9 and its
        // rate 10.
        QStringList expected{QLatin1String(c.idnum), QLatin1String(c.value1), "12 Rizal Street", "DELA CRUZ, JUAN P",
                             "12 MABINI ST. POBLACION MAKATI, METRO MANILA 1200", QLatin1String(c.value5), "0000123",
                             "01/05/2026", "01/09/2026", QLatin1String(c.room),
                             QLatin1String(c.room) == QLatin1String("OPD") ? "" : "1500", "08:15 AM", "02:30 PM", "ADMIN DEMO",
                             "01/09/2026", "01:00 PM"};
        for (int i = 1; i <= 8; ++i)
            expected << QStringLiteral(" line %1 ").arg(i);
        // v[26] is compared with itself here to keep the places aligned; its type and amount are
        // checked below. The age is at 29 and the letter head, if asked for, at 30.
        expected << "000-123" << "555-0100" << v[26].text() << " line 9 " << " line 10 " << "42";
        if (c.letterHead)
            expected << QLatin1String(c.letterHead);
        EXPECT_EQ(texts(v), expected);
        EXPECT_EQ(v[26].type(), db::VarType::Currency) << "the credit line is an amount";
        EXPECT_EQ(v[26].toCurrency(), db::Currency::fromCents(2500050));
        // Dates and the room rate go as text too.
        for (size_t i = 0; i < v.size(); ++i)
            if (i != 26) {
                EXPECT_EQ(v[i].type(), db::VarType::String) << i;
            }
        // The subreports get the admission's own account, whatever company is chosen.
        EXPECT_EQ(texts(statements::BillSubreportValues(s)), QStringList({QLatin1String(c.idnum), "C001"}));
    }
}

// Runs each loader against a recorder in place of real reports and compares what it was asked to
// load.
TEST(StatementOptionsTest, EveryOptionLoadsItsFileValuesSubreportsAndGroupTree)
{
    struct Case {
        int option;
        const char* idnum;
        bool personalPayment;
        const char* file; // null: not built yet, the option answers "not available"
        size_t values;
        bool subreports;
        bool groupTree;
    };
    const Case cases[] = {
        {0, "300001", true, "\\SOADetailed.rpt", 30, true, false},
        {0, "P000007", true, "\\OPD_SOADetailed.rpt", 30, true, false},
        {2, "300001", true, "\\SOA_ConfinementDepartmental.rpt", 30, false, false},
        {2, "P000007", true, "\\OPD_SOA_ConfinementDepartmental.rpt", 30, false, false},
        {3, "300001", true, "\\SOA_ConfinementByUser.rpt", 30, false, false},
        {3, "P000007", true, "\\OPD_SOA_ConfinementByUser.rpt", 30, false, false},
        {6, "300001", true, "\\SOACompleteDetailed.rpt", 31, true, false},
        {6, "P000007", true, "\\OPD_SOACompleteDetailed.rpt", 31, true, false},
        {8, "300001", true, "\\SOA_CompleteByUser.rpt", 31, false, true},
        {8, "P000007", true, "\\SOA_CompleteByUser.rpt", 31, false, true},
        {9, "300001", true, "\\SOA_CompleteDepartmental.rpt", 31, false, true},
        {9, "300001", false, "\\SOA_CompleteDepartmental_NOPY.rpt", 31, false, true},
        {9, "P000007", true, "\\OPD_SOA_CompleteDepartmental.rpt", 31, false, true},
        {9, "P000007", false, "\\OPD_SOA_CompleteDepartmental_NOPY.rpt", 31, false, true},
        // The personal-payment box matters to option 9 only.
        {6, "300001", false, "\\SOACompleteDetailed.rpt", 31, true, false},
        // Sorted by date and by chargeslip.
        {11, "300001", true, "\\SOACompleteByDate.rpt", 31, false, true},
        {11, "P000007", true, "\\OPD_SOACompleteByDate.rpt", 31, false, true},
        {12, "300001", true, "\\SOA_CompleteChargeslip.rpt", 31, false, false},
        {12, "P000007", true, "\\OPD_SOA_CompleteChargeslip.rpt", 31, false, false},
        {13, "300001", true, "\\SOA_ConfinementChargeslip.rpt", 30, false, false},
        {13, "P000007", false, "\\OPD_SOA_ConfinementChargeslip.rpt", 30, false, false},
    };
    const auto& table = statements::statementOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + c.idnum + (c.personalPayment ? "" : " without personal payments"));
        const auto entry = table.find(c.option);
        // Stops before entry is used, as an end iterator cannot be read.
        ASSERT_NE(entry, table.end());
        RecordedReports calls;
        statements::OptionRun run;
        run.option = c.option;
        // A company is chosen here, yet the subreports must still get C001, the admission's own
        // account.
        run.source = sample(QLatin1String(c.idnum), QStringLiteral("BETA HMO"));
        run.reportFolder = QStringLiteral("C:\\TALMERON\\REPORTS_DEMO");
        // Set for each case, so a format with 30 values must leave it out and one with 31 must end
        // with it.
        run.letterHead = QStringLiteral("Y");
        run.withPersonalPayment = c.personalPayment;
        run.reports = &calls;
        // The loader writes its group tree choice back into run, which is read after the call.
        entry->second.load(run);
        ASSERT_EQ(calls.main.size(), 1u) << "exactly one main report";
        EXPECT_EQ(calls.main[0].name, QStringLiteral("C:\\TALMERON\\REPORTS_DEMO") + QLatin1String(c.file));
        EXPECT_EQ(calls.main[0].values.size(), c.values);
        // The longer format is the shorter one with the letter head added, so the first 30 values
        // must agree for both.
        EXPECT_EQ(texts(calls.main[0].values).mid(0, 30), texts(StatementValues(run.source)));
        if (c.values == 31) {
            EXPECT_EQ(calls.main[0].values[30].text(), "Y");
        }
        EXPECT_EQ(run.showGroupTree, c.groupTree);
        if (c.subreports) {
            ASSERT_EQ(calls.subs.size(), 2u);
            EXPECT_EQ(calls.subs[0].name, "HospitalBill");
            EXPECT_EQ(calls.subs[1].name, "MedicalFee");
            for (const auto& s : calls.subs)
                EXPECT_EQ(texts(s.values), QStringList({QLatin1String(c.idnum), "C001"}));
        } else {
            EXPECT_TRUE(calls.subs.empty());
        }
    }
    // Every option has its entry.
    std::vector<int> built;
    // The entries must come in rising order of their index to equal the list below, so a missing,
    // extra or misplaced one fails.
    for (const auto& [index, option] : table)
        built.push_back(index);
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

// Collects the indexes of the confinement block out of 0 to 18. Those loaded in the test above, 0,
// 2, 3 and 13, are the ones with 30 values.
TEST(StatementOptionsTest, TheTwoBlocksOfOptions)
{
    std::vector<int> confinement;
    for (int i = 0; i < 19; ++i)
        if (statements::optionGroup(i) == statements::OptionGroup::Confinement)
            confinement.push_back(i);
    EXPECT_EQ(confinement, (std::vector<int>{0, 2, 3, 4, 7, 13}));
}

} // namespace
