// Procedures of the doctors' fee disbursement desk: the period's card and check fees still to
// be paid out, with the tax withheld, the bank's charge and the net each doctor receives; the
// recorded medical-fee collection runs.
#include "platform/db/currency.h"
#include "platform/db/error.h"
#include "platform/db/value.h"
#include "platform/server/procedures/counters.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/registry.h"
#include "platform/server/engine/server.h"
#include <algorithm>
#include <map>
#include <QRegularExpression>
#include <cmath>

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

QString dayText(const db::Value& date) { return date.toDate().date().toString(QStringLiteral("MM/dd/yyyy")); }

const char* const kFeeColumns = "TransDate, BankAccount, ItemID, DoctorName, IDNum, PxName, Amount, WithholdingRate, "
                                "BankCharge, TenderDate, ClearingDays, Bank, TenderNumber";

// One fee line's figures from its amount, the doctor's rate as stored (a fraction, 0.10) and
// the bank's charge in per cent: the tax by the one withholding routine, the charge rounded once
// to the centavo, and the net they leave. The desk, the posting and every report take them here.
struct FeeFigures {
    db::Currency amount, ratePercent, chargePercent, wtax, charge, net;
};

FeeFigures feeFigures(const db::Value& amount, const db::Value& rate, const db::Value& chargePercent)
{
    FeeFigures f;
    f.amount = storedMoney(amount);
    f.ratePercent = storedMoney(rate) * 100;
    f.chargePercent = storedMoney(chargePercent);
    f.wtax = db::withholdingAt(f.amount, f.ratePercent);
    f.charge = f.amount.timesToCents(f.chargePercent, db::Currency::fromWhole(100), db::Currency::Halves::AwayFromZero);
    f.net = f.amount - f.wtax - f.charge;
    return f;
}

// Fee lines selected with kFeeColumns (and any columns after them, passed on as they are) as the
// desk and the reports show them. Every amount is computed here in fixed point and rounded to
// the centavo, so that the desk shows, the reports print and the posting pays exactly the figures
// that add up: Net = Amount - WTax - charge. The reports also get the charge itself, the day the
// tender clears (its date and days of clearing) and the fee's day without its time.
db::Recordset feeRows(const db::Recordset& lines, const QString& prefix, bool forReports = false)
{
    QStringList columns{QStringLiteral("TransDate"), QStringLiteral("BankAccount"), QStringLiteral("ItemID"),
                        QStringLiteral("DoctorName"), QStringLiteral("IDNum"), QStringLiteral("PxName"),
                        QStringLiteral("Amount"), QStringLiteral("WithholdingTax"), QStringLiteral("WTax"),
                        prefix + QStringLiteral("Percentage"), QStringLiteral("NetAmount"),
                        prefix + QStringLiteral("Date"), prefix + QStringLiteral("Day"),
                        prefix + QStringLiteral("Remarks")};
    if (forReports)
        columns << QStringLiteral("Charge") << QStringLiteral("ClearingDate") << QStringLiteral("TransDay");
    const int fixed = 13;
    for (int i = fixed; i < lines.fieldCount(); ++i)
        columns << lines.fieldName(i);
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(lines.rows().size());
    for (const auto& line : lines.rows()) {
        const FeeFigures f = feeFigures(line[6], line[7], line[8]);
        const QString remarks = (line[11].text().trimmed() + QLatin1Char(' ') + line[12].text().trimmed()).trimmed();
        std::vector<db::Value> row{line[0], line[1], line[2], line[3], line[4], line[5], db::Value(f.amount),
                                   db::Value(f.ratePercent), db::Value(f.wtax), db::Value(f.chargePercent),
                                   db::Value(f.net), line[9], line[10], db::Value(remarks)};
        if (forReports) {
            row.push_back(db::Value(f.charge));
            row.push_back(line[9].isNull() ? db::Value()
                                           : db::Value(line[9].toDate().addDays(line[10].isNull() ? 0 : line[10].toLong())));
            row.push_back(line[0].isNull() ? db::Value() : db::Value(line[0].toDate().date().startOfDay()));
        }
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

// The summaries' form: one row per run of rows with the same key (rows already in key order)
// with the sums of the lines' own rounded figures, so a summary's totals equal its details' to
// the centavo; Fees counts the lines.
db::Recordset summed(const db::Recordset& lines, const QStringList& key)
{
    std::vector<int> keys;
    for (const QString& k : key)
        keys.push_back(lines.fieldIndex(k));
    std::vector<int> sums;
    for (const char* name : {"Amount", "WTax", "Charge", "NetAmount"})
        if (const int i = lines.fieldIndex(QLatin1String(name)); i >= 0)
            sums.push_back(i);
    auto sameKey = [&](const std::vector<db::Value>& a, const std::vector<db::Value>& b) {
        for (const int k : keys)
            if (a[size_t(k)].text() != b[size_t(k)].text())
                return false;
        return true;
    };
    QStringList columns = lines.fieldNames();
    columns << QStringLiteral("Fees");
    std::vector<std::vector<db::Value>> rows;
    for (const auto& line : lines.rows()) {
        if (rows.empty() || !sameKey(rows.back(), line)) {
            rows.push_back(line);
            rows.back().push_back(db::Value(0));
        } else {
            for (const int i : sums)
                rows.back()[size_t(i)] = db::Value(rows.back()[size_t(i)].toCurrency() + line[size_t(i)].toCurrency());
        }
        db::Value& count = rows.back().back();
        count = db::Value(count.toLong() + 1);
    }
    return db::Recordset(columns, std::move(rows));
}

// Rows reordered by the given columns first, keeping their order otherwise.
db::Recordset sortedBy(const db::Recordset& rs, const QStringList& columns)
{
    std::vector<int> by;
    for (const QString& c : columns)
        by.push_back(rs.fieldIndex(c));
    std::vector<std::vector<db::Value>> rows = rs.rows();
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        for (const int i : by) {
            if (a[size_t(i)].isNull() != b[size_t(i)].isNull())
                return a[size_t(i)].isNull();
            if (a[size_t(i)].isNull())
                continue;
            if (a[size_t(i)].isDate()) {
                if (a[size_t(i)].toDate() != b[size_t(i)].toDate())
                    return a[size_t(i)].toDate() < b[size_t(i)].toDate();
            } else if (const int c = a[size_t(i)].text().compare(b[size_t(i)].text()); c != 0) {
                return c < 0;
            }
        }
        return false;
    });
    return db::Recordset(rs.fieldNames(), std::move(rows));
}

bool oneOf(const QString& value, std::initializer_list<const char*> allowed)
{
    for (const char* a : allowed)
        if (value == QLatin1String(a))
            return true;
    return false;
}

// The local copy with the shortfalls its postings moved: after each doctor's fee lines of a
// posting, a row per shortfall of an earlier posting taken from his pay there (its net below
// zero) and one per shortfall this posting left to wait (its net the amount carried on), so that
// the pay slip's net is what he is paid by hand.
db::Recordset withLocalShortfalls(ProcCall& call, const db::Recordset& rows)
{
    const size_t postingColumn = size_t(rows.fieldIndex(QStringLiteral("PostingID")));
    const size_t doctorColumn = size_t(rows.fieldIndex(QStringLiteral("ItemID")));
    const size_t copyColumn = size_t(rows.fieldIndex(QStringLiteral("Copy")));
    auto column = [&](const char* name) { return size_t(rows.fieldIndex(QLatin1String(name))); };
    // The last row of each posting and doctor on the local copy, where its shortfalls follow.
    std::map<std::pair<qint64, QString>, size_t> last;
    for (size_t i = 0; i < rows.rows().size(); ++i) {
        const auto& row = rows.rows()[i];
        if (!row[postingColumn].isNull() && row[copyColumn].text() == QLatin1String("L"))
            last[{row[postingColumn].toLong(), row[doctorColumn].text()}] = i;
    }
    std::vector<std::vector<db::Value>> out;
    for (size_t i = 0; i < rows.rows().size(); ++i) {
        const auto& row = rows.rows()[i];
        out.push_back(row);
        if (row[postingColumn].isNull() || row[copyColumn].text() != QLatin1String("L")
            || last[{row[postingColumn].toLong(), row[doctorColumn].text()}] != i)
            continue;
        const db::Recordset moved = call.ctx.query(
            QStringLiteral("Select C.Amount, 'SHORTFALL OF ' + P.DocNumber + ' TAKEN' From Billing..tbVelkDoctorCarry C "
                           "Join Billing..tbVelkPostedDisbursement P On P.PostingID = C.FromPostingID "
                           "Where C.IntoPostingID = ? And C.DoctorID = ? And isnull(C.IntoAccount, '') = '' "
                           "Union All Select -C.Amount, 'SHORTFALL CARRIED TO NEXT PAY' From Billing..tbVelkDoctorCarry C "
                           "Where C.FromPostingID = ? And C.DoctorID = ? And isnull(C.FromAccount, '') = ''"),
            {row[postingColumn], row[doctorColumn], row[postingColumn], row[doctorColumn]});
        for (const auto& m : moved.rows()) {
            std::vector<db::Value> carried = row;
            for (const char* name : {"IDNum", "RefNum", "TenderRemarks"})
                carried[column(name)] = db::Value(QStringLiteral(""));
            carried[column("PxName")] = m[1];
            for (const char* name : {"Amount", "WTax", "Charge"})
                carried[column(name)] = db::Value(db::Currency());
            carried[column("NetAmount")] = db::Value(m[0].toCurrency());
            out.push_back(std::move(carried));
        }
    }
    return db::Recordset(rows.fieldNames(), std::move(out));
}

