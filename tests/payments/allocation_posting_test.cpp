// The save of a single allocation without its window: the statement texts in order, the
// checks before anything is sent, and the one transaction against the demo.
#include "payments/allocation_line.h"
#include "payments/allocation_posting.h"
#include "payments_fixture.h"
#include "platform/db/quote.h"
#include "support/cancel_marks.h"

using namespace paymentstest;
using payments::AllocationEntry;
using payments::AllocationPosting;

namespace {

// One allocation line's text from its 20 values; 17 to 19 go bare.
QString line(const QStringList& v)
{
    QString s = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges ");
    for (int i = 0; i < 20; ++i) {
        const bool bare = i >= 16 && i <= 18;
        s += bare ? v[i] : QLatin1Char('\'') + v[i] + QLatin1Char('\'');
        if (i < 19)
            s += QStringLiteral(", ");
    }
    return s;
}

// A loaded doctor (gross fee, tax and discount), a doctor found by code search (no gross
// fee), an empty row; the hospital bill with discount and tax.
AllocationEntry entry(const QString& formType)
{
    AllocationEntry e;
    e.AdmissionNumber = QStringLiteral("300001");
    e.HospNum = QStringLiteral("00100001");
    e.CompanyID = QStringLiteral("P0001");
    e.FormType = formType;
    e.AccountNum = QStringLiteral("H001");
    e.DocNum = QStringLiteral("700123");
    e.Remarks = QStringLiteral("O'HARA");
    e.NetAmount = QStringLiteral("980.00");
    e.Discount = QStringLiteral("15.00");
    e.WithholdingTax = QStringLiteral("20.00");
    e.Remittance = QStringLiteral("5000.00");
    e.Rate = QStringLiteral("2");
    e.withVAT = true;
    e.postingDate = QDate(2026, 3, 16);
    e.site = QStringLiteral("DEMO");
    e.user = QStringLiteral("DEMO");
    e.TotalCompanyShare = db::Currency::fromWhole(5000);
    e.rows = {{1, "1001", "DR. TALO, ENA", "10.00", "5.00", "550.00", "560.00", "1.12"},
              {2, "1002", "DR. BRAS, OR", "", "", "300.00", "", "1.12"},
              {3, "", "", "", "", "", "", ""}};
    return e;
}

const QString kRefresh = QStringLiteral("Billing..spVelk_UpdateReceivableInfo '300001', NULL ,'DEMO'");

TEST(AllocationPosting, TextsOfOneSaveInOrderForAllocationAndAdjustment)
{
    const QString r = QStringLiteral("O''HARA"); // the remark goes in quoted
    struct Case {
        const char* formType;
        QStringList expected;
    };
    // Each doctor's line is followed by its counter-entry of the same amount: what was posted,
    // not the fee as it was loaded (the first doctor's 560.00) nor an empty one (the second's,
    // found by code search). The share is lowered by what each payment settles of the fee.
    const Case cases[] = {
        {"P",
         {line({"I", "300001", "00100001", "FP", "550.00", "DEMO", "P", "MM506", "P", r, "AR", "1001", "700123", " 5000", "H001", "AR", "10", "2", "1.12", "03/16/2026"}),
          line({"I", "", "00100001", "AI", "550.00", "DEMO", "P", "HA801", "P", r, "AR", "1001", "700123", " 5000", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "66", "10.00", "DEMO", "P", "MM504", "P", r, "WT", "1001", "700123", " 4440", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "10.00", "DEMO", "P", "", "P", r, "WT", "1001", "700123", " 4440", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "FD", "5.00", "DEMO", "P", "MM500", "P", r, "DS", "1001", "700123", " 4440", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "5.00", "DEMO", "P", "", "P", r, "DS", "1001", "700123", " 4440", "H001", "", "0", "0", "0", ""}),
          // The searched doctor: no tax, no discount.
          line({"I", "300001", "00100001", "FP", "300.00", "DEMO", "P", "MM506", "P", r, "AR", "1002", "700123", " 4440", "H001", "AR", "0", "0", "1.12", "03/16/2026"}),
          line({"I", "", "00100001", "AI", "300.00", "DEMO", "P", "HA801", "P", r, "AR", "1002", "700123", " 4440", "H001", "", "0", "0", "0", ""}),
          kRefresh,
          line({"I", "300001", "00100001", "CP", "980.00", "DEMO", "C", "HM801", "H", r, "AR", "P0001", "700123", " 4140", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "980.00", "DEMO", "C", "HA801", "H", r, "AR", "P0001", "700123", " 4140", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "CD", "15.00", "DEMO", "C", "", "H", r, "AR", "", "700123", " 4140", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "15.00", "DEMO", "C", "", "H", r, "AR", "", "700123", " 4140", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "WT", "20.00", "DEMO", "C", "", "H", r, "AR", "", "700123", " 4140", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "20.00", "DEMO", "C", "", "H", r, "AR", "", "700123", " 4140", "H001", "", "0", "0", "0", ""}),
          kRefresh}},
        // Every amount negated with its leading blank, the adjustment codes; the negative
        // payments raise the share.
        {"A",
         {line({"I", "300001", "00100001", "FP", "-550", "DEMO", "P", "MA506", "P", r, "AR", "1001", "700123", " 5000", "H001", "AR", "-10", "2", "1.12", "03/16/2026"}),
          line({"I", "", "00100001", "AI", "-550", "DEMO", "P", "HM801", "P", r, "AR", "1001", "700123", " 5000", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "66", "-10", "DEMO", "P", "MA500", "P", r, "WT", "1001", "700123", " 5560", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "-10", "DEMO", "P", "", "P", r, "WT", "1001", "700123", " 5560", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "FD", "-5", "DEMO", "P", "MA500", "P", r, "DS", "1001", "700123", " 5560", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "-5", "DEMO", "P", "", "P", r, "DS", "1001", "700123", " 5560", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "FP", "-300", "DEMO", "P", "MA506", "P", r, "AR", "1002", "700123", " 5560", "H001", "AR", "0", "0", "1.12", "03/16/2026"}),
          line({"I", "", "00100001", "AI", "-300", "DEMO", "P", "HM801", "P", r, "AR", "1002", "700123", " 5560", "H001", "", "0", "0", "0", ""}),
          kRefresh,
          line({"I", "300001", "00100001", "CP", "-980", "DEMO", "C", "HA801", "H", r, "AR", "P0001", "700123", " 5860", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "-980", "DEMO", "C", "HM801", "H", r, "AR", "P0001", "700123", " 5860", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "CD", "-15", "DEMO", "C", "", "H", r, "AR", "", "700123", " 5860", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "-15", "DEMO", "C", "", "H", r, "AR", "", "700123", " 5860", "H001", "", "0", "0", "0", ""}),
          line({"I", "300001", "00100001", "WT", "-20", "DEMO", "C", "", "H", r, "AR", "", "700123", " 5860", "H001", "", "0", "0", "0", ""}),
          line({"I", "", "00100001", "AI", "-20", "DEMO", "C", "", "H", r, "AR", "", "700123", " 5860", "H001", "", "0", "0", "0", ""}),
          kRefresh}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllocationPosting(entry(QLatin1String(c.formType))).statements(), c.expected) << c.formType;
}

// The variations around the hospital bill and the doctors' rows, each against its own texts.
TEST(AllocationPosting, BlankNetZeroNetSitesAndRowsThatSendNothing)
{
    // A blank Net Amount sends no hospital line, but both refreshes; 0.00 is not blank.
    AllocationEntry e = entry(QStringLiteral("P"));
    e.rows.clear();
    e.NetAmount = QString();
    EXPECT_EQ(AllocationPosting(e).statements(), (QStringList{kRefresh, kRefresh}));
    e.NetAmount = QStringLiteral("0.00");
    e.Discount = QStringLiteral("0.00");
    e.WithholdingTax = QString();
    const QStringList zero = AllocationPosting(e).statements();
    ASSERT_EQ(zero.size(), 4);
    EXPECT_TRUE(zero[1].contains(QLatin1String("'CP', '0.00'"))) << zero[1].toStdString();
    EXPECT_TRUE(zero[2].contains(QLatin1String("'AI', '0.00'"))) << zero[2].toStdString();

    // ZEKPO posts the bill's discount as CO; KTV records the posting date first, an empty one
    // with OB Package, whose doctors' lines carry no disbursement type or date.
    e = entry(QStringLiteral("P"));
    e.site = QStringLiteral("ZEKPO");
    const QStringList zekpo = AllocationPosting(e).statements();
    EXPECT_EQ(zekpo.filter(QStringLiteral("'CO', '15.00'")).size(), 1);
    EXPECT_TRUE(zekpo.filter(QStringLiteral("'CD'")).isEmpty());
    e.site = QStringLiteral("KTV");
    const QStringList ktvAR = AllocationPosting(e).statements();
    EXPECT_EQ(ktvAR.front(), "Billing..sp_Velk_InsertARTransdate '700123', '03/16/2026'");
    e.arDisbursement = false;
    e.DocNum = QStringLiteral(" 700123 ");
    const QStringList ktvOB = AllocationPosting(e).statements();
    EXPECT_EQ(ktvOB.front(), "Billing..sp_Velk_InsertARTransdate '700123', ''");
    EXPECT_TRUE(ktvOB[1].endsWith(QLatin1String("' 5000', 'H001', '', 10, 2, 1.12, ''"))) << ktvOB[1].toStdString();

    // A doctor's row with Amount 0.00 sends nothing, even with a tax and a discount; VAT not
    // ticked sends a divisor of 0; a row without a code is skipped.
    e = entry(QStringLiteral("P"));
    e.withVAT = false;
    e.rows = {{1, "1001", "DR. X", "10.00", "5.00", "0.00", "560.00", "1.12"},
              {2, "1002", "DR. Y", "", "", "100.00", "100.00", ""},
              {3, "", "", "", "", "-1", "", ""}};
    e.NetAmount = QString();
    const QStringList rows = AllocationPosting(e).statements();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].contains(QLatin1String("'FP', '100.00'")) && rows[0].endsWith(QLatin1String("'AR', 0, 0, 0, '03/16/2026'")))
        << rows[0].toStdString();
}

