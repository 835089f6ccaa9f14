// Report files that read their lines a part at a time, so that the viewer shows the first page
// before the last part is read: read part by part they must print exactly what the same file
// prints with its lines read in one statement (the file as it was before it had parts), for
// every account and for one, whatever the order of the companies' names and codes.
#include "report_fixture.h"
#include "platform/db/quote.h"
#include "platform/report/definition.h"
#include "support/report_pages.h"
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

using namespace reporttest;

namespace {

using ReportFilesByPart = ReportOutputTest;

// The file with its parts taken out: the list's section and the part condition of its query.
QString withoutParts(const QString& text)
{
    QStringList out;
    bool inParts = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inParts = line.trimmed() == QLatin1String("[parts]");
        if (inParts || line.trimmed() == QLatin1String("AND {part}"))
            continue;
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

QString laidOut(report::Report& r, bool byPart)
{
    if (!byPart)
        return testsupport::documentText(*r.document());
    const auto doc = r.startDocument();
    while (r.layoutMore()) {
    }
    return testsupport::documentText(*doc);
}

// A file laid out read by part, and the same file with its parts taken out (written into dir)
// laid out read whole, on the values given (cut to the file's parameters; fewer leave the rest
// unset, as a dialog that gives fewer does).
struct ByPartAndWhole {
    QString byPart, whole;
    size_t wholeRows = 0;
};
ByPartAndWhole layOutByPartAndWhole(db::Connection& c, const QString& path, std::vector<db::Value> values, const QTemporaryDir& dir)
{
    ByPartAndWhole out;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return out;
    }
    const QString fileText = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(fileText.contains(QLatin1String("[parts]"))) << path.toStdString();
    QFile whole(dir.filePath(QFileInfo(path).fileName()));
    EXPECT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(withoutParts(fileText).toUtf8());
    whole.close();
    auto open = [&](const QString& file) {
        auto r = report::Report::open(file);
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
        r->relocateTables();
        if (values.size() > r->definition().params.size())
            values.resize(r->definition().params.size());
        r->setParameters(values);
        r->setConnection(&c);
        return r;
    };
    auto parted = open(path);
    out.byPart = laidOut(*parted, true);
    auto single = open(whole.fileName());
    out.whole = laidOut(*single, false);
    out.wholeRows = single->detailGrid().rows.size();
    return out;
}

// The values each file takes for a request: an account ("" every one), a patient type, a period.
struct Request {
    QString account, patientType, begin, end;
};
using ValuesOf = std::function<std::vector<db::Value>(const Request&)>;

std::vector<db::Value> statementValues(const Request& q, db::Value last)
{
    return {db::Value(q.account), db::Value(QStringLiteral("12 Rizal Street")), db::Value(q.begin), db::Value(q.end),
            db::Value(QStringLiteral("A SIGNATORY")), db::Value(QStringLiteral("A TITLE")), db::Value(QStringLiteral("A COMPANY")),
            db::Value(QStringLiteral("AN ADDRESS")), db::Value(q.patientType), std::move(last)};
}

// ZUVA's charges billed to the companies: account, headings, period, patient type, class.
std::vector<db::Value> chargesValues(const Request& q)
{
    std::vector<db::Value> v{db::Value(q.account)};
    for (const char* t : {"ADDR", "A COMPANY", "AN ADDRESS", "A HEAD", "A TITLE"})
        v.emplace_back(QLatin1String(t));
    for (const QString& t : {q.begin, q.end, q.patientType, QString()})
        v.emplace_back(t);
    return v;
}

// Lines that tell a read by revenue code from a read of every line: one under a code the code
// table lacks, two of one minute under a code beside one of another code, the ending day's last
// minute and the next day's first, one of a side no receivable line has, and one posted on no
// admission of the hospital. Returns the company the lines are posted to.
QString postRevenueEdgeLines(testsupport::DemoDatabase& db)
{
    const QString company = db.scalar(QStringLiteral(
        "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Group By V.AccountNum Order By count(*) desc, V.AccountNum")).text().trimmed();
    const QString admission = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster Where AccountNum = '%1'")
                                            .arg(company)).text().trimmed();
    EXPECT_EQ(db.count(QStringLiteral("Build_File..tbCoRevenueCode"), QStringLiteral("RevenueID = 'ZQ'")), 0);
    EXPECT_GT(db.count(QStringLiteral("Build_File..tbCoRevenueCode"), QStringLiteral("RevenueID In ('LB', 'PY')")), 1);
    const char* const lines[][5] = {
        {"A", "ZQ", "150.25", "D", "03/10/2026 08:15"}, {"A", "LB", "99", "D", "03/10/2026 08:15"},
        {"A", "PY", "40", "C", "03/10/2026 08:15"},     {"A", "LB", "100.50", "D", "03/10/2026 08:15"},
        {"A", "PY", "50", "C", "03/16/2026 23:59"},     {"A", "PY", "60", "C", "03/17/2026 00:00"},
        {"A", "LB", "33", "X", "03/12/2026 10:00"},     {"-", "LB", "77", "D", "03/11/2026 09:00"},
    };
    for (const auto& l : lines)
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RefNum, RevenueID, Amount, "
                                               "DrCr, TransDate) Values ('I', '%1', 'EDGE', '%2', %3, '%4', '%5')")
                                    .arg(QLatin1String(l[0]) == QLatin1String("A") ? admission : QStringLiteral("NOSUCH"),
                                         QLatin1String(l[1]), QLatin1String(l[2]), QLatin1String(l[3]), QLatin1String(l[4])));
    return company;
}

// The transaction report by revenue's requests: self-pay, every company, one company, one class.
struct RevenueRequest {
    QString selfPay, account, klass;
};

std::vector<db::Value> revenueValues(const RevenueRequest& q)
{
    std::vector<db::Value> v;
    for (const QString& t : {QStringLiteral("01/01/2025"), QStringLiteral("03/16/2026"), QStringLiteral("ADDR"), q.selfPay, q.account,
                             q.klass, QStringLiteral("A COMPANY"), QStringLiteral("A CLASS")})
        v.emplace_back(t);
    return v;
}

// The receivable summaries: period, address, business class, company, scope flag (0: the company).
std::vector<db::Value> receivableValues(const Request& q)
{
    return {db::Value(q.begin), db::Value(q.end), db::Value(QStringLiteral("ADDR")), db::Value(QString()), db::Value(q.account),
            db::Value(std::int16_t(q.account.isEmpty() ? 1 : 0))};
}

// The account's ledgers: period, account, business class, headings, signatory and user.
std::vector<db::Value> ledgerValues(const Request& q, const QString& businessClass = {})
{
    std::vector<db::Value> v{db::Value(q.begin), db::Value(q.end), db::Value(q.account), db::Value(businessClass)};
    for (const char* t : {"KORVANE MEDICAL CENTER", "12 Rizal Street", "A COMPANY", "A SIGNATORY", "A CLERK", "DEMO"})
        v.emplace_back(QLatin1String(t));
    return v;
}

