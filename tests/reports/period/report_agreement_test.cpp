// Two reports that print one figure print it alike, and every printed total is the sum of the
// lines printed above it. One small hospital holds what set reports apart before: an admission
// split between two companies, a receipt not yet allocated (and one partly allocated), a patient
// still in the house, an account taken over with a beginning balance, unpaid bills whose interest
// has a third decimal, and a doctor with two lines in the bank's copy.
#include "../../app/report_fixture.h"
#include "platform/report/definition.h"
#include "platform/report/report.h"
#include "support/fake_connection.h"
#include <QDirIterator>
#include <QRegularExpression>
#include <map>
#include <optional>

namespace {

using Figures = std::vector<std::string>;

// A printed amount ("1,234.50", "(20.00)") as an exact amount; nothing when the text is none.
std::optional<db::Currency> printedAmount(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        negative = true;
        text = text.mid(1, text.size() - 2);
    }
    text.remove(QLatin1Char(','));
    const auto v = db::Currency::parse(text);
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

// Every total of the main report (its groups' footers and the report footer) against the sum of
// the detail lines printed under it, column by column, as a reader adds them up.
QStringList totalsThatDoNotAddUp(const report::Document& d)
{
    QStringList faults;
    std::map<int, std::map<int, db::Currency>> open; // group level (-1 the report) -> column -> sum
    open[-1];
    for (int p = 0; p < d.pageCount(); ++p)
        for (const auto& row : d.pages[size_t(p)].rows) {
            if (row.run != 0 || row.continued)
                continue;
            if (row.band == report::BandKind::GroupHeader) {
                for (auto it = open.begin(); it != open.end();)
                    it = it->first >= row.group ? open.erase(it) : std::next(it);
                open[row.group];
                continue;
            }
            if (row.detail) {
                for (const auto& c : row.cells)
                    if (c.column >= 0)
                        if (const auto v = printedAmount(d.cellText(c, p)))
                            for (auto& [level, sums] : open)
                                sums[c.column] += *v;
                continue;
            }
            const bool footer = row.band == report::BandKind::GroupFooter || row.band == report::BandKind::ReportFooter;
            if (!footer)
                continue;
            const int level = row.band == report::BandKind::ReportFooter ? -1 : row.group;
            for (const auto& c : row.cells) {
                if (!c.aggregate || c.column < 0 || !c.value.isNumber())
                    continue;
                const auto printed = printedAmount(d.cellText(c, p));
                const db::Currency lines = open[level][c.column];
                if (printed && *printed != lines)
                    faults << QStringLiteral("page %1, \"%2\": %3 printed under lines that add to %4")
                                  .arg(p + 1)
                                  .arg(d.columns[size_t(c.column)].heading, d.cellText(c, p), lines.twoDecimals());
            }
        }
    return faults;
}

// The detail lines as "first column|column" texts of the two named columns (by heading).
Figures lines(const report::Document& d, const QString& key, const QString& figure)
{
    int k = -1, f = -1;
    for (size_t i = 0; i < d.columns.size(); ++i) {
        if (d.columns[i].heading == key)
            k = int(i);
        if (d.columns[i].heading == figure)
            f = int(i);
    }
    EXPECT_GE(k, 0) << key.toStdString();
    EXPECT_GE(f, 0) << figure.toStdString();
    Figures out;
    for (int p = 0; p < d.pageCount(); ++p)
        for (const auto& row : d.pages[size_t(p)].rows) {
            if (!row.detail || row.run != 0)
                continue;
            QString a, b;
            for (const auto& c : row.cells) {
                if (c.column == k)
                    a = d.cellText(c, p).trimmed();
                if (c.column == f)
                    b = d.cellText(c, p).trimmed();
            }
            out.push_back((a + QLatin1Char('|') + b).toStdString());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The report footer's printed figure in the column of that heading.
QString footerFigure(const report::Document& d, const QString& heading)
{
    for (int p = 0; p < d.pageCount(); ++p)
        for (const auto& row : d.pages[size_t(p)].rows)
            if (row.band == report::BandKind::ReportFooter && row.run == 0)
                for (const auto& c : row.cells)
                    if (c.column >= 0 && d.columns[size_t(c.column)].heading == heading && c.aggregate)
                        return d.cellText(c, p).trimmed();
    return QStringLiteral("<none>");
}

// What every footer (each group's, then the report's) prints in the column of that heading, in
// the order they print.
Figures footerTexts(const report::Document& d, const QString& heading)
{
    Figures out;
    for (int p = 0; p < d.pageCount(); ++p)
        for (const auto& row : d.pages[size_t(p)].rows)
            if ((row.band == report::BandKind::GroupFooter || row.band == report::BandKind::ReportFooter) && row.run == 0)
                for (const auto& c : row.cells)
                    if (c.column >= 0 && d.columns[size_t(c.column)].heading == heading)
                        out.push_back(d.cellText(c, p).trimmed().toStdString());
    return out;
}

class ReportAgreementTest : public testsupport::DbTest {
protected:
    ReportAgreementTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('LB', 'LABORATORY', 'D', 1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('CP', 'COMPANY PAYMENT', 'C', -1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) "
             "Values ('BF', 'BEGINNING BALANCE - HOSPITAL BILL', 'D', 1)");
        exec("Insert Into Build_File..tbCoBusinessClass (Code, BusinessClass) Values ('HMO', 'HMO')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('C1', 'ALPHA CORP', 'HMO')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('C2', 'BETA INC', 'HMO')");
        for (const char* p : {"'H1', 'ABAD', 'ANA', 'B'", "'H2', 'BACA', 'BEN', 'C'", "'H3', 'CRUZ', 'CARLO', 'D'"})
            exec(QStringLiteral("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) Values (%1)").arg(QLatin1String(p)));
        // 901: ALPHA CORP's admission, BETA INC paying 400.00 of it; 1,000.00 charged, 200.00 paid
        // by ALPHA CORP's receipt 700002 (which keeps 100.00 unallocated).
        admission("901", "H1", "C1", "2026-03-01 08:00:00", "'2026-03-05 10:00:00'");
        exec("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Amount1, HospBill1, ProfFee1) "
             "Values ('901', 'C1', 'C2', 400, 400, 0)");
        line("901", "H1", "LB", "D", "1000", "C1", "2026-03-02 09:00:00");
        line("901", "H1", "CP", "C", "200", "C1", "2026-03-12 11:00:00", "700002");
        // 902: still in the house, no discharge.
        admission("902", "H2", "C1", "2026-03-10 08:00:00", "NULL");
        line("902", "H2", "LB", "D", "250", "C1", "2026-03-11 09:00:00");
        // 903: a personal account taken over with a beginning balance, charged again since.
        admission("903", "H3", "H3", "2026-03-12 08:00:00", "'2026-03-12 16:00:00'");
        line("903", "H3", "BF", "D", "700", "H3", "2026-03-12 09:00:00");
        line("903", "H3", "LB", "D", "150", "H3", "2026-03-12 10:00:00");
        // The receipts of 03/12: one not allocated at all, one partly, one cancelled.
        exec("Insert Into Billing..tbCashCollector (CollectorID, CollectorName, ShortName, Status) Values ('K1', 'DELA CRUZ JUAN', 'JUAN', 'Y')");
        receipt("700001", "500", "K1", "");
        receipt("700002", "300", "", "");
        receipt("700003", "999", "K1", "C");
    }
    void exec(const QString& sql) { db.connection().execute(sql); }
    void exec(const char* sql) { exec(QString::fromLatin1(sql)); }
    void admission(const char* id, const char* hosp, const char* account, const char* admitted, const char* discharged)
    {
        exec(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AdmDate, DcrDate) Values ('%1', '%2', '%3', '%4', %5)")
                 .arg(QLatin1String(id), QLatin1String(hosp), QLatin1String(account), QLatin1String(admitted), QLatin1String(discharged)));
        exec(QStringLiteral("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate) Values ('%1', '%2', '%3', '%4', %5)")
                 .arg(QLatin1String(id), QLatin1String(hosp), QLatin1String(account), QLatin1String(admitted), QLatin1String(discharged)));
    }
    void line(const char* id, const char* hosp, const char* code, const char* side, const char* amount, const char* account,
              const char* at, const char* ref = "")
    {
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, AccountNum, "
                            "TransDate, RefNum) Values ('I', '%1', '%2', '%3', '%4', %5, '%6', '%7', '%8')")
                 .arg(QLatin1String(id), QLatin1String(hosp), QLatin1String(code), QLatin1String(side), QLatin1String(amount),
                      QLatin1String(account), QLatin1String(at), QLatin1String(ref)));
    }
    void receipt(const char* ref, const char* amount, const char* collector, const char* status)
    {
        exec(QStringLiteral("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CollectorID, Status) "
                            "Values ('%1', '2026-03-12 08:30:00', %2, 'C1', %3, '%4')")
                 .arg(QLatin1String(ref), QLatin1String(amount),
                      *collector ? QStringLiteral("'%1'").arg(QLatin1String(collector)) : QStringLiteral("NULL"), QLatin1String(status)));
    }

    std::shared_ptr<const report::Document> render(const QString& file, const std::vector<db::Value>& values)
    {
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + file);
        r->relocateTables();
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("Address"));
        r->setParameters(values);
        r->setConnection(&db.connection());
        reports.push_back(std::move(r));
        return reports.back()->document();
    }
    static std::vector<db::Value> texts(std::initializer_list<const char*> values)
    {
        std::vector<db::Value> out;
        for (const char* v : values)
            out.emplace_back(QString::fromLatin1(v));
        return out;
    }
    std::vector<std::unique_ptr<report::Report>> reports;
};