TEST(AllocationPosting, ChecksBeforeAnythingIsSent)
{
    struct Case {
        const char* formType;
        const char* remittance;
        const char* doctorAmount;
        const char* net;
        const char* message; // empty: the save may go on
    };
    const QString over = AllocationPosting::kRemittanceMessage;
    const Case cases[] = {
        {"P", "1000.00", "600.00", "400.00", ""},          // equal passes
        {"P", "1000.00", "1000.01", "", "over"},           // the doctors' total, 0.01 more
        {"P", "1000.00", "100.00", "1000.01", "over"},     // the net amount alone
        {"P", "", "0.00", "", "nothing"},                   // no line would be posted
        {"A", "", "", "", "nothing"},
        {"P", "1000.00", "0.00", "0.00", ""},              // a zero net still posts its discount and tax
        {"P", "4300.00", "4300.00", "1520.00", "over"},    // each fits, both together do not
        {"A", "1800.00", "900.00", "900.00", ""},          // a correction up to what the receipt allocated
        {"A", "38859.25", "", "99999.00", "over"},         // ... and not beyond it
        {"A", "0.00", "900.00", "", "over"},
        {"P", "5000.00", "", "-300.00", "net"},            // an allocation never gives back
        {"P", "5000.00", "-1", "", "negative"},
        {"A", "5000.00", "-1", "", "negative"},
    };
    for (const Case& c : cases) {
        AllocationEntry e = entry(QLatin1String(c.formType));
        e.Remittance = QLatin1String(c.remittance);
        e.NetAmount = QLatin1String(c.net);
        e.rows = {{1, "", "", "", "", "-5", "", ""}, {2, "1001", "DR. TALO, ENA", "", "", QLatin1String(c.doctorAmount), "", ""}};
        const auto refusal = AllocationPosting(e).check();
        const QString expected = QLatin1String(c.message);
        if (expected.isEmpty()) {
            EXPECT_FALSE(refusal.has_value()) << c.formType << " " << c.doctorAmount << " " << c.net;
        } else if (expected == QLatin1String("nothing")) {
            ASSERT_TRUE(refusal.has_value()) << c.formType << " " << c.net;
            EXPECT_EQ(refusal->message, AllocationPosting::kNothingToSave);
            EXPECT_TRUE(refusal->netAmount);
        } else if (expected == QLatin1String("over")) {
            ASSERT_TRUE(refusal.has_value()) << c.doctorAmount << " " << c.net;
            EXPECT_EQ(refusal->message, over);
            EXPECT_EQ(refusal->title, "Information");
        } else if (expected == QLatin1String("net")) {
            ASSERT_TRUE(refusal.has_value()) << c.net;
            EXPECT_EQ(refusal->message, AllocationPosting::kNegativeNetMessage);
            EXPECT_TRUE(refusal->netAmount);
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->message, "You are not allowed to enter a negative amount for the exam.DR. TALO, ENA.");
            EXPECT_EQ(refusal->gridRow, 2);
        }
    }
}

