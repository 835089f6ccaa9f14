// Procedures of the doctors' fee disbursement desk: the period's card and check fees still to
// be paid out, with the tax withheld, the bank's charge and the net each doctor receives.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/registry.h"
#include "platform/server/server.h"

namespace server {
namespace {

// The period's unposted fees of one tender ('CD' card, 'CH' check) and one encounter kind
// ('I' admissions, 'O' visits), one row per fee line, in date, doctor and patient order. Every
// amount is computed here in fixed point and rounded to the centavo, so that the desk shows, and
// the posting pays, exactly the figures that add up: Net = Amount - WTax - charge.
void feeList(ProcCall& call, const char* proc, const char* tender, const QString& prefix)
{
    const db::Value start = dateArgument(call, 0, proc);
    const db::Value end = dateArgument(call, 1, proc);
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("%1: the period needs a start and an end date.").arg(QLatin1String(proc)));
    const QString kind = call.trimmed(2).toUpper();
    if (kind != QLatin1String("I") && kind != QLatin1String("O"))
        throw db::Error(QStringLiteral("%1: the patient type '%2' is not I or O (value 3).").arg(QLatin1String(proc), call.trimmed(2)));
    // The period is of whole days: lines carry the time they were posted.
    const QDateTime from = start.toDate().date().startOfDay();
    const QDateTime endNext = end.toDate().date().addDays(1).startOfDay();
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select TransDate, BankAccount, ItemID, DoctorName, IDNum, PxName, Amount, WithholdingRate, "
                       "BankCharge, TenderDate, ClearingDays, Bank, TenderNumber From Billing..vwVelkDoctorFeeLines "
                       "Where Tender = ? And Encounter = ? And TransDate >= ? And TransDate < ? "
                       "And LocalPosted Is Null And BankPosted Is Null "
                       "Order By TransDate, DoctorName, ItemID, IDNum, LineID"),
        {db::Value(QLatin1String(tender)), db::Value(kind), db::Value(from), db::Value(endNext)});

    const QStringList columns{QStringLiteral("TransDate"), QStringLiteral("BankAccount"), QStringLiteral("ItemID"),
                              QStringLiteral("DoctorName"), QStringLiteral("IDNum"), QStringLiteral("PxName"),
                              QStringLiteral("Amount"), QStringLiteral("WithholdingTax"), QStringLiteral("WTax"),
                              prefix + QStringLiteral("Percentage"), QStringLiteral("NetAmount"),
                              prefix + QStringLiteral("Date"), prefix + QStringLiteral("Day"),
                              prefix + QStringLiteral("Remarks")};
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(lines.rows().size());
    for (const auto& line : lines.rows()) {
        const db::Currency amount = line[6].isNull() ? db::Currency() : line[6].toCurrency();
        // The doctor's rate is stored as a fraction (0.10); the desk shows it in per cent.
        const db::Currency ratePercent = line[7].isNull() ? db::Currency() : line[7].toCurrency() * 100;
        const db::Currency chargePercent = line[8].isNull() ? db::Currency() : line[8].toCurrency();
        const db::Currency wtax = amount.times(ratePercent.tenThousandths(), 100LL * 10000).roundedToCents();
        const db::Currency charge = amount.times(chargePercent.tenThousandths(), 100LL * 10000).roundedToCents();
        const QString remarks = (line[11].text().trimmed() + QLatin1Char(' ') + line[12].text().trimmed()).trimmed();
        rows.push_back({line[0], line[1], line[2], line[3], line[4], line[5], db::Value(amount), db::Value(ratePercent),
                        db::Value(wtax), db::Value(chargePercent), db::Value(amount - wtax - charge), line[9],
                        line[10], db::Value(remarks)});
    }
    call.results.emplace_back(columns, std::move(rows));
}

void doctorsReportCard(ProcCall& call)
{
    feeList(call, "sp_Bill_DoctorsReport_Card", "CD", QStringLiteral("Card"));
}

void doctorsReportCheck(ProcCall& call)
{
    feeList(call, "sp_Bill_DoctorsReport_Check", "CH", QStringLiteral("Check"));
}

} // namespace

void registerDoctorsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsReport_Card"), textParams({"@StartDate", "@EndDate", "@PatientType"}),
                   doctorsReportCard);
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsReport_Check"), textParams({"@StartDate", "@EndDate", "@PatientType"}),
                   doctorsReportCheck);
}

} // namespace server
