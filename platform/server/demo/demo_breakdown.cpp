#include "platform/server/demo/demo_breakdown.h"
#include "platform/db/quote.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

std::int64_t amount(const db::Recordset& rs, const char* name)
{
    return storedMoney(rs[QLatin1String(name)]).tenThousandths();
}

QString number(std::int64_t units) { return db::Value::fromScaledCurrency(units).text().trimmed(); }

// A share of what is left of a line, in whole pesos.
std::int64_t shareOf(std::int64_t left, int percent) { return left <= 0 ? 0 : left * percent / 100 / 10000 * 10000; }

struct Saved {
    std::int64_t hospitalShares = 0, feeShares = 0;
    std::vector<std::pair<QString, std::int64_t>> feeExcess; // doctor, what the primary leaves
};

// Saves one admission's shares as the breakdown by group would: `second` gives a second HMO
// its part of what is left and the in-costs.
Saved saveShares(Server& server, Dice& dice, const QString& idnum, const QString& primary, const QString& second)
{
    Saved saved;
    server.execute(QStringLiteral("Billing..sp_BILLING_ClearPxHMO ") + db::quoted(idnum));
    const QString inCosts = second.isEmpty() ? QString()
                                             : QStringLiteral(",%1,%2").arg(dice.between(10, 30) * 100).arg(dice.between(5, 20) * 50);
    auto send = [&](db::Recordset& rs, bool hospital) {
        for (; !rs.eof(); rs.moveNext()) {
            if (hospital && rs["TransType"].text().trimmed() == QLatin1String("1"))
                continue;
            const std::int64_t left = amount(rs, "Amount") - amount(rs, "Discount") - amount(rs, "PHIC") -
                                      (hospital ? 0 : amount(rs, "Payment"));
            const std::int64_t hmo = shareOf(left, dice.between(40, 90));
            const std::int64_t hmo2 = second.isEmpty() ? 0 : shareOf(left - hmo, dice.between(30, 70));
            const std::int64_t excess = left - hmo - hmo2;
            (hospital ? saved.hospitalShares : saved.feeShares) += hmo;
            if (!hospital)
                saved.feeExcess.push_back({rs["ItemID"].text(), excess});
            QStringList v{db::quoted(idnum), db::quoted(rs["RevenueID"].text()), db::quoted(rs["ItemID"].text()),
                          db::quoted(rs["Description"].text()), number(amount(rs, "Amount")), number(amount(rs, "PHIC")),
                          number(hmo), number(excess), number(amount(rs, "Discount")), db::quoted(rs["DrCr"].text()),
                          db::quoted(rs["LGRP"].text()), hospital ? QStringLiteral("'0'") : number(amount(rs, "Payment"))};
            if (!second.isEmpty() || hospital)
                v << db::quoted(hospital ? rs["MedicareType"].text() : QString());
            QString text = QStringLiteral("Billing..sp_BILLING_SaveHMO ") + v.join(QLatin1Char(','));
            if (!second.isEmpty())
                text += QLatin1Char(',') + QStringList{number(hmo2), db::quoted(primary), db::quoted(second)}.join(QLatin1Char(',')) +
                        inCosts;
            server.execute(text);
        }
    };
    auto hospital = server.execute(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns ") + db::quoted(idnum));
    send(hospital.front(), true);
    auto fees = server.execute(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees ") + db::quoted(idnum));
    send(fees.front(), false);
    return saved;
}

} // namespace

void fillBreakdownDemo(Server& server, quint32 seed)
{
    Dice dice(seed);
    // The line codes' PHIC groups are the statement summaries' demo's (made before this one).
    server.run(QStringLiteral("Update Patient_Data..tbHospitalInfo set isHMOTabular = 1, isHMOItemized = 1"), {});

    // Discharged HMO admissions without a split, the last ones first, so that the earlier
    // admissions the other demos and tests pick stay as they were.
    const auto found = server.run(
        QStringLiteral("Select top 12 P.IDNum, P.HospNum, P.AccountNum From Patient_Data..tbPatient P "
                       "Join Build_File..tbCoCompany C On C.AccountNum = P.AccountNum "
                       "Where C.Class = 'HMO' and C.Status = 'A' and P.DcrDate is not null and isnull(P.isMultiple, 0) = 0 "
                       "and not exists (Select 1 From Billing..tbVelkMultipleCompanyMaster M Where M.IDNum = P.IDNum) "
                       "and exists (Select 1 From Billing..tbVelkTransactions T Where T.IDNum = P.IDNum and T.DrCr = 'P') "
                       "Order By P.IDNum desc"),
        {});
    const auto companies = server.run(QStringLiteral("Select AccountNum, Class From Build_File..tbCoCompany "
                                                     "Where Status = 'A' Order By AccountNum"),
                                      {});
    std::vector<QString> hmos, corporations;
    for (const auto& c : companies.front().rows())
        (c[1].text().trimmed() == QLatin1String("HMO") ? hmos : corporations).push_back(c[0].text().trimmed());
    const auto& rows = found.front().rows();
    for (size_t i = 0; i < rows.size() && i < 6; ++i) {
        const QString idnum = rows[i][0].text().trimmed(), primary = rows[i][2].text().trimmed();
        if (i == 5) {
            // Two HMOs with incremental costs, as the two-HMO window saves them.
            QString second = dice.pick(hmos);
            if (second == primary)
                second = hmos.front() == primary ? hmos.back() : hmos.front();
            saveShares(server, dice, idnum, primary, second);
            continue;
        }
        const Saved saved = saveShares(server, dice, idnum, primary, QString());
        if (i != 0 || corporations.empty())
            continue;
        // One admission split with a company as its secondary account, as a saved partition leaves it.
        const QString secondary = dice.pick(corporations);
        const auto balance = server.run(QStringLiteral("Select sum(CASE WHEN DrCr = 'P' THEN 0 ELSE SignedAmount END), "
                                                       "sum(CASE WHEN DrCr = 'P' THEN SignedAmount ELSE 0 END) "
                                                       "From Billing..vwVelkSignedLines Where IDNum = ?"),
                                        {idnum});
        const auto& b = balance.front().rows().front();
        const std::int64_t hb = storedMoney(b[0]).tenThousandths(), pf = storedMoney(b[1]).tenThousandths();
        const std::int64_t hb1 = hb - saved.hospitalShares, pf1 = pf - saved.feeShares;
        QStringList v{db::quoted(idnum), db::quoted(primary), db::quoted(secondary), "''", "''", "''", "''",
                      number(saved.hospitalShares + saved.feeShares), number(hb1 + pf1), "0", "0", "0", "0", "'DEMO'",
                      number(saved.hospitalShares), number(hb1), "0", "0", "0", "0", number(saved.feeShares), number(pf1),
                      "0", "0", "0", "0"};
        server.execute(QStringLiteral("Billing..sp_VELK_MultipleCompany ") + v.join(QLatin1Char(',')));
        for (const auto& [doctor, excess] : saved.feeExcess)
            if (excess > 0)
                server.execute(QStringLiteral("Billing..sp_VELK_UpdateAccountProfessionalFees ") +
                               QStringList{db::quoted(idnum), db::quoted(doctor), db::quoted(secondary), db::quoted(primary),
                                           number(excess), "'DEMO'"}
                                   .join(QLatin1Char(',')));
    }
}

} // namespace server
