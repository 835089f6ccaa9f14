// The multiple-company statements and the summaries: the companies' shares by site, each
// summary's value list position by position, the member an option runs and the statements it
// sends, the questions per site, and the prepared rows against the ledger's figures.
#include "statements_fixture.h"
#include "statements/company_shares.h"
#include "statements/summaries.h"
#include <QComboBox>
#include <QLocale>
#include <QRegularExpression>

using namespace statementstest;
using statements::CompanyShares;
using statements::SplitCompanies;

namespace {

db::Currency shareAmount(const char* text) { return db::valAmount(QLatin1String(text)); }

// Position 0 is the primary company's share and position i + 1 is that of names[i]. In companies()
// the 200 of BETA HMO, names[0], is therefore expected at position 1.
CompanyShares sixShares(const std::array<const char*, 6>& texts)
{
    CompanyShares out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = shareAmount(texts[i]);
    return out;
}

// The split the tests below share. The set amounts all differ, so a share in the wrong position
// shows up. The last two names stay empty, which is what the empty-selection case relies on.
// Changing a name or amount here changes the expected lists of the share tests, of list M and of
// the option runs.
SplitCompanies companies()
{
    SplitCompanies c;
    c.primary = QStringLiteral("ACME CORP.");
    c.names[0] = QStringLiteral("BETA HMO");
    c.names[1] = QStringLiteral("GAMMA INC.");
    c.names[2] = QStringLiteral("DELTA CO.");
    c.primaryAmount = db::Currency::fromWhole(1000);
    c.amounts[0] = QStringLiteral("200");
    c.amounts[1] = QStringLiteral("300.5");
    c.amounts[2] = QString(); // never set: counts as 0
    return c;
}

// Two rules act together here: the chosen company's position becomes 0, and an HMO charge above 0
// also clears position 0. With BETA HMO chosen and 5000 of charges, 1000, 200, 300.5 becomes 0, 0,
// 300.5; without charges the 1000 stays. A name that matches no company clears nothing.
TEST(CompanySharesTest, TheChosenCompanyGetsZeroAndTheOthersTheirAmounts)
{
    struct Case {
        const char* combo;
        const char* hmo;
        std::array<const char*, 6> expected;
    };
    const Case cases[] = {
        {"ACME CORP.", "0", {"0", "200", "300.5", "0", "0", "0"}},
        {"DELTA CO.", "0", {"1000", "200", "300.5", "0", "0", "0"}},
        {"  GAMMA INC. ", "0", {"1000", "200", "0", "0", "0", "0"}}, // the selected name is trimmed
        {"BETA HMO", "5000", {"0", "0", "300.5", "0", "0", "0"}},    // HMO charges: the primary share is 0
        {"BETA HMO", "0", {"1000", "0", "300.5", "0", "0", "0"}},
        {"gamma inc.", "0", {"1000", "200", "300.5", "0", "0", "0"}}, // names compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combo) + " / " + c.hmo);
        EXPECT_EQ(statements::sharesOf(companies(), QLatin1String(c.combo), shareAmount(c.hmo)), sixShares(c.expected));
    }
    // An empty primary name selected: every slot without a name matches it too.
    SplitCompanies empty = companies();
    empty.primary.clear();
    empty.amounts[3] = QStringLiteral("75"); // an amount on a slot without a name
    // The empty selection equals the empty primary name, so 1000 becomes 0, and it equals the
    // unnamed slot, so its 75 at position 4 becomes 0 as well. The named companies keep 200 and
    // 300.5.
    EXPECT_EQ(statements::sharesOf(empty, QString()), sixShares({"0", "200", "300.5", "0", "0", "0"}));
    // An amount text that is no number counts as 0 and raises no error.
    EXPECT_TRUE(statements::amountOf(QStringLiteral("abc")).isZero());
}

// The shares have two possible sources: the amounts in companies() and the hospital-bill parts of
// the stored split. A fee part other than 0 for the chosen company selects the first, a fee part
// of 0 the second. The primary is 1000 in one and 700 in the other, so position 0 tells which
// source was used.
TEST(CompanySharesTest, AtZekpoTheChosenCompanysFeePartDecidesWhereTheSharesComeFrom)
{
    statements::StoredSplit split;
    // For the first two companies the two parts add up to the amount in companies(): 700 + 300 =
    // 1000 and 150 + 50 = 200. The third has 300.5 and no fee, so it takes the other branch when
    // chosen.
    split.HospBillPrimary = shareAmount("700");
    split.ProfFeePrimary = shareAmount("300");
    split.HospBill[0] = shareAmount("150");
    split.ProfFee[0] = shareAmount("50");
    split.HospBill[1] = shareAmount("300.5");
    split.ProfFee[1] = shareAmount("0");
    struct Case {
        const char* combo;
        const char* hmo;
        bool stored;
        std::array<const char*, 6> expected;
        const char* selected;
    };
    const Case cases[] = {
        // BETA HMO has a fee part: the opener's amounts.
        {"BETA HMO", "0", true, {"1000", "0", "300.5", "0", "0", "0"}, "200"},
        {"BETA HMO", "10", true, {"0", "0", "300.5", "0", "0", "0"}, "200"},
        // GAMMA INC. has none: the stored hospital-bill parts.
        {"GAMMA INC.", "0", true, {"700", "150", "0", "0", "0", "0"}, "300.5"},
        // No stored split: every share 0, and no amount of an earlier print.
        {"BETA HMO", "0", false, {"0", "0", "0", "0", "0", "0"}, "0"},
        // No company of that name: the hospital-bill parts, and 0 for the chosen amount.
        {"", "0", true, {"700", "150", "300.5", "0", "0", "0"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combo) + (c.stored ? " stored" : " none"));
        // The chosen company's amount comes back through this reference. Starting from a value
        // that no case expects shows that the call sets it on each path, also when it finds no
        // stored split and must leave 0.
        db::Currency selected = shareAmount("12345"); // what an earlier print left
        const auto got = statements::zekpoSharesOf(companies(), QLatin1String(c.combo), shareAmount(c.hmo),
                                                   c.stored ? std::optional(split) : std::nullopt, selected);
        EXPECT_EQ(got, sixShares(c.expected));
        EXPECT_EQ(selected, shareAmount(c.selected));
    }
}

// Each text is a different short mark, so a value in the wrong place of a list can be recognized
// in the joined string. Fields not set here come out empty. With companyText left empty, the
// inputs stand for a print without a chosen company.
statements::SummaryInputs inputs()
{
    statements::SummaryInputs in;
    auto& s = in.source;
    s.IDNum = QStringLiteral("300001");
    s.HospNum = QStringLiteral("0000123");
    s.header.PatientName = QStringLiteral("NAME");
    s.header.PatientAddress = QStringLiteral("ADDR");
    s.header.AdmissionAccount = QStringLiteral("C001");
    s.header.AdmissionCompany = QStringLiteral("ACME");
    s.header.AdmissionDateText = QStringLiteral("AD");
    s.header.DischargeDateText = QStringLiteral("DD");
    s.header.BillingDateText = QStringLiteral("BD");
    s.header.AdmissionTimeText = QStringLiteral("AT");
    s.header.DischargeTimeText = QStringLiteral("DT");
    s.header.BillingTimeText = QStringLiteral("BT");
    s.header.RoomCode = QStringLiteral("301");
    s.header.RoomRateText = QStringLiteral("1500");
    s.PatientAge = QStringLiteral("42");
    s.userName = QStringLiteral("USER");
    s.hospitalAddress = QStringLiteral("HADDR");
    s.tinNo = QStringLiteral("TIN");
    s.contactNo = QStringLiteral("TEL");
    in.attendingDoctor = QStringLiteral("DOC");
    in.creditLineText = QStringLiteral("CL");
    in.controlNum = QStringLiteral("CTL");
    in.remarks = QStringLiteral("REM");
    in.userCode = QStringLiteral("UC");
    in.userPosition = QStringLiteral("POS");
    in.completeMark = QStringLiteral("Y");
    in.ownLetterHead = QStringLiteral("OWN");
    in.frameLetterHead = QStringLiteral("FRM");
    in.footerAnswer = QStringLiteral("FA");
    in.medicareType = QStringLiteral("MT");
    in.memberAddress = QStringLiteral("MADDR");
    in.hmo2Account = QStringLiteral("H002");
    in.hmo2Company = QStringLiteral("HMO2 CO.");
    in.companies = companies();
    // The shares are set directly and not worked out from the companies, so list M has to pass
    // them on in order and unchanged: 1 to 6 can't come from the amounts 1000, 200 and 300.5.
    in.shares = sixShares({"1", "2", "3", "4", "5", "6"});
    return in;
}

// A double gets a # in front, so the comparison covers the type as well as the text: #0 is a
// double zero, 0 would be a zero of another type. The shares of list M appear without the mark, so
// a change of their type to double would fail the test.
QStringList valueTexts(const std::vector<db::Value>& v)
{
    QStringList out;
    for (const db::Value& x : v)
        out << (x.type() == db::VarType::Double ? QStringLiteral("#") + x.text() : x.text());
    return out;
}

// The values are joined with bars, so an empty value still takes a place: two bars side by side
// are one empty value, and a bar at the end of list H is its empty last value. Adding or moving a
// value in summaryValues changes these strings and also the fixed indexes the option tests read.
TEST(SummaryValuesTest, EachListPositionByPosition)
{
    using L = statements::SummaryList;
    // The fifteen values that begin each list, indexes 0 to 14. The account goes in at index 4 and
    // the company at index 5, because these two depend on the list and on whether a company is
    // chosen.
    const QString common = "300001|HADDR|NAME|ADDR|%1|%2|0000123|AD|DD|301|1500|AT|DT|#0|USER";
    struct Case {
        L list;
        bool company; // a company chosen in the combo
        QString expected;
    };
    // A chosen company blanks the account in T, H and M, while E keeps it. M also puts the chosen
    // name in the company's place, where T and H keep their own. P prints the member's address and
    // N at index 17, although the inputs' complete mark is Y. The bars around ADDR in the
    // replacement keep HADDR from being changed too.
    const Case cases[] = {
        {L::T, false, common.arg("C001", "ACME") + "|C001|42|Y|DOC||REM|UC|TIN|TEL|||#0|OWN|||MT||CTL"},
        {L::T, true, common.arg("", "ACME") + "||42|Y|DOC||REM|UC|TIN|TEL|||#0|OWN|||MT||CTL"},
        {L::H, false, common.arg("H002", "HMO2 CO.") + "|H002|42|Y|DOC||REM|UC|TIN|TEL|||#0|OWN|||MT|"},
        {L::H, true, common.arg("", "HMO2 CO.") + "||42|Y|DOC||REM|UC|TIN|TEL|||#0|OWN|||MT|"},
        {L::E, true, common.arg("C001", "ACME") + "|C001|42|Y|DOC||REM|UC|TIN|TEL||OWN"},
        {L::M, false, common.arg("C001", "ACME") + "|C001|42|Y|DOC|CL|REM|UC|TIN|TEL||ACME CORP.|BETA HMO|GAMMA INC.|DELTA CO.|||1|2|3|4|5|6|FRM"},
        {L::M, true, common.arg("", "BETA HMO") + "||42|Y|DOC|CL|REM|UC|TIN|TEL||ACME CORP.|BETA HMO|GAMMA INC.|DELTA CO.|||1|2|3|4|5|6|FRM"},
        {L::P, false, QString(common).replace("|ADDR|", "|MADDR|").arg("C001", "ACME") + "|C001|42|N|DOC|CL|REM|UC|TIN|TEL||FA"},
        {L::B, false, common.arg("C001", "ACME") + "|42|DOC||REM|TIN|TEL|||POS|BD BT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.list)) + (c.company ? " with a company" : ""));
        statements::SummaryInputs in = inputs();
        if (c.company)
            in.source.companyText = QStringLiteral("BETA HMO");
        const auto v = statements::summaryValues(c.list, in);
        EXPECT_EQ(valueTexts(v).join('|'), c.expected);
    }
    // The sizes stand in the order of the enum's values, since the loop casts 0 to 5 to a list;
    // reordering the enum breaks the match. List T, for example, is the 15 common values plus 18
    // of its own, 33. E and P both have 26, so the size alone can't tell these two apart.
    const size_t sizes[] = {33, 32, 26, 38, 26, 25};
    for (int l = 0; l < 6; ++l)
        EXPECT_EQ(statements::summaryValues(L(l), inputs()).size(), sizes[l]) << l;
}

// The options run against the demo hospital, their reports recorded instead of made.
class SummaryOptionsTest : public StatementTest {
protected:
    // What one run did. The sent texts are copied out of the recorder because the next runOption
    // clears it, and some tests look at one run after making another.
    struct Ran {
        RecordedReports calls;
        QStringList sent; // the statements and procedures sent, in order
        statements::OptionRun run;
    };
    // Calls the option's load from the option table directly, without the window, its combo or a
    // viewer. The arguments are the settings the options branch on; the user, the account C001 and
    // the companies are the same in each run, so differences between runs come from the arguments.
    Ran runOption(int option, const QString& site, bool tabular, bool hmoTabular, const QString& idnum = QStringLiteral("300001"))
    {
        Ran r;
        r.run.option = option;
        r.run.source.IDNum = idnum;
        r.run.source.header.AdmissionAccount = QStringLiteral("C001");
        // A short made-up folder is enough: RecordedReports keeps the path and opens no file. The
        // tests expect it joined to the report name with a backslash.
        r.run.reportFolder = QStringLiteral("F:");
        r.run.tabularFormat = tabular;
        r.run.isHMOTabular = hmoTabular;
        r.run.site = site;
        r.run.userCode = QStringLiteral("DEMO");
        r.run.companies = companies();
        r.run.connection = ModVELK::CurrentUser->SQLCONNECTION();
        r.run.reports = &r.calls;
        // Cleared last before the load, so the statements that looked up the test's admission are
        // not counted as sent by the option.
        recorder->clear();
        statements::statementOptions().at(option).load(r.run);
        for (const QString& t : recorder->texts())
            r.sent << t;
        return r;
    }
};

// Without the tabular format, options 4, 5, 7 and 1 take the block layout and the Ver2 procedure.
// With it, 4 and 5 take the columns layout, or the NoHMO layout and procedure when the HMO layout
// is off, while 1 stays with the columns layout. Options 4 and 7 pass the mark N; 5, 1 and 15 pass
// Y.
TEST_F(SummaryOptionsTest, TheMemberByOptionTabularTickHMOTabularAndPackageMark)
{
    const auto id = admission().first;
    struct Case {
        int option;
        bool tabular, hmoTabular, packageMark;
        const char* file;
        const char* procedure;
        const char* mark;
        size_t values;
        bool markAfter;
    };
    const Case cases[] = {
        {4, true, true, false, "SOA_Summarized_Columns.rpt", "sp_VELK_LoadSOA", "N", 33, false},
        {5, true, true, false, "SOA_Summarized_Columns.rpt", "sp_VELK_LoadSOA", "Y", 33, false},
        {5, true, true, true, "SOA_Summarized_Columns_PHICPackage.rpt", "sp_VELK_LoadSOA", "Y", 33, false},
        {5, true, false, true, "SOA_Summarized_Columns_NoHMO.rpt", "sp_VELK_LoadSOA_NoHMO", "Y", 33, true},
        {4, false, true, true, "SOA_Summarized_Block.rpt", "sp_VELK_LoadSOA_Ver2", "N", 25, true},
        {5, false, false, false, "SOA_Summarized_Block.rpt", "sp_VELK_LoadSOA_Ver2", "Y", 25, false},
        {7, true, true, false, "SOA_Summarized_Columns.rpt", "sp_VELK_LoadSOA", "N", 26, false},
        {1, true, false, false, "SOA_Summarized_Columns.rpt", "sp_VELK_LoadSOA", "Y", 26, false},
        {7, false, true, false, "SOA_Summarized_Block.rpt", "sp_VELK_LoadSOA_Ver2", "N", 25, false},
        {1, false, true, false, "SOA_Summarized_Block.rpt", "sp_VELK_LoadSOA_Ver2", "Y", 25, false},
        {15, false, true, false, "SOA_Summarized_Columns_Multiple.rpt", "sp_VELK_LoadSOA", "Y", 38, false},
        {16, true, true, false, "SOA_Summarized_Columns_PHIC.rpt", nullptr, nullptr, 26, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + (c.tabular ? " tabular" : " block") + (c.hmoTabular ? " hmo" : "")
                     + (c.packageMark ? " mark" : ""));
        // The mark is shared by the whole program, so it is set before each run and not carried
        // over from the previous row. Only the package layout uses it up: in the third row it goes
        // from true to false, while the NoHMO and block rows that start with true leave it true.
        statements::PHICPackageMark = c.packageMark;
        const Ran r = runOption(c.option, QString(), c.tabular, c.hmoTabular, id);
        ASSERT_EQ(r.calls.main.size(), 1u);
        EXPECT_EQ(r.calls.main[0].name, QStringLiteral("F:\\") + QLatin1String(c.file));
        EXPECT_EQ(r.calls.main[0].values.size(), c.values);
        // The pattern takes in the Ver2, NoHMO and PHIC variants too. Comparing the whole filtered
        // list with one expected text therefore also shows that no second preparation was sent.
        const QStringList prepared = r.sent.filter(QRegularExpression("^BILLING\\.\\.sp_VELK_LoadSOA"));
        if (c.procedure) {
            QString expected = QStringLiteral("BILLING..%1 '%2','','%3','DEMO'").arg(QLatin1String(c.procedure), id, QLatin1String(c.mark));
            // The list size stands in for the executive plan: options 7 and 1 in tabular format
            // are the rows with both 26 values and a procedure. Option 16 has 26 values as well
            // but prepares nothing, so it doesn't get here.
            if (c.values == 26)
                expected += ",'Y'"; // the executive plan's fifth value
            EXPECT_EQ(prepared, QStringList() << expected);
        } else {
            EXPECT_TRUE(prepared.isEmpty());
        }
        EXPECT_EQ(statements::PHICPackageMark, c.markAfter);
        // Every member ends with the footer subreport; the block begins with the bill's two.
        ASSERT_FALSE(r.calls.subs.empty());
        EXPECT_EQ(r.calls.subs.back().name, "ReportFooter");
        // In this table 25 values means the block layout. Its second subreport gets the mark N
        // even for options 5 and 1, whose preparation gets Y, so the two marks must not be taken
        // from one variable.
        if (c.values == 25) {
            ASSERT_EQ(r.calls.subs.size(), 3u);
            EXPECT_EQ(r.calls.subs[0].name, "HospitalBill");
            EXPECT_EQ(valueTexts(r.calls.subs[1].values), QStringList({id, "C001", "N", "DEMO"}));
        }
    }
    // Put back to false so that later tests in the same process don't start with the package
    // layout switched on.
    statements::PHICPackageMark = false;
}

// The runs share one scripted desktop, so the count of boxes shown grows through the test. An
// answer is supplied before a run that asks a question, and a run that must not ask is checked by
// the count staying where it was.
TEST_F(SummaryOptionsTest, TheQuestionsAndReadsPerSite)
{
    const auto id = admission().first;
    // RWZ: the tabular summary asks its own letter-head question; the block none; the PHIC
    // summary only the footer question.
    desktop.boxes.answer(ui::Answer::Yes);
    Ran t = runOption(4, QStringLiteral("RWZ"), true, true, id);
    EXPECT_EQ(desktop.boxes.texts(), QStringList{"Are you using paper with letter head?"});
    // Index 27 is the place of the own letter head in list T, so the answer Yes has to arrive
    // there as Y.
    EXPECT_EQ(t.calls.main[0].values[27].text(), "Y");
    runOption(4, QStringLiteral("RWZ"), false, true, id);
    // Still the one box of the tabular run: the block summary added none.
    EXPECT_EQ(desktop.boxes.shown.size(), 1u);
    desktop.boxes.answer(ui::Answer::Yes);
    Ran p = runOption(16, QStringLiteral("RWZ"), true, true, id);
    EXPECT_EQ(desktop.boxes.last().text, "Do you want to include the FOOTER (Remarks) in the Print-out?");
    EXPECT_EQ(desktop.boxes.last().defaultButton, 1) << "No is the default";
    // Index 25 is the footer answer, the last value of list P. Index 17 below stays N whatever the
    // user answers here.
    EXPECT_EQ(p.calls.main[0].values[25].text(), "Y");
    EXPECT_EQ(p.calls.main[0].values[17].text(), "N");

    // TARQ: the Medicare type in the tabular list. KTV: the member's address. GORV: the PHIC rows prepared.
    Ran tarq = runOption(5, QStringLiteral("TARQ"), true, true, id);
    EXPECT_TRUE(tarq.sent.contains(QStringLiteral("Billing..Billing_GetMedicareType '%1'").arg(id)));
    const QString member = db.scalar(QStringLiteral("Select top 1 IDNum from Billing..tbVelkPHICMember order by IDNum")).text();
    ASSERT_FALSE(member.isEmpty());
    Ran ktv = runOption(16, QStringLiteral("KTV"), true, true, member);
    // Index 3 holds the patient's address in the other lists. For this site the PHIC summary fills
    // it from the member's record, so the admission used has to be one with such a record.
    EXPECT_EQ(ktv.calls.main[0].values[3].text(),
              db.scalar(QStringLiteral("Select MemAddress from Billing..tbVelkPHICMember where IDNum = '%1'").arg(member)).text());
    Ran gorv = runOption(16, QStringLiteral("GORV"), true, true, id);
    // value(0) gives an empty string when nothing was sent, so a run without a preparation fails
    // the comparison and doesn't read past the list. Without a site, option 16 sends no
    // preparation, as the table in the test above shows.
    EXPECT_EQ(gorv.sent.filter("sp_VELK_LoadSOA").value(0), QStringLiteral("BILLING..sp_VELK_LoadSOA_PHIC '%1','','Y','DEMO'").arg(id));
    // JQU: the partition subreport of the tabular summary.
    Ran jqu = runOption(5, QStringLiteral("JQU"), true, true, id);
    EXPECT_EQ(jqu.calls.subs.front().name, "PartitionCharges");
    // WENFIK: the package deal in the block's remarks place.
    const QString packaged = db.scalar("Select top 1 IDNum from Patient_Data..tbPatient2 where PackageID is not null order by IDNum").text();
    ASSERT_FALSE(packaged.isEmpty());
    Ran wenfik = runOption(5, QStringLiteral("WENFIK"), false, true, packaged);
    // Index 18 is the remarks place of the block list, three further than the first value after
    // the common fifteen.
    EXPECT_EQ(wenfik.calls.main[0].values[18].text(),
              db.scalar(QStringLiteral("Select P.Package from Patient_Data..tbPatient2 X join Build_File..tbCoAdmPackage P "
                                       "on P.PackageID = X.PackageID where X.IDNum = '%1'").arg(packaged)).text());
    // The same admission without the site leaves the place empty, which shows that the site
    // decides and not the presence of a package.
    EXPECT_EQ(runOption(5, QString(), false, true, packaged).calls.main[0].values[18].text(), "");
}

// Two admissions are needed: one split between companies for the report's shape, and one whose HMO
// charges total more than 0 for the rule that clears the primary share. The shares themselves come
// from companies(), not from the database, so the primary amount is 1000 before that rule applies.
TEST_F(SummaryOptionsTest, TheMultipleCompanyOptionsByHMOChargesAndSite)
{
    const QString split = db.scalar("Select top 1 IDNum from Billing..tbVelkMultipleCompanyMaster order by IDNum").text();
    const QString hmo = db.scalar("Select top 1 IDNum from Billing..tbBillHMOCharges group by IDNum having sum(Amount) > 0 order by IDNum").text();
    ASSERT_FALSE(split.isEmpty());
    ASSERT_FALSE(hmo.isEmpty());
    for (const QString& site : {QString(), QStringLiteral("ZEKPO")}) {
        SCOPED_TRACE(site.toStdString());
        Ran r = runOption(10, site, false, true, split);
        r.run.source.companyText = QString();
        ASSERT_EQ(r.calls.main.size(), 1u);
        EXPECT_EQ(r.calls.main[0].name, "F:\\SOACompleteSummarized_Multiple.rpt");
        ASSERT_EQ(r.calls.main[0].values.size(), 31u);
        EXPECT_EQ(r.calls.main[0].values[1].text(), "");
        EXPECT_EQ(r.calls.main[0].values[29].text(), "N");
        EXPECT_EQ(r.calls.main[0].values[30].text(), split);
        QStringList subs;
        for (const auto& s : r.calls.subs)
            subs << s.name + ":" + QString::number(s.values.size());
        const bool zekpo = !site.isEmpty();
        // ZEKPO adds a second fee subreport with one value more than the first, and sends the read
        // of the stored split once. Elsewhere neither happens.
        EXPECT_EQ(subs, zekpo ? QStringList({"HospitalBill:2", "MedicalFee:14", "MedicalFee - 01:15"})
                              : QStringList({"HospitalBill:2", "MedicalFee:14"}));
        EXPECT_EQ(r.sent.filter("sp_VELK_LoadMultipleCompanies").size(), zekpo ? 1 : 0);
        // The whole statement is compared, its trailing space included, so a change in its spacing
        // or wording fails here even if it returns the same rows.
        EXPECT_TRUE(r.sent.contains(QStringLiteral("Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where "
                                                   "IDNum = '%1' Group by IDNum having sum(Amount) > 0 ").arg(split)));
    }
    // HMO charges: the primary share is 0 for option 10 and 15, not for option 14.
    Ran ten = runOption(10, QString(), false, true, hmo);
    // Index 8 of the fee subreport is the primary share in option 10. In option 15 it is index 31,
    // the first of the six shares in list M, and in option 14 index 36, where the 1000 must come
    // through unchanged.
    EXPECT_EQ(ten.calls.subs[1].values[8].toDouble(), 0.0);
    Ran fifteen = runOption(15, QString(), false, true, hmo);
    EXPECT_EQ(fifteen.calls.main[0].values[31].toDouble(), 0.0);
    Ran fourteen = runOption(14, QString(), false, true, hmo);
    ASSERT_EQ(fourteen.calls.main[0].values.size(), 43u);
    EXPECT_EQ(fourteen.calls.main[0].values[36].toDouble(), 1000.0);
    EXPECT_EQ(fourteen.calls.main[0].values[42].text(), "N");
    EXPECT_TRUE(fourteen.sent.filter("tbBillHMOCharges").isEmpty()) << "no HMO test";
}

// The second HMO's summary: only for an admission with a second HMO, and only where the tabular
// HMO layout exists; otherwise nothing is loaded and the window stays as it was.
TEST_F(SummaryOptionsTest, TheSecondHMOSummaryOnlyWithASecondHMOAndTheTabularLayout)
{
    // An empty secondary account counts as none, just like a null one, so both are left out when
    // the admission is chosen.
    const QString two = db.scalar("Select top 1 IDNum from Billing..tbBillHMOCharges where isnull(SecondaryAccount, '') <> '' order by IDNum").text();
    const QString one = admission().first;
    ASSERT_FALSE(two.isEmpty()) << "the demo has an admission with a second HMO";
    struct Case {
        QString idnum;
        bool hmoTabular;
        bool loaded;
    };
    // The three cases change one condition at a time: both met, no tabular HMO layout, no second
    // HMO. The return value and the number of recorded reports must agree, so a caller can tell
    // from the result whether there is something to show.
    for (const Case& c : {Case{two, true, true}, Case{two, false, false}, Case{one, true, false}}) {
        SCOPED_TRACE(c.idnum.toStdString() + (c.hmoTabular ? " tabular" : ""));
        RecordedReports calls;
        statements::OptionRun run;
        // The header's account and company are left empty in this run, so the values checked at
        // indexes 4 and 5 have to come from the HMO charges and the company table.
        run.source.IDNum = c.idnum;
        run.reportFolder = QStringLiteral("F:");
        run.site = QStringLiteral("TARQ");
        run.isHMOTabular = c.hmoTabular;
        run.userCode = QStringLiteral("DEMO");
        run.connection = ModVELK::CurrentUser->SQLCONNECTION();
        run.reports = &calls;
        EXPECT_EQ(statements::LoadSummaryHMO2(run, true), c.loaded);
        EXPECT_EQ(calls.main.size(), c.loaded ? 1u : 0u);
        if (c.loaded) {
            EXPECT_EQ(calls.main[0].name, "F:\\SOA_Summarized_Columns_HMO2.rpt");
            ASSERT_EQ(calls.main[0].values.size(), 32u);
            const QString account = db.scalar(QStringLiteral("Select top 1 SecondaryAccount from Billing..tbBillHMOCharges where IDNum = '%1' "
                                                             "and SecondaryAccount <> ''").arg(two)).text();
            EXPECT_EQ(calls.main[0].values[4].text(), account);
            EXPECT_EQ(calls.main[0].values[5].text(),
                      db.scalar(QStringLiteral("Select Company from Build_File..tbCoCompany where AccountNum = '%1'").arg(account)).text());
        }
    }
}

// The rows a preparation leaves: their balances sum to the ledger's figures on every demo
// account (the split ones among them), the PHIC and payments to the lines', and two users'
// rows stay apart.
TEST_F(SummaryOptionsTest, ThePreparedRowsAreTheLedgersFigures)
{
    // Amounts are compared as whole ten-thousandths, so the sums match exactly and need no
    // tolerance.
    auto money = [&](const QString& sql) { return db.scalar(sql).toCurrency().tenThousandths(); };
    db::Recordset accounts = db.connection().open(QStringLiteral("Select IDNum from Billing..tbVelkMaster order by IDNum"));
    int checked = 0, split = 0;
    for (; !accounts.eof(); accounts.moveNext()) {
        const QString id = accounts["IDNum"].text();
        SCOPED_TRACE(id.toStdString());
        // The four procedures prepare the same account for the same user one after the other, and
        // the sums below pick rows by these two keys alone. Each preparation must therefore
        // replace the rows of the one before; if it added to them, the second round would already
        // show doubled figures.
        for (const char* proc : {"sp_VELK_LoadSOA", "sp_VELK_LoadSOA_Ver2", "sp_VELK_LoadSOA_NoHMO", "sp_VELK_LoadSOA_PHIC"}) {
            db.connection().execute(statements::SummaryStatements::prepare(QLatin1String(proc), id, "Y", "DEMO"));
            db::Recordset bill = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(id));
            const auto rows = QStringLiteral(" from Billing..tbVelkSOASummary where IDNum = '%1' and UserID = 'DEMO'").arg(id);
            // The balance is the hospital bill plus the professional fees less Medicare, so the
            // PHIC part has already been taken off and must not be subtracted again by a reader of
            // these rows.
            EXPECT_EQ(money("Select isnull(sum(Balance), 0)" + rows),
                      bill["HospitalBill"].toCurrency().tenThousandths() + bill["ProfFee"].toCurrency().tenThousandths() - bill["Medicare"].toCurrency().tenThousandths())
                << proc;
            EXPECT_EQ(money("Select isnull(sum(PHIC), 0)" + rows), bill["Medicare"].toCurrency().tenThousandths()) << proc;
            // Charges are the lines whose code adds; discounts and payments those that take away.
            const QString signedLines = QStringLiteral("Select isnull(sum(S.SignedAmount), 0) from Billing..vwVelkSignedLines S "
                                                       "join Build_File..tbCoRevenueCode R on R.RevenueID = S.RevenueID "
                                                       "where S.IDNum = '%1' and S.PHICBenefit is null and R.Sign %2 0");
            // Lines with a PHIC benefit are left out on this side because the PHIC column, checked
            // above, carries them.
            EXPECT_EQ(money("Select isnull(sum(Charges), 0)" + rows), money(signedLines.arg(id, ">"))) << proc;
            // Lines that take away have a negative signed amount while the prepared columns hold
            // positive ones, hence the minus: a discount of 150 is -150 among the lines and 150 in
            // the row.
            EXPECT_EQ(money("Select isnull(sum(Discount + Payment), 0)" + rows), -money(signedLines.arg(id, "<"))) << proc;
        }
        // The confinement period sums its own lines.
        db.connection().execute(statements::SummaryStatements::prepare("sp_VELK_LoadSOA", id, "N", "CLERK"));
        // The mark N limits the rows to lines inside the confinement, so they are compared with
        // those lines and not with the bill. The preparation above runs under a second user and
        // keeps its rows apart from DEMO's.
        EXPECT_EQ(money(QStringLiteral("Select isnull(sum(Balance), 0) from Billing..tbVelkSOASummary where IDNum = '%1' and UserID = 'CLERK'").arg(id)),
                  money(QStringLiteral("Select isnull(sum(SignedAmount), 0) from Billing..vwVelkStatementLines where IDNum = '%1' and InConfinement = 1").arg(id)));
        split += db.count(QStringLiteral("Billing..tbVelkMultipleCompanyMaster"), QStringLiteral("IDNum = '%1'").arg(id));
        ++checked;
    }
    // These two guard against a test that passes without testing: with no accounts the loop checks
    // nothing, and without a split account the claim about split ones would be unproved.
    EXPECT_GT(checked, 10);
    EXPECT_GT(split, 0);
}

// A line code keeps its PHIC group as a code; the prepared rows carry the group's name, fees
// stay under their own heading whatever their code holds.
TEST_F(SummaryOptionsTest, TheGroupCodeOfALineCodeBecomesTheGroupsName)
{
    // The admission must have both a room charge under RB and a fee line, because each case checks
    // the two sides: the group name that follows the code and the fee heading that doesn't.
    const QString id = db.scalar("Select top 1 IDNum from Billing..vwVelkSummaryLines where RevenueID = 'RB' and Kind = 'C' "
                                 "and IDNum in (Select IDNum from Billing..vwVelkSummaryLines where Section = 'F') order by IDNum")
                           .text();
    ASSERT_FALSE(id.isEmpty());
    const QString fee = db.scalar(QStringLiteral("Select top 1 RevenueID from Billing..vwVelkSummaryLines where IDNum = '%1' "
                                                 "and Section = 'F'").arg(id))
                            .text();
    // The code 9 and the empty code both end as OTHERS, so a line code without a group still gets
    // a heading.
    const struct {
        const char* code;
        const char* group;
    } cases[] = {{"1", "ROOM AND BOARD"}, {"2", "DRUGS AND MEDICINES"}, {"3", "X-RAY, LAB. AND OTHERS"},
                 {"4", "OPERATING ROOM"}, {"9", "OTHERS"},      {"", "OTHERS"}};
    for (const auto& c : cases) {
        // The fee's own line code gets the same group code. If the preparation used it for fees
        // too, they would move under a heading such as DRUGS AND MEDICINES.
        for (const QString& code : {QStringLiteral("RB"), fee})
            db.connection().execute(QStringLiteral("Update Build_File..tbCoRevenueCode set MedicareType = '%1' where RevenueID = '%2'")
                                        .arg(QLatin1String(c.code), code));
        // Prepared again in each round because the rows keep the name they were given at
        // preparation; changing the line code alone doesn't alter them.
        db.connection().execute(statements::SummaryStatements::prepare("sp_VELK_LoadSOA", id, "Y", "DEMO"));
        EXPECT_EQ(db.scalar(QStringLiteral("Select top 1 MedicareType from Billing..tbVelkSOASummary where IDNum = '%1' "
                                           "and UserID = 'DEMO' and GroupKey = 'RB' and Section = 'H'").arg(id))
                      .text(),
                  c.group)
            << c.code;
        // Counts the fee rows that have another heading, so one wrong row among several is enough
        // to fail.
        EXPECT_EQ(db.scalar(QStringLiteral("Select count(*) from Billing..tbVelkSOASummary where IDNum = '%1' and UserID = 'DEMO' "
                                           "and Section = 'F' and MedicareType <> 'PROFESSIONAL FEES'").arg(id))
                      .toInt(),
                  0)
            << c.code;
    }
}

TEST_F(SummaryOptionsTest, PreparationsOfTwoUsersStayApartAndAFailureKeepsTheRows)
{
    // An admission with HMO charges above 0 is needed, so that the HMO column is above 0 after the
    // normal preparation and its 0 after the NoHMO one means something.
    const QString a = db.scalar("Select top 1 IDNum from Billing..tbBillHMOCharges group by IDNum having sum(Amount) > 0 order by IDNum").text();
    const QString b = db.scalar(QStringLiteral("Select top 1 IDNum from Billing..tbVelkMaster where IDNum <> '%1' order by IDNum").arg(a)).text();
    auto rows = [&](const QString& id, const char* user) {
        return db.count(QStringLiteral("Billing..tbVelkSOASummary"), QStringLiteral("IDNum = '%1' and UserID = '%2'").arg(id, QLatin1String(user)));
    };
    db.connection().execute(statements::SummaryStatements::prepare("sp_VELK_LoadSOA", a, "Y", "DEMO"));
    const int demoRows = rows(a, "DEMO");
    ASSERT_GT(demoRows, 0);
    EXPECT_GT(db.scalar(QStringLiteral("Select sum(HMO) from Billing..tbVelkSOASummary where IDNum = '%1'").arg(a)).toDouble(), 0.0);
    // Each of these two preparations shares one key with the first: the same admission for another
    // user, then the same user for another admission. A replacement that matched on the admission
    // or the user alone would remove the rows counted above.
    db.connection().execute(statements::SummaryStatements::prepare("sp_VELK_LoadSOA_NoHMO", a, "N", "CLERK"));
    db.connection().execute(statements::SummaryStatements::prepare("sp_VELK_LoadSOA", b, "Y", "DEMO"));
    EXPECT_EQ(rows(a, "DEMO"), demoRows) << "another user's or admission's preparation leaves them";
    // The row count alone wouldn't show that the rows had been rewritten by the other procedure;
    // the name of the preparation they carry does.
    EXPECT_EQ(db.scalar(QStringLiteral("Select max(Prepared) from Billing..tbVelkSOASummary where IDNum = '%1' and UserID = 'DEMO'").arg(a)).text(), "SOA");
    EXPECT_EQ(db.scalar(QStringLiteral("Select isnull(sum(HMO), 0) from Billing..tbVelkSOASummary where IDNum = '%1' and UserID = 'CLERK'").arg(a)).toDouble(), 0.0);
    // A refused call (an unknown admission, a wrong mark) names its fault and leaves the rows.
    for (const QString& bad : {statements::SummaryStatements::prepare("sp_VELK_LoadSOA", "399999", "Y", "DEMO"),
                               statements::SummaryStatements::prepare("sp_VELK_LoadSOA_Ver2", a, "X", "DEMO")}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            db.connection().execute(bad);
            ADD_FAILURE() << "not refused";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(bad.contains("399999") ? "'399999' is no admission or visit" : "'X'"))
                << e.description().toStdString();
        }
        EXPECT_EQ(rows(a, "DEMO"), demoRows);
    }
    // The HMO charge total ignores shares that total 0.
    const QString zero = db.scalar("Select top 1 IDNum from Billing..tbBillHMOCharges group by IDNum having sum(Amount) = 0").text();
    ASSERT_FALSE(zero.isEmpty()) << "the demo has HMO shares totalling 0";
    // Charges that add up to 0 give the same result as no charges, so such an admission keeps the
    // primary company's share.
    EXPECT_TRUE(statements::CompanyShareReads::hmoChargeTotal(db.connection(), zero).isZero());
    EXPECT_TRUE(statements::CompanyShareReads::hmoChargeTotal(db.connection(), a).isPositive());
}