// The period agings' eight values: period, address, company, class, with the fees, with the
// cut-off (the in-patients' request), with the address.
std::vector<db::Value> agingValues(const Request& q)
{
    std::vector<db::Value> v;
    for (const QString& t : {q.begin, q.end + QStringLiteral(" 23:59:59.99"), QStringLiteral("ADDR"), q.account, QString(), QStringLiteral("1"),
                             q.patientType == QLatin1String("I") ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0")})
        v.emplace_back(t);
    return v;
}

TEST_F(ReportFilesByPart, EachFileReadByCompanyPrintsWhatItPrintsReadWhole)
{
    // A company whose name sorts before another's though its code sorts after, holding a share
    // of a split account: a list of parts in the codes' order, or one that misses a share's
    // company or the personal accounts, would print the companies out of order or leave lines out.
    const QString shareHolder = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                         "Where isnull(Account1, '') <> ''")).text().trimmed();
    ASSERT_FALSE(shareHolder.isEmpty()) << "the demo splits an account";
    db.connection().execute(QStringLiteral("Update Build_File..tbCoCompany Set Company = 'AAA FIRST BY NAME' Where AccountNum = '%1'")
                                .arg(shareHolder));
    const auto text = [](const QString& t) { return db::Value(t); };
    const QString shareClass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'")
                                             .arg(shareHolder)).text().trimmed();
    const std::vector<std::pair<QString, ValuesOf>> files = {
        {QStringLiteral("StatementOfAccount.rpt"), [](const Request& q) { return statementValues(q, db::Value(0.0)); }},
        {QStringLiteral("StatementOfAccountII.rpt"), [](const Request& q) { return statementValues(q, db::Value(0.0)); }},
        {QStringLiteral("TalvereFoundation.rpt"), [&](const Request& q) { return statementValues(q, text(QStringLiteral("KORVANE"))); }},
        {QStringLiteral("TalvereFoundation_withCutOff.rpt"),
         [&](const Request& q) { return statementValues(q, text(QStringLiteral("KORVANE"))); }},
        {QStringLiteral("AccountReceivableDetailVer2.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("KORVANE")), text(QStringLiteral("ADDR"))}; }},
        {QStringLiteral("rptARCollectionDetailed.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("KORVANE"))}; }},
        {QStringLiteral("HealthCare.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("A COMPANY")), db::Value(20000.0)};
         }},
        {QStringLiteral("AccountsReceivableDetail.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("ADDR")), db::Value(std::int16_t(3))};
         }},
        {QStringLiteral("AccountsReceivableDetail_WithPF.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("ADDR")), db::Value(std::int16_t(3))};
         }},
        // The summaries by company within business class: one company (scope flag 0) or all.
        {QStringLiteral("AccountsReceivable.rpt"), [&](const Request& q) { return receivableValues(q); }},
        {QStringLiteral("AccountsReceivable_WithPF.rpt"), [&](const Request& q) { return receivableValues(q); }},
        {QStringLiteral("UnTransmittedAccountsDetailed.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("KORVANE")), text(QStringLiteral("ADDR")),
                                           text(QStringLiteral("A SIGNATORY")), text(QStringLiteral("A CLERK"))};
         }},
        // The PHIC balances read a month of discharges at a time, whatever the account.
        {QStringLiteral("MedicareBalances.rpt"), [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("A CLERK"))}; }},
        {QStringLiteral("MedicareBalances_CutOff.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("A CLERK"))}; }},
        {QStringLiteral("DailyOPDChargesBC.rpt"), [&](const Request& q) { return chargesValues(q); }},
        {QStringLiteral("DailyOPDChargesBC_YMT.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(QString()), text(QStringLiteral("ADDR")), text(QString()), text(QString()), text(QString()),
                                           text(QString()), text(q.begin), text(QStringLiteral("M")), text(q.end)};
         }},
        {QStringLiteral("PaymentReport.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.account), text(QStringLiteral("ADDR")), text(q.begin), text(q.end), text(QStringLiteral("A COMPANY")),
                                           text(QStringLiteral("AN ADDRESS")), text(q.account.isEmpty() ? QStringLiteral("Y") : QStringLiteral("N")),
                                           text(QStringLiteral("N"))};
         }},
        {QStringLiteral("CompanyPaymentDetailed.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), db::Value(std::int16_t(0))}; }},
        {QStringLiteral("DailyOPDCharges_Summary.rpt"), [&](const Request& q) { return chargesValues(q); }},
        {QStringLiteral("AccountReceivableReportDetail.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("KORVANE")), text(QStringLiteral("ADDR")), text(QString())};
         }},
        {QStringLiteral("OPDAccountStatus.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("ADDR")), text(q.account)}; }},
        {QStringLiteral("../ZUVA/DailyCharges_HMO.rpt"), [&](const Request& q) { return chargesValues(q); }},
        {QStringLiteral("../ZUVA/DailyChargesBC_HMO.rpt"), [&](const Request& q) { return chargesValues(q); }},
        {QStringLiteral("TalvereFoundation_withCutOff_Details.rpt"),
         [&](const Request& q) { return statementValues(q, text(QStringLiteral("KORVANE"))); }},
        {QStringLiteral("OverAllStatementOfAccountAll_CutOff.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(QString()), text(q.begin), text(q.end), text(QStringLiteral("J")), text(QStringLiteral("ADDR")),
                                           text(QStringLiteral("A CLERK"))};
         }},
        {QStringLiteral("OverAllStatementOfAccountAll.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(QString()), text(q.begin), text(q.end), text(QStringLiteral("J")), text(QStringLiteral("ADDR")),
                                           text(QStringLiteral("A CLERK"))};
         }},
        // Read a month of discharges at a time.
        {QStringLiteral("ReceivableDischargesSummaryrpt.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("A CLERK")), text(QStringLiteral("AN OFFICER"))}; }},
        {QStringLiteral("ReceivableDischargesSummaryrpt_CutOff.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("A CLERK")), text(QStringLiteral("AN OFFICER"))}; }},
        {QStringLiteral("MonthlyPersonalAccountsWithBalances.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("ADDR"))}; }},
        {QStringLiteral("AccountLedgerReport.rpt"), [](const Request& q) { return ledgerValues(q); }},
        {QStringLiteral("AccountLedgerReport_TransDate.rpt"), [](const Request& q) { return ledgerValues(q); }},
        // The detail agings: an account's admissions, the personal accounts' a run of names at a
        // time; with the doctors' fees, and the lines up to the ending date for the in-patients' request.
        {QStringLiteral("Aging_Ver2.rpt"), [&](const Request& q) { return agingValues(q); }},
        // The summary of patients with diagnosis: the monthly call for one account (a company's
        // part, the share holder's where the request names none; a personal account's number
        // read whole), and the aging dialog's for the class of the company holding a share or
        // for every class (the personal accounts' runs first); the out-patients' statements.
        {QStringLiteral("SummaryOfPatientWithDiagnosis.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account.isEmpty() ? shareHolder : q.account), text(QStringLiteral("ADDR"))};
         }},
        {QStringLiteral("SummaryOfPatientWithDiagnosis.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(q.begin), text(q.end), text(QStringLiteral("ADDR")), text(q.account.isEmpty() ? QString() : shareClass),
                                           text(QStringLiteral("A CLASS")), db::Value(db::Currency::fromWhole(1))};
         }},
        {QStringLiteral("OPDSOA_BatchDetailed.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(QStringLiteral("ADDR")), text(QStringLiteral("TIN")), text(QStringLiteral("TEL")), text(q.begin), text(q.end)};
         }},
        {QStringLiteral("Aging_PF_Ver2.rpt"), [&](const Request& q) { return agingValues(q); }},
        {QStringLiteral("AgingWAdd_Ver2.rpt"), [&](const Request& q) { return agingValues(q); }},
        {QStringLiteral("Aging_WAdd_Ver2_PFNew.rpt"), [&](const Request& q) { return agingValues(q); }},
        {QStringLiteral("../VEQ/Aging.rpt"), [&](const Request& q) { return agingValues(q); }},
        // The companies' aging as of the ending date, a company at a time in the order of the names.
        {QStringLiteral("AgingDetailedVer2.rpt"),
         [&](const Request& q) { return std::vector<db::Value>{text(q.begin), text(q.end), text(q.account), text(QStringLiteral("ADDR"))}; }},
        // A business class's aging: the class of the company holding a share, in- or all patients.
        {QStringLiteral("../program/agingspecification.rpt"),
         [&](const Request& q) {
             return std::vector<db::Value>{text(shareClass), text(q.begin), text(q.end),
                                           text(q.patientType == QLatin1String("I") ? QStringLiteral("1") : QStringLiteral("3"))};
         }},
    };
    // The last request names a personal account's number, which is no company's: the company
    // statements print nothing for it, and find that out by the account rather than every line.
    const QString personalAccount = db.scalar(QStringLiteral("Select min(V.AccountNum) From Billing..tbVelkMaster V Where V.AccountNum Not In "
                                                             "(Select AccountNum From Build_File..tbCoCompany)")).text().trimmed();
    ASSERT_FALSE(personalAccount.isEmpty());
    const Request requests[] = {{QString(), QStringLiteral("A"), QStringLiteral("01/01/2025"), QStringLiteral("03/16/2026")},
                                {QString(), QStringLiteral("I"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")},
                                {shareHolder, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")},
                                {personalAccount, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")}};
    QTemporaryDir before;
    for (const auto& [file, valuesOf] : files) {
        for (const Request& q : requests) {
            SCOPED_TRACE((file + QStringLiteral(" account '%1' type %2 %3-%4").arg(q.account, q.patientType, q.begin, q.end)).toStdString());
            const auto read = layOutByPartAndWhole(db.connection(), sourceReportFiles() + QStringLiteral("/common/") + file, valuesOf(q), before);
            EXPECT_EQ(read.byPart, read.whole);
            if (q.account != personalAccount) {
                EXPECT_GT(read.wholeRows, 0u);
            }
        }
    }
}

// The ledgers print their lines in the statement's order: by company name, then code, the
// personal accounts where their name sorts. Read a company at a time, they take the companies in
// the order of their list; where that cannot give the statement's order (two accounts under one
// name, a company named as the personal accounts with a code among theirs) they are read whole.
// Either way they print what the file printed with its lines read in one statement.
TEST_F(ReportFilesByPart, TheLedgersReadByCompanyKeepTheStatementsOrderWhateverTheNames)
{
    auto& c = db.connection();
    const QString first = db.scalar(QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany")).text().trimmed();
    const QString last = db.scalar(QStringLiteral("Select max(AccountNum) From Build_File..tbCoCompany")).text().trimmed();
    const QString firstName = db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(first)).text();
    const QString lastName = db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(last)).text();
    // An admission of the personal accounts, moved to a company named as they are.
    const QString personal = db.scalar(QStringLiteral("Select min(V.IDNum) From Billing..tbVelkMaster V Where V.AccountNum Not In "
                                                      "(Select AccountNum From Build_File..tbCoCompany) And Exists (Select 1 From "
                                                      "Billing..tbVelkTransactions T Where T.IDNum = V.IDNum)")).text().trimmed();
    ASSERT_FALSE(personal.isEmpty());
    const QString personalAccount =
        db.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(personal)).text().trimmed();
    struct Case {
        const char* what;
        QStringList change, undo;
        QString account, businessClass;
    };
    const Case cases[] = {
        {"the last company renamed to sort first",
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = ' aaa first' Where AccountNum = '%1'").arg(last)},
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(lastName), last)}},
        {"two accounts under one name",
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(firstName), last)},
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(lastName), last)}},
        {"a company named as the personal accounts, its code sorting before theirs",
         {QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('0', 'Personal', 'CORP')"),
          QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = '0' Where IDNum = '%1'").arg(personal)},
         {QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = '%1' Where IDNum = '%2'").arg(personalAccount, personal),
          QStringLiteral("Delete From Build_File..tbCoCompany Where AccountNum = '0'")}},
        {"one company", {}, {}, first},
        {"the personal accounts", {}, {}, QStringLiteral("PERSONAL")},
        {"one patient's own account", {}, {}, personalAccount},
        {"one business class", {}, {}, {}, QStringLiteral("EMP")},
    };
    QTemporaryDir before;
    for (const QString& file : {QStringLiteral("AccountLedgerReport.rpt"), QStringLiteral("AccountLedgerReport_TransDate.rpt")}) {
        QFile in(sourceReportFiles() + QStringLiteral("/common/") + file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile whole(before.filePath(file));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write(withoutParts(QString::fromUtf8(in.readAll())).toUtf8());
        whole.close();
        for (const Case& k : cases) {
            SCOPED_TRACE((file + QLatin1Char(' ') + QLatin1String(k.what)).toStdString());
            for (const QString& sql : k.change)
                c.execute(sql);
            const Request q{k.account, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")};
            auto open = [&](const QString& path) {
                auto r = report::Report::open(path);
                r->relocateTables();
                r->setParameters(ledgerValues(q, k.businessClass));
                r->setConnection(&c);
                return r;
            };
            auto single = open(whole.fileName());
            const QString expected = laidOut(*single, false);
            EXPECT_EQ(laidOut(*open(sourceReportFiles() + QStringLiteral("/common/") + file), true), expected);
            EXPECT_GT(single->detailGrid().rows.size(), 0u);
            for (const QString& sql : k.undo)
                c.execute(sql);
        }
    }
}

// The doctors' fees receivable prints the accounts in the statement's order: by name as written,
// capitals before small letters (the name is a sum of the lines'), then code, the personal
// accounts where their name sorts. Read a company at a time, the companies must come in that
// order; a company named as the personal accounts, its code among theirs, makes it read whole.
// Either way it prints what the file printed with its lines read in one statement.
TEST_F(ReportFilesByPart, TheFeesReceivableReadByCompanySortsTheNamesAsTheStatementDoes)
{
    auto& c = db.connection();
    // The companies with doctors' lines, the most first; a doctor with lines on one of them.
    const QString feesOf = QStringLiteral("Select top %1 T.AccountNum From Billing..tbVelkTransactions T Join Build_File..tbCoCompany C "
                                          "On C.AccountNum = T.AccountNum Where T.DrCr = 'P' Group By T.AccountNum "
                                          "Order By count(*) desc, T.AccountNum");
    const QString first = db.scalar(feesOf.arg(1)).text().trimmed();
    const QString second = db.scalar(feesOf.arg(2) + QStringLiteral(" desc")).text().trimmed();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_NE(first, second);
    const QString firstName = db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(first)).text();
    const QString secondName = db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(second)).text();
    const QString doctor = db.scalar(QStringLiteral("Select min(ItemID) From Billing..tbVelkTransactions Where DrCr = 'P' And AccountNum = '%1'")
                                         .arg(first)).text().trimmed();
    // A personal account with a doctor's fee still owed, whose lines move to a company named as
    // the personal accounts, its code sorting before theirs.
    const QString personal = db.scalar(QStringLiteral(
        "Select min(T.AccountNum) From Billing..tbVelkTransactions T Where T.DrCr = 'P' And T.AccountNum Not In "
        "(Select AccountNum From Build_File..tbCoCompany) And (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Join "
        "Billing..tbVelkTransactions X On X.LineID = S.LineID Where X.IDNum = T.IDNum And X.ItemID = T.ItemID And X.DrCr = 'P') > 0"))
                                 .text().trimmed();
    ASSERT_FALSE(personal.isEmpty());
    ASSERT_FALSE(doctor.isEmpty());
    struct Case {
        const char* what;
        QStringList change, undo;
        QString account, doctor;
    };
    const Case cases[] = {
        {"the company with the most fees named in small letters, which sort after the capitals",
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = 'aaa first' Where AccountNum = '%1'").arg(first)},
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(firstName), first)}},
        {"two accounts under one name",
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(firstName), second)},
         {QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(secondName), second)}},
        {"a company named as the personal accounts, its code sorting before theirs",
         {QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('0', 'PERSONAL', 'CORP')"),
          QStringLiteral("Update Billing..tbVelkTransactions Set AccountNum = '0' Where AccountNum = '%1'").arg(personal)},
         {QStringLiteral("Update Billing..tbVelkTransactions Set AccountNum = '%1' Where AccountNum = '0'").arg(personal),
          QStringLiteral("Delete From Build_File..tbCoCompany Where AccountNum = '0'")}},
        {"one company", {}, {}, first},
        {"one patient's own account", {}, {}, personal},
        {"one doctor", {}, {}, {}, doctor},
    };
    QTemporaryDir before;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString& sql : k.change)
            c.execute(sql);
        const auto read = layOutByPartAndWhole(c, sourceReportFiles() + QStringLiteral("/common/PFARReport.rpt"),
                                               {db::Value(QStringLiteral("01/01/2000")), db::Value(QStringLiteral("12/31/2030")), db::Value(k.doctor),
                                                db::Value(k.account), db::Value(QStringLiteral("KORVANE MEDICAL CENTER")),
                                                db::Value(QStringLiteral("12 Rizal Street"))},
                                               before);
        EXPECT_EQ(read.byPart, read.whole);
        EXPECT_GT(read.wholeRows, 0u);
        for (const QString& sql : k.undo)
            c.execute(sql);
    }
}

