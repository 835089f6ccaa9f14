// The company statements, agings and date-range reports: the report tables, the dialogs'
// loading rules and hand-back, the aging recompute against its charge lines, the company file's
// search and keys, and the upload list.
#include "../app/report_fixture.h"
#include "../patients/patients_fixture.h"
#include "app/commands.h"
#include "app/head_info.h"
#include "app/report_viewers.h"
#include "companies/company_file.h"
#include "companies/company_reports.h"
#include "companies/company_statements.h"
#include "companies/register_commands.h"
#include "companies/report_date_entry.h"
#include "companies/upload_cc_report.h"
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Flattens values to their texts in order, so that a whole parameter list can be compared as one
// joined string. The type is lost on the way: a number 0 and a text "0" look alike, which is why
// the tables below check the type of single values separately.
QStringList corepTexts(const std::vector<db::Value>& values)
{
    QStringList out;
    for (const db::Value& v : values)
        out << v.text();
    return out;
}

// The parameter values the loaded report holds, as texts.
QStringList corepValues(const report::Report& r)
{
    QStringList out;
    for (int i = 0; i < r.parameterCount(); ++i) {
        const auto v = r.parameterValue(i);
        out << (v ? v->text() : QStringLiteral("<none>"));
    }
    return out;
}

// The entries of a filled-in statement dialog. Each field has a text of its own (HEAD, COL HEAD
// and HEAD NAME differ too), so a value put in a wrong place changes the joined string. Keep them
// distinct when a field is added.
companies::StatementEntries corepEntries()
{
    companies::StatementEntries e;
    e.account = "H001";
    e.beginDate = "01/01/2026";
    e.endDate = "03/16/2026";
    e.signatory = "ANA CRUZ";
    e.signatoryTitle = "HEAD";
    e.companyName = "ACME";
    e.companyAddress = "MAKATI";
    e.officer = "BOSS";
    e.userCode = "U1";
    e.userName = "DEMO USER";
    e.collectionHead = "COL HEAD";
    e.headName = "HEAD NAME";
    e.hospitalName = "KORVANE";
    e.hospitalAddress = "RIZAL ST";
    return e;
}

} // namespace