// Pairs of files that print one figure, each pair rendered on the fixture; each file's totals
// are the sums of its printed lines.
TEST_F(ReportAgreementTest, PairsOfReportsPrintOneFigureAlike)
{
    const auto summary = [&] {
        std::vector<db::Value> v = texts({"03/01/2026", "03/31/2026", "ADDR", "", ""});
        v.emplace_back(std::int16_t(1));
        return render(QStringLiteral("AccountsReceivable.rpt"), v);
    };
    const auto summaryPF = [&] {
        std::vector<db::Value> v = texts({"03/01/2026", "03/31/2026", "ADDR", "", ""});
        v.emplace_back(std::int16_t(1));
        return render(QStringLiteral("AccountsReceivable_WithPF.rpt"), v);
    };
    const auto aging = [&](const char* file) {
        return render(QLatin1String(file), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "", "0", "0", "0"}));
    };
    struct Pair {
        const char* what;
        std::function<std::shared_ptr<const report::Document>()> left, right;
        std::function<Figures(const report::Document&)> leftFigures, rightFigures;
        Figures want;
    };
    const auto byAdmission = [](const char* balance) {
        return [balance](const report::Document& d) { return lines(d, QStringLiteral("Adm. #"), QLatin1String(balance)); };
    };
    const auto footer = [](const char* heading) {
        return [heading](const report::Document& d) { return Figures{footerFigure(d, QLatin1String(heading)).toStdString()}; };
    };
    const Pair pairs[] = {
        // The split admission under each company by its share; the in-house patient in neither.
        {"receivables summary and detail aging", summary, [&] { return aging("Aging_Ver2.rpt"); }, byAdmission("Balance"),
         byAdmission("Balance"), {"901|400.00", "901|400.00", "903|850.00"}},
        {"receivables summary with fees and aging with fees", summaryPF, [&] { return aging("Aging_PF_Ver2.rpt"); },
         byAdmission("Total Balance"), byAdmission("Balance"), {"901|400.00", "901|400.00", "903|850.00"}},
        {"receivables detail and detail aging",
         [&] {
             std::vector<db::Value> v = texts({"03/01/2026", "03/31/2026", "", "ADDR"});
             v.emplace_back(std::int16_t(3));
             return render(QStringLiteral("AccountsReceivableDetail.rpt"), v);
         },
         [&] { return aging("Aging_Ver2.rpt"); }, byAdmission("Balance"), byAdmission("Balance"), {"901|400.00", "901|400.00", "903|850.00"}},
        {"receivables detail with fees and aging with fees",
         [&] {
             std::vector<db::Value> v = texts({"03/01/2026", "03/31/2026", "", "ADDR"});
             v.emplace_back(std::int16_t(3));
             return render(QStringLiteral("AccountsReceivableDetail_WithPF.rpt"), v);
         },
         [&] { return aging("Aging_PF_Ver2.rpt"); }, byAdmission("Total Balance"), byAdmission("Balance"),
         {"901|400.00", "901|400.00", "903|850.00"}},
        {"receivables summary and aging summary", summary, [&] { return aging("AgingSummary_Ver2.rpt"); }, footer("Balance"),
         footer("Balance"), {"1,650.00"}},
        // KTV's detailed aging of the day reads the split admission as its summary and the period
        // agings do: under each company for its share.
        {"KTV's detailed aging and the detail aging",
         [&] {
             return render(QStringLiteral("SummaryOfAccountsAgingDetails.rpt"),
                           texts({"03/31/2026", "03/31/2026 23:59:59.99", "", "HOSPITAL", "ADDR"}));
         },
         [&] { return aging("Aging_Ver2.rpt"); }, byAdmission("Balance"), byAdmission("Balance"), {"901|400.00", "901|400.00", "903|850.00"}},
        {"KTV's detailed aging and its summary",
         [&] {
             return render(QStringLiteral("SummaryOfAccountsAgingDetails.rpt"),
                           texts({"03/31/2026", "03/31/2026 23:59:59.99", "", "HOSPITAL", "ADDR"}));
         },
         [&] {
             return render(QStringLiteral("SummaryOfAccountsAgingSummary.rpt"),
                           texts({"03/31/2026", "03/31/2026 23:59:59.99", "", "HOSPITAL", "ADDR"}));
         },
         footer("Balance"), footer("Balance"), {"1,650.00"}},
        // The day's collections are its receipts, allocated or not.
        {"daily collection and payment summary", [&] { return render(QStringLiteral("DailyCollection.rpt"), texts({"03/12/2026", "ADDR"})); },
         [&] { return render(QStringLiteral("PaymentSummaryReport.rpt"), texts({"03/12/2026", "ADDR"})); }, footer("Total"),
         footer("Amount"), {"800.00"}},
        {"daily collection and the breakdown by collector",
         [&] { return render(QStringLiteral("DailyCollection.rpt"), texts({"03/12/2026", "ADDR"})); },
         [&] {
             return render(QStringLiteral("BreakdownOfDailyCollection.rpt"),
                           texts({"03/12/2026", "ADDR", "DELA CRUZ JUAN", "", "", "", ""}));
         },
         footer("Total"), footer("Total"), {"800.00"}},
        // A beginning balance is no charge of the day, in the summary or the lines.
        {"daily income summary and its lines",
         [&] { return render(QStringLiteral("DailyRevenueChargesSummary.rpt"), texts({"03/01/2026", "ALL", "A", "03/31/2026", "N"})); },
         [&] { return render(QStringLiteral("DailyRevenueCharges.rpt"), texts({"03/01/2026", "ALL", "A", "03/31/2026", "N"})); },
         footer("Net"), footer("Net"), {"1,400.00"}},
        // The class agings of the program's own folder age what the class's detail aging ages:
        // 902, in the house on ALPHA CORP's account, is in neither.
        {"the program folder's class aging and the detail aging of the class",
         [&] { return render(QStringLiteral("../program/agingspecification.rpt"), texts({"HMO", "03/01/2026", "03/31/2026", "3"})); },
         [&] { return render(QStringLiteral("Aging_Ver2.rpt"), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "HMO", "0", "0", "0"})); },
         byAdmission("Balance"), byAdmission("Balance"), {"901|400.00", "901|400.00"}},
        {"the program folder's class aging summary and the aging summary of the class",
         [&] {
             return render(QStringLiteral("../program/agingspecification_summary.rpt"), texts({"HMO", "03/01/2026", "03/31/2026", "3", ""}));
         },
         [&] {
             return render(QStringLiteral("AgingSummary_Ver2.rpt"),
                           texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "HMO", "0", "0", "USER"}));
         },
         footer("Balance"), footer("Balance"), {"800.00"}},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        const auto left = p.left();
        const auto right = p.right();
        EXPECT_EQ(p.leftFigures(*left), p.want);
        EXPECT_EQ(p.rightFigures(*right), p.want);
        EXPECT_EQ(totalsThatDoNotAddUp(*left).join(u'\n').toStdString(), "");
        EXPECT_EQ(totalsThatDoNotAddUp(*right).join(u'\n').toStdString(), "");
    }
}

// One admission's balance reads alike on its ledger, its company's statement, the aging and the
// receivables: 906, BETA INC's own, owes 500.00 on each. The split 901 owes 800.00 on its
// patient's ledger, the whole admission, and 400.00 under each company elsewhere: its shares add
// up to the ledger's balance.
TEST_F(ReportAgreementTest, AnAdmissionsBalanceReadsAlikeOnItsLedgerStatementAgingAndReceivable)
{
    admission("906", "H1", "C2", "2026-03-06 08:00:00", "'2026-03-08 10:00:00'");
    line("906", "H1", "LB", "D", "600", "C2", "2026-03-07 09:00:00");
    line("906", "H1", "CP", "C", "100", "C2", "2026-03-13 11:00:00");
    const auto of = [](const Figures& all, std::initializer_list<const char*> admissions) {
        Figures out;
        for (const std::string& f : all)
            for (const char* a : admissions)
                if (f.rfind(std::string(a) + '|', 0) == 0)
                    out.push_back(f);
        return out;
    };
    // The ledger: each admission's subtotal, whose last figure is its balance.
    const QString ledger = reporttest::allText(*render(QStringLiteral("ReceivableLedger.rpt"), texts({"H1", "P", "ADDR", "", ""})));
    Figures ledgerLines;
    for (const QString& l : ledger.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Subtotal ")))
            ledgerLines.push_back((l.section(QStringLiteral("Subtotal "), 1).section(QLatin1Char(':'), 0, 0) + QLatin1Char('|')
                                   + l.simplified().section(QLatin1Char(' '), -1))
                                      .toStdString());
    EXPECT_EQ(ledgerLines, (Figures{"901|800.00", "906|500.00"})) << ledger.toStdString();
    const auto statement = [&](const char* account) {
        return render(QStringLiteral("OverAllStatementOfAccount.rpt"),
                      texts({account, "ADDR", "03/01/2026", "03/31/2026", "SIGNATORY", "TITLE", "COMPANY", "ADDRESS", "A", "HOSPITAL"}));
    };
    Figures statements = lines(*statement("C1"), QStringLiteral("Adm. #"), QStringLiteral("Balance"));
    for (const std::string& l : lines(*statement("C2"), QStringLiteral("Adm. #"), QStringLiteral("Balance")))
        statements.push_back(l);
    std::sort(statements.begin(), statements.end());
    const auto aging = render(QStringLiteral("Aging_Ver2.rpt"), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "", "1", "0", "0"}));
    std::vector<db::Value> detail = texts({"03/01/2026", "03/31/2026", "", "ADDR"});
    detail.emplace_back(std::int16_t(3));
    const auto receivable = render(QStringLiteral("AccountsReceivableDetail_WithPF.rpt"), detail);
    const Figures byShare{"901|400.00", "901|400.00", "906|500.00"};
    EXPECT_EQ(of(statements, {"901", "906"}), byShare);
    EXPECT_EQ(of(lines(*aging, QStringLiteral("Adm. #"), QStringLiteral("Balance")), {"901", "906"}), byShare);
    EXPECT_EQ(of(lines(*receivable, QStringLiteral("Adm. #"), QStringLiteral("Total Balance")), {"901", "906"}), byShare);
}