// The fees every disbursement report prints, one procedure for all of them.
//  - patient type: by default the fees of that type ('I', 'C', 'A', 'O'), but of an admission
//    only those paid in cash: an admission's card and check fees are listed, posted and reported
//    by the Card and Check tabs whatever its type, so counting them here too would pay them
//    twice (a visit's are not on those tabs' lists and stay here); with a card or check tender ('CD', 'CH') or for
//    what was posted on given days, 'I' every admission and 'O' every visit, as the desk's card
//    and check lists take them;
//  - copy: 1 local, 2 bank, 3 or 4 both; a doctor's code: that doctor only;
//  - form: '' a row per fee line, 'D' a row per doctor, 'Y' a row per day and doctor;
//  - tender: '' (or the accounting report's cash codes 'CA', 'AR', 'CC') as above, 'CD' card or
//    'CH' check fees only;
//  - posted: '' the period's fees posted or not, since the reports show a period before and after
//    its posting; 'P' the posted fees of the period, by document; 'D' the fees disbursed on the
//    period's days, by document.
// Rows come in doctor and date order (by document first for posted fees, by day first for 'Y'),
// with the doctor's rate in per cent for the grouping by rate and the document's remittance date.
void feeReport(ProcCall& call)
{
    const char* proc = "sp_Bill_DoctorsFeeReport";
    const Period period = periodArguments(call, proc);
    const QString doctor = call.trimmed(2);
    const QString copy = call.trimmed(3);
    const QString type = call.trimmed(4).toUpper();
    const QString form = call.trimmed(5).toUpper();
    const QString tender = call.trimmed(6).toUpper();
    const QString posted = call.trimmed(7).toUpper();
    auto refuse = [&](const QString& what, int position) {
        throw db::Error(QStringLiteral("%1: %2 (value %3).").arg(QLatin1String(proc), what).arg(position));
    };
    if (!oneOf(type, {"I", "C", "A", "O"}))
        refuse(QStringLiteral("the patient type '%1' is not I, C, A or O").arg(call.trimmed(4)), 5);
    if (!oneOf(form, {"", "D", "Y"}))
        refuse(QStringLiteral("the form '%1' is not D, Y or empty").arg(call.trimmed(5)), 6);
    if (!oneOf(tender, {"", "CA", "AR", "CC", "CD", "CH"}))
        refuse(QStringLiteral("the tender '%1' is not CD, CH, CA, AR, CC or empty").arg(call.trimmed(6)), 7);
    if (!oneOf(posted, {"", "P", "D"}))
        refuse(QStringLiteral("the posting choice '%1' is not P, D or empty").arg(call.trimmed(7)), 8);
    const bool byTender = tender == QLatin1String("CD") || tender == QLatin1String("CH");
    const bool byEncounter = byTender || posted == QLatin1String("D");
    if (byEncounter && !oneOf(type, {"I", "O"}))
        refuse(QStringLiteral("the patient type '%1' is not I or O").arg(call.trimmed(4)), 5);

    QString where;
    std::vector<db::Value> binds;
    if (posted == QLatin1String("D")) {
        where = QStringLiteral("((LocalPosted >= ? And LocalPosted < ?) Or (BankPosted >= ? And BankPosted < ?))");
        binds = {db::Value(period.from), db::Value(period.endNext), db::Value(period.from), db::Value(period.endNext)};
    } else {
        where = QStringLiteral("TransDate >= ? And TransDate < ?");
        binds = {db::Value(period.from), db::Value(period.endNext)};
        if (posted == QLatin1String("P"))
            where += QStringLiteral(" And (LocalPosted Is Not Null Or BankPosted Is Not Null)");
    }
    // A posted line is reported where it was posted (the kind and type its marks keep, as the
    // bank files read it), an unposted one by its tender, encounter and patient type as they stand.
    if (byTender) {
        where += QStringLiteral(" And ((PostedKind Is Null And Tender = ? And Encounter = ?) "
                                "Or (PostedKind = ? And PostedType = ?))");
        binds.insert(binds.end(), {db::Value(tender), db::Value(type), db::Value(tender), db::Value(type)});
    } else if (posted == QLatin1String("D")) {
        where += QStringLiteral(" And Encounter = ?");
        binds.push_back(db::Value(type));
    } else if (type == QLatin1String("O")) {
        where += QStringLiteral(" And ((PostedKind Is Null And PatientType = 'O') Or PostedType = 'O')");
    } else {
        where += QStringLiteral(" And ((PostedKind Is Null And PatientType = ? And (Tender = 'CA' Or Encounter = 'O')) "
                                "Or (PostedKind In ('CA', 'AR', 'CC') And PostedType = ?))");
        binds.insert(binds.end(), {db::Value(type), db::Value(type)});
    }
    if (copy == QLatin1String("1") || copy == QLatin1String("2")) {
        where += QStringLiteral(" And Copy = ?");
        binds.push_back(db::Value(copy == QLatin1String("1") ? QStringLiteral("L") : QStringLiteral("B")));
    } else if (copy != QLatin1String("3") && copy != QLatin1String("4")) {
        refuse(QStringLiteral("the copy '%1' is not 1, 2, 3 or 4").arg(copy), 4);
    }
    if (!doctor.isEmpty()) {
        where += QStringLiteral(" And ItemID = ?");
        binds.push_back(db::Value(doctor));
    }
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1, Copy, DocNumber, RefNum, Tender, "
                       "(Case When LocalPosted Is Null Then BankPosted Else LocalPosted End) As PostingDate, "
                       "(Select H.RemittanceDate From Billing..tbbillPostedDisbHeader H Where H.DocNumber = V.DocNumber) "
                       "As RemittanceDate, PostingID "
                       "From Billing..vwVelkDoctorFeeLines V Where %2 "
                       "Order By DoctorName, ItemID, TransDate, IDNum, LineID").arg(QLatin1String(kFeeColumns), where),
        binds);
    db::Recordset rows = feeRows(lines, QStringLiteral("Tender"), true);
    if (copy == QLatin1String("1"))
        rows = withLocalShortfalls(call, rows);
    QStringList order, key{QStringLiteral("ItemID")};
    if (!posted.isEmpty()) {
        order << QStringLiteral("DocNumber");
        key.prepend(QStringLiteral("DocNumber"));
    }
    if (form == QLatin1String("Y")) {
        order << QStringLiteral("TransDay");
        key.prepend(QStringLiteral("TransDay"));
    }
    if (!order.isEmpty())
        rows = sortedBy(rows, order);
    if (!form.isEmpty())
        rows = summed(rows, key);
    call.results.push_back(std::move(rows));
}