// A discount's split by revenue code moves that part of the discount from the discount's own row
// to the department's; the balance stays the ledger's.
TEST_F(SummaryOptionsTest, ADiscountSplitByRevenueCodeLandsOnItsDepartment)
{
    const QString id = db.scalar("Select top 1 IDNum from Billing..tbVelkTransactions where RevenueID = 'LB' and IDNum not like 'P%' order by IDNum").text();
    const QString hosp = db.scalar(QStringLiteral("Select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(id)).text();
    db.connection().execute(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                           "Quantity, Amount, UserID, DrCr, AccountNum, TransDate) values ('I', '%1', '%2', 'D1', 'DS', '', 1, "
                                           "150, 'DEMO', 'C', '%2', '2026-03-01')").arg(id, hosp));
    // Takes an SQL expression to sum, and prepares the rows anew before each reading, so the
    // details inserted below take effect without a further step. The result is in whole currency
    // units, the fraction dropped: 1500000 ten-thousandths become 150.
    auto prepared = [&](const char* where) {
        db.connection().execute(statements::SummaryStatements::prepare("sp_VELK_LoadSOA", id, "Y", "DEMO"));
        return db.scalar(QStringLiteral("Select isnull(sum(%1), 0) from Billing..tbVelkSOASummary where IDNum = '%2' and UserID = 'DEMO'")
                             .arg(QLatin1String(where), id))
            .toCurrency().tenThousandths() / 10000;
    };
    // Read with the discount already entered but not yet split, so the comparison at the end
    // isolates the effect of the split.
    const auto balance = prepared("Balance");
    EXPECT_EQ(prepared("case when GroupKey = 'DS' then Discount else 0 end"), 150) << "without details, on the discount's own row";
    db.connection().execute(QStringLiteral("Insert into Billing..tbVelkDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, "
                                           "RevenueID) values ('%1', 'DS', 'DISCOUNT', 100, 1000, 'LB')").arg(id));
    // Of the discount of 150, the detail assigns 100 to LB. The discount's own row keeps 150 - 100
    // = 50 and the LB row shows 100, so the total stays 150 and nothing is counted twice.
    EXPECT_EQ(prepared("case when GroupKey = 'DS' then Discount else 0 end"), 50);
    EXPECT_EQ(prepared("case when GroupKey = 'LB' then Discount else 0 end"), 100);
    EXPECT_EQ(prepared("Balance"), balance);
}

// The ledger hands the split over from this single row, so its column names and their number are
// part of what callers depend on.
TEST_F(SummaryOptionsTest, TheSplitAsOneRowOfThirtyFields)
{
    const QString split = db.scalar("Select top 1 IDNum from Billing..tbVelkMultipleCompanyMaster order by IDNum").text();
    db::Recordset rs = db.connection().open(statements::CompanyShareReads::multipleCompaniesStatement(split));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.fieldCount(), 30);
    EXPECT_EQ(rs.fieldName(6), "Account1Company");
    db::Recordset bill = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadConfinementBill '%1'").arg(split));
    const std::int64_t balance = bill["HospitalBill"].toCurrency().tenThousandths() + bill["ProfFee"].toCurrency().tenThousandths() - bill["Medicare"].toCurrency().tenThousandths();
    std::int64_t total = rs["PrimaryAccountAmount"].toCurrency().tenThousandths();
    // A company slot that isn't used has a null amount and adds 0. The primary's share is included
    // in the total, which must come to the same balance the prepared rows show.
    for (int i = 1; i <= 5; ++i)
        total += rs[QStringLiteral("Account%1Amount").arg(i)].isNull() ? 0 : rs[QStringLiteral("Account%1Amount").arg(i)].toCurrency().tenThousandths();
    EXPECT_EQ(total, balance) << "the primary's share is what the others leave";
    EXPECT_EQ(rs["Account1Company"].text(),
              db.scalar(QStringLiteral("Select C.Company from Billing..tbVelkMultipleCompanyMaster X join Build_File..tbCoCompany C "
                                       "on C.AccountNum = X.Account1 where X.IDNum = '%1'").arg(split)).text());
    // An unknown number gives an empty result and no error, unlike the preparations, which refuse
    // an unknown admission.
    EXPECT_TRUE(db.connection().open(statements::CompanyShareReads::multipleCompaniesStatement("300001x")).eof());
}

