// One admission split between two companies, taken through what happens to such an account: the
// partition, a payment by the other company (a single allocation), a payment by the primary
// company (a batch allocation of its invoice), the cancellation of a receipt and the taking back
// of what it paid. After every step the companies' shares add up to the ledger's balance, the
// ledger's reading of the split agrees with the company lines, and each company's aging and
// statement print its own share. Then what may not move a share (a change of the admission's
// account) and what falls on one company's share alone (interest, a salary deduction).
#include "../../app/report_fixture.h"
#include "platform/db/error.h"
#include "platform/report/report.h"
#include <map>

namespace {

class SplitAdmissionTieTest : public testsupport::DbTest {
protected:
    SplitAdmissionTieTest() : DbTest(testsupport::DemoDatabase::Data::SchemaOnly)
    {
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('LB', 'LABORATORY', 'D', 1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('CP', 'COMPANY PAYMENT', 'C', -1)");
        exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('AI', 'ALLOCATION', 'C', -1)");
        exec("Insert Into Build_File..tbCoBusinessClass (Code, BusinessClass) Values ('HMO', 'HMO')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, CompanyID) Values ('C1', 'ALPHA CORP', 'HMO', 'A1')");
        exec("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, CompanyID) Values ('C2', 'BETA INC', 'HMO', 'B2')");
        exec("Insert Into Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) Values ('H1', 'ABAD', 'ANA', 'B')");
        exec("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
             "Values ('901', 'H1', 'C1', '2026-03-01 08:00:00', '2026-03-05 10:00:00')");
        exec("Insert Into Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, DcrDate) "
             "Values ('901', 'H1', 'C1', '2026-03-01 08:00:00', '2026-03-05 10:00:00')");
        exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, AccountNum, TransDate) "
             "Values ('I', '901', 'H1', 'LB', 'D', 1000, 'C1', '2026-03-02 09:00:00')");
        // Each company's receipt, and ALPHA CORP's invoice of the admission.
        exec("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID) "
             "Values ('R-B', '2026-03-12 08:30:00', 500, 'C2', 'B2')");
        exec("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID) "
             "Values ('R-A', '2026-03-12 08:30:00', 2000, 'C1', 'A1')");
        exec("Insert Into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID) "
             "Values ('00000017', 'I', 'C1', '03/10/2026', 'DEMO')");
        exec("Insert Into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) Values ('00000017', 'I', '901', 'C1')");
    }
    void exec(const QString& sql) { db.connection().execute(sql); }
    void exec(const char* sql) { exec(QString::fromLatin1(sql)); }