// Billing..sp_Bill_DoctorsFeeReport_Consolidated @StartDate, @EndDate, @RemittanceDate, @Form,
// @ByTax: the bank copy of every posted fee of the period, whatever the patient type or tender,
// on the documents remitted on that day. Form '' a row per fee line, 'D' a row per document and
// doctor; @ByTax 'Y' orders each document's rows by the doctors' withholding rate, lowest first,
// for the layouts that group by it.
void consolidatedFeeReport(ProcCall& call)
{
    const char* proc = "sp_Bill_DoctorsFeeReport_Consolidated";
    const Period period = periodArguments(call, proc);
    const db::Value remitted = dateArgument(call, 2, proc);
    if (remitted.isNull())
        throw db::Error(QStringLiteral("%1: the remittance date is missing (value 3).").arg(QLatin1String(proc)));
    const QString form = call.trimmed(3).toUpper();
    if (!oneOf(form, {"", "D"}))
        throw db::Error(QStringLiteral("%1: the form '%2' is not D or empty (value 4).").arg(QLatin1String(proc), call.trimmed(3)));
    const bool byTax = call.trimmed(4).toUpper() == QLatin1String("Y");
    const QDateTime day = remitted.toDate().date().startOfDay();
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1, Copy, DocNumber, RefNum, Tender, "
                       "(Case When LocalPosted Is Null Then BankPosted Else LocalPosted End) As PostingDate, "
                       "(Select H.RemittanceDate From Billing..tbbillPostedDisbHeader H Where H.DocNumber = V.DocNumber) "
                       "As RemittanceDate "
                       "From Billing..vwVelkDoctorFeeLines V Where TransDate >= ? And TransDate < ? And Copy = 'B' "
                       "And (LocalPosted Is Not Null Or BankPosted Is Not Null) "
                       "And DocNumber In (Select R.DocNumber From Billing..tbbillPostedDisbHeader R "
                       "Where R.RemittanceDate >= ? And R.RemittanceDate < ?) "
                       "Order By DoctorName, ItemID, TransDate, IDNum, LineID").arg(QLatin1String(kFeeColumns)),
        {db::Value(period.from), db::Value(period.endNext), db::Value(day), db::Value(day.addDays(1))});
    db::Recordset rows = feeRows(lines, QStringLiteral("Tender"), true);
    const int doc = rows.fieldIndex(QStringLiteral("DocNumber"));
    const int rate = rows.fieldIndex(QStringLiteral("WithholdingTax"));
    std::vector<std::vector<db::Value>> sorted = rows.rows();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        if (const int c = a[size_t(doc)].text().compare(b[size_t(doc)].text()); c != 0)
            return c < 0;
        return byTax && a[size_t(rate)].toCurrency() < b[size_t(rate)].toCurrency();
    });
    rows = db::Recordset(rows.fieldNames(), std::move(sorted));
    if (form == QLatin1String("D"))
        rows = summed(rows, {QStringLiteral("DocNumber"), QStringLiteral("ItemID")});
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

// ---- the imaging commission run ----------------------------------------------------------------

// A run's control number: ten digits, as the run draws and prints it.
QString commissionNumber(const ProcCall& call, size_t slot, const char* procedure)
{
    const QString number = call.trimmed(slot);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{10}$"));
    if (!digits.match(number).hasMatch())
        throw db::Error(QStringLiteral("%1: \"%2\" is not a control number of ten digits.").arg(QLatin1String(procedure), number));
    return number;
}

// Billing..sp_Velk_Tag_Transactions_To_Be_Given_Commission @StartDate, @EndDate, @CommissionNum,
// @Type: the period's untagged exams of the centre whose admissions the run found fully paid
// (the calling connection's rows of the work table) carry the run's number, and so does every
// cancellation of an exam an earlier run paid, whatever its admission owes: the run takes back
// what was paid on it. A number tags once.
void tagCommissionExams(ProcCall& call)
{
    const char* proc = "sp_Velk_Tag_Transactions_To_Be_Given_Commission";
    const db::Value from = dateArgument(call, 0, proc);
    const db::Value to = dateArgument(call, 1, proc);
    if (from.isNull() || to.isNull())
        throw db::Error(QStringLiteral("%1: the period needs a start and an end date.").arg(QLatin1String(proc)));
    const QString number = commissionNumber(call, 2, proc);
    const QString code = imagingCentreArgument(call, 3, proc);
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkCommissionTag Where CommissionNum = ?"), {number}).toLong() > 0)
        throw db::Error(QStringLiteral("Control number %1 has already tagged its exams.").arg(number));
    call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkCommissionTag (LineID, CommissionNum) "
                                 "Select E.LineID, ? From Billing..vwVelkImagingExams E Where E.RevenueID = ? and E.CommissionNum is null "
                                 "and E.TransDate >= ? and E.TransDate < dateadd(day, 1, ?) "
                                 "and (E.TakesBack = 1 "
                                 "or E.IDNum in (Select W.IDNum From Billing..tbVelkReceivableDorvan W Where W.ConnectionID = ?))"),
                  {number, code, from, to, call.ctx.connectionId()});
}

// Billing..sp_Velk_Update_LastCommissionNum @CommissionNum: the counter takes the run's number,
// which must be the one after it. A run that drew the same number as another workstation's
// fails here, whole, instead of recording a second run under one number.
void advanceCommissionCounter(ProcCall& call)
{
    const char* proc = "sp_Velk_Update_LastCommissionNum";
    const QString number = commissionNumber(call, 0, proc);
    const db::Recordset counter = call.ctx.query(QStringLiteral("Select LastCommissionNum From Billing..tbVelkLastCommissionNum"));
    if (counter.rows().empty())
        throw db::Error(QStringLiteral("The table tbVelkLastCommissionNum has no data."));
    const qint64 last = counter.rows().front()[0].isNull() ? 0 : std::llround(counter.rows().front()[0].toDouble());
    if (number.toLongLong() != last + 1)
        throw db::Error(QStringLiteral("Control number %1 does not follow the last one used, %2.").arg(number).arg(last));
    call.ctx.exec(QStringLiteral("Update Billing..tbVelkLastCommissionNum Set LastCommissionNum = ?"), {db::Value(number.toLongLong())});
}

// The runs of a user and category whose period overlaps the one given, earliest first: what
// counts as reporting a period and category again.
db::Recordset reportedRuns(ProcContext& ctx, const db::Value& from, const db::Value& to, const QString& user,
                           const QString& category)
{
    return ctx.query(QStringLiteral("Select UserId, ControlNo, StartDate, EndDate, DocCategory From Billing..tbVelkMedicalFeeCollection "
                                    "Where UserId = ? and DocCategory = ? and StartDate < dateadd(day, 1, ?) and EndDate >= ? "
                                    "Order By ControlNo"),
                     {db::Value(user), db::Value(category), to, from});
}

// Billing..spVelk_Search_MedicalFeeCollection @StartDate, @EndDate, @UserId, @DocCategory: the
// runs of that user and category whose period overlaps the one asked for, earliest first.
void searchMedicalFeeRuns(ProcCall& call)
{
    const char* proc = "spVelk_Search_MedicalFeeCollection";
    const db::Value from = dateArgument(call, 0, proc);
    const db::Value to = dateArgument(call, 1, proc);
    if (from.isNull() || to.isNull())
        throw db::Error(QStringLiteral("%1: the period needs a start and an end date.").arg(QLatin1String(proc)));
    call.results.push_back(reportedRuns(call.ctx, from, to, call.trimmed(2).toUpper(), call.trimmed(3)));
}

// Billing..spVelk_Save_MedicalFeeCollection @ControlNo, @UserId, @StartDate, @EndDate,
// @DocCategory: 'NEW' records a run under the next number; a stored number is saved again under
// that number. Either way the run's number comes back as a row, so that the workstation prints
// the number stored with its own run, whatever another workstation saves meanwhile. A period
// that ends before it starts is refused, and so is a new run of a period and category its user
// already reported (a second workstation's run that slipped past the dialog's own check).
void saveMedicalFeeRun(ProcCall& call)
{
    const char* proc = "spVelk_Save_MedicalFeeCollection";
    const QString number = call.trimmed(0).toUpper();
    const QString user = call.trimmed(1).toUpper();
    const db::Value from = dateArgument(call, 2, proc);
    const db::Value to = dateArgument(call, 3, proc);
    if (from.isNull() || to.isNull())
        throw db::Error(QStringLiteral("%1: the period needs a start and an end date.").arg(QLatin1String(proc)));
    if (user.isEmpty())
        throw db::Error(QStringLiteral("%1: the run needs a user code.").arg(QLatin1String(proc)));
    if (to.toDate().date() < from.toDate().date())
        throw db::Error(QStringLiteral("%1: the period ends on %2, before it starts on %3.")
                            .arg(QLatin1String(proc), dayText(to), dayText(from)));
    const QString category = call.trimmed(4);
    qint64 control = 0;
    if (number == QLatin1String("NEW")) {
        const db::Recordset earlier = reportedRuns(call.ctx, from, to, user, category);
        if (!earlier.rows().empty())
            throw db::Error(QStringLiteral("%1: user %2 already reported category '%3' for a period sharing days with %4 to %5, "
                                           "under control number %6.")
                                .arg(QLatin1String(proc), user, category, dayText(from), dayText(to),
                                     earlier.rows().front()[1].text()));
        const db::Value top = call.ctx.scalar(QStringLiteral("Select max(ControlNo) From Billing..tbVelkMedicalFeeCollection"));
        control = advanceCounter(call.ctx, QStringLiteral("Billing..tbVelkMedicalFeeCollectionNumber"),
                                 QStringLiteral("LastControlNo"), top.isNull() ? 0 : top.toLong());
        call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkMedicalFeeCollection (ControlNo, UserId, StartDate, EndDate, "
                                     "DocCategory, SavedOn) Values (?, ?, ?, ?, ?, ?)"),
                      {db::Value(control), user, from, to, category, db::Value(call.ctx.now())});
    } else {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        if (!digits.match(number).hasMatch())
            throw db::Error(QStringLiteral("%1: \"%2\" is not a control number.").arg(QLatin1String(proc), number));
        control = number.toLongLong();
        if (call.ctx.exec(QStringLiteral("Update Billing..tbVelkMedicalFeeCollection Set UserId = ?, StartDate = ?, EndDate = ?, "
                                         "DocCategory = ?, SavedOn = ? Where ControlNo = ?"),
                          {user, from, to, category, db::Value(call.ctx.now()), db::Value(control)}) == 0)
            throw db::Error(QStringLiteral("Control number %1 is not stored.").arg(number));
    }
    call.results.push_back(db::Recordset({QStringLiteral("ControlNo")}, {{db::Value(control)}}));
}