// PXF's detailed aging of a business class reads a company at a time, the class's group going on
// from part to part, so the list must give the companies in the order the statement prints them:
// by name (a company without one prints as PERSONAL, where that sorts), not by code. Companies
// under one name print as one group with their lines mixed by patient, which no company's part
// gives: then the class is read whole.
TEST_F(ReportFilesByPart, TheClassAgingReadByCompanyPrintsTheCompaniesAsTheStatementOrdersThem)
{
    auto& c = db.connection();
    // The class of a company holding a split account's share, so that shares are read by part too.
    const QString klass = db.scalar(QStringLiteral("Select min(C.Class) From Billing..tbVelkMultipleCompanyMaster M "
                                                   "Join Build_File..tbCoCompany C On C.AccountNum = M.Account1")).text().trimmed();
    ASSERT_FALSE(klass.isEmpty()) << "the demo splits an account with a company";
    const QString inClass = QStringLiteral("From Build_File..tbCoCompany Where Class = '%1' And AccountNum In "
                                           "(Select AccountNum From Billing..tbVelkMaster)").arg(klass);
    const QString first = db.scalar(QStringLiteral("Select min(AccountNum) ") + inClass).text().trimmed();
    const QString last = db.scalar(QStringLiteral("Select max(AccountNum) ") + inClass).text().trimmed();
    ASSERT_NE(first, last) << "the class has two companies with admissions";
    const QString firstName = db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(first)).text();
    const QString lastName = db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(last)).text();
    const QString restore = QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(lastName), last);
    struct Case {
        const char* what;
        QString change;
    };
    const Case cases[] = {
        {"the names as they are", {}},
        {"the last code renamed to sort first",
         QStringLiteral("Update Build_File..tbCoCompany Set Company = ' aaa first' Where AccountNum = '%1'").arg(last)},
        {"two companies under one name",
         QStringLiteral("Update Build_File..tbCoCompany Set Company = %1 Where AccountNum = '%2'").arg(db::quoted(firstName), last)},
        {"a company without a name", QStringLiteral("Update Build_File..tbCoCompany Set Company = Null Where AccountNum = '%1'").arg(last)},
    };
    QTemporaryDir before;
    const QString file = QStringLiteral("agingspecificationWithPF_PXF.rpt");
    QFile in(sourceReportFiles() + QStringLiteral("/PXF/") + file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QFile whole(before.filePath(file));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(withoutParts(QString::fromUtf8(in.readAll())).toUtf8());
    whole.close();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (!k.change.isEmpty())
            c.execute(k.change);
        auto open = [&](const QString& path) {
            auto r = report::Report::open(path);
            r->relocateTables();
            r->setParameters({db::Value(klass), db::Value(QStringLiteral("01/01/2000")), db::Value(QStringLiteral("12/31/2030")),
                              db::Value(QStringLiteral("5"))});
            r->setConnection(&c);
            return r;
        };
        auto single = open(whole.fileName());
        const QString expected = laidOut(*single, false);
        EXPECT_EQ(laidOut(*open(sourceReportFiles() + QStringLiteral("/PXF/") + file), true), expected);
        EXPECT_GT(single->detailGrid().rows.size(), 0u);
        c.execute(restore);
    }
}

