// The demo hospital: deterministic for a seed, consistent, and with users that can log in.
#include "platform/db/error.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <map>
#include <sodium.h>
#include <sqlite3.h>

using testsupport::DemoDatabase;

namespace {

const char* const kTables[] = {
    "Patient_Data..tbHospitalInfo", "Password..tbPasswordMain", "Password..tbPasswordDepartment",
    "Billing..tbFinancialUserSettings", "Build_File..tbcoAddress", "Build_File..tbCoCompany",
    "Build_File..tbCoDoctor", "Build_File..tbCoRevenueCode", "Patient_Data..tbMaster", "Patient_Data..tbPatient",
    "Patient_Data..tbOutPatient", "Billing..tbVelkMaster", "Billing..tbVelkTransactions",
    "Billing..tbBillChargeSlip", "Billing..tbVelkBSNum", "Billing..tbVelkLastNumber",
};

// Every row of every demo table as text; the password hashes are salted at random and left out.
QStringList dump(server::Server& s)
{
    QStringList out;
    for (const char* table : kTables) {
        const auto results = s.execute(QStringLiteral("Select * from %1").arg(QLatin1String(table)));
        const db::Recordset& rs = results.front();
        for (const auto& row : rs.rows()) {
            QStringList fields;
            for (int c = 0; c < rs.fieldCount(); ++c)
                if (rs.fieldName(c).compare(QLatin1String("PasswordHash"), Qt::CaseInsensitive) != 0)
                    fields << (row[size_t(c)].isNull() ? QStringLiteral("<null>") : row[size_t(c)].text());
            out << QLatin1String(table) + QLatin1Char('|') + fields.join(QLatin1Char('|'));
        }
    }
    return out;
}

int rowCount(server::Server& s, const char* table)
{
    return s.execute(QStringLiteral("Select count(*) From %1").arg(QLatin1String(table))).front().field(0).toInt();
}

QStringList demoRows(const server::DemoOptions& options)
{
    DemoDatabase db(DemoDatabase::Data::SchemaOnly);
    server::fillDemo(db.server(), options);
    return dump(db.server());
}

TEST(Demo, SameSeedSameRowsOtherSeedOtherRows)
{
    server::DemoOptions options;
    options.seed = 42;
    options.patients = 30;
    const QStringList first = demoRows(options);
    EXPECT_GT(first.size(), 300);
    EXPECT_EQ(demoRows(options), first);
    options.seed = 43;
    EXPECT_NE(demoRows(options), first);
}

// Every row of every table of a demo, digested table by table (the salted password hashes and
// the schema's own bookkeeping left out).
QStringList tableDigests(server::Server& s)
{
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s.handle(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                   "AND name <> 'talmeron_schema_version' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    QStringList out;
    for (const QString& table : tables) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        int rows = 0;
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8();
        sqlite3_prepare_v2(s.handle(), sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (qstricmp(sqlite3_column_name(st, c), "PasswordHash") == 0)
                    continue;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                hash.addData(text ? QByteArray(text) + '|' : QByteArray("<null>|"));
            }
            hash.addData("\n");
        }
        sqlite3_finalize(st);
        if (rows > 0)
            out << QStringLiteral("%1 %2 %3").arg(table).arg(rows).arg(QString::fromLatin1(hash.result().toHex().left(12)));
    }
    return out;
}