// ---- posting, unposting and the bank's remittance --------------------------------------------

// The fee lines a posting of one kind and patient type takes: card ('CD') and check ('CH') lines
// by encounter, as the desk's lists show them; the cash kinds by patient type, an admission's cash
// fees only (its card and check fees are the lists'), a visit's fees of every tender. An AR
// visit's card fee is on no list (the card list is the admissions'), so the AR posting takes it
// with the AR patients' cash fees: every paid fee has one posting that takes it.
QString postingLinesWhere(const QString& kind, const QString& type, std::vector<db::Value>& binds)
{
    if (kind == QLatin1String("CD") || kind == QLatin1String("CH")) {
        binds.push_back(db::Value(kind));
        binds.push_back(db::Value(type == QLatin1String("O") ? QStringLiteral("O") : QStringLiteral("I")));
        return QStringLiteral("Tender = ? And Encounter = ?");
    }
    binds.push_back(db::Value(type));
    if (type == QLatin1String("O"))
        return QStringLiteral("PatientType = ?");
    if (type == QLatin1String("A"))
        return QStringLiteral("PatientType = ? And (Tender = 'CA' Or (Tender = 'CD' And Encounter = 'O'))");
    return QStringLiteral("PatientType = ? And Tender = 'CA'");
}

// The posted lines the bank file of one kind and patient type pays: those filed under that kind
// and type, as the marks keep them, whatever the admission's account or the receipt's tender
// says today; the out-patients' file pays every line filed under type 'O' (the card and check
// tabs post a visit's fees under the out-patients' document, ending in 'CC'). Each posted line is
// filed under one kind and type, so the six files between them read every posted line once.
QString bankFileLinesWhere(const QString& kind, const QString& type, std::vector<db::Value>& binds)
{
    if (kind == QLatin1String("CC") && type == QLatin1String("O"))
        return QStringLiteral("PostedType = 'O'");
    binds.push_back(db::Value(kind));
    binds.push_back(db::Value(type));
    return QStringLiteral("PostedKind = ? And PostedType = ?");
}

// The kinds a posting of each patient type is filed under, as the desk sends them: a file reads
// each of these, so a posting filed under any other pair would be paid by none.
bool fileablePosting(const QString& kind, const QString& type)
{
    if (type == QLatin1String("C"))
        return kind == QLatin1String("CA");
    if (type == QLatin1String("A"))
        return kind == QLatin1String("AR");
    return oneOf(kind, {"CC", "CD", "CH"});
}

struct PostingCodes {
    QString user, kind, type;
};

// The user, kind and patient type of the period calls (values 3 to 5), refused unless known.
PostingCodes postingCodes(const ProcCall& call, const char* proc)
{
    PostingCodes c{call.trimmed(2), call.trimmed(3).toUpper(), call.trimmed(4).toUpper()};
    if (!oneOf(c.kind, {"CA", "AR", "CC", "CH", "CD"}))
        throw db::Error(QStringLiteral("%1: the kind '%2' is not CA, AR, CC, CH or CD (value 4).").arg(QLatin1String(proc), call.trimmed(3)));
    if (!oneOf(c.type, {"I", "O", "C", "A"}))
        throw db::Error(QStringLiteral("%1: the patient type '%2' is not I, O, C or A (value 5).").arg(QLatin1String(proc), call.trimmed(4)));
    return c;
}

// The number a posted period's header is kept under: the patient type, the end as yyMMdd and the
// kind, an out-patient's always 'CC', which is the number the remittance date composes.
QString postedDocumentNumber(const PostingCodes& c, const QDate& end)
{
    return c.type + end.toString(QStringLiteral("yyMMdd")) + (c.type == QLatin1String("O") ? QStringLiteral("CC") : c.kind);
}

// Billing..sp_Velk_CheckDocPosted @StartDate, @EndDate, @UserID, @Kind, @PatientType: the latest
// posted period of that kind and type overlapping the period (UserId, DatePosted), but only once
// no line of that kind and type in the period is left to post, so that what one posting left (a
// second doctor's local copy, the rest of a list) can still be posted.
void checkDocPosted(ProcCall& call)
{
    const char* proc = "sp_Velk_CheckDocPosted";
    const Period period = periodArguments(call, proc);
    const PostingCodes c = postingCodes(call, proc);
    std::vector<db::Value> binds;
    const QString where = postingLinesWhere(c.kind, c.type, binds);
    binds.push_back(db::Value(period.from));
    binds.push_back(db::Value(period.endNext));
    const long open = call.ctx.scalar(QStringLiteral("Select count(*) From Billing..vwVelkDoctorFeeLines Where %1 And TransDate >= ? And TransDate < ? "
                                                     "And LocalPosted Is Null And BankPosted Is Null")
                                          .arg(where),
                                      binds).toLong();
    db::Recordset posted = call.ctx.query(
        QStringLiteral("Select UserID As UserId, DatePosted From Billing..tbVelkPostedDisbursement "
                       "Where Kind = ? And PatientType = ? And StartDate < ? And EndDate >= ? Order By DatePosted Desc, PostingID Desc"),
        {db::Value(c.kind), db::Value(c.type), db::Value(period.endNext), db::Value(period.from)});
    std::vector<std::vector<db::Value>> rows;
    if (open == 0 && !posted.rows().empty())
        rows.push_back(posted.rows().front());
    call.results.push_back(db::Recordset(posted.fieldNames(), std::move(rows)));
}

// The period of a posting or an unposting: a period that ends before it starts posts nothing the
// clerk meant, so it is refused rather than read as empty.
Period postingPeriod(const ProcCall& call, const char* proc)
{
    const Period period = periodArguments(call, proc);
    if (period.endNext <= period.from)
        throw db::Error(QStringLiteral("%1: the period ends on %2, before it starts on %3.")
                            .arg(QLatin1String(proc), period.endNext.addDays(-1).date().toString(QStringLiteral("MM/dd/yyyy")),
                                 period.from.date().toString(QStringLiteral("MM/dd/yyyy"))));
    return period;
}

// The bank takes an account of at most this many characters; a longer one would be cut in its
// record and the money would go to another account.
constexpr int kBankAccountWidth = 16;

void refuseLongAccount(const QString& doctor, const QString& name, const QString& account)
{
    if (account.trimmed().size() > kBankAccountWidth)
        throw db::Error(QStringLiteral("The bank account \"%1\" of doctor %2 (%3) is longer than the bank's %4 characters: "
                                       "correct it in the doctor file. Nothing was done.")
                            .arg(account.trimmed(), doctor, name.trimmed())
                            .arg(kBankAccountWidth));
}

// Marks the given fee lines (kMarkColumns as the view gives them) posted on `date` for the copies
// given, each line once per copy. The copy the line is paid by, the account it goes to, the
// withholding rate, the bank's charge and the net it pays are the posting's facts, kept with the
// mark: a doctor's bank account or rate changed later never moves what a posted fee pays.
void insertMarks(ProcCall& call, const std::vector<std::vector<db::Value>>& lines, const QDateTime& date,
                 std::initializer_list<int> copies)
{
    for (const auto& line : lines) {
        if (line[1].text() == QLatin1String("B"))
            refuseLongAccount(line[3].text(), line[4].text(), line[2].text());
        const FeeFigures f = feeFigures(line[5], line[6], line[7]);
        const db::Value rate(storedMoney(line[6]));
        for (const int copy : copies)
            call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkFeeDisbursement (LineID, CopyNum, PostingDate, PaidCopy, "
                                         "PaidAccount, PaidRate, PaidCharge, PaidNet) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {line[0], db::Value(copy), db::Value(date), line[1], db::Value(line[2].text().trimmed()), rate,
                           db::Value(f.chargePercent), db::Value(f.net)});
    }
}