// A demo admission with an open doctor's fee, its company and a receipt of that company.
struct Target {
    QString idnum, hospNum, account, doctor, receipt, companyId;
};

Target target(testsupport::DemoDatabase& db)
{
    db::Recordset rs = db.connection().open(QStringLiteral(
        "Select top 1 V.IDNum, V.HospNum, V.AccountNum, F.DoctorID, R.RefNum, R.CompanyID From Billing..tbVelkMaster V "
        "Join Billing..vwVelkDoctorFees F On F.IDNum = V.IDNum And F.Balance > 0 "
        "Join Billing..vwVelkReceiptRemainder R On R.AccountNum = V.AccountNum And R.Remainder > 1000 And isnull(R.Status, '') <> 'C' "
        "Order By R.RefNum, V.IDNum"));
    EXPECT_FALSE(rs.eof()) << "the demo has a receipt with a remainder and an account of its company that owes a doctor";
    if (rs.eof())
        return {};
    return {rs.field(0).text(), rs.field(1).text(), rs.field(2).text(), rs.field(3).text(), rs.field(4).text(), rs.field(5).text()};
}

// An allocation of the target's receipt to its admission, entered otherwise as entry() enters it.
AllocationEntry entryFor(const Target& t)
{
    AllocationEntry e = entry(QStringLiteral("P"));
    e.AdmissionNumber = t.idnum;
    e.HospNum = t.hospNum;
    e.AccountNum = t.account;
    e.CompanyID = t.companyId;
    e.DocNum = t.receipt;
    return e;
}

