// The split of an account among companies on the server: the stored split and its one writer,
// the doctors' fees handed to accounts, the fee lines each account carries, the wide read of
// the split, and the bill before deductions.
#include "platform/db/error.h"
#include "support/db_fixture.h"
#include <gtest/gtest.h>
#include <tuple>

namespace {

class PartitionProcTest : public testsupport::DbTest {
protected:
    PartitionProcTest()
    {
        // A fresh company admission with two doctors: doctor A's fee 3,000 less a 500 payment,
        // doctor B's 1,200; a hospital bill of 10,000 less a 1,000 payment.
        hospNum = db.scalar(QStringLiteral("Select min(HospNum) from Patient_Data..tbMaster")).text();
        doctorA = db.scalar(QStringLiteral("Select min(DoctorID) from Build_File..tbCoDoctor")).text();
        doctorB = db.scalar(QStringLiteral("Select max(DoctorID) from Build_File..tbCoDoctor")).text();
        exec(QStringLiteral("Insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, DcrDate, AccountNum) "
                            "values ('399101', '%1', '2026-02-01 08:00:00', '2026-02-05 14:00:00', 'H003')")
                 .arg(hospNum));
        exec(QStringLiteral("Insert into Billing..tbVelkMaster (IDNum, HospNum, AccountNum, AccountStatus) values ('399101', '%1', 'H003', 0)")
                 .arg(hospNum));
        line("RB", "", "D", "10000");
        line("PY", "", "C", "1000");
        line("MD", doctorA, "P", "3000");
        line("FP", doctorA, "P", "500");
        line("MD", doctorB, "P", "1200");
    }

    db::Recordset open(const QString& sql) { return db.connection().open(sql); }
    void exec(const QString& sql) { db.connection().execute(sql); }
    void line(const char* code, const QString& item, const char* side, const char* amount)
    {
        exec(QStringLiteral("Insert into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RevenueID, ItemID, Amount, "
                            "DrCr, AccountNum, TransDate) values ('I', '399101', '%1', '%2', '%3', %4, '%5', 'H003', "
                            "'2026-02-05 12:00:00')")
                 .arg(hospNum, QLatin1String(code), item, QLatin1String(amount), QLatin1String(side)));
    }
    // "code=amount" per fee line an account carries, in order.
    QStringList fees(const QString& account)
    {
        QStringList out;
        db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadProfessionalFees '399101', '%1'").arg(account));
        for (const auto& row : rs.rows())
            out << row[0].text() + QLatin1Char('=') + db::Value(row[2].toCurrency()).text();
        return out;
    }
    // The split of the window's example: H001 takes 5,000 of the hospital bill and 500 of
    // doctor A's fee; C002 takes 1,000 of the hospital bill.
    void saveSplit(bool withFee = true)
    {
        exec(QStringLiteral("Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', 'C002', '', '', '', 6200, 5500, 1000, 0, 0, 0, "
                            "'DEMO', 3000, 5000, 1000, 0, 0, 0, 3200, 500, 0, 0, 0, 0"));
        if (withFee)
            exec(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', 'H001', 'H003', 500, 'DEMO'").arg(doctorA));
    }
    // The fee assignments stored, "doctor:account:amount" in key order.
    QStringList stored()
    {
        QStringList out;
        db::Recordset rs = open(QStringLiteral("Select DoctorID, AccountNum, Amount from Billing..tbVelkProfFeeAccount "
                                               "where IDNum = '399101' order by DoctorID, AccountNum"));
        for (const auto& row : rs.rows())
            out << row[0].text() + ':' + row[1].text() + ':' + db::Value(row[2].toCurrency()).text();
        return out;
    }

    QString hospNum, doctorA, doctorB;
};

TEST_F(PartitionProcTest, WithoutASplitThePrimaryAccountCarriesEveryDoctorsBalance)
{
    EXPECT_EQ(fees("H003"), QStringList({doctorA + "=2500", doctorB + "=1200"}));
    EXPECT_TRUE(fees("H001").isEmpty());
    EXPECT_TRUE(fees("").isEmpty());
    db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadProfessionalFees '399101', 'H003'"));
    EXPECT_EQ(rs.fieldName(0), "ItemID");
    EXPECT_EQ(rs["RevenueID"].text(), "MD");
    EXPECT_TRUE(rs["Description"].text().startsWith("DR. "));
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies '399101'")).eof());
}

TEST_F(PartitionProcTest, TheSaveMovesTheFeeAndSavingTwiceLeavesTheSameRows)
{
    saveSplit();
    EXPECT_EQ(fees("H001"), QStringList{doctorA + "=500"});
    EXPECT_EQ(fees("H003"), QStringList({doctorA + "=2000", doctorB + "=1200"}));
    EXPECT_TRUE(fees("C002").isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("Select isMultiple from Patient_Data..tbPatient where IDNum = '399101'")).toBool(), true);
    const QStringList first = stored();
    EXPECT_EQ(first, QStringList{doctorA + ":H001:500"});
    saveSplit();
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkMultipleCompanyMaster"), QStringLiteral("IDNum = '399101'")), 1);

