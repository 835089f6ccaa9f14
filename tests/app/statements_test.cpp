// Every statement the program can send, proven against the current schema: each statement text
// of the sources (string literals that begin a statement or a procedure call, with the pieces
// spliced into them completed by typical values) and each query of the report files is
// translated and prepared on the embedded server. A new statement or report file is covered by
// being in the tree.
#include "platform/db/error.h"
#include "platform/report/report.h"
#include "platform/server/engine/dialect.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/server.h"
#include <QSet>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Set by ctest.
QString sourceRoot() { return qEnvironmentVariable("TALMERON_SOURCE_DIR"); }

struct Statement {
    QString file; // relative to the source root
    int line = 0;
    QString text; // spliced values marked kSplice
    QString raw;  // the first literal as written
};

// A string literal of a C++ source: its value and where it stands.
struct Literal {
    QString value;
    qsizetype begin = 0, end = 0; // the source's [begin, end) holds it, quotes included
    int line = 0;
};

std::vector<Literal> literalsOf(const QString& src)
{
    std::vector<Literal> out;
    const qsizetype n = src.size();
    int line = 1;
    for (qsizetype i = 0; i < n;) {
        const QChar c = src[i];
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c == u'/' && i + 1 < n && src[i + 1] == u'/') {
            while (i < n && src[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && src[i + 1] == u'*') {
            const qsizetype e = src.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = e < 0 ? n : e + 2;
            line += static_cast<int>(QStringView(src).mid(i, stop - i).count(u'\n'));
            i = stop;
        } else if (c == u'\'' && !(i > 0 && src[i - 1].isLetterOrNumber())) {
            for (++i; i < n && src[i] != u'\''; ++i)
                if (src[i] == u'\\')
                    ++i;
            ++i;
        } else if (c == u'R' && i + 1 < n && src[i + 1] == u'"') {
            const qsizetype open = src.indexOf(u'(', i + 2);
            const QString delim = u')' + src.mid(i + 2, open - i - 2) + u'"';
            const qsizetype close = src.indexOf(delim, open + 1);
            const qsizetype stop = close < 0 ? n : close + delim.size();
            out.push_back({src.mid(open + 1, close - open - 1), i, stop, line});
            line += static_cast<int>(QStringView(src).mid(i, stop - i).count(u'\n'));
            i = stop;
        } else if (c == u'"') {
            Literal lit;
            lit.begin = i;
            lit.line = line;
            for (++i; i < n && src[i] != u'"'; ++i) {
                if (src[i] == u'\\' && i + 1 < n) {
                    ++i;
                    const QChar e = src[i];
                    lit.value += e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
                } else {
                    lit.value += src[i];
                }
            }
            lit.end = ++i;
            out.push_back(std::move(lit));
        } else {
            ++i;
        }
    }
    return out;
}

// A literal that may begin a statement, and the joined text that does.
bool mayBeginStatement(const QString& s)
{
    static const QRegularExpression start(QStringLiteral("^\\s*(select|insert|update|delete|exec|execute)\\s|^\\s*\\w+(\\.\\.|\\.dbo\\.)(sp|xp)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return start.match(s).hasMatch();
}

bool beginsStatement(const QString& s)
{
    static const QRegularExpression start(
        QStringLiteral("^\\s*(select\\s.*\\bfrom\\b|select\\s+\\w+\\s*\\(|select\\s[^\\s]+\\s+as\\s|insert\\s+(into\\s+)?\\S+|update\\s+\\S+\\s+set\\s"
                       "|delete\\s+(from\\s+)?\\w+\\.|exec(ute)?\\s+\\w|\\w+(\\.\\.|\\.dbo\\.)(sp|xp)\\w*(\\s|$))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return start.match(s).hasMatch();
}

// Stands for a value the program splices into the text.
const QChar kSplice(0xE000);

// The statements of one source: a literal that begins a statement, the literals joined to it
// by C++ (side by side, or with + between them) and the values spliced in with + or .arg().
std::vector<Statement> statementsOf(const QString& file, const QString& src)
{
    static const QRegularExpression adjacent(QStringLiteral("^\\s*$"));
    static const QRegularExpression plus(QStringLiteral("^\\s*\\)?\\s*\\+\\s*(QStringLiteral\\(|QLatin1String\\()?\\s*$"));
    static const QRegularExpression splice(QStringLiteral("^\\s*\\)?\\s*\\+[^;\"]*\\+\\s*(QStringLiteral\\(|QLatin1String\\()?\\s*$"));
    static const QRegularExpression trailing(QStringLiteral("^\\s*\\)?\\s*\\+[^;\"]+;"));
    const std::vector<Literal> lits = literalsOf(src);
    std::vector<Statement> out;
    for (size_t i = 0; i < lits.size(); ++i) {
        if (!mayBeginStatement(lits[i].value))
            continue;
        Statement s{file, lits[i].line, lits[i].value, lits[i].value};
        // A spliced value that a quote written as a character closes: "... = '" + v + '\''
        auto spliced = [](const QString& gap) {
            return gap.contains(QLatin1String("'\\''")) ? kSplice + QStringLiteral("'") : QString(kSplice);
        };
        size_t j = i;
        while (j + 1 < lits.size()) {
            const QString gap = src.mid(lits[j].end, lits[j + 1].begin - lits[j].end);
            if (adjacent.match(gap).hasMatch() || plus.match(gap).hasMatch())
                s.text += lits[j + 1].value;
            else if (splice.match(gap).hasMatch())
                s.text += spliced(gap) + lits[j + 1].value;
            else
                break;
            ++j;
        }
        const qsizetype after = lits[j].end;
        const QString rest = src.mid(after, j + 1 < lits.size() ? lits[j + 1].begin - after : src.size() - after);
        if (const auto m = trailing.match(rest); m.hasMatch())
            s.text += spliced(m.captured(0));
        i = j;
        static const QRegularExpression arg(QStringLiteral("%\\d+"));
        s.text.replace(arg, QString(kSplice));
        if (beginsStatement(s.text))
            out.push_back(std::move(s));
    }
    return out;
}

// A spliced value completed: a number after TOP, anywhere else a text that also reads as a
// number and as a date (yyyymmdd), whatever column it meets.
QString completed(QString text)
{
    for (qsizetype at = text.indexOf(kSplice); at >= 0; at = text.indexOf(kSplice)) {
        const QString before = text.left(at);
        if (before.endsWith(u'\''))
            text.replace(at, 1, QStringLiteral("20240105"));
        else if (before.trimmed().endsWith(QLatin1String(" top"), Qt::CaseInsensitive))
            text.replace(at, 1, QStringLiteral("1"));
        else
            text.replace(at, 1, QStringLiteral("'20240105'"));
    }
    return text;
}

std::vector<Statement> sourceStatements()
{
    std::vector<Statement> out;
    const QString root = sourceRoot();
    static const QStringList folders = {"app", "platform", "controls", "tools", "patients", "ledger", "statements", "payments",
                                        "adjustments", "companies", "collections", "dataaccess", "doctors", "rentals", "reports"};
    for (const QString& folder : folders) {
        QDirIterator it(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString rel = path.mid(root.size() + 1);
            for (Statement& s : statementsOf(rel, QString::fromUtf8(f.readAll())))
                out.push_back(std::move(s));
        }
    }
    return out;
}

// Texts the collector finds that are no statement of their own: builders of a statement from
// names the caller gives (each such statement is proven by the tests of its caller).
bool builder(const Statement& s)
{
    static const std::vector<std::pair<QString, QString>> builders = {
        {"platform/server/demo/demo_writer.cpp", "Insert into %1 (%2)"},                   // any table, any columns
        {"platform/report/report.cpp", "SELECT * FROM "},                             // any report table
        {"platform/suite/patient_search.cpp", "Update Patient_Data..tbMaster Set %1"}, // the columns the entry changed
        {"platform/suite/patient_search.cpp", "Insert Into Patient_Data..tbMaster (HospNum, %1)"},
        {"tools/talmeron-sql/main.cpp", "Select count(*) as n From %1"},             // each table the console reports on
        {"tools/talmeron-sql/main.cpp", "Select OBJECT_ID("},                         // asked of a hospital's server only (--check-reports)
        {"platform/server/procedures/procs_patients.cpp", "Update %1 set %2 = isnull(%2, 0) + 1"}, // any counter table and column
        {"platform/server/procedures/procs_patients.cpp", "Insert into %1 (%2) values (1)"},
        {"platform/server/procedures/procs_patients.cpp", "Select top 1 %2 from %1"},
        {"platform/server/procedures/procs_patients.cpp", "Update %1 set %2 = ?"},
        {"platform/server/procedures/procs_patients.cpp", "Select max(%2) from %1 where %2 like"}, // any numbered table
        {"platform/server/procedures/procs_companies.cpp", "Select V.IDNum, V.DcrDate, %1 as Code"}, // the company's slot of the split
        {"platform/server/procedures/procs_patients.cpp", "Select HospNum from %1 where IDNum = ?"}, // admissions or visits
        {"platform/server/procedures/procs_patients.cpp", "Update %1 set DcrDate = isnull(DcrDate, ?)"},
        {"platform/server/procedures/procs_patients.cpp", "Update Billing..tbVelkMaster set %1 where"}, // the fields the call changes
        {"app/lookups.cpp", "Select ISNULL( isMultiple, 0) as isMultiple FROM "},          // admissions or visits
        // The patient lists: the conditions of what the search asks for.
        {"platform/server/procedures/procs_patients.cpp", "Select M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.BirthDate"},
        {"platform/server/procedures/procs_patients.cpp", "Select '%1' as PatientType"},
        {"platform/server/procedures/procs_patients.cpp", "Select M.LastName, M.FirstName, M.MiddleName, M.HospNum, M.Sex"},
        {"platform/server/procedures/procs_shell.cpp", "Update Billing..tbFinancialUserSettings Set %1"}, // every right column
        {"platform/server/procedures/procs_shell.cpp", "Insert into Billing..tbFinancialUserSettings (UserID, FormType, %1)"},
        {"platform/server/demo/demo_ledger.cpp", "Update %1 set "}, // a flag of the admission or visit
        {"platform/server/demo/demo_ledger.cpp", "Insert into Billing..tbVelkMultipleCompanyMaster (%1"}, // the slots drawn
        {"platform/server/procedures/procs_ledger.cpp", "Select IDNum From %1 Where IDNum = ?"},             // admissions or visits
        {"platform/server/procedures/procs_statements.cpp", "Update Billing..tbVelkMultipleCompanyMaster set %1"}, // the six slots
        // The data layer: a member's statement ends in what it was asked (a password check's
        // narrowing, a date range), and the server's look-ups add the condition of their selector.
        {"dataaccess/search_procedures.cpp", "select PasswordHash from password..tbpasswordmain"},
        {"dataaccess/search_procedures.cpp", "select employeeid"},
        {"dataaccess/search_procedures.cpp", "Select hospnum, idnum, admdate, dcrdate, billingdate"},
        {"dataaccess/search_procedures.cpp", "Select idnum from Patient_Data..tbpatient tbpatient"},
        {"dataaccess/search_procedures.cpp", "Select billingclerk from Patient_Data..tbpatient"},
        {"dataaccess/search_procedures.cpp", "select '' as dumm"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select L.LineID, L.IDNum, L.RefNum, L.RevenueID, L.ItemID, L.Description"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select isnull(-sum(SignedAmount), 0) as medicareunderpayment"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select E.IDNum, E.HospNum"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Housestreet"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select Company, AccountNum, Housestreet, Barangay, ZipCode, Class, Status"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select %1, %2 From %3 Where %4"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select BusinessClass, Code as code"},
        // The data layer's writes: the columns of the notice kind or paper, the encounter's
        // table, the master-file columns of the call, the day's condition.
        {"platform/server/procedures/procs_dataaccess.cpp", "Insert Into Billing..tbVelkCollectionNotice (IDNum, NoticeKind, "},
        {"platform/server/procedures/procs_dataaccess.cpp", "Insert Into Billing..tbVelkMortgage ("},
        {"platform/server/procedures/procs_dataaccess.cpp", "Select HospNum, AccountNum From %1 Where IDNum = ?"},
        {"platform/server/procedures/procs_dataaccess.cpp", "Update Patient_Data..tbMaster Set "},
        {"platform/server/procedures/procs_dataaccess.cpp", "Insert Into Billing..tbVelkReceivableDetail (IDNum, Description"},
        // Members whose values are joined from lists (doctors, fees, lines, amounts).
        {"dataaccess/action_procedures.cpp", "Billing..sp_Velk_Insert_ProNote_Third_Notice "},
        {"dataaccess/action_procedures.cpp", "Billing..sp_Velk_Insert_Promissory_Note "},
        {"dataaccess/action_procedures.cpp", "Billing..sp_Velk_Insert_Mortgage "},
        {"dataaccess/action_procedures.cpp", "Billing..sp_Velk_Insert_Summary_of_OPD_Services "},
        // The update members' table: the heads their values complete. The hospital's server has
        // the procedures; the embedded one only the commission run's two, and the wrappers'
        // tests send every text whole against stand-ins.
        {"dataaccess/update_procedures.cpp", "Billing..sp_"},
        {"dataaccess/update_procedures.cpp", "BILLING..sp_"},
        {"dataaccess/update_procedures.cpp", "update "},
        // The counts: only the hospital's server has their procedures (nothing calls them);
        // their tests send every text whole against stand-ins.
        {"dataaccess/count_procedures.cpp", "Billing..sp_"},
        // The doctor's record: the 48 columns of a registration or a rewrite.
        {"platform/server/procedures/procs_doctor_file.cpp", "Insert into Build_File..tbCoDoctor (%1)"},
        {"platform/server/procedures/procs_doctor_file.cpp", "Update Build_File..tbCoDoctor Set %1"},
        // The accounting vendor's writer: the assignments and values of its columns.
        {"doctors/vendor.cpp", "UPDATE VEND SET "},
        {"doctors/vendor.cpp", "INSERT INTO VEND ("},
        // Work rows summed from the admissions' sums that companyAdmissionSums composes (checked on its own).
        {"platform/server/procedures/procs_reports_period.cpp", "Insert Into Billing..tbVelkSummaryOfAccountsBalance"},
        {"platform/server/procedures/procs_reports_period.cpp", "Insert Into Billing..tbVelkARSummaryReport"},
        // The per-patient schedule's rows: its sums composed from the balance rule per line and the
        // period's column (the schedule's own tests run both schedules).
        {"platform/server/procedures/procs_reports_period.cpp", "Insert Into Billing..tbVelkReceivableSchedule"},
        // The fiscal breakdown's admissions: the figures of each bucket composed per admission and
        // per share (the breakdown's own tests prepare every choice).
        {"platform/server/procedures/procs_reports_period.cpp", "Select X.IDNum, X.AccountNum, max(X.AgingDate) AS AgingDate"},
        // The unpaid bills' rows: the accounts the code and patient type pick composed into the
        // sum (the unpaid-bills tests prepare every choice).
        {"platform/server/procedures/procs_reports_accounts.cpp", "Insert Into Billing..tbVelkRepUnpaidBills"},
        // The money walk's own reads: the local copy with the tender for the kinds that read by
        // it, and the admissions with or without an out-patient visit (the comparison composed).
        {"tools/money-walk/walk.cpp", "Billing..sp_Bill_DoctorsFeeReport %1, %2, '', 1, %3%4"},
        {"tools/money-walk/more_steps.cpp", "Select IDNum, HospNum, isnull(OPDIdnum, '') From Patient_Data..tbPatient Where "},
        // The walk's transmittal lists the accounts as the transmittal window does, its values joined.
        {"tools/money-walk/more_steps.cpp", "Billing..sp_VELK_LoadPatientsPerAccountNum_New "},
    };
    for (const auto& [file, start] : builders)
        if (s.file == file && s.raw.startsWith(start))
            return true;
    return false;
}

// Texts the program hands SQLite itself (sqlite3_prepare), never the dialect: they read the
// engine's own tables, which no statement of the server's names.
bool engineOwn(const Statement& s)
{
    static const std::vector<std::pair<QString, QString>> own = {
        {"platform/server/engine/server.cpp", "SELECT sql FROM sqlite_master"},
        {"platform/server/engine/server.cpp", "SELECT CAST(?1 AS REAL)"},
        {"platform/server/demo/demo_writer.cpp", "SELECT name, sql FROM sqlite_master"},
        // The money walk digests every table of the file as the engine stores it, to prove that a
        // refused step left each one as it was.
        {"tools/money-walk/walk.cpp", "SELECT name FROM sqlite_master"},
        {"tools/money-walk/walk.cpp", "SELECT * FROM \""},
    };
    for (const auto& [file, start] : own)
        if (s.file == file && s.raw.startsWith(start))
            return true;
    return false;
}

TEST(Statements, EverySourceStatementTranslatesAndPrepares)
{
    if (sourceRoot().isEmpty())
        GTEST_SKIP() << "run through ctest, which names the source folder";
    auto srv = server::openOffice(QStringLiteral(":memory:"));
    const std::vector<Statement> found = sourceStatements();
    ASSERT_GE(found.size(), 30u) << "the collector finds the program's statements under " << sourceRoot().toStdString();
    int checked = 0;
    for (const Statement& s : found) {
        if (builder(s) || engineOwn(s))
            continue;
        const QString text = completed(s.text);
        try {
            srv->check(text);
            ++checked;
        } catch (const db::Error& e) {
            ADD_FAILURE() << s.file.toStdString() << ":" << s.line << "\n  " << text.toStdString() << "\n  "
                          << e.description().toStdString();
        }
    }
    EXPECT_GE(checked, 30);
    std::printf("statements checked: %d of %zu found\n", checked, found.size());
}

// A value of a parameter field's type.
db::Value typicalStatementValue(report::ParamType t)
{
    switch (t) {
    case report::ParamType::Int16: return db::Value(1);
    case report::ParamType::Double: return db::Value(1.0);
    case report::ParamType::Currency: return db::Value(db::Currency::fromWhole(1));
    case report::ParamType::Date: return db::Value(QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
    case report::ParamType::Boolean: return db::Value(true);
    case report::ParamType::Text: break;
    }
    return db::Value(QStringLiteral("X"));
}

void checkReport(server::Server& srv, report::Report& r, const QString& file, int& checked)
{
    r.relocateTables(QStringLiteral("Billing"));
    std::vector<db::Value> values;
    for (const auto& p : r.definition().params)
        values.push_back(typicalStatementValue(p.type));
    r.setParameters(values);
    QStringList texts;
    for (int t = 0; t < static_cast<int>(r.definition().tables.size()); ++t)
        texts << r.statement(t);
    if (r.definition().parts)
        texts << r.partsStatement();
    for (int t = 0; t < texts.size(); ++t) {
        const QString& text = texts[t];
        try {
            srv.check(text);
            ++checked;
        } catch (const db::Error& e) {
            ADD_FAILURE() << file.toStdString() << " [" << r.name().toStdString() << "] table " << t << "\n  " << text.toStdString()
                          << "\n  " << e.description().toStdString();
        }
    }
}

TEST(Statements, EveryReportQueryTranslatesAndPrepares)
{
    if (sourceRoot().isEmpty())
        GTEST_SKIP() << "run through ctest, which names the source folder";
    auto srv = server::openOffice(QStringLiteral(":memory:"));
    QDirIterator it(sourceRoot() + QStringLiteral("/reports/files"), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0, checked = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        ++files;
        try {
            auto r = report::Report::open(file);
            checkReport(*srv, *r, file, checked);
            for (const auto& sub : r->definition().subreports)
                checkReport(*srv, r->openSubreport(sub->name), file, checked);
        } catch (const std::exception& e) {
            ADD_FAILURE() << file.toStdString() << ": " << e.what();
        }
    }
    EXPECT_GE(files, 4);
    EXPECT_GE(checked, files);
    std::printf("report queries checked: %d in %d files\n", checked, files);
}

// The collector itself: what it joins, splices and completes.
TEST(Statements, CollectorJoinsAndCompletesTheSourcesTexts)
{
    const QString src = QStringLiteral(R"src(
        auto a = QStringLiteral("Select x From Billing..tbA "
                                "Where y = %1").arg(db::quoted(v));
        c.execute("Update Billing..tbA Set y = '" + v + "' Where z = " + QString::number(n));
        msgBox("Select a patient first.");
        run(QStringLiteral("Billing..sp_Velk_Save ") + db::quoted(v) + QStringLiteral(", 1"));
        q = "Select top " + n + " x From Billing..tbA"; // "Select in a comment From x"
        run("Billing..sp_Velk_Close '" + db::escape(v) + QLatin1Char('\''));
    )src");
    std::vector<std::string> texts;
    for (const Statement& s : statementsOf(QStringLiteral("a.cpp"), src))
        texts.push_back(completed(s.text).toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Select x From Billing..tbA Where y = '20240105'",
                                               "Update Billing..tbA Set y = '20240105' Where z = '20240105'",
                                               "Billing..sp_Velk_Save '20240105', 1", "Select top 1 x From Billing..tbA",
                                               "Billing..sp_Velk_Close '20240105'"}));
}

// The server keeps translations by shape and prepared statements by their SQL; both caches are
// sized for the program's own catalogue of shapes, with room to spare for the texts that differ
// in spliced numbers and the consoles' own.
TEST(Statements, TheServerCachesHoldEveryShapeTwice)
{
    if (sourceRoot().isEmpty())
        GTEST_SKIP() << "run through ctest, which names the source folder";
    QStringList texts;
    for (const Statement& s : sourceStatements())
        if (!builder(s))
            texts << completed(s.text);
    QDirIterator it(sourceRoot() + QStringLiteral("/reports/files"), {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        try {
            auto r = report::Report::open(file);
            r->relocateTables(QStringLiteral("Billing"));
            for (int t = 0; t < static_cast<int>(r->definition().tables.size()); ++t)
                texts << r->statement(t);
        } catch (const std::exception&) {
            // the report test names it
        }
    }
    QSet<QString> shapes;
    int statements = 0;
    for (const QString& text : texts) {
        const auto shape = server::dialect::shapeOf(text);
        if (!shape || shapes.contains(shape->key))
            continue;
        shapes.insert(shape->key);
        try {
            // how a text splits into statements asks nothing of its databases' names
            statements += static_cast<int>(server::dialect::statements(text, server::dialect::Databases()).size());
        } catch (const db::Error&) {
        }
    }
    ASSERT_GE(shapes.size(), 100);
    EXPECT_LE(2 * shapes.size(), server::Server::kTranslationCacheSize);
    EXPECT_LE(2 * statements, server::Server::kStatementCacheSize);
    std::printf("statement shapes: %lld, statements in them: %d\n", static_cast<long long>(shapes.size()), statements);
}

} // namespace