// The same to the admission's hospital bill alone, nothing entered yet.
AllocationEntry hospitalOnly(const Target& t)
{
    AllocationEntry e = entryFor(t);
    e.rows = {};
    e.Discount = e.WithholdingTax = QString();
    return e;
}

// What the admission owes of its hospital bill.
double hospitalBalance(testsupport::DemoDatabase& db, const QString& idnum)
{
    return db.scalar(QStringLiteral("Select isnull(sum(SignedAmount), 0) From Billing..vwVelkSignedLines "
                                    "Where IDNum = '%1' And DrCr In ('C', 'D')").arg(idnum)).toDouble();
}

TEST_F(PaymentsTest, ARefusedLineLeavesNothingOfTheSave)
{
    const Target t = target(db);
    AllocationEntry e = entryFor(t);
    e.site = QStringLiteral("KTV");
    e.rows = {{1, t.doctor, "DR.", "2.00", "1.00", "97.00", "100.00", ""}};
    const AllocationPosting posting(e);
    const int statements = int(posting.statements().size());
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    const int allocated = db.count(QStringLiteral("Billing..tbVelkAllocatedCharges"));
    const double before = remainder(t.receipt);
    for (int n = 1; n <= statements; ++n) {
        conn->sent = 0;
        conn->failAt = n;
        QString error;
        EXPECT_FALSE(posting.post(*conn, &error)) << n;
        EXPECT_EQ(error, QStringLiteral("The statement failed on purpose (statement %1).").arg(n));
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines) << n;
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), allocated) << n;
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVELKARTransdate")), 0) << n;
    }
    conn->failAt = 0;
    QString error;
    ASSERT_TRUE(posting.post(*conn, &error)) << error.toStdString();
    // FP, 66, FD, CP, CD, WT reach the ledger; their six counter-entries stay in the allocation table.
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines + 6);
    EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkAllocatedCharges")), allocated + 12);
    EXPECT_DOUBLE_EQ(remainder(t.receipt), before - 97 - 980);
    EXPECT_EQ(db.scalar(QStringLiteral("Select TransDate From Billing..tbVELKARTransdate Where RefNum = '%1'").arg(t.receipt))
                  .toDate()
                  .date(),
              QDate(2026, 3, 16));
}

} // namespace

