#pragma once
#include "platform/db/currency.h"
#include <QHash>
#include <QString>
#include <vector>

namespace server {

class ProcContext;

// How an admission's doctors' fees are split among its accounts. Each doctor's fee balance
// (every doctors' line of that doctor with its sign) belongs to the primary account, except
// the amounts that Billing..tbVelkProfFeeAccount hands to other accounts of the split.
struct DoctorFeeLine {
    QString doctorID, description, revenueID;
    db::Currency amount;
};

// Whether an admission or visit has a stored split (the partition's row), primary alone or not.
bool hasStoredSplit(ProcContext& ctx, const QString& idnum);

// The primary account of an admission or visit: the stored split's, else its own account.
QString splitPrimaryAccount(ProcContext& ctx, const QString& idnum);

// One account of a split admission with what it still holds of it, per side.
struct AccountShare {
    QString account;
    db::Currency hospital, fees;
};

// The accounts of a split admission or visit, the primary first, then the other companies in
// the order of their slots; empty when it is not split. Another company holds its stored share
// less its own allocation lines (Billing..vwVelkCompanySharesLeft), the primary the balance, per
// side, less what the others hold: a company's payment lowers that company's share alone.
std::vector<AccountShare> splitShares(ProcContext& ctx, const QString& idnum);

// What each account paid of an admission or visit through allocations (Billing..
// vwVelkCompanyAllocationLines), per side and per doctor: a payment counts up, a correction
// down. A company's stored share includes what it paid; what it still holds is the share less
// this.
struct AccountPaid {
    db::Currency hospital, fees;
    QHash<QString, db::Currency> doctors; // fees paid per doctor
};
QHash<QString, AccountPaid> paidByAccount(ProcContext& ctx, const QString& idnum);

// The fee lines an account carries, one per doctor in the order of the doctors' first lines:
// the remainders for the primary account (doctors with nothing left are left out), the
// assigned amounts for any other.
std::vector<DoctorFeeLine> feeLinesOnAccount(ProcContext& ctx, const QString& idnum, const QString& account);

// What one account of an admission or visit still holds of each doctor's fee, one line per
// doctor in the order of the doctors' first lines (doctors it holds nothing of are left out). On
// a split admission the primary holds what feeLinesOnAccount gives it, another company the fee
// handed to it less what it paid of that doctor, and an account outside the split nothing;
// without a split the account holds every doctor's balance. What a company may pay of a doctor.
std::vector<DoctorFeeLine> feesHeldByAccount(ProcContext& ctx, const QString& idnum, const QString& account);

// The same for one doctor, below zero when the account has paid more of it than it holds.
db::Currency doctorFeeHeld(ProcContext& ctx, const QString& idnum, const QString& account, const QString& doctor);

// A doctor's payment on a split admission pays no more of that doctor's fee than the paying
// account still holds of it (doctorFeeHeld): the other companies' shares of the fee are theirs.
// A refusal names the procedure, the account and both figures; an admission that is not split,
// and a payment of nothing or less (a correction), are not bounded here.
void refuseFeePaymentBeyondShare(ProcContext& ctx, const char* proc, const QString& idnum, const QString& account,
                                 const QString& doctor, db::Currency payment);

// What of one doctor's fee the primary account still holds: the doctor's balance less what the
// other accounts hold of it (handed to them, less what each of the split's companies paid of it).
db::Currency unassignedFee(ProcContext& ctx, const QString& idnum, const QString& doctorID);

} // namespace server
