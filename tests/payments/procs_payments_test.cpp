// The server's side of payment allocation: the receipts and admissions the picker lists, the
// doctors' open fees, the allocation line and the posting date.
#include "payments_fixture.h"
#include <functional>

using namespace paymentstest;

namespace {

class PaymentProcsTest : public testsupport::DbTest {
protected:
    db::Recordset open(const QString& sql) { return db.connection().open(sql); }
    void exec(const QString& sql) { db.connection().execute(sql); }
    QString receiptWithRemainder()
    {
        return db.scalar(QStringLiteral("Select min(RefNum) From Billing..vwVelkReceiptRemainder Where Remainder > 0 "
                                        "And isnull(Status, '') <> 'C' And Allocated = 0"))
            .text();
    }
    QString line(const QString& idnum, const QString& code, const QString& amount, const QString& receipt,
                 const QString& rate = QStringLiteral("0"))
    {
        return QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', '%2', '%3', 'DEMO', 'C', 'HM801', 'H', "
                              "'', 'AR', 'P0001', '%4', ' 0', 'H001', '', 0, %5, 0, ''")
            .arg(idnum, code, amount, receipt, rate);
    }
};

TEST_F(PaymentProcsTest, DemoReceiptsCoverEveryKind)
{
    EXPECT_GT(db.count(QStringLiteral("Billing..tbCashORMaster"), QStringLiteral("Status = 'C'")), 0);
    EXPECT_GT(db.count(QStringLiteral("Billing..vwVelkReceiptRemainder"), QStringLiteral("Allocated = 0")), 0);
    EXPECT_GT(db.count(QStringLiteral("Billing..vwVelkReceiptRemainder"), QStringLiteral("Allocated > 0 And Remainder > 0")), 0);
    EXPECT_GT(db.count(QStringLiteral("Billing..vwVelkReceiptRemainder"), QStringLiteral("Allocated > 0 And Remainder = 0")), 0);
    // Every company payment of the demo belongs to a recorded receipt; none is over-allocated.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions"),
                       QStringLiteral("RevenueID = 'CP' And RefNum Not In (Select RefNum From Billing..tbCashORMaster)")),
              0);
    EXPECT_EQ(db.count(QStringLiteral("Billing..vwVelkReceiptRemainder"), QStringLiteral("Remainder < 0")), 0);
}