const char* const kMarkColumns = "LineID, Copy, BankAccount, ItemID, DoctorName, Amount, WithholdingRate, BankCharge";

// Marks the unposted lines found by `where` (with its binds) as posted on `date`; the number marked.
int markPostedLines(ProcCall& call, const QString& where, const std::vector<db::Value>& binds, const QDateTime& date,
                    std::initializer_list<int> copies)
{
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1 From Billing..vwVelkDoctorFeeLines Where %2 And LocalPosted Is Null And BankPosted Is Null")
            .arg(QLatin1String(kMarkColumns), where),
        binds);
    insertMarks(call, lines.rows(), date, copies);
    return int(lines.rows().size());
}

// Billing..sp_VELK_Update_DocPostingDate(_Card) @DoctorID, @IDNum, @Date: one listed row, one
// line. The list shows each check (card) line of a doctor's patient as a row of its own and
// sends a call per row still listed, so a call posts one line on the date, both copies: that
// pair's latest unposted line dated on or before it. The period's rows thus mark the period's
// lines, newest first, and never reach back to an older line while the period has its own; the
// period record (sp_Velk_PostDoctorsReport) then refuses a posting whose marks leave out part
// of a pair or reach outside the period. A call that finds no line is refused: a blank or unknown
// doctor or patient, or a line another posting took meanwhile, is never reported as posted.
void markListedLine(ProcCall& call, const char* proc, const char* tender)
{
    const QString doctor = call.trimmed(0), patient = call.trimmed(1);
    if (doctor.isEmpty() || patient.isEmpty())
        throw db::Error(QStringLiteral("%1: a line to post needs the doctor's code and the patient's number.").arg(QLatin1String(proc)));
    const db::Value date = dateArgument(call, 2, proc);
    if (date.isNull())
        throw db::Error(QStringLiteral("%1: the posting date is missing.").arg(QLatin1String(proc)));
    const QDateTime day = date.toDate().date().startOfDay();
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1 From Billing..vwVelkDoctorFeeLines Where Tender = ? And ItemID = ? And IDNum = ? "
                       "And TransDate < ? And LocalPosted Is Null And BankPosted Is Null "
                       "Order By TransDate Desc, LineID Desc")
            .arg(QLatin1String(kMarkColumns)),
        {db::Value(QLatin1String(tender)), db::Value(doctor), db::Value(patient), db::Value(day.addDays(1))});
    if (lines.rows().empty())
        throw db::Error(QStringLiteral("No %1 fee of doctor %2 for patient %3 dated on or before %4 is left to post.")
                            .arg(QLatin1String(tender) == QLatin1String("CD") ? QStringLiteral("card") : QStringLiteral("check"),
                                 doctor, patient, day.date().toString(QStringLiteral("MM/dd/yyyy"))));
    insertMarks(call, {lines.rows().front()}, day, {1, 2});
}

void markCheckLine(ProcCall& call) { markListedLine(call, "sp_VELK_Update_DocPostingDate", "CH"); }

void markCardLine(ProcCall& call) { markListedLine(call, "sp_VELK_Update_DocPostingDate_Card", "CD"); }

// Billing..sp_VELK_PostDisbursement(_Cash, _AR, _OP) @StartDate, @EndDate, @DoctorID, @Copy: the
// period's unposted cash fees of the procedure's patient type, of one doctor or all (''), are
// posted on the period's end: copy 1 the local copy's fees (doctors without a bank account),
// 2 the bank copy's, 3 all of them under both copies. Answers one row, Posted, the number of
// lines marked, so that a posting that found nothing says so instead of recording a period.
void postPeriodFees(ProcCall& call, const char* proc, const char* type, const char* kind)
{
    const Period period = postingPeriod(call, proc);
    const QString doctor = call.trimmed(2);
    const QString copy = call.trimmed(3);
    if (!oneOf(copy, {"1", "2", "3"}))
        throw db::Error(QStringLiteral("%1: the copy '%2' is not 1, 2 or 3 (value 4).").arg(QLatin1String(proc), copy));
    if (!doctor.isEmpty()
        && call.ctx.scalar(QStringLiteral("Select count(*) From Build_File..tbCoDoctor Where DoctorID = ?"), {db::Value(doctor)})
                   .toLong() == 0)
        throw db::Error(QStringLiteral("%1: no doctor has the code '%2'.").arg(QLatin1String(proc), doctor));
    std::vector<db::Value> binds;
    QString where = postingLinesWhere(QLatin1String(kind), QLatin1String(type), binds)
        + QStringLiteral(" And TransDate >= ? And TransDate < ?");
    binds.push_back(db::Value(period.from));
    binds.push_back(db::Value(period.endNext));
    if (!doctor.isEmpty()) {
        where += QStringLiteral(" And ItemID = ?");
        binds.push_back(db::Value(doctor));
    }
    const QDateTime end = period.endNext.addDays(-1);
    int marked = 0;
    if (copy == QLatin1String("3")) {
        marked = markPostedLines(call, where, binds, end, {1, 2});
    } else {
        where += QStringLiteral(" And Copy = ?");
        binds.push_back(db::Value(copy == QLatin1String("1") ? QStringLiteral("L") : QStringLiteral("B")));
        marked = markPostedLines(call, where, binds, end, {copy.toInt()});
    }
    call.results.push_back(db::Recordset({QStringLiteral("Posted")}, {{db::Value(marked)}}));
}

// A posting's nets on one copy ('B' the bank's, 'L' the local), per doctor and the account its
// lines were posted to, in doctor and account order: the lines' own rounded nets, as the bank
// file and the local copy sum them.
std::vector<std::pair<std::pair<QString, QString>, db::Currency>> postedNets(ProcCall& call, const db::Value& posting,
                                                                             const char* copy = "B")
{
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select ItemID, BankAccount, Amount, WithholdingRate, BankCharge From Billing..vwVelkDoctorFeeLines "
                       "Where LineID In (Select D.LineID From Billing..tbVelkFeeDisbursement D Where D.PostingID = ?) "
                       "And Copy = ? Order By ItemID, BankAccount, LineID"),
        {posting, db::Value(QLatin1String(copy))});
    std::vector<std::pair<std::pair<QString, QString>, db::Currency>> nets;
    for (const auto& line : lines.rows()) {
        const std::pair<QString, QString> key{line[0].text().trimmed(), line[1].text().trimmed()};
        if (nets.empty() || nets.back().first != key)
            nets.push_back({key, db::Currency()});
        nets.back().second += feeFigures(line[2], line[3], line[4]).net;
    }
    return nets;
}

// A bank record pays no less than nothing, so a doctor's net that a posting leaves below zero (a
// correction of a fee paid in an earlier period) is never dropped: the posting first takes the
// doctor's shortfalls still waiting into the account it pays him most on, and what is still
// below zero on an account waits, as the posting's shortfall, for his next posting. A doctor the
// posting pays on the local copy only (his bank account closed meanwhile) has his shortfalls
// taken there, under the account '' that the local copy stands for, and the pay slip prints them.
void carryShortfalls(ProcCall& call, const db::Value& posting)
{
    auto nets = postedNets(call, posting);
    {
        std::map<QString, db::Currency> local;
        for (const auto& [key, net] : postedNets(call, posting, "L"))
            local[key.first] += net;
        for (const auto& [doctor, net] : local) {
            // a structured binding is captured by name only from C++20 compilers newer than the
            // sanitizer build's clang: the lambda takes a plain reference
            const QString& code = doctor;
            const bool onBank = std::any_of(nets.begin(), nets.end(), [&code](const auto& n) { return n.first.first == code; });
            if (!onBank)
                nets.push_back({{doctor, QStringLiteral("")}, net});
        }
        std::stable_sort(nets.begin(), nets.end(), [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
    }
    for (size_t i = 0; i < nets.size();) {
        const QString doctor = nets[i].first.first;
        size_t end = i, most = i;
        for (; end < nets.size() && nets[end].first.first == doctor; ++end)
            if (nets[end].second > nets[most].second)
                most = end;
        const db::Recordset waiting = call.ctx.query(
            QStringLiteral("Select CarryID, Amount From Billing..tbVelkDoctorCarry Where DoctorID = ? And IntoPostingID Is Null "
                           "And FromPostingID <> ? Order By CarryID"),
            {db::Value(doctor), posting});
        for (const auto& carry : waiting.rows()) {
            call.ctx.exec(QStringLiteral("Update Billing..tbVelkDoctorCarry Set IntoPostingID = ?, IntoAccount = ? Where CarryID = ?"),
                          {posting, db::Value(nets[most].first.second), carry[0]});
            nets[most].second += carry[1].toCurrency();
        }
        for (size_t k = i; k < end; ++k)
            if (nets[k].second.isNegative())
                call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkDoctorCarry (DoctorID, Amount, FromPostingID, FromAccount) "
                                             "Values (?, ?, ?, ?)"),
                              {db::Value(doctor), db::Value(nets[k].second), posting, db::Value(nets[k].first.second)});
        i = end;
    }
}