// The demo of a seed is the same whichever compiler built the program: each draw is a statement
// of its own, never one of several operands or arguments whose order of evaluation a compiler
// chooses (GCC and clang choose differently). The figure below is the demo GCC and clang both
// make; the sanitizer run (scripts/sanitize) runs this test built by clang. A change to the demo
// on purpose changes it too: then put the new figure here, after checking that a clang build
// gives the same.
TEST(Demo, ASeedMakesTheSameDemoWhicheverCompilerBuiltIt)
{
    DemoDatabase db(DemoDatabase::Data::SchemaOnly);
    server::DemoOptions options;
    options.seed = 9;
    options.patients = 15;
    server::fillDemo(db.server(), options);
    const QStringList tables = tableDigests(db.server());
    const QString all = QString::fromLatin1(
        QCryptographicHash::hash(tables.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    EXPECT_EQ(all.toStdString(), "cec67bdbd5b95c60") << "tables, rows and digests:\n" << tables.join(QLatin1Char('\n')).toStdString();
}

TEST(Demo, SiteCodeOption)
{
    DemoDatabase db(DemoDatabase::Data::SchemaOnly);
    server::DemoOptions options;
    options.patients = 2;
    options.site = QStringLiteral("KTV");
    server::fillDemo(db.server(), options);
    EXPECT_EQ(db.scalar("Select ClientName from Patient_Data..tbHospitalInfo").toString(), "KTV");
    EXPECT_EQ(db.count("Patient_Data..tbMaster"), 2);
}

// The third notice names doctors' fees that are part of its amount. The demo of seed 3201 has
// an account whose hospital bill is in credit, so it owes its doctors more than it owes in all:
// such an account cannot have that notice, and its demo is made all the same.
TEST(Demo, TheThirdNoticesFeesArePartOfItsAmountWhateverTheSeed)
{
    for (const quint32 seed : {3201u, 9u}) {
        SCOPED_TRACE(seed);
        DemoDatabase db(DemoDatabase::Data::SchemaOnly);
        server::DemoOptions options;
        options.seed = seed;
        options.patients = 30;
        ASSERT_NO_THROW(server::fillDemo(db.server(), options));
        EXPECT_EQ(db.count("Billing..tbVelkCollectionNotice", "NoticeKind = '3'"), 1);
        EXPECT_EQ(db.count("Billing..tbVelkCollectionNotice", "isnull(DoctorFee1, 0) + isnull(DoctorFee2, 0) + isnull(DoctorFee3, 0) + "
                                                             "isnull(DoctorFee4, 0) + isnull(DoctorFee5, 0) > AmountDue"),
                  0);
    }
}

TEST(Demo, FailedFillLeavesNothingBehind)
{
    DemoDatabase db; // already filled: a second fill collides with the first one's keys
    const int before = db.count("Patient_Data..tbMaster");
    server::DemoOptions options;
    options.seed = DemoDatabase::kSeed;
    options.patients = 5;
    EXPECT_THROW(server::fillDemo(db.server(), options), db::Error);
    EXPECT_EQ(db.count("Patient_Data..tbMaster"), before);
    EXPECT_EQ(db.count("Patient_Data..tbHospitalInfo"), 1);
    EXPECT_FALSE(db.server().inTransaction());
}

// The fill sets the large tables' indexes aside and makes them again after the rows, and writes
// under a rollback journal: the file it leaves has the indexes a new file has, in the order they
// were made (the order the query planner meets them in), and is back in its log.
TEST(Demo, AFilledFileHasItsIndexesAndItsLogAsBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.sqlite"));
    auto indexes = [](server::Server& s) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.handle(), "SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' ORDER BY tbl_name, rowid",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QStringLiteral("%1|%2|%3").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                                  QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                                                  QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        sqlite3_finalize(st);
        return out;
    };
    auto pragma = [](server::Server& s, const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.handle(), sql, -1, &st, nullptr);
        const std::string value = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        return value;
    };
    QStringList before;
    {
        auto s = server::openOffice(path);
        before = indexes(*s);
        ASSERT_TRUE(before.filter(QStringLiteral("Billing__tbVelkTransactions|")).size() > 5);
        server::DemoOptions options;
        options.patients = 30;
        server::fillDemo(*s, options);
        EXPECT_EQ(indexes(*s), before);
        EXPECT_EQ(pragma(*s, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(pragma(*s, "PRAGMA integrity_check"), "ok");
        EXPECT_GT(rowCount(*s, "Billing..tbVelkTransactions"), 100);
    }
    auto reopened = server::openOffice(path);
    EXPECT_EQ(pragma(*reopened, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(indexes(*reopened), before);
}

class DemoContent : public testsupport::DbTest {};

TEST_F(DemoContent, UsersLogInWithSaltedHashesOnly)
{
    ASSERT_GE(sodium_init(), 0);
    const std::pair<const char*, const char*> users[] = {
        {server::kDemoUser, server::kDemoPassword},
        {server::kClerkUser, server::kClerkPassword},
        {server::kCashierUser, server::kCashierPassword},
    };
    for (const auto& [user, password] : users) {
        const QByteArray hash =
            db.scalar(QStringLiteral("Select PasswordHash from Password..tbPasswordMain where EmployeeID = '%1'")
                          .arg(QLatin1String(user)))
                .toString()
                .toLatin1();
        ASSERT_TRUE(hash.startsWith("$argon2")) << user;
        EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), password, strlen(password)), 0) << user;
        EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "wrong", 5), 0) << user;
    }
    // No column holds a password in clear.
    const auto results = db.server().execute("Select * from Password..tbPasswordMain");
    for (const auto& row : results.front().rows())
        for (const db::Value& v : row)
            for (const auto& [user, password] : users)
                EXPECT_NE(v.text(), QLatin1String(password));
}