TEST_F(PaymentProcsTest, PaymentListsForAllocationAndAdjustment)
{
    const QString receipt = receiptWithRemainder();
    ASSERT_FALSE(receipt.isEmpty());
    db::Recordset p = open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '', 'P' "));
    EXPECT_EQ(p.fieldNames(), (QStringList{"ORNum", "AccountNum", "Company", "TransDate", "CheckNum", "Amount", "CollectorID", "CompanyID"}));
    int rows = 0;
    bool found = false;
    for (; !p.eof(); p.moveNext(), ++rows) {
        for (int i = 0; i < p.fieldCount(); ++i)
            EXPECT_FALSE(p.field(i).isNull()) << p.fieldName(i).toStdString();
        EXPECT_GT(p["Amount"].toDouble(), 0);
        found = found || p["ORNum"].text() == receipt;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(rows, db.count(QStringLiteral("Billing..vwVelkReceiptRemainder"),
                             QStringLiteral("Remainder > 0 And isnull(Status, '') <> 'C'")));
    // A typed number narrows the list to the receipts it begins.
    EXPECT_EQ(open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '%1', 'P' ").arg(receipt)).recordCount(), 1);
    EXPECT_TRUE(open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '%1', 'A' ").arg(receipt)).eof())
        << "nothing allocated yet";

    // After an allocation of 100 the receipt is listed for an adjustment with what was allocated.
    const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).text();
    exec(line(idnum, QStringLiteral("CP"), QStringLiteral("100.00"), receipt));
    db::Recordset a = open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '%1', 'A' ").arg(receipt));
    ASSERT_FALSE(a.eof());
    EXPECT_EQ(a["Amount"].toDouble(), 100);
    const double amount = db.scalar(QStringLiteral("Select Amount From Billing..tbCashORMaster Where RefNum = '%1'").arg(receipt)).toDouble();
    EXPECT_EQ(open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '%1', 'P' ").arg(receipt))["Amount"].toDouble(), amount - 100);
    // The admissions with lines of the receipt, for the adjustment, fields by position.
    db::Recordset pts = open(QStringLiteral("Billing..sp_VELK_ListOfPatientsForAllocatedAccount '', '', '', '',  'A', '%1', ''").arg(receipt));
    ASSERT_EQ(pts.recordCount(), 1);
    EXPECT_EQ(pts.fieldCount(), 8);
    EXPECT_EQ(pts.field(5).text(), idnum);
}

// A cancelled receipt's allocations still stand on the accounts until they are reversed, and
// their reversal is always allowed: the adjustment list offers the receipt with what it still
// pays to accounts (its rental lines, unpaid once it is cancelled, aside) until nothing is left;
// the allocation list never offers it.
TEST_F(PaymentProcsTest, ACancelledReceiptIsListedForAdjustmentWhileItsAllocationsStand)
{
    const QString receipt = receiptWithRemainder();
    ASSERT_FALSE(receipt.isEmpty());
    const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).text();
    exec(line(idnum, QStringLiteral("CP"), QStringLiteral("100.00"), receipt));
    exec(QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = '%1'").arg(receipt));
    auto listed = [&](const char* form) {
        db::Recordset r = open(QStringLiteral("Billing..sp_VELK_SearchAllocatedPayments '', '%1' ").arg(QLatin1String(form)));
        for (; !r.eof(); r.moveNext())
            if (r["ORNum"].text() == receipt)
                return r["Amount"].toCurrency().plain();
        return QStringLiteral("not listed");
    };
    EXPECT_EQ(listed("A"), QStringLiteral("100"));
    EXPECT_EQ(listed("P"), QStringLiteral("not listed"));
    exec(line(idnum, QStringLiteral("CP"), QStringLiteral("-40.00"), receipt));
    EXPECT_EQ(listed("A"), QStringLiteral("60"));
    exec(line(idnum, QStringLiteral("CP"), QStringLiteral("-60.00"), receipt));
    EXPECT_EQ(listed("A"), QStringLiteral("not listed"));
    EXPECT_EQ(listed("P"), QStringLiteral("not listed"));
}

TEST_F(PaymentProcsTest, PatientsOfAnAccountWithSomethingOwedBySearchKind)
{
    db::Recordset any = open(QStringLiteral(
        "Select top 1 V.AccountNum, V.IDNum, V.HospNum, M.LastName From Billing..tbVelkMaster V "
        "Join Patient_Data..tbMaster M On M.HospNum = V.HospNum "
        "Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum Where V.DcrDate is not null "
        "And (Select sum(S.SignedAmount) From Billing..vwVelkSignedLines S Where S.IDNum = V.IDNum) > 0 Order By V.IDNum"));
    ASSERT_FALSE(any.eof());
    const QString account = any.field(0).text(), idnum = any.field(1).text(), hosp = any.field(2).text(), last = any.field(3).text();
    const QString head = QStringLiteral("Billing..sp_VELK_ListOfPatientsForAllocatedAccount '%1', ").arg(account);
    const QStringList searches = {QStringLiteral("'%1', '', ''").arg(last.left(3)), QStringLiteral("'', '%1', ''").arg(hosp),
                                  QStringLiteral("'', '', '%1'").arg(idnum), QStringLiteral("'', '', ''")};
    for (const QString& s : searches) {
        db::Recordset r = open(head + s + QStringLiteral(",  'P', '', ''"));
        EXPECT_EQ(r.fieldNames(), (QStringList{"Hospital #", "Patient Name", "Hospital Balance", "Doctors' Balance",
                                               "Account #", "Admission #", "Admission Date", "Discharge Date"}));
        bool found = false;
        for (; !r.eof(); r.moveNext()) {
            EXPECT_EQ(r.field(4).text(), account);
            EXPECT_GT(r.field(2).toDouble() + r.field(3).toDouble(), 0);
            found = found || (r.field(5).text() == idnum && r.field(0).text() == hosp);
        }
        EXPECT_TRUE(found) << s.toStdString();
    }
    EXPECT_TRUE(open(head + QStringLiteral("'ZZZZZZ', '', '',  'P', '', ''")).eof());
}

TEST_F(PaymentProcsTest, AllocationLineChecksItsValuesAndCounterEntriesStayOffTheLedger)
{
    const QString receipt = receiptWithRemainder();
    const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).text();
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    struct Bad {
        QString sql;
        const char* why;
    };
    const Bad bad[] = {
        {line(idnum, QStringLiteral("CP"), QStringLiteral("12A"), receipt), "is not a number"},
        {line(idnum, QStringLiteral("ZZ"), QStringLiteral("1"), receipt), "is not a line code"},
        {line(QStringLiteral("999999"), QStringLiteral("CP"), QStringLiteral("1"), receipt), "is no admission or visit"},
        {line(idnum, QStringLiteral("CP"), QStringLiteral("1"), receipt, QStringLiteral("'2%'")), "is not a number"},
    };
    for (const Bad& b : bad) {
        try {
            exec(b.sql);
            ADD_FAILURE() << b.why;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(b.why))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 0);
    // '' reads 0; a counter-entry has no admission and stays off the ledger.
    exec(line(idnum, QStringLiteral("CP"), QString(), receipt));
    exec(line(QString(), QStringLiteral("AI"), QString(), receipt));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines + 1);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), 2);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"), QStringLiteral("LineID is null And RevenueID = 'AI'")), 1);
}