// The local copy is paid out by hand from its printed figures and no later posting reads it
// again, so a doctor's local net below zero (a correction of a fee paid earlier, larger than his
// fees of the period) could be carried into nothing: the posting refuses it and says how to post.
void refuseLocalShortfalls(ProcCall& call, const db::Value& posting, const QString& from, const QString& to)
{
    std::map<QString, db::Currency> nets;
    for (const auto& [key, net] : postedNets(call, posting, "L"))
        nets[key.first] += net;
    for (const auto& [doctor, net] : nets)
        if (net.isNegative())
            throw db::Error(QStringLiteral("Doctor %1's net on the local copy from %2 to %3 is %4, below zero: a correction "
                                           "gives back more than his fees of the period pay, and a local copy cannot pay "
                                           "less than nothing or carry it. Post his correction over a period whose fees of "
                                           "his cover it, or leave his fees out of this posting. Nothing was posted.")
                                .arg(doctor, from, to, net.grouped()));
}

// Billing..sp_Velk_PostDoctorsReport @StartDate, @EndDate, @UserID, @Kind, @PatientType: records
// the posted period, keeps (or opens) its header under the document number, and files the marks
// of that kind and type not yet under a document under it, with the user and the period record
// itself, so that unposting this period takes back exactly these marks. The marks must be this
// period's and whole: a mark on a line outside the period (a listed row that reached an older
// line), a doctor's patient of whose card or check lines in the period only some were marked
// (rows excluded from the list that the marks cannot tell apart), or no mark at all are refused,
// and the refusal takes the marks of the same transaction back with it.
void postDoctorsReport(ProcCall& call)
{
    const char* proc = "sp_Velk_PostDoctorsReport";
    const Period period = postingPeriod(call, proc);
    const PostingCodes c = postingCodes(call, proc);
    const QDateTime end = period.endNext.addDays(-1);
    const QString from = period.from.date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = end.date().toString(QStringLiteral("MM/dd/yyyy"));
    if (!fileablePosting(c.kind, c.type))
        throw db::Error(QStringLiteral("%1: fees of patient type %2 are not posted under kind %3, so no bank file or local copy "
                                       "would pay them. Nothing was recorded.")
                            .arg(QLatin1String(proc), c.type, c.kind));
    std::vector<db::Value> kindBinds;
    const QString kindWhere = postingLinesWhere(c.kind, c.type, kindBinds);
    const db::Recordset pending = call.ctx.query(
        QStringLiteral("Select LineID, TransDate, ItemID, IDNum, Tender From Billing..vwVelkDoctorFeeLines Where %1 "
                       "And LineID In (Select D.LineID From Billing..tbVelkFeeDisbursement D Where D.DocNumber Is Null) "
                       "Order By TransDate, LineID")
            .arg(kindWhere),
        kindBinds);
    if (pending.rows().empty())
        throw db::Error(QStringLiteral("There is nothing to post from %1 to %2: no fee of kind %3 and patient type %4 was marked. "
                                       "Nothing was recorded.")
                            .arg(from, to, c.kind, c.type));
    const bool listed = c.kind == QLatin1String("CD") || c.kind == QLatin1String("CH");
    const QString tenderName = c.kind == QLatin1String("CD") ? QStringLiteral("card")
        : c.kind == QLatin1String("CH")                       ? QStringLiteral("check")
                                                              : QStringLiteral("cash");
    QStringList pairs;
    for (const auto& line : pending.rows()) {
        const QDateTime date = line[1].toDate();
        if (date < period.from || date >= period.endNext)
            throw db::Error(QStringLiteral("The %1 fee of doctor %2 for patient %3 of %4 lies outside the period %5 to %6, "
                                           "so it was not listed for it. Nothing was posted.")
                                .arg(tenderName, line[2].text(), line[3].text(), dayText(line[1]), from, to));
        const QString pair = line[2].text() + QLatin1Char('\n') + line[3].text();
        if (listed && !pairs.contains(pair))
            pairs << pair;
    }
    for (const QString& pair : pairs) {
        const QStringList p = pair.split(QLatin1Char('\n'));
        std::vector<db::Value> binds = kindBinds;
        binds.insert(binds.end(), {db::Value(p[0]), db::Value(p[1]), db::Value(period.from), db::Value(period.endNext)});
        const long left = call.ctx.scalar(QStringLiteral("Select count(*) From Billing..vwVelkDoctorFeeLines Where %1 "
                                                         "And ItemID = ? And IDNum = ? And TransDate >= ? And TransDate < ? "
                                                         "And LocalPosted Is Null And BankPosted Is Null")
                                              .arg(kindWhere),
                                          binds)
                              .toLong();
        if (left > 0)
            throw db::Error(QStringLiteral("Doctor %1's %2 fees for patient %3 from %4 to %5 were only partly listed: %6 of them "
                                           "would stay unposted, and the rows sent cannot tell which. Exclude all of that "
                                           "patient's rows of the doctor or none. Nothing was posted.")
                                .arg(p[0], tenderName, p[1], from, to)
                                .arg(left));
    }
    const QString doc = postedDocumentNumber(c, end.date());
    const QDateTime now = call.ctx.now();
    call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkPostedDisbursement (StartDate, EndDate, UserID, Kind, PatientType, "
                                 "DocNumber, DatePosted) Values (?, ?, ?, ?, ?, ?, ?)"),
                  {db::Value(period.from), db::Value(end), db::Value(c.user), db::Value(c.kind), db::Value(c.type), db::Value(doc),
                   db::Value(now)});
    const db::Value posting = call.ctx.scalar(QStringLiteral("Select max(PostingID) From Billing..tbVelkPostedDisbursement"));
    if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbbillPostedDisbHeader Where DocNumber = ?"), {db::Value(doc)})
            .toLong() == 0)
        call.ctx.exec(QStringLiteral("Insert Into Billing..tbbillPostedDisbHeader (DocNumber, StartDate, EndDate, Kind, PatientType, "
                                     "UserID, DatePosted) Values (?, ?, ?, ?, ?, ?, ?)"),
                      {db::Value(doc), db::Value(period.from), db::Value(end), db::Value(c.kind), db::Value(c.type),
                       db::Value(c.user), db::Value(now)});
    for (const auto& line : pending.rows())
        call.ctx.exec(QStringLiteral("Update Billing..tbVelkFeeDisbursement Set DocNumber = ?, UserID = ?, PostingID = ?, "
                                     "PaidKind = ?, PaidType = ? Where LineID = ? And DocNumber Is Null"),
                      {db::Value(doc), db::Value(c.user), posting, db::Value(c.kind), db::Value(c.type), line[0]});
    refuseLocalShortfalls(call, posting, from, to);
    carryShortfalls(call, posting);
}

// A shortfall a period carried that a later posting, not unposted with it, already took from a
// doctor's pay: unposting the period would leave that posting paying him less for nothing, so
// the later posting is unposted first.
void refuseTakenShortfalls(ProcCall& call, const db::Recordset& records)
{
    QStringList ids;
    for (const auto& r : records.rows())
        ids << QString::number(r[0].toLong());
    const db::Recordset taken = call.ctx.query(
        QStringLiteral("Select C.DoctorID, C.Amount, P.DocNumber, P.StartDate, P.EndDate From Billing..tbVelkDoctorCarry C "
                       "Join Billing..tbVelkPostedDisbursement P On P.PostingID = C.IntoPostingID "
                       "Where C.FromPostingID In (%1) And C.IntoPostingID Not In (%1) Order By C.CarryID")
            .arg(ids.join(QLatin1Char(','))));
    if (taken.rows().empty())
        return;
    const auto& t = taken.rows().front();
    throw db::Error(QStringLiteral("Doctor %1's net of %2 below zero in this period was already taken from his pay by the "
                                   "posting of %3 to %4 (document %5): unpost that posting first. Nothing was unposted.")
                        .arg(t[0].text(), t[1].toCurrency().grouped(), dayText(t[3]), dayText(t[4]), t[2].text()));
}