// PXF's personal agings read a run of names at a time (the detailed ones the in-patients' runs, then
// the out-patients'), each part's lines going on from the last part's: the runs must meet the
// statement's order of names, which compares them case aside. Patients named in lower case, with a
// letter beyond Z, with a surname of blanks or none, or with no record at all (printed as ", ")
// print where the statement puts them, each once.
TEST_F(ReportFilesByPart, ThePersonalAgingsReadARunOfNamesAtATimeEachPatientWhereTheStatementPutsThem)
{
    auto& c = db.connection();
    const QStringList files = {QStringLiteral("agingpersonalWithPF_PXF.rpt"), QStringLiteral("agingpersonalsummary_PXF.rpt")};
    QTemporaryDir before;
    QStringList wholeFiles;
    for (const QString& file : files) {
        QFile in(sourceReportFiles() + QStringLiteral("/PXF/") + file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile whole(before.filePath(file));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write(withoutParts(QString::fromUtf8(in.readAll())).toUtf8());
        wholeFiles << whole.fileName();
    }
    auto open = [&](const QString& path) {
        auto r = report::Report::open(path);
        r->relocateTables();
        r->setParameters({db::Value(QString()), db::Value(QStringLiteral("01/01/2000")), db::Value(QStringLiteral("12/31/2030")),
                          db::Value(QStringLiteral("5"))});
        r->setConnection(&c);
        return r;
    };
    // Patients printed on both files, each with an admission of the detailed one.
    const QString detailed = laidOut(*open(wholeFiles[0]), false), summary = laidOut(*open(wholeFiles[1]), false);
    const db::Recordset found = c.open(QStringLiteral(
        "Select min(V.IDNum), V.HospNum From Billing..tbVelkMaster V Where V.AccountNum Not In (Select AccountNum From "
        "Build_File..tbCoCompany) And V.DcrDate Is Not Null Group By V.HospNum Order By V.HospNum"));
    const char* const surnames[] = {"de la Paz", "\u00d1u\u00f1ez", "'t Hooft", "  ", nullptr, "", "<no record>"};
    QStringList admissions, patients;
    for (const auto& row : found.rows()) {
        const QString idNum = row[0].text().trimmed(), hospNum = row[1].text().trimmed();
        if (admissions.size() == 7 || !detailed.contains(idNum) || !summary.contains(hospNum))
            continue;
        const char* surname = surnames[admissions.size()];
        admissions << idNum;
        patients << hospNum;
        if (surname && QLatin1String(surname) == QLatin1String("<no record>"))
            c.execute(QStringLiteral("Delete From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum));
        else
            c.execute(QStringLiteral("Update Patient_Data..tbMaster Set LastName = %1 Where HospNum = '%2'")
                          .arg(surname ? db::quoted(QString::fromUtf8(surname)) : QStringLiteral("Null"), hospNum));
    }
    ASSERT_EQ(admissions.size(), 7) << "the demo has seven personal accounts with a balance";
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const QString expected = laidOut(*open(wholeFiles[i]), false);
        const QString byPart = laidOut(*open(sourceReportFiles() + QStringLiteral("/PXF/") + files[i]), true);
        EXPECT_EQ(byPart, expected);
        for (const QString& key : i == 0 ? admissions : patients)
            EXPECT_EQ(byPart.count(key), 1) << key.toStdString();
    }
}

// The ledgers read the personal accounts a run of account numbers at a time (alike in their first
// five characters), since the statement puts their lines in the order of their numbers. Read so,
// they print what one statement reading every line in that order prints: numbers of one run in
// mixed case, a number shorter than a run, patients whose names sort against their numbers, two
// patients under one number. Where runs cannot give that order, the lines are read whole: a
// personal account without a number, numbers with blanks in their first five characters (a tab
// sorts before a blank), a company whose code is a run's.
TEST_F(ReportFilesByPart, TheLedgersReadTheirPersonalAccountsARunOfNumbersAtATimeInTheirOrder)
{
    auto& c = db.connection();
    const db::Recordset found = c.open(QStringLiteral(
        "Select top 6 min(V.IDNum), V.HospNum From Billing..tbVelkMaster V "
        "Where Not Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum) "
        "And Exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = V.IDNum And T.DrCr In ('D', 'C', 'P')) "
        "Group By V.HospNum Order By V.HospNum"));
    ASSERT_EQ(found.rows().size(), 6u) << "six patients with personal admissions that have lines";
    struct Admission {
        QString idnum, account, hospNum, lastName;
    };
    std::vector<Admission> admissions;
    for (const auto& row : found.rows()) {
        const QString idnum = row[0].text().trimmed(), hospNum = row[1].text().trimmed();
        admissions.push_back({idnum, db.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(idnum)).text(),
                              hospNum,
                              db.scalar(QStringLiteral("Select LastName From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum)).text()});
    }
    // The numbers, as statement text, and the patients' last names given to the six admissions.
    struct Case {
        const char* what;
        std::array<const char*, 6> accounts, names;
        bool readWhole;
        const char* company = nullptr; // a company added for the case, by its code
    };
    const char* const tab = "'R0' + char(9) + '12'";
    const Case cases[] = {
        {"runs in mixed case, a short number, names against the numbers",
         {"'P0002'", "'P0001B'", "'p0001a'", "'P000'", "'P0001B'", "'Q1'"},
         {"AAA", "ZZZ", "MMM", "ZZZ", "AAA", "BBB"},
         false},
        {"a personal account without a number",
         {"NULL", "'P0001B'", "'p0001a'", "'P000'", "'P0002'", "NULL"},
         {"AAA", "ZZZ", "MMM", "ZZZ", "AAA", "BBB"},
         true},
        {"numbers with blanks in their first five characters",
         {"'R0'", "'R0   9'", tab, "'R0   1'", "'R1'", "'R0'"},
         {"ZZZ", "AAA", "MMM", "BBB", "AAA", "CCC"},
         true},
        {"a company whose code is a run's",
         {"'P0002'", "'P0001B'", "'p0001a'", "'P000'", "'P0001B'", "'P0001'"},
         {"AAA", "ZZZ", "MMM", "ZZZ", "AAA", "BBB"},
         true,
         "P0001"},
    };
    QTemporaryDir before;
    for (const QString& file : {QStringLiteral("AccountLedgerReport.rpt"), QStringLiteral("AccountLedgerReport_TransDate.rpt")}) {
        QFile in(sourceReportFiles() + QStringLiteral("/common/") + file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(in.readAll());
        // The same file reading every line of the request in one statement, in the file's order.
        const int table = text.indexOf(QLatin1String("[table Lines]"));
        const int parts = text.indexOf(QLatin1String("[parts]"));
        const int columns = text.indexOf(QLatin1String("[columns]"));
        ASSERT_TRUE(table > 0 && parts > table && columns > parts);
        const int orderBy = text.lastIndexOf(QLatin1String("ORDER BY"), parts);
        ASSERT_GT(orderBy, table);
        const QString order = text.mid(orderBy, text.indexOf(QLatin1Char('\n'), orderBy) - orderBy);
        const QString oneStatement = QStringLiteral(
            "[table Lines]\n"
            "location = Billing..vwVelkReceivableLines\n"
            "query = SELECT L.AccountName, L.AccountNum, L.IDNum, L.PatientName, L.DcrDate,\n"
            "    CASE WHEN L.DcrDate IS NULL THEN 'in the house' ELSE 'discharged ' + convert(varchar(10), L.DcrDate, 101) END AS Stay,\n"
            "    L.TransDate, L.LineID, L.RevenueID,\n"
            "    R.ItemName, CASE WHEN L.SignedAmount > 0 THEN L.SignedAmount ELSE 0 END AS Debit,\n"
            "    CASE WHEN L.SignedAmount < 0 THEN -L.SignedAmount ELSE 0 END AS Credit, L.SignedAmount\n"
            "    FROM {table} L LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID\n"
            "    WHERE L.TransDate >= convert(datetime, {?BeginDate}, 101)\n"
            "      AND L.TransDate < dateadd(day, 1, convert(datetime, {?EndDate}, 101))\n"
            "      AND (ltrim(rtrim({?Account})) = '' OR L.AccountNum = ltrim(rtrim({?Account})) OR (ltrim(rtrim({?Account})) = 'PERSONAL' AND L.Personal = 1))\n"
            "      AND (ltrim(rtrim({?Class})) = '' OR (L.ClassCode = ltrim(rtrim({?Class})) AND L.Personal = 0))\n"
            "    %1\n\n").arg(order.trimmed());
        QFile whole(before.filePath(file));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write((text.left(table) + oneStatement + text.mid(columns)).toUtf8());
        whole.close();
        for (const Case& k : cases) {
            for (size_t i = 0; i < admissions.size(); ++i) {
                c.execute(QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = %1 Where IDNum = '%2'")
                              .arg(QLatin1String(k.accounts[i]), admissions[i].idnum));
                c.execute(QStringLiteral("Update Patient_Data..tbMaster Set LastName = '%1' Where HospNum = '%2'")
                              .arg(QLatin1String(k.names[i]), admissions[i].hospNum));
            }
            if (k.company)
                c.execute(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('%1', 'A RUN''S CODE', 'CORP')")
                              .arg(QLatin1String(k.company)));
            for (const QString& account : {QString(), QStringLiteral("PERSONAL")}) {
                SCOPED_TRACE((file + QLatin1Char(' ') + QLatin1String(k.what) + QStringLiteral(", account '%1'").arg(account)).toStdString());
                const Request q{account, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")};
                auto open = [&](const QString& path) {
                    auto r = report::Report::open(path);
                    r->relocateTables();
                    r->setParameters(ledgerValues(q));
                    r->setConnection(&c);
                    return r;
                };
                auto single = open(whole.fileName());
                const QString expected = laidOut(*single, false);
                for (const auto& a : {QStringLiteral("AAA"), QStringLiteral("ZZZ"), QStringLiteral("MMM")})
                    EXPECT_TRUE(expected.contains(a + QLatin1Char(','))) << a.toStdString();
                db.trace().clear();
                EXPECT_EQ(laidOut(*open(sourceReportFiles() + QStringLiteral("/common/") + file), true), expected);
                const std::vector<QString> texts = db.trace().texts();
                EXPECT_EQ(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QLatin1String("1 = 1")); }),
                          k.readWhole);
            }
            if (k.company)
                c.execute(QStringLiteral("Delete From Build_File..tbCoCompany Where AccountNum = '%1'").arg(QLatin1String(k.company)));
        }
        for (const Admission& a : admissions) {
            c.execute(QStringLiteral("Update Billing..tbVelkMaster Set AccountNum = %1 Where IDNum = '%2'").arg(db::quoted(a.account), a.idnum));
            c.execute(QStringLiteral("Update Patient_Data..tbMaster Set LastName = %1 Where HospNum = '%2'").arg(db::quoted(a.lastName), a.hospNum));
        }
    }
}

// The detail agings print the personal accounts by patient, and read them a run of last names at
// a time (those beginning with one letter, those before "A"), so that the first page does not
// wait for every patient of the year; so do the summary of patients with diagnosis (its personal
// accounts, then each company, as the agings) and the out-patients' detailed statements (every
// visit by patient, printed "LAST, FIRST"). Read so, they print what they print read whole: names
// in either case, a name that is a run's first letter alone, names before "A". Where runs cannot
// hold every patient, the file is read whole: a patient without a last name, an admission whose
// patient is missing, a company whose code is a run's (where the parts hold companies too). A
// name after "Z" is in the last run.
TEST_F(ReportFilesByPart, TheAgingsReadTheirPersonalAccountsARunOfNamesAtATime)
{
    auto& c = db.connection();
    // Six patients with personal admissions discharged that owe; six with out-patient visits that owe.
    const QString discharged = QStringLiteral(
        "Select top 6 min(V.IDNum), V.HospNum From Billing..tbVelkMaster V "
        "Where V.DcrDate Is Not Null And Not Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum) "
        "And V.IDNum Not In (Select IDNum From Billing..tbVelkMultipleCompanyMaster) "
        "And (Select sum(L.SignedAmount) From Billing..vwVelkSignedLines L Where L.IDNum = V.IDNum) <> 0 "
        "Group By V.HospNum Order By V.HospNum");
    const QString visited = QStringLiteral(
        "Select top 6 min(V.IDNum), V.HospNum From Billing..tbVelkMaster V "
        "Where V.IDNum Like '%[^0-9]%' "
        "And (Select sum(L.SignedAmount) From Billing..vwVelkReceivableLines L Where L.IDNum = V.IDNum) <> 0 "
        "Group By V.HospNum Order By V.HospNum");
    const Request q{QString(), QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")};
    const auto text = [](const QString& t) { return db::Value(t); };
    struct File {
        QString name;
        const QString& patientsQuery;
        std::vector<db::Value> values;
        QString printed;       // how one admission's number prints, "%1" the number
        bool companies = true; // the parts hold companies too
    };
    const File files[] = {
        {QStringLiteral("Aging_Ver2.rpt"), discharged, agingValues(q), QStringLiteral("[%1]")},
        {QStringLiteral("Aging_WAdd_Ver2_PFNew.rpt"), discharged, agingValues(q), QStringLiteral("[%1]")},
        {QStringLiteral("../VEQ/Aging.rpt"), discharged, agingValues(q), QStringLiteral("[%1]")},
        // The aging dialog's call: every class, every balance.
        {QStringLiteral("SummaryOfPatientWithDiagnosis.rpt"), discharged,
         {text(q.begin), text(q.end), text(QStringLiteral("ADDR")), text(QString()), text(QString()),
          db::Value(db::Currency::fromWhole(-1000000000))},
         QStringLiteral("[%1]")},
        {QStringLiteral("OPDSOA_BatchDetailed.rpt"), visited,
         {text(QStringLiteral("ADDR")), text(QStringLiteral("TIN")), text(QStringLiteral("TEL")), text(q.begin), text(q.end)},
         QStringLiteral("Visit # %1 of"), false},
    };
    struct Case {
        const char* what;
        std::array<const char*, 6> names; // statement text
        bool readWhole;
        const char* company = nullptr;    // a company added for the case, by its code
        bool lostPatient = false;         // the first admission's patient number is no patient's
    };
    const Case cases[] = {
        {"names in either case, a run's letter alone, names before A",
         {"'bbb'", "'B'", "'1ST'", "'zed'", "' LEAD'", "'Aaa'"}, false},
        {"a patient without a last name", {"'bbb'", "NULL", "'1ST'", "'zed'", "' LEAD'", "'Aaa'"}, true},
        {"a last name after Z, in the last run", {"'bbb'", "N'\u00D1OL'", "'1ST'", "'zed'", "' LEAD'", "'Aaa'"}, false},
        {"an admission whose patient is missing", {"'bbb'", "'B'", "'1ST'", "'zed'", "' LEAD'", "'Aaa'"}, true, nullptr, true},
        {"a company whose code is a run's", {"'bbb'", "'B'", "'1ST'", "'zed'", "' LEAD'", "'Aaa'"}, true, "b"},
    };
    QTemporaryDir before;
    for (const File& file : files) {
        const db::Recordset found = c.open(file.patientsQuery);
        ASSERT_EQ(found.rows().size(), 6u) << "six patients with admissions that owe";
        struct Patient {
            QString idnum, hospNum, lastName;
        };
        std::vector<Patient> patients;
        for (const auto& row : found.rows()) {
            const QString hospNum = row[1].text().trimmed();
            patients.push_back({row[0].text().trimmed(), hospNum,
                                db.scalar(QStringLiteral("Select LastName From Patient_Data..tbMaster Where HospNum = '%1'").arg(hospNum)).text()});
        }
        QFile in(sourceReportFiles() + QStringLiteral("/common/") + file.name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QFile whole(before.filePath(QFileInfo(file.name).fileName()));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write(withoutParts(QString::fromUtf8(in.readAll())).toUtf8());
        whole.close();
        for (const Case& k : cases) {
            SCOPED_TRACE((file.name + QLatin1Char(' ') + QLatin1String(k.what)).toStdString());
            for (size_t i = 0; i < patients.size(); ++i)
                c.execute(QStringLiteral("Update Patient_Data..tbMaster Set LastName = %1 Where HospNum = '%2'")
                              .arg(QString::fromUtf8(k.names[i]), patients[i].hospNum));
            if (k.company)
                c.execute(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class) Values ('%1', 'A RUN''S CODE', 'CORP')")
                              .arg(QLatin1String(k.company)));
            if (k.lostPatient)
                c.execute(QStringLiteral("Update Billing..tbVelkMaster Set HospNum = 'NOSUCH' Where IDNum = '%1'").arg(patients[0].idnum));
            auto open = [&](const QString& path) {
                auto r = report::Report::open(path);
                r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
                r->relocateTables();
                std::vector<db::Value> values = file.values;
                values.resize(r->definition().params.size());
                r->setParameters(values);
                r->setConnection(&c);
                return r;
            };
            auto single = open(whole.fileName());
            const QString expected = laidOut(*single, false);
            // Each renamed patient's admission is printed once.
            for (size_t i = 0; i < patients.size(); ++i)
                EXPECT_EQ(expected.count(file.printed.arg(patients[i].idnum)), 1) << patients[i].idnum.toStdString();
            db.trace().clear();
            EXPECT_EQ(laidOut(*open(sourceReportFiles() + QStringLiteral("/common/") + file.name), true), expected);
            const std::vector<QString> texts = db.trace().texts();
            EXPECT_EQ(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QLatin1String("1 = 1")); }),
                      k.readWhole && (file.companies || !k.company));
            if (k.lostPatient)
                c.execute(QStringLiteral("Update Billing..tbVelkMaster Set HospNum = '%1' Where IDNum = '%2'").arg(patients[0].hospNum, patients[0].idnum));
            if (k.company)
                c.execute(QStringLiteral("Delete From Build_File..tbCoCompany Where AccountNum = '%1'").arg(QLatin1String(k.company)));
        }
        for (const Patient& p : patients)
            c.execute(QStringLiteral("Update Patient_Data..tbMaster Set LastName = %1 Where HospNum = '%2'").arg(db::quoted(p.lastName), p.hospNum));
    }
}

// Talvere's detailed statement lists the lines of the admissions that owe anything at the ending
// date. Whether one owes is summed from its own signed lines, not from the company lines of the
// hospital: the same admissions, since the shares of a split account come to nothing per
// admission; a sum that left out a kind of line, or took the shares once more, would list others.
TEST_F(ReportFilesByPart, TalveresDetailedStatementListsTheLinesOfTheAdmissionsThatOweAtTheEndingDate)
{
    const QString shareHolder = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                         "Where isnull(Account1, '') <> ''")).text().trimmed();
    ASSERT_FALSE(shareHolder.isEmpty()) << "the demo splits an account";
    // An admission paid in full up to its last line: it owes nothing and must not be listed.
    const QString settled = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMultipleCompanyMaster")).text().trimmed();
    const QString owed = db.scalar(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines Where IDNum = '%1'")
                                       .arg(settled)).toCurrency().twoDecimals();
    db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, "
                                           "DrCr, TransDate) Select 'I', IDNum, HospNum, 'SETTLE', 'PY', %1, 'C', '01/02/2026' "
                                           "From Billing..tbVelkMaster Where IDNum = '%2'").arg(owed, settled));
    for (const QString& account : {QString(), shareHolder})
        for (const QString& end : {QStringLiteral("01/01/2026"), QStringLiteral("12/31/2030")}) {
            SCOPED_TRACE((account + QLatin1Char(' ') + end).toStdString());
            auto r = report::Report::open(sourceReportFiles() + QStringLiteral("/common/TalvereFoundation_withCutOff_Details.rpt"));
            r->relocateTables();
            Request q{account, QStringLiteral("A"), QStringLiteral("01/01/2000"), end};
            r->setParameters(statementValues(q, db::Value(QStringLiteral("KORVANE"))));
            const db::Recordset printed = db.connection().open(r->statement(0));
            // The admissions whose company lines up to the day come to anything, and their lines.
            const db::Recordset expected = db.connection().open(QStringLiteral(
                "Select Company, AccountNum, IDNum, RevenueID, TransDate, SignedAmount From Billing..vwVelkCompanyStatementLines "
                "Where IsCompany = 1 And ('%1' = '' Or AccountNum = '%1') And TransDate < dateadd(day, 1, convert(datetime, '%2', 101)) "
                "And IDNum In (Select L.IDNum From Billing..vwVelkCompanyStatementLines L "
                "Where L.TransDate < dateadd(day, 1, convert(datetime, '%2', 101)) Group By L.IDNum Having sum(L.SignedAmount) <> 0)")
                                                                   .arg(account, end));
            auto lines = [](const db::Recordset& rs, const std::vector<int>& cols) {
                QStringList out;
                for (const auto& row : rs.rows()) {
                    QStringList cells;
                    for (int c : cols)
                        cells << (row[size_t(c)].isNumber() ? row[size_t(c)].toCurrency().twoDecimals() : row[size_t(c)].text().trimmed());
                    out << cells.join(QLatin1Char('|'));
                }
                out.sort();
                return out;
            };
            const QStringList got = lines(printed, {0, 1, 2, 6, 7, 10});
            EXPECT_EQ(got, lines(expected, {0, 1, 2, 3, 4, 5}));
            EXPECT_FALSE(got.isEmpty());
            if (end.endsWith(QLatin1String("2030"))) {
                EXPECT_FALSE(got.join(QLatin1Char('\n')).contains(QLatin1Char('|') + settled + QLatin1Char('|'))) << "paid in full";
            }
        }
}