// A counter-entry mirrors the line just before it of its receipt, payee and bill part, once and
// for the amount that line posted, whoever sends it.
TEST_F(PaymentProcsTest, ACounterEntryMirrorsTheLineItCounters)
{
    const QString receipt = receiptWithRemainder();
    const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).text();
    // A doctor's line, or a hospital-bill line without a payee (CD); a counter-entry names no
    // admission.
    const auto doctors = [&](const char* id, const char* code, const char* amount) {
        return QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', '%2', '%3', 'DEMO', 'P', '', 'P', '', 'AR', "
                              "'%4', '%5', ' 0', 'H001', '', 0, 0, 0, ''")
            .arg(QLatin1String(code) == QLatin1String("AI") ? QString() : idnum, QLatin1String(code), QLatin1String(amount),
                 QLatin1String(id), receipt);
    };
    const auto hospital = [&](const char* code, const char* amount) {
        return QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', '%2', '%3', 'DEMO', 'C', '', 'H', '', 'AR', "
                              "'', '%4', ' 0', 'H001', '', 0, 0, 0, ''")
            .arg(QLatin1String(code) == QLatin1String("AI") ? QString() : idnum, QLatin1String(code), QLatin1String(amount), receipt);
    };
    // Doctor 1001 is owed the fee the payment below pays.
    exec(QStringLiteral("BILLING..sp_VELK_SaveCharges 'I', '%1', '', 'FEE-T', 'MD', '1001', 1, 790, 'DEMO', '', 'P'").arg(idnum));
    struct Step {
        QString sql;
        const char* refusal; // null when the line is taken
    };
    const Step steps[] = {
        {doctors("1001", "AI", "100.00"), "follows no line of its own"},
        {doctors("1001", "FP", "790.00"), nullptr},
        {doctors("1001", "AI", "1500.00"), "says 1,500.00; the 'FP' line it counters posted 790.00"}, // the loaded fee
        {doctors("1002", "AI", "790.00"), "follows no line of its own"},                               // another doctor's
        {hospital("AI", "790.00"), "follows no line of its own"},                                      // the hospital bill's
        {doctors("1001", "AI", "790.00"), nullptr},
        {doctors("1001", "AI", "790.00"), "follows no line of its own"}, // countered once
        {doctors("1001", "66", "100.00"), nullptr},
        {doctors("1001", "AI", "100.00"), nullptr},
        {hospital("CD", "15.00"), nullptr},
        {hospital("AI", "15.01"), "says 15.01; the 'CD' line it counters posted 15.00"},
        {hospital("AI", "15.00"), nullptr},
    };
    int stored = 0;
    for (const Step& s : steps) {
        try {
            exec(s.sql);
            EXPECT_EQ(s.refusal, nullptr) << s.sql.toStdString();
            ++stored;
        } catch (const db::Error& e) {
            ASSERT_NE(s.refusal, nullptr) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(s.refusal))) << e.description().toStdString();
        }
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), stored) << s.sql.toStdString();
    }
}