    // The line moved back: the split saved again without its fee call.
    saveSplit(false);
    EXPECT_TRUE(fees("H001").isEmpty());
    EXPECT_EQ(fees("H003"), QStringList({doctorA + "=2500", doctorB + "=1200"}));

    // Back to the primary account alone: no longer a multiple account.
    exec(QStringLiteral("Billing..sp_VELK_MultipleCompany '399101', 'H003', '', '', '', '', '', 11700, 0, 0, 0, 0, 0, 'DEMO', "
                        "9000, 0, 0, 0, 0, 0, 2700, 0, 0, 0, 0, 0"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select isMultiple from Patient_Data..tbPatient where IDNum = '399101'")).toBool(), false);
}

TEST_F(PartitionProcTest, TheWideReadComputesThePrimarysShareFromTheBalance)
{
    saveSplit();
    // What the save sent for the primary slot is not read back.
    exec(QStringLiteral("Update Billing..tbVelkMultipleCompanyMaster set PrimaryAccountAmount = 1, HospBillPrimary = 1, "
                        "ProfFeePrimary = 1 where IDNum = '399101'"));
    db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies '399101'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.fieldCount(), 30);
    EXPECT_EQ(rs["PrimaryAccount"].text(), "H003");
    EXPECT_FALSE(rs["PrimaryAccountCompany"].text().isEmpty());
    EXPECT_EQ(db::Value(rs["PrimaryAccountAmount"].toCurrency()).text(), "6200"); // 9,000 + 3,700 - 6,500
    EXPECT_EQ(db::Value(rs["HospBillPrimary"].toCurrency()).text(), "3000");
    EXPECT_EQ(db::Value(rs["ProfFeePrimary"].toCurrency()).text(), "3200");
    EXPECT_EQ(rs["Account1"].text(), "H001");
    EXPECT_EQ(db::Value(rs["Account1Amount"].toCurrency()).text(), "5500");
    EXPECT_EQ(rs["Account2Company"].text(), db.scalar("Select Company from Build_File..tbCoCompany where AccountNum = 'C002'").text());
    EXPECT_EQ(rs["Account3"].text(), "");
    EXPECT_EQ(rs["Account3Company"].text(), "");
}

TEST_F(PartitionProcTest, WhatTheStoreCouldNotHoldIsRefused)
{
    saveSplit();
    const QStringList before = stored();
    const QString split = "Billing..sp_VELK_MultipleCompany '399101', 'H003', %1, 'DEMO', %2";
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"a fee above what the doctor has left",
         QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', 'C002', 'H003', 2000.01, 'DEMO'").arg(doctorA)},
        {"a fee of a doctor without lines",
         QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', 'NOBODY', 'C002', 'H003', 1, 'DEMO'")},
        {"a negative fee", QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', 'C002', 'H003', -5, 'DEMO'").arg(doctorA)},
        {"a fee for no account", QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', '', 'H003', 5, 'DEMO'").arg(doctorA)},
        {"a share without an account",
         split.arg("'H001', '', '', '', '', 5000, 5000, 1000, 0, 0, 0", "3000, 5000, 1000, 0, 0, 0, 3200, 0, 0, 0, 0, 0")},
        {"an account in two slots",
         split.arg("'H001', 'H001', '', '', '', 5000, 5000, 1000, 0, 0, 0", "3000, 5000, 1000, 0, 0, 0, 3200, 0, 0, 0, 0, 0")},
        {"the primary account again as a partition",
         split.arg("'H003', '', '', '', '', 5000, 5000, 0, 0, 0, 0", "3000, 5000, 0, 0, 0, 0, 3200, 0, 0, 0, 0, 0")},
        {"an amount that is no number",
         split.arg("'H001', '', '', '', '', 5000, 5x, 0, 0, 0, 0", "3000, 5000, 0, 0, 0, 0, 3200, 0, 0, 0, 0, 0")},
        {"no such admission",
         QStringLiteral("Billing..sp_VELK_MultipleCompany '399999', 'H003', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 'DEMO', "
                        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0")},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(exec(c.text), db::Error) << c.what;
        EXPECT_EQ(stored(), before) << c.what;
    }
    // The primary account's own fee and a zero move nothing.
    exec(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', 'H003', 'H003', 100, 'DEMO'").arg(doctorA));
    exec(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', 'C002', 'H003', 0, 'DEMO'").arg(doctorA));
    EXPECT_EQ(stored(), before);
}

// A split that does not add up, or bills more than was charged, or names an inactive company,
// is refused whatever the caller: the companies would be billed money nobody owes.
TEST_F(PartitionProcTest, ASplitMustAddUpToTheBill)
{
    saveSplit();
    const QStringList before = stored();
    // The admission was charged 10,000 on the hospital side and 4,200 in doctors' fees.
    const QString split = "Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', 'C002', '', '', '', %1, 'DEMO', %2, %3";
    const struct {
        const char* totals;
        const char* hospital;
        const char* fees;
        const char* message;
    } cases[] = {
        {"6200, 5600, 1000, 0, 0, 0", "3000, 5000, 1000, 0, 0, 0", "3200, 500, 0, 0, 0, 0",
         "account 1 ('H001') totals 5600, but its shares add up to 5500"},
        {"2700, 9500, 1000, 0, 0, 0", "-500, 9000, 1000, 0, 0, 0", "3200, 500, 0, 0, 0, 0",
         "account 0 ('H003') has a negative share (hospital -500, fees 3200)"},
        {"6200, 8500, 1000, 0, 0, 0", "3000, 8000, 1000, 0, 0, 0", "3200, 500, 0, 0, 0, 0",
         "the hospital shares add up to 12000, more than the hospital bill of 10000"},
        {"6200, 6500, 1000, 0, 0, 0", "3000, 5000, 1000, 0, 0, 0", "3200, 1500, 0, 0, 0, 0",
         "the fee shares add up to 4700, more than the doctors' fees of 4200"},
    };
    for (const auto& c : cases) {
        try {
            exec(split.arg(QLatin1String(c.totals), QLatin1String(c.hospital), QLatin1String(c.fees)));
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.message))) << e.description().toStdString();
        }
        EXPECT_EQ(stored(), before) << c.message;
    }
    // A company made inactive since the split was first saved is not saved again.
    exec(QStringLiteral("Update Build_File..tbCoCompany set Status = 'I' Where AccountNum = 'C002'"));
    try {
        saveSplit();
        ADD_FAILURE() << "an inactive company was kept";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("the account 'C002' is inactive"))) << e.description().toStdString();
    }
}

TEST_F(PartitionProcTest, TheSitesCallKeepsTheRevenueCodeAndFeesAddUpPerAccount)
{
    saveSplit(false);
    exec(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees_QIM '399101', '%1', 'H001', 'H003', 300, 'DEMO', 'MD '").arg(doctorA));
    exec(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees_QIM '399101', '%1', 'H001', 'H003', 200, 'DEMO', ' '").arg(doctorA));
    EXPECT_EQ(fees("H001"), QStringList{doctorA + "=500"});
    EXPECT_EQ(db.scalar("Select RevenueID from Billing..tbVelkProfFeeAccount where IDNum = '399101'").text(), "MD");
    // A payment's code, as the first daily-bill row of a doctor may give it, is not kept.
    exec(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees_QIM '399101', '%1', 'C002', 'H003', 100, 'DEMO', 'FP '").arg(doctorB));
    EXPECT_TRUE(db.scalar("Select RevenueID from Billing..tbVelkProfFeeAccount where AccountNum = 'C002'").isNull());
    db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadProfessionalFees '399101', 'C002'"));
    EXPECT_EQ(rs["RevenueID"].text(), "MD");
}

TEST_F(PartitionProcTest, TheBillBeforeDeductionsAndTheDailyBillView)
{
    db::Recordset h = open(QStringLiteral("Billing..[sp_VELK_ComputeCompleteHospitalBill_NoDeductions] '399101'"));
    EXPECT_EQ(db::Value(h["HospitalBillSummarized"].toCurrency()).text(), "10000");
    db::Recordset f = open(QStringLiteral("Billing..[sp_VELK_ComputeConfinementMedicalFee_NoDeductions] '399101'"));
    EXPECT_EQ(db::Value(f["MedicalFeeSummarized"].toCurrency()).text(), "4200");
    db::Recordset r = open(QStringLiteral("Select RevenueID from billing..tbbilldailybill where itemID ='%1' and idnum ='399101'").arg(doctorB));
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r["RevenueID"].text(), "MD");
    EXPECT_EQ(db.scalar("Select count(*) from Billing..tbBillDailyBill where IDNum like 'P%'").toLong(), 0);
}

} // namespace

namespace {

TEST_F(PartitionProcTest, TheAccountOfTheAdmissionHeader)
{
    const auto row = [this](const QString& sql) {
        db::Recordset rs = open(sql);
        return rs.eof() ? QStringList() : QStringList({rs["AccountNum"].text(), rs["Company"].text()});
    };
    const QString company = db.scalar("Select Company from Build_File..tbCoCompany where AccountNum = 'H003'").text();
    EXPECT_EQ(row("Billing..sp_VELK_LoadAccountNumFromtbPatient '399101'"), QStringList({"H003", company}));
    exec("Update Patient_Data..tbPatient set AccountNum = '" + hospNum + "' where IDNum = '399101'");
    EXPECT_EQ(row("Billing..sp_VELK_LoadAccountNumFromtbPatient '399101'"), QStringList({hospNum, "PERSONAL"}));
    EXPECT_TRUE(row("Billing..sp_VELK_LoadAccountNumFromtbPatient '399999'").isEmpty());
    const QString visit = db.scalar("Select min(IDNum) from Patient_Data..tbOutPatient where AccountNum = 'H002'").text();
    if (!visit.isEmpty()) {
        EXPECT_EQ(row("Billing..sp_VELK_LoadOutPatientGuarantor '" + visit + "'"),
                  QStringList({"H002", db.scalar("Select Company from Build_File..tbCoCompany where AccountNum = 'H002'").text()}));
    }
}

// Each company of a split pays its own share: its payment lowers its share alone (the primary
// keeps what is left after what the others still hold), a line beyond what the paying account
// holds on that side is refused with nothing stored, and a correction gives back.
TEST_F(PartitionProcTest, ACompanyPaysItsOwnShareAndNoMore)
{
    saveSplit();
    for (const char* account : {"H001", "H003"})
        exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) "
                            "values ('R-%1', '2026-02-06 09:00:00', 100000, '%1')")
                 .arg(QLatin1String(account)));
    // "account=hospital/fees" per account of the split, as the ledger reads it.
    const auto shares = [this] {
        QStringList out;
        const db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399101'"));
        for (const auto& r : rs.rows())
            out << r[1].text() + '=' + r[5].toCurrency().twoDecimals() + '/' + r[6].toCurrency().twoDecimals();
        return out;
    };
    ASSERT_EQ(shares(), QStringList({"H003=3000.00/3200.00", "H001=5000.00/500.00", "C002=1000.00/0.00"}));
    struct Step {
        const char* account;
        const char* code;
        const char* amount;
        bool taken;
        QStringList after;
    };
    const Step steps[] = {
        {"H001", "CP", "5000.01", false, {"H003=3000.00/3200.00", "H001=5000.00/500.00", "C002=1000.00/0.00"}},
        {"H001", "CP", "4000", true, {"H003=3000.00/3200.00", "H001=1000.00/500.00", "C002=1000.00/0.00"}},
        {"H001", "FP", "500.01", false, {"H003=3000.00/3200.00", "H001=1000.00/500.00", "C002=1000.00/0.00"}},
        {"H001", "FP", "500", true, {"H003=3000.00/3200.00", "H001=1000.00/0.00", "C002=1000.00/0.00"}},
        {"H003", "CP", "3000.01", false, {"H003=3000.00/3200.00", "H001=1000.00/0.00", "C002=1000.00/0.00"}},
        {"H003", "CP", "3000", true, {"H003=0.00/3200.00", "H001=1000.00/0.00", "C002=1000.00/0.00"}},
        {"H001", "CP", "-250", true, {"H003=0.00/3200.00", "H001=1250.00/0.00", "C002=1000.00/0.00"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(step.account), QLatin1String(step.code), QLatin1String(step.amount))
                         .toStdString());
        const bool fee = QLatin1String(step.code) == QLatin1String("FP");
        const QString sql = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '399101', '%1', '%2', '%3', 'DEMO', '%4', "
                                           "'', '%5', '', 'AR', '%6', 'R-%7', ' 0', '%7', '', 0, 0, 0, ''")
                                .arg(hospNum, QLatin1String(step.code), QLatin1String(step.amount), fee ? "P" : "C", fee ? "P" : "H",
                                     fee ? doctorA : QStringLiteral("X"), QLatin1String(step.account));
        const long long before = db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '399101'"));
        if (step.taken) {
            EXPECT_NO_THROW(exec(sql));
        } else {
            try {
                exec(sql);
                ADD_FAILURE() << "accepted";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("goes beyond its share"))) << e.description().toStdString();
            }
        }
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"), QStringLiteral("IDNum = '399101'")), before + (step.taken ? 1 : 0));
        EXPECT_EQ(shares(), step.after);
    }
}

} // namespace