// A correction of a fee (a negative 'FP' line of the same doctor and admission entered after it)
// posted by a later posting, not unposted with these, gave back what these postings paid on that
// fee, at the rate and charge they fixed: unposting them would let the fee be posted again at
// other figures while the correction stays given back at the old ones, so the correction's
// posting is unposted first.
void refuseDependentCorrections(ProcCall& call, const db::Recordset& records)
{
    QStringList ids;
    for (const auto& r : records.rows())
        ids << QString::number(r[0].toLong());
    const db::Recordset dependent = call.ctx.query(
        QStringLiteral("Select F.ItemID, F.IDNum, C.Amount, P.DocNumber, P.StartDate, P.EndDate "
                       "From Billing..tbVelkFeeDisbursement M "
                       "Join Billing..tbVelkTransactions F On F.LineID = M.LineID "
                       "Join Billing..tbVelkTransactions C On C.IDNum = F.IDNum And C.ItemID = F.ItemID And C.RevenueID = 'FP' "
                       "And C.Amount < 0 And C.LineID > F.LineID "
                       "Join Billing..tbVelkFeeDisbursement N On N.LineID = C.LineID "
                       "Join Billing..tbVelkPostedDisbursement P On P.PostingID = N.PostingID "
                       "Where M.PostingID In (%1) And F.Amount > 0 And N.PostingID Not In (%1) "
                       "Order By P.PostingID, C.LineID")
            .arg(ids.join(QLatin1Char(','))));
    if (dependent.rows().empty())
        return;
    const auto& d = dependent.rows().front();
    throw db::Error(QStringLiteral("Doctor %1's fee for patient %2 posted in this period was corrected by %3, and the correction "
                                   "was posted from %4 to %5 (document %6) giving back what this period paid: unpost that "
                                   "posting first. Nothing was unposted.")
                        .arg(d[0].text(), d[1].text(), d[2].toCurrency().grouped(), dayText(d[4]), dayText(d[5]), d[3].text()));
}

// Billing..sp_Velk_UnpostDisbursement(_AR) @StartDate, @EndDate, @UserID, @Kind, @PatientType:
// takes back every posting of that kind and type lying within the period: the marks each filed
// (by its period record, so another period filed under the same document number keeps its own),
// the period records, and the headers left with no posted period. A document the bank has
// already remitted is paid: it is refused, whole, rather than offered to be posted and paid
// again. Nothing posted there is an error too, so that the desk never reports an unposting that
// did nothing.
void unpostDisbursement(ProcCall& call, const char* proc)
{
    const Period period = postingPeriod(call, proc);
    const PostingCodes c = postingCodes(call, proc);
    const std::vector<db::Value> within{db::Value(c.kind), db::Value(c.type), db::Value(period.from), db::Value(period.endNext)};
    const db::Recordset records = call.ctx.query(
        QStringLiteral("Select PostingID, DocNumber, StartDate, EndDate From Billing..tbVelkPostedDisbursement "
                       "Where Kind = ? And PatientType = ? And StartDate >= ? And EndDate < ? Order By PostingID"),
        within);
    if (records.rows().empty())
        throw db::Error(QStringLiteral("Nothing of kind %1 and patient type %2 was posted from %3 to %4.")
                            .arg(c.kind, c.type, period.from.date().toString(QStringLiteral("MM/dd/yyyy")),
                                 period.endNext.addDays(-1).date().toString(QStringLiteral("MM/dd/yyyy"))));
    for (const auto& r : records.rows()) {
        const db::Value remitted =
            call.ctx.scalar(QStringLiteral("Select RemittanceDate From Billing..tbbillPostedDisbHeader Where DocNumber = ?"), {r[1]});
        if (!remitted.isNull())
            throw db::Error(QStringLiteral("Disbursement %1 was remitted by the bank on %2, so it is paid and cannot be unposted. "
                                           "Nothing was unposted.")
                                .arg(r[1].text(), dayText(remitted)));
    }
    refuseTakenShortfalls(call, records);
    refuseDependentCorrections(call, records);
    for (const auto& r : records.rows()) {
        call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkDoctorCarry Where FromPostingID = ?"), {r[0]});
        call.ctx.exec(QStringLiteral("Update Billing..tbVelkDoctorCarry Set IntoPostingID = Null, IntoAccount = Null "
                                     "Where IntoPostingID = ?"),
                      {r[0]});
        call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkFeeDisbursement Where PostingID = ?"), {r[0]});
        // Marks filed before postings kept their period record belong to the document's only
        // period: taken back only when no other period shares the number, within these dates.
        if (call.ctx.scalar(QStringLiteral("Select count(*) From Billing..tbVelkPostedDisbursement Where DocNumber = ? "
                                           "And PostingID <> ?"),
                            {r[1], r[0]})
                .toLong() == 0) {
            std::vector<db::Value> binds{r[1]};
            const QString where = postingLinesWhere(c.kind, c.type, binds);
            binds.push_back(r[2]);
            binds.push_back(db::Value(r[3].toDate().date().addDays(1).startOfDay()));
            call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkFeeDisbursement Where PostingID Is Null And DocNumber = ? "
                                         "And LineID In (Select LineID From Billing..vwVelkDoctorFeeLines Where %1 "
                                         "And TransDate >= ? And TransDate < ?)")
                              .arg(where),
                          binds);
        }
        call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkPostedDisbursement Where PostingID = ?"), {r[0]});
        call.ctx.exec(QStringLiteral("Delete From Billing..tbbillPostedDisbHeader Where DocNumber = ? And DocNumber Not In "
                                     "(Select P.DocNumber From Billing..tbVelkPostedDisbursement P Where P.DocNumber Is Not Null)"),
                      {r[1]});
    }
}


// The bank's record of one doctor: the account (16, left, blank-filled), the net in centavos
// (13 digits, zero-filled) and the name (40, upper case, blank-filled). The callers refuse a
// longer account first: cutting it would pay another account.
QString bankRemittanceRecord(const QString& account, const db::Currency& net, const QString& name)
{
    const qint64 centavos = net.roundedToCents().tenThousandths() / 100;
    return account.trimmed().leftJustified(kBankAccountWidth, QLatin1Char(' ')) +
        QStringLiteral("%1").arg(centavos, 13, 10, QLatin1Char('0')) +
        name.trimmed().toUpper().left(40).leftJustified(40, QLatin1Char(' '));
}

// What the shortfalls move in a bank file, per doctor and account: a shortfall a posting of the
// file took is paid that much less, one a posting of the file left is not paid here (its posting
// carried it on), so that a doctor below zero gets no record and his next file pays it back.
std::map<std::pair<QString, QString>, db::Currency> carriedInFile(ProcCall& call, const db::Recordset& lines)
{
    std::map<std::pair<QString, QString>, db::Currency> carried;
    const int column = lines.fieldIndex(QStringLiteral("PostingID"));
    QStringList ids;
    for (const auto& line : lines.rows())
        if (!line[size_t(column)].isNull() && !ids.contains(QString::number(line[size_t(column)].toLong())))
            ids << QString::number(line[size_t(column)].toLong());
    if (ids.isEmpty())
        return carried;
    const QString in = ids.join(QLatin1Char(','));
    const db::Recordset rows = call.ctx.query(
        QStringLiteral("Select DoctorID, IntoAccount, Amount From Billing..tbVelkDoctorCarry Where IntoPostingID In (%1) "
                       "Union All Select DoctorID, FromAccount, -Amount From Billing..tbVelkDoctorCarry Where FromPostingID In (%1)")
            .arg(in));
    for (const auto& r : rows.rows())
        carried[{r[0].text().trimmed(), r[1].text().trimmed()}] += r[2].toCurrency();
    return carried;
}