TEST_F(PaymentProcsTest, PostingDateAndDoctorsFees)
{
    exec(QStringLiteral("Billing..sp_Velk_InsertARTransdate '700999', ''"));
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVELKARTransdate")), 0);
    exec(QStringLiteral("Billing..sp_Velk_InsertARTransdate '700999', '03/01/2026'"));
    exec(QStringLiteral("Billing..sp_Velk_InsertARTransdate '700999', ''")); // keeps the recorded date
    EXPECT_EQ(db.scalar(QStringLiteral("Select TransDate From Billing..tbVELKARTransdate Where RefNum = '700999'")).toDate().date(),
              QDate(2026, 3, 1));
    exec(QStringLiteral("Billing..sp_Velk_InsertARTransdate '700999', '03/05/2026'"));
    EXPECT_EQ(db.scalar(QStringLiteral("Select TransDate From Billing..tbVELKARTransdate Where RefNum = '700999'")).toDate().date(),
              QDate(2026, 3, 5));

    const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..vwVelkDoctorFees Where Balance > 0")).text();
    db::Recordset fees = open(QStringLiteral("Billing..sp_VELK_LoadProfFees '%1'").arg(idnum));
    ASSERT_FALSE(fees.eof());
    EXPECT_TRUE(fees["Reference"].text().startsWith(QLatin1String("DR. ")));
    const double fee = fees["Amount"].toDouble();
    const QString doctor = fees["ItemID"].text();
    const QString receipt = db.scalar(QStringLiteral("Select top 1 RefNum From Billing..vwVelkReceiptRemainder "
                                                     "Where isnull(Status, '') <> 'C' Order By Remainder Desc")).text();
    exec(QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', 'FP', '%2', 'DEMO', 'P', 'MM506', 'P', '', 'AR', "
                        "'%3', '%4', ' 0', '', 'AR', 0, 0, 0, '03/16/2026'")
             .arg(idnum, db::numberText(fee), doctor, receipt));
    db::Recordset after = open(QStringLiteral("Billing..sp_VELK_LoadProfFees '%1'").arg(idnum));
    for (; !after.eof(); after.moveNext())
        EXPECT_NE(after["ItemID"].text(), doctor) << "a fee paid in full is no longer open";
}

} // namespace

