/*
 * Reads the patient facts needed for a print, starting from defaults and replacing them as rows
 * are found. The number decides the path: an admission reads credit line, remarks and its own row,
 * a visit reads the master file. On both paths the age from the birth date comes last, so it wins
 * over the stored one. The statement builders are public and also serve the age lookup of the
 * department statements.
 */
#include "statements/print_reads.h"
#include "app/modvelk_routines.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "statements/statement_values.h"
#include <optional>

namespace statements {

namespace {

QString textOf(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

bool isZero(const db::Value& v) { return v.isNumeric() && v.toDouble() == 0; }

// The patient's age in whole years on `asOf`, from the birth date of the master file; nullopt
// when the file holds no usable birth date (none, not a date, or after `asOf`).
std::optional<int> ageFromBirthDate(db::Connection& connection, const QString& hospNum, const QDate& asOf,
                                    db::Recordset* master)
{
    // Holds the recordset opened here for as long as `master` points to it. A caller that already
    // has the master row passes it in and saves the second query.
    std::optional<db::Recordset> own;
    if (!master) {
        own.emplace(connection.open(PrintReads::masterStatement(hospNum)));
        master = &*own;
    }
    // An invalid statement date gives no computed age either, so the stored one stays.
    if (master->eof() || !asOf.isValid())
        return std::nullopt;
    const db::Value born = (*master)[QStringLiteral("BirthDate")];
    if (born.isNull() || born.isEmpty() || !born.isDateLike())
        return std::nullopt;
    const QDate date = born.toDate().date();
    // A birth date of 0 is the file's "none"; one after the statement's date is a typing error.
    if (!date.isValid() || date.year() < 1800 || date > asOf)
        return std::nullopt;
    return db::wholeYears(date, asOf);
}

} // namespace

QString PrintReads::creditLineStatement(const QString& idnum)
{
    return QStringLiteral("select CreditLine, Remarks from PATIENT_DATA..tbPatient2 where IDNum = ") + db::quoted(idnum);
}

QString PrintReads::admissionStatement(const QString& idnum)
{
    return QStringLiteral("select * from PATIENT_DATA..tbPatient where IDNum = ") + db::quoted(idnum);
}

QString PrintReads::visitStatement(const QString& idnum)
{
    return QStringLiteral("Select * from Patient_Data..tbOutPatient where IDNum = ") + db::quoted(idnum);
}

QString PrintReads::masterStatement(const QString& hospNum)
{
    return QStringLiteral("select * from PATIENT_DATA..tbMaster where HospNum = ") + db::quoted(hospNum);
}

PatientFacts PrintReads::read(db::Connection& connection, const QString& idnum, const QString& hospNum,
                              const QString& siteCode, const QDate& asOf)
{
    PatientFacts f;
    const bool tarq = siteCode == QLatin1String("TARQ");
    if (isInPatient(idnum)) {
        db::Recordset credit = connection.open(creditLineStatement(idnum));
        if (!credit.eof()) {
            const db::Value line = credit[QStringLiteral("CreditLine")];
            // A credit line of null, empty or 0 leaves CreditLineText empty, so no formatted zero
            // is passed on.
            if (!line.isNull() && !line.isEmpty() && !isZero(line))
                f.CreditLineText = ModVELK::FormatAmount(line.text(), 2);
            f.PatientRemarks = textOf(credit[QStringLiteral("Remarks")]);
        }
        db::Recordset admission = connection.open(admissionStatement(idnum));
        if (!admission.eof()) {
            const db::Value age = admission[QStringLiteral("Age")];
            // A null age keeps the default "0" of PatientFacts.
            if (!age.isNull())
                f.PatientAge = age.text();
            if (tarq)
                f.PatientControlNum = textOf(admission[QStringLiteral("ControlNum")]);
        }
        // Runs after the stored age was set and replaces it only when there is a result. With a
        // stored 45 and a birth date 47 whole years back, the age becomes "47"; with a birth year
        // of 1700 the helper returns nullopt and "45" stays.
        if (const auto years = ageFromBirthDate(connection, hospNum, asOf, nullptr))
            f.PatientAge = QString::number(*years);
        return f;
    }
    // A visit fills neither the credit line nor the remarks; those two stay empty.
    if (tarq) {
        db::Recordset visit = connection.open(visitStatement(idnum));
        if (!visit.eof())
            f.PatientControlNum = textOf(visit[QStringLiteral("ControlNum")]);
    }
    db::Recordset master = connection.open(masterStatement(hospNum));
    if (!master.eof()) {
        const db::Value age = master[QStringLiteral("Age")];
        if (!age.isNull() && !age.isEmpty() && !isZero(age))
            f.PatientAge = age.text();
    }
    // Passes the open master row on, so it is not read twice. With no row at all the helper
    // returns nullopt and the age stays "0".
    if (const auto years = ageFromBirthDate(connection, hospNum, asOf, &master))
        f.PatientAge = QString::number(*years);
    return f;
}

} // namespace statements