namespace {

// A re-partition after a company paid: the company's stored share still includes what it paid
// (its payment lowered the balance, and its share with it), so the split as loaded saves again,
// a doctor's fee the company paid is handed to it again, and the primary's lines do not shrink
// by the company's payment; a share below what the company paid is refused with nothing kept.
TEST_F(PartitionProcTest, ARePartitionAfterACompanyPaidKeepsWhatItPaidInItsShare)
{
    // H001 takes 5,000 of the hospital bill and the whole 2,500 of doctor A; C002 1,000.
    const QString split = QStringLiteral("Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', 'C002', '', '', '', %1, %2, 1000, "
                                         "0, 0, 0, 'DEMO', %3, %4, 1000, 0, 0, 0, %5, %6, 0, 0, 0, 0");
    const QString handA = QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees '399101', '%1', 'H001', 'H003', 2500, 'DEMO'")
                              .arg(doctorA);
    const auto save = [&](const char* h001Hospital, const char* h001Fees) {
        const db::Currency hospital = *db::Currency::parse(QString::fromLatin1(h001Hospital));
        const db::Currency fees = *db::Currency::parse(QString::fromLatin1(h001Fees));
        // The primary's figures as the window computes them; the store never reads them back.
        exec(split.arg(QStringLiteral("4200"), (hospital + fees).plain(), QStringLiteral("3000"), hospital.plain(),
                       QStringLiteral("1200"), fees.plain()));
    };
    save("5000", "2500");
    exec(handA);
    exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) "
                        "values ('R-H001', '2026-02-06 09:00:00', 100000, 'H001')"));
    for (const auto& [code, amount, side, part, item] :
         {std::tuple{"CP", "4000", "C", "H", QStringLiteral("X")}, std::tuple{"FP", "2500", "P", "P", doctorA}})
        exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '399101', '%1', '%2', '%3', 'DEMO', '%4', '', '%5', '', "
                            "'AR', '%6', 'R-H001', ' 0', 'H001', '', 0, 0, 0, ''")
                 .arg(hospNum, QLatin1String(code), QLatin1String(amount), QLatin1String(side), QLatin1String(part), item));
    const auto shares = [this] {
        QStringList out;
        const db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399101'"));
        for (const auto& r : rs.rows())
            out << r[1].text() + '=' + r[5].toCurrency().twoDecimals() + '/' + r[6].toCurrency().twoDecimals();
        return out;
    };
    const QStringList asPaid{"H003=3000.00/1200.00", "H001=1000.00/0.00", "C002=1000.00/0.00"};
    ASSERT_EQ(shares(), asPaid);
    EXPECT_EQ(fees("H003"), QStringList{doctorB + "=1200"}) << "H001 paid doctor A out of its own share";
    EXPECT_EQ(fees("H001"), QStringList{doctorA + "=2500"});

    // Saved again as loaded: the split, then doctor A's fee handed to H001 again.
    save("5000", "2500");
    EXPECT_NO_THROW(exec(handA));
    EXPECT_EQ(shares(), asPaid);
    EXPECT_EQ(fees("H003"), QStringList{doctorB + "=1200"});

    const struct {
        const char* hospital;
        const char* fees;
        const char* refusal; // empty: taken
        QStringList after;
    } cases[] = {
        {"3999.99", "2500", "'H001' has paid 4,000.00 of the hospital bill of 399101 already; its share (3,999.99) cannot be less.",
         asPaid},
        {"5000", "2499.99", "'H001' has paid 2,500.00 of the doctors' fees of 399101 already; its share (2,499.99) cannot be less.",
         asPaid},
        // What H001 paid and not a centavo more: the rest of its hospital share goes to the primary.
        {"4000", "2500", "", {"H003=4000.00/1200.00", "H001=0.00/0.00", "C002=1000.00/0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(c.hospital), QLatin1String(c.fees)).toStdString());
        const QString before = db.scalar("Select cast(HospBill1 as varchar) + '/' + cast(ProfFee1 as varchar) From "
                                         "Billing..tbVelkMultipleCompanyMaster Where IDNum = '399101'")
                                   .text();
        if (*c.refusal) {
            try {
                save(c.hospital, c.fees);
                ADD_FAILURE() << "accepted";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.description().endsWith(QLatin1String(c.refusal))) << e.description().toStdString();
            }
            EXPECT_EQ(db.scalar("Select cast(HospBill1 as varchar) + '/' + cast(ProfFee1 as varchar) From "
                                "Billing..tbVelkMultipleCompanyMaster Where IDNum = '399101'")
                          .text(),
                      before);
        } else {
            save(c.hospital, c.fees);
            exec(handA);
        }
        EXPECT_EQ(shares(), c.after);
    }
}

} // namespace

