/*
 * Adds an examination section with four priced items, supplies an HMO out-patient visit with a
 * receivable row when none is found, and then marks some doctors' payment lines as AR
 * disbursements. The steps share one Dice, so a draw added to the item prices shifts the choices
 * made for the payments. The visit step throws no dice, which keeps the later draws the same
 * whether or not a visit is added. It is steered by first(), which reports a missing row as null.
 */
#include "platform/server/demo/demo_charge_entry.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

quint32 chargeEntrySeed(quint32 seed) { return demoStreamSeed(seed, "charge entry"); }

std::vector<db::Recordset> run(Server& server, const QString& sql, const std::vector<db::Value>& args = {})
{
    return server.run(sql, args);
}

// Gives the first field of the first row, or null when there is no recordset or no row. A min() or
// max() over no rows yields one row holding null, so callers test isNull() for both cases.
db::Value first(Server& server, const QString& sql, const std::vector<db::Value>& args = {})
{
    const std::vector<db::Recordset> r = run(server, sql, args);
    return r.empty() || r.front().eof() ? db::Value::null() : r.front().field(0);
}

} // namespace

void fillChargeEntryDemo(Server& server, quint32 seed)
{
    Dice dice(chargeEntrySeed(seed));

    // "EL": electro-diagnostics, a section with other items only (no examinations listed).
    DemoTable(server, QStringLiteral("Build_File..tbCoRevenueCode"),
              {"RevenueID", "ItemName", "DrCr", "Sign", "ARCode", "ARAdjustCode", "LGRP", "WithItems", "SearchInventory",
               "LocationID", "SectionID", "isActive"})
        .insert({"EL", "ELECTRO-DIAGNOSTICS", "D", std::int16_t(1), "HR117", "HA117", "C", false, false, "ECG", QString(), true});
    {
        DemoTable items(server, QStringLiteral("Build_File..tbCoRevenueItem"),
                        {"RevenueID", "ItemID", "ItemName", "isExam", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF",
                         "RateG", "RateH", "isActive"});
        // Builds the eight class rates from one base in centavos, each class 5 percent of the base
        // above the one before, rounded to the nearest 25 centavos. With base 123457, the second
        // class gives 129629, plus 12 is 129641, cut down to 129625. A unitsA of 0 or more
        // replaces the first class unrounded: 12345670 ten-thousandths is 1234.567, finer than a
        // centavo.
        auto rates = [&](std::int64_t base, int zeroClass, std::int64_t unitsA = -1) {
            std::vector<db::Value> r;
            for (int c = 0; c < 8; ++c) {
                std::int64_t pesos = c == zeroClass ? 0 : (base * (100 + 5 * c) / 100 + 12) / 25 * 25;
                r.push_back(c == 0 && unitsA >= 0 ? db::Value::fromScaledCurrency(unitsA) : centavos(pesos));
            }
            return r;
        };
        struct Item {
            const char* id;
            const char* name;
            std::int64_t base; // centavos of class A
            int zeroClass;     // the class priced 0, -1 none, 8 every class
            std::int64_t unitsA;
        };
        const Item kItems[] = {
            {"EL0001", "ELECTROCARDIOGRAM 12 LEADS", std::int64_t(dice.between(4, 9)) * 10000, -1, -1},
            {"EL0002", "HOLTER MONITORING 24 HOURS", std::int64_t(dice.between(25, 40)) * 10000, 2, -1},
            {"EL0003", "ELECTROENCEPHALOGRAM (READER'S FEE)", 0, 8, -1},
            {"EL0004", "ELECTROMYOGRAPHY", 123457, -1, 12345670},
        };
        for (const Item& i : kItems) {
            std::vector<db::Value> row = {"EL", i.id, i.name, false};
            // The value 8 matches no index in the rates() loop, so the row priced 0 throughout is
            // built here instead.
            std::vector<db::Value> r = i.zeroClass == 8 ? std::vector<db::Value>(8, centavos(0)) : rates(i.base, i.zeroClass, i.unitsA);
            row.insert(row.end(), r.begin(), r.end());
            row.push_back(true);
            items.insert(std::move(row));
        }
    }

    // An out-patient receivable visit paid by an HMO: the first such visit of the demo serves;
    // when there is none, the first receivable visit of a patient of an HMO gets one.
    const db::Value hmoVisit = first(server, QStringLiteral(
        "Select min(V.IDNum) From Patient_Data..tbOutPatient V, Billing..tbVelkMaster M, Build_File..tbCoCompany C "
        "Where M.IDNum = V.IDNum and C.AccountNum = V.AccountNum and C.Class = 'HMO'"));
    // Without an active HMO or a receivable out-patient visit to copy from, nothing is added and
    // the fill goes on to the payments.
    if (hmoVisit.isNull()) {
        const db::Value hmo = first(server, QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany Where Class = 'HMO' and Status = 'A'"));
        const db::Value visit = first(server, QStringLiteral(
            "Select min(V.IDNum) From Patient_Data..tbOutPatient V, Billing..tbVelkMaster M Where M.IDNum = V.IDNum"));
        if (!hmo.isNull() && !visit.isNull()) {
            const db::Value last = first(server, QStringLiteral("Select max(IDNum) From Patient_Data..tbOutPatient"));
            // The new number is the highest one plus one, with its letter dropped and put back:
            // P590012 gives P590013. Padding to six digits keeps text order and number order
            // alike, which max() on this column relies on.
            const QString idnum = QStringLiteral("P%1").arg(last.text().mid(1).toInt() + 1, 6, 10, QLatin1Char('0'));
            run(server, QStringLiteral(
                "Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, Doctor1, "
                "isMultiple, AdmittingClerk, BillingClerk, DischargeClerk) Select ?, HospNum, AdmDate, DcrDate, BillingDate, ?, "
                "Doctor1, 0, AdmittingClerk, BillingClerk, DischargeClerk From Patient_Data..tbOutPatient Where IDNum = ?"),
                {idnum, hmo, visit});
            // The receivable row must carry the same new number and account as the visit, since
            // the search above joins the two tables on IDNum.
            run(server, QStringLiteral(
                "Insert Into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, BillingDate, DueDate, AccountNum, Age, "
                "UserID, PostedDate, AccountStatus, LastUpdateAR, UpdatedBy) Select ?, HospNum, AdmDate, DcrDate, BillingDate, "
                "DueDate, ?, Age, UserID, PostedDate, 0, LastUpdateAR, UpdatedBy From Billing..tbVelkMaster Where IDNum = ?"),
                {idnum, hmo, visit});
        }
    }

    // Doctors' payments by AR disbursement: the type and its date only, the amounts as they are.
    const std::vector<db::Recordset> fp = run(server, QStringLiteral(
        "Select LineID, TransDate From Billing..tbVelkTransactions Where RevenueID = 'FP' and isnull(ItemID, '') <> '' "
        "and isnull(RefNum, '') <> '' Order By LineID"));
    if (!fp.empty()) {
        int marked = 0;
        for (const auto& row : fp.front().rows()) {
            // The first three lines are marked without a draw, because the test stops at the
            // count; after that a line has a 10 percent chance. A short list therefore still
            // yields marked payments.
            if (marked >= 3 && !dice.percent(10))
                continue;
            const QDateTime when = row[1].toDate();
            // The AR date falls one to five days before the payment line's own date, at midnight.
            run(server, QStringLiteral("Update Billing..tbVelkTransactions set DisbursementType = 'AR', ARTransDate = ? Where LineID = ?"),
                {QDateTime(when.date().addDays(-dice.between(1, 5)), QTime(0, 0)), row[0]});
            ++marked;
        }
    }
}

} // namespace server