namespace {

// Whatever a caller sends, a receipt is never allocated beyond what it holds, never from a
// cancelled or unknown receipt, and a correction gives back no more than it took.
TEST_F(PaymentProcsTest, AReceiptsOwnRulesHoldWhateverTheCallerSends)
{
    const QString receipt = receiptWithRemainder();
    const QString idnum = db.scalar(QStringLiteral("Select min(IDNum) From Billing..tbVelkMaster")).text();
    // A doctor's payment takes from the receipt too; the doctor is owed at least what it pays.
    const QString other = db.scalar(QStringLiteral("Select max(IDNum) From Billing..vwVelkDoctorFees Where Balance >= 100 "
                                                   "And IDNum <> '%1'").arg(idnum)).text();
    const QString doctor = db.scalar(QStringLiteral("Select min(DoctorID) From Billing..vwVelkDoctorFees Where Balance >= 100 "
                                                    "And IDNum = '%1'").arg(other)).text();
    const auto fee = [&](const char* amount) {
        return allocationLineText(other, QStringLiteral("FP"), doctor, QLatin1String(amount), receipt);
    };
    const QString cancelled =
        db.scalar(QStringLiteral("Select min(RefNum) From Billing..tbCashORMaster Where Status = 'C'")).text();
    const double amount =
        db.scalar(QStringLiteral("Select Amount From Billing..tbCashORMaster Where RefNum = '%1'").arg(receipt)).toDouble();
    auto remainder = [&] {
        return db.scalar(QStringLiteral("Select Remainder From Billing..vwVelkReceiptRemainder Where RefNum = '%1'").arg(receipt))
            .toDouble();
    };
    auto refused = [&](const QString& sql, const char* why) {
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        try {
            exec(sql);
            ADD_FAILURE() << "accepted: " << why;
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(why))) << e.description().toStdString();
        }
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines) << why;
    };

    refused(line(idnum, QStringLiteral("CP"), QStringLiteral("10"), QStringLiteral("NO-SUCH")), "'NO-SUCH' is no receipt");
    refused(line(idnum, QStringLiteral("CP"), QStringLiteral("10"), cancelled), "was cancelled");
    refused(line(idnum, QStringLiteral("FP"), QStringLiteral("10"), cancelled), "was cancelled");
    // The mark in small letters cancels too: the server reads it by its collation.
    exec(QStringLiteral("Update Billing..tbCashORMaster Set Status = 'c' Where RefNum = '%1'").arg(cancelled));
    refused(line(idnum, QStringLiteral("CP"), QStringLiteral("10"), cancelled), "was cancelled");
    refused(QStringLiteral("Billing..BatchAllocationSaveProf 'DEMO', '%1', 'A'").arg(cancelled), "was cancelled");
    refused(line(idnum, QStringLiteral("CP"), db::numberText(amount + 0.01), receipt), "cannot be allocated from it");
    refused(line(idnum, QStringLiteral("CP"), QStringLiteral("-0.01"), receipt), "would give back more");

    // Exactly what it holds, in two lines; then not a centavo more, by either code.
    exec(line(idnum, QStringLiteral("CP"), db::numberText(amount - 100), receipt));
    exec(fee("100"));
    EXPECT_DOUBLE_EQ(remainder(), 0);
    refused(line(idnum, QStringLiteral("CP"), QStringLiteral("0.01"), receipt),
            QStringLiteral("has 0.00 left; 0.01 cannot").toUtf8().constData());
    refused(line(idnum, QStringLiteral("FP"), QStringLiteral("0.01"), receipt), "cannot be allocated from it");

    // A correction gives back what that receipt paid that payee on that admission under that
    // code, no more.
    refused(line(other, QStringLiteral("CP"), QStringLiteral("-1"), receipt), "would give back more");
    refused(fee("-100.01"), "would give back more");
    exec(fee("-100"));
    exec(line(idnum, QStringLiteral("CP"), db::numberText(-(amount - 100)), receipt));
    EXPECT_DOUBLE_EQ(remainder(), amount);
}

} // namespace