TEST_F(DemoContent, DemoUserHoldsEveryRightOfThisProgram)
{
    db::Recordset rs = db.connection().open(
        "Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'DEMO' and FormType = '3'");
    ASSERT_EQ(rs.recordCount(), 1);
    for (int c = 0; c < rs.fieldCount(); ++c) {
        const QString name = rs.fieldName(c);
        if (name == QLatin1String("UserID") || name == QLatin1String("FormType"))
            continue;
        ASSERT_EQ(rs[name].type(), db::VarType::Boolean) << name.toStdString();
        EXPECT_EQ(rs[name].toBool(), !name.startsWith(QLatin1String("Spare"))) << name.toStdString();
    }
    EXPECT_EQ(db.count("Billing..tbFinancialUserSettings", "UserID = 'CASHIER' and FormType = '3'"), 0);
    EXPECT_EQ(db.count("Password..tbPasswordDepartment", "EmployeeID = 'DEMO' and DepartmentID = '7'"), 1);
}

TEST_F(DemoContent, HospitalSettingsReadAtLogIn)
{
    db::Recordset rs = db.connection().open("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo");
    ASSERT_EQ(rs.recordCount(), 1);
    for (const char* field : {"Company", "Address1", "MTSServerName", "ReceivablePassword", "isChargeUnusedPackageItems",
                              "isHMOItemized", "isHMOTabular", "isLoyaltyCard", "isSOAColumnar"})
        EXPECT_FALSE(rs[QLatin1String(field)].isNull()) << field;
    EXPECT_EQ(rs["isLoyaltyCard"].type(), db::VarType::Boolean);
    EXPECT_EQ(rs["GNWHCLimit"].type(), db::VarType::Double);
    EXPECT_EQ(rs["CurDate"].toDate(), DemoDatabase::demoNow());
}

TEST_F(DemoContent, PatientsAdmissionsAndVisits)
{
    EXPECT_EQ(db.count("Patient_Data..tbMaster"), DemoDatabase::kPatients + server::demoFamilyPatients(DemoDatabase::kPatients)
                                                      + server::demoLedgerPatients(DemoDatabase::kPatients));
    EXPECT_GT(db.count("Patient_Data..tbPatient"), 0);
    EXPECT_GT(db.count("Patient_Data..tbOutPatient"), 0);
    // Admissions are all digits, visits "P" and digits: the rule the whole program tells them by.
    const auto admissions = db.server().execute("Select IDNum from Patient_Data..tbPatient");
    for (const auto& row : admissions.front().rows())
        EXPECT_TRUE(db::isNumeric(row[0].text()) && !row[0].text().contains(QLatin1Char('.'))) << row[0].text().toStdString();
    const auto visits = db.server().execute("Select IDNum from Patient_Data..tbOutPatient");
    for (const auto& row : visits.front().rows()) {
        const QString id = row[0].text();
        EXPECT_TRUE(id.startsWith(QLatin1Char('P')) && db::isNumeric(id.mid(1))) << id.toStdString();
    }
    // Every encounter belongs to a patient; discharge never before admission.
    for (const char* table : {"Patient_Data..tbPatient", "Patient_Data..tbOutPatient"}) {
        EXPECT_EQ(db.count(QLatin1String(table), "HospNum not in (Select HospNum from Patient_Data..tbMaster)"), 0);
        EXPECT_EQ(db.count(QLatin1String(table), "DcrDate < AdmDate"), 0);
        EXPECT_EQ(db.count(QLatin1String(table), "AdmDate > GetDate()"), 0);
    }
}