namespace {

class SplitMoneyTest : public PartitionProcTest {
protected:
    // "account=hospital/fees" per account of the split, as the ledger reads it.
    QStringList ledgerShares()
    {
        QStringList out;
        const db::Recordset rs = open(QStringLiteral("Billing..sp_VELK_LoadMultipleCompanies_Ver2 '399101'"));
        for (const auto& r : rs.rows())
            out << r[1].text() + '=' + r[5].toCurrency().twoDecimals() + '/' + r[6].toCurrency().twoDecimals();
        return out;
    }
    // "doctor=amount" per row of a list of doctors' fees.
    static QStringList doctorRows(const db::Recordset& rs, const char* doctor, const char* amount)
    {
        QStringList out;
        for (const auto& r : rs.rows())
            out << r[size_t(rs.fieldIndex(QLatin1String(doctor)))].text().trimmed() + '=' +
                       r[size_t(rs.fieldIndex(QLatin1String(amount)))].toCurrency().twoDecimals();
        return out;
    }
};

// The partition bills the other companies what the account still owes and no more, whatever it
// was charged: on each side and in all, and nothing at all once the account is settled (the
// primary would hold the difference as a credit nobody owes).
TEST_F(SplitMoneyTest, APartitionBillsTheOtherCompaniesNoMoreThanIsOwed)
{
    const QString split = QStringLiteral("Billing..sp_VELK_MultipleCompany '399101', 'H003', 'H001', '', '', '', '', 0, %1, 0, 0, 0, 0, "
                                         "'DEMO', 0, %2, 0, 0, 0, 0, 0, %3, 0, 0, 0, 0");
    struct Case {
        const char* hospital; // H001's shares
        const char* fees;
        const char* refusal; // empty: taken
    };
    const auto run = [&](const char* phase, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2/%3").arg(QLatin1String(phase), QLatin1String(c.hospital), QLatin1String(c.fees)).toStdString());
            const db::Currency h = *db::Currency::parse(QString::fromLatin1(c.hospital)), f = *db::Currency::parse(QString::fromLatin1(c.fees));
            const QString text = split.arg((h + f).plain(), h.plain(), f.plain());
            const QStringList before = ledgerShares();
            if (!*c.refusal) {
                EXPECT_NO_THROW(exec(text));
                continue;
            }
            try {
                exec(text);
                ADD_FAILURE() << "accepted";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.description().contains(QLatin1String(c.refusal))) << e.description().toStdString();
            }
            EXPECT_EQ(ledgerShares(), before);
        }
    };
    // Owed: 9,000.00 of the hospital bill, 3,700.00 of the doctors' fees.
    run("open", {{"9000.01", "0", "399101 owes 9,000.00 of the hospital bill; the other accounts' shares would bill them 9,000.01"},
                 {"0", "3700.01", "399101 owes 3,700.00 of the doctors' fees"},
                 {"9000", "3700", ""}});
    // A deposit beyond the hospital bill: 2,700.00 owed in all.
    line("DP", "", "C", "10000");
    run("deposit", {{"0", "3700", "399101 owes 2,700.00 in all"}, {"0", "2700", ""}});
    // Settled: the fees paid and the deposit's excess taken up by a late charge.
    line("FP", doctorA, "P", "2500");
    line("FP", doctorB, "P", "1200");
    line("RB", "", "D", "1000");
    run("settled", {{"1000", "0", "399101 owes 0.00 of the hospital bill"},
                    {"0", "0.01", "399101 owes 0.00 of the doctors' fees"},
                    {"0", "0", ""}});
    EXPECT_EQ(ledgerShares(), QStringList({"H003=0.00/0.00", "H001=0.00/0.00"}));
}

