#pragma once
#include "platform/db/value.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db { class Connection; }

// The save of a bill breakdown: the questions, the secondary-account check, then the clearing
// of the admission's stored shares, one share per charge and fee row, the split between the
// primary and the secondary account and the doctors' fees handed to the secondary account,
// all in one transaction, so that a refused statement leaves the stored shares and split as
// they were.
namespace statements {

struct BreakdownVariant;

// One charge or fee row as the grid holds it (cell texts, untouched).
struct BreakdownShareRow {
    QString revenueID, itemID, description, amount, phic, hmo, excess, discount, drcr, lgrp, payment, medicareType, hmo2;
};

// The split stored for the admission, as the window read it when it opened.
struct BreakdownStoredSplit {
    db::Currency primaryAmount{}, account1Amount{}, hospitalBillPrimary{}, hospBill1{}, profFeePrimary{}, profFee1{};
    QString account1;
};

// What the window holds when the user saves.
struct BreakdownEntries {
    bool boxTicked = false, boxEnabled = true;
    QString primaryAccount, secondaryAccount; // the boxes' texts, untrimmed
    QString hmoAmount, excess, primaryHB, secondaryHB, primaryPF, secondaryPF;
    QString primaryInCost, secondaryInCost;
    std::vector<BreakdownShareRow> hospital, fees; // every data row of the two grids
};

class BreakdownSave {
public:
    BreakdownSave(const BreakdownVariant& variant, const QString& idNum, const QString& user);

    BreakdownStoredSplit stored;
    bool hasStoredSplit = false;
    bool directPartition = false;

    enum class Outcome { Saved, Stopped, Failed };

    // The whole save with its questions: `tickBox` ticks "Multiple Company" (its click
    // behaviour) after a Yes, `entries` reads the window as it then stands.
    Outcome save(db::Connection& connection, const std::function<void()>& tickBox,
                 const std::function<BreakdownEntries()>& entries);

    // Whether the secondary account or any stored amount differs from the stored split.
    bool splitChanged(const BreakdownEntries& e) const;
    // The statements of one save, in order; `withSplit` adds the split and the fee accounts.
    QStringList statements(const BreakdownEntries& e, bool withSplit) const;
    // The first fee row whose share is not a number, as the message that names it; "" when
    // every share reads.
    static QString unreadableShare(const BreakdownEntries& e);

    // The reads of the stored split when the window opens.
    static QString storedSplitQuery(const BreakdownVariant& variant, const QString& idNum);

private:
    QString shareStatement(const BreakdownShareRow& r, const BreakdownEntries& e, bool hospital) const;
    QString splitStatement(const BreakdownEntries& e) const;

    const BreakdownVariant& m_variant;
    QString m_idNum, m_user;
};

// What a cell or box holds, read as an amount: 0 for a text that is not one.
db::Currency cellAmount(const QString& text);
// An amount as the grid shows a written one: "0.00", the minus sign kept.
QString lineAmount(db::Currency c);
// An amount in the grouped form of the workstation ("1,500.00").
QString groupedAmount(db::Currency c);
// The plain form: no grouping, only the decimals it needs ("1500", "12.5").
QString plainNumber(db::Currency c);

} // namespace statements