namespace {

// A correction gives back to a payee no more than that receipt paid that payee on that
// admission: not what the receipt paid another doctor, another company or another admission.
// A receipt cancelled afterwards still lets its allocation be taken back, within the same bound,
// and takes nothing more.
TEST_F(PaymentProcsTest, ACorrectionGivesBackNoMoreThanTheReceiptPaidThatPayee)
{
    const PaidReceipt r = paidReceipt(db);
    ASSERT_FALSE(r.idnum.isEmpty());
    struct Step {
        const char* what;
        QString sql;
        const char* refusal; // null when taken
    };
    const auto fp = [&](const QString& doctor, const char* amount) {
        return allocationLineText(r.idnum, QStringLiteral("FP"), doctor, QLatin1String(amount), r.receipt);
    };
    const auto cp = [&](const QString& idnum, const QString& company, const char* amount) {
        return allocationLineText(idnum, QStringLiteral("CP"), company, QLatin1String(amount), r.receipt);
    };
    const Step steps[] = {
        {"more than this doctor was paid, less than both doctors", fp(r.doctor, "-300.01"),
         "paid 300.00 to '%D' as 'FP' on '%A'; a correction of -300.01 would give back more"},
        {"the other doctor's payment is not his", fp(r.secondDoctor, "-250"), "paid 200.00 to '%S'"},
        {"a company code the receipt did not pay", cp(r.idnum, QStringLiteral("P0002"), "-1"), "paid 0.00 to 'P0002'"},
        {"more than this admission, less than the receipt", cp(r.other, r.company, "-100.01"), "paid 100.00 to 'P0001'"},
        {"all that doctor was paid", fp(r.doctor, "-300"), nullptr},
        {"given back twice", fp(r.doctor, "-0.01"), "paid 0.00 to '%D'"},
        {"the receipt is cancelled", QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = '%1'").arg(r.receipt),
         nullptr},
        {"a cancelled receipt pays nothing more", fp(r.secondDoctor, "10"), "was cancelled"},
        {"nor gives back more than it paid", fp(r.secondDoctor, "-200.01"), "paid 200.00 to '%S'"},
        {"its doctor's payment is reversed", fp(r.secondDoctor, "-200"), nullptr},
        {"its company's payment is reversed", cp(r.idnum, r.company, "-400"), nullptr},
        {"on the other admission too", cp(r.other, r.company, "-100"), nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        try {
            exec(s.sql);
            EXPECT_EQ(s.refusal, nullptr);
        } catch (const db::Error& e) {
            ASSERT_NE(s.refusal, nullptr) << e.description().toStdString();
            const QString why = QString::fromLatin1(s.refusal).replace(QLatin1String("%D"), r.doctor).replace(QLatin1String("%S"), r.secondDoctor)
                                    .replace(QLatin1String("%A"), r.idnum);
            EXPECT_TRUE(e.description().contains(why)) << e.description().toStdString();
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
        }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("Select Allocated From Billing..vwVelkReceiptRemainder Where RefNum = '%1'").arg(r.receipt))
                  .toDouble(),
              0);
}

// A doctor's payment pays no more than that doctor's fee on the admission still owes, by every
// writer that posts one: a deposit applied (a charge line) and an allocation.
TEST_F(PaymentProcsTest, AFeePaymentPaysNoMoreThanTheDoctorsFeeStillOwes)
{
    const QString receipt = receiptWithRemainder();
    struct Writer {
        const char* name;
        std::function<QString(const QString&, const QString&, const QString&)> line; // idnum, doctor, amount
    };
    const Writer writers[] = {
        {"a deposit applied",
         [](const QString& idnum, const QString& doctor, const QString& amount) {
             return QStringLiteral("BILLING..sp_VELK_SaveCharges  'I', '%1' ,  '', 'DOC-A', 'FP' ,  '%2', '1', %3,  'DEMO', '',  "
                                   "'P', '', '', ''")
                 .arg(idnum, doctor, amount);
         }},
        {"an allocation",
         [&](const QString& idnum, const QString& doctor, const QString& amount) {
             return allocationLineText(idnum, QStringLiteral("FP"), doctor, amount, receipt);
         }},
    };
    int n = 0;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // A doctor owed a small fee, one admission a writer.
        db::Recordset rs = open(QStringLiteral("Select IDNum, DoctorID, Balance From Billing..vwVelkDoctorFees Where Balance > 0 "
                                               "And Balance < 1000 Order By IDNum, DoctorID"));
        for (int skip = 0; skip < n && !rs.eof(); ++skip)
            rs.moveNext();
        ASSERT_FALSE(rs.eof());
        ++n;
        const QString idnum = rs.field(0).text(), doctor = rs.field(1).text();
        const double owed = rs.field(2).toDouble();
        struct Step {
            const char* what;
            QString doctor, amount;
            const char* refusal;
        };
        const Step steps[] = {
            {"one centavo more than the fee owes", doctor, db::numberText(owed + 0.01),
             "would pay more than the fee"},
            {"a doctor with no fee here", QStringLiteral("ZZ99"), QStringLiteral("1"), "doctor 'ZZ99' is owed 0.00"},
            {"all of it", doctor, db::numberText(owed), nullptr},
            {"paid again", doctor, QStringLiteral("0.01"), "is owed 0.00"},
            {"a correction is not a payment", doctor, QStringLiteral("-0.01"), nullptr},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
            try {
                exec(w.line(idnum, s.doctor, s.amount));
                EXPECT_EQ(s.refusal, nullptr);
            } catch (const db::Error& e) {
                ASSERT_NE(s.refusal, nullptr) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QLatin1String(s.refusal))) << e.description().toStdString();
                EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
            }
        }
        EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("Select Balance From Billing..vwVelkDoctorFees Where IDNum = '%1' And DoctorID = '%2'")
                                       .arg(idnum, doctor))
                             .toDouble(),
                         0.01);
    }
}


