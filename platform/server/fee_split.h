#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace server {

class ProcContext;

// How an admission's doctors' fees are split among its accounts. Each doctor's fee balance
// (every doctors' line of that doctor with its sign) belongs to the primary account, except
// the amounts that Billing..tbVelkProfFeeAccount hands to other accounts of the split.
struct DoctorFeeLine {
    QString doctorID, description, revenueID;
    std::int64_t amount = 0; // ten-thousandths
};

// The primary account of an admission or visit: the stored split's, else its own account.
QString splitPrimaryAccount(ProcContext& ctx, const QString& idnum);

// The fee lines an account carries, one per doctor in the order of the doctors' first lines:
// the remainders for the primary account (doctors with nothing left are left out), the
// assigned amounts for any other.
std::vector<DoctorFeeLine> feeLinesOnAccount(ProcContext& ctx, const QString& idnum, const QString& account);

// What of one doctor's fee balance is not yet handed to another account.
std::int64_t unassignedFee(ProcContext& ctx, const QString& idnum, const QString& doctorID);

} // namespace server