TEST_F(DemoContent, ReceivableAccountsAndTheirLines)
{
    EXPECT_GT(db.count("Billing..tbVelkMaster"), 0);
    EXPECT_EQ(db.count("Billing..tbVelkMaster", "IDNum not in (Select IDNum from Patient_Data..tbPatient) and "
                                                "IDNum not in (Select IDNum from Patient_Data..tbOutPatient)"),
              0);
    // Charge lines only on receivable accounts, only with known codes, within the last 18
    // months and never in the future.
    EXPECT_GT(db.count("Billing..tbVelkTransactions"), db.count("Billing..tbVelkMaster"));
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "IDNum not in (Select IDNum from Billing..tbVelkMaster)"), 0);
    EXPECT_EQ(db.count("Billing..tbVelkTransactions",
                       "RevenueID not in (Select RevenueID from Build_File..tbCoRevenueCode)"),
              0);
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "TransDate > GetDate() or TransDate < '03/01/2024'"), 0);
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", "DrCr not in ('D', 'C', 'P')"), 0);
    EXPECT_EQ(db.count("Billing..tbVelkMaster", "AccountStatus not in (0, 1, 2)"), 0);
    // The charge-slip counter continues after the last slip used.
    const int last = db.scalar("Select LastChargeSlipNumber from BILLING..tbBillChargeSlip").toLong();
    EXPECT_GT(last, 0);
    EXPECT_GE(db.count("Billing..tbVelkTransactions", QStringLiteral("RefNum = 'C%1AR'").arg(last)), 1);
    EXPECT_EQ(db.count("Billing..tbVelkTransactions", QStringLiteral("RefNum = 'C%1AR'").arg(last + 1)), 0);
}

TEST_F(DemoContent, EveryLineCodeTheProgramNamesIsThere)
{
    for (const char* code : {"BF", "MD", "SD", "SF", "VR", "DL", "CP", "CD", "CO", "WT", "AI", "FP", "FD", "DS", "66",
                             "AF", "RV", "99", "WD", "CA", "MT", "DX", "SP", "PK", "EP"})
        EXPECT_EQ(db.count("Build_File..tbCoRevenueCode", QStringLiteral("RevenueID = '%1' and DrCr in ('D', 'C', 'P') "
                                                                         "and Sign in (1, -1)")
                                                              .arg(QLatin1String(code))),
                  1)
            << code;
}