// Runs each dialog choice through statementOfAccountsReport with the same entries and compares the
// whole result: file, values, caption, whether the dialog closes, export and subreport. No window
// or database is needed, since the function works from the choices and entries it is handed.
TEST(CompanyStatementTable, TypeBoxesAndSiteChooseFileValuesCaptionCloseAndExport)
{
    using companies::ReportExport;
    struct Case {
        const char* type;
        const char* site;
        bool cutOff, rwz, sd, talvere, details;
        const char* file;
        const char* values; // joined by "|"
        const char* caption;
        bool closes;
        ReportExport exportKind;
    };
    // The first eight of the ten values that the statement formats share. The closing bar lets a
    // row's own two values be appended directly: "I|KORVANE" gives H001 through MAKATI, then I,
    // then KORVANE.
    const char* stmt = "H001|RIZAL ST|01/01/2026|03/16/2026|ANA CRUZ|HEAD|ACME|MAKATI|";
    const Case cases[] = {
        {"I", "DEMO", false, false, false, false, false, "OverAllStatementOfAccount.rpt", "I|KORVANE", "", false, ReportExport::None},
        {"O", "DEMO", true, false, false, false, false, "OverAllStatementOfAccount_CutOff.rpt", "O|KORVANE", "", false, ReportExport::None},
        {"A", "KTV", true, false, false, true, false, "TalvereFoundation_withCutOff.rpt", "A|KORVANE", "", false, ReportExport::Report},
        {"A", "KTV", true, false, false, true, true, "TalvereFoundation_withCutOff_Details.rpt", "A|KORVANE", "", false, ReportExport::Report},
        {"A", "KTV", false, false, false, true, true, "TalvereFoundation.rpt", "A|KORVANE", "", false, ReportExport::Report},
        // The RWZ format decides whatever the cut-off box says; the tenth value is the number 0.
        {"i", "RWZ", true, true, false, false, false, "StatementOfAccount.rpt", "i|0", "", false, ReportExport::None},
        {"I", "RWZ", false, true, true, false, false, "StatementOfAccountII.rpt", "I|0", "", false, ReportExport::None},
        {"C", "DEMO", false, false, false, false, false, "Aging.rpt",
         "01/01/2026|03/16/2026|RIZAL ST|ACME|MAKATI|DEMO USER|COL HEAD|ANA CRUZ", "Aging by CompanyACME", false, ReportExport::None},
        {"d", "DEMO", false, false, false, false, false, "Aging_Invoice.rpt",
         "01/01/2026|03/16/2026|H001|1|RIZAL ST|ACME|MAKATI|DEMO USER|HEAD NAME|ANA CRUZ|BOSS",
         "Aging by Company With Invoice Number ACME", false, ReportExport::None},
        {"E", "KTV", false, false, false, false, false, "Aging_Invoice.rpt",
         "01/01/2026|03/16/2026|H001|3|RIZAL ST|ACME|MAKATI|DEMO USER|HEAD NAME|ANA CRUZ|BOSS",
         "Aging by Company With Invoice Number ACME", false, ReportExport::Report},
        {"F", "ZEKPO", false, false, false, false, false, "AgingDetailedVer2.rpt", "01/01/2026|03/16/2026|H001|RIZAL ST",
         "Aging Detailed (Reports Format)", false, ReportExport::None},
        {"G", "ZEKPO", false, false, false, false, false, "AgingSummaryVer2.rpt", "01/01/2026|03/16/2026|H001|RIZAL ST",
         "Aging Summarized (Reports Format)", false, ReportExport::None},
        {"Endorsement", "DEMO", false, false, false, false, false, "EndorsementSummary.rpt", "01/01/2026|03/16/2026|U1",
         "Endorsement", true, ReportExport::None},
        {"Endorsement IN PATIENT", "KTV", false, false, false, false, false, "EndorsementSummaryInPatient.rpt",
         "01/01/2026|03/16/2026|U1", "Endorsement IN PATIENT", true, ReportExport::Report},
        {"Endorsement OUT PATIENT", "DEMO", false, false, false, false, false, "EndorsementSummaryOutPatient.rpt",
         "01/01/2026|03/16/2026|U1", "Endorsement OUT PATIENT", true, ReportExport::None},
        {"Endorsement Detailed", "DEMO", false, false, false, false, false, "TransmittalDetails.rpt",
         "01/01/2026|03/16/2026|U1|KORVANE|RIZAL ST", "Endorsement Detailed", true, ReportExport::None},
        {"X", "KTV", false, false, false, false, false, "", "", "", false, ReportExport::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.site);
        const companies::CompanyReport r = companies::statementOfAccountsReport(
            {QString::fromLatin1(c.type), QString::fromLatin1(c.site), c.cutOff, c.rwz, c.sd, c.talvere, c.details}, corepEntries());
        EXPECT_EQ(r.file, QString::fromLatin1(c.file));
        // A type that names no report, as X here, is checked for its empty file, caption, export
        // and subreport, but its values are not compared.
        if (!r.file.isEmpty()) {
            QString expected = QString::fromLatin1(c.values);
            // Ten values mark a statement format, for which the row lists only the last two. The
            // other rows list theirs in full and have three, four, five, eight or eleven. A new
            // format with exactly ten values would get the common eight put before it here.
            if (r.values.size() == 10)
                expected = QString::fromLatin1(stmt) + expected;
            EXPECT_EQ(corepTexts(r.values).join('|'), expected);
        }
        EXPECT_EQ(r.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(r.closesDialog, c.closes);
        EXPECT_EQ(r.exportKind, c.exportKind);
        // The row of type G is the one that expects a subreport; for the others the name must be
        // empty.
        EXPECT_EQ(r.subreport, QString::fromLatin1(QByteArray(c.type) == "G" ? "Classification" : ""));
    }
    // The RWZ format's tenth value is a number, not a text.
    const auto rwz = companies::statementOfAccountsReport({"I", "RWZ", false, true, false, false, false}, corepEntries());
    // Index 9 is the tenth value. The table above sees just the text "0", which a text value would
    // give as well, so a change of type would go unnoticed without this line.
    EXPECT_EQ(rwz.values.at(9).type(), db::VarType::Double);
    // Which types read the company, the head and recompute the aging.
    EXPECT_EQ(companies::statementReadsCompany("e"), true);
    // F takes the account code but neither the company's name nor its address, as its row in the
    // table shows, so there is nothing to read from the company file.
    EXPECT_EQ(companies::statementReadsCompany("F"), false);
    EXPECT_EQ(companies::statementLoadsHead("c"), true);
    // The head's names appear in the aging rows C, D and E, not in the ten values of a statement.
    EXPECT_EQ(companies::statementLoadsHead("I"), false);
    EXPECT_EQ(companies::statementRecomputesAging("c"), true);
    // C and D are both agings by company, yet D is expected to leave the stored aging rows alone
    // while C, even in lower case, rebuilds them.
    EXPECT_EQ(companies::statementRecomputesAging("D"), false);
}

// Does for the date-range dialog what the table above does for the statements: one row per report
// type, with the same dates, hospital and user, so that what differs between rows comes from the
// type, the site and the boxes.
TEST(DateEntryTable, ReportTypeGivesFileValuesCaptionTreeAndExport)
{
    using companies::ReportExport;
    struct Case {
        const char* type;
        const char* site;
        bool cutOff, department;
        const char* kind;
        const char* file;
        const char* values;
        const char* caption;
        bool tree;
        ReportExport exportKind;
    };
    // The site decides the export. The KTV rows with a report expect Report or File, the DEMO rows
    // None, and JQU expects an export for TRANSMITTAL AGING but none for the transmitted
    // statements. The cut-off arrives as the sixth value, 1 or 0, and the PRAV kind as the third,
    // while the department box changes the file instead of a value.
    const Case cases[] = {
        {"YMT REPORT", "KTV", false, false, "1", "DailyOPDChargesBC_YMT.rpt", "|ADDR|||||06/01/2026|M|06/30/2026", "Daily Charges", false, ReportExport::Report},
        {"TRANSMITTED SOA - SUMMARY", "JQU", false, false, "1", "ListOfTransmittedSOA.rpt", "06/01/2026|06/30/2026|HOSP|ADDR", "List of Transmitted SOA", false, ReportExport::None},
        {"TRANSMITTED SOA - DETAILED", "KTV", false, false, "1", "ListOfTransmittedSOADetailed.rpt", "06/01/2026|06/30/2026|HOSP|ADDR", "List of Transmitted SOA", false, ReportExport::Report},
        {"TRANSMITTAL AGING", "JQU", true, false, "1", "TransmittalAging.rpt", "06/01/2026|06/30/2026|HOSP|ADDR|Demo User|1", "Aging - Transmitted Accounts (Summary)", false, ReportExport::Report},
        {"TRANSMITTAL AGING - DETAILED", "DEMO", false, false, "1", "TransmittalAgingDetailed.rpt", "06/01/2026|06/30/2026|HOSP|ADDR|Demo User|0", "Aging - Transmitted Accounts (Detailed)", false, ReportExport::None},
        {"HMO LEDGER", "KTV", true, false, "1", "TransmittedOutstandingBalances.rpt", "06/01/2026|06/30/2026||HOSP|ADDR|Demo User", "HMO LEDGER", true, ReportExport::File},
        {"ALLOCATED HOSPITAL BILL PAYMENTS", "DEMO", false, false, "1", "SummaryOfHospitalBillPayments.rpt", "06/01/2026|06/30/2026|HOSP|ADDR", "", false, ReportExport::None},
        {"ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED", "KTV", false, false, "1", "SummaryOfHospitalBillPaymentsDetailed.rpt", "06/01/2026|06/30/2026|HOSP|ADDR", "Summary of Allocated Hospital Bill Payments", false, ReportExport::Report},
        {"PF ALLOCATED PAYMENTS", "KTV", false, false, "1", "DoctorsAllocatedPayment.rpt", "06/01/2026|06/30/2026|HOSP|ADDR", "Summary of Allocated Prof. Fee", false, ReportExport::File},
        {"PRAV Report", "DEMO", false, false, "0", "PRAVCharges.rpt", "06/01/2026|06/30/2026|0|HOSP|ADDR", "PRAV Charges Report", false, ReportExport::None},
        {"PRAV Report", "KTV", false, true, "2", "PRAVChargesByDepartment.rpt", "06/01/2026|06/30/2026|2|HOSP|ADDR", "PRAV Charges Report", false, ReportExport::Report},
        // Compared exactly: another case, a blank or no type is the hand-back.
        {"hmo ledger", "KTV", false, false, "1", "", "", "", false, ReportExport::None},
        {"PRAV REPORT", "KTV", false, false, "1", "", "", "", false, ReportExport::None},
        {"", "KTV", false, false, "1", "", "", "", false, ReportExport::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.site);
        companies::DateEntryChoices ch;
        ch.reportType = QString::fromLatin1(c.type);
        ch.site = QString::fromLatin1(c.site);
        ch.from = "06/01/2026";
        ch.to = "06/30/2026";
        ch.hospitalName = "HOSP";
        ch.hospitalAddress = "ADDR";
        ch.userName = "Demo User";
        ch.cutOff = c.cutOff;
        ch.department = c.department;
        // The kind is handed on as it stands: "0" and "2" come back as the third value of the PRAV
        // rows. The other types do not show it among their values.
        ch.pravKind = QString::fromLatin1(c.kind);
        const companies::CompanyReport r = companies::dateEntryReport(ch);
        EXPECT_EQ(r.file, QString::fromLatin1(c.file));
        // Here the values are compared even when no file is named: a type that ends in the
        // hand-back must not carry any text along.
        EXPECT_EQ(corepTexts(r.values).join('|'), QString::fromLatin1(c.values));
        EXPECT_EQ(r.caption, QString::fromLatin1(c.caption));
        // HMO LEDGER is the one row that asks for the viewer's group tree.
        EXPECT_EQ(r.groupTree, c.tree);
        EXPECT_EQ(r.exportKind, c.exportKind);
        // None of these reports closes the dialog, unlike the endorsements of the statement
        // dialog.
        EXPECT_FALSE(r.closesDialog);
    }
    companies::DateEntryChoices aging;
    aging.reportType = "TRANSMITTAL AGING";
    aging.cutOff = true;
    // The sixth value, index 5, is the cut-off. Its text "1" in the table would be the same for a
    // text value, so the type is checked on its own.
    EXPECT_EQ(companies::dateEntryReport(aging).values.at(5).type(), db::VarType::Integer);
}

// Checks the order and the clean-up of the eight values: the account " 1234 " loses its blanks,
// the company's name and address are upper-cased, and the signatory's name and title keep their
// case.
TEST(VonkFormat, EightValuesInTheirOwnOrderWithTheCompanyUpperCased)
{
    EXPECT_EQ(corepTexts(companies::vonkFormatValues(" 1234 ", "01/01/2026", "03/16/2026", "RIZAL ST", "Ana Cruz", "Head",
                                                     "Acme Corp", "Makati City")),
              (QStringList{"1234", "01/01/2026", "03/16/2026", "RIZAL ST", "Ana Cruz", "Head", "ACME CORP", "MAKATI CITY"}));
}

// A bucket spans thirty days and its first day belongs to it: 29 days is still bucket 1, 30 is
// bucket 2, and 119 is the last day of bucket 4. From 120 days on it is bucket 5 without an upper
// end. A date after the as-of date, -1 here, falls in bucket 0, which means none.
TEST(AgingBuckets, TheAgeInDaysFallsIntoItsBucket)
{
    const QDate asOf(2026, 6, 30);
    // Pairs of age in days and expected bucket, taken from both sides of each limit. The date is
    // built by going back that many days, so -1 gives 1 July against an as-of date of 30 June.
    const std::pair<int, int> cases[] = {{0, 1}, {29, 1}, {30, 2}, {59, 2}, {60, 3}, {89, 3}, {90, 4}, {119, 4}, {120, 5}, {4000, 5}, {-1, 0}};
    for (const auto& [days, bucket] : cases)
        EXPECT_EQ(db::agingBucket(asOf.addDays(-days), asOf), bucket) << days;
    // A null date has no age and lands in bucket 0 as well, rather than in the oldest bucket.
    EXPECT_EQ(db::agingBucket(QDate(), asOf), 0);
}

// ---- with the database ------------------------------------------------------------------------

class CompanyReportsTest : public patientstest::WindowTest {
protected:
    // Puts the program's shared state into a known form: the report folder, the hospital's name,
    // address and site, and the menu commands. A test that needs another site or date changes
    // HospitalInfo afterwards, before it loads a dialog.
    CompanyReportsTest()
    {
        ModVELK::ReportPath = QDir::toNativeSeparators(reporttest::sourceReportFiles() + QStringLiteral("/common"));
        ModVELK::HospitalInfo.Company = QStringLiteral("Korvane Medical Center");
        ModVELK::HospitalInfo.Address1 = QStringLiteral("12 RIZAL STREET");
        ModVELK::HospitalInfo.ClientName = QStringLiteral("DEMO");
        // The command table is shared by the whole process, so it is emptied before the company
        // commands are registered and again when the test ends. Otherwise commands of another test
        // could still be there.
        app::commands::clear();
        companies::registerCommands();
    }
    ~CompanyReportsTest() override
    {
        // The report that a test printed is held by ModVELK and not by the viewer, so it has to be
        // released here, or it would live on into the next test.
        ModVELK::ReleaseReport();
        app::commands::clear();
    }
    // Runs a setup statement straight on the test server. The code under test goes through the
    // user's own connection instead.
    void exec(const QString& sql) { db.server().execute(sql); }

    // One company of its own with admissions discharged at the given ages (days before the
    // as-of date) and the amounts they owe: a charge, and a payment of part of it.
    void corepAgingFixture()
    {
        // Amounts are entered as positive numbers for charges and payments alike; the sign stands
        // with the revenue code, 1 for ZZC and -1 for ZZP. A charge of 2000 with a payment of 500
        // thus leaves a balance of 1500.
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status) Values ('ZZ01', 'ZULU AGING CORP', 'CORP', 'A')");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('ZZC', 'TEST CHARGE', 'D', 1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('ZZP', 'TEST PAYMENT', 'C', -1)");
        struct Account {
            const char* id;
            // Days from the discharge to the as-of date. A negative age is a discharge after that
            // date: -5 gives 5 July 2026.
            int age;
            int charge, paid;
        };
        // One account for each bucket: 10, 45, 75, 100 and 200 days. The one of 100 days is paid
        // in full, so bucket 4 stays empty, and the one of -5 days is not yet discharged. What
        // remains owed is 1000, 1500, 300 and 4000. Several tests rely on these numbers.
        const Account accounts[] = {{"9900001", 10, 1000, 0}, {"9900002", 45, 2000, 500}, {"9900003", 75, 300, 0},
                                    {"9900004", 100, 400, 400}, {"9900005", 200, 5000, 1000}, {"9900006", -5, 700, 0}};
        const QDate asOf(2026, 6, 30);
        for (const Account& a : accounts) {
            // The same day serves as admission, discharge and posting date, so the age of the
            // account and the age of its lines cannot differ.
            const QString dcr = asOf.addDays(-a.age).toString("yyyy-MM-dd");
            exec(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                                "Values ('%1', '99001', '%2', '%2', 'ZZ01')").arg(QLatin1String(a.id), dcr));
            exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, AccountNum, TransDate) "
                                "Values ('I', '%1', '99001', 'ZZC', %2, 'D', 'ZZ01', '%3')").arg(QLatin1String(a.id)).arg(a.charge).arg(dcr));
            // An account that paid nothing gets no payment line at all, instead of one of zero.
            if (a.paid)
                exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, AccountNum, TransDate) "
                                    "Values ('I', '%1', '99001', 'ZZP', %2, 'C', 'ZZ01', '%3')").arg(QLatin1String(a.id)).arg(a.paid).arg(dcr));
        }
        // A payment posted after the as-of date does not count in that day's aging.
        exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, AccountNum, TransDate) "
             "Values ('I', '9900001', '99001', 'ZZP', 1000, 'C', 'ZZ01', '2026-07-02')");
    }
};