namespace {

// What the window read when it opened no longer holds by the time Save is pressed: the save
// re-reads it in its transaction and refuses with the figure as it now stands.
TEST_F(PaymentsTest, TheSaveRereadsTheReceiptAndTheBalance)
{
    const Target t = target(db);
    AllocationEntry e = hospitalOnly(t);
    const double bill = hospitalBalance(db, t.idnum);
    const double left = remainder(t.receipt);
    const int lines = db.count(QStringLiteral("Billing..tbVelkTransactions"));
    auto refusal = [&](const QString& net) {
        e.NetAmount = net;
        QString error;
        bool refused = false;
        EXPECT_FALSE(AllocationPosting(e).post(*conn, &error, &refused));
        EXPECT_TRUE(refused) << error.toStdString();
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
        return error;
    };
    auto amount = [](double v) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(v, 'f', 2); };

    EXPECT_EQ(refusal(QString::number(left + 1, 'f', 2)),
              QStringLiteral("Receipt %1 now has %2 left to allocate; this allocation takes %3. Nothing was saved.")
                  .arg(t.receipt, amount(left), amount(left + 1)));
    if (bill + 1 <= left) {
        EXPECT_EQ(refusal(QString::number(bill + 1, 'f', 2)),
                  QStringLiteral("The hospital balance of %1 is now %2; this allocation takes %3 from it. Nothing was saved.")
                      .arg(t.idnum, amount(bill), amount(bill + 1)));
    }
    // The cancel mark as the server reads it: the window refuses with its own message wherever the
    // server's allocation refuses the receipt as cancelled, and nowhere else.
    for (const auto& m : testsupport::kCancelMarks) {
        SCOPED_TRACE(m.status);
        db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster set Status = %1 Where RefNum = '%2'")
                                    .arg(db::quoted(QString::fromLatin1(m.status)), t.receipt));
        const QString said = refusal(QString::number(left + 1, 'f', 2));
        EXPECT_EQ(said == QStringLiteral("Receipt %1 was cancelled. Nothing was saved.").arg(t.receipt), m.cancelled) << said.toStdString();
        if (!m.cancelled)
            continue;
        try {
            db.connection().execute(allocationLineText(t.idnum, QStringLiteral("FP"), t.doctor, QStringLiteral("1"), t.receipt));
            ADD_FAILURE() << "the server took a cancelled receipt's allocation";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("was cancelled"))) << e.description().toStdString();
        }
        EXPECT_EQ(db.count(QStringLiteral("Billing..tbVelkTransactions")), lines);
    }
    e.DocNum = QStringLiteral("NO-SUCH");
    EXPECT_EQ(refusal(QStringLiteral("1.00")), QStringLiteral("Receipt NO-SUCH is not on file. Nothing was saved."));
}

} // namespace

