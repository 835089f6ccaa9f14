#pragma once
#include "statements/statement_options.h"
#include <QString>
#include <array>
#include <optional>

namespace db {
class Connection;
}

// The shares of a split admission's companies on a statement printed for one of them: the
// chosen company's own share is 0, every other company's is its amount, so that the report
// shows what the others carry. Plain data and statements, checked without the window.
namespace statements {

// Primary share, then shares 1 to 5.
using CompanyShares = std::array<db::Currency, 6>;

// The stored split as the ZEKPO rule reads it: each slot's hospital-bill and doctors'-fee parts.
struct StoredSplit {
    db::Currency HospBillPrimary, ProfFeePrimary;
    db::Currency HospBill[5], ProfFee[5];
};

// The amount in an amount text; empty or not a number counts as 0.
db::Currency amountOf(const QString& text);

// The shares by the rule of every site but ZEKPO: a company whose name equals the selected
// name (the combo's text, trimmed) gets 0. With `hmoChargeTotal` not 0 the primary share is 0.
CompanyShares sharesOf(const SplitCompanies& c, const QString& comboText, db::Currency hmoChargeTotal = {});

// The ZEKPO rule (option 10): the selected company's doctors'-fee part decides whether every
// share comes from the opener's amounts or from the stored hospital-bill parts. Without a
// stored split every share is 0. `selectedAmount` receives the selected company's own amount,
// or 0 when no company matches the combo's text (never an earlier print's figure).
CompanyShares zekpoSharesOf(const SplitCompanies& c, const QString& comboText, db::Currency hmoChargeTotal,
                            const std::optional<StoredSplit>& split, db::Currency& selectedAmount);

class CompanyShareReads {
public:
    static QString hmoChargeTotalStatement(const QString& idnum);
    static QString multipleCompaniesStatement(const QString& idnum);
    // What the HMOs take of the admission's charges, 0 when the shares total 0 or less.
    static db::Currency hmoChargeTotal(db::Connection& c, const QString& idnum);
    static std::optional<StoredSplit> storedSplit(db::Connection& c, const QString& idnum);
};

} // namespace statements
