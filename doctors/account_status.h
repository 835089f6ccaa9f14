#pragma once
#include "platform/db/currency.h"
#include <QString>

namespace doctors {

// The account status of one admission or out-patient visit, worked out from its charge lines
// with the doctor-related entries: debits and credits with and without the doctors' fees, the
// balance in three views, payments, deposits, the Medicare amount and the doctors' fees. The
// commission run keeps an admission whose BalanceWithMedicalFees is not above zero.
//
// One object may compute many admissions in turn; each call starts from zero, and the
// properties take the figures only after the last line, so a call that fails or reads no line
// leaves every property as the last good call left it. Amounts are exact: every rounding the
// figures go through is to whole centavos, half away from zero.
class clsAccountStatus {
public:
    // Makes sure the shared search recordset exists with its client-side cursor; the end of
    // the object releases that recordset, and its next user makes a new one.
    clsAccountStatus();
    ~clsAccountStatus();
    clsAccountStatus(const clsAccountStatus&) = delete;
    clsAccountStatus& operator=(const clsAccountStatus&) = delete;

    // Reads the lines of the admission (with its linked visit, when it has one) or of the
    // visit, and sets the figures below. False, with nothing changed, when no line came back.
    // A line whose amount is not a number ends the call with the server's type error. The
    // shared search recordset must be closed on entry; it is closed again on every path.
    bool ComputeDebitCreditAndBalance(const QString& AdmissionNumber);
    // Kept for the callers of the office's interface: it does nothing and says no.
    bool EstablishedConnection(const QString& ServerName, const QString& Databasename);

    // Stored values only: nothing in the computation sets them.
    db::Currency ReceivableLateAdjustment, ReceivableLateCharges, ReceivableProfFee, ReceivableHospitalBill;
    QString IDNum;

    db::Currency BalanceWithoutMedicalFeesAndMedicare;
    db::Currency DebitWithoutMedicalFeesAndMedicare;
    db::Currency CreditWithoutMedicalFeesAndMedicare;
    db::Currency Medicare;
    db::Currency CreditWithoutPaymentAndDeposit;
    db::Currency TotalCreditMemoAndDeposit;
    db::Currency DebitWithoutPaymentAndDeposit;
    db::Currency Deposit;
    db::Currency Payment;
    db::Currency BalanceWithoutMedicalFees;
    db::Currency MedicalFeeTotal;
    db::Currency MedicalFeeCredit;
    db::Currency MedicalFeeDebit;
    db::Currency BalanceWithMedicalFees;
    db::Currency DebitWithoutMedicalFees;
    db::Currency DebitWithMedicalFees;
    db::Currency CreditWithoutMedicalFees;
    db::Currency CreditWithMedicalFees;
};

} // namespace doctors