// A company's aging and its statement print one balance: the statement lists the patient still
// in the house too (902, labelled so), which no aging ages; without it the two agree, line by
// line and in their totals.
TEST_F(ReportAgreementTest, ACompanysAgingAndStatementAgreeButForThePatientsInTheHouse)
{
    struct Case {
        const char* account;
        Figures aged;
        const char* agingTotal;
        const char* statementTotal;
    };
    const Case cases[] = {{"C1", {"901|400.00"}, "400.00", "650.00"}, {"C2", {"901|400.00"}, "400.00", "400.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        const auto aging = render(QStringLiteral("Aging_Ver2.rpt"),
                                  texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", c.account, "", "1", "0", "0"}));
        const auto statement = render(QStringLiteral("OverAllStatementOfAccount.rpt"), texts({c.account, "ADDR", "03/01/2026", "03/31/2026",
                                                                                             "SIGNATORY", "TITLE", "COMPANY", "ADDRESS", "A", "HOSPITAL"}));
        Figures discharged;
        for (const std::string& l : lines(*statement, QStringLiteral("Adm. #"), QStringLiteral("Balance")))
            if (l.rfind("902|", 0) != 0)
                discharged.push_back(l);
        EXPECT_EQ(lines(*aging, QStringLiteral("Adm. #"), QStringLiteral("Balance")), c.aged);
        EXPECT_EQ(discharged, c.aged);
        EXPECT_EQ(footerFigure(*aging, QStringLiteral("Balance")).toStdString(), c.agingTotal);
        EXPECT_EQ(footerFigure(*statement, QStringLiteral("Balance")).toStdString(), c.statementTotal);
        // The patient in the house is C1's alone, and labelled so.
        QStringList inHouse;
        for (const QString& l : reporttest::allText(*statement).split(QLatin1Char('\n')))
            if (l.contains(QRegularExpression(QStringLiteral("\\b902\\b"))))
                inHouse << l.simplified();
        EXPECT_EQ(inHouse.size(), QLatin1String(c.statementTotal) == QLatin1String(c.agingTotal) ? 0 : 1) << inHouse.join(u'\n').toStdString();
        for (const QString& l : inHouse)
            EXPECT_TRUE(l.contains(QStringLiteral("In the house"))) << l.toStdString();
        EXPECT_EQ(totalsThatDoNotAddUp(*aging).join(u'\n').toStdString(), "");
        EXPECT_EQ(totalsThatDoNotAddUp(*statement).join(u'\n').toStdString(), "");
    }
}

// Every company report reads the split admission 901 as the detail aging does: 400.00 under ALPHA
// CORP, whose admission it is, and 400.00 under BETA INC, which holds that share of it. A file of
// one line per admission prints 901 under both; a file of one line per company prints each
// company's share. The unpaid bills a workstation prepares hold 901 once under each company.
TEST_F(ReportAgreementTest, CompanyReportsReadASplitAdmissionByShare)
{
    const auto aging = render(QStringLiteral("Aging_Ver2.rpt"), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "", "0", "0", "0"}));
    Figures agingByAdmission;
    for (const auto& line : lines(*aging, QStringLiteral("Adm. #"), QStringLiteral("Balance")))
        if (line.rfind("901|", 0) == 0)
            agingByAdmission.push_back(line);
    ASSERT_EQ(agingByAdmission, (Figures{"901|400.00", "901|400.00"}));
    // 905: an admission charged to no account at all, a personal one where every account counts.
    exec("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
         "Values ('905', 'H3', NULL, '2026-03-18 08:00:00', '2026-03-20 10:00:00')");
    exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, TransDate) "
         "Values ('I', '905', 'H3', 'LB', 'D', 100, '2026-03-19 09:00:00')");
    const Figures byCompany{"ALPHA CORP|400.00", "BETA INC|400.00"};
    const Figures byCompanyAndPersonal{"ALPHA CORP|400.00", "BETA INC|400.00", "PERSONAL|950.00"};
    struct Row {
        const char* file;
        std::vector<db::Value> values;
        const char* key;
        const char* figure;
        Figures want;
    };
    const std::vector<db::Value> period = texts({"03/01/2026", "03/31/2026", "HOSPITAL", "ADDR", ""});
    const std::vector<db::Value> hmo = texts({"03/01/2026", "03/31/2026", "", "HOSPITAL", "ADDR", "HEAD", "USER"});
    const std::vector<db::Value> byPeriod = texts({"03/01/2026", "03/31/2026", "HMO", "ADDR", "HMO", "USER", "HEAD", "03/01/2026"});
    const auto openItems = [](const char* account) {
        std::vector<db::Value> v = texts({account, "A", "ADDR"});
        v.emplace_back(0.02);
        v.emplace_back(0.0);
        for (const char* t : {"HEAD", "TITLE", "COMPANY", "ADDRESS"})
            v.emplace_back(QString::fromLatin1(t));
        return v;
    };
    const Row rows[] = {
        {"HMODetailedAccountReceivableReport.rpt", hmo, "Adm. #", "Balance", agingByAdmission},
        {"HMOAccountReceivableSummary.rpt", texts({"03/01/2026", "03/31/2026", "", "", "HOSPITAL", "ADDR", "HEAD", "USER"}), "HMO",
         "Balance", byCompany},
        {"UnTransmittedAccountsDetailed.rpt", hmo, "Adm. #", "Balance", agingByAdmission},
        {"UnTransmittedAccountsSummary.rpt", hmo, "Company", "Balance", byCompany},
        {"UnpaidBills_byPeriod.rpt", byPeriod, "Adm. #", "Balance", agingByAdmission},
        {"UnpaidBills_byPeriodConsolidated.rpt", byPeriod, "Adm. #", "Balance", agingByAdmission},
        {"../VEQ/UnpaidBills_byPeriod_VEQ.rpt", byPeriod, "Adm. #", "Balance", agingByAdmission},
        {"UnpaidBills_CompanySummary.rpt", texts({"03/01/2026", "03/31/2026", "ADDR"}), "Company", "Balance", byCompany},
        {"UnpaidBills_CompanySummaryConsolidated.rpt", texts({"03/01/2026", "03/31/2026", "ADDR"}), "Company", "Balance", byCompany},
        {"UnpaidBills_CompanySummaryConsolidated_PerClass.rpt", byPeriod, "Company", "Balance", byCompany},
        {"../VEQ/UnpaidBills_CompanySummaryConsolidated_ClassVEQ.rpt", byPeriod, "Company", "Balance", byCompany},
        {"AccountReceivableReport.rpt", period, "Company", "Balance", byCompanyAndPersonal},
        {"AccountsReceivableByClassification.rpt", texts({"03/01/2026", "03/31/2026", "ADDR"}), "Company", "Balance",
         byCompanyAndPersonal},
        {"AccountReceivableSummaryVer2.rpt", texts({"03/01/2026", "03/31/2026", "HOSPITAL", "ADDR"}), "Company", "Ending Balance",
         {"ALPHA CORP|650.00", "BETA INC|400.00", "PERSONAL|950.00"}},
        {"AccountReceivableDetailVer2.rpt", texts({"03/01/2026", "03/31/2026", "HOSPITAL", "ADDR"}), "Adm. #", "Ending Balance",
         {"901|400.00", "901|400.00", "902|250.00", "903|850.00", "905|100.00"}},
        {"AccountReceivableReportDetail.rpt", texts({"03/01/2026", "03/31/2026", "HOSPITAL", "ADDR", "HMO"}), "Adm./Visit",
         "Balance", agingByAdmission},
        {"OpenItem.rpt", openItems("C1"), "Adm./Visit", "Balance", {"901|400.00", "902|250.00"}},
        {"OpenItem.rpt", openItems("C2"), "Adm./Visit", "Balance", {"901|400.00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto d = render(QLatin1String(row.file), row.values);
        EXPECT_EQ(lines(*d, QLatin1String(row.key), QLatin1String(row.figure)), row.want);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    const QString connection = db.connection().open(QStringLiteral("Select Billing.dbo.fnVelkConnectionID()")).rows().front()[0].text();
    for (const char* code : {"HMO", "C2", ""}) {
        SCOPED_TRACE(code);
        db.connection().execute(QStringLiteral("Exec Billing..sp_Velk_RepUnpaidBills '%1', 'A'").arg(QLatin1String(code)));
        const db::Recordset split = db.connection().open(
            QStringLiteral("Select AccountNum, Balance From Billing..tbVelkRepUnpaidBills Where ConnectionID = '%1' And IDNum = '901' "
                           "Order By AccountNum")
                .arg(connection));
        QStringList got;
        for (const auto& r : split.rows())
            got << r[0].text() + QLatin1Char('|') + r[1].toCurrency().twoDecimals();
        EXPECT_EQ(got.join(u' ').toStdString(), *code == 'C' ? "C2|400.00" : "C1|400.00 C2|400.00");
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkRepUnpaidBills"), QStringLiteral("ConnectionID = '%1' And IDNum = '905'").arg(connection)),
                  *code ? 0 : 1);
    }
}

// An account owes, is owed or is settled by its whole balance, doctors' fees included: 904's
// hospital bill is in credit by just the doctors' fee still unpaid, so the receivables that print
// the hospital bill list it no more than the aging with the fees does (and their totals stay its).
TEST_F(ReportAgreementTest, ASettledAccountIsNoDebtorNorCreditor)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, LGRP) Values ('MD', 'PROFESSIONAL FEE', 'P', 1, 'F')");
    admission("904", "H1", "C1", "2026-03-03 08:00:00", "'2026-03-06 10:00:00'");
    line("904", "H1", "LB", "D", "1000", "C1", "2026-03-04 09:00:00");
    line("904", "H1", "CP", "C", "1500", "C1", "2026-03-06 11:00:00", "700002");
    line("904", "H1", "MD", "P", "500", "C1", "2026-03-05 09:00:00");
    std::vector<db::Value> summary = texts({"03/01/2026", "03/31/2026", "ADDR", "", ""});
    summary.emplace_back(std::int16_t(1));
    std::vector<db::Value> detail = texts({"03/01/2026", "03/31/2026", "", "ADDR"});
    detail.emplace_back(std::int16_t(3));
    const Figures want{"901|400.00", "901|400.00", "903|850.00"};
    // The aging with the doctors' fees reads the whole balance too.
    const auto aging = render(QStringLiteral("Aging_Ver2.rpt"), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "", "1", "0", "0"}));
    EXPECT_EQ(lines(*aging, QStringLiteral("Adm. #"), QStringLiteral("Balance")), want);
    struct Row {
        const char* file;
        std::vector<db::Value> values;
        const char* balance;
    };
    const Row rows[] = {{"AccountsReceivable.rpt", summary, "Balance"},
                        {"AccountsReceivable_WithPF.rpt", summary, "Total Balance"},
                        {"AccountsReceivableDetail.rpt", detail, "Balance"},
                        {"AccountsReceivableDetail_WithPF.rpt", detail, "Total Balance"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto d = render(QLatin1String(row.file), row.values);
        EXPECT_EQ(lines(*d, QStringLiteral("Adm. #"), QLatin1String(row.balance)), want);
        EXPECT_EQ(footerFigure(*d, QLatin1String(row.balance)).toStdString(), "1,650.00");
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    // The period agings without the fees print the hospital side, but keep an account by its
    // whole balance all the same: the detail files list no line of 904, the summaries count three
    // admissions and total what those owe.
    const auto agingValues = [&](const char* withFees) {
        return texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "", "", withFees, "0", "0"});
    };
    for (const char* file : {"Aging_Ver2.rpt", "AgingWAdd_Ver2.rpt", "../VEQ/Aging.rpt"}) {
        SCOPED_TRACE(file);
        const auto d = render(QLatin1String(file), agingValues("0"));
        EXPECT_EQ(lines(*d, QStringLiteral("Adm. #"), QStringLiteral("Balance")), want);
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Balance")).toStdString(), "1,650.00");
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    for (const char* file : {"AgingSummary_Ver2.rpt", "../VEQ/AgingSummary.rpt"}) {
        SCOPED_TRACE(file);
        const auto d = render(QLatin1String(file), agingValues("0"));
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Adm.")).toStdString(), "3");
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Balance")).toStdString(), "1,650.00");
    }
    // PXF's agings of the hospital bill alone, of the company and of its class: 904 is neither
    // among the debtors nor the creditors, as on the aging with the fees.
    struct Pxf {
        const char* file;
        const char* code;
        Figures want;
    };
    const Pxf pxf[] = {
        {"agingcompany_PXF.rpt", "C1", {"901|400.00"}},           {"agingcompanyWithPF_PXF.rpt", "C1", {"901|400.00"}},
        {"agingcompanycreditonly_PXF.rpt", "C1", {}},             {"agingcompanydebitonly_PXF.rpt", "C1", {"901|400.00"}},
        {"agingspecification_PXF.rpt", "HMO", {"901|400.00", "901|400.00"}}, {"agingspecificationcreditonly_PXF.rpt", "HMO", {}},
    };
    for (const Pxf& p : pxf) {
        SCOPED_TRACE(p.file);
        const auto d = render(QStringLiteral("../PXF/") + QLatin1String(p.file), texts({p.code, "03/01/2026", "03/31/2026", "1"}));
        EXPECT_EQ(lines(*d, QStringLiteral("Adm. #"), QStringLiteral("Balance")), p.want);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    // PXF's schedule of the hospital bills alone sent to the company: 904 owes nothing and is
    // owed nothing, whichever kind of schedule (owing, every balance, overpaid) is asked for.
    struct Schedule {
        const char* kind;
        Figures want;
    };
    const Schedule schedules[] = {{"4", {"901|400.00", "902|250.00"}}, {"5", {"901|400.00", "902|250.00"}}, {"6", {}}};
    for (const Schedule& s : schedules) {
        SCOPED_TRACE(std::string("schedule kind ") + s.kind);
        const auto d = render(QStringLiteral("../PXF/receivablemovementsummaryallwithoutpf.rpt"),
                              texts({"C1", "03/01/2026", "03/31/2026", s.kind, "MARCH 2026", "ALPHA CORP", "ADDRESS", "TOWN", "04/30/2026", "",
                                     "", "", "SCHEDULE"}));
        EXPECT_EQ(lines(*d, QStringLiteral("Adm. No."), QStringLiteral("Balance")), s.want);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// An account that owes only its doctors' fees owes: the period agings without the fees list it
// (at its hospital side, 0.00), as the receivables do, and the files with the fees at its fee.
TEST_F(ReportAgreementTest, AnAccountOwingOnlyFeesIsADebtorInEveryAging)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, LGRP) Values ('MD', 'PROFESSIONAL FEE', 'P', 1, 'F')");
    admission("905", "H1", "C1", "2026-03-03 08:00:00", "'2026-03-06 10:00:00'");
    line("905", "H1", "LB", "D", "1000", "C1", "2026-03-04 09:00:00");
    line("905", "H1", "CP", "C", "1000", "C1", "2026-03-06 11:00:00", "700002");
    line("905", "H1", "MD", "P", "300", "C1", "2026-03-05 09:00:00");
    struct Row {
        const char* file;
        const char* withFees;
        const char* balance;
    };
    const Row rows[] = {{"Aging_Ver2.rpt", "0", "0.00"},         {"AgingWAdd_Ver2.rpt", "0", "0.00"},
                        {"../VEQ/Aging.rpt", "0", "0.00"},       {"Aging_Ver2.rpt", "1", "300.00"},
                        {"../VEQ/Aging.rpt", "1", "300.00"},     {"Aging_PF_Ver2.rpt", "0", "300.00"},
                        {"Aging_WAdd_Ver2_PFNew.rpt", "0", "300.00"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " with fees " + row.withFees);
        const auto d = render(QLatin1String(row.file),
                              texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "C1", "", row.withFees, "0", "0"}));
        const Figures printed = lines(*d, QStringLiteral("Adm. #"), QStringLiteral("Balance"));
        EXPECT_EQ(std::count(printed.begin(), printed.end(), std::string("905|") + row.balance), 1) << ::testing::PrintToString(printed);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    // PXF's schedule of the hospital bills alone lists it among those that owe, at its hospital side.
    const auto schedule = render(QStringLiteral("../PXF/receivablemovementsummaryallwithoutpf.rpt"),
                                 texts({"C1", "03/01/2026", "03/31/2026", "4", "MARCH 2026", "ALPHA CORP", "ADDRESS", "TOWN", "04/30/2026",
                                        "", "", "", "SCHEDULE"}));
    const Figures printed = lines(*schedule, QStringLiteral("Adm. No."), QStringLiteral("Balance"));
    EXPECT_EQ(std::count(printed.begin(), printed.end(), std::string("905|0.00")), 1) << ::testing::PrintToString(printed);
}

