// Procedures of the doctors' fee disbursement desk: the period's card and check fees still to
// be paid out, with the tax withheld, the bank's charge and the net each doctor receives.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/registry.h"
#include "platform/server/server.h"

namespace server {
namespace {

struct Period {
    QDateTime from, endNext;
};

// The period of a list or report: whole days, since lines carry the time they were posted.
Period periodArguments(const ProcCall& call, const char* proc)
{
    const db::Value start = dateArgument(call, 0, proc);
    const db::Value end = dateArgument(call, 1, proc);
    if (start.isNull() || end.isNull())
        throw db::Error(QStringLiteral("%1: the period needs a start and an end date.").arg(QLatin1String(proc)));
    return {start.toDate().date().startOfDay(), end.toDate().date().addDays(1).startOfDay()};
}

const char* const kFeeColumns = "TransDate, BankAccount, ItemID, DoctorName, IDNum, PxName, Amount, WithholdingRate, "
                                "BankCharge, TenderDate, ClearingDays, Bank, TenderNumber";

// Fee lines selected with kFeeColumns (and any columns after them, passed on as they are) as the
// desk and the reports show them. Every amount is computed here in fixed point and rounded to
// the centavo, so that the desk shows, the reports print and the posting pays exactly the figures
// that add up: Net = Amount - WTax - charge.
db::Recordset feeRows(const db::Recordset& lines, const QString& prefix)
{
    QStringList columns{QStringLiteral("TransDate"), QStringLiteral("BankAccount"), QStringLiteral("ItemID"),
                        QStringLiteral("DoctorName"), QStringLiteral("IDNum"), QStringLiteral("PxName"),
                        QStringLiteral("Amount"), QStringLiteral("WithholdingTax"), QStringLiteral("WTax"),
                        prefix + QStringLiteral("Percentage"), QStringLiteral("NetAmount"),
                        prefix + QStringLiteral("Date"), prefix + QStringLiteral("Day"),
                        prefix + QStringLiteral("Remarks")};
    const int fixed = 13;
    for (int i = fixed; i < lines.fieldCount(); ++i)
        columns << lines.fieldName(i);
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
        std::vector<db::Value> row{line[0], line[1], line[2], line[3], line[4], line[5], db::Value(amount),
                                   db::Value(ratePercent), db::Value(wtax), db::Value(chargePercent),
                                   db::Value(amount - wtax - charge), line[9], line[10], db::Value(remarks)};
        for (size_t i = fixed; i < line.size(); ++i)
            row.push_back(line[i]);
        rows.push_back(std::move(row));
    }
    return db::Recordset(columns, std::move(rows));
}

// The period's unposted fees of one tender ('CD' card, 'CH' check) and one encounter kind
// ('I' admissions, 'O' visits), one row per fee line, in date, doctor and patient order.
void feeList(ProcCall& call, const char* proc, const char* tender, const QString& prefix)
{
    const Period period = periodArguments(call, proc);
    const QString kind = call.trimmed(2).toUpper();
    if (kind != QLatin1String("I") && kind != QLatin1String("O"))
        throw db::Error(QStringLiteral("%1: the patient type '%2' is not I or O (value 3).").arg(QLatin1String(proc), call.trimmed(2)));
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1 From Billing..vwVelkDoctorFeeLines "
                       "Where Tender = ? And Encounter = ? And TransDate >= ? And TransDate < ? "
                       "And LocalPosted Is Null And BankPosted Is Null "
                       "Order By TransDate, DoctorName, ItemID, IDNum, LineID").arg(QLatin1String(kFeeColumns)),
        {db::Value(QLatin1String(tender)), db::Value(kind), db::Value(period.from), db::Value(period.endNext)});
    call.results.push_back(feeRows(lines, prefix));
}

// The summaries' form: one row per doctor (rows already in doctor order) with the sums of the
// lines' own rounded figures, so a summary's totals equal its details' to the centavo; Fees counts
// the lines.
db::Recordset perDoctor(const db::Recordset& lines)
{
    const int doctor = lines.fieldIndex(QStringLiteral("ItemID"));
    const int summed[] = {lines.fieldIndex(QStringLiteral("Amount")), lines.fieldIndex(QStringLiteral("WTax")),
                          lines.fieldIndex(QStringLiteral("NetAmount"))};
    QStringList columns = lines.fieldNames();
    columns << QStringLiteral("Fees");
    std::vector<std::vector<db::Value>> rows;
    for (const auto& line : lines.rows()) {
        if (rows.empty() || rows.back()[size_t(doctor)].text() != line[size_t(doctor)].text()) {
            rows.push_back(line);
            rows.back().push_back(db::Value(0));
        } else {
            for (const int i : summed)
                rows.back()[size_t(i)] = db::Value(rows.back()[size_t(i)].toCurrency() + line[size_t(i)].toCurrency());
        }
        db::Value& count = rows.back().back();
        count = db::Value(count.toLong() + 1);
    }
    return db::Recordset(columns, std::move(rows));
}

// The fees of the "DETAILED" tab's reports: a period's fee lines of one patient type ('I' the
// in-patients' cash fees, whose card and check fees have reports of their own; 'C', 'A', 'O'
// every tender), of one copy (1 local, 2 bank, 3 or 4 both) and, when a code is given, of one
// doctor; posted or not, since the reports show a period before and after its posting. In doctor
// and date order, with the doctor's rate in per cent for the grouping by rate.
void feeReport(ProcCall& call)
{
    const char* proc = "sp_Bill_DoctorsFeeReport";
    const Period period = periodArguments(call, proc);
    const QString doctor = call.trimmed(2);
    const QString copy = call.trimmed(3);
    const QString type = call.trimmed(4).toUpper();
    if (!QStringList{QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("O")}.contains(type))
        throw db::Error(QStringLiteral("%1: the patient type '%2' is not I, C, A or O (value 5).").arg(QLatin1String(proc), call.trimmed(4)));
    QString where = QStringLiteral("PatientType = ? And TransDate >= ? And TransDate < ?");
    std::vector<db::Value> binds{db::Value(type), db::Value(period.from), db::Value(period.endNext)};
    if (type == QLatin1String("I"))
        where += QStringLiteral(" And Tender = 'CA'");
    if (copy == QLatin1String("1") || copy == QLatin1String("2")) {
        where += QStringLiteral(" And Copy = ?");
        binds.push_back(db::Value(copy == QLatin1String("1") ? QStringLiteral("L") : QStringLiteral("B")));
    } else if (copy != QLatin1String("3") && copy != QLatin1String("4")) {
        throw db::Error(QStringLiteral("%1: the copy '%2' is not 1, 2, 3 or 4 (value 4).").arg(QLatin1String(proc), copy));
    }
    if (!doctor.isEmpty()) {
        where += QStringLiteral(" And ItemID = ?");
        binds.push_back(db::Value(doctor));
    }
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1, Copy, DocNumber From Billing..vwVelkDoctorFeeLines Where %2 "
                       "Order By DoctorName, ItemID, TransDate, IDNum, LineID").arg(QLatin1String(kFeeColumns), where),
        binds);
    db::Recordset rows = feeRows(lines, QStringLiteral("Tender"));
    if (call.trimmed(5).toUpper() == QLatin1String("D"))
        rows = perDoctor(rows);
    call.results.push_back(std::move(rows));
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
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsFeeReport"),
                   textParams({"@StartDate", "@EndDate", "@DoctorID", "@Copy", "@PatientType", "@PerDoctor"}), feeReport);
}

} // namespace server
