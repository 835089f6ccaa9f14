/*
 * Picks a few discharged personal accounts that still owe on the hospital side and charges each
 * one month's interest. The database function computes the interest and the stored procedure books
 * it, so nothing is inserted here directly. At most three accounts are charged.
 */
#include "platform/server/demo/demo_interest.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {

void fillInterestDemo(Server& server, quint32 seed)
{
    Dice dice(seed);
    // The personal accounts discharged first, as a clerk's first run would find them: three of
    // the first twenty that still owe their hospital bill get one month's interest.
    const std::vector<db::Recordset> found = server.run(
        QStringLiteral("Select top 20 V.IDNum, V.HospNum, P.DcrDate From Billing..tbVelkMaster V "
                       "Join Patient_Data..tbPatient P On P.IDNum = V.IDNum "
                       "Where Not Exists (Select 1 From Build_File..tbCoCompany C Where C.AccountNum = V.AccountNum) "
                       "And P.DcrDate Is Not Null Order By P.DcrDate, V.IDNum"),
        {});
    if (found.empty())
        return;
    int charged = 0;
    for (const auto& row : found.front().rows()) {
        // The limit counts charges made, not accounts looked at; skipped accounts can leave fewer
        // than three.
        if (charged == 3)
            break;
        if (!dice.percent(50))
            continue;
        const QString idnum = row[0].text();
        // Only D and C lines are summed, so doctors' fees on the P side bear no interest. An
        // account without such lines gives a null sum and is skipped below.
        const db::Value owed = server.run(QStringLiteral("Select sum(SignedAmount) From Billing..vwVelkSignedLines S "
                                                         "Join Billing..tbVelkTransactions T On T.LineID = S.LineID "
                                                         "Where T.IDNum = ? And T.DrCr In ('D', 'C')"),
                                          {idnum})
                                   .front()
                                   .field(0);
        if (owed.isNull() || !owed.toCurrency().isPositive())
            continue;
        const double rate = dice.percent(50) ? 2 : 1.5;
        const db::Value interest =
            server.run(QStringLiteral("Select Billing.dbo.fnVelkInterest(?, ?)"), {owed, db::Value(db::Currency::parse(QString::number(rate)).value())})
                .front()
                .field(0);
        if (interest.isNull() || !interest.toCurrency().isPositive())
            continue;
        // Interest falls on the last day of the month after discharge: March 10 gives April 30. A
        // discharge on January 31 is first clamped to the end of February.
        const QDate month = row[2].toDate().date().addMonths(1);
        const QDate interestDate(month.year(), month.month(), month.daysInMonth());
        server.execute(QStringLiteral("BILLING..VELK_ChargeInterestUnpaid '%1', '%2' , %3, 'DEMO', '%4', %5, %6")
                           .arg(row[1].text(), idnum, interest.toCurrency().plain(), interestDate.toString(QStringLiteral("MM/dd/yyyy")),
                                db::numberText(rate), owed.toCurrency().plain()));
        ++charged;
    }
}

} // namespace server
