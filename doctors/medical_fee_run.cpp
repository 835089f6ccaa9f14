/*
 * Records a medical-fee collection run under a control number, reads a stored run back, and picks
 * the report file and parameters for a report type. save leads the first part: a new run goes
 * through alreadyReported before it is stored, while a stored number goes straight to the save
 * procedure. loadRun and userName answer nothing instead of failing when there is no match;
 * database errors pass to the caller. reportFor touches no database and works purely on the texts
 * and dates it is given.
 */
#include "doctors/medical_fee_run.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include <QRegularExpression>

namespace doctors::medicalfee {

namespace {

// One fixed form for the procedures and the report parameters, so both get the same period text: 1
// March 2026 goes out as "03/01/2026".
QString sent(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

// Compared exactly after trimming: " NEW " starts a new run, but "new" would be sent on as if it
// were a stored number.
const QString kNew = QStringLiteral("NEW");

} // namespace

std::optional<Reported> alreadyReported(db::Connection& connection, const QDate& start, const QDate& end,
                                        const QString& userCode, const QString& category)
{
    db::Recordset rs = connection.open(QStringLiteral("Billing..spVelk_Search_MedicalFeeCollection ") +
                                       db::quoted(sent(start)) + QStringLiteral(",") + db::quoted(sent(end)) +
                                       QStringLiteral(",") + db::quoted(userCode.trimmed()) + QStringLiteral(", ") +
                                       db::quoted(category.trimmed()));
    // One row is enough to refuse the run; when the procedure returns several, the first one names
    // the user and number shown in the refusal.
    if (rs.eof())
        return std::nullopt;
    return Reported{rs.field(QStringLiteral("UserId")).text(), rs.field(QStringLiteral("ControlNo")).text()};
}

QString refusal(const Reported& r)
{
    return QStringLiteral("Report Range and Category entered was already reported by User: ") + r.userId +
           QStringLiteral(" with Control #: ") + r.controlNo +
           QStringLiteral("\r\nPlease Choose another report date range or Category.");
}

Saved save(db::Connection& connection, const QString& controlText, const QString& userCode, const QDate& start,
           const QDate& end, const QString& category)
{
    // The returns inside leave the lambda, not save itself. A repeated run is an ordinary result
    // carrying the earlier run, not an exception, so callers must look at `repeated` before using
    // the number.
    return db::inTransaction(connection, [&]() -> Saved {
        const QString control = controlText.trimmed();
        const bool isNew = control == kNew;
        if (isNew) {
            if (auto earlier = alreadyReported(connection, start, end, userCode, category))
                return Saved{earlier, QString()};
        }
        const std::vector<db::Recordset> results = connection.executeAll(
            QStringLiteral("Billing..spVelk_Save_MedicalFeeCollection ") + db::quoted(control) + QStringLiteral(",") +
            db::quoted(userCode.trimmed()) + QStringLiteral(",") + db::quoted(sent(start)) + QStringLiteral(",") +
            db::quoted(sent(end)) + QStringLiteral(", ") + db::quoted(category.trimmed()));
        // A reprint keeps the number it was asked for, so whatever the procedure answered is not
        // read.
        if (!isNew)
            return Saved{std::nullopt, control};
        // The save's own answer is the number of this run. Only a server whose save answers
        // nothing leaves the largest stored number to stand for it, read in the same
        // transaction.
        for (const db::Recordset& rs : results)
            if (!rs.eof() && rs.hasField(QStringLiteral("ControlNo")))
                return Saved{std::nullopt, rs.field(QStringLiteral("ControlNo")).text()};
        db::Recordset top = connection.open(
            QStringLiteral("Select Max(ControlNo) as ControlNo From Billing..tbVelkMedicalFeeCollection"));
        return Saved{std::nullopt, top.eof() ? QString() : top.field(QStringLiteral("ControlNo")).text()};
    });
}

std::optional<StoredRun> loadRun(db::Connection& connection, const QString& controlNo)
{
    // Control numbers are numbers: a text with anything else is none of them, and the server
    // would only fail to compare it.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    // "12a", an empty text and "NEW" all end here without a query. Nine digits at most keeps the
    // number, up to 999999999, within a 32-bit integer.
    if (!digits.match(controlNo.trimmed()).hasMatch())
        return std::nullopt;
    db::Recordset rs = connection.open(QStringLiteral("Select * From Billing..tbVelkMedicalFeeCollection Where ControlNo = ") +
                                       db::quoted(controlNo.trimmed()));
    if (rs.eof())
        return std::nullopt;
    StoredRun run;
    run.controlNo = rs.field(QStringLiteral("ControlNo")).text();
    run.userId = rs.field(QStringLiteral("UserId")).text();
    run.category = rs.field(QStringLiteral("DocCategory")).text();
    // The time of day is dropped, since the period is kept and compared in whole days.
    run.start = rs.field(QStringLiteral("StartDate")).toDate().date();
    run.end = rs.field(QStringLiteral("EndDate")).toDate().date();
    return run;
}

std::optional<QString> userName(db::Connection& connection, const QString& code)
{
    db::Recordset rs = connection.open(QStringLiteral("Select Billing.dbo.fncGetUserName( ") + db::quoted(code.trimmed()) +
                                       QStringLiteral(") as UserName "));
    // The function answers every code with a row; an unknown code's name is NULL.
    if (rs.eof() || rs.field(QStringLiteral("UserName")).isNull())
        return std::nullopt;
    return rs.field(QStringLiteral("UserName")).text().trimmed();
}

// Both limits are inclusive: a single day passes, and 03/01 to 03/31 passes on 03/31 but not on
// 03/30.
bool validPeriod(const QDate& start, const QDate& end, const QDate& today)
{
    return start <= end && end <= today;
}

// The values are matched to the report's parameters by position, so their order belongs to each
// file and differs between reports. `run` matters to the medical fee collection alone; the other
// types ignore it.
std::optional<ReportCall> reportFor(const Boxes& b, const RunValues& run)
{
    // Upper case is for the comparisons; the captions taken from b.reportType keep the opener's
    // spelling.
    const QString type = b.reportType.toUpper();
    const db::Value start(sent(b.start)), end(sent(b.end));
    const auto v = [](const QString& s) { return db::Value(s); };
    if (type == QLatin1String("MEDICAL FEE COLLECTION")) {
        const QString user = run.userCode.trimmed();
        // ALL is no single user, so the report gets "ALL USERS" where a user's name would stand.
        return ReportCall{QStringLiteral("MedicalFeeCollection.rpt"),
                          {start, end, v(b.hospitalAddress), v(run.certifierName), v(run.certifierTitle),
                           v(run.headName), v(run.headTitle), v(user),
                           v(user == QLatin1String("ALL") ? QStringLiteral("ALL USERS") : run.userName),
                           v(run.controlNo), v(run.category.trimmed())},
                          QStringLiteral("Medical Fee Collection Report"),
                          false};
    }
    if (type == QLatin1String("DOCTORS REPORT") || type == QLatin1String("DOCTOR CHARGES DETAILED")) {
        const QString base = type == QLatin1String("DOCTORS REPORT") ? QStringLiteral("DoctorsReport")
                                                                     : QStringLiteral("DoctorsReportDetailed");
        // The balances choice changes the file and not the values: the detailed type with balances
        // gives "DoctorsReportDetailed_WBalances.rpt". These two types are the ones that ask for
        // the group tree.
        return ReportCall{base + (b.withBalances ? QStringLiteral("_WBalances.rpt") : QStringLiteral(".rpt")),
                          {v(b.doctor), start, end, v(b.hospitalName), v(b.hospitalAddress)},
                          b.reportType,
                          true};
    }
    const QString doctor = b.doctor.trimmed(), account = b.account.trimmed(), name = b.accountName.trimmed();
    struct Payment {
        const char* type;
        const char* file;
        const char* kind;
    };
    // The first two types share one file, so the fourth value, "1" or "2", is what tells their
    // reports apart.
    static constexpr Payment kPayments[] = {
        {"DOCTORS PAYMENT REPORT", "DoctorsPayment.rpt", "1"},
        {"OUTSTANDING DOCTOR CHARGES", "DoctorsPayment.rpt", "2"},
        {"OUTSTANDING DOCTOR CHARGES DETAILED", "DoctorsPaymentDetail.rpt", "2"},
        {"OUTSTANDING DOCTOR CHARGES SUMMARY", "DoctorsPaymentSummary.rpt", "2"},
    };
    // The whole text must match, so "OUTSTANDING DOCTOR CHARGES" does not catch its longer
    // DETAILED and SUMMARY forms and the order of the table does not matter.
    for (const Payment& p : kPayments)
        if (type == QLatin1String(p.type))
            return ReportCall{QLatin1String(p.file),
                              {v(doctor), start, end, v(QLatin1String(p.kind)), v(account), v(name)},
                              b.reportType,
                              false};
    if (type == QLatin1String("PF PATIENT'S LEDGER"))
        return ReportCall{QStringLiteral("DoctorsPFAccountLedger.rpt"), {v(doctor), start, end, v(account), v(name)},
                          b.reportType, false};
    // Here the period comes before the doctor, unlike in the ledger above.
    if (type == QLatin1String("PF AR REPORT"))
        return ReportCall{QStringLiteral("PFARReport.rpt"),
                          {start, end, v(doctor), v(account), v(b.hospitalName), v(b.hospitalAddress)},
                          b.reportType,
                          false};
    return std::nullopt;
}

} // namespace doctors::medicalfee
