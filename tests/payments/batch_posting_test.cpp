// The batch allocation's arithmetic, checks and statements, without a window or a database.
#include "payments/batch_posting.h"
#include <QStringList>
#include <gtest/gtest.h>

using payments::cellAmount;
using payments::applyRates;
using payments::BatchEntry;
using payments::BatchPosting;
using payments::BatchRow;
using payments::formatted;

namespace batchpostingtest {

// Checks a batch allocation's rate arithmetic, its refusals and the statements it would send, all
// from amounts written as plain text. The helpers turn those texts into rows, and the rows into an
// entry with its payment totals already summed. BatchPosting then gives either the first refusal
// or the ordered list of statements. No statement is run here and the tests share no state, so
// they can run in any order.
db::Currency money(const char* text) { return cellAmount(QLatin1String(text)); }

TEST(BatchRates, ApplyRoundsEachAmountHalfToEven)
{
    struct Case {
        const char *bill, *discount, *tax;
        bool net;
        const char *wantDiscount, *wantTax, *wantPayment;
    };
    const Case cases[] = {
        {"1000", "10", "2", true, "100.00", "18.00", "882.00"},
        {"1000", "10", "2", false, "100.00", "20.00", "880.00"},
        {"10000", "10", "10", true, "1,000.00", "900.00", "8,100.00"},   // the doctors' split
        {"10000", "10", "10", false, "1,000.00", "1,000.00", "8,000.00"},
        {"1000.25", "50", "0", false, "500.12", "0.00", "500.13"},       // 500.125: to the even cent
        {"1000.75", "50", "0", false, "500.38", "0.00", "500.37"},       // 500.375: to the even cent
        {"1234.56", "0", "0", true, "0.00", "0.00", "1,234.56"},
        {"10.50", "0", "5", false, "0.00", "0.52", "9.98"},                // 0.525: withheld to the even cent
        {"1000", "abc", "2x", false, "0.00", "0.00", "1,000.00"},          // rates typed with letters read 0
    };
    for (const Case& c : cases) {
        const auto r = applyRates(money(c.bill), money(c.discount), money(c.tax), c.net);
        EXPECT_EQ(formatted(r.discount), c.wantDiscount) << c.bill << " " << c.discount;
        EXPECT_EQ(formatted(r.tax), c.wantTax) << c.bill << " " << c.tax;
        EXPECT_EQ(formatted(r.payment), c.wantPayment) << c.bill;
    }
    // rateText drops the per cent sign and turns a text without a number into 0.
    EXPECT_EQ(payments::rateText(QStringLiteral("12.5%")), "12.5");
    EXPECT_EQ(payments::rateText(QStringLiteral("abc")), "0");
}

// The amounts run bill, fees, payment, discount, tax, then the same last three for the doctors'
// fees, which stay zero when a case leaves them out.
BatchRow row(const char* idnum, const char* bill, const char* fees, const char* payment, const char* discount, const char* tax,
             const char* feePayment = "0", const char* feeDiscount = "0", const char* feeTax = "0")
{
    return BatchRow{QLatin1String(idnum), QStringLiteral("DELMORE, ANA"), money(bill), money(fees), money(payment),
                    money(discount), money(tax), money(feePayment), money(feeDiscount), money(feeTax)};
}

// The default remainder of 100,000 lies far above the payments used here, so the receipt's limit
// matters only in cases that pass their own.
BatchEntry entry(std::vector<BatchRow> rows, const char* unallocated = "100000")
{
    BatchEntry e;
    e.rows = std::move(rows);
    e.receipt = QStringLiteral("700123");
    // The blank after the account has to survive: the posting statements below expect 'H001 ' with
    // it.
    e.account = QStringLiteral("H001 ");
    e.companyId = QStringLiteral("C01");
    e.user = QStringLiteral("DEMO");
    e.patientType = QStringLiteral("A");
    // The entry carries its payment totals as figures of their own. Discounts and taxes stay out
    // of them, as they take nothing from the receipt.
    for (const BatchRow& r : e.rows) {
        e.paymentTotal += db::Currency::fromTenThousandths(r.payment.tenThousandths());
        e.feePaymentTotal += db::Currency::fromTenThousandths(r.feePayment.tenThousandths());
    }
    e.unallocated = money(unallocated);
    return e;
}

TEST(BatchChecks, FirstRefusalInOrder)
{
    // The hospital refusal has blanks around the hyphen after the patient number; the fee refusal
    // has none.
    const QString hospital = QStringLiteral("Total Deduction is greater than the Hospital Bill Charges for patient %1 - DELMORE, "
                                            "ANA. Can't Proceed with the saving process.");
    const QString fees = QStringLiteral("Total Prof. Deduction is greater than the Professional Fee for patient %1-DELMORE, ANA. "
                                        "Can't Proceed with the saving process.");
    const QString total = QStringLiteral("Total Payment is greater than the UnAllocated Amount. Please check your entries.");
    struct Case {
        const char* name;
        BatchEntry e;
        QString want; // empty: passes
    };
    // A sum equal to its limit passes: 900 + 80 + 20 meets the bill of 1,000, while 900.01 + 80 +
    // 20 is refused. In the three-row case the second row takes 6 from fees of 5, so the third
    // row's 11 against 10 is never reported.
    const Case cases[] = {
        {"equal to the bill and the fees", entry({row("1001", "1000", "500", "900", "80", "20", "400", "50", "50")}), QString()},
        {"one cent over the bill", entry({row("1001", "1000", "500", "900.01", "80", "20")}), hospital.arg("1001")},
        {"one cent over the fees", entry({row("1001", "1000", "500", "0", "0", "0", "400", "50", "50.01")}), fees.arg("1001")},
        {"the first failing row stops",
         entry({row("1001", "1000", "0", "1000", "0", "0"), row("1002", "10", "5", "0", "0", "0", "6"),
                row("1003", "10", "0", "11", "0", "0")}),
         fees.arg("1002")},
        {"a failing row stops before the total check",
         entry({row("1001", "1000", "0", "1000", "0", "1")}, "1"), hospital.arg("1001")},
        {"payments equal to the receipt's remainder, discounts aside",
         entry({row("1001", "1000", "500", "700", "300", "0", "300", "200")}, "1000"), QString()},
        {"payments a cent over the remainder", entry({row("1001", "1000", "500", "700", "0", "0", "300")}, "999.99"), total},
        {"a negative payment within the bill", entry({row("1001", "1000", "0", "-50", "0", "0")}), QString()},
    };
    for (const Case& c : cases) {
        // An entry that passes gives no value, which becomes the empty text the cases use for a
        // pass.
        const auto refusal = BatchPosting(c.e).check();
        EXPECT_EQ(refusal.value_or(QString()), c.want) << c.name;
    }
    BatchEntry none = entry({row("1001", "1000", "0", "10", "0", "0")});
    none.receipt.clear();
    EXPECT_EQ(BatchPosting(none).check().value_or(QString()), "No Receipt Number was entered!");
}

TEST(BatchStatements, OneSaveInOrder)
{
    // The third row pays nothing and the fourth is blank, so neither leaves a statement. The first
    // row's doctors' payment of 200 gets no line of its own either; the closing
    // BatchAllocationSaveProf covers the doctors.
    BatchEntry e = entry({row("1001", "1000", "250.5", "882", "100", "18", "200"), row("P500123", "300", "0", "300", "0", "0"),
                          row("1002", "50", "0", "0", "0", "0"), BatchRow{}});
    e.patientType = QStringLiteral("I");
    const QString line = QStringLiteral("Billing..sp_VELK_SaveAllocatedCharges ");
    // Each amount other than zero gives a line for the patient and then an 'AI' line without a
    // patient number. The receivable update follows the payment pair, before discount and tax. The
    // type comes from the number, so P500123 posts as 'O' although the entry says 'I', which
    // appears only in the last statement. ' 1250.5' is bill plus fees, 1000 + 250.5, behind a
    // blank.
    const QStringList want = {
        line + "'I', '1001', '', 'CP', '882', 'DEMO', 'C', 'HM801', 'H', 'P', 'AR', 'C01', '700123', ' 1250.5', 'H001 ', '', 0, 0, 0, ''",
        line + "'I', '', '', 'AI', '882', 'DEMO', 'C', 'HM801', 'H', 'P', 'AR', 'C01', '700123', ' 1250.5', 'H001 ', '', 0, 0, 0, ''",
        "Billing..spVelk_UpdateReceivableInfo '1001', NULL ,'DEMO'",
        line + "'I', '1001', '', 'CD', '100', 'DEMO', 'C', '', 'H', 'P', 'AR', '', '700123', ' 1250.5', 'H001 ', '', 0, 0, 0, ''",
        line + "'I', '', '', 'AI', '100', 'DEMO', 'C', '', 'H', 'P', 'AR', '', '700123', ' 1250.5', 'H001 ', '', 0, 0, 0, ''",
        line + "'I', '1001', '', 'WT', '18', 'DEMO', 'C', '', 'H', 'P', 'AR', '', '700123', ' 1250.5', 'H001 ', '', 0, 0, 0, ''",
        line + "'I', '', '', 'AI', '18', 'DEMO', 'C', '', 'H', 'P', 'AR', '', '700123', ' 1250.5', 'H001 ', '', 0, 0, 0, ''",
        line + "'O', 'P500123', '', 'CP', '300', 'DEMO', 'C', 'HM801', 'H', 'P', 'AR', 'C01', '700123', ' 300', 'H001 ', '', 0, 0, 0, ''",
        line + "'O', '', '', 'AI', '300', 'DEMO', 'C', 'HM801', 'H', 'P', 'AR', 'C01', '700123', ' 300', 'H001 ', '', 0, 0, 0, ''",
        "Billing..spVelk_UpdateReceivableInfo 'P500123', NULL ,'DEMO'",
        "Billing..BatchAllocationSaveProf 'DEMO', '700123', 'I'",
    };
    EXPECT_EQ(BatchPosting(e).statements(), want);
}

TEST(BatchStatements, ReadAndStoreTexts)
{
    // These statements trim the blanks around what was typed, and an apostrophe inside a value is
    // doubled so that it stays within its SQL literal.
    EXPECT_EQ(payments::checkInvoiceStatement(QStringLiteral(" 00000012 ")), "Billing..VELK_CheckInvoiceNumber '00000012'");
    EXPECT_EQ(payments::dumpBatchStatement(QStringLiteral("00000012 "), QStringLiteral(" H001 "), QStringLiteral("DEMO")),
              "Billing..VELK_DumpBatchInvoicePayment '00000012', 'H001', 'DEMO'");
    EXPECT_EQ(payments::batchPatientListStatement(QStringLiteral("DEMO"), QStringLiteral("O")),
              "BILLING..VELK_LoadBatchPatientListDetails 'DEMO', 'O'");
    EXPECT_EQ(payments::receiptInfoStatement(QStringLiteral(" 7'01 ")), "Billing..VELK_LoadCPReceiptInfo '7''01'");
    EXPECT_EQ(payments::batchDoctorStatement(QStringLiteral("DEMO"), QStringLiteral("1001")),
              "Billing..VELK_LoadBatchDoctor 'DEMO', '1001'");
    // The amounts go out as bare numbers without separators or padding zeros, and the net flag as
    // 1.
    payments::DoctorSplit s{QStringLiteral("D001"), money("8100"), money("1000"), money("900.5"), money("10"), money("10"), true};
    EXPECT_EQ(payments::batchUpdateProfStatement(QStringLiteral("DEMO"), QStringLiteral("1001 "), s),
              "Billing..VELK_BatchUpdateProfDeduction 'DEMO', '1001', 'D001', 8100, 1000, 900.5, 10, 10, 1");
}

} // namespace batchpostingtest