    // A hospital-bill payment and its counter-entry, as the single allocation sends them.
    void pay(const char* amount, const char* payee, const char* receipt, const char* account)
    {
        for (const char* code : {"CP", "AI"})
            exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', 'H1', '%2', '%3', 'DEMO', 'C', 'HM801', 'H', '', "
                                "'AR', '%4', '%5', ' 0', '%6', '', 0, 0, 0, ''")
                     .arg(QLatin1String(code[0] == 'C' ? "901" : ""), QLatin1String(code), QLatin1String(amount),
                          QLatin1String(payee), QLatin1String(receipt), QLatin1String(account)));
    }

    db::Currency ledger()
    {
        return db.scalar("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines Where IDNum = '901'").toCurrency();
    }
    // "account=share" per account, as the ledger reads the split and as the company lines hold it.
    std::map<QString, QString> ledgerShares()
    {
        std::map<QString, QString> out;
        const db::Recordset rs = db.connection().open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '901'"));
        for (const auto& r : rs.rows())
            out[r[1].text()] = r[3].toCurrency().twoDecimals();
        return out;
    }
    std::map<QString, QString> companyLineShares()
    {
        std::map<QString, QString> out;
        const db::Recordset rs = db.connection().open(QStringLiteral(
            "Select AccountNum, sum(SignedAmount) From Billing..vwVelkCompanyStatementLines Where IDNum = '901' Group By AccountNum"));
        for (const auto& r : rs.rows())
            out[r[0].text()] = r[1].toCurrency().twoDecimals();
        return out;
    }

    // What a report prints for admission 901: its figure in the column of that heading, per line.
    QStringList printed(const QString& file, const std::vector<db::Value>& values, const QString& heading)
    {
        auto r = report::Report::open(reporttest::sourceReportFiles() + QStringLiteral("/common/") + file);
        r->relocateTables();
        r->setHeadings(QStringLiteral("KORVANE MEDICAL CENTER"), QStringLiteral("Address"));
        r->setParameters(values);
        r->setConnection(&db.connection());
        const auto d = r->document();
        int col = -1;
        for (size_t i = 0; i < d->columns.size(); ++i)
            if (d->columns[i].heading == heading)
                col = int(i);
        EXPECT_GE(col, 0) << file.toStdString();
        QStringList out;
        for (int p = 0; p < d->pageCount(); ++p)
            for (const auto& row : d->pages[size_t(p)].rows)
                if (row.detail && row.run == 0)
                    for (const auto& c : row.cells)
                        if (c.column == col)
                            out << d->cellText(c, p).trimmed();
        out.sort();
        return out;
    }
    static std::vector<db::Value> texts(std::initializer_list<const char*> values)
    {
        std::vector<db::Value> out;
        for (const char* v : values)
            out.emplace_back(QString::fromLatin1(v));
        return out;
    }
    static std::vector<db::Value> statement(const char* account)
    {
        std::vector<db::Value> v = texts({account, "A", "ADDR"});
        v.emplace_back(0.0);
        v.emplace_back(0.0);
        for (const char* t : {"HEAD", "TITLE", "COMPANY", "ADDRESS"})
            v.emplace_back(QString::fromLatin1(t));
        return v;
    }

    // Every reading of the split at this step: the shares as the ledger and the company lines give
    // them, that they add up to the ledger's balance, and each company's aging and statement.
    void expectShares(const char* step, const QString& alpha, const QString& beta)
    {
        SCOPED_TRACE(step);
        const std::map<QString, QString> want{{QStringLiteral("C1"), alpha}, {QStringLiteral("C2"), beta}};
        EXPECT_EQ(ledgerShares(), want);
        EXPECT_EQ(companyLineShares(), want);
        EXPECT_EQ((*db::Currency::parse(alpha) + *db::Currency::parse(beta)).twoDecimals(), ledger().twoDecimals());
        // With the doctors' fees: a share counts both sides.
        const auto aging = texts({"03/01/2026", "12/31/2099 23:59:59.99", "ADDR", "", "", "1", "0", "0"});
        // A company that holds nothing more of the admission has no line for it.
        const auto owing = [](QStringList shares) {
            shares.removeAll(QStringLiteral("0.00"));
            shares.sort();
            return shares;
        };
        EXPECT_EQ(printed(QStringLiteral("Aging_Ver2.rpt"), aging, QStringLiteral("Balance")), owing({alpha, beta}));
        EXPECT_EQ(printed(QStringLiteral("OpenItem.rpt"), statement("C1"), QStringLiteral("Balance")), owing({alpha}));
        EXPECT_EQ(printed(QStringLiteral("OpenItem.rpt"), statement("C2"), QStringLiteral("Balance")), owing({beta}));
    }
};

