/*
 * Turns the contents of a breakdown window into an ordered list of SQL statements and runs them in
 * one transaction. save() reads the window through a callback, asks its questions, checks the
 * entries and decides whether the split between the two accounts goes along; statements() then
 * builds the whole list before the first one is executed. The variant selects the procedures, the
 * arguments and the questions. The decision rests on stored and hasStoredSplit, which save() reads
 * but does not set, so the caller must fill them beforehand.
 */
#include "statements/breakdown_save.h"
#include "app/modar.h"
#include "app/modvelk_routines.h"
#include "ledger/transaction_entry.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include "statements/bill_breakdown.h"
#include "platform/db/transaction.h"
#include "app/database_error.h"
#include "platform/db/procedure_call.h"

namespace statements {

db::Currency cellAmount(const QString& text) { return ModAR::ToCurrency(text); }
QString lineAmount(db::Currency c) { return ledger::entry::amountText(c); }
QString groupedAmount(db::Currency c) { return ModVELK::FormatAmount(ledger::entry::amountText(c), 2); }
QString plainNumber(db::Currency c) { return db::Value(c).text().trimmed(); }

namespace {


// A share cell reads when it is empty or a number; anything else was typed by mistake.
bool readable(const QString& text) { return text.trimmed().isEmpty() || db::isNumeric(text); }

} // namespace

// The variant is kept by reference and must outlive this object; the admission number and the user
// are copied.
BreakdownSave::BreakdownSave(const BreakdownVariant& variant, const QString& idNum, const QString& user)
    : m_variant(variant), m_idNum(idNum), m_user(user)
{
}

QString BreakdownSave::storedSplitQuery(const BreakdownVariant& variant, const QString& idNum)
{
    // Partition and PerItem read one admission's stored split. PerItem leaves out the primary's
    // hospital and fee parts, so a caller cannot expect those two columns from it.
    switch (variant.kind) {
    case BreakdownKind::Partition:
        return QStringLiteral("select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, "
                              "isnull(Amount1,0) as Account1Amount, isnull(HospBillPrimary,0) as HospitalBillPrimary, "
                              "isnull(HospBill1,0) as HospBill1, isnull(ProfFeePrimary,0) as ProfFeePrimary, "
                              "isnull(ProfFee1,0) as ProfFee1 From Billing..tbVelkMultipleCompanyMaster Where IDNum = ") +
               db::quoted(idNum);
    case BreakdownKind::PerItem:
        return QStringLiteral("select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, "
                              "isnull(Amount1,0) as Account1Amount, isnull(HospBill1,0) as HospBill1, "
                              "isnull(ProfFee1,0) as ProfFee1 From Billing..tbVelkMultipleCompanyMaster Where IDNum = ") +
               db::quoted(idNum);
    case BreakdownKind::Ver2:
        break;
    }
    // Aggregates without a GROUP BY return exactly one row, even for an admission that has no
    // charges. In that case the columns are null, since isnull works on rows inside max and there
    // are none.
    return QStringLiteral("select max(isnull(SecondaryAccount,'')) as SecondaryAccount, max(isnull(PrimaryInCost,0)) as "
                          "PrimaryInCost, max(isnull(SecondaryInCost,0)) as SecondaryInCost from Billing..tbBillHMOCharges "
                          "Where IDNum = ") +
           db::quoted(idNum);
}

// Compares amounts as numbers, not as cell texts. If the secondary keeps its account and a total
// of 1,500 but its parts move from 1,000 and 500 to 900 and 600, the result is still true.
bool BreakdownSave::splitChanged(const BreakdownEntries& e) const
{
    // Every amount the split keeps: a new division of the hospital bill and the fees is a new
    // split even when the secondary account and its total stay.
    bool changed = e.secondaryAccount.trimmed() != stored.account1 || cellAmount(e.excess) != stored.account1Amount ||
                   cellAmount(e.secondaryHB) != stored.hospBill1 || cellAmount(e.secondaryPF) != stored.profFee1;
    // The primary's three amounts count only for variants that show them; for the others, a
    // difference there does not make the split new.
    if (m_variant.showsStoredPrimary)
        changed = changed || cellAmount(e.hmoAmount) != stored.primaryAmount || cellAmount(e.primaryHB) != stored.hospitalBillPrimary ||
                  cellAmount(e.primaryPF) != stored.profFeePrimary;
    return changed;
}

QString BreakdownSave::unreadableShare(const BreakdownEntries& e)
{
    // Rows without a revenue code are skipped because they are not sent as shares. When both cells
    // of a row are unreadable, the message quotes hmo.
    for (const BreakdownShareRow& r : e.fees)
        if (!r.revenueID.trimmed().isEmpty() && (!readable(r.hmo) || !readable(r.hmo2)))
            return QStringLiteral("The share of %1 is not an amount: \"%2\".")
                .arg(r.description.trimmed(), readable(r.hmo) ? r.hmo2 : r.hmo);
    return QString();
}

// Builds one procedure call with positional arguments, so their order and number must stay as they
// are. Twelve are common to both kinds of row. A hospital row adds a thirteenth, and Ver2
// continues to eighteen.
QString BreakdownSave::shareStatement(const BreakdownShareRow& r, const BreakdownEntries& e, bool hospital) const
{
    const bool perItem = m_variant.kind == BreakdownKind::PerItem;
    const bool ver2 = m_variant.kind == BreakdownKind::Ver2;
    // Amounts travel as quoted two-decimal text; a blank cell is sent as '0.00'.
    auto amount = [](const QString& cell) { return db::quoted(lineAmount(cellAmount(cell))); };
    QString description = r.description;
    // Takes every ">>" out of a hospital description, not just a leading one. The per-item variant
    // sends the description as the grid holds it.
    if (hospital && !perItem)
        description.remove(QStringLiteral(">>"));
    QStringList v{db::quoted(m_idNum), db::quoted(r.revenueID), db::quoted(r.itemID), db::quoted(description),
                  amount(r.amount), amount(r.phic), amount(r.hmo), amount(r.excess), amount(r.discount), db::quoted(r.drcr),
                  db::quoted(r.lgrp), hospital ? db::quoted(QStringLiteral("0")) : amount(r.payment)};
    if (hospital)
        v << db::quoted(perItem ? QString() : r.medicareType);
    // A fee row has no thirteenth argument of its own, so Ver2 inserts an empty one. Without it,
    // hmo2 and the values after it would each move one place forward.
    if (ver2) {
        if (!hospital)
            v << db::quoted(QString());
        v << amount(r.hmo2) << db::quoted(e.primaryAccount.trimmed()) << db::quoted(e.secondaryAccount.trimmed())
          << plainNumber(cellAmount(e.primaryInCost)) << plainNumber(cellAmount(e.secondaryInCost));
    }
    return (perItem ? QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed ") : QStringLiteral("BILLING..sp_BILLING_SaveHMO ")) +
           v.join(QLatin1Char(','));
}

QString BreakdownSave::splitStatement(const BreakdownEntries& e) const
{
    // The procedure takes six slots (the primary, then partitions 1 to 5) of account, total,
    // hospital share and fee share; this window fills the primary and the first partition.
    std::vector<db::ProcedureCall::Parameter> parameters{{QStringLiteral("IDNum"), QString()}};
    // Each slot starts as an empty account with zero amounts, so the slots not set below still
    // send a value. The pushes give 26 parameters in this order: admission, six accounts, six
    // totals, user, six hospital shares, six fee shares.
    for (int slot = 0; slot < 6; ++slot)
        parameters.push_back({QStringLiteral("Account%1").arg(slot), QStringLiteral("''")});
    for (int slot = 0; slot < 6; ++slot)
        parameters.push_back({QStringLiteral("Total%1").arg(slot), QStringLiteral("0")});
    parameters.push_back({QStringLiteral("UserID"), QString()});
    for (int slot = 0; slot < 6; ++slot)
        parameters.push_back({QStringLiteral("Hospital%1").arg(slot), QStringLiteral("0")});
    for (int slot = 0; slot < 6; ++slot)
        parameters.push_back({QStringLiteral("Fees%1").arg(slot), QStringLiteral("0")});
    db::ProcedureCall call(QStringLiteral("Billing..sp_VELK_MultipleCompany "), std::move(parameters));
    // Slot 0 takes the primary's figures and slot 1 the secondary's, whose total is the window's
    // excess. Slots 2 to 5 keep their defaults.
    call.set(QStringLiteral("IDNum"), db::quoted(m_idNum))
        .set(QStringLiteral("Account0"), db::quoted(e.primaryAccount))
        .set(QStringLiteral("Account1"), db::quoted(e.secondaryAccount))
        .set(QStringLiteral("Total0"), plainNumber(cellAmount(e.hmoAmount)))
        .set(QStringLiteral("Total1"), plainNumber(cellAmount(e.excess)))
        .set(QStringLiteral("UserID"), db::quoted(m_user))
        .set(QStringLiteral("Hospital0"), plainNumber(cellAmount(e.primaryHB)))
        .set(QStringLiteral("Hospital1"), plainNumber(cellAmount(e.secondaryHB)))
        .set(QStringLiteral("Fees0"), plainNumber(cellAmount(e.primaryPF)))
        .set(QStringLiteral("Fees1"), plainNumber(cellAmount(e.secondaryPF)));
    return call.text();
}

// The order matters: the clearing calls come first so that they cannot wipe shares written by the
// same save. Hospital shares, the split and the fee rows follow.
QStringList BreakdownSave::statements(const BreakdownEntries& e, bool withSplit) const
{
    const bool perItem = m_variant.kind == BreakdownKind::PerItem;
    QStringList s;
    if (perItem)
        s << QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem ") + db::quoted(m_idNum);
    s << QStringLiteral("Billing..sp_BILLING_ClearPxHMO ") + db::quoted(m_idNum);
    // Group rows and the spare row carry no revenue code and are never sent.
    for (const BreakdownShareRow& r : e.hospital)
        if (!r.revenueID.trimmed().isEmpty())
            s << shareStatement(r, e, true);
    if (withSplit)
        s << splitStatement(e);
    for (const BreakdownShareRow& r : e.fees) {
        // The two tests in this loop are independent. A fee row with a blank amount sends no
        // share, yet it can still hand its excess to the secondary account if it has an item code.
        // An excess of 2,000.00 is sent as 2000; one of -500.00 sends nothing.
        if (!r.revenueID.trimmed().isEmpty() && !r.amount.trimmed().isEmpty())
            s << shareStatement(r, e, false);
        // What the primary leaves of a fee goes to the secondary account; a share above the fee
        // leaves nothing to hand over.
        if (withSplit && cellAmount(r.excess).isPositive() && !r.itemID.trimmed().isEmpty())
            s << QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees ") +
                     QStringList{db::quoted(m_idNum), db::quoted(r.itemID), db::quoted(e.secondaryAccount.trimmed()),
                                 db::quoted(e.primaryAccount.trimmed()), plainNumber(cellAmount(r.excess)), db::quoted(m_user)}
                         .join(QLatin1Char(','));
    }
    // The summary call closes the list, after the detailed rows of this save have been sent.
    if (perItem)
        s << QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary ") + db::quoted(m_idNum);
    return s;
}

// Stopped means that nothing was sent to the database, Failed that a database error ended the save
// before it completed. The caller can keep the window open on either.
BreakdownSave::Outcome BreakdownSave::save(db::Connection& connection, const std::function<void()>& tickBox,
                                           const std::function<BreakdownEntries()> & entries)
{
    BreakdownEntries e = entries();
    // Only this save's answer decides whether the split goes with it.
    if (m_variant.storedSplit) {
        directPartition = false;
        // The question appears only if no split is stored, the box is clear and the user could
        // tick it. A No goes on with the save as a single-company one.
        if (!hasStoredSplit && !e.boxTicked && e.boxEnabled) {
            if (ui::msgBox(QStringLiteral("Does the patient belongs to multiple companies?"), ui::YesNo) == ui::Answer::Yes) {
                tickBox();
                // Ticking the box can change the window, so the entries are read again; the
                // earlier copy would still say that it is clear.
                e = entries();
            }
        }
    }
    if (e.boxTicked && e.secondaryAccount.isEmpty()) {
        ui::msgBox(QStringLiteral("Please indicate the secondary account of the patient."), ui::Information,
                   QStringLiteral("IMPORTANT"));
        return Outcome::Stopped;
    }
    const QString unreadable = unreadableShare(e);
    if (!unreadable.isEmpty()) {
        ui::msgBox(unreadable, ui::Information);
        return Outcome::Stopped;
    }
    bool withSplit = false;
    if (m_variant.storedSplit && e.boxTicked) {
        // An admission with a stored split is not asked. Its split goes along whenever it differs
        // from the stored one, while a first split needs a Yes here.
        if (!hasStoredSplit)
            directPartition = ui::msgBox(QStringLiteral("Do you want to directly partition the allocated amounts?"), ui::YesNo,
                                         QStringLiteral("IMPORTANT")) == ui::Answer::Yes;
        withSplit = (directPartition || hasStoredSplit) && splitChanged(e);
    }
    try {
        // A statement that throws leaves this block before commit(). The transaction and the busy
        // pointer are destroyed before the handler runs, so the error is reported after both have
        // ended.
        ui::BusyPointer busy;
        db::Transaction tx(connection);
        for (const QString& statement : statements(e, withSplit))
            connection.execute(statement);
        tx.commit();
    } catch (const db::Error& error) {
        app::reportDatabaseError(QStringLiteral("There was an error in saving the data!"), error, QString(), u"statements");
        return Outcome::Failed;
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Information);
    return Outcome::Saved;
}

} // namespace statements