// A deposit is the admission's own: applied to a split admission's fees it pays the primary's
// share of each doctor's fee, never the part another company holds, which that company still
// pays afterwards.
TEST_F(SplitMoneyTest, ADepositPaysThePrimarysShareOfAFeeOnly)
{
    saveSplit(); // H001 holds 500 of doctor A's 2,500
    line("DP", "", "C", "5000");
    const auto offered = [this] {
        return doctorRows(open(QStringLiteral("BILLING..sp_Velk_LoadApplyToPF_Admission '399101'")), "ItemID", "Amount");
    };
    QStringList want{doctorA + "=2000.00", doctorB + "=1200.00"};
    want.sort();
    EXPECT_EQ(offered(), want);
    // The deposit's lines as the window sends them: the hospital side's 'AF', the doctor's 'FP'.
    const auto apply = [&](const char* code, const QString& doctor, const char* amount, const char* side) {
        exec(QStringLiteral("BILLING..sp_VELK_SaveCharges  'I', '399101' ,  '%1', 'D-1', '%2' ,  '%3', '1', %4,  'DEMO', '',  '%5', "
                            "'', '', ''")
                 .arg(hospNum, QLatin1String(code), doctor, QLatin1String(amount), QLatin1String(side)));
    };
    try {
        apply("FP", doctorA, "2000.01", "P");
        ADD_FAILURE() << "a deposit paid H001's share of doctor A";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("'H003' holds 2,000.00 of the fee of doctor '%1' on '399101'").arg(doctorA)))
            << e.description().toStdString();
    }
    apply("AF", QString(), "2000", "D");
    apply("FP", doctorA, "2000", "P");
    EXPECT_EQ(offered(), QStringList{doctorB + "=1200.00"});
    EXPECT_EQ(ledgerShares(), QStringList({"H003=0.00/1200.00", "H001=5000.00/500.00", "C002=1000.00/0.00"}));
    // H001 still pays its own 500 of doctor A.
    exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) "
                        "values ('R-H001', '2026-02-06 09:00:00', 100000, 'H001')"));
    exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '399101', '%1', 'FP', '500', 'DEMO', 'P', '', 'P', '', 'AR', "
                        "'%2', 'R-H001', ' 0', 'H001', '', 0, 0, 0, ''")
             .arg(hospNum, doctorA));
    EXPECT_EQ(ledgerShares(), QStringList({"H003=0.00/1200.00", "H001=5000.00/0.00", "C002=1000.00/0.00"}));
}