TEST_F(SplitAdmissionTieTest, TheSharesAddUpToTheLedgerAtEveryStep)
{
    // BETA INC takes 400.00 of the 1,000.00 bill; ALPHA CORP, whose admission it is, the rest.
    exec("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Amount1, HospBill1, ProfFee1) "
         "Values ('901', 'C1', 'C2', 400, 400, 0)");
    expectShares("partitioned", QStringLiteral("600.00"), QStringLiteral("400.00"));

    // BETA INC pays 150.00 of its share: its share drops, ALPHA CORP's stays.
    pay("150", "B2", "R-B", "C2");
    expectShares("BETA INC paid", QStringLiteral("600.00"), QStringLiteral("250.00"));
    // No company pays beyond what it holds.
    EXPECT_THROW(pay("250.01", "B2", "R-B", "C2"), db::Error);
    expectShares("BETA INC refused", QStringLiteral("600.00"), QStringLiteral("250.00"));

    // ALPHA CORP's invoice in the batch: the work row proposes its share, not the whole bill.
    exec("Billing..VELK_DumpBatchInvoicePayment '00000017', 'C1', 'DEMO'");
    const db::Recordset proposed = db.connection().open(QStringLiteral("Billing..VELK_LoadBatchPatientListDetails 'DEMO', 'A'"));
    ASSERT_FALSE(proposed.eof());
    EXPECT_EQ(proposed["HospFee"].toCurrency().twoDecimals(), "600.00");
    // The batch sends its lines without the hospital number; one cent beyond the share is refused.
    auto batchLine = [&](const char* code, const char* idnum, const char* amount) {
        exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', '%2', '%3', 'DEMO', 'C', 'HM801', 'H', 'P', "
                            "'AR', 'A1', 'R-A', ' 600', 'C1', '', 0, 0, 0, ''")
                 .arg(QLatin1String(idnum), QLatin1String(code), QLatin1String(amount)));
    };
    EXPECT_THROW(batchLine("CP", "901", "600.01"), db::Error);
    batchLine("CP", "901", "600");
    batchLine("AI", "", "600");
    expectShares("ALPHA CORP paid by batch", QStringLiteral("0.00"), QStringLiteral("250.00"));

    // BETA INC's receipt is cancelled afterwards: what it paid stays until it is taken back, and
    // the shares still add up.
    exec("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = 'R-B'");
    expectShares("BETA INC's receipt cancelled", QStringLiteral("0.00"), QStringLiteral("250.00"));

    // Taking back what the cancelled receipt paid is always allowed, since it only gives back,
    // and never beyond what that receipt paid that company: BETA INC holds its whole share again.
    pay("-150", "B2", "R-B", "C2");
    expectShares("BETA INC's payment taken back", QStringLiteral("0.00"), QStringLiteral("400.00"));
    EXPECT_THROW(pay("-0.01", "B2", "R-B", "C2"), db::Error);
    expectShares("nothing more to take back", QStringLiteral("0.00"), QStringLiteral("400.00"));

    // The admission's account cannot be changed while it is split: the other company's share
    // would otherwise pay the new account's bill.
    EXPECT_THROW(exec("Billing..sp_VELK_UpdateAccountNum '901', 'C2', 'DEMO'"), db::Error);
    expectShares("account change refused", QStringLiteral("0.00"), QStringLiteral("400.00"));

    // Interest: BETA INC's run lists and charges its own share; ALPHA CORP, which holds nothing
    // more of it, is not listed.
    exec("Billing..VELK_InsertUnpaidBills 'C2', 'DEMO', '03/01/2026', '03/31/2026 23:59:59.99'");
    exec("Billing..VELK_InsertUnpaidBills 'C1', 'CLERK', '03/01/2026', '03/31/2026 23:59:59.99'");
    const db::Recordset listed = db.connection().open(QStringLiteral("BILLING..VELK_LoadUnpaidBills 'DEMO', 2"));
    ASSERT_EQ(listed.rows().size(), 1u);
    EXPECT_EQ(listed["Amount"].toCurrency().twoDecimals(), "400.00");
    EXPECT_EQ(listed["Interest"].toCurrency().twoDecimals(), "8.00");
    EXPECT_TRUE(db.connection().open(QStringLiteral("BILLING..VELK_LoadUnpaidBills 'CLERK', 2")).eof());
    exec("BILLING..VELK_ChargeInterestUnpaid 'H1', '901' , 8.00, 'DEMO', '03/16/2026', 2, 400");
    expectShares("interest on BETA INC's share", QStringLiteral("0.00"), QStringLiteral("408.00"));

    // A salary deduction pays the admission's own account: no more than ALPHA CORP's share, not
    // BETA INC's.
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('SD', 'SALARY DEDUCTION', 'C', -1)");
    const auto deduct = [&](const char* amount) {
        exec(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '901', 'H1', '', 'SD', '', '1', '%1', 'DEMO', '', 'C', ''")
                 .arg(QLatin1String(amount)));
    };
    EXPECT_THROW(deduct("0.01"), db::Error);
    exec("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, DrCr, Amount, AccountNum, TransDate) "
         "Values ('I', '901', 'H1', 'LB', 'D', 250, 'C1', '2026-03-14 09:00:00')");
    expectShares("charged again", QStringLiteral("250.00"), QStringLiteral("408.00"));
    EXPECT_THROW(deduct("250.01"), db::Error);
    deduct("250");
    expectShares("deducted from the wages", QStringLiteral("0.00"), QStringLiteral("408.00"));
}