// Follows the recompute from the charge lines to the stored rows: old rows of the account
// replaced, each balance in the bucket of its age, a wrong date refused without loss, and a
// balance shared by two companies divided between them. The later steps build on the rows left by
// the earlier ones, so their order matters.
TEST_F(CompanyReportsTest, AgingRecomputeBucketsEachBalanceByTheAgeOfItsDischarge)
{
    corepAgingFixture();
    // An older row of the account goes; another account's rows stay.
    exec("Insert Into Billing..tbVelkRepAging (AccountNum, IDNum, Balance) Values ('ZZ01', 'OLD', 1)");
    // A row of a company that is not being recomputed. It has to survive the first call, and it is
    // gone again once ZZ02 itself is recomputed further down.
    exec("Insert Into Billing..tbVelkRepAging (AccountNum, IDNum, Balance) Values ('ZZ02', 'KEEP', 1)");
    // The as-of date is the second one, 30 June. The payment of 2 July therefore does not count
    // and 9900001 still owes its full 1000.
    companies::recomputeAging(*user.SQLCONNECTION(), "06/01/2026", "06/30/2026", "ZZ01");
    // The name asked for is only the beginning of the procedure's name. The list must hold this
    // one statement, blanks included, so a second call or another variant of the procedure would
    // fail here.
    EXPECT_EQ(sent("Billing..sp_BILLING_RepAgingRecompute"),
              QStringList{"Billing..sp_BILLING_RepAgingRecompute_ByAccount '06/01/2026','06/30/2026', 'ZZ01'"});
    const auto rows = db.server().execute(
        "Select IDNum, Balance, Bucket1, Bucket2, Bucket3, Bucket4, Bucket5 From Billing..tbVelkRepAging "
        "Where AccountNum = 'ZZ01' Order By IDNum").front();
    // Each row becomes one line: the admission, its balance and the five buckets. Going through a
    // double drops the decimals of the money columns, so 1500 reads "1500" however many zeros the
    // server returns.
    QStringList got;
    for (const auto& r : rows.rows()) {
        QStringList line{r[0].text()};
        for (int i = 1; i <= 6; ++i)
            line << QString::number(r[i].toDouble());
        got << line.join(' ');
    }
    // Settled (…04) and not yet discharged at the as-of date (…06) have no row.
    EXPECT_EQ(got, (QStringList{"9900001 1000 1000 0 0 0 0", "9900002 1500 0 1500 0 0 0", "9900003 300 0 0 300 0 0",
                                "9900005 4000 0 0 0 0 4000"}));
    // The row of ZZ02 shows that the recompute deletes by account and does not empty the table.
    EXPECT_EQ(db.scalar("Select count(*) From Billing..tbVelkRepAging Where AccountNum = 'ZZ02'").toInt(), 1);
    // The buckets add up to the balances the ledger shows at that day.
    EXPECT_EQ(db.scalar("Select sum(Bucket1 + Bucket2 + Bucket3 + Bucket4 + Bucket5) - sum(Balance) From Billing..tbVelkRepAging "
                        "Where AccountNum = 'ZZ01'").toDouble(), 0.0);
    // A wrong date is refused and the rows stay as they were.
    EXPECT_THROW(companies::recomputeAging(*user.SQLCONNECTION(), "06/01/2026", "13/45/2026", "ZZ01"), db::Error);
    // The four rows are the admissions 9900001, 9900002, 9900003 and 9900005 from the first call.
    // If the old rows were deleted before the date was found to be wrong, the count would be 0.
    EXPECT_EQ(db.scalar("Select count(*) From Billing..tbVelkRepAging Where AccountNum = 'ZZ01'").toInt(), 4);

    // Split among companies: the other company is owed its stored share, the primary the rest.
    exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status) Values ('ZZ02', 'ZULU SECOND CORP', 'CORP', 'A')");
    // The second company's share of 9900005 is hospital bill plus professional fee, 1000 + 500 =
    // 1500. Of the 4000 owed, 2500 is left for the primary company ZZ01.
    exec("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, HospBill1, ProfFee1) "
         "Values ('9900005', 'ZZ01', 'ZZ02', 1000, 500)");
    // Each call rewrites the rows of one company, so both have to run before the two shares can be
    // compared.
    companies::recomputeAging(*user.SQLCONNECTION(), "06/01/2026", "06/30/2026", "ZZ01");
    companies::recomputeAging(*user.SQLCONNECTION(), "06/01/2026", "06/30/2026", "ZZ02");
    // Both shares keep the age of the admission, 200 days, and so stand in bucket 5.
    EXPECT_EQ(db.scalar("Select Bucket5 From Billing..tbVelkRepAging Where AccountNum = 'ZZ01' And IDNum = '9900005'").toDouble(), 2500.0);
    const auto second = db.server().execute("Select IDNum, Company, Bucket5 From Billing..tbVelkRepAging Where AccountNum = 'ZZ02'").front();
    // Exactly one row: the share is there and the KEEP row of the earlier step has been replaced.
    ASSERT_EQ(second.rows().size(), 1u);
    EXPECT_EQ(second.rows()[0][0].text(), "9900005");
    EXPECT_EQ(second.rows()[0][1].text(), "ZULU SECOND CORP");
    EXPECT_EQ(second.rows()[0][2].toDouble(), 1500.0);
}