namespace {

// A receipt's bounds fall at the same centavo for the window and the server: an allocation takes
// all that is left of the receipt and no more, a correction gives back all the receipt paid the
// company on the admission and no more. Each case is asked of the allocation's save and of the
// server's allocation line, so that the clerk hears the window's message wherever the server
// would refuse, and the window refuses nothing the server would take.
TEST_F(PaymentsTest, TheWindowAndTheServerBoundAReceiptAtTheSameCentavo)
{
    const struct {
        const char* what;
        int centavos; // beyond what the receipt holds; below 0, within it
        bool refused;
    } cases[] = {
        {"a centavo within", -1, false},
        {"all it holds", 0, false},
        {"a centavo beyond", 1, true},
        {"a thousand beyond", 100000, true},
    };
    const Target t = target(db);
    AllocationEntry e = hospitalOnly(t);
    // The receipt holds 5.00 more than it has allocated, well within what the admission owes: only
    // the receipt's own bound can refuse.
    ASSERT_GE(hospitalBalance(db, t.idnum), 5.01);
    db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster Set Amount = Amount - %1 Where RefNum = '%2'")
                                .arg(db::numberText(remainder(t.receipt) - 5), t.receipt));
    ASSERT_DOUBLE_EQ(remainder(t.receipt), 5);
    const auto text = [](double v) { return QString::number(v, 'f', 2); };
    // The server's refusal, if any, of one company line; whatever it takes is taken back.
    const auto server = [&](double amount) {
        QString refusal;
        db.connection().beginTrans();
        try {
            db.connection().execute(allocationLineText(t.idnum, QStringLiteral("CP"), t.companyId, text(amount), t.receipt));
        } catch (const db::Error& error) {
            refusal = error.description();
        }
        if (db.connection().inTransaction())
            db.connection().rollbackTrans();
        return refusal;
    };
    for (const bool correction : {false, true}) {
        if (correction) {
            // The receipt pays the company 5.00 on the admission: all a correction may give back.
            db.connection().execute(allocationLineText(t.idnum, QStringLiteral("CP"), t.companyId, QStringLiteral("5.00"), t.receipt));
            ASSERT_DOUBLE_EQ(remainder(t.receipt), 0);
        }
        e.FormType = correction ? QStringLiteral("A") : QStringLiteral("P");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(correction ? "correction, " : "allocation, ") + c.what);
            const double amount = 5 + c.centavos / 100.0;
            e.NetAmount = text(amount);
            const QString window = AllocationPosting(e).recheck(db.connection()).value_or(QString());
            const QString refused = server(correction ? -amount : amount);
            EXPECT_EQ(!window.isEmpty(), c.refused) << window.toStdString();
            EXPECT_EQ(!refused.isEmpty(), c.refused) << refused.toStdString();
            if (c.refused && c.centavos == 1) { // refused by the receipt, not by anything else
                EXPECT_TRUE(window.contains(correction ? QLatin1String("would give back more") : QLatin1String("left to allocate")))
                    << window.toStdString();
                EXPECT_TRUE(refused.contains(correction ? QLatin1String("would give back more") : QLatin1String("cannot be allocated")))
                    << refused.toStdString();
            }
        }
    }
}

} // namespace