// The batch of one company's invoice offers each doctor's fee as far as that company holds it,
// and the server pays no company beyond its share of a doctor's fee, though its share of the
// fees in all would leave room.
TEST_F(SplitMoneyTest, ABatchOffersAndPaysItsCompanysShareOfEachFee)
{
    saveSplit(); // H001 holds 500 of doctor A; H003 the other 2,000 and doctor B's 1,200
    const auto offered = [this](const char* account) {
        exec(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID) "
                            "values ('0999%1', 'I', '%1', '02/10/2026', 'DEMO')")
                 .arg(QLatin1String(account)));
        exec(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum) "
                            "values ('0999%1', 'I', '399101', '%1')")
                 .arg(QLatin1String(account)));
        exec(QStringLiteral("Billing..VELK_DumpBatchInvoicePayment '0999%1', '%1', 'DEMO'").arg(QLatin1String(account)));
        return doctorRows(open(QStringLiteral("Billing..VELK_LoadBatchDoctor 'DEMO', '399101'")), "ItemID", "MedFee");
    };
    EXPECT_EQ(offered("H001"), QStringList{doctorA + "=500.00"});
    QStringList primary{doctorA + "=2000.00", doctorB + "=1200.00"};
    primary.sort();
    EXPECT_EQ(offered("H003"), primary);

    for (const char* account : {"H001", "H003"})
        exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum) "
                            "values ('R-%1', '2026-02-06 09:00:00', 100000, '%1')")
                 .arg(QLatin1String(account)));
    const struct {
        const char* account;
        QString doctor;
        const char* amount;
        bool taken;
    } lines[] = {
        {"H001", doctorB, "100", false},   // H001 holds none of doctor B's fee
        {"H001", doctorA, "500.01", false},
        {"H003", doctorA, "2000.01", false}, // the primary's fees in all: 3,200.00
        {"H003", doctorA, "2000", true},
        {"H001", doctorA, "500", true},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(l.account), l.doctor, QLatin1String(l.amount)).toStdString());
        const QString sql = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '399101', '', 'FP', '%1', 'DEMO', 'P', 'HM801', "
                                           "'P', 'P', 'AR', '%2', 'R-%3', ' 0', '%3', '', 0, 0, 0, ''")
                                .arg(QLatin1String(l.amount), l.doctor, QLatin1String(l.account));
        if (l.taken) {
            EXPECT_NO_THROW(exec(sql));
            continue;
        }
        try {
            exec(sql);
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("goes beyond its share"))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(ledgerShares(), QStringList({"H003=3000.00/1200.00", "H001=5000.00/0.00", "C002=1000.00/0.00"}));
}