// The same admission taken through the functions that act on what a payment already did: the
// correction of a receipt's company while its payment stands, a doctor's fee partly handed to
// the other company, the patient's deposit applied to that fee, every share paid, and a
// partition of the account once it owes nothing.
TEST_F(SplitAdmissionTieTest, AReceiptsCompanyADepositAndAPartitionOfASettledAccount)
{
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('MD', 'PROFESSIONAL FEE', 'P', 1)");
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('FP', 'DOCTORS PAYMENT', 'P', -1)");
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('DP', 'DEPOSIT', 'C', -1)");
    exec("Insert Into Build_File..tbCoRevenueCode (RevenueID, ItemName, DrCr, Sign) Values ('AF', 'DEPOSIT APPLIED', 'D', 1)");
    exec("Insert Into Billing..tbVelkMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Amount1, HospBill1, ProfFee1) "
         "Values ('901', 'C1', 'C2', 400, 400, 0)");
    pay("150", "B2", "R-B", "C2");
    expectShares("BETA INC paid", QStringLiteral("600.00"), QStringLiteral("250.00"));

    // BETA INC's receipt cannot move to ALPHA CORP while what it paid stands on BETA INC's share.
    EXPECT_THROW(exec("Billing..sp_VELK_UpdateORData  'R-B',  'C1',  '',  '03/13/2026'"), db::Error);
    EXPECT_EQ(db.scalar("Select AccountNum From Billing..tbCashORMaster Where RefNum = 'R-B'").text(), "C2");
    expectShares("the receipt's company kept", QStringLiteral("600.00"), QStringLiteral("250.00"));

    // A doctor's fee of 300.00, of which the partition hands BETA INC 100.00.
    const auto charge = [this](const char* code, const char* item, const char* amount, const char* side) {
        exec(QStringLiteral("BILLING..sp_VELK_SaveCharges  'I', '901' ,  'H1', 'D-1', '%1' ,  '%2', '1', %3,  'DEMO', '',  '%4', "
                            "'', '', 'C1'")
                 .arg(QLatin1String(code), QLatin1String(item), QLatin1String(amount), QLatin1String(side)));
    };
    charge("MD", "D1", "300", "P");
    expectShares("a doctor's fee charged", QStringLiteral("900.00"), QStringLiteral("250.00"));
    exec("Billing..sp_VELK_MultipleCompany '901', 'C1', 'C2', '', '', '', '', 800, 500, 0, 0, 0, 0, 'DEMO', "
         "600, 400, 0, 0, 0, 0, 200, 100, 0, 0, 0, 0");
    exec("Billing..sp_VELK_UpdateAccountProfessionalFees '901', 'D1', 'C2', 'C1', 100, 'DEMO'");
    expectShares("the fee partitioned", QStringLiteral("800.00"), QStringLiteral("350.00"));

    // The patient's deposit pays ALPHA CORP's 200.00 of the fee, never BETA INC's 100.00.
    charge("DP", "", "200", "C");
    expectShares("a deposit", QStringLiteral("600.00"), QStringLiteral("350.00"));
    const db::Recordset offered = db.connection().open(QStringLiteral("BILLING..sp_Velk_LoadApplyToPF_Admission '901'"));
    ASSERT_EQ(offered.rows().size(), size_t(1));
    EXPECT_EQ(offered["Amount"].toCurrency().twoDecimals(), "200.00");
    EXPECT_THROW(charge("FP", "D1", "200.01", "P"), db::Error);
    charge("AF", "", "200", "D");
    charge("FP", "D1", "200", "P");
    expectShares("the deposit applied", QStringLiteral("600.00"), QStringLiteral("350.00"));

    // Every share paid: ALPHA CORP its hospital bill, BETA INC the rest of its bill and its fee.
    pay("600", "A1", "R-A", "C1");
    pay("250", "B2", "R-B", "C2");
    for (const char* code : {"FP", "AI"})
        exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', 'H1', '%2', '100', 'DEMO', 'P', 'HM801', 'P', '', "
                            "'AR', 'D1', 'R-B', ' 0', 'C2', '', 0, 0, 0, ''")
                 .arg(QLatin1String(code[0] == 'F' ? "901" : ""), QLatin1String(code)));
    expectShares("settled", QStringLiteral("0.00"), QStringLiteral("0.00"));

    // A partition of the settled account bills nobody: BETA INC's share is what it paid.
    const auto partition = [this](const char* hospital) {
        exec(QStringLiteral("Billing..sp_VELK_MultipleCompany '901', 'C1', 'C2', '', '', '', '', 0, %1, 0, 0, 0, 0, 'DEMO', "
                            "0, %2, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0")
                 .arg((*db::Currency::parse(QString::fromLatin1(hospital)) + *db::Currency::parse(u"100")).plain(), QLatin1String(hospital)));
    };
    EXPECT_THROW(partition("400.01"), db::Error);
    expectShares("a partition beyond what is owed refused", QStringLiteral("0.00"), QStringLiteral("0.00"));
    partition("400");
    exec("Billing..sp_VELK_UpdateAccountProfessionalFees '901', 'D1', 'C2', 'C1', 100, 'DEMO'");
    expectShares("partitioned again as paid", QStringLiteral("0.00"), QStringLiteral("0.00"));
}

} // namespace
