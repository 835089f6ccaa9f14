#pragma once
// What each company of a split account has paid of an admission, and the bound it sets on the
// company's share. The partition window and the server's split procedures read the same
// allocation lines (Billing..vwVelkCompanyAllocationLines) and fold them here, and ask the same
// question of a share, so that the window refuses a partition exactly where the server would.
#include "platform/db/currency.h"
#include <QHash>
#include <QString>
#include <optional>

namespace db {

class Recordset;

// What one account paid, per side, and of the fees per doctor where the lines name the doctor.
struct CompanyPaid {
    Currency hospital, fees;
    QHash<QString, Currency> doctors; // by ItemID, trimmed
};

// Allocation lines folded per account (trimmed). The columns are read by name: AccountNum, DrCr
// and SignedAmount; ItemID, where the lines carry it, names a fee line's doctor. A payment takes
// away from the balance, so what was paid is the line with its sign turned: a correction that
// gave money back counts down. A doctors' fee line ('P') counts to the fees, any other to the
// hospital bill; an amount of NULL counts nothing.
QHash<QString, CompanyPaid> paidByCompany(const Recordset& lines);

// A company's share of a side may not be less than what the company has paid of that side: it
// would stand in credit on an account it still owes on, and the primary would be billed the
// difference. The first side that falls short, the hospital bill's before the doctors' fees'.
struct ShareShort {
    const char* side; // "hospital bill" or "doctors' fees"
    Currency share, paid;
};
std::optional<ShareShort> shareBelowPaid(Currency hospitalShare, Currency feesShare, const CompanyPaid& paid);

} // namespace db
