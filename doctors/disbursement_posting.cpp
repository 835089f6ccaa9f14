/*
 * Posts and unposts doctors' disbursements for a period and changes remittance dates. Small
 * functions turn the clerk's choices into the codes and statement texts the server expects;
 * postFinal, postList, unpost and updateRemittanceDate run those statements, each inside one
 * transaction. A period is identified by its dates, kind and patient letter, and checking, posting
 * and unposting must derive these alike. Refusals come back as a PostingOutcome with a message for
 * the clerk.
 */
#include "doctors/disbursement_posting.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace doctors {

// The one format for dates sent to the server and shown in messages here: 5 March 2024 becomes
// 03/05/2024. An invalid date gives an empty string.
QString postingDate(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

QString patientLetter(PatientChoice patient)
{
    switch (patient) {
    case PatientChoice::OutPatient: return QStringLiteral("O");
    case PatientChoice::Cash: return QStringLiteral("C");
    case PatientChoice::AR: return QStringLiteral("A");
    case PatientChoice::InPatient: break;
    }
    return QStringLiteral("I");
}

// Cash and AR are settled first, so the check flag counts for in-patients and out-patients only.
// Cash with the flag set is still CA, while an in-patient is CH with it and CC without it. Both
// postFinal and unpost take their kind from here, which lets an unposting name the same period.
QString detailedKind(PatientChoice patient, bool checkTransaction)
{
    if (patient == PatientChoice::Cash)
        return QStringLiteral("CA");
    if (patient == PatientChoice::AR)
        return QStringLiteral("AR");
    return checkTransaction ? QStringLiteral("CH") : QStringLiteral("CC");
}

// Here out-patients are always CC, whatever the transaction, unlike in detailedKind. Only
// in-patients are divided further: CH for check, CD for card and CC for the rest.
QString remittanceKind(PatientChoice patient, TransactionChoice transaction)
{
    if (patient == PatientChoice::Cash)
        return QStringLiteral("CA");
    if (patient == PatientChoice::AR)
        return QStringLiteral("AR");
    if (patient == PatientChoice::OutPatient)
        return QStringLiteral("CC");
    if (transaction == TransactionChoice::Check)
        return QStringLiteral("CH");
    if (transaction == TransactionChoice::Card)
        return QStringLiteral("CD");
    return QStringLiteral("CC");
}

int copyNumber(CopyChoice copy)
{
    return copy == CopyChoice::Local ? 1 : copy == CopyChoice::Bank ? 2 : 3;
}

// In-patient letter I, an end date of 15 March 2024 and kind CC give I240315CC. The start of the
// period plays no part in the number.
QString documentNumber(const QString& letter, const QDate& end, const QString& kind)
{
    return letter + end.toString(QStringLiteral("yyMMdd")) + kind;
}

namespace {

// start, end, user, kind, type: each quoted, with ", " between them.
QString postingPeriodArguments(const QDate& start, const QDate& end, const QString& user, const QString& kind,
                        const QString& letter)
{
    // The order is fixed, as the values are passed by position. Checking, recording and unposting
    // a period share this list, so a change here reaches all three statements.
    return QStringList{db::quoted(postingDate(start)), db::quoted(postingDate(end)), db::quoted(user), db::quoted(kind),
                       db::quoted(letter)}
        .join(QStringLiteral(", "));
}

} // namespace

QString checkPostedStatement(const QDate& start, const QDate& end, const QString& user, const QString& kind,
                             const QString& letter)
{
    return QStringLiteral("Billing..sp_Velk_CheckDocPosted ") + postingPeriodArguments(start, end, user, kind, letter);
}

QString markLineStatement(FeeList list, const QString& doctor, const QString& patient, const QDate& date)
{
    // Both endings carry a trailing blank, which separates the procedure's name from its first
    // argument.
    return QStringLiteral("Billing..sp_VELK_Update_DocPostingDate") +
        (list == FeeList::Card ? QStringLiteral("_Card ") : QStringLiteral(" ")) + db::quoted(doctor) + QLatin1Char(',') +
        db::quoted(patient) + QLatin1Char(',') + db::quoted(postingDate(date));
}

QString postFeesStatement(PatientChoice patient, const QDate& start, const QDate& end, const QString& doctor, int copy)
{
    // Each patient type has its own procedure; out-patients are the last case of the chain. Cash
    // with copy 2 runs sp_VELK_PostDisbursement_Cash and ends with the quoted number 2.
    const char* suffix = patient == PatientChoice::InPatient ? ""
        : patient == PatientChoice::Cash                     ? "_Cash"
        : patient == PatientChoice::AR                       ? "_AR"
                                                             : "_OP";
    return QStringLiteral("Billing..sp_VELK_PostDisbursement") + QLatin1String(suffix) + QLatin1Char(' ') +
        db::quoted(postingDate(start)) + QLatin1Char(',') + db::quoted(postingDate(end)) + QLatin1Char(',') +
        db::quoted(doctor) + QStringLiteral(", ") + db::quoted(QString::number(copy));
}

QString postPeriodStatement(const QDate& start, const QDate& end, const QString& user, const QString& kind,
                            const QString& letter)
{
    return QStringLiteral("Billing..sp_Velk_PostDoctorsReport ") + postingPeriodArguments(start, end, user, kind, letter);
}

// Only AR has a procedure of its own here; the other patient types share one and are told apart by
// the kind and letter among the arguments.
QString unpostStatement(PatientChoice patient, const QDate& start, const QDate& end, const QString& user,
                        const QString& kind, const QString& letter)
{
    return QStringLiteral("Billing..sp_Velk_UnpostDisbursement") +
        (patient == PatientChoice::AR ? QStringLiteral("_AR ") : QStringLiteral(" ")) +
        postingPeriodArguments(start, end, user, kind, letter);
}

QString headerStatement(const QString& number)
{
    return QStringLiteral("Select DocNumber From Billing..tbbillPostedDisbHeader Where DocNumber = ") + db::quoted(number);
}

QString remittanceStatement(const QDate& date, const QString& number)
{
    return QStringLiteral("Update Billing..tbbillPostedDisbHeader set RemittanceDate = ") + db::quoted(postingDate(date)) +
        QStringLiteral(" where DocNumber = ") + db::quoted(number);
}

QString remittanceLogStatement(const QString& number, const QDate& date, const QString& user)
{
    // GetDate() takes the time of the entry from the server, so the log does not depend on a
    // workstation's clock.
    return QStringLiteral("Insert into Billing..tbVelkRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) values(GetDate(), ") +
        db::quoted(number) + QStringLiteral(", ") + db::quoted(postingDate(date)) + QStringLiteral(", ") + db::quoted(user) +
        QStringLiteral(" )");
}

// Any row in the answer means the period is posted, and the first one supplies who and when for
// the message. An empty optional means that posting may go on.
std::optional<QString> alreadyPosted(db::Connection& connection, const QDate& start, const QDate& end,
                                     const QString& user, const QString& kind, const QString& letter)
{
    db::Recordset rs = connection.execute(checkPostedStatement(start, end, user, kind, letter));
    if (rs.eof())
        return std::nullopt;
    return QStringLiteral("Transaction for %1 to %2 has already been posted by %3 last %4.")
        .arg(postingDate(start), postingDate(end), rs[QStringLiteral("UserId")].text(),
             rs[QStringLiteral("DatePosted")].text());
}

namespace {

// A period that ends before it starts posts nothing the clerk meant; the server refuses it too.
std::optional<PostingOutcome> reversedPeriod(const QDate& start, const QDate& end)
{
    // A period of a single day, with start and end equal, is accepted.
    if (end < start)
        return PostingOutcome{false, QStringLiteral("The period ends on %1, before it starts on %2. Please correct the dates.")
                                         .arg(postingDate(end), postingDate(start))};
    return std::nullopt;
}

} // namespace

// The order is check, mark the fees, record the period. The reversed dates are refused before a
// transaction is opened, because that test needs nothing from the server.
PostingOutcome postFinal(db::Connection& connection, const FinalPosting& p)
{
    if (auto refusal = reversedPeriod(p.start, p.end))
        return *refusal;
    const QString kind = detailedKind(p.patient, p.checkTransaction);
    const QString letter = patientLetter(p.patient);
    return db::inTransaction(connection, [&]() -> PostingOutcome {
        // Tested inside the posting's transaction, so that a second workstation's posting of the
        // same period cannot slip in between the test and the marks.
        if (auto refusal = alreadyPosted(connection, p.start, p.end, p.user, kind, letter))
            return {false, *refusal};
        // The fee posting answers how many lines it marked; none (a doctor whose fees all went
        // to the other copy, a code no doctor has) records no period and is no success.
        db::Recordset marked = connection.execute(postFeesStatement(p.patient, p.start, p.end, p.doctor, p.copy));
        // Only a Posted value of 0 stops the posting. An answer without rows, or without that
        // column, is not read as zero, and the period is then recorded.
        if (!marked.eof() && marked.fieldIndex(QStringLiteral("Posted")) >= 0 && marked[QStringLiteral("Posted")].toLong() == 0)
            return {false, QStringLiteral("There is nothing to post from %1 to %2.").arg(postingDate(p.start), postingDate(p.end))};
        connection.execute(postPeriodStatement(p.start, p.end, p.user, kind, letter));
        return {true, {}};
    });
}

PostingOutcome postList(db::Connection& connection, const ListPosting& p)
{
    if (auto refusal = reversedPeriod(p.start, p.end))
        return *refusal;
    const bool card = p.list == FeeList::Card;
    const QString kind = card ? QStringLiteral("CD") : QStringLiteral("CH");
    const QString letter = !card && p.outPatient ? QStringLiteral("O") : QStringLiteral("I");
    std::vector<std::pair<QString, QString>> lines;
    // A row counts only when both codes hold more than blanks, and the trimmed codes are what is
    // sent: " D12 " with "P7" is kept as D12 and P7, while "D12" with a blank patient is dropped.
    for (const auto& [doctor, patient] : p.rows)
        if (!doctor.trimmed().isEmpty() && !patient.trimmed().isEmpty())
            lines.emplace_back(doctor.trimmed(), patient.trimmed());
    return db::inTransaction(connection, [&]() -> PostingOutcome {
        // A posted period leaves its regenerated list empty: the clerk who posts it again must
        // hear that it was posted, and by whom, not merely that the list is empty.
        if (auto refusal = alreadyPosted(connection, p.start, p.end, p.user, kind, letter))
            return {false, *refusal};
        if (lines.empty())
            return {false, QStringLiteral("There is nothing to post.")};
        // Each line is marked by its own statement, with the period's end as its posting date. The
        // period is recorded after the last one, so an error on any line keeps it from being
        // recorded.
        for (const auto& [doctor, patient] : lines)
            connection.execute(markLineStatement(p.list, doctor, patient, p.end));
        connection.execute(postPeriodStatement(p.start, p.end, p.user, kind, letter));
        return {true, {}};
    });
}

// Gives no outcome, so a caller learns of a failure only through an exception. Pass the same
// patient and check flag as at the posting, since they make up the kind and letter sent.
void unpost(db::Connection& connection, PatientChoice patient, bool checkTransaction, const QDate& start,
            const QDate& end, const QString& user)
{
    db::inTransaction(connection, [&] {
        connection.execute(
            unpostStatement(patient, start, end, user, detailedKind(patient, checkTransaction), patientLetter(patient)));
    });
}

PostingOutcome updateRemittanceDate(db::Connection& connection, const QString& number, const QDate& date,
                                    const QString& user)
{
    return db::inTransaction(connection, [&]() -> PostingOutcome {
        // The number is looked up first because an Update that matches no row raises no error, and
        // the log would then record a change that never took place.
        if (connection.execute(headerStatement(number)).eof())
            return {false, QStringLiteral("No posted disbursement has the number %1.").arg(number)};
        connection.execute(remittanceStatement(date, number));
        connection.execute(remittanceLogStatement(number, date, user));
        return {true, {}};
    });
}

} // namespace doctors