// A receipt stamped on a doctor's clinic rental keeps its payer: moved to a company, the rental
// would read paid by the company's receipt (the money walk's find). Its collector and date may
// still be corrected.
TEST_F(PaymentsTest, AReceiptThatPaysAClinicRentalKeepsItsPayer)
{
    const auto line = db.connection().open(QStringLiteral(
        "Select top 1 RefNum, HospNum, (Select sum(Case When B.RevenueID = 'WT' Then -B.Amount Else B.Amount End) From "
        "Billing..tbCashassessment B Where B.RefNum = A.RefNum And B.RevenueID In ('28', 'WT')) From Billing..tbCashassessment A "
        "Where A.RevenueID = '28' And isnull(A.ORNumber, '') = '' Order By A.RefNum"));
    ASSERT_FALSE(line.eof()) << "the demo has an open clinic rental";
    const QString ref = line.field(0).text(), occupant = line.field(1).text();
    db.connection().execute(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, Status) "
                                           "values ('799601', '03/10/2026', %1, '%2', '', '')")
                                .arg(line.field(2).toCurrency().plain(), occupant));
    db.connection().execute(QStringLiteral("Update Billing..tbCashassessment set ORNumber = '799601', RecordStatus = '1', isPartial = 1 "
                                           "where RefNum = '%1' and RevenueID = '28'").arg(ref));
    const QString move = QStringLiteral("Billing..sp_VELK_UpdateORData  '799601',  'H001',  'COL01',  '03/12/2026'");
    try {
        db.connection().execute(move);
        ADD_FAILURE() << "the receipt moved to H001 while it pays the rental";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("sp_VELK_UpdateORData: receipt '799601' of '%1' pays the clinic rental '%2' of '%1'; "
                                                  "it stays the occupant's receipt.")
                                       .arg(occupant, ref));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("Select AccountNum From Billing..tbCashORMaster Where RefNum = '799601'")).text(), occupant);
    db.connection().execute(QStringLiteral("Billing..sp_VELK_UpdateORData  '799601',  '%1',  'COL02',  '03/12/2026'").arg(occupant));
    EXPECT_EQ(db.scalar(QStringLiteral("Select CollectorID From Billing..tbCashORMaster Where RefNum = '799601'")).text(), "COL02");
}