// A patient still in the house (902, no discharge) has nothing to age: no aging lists or ages it,
// however it reads the accounts (a company's, a class's, the summary of accounts, the recomputed
// rows); a company statement that lists it says it is in the house, with no discharge date.
TEST_F(ReportAgreementTest, NoAgingAgesAPatientStillInTheHouse)
{
    const QRegularExpression inHouse(QStringLiteral("\\b902\\b"));
    exec("Update Build_File..tbCoCompany Set Class = 'HMO'");
    db.connection().execute(QStringLiteral("Billing..sp_BILLING_RepAgingRecompute_ByAccount '03/01/2026', '03/31/2026', 'C1'"));
    const std::vector<db::Value> summary = texts({"03/31/2026", "03/31/2026 23:59:59.99", "C1", "HOSPITAL", "ADDR", "31", "USER"});
    // The files of a line per company print no admission: their balance is the discharged ones'.
    struct Row {
        const char* file;
        std::vector<db::Value> values;
        const char* balance;
    };
    const Row agings[] = {
        {"AgingDetailedVer2.rpt", texts({"03/01/2026", "03/31/2026", "", "ADDR"}), nullptr},
        {"AgingSummaryVer2.rpt", texts({"03/01/2026", "03/31/2026", "", "ADDR"}), "800.00"},
        {"SummaryOfAccountsCompany.rpt", summary, nullptr},
        {"SummaryOfAccountsCompanyPFPayment.rpt", summary, nullptr},
        {"SummaryOfAccountsAgingDetails.rpt", texts({"03/31/2026", "03/31/2026 23:59:59.99", "", "HOSPITAL", "ADDR"}), nullptr},
        {"QA_SummaryOfAccountAging.rpt", texts({"03/31/2026", "HOSPITAL", "ADDR"}), "1,650.00"},
        {"Aging.rpt", texts({"03/01/2026", "03/31/2026", "ADDR", "", "", "USER", "HEAD", "SIGNATORY"}), nullptr},
        {"../PXF/agingcompany_PXF.rpt", texts({"C1", "03/01/2026", "03/31/2026", "1"}), nullptr},
        {"../PXF/agingcompanysummaryWithPF_PXF.rpt", texts({"C1", "03/01/2026", "03/31/2026", "1"}), nullptr},
        {"../PXF/agingspecification_PXF.rpt", texts({"HMO", "03/01/2026", "03/31/2026", "1"}), nullptr},
        {"../program/agingspecification.rpt", texts({"HMO", "03/01/2026", "03/31/2026", "3"}), "800.00"},
        {"../program/agingspecification_summary.rpt", texts({"HMO", "03/01/2026", "03/31/2026", "3", ""}), "800.00"},
    };
    for (const Row& row : agings) {
        SCOPED_TRACE(row.file);
        const auto d = render(QLatin1String(row.file), row.values);
        const QString text = reporttest::allText(*d);
        EXPECT_TRUE(text.contains(QStringLiteral("901")) || text.contains(QStringLiteral("ALPHA CORP"))) << text.toStdString();
        // 902 is BACA's, the fixture's only admission of that patient.
        EXPECT_FALSE(text.contains(inHouse) || text.contains(QStringLiteral("BACA"))) << text.toStdString();
        if (row.balance) {
            EXPECT_EQ(footerFigure(*d, QStringLiteral("Balance")).toStdString(), row.balance);
        }
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    const std::vector<db::Value> statement =
        texts({"C1", "ADDR", "03/01/2026", "03/31/2026", "SIGNATORY", "TITLE", "ALPHA CORP", "ADDRESS", "A", "HOSPITAL"});
    std::vector<db::Value> rwzStatement(statement.begin(), statement.end() - 1);
    rwzStatement.emplace_back(0.0);
    // With the cut-off or without, the statement dialog's files and the Talvere and RWZ layouts.
    const std::pair<const char*, std::vector<db::Value>> statements[] = {
        {"OverAllStatementOfAccount.rpt", statement},     {"OverAllStatementOfAccount_CutOff.rpt", statement},
        {"TalvereFoundation.rpt", statement},             {"TalvereFoundation_withCutOff.rpt", statement},
        {"TalvereFoundation_withCutOff_Details.rpt", statement}, {"StatementOfAccount.rpt", rwzStatement}};
    for (const auto& [file, values] : statements) {
        SCOPED_TRACE(file);
        const auto d = render(QLatin1String(file), values);
        bool labelled = false;
        for (const QString& line : reporttest::allText(*d).split(QLatin1Char('\n')))
            if (line.contains(inHouse)) {
                EXPECT_FALSE(line.contains(QStringLiteral("discharged"))) << line.toStdString();
                labelled = labelled || line.contains(QStringLiteral("in the house"), Qt::CaseInsensitive);
            }
        EXPECT_TRUE(labelled) << reporttest::allText(*d).toStdString();
    }
    // PXF's schedules of collection sent to the account holder list the admissions of the period,
    // the one in the house too: it says so, and gives no date of discharge.
    const auto schedule = [](const char* kind, bool summary) {
        std::vector<db::Value> v = texts({"C1", "03/01/2026", "03/31/2026", kind, "MARCH 2026", "ALPHA CORP", "ADDRESS", "TOWN"});
        const std::vector<db::Value> rest = summary ? texts({"04/30/2026", "", "", "", "SCHEDULE"}) : texts({"SCHEDULE"});
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    };
    const std::pair<const char*, std::vector<db::Value>> schedules[] = {
        {"receivablemovementsummaryall.rpt", schedule("2", true)},
        {"receivablemovementsummaryallwithoutpf.rpt", schedule("5", true)},
        {"receivablemovementdetailedall.rpt", schedule("2", false)},
    };
    for (const auto& [file, values] : schedules) {
        SCOPED_TRACE(file);
        QStringList lines;
        for (const QString& line : reporttest::allText(*render(QStringLiteral("../PXF/") + QLatin1String(file), values)).split(QLatin1Char('\n')))
            if (line.contains(inHouse) && !line.contains(QStringLiteral("Balance of")))
                lines << line.simplified();
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.front().contains(QStringLiteral("in the house"), Qt::CaseInsensitive)) << lines.front().toStdString();
        EXPECT_FALSE(lines.front().contains(QStringLiteral("03/10/2026")) || lines.front().contains(QStringLiteral("discharged")))
            << lines.front().toStdString();
    }
}

// Every admission without a discharge is in the house, whatever its balance: 902 owes 250.00,
// 907 (also ALPHA CORP's) is in credit by 200.00. Each company statement that lists them labels
// each so and gives no discharge date; the files of what is owed alone (the open items, the
// unpaid bills without negative amounts) list 902 only. The pair: the statement's and the Vonk
// layout's balances of the two agree, and no aging ages either.
TEST_F(ReportAgreementTest, EveryAdmissionInTheHouseIsLabelledSoWhateverItsBalance)
{
    admission("907", "H2", "C1", "2026-03-14 08:00:00", "NULL");
    line("907", "H2", "LB", "D", "100", "C1", "2026-03-14 09:00:00");
    line("907", "H2", "CP", "C", "300", "C1", "2026-03-15 11:00:00", "700002");
    db.connection().execute(QStringLiteral("Exec Billing..sp_Velk_RepUnpaidBills 'C1', 'A'"));
    const std::vector<db::Value> statement =
        texts({"C1", "ADDR", "03/01/2026", "03/31/2026", "SIGNATORY", "TITLE", "ALPHA CORP", "ADDRESS", "A", "HOSPITAL"});
    std::vector<db::Value> rwzStatement(statement.begin(), statement.end() - 1);
    rwzStatement.emplace_back(0.0);
    const std::vector<db::Value> vonk = texts({"C1", "03/01/2026", "03/31/2026", "ADDR", "SIGNATORY", "TITLE", "ALPHA CORP", "ADDRESS"});
    std::vector<db::Value> openItems = texts({"C1", "A", "ADDR"});
    openItems.emplace_back(0.02);
    openItems.emplace_back(0.0);
    for (const char* t : {"HEAD", "TITLE", "ALPHA CORP", "ADDRESS"})
        openItems.emplace_back(QString::fromLatin1(t));
    std::vector<db::Value> unpaid = texts({"ADDR", "HEAD", "ALPHA CORP", "TITLE", "ADDRESS"});
    unpaid.emplace_back(0.02);
    unpaid.emplace_back(QStringLiteral("USER"));
    struct Case {
        const char* file;
        std::vector<db::Value> values;
        bool inCredit; // lists 907
    };
    const Case cases[] = {
        {"OverAllStatementOfAccount.rpt", statement, true},
        {"OverAllStatementOfAccount_CutOff.rpt", statement, true},
        {"TalvereFoundation.rpt", statement, true},
        {"TalvereFoundation_withCutOff.rpt", statement, true},
        {"TalvereFoundation_withCutOff_Details.rpt", statement, true},
        {"StatementOfAccount.rpt", rwzStatement, true},
        {"StatementOfAccountVonkFormat.rpt", vonk, true},
        {"OpenItem.rpt", openItems, false},
        {"AccountLedgerReport.rpt", texts({"03/01/2026", "03/31/2026", "C1", "", "HOSPITAL", "ADDR", "ALPHA CORP", "HEAD", "USER", "U"}), true},
        {"AccountReceivableDetailVer2.rpt", texts({"03/01/2026", "03/31/2026", "HOSPITAL", "ADDR"}), true},
        {"UnpaidBills.rpt", unpaid, true},
        {"UnpaidBills_SortedByPxName.rpt", unpaid, true},
        {"UnpaidBills_NoNegativeAmounts.rpt", unpaid, false},
        {"UnpaidBills_NoNegativeAmountsSortedByPxName.rpt", unpaid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto d = render(QLatin1String(c.file), c.values);
        for (const char* id : {"902", "907"}) {
            SCOPED_TRACE(id);
            const QRegularExpression admission(QStringLiteral("\\b%1\\b").arg(QLatin1String(id)));
            bool listed = false;
            for (const QString& l : reporttest::allText(*d).split(QLatin1Char('\n'))) {
                if (!l.contains(admission) || l.contains(QStringLiteral("Balance of")))
                    continue;
                listed = true;
                EXPECT_TRUE(l.contains(QStringLiteral("in the house"), Qt::CaseInsensitive)) << l.toStdString();
                EXPECT_FALSE(l.contains(QStringLiteral("discharged"), Qt::CaseInsensitive)) << l.toStdString();
            }
            EXPECT_EQ(listed, id[2] == '2' || c.inCredit);
        }
        EXPECT_TRUE(d->layoutFaults().isEmpty()) << d->layoutFaults().join(u'\n').toStdString();
    }
    const auto inHouse = [](const Figures& all) {
        Figures out;
        for (const std::string& f : all)
            if (f.rfind("902|", 0) == 0 || f.rfind("907|", 0) == 0)
                out.push_back(f);
        return out;
    };
    const Figures balances{"902|250.00", "907|(200.00)"};
    EXPECT_EQ(inHouse(lines(*render(QStringLiteral("OverAllStatementOfAccount.rpt"), statement), QStringLiteral("Adm. #"),
                            QStringLiteral("Balance"))),
              balances);
    EXPECT_EQ(inHouse(lines(*render(QStringLiteral("StatementOfAccountVonkFormat.rpt"), vonk), QStringLiteral("Adm. #"), QStringLiteral("Balance"))),
              balances);
    for (const char* file : {"Aging_Ver2.rpt", "Aging_PF_Ver2.rpt", "../VEQ/Aging.rpt"}) {
        SCOPED_TRACE(file);
        const auto aging = render(QLatin1String(file), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "C1", "", "1", "0", "0"}));
        EXPECT_EQ(inHouse(lines(*aging, QStringLiteral("Adm. #"), QStringLiteral("Balance"))), Figures{});
    }
}