// The transaction report by revenue reads a code at a time, the codes the period's lines hold:
// read code by code it prints what it prints read in one statement, the code the code table
// lacks too, and the lines of one minute in the order they were posted.
TEST_F(ReportFilesByPart, TheTransactionReportByRevenuePrintsEachCodesLinesAsReadWhole)
{
    const QString company = postRevenueEdgeLines(db);
    const QString klass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company)).text().trimmed();
    ASSERT_FALSE(klass.isEmpty());
    // A code the company has one line of, in the ending day's last minute: one company's request
    // reads only the codes its lines hold, and must not miss this one.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("RevenueID = 'ZR'")), 0);
    db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RefNum, RevenueID, Amount, DrCr, "
                                           "TransDate) Select 'I', min(IDNum), 'EDGE', 'ZR', 12, 'D', '03/16/2026 23:59' "
                                           "From Billing..tbVelkMaster Where AccountNum = '%1'")
                                .arg(company));
    const QString path = sourceReportFiles() + QStringLiteral("/common/TransactionReportbyRevenue.rpt");
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString fileText = QString::fromUtf8(in.readAll());
    ASSERT_TRUE(fileText.contains(QLatin1String("[parts]")));
    QTemporaryDir before;
    QFile whole(before.filePath(QStringLiteral("TransactionReportbyRevenue.rpt")));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(withoutParts(fileText).toUtf8());
    whole.close();
    // One company as typed with blanks about it, and a code no company has (nothing to print).
    const RevenueRequest requests[] = {{"N", "", ""},      {"Y", "", ""}, {"N", company, ""}, {"N", "", klass},
                                       {"N", QStringLiteral(" %1 ").arg(company), ""}, {"N", "NOSUCH", ""}};
    for (const RevenueRequest& q : requests) {
        SCOPED_TRACE((q.selfPay + QLatin1Char(' ') + q.account + QLatin1Char(' ') + q.klass).toStdString());
        const std::vector<db::Value> v = revenueValues(q);
        auto open = [&](const QString& file) {
            auto r = report::Report::open(file);
            r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
            r->relocateTables();
            r->setParameters(v);
            r->openSubreport(QStringLiteral("Summary")).setParameters({v[0], v[1], v[3], v[4], v[5]});
            r->setConnection(&db.connection());
            return r;
        };
        auto parted = open(path);
        const QString byPart = laidOut(*parted, true);
        auto single = open(whole.fileName());
        const QString read = laidOut(*single, false);
        EXPECT_EQ(byPart.toStdString(), read.toStdString());
        // The codes the code table lacks head their own lines, on the companies' accounts only.
        const bool companies = q.selfPay == QLatin1String("N") && q.account != QLatin1String("NOSUCH");
        EXPECT_EQ(byPart.contains(QLatin1String("[ZQ ZQ]")), companies);
        EXPECT_EQ(byPart.contains(QLatin1String("[ZR ZR]")), companies);
    }
}

// The code sums beneath the transaction report (and the class summary's rows) are read from the
// chosen accounts' admissions before their lines: each must add up what the account transaction
// lines of the period add up per code (and class), the code the code table lacks under its own
// code, nothing of a line on no admission, of another side or of the next day.
TEST_F(ReportFilesByPart, TheTransactionReportsByRevenueSumEachCodeAsItsLinesAdd)
{
    const QString company = postRevenueEdgeLines(db);
    const QString klass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'").arg(company)).text().trimmed();
    ASSERT_FALSE(klass.isEmpty());
    const RevenueRequest requests[] = {{"N", "", ""}, {"Y", "", ""}, {"N", company, ""}, {"N", "", klass}};
    for (const RevenueRequest& q : requests) {
        SCOPED_TRACE((q.selfPay + QLatin1Char(' ') + q.account + QLatin1Char(' ') + q.klass).toStdString());
        const QString lines = QStringLiteral(
            "From Billing..vwVelkAccountTransactionLines Where TransDate >= '2025-01-01' And TransDate < '2026-03-17' And %1")
                                  .arg(q.selfPay == QLatin1String("Y")
                                           ? QStringLiteral("Personal = 1")
                                           : QStringLiteral("Personal = 0 And ('%1' = '' Or AccountNum = '%1') And ('%2' = '' Or ClassCode = '%2')")
                                                 .arg(q.account, q.klass));
        const QString codes = QStringLiteral("Select RevenueID, max(Revenue), count(*), sum(Debit), sum(Credit), sum(SignedAmount) %1 "
                                             "Group By RevenueID Order By RevenueID").arg(lines);
        const QString classes = QStringLiteral("Select ClassCode, max(BusinessClass), RevenueID, max(Revenue), count(*), sum(Debit), sum(Credit), "
                                               "sum(SignedAmount) %1 Group By ClassCode, RevenueID Order By max(BusinessClass), RevenueID")
                                    .arg(lines);
        const std::vector<db::Value> v = revenueValues(q);
        auto open = [&](const char* file) {
            auto r = report::Report::open(sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file));
            r->relocateTables();
            r->setParameters(v);
            return r;
        };
        auto detailed = open("TransactionReportbyRevenue.rpt");
        auto summary = open("TransactionReportbyRevenue_Summary.rpt");
        auto& detailedCodes = detailed->openSubreport(QStringLiteral("Summary"));
        auto& summaryCodes = summary->openSubreport(QStringLiteral("Summary"));
        for (report::Report* sub : {&detailedCodes, &summaryCodes})
            sub->setParameters({v[0], v[1], v[3], v[4], v[5]});
        const std::pair<QString, QString> tables[] = {
            {detailedCodes.statement(0), codes}, {summary->statement(0), classes}, {summaryCodes.statement(0), codes}};
        for (const auto& [statement, expected] : tables) {
            const QStringList got = testsupport::recordsetRows(db.connection().open(statement));
            EXPECT_FALSE(got.isEmpty());
            EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(),
                      testsupport::recordsetRows(db.connection().open(expected)).join(QLatin1Char('\n')).toStdString());
            EXPECT_EQ(got.join(QLatin1Char('\n')).contains(QLatin1String("ZQ|ZQ|1.00|150.25|0.00|150.25")), q.selfPay == QLatin1String("N"));
        }
    }
}