// Takes the whole way a clerk does: menu command, dialog, OK, viewer. Both window callbacks are
// set before the command runs, because the windows are modal and the command does not return until
// they are done.
TEST_F(CompanyReportsTest, AgingByCompanyFromTheMenuRecomputesAndShowsTheBuckets)
{
    corepAgingFixture();
    // Sets today to the fixture's as-of date. The dialog starts with it in both date boxes, as the
    // statement checked at the end shows, so the test need not enter any date.
    ModVELK::HospitalInfo.CurDate = "06/30/2026";
    QString caption, text;
    desktop.windows.whileModal(QStringLiteral("frmStatementOfAccounts"), [&](QWidget& w) {
        auto& f = static_cast<frmStatementOfAccounts&>(w);
        // An aging has no cut-off choice; the box belongs to the statement types.
        EXPECT_TRUE(f.control<QCheckBox>("chkCutOff")->isHidden());
        f.control<QLineEdit>("txtAccount", 0)->setText("ZZ01");
        // Setting the text from code does not leave the box, so the check that looks up the
        // company's name is called by hand. The viewer's caption below depends on that name.
        EXPECT_TRUE(f.txtAccount_Validate());
        f.optOptions_Click(0);
        // It stays open for another report.
        EXPECT_TRUE(f.isVisible() || f.isLoaded());
        // Index 0 prints and index 1 closes. Without this second click the dialog would remain
        // open and the menu command would not come back.
        f.optOptions_Click(1);
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        caption = v.windowTitle();
        // The text is copied while the viewer is open and compared after the command has returned.
        text = reporttest::allText(*v.preview()->document());
    });
    app::commands::run(QStringLiteral("mnuAgingbyCompany"));
    EXPECT_EQ(caption, "Aging by CompanyZULU AGING CORP");
    // The fixture's six admissions less the settled one and the one not yet discharged.
    EXPECT_TRUE(text.contains("4 admissions")) << text.toStdString();
    // The sum of the four balances: 1000 + 1500 + 300 + 4000 = 6800.
    EXPECT_TRUE(text.contains("6,800.00")) << text.toStdString();
    EXPECT_EQ(sent("Billing..sp_BILLING_RepAgingRecompute"),
              QStringList{"Billing..sp_BILLING_RepAgingRecompute_ByAccount '06/30/2026','06/30/2026', 'ZZ01'"});
    // Printing sets a waiting pointer for the time it takes; by the end of the command it must be
    // the normal one again.
    EXPECT_EQ(desktop.pointer.current(), ui::Pointer::Default);
}

// Loads the dialog once for each pair of site and report type and compares which boxes are shown,
// which are ticked and what title appears. After that the same form is used to check how its boxes
// act on each other.
TEST_F(CompanyReportsTest, StatementDialogLoadsBySiteAndType)
{
    struct Case {
        const char* site;
        const char* type;
        // The "shown" columns and the "ticked" column are separate because a hidden box may still
        // be ticked, and the report is chosen by the ticks.
        bool talvere, rwz, sd, cutOffShown, cutOffTicked, frame3;
        const char* title;
    };
    const Case cases[] = {
        {"DEMO", "I", false, false, false, true, true, false, "Statement of Accounts"},
        {"KTV", "A", true, false, false, true, true, false, "Statement of Accounts"},
        {"FURAQ", "O", false, false, false, true, true, false, "Statement of Accounts"},
        // RWZ ticks its format and unticks the cut-off; the statement types tick it again.
        {"RWZ", "I", false, true, true, true, true, false, "Statement of Accounts"},
        {"RWZ", "C", false, true, true, false, false, false, "Statement of Accounts"},
        {"RWZ", "Endorsement", false, false, false, false, false, true, "Endorsement"},
        {"DEMO", "endorsement detailed", false, false, false, false, false, true, "endorsement detailed"},
        {"DEMO", "Endorsement IN PATIENT", false, false, false, false, false, false, "Statement of Accounts"},
        // Exactly "I": a lower-case type leaves the cut-off hidden.
        {"DEMO", "i", false, false, false, false, false, false, "Statement of Accounts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.type);
        // Site and report type are read while the form loads, so both have to be set before
        // load().
        ModVELK::HospitalInfo.ClientName = QString::fromLatin1(c.site);
        auto& f = ui::form<frmStatementOfAccounts>();
        f.ReportType = QString::fromLatin1(c.type);
        f.load();
        // isHidden is asked rather than isVisible, since the form is loaded but not shown: in Qt a
        // child of a window that is not shown counts as not visible, whatever its own setting.
        EXPECT_EQ(!f.control<QCheckBox>("chkTalvere")->isHidden(), c.talvere);
        EXPECT_EQ(!f.control<QCheckBox>("chkRWZFormat")->isHidden(), c.rwz);
        // The tick depends on the site alone. For RWZ with an endorsement the box is hidden and
        // yet ticked.
        EXPECT_EQ(f.control<QCheckBox>("chkRWZFormat")->isChecked(), QByteArray(c.site) == "RWZ");
        EXPECT_EQ(!f.control<QCheckBox>("chkSDSummary")->isHidden(), c.sd);
        EXPECT_EQ(!f.control<QCheckBox>("chkCutOff")->isHidden(), c.cutOffShown);
        EXPECT_EQ(f.control<QCheckBox>("chkCutOff")->isChecked(), c.cutOffTicked);
        EXPECT_EQ(!f.control<QGroupBox>("Frame3")->isHidden(), c.frame3);
        EXPECT_EQ(f.findChildren<QLabel*>().size() > 0, true);
        // The beginning date cannot be set later than 16 March 2026, the same day that the Vonk
        // test below finds in both its dates.
        EXPECT_TRUE(f.control<QDateEdit>("dtpBeginningDate")->maximumDate() == QDate(2026, 3, 16));
        bool titled = false;
        // The title is looked for among all labels, so the test does not depend on the name of the
        // one that carries it. An endorsement title keeps the case of the type as it was given.
        for (QLabel* l : f.findChildren<QLabel*>())
            titled = titled || l->text() == QString::fromLatin1(c.title);
        EXPECT_TRUE(titled);
        // The Talvere details box follows the Talvere box; the cut-off and summary exclude each other.
        f.control<QCheckBox>("chkTalvere")->setChecked(true);
        // The details box is hidden until the Talvere box is ticked, and this holds at the other
        // sites too, since the tick is set here directly.
        EXPECT_FALSE(f.control<QCheckBox>("chkTalvereDetails")->isHidden());
        f.control<QCheckBox>("chkSDSummary")->setChecked(true);
        // For the rows that started with the cut-off ticked this is a real change; for the others
        // it confirms that it stays off.
        EXPECT_FALSE(f.control<QCheckBox>("chkCutOff")->isChecked());
        f.unload();
        // ui::form hands out the existing form again, so without discarding it the next row would
        // start with the boxes and ticks of this one.
        ui::discardForms();
    }
}

// A keyboard clerk goes on with Tab from the company code and the signatory (left empty) to the
// dates, the cut-off box and OK, as the dialog reads, never back to the code box.
TEST_F(CompanyReportsTest, TabGoesOnFromTheStatementsCodeToItsDatesAndOK)
{
    // The company has to exist, because Tab leaves the code box and its check runs. An unknown
    // code would bring up a message and hold the focus there.
    exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status) Values ('ZZ01', 'ZULU AGING CORP', 'CORP', 'A')");
    auto& f = ui::form<frmStatementOfAccounts>();
    f.ReportType = "A";
    f.load();
    // Focus needs a window that is shown and active; a form that is only loaded would leave
    // focusWidget() empty.
    showActive(f);
    auto* account = f.control<QLineEdit>("txtAccount", 0);
    // Stops the test at once if the walk does not begin in the code box, as each later step would
    // then be off by one.
    ASSERT_EQ(QApplication::focusWidget(), account);
    account->setText("ZZ01");
    // The stops expected after the code box, one for each Tab. The suffix _0 is the index of a
    // control in its group: txtCollector_0 is the signatory's code, optOptions_0 the OK button.
    const QStringList want{"txtCollector_0", "dtpBeginningDate", "dtpEndingDate", "chkCutOff", "optOptions_0"};
    QStringList walked;
    for (int i = 0; i < want.size(); ++i) {
        // The key goes to whatever has the focus now, not to a fixed control, so a refused box
        // that takes the focus back shows up as a repeated name in the walk.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* at = QApplication::focusWidget();
        while (at && at->objectName().isEmpty())
            at = at->parentWidget(); // a date picker's own line edit
        walked << (at ? at->objectName() : QStringLiteral("<none>"));
    }
    EXPECT_EQ(walked.join(u' ').toStdString(), want.join(u' ').toStdString());
    // Leaving the signatory empty is allowed and must not raise a message on the way.
    EXPECT_TRUE(desktop.boxes.shown.empty()) << desktop.boxes.texts().join(u'|').toStdString();
    f.unload();
}