// The window as a user meets it: a split admission's statement for its second company, and the
// executive plan's block summary, whose balance is the ledger's Total Bill.
class SummaryWindowTest : public SummaryOptionsTest {
protected:
    // The window of a split admission, its companies handed over as the ledger does.
    Window& openSplit(const QString& idnum)
    {
        // The companies and amounts are set before load, because the window fills its company list
        // while loading: the entry at index 1 is Company1 afterwards. A null second amount is
        // handed over as an empty string, which counts as 0.
        db::Recordset rs = db.connection().open(statements::CompanyShareReads::multipleCompaniesStatement(idnum));
        EXPECT_FALSE(rs.eof());
        auto& f = ui::form<Window>();
        f.AdmissionNumber = idnum;
        f.HospNum = db.scalar(QStringLiteral("Select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(idnum)).text();
        f.PrimaryCompany = rs["PrimaryAccountCompany"].text();
        f.PrimaryAmount = rs["PrimaryAccountAmount"].toCurrency();
        f.Company1 = rs["Account1Company"].text();
        f.Amount1 = rs["Account1Amount"].text();
        f.Company2 = rs["Account2Company"].text();
        f.Amount2 = rs["Account2Amount"].isNull() ? QString() : rs["Account2Amount"].text();
        f.load();
        f.showModeless();
        return f;
    }
    static QString amountText(db::Currency v) { return v.grouped(); }
};

TEST_F(SummaryWindowTest, TheSecondCompanysStatementShowsTheOthersSharesAndItsOwnAsZero)
{
    const QString split = db.scalar("Select top 1 IDNum from Billing..tbVelkMultipleCompanyMaster where IDNum not like 'P%' order by IDNum").text();
    Window& f = openSplit(split);
    auto* combo = f.control<QComboBox>(QStringLiteral("cboAccount"));
    ASSERT_GE(combo->count(), 2);
    combo->setCurrentIndex(1);
    EXPECT_EQ(combo->currentText(), f.Company1.trimmed());
    Viewed v;
    // Has to be called before the click. The viewer is modal, so the click returns after it is
    // closed, and its contents can be read only from the callback that runs while it is open. The
    // call covers the next viewer, which is why it is repeated before each further preview.
    expectViewer(v);
    option(f, 10)->click();
    EXPECT_EQ(v.file, "SOACompleteSummarized_Multiple.rpt");
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('|').toStdString();
    const QStringList lines = v.text.split('\n');
    // Finds the first line that begins with the name, passing over the one that says whom the
    // statement is for. The runs of spaces between the columns are reduced to one, so a line can
    // be compared as name, space, amount.
    auto lineOf = [&lines](const QString& name) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(name) && !l.contains("Statement for"))
                return l.simplified();
        return QString();
    };
    // The shares follow the rule of sharesOf: the chosen second company shows 0.00, and the
    // primary keeps its full amount because this admission's statement isn't affected by the
    // choice of another company.
    EXPECT_EQ(lineOf(f.Company1.trimmed()), f.Company1.trimmed() + " 0.00") << v.text.toStdString();
    EXPECT_EQ(lineOf(f.PrimaryCompany), f.PrimaryCompany + " " + amountText(f.PrimaryAmount)) << v.text.toStdString();
    // The bill is the ledger's, and what the others do not carry is due from the chosen company.
    QString totalBill;
    openLedger({split, f.HospNum}, [&](ledger::frmPatientsLedger& l) { totalBill = text(l, "txtTotalBill"); });
    // The total is escaped because its decimal point would match any character in a pattern.
    EXPECT_TRUE(v.text.contains(QRegularExpression("Total Bill:\\s+" + QRegularExpression::escape(totalBill)))) << v.text.toStdString();
    EXPECT_TRUE(v.text.contains("Amount due from " + f.Company1.trimmed() + ":"));