// Talvere's detailed statement lists an admission's lines by the minute they were posted; lines
// of one minute print in the order they were posted, and a split account's share, dated on the
// admission's minute, after the lines of that minute. Read a company at a time the lines come
// through other indexes than read whole, so that nothing but that order may decide.
TEST_F(ReportFilesByPart, TalveresDetailedStatementListsLinesOfOneMinuteInPostingOrderAndTheShareAfterThem)
{
    const QString split = db.scalar(QStringLiteral("Select min(M.IDNum) From Billing..tbVelkMultipleCompanyMaster M "
                                                   "Join Billing..tbVelkMaster V On V.IDNum = M.IDNum "
                                                   "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum")).text().trimmed();
    ASSERT_FALSE(split.isEmpty()) << "the demo splits a company's account";
    const QString account = db.scalar(QStringLiteral("Select AccountNum From Billing..tbVelkMaster Where IDNum = '%1'").arg(split)).text().trimmed();
    const QString companyName =
        db.scalar(QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = '%1'").arg(account)).text().trimmed();
    // Posted in the admission's minute, in an order that is neither the codes' nor the amounts'.
    const struct {
        const char* code;
        const char* amount;
        const char* side;
    } posted[] = {{"RB", "300", "D"}, {"PY", "50", "C"}, {"CS", "120", "D"}, {"LB", "75", "D"}};
    for (const auto& p : posted)
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                               "Amount, DrCr, TransDate) Select 'I', IDNum, HospNum, 'SAMEMINUTE', '%1', %2, '%3', AdmDate "
                                               "From Billing..tbVelkMaster Where IDNum = '%4'")
                                    .arg(QLatin1String(p.code), QLatin1String(p.amount), QLatin1String(p.side), split));
    // The admission's lines in posting order, the primary company's share after the lines posted
    // up to the admission's minute.
    QStringList expected;
    const QDateTime admitted = db.scalar(QStringLiteral("Select AdmDate From Billing..tbVelkMaster Where IDNum = '%1'").arg(split)).toDate();
    bool shared = false;
    const db::Recordset lines = db.connection().open(
        QStringLiteral("Select RevenueID, TransDate From Billing..tbVelkTransactions Where IDNum = '%1' Order By TransDate, LineID").arg(split));
    for (const auto& row : lines.rows()) {
        if (!shared && row[1].toDate() > admitted) {
            expected << QStringLiteral("SHARE");
            shared = true;
        }
        expected << row[0].text().trimmed();
    }
    if (!shared)
        expected << QStringLiteral("SHARE");
    for (const QString& company : {QString(), account}) {
        SCOPED_TRACE(company.toStdString());
        auto r = report::Report::open(sourceReportFiles() + QStringLiteral("/common/TalvereFoundation_withCutOff_Details.rpt"));
        r->relocateTables();
        r->setParameters(statementValues({company, QStringLiteral("A"), QStringLiteral("01/01/2000"), QStringLiteral("12/31/2030")},
                                         db::Value(QStringLiteral("KORVANE"))));
        r->setConnection(&db.connection());
        const QString text = laidOut(*r, true);
        // The codes printed under the admission in its primary company's group (the other
        // companies' groups hold their shares of it).
        QStringList printed;
        bool inCompany = false, under = false;
        for (const QString& line : allText(*r->document()).split(QLatin1Char('\n'))) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (line.startsWith(companyName + QStringLiteral(" (") + account + QLatin1Char(')')))
                inCompany = true;
            else if (line.startsWith(companyName + QLatin1Char(':')))
                inCompany = false;
            else if (line.contains(QStringLiteral("Adm. # %1,").arg(split)))
                under = inCompany;
            else if (line.startsWith(QStringLiteral("Balance of %1:").arg(split)))
                under = false;
            else if (under && cells.size() == 5 && QDate::fromString(cells[0], QStringLiteral("MM/dd/yyyy")).isValid())
                printed << cells[1];
        }
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(printed.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    }
}

// The overall statement of the personal accounts at the end of the period: each patient's own
// accounts discharged in the period, with what their lines posted up to the end of its last day
// come to, those that owe, by hospital number. Read a run of hospital numbers at a time; a patient
// whose name sorts last but whose number sorts first, and one the other way round, stand where
// their numbers put them; a payment after the end leaves its account owed, one on the last day
// settles it.
TEST_F(ReportFilesByPart, OverallPersonalStatementAtTheEndListsWhatEachPatientsAccountsOweByHospitalNumber)
{
    const QString start = QStringLiteral("01/01/2025"), end = QStringLiteral("02/28/2026");
    const QString period = QStringLiteral("V.DcrDate >= '2025-01-01' And V.DcrDate < '2026-03-01' "
                                          "And Not Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum)");
    // Move the first and the last patient by name to runs of numbers at either end.
    auto patientOf = [&](const char* pick) {
        return db.scalar(QStringLiteral("Select V.HospNum From Billing..tbVelkMaster V Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
                                        "Where %1 Order By M.LastName %2, M.FirstName %2, V.HospNum").arg(period, QLatin1String(pick)))
            .text().trimmed();
    };
    const QString firstByName = patientOf("Asc"), lastByName = patientOf("Desc");
    ASSERT_NE(firstByName, lastByName);
    for (const auto& [from, to] : {std::pair{firstByName, QStringLiteral("9999") + firstByName.right(4)},
                                   std::pair{lastByName, QStringLiteral("0000") + lastByName.right(4)}})
        for (const char* update : {"Update Patient_Data..tbMaster Set HospNum = '%2' Where HospNum = '%1'",
                                   "Update Billing..tbVelkMaster Set AccountNum = '%2' Where AccountNum = '%1'",
                                   "Update Billing..tbVelkMaster Set HospNum = '%2' Where HospNum = '%1'",
                                   "Update Billing..tbVelkTransactions Set HospNum = '%2' Where HospNum = '%1'"})
            db.connection().execute(QString::fromLatin1(update).arg(from, to));
    // Two accounts that owe at the end: one paid in full the day after, one on the last day.
    const db::Recordset owing = db.connection().open(QStringLiteral(
        "Select V.IDNum, (Select sum(L.SignedAmount) From Billing..vwVelkReceivableLineFigures L Where L.IDNum = V.IDNum "
        "And L.TransDate < '2026-03-01') As Balance From Billing..tbVelkMaster V Where %1 "
        "And (Select sum(L.SignedAmount) From Billing..vwVelkReceivableLineFigures L Where L.IDNum = V.IDNum And L.TransDate < '2026-03-01') > 0 "
        "Order By V.IDNum").arg(period));
    ASSERT_GE(owing.rows().size(), 2u) << "the demo has personal accounts that owe";
    const QString paidAfter = owing.rows()[0][0].text().trimmed(), paidOnTheDay = owing.rows()[1][0].text().trimmed();
    for (const auto& [idNum, balance, day] : {std::tuple{paidAfter, owing.rows()[0][1], QStringLiteral("03/01/2026 08:00")},
                                              std::tuple{paidOnTheDay, owing.rows()[1][1], QStringLiteral("02/28/2026 23:30")}})
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, "
                                               "DrCr, TransDate) Select 'I', IDNum, HospNum, 'SETTLE', 'PY', %1, 'C', convert(datetime, '%2', 101) "
                                               "From Billing..tbVelkMaster Where IDNum = '%3'")
                                    .arg(balance.toCurrency().twoDecimals(), day, idNum));
    // Each personal account's receivable lines up to the end, by hospital number.
    const db::Recordset expected = db.connection().open(QStringLiteral(
        "Select HospNum, IDNum, sum(HospitalCharge + FeeCharge), sum(Credit), sum(PHIC), sum(SignedAmount) "
        "From Billing..vwVelkReceivableLines Where DcrDate >= '2025-01-01' And DcrDate < '2026-03-01' And Personal = 1 "
        "And TransDate < '2026-03-01' Group By HospNum, IDNum Having sum(SignedAmount) <> 0 Order By HospNum, IDNum"));
    QStringList want;
    for (const auto& row : expected.rows())
        want << QStringList{row[1].text().trimmed(), row[2].toCurrency().twoDecimals(), row[3].toCurrency().twoDecimals(),
                            row[4].toCurrency().twoDecimals(), row[5].toCurrency().twoDecimals()}
                    .join(QLatin1Char('|'));
    ASSERT_GE(want.size(), 3);
    ASSERT_TRUE(expected.rows().front()[0].text().startsWith(QLatin1String("0000"))) << "the patient last by name, numbered first, owes";

    auto r = report::Report::open(sourceReportFiles() + QStringLiteral("/common/OverAllStatementOfAccountAll_CutOff.rpt"));
    r->relocateTables();
    r->setParameters({db::Value(QString()), db::Value(start), db::Value(end), db::Value(QStringLiteral("J")),
                      db::Value(QStringLiteral("12 Rizal Street")), db::Value(QStringLiteral("A CLERK"))});
    r->setConnection(&db.connection());
    EXPECT_FALSE(laidOut(*r, true).isEmpty());
    QStringList got;
    for (const auto& row : r->detailGrid().rows)
        got << QStringList{row[0].value.text().trimmed(), row[4].value.toCurrency().twoDecimals(), row[5].value.toCurrency().twoDecimals(),
                           row[6].value.toCurrency().twoDecimals(), row[7].value.toCurrency().twoDecimals()}
                   .join(QLatin1Char('|'));
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), want.join(QLatin1Char('\n')).toStdString());
    auto listed = [&](const QString& idNum) {
        return std::any_of(got.begin(), got.end(), [&](const QString& line) { return line.startsWith(idNum + QLatin1Char('|')); });
    };
    EXPECT_TRUE(listed(paidAfter)) << "paid after the end, still owed at it";
    EXPECT_FALSE(listed(paidOnTheDay)) << "paid in full on the last day";
}

// The daily charges read the period a month at a time, each month's part bounded by the period
// within the month. Charges posted on the edges (the period's first and last seconds, a month's
// last second and the next month's first, the seconds just outside the period) each print once
// when the period starts and ends inside a month, as the file prints them read whole; a part's
// bound taken from the month alone, or a month left out of the list, would print the lines just
// outside the period or leave out the month's first or last ones.
// The daily charges' summary reads the admissions whose numbers are alike in their first two
// characters together, each run found by stepping through the admission index: numbers of one
// character, with a blank second, apart only by case, or with a character past the step's last
// must each land in their run's part, once, and a run with no line of the period in none.
TEST_F(ReportFilesByPart, TheDailyChargesSummaryReadsEachRunOfAdmissionNumbersByTheIndex)
{
    struct Line {
        QString idNum;
        const char* at;
        bool inside;
    };
    const Line lines[] = {
        {QStringLiteral("A"), "2026-02-01 08:00:00", true},        {QStringLiteral("A B"), "2026-02-01 08:00:00", true},
        {QStringLiteral("a1"), "2026-02-02 08:00:00", true},       {QStringLiteral("A10"), "2026-02-02 08:00:00", true},
        {QStringLiteral("A1X"), "2026-02-03 08:00:00", true},      {QString::fromUtf8("A1\xc3\xbf"), "2026-02-03 08:00:00", true},
        {QString::fromUtf8("A1\xc4\x80"), "2026-02-04 08:00:00", true}, {QStringLiteral("AZ"), "2026-02-04 08:00:00", true},
        {QStringLiteral("B"), "2026-02-05 08:00:00", true},        {QStringLiteral("0Q1"), "2020-02-05 08:00:00", false},
        {QStringLiteral("AY1"), "2020-02-05 08:00:00", false},
    };
    int n = 0;
    for (const Line& l : lines)
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, RefNum, RevenueID, Amount, DrCr, "
                                               "TransDate) Values ('I', %1, 'RUN%2', 'LB', 100, 'D', '%3')")
                                    .arg(db::quoted(l.idNum)).arg(++n).arg(QLatin1String(l.at)));
    QTemporaryDir before;
    for (const char* type : {"A", "I", "O"}) {
        SCOPED_TRACE(type);
        const auto read = layOutByPartAndWhole(db.connection(), sourceReportFiles() + QStringLiteral("/common/DailyOPDCharges_Summary.rpt"),
                                               chargesValues({QString(), QLatin1String(type), QStringLiteral("01/01/2026"), QStringLiteral("03/10/2026")}),
                                               before);
        EXPECT_EQ(read.byPart, read.whole);
        for (const Line& l : lines)
            EXPECT_EQ(read.byPart.count(QLatin1Char('[') + l.idNum + QStringLiteral("  ")), l.inside && QLatin1String(type) != QLatin1String("O") ? 1 : 0)
                << l.idNum.toStdString();
    }
}