// What a new user judges the program by holds together: a consolidated admission carries its
// visit's lines, nothing is transmitted before its patient left, some admissions have a PHIC
// benefit, an inactive company is there to be refused, and every account's balance as the
// company statements split it adds up to its lines.
TEST_F(DemoContent, TheDemoHoldsTogether)
{
    EXPECT_GT(db.count("Patient_Data..tbPatient", "isnull(OPDIdnum, '') <> ''"), 0);
    EXPECT_EQ(db.count("Patient_Data..tbPatient P",
                       "isnull(P.OPDIdnum, '') <> '' and not exists (Select 1 From Billing..tbVelkTransactions T "
                       "Where T.IDNum = P.IDNum and T.CarriedIDNum = P.OPDIdnum)"),
              0)
        << "a consolidated admission without its visit's lines";
    // What the admission carries left the visit: nothing of a consolidated visit counts twice.
    EXPECT_EQ(db.count("Patient_Data..tbPatient P",
                       "isnull(P.OPDIdnum, '') <> '' and (Select sum(T.Amount) From Billing..tbVelkTransactions T "
                       "Where T.IDNum = P.IDNum and T.CarriedIDNum = P.OPDIdnum) <> "
                       "-(Select isnull(sum(T.Amount), 0) From Billing..tbVelkTransactions T "
                       "Where T.IDNum = P.OPDIdnum and T.CarriedIDNum = P.IDNum)"),
              0);

    EXPECT_GT(db.count("Billing..tbVelkInvoiceMaster"), 0);
    EXPECT_EQ(db.scalar("Select count(*) From Billing..tbVelkInvoiceMaster H Join Billing..tbVelkInvoiceDetail D "
                        "On D.InvoiceNum = H.InvoiceNumber and D.PatientType = H.PatientType "
                        "Join Billing..tbVelkMaster V On V.IDNum = D.IDNum "
                        "Where Convert(varchar(8), H.InvoiceDate, 112) < Convert(varchar(8), isnull(V.DcrDate, V.AdmDate), 112)")
                  .toLong(),
              0)
        << "a transmittal dated before its patient left";

    EXPECT_GT(db.scalar("Select count(distinct T.IDNum) From Billing..tbVelkTransactions T Join Build_File..tbCoRevenueCode R "
                        "On R.RevenueID = T.RevenueID Where isnull(R.PHICBenefit, '') <> '' and T.IDNum not like 'P%'")
                  .toLong(),
              1);
    EXPECT_GE(db.count("Build_File..tbCoCompany", "Status <> 'A'"), 1);

    EXPECT_EQ(db.count("Billing..tbVelkMaster V",
                       "isnull((Select sum(S.SignedAmount) From Billing..vwVelkCompanyStatementLines S Where S.IDNum = V.IDNum), 0) "
                       "<> isnull((Select sum(L.SignedAmount) From Billing..vwVelkSignedLines L Where L.IDNum = V.IDNum), 0)"),
              0);
}

} // namespace