// The summaries of accounts age what they list, so a patient still in the house (902, 250.00 on
// ALPHA CORP's account; 906, split with BETA INC) counts in none of their figures: the Summary of
// Accounts and its balance by age, and the day summary's rows, whole or for the company, total
// what the discharged admissions owe (ALPHA CORP its share of 901, 400.00), as the agings of the
// same day do.
TEST_F(ReportAgreementTest, TheSummariesOfAccountsLeaveOutAPatientStillInTheHouse)
{
    // 906: also in the house, split: BETA INC holds 100.00 of its 300.00.
    admission("906", "H2", "C1", "2026-03-20 08:00:00", "NULL");
    exec("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Amount1, HospBill1, ProfFee1) "
         "Values ('906', 'C1', 'C2', 100, 100, 0)");
    line("906", "H2", "LB", "D", "300", "C1", "2026-03-21 09:00:00");
    const QString day = QStringLiteral("03/31/2026");
    for (const char* company : {"", "C1"}) {
        SCOPED_TRACE(std::string("company ") + company);
        const QString code = QLatin1String(company);
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/SummaryOfAccounts.rpt"));
        r->relocateTables();
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("Address"));
        r->setParameters({db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(code), db::Value(QStringLiteral("K")),
                          db::Value(QStringLiteral("A")), db::Value(day), db::Value(QStringLiteral("CLERK"))});
        r->setConnection(&db.connection());
        r->openSubreport(QStringLiteral("Balance"))
            .setParameters({db::Value(day), db::Value(day + QStringLiteral(" 23:59:59.99")), db::Value(code), db::Value(day)});
        const auto d = r->document();
        const char* total = *company ? "400.00" : "1,650.00";
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Balance")).toStdString(), total);
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Owing")).toStdString(), *company ? "1" : "3");
        bool aged = false;
        for (const QString& line : reporttest::allText(*d).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("Balance by age"))) {
                aged = true;
                EXPECT_TRUE(line.trimmed().endsWith(QLatin1String(total))) << line.toStdString();
            }
        EXPECT_TRUE(aged);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");

        db.connection().execute(
            QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '%1', '%1 23:59:59.99', '%2', 'DEMO'").arg(day, code));
        const QString rows = QStringLiteral("From Billing..tbVelkSummaryOfAccountsBalance Where UserID = 'DEMO'");
        EXPECT_EQ(db.scalar("Select sum(Balance) " + rows).toCurrency().twoDecimals().toStdString(),
                  QString(QLatin1String(total)).remove(QLatin1Char(',')).toStdString());
        EXPECT_EQ(db.scalar("Select sum(Bucket1 + Bucket2 + Bucket3 + Bucket4 + Bucket5 - Balance) " + rows).toCurrency(), db::Currency());
        EXPECT_EQ(db.scalar("Select sum(Admissions) " + rows).toInt(), *company ? 1 : 3);
    }
    // The breakdown of the receivables by age (ARSummaryReport's rows) reads the same admissions,
    // with the cut-off and without.
    for (const char* cutOff : {"0", "1"}) {
        SCOPED_TRACE(std::string("cut-off ") + cutOff);
        db.connection().execute(QStringLiteral("Billing..VELK_GenerateARSummaryReport '%1', 'DEMO', %2").arg(day, QLatin1String(cutOff)));
        const QString rows = QStringLiteral("From Billing..tbVelkARSummaryReport Where UserID = 'DEMO'");
        EXPECT_EQ(db.scalar("Select sum(Balance) " + rows).toCurrency().twoDecimals().toStdString(), "1650.00");
        EXPECT_EQ(db.scalar("Select sum(Bucket1 + Bucket2 + Bucket3 + Bucket4 + Bucket5 - Balance) " + rows).toCurrency(), db::Currency());
        EXPECT_EQ(db.scalar("Select sum(Admissions) " + rows).toInt(), 3);
    }
}