// Checks the three code boxes by calling their checks directly. They differ: an unknown company
// empties both boxes with a message, an unknown signatory empties them in silence, and an unknown
// user gets a critical message and the focus back.
TEST_F(CompanyReportsTest, UnknownCodesAreRefusedWithTheirMessageAndTheFocusBack)
{
    auto& f = ui::form<frmStatementOfAccounts>();
    f.ReportType = "Endorsement";
    f.load();
    showActive(f);
    // An unknown company code: the message, both boxes emptied.
    auto* account = f.control<QLineEdit>("txtAccount", 0);
    // Both boxes start filled, since an empty name box after the check would otherwise prove
    // nothing.
    f.control<QLineEdit>("txtAccount", 1)->setText("OLD NAME");
    account->setText("NOSUCHCOMPANYZZ");
    const bool accepted = f.txtAccount_Validate();
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(account->text().isEmpty());
    EXPECT_TRUE(f.control<QLineEdit>("txtAccount", 1)->text().isEmpty());
    EXPECT_EQ(desktop.boxes.shown.back().text, "Account Code does not exist...");
    // A numeric code is taken unchecked and keeps the name box.
    f.control<QLineEdit>("txtAccount", 1)->setText("KEPT");
    account->setText(" 1234 ");
    // The blanks around the number do not keep it from counting as numeric. The name box is left
    // as it was because no company is looked up.
    EXPECT_TRUE(f.txtAccount_Validate());
    EXPECT_EQ(f.control<QLineEdit>("txtAccount", 1)->text(), "KEPT");
    // An unknown signatory empties the boxes and the title, without a message.
    const size_t boxes = desktop.boxes.shown.size();
    // The title is a member of the form and not a box, so it could survive a refused code and be
    // printed under another name. It has to be emptied together with the boxes.
    f.SignatoryTitle = "OLD TITLE";
    f.control<QLineEdit>("txtCollector", 0)->setText("ZZNOBODY");
    EXPECT_FALSE(f.txtCollector_Validate());
    EXPECT_TRUE(f.SignatoryTitle.isEmpty());
    EXPECT_TRUE(f.control<QLineEdit>("txtCollector", 1)->text().isEmpty());
    // The count taken before the check is unchanged, so no message was shown.
    EXPECT_EQ(desktop.boxes.shown.size(), boxes);
    // A user code the function does not know (its NULL) is refused like no row.
    f.control<QRadioButton>("optUserOption", 1)->setChecked(true);
    auto* userCode = f.control<QLineEdit>("txtUserID", 0);
    // The code box can be used once option 1 is chosen; the endorsement test below finds it
    // disabled when the dialog opens.
    EXPECT_TRUE(userCode->isEnabled());
    userCode->setText("ZZUNKNOWN");
    EXPECT_FALSE(f.txtUserID_Validate());
    EXPECT_EQ(desktop.boxes.shown.back().text, "Invalid User Code entered.");
    EXPECT_EQ(desktop.boxes.shown.back().icon, ui::Icon::Critical);
    // The refusal puts the focus back, so the clerk can type over the wrong code at once.
    EXPECT_EQ(QApplication::focusWidget(), userCode);
    // The list holds every statement that begins this way and the last is the one just sent. The
    // blanks inside are part of the expected text.
    EXPECT_EQ(sent("Select Billing.dbo.fncGetUserName").back(), "Select Billing.dbo.fncGetUserName( 'ZZUNKNOWN') as UserName ");
    userCode->setText("DEMO");
    EXPECT_TRUE(f.txtUserID_Validate());
    // A known code fills the name box, which shows that the refusal above came from the code and
    // not from the lookup.
    EXPECT_FALSE(f.control<QLineEdit>("txtUserID", 1)->text().isEmpty());
}

// printCompanyReport receives a function that builds the report, not a finished report, so an
// error raised while the data is gathered is caught in the same place as one raised while
// printing. Both must return false, show a message and restore the pointer.
TEST_F(CompanyReportsTest, AReportErrorIsShownAndThePointerRestored)
{
    auto& f = ui::form<frmStatementOfAccounts>();
    f.load();
    const bool ok = companies::printCompanyReport([]() -> companies::CompanyReport {
        throw db::Error(QStringLiteral("The server is gone."));
    }, &f);
    EXPECT_FALSE(ok);
    // The fixed sentence comes first, then a blank line and the server's own text.
    EXPECT_EQ(desktop.boxes.shown.back().text, "The report could not be prepared.\n\nThe server is gone.");
    // The pointer is asked for the dialog that was passed as the owner, because that window is the
    // one that has to be usable again.
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
    // A missing report file: the same.
    EXPECT_FALSE(companies::printCompanyReport([] {
        companies::CompanyReport r;
        // The name is not found below ReportPath, so the failure comes from loading the file and
        // no longer from the builder.
        r.file = "NoSuchCompanyReport.rpt";
        return r;
    }, &f));
    EXPECT_TRUE(desktop.boxes.shown.back().text.contains("does not exist")) << desktop.boxes.shown.back().text.toStdString();
    EXPECT_EQ(desktop.pointer.current(&f), ui::Pointer::Default);
}

// The dialog's starting range depends on FormType and on today's date, so the clock is set for
// each row before the form is loaded.
TEST_F(CompanyReportsTest, FormTypeSetsTheRangeByTheClock)
{
    struct Case {
        QDate today;
        int formType;
        const char* from;
        const char* to;
    };
    // Type 3 is the half-year that holds today, up to its last day: 1 July gives 07/01 to 12/31.
    // Type 2 goes back seven days, from 3 March to 24 February, across the end of the month. Type
    // 4 runs from the first of the month to today, and types 1 and 6 are today alone.
    const Case cases[] = {
        {QDate(2026, 6, 30), 3, "01/01/2026", "06/30/2026"}, {QDate(2026, 7, 1), 3, "07/01/2026", "12/31/2026"},
        {QDate(2026, 3, 3), 2, "02/24/2026", "03/03/2026"},  {QDate(2026, 3, 17), 4, "03/01/2026", "03/17/2026"},
        {QDate(2026, 3, 17), 1, "03/17/2026", "03/17/2026"}, {QDate(2026, 3, 17), 6, "03/17/2026", "03/17/2026"},
    };
    for (const Case& c : cases) {
        desktop.clock.set(QDateTime(c.today, QTime(10, 0)));
        auto& f = ui::form<companies::frmReportDateEntry>();
        f.FormType = c.formType;
        f.load();
        EXPECT_EQ(f.control<QDateEdit>("dtStartDate")->date().toString("MM/dd/yyyy"), c.from) << c.formType;
        EXPECT_EQ(f.control<QDateEdit>("dtEndDate")->date().toString("MM/dd/yyyy"), c.to) << c.formType;
        f.unload();
        // A new form is needed for each row, since the shared one would keep the dates of the row
        // before.
        ui::discardForms();
    }
}