// A receipt keeps its company while what it allocated stands: moved, its payments would stay on
// the old company's share under a payee code that no longer names the receipt's company, and
// their reversal could never be made. The collector and date may still be corrected, the
// reversal only gives back, and once it is made the company may change.
TEST_F(SplitMoneyTest, AReceiptKeepsItsCompanyWhileWhatItAllocatedStands)
{
    saveSplit();
    const QString payee = db.scalar("Select CompanyID From Build_File..tbCoCompany Where AccountNum = 'H001'").text();
    exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID) "
                        "values ('R-H001', '2026-02-06 09:00:00', 100000, 'H001', '%1')")
             .arg(payee));
    const auto allocate = [&](const char* amount) {
        for (const char* code : {"CP", "AI"})
            exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '%2', '%3', '%4', 'DEMO', 'C', 'HM801', 'H', '', "
                                "'AR', '%5', 'R-H001', ' 0', 'H001', '', 0, 0, 0, ''")
                     .arg(QLatin1String(code[0] == 'C' ? "399101" : ""), hospNum, QLatin1String(code), QLatin1String(amount), payee));
    };
    allocate("1500");
    const QStringList paid{"H003=3000.00/3200.00", "H001=3500.00/500.00", "C002=1000.00/0.00"};
    ASSERT_EQ(ledgerShares(), paid);
    const auto company = [this] {
        return db.scalar("Select AccountNum + '/' + isnull(CompanyID, '') From Billing..tbCashORMaster Where RefNum = 'R-H001'").text();
    };
    const QString before = company();
    try {
        exec(QStringLiteral("Billing..sp_VELK_UpdateORData  'R-H001',  'C002',  'COL01',  '02/07/2026'"));
        ADD_FAILURE() << "the receipt moved with its allocation standing";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("receipt 'R-H001' of 'H001' still has 1,500.00 allocated as 'CP' on "
                                                           "'399101'; take its allocations back")))
            << e.description().toStdString();
    }
    EXPECT_EQ(company(), before);
    EXPECT_EQ(ledgerShares(), paid);
    // The same company with another collector and date.
    exec(QStringLiteral("Billing..sp_VELK_UpdateORData  'R-H001',  'H001',  'COL02',  '02/08/2026'"));
    EXPECT_EQ(db.scalar("Select CollectorID From Billing..tbCashORMaster Where RefNum = 'R-H001'").text(), "COL02");
    // The reversal gives back what the receipt paid H001, then the receipt may move.
    allocate("-1500");
    EXPECT_EQ(ledgerShares(), QStringList({"H003=3000.00/3200.00", "H001=5000.00/500.00", "C002=1000.00/0.00"}));
    exec(QStringLiteral("Billing..sp_VELK_UpdateORData  'R-H001',  'C002',  'COL02',  '02/08/2026'"));
    EXPECT_TRUE(company().startsWith(QLatin1String("C002/")));
}

} // namespace
