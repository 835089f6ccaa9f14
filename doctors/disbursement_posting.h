#pragma once
#include "doctors/disbursement_reports.h"
#include "doctors/fee_lists.h"
#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The disbursement desk's postings: the codes a posting sends, every statement text, and the
// operations that send them, each all or nothing in one transaction on the caller's connection.
// The window only gathers its boxes into these calls and tells the outcome.
namespace doctors {

// The period's dates as every posting statement writes them, whatever the workstation's form.
QString postingDate(const QDate& date);

// "O" out-patients, else "C" cash, else "A" AR, else "I" in-patients.
QString patientLetter(PatientChoice patient);
// The "DETAILED" tab's kind: "CA" cash, else "AR", else "CH" with "Check Transaction", else "CC".
QString detailedKind(PatientChoice patient, bool checkTransaction);
// The remittance date's kind: "CA" cash, else "AR", else "CC" for out-patients whatever the
// transaction type, else "CH" check, else "CD" card, else "CC".
QString remittanceKind(PatientChoice patient, TransactionChoice transaction);
// 1 the local copy, 2 the bank copy, 3 both.
int copyNumber(CopyChoice copy);
// Letter + yyMMdd of the end + kind: I261215CH.
QString documentNumber(const QString& letter, const QDate& end, const QString& kind);

// The statement texts, separators exactly as the server's callers have always sent them.
QString checkPostedStatement(const QDate& start, const QDate& end, const QString& user, const QString& kind,
                             const QString& letter);
QString markLineStatement(FeeList list, const QString& doctor, const QString& patient, const QDate& date);
QString postFeesStatement(PatientChoice patient, const QDate& start, const QDate& end, const QString& doctor, int copy);
QString postPeriodStatement(const QDate& start, const QDate& end, const QString& user, const QString& kind,
                            const QString& letter);
QString unpostStatement(PatientChoice patient, const QDate& start, const QDate& end, const QString& user,
                        const QString& kind, const QString& letter);
QString headerStatement(const QString& number);
QString remittanceStatement(const QDate& date, const QString& number);
QString remittanceLogStatement(const QString& number, const QDate& date, const QString& user);

// "Transaction for <start> to <end> has already been posted by <user> last <date>." when the
// server reports the period posted; nothing otherwise. The server's error passes to the caller.
std::optional<QString> alreadyPosted(db::Connection& connection, const QDate& start, const QDate& end,
                                     const QString& user, const QString& kind, const QString& letter);

// What a posting did: posted, or refused with the message to show (nothing was written).
struct PostingOutcome {
    bool posted = false;
    QString refusal;
};

// The "DETAILED" tab's final posting: the period's fees of the patient type and copy, for one
// doctor or all (''), then the period record.
struct FinalPosting {
    QDate start, end;
    PatientChoice patient = PatientChoice::InPatient;
    bool checkTransaction = false;
    QString doctor; // trimmed; '' for all doctors
    int copy = 3;
    QString user;
};
PostingOutcome postFinal(db::Connection& connection, const FinalPosting& posting);

// A card or check list's posting: every listed line (doctor's code, patient's number) is marked
// on the period's end, then the period is recorded. A period already posted is refused first;
// blank rows are skipped, and a list with no line left is refused with "There is nothing to post.".
struct ListPosting {
    FeeList list = FeeList::Card;
    QDate start, end;
    bool outPatient = false; // the check list's "Out - Patient"; the card list is always 'I'
    std::vector<std::pair<QString, QString>> rows;
    QString user;
};
PostingOutcome postList(db::Connection& connection, const ListPosting& posting);

// Takes a posted period of the "DETAILED" tab's type and kind back.
void unpost(db::Connection& connection, PatientChoice patient, bool checkTransaction, const QDate& start,
            const QDate& end, const QString& user);

// Records the bank's remittance date of a posted disbursement, with its log row; refused with
// "No posted disbursement has the number <n>." when no header bears the number.
PostingOutcome updateRemittanceDate(db::Connection& connection, const QString& number, const QDate& date,
                                    const QString& user);

} // namespace doctors