// The two company agings of one day read a split admission alike, by share: KTV's summary and the
// quality objective's company aging print each company's balance the same.
TEST_F(ReportAgreementTest, TheCompanyAgingsOfADayAgreePerCompany)
{
    const auto ktv = render(QStringLiteral("SummaryOfAccountsAgingSummary.rpt"),
                            texts({"03/31/2026", "03/31/2026 23:59:59.99", "", "HOSPITAL", "ADDR"}));
    const auto qa = render(QStringLiteral("QA_SummaryOfAccountAging.rpt"), texts({"03/31/2026", "HOSPITAL", "ADDR"}));
    EXPECT_EQ(lines(*ktv, QStringLiteral("Company"), QStringLiteral("Balance")),
              (Figures{"ALPHA CORP|400.00", "BETA INC|400.00", "PERSONAL|850.00"}));
    EXPECT_EQ(lines(*qa, QStringLiteral("Account"), QStringLiteral("Balance")),
              (Figures{"ALPHA CORP C1|400.00", "BETA INC C2|400.00", "PERSONAL|850.00"}));
    for (const auto& d : {ktv, qa}) {
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Balance")).toStdString(), "1,650.00");
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// A day's "payments" are what paid the accounts that day, the payments the collection reports
// read: 901's company payment of 200.00 on 03/12. 903's discount of 50.00 and the 100.00 of
// charges moved from 903 to 901 that day are no payment: they move the charges, and each
// account's beginning balance, charges and payments still end on its balance.
TEST_F(ReportAgreementTest, ADaysPaymentsAreItsPaymentsAlone)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('DS', 'DISCOUNT', 'C', -1)");
    line("903", "H3", "DS", "C", "50", "H3", "2026-03-12 12:00:00");
    line("903", "H3", "LB", "D", "-100", "H3", "2026-03-12 13:00:00", "MOVED");
    line("901", "H1", "LB", "D", "100", "C1", "2026-03-12 13:00:00", "MOVED");
    db.connection().execute(QStringLiteral("Billing..sp_VELK_SummaryOfAccounts_Balance_DumpTable '03/12/2026', '03/12/2026', '', 'DEMO'"));
    const auto d = render(QStringLiteral("SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt"),
                          texts({"HOSPITAL", "ADDR", "03/12/2026", "USER", "DEMO", "03/12/2026 23:59:59.99"}));
    const QString paid =
        db.connection()
            .open(QStringLiteral("Select sum(Amount) From Billing..vwVelkPaymentLines Where TransDate >= '2026-03-12' And TransDate < '2026-03-13'"))
            .rows()
            .front()[0]
            .toCurrency()
            .twoDecimals();
    EXPECT_EQ(paid.toStdString(), "200.00");
    EXPECT_EQ(footerFigure(*d, QStringLiteral("Payments")).toStdString(), "200.00");
    // 902, still in the house, is in no figure: what 901 and 903 owe.
    EXPECT_EQ(footerFigure(*d, QStringLiteral("Ending Balance")).toStdString(), "1,600.00");
    EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    // Each account's figures tie: what it owed, plus its charges, less its payments, is what it owes.
    const db::Recordset rows = db.connection().open(
        QStringLiteral("Select AccountNum, BeginBalance + Charges - Payments - Balance From Billing..tbVelkSummaryOfAccountsBalance "
                       "Where UserID = 'DEMO'"));
    ASSERT_FALSE(rows.rows().empty());
    for (const auto& r : rows.rows())
        EXPECT_EQ(r[1].toCurrency(), db::Currency{}) << r[0].text().toStdString();
}

// The daily charges are the charges posted in the period: 903's beginning balance (700.00, what
// the account owed when it was taken over) is none, in the lines or the summaries, and neither is
// its refund (60.00 given back) nor the interest on its unpaid bill (15.00).
TEST_F(ReportAgreementTest, TheDailyChargesLeaveOutBeginningBalances)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('RV', 'REFUND VOUCHER', 'D', 1)");
    line("903", "H3", "RV", "D", "60", "H3", "2026-03-13 10:00:00", "R00000001");
    line("903", "H3", "IR", "D", "15", "H3", "2026-03-14 10:00:00");
    const std::vector<db::Value> values = texts({"", "ADDR", "", "", "", "", "03/01/2026", "03/31/2026", "A", ""});
    for (const char* file : {"DailyOPDCharges.rpt", "DailyOPDChargesBC.rpt", "DailyOPDCharges_Summary.rpt"}) {
        SCOPED_TRACE(file);
        const auto d = render(QLatin1String(file), values);
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Amount")).toStdString(), "1,400.00");
        for (const char* never : {"BEGINNING BALANCE", "REFUND", "INTEREST"})
            EXPECT_FALSE(reporttest::allText(*d).contains(QLatin1String(never))) << never;
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    const auto bc = render(QStringLiteral("DailyOPDChargesBC_Summary.rpt"), values);
    EXPECT_EQ(footerFigure(*bc, QStringLiteral("Total")).toStdString(), "1,400.00");
}

// ZUVA's daily charges of the HMOs count a company's patients, not its lines: ABAD (H1) has two
// admissions of the period on ALPHA CORP's account (901, 909) beside BACA's (902), so three lines
// are two patients.
TEST_F(ReportAgreementTest, TheHMOsDailyChargesCountPatientsNotAdmissions)
{
    admission("909", "H1", "C1", "2026-03-20 08:00:00", "'2026-03-22 10:00:00'");
    line("909", "H1", "LB", "D", "90", "C1", "2026-03-21 09:00:00");
    struct Case {
        const char* file;
        std::vector<db::Value> values;
    };
    const Case cases[] = {
        {"../ZUVA/DailyCharges_HMO.rpt", texts({"C1", "ADDR", "ALPHA CORP", "ADDRESS", "HEAD", "TITLE", "03/01/2026", "03/31/2026", "A", ""})},
        {"../ZUVA/DailyChargesBC_HMO.rpt", texts({"", "ADDR", "", "", "HEAD", "TITLE", "03/01/2026", "03/31/2026", "A", "HMO"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto d = render(QLatin1String(c.file), c.values);
        EXPECT_EQ(lines(*d, QStringLiteral("Adm./Visit"), QStringLiteral("Total")), (Figures{"901|1,000.00", "902|250.00", "909|90.00"}));
        const QString text = reporttest::allText(*d);
        EXPECT_TRUE(text.contains(QStringLiteral("Total for ALPHA CORP, 2 patients:"))) << text.toStdString();
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// A company with in-patients and out-patients is one company, counted once under the grand total.
TEST_F(ReportAgreementTest, TheCompanySummaryCountsEachCompanyOnce)
{
    exec("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
         "Values ('P906', 'H3', 'C1', '2026-03-14 08:00:00', '2026-03-14 10:00:00')");
    exec("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
         "Values ('P906', 'H3', 'C1', '2026-03-14 08:00:00', '2026-03-14 10:00:00')");
    exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, AccountNum, TransDate) "
         "Values ('O', 'P906', 'H3', 'LB', 'D', 80, 'C1', '2026-03-14 09:00:00')");
    const auto d = render(QStringLiteral("UnpaidBills_CompanySummary.rpt"), texts({"03/01/2026", "03/31/2026", "ADDR"}));
    EXPECT_EQ(lines(*d, QStringLiteral("Company"), QStringLiteral("Balance")),
              (Figures{"ALPHA CORP|400.00", "ALPHA CORP|80.00", "BETA INC|400.00"}));
    const QString text = reporttest::allText(*d);
    EXPECT_TRUE(text.contains(QStringLiteral("2 companies"))) << text.toStdString();
}

// A salary deduction (and any payment or credit) is taken from the bill, never printed as one of
// its departments: 907's bill is its 1,000.00 of charges, all of it deducted from the salary.
TEST_F(ReportAgreementTest, TheStatementsBillHoldsNoDeductions)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, LGRP) Values ('SD', 'SALARY DEDUCTION', 'C', -1, 'S')");
    admission("907", "H2", "C1", "2026-03-20 08:00:00", "'2026-03-22 10:00:00'");
    line("907", "H2", "LB", "D", "1000", "C1", "2026-03-21 09:00:00");
    line("907", "H2", "SD", "C", "1000", "C1", "2026-03-22 09:00:00");
    auto statement = [](int count) {
        std::vector<db::Value> v(static_cast<size_t>(count), db::Value(QString{}));
        v[0] = QStringLiteral("907");
        v[5] = QStringLiteral("ALPHA CORP");
        v[26] = 0.0;
        return v;
    };
    auto open = [&](const char* file, std::vector<db::Value> values) {
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file));
        r->relocateTables();
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("Address"));
        r->setParameters(values);
        r->setConnection(&db.connection());
        return r;
    };
    std::vector<db::Value> departmental = statement(43);
    for (size_t i = 36; i < 42; ++i)
        departmental[i] = 0.0;
    std::vector<db::Value> shares = texts({"907", "ALPHA CORP", "ALPHA CORP", "", "", "", "", ""});
    for (int i = 0; i < 6; ++i)
        shares.emplace_back(0.0);
    std::vector<db::Value> package(21, db::Value(QString{}));
    package[0] = QStringLiteral("907");
    package[16] = 0.0;
    auto summarized = open("SOACompleteSummarized_Multiple.rpt", statement(31));
    summarized->openSubreport(QStringLiteral("HospitalBill")).relocateTables();
    summarized->openSubreport(QStringLiteral("HospitalBill")).setParameters(texts({"907", ""}));
    summarized->openSubreport(QStringLiteral("MedicalFee")).relocateTables();
    summarized->openSubreport(QStringLiteral("MedicalFee")).setParameters(shares);
    struct Case {
        std::unique_ptr<report::Report> r;
        std::vector<const char*> want;
    };
    std::vector<Case> cases;
    cases.push_back({std::move(summarized),
                     {"Total HOSPITAL BILL: 1,000.00", "Total Bill: 1,000.00", "(1,000.00)", "Amount due from ALPHA CORP: 0.00"}});
    cases.push_back({open("SOA_CompleteDepartmental_MultipleNew.rpt", departmental),
                     {"Total HOSPITAL BILL: 1,000.00", "Total Bill: 1,000.00", "(1,000.00)", "Amount due from ALPHA CORP: 0.00"}});
    cases.push_back({open("StatementOfAccountPatientsLedgerByDepartmentPackage.rpt", package),
                     {"Total NOT COVERED BY THE PACKAGE: 1,000.00", "Total PAYMENTS, DEDUCTIONS AND OTHER CREDITS: (1,000.00)",
                      "Balance: 0.00"}});
    for (const auto& [r, want] : cases) {
        const auto d = r->document();
        SCOPED_TRACE(d->title.toStdString());
        QString text = reporttest::allText(*d);
        text.replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
        for (const char* w : want)
            EXPECT_TRUE(text.contains(QLatin1String(w))) << w << "\n" << text.toStdString();
        // The deduction is no department of the bill: where the file names it at all, it stands
        // under the credits.
        const qsizetype deduction = text.indexOf(QStringLiteral("SALARY DEDUCTION"));
        const qsizetype credits = text.indexOf(QStringLiteral("PAYMENTS, DEDUCTIONS AND OTHER CREDITS"));
        EXPECT_TRUE(deduction < 0 || (credits >= 0 && deduction > credits)) << text.toStdString();
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// Smaller faults of what the pages print, each on the fixture: the RWZ statement's columns add
// across (charges less the salary deductions and the other credits is the balance), the company
// payments' breakdown prints the hospital's address once, and the summarized statement heads the
// account's partition only for a split admission.
TEST_F(ReportAgreementTest, ThePagesPrintWhatAddsUpAndNothingTwice)
{
    std::vector<db::Value> rwzValues = texts({"C1", "ADDR", "03/01/2026", "03/31/2026", "SIGNATORY", "TITLE", "ALPHA CORP", "ADDRESS", "A"});
    rwzValues.emplace_back(0.0);
    const auto rwz = render(QStringLiteral("StatementOfAccountII.rpt"), rwzValues);
    EXPECT_EQ(lines(*rwz, QStringLiteral("Adm. #"), QStringLiteral("Other Credits")), (Figures{"901|600.00", "902|0.00"}));
    EXPECT_EQ(lines(*rwz, QStringLiteral("Adm. #"), QStringLiteral("Balance")), (Figures{"901|400.00", "902|250.00"}));
    EXPECT_EQ(lines(*rwz, QStringLiteral("Adm. #"), QStringLiteral("Charges")), (Figures{"901|1,000.00", "902|250.00"}));
    EXPECT_EQ(totalsThatDoNotAddUp(*rwz).join(u'\n').toStdString(), "");
    for (const char* file : {"CompanyPaymentBreakdwon_Summary.rpt", "CompanyPaymentBreakdwon_Detailed.rpt"}) {
        SCOPED_TRACE(file);
        // render() heads the pages with "Address", the hospital's address the program sets.
        const QString text = reporttest::allText(*render(QLatin1String(file), texts({"03/01/2026", "03/31/2026", "", "Address"})));
        EXPECT_TRUE(text.contains(QStringLiteral("700002"))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Address")), 1) << text.toStdString();
    }
    for (const auto& [id, headed] : {std::pair{"901", true}, std::pair{"903", false}}) {
        SCOPED_TRACE(id);
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/SOA_Summarized_Columns.rpt"));
        r->relocateTables();
        std::vector<db::Value> values;
        for (const auto& p : r->definition().params)
            values.push_back(p.type == report::ParamType::Text ? db::Value(QString{}) : db::Value(0.0));
        values[0] = QString::fromLatin1(id);
        r->setParameters(values);
        r->openSubreport(QStringLiteral("PartitionCharges")).relocateTables();
        r->openSubreport(QStringLiteral("PartitionCharges")).setParameters(texts({id}));
        r->setConnection(&db.connection());
        EXPECT_EQ(reporttest::allText(*r->document()).contains(QStringLiteral("THE ACCOUNT'S PARTITION")), headed);
    }
}

// The breakdowns by business class print each class by its name, as the other class reports do,
// never by its code; the personal accounts stay "PERSONAL".
TEST_F(ReportAgreementTest, TheBreakdownsByClassPrintTheClassesNames)
{
    exec("Update Build_File..tbCoBusinessClass Set BusinessClass = 'HEALTH MAINTENANCE ORGANIZATION' Where Code = 'HMO'");
    db.connection().execute(QStringLiteral("Billing..VELK_GenerateARSummaryReport '03/31/2026', 'DEMO', 0"));
    struct Case {
        const char* file;
        const char* subreport;
        std::vector<db::Value> values, subreportValues;
        const char* heading; // the line the breakdown begins under
        QStringList want;    // its lines' classes, in order
    };
    std::vector<db::Value> fiscal = texts({"DEMO", "03/31/2026", ""});
    fiscal.emplace_back(std::int16_t(0));
    fiscal.emplace_back(QStringLiteral("HOSPITAL"));
    fiscal.emplace_back(QStringLiteral("ADDR"));
    const std::vector<db::Value> aging = texts({"03/01/2026", "03/31/2026", "", "ADDR"});
    const Case cases[] = {
        {"ARSummaryReport.rpt", "Breakdown", fiscal, {fiscal.begin(), fiscal.begin() + 4}, "BREAKDOWN BY CLASS",
         {"HEALTH MAINTENANCE ORGANIZATION", "PERSONAL"}},
        {"AgingSummaryVer2.rpt", "Classification", aging, aging, "Business Class", {"HEALTH MAINTENANCE ORGANIZATION"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(c.file));
        r->relocateTables();
        r->setParameters(c.values);
        r->openSubreport(QLatin1String(c.subreport)).relocateTables();
        r->openSubreport(QLatin1String(c.subreport)).setParameters(c.subreportValues);
        r->setConnection(&db.connection());
        const QString text = reporttest::allText(*r->document());
        QStringList got;
        bool in = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString l = line.simplified();
            if (l.startsWith(QLatin1String(c.heading))) {
                in = true;
                continue;
            }
            for (const char* name : {"HEALTH MAINTENANCE ORGANIZATION", "HMO", "PERSONAL"})
                if (in && l.startsWith(QLatin1String(name) + QLatin1Char(' ')))
                    got << QLatin1String(name);
        }
        EXPECT_EQ(got, c.want) << text.toStdString();
    }
}

// The over-all collections count receipts, not the lines they paid. Receipt 700002 pays 901's
// bill and fee and 902's bill and fee on 03/12; 700001 pays 901 on 03/12 and 902 again on 03/13.
// A line counts each receipt once however many admissions it paid; a day's or a month's total
// says how many receipts its lines hold (no sum of the lines' counts), the period's total the two
// receipts. 901's salary deduction of 03/13 has no receipt and counts none.
TEST_F(ReportAgreementTest, TheCollectionsCountEachReceiptOnce)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, LGRP) Values ('FP', 'DOCTORS FEE PAYMENT', 'P', -1, 'S')");
    line("901", "H1", "FP", "P", "50", "C1", "2026-03-12 11:30:00", "700002");
    line("902", "H2", "CP", "C", "100", "C1", "2026-03-12 12:00:00", "700002");
    line("902", "H2", "FP", "P", "20", "C1", "2026-03-12 12:30:00", "700002");
    line("901", "H1", "CP", "C", "100", "C1", "2026-03-12 13:00:00", "700001");
    line("902", "H2", "CP", "C", "50", "C1", "2026-03-13 09:00:00", "700001");
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign, LGRP) Values ('SD', 'SALARY DEDUCTION', 'C', -1, 'S')");
    line("901", "H1", "SD", "C", "30", "C1", "2026-03-13 10:00:00");
    const std::vector<db::Value> values = texts({"03/01/2026", "03/31/2026", "1", "HOSPITAL", "ADDR", "2"});
    struct Case {
        const char* file;
        const char* heading;
        Figures lines, labels;
        const char* amount;
        Figures amounts;
    };
    const Case cases[] = {
        {"OverAllCollectionSummary.rpt", "Collection",
         {"COMPANY PAYMENT|1", "COMPANY PAYMENT|2", "DOCTORS FEE PAYMENT|1", "SALARY DEDUCTION|0"},
         {"Total for 03/12/2026, 2 receipts:", "Total for 03/13/2026, 1 receipt:", "Total collection, 2 receipts:"}, "Amount",
         {"470.00", "80.00", "550.00"}},
        // Only 902 is still in the house at the period's end.
        {"OverAllCollectionSummary_CurrentConfined.rpt", "Collection",
         {"COMPANY PAYMENT|1", "COMPANY PAYMENT|1", "DOCTORS FEE PAYMENT|1"},
         {"Total for 03/12/2026, 1 receipt:", "Total for 03/13/2026, 1 receipt:", "Total collection, 2 receipts:"}, "Amount",
         {"120.00", "50.00", "170.00"}},
        {"OverAllCollectionByMonth.rpt", "Collection", {"COMPANY PAYMENT|2", "DOCTORS FEE PAYMENT|1", "SALARY DEDUCTION|0"},
         {"Total for March 2026, 2 receipts:", "Total collection, 2 receipts:"}, "Amount", {"550.00", "550.00"}},
        {"OverAllCollectionByYear.rpt", "Month", {"March 2026|2"}, {"Total for 2026, 2 receipts:", "Total collection, 2 receipts:"},
         "Total", {"550.00", "550.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto d = render(QLatin1String(c.file), values);
        EXPECT_EQ(lines(*d, QLatin1String(c.heading), QStringLiteral("Receipts")), c.lines);
        EXPECT_EQ(footerTexts(*d, QLatin1String(c.heading)), c.labels);
        EXPECT_EQ(footerTexts(*d, QLatin1String(c.amount)), c.amounts);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// The receivable ledger heads an admission still in the house (902) so, as the company statements
// word it, and a discharged one (901) with its discharge date.
TEST_F(ReportAgreementTest, TheReceivableLedgerSaysAnAdmissionIsStillInTheHouse)
{
    struct Case {
        const char* patient;
        const char* heading;
    };
    const Case cases[] = {{"H2", "902 Admitted 03/10/2026 In the house"}, {"H1", "901 Admitted 03/01/2026 Discharged 03/05/2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient);
        const auto d = render(QStringLiteral("ReceivableLedger.rpt"), texts({c.patient, "P", "ADDR", "", ""}));
        const QString text = reporttest::allText(*d).simplified();
        EXPECT_TRUE(text.contains(QLatin1String(c.heading))) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Discharged(?! \\d\\d/\\d\\d/\\d{4})")))) << text.toStdString();
        EXPECT_TRUE(d->layoutFaults().isEmpty()) << d->layoutFaults().join(u'\n').toStdString();
    }
}

// The receivable ledger heads each admission with its account, whose company name may be long:
// the heading is printed whole, over more lines where it must, never cut at the margin.
TEST_F(ReportAgreementTest, TheReceivableLedgerHeadsEachAdmissionWithItsWholeAccount)
{
    exec("Update Build_File..tbCoCompany Set Company = 'ALPHA CORPORATION OF THE NORTHERN PROVINCES' Where AccountNum = 'C1'");
    const auto d = render(QStringLiteral("ReceivableLedger.rpt"), texts({"H1", "P", "ADDR", "", ""}));
    const QString text = reporttest::allText(*d);
    const QString status = db.scalar(QStringLiteral("Select top 1 AccountStatus From Billing..vwVelkReceivableLedger Where IDNum = '901'")).text();
    EXPECT_TRUE(text.contains(QStringLiteral("C1 ALPHA CORPORATION OF THE NORTHERN PROVINCES (%1)").arg(status))) << text.toStdString();
    EXPECT_TRUE(d->layoutFaults().isEmpty()) << d->layoutFaults().join(u'\n').toStdString();
}

// A visit split between two companies stands under each in the out-patients' account status,
// for each one's share.
TEST_F(ReportAgreementTest, TheOutPatientsStatusReadsASplitVisitByShare)
{
    exec("Delete From Patient_Data..tbPatient Where IDNum = '901'");
    const auto d = render(QStringLiteral("OPDAccountStatus.rpt"), texts({"03/01/2026", "03/31/2026", "ADDR", ""}));
    EXPECT_EQ(lines(*d, QStringLiteral("Visit #"), QStringLiteral("Balance")), (Figures{"901|400.00", "901|400.00"}));
    EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
}

// The named collector's receipt stands in the collector's column in both collection reports; the
// receipt no collector took under "Others".
TEST_F(ReportAgreementTest, ACollectorsReceiptsStandInTheCollectorsColumn)
{
    const auto breakdown =
        render(QStringLiteral("BreakdownOfDailyCollection.rpt"), texts({"03/12/2026", "ADDR", "DELA CRUZ JUAN", "", "", "", ""}));
    const auto performance = render(QStringLiteral("PerformanceCollection.rpt"),
                                    texts({"03/01/2026", "03/31/2026", "ADDR", "DELA CRUZ JUAN", "", "", "", ""}));
    for (const auto& d : {breakdown, performance}) {
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Collector 1")).toStdString(), "500.00");
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Others")).toStdString(), "300.00");
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// The interest printed on each unpaid bill is what the totals add: three bills of 100.30 at 2 %
// print 2.01 each, and 6.03 beneath them (6.018 unrounded).
TEST_F(ReportAgreementTest, UnpaidBillsTotalTheInterestTheyPrint)
{
    const QString connection = db.connection().open(QStringLiteral("Select Billing.dbo.fnVelkConnectionID()")).rows().front()[0].text();
    for (const char* id : {"911", "912", "913"})
        exec(QStringLiteral("Insert Into Billing..tbVelkRepUnpaidBills (ConnectionID, IDNum, PatientType, HospNum, PatientName, AdmDate, "
                            "DcrDate, AccountNum, AccountName, ClassCode, HospitalBill, Credits, DoctorsFees, Balance) "
                            "Values ('%1', '%2', 'I', 'H1', 'ABAD, ANA B', '2026-03-01', '2026-03-05', 'C1', 'ALPHA CORP', 'HMO', "
                            "100.30, 0, 0, 100.30)")
                 .arg(connection, QLatin1String(id)));
    std::vector<db::Value> values = texts({"ADDR", "HEAD", "ALPHA CORP", "TITLE", "ADDRESS"});
    values.emplace_back(0.02);
    values.emplace_back(QStringLiteral("USER"));
    for (const char* file : {"UnpaidBills.rpt", "UnpaidBills_SortedByPxName.rpt", "UnpaidBills_NoNegativeAmounts.rpt",
                             "UnpaidBills_NoNegativeAmountsSortedByPxName.rpt"}) {
        SCOPED_TRACE(file);
        const auto d = render(QLatin1String(file), values);
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Interest")).toStdString(), "6.03");
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Total Due")).toStdString(), "306.93");
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
}

// An account in credit owes no interest: BETA INC's 908 is in credit by 500.00, so its interest
// is nothing and its total due its balance, the (500.00) the aging prints for it. 901's share
// owes and bears its 2 %. The files without negative amounts leave 908 out.
TEST_F(ReportAgreementTest, AnAccountInCreditOwesNoInterest)
{
    admission("908", "H1", "C2", "2026-03-02 08:00:00", "'2026-03-04 10:00:00'");
    line("908", "H1", "LB", "D", "300", "C2", "2026-03-03 09:00:00");
    line("908", "H1", "CP", "C", "800", "C2", "2026-03-04 11:00:00", "700002");
    db.connection().execute(QStringLiteral("Exec Billing..sp_Velk_RepUnpaidBills 'C2', 'A'"));
    std::vector<db::Value> values = texts({"ADDR", "HEAD", "BETA INC", "TITLE", "ADDRESS"});
    values.emplace_back(0.02);
    values.emplace_back(QStringLiteral("USER"));
    struct Case {
        const char* file;
        Figures interest, due;
        const char* totalDue;
    };
    const Case cases[] = {
        {"UnpaidBills.rpt", {"901|8.00", "908|0.00"}, {"901|408.00", "908|(500.00)"}, "(92.00)"},
        {"UnpaidBills_SortedByPxName.rpt", {"901|8.00", "908|0.00"}, {"901|408.00", "908|(500.00)"}, "(92.00)"},
        {"UnpaidBills_NoNegativeAmounts.rpt", {"901|8.00"}, {"901|408.00"}, "408.00"},
        {"UnpaidBills_NoNegativeAmountsSortedByPxName.rpt", {"901|8.00"}, {"901|408.00"}, "408.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto d = render(QLatin1String(c.file), values);
        EXPECT_EQ(lines(*d, QStringLiteral("Adm. #"), QStringLiteral("Interest")), c.interest);
        EXPECT_EQ(lines(*d, QStringLiteral("Adm. #"), QStringLiteral("Total Due")), c.due);
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Total Due")).toStdString(), c.totalDue);
        EXPECT_EQ(totalsThatDoNotAddUp(*d).join(u'\n').toStdString(), "");
    }
    // The pair: what the unpaid bills say 908 comes to is the balance the company's aging prints.
    const auto aging = render(QStringLiteral("Aging_Ver2.rpt"), texts({"03/01/2026", "03/31/2026 23:59:59.99", "ADDR", "C2", "", "1", "0", "0"}));
    EXPECT_EQ(lines(*aging, QStringLiteral("Adm. #"), QStringLiteral("Balance")), (Figures{"901|400.00", "908|(500.00)"}));
    EXPECT_EQ(totalsThatDoNotAddUp(*aging).join(u'\n').toStdString(), "");
}

// A room-and-board line charges its days (nights) within the stay: a lump posted on the day of
// discharge covers the days before it, from the admission on (901: in 03/01, out 03/05, four
// days 03/01 to 03/04), and a patient still in the house (902) stays up to today (the server's
// 03/16), not past it. Daily lines keep their own dates (906). Days, rate and amount are the
// lines'.
TEST_F(ReportAgreementTest, ARoomStayLiesBetweenAdmissionAndDischarge)
{
    exec("Insert Into Build_File..tbCoRoom (RoomID, Description, RoomRate) Values ('R101', 'PRIVATE', 1000)");
    admission("906", "H3", "H3", "2026-03-20 08:00:00", "'2026-03-23 10:00:00'");
    const auto room = [&](const char* id, const char* hosp, double days, const char* at) {
        exec(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Quantity, Amount, "
                            "RoomID, AccountNum, TransDate) Values ('I', '%1', '%2', 'RB', 'D', %3, %4, 'R101', '%2', '%5')")
                 .arg(QLatin1String(id), QLatin1String(hosp))
                 .arg(days)
                 .arg(days * 1000)
                 .arg(QLatin1String(at)));
    };
    room("901", "H1", 4, "2026-03-05 10:00:00");
    room("902", "H2", 3, "2026-03-15 09:00:00");
    for (const char* day : {"2026-03-20 23:00:00", "2026-03-21 23:00:00", "2026-03-22 23:00:00"})
        room("906", "H3", 1, day);
    struct Case {
        const char* idnum;
        Figures stay, days;
        const char* amount;
    };
    const Case cases[] = {
        {"901", {"03/01/2026|03/04/2026"}, {"03/01/2026|4"}, "4,000.00"},
        {"902", {"03/14/2026|03/16/2026"}, {"03/14/2026|3"}, "3,000.00"},
        {"906", {"03/20/2026|03/22/2026"}, {"03/20/2026|3"}, "3,000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idnum);
        const auto d = render(QStringLiteral("HistoryOfRoomAccomodation.rpt"), texts({c.idnum, "A PATIENT"}));
        EXPECT_EQ(lines(*d, QStringLiteral("From"), QStringLiteral("To")), c.stay);
        EXPECT_EQ(lines(*d, QStringLiteral("From"), QStringLiteral("Days")), c.days);
        EXPECT_EQ(footerFigure(*d, QStringLiteral("Amount")).toStdString(), c.amount);
    }
}

// The list of an account's entries heads an admission still in the house (902) so, as the
// receivable ledger does, never "Discharged:" with nothing after it; a discharged one (901) with
// its date.
TEST_F(ReportAgreementTest, TheListOfEntriesSaysAnAdmissionIsStillInTheHouse)
{
    struct Case {
        const char* idnum;
        const char* says;
    };
    const Case cases[] = {{"902", "Admitted: 03/10/2026 In the house"}, {"901", "Admitted: 03/01/2026 Discharged: 03/05/2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idnum);
        const auto d = render(QStringLiteral("ListOfAREntries.rpt"), texts({c.idnum, "ADDR"}));
        const QString text = reporttest::allText(*d).simplified();
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Discharged:(?! \\d\\d/\\d\\d/\\d{4})")))) << text.toStdString();
        EXPECT_TRUE(d->layoutFaults().isEmpty()) << d->layoutFaults().join(u'\n').toStdString();
    }
}

// The bank's copy lists a doctor once per document: two lines of one doctor are one doctor.
TEST(ReportCounts, TheBankCopyCountsDoctorsNotLines)
{
    testsupport::FakeConnection c;
    c.answer(QStringLiteral("sp_Bill_DoctorsFeeReport"),
             db::Recordset({"ItemID", "DoctorName", "BankAccount", "Amount", "WTax", "NetAmount"},
                           {{db::Value("1020"), db::Value("DR. ONE"), db::Value("111"), db::Value(1000.0), db::Value(100.0), db::Value(900.0)},
                            {db::Value("1020"), db::Value("DR. ONE"), db::Value("111"), db::Value(500.0), db::Value(50.0), db::Value(450.0)},
                            {db::Value("1030"), db::Value("DR. TWO"), db::Value("222"), db::Value(200.0), db::Value(20.0), db::Value(180.0)}}));
    auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/rptDoctorsReportMBTC.rpt"));
    r->setParameters({db::Value(QStringLiteral("03/01/2026")), db::Value(QStringLiteral("03/31/2026")), db::Value(QStringLiteral("I"))});
    r->setConnection(&c);
    EXPECT_TRUE(r->document()->pageText(0).contains(QStringLiteral("Total, 2 doctors:"))) << r->document()->pageText(0).toStdString();
}

// The supporting copies of the card and check bank files print a line per doctor and account, as
// the bank's records sum them, however many fees and documents of the period the doctor has, and
// each line foots across: gross less tax less the bank's charge is its net.
TEST(ReportCounts, TheCardAndCheckBankCopiesPrintALinePerDoctor)
{
    const auto fee = [](const char* doc, const char* code, const char* name, double amount, double tax, double charge) {
        return std::vector<db::Value>{db::Value(QLatin1String(doc)), db::Value(QLatin1String(code)), db::Value(QLatin1String(name)),
                                      db::Value(QStringLiteral("111-222")), db::Value(amount), db::Value(tax), db::Value(charge),
                                      db::Value(amount - tax - charge)};
    };
    for (const char* file : {"rptDoctorsReportMBTC_Card.rpt", "rptDoctorsReportMBTC_Check.rpt"}) {
        SCOPED_TRACE(file);
        testsupport::FakeConnection c;
        c.answer(QStringLiteral("sp_Bill_DoctorsFeeReport"),
                 db::Recordset({"DocNumber", "ItemID", "DoctorName", "BankAccount", "Amount", "WTax", "Charge", "NetAmount"},
                               {fee("D1", "1020", "DR. ONE", 1000.0, 100.0, 20.0), fee("D1", "1030", "DR. TWO", 200.0, 20.0, 4.0),
                                fee("D2", "1020", "DR. ONE", 500.0, 50.0, 10.0)}));
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file));
        r->setParameters({db::Value(QStringLiteral("03/01/2026")), db::Value(QStringLiteral("03/31/2026"))});
        r->setConnection(&c);
        const auto d = r->document();
        EXPECT_EQ(footerTexts(*d, QStringLiteral("Doc ID")), (Figures{"1020", "1030"}));
        EXPECT_EQ(footerTexts(*d, QStringLiteral("Gross")), (Figures{"1,500.00", "200.00", "1,700.00"}));
        EXPECT_EQ(footerTexts(*d, QStringLiteral("WTax Amt")), (Figures{"150.00", "20.00", "170.00"}));
        EXPECT_EQ(footerTexts(*d, QStringLiteral("Charge")), (Figures{"30.00", "4.00", "34.00"}));
        EXPECT_EQ(footerTexts(*d, QStringLiteral("Net Amount")), (Figures{"1,320.00", "176.00", "1,496.00"}));
        EXPECT_TRUE(reporttest::allText(*d).contains(QStringLiteral("Total, 2 doctors:"))) << reporttest::allText(*d).toStdString();
        EXPECT_TRUE(d->layoutFaults().isEmpty()) << d->layoutFaults().join(u'\n').toStdString();
    }
}

// A count says what it counts: where each line of a report (or of a subreport) is a patient's
// admission, its count of lines says admissions, not accounts. A count of accounts over such
// lines is the number of different accounts ({distinct AccountNum}). Likewise a column of a
// summary that the statement counts as admissions (count(*) of the admissions, or of their
// IDNum) is not headed "Accounts".
TEST(ReportCounts, NoFileCountsAdmissionLinesAsAccounts)
{
    const auto admissionLines = [](const report::Definition& d) {
        for (const auto& band : d.bands)
            if (band.kind == report::BandKind::Detail)
                for (const auto& row : band.rows)
                    for (const auto& cell : row.cells)
                        for (const auto& piece : cell.text.pieces)
                            if (piece.kind == report::Piece::Kind::Column &&
                                (piece.text.compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0 ||
                                 piece.text.compare(QLatin1String("PatientName"), Qt::CaseInsensitive) == 0))
                                return true;
        return false;
    };
    const auto countsAccounts = [](const report::Template& t) {
        for (size_t i = 0; i < t.pieces.size(); ++i) {
            const auto& piece = t.pieces[i];
            if (piece.kind != report::Piece::Kind::Aggregate || piece.agg != report::Piece::Agg::Count)
                continue;
            if (piece.format.startsWith(QLatin1String("plural account"), Qt::CaseInsensitive))
                return true;
            if (i + 1 < t.pieces.size() && t.pieces[i + 1].kind == report::Piece::Kind::Literal &&
                t.pieces[i + 1].text.trimmed().startsWith(QLatin1String("account"), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    // The columns of a definition headed "Accounts" that print a figure its statements count as
    // admissions.
    const auto admissionsHeadedAccounts = [](const report::Definition& d) {
        static const QRegularExpression counted(
            QStringLiteral("count\\s*\\(\\s*(\\*|distinct\\s+(\\w+\\.)?IDNum)\\s*\\)\\s+AS\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList counts;
        for (const auto& table : d.tables)
            for (auto m = counted.globalMatch(table.query); m.hasNext();)
                counts << m.next().captured(3).toLower();
        QStringList headed;
        for (const auto& band : d.bands)
            for (const auto& row : band.rows)
                for (const auto& cell : row.cells) {
                    if (cell.place != report::CellDef::Place::Columns || cell.firstColumn < 0 ||
                        d.columns[size_t(cell.firstColumn)].heading.compare(QLatin1String("Accounts"), Qt::CaseInsensitive) != 0)
                        continue;
                    for (const auto& piece : cell.text.pieces)
                        if (piece.kind == report::Piece::Kind::Column && counts.contains(piece.text.toLower()))
                            headed << d.columns[size_t(cell.firstColumn)].name;
                }
        return headed;
    };
    QStringList faults;
    int files = 0, admissionFiles = 0;
    QDirIterator it(reporttest::sourceReportFiles(), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const auto main = report::loadDefinition(path);
        ++files;
        std::vector<std::shared_ptr<report::Definition>> definitions{main};
        definitions.insert(definitions.end(), main->subreports.begin(), main->subreports.end());
        for (const auto& d : definitions) {
            if (!admissionsHeadedAccounts(*d).isEmpty())
                faults << QDir(reporttest::sourceReportFiles()).relativeFilePath(path) + QLatin1Char(' ') + d->name +
                              QStringLiteral(": column headed Accounts");
            if (!admissionLines(*d))
                continue;
            ++admissionFiles;
            for (const auto& band : d->bands)
                for (const auto& row : band.rows)
                    for (const auto& cell : row.cells)
                        if (countsAccounts(cell.text))
                            faults << QDir(reporttest::sourceReportFiles()).relativeFilePath(path) + QLatin1Char(' ') + d->name;
        }
    }
    EXPECT_GT(files, 300);
    EXPECT_GT(admissionFiles, 100);
    faults.removeDuplicates();
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
}

// The demo's office collectors are the cash collectors whose names its receipts carry: the
// receipts split among them rather than all under "Others".
TEST(DemoCollectors, TheOfficesCollectorsTakeTheDemosReceipts)
{
    testsupport::DemoDatabase db;
    const db::Recordset five = db.connection().open(QStringLiteral("Billing..sp_Velk_GetCollectors"));
    ASSERT_EQ(five.rows().size(), 1u);
    QStringList named;
    for (const auto& name : five.rows().front())
        if (!name.text().trimmed().isEmpty()) {
            named << QStringLiteral("'%1'").arg(name.text().trimmed());
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbCashCollector"), QStringLiteral("CollectorName = '%1'").arg(name.text().trimmed())), 1)
                << name.text().toStdString();
        }
    ASSERT_GE(named.size(), 3);
    EXPECT_GT(db.count(QStringLiteral("Billing..tbCashORMaster"),
                       QStringLiteral("CollectorID In (Select CollectorID From Billing..tbCashCollector Where CollectorName In (%1))")
                           .arg(named.join(QStringLiteral(", ")))),
              db.count(QStringLiteral("Billing..tbCashORMaster")) / 2);
}

} // namespace