TEST_F(ReportFilesByPart, TheDailyChargesReadAMonthAtATimePrintEachLineOfThePeriodOnce)
{
    const QString admission = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster Where IDNum Not Like 'P%'")).text().trimmed();
    ASSERT_FALSE(admission.isEmpty());
    struct Edge {
        const char* slip;
        const char* at;
        bool inside;
    };
    // Posting times as the server stores them.
    const Edge edges[] = {
        {"EDGEOUT1", "2026-01-14 23:59:59", false}, {"EDGEIN1", "2026-01-15 00:00:00", true},
        {"EDGEIN2", "2026-01-31 23:59:59", true},   {"EDGEIN3", "2026-02-01 00:00:00", true},
        {"EDGEIN4", "2026-02-28 23:59:59", true},   {"EDGEIN5", "2026-03-01 00:00:00", true},
        {"EDGEIN6", "2026-03-10 23:59:59", true},   {"EDGEOUT2", "2026-03-11 00:00:00", false},
    };
    for (const Edge& e : edges)
        db.connection().execute(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                               "Amount, DrCr, AccountNum, TransDate) Select 'I', IDNum, HospNum, '%1', 'LB', 100, 'D', "
                                               "AccountNum, '%2' From Billing..tbVelkMaster Where IDNum = '%3'")
                                    .arg(QLatin1String(e.slip), QLatin1String(e.at), admission));
    const auto text = [](const char* t) { return db::Value(QLatin1String(t)); };
    const auto revenue = [&](const char* type) {
        return std::vector<db::Value>{text("01/15/2026"), text("ALL"), text(type), text("03/10/2026"), text("N")};
    };
    const std::pair<const char*, std::vector<db::Value>> files[] = {
        {"DailyRevenueCharges.rpt", revenue("A")},
        {"DailyRevenueChargesGross.rpt", revenue("I")},
        {"DailyRevenueChargesOC.rpt", revenue("A")},
        {"DailyRevenueChargesGrossOC.rpt", revenue("A")},
        {"DailyOPDCharges.rpt", chargesValues({QString(), QStringLiteral("A"), QStringLiteral("01/15/2026"), QStringLiteral("03/10/2026")})},
    };
    QTemporaryDir before;
    for (const auto& [file, values] : files) {
        SCOPED_TRACE(file);
        const auto read = layOutByPartAndWhole(db.connection(), sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file), values, before);
        EXPECT_EQ(read.byPart, read.whole);
        for (const Edge& e : edges)
            EXPECT_EQ(read.byPart.count(QLatin1String(e.slip)), e.inside ? 1 : 0) << e.slip << " posted " << e.at;
    }
}

// The summaries and details read a company at a time carry the business class over its companies'
// parts; two companies of one name in one class are two parts, so the statement keeps them apart
// by their codes after the name. Read by part they print what they print read whole; a statement
// that mixed the two companies' accounts by patient would print them apart only by part.
TEST_F(ReportFilesByPart, TwoCompaniesOfOneNameInOneClassPrintAsReadWhole)
{
    const db::Recordset busiest = db.connection().open(QStringLiteral(
        "Select top 2 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Group By V.AccountNum Order By count(*) desc, V.AccountNum"));
    ASSERT_EQ(busiest.rows().size(), 2u);
    const QString first = busiest.rows()[0][0].text().trimmed(), second = busiest.rows()[1][0].text().trimmed();
    // The second takes the first's name and class.
    db.connection().execute(QStringLiteral("Update Build_File..tbCoCompany Set Company = (Select Company From Build_File..tbCoCompany "
                                           "Where AccountNum = '%1'), Class = (Select Class From Build_File..tbCoCompany Where AccountNum = '%1') "
                                           "Where AccountNum = '%2'")
                                .arg(first, second));
    const auto text = [](const char* t) { return db::Value(QLatin1String(t)); };
    const std::pair<const char*, std::vector<db::Value>> files[] = {
        {"AccountsReceivable.rpt", {text("01/01/2000"), text("12/31/2030"), text("ADDR"), text(""), text(""), db::Value(std::int16_t(1))}},
        {"AccountsReceivable_WithPF.rpt", {text("01/01/2000"), text("12/31/2030"), text("ADDR"), text(""), text(""), db::Value(std::int16_t(1))}},
        {"AccountsReceivableDetail.rpt", {text("01/01/2000"), text("12/31/2030"), text(""), text("ADDR"), db::Value(std::int16_t(3))}},
        {"AccountsReceivableDetail_WithPF.rpt", {text("01/01/2000"), text("12/31/2030"), text(""), text("ADDR"), db::Value(std::int16_t(3))}},
        {"AccountReceivableReportDetail.rpt", {text("01/01/2000"), text("12/31/2030"), text("KORVANE"), text("ADDR"), text("")}},
        {"UnTransmittedAccountsDetailed.rpt",
         {text("01/01/2000"), text("12/31/2030"), text(""), text("KORVANE"), text("ADDR"), text("A SIGNATORY"), text("A CLERK")}},
    };
    QTemporaryDir before;
    for (const auto& [file, values] : files) {
        SCOPED_TRACE(file);
        const auto read = layOutByPartAndWhole(db.connection(), sourceReportFiles() + QStringLiteral("/common/") + QLatin1String(file), values, before);
        EXPECT_EQ(read.byPart, read.whole);
        EXPECT_GT(read.wholeRows, 0u);
    }
}

// The unpaid bills of a company by period read the in-patients a month of discharges at a time,
// then the out-patients. Accounts discharged on the edges (the period's first and last seconds, a
// month's last second and the next month's first, the seconds just outside the period) each print
// once, under their patient type, as the file prints them read whole; a part's bound taken from the
// month alone, or a part reading both types, would print an account twice, out of its type or
// outside the period.
TEST_F(ReportFilesByPart, TheUnpaidBillsByPeriodReadAMonthAtATimePrintEachDischargeOnce)
{
    const QString company = db.scalar(QStringLiteral("Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C "
                                                     "On C.AccountNum = V.AccountNum Group By V.AccountNum Order By count(*) desc"))
                                .text().trimmed();
    ASSERT_FALSE(company.isEmpty());
    // Companies' accounts that owe, in- and out-patients, none of them split: moved to the company.
    const db::Recordset owing = db.connection().open(QStringLiteral(
        "Select V.IDNum From Billing..tbVelkMaster V Where V.AccountNum In (Select AccountNum From Build_File..tbCoCompany) "
        "And V.IDNum Not In (Select IDNum From Billing..tbVelkMultipleCompanyMaster) "
        "And (Select sum(F.SignedAmount) From Billing..vwVelkReceivableLineFigures F Where F.IDNum = V.IDNum) <> 0 "
        "Order By CASE WHEN V.IDNum In (Select IDNum From Patient_Data..tbOutPatient) THEN 0 ELSE 1 END, V.IDNum"));
    struct Edge {
        const char* at;
        bool inside;
    };
    // Discharge times as the server stores them.
    const Edge edges[] = {
        {"2026-01-14 23:59:59", false}, {"2026-01-15 00:00:00", true}, {"2026-01-31 23:59:59", true},
        {"2026-02-01 00:00:00", true},  {"2026-02-28 23:59:59", true}, {"2026-03-01 00:00:00", true},
        {"2026-03-10 23:59:59", true},  {"2026-03-11 00:00:00", false},
    };
    ASSERT_GE(owing.rows().size(), std::size(edges));
    const size_t last = owing.rows().size() - 1;
    std::vector<QString> moved;
    for (size_t i = 0; i < std::size(edges); ++i) {
        // Half of them from the out-patients at the front of the list, half from the in-patients at its end.
        const QString idnum = owing.rows()[i % 2 == 0 ? i / 2 : last - i / 2][0].text().trimmed();
        moved.push_back(idnum);
        db.connection().execute(QStringLiteral("Update Billing..tbVelkMaster Set DcrDate = '%1', AccountNum = '%2' Where IDNum = '%3'")
                                    .arg(QLatin1String(edges[i].at), company, idnum));
    }
    const auto text = [](const QString& t) { return db::Value(t); };
    std::vector<db::Value> values;
    for (const QString& t : {QStringLiteral("01/15/2026"), QStringLiteral("03/10/2026"), company, QStringLiteral("ADDR"),
                             QStringLiteral("A COMPANY"), QStringLiteral("A CLERK"), QStringLiteral("A HEAD"), QStringLiteral("01/15/2026")})
        values.push_back(text(t));
    QTemporaryDir before;
    for (const QString& file : {QStringLiteral("common/UnpaidBills_byPeriod.rpt"), QStringLiteral("VEQ/UnpaidBills_byPeriod_VEQ.rpt")}) {
        SCOPED_TRACE(file.toStdString());
        const auto read = layOutByPartAndWhole(db.connection(), sourceReportFiles() + QLatin1Char('/') + file, values, before);
        EXPECT_EQ(read.byPart, read.whole);
        for (size_t i = 0; i < std::size(edges); ++i)
            EXPECT_EQ(read.byPart.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(moved[i]))), edges[i].inside ? 1 : 0)
                << moved[i].toStdString() << " discharged " << edges[i].at;
    }
}