// When the report type is empty or not known exactly, OK prints nothing: the dialog writes its two
// dates into StartDate and EndDate and sets HandedBack for the caller to read. Closing without OK
// sets CloseForm and leaves the dates empty.
TEST_F(CompanyReportsTest, TheHandBackWritesBothDatesForNoOrAnUnknownType)
{
    desktop.clock.set(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
    for (const char* type : {"", "hmo ledger"}) {
        auto& f = ui::form<companies::frmReportDateEntry>();
        // Type 4 on 20 May gives 05/01 to 05/20, which are the two dates expected back.
        f.FormType = 4;
        f.ReportType = QString::fromLatin1(type);
        // An old value from the caller, which the hand-back must overwrite.
        f.StartDate = "01/01/2000";
        f.load();
        EXPECT_TRUE(f.control<QCheckBox>("chkDepartment")->isHidden());
        f.cmdOptions_Click(0);
        // The members are read after the click and before discardForms, as the form and its
        // results are gone after that.
        EXPECT_TRUE(f.HandedBack) << type;
        EXPECT_EQ(f.StartDate, "05/01/2026");
        EXPECT_EQ(f.EndDate, "05/20/2026");
        EXPECT_FALSE(f.CloseForm);
        ui::discardForms();
    }
    auto& f = ui::form<companies::frmReportDateEntry>();
    f.FormType = 1;
    f.ReportType = "PRAV Report";
    f.load();
    // The department box belongs to the PRAV report and was hidden for the two types above.
    EXPECT_FALSE(f.control<QCheckBox>("chkDepartment")->isHidden());
    f.cmdOptions_Click(1);
    EXPECT_TRUE(f.CloseForm);
    EXPECT_FALSE(f.HandedBack);
    // The date boxes held a range by now, but without OK it must not reach the caller.
    EXPECT_TRUE(f.StartDate.isEmpty());
}

// Checks that a box ticked in the dialog reaches the printed report as a parameter, going through
// the menu, the dialog and the viewer.
TEST_F(CompanyReportsTest, TransmittalAgingFromTheMenuPrintsWithItsCutOff)
{
    QStringList values;
    QString caption;
    desktop.windows.whileModal(QStringLiteral("frmReportDateEntry"), [&](QWidget& w) {
        auto& f = static_cast<companies::frmReportDateEntry&>(w);
        EXPECT_FALSE(f.control<QCheckBox>("chkCutOff")->isHidden());
        f.control<QCheckBox>("chkCutOff")->setChecked(true);
        f.cmdOptions_Click(0);
        f.cmdOptions_Click(1);
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        caption = w.windowTitle();
        // The parameters are read while the viewer is open. A failed ASSERT leaves just this
        // callback and not the test; the list then stays empty and the size check after the
        // command stops the test before values[5] is read.
        ASSERT_TRUE(ModVELK::CurrentReport());
        values = corepValues(*ModVELK::CurrentReport());
    });
    app::commands::run(QStringLiteral("mnuAgingTransmittal"));
    EXPECT_EQ(caption, "Aging - Transmitted Accounts (Summary)");
    ASSERT_EQ(values.size(), 6);
    // Index 5 is the cut-off, 1 because the box was ticked. Unticked it would be 0, as in the
    // table of report types.
    EXPECT_EQ(values[5], "1");
    EXPECT_EQ(values[4], user.employeename());
}

TEST_F(CompanyReportsTest, VonkStatementWithoutAnAccountSendsItEmpty)
{
    QString caption;
    desktop.windows.whileModal(QStringLiteral("frmStatementOfAccountsVonkFormat"), [&](QWidget& w) {
        auto& f = static_cast<frmStatementOfAccountsVonkFormat&>(w);
        // The account choice and its code box are both disabled when the dialog opens, so a clerk
        // who just presses OK gets exactly this case.
        EXPECT_FALSE(f.control<QRadioButton>("optOption", 0)->isEnabled());
        EXPECT_FALSE(f.control<QLineEdit>("txtAccount", 0)->isEnabled());
        f.optOptions_Click(0);
        f.optOptions_Click(1);
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        caption = w.windowTitle();
        ASSERT_TRUE(ModVELK::CurrentReport());
        EXPECT_EQ(corepValues(*ModVELK::CurrentReport()),
                  (QStringList{"", "03/16/2026", "03/16/2026", "12 RIZAL STREET", "", "", "", ""}));
    });
    app::commands::run(QStringLiteral("mnuSOAVonkFormat"));
    EXPECT_EQ(caption, "Statement of Account(Vonk Format)");
    // The company's name is asked for once even though the code is empty.
    EXPECT_EQ(sent("Billing..sp_VELK_GetAccountName"), QStringList{"Billing..sp_VELK_GetAccountName ''"});
}

// ---- the company file ---------------------------------------------------------------------------

class CompanyFileTest : public CompanyReportsTest {
protected:
    // Replaces the whole company table, so row numbers and counts are known. Sorted by name the
    // file reads ABLE SHIPPING, ACME HMO, sixteen MIDDLE rows, YELLOW CAB and ZETA FOODS: twenty
    // rows. The tests below count on this order.
    CompanyFileTest()
    {
        // A file of its own: names by letter, codes that are prefixes of each other, and enough
        // rows to page through.
        exec("Delete From Build_File..tbCoCompany");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status, CreditLimit, CompanyDiscount, ContactPerson) "
             "Values ('A', 'ZETA FOODS', 'CORP', 'a ', NULL, NULL, 'JOSE')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status, CreditLimit) Values ('AB', 'YELLOW CAB', 'CORP', 'I', 25000)");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status) Values ('ABC', 'ACME HMO', 'HMO', 'A')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status) Values ('B01', 'ABLE SHIPPING', 'CORP', 'A')");
        // Codes M01 to M16 with the names MIDDLE B to MIDDLE Q, the number padded to two digits.
        // They fill rows 3 to 18.
        for (int i = 1; i <= 16; ++i)
            exec(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Status) Values ('M%1', 'MIDDLE %2', 'A')")
                     .arg(i, 2, 10, QLatin1Char('0')).arg(QChar('A' + i)));
    }
    // Loads the form and calls Activate by hand, because the window is never shown by these tests
    // and the first row is expected to be chosen once both have run.
    frmCompanyBF& opened()
    {
        auto& f = ui::form<frmCompanyBF>();
        f.load();
        f.Activate();
        return f;
    }
    // currentRow() counts from 1 and the grid from 0; column 1 holds the company's name.
    static QString rowName(frmCompanyBF& f) { return f.control<QTableWidget>("Grid1")->item(f.currentRow() - 1, 1)->text(); }
    // Types a text key by key as the window would receive it. The handler sees the box before the
    // character is in it and may change the key or set it to 0; only then is the character
    // inserted. Returns the last key as the handler left it, 0 for a refused one.
    static int type(frmCompanyBF& f, const QString& text)
    {
        auto* box = f.control<QLineEdit>("txtSearch");
        int last = 0;
        for (QChar ch : text) {
            int k = ch.unicode();
            f.txtSearch_KeyPress(k);
            // A refused key and a backspace, code 8, put nothing into the box.
            if (k != 0 && k != 8)
                box->insert(QString(QChar(k)));
            last = k;
        }
        return last;
    }
};

TEST_F(CompanyFileTest, OpeningShowsRowOneWithItsRecordAndTheCounter)
{
    auto& f = opened();
    EXPECT_EQ(f.rowCount(), 20);
    EXPECT_EQ(f.currentRow(), 1);
    EXPECT_EQ(rowName(f), "ABLE SHIPPING");
    // Row 1 is the first by name and not by code: B01 comes before A, whose name is ZETA FOODS.
    EXPECT_EQ(f.fieldText("txtAccountNum"), "B01");
    EXPECT_EQ(f.control<QLabel>("lblRecordNum")->text(), "[1]  out of  [20]");
    EXPECT_EQ(f.control<QLabel>("lblMode")->text(), "( VIEW )");
    // Opening takes two calls: kind '1' with an empty text for the list, then kind '2' with the
    // code of row 1 for its full record. A third call would mean that a row was read twice.
    EXPECT_EQ(sent("build_file..sp_bui_search_company"),
              (QStringList{"build_file..sp_bui_search_company '','1'", "build_file..sp_bui_search_company 'B01','2'"}));
}