namespace {

// A correction gives back to each payee no more than the receipt paid that payee on this
// admission, read in the save's transaction: the receipt's whole allocation may hold more, paid
// to another doctor, company or admission. A receipt cancelled since may still be corrected.
TEST_F(PaymentsTest, ACorrectionIsBoundedByWhatTheReceiptPaidEachPayee)
{
    const PaidReceipt r = paidReceipt(db);
    ASSERT_FALSE(r.idnum.isEmpty());
    struct Case {
        const char* what;
        QString idnum, company, net;
        std::vector<std::pair<QString, QString>> doctors; // code, amount
        bool cancelled;
        QString refusal; // empty: the save may go on
    };
    const QString tail = QStringLiteral(" would give back more than that. Nothing was saved.");
    const auto paid = [&](const QString& whom, const char* amount, const QString& idnum, const char* given) {
        return QStringLiteral("Receipt %1 paid %2 %3 on %4; a correction of %5").arg(r.receipt, whom, QLatin1String(amount), idnum,
                                                                                     QLatin1String(given)) +
               tail;
    };
    const QString d1 = QStringLiteral("doctor ") + r.doctor, d2 = QStringLiteral("doctor ") + r.secondDoctor;
    const Case cases[] = {
        {"one doctor, more than he was paid", r.idnum, r.company, QString(), {{r.doctor, "500.00"}}, false,
         paid(d1, "300.00", r.idnum, "500.00")},
        {"one doctor in two rows", r.idnum, r.company, QString(), {{r.doctor, "200.00"}, {r.doctor, "150.00"}}, false,
         paid(d1, "300.00", r.idnum, "350.00")},
        {"each doctor what he was paid", r.idnum, r.company, QString(), {{r.doctor, "300.00"}, {r.secondDoctor, "200.00"}}, false,
         QString()},
        {"the second doctor beyond his own", r.idnum, r.company, QString(), {{r.doctor, "100.00"}, {r.secondDoctor, "250.00"}},
         false, paid(d2, "200.00", r.idnum, "250.00")},
        {"the company, more than on this admission", r.idnum, r.company, QStringLiteral("450.00"), {}, false,
         paid(QStringLiteral("company P0001"), "400.00", r.idnum, "450.00")},
        {"a company code the receipt did not pay", r.idnum, QStringLiteral("P0002"), QStringLiteral("100.00"), {}, false,
         paid(QStringLiteral("company P0002"), "0.00", r.idnum, "100.00")},
        {"the other admission's own share", r.other, r.company, QStringLiteral("150.00"), {}, false,
         paid(QStringLiteral("company P0001"), "100.00", r.other, "150.00")},
        {"a cancelled receipt's allocation taken back", r.idnum, r.company, QStringLiteral("400.00"), {{r.doctor, "300.00"}}, true,
         QString()},
        {"nor more than it paid", r.idnum, r.company, QStringLiteral("400.01"), {}, true,
         paid(QStringLiteral("company P0001"), "400.00", r.idnum, "400.01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster Set Status = '%1' Where RefNum = '%2'")
                                    .arg(c.cancelled ? QStringLiteral("C") : QString(), r.receipt));
        AllocationEntry e = entry(QStringLiteral("A"));
        e.AdmissionNumber = c.idnum;
        e.CompanyID = c.company;
        e.DocNum = r.receipt;
        e.NetAmount = c.net;
        e.Discount = e.WithholdingTax = QString();
        e.rows.clear();
        int row = 1;
        for (const auto& [code, amount] : c.doctors)
            e.rows.push_back({row++, code, "DR.", "", "", amount, amount, ""});
        const std::optional<QString> refusal = AllocationPosting(e).recheck(db.connection());
        EXPECT_EQ(refusal.value_or(QString()), c.refusal);
    }
    // Each kind is bounded on its own: a discount or withholding is given back only as far as the
    // receipt took it, whatever it paid.
    db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster Set Status = '' Where RefNum = '%1'").arg(r.receipt));
    db.connection().execute(allocationLineText(r.idnum, QStringLiteral("FP"), r.doctor, QStringLiteral("0"), r.receipt)
                                .replace(QLatin1String("'FP', '0'"), QLatin1String("'66', '30'")));
    struct Kind {
        const char* what;
        QString net, discount, withholding, wtax, rowDiscount;
        QString refusal;
    };
    const auto took = [&](const char* amount, const QString& what, const char* given) {
        return QStringLiteral("Receipt %1 took %2 of %3 on %4; a correction of %5").arg(r.receipt, QLatin1String(amount), what, r.idnum,
                                                                                       QLatin1String(given)) +
               tail;
    };
    const Kind kinds[] = {
        {"a withholding the receipt never took", QStringLiteral("100.00"), QString(), QStringLiteral("10.00"), QString(), QString(),
         took("0.00", QStringLiteral("withholding"), "10.00")},
        {"a discount the receipt never took", QStringLiteral("100.00"), QStringLiteral("5.00"), QString(), QString(), QString(),
         took("0.00", QStringLiteral("discount"), "5.00")},
        {"a doctor's discount never given", QString(), QString(), QString(), QString(), QStringLiteral("1.00"),
         took("0.00", QStringLiteral("doctor ") + r.doctor + QStringLiteral("'s discount"), "1.00")},
        {"the doctor's withholding beyond what was withheld", QString(), QString(), QString(), QStringLiteral("30.01"), QString(),
         took("30.00", QStringLiteral("doctor ") + r.doctor + QStringLiteral("'s withholding"), "30.01")},
        {"the doctor's withholding as withheld", QString(), QString(), QString(), QStringLiteral("30.00"), QString(), QString()},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        AllocationEntry e = entry(QStringLiteral("A"));
        e.AdmissionNumber = r.idnum;
        e.CompanyID = r.company;
        e.DocNum = r.receipt;
        e.NetAmount = k.net;
        e.Discount = k.discount;
        e.WithholdingTax = k.withholding;
        e.rows.clear();
        if (k.net.isEmpty())
            e.rows.push_back({1, r.doctor, "DR.", k.wtax, k.rowDiscount, "100.00", "100.00", ""});
        EXPECT_EQ(AllocationPosting(e).recheck(db.connection()).value_or(QString()), k.refusal);
    }

    // An allocation from the cancelled receipt is still refused.
    db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = '%1'").arg(r.receipt));
    AllocationEntry e = entry(QStringLiteral("P"));
    e.AdmissionNumber = r.idnum;
    e.DocNum = r.receipt;
    EXPECT_EQ(AllocationPosting(e).recheck(db.connection()).value_or(QString()),
              QStringLiteral("Receipt %1 was cancelled. Nothing was saved.").arg(r.receipt));
}


// A receipt cancelled after it paid a doctor: the correction that gives the doctor's payment
// back posts with a net amount of nothing, whose company line of 0 takes nothing from the
// receipt and must not stop the give-back (it once did: "receipt ... was cancelled").
TEST_F(PaymentsTest, ACancelledReceiptsDoctorPaymentIsGivenBackWithANetAmountOfNothing)
{
    const PaidReceipt r = paidReceipt(db);
    ASSERT_FALSE(r.idnum.isEmpty());
    db.connection().execute(QStringLiteral("Update Billing..tbCashORMaster Set Status = 'C' Where RefNum = '%1'").arg(r.receipt));
    AllocationEntry e = entry(QStringLiteral("A"));
    e.AdmissionNumber = r.idnum;
    e.HospNum = r.hospNum;
    e.DocNum = r.receipt;
    e.CompanyID = r.company;
    e.NetAmount = QStringLiteral("0");
    e.Discount = e.WithholdingTax = QString();
    e.Remittance = QStringLiteral("1000.00");
    e.rows = {{1, r.doctor, "DR.", "", "", "300.00", "300.00", ""}};
    const AllocationPosting posting(e);
    ASSERT_FALSE(posting.check().has_value());
    QString error;
    ASSERT_TRUE(posting.post(db.connection(), &error)) << error.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("Select sum(Amount) From Billing..tbVelkTransactions Where RefNum = '%1' And IDNum = '%2' "
                                       "And RevenueID = 'FP' And ItemID = '%3'").arg(r.receipt, r.idnum, r.doctor))
                  .toCurrency(),
              db::Currency());
}

} // namespace