// Every kind a receipt posts is given back only as far as that receipt posted that kind for that
// payee on that admission: the hospital bill's discount and withholding (no payee), a doctor's
// discount and withholding (the doctor). A correction of a kind the receipt never took is
// refused, whatever the receipt paid under other codes.
TEST_F(PaymentProcsTest, EveryKindOfCorrectionIsBoundedByWhatItsReceiptPosted)
{
    const PaidReceipt r = paidReceipt(db);
    ASSERT_FALSE(r.idnum.isEmpty());
    const auto kind = [&](const QString& receipt, const char* code, const QString& payee, const char* amount) {
        const bool fee = QLatin1String(code) != QLatin1String("CD") && QLatin1String(code) != QLatin1String("WT");
        return QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges 'I', '%1', '', '%2', '%3', 'DEMO', '%4', '', '%5', '', "
                              "'AR', '%6', '%7', ' 0', 'H001', '', 0, 0, 0, ''")
            .arg(r.idnum, QLatin1String(code), QLatin1String(amount), fee ? QStringLiteral("P") : QStringLiteral("C"),
                 fee ? QStringLiteral("P") : QStringLiteral("H"), payee, receipt);
    };
    // The receipt's allocation took a discount and a withholding on each side.
    for (const QString& t : {kind(r.receipt, "CD", QString(), "50"), kind(r.receipt, "WT", QString(), "20"),
                             kind(r.receipt, "FD", r.doctor, "30"), kind(r.receipt, "66", r.doctor, "15")})
        exec(t);
    // A second receipt of the company that paid the hospital bill and took nothing else.
    exec(QStringLiteral("Insert into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CompanyID, Status) "
                        "values ('799502', '03/10/2026', 500, 'H001', '%1', '')").arg(r.company));
    exec(allocationLineText(r.idnum, QStringLiteral("CP"), r.company, QStringLiteral("100"), QStringLiteral("799502")));
    struct Step {
        const char* what;
        QString sql;
        const char* refusal; // null when taken
    };
    const Step steps[] = {
        {"a withholding the receipt never took", kind(QStringLiteral("799502"), "WT", QString(), "-0.01"),
         "receipt '799502' posted 0.00 as 'WT'"},
        {"a discount the receipt never took", kind(QStringLiteral("799502"), "CD", QString(), "-300"),
         "receipt '799502' posted 0.00 as 'CD'"},
        {"more withholding than was taken", kind(r.receipt, "WT", QString(), "-20.01"), "posted 20.00 as 'WT'"},
        {"more discount than was taken", kind(r.receipt, "CD", QString(), "-50.01"), "posted 50.00 as 'CD'"},
        {"the doctor's discount beyond his own", kind(r.receipt, "FD", r.doctor, "-30.01"), "paid 30.00 to '%D' as 'FD'"},
        {"the doctor's withholding beyond his own", kind(r.receipt, "66", r.doctor, "-15.01"), "paid 15.00 to '%D' as '66'"},
        {"another doctor's discount", kind(r.receipt, "FD", r.secondDoctor, "-1"), "paid 0.00 to '%S' as 'FD'"},
        {"another doctor's withholding", kind(r.receipt, "66", r.secondDoctor, "-1"), "paid 0.00 to '%S' as '66'"},
        {"the receipt is cancelled: what it took is still given back",
         QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = '%1'").arg(r.receipt), nullptr},
        {"each kind exactly what was taken", kind(r.receipt, "CD", QString(), "-50"), nullptr},
        {"the withholding too", kind(r.receipt, "WT", QString(), "-20"), nullptr},
        {"the doctor's discount", kind(r.receipt, "FD", r.doctor, "-30"), nullptr},
        {"the doctor's withholding", kind(r.receipt, "66", r.doctor, "-15"), nullptr},
        {"given back twice", kind(r.receipt, "WT", QString(), "-0.01"), "posted 0.00 as 'WT'"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
        try {
            exec(s.sql);
            EXPECT_EQ(s.refusal, nullptr);
        } catch (const db::Error& e) {
            ASSERT_NE(s.refusal, nullptr) << e.description().toStdString();
            const QString why = QString::fromLatin1(s.refusal).replace(QLatin1String("%D"), r.doctor).replace(QLatin1String("%S"), r.secondDoctor);
            EXPECT_TRUE(e.description().contains(why)) << e.description().toStdString();
            EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
        }
    }
}

} // namespace