    // Option 14 and 15 for the same company.
    Viewed d;
    expectViewer(d);
    option(f, 14)->click();
    EXPECT_EQ(d.file, "SOA_CompleteDepartmental_MultipleNew.rpt");
    EXPECT_EQ(d.values, 43);
    Viewed t;
    expectViewer(t);
    option(f, 15)->click();
    EXPECT_EQ(t.file, "SOA_Summarized_Columns_Multiple.rpt");
    EXPECT_TRUE(t.text.contains(QRegularExpression("Balance:\\s+" + QRegularExpression::escape(totalBill)))) << t.text.toStdString();
}

TEST_F(SummaryWindowTest, TheExecutivePlansBlockSummaryEndsAtTheLedgersTotalBillAndAnApostropheReachesTheReport)
{
    const QString split = db.scalar("Select top 1 IDNum from Billing..tbVelkMultipleCompanyMaster where IDNum not like 'P%' order by IDNum").text();
    Window& f = openSplit(split);
    f.Company1 = QStringLiteral("O'HARA & SONS");
    auto* combo = f.control<QComboBox>(QStringLiteral("cboAccount"));
    // The list entry has to change together with Company1. The window already filled the list at
    // load, and the shares are matched by exact name, so a new name in just one of the two places
    // would match no company.
    combo->setItemText(1, f.Company1);
    combo->setCurrentIndex(1);
    QString totalBill;
    openLedger({split, f.HospNum}, [&](ledger::frmPatientsLedger& l) { totalBill = text(l, "txtTotalBill"); });
    Viewed v;
    expectViewer(v);
    option(f, 1)->click(); // block format is the demo's
    EXPECT_EQ(v.file, "SOA_Summarized_Block.rpt");
    // The block summary ends at the whole bill even though a company is chosen in the combo; the
    // choice doesn't reduce the balance.
    EXPECT_TRUE(v.text.contains(QRegularExpression("BALANCE DUE:\\s+" + QRegularExpression::escape(totalBill)))) << v.text.toStdString();
    EXPECT_GT(db.count(QStringLiteral("Billing..tbVelkSOASummary"), QStringLiteral("IDNum = '%1' and UserID = 'DEMO'").arg(split)), 0);
    // The chosen company's name with its apostrophe, whole in the multiple-company summary.
    Viewed m;
    expectViewer(m);
    option(f, 10)->click();
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join('|').toStdString();
    // An apostrophe ends a quoted text in SQL, so a name put into a statement unescaped would fail
    // or be cut off. Finding the name whole, with no message box shown, covers both.
    EXPECT_TRUE(m.text.contains("Amount due from O'HARA & SONS:")) << m.text.toStdString();

    // Sorted by date: the viewer with its group tree.
    Viewed d;
    expectViewer(d);
    option(f, 11)->click();
    EXPECT_EQ(d.file, "SOACompleteByDate.rpt");
    EXPECT_TRUE(d.groupTree);
}

TEST_F(SummaryWindowTest, ARefusedPreparationIsShownAndTheWindowStaysOpen)
{
    const auto a = admission();
    Window& f = open(a.first, a.second);
    f.showModeless();
    // Changed after loading, because the window is opened with a valid admission and the refusal
    // has to come from the preparation started by the click.
    f.AdmissionNumber = QStringLiteral("399999"); // gone since the window opened
    option(f, 5)->click();
    ASSERT_EQ(desktop.boxes.shown.size(), 1u);
    EXPECT_TRUE(desktop.boxes.texts()[0].contains("'399999' is no admission or visit")) << desktop.boxes.texts()[0].toStdString();
    EXPECT_TRUE(f.isLoaded());
    // The report must not be opened after a failed preparation, since it would print the rows of
    // an earlier one or none. No viewer is announced with expectViewer here for the same reason.
    EXPECT_TRUE(desktop.windows.names().filter("frmReportViewer").isEmpty());
}

} // namespace
