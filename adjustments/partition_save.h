#pragma once
#include "platform/db/company_paid.h"
#include "platform/db/value.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace db { class Connection; }

// The save of an account's partition among its primary account and up to five companies: the
// stored split, one fee call per doctor's line of a partition, the admission's recompute and
// the receivable refresh. All of it in one transaction: a partition stored without its fee
// lines, or fee lines moved without the recompute, would leave the accounts disagreeing.
namespace adjustments {

struct PartitionFeeLine {
    QString code; // the doctor's code, trimmed
    db::Currency amount{};
};

// One account slot as the window holds it. Slot 3 is the primary account; 0, 1, 2, 4 and 5 are
// the partitions 1 to 5.
struct PartitionSlot {
    QString account; // as typed, untrimmed
    db::Currency total{}, hospital{}, fees{};
    std::vector<PartitionFeeLine> lines;
};

inline constexpr int kPrimarySlot = 3;
// The partitions in the order of their pages and of the save.
inline constexpr std::array<int, 5> kPartitionSlots{0, 1, 2, 4, 5};

struct PartitionData {
    QString idNum;
    std::array<PartitionSlot, 6> accounts; // by slot
    QString user;
    QString status;       // the receivable status to send; empty keeps the stored one
    bool zekpo = false;   // the site's fee call with the line's revenue code
};

// What an account paid of the admission through allocations, per side: a company's share
// includes it, so the partitions divide the balance together with what their companies paid.
using PartitionPaid = db::CompanyPaid;
using PaidByAccount = QHash<QString, PartitionPaid>; // by account, trimmed

class PartitionSave {
public:
    // "Select AccountNum, DrCr, SignedAmount From Billing..vwVelkCompanyAllocationLines Where IDNum = '<IDNum>'".
    static QString paidStatement(const QString& idNum);
    static PaidByAccount paidByAccount(db::Connection& connection, const QString& idNum);
    // What the accounts of the partitions (not the primary) paid, per side.
    static PartitionPaid paidByPartitions(const PartitionData& d, const PaidByAccount& paid);

    // "Billing..sp_VELK_MultipleCompany '<IDNum>', '<account 3>', '<account 0>', ..., <fee 5>".
    static QString multipleCompanyStatement(const PartitionData& d);
    // The fee call of one line of slot `slot`; `revenueCode` only at ZEKPO.
    static QString feeStatement(const PartitionData& d, int slot, const PartitionFeeLine& line, const QString& revenueCode);
    // "Select RevenueID from billing..tbbilldailybill where itemID ='<code>' and idnum ='<IDNum>'".
    static QString feeRevenueStatement(const QString& code, const QString& idNum);
    // "Billing..sp_Velk_RecomputeInpatient '<IDNum>'" or "...RecomputeOutpatient...".
    static QString recomputeStatement(const QString& idNum);

    // Sends every statement in one transaction; false (after a rollback) when any failed, with
    // the server's text in `error`. First, inside the transaction, the admission's balance on
    // each side and what the partitions' companies paid of it are read again: a split of a bill
    // that has moved since the window loaded it is refused (`refused`), naming the bill as it
    // now stands. (At ZEKPO the window splits the
    // bill before deductions, which the server's own check caps.)
    static bool save(db::Connection& connection, const PartitionData& d, QString* error = nullptr, bool* refused = nullptr);

    // The revenue code of a doctor's line on the admission: the first daily-bill row's, or ""
    // when there is none.
    static QString GetFeeRevenueID(db::Connection& connection, const QString& code, const QString& idNum);
};

// The number of an amount text as the partition reads it: its leading number (digits with at
// most one decimal point, blanks skipped, a comma ends it), 0 when the text starts otherwise.
db::Currency leadingAmount(const QString& text);

} // namespace adjustments