// Runs the same letters through both ways of searching: by name the beginning is enough, by code
// the whole code has to match.
TEST_F(CompanyFileTest, TypingFindsByNameOrExactCode)
{
    auto& f = opened();
    // By name: A, then AB.
    type(f, "a");
    EXPECT_EQ(rowName(f), "ABLE SHIPPING");
    f.control<QLineEdit>("txtSearch")->setText("A");
    // With A in the box the key C makes the search AC, so the row moves from ABLE SHIPPING to ACME
    // HMO. The key is a variable because the handler may change it.
    int k = 'C';
    f.txtSearch_KeyPress(k);
    EXPECT_EQ(rowName(f), "ACME HMO");
    // By code: only an exact code, A then AB.
    f.control<QLineEdit>("txtSearch")->clear();
    f.control<QCheckBox>("ChkCode")->setChecked(true);
    type(f, "A");
    // A is also the beginning of AB and ABC, but the exact code wins: the record is that of A,
    // which stands last in the list by name.
    EXPECT_EQ(f.fieldText("txtAccountNum"), "A");
    EXPECT_EQ(f.fieldText("txtCompany"), "ZETA FOODS");
    type(f, "B");
    EXPECT_EQ(f.fieldText("txtAccountNum"), "AB");
    // A lower-case "a " status is active; a null credit limit and discount show empty.
    f.control<QLineEdit>("txtSearch")->clear();
    // Goes back to company A, whose row has the status "a " and neither credit limit nor discount.
    type(f, "A");
    EXPECT_TRUE(f.control<QCheckBox>("chkActive")->isChecked());
    EXPECT_EQ(f.fieldText("txtCreditLimit"), "");
    EXPECT_EQ(f.fieldText("txtDiscount"), "");
    type(f, "B");
    EXPECT_FALSE(f.control<QCheckBox>("chkActive")->isChecked());
    EXPECT_EQ(f.fieldText("txtCreditLimit"), "25000");
}

TEST_F(CompanyFileTest, SearchKeysFilterAndBackspaceGoesHome)
{
    auto& f = opened();
    auto* box = f.control<QLineEdit>("txtSearch");
    struct Case {
        const char* box;
        int key;
        int kept;
    };
    // Each row gives the text in the box, the key and what is left of the key. A comma is refused
    // at the start, after blanks alone and when there is one already; a blank is refused at the
    // start; an asterisk is refused. A small letter is turned into a capital.
    const Case cases[] = {
        {"", ',', 0}, {"", ' ', 0}, {"  ", ',', 0}, {"AB", ',', ','}, {"A,B", ',', 0}, {"A", '*', 0}, {"A", 'q', 'Q'}, {"A", '/', '/'},
    };
    for (const Case& c : cases) {
        box->setText(QString::fromLatin1(c.box));
        int k = c.key;
        f.txtSearch_KeyPress(k);
        EXPECT_EQ(k, c.kept) << c.box << " " << char(c.key);
    }
    // Backspace with fewer than two characters goes to row 1.
    box->setText("M");
    f.control<QCheckBox>("ChkCode")->setChecked(false);
    type(f, "I");
    // MI finds the first MIDDLE row, so the list has left row 1 and the step back below can be
    // seen.
    EXPECT_GT(f.currentRow(), 1);
    // Put back to a single character, since with two or more the backspace is an ordinary
    // correction.
    box->setText("M");
    int bs = 8;
    f.txtSearch_KeyPress(bs);
    EXPECT_EQ(f.currentRow(), 1);
}