namespace {

// What the period reports of the receivable accounts need to show something in each layout:
// accounts of every business class, personal accounts owing more than 5,000, PHIC benefits,
// and lines posted after the month of their discharge (a cut-off layout differs from its twin).
// The demo's posted months are postings like the desk's: each mark keeps the copy, account and
// rate its line was paid by, so that every posted month's bank file reads the same after every
// doctor's bank account and withholding rate changed.
TEST_F(DemoContent, APostedMonthsBankFileReadsTheSameAfterTheDoctorFileChanges)
{
    EXPECT_EQ(db.count("Billing..tbVelkFeeDisbursement", "PaidCopy is null or PaidAccount is null or PaidRate is null"), 0);
    const std::map<QString, const char*> procedures = {{"CC/I", ""}, {"CC/O", "_OP"}, {"CA/C", "_Cash"},
                                                       {"AR/A", "_AR"}, {"CD/I", "_Card"}, {"CH/I", "_Check"}};
    const auto files = [&] {
        QStringList out;
        db::Recordset periods = db.connection().open(QStringLiteral(
            "Select Distinct Kind, PatientType, Convert(varchar(10), StartDate, 101), Convert(varchar(10), EndDate, 101) "
            "From Billing..tbVelkPostedDisbursement Order By 1, 2, 3"));
        for (const auto& p : periods.rows()) {
            const auto proc = procedures.find(p[0].text().trimmed() + QLatin1Char('/') + p[1].text().trimmed());
            if (proc == procedures.end())
                continue;
            db.connection().execute(QStringLiteral("Billing..sp_Report_BankRemittance_Disk%1 '%2', '%3'")
                                        .arg(QLatin1String(proc->second), p[2].text(), p[3].text()));
            const db::Recordset records = db.connection().open(QStringLiteral("Billing..sp_Velk_BankRemittanceRecords"));
            for (const auto& r : records.rows())
                out << QStringLiteral("%1 %2 %3: %4 %5").arg(p[0].text(), p[2].text(), r[2].text(), r[1].text(), r[4].toCurrency().plain());
        }
        return out;
    };
    const QStringList posted = files();
    ASSERT_FALSE(posted.isEmpty());
    db.server().execute(QStringLiteral("Update Build_File..tbCoDoctor Set BankAccount = '9' + DoctorID, WithholdingTax = 0.5"));
    EXPECT_EQ(files(), posted);
}

TEST_F(DemoContent, ThePeriodReportsFindEveryKindOfAccount)
{
    EXPECT_EQ(db.count("Build_File..tbCoBusinessClass B",
                       "not exists (Select 1 From Billing..vwVelkReceivableLines L Where L.ClassCode = B.Code)"),
              0);
    EXPECT_GT(db.count("(Select IDNum From Billing..vwVelkReceivableLines Where Personal = 1 Group By IDNum "
                       "Having sum(SignedAmount) > 5000) A"),
              0);
    EXPECT_GT(db.count("Billing..vwVelkReceivableLines", "PHIC > 0 And month(TransDate) <> month(DcrDate)"), 0);
    EXPECT_GT(db.count("Billing..vwVelkReceivableLines", "Personal = 1 And Credit > 0 And month(TransDate) <> month(DcrDate)"), 0);
}

// The income, revenue and movement reports and the aging posting print rows of every kind they
// have: "OC" charges with a correction, a rental with its withholding tax, both kinds of company
// rebate, a receipt that pays two admissions, an overpaid admission, PHIC's share paid in part,
// and a posting that agrees with the company's balance by age on its day.
TEST_F(DemoContent, TheIncomeAndMovementReportsFindTheirRows)
{
    EXPECT_GT(db.count("Billing..vwVelkRevenueChargeLines", "RevenueID = 'OC' And Corrections > 0"), 0);
    EXPECT_GT(db.count("Billing..vwVelkRevenueChargeLines", "RevenueID = '28' And WTax > 0"), 0);
    for (const char* code : {"CD", "CO"})
        EXPECT_GT(db.count("Billing..vwVelkCompanyRebateLines", QStringLiteral("RevenueID = '%1'").arg(QLatin1String(code))), 0) << code;
    EXPECT_GT(db.count("(Select ORNumber From Billing..vwVelkCompanyReceiptLines Group By ORNumber Having count(Distinct IDNum) > 1) R"), 0);
    EXPECT_GT(db.count("(Select IDNum From Billing..vwVelkAccountMovementLines Where AccountNum = 'I063' Group By IDNum "
                       "Having sum(SignedAmount) < 0) A"),
              0);
    EXPECT_GT(db.count("(Select IDNum From Billing..vwVelkAccountMovementLines Group By IDNum "
                       "Having sum(PHICPaid) > 0 And sum(PHICShare) > sum(PHICPaid)) A"),
              0);
    const db::Recordset posted = db.server().execute(QStringLiteral("Select ReportDate, AccountNum, TotalAmount From Billing..tbVelkPostedSummaryLog")).front();
    ASSERT_EQ(posted.recordCount(), 1);
    const QString day = posted.field(0).toDate().date().toString(QStringLiteral("MM/dd/yyyy"));
    const db::Recordset balance = db.server().execute(QStringLiteral("Billing..VELK_GetCompanyBalanceSOA '%1 23:59:59.99', '%2'")
                                                          .arg(day, posted.field(1).text())).front();
    ASSERT_EQ(balance.recordCount(), 1);
    EXPECT_EQ(balance.field(0).toCurrency(), posted.field(2).toCurrency());
    EXPECT_NE(posted.field(2).toCurrency(), db::Currency());
}

} // namespace
