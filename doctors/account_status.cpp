/*
 * Works out the debit, credit, fee and balance figures of one admission in a single pass over its
 * transaction lines. addLine sorts each line by side and revenue code into a local Totals, and
 * ComputeDebitCreditAndBalance derives the balances from it and fills the properties once the pass
 * is over. The recordset behind ModVELK is shared state: the constructor and each computation set
 * its cursor, and the destructor releases it for everyone.
 */
#include "doctors/account_status.h"
#include "dataaccess/search_procedures.h"
#include "dataaccess/shared_recordset.h"
#include "platform/db/value.h"

namespace doctors {

namespace {

using db::Currency;

// What a line's amount is worth where the office first formats it "####0.00": an empty
// amount counts as nothing, any other is rounded to centavos.
Currency formatted(const db::Value& amount)
{
    if (amount.isNull() || amount.isEmpty() || amount.text().trimmed().isEmpty())
        return {};
    return amount.toCurrency().roundedToCents();
}

// The amount's own value: a null or a text that is no number is the type error the figures
// cannot go on without.
Currency own(const db::Value& amount)
{
    return amount.toCurrency();
}

// The four ways a line adds to a total.
void addA(Currency& total, const db::Value& amount) { total = (total + formatted(amount)).roundedToCents(); }
// Rounds the running total and not the amount, so line order can matter where addD feeds the same
// total. With 0.004 through addD and then 0.004 here, 0.008 becomes 0.01; in the reverse order the
// total stays 0.004.
void addB(Currency& total, const db::Value& amount) { total = (total + own(amount)).roundedToCents(); }
void addC(Currency& total, const db::Value& amount) { total += formatted(amount); }
void addD(Currency& total, const db::Value& amount) { total += own(amount); }

struct Totals {
    Currency creditWith, creditWithout, debitWith, debitWithout;
    Currency feeDebit, feeCredit;
    Currency deposit, payment, debitWithoutPayment, creditWithoutPayment;
    Currency creditWithoutAll, debitWithoutAll;
    Currency medicareSum, mnSum, mpSum;
    // Set by an MN or MP line even when its amount is zero; SS and MF lines leave it alone. It
    // picks the balance formula.
    bool medicareLines = false;
};

// Expects side and code already trimmed and upper-cased, since the comparisons are exact. A side
// other than C, D or P adds nothing. A null amount counts as nothing for SS, MN, MP and MF, but is
// a type error for the other codes, because those also go through addB or addD.
void addLine(Totals& t, const QString& side, const QString& code, const db::Value& amount)
{
    if (side == QLatin1String("C")) {
        if (code == QLatin1String("PY") || code == QLatin1String("PP")) {
            addA(code == QLatin1String("PY") ? t.payment : t.deposit, amount);
            addA(t.creditWithoutAll, amount);
            addB(t.creditWith, amount);
            addB(t.creditWithout, amount);
        } else if (code == QLatin1String("SS")) {
            addA(t.medicareSum, amount);
        } else if (code == QLatin1String("MN")) {
            addA(t.mnSum, amount);
            t.medicareLines = true;
        } else {
            addA(t.creditWithoutPayment, amount);
            addA(t.creditWithoutAll, amount);
            addB(t.creditWith, amount);
            addB(t.creditWithout, amount);
        }
    } else if (side == QLatin1String("D")) {
        if (code == QLatin1String("MP")) {
            addA(t.mpSum, amount);
            t.medicareLines = true;
        } else {
            addB(t.debitWith, amount);
            addB(t.debitWithout, amount);
            addA(t.debitWithoutPayment, amount);
            addA(t.debitWithoutAll, amount);
        }
    } else if (side == QLatin1String("P")) {
        // Fee lines reach the "With" totals but not creditWithout or debitWithout, which is what
        // separates the two views. Any code here other than MD and MF counts as a fee credit.
        if (code == QLatin1String("MD")) {
            addD(t.debitWith, amount);
            addD(t.feeDebit, amount);
            addC(t.debitWithoutPayment, amount);
        } else if (code == QLatin1String("MF")) {
            addA(t.medicareSum, amount);
        } else {
            addD(t.creditWith, amount);
            addD(t.feeCredit, amount);
            addC(t.creditWithoutPayment, amount);
        }
    }
}

// A null becomes an empty string: as a side it drops the line, as a code it falls to the last
// branch of its side.
QString cleanText(const db::Value& v)
{
    return v.isNull() ? QString() : v.text().trimmed().toUpper();
}

} // namespace

clsAccountStatus::clsAccountStatus()
{
    ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient;
}

clsAccountStatus::~clsAccountStatus()
{
    ModVELK::releaseRsSearch();
}

bool clsAccountStatus::EstablishedConnection(const QString&, const QString&)
{
    return false;
}

bool clsAccountStatus::ComputeDebitCreditAndBalance(const QString& AdmissionNumber)
{
    // Set again although the constructor did so, because another object's destructor may have
    // released the recordset since.
    ModVELK::rsSearch().cursorLocation = dataaccess::kUseClient;
    dataaccess::SharedRecordset& rs = ModVELK::SearchProcedures().Transactions_Minimum_Data(AdmissionNumber);
    // Whatever happens to a line, the shared recordset is left closed for the next caller.
    struct Closer {
        dataaccess::SharedRecordset& rs;
        ~Closer()
        {
            if (rs.isOpen())
                rs.close();
        }
    } closer{rs};

    Totals t;
    db::Recordset& lines = rs.rows();
    const int count = lines.recordCount();
    if (count <= 0)
        return false;
    lines.moveFirst();
    for (int i = 0; i < count; ++i, lines.moveNext())
        addLine(t, cleanText(lines.field(QStringLiteral("DrCr"))), cleanText(lines.field(QStringLiteral("RevenueID"))),
                lines.field(QStringLiteral("Amount")));

    CreditWithMedicalFees = t.creditWith;
    CreditWithoutMedicalFees = t.creditWithout;
    DebitWithMedicalFees = t.debitWith;
    DebitWithoutMedicalFees = t.debitWithout;
    MedicalFeeDebit = t.feeDebit;
    MedicalFeeCredit = t.feeCredit;
    if (t.medicareLines) {
        // When the Medicare credits equal the PHIC debit exactly, only the Medicare sum is
        // deducted; this decides who is paid, so it stays as the office has it.
        const Currency x = t.medicareSum + t.mnSum;
        // Takes the larger of x and mpSum, except when they are equal. With medicareSum 700 and
        // mnSum 300, x is 1000: mpSum 800 deducts 1000, mpSum 1200 deducts 1200, and mpSum 1000
        // deducts 700.
        const Currency deduction = x > t.mpSum ? x : x < t.mpSum ? t.mpSum : t.medicareSum;
        BalanceWithMedicalFees = (t.debitWith - t.creditWith - deduction).roundedToCents();
        BalanceWithoutMedicalFees = (t.debitWithout - t.creditWithout - deduction).roundedToCents();
        BalanceWithoutMedicalFeesAndMedicare = (t.debitWithoutAll - t.creditWithoutAll - deduction).roundedToCents();
        // Zero when the Medicare credits exceed mpSum, else medicareSum: with 700 and 300 against
        // 800 the difference is 200 and the figure 0; against 1000 or 1200 it is 700.
        Medicare = (t.medicareSum - t.mpSum + t.mnSum).roundedToCents().isPositive() ? Currency() : t.medicareSum;
    } else {
        // Not rounded here, so fractions of a centavo that addD left in the "With" totals stay in
        // this balance. The third view below leaves medicareSum out altogether.
        BalanceWithMedicalFees = t.debitWith - t.creditWith - t.medicareSum;
        BalanceWithoutMedicalFees = t.debitWithout - t.creditWithout - t.medicareSum;
        BalanceWithoutMedicalFeesAndMedicare = t.debitWithoutAll - t.creditWithoutAll;
        Medicare = t.medicareSum;
    }
    MedicalFeeTotal = MedicalFeeDebit - MedicalFeeCredit;
    Deposit = t.deposit;
    Payment = t.payment;
    DebitWithoutPaymentAndDeposit = t.debitWithoutPayment;
    CreditWithoutPaymentAndDeposit = t.creditWithoutPayment;
    TotalCreditMemoAndDeposit = Currency();
    CreditWithoutMedicalFeesAndMedicare = t.creditWithoutAll;
    DebitWithoutMedicalFeesAndMedicare = t.debitWithoutAll;
    return true;
}

} // namespace doctors