TEST_F(CompanyFileTest, ArrowAndPageKeysMoveByTheirRules)
{
    auto& f = opened();
    auto* grid = f.control<QTableWidget>("Grid1");
    struct Case {
        int from, key, to;
    };
    // A page is eleven rows: 14 goes up to 3 and 8 goes down to 19. From 13 the expected row is 1,
    // not 2, so the last page up ends at the top. The arrows move one row and stop at rows 1 and
    // 20.
    const Case cases[] = {
        {13, Qt::Key_PageUp, 1}, {14, Qt::Key_PageUp, 3}, {2, Qt::Key_Up, 1}, {1, Qt::Key_Up, 1}, {5, Qt::Key_Up, 4},
        {20, Qt::Key_Down, 20}, {3, Qt::Key_Down, 4}, {8, Qt::Key_PageDown, 19}, {9, Qt::Key_PageDown, 20}, {1, Qt::Key_PageDown, 12},
    };
    for (const Case& c : cases) {
        // The grid counts rows from 0, while the table of cases and currentRow() count from 1.
        grid->setCurrentCell(c.from - 1, 1);
        f.txtSearch_KeyDown(c.key);
        EXPECT_EQ(f.currentRow(), c.to) << c.from << " " << c.key;
        // The counter has to follow each move, including those where the row stays the same.
        EXPECT_EQ(f.control<QLabel>("lblRecordNum")->text(), QStringLiteral("[%1]  out of  [20]").arg(c.to));
    }
    // Home and End in the list; a letter finds the first name with that initial.
    f.Grid1_KeyDown(Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(f.currentRow(), 20);
    f.Grid1_KeyDown(Qt::Key_Home, Qt::NoModifier);
    EXPECT_EQ(f.currentRow(), 1);
    f.Grid1_KeyDown(Qt::Key_Y, Qt::NoModifier);
    EXPECT_EQ(rowName(f), "YELLOW CAB");
    f.Grid1_KeyDown(Qt::Key_Z, Qt::ShiftModifier);
    // With Shift held the letter does not search, so the row stays although ZETA FOODS begins with
    // Z.
    EXPECT_EQ(rowName(f), "YELLOW CAB");
    // Cancel resets once: the search box and record emptied but for the kept fields.
    f.control<QLineEdit>("txtSearch")->setText("XX");
    f.cmdCancel_Click();
    EXPECT_TRUE(f.control<QLineEdit>("txtSearch")->text().isEmpty());
    EXPECT_EQ(f.currentRow(), 1);
    // Once it has reset the record the button switches itself off, so there is nothing left to
    // cancel.
    EXPECT_FALSE(f.control<QPushButton>("cmdCancel")->isEnabled());
    EXPECT_EQ(f.control<QLabel>("lblMode")->text(), "( VIEW)");
}

// The next number follows the highest numeric code and ignores codes with letters. With none it
// starts at 1; with "0041" it is 42, the leading zeros not counting.
TEST_F(CompanyFileTest, AnEmptyFileSaysSoAndTheNextIdFollowsTheCodes)
{
    EXPECT_EQ(companies::nextCompanyId(*user.SQLCONNECTION()), 1);
    exec("Insert Into Build_File..tbCoCompany (AccountNum, Company) Values ('0041', 'NUMBERED')");
    EXPECT_EQ(companies::nextCompanyId(*user.SQLCONNECTION()), 42);
    // The table must be empty before the form is opened, because the message comes from loading
    // the list.
    exec("Delete From Build_File..tbCoCompany");
    auto& f = opened();
    EXPECT_EQ(f.rowCount(), 0);
    EXPECT_EQ(desktop.boxes.shown.back().text, "The company build file has no records.");
    EXPECT_EQ(desktop.boxes.shown.back().title, "Notification");
}

// The list shows the latest month with one row for each company, sorted by name, so ZU THREE
// stands before ZU TWO. The ending balance is the sum of the three amounts, and a missing amount
// makes it empty instead of counting as 0.
TEST_F(CompanyReportsTest, UploadRowsAddTheThreeAmountsOrShowNoEndingBalance)
{
    exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('ZU1', 'ZU ONE', 'CORP')");
    exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('ZU2', 'ZU TWO', 'HMO')");
    exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('ZU3', 'ZU THREE', 'HMO')");
    // An older month is not shown.
    exec("Insert Into Billing..tbVelkCreditAndCollectionReportForGNW Values ('ZU1', '2026-04-01', 1, 1, 1)");
    // 1,000,000 + 2,500.50 + 300 = 1,002,800.50. Had the April row been added in, the balance
    // would be 3 higher.
    exec("Insert Into Billing..tbVelkCreditAndCollectionReportForGNW Values ('ZU1', '2026-05-01', 1000000, 2500.5, 300)");
    exec("Insert Into Billing..tbVelkCreditAndCollectionReportForGNW Values ('ZU2', '2026-05-01', 500, 100, -250)");
    // The missing second amount leaves both its own column and the ending balance blank; the other
    // two amounts are still shown.
    exec("Insert Into Billing..tbVelkCreditAndCollectionReportForGNW Values ('ZU3', '2026-05-01', 500, NULL, 10)");
    ui::form<frmUploadCCReport>().load();
    auto* list = ui::form<frmUploadCCReport>().control<QTreeWidget>("lvwMain");
    // Four rows were inserted, and the one of April must not appear. It is an ASSERT because the
    // rows are read by index below.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The seven columns of a row: name, code, class, the three amounts and the ending balance.
    auto row = [&](int i) {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << list->topLevelItem(i)->text(c);
        return out;
    };
    EXPECT_EQ(row(0), (QStringList{"ZU ONE", "ZU1", "CORP", "1,000,000.00", "2,500.50", "300.00", "1,002,800.50"}));
    EXPECT_EQ(row(1), (QStringList{"ZU THREE", "ZU3", "HMO", "500.00", "", "10.00", ""}));
    EXPECT_EQ(row(2), (QStringList{"ZU TWO", "ZU2", "HMO", "500.00", "100.00", "-250.00", "350.00"}));
    ui::form<frmUploadCCReport>().cmdGetData_Click();
    // Asking for the data shows the loading notice and leaves the rows in place.
    EXPECT_TRUE(ui::form<frmUploadCCReport>().isLoadingShown());
    EXPECT_EQ(list->topLevelItemCount(), 3);
}

// Compares the printed statement with the ledger. It first checks that shared accounts add up,
// then picks a company from the demo data by a query, so no code or amount is written down here,
// and finally prints its statement through the menu.
TEST_F(CompanyReportsTest, InPatientStatementOfAnHmoShowsTheBalancesItsLedgersShow)
{
    // A split account's shares add up to its ledger's balance, whichever companies hold them.
    EXPECT_EQ(db.scalar("Select count(*) From Billing..tbVelkMultipleCompanyMaster M "
                        "Where abs((Select isnull(sum(L.SignedAmount), 0) From Billing..vwVelkCompanyStatementLines L Where L.IDNum = M.IDNum) "
                        "        - (Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S Where S.IDNum = M.IDNum)) > 0.001").toInt(), 0);
    // The HMO with the most in-patient accounts that owe something today, none of them split.
    const QString splitAccounts = "(Select M.IDNum From Billing..tbVelkMultipleCompanyMaster M)";
    // Companies with a split account are left out, whether they are the admission's own company or
    // one of the five sharers: they owe just a part of the ledger's balance, so the simple sum
    // below would not match. Admissions whose number begins with P are not counted as in-patients.
    const auto owing = db.server().execute(
        "Select V.AccountNum, count(*) From Billing..tbVelkMaster V "
        "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum And C.Class = 'HMO' "
        "Where V.IDNum Not Like 'P%' And (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum) <> 0 "
        "And V.AccountNum Not In (Select W.AccountNum From Billing..tbVelkMaster W Where W.IDNum In " + splitAccounts + ") "
        "And V.AccountNum Not In (Select isnull(Account1, '') From Billing..tbVelkMultipleCompanyMaster Union Select isnull(Account2, '') "
        "From Billing..tbVelkMultipleCompanyMaster Union Select isnull(Account3, '') From Billing..tbVelkMultipleCompanyMaster "
        "Union Select isnull(Account4, '') From Billing..tbVelkMultipleCompanyMaster Union Select isnull(Account5, '') "
        "From Billing..tbVelkMultipleCompanyMaster) "
        "Group By V.AccountNum Order By count(*) Desc, V.AccountNum").front();
    // Without a company that fits, the first row does not exist and the reads below would fail.
    ASSERT_FALSE(owing.eof());
    const QString hmo = owing.rows().front()[0].text();
    const int accounts = owing.rows().front()[1].toInt();
    // Summed over all in-patient admissions of the company. The settled ones add 0, so the total
    // agrees with the count above, which takes only those that owe something.
    const double total = db.scalar(QStringLiteral(
        "Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Join Billing..tbVelkMaster V On V.IDNum = S.IDNum "
        "Where V.AccountNum = '%1' And V.IDNum Not Like 'P%'").arg(hmo)).toDouble();
    // Today by the server's clock, so the statement's ending date takes in each line that the
    // ledger sums count up to now.
    ModVELK::HospitalInfo.CurDate = db.server().now().toString("MM/dd/yyyy");
    QString caption = "<none>", text;
    desktop.windows.whileModal(QStringLiteral("frmStatementOfAccounts"), [&](QWidget& w) {
        auto& f = static_cast<frmStatementOfAccounts&>(w);
        EXPECT_TRUE(f.control<QCheckBox>("chkCutOff")->isChecked());
        f.control<QLineEdit>("txtAccount", 0)->setText(hmo);
        EXPECT_TRUE(f.txtAccount_Validate());
        f.control<QLineEdit>("txtCollector", 0)->setText("SH01");
        // The signatory's check also fetches the title, which is expected among the values below.
        EXPECT_TRUE(f.txtCollector_Validate());
        f.optOptions_Click(0);
        f.optOptions_Click(1);
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        auto& v = static_cast<frmReportViewervbModal&>(w);
        caption = v.windowTitle();
        text = reporttest::allText(*v.preview()->document());
        ASSERT_TRUE(ModVELK::CurrentReport());
        const QStringList values = corepValues(*ModVELK::CurrentReport());
        // Index 8 is the report type and index 5 the signatory's title, in the same order of ten
        // values as in the statement table above.
        EXPECT_EQ(values.at(8), "I");
        EXPECT_EQ(values.at(5), "CREDIT AND COLLECTION HEAD");
    });
    app::commands::run(QStringLiteral("mnuInPatientSOA"));
    EXPECT_EQ(caption, "TALMERON"); // no caption of its own: the program's name
    // The grand total line with its count is not required when the company has a single admission.
    EXPECT_TRUE(text.contains(QStringLiteral("Grand total, %1 admissions:").arg(accounts)) || accounts == 1) << text.toStdString();
    // The total is formatted as the report prints it, with a comma for thousands and two decimals:
    // 6800 would be looked for as "6,800.00".
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(total, 'f', 2))) << total << text.toStdString();
}

// The endorsement reports close the dialog themselves. The test clicks OK alone and does not press
// the closing button as the aging and statement tests do.
TEST_F(CompanyReportsTest, EndorsementSummaryClosesTheDialogBeforeTheViewer)
{
    QString caption;
    bool dialogGone = false;
    desktop.windows.whileModal(QStringLiteral("frmStatementOfAccounts"), [&](QWidget& w) {
        auto& f = static_cast<frmStatementOfAccounts&>(w);
        EXPECT_TRUE(f.control<QGroupBox>("Frame2")->isHidden());
        EXPECT_FALSE(f.control<QGroupBox>("Frame3")->isHidden());
        // The report starts for the current user; the code box opens when the other option is
        // chosen.
        EXPECT_FALSE(f.control<QLineEdit>("txtUserID", 0)->isEnabled());
        f.optOptions_Click(0);
    });
    desktop.windows.whileModal(QStringLiteral("frmReportViewervbModal"), [&](QWidget& w) {
        caption = w.windowTitle();
        // Asked while the viewer is open, because after the command the dialog would be gone in
        // any case and the order could not be seen.
        dialogGone = !ui::loadedForm<frmStatementOfAccounts>();
    });
    app::commands::run(QStringLiteral("mnuEndorsementSummary"));
    EXPECT_EQ(caption, "Endorsement");
    EXPECT_TRUE(dialogGone);
}

// Guards the demo data and not the code: with an empty bucket or table the reports would still
// print, but blank. Ages are taken against the server's current date, so rows with fixed dates
// would in time all drift into bucket 5 and fail here.
TEST_F(CompanyReportsTest, TheDemoFillsEveryAgingBucketTheUploadListAndThePravClient)
{
    // Transmitted accounts that still owe, of every age at today.
    for (int bucket = 1; bucket <= 5; ++bucket)
        EXPECT_GT(db.scalar(QStringLiteral("Select count(*) From Billing..vwVelkTransmittedAccounts Where Balance <> 0 "
                                           "And Billing.dbo.fnVelkAgingBucket(InvoiceDate, GetDate()) = %1").arg(bucket)).toInt(), 0)
            << bucket;
    EXPECT_GT(db.scalar("Select count(*) From Billing..vwVelkAllocatedPayments Where Kind = 'H'").toInt(), 0);
    EXPECT_GT(db.scalar("Select count(*) From Billing..tbVelkCreditAndCollectionReportForGNW").toInt(), 0);
    EXPECT_GT(db.scalar("Select count(*) From Billing..vwVelkReportLines Where AccountNum = 'PRAV01'").toInt(), 0);
}