// The doctors' reports read a doctor at a time, in the order their statement prints the doctors:
// by the name the lines take, then the code. Read so, they print what one statement reading every
// doctor prints, whatever the doctors' names against their codes; a doctors' line whose code is
// no doctor's takes a name that may sort anywhere, and makes the file read whole.
TEST_F(ReportFilesByPart, TheDoctorsReportsReadADoctorAtATimeInTheOrderTheyPrintTheDoctors)
{
    auto& c = db.connection();
    const QString first = db.scalar(QStringLiteral("Select min(ItemID) From Billing..tbVelkTransactions Where DrCr = 'P'")).text().trimmed();
    const QString last = db.scalar(QStringLiteral("Select max(ItemID) From Billing..tbVelkTransactions Where DrCr = 'P'")).text().trimmed();
    ASSERT_NE(first, last) << "the demo's fees are charged by more than one doctor";
    const db::Recordset names = c.open(QStringLiteral("Select FirstName, LastName From Build_File..tbCoDoctor Where DoctorID = '%1'").arg(last));
    ASSERT_EQ(names.rows().size(), 1u);
    const QString lastFirstName = names.rows().front()[0].text(), lastLastName = names.rows().front()[1].text();
    const QString undoLast = QStringLiteral("Update Build_File..tbCoDoctor Set FirstName = %1, LastName = %2 Where DoctorID = '%3'")
                                 .arg(db::quoted(lastFirstName), db::quoted(lastLastName), last);
    struct Case {
        const char* what;
        QStringList change, undo;
        QString doctor;
    };
    const Case cases[] = {
        {"the last doctor renamed to sort first",
         {QStringLiteral("Update Build_File..tbCoDoctor Set FirstName = 'AAA' Where DoctorID = '%1'").arg(last)}, {undoLast}},
        {"two doctors under one name",
         {QStringLiteral("Update Build_File..tbCoDoctor Set FirstName = (Select FirstName From Build_File..tbCoDoctor Where DoctorID = '%1'), "
                         "LastName = (Select LastName From Build_File..tbCoDoctor Where DoctorID = '%1') Where DoctorID = '%2'").arg(first, last)},
         {undoLast}},
        {"a doctors' fee and an allocation to the fees whose code is no doctor's",
         {QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, "
                         "TransDate, AccountNum) Select PatientType, IDNum, HospNum, 'NODOCTOR', RevenueID, 'ZZ', Amount, DrCr, TransDate, "
                         "AccountNum From Billing..tbVelkTransactions Where LineID In ((Select min(LineID) From Billing..tbVelkTransactions "
                         "Where DrCr = 'P' And Amount > 0), (Select min(LineID) From Billing..tbVelkTransactions Where RevenueID = 'FP'))")},
         {QStringLiteral("Delete From Billing..tbVelkTransactions Where RefNum = 'NODOCTOR'")}},
        {"one doctor", {}, {}, first},
    };
    const auto text = [](const QString& t) { return db::Value(t); };
    const auto reportValues = [&](const QString& doctor, const QString&) {
        return std::vector<db::Value>{text(doctor), text(QStringLiteral("01/01/2000")), text(QStringLiteral("12/31/2030")),
                                      text(QStringLiteral("KORVANE MEDICAL CENTER")), text(QStringLiteral("12 Rizal Street"))};
    };
    const auto paymentValues = [&](const QString& doctor, const QString& kind) {
        return std::vector<db::Value>{text(doctor), text(QStringLiteral("01/01/2000")), text(QStringLiteral("12/31/2030")), text(kind),
                                      text(QString()), text(QString())};
    };
    // The medical fee collection of every user and category: the doctors' payments of the period.
    const auto collectionValues = [&](const QString&, const QString&) {
        std::vector<db::Value> v{text(QStringLiteral("01/01/2000")), text(QStringLiteral("12/31/2030"))};
        for (const char* t : {"12 Rizal Street", "A CERTIFIER", "A TITLE", "A HEAD", "A TITLE", "ALL", "ALL USERS", "1", ""})
            v.emplace_back(QLatin1String(t));
        return v;
    };
    // The fees allocated from the companies' payments, every account (JQU's own file: the period and headings).
    const auto allocatedValues = [&](const QString&, const QString&) {
        std::vector<db::Value> v{text(QStringLiteral("01/01/2000")), text(QStringLiteral("12/31/2030"))};
        for (const char* t : {"", "KORVANE MEDICAL CENTER", "12 Rizal Street", "A SIGNATORY", "A CLERK"})
            v.emplace_back(QLatin1String(t));
        return v;
    };
    const auto jquAllocatedValues = [&](const QString&, const QString&) {
        return std::vector<db::Value>{text(QStringLiteral("01/01/2000")), text(QStringLiteral("12/31/2030")),
                                      text(QStringLiteral("KORVANE MEDICAL CENTER")), text(QStringLiteral("12 Rizal Street"))};
    };
    using DoctorValues = std::function<std::vector<db::Value>(const QString&, const QString&)>;
    const std::vector<std::pair<QString, DoctorValues>> files = {
        {QStringLiteral("DoctorsReport.rpt"), reportValues},
        {QStringLiteral("DoctorsReport_WBalances.rpt"), reportValues},
        {QStringLiteral("DoctorsReportDetailed.rpt"), reportValues},
        {QStringLiteral("DoctorsReportDetailed_WBalances.rpt"), reportValues},
        {QStringLiteral("DoctorsPayment.rpt"), paymentValues},
        {QStringLiteral("DoctorsPaymentDetail.rpt"), paymentValues},
        {QStringLiteral("MedicalFeeCollection.rpt"), collectionValues},
        {QStringLiteral("DoctorsAllocatedPayment.rpt"), allocatedValues},
        {QStringLiteral("../JQU/DoctorsAllocatedPayment.rpt"), jquAllocatedValues},
    };
    QTemporaryDir before;
    for (const auto& [file, valuesOf] : files) {
        QFile in(sourceReportFiles() + QStringLiteral("/common/") + file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QString fileText = QString::fromUtf8(in.readAll());
        ASSERT_TRUE(fileText.contains(QLatin1String("[parts]"))) << file.toStdString();
        // Both allocated fees files are named alike: the whole copies take their folder's name too.
        QFile whole(before.filePath(QString(file).replace(QLatin1String("../"), QString()).replace(QLatin1Char('/'), QLatin1Char('_'))));
        ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
        whole.write(withoutParts(fileText).toUtf8());
        whole.close();
        for (const Case& k : cases) {
            for (const QString& sql : k.change)
                c.execute(sql);
            // The payment files print the payments to the doctors ("1") or the fees still owed ("2").
            const QStringList kinds = fileText.contains(QLatin1String("Kind = text")) ? QStringList{QStringLiteral("1"), QStringLiteral("2")}
                                                                                      : QStringList{QString()};
            for (const QString& kind : kinds) {
                SCOPED_TRACE((file + QLatin1Char(' ') + QLatin1String(k.what) + QStringLiteral(" kind ") + kind).toStdString());
                auto open = [&](const QString& path) {
                    auto r = report::Report::open(path);
                    r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("12 Rizal Street"));
                    r->relocateTables();
                    r->setParameters(valuesOf(k.doctor, kind));
                    r->setConnection(&c);
                    return r;
                };
                auto single = open(whole.fileName());
                const QString expected = laidOut(*single, false);
                EXPECT_EQ(laidOut(*open(in.fileName()), true), expected);
                EXPECT_GT(single->detailGrid().rows.size(), 0u);
            }
            for (const QString& sql : k.undo)
                c.execute(sql);
        }
    }
}

// Every file that reads its lines by part, in any site's folder, found by walking the report
// files rather than by a list, so that a file given parts later is checked the day it gets them.
// Each is read on one request that prints lines (every account, the whole period), by part and
// whole. The values follow the parameters' names; a file whose names mean something else, or
// whose rows a procedure prepares first, says so below. The files run in shares (every n-th of
// the sorted list), side by side on several cores.
QStringList filesWithParts()
{
    QStringList found;
    QDirIterator it(sourceReportFiles(), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).contains(QStringLiteral("[parts]")))
            found << path;
    }
    found.sort();
    return found;
}

constexpr int kPartShares = 6;
class EveryFileWithParts : public ReportFilesByPart, public ::testing::WithParamInterface<int> {};

TEST_P(EveryFileWithParts, FoundInTheFoldersPrintsWhatItPrintsReadWhole)
{
    const QStringList found = filesWithParts();
    // PXF's agings and the company statements among them: a file the walk missed would pass unseen.
    ASSERT_GE(found.size(), 88);
    const QString shareHolder = db.scalar(QStringLiteral("Select min(Account1) From Billing..tbVelkMultipleCompanyMaster "
                                                         "Where isnull(Account1, '') <> ''")).text().trimmed();
    const QString shareClass = db.scalar(QStringLiteral("Select Class From Build_File..tbCoCompany Where AccountNum = '%1'")
                                             .arg(shareHolder)).text().trimmed();
    ASSERT_FALSE(shareClass.isEmpty()) << "a company of a class holds a share of a split account";
    const QString company = db.scalar(QStringLiteral(
        "Select top 1 V.AccountNum From Billing..tbVelkMaster V Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
        "Group By V.AccountNum Order By count(*) desc, V.AccountNum")).text().trimmed();
    // The value of a parameter by its name, as the dialogs give them for a whole period.
    static const QHash<QString, QString> byName = {
        {QStringLiteral("startdate"), QStringLiteral("01/01/2000")}, {QStringLiteral("begindate"), QStringLiteral("01/01/2000")},
        {QStringLiteral("fromdate"), QStringLiteral("01/01/2000")},  {QStringLiteral("firstdate"), QStringLiteral("01/01/2000")},
        {QStringLiteral("enddate"), QStringLiteral("12/31/2030")},   {QStringLiteral("todate"), QStringLiteral("12/31/2030")},
        {QStringLiteral("cutoffdate"), QStringLiteral("12/31/2030")}, {QStringLiteral("reportdate"), QStringLiteral("12/31/2030")},
        {QStringLiteral("asof"), QStringLiteral("12/31/2030 23:59:59.99")}, {QStringLiteral("patienttype"), QStringLiteral("A")},
        {QStringLiteral("withpf"), QStringLiteral("1")},             {QStringLiteral("withcutoff"), QStringLiteral("0")},
        {QStringLiteral("withaddress"), QStringLiteral("0")},        {QStringLiteral("usercode"), QStringLiteral("DEMO")},
        {QStringLiteral("address"), QStringLiteral("ADDR")},        {QStringLiteral("hospital"), QStringLiteral("KORVANE")},
        {QStringLiteral("hospitalname"), QStringLiteral("KORVANE")}, {QStringLiteral("revenuecode"), QStringLiteral("ALL")},
        {QStringLiteral("wtax"), QStringLiteral("N")},               {QStringLiteral("allaccounts"), QStringLiteral("Y")},
    };
    // Files whose parameters of a name mean another thing, by the file's name (its beginning).
    struct Override {
        const char* file;
        const char* param;
        db::Value value;
    };
    const Override overrides[] = {
        // The scope flags: 1 every company; 3 every account.
        {"AccountsReceivable.rpt", "Scope", db::Value(std::int16_t(1))},
        {"AccountsReceivable_WithPF.rpt", "Scope", db::Value(std::int16_t(1))},
        {"AccountsReceivableDetail", "Scope", db::Value(std::int16_t(3))},
        // A business class's agings take the class in the account's place.
        {"agingspecification", "ClassCode", db::Value(shareClass)},
        {"agingspecification", "Account", db::Value(shareClass)},
        // The daily revenue's first value is the period's start.
        {"DailyRevenueCharges", "ReportDate", db::Value(QStringLiteral("01/01/2000"))},
        // The unpaid bills by period are one company's.
        {"UnpaidBills_byPeriod", "Code", db::Value(company)},
    };
    // The rows some files read are prepared for the connection (or user) just before.
    const std::pair<const char*, const char*> prepared[] = {
        {"UnpaidBills", "Exec Billing..sp_Velk_RepUnpaidBills '', 'A'"},
        {"ReceivableSchedule_Patient.rpt",
         "Exec Billing..sp_VELK_Load_ReceivableSchedule_Cutoff_Current '01/01/2000', '12/31/2030', '12/31/2030', 'DEMO'"},
    };
    for (qsizetype i = GetParam(); i < found.size(); i += kPartShares) {
        const QString& path = found[i];
        const QString file = QFileInfo(path).fileName();
        SCOPED_TRACE((QFileInfo(path).dir().dirName() + QLatin1Char('/') + file).toStdString());
        for (const auto& [name, sql] : prepared)
            if (file.startsWith(QLatin1String(name)))
                db.connection().execute(QLatin1String(sql));
        std::vector<db::Value> values;
        const auto opened = report::Report::open(path);
        for (const report::ParamDef& p : opened->definition().params) {
            db::Value v = p.type == report::ParamType::Int16      ? db::Value(std::int16_t(0))
                          : p.type == report::ParamType::Double   ? db::Value(0.0)
                          : p.type == report::ParamType::Currency ? db::Value(db::Currency{})
                                                                  : db::Value(byName.value(p.name.toLower()));
            for (const Override& o : overrides)
                if (file.startsWith(QLatin1String(o.file)) && p.name == QLatin1String(o.param))
                    v = o.value;
            values.push_back(v);
        }
        // A site's own file and the common one of its name are written apart.
        QTemporaryDir wholeDir;
        const auto read = layOutByPartAndWhole(db.connection(), path, values, wholeDir);
        EXPECT_EQ(read.byPart, read.whole);
        EXPECT_GT(read.wholeRows, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, EveryFileWithParts, ::testing::Range(0, kPartShares));

} // namespace