// Billing..sp_Report_BankRemittance_Disk(_OP, _Cash, _AR, _Card, _Check) @StartDate, @EndDate:
// refills the calling workstation's bank records with one record per bank-copy doctor: the net
// of that doctor's posted lines of the kind in the period (the lines' own rounded nets summed),
// in name order. The copy and the account are those each line was posted under, not the
// doctor's today. A doctor whose net is not above zero has nothing for the bank to remit; an
// account the bank's record cannot hold whole refuses the preparation, naming the doctor.
void bankRemittance(ProcCall& call, const char* proc, const char* kind, const char* type)
{
    const Period period = periodArguments(call, proc);
    std::vector<db::Value> binds;
    const QString where = bankFileLinesWhere(QLatin1String(kind), QLatin1String(type), binds);
    binds.push_back(db::Value(period.from));
    binds.push_back(db::Value(period.endNext));
    const db::Recordset lines = call.ctx.query(
        QStringLiteral("Select %1, PostingID From Billing..vwVelkDoctorFeeLines Where %2 And TransDate >= ? And TransDate < ? "
                       "And (LocalPosted Is Not Null Or BankPosted Is Not Null) And Copy = 'B' "
                       "Order By DoctorName, ItemID, BankAccount, LineID")
            .arg(QLatin1String(kFeeColumns), where),
        binds);
    // A doctor's lines posted to different accounts are paid to each account apart.
    const db::Recordset doctors =
        summed(feeRows(lines, QStringLiteral("Tender")), {QStringLiteral("ItemID"), QStringLiteral("BankAccount")});
    const std::map<std::pair<QString, QString>, db::Currency> carried = carriedInFile(call, lines);
    const db::Value connection(call.ctx.connectionId());
    call.ctx.exec(QStringLiteral("Delete From Billing..tbVelkBankRemittance Where ConnectionID = ?"), {connection});
    const int account = doctors.fieldIndex(QStringLiteral("BankAccount")), id = doctors.fieldIndex(QStringLiteral("ItemID")),
              name = doctors.fieldIndex(QStringLiteral("DoctorName")), net = doctors.fieldIndex(QStringLiteral("NetAmount"));
    int seq = 0;
    for (const auto& d : doctors.rows()) {
        db::Currency amount = d[size_t(net)].toCurrency();
        if (const auto c = carried.find({d[size_t(id)].text().trimmed(), d[size_t(account)].text().trimmed()}); c != carried.end())
            amount += c->second;
        if (!amount.roundedToCents().isPositive())
            continue;
        refuseLongAccount(d[size_t(id)].text(), d[size_t(name)].text(), d[size_t(account)].text());
        call.ctx.exec(QStringLiteral("Insert Into Billing..tbVelkBankRemittance (ConnectionID, Seq, DoctorID, BankAccount, "
                                     "DoctorName, NetAmount, Record) Values (?, ?, ?, ?, ?, ?, ?)"),
                      {connection, db::Value(++seq), d[size_t(id)], d[size_t(account)], d[size_t(name)],
                       db::Value(amount.roundedToCents()),
                       db::Value(bankRemittanceRecord(d[size_t(account)].text(), amount, d[size_t(name)].text()))});
    }
}

// Billing..sp_Velk_BankRemittanceRecords: the calling workstation's bank records, in order, as
// the bank file prints them.
void bankRemittanceRecords(ProcCall& call)
{
    call.results.push_back(call.ctx.query(QStringLiteral("Select Record, BankAccount, DoctorID, DoctorName, NetAmount "
                                                         "From Billing..tbVelkBankRemittance Where ConnectionID = ? Order By Seq"),
                                          {db::Value(call.ctx.connectionId())}));
}

} // namespace

QString imagingCentreArgument(const ProcCall& call, size_t slot, const char* procedure)
{
    const QString type = call.trimmed(slot);
    if (type == QLatin1String("1"))
        return QStringLiteral("XR");
    if (type == QLatin1String("2"))
        return QStringLiteral("US");
    if (type == QLatin1String("3"))
        return QStringLiteral("CT");
    throw db::Error(QStringLiteral("%1: \"%2\" is none of the imaging centres 1 (XR), 2 (US) and 3 (CT).")
                        .arg(QLatin1String(procedure), type));
}

void registerDoctorsProcedures(Registry& r)
{
    const QString billing = QStringLiteral("Billing");
    r.addProcedure(billing, QStringLiteral("sp_Velk_Tag_Transactions_To_Be_Given_Commission"),
                   textParams({"@StartDate", "@EndDate", "@CommissionNum", "@Type"}), tagCommissionExams);
    r.addProcedure(billing, QStringLiteral("sp_Velk_Update_LastCommissionNum"), textParams({"@CommissionNum"}),
                   advanceCommissionCounter);
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsReport_Card"), textParams({"@StartDate", "@EndDate", "@PatientType"}),
                   doctorsReportCard);
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsReport_Check"), textParams({"@StartDate", "@EndDate", "@PatientType"}),
                   doctorsReportCheck);
    const std::vector<ProcParam> period = textParams({"@StartDate", "@EndDate", "@UserID", "@Kind", "@PatientType"});
    r.addProcedure(billing, QStringLiteral("sp_Velk_CheckDocPosted"), period, checkDocPosted);
    r.addProcedure(billing, QStringLiteral("sp_Velk_PostDoctorsReport"), period, postDoctorsReport);
    r.addProcedure(billing, QStringLiteral("sp_Velk_UnpostDisbursement"), period,
                   [](ProcCall& c) { unpostDisbursement(c, "sp_Velk_UnpostDisbursement"); });
    r.addProcedure(billing, QStringLiteral("sp_Velk_UnpostDisbursement_AR"), period,
                   [](ProcCall& c) { unpostDisbursement(c, "sp_Velk_UnpostDisbursement_AR"); });
    const std::vector<ProcParam> line = textParams({"@DoctorID", "@IDNum", "@Date"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_Update_DocPostingDate"), line, markCheckLine);
    r.addProcedure(billing, QStringLiteral("sp_VELK_Update_DocPostingDate_Card"), line, markCardLine);
    const std::vector<ProcParam> fees = textParams({"@StartDate", "@EndDate", "@DoctorID", "@Copy"});
    r.addProcedure(billing, QStringLiteral("sp_VELK_PostDisbursement"), fees,
                   [](ProcCall& c) { postPeriodFees(c, "sp_VELK_PostDisbursement", "I", "CC"); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_PostDisbursement_Cash"), fees,
                   [](ProcCall& c) { postPeriodFees(c, "sp_VELK_PostDisbursement_Cash", "C", "CA"); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_PostDisbursement_AR"), fees,
                   [](ProcCall& c) { postPeriodFees(c, "sp_VELK_PostDisbursement_AR", "A", "AR"); });
    r.addProcedure(billing, QStringLiteral("sp_VELK_PostDisbursement_OP"), fees,
                   [](ProcCall& c) { postPeriodFees(c, "sp_VELK_PostDisbursement_OP", "O", "CC"); });
    const std::vector<ProcParam> bank = textParams({"@StartDate", "@EndDate"});
    struct BankKind {
        const char *name, *kind, *type;
    };
    static const BankKind bankKinds[] = {{"sp_Report_BankRemittance_Disk", "CC", "I"},
                                         {"sp_Report_BankRemittance_Disk_OP", "CC", "O"},
                                         {"sp_Report_BankRemittance_Disk_Cash", "CA", "C"},
                                         {"sp_Report_BankRemittance_Disk_AR", "AR", "A"},
                                         {"sp_Report_BankRemittance_Disk_Card", "CD", "I"},
                                         {"sp_Report_BankRemittance_Disk_Check", "CH", "I"}};
    for (const BankKind& k : bankKinds)
        r.addProcedure(billing, QLatin1String(k.name), bank, [k](ProcCall& c) { bankRemittance(c, k.name, k.kind, k.type); });
    r.addProcedure(billing, QStringLiteral("sp_Velk_BankRemittanceRecords"), {}, bankRemittanceRecords);
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsFeeReport"),
                   textParams({"@StartDate", "@EndDate", "@DoctorID", "@Copy", "@PatientType", "@Form", "@Tender", "@Posted"}), feeReport);
    r.addProcedure(billing, QStringLiteral("sp_Bill_DoctorsFeeReport_Consolidated"),
                   textParams({"@StartDate", "@EndDate", "@RemittanceDate", "@Form", "@ByTax"}), consolidatedFeeReport);
    r.addProcedure(billing, QStringLiteral("spVelk_Search_MedicalFeeCollection"),
                   textParams({"@StartDate", "@EndDate", "@UserId", "@DocCategory"}), searchMedicalFeeRuns);
    r.addProcedure(billing, QStringLiteral("spVelk_Save_MedicalFeeCollection"),
                   textParams({"@ControlNo", "@UserId", "@StartDate", "@EndDate", "@DocCategory"}), saveMedicalFeeRun);
}

} // namespace server
