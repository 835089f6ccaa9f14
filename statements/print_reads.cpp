#include "statements/print_reads.h"
#include "app/modvelk_routines.h"
#include "platform/db/connection.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "statements/statement_values.h"

namespace statements {

namespace {

QString textOf(const db::Value& v) { return v.isNull() || v.isEmpty() ? QString() : v.text(); }

bool isZero(const db::Value& v) { return v.isNumeric() && v.toDouble() == 0; }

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
                              const QString& siteCode)
{
    PatientFacts f;
    const bool tarq = siteCode == QLatin1String("TARQ");
    if (isInPatient(idnum)) {
        db::Recordset credit = connection.open(creditLineStatement(idnum));
        if (!credit.eof()) {
            const db::Value line = credit[QStringLiteral("CreditLine")];
            if (!line.isNull() && !line.isEmpty() && !isZero(line))
                f.CreditLineText = ModVELK::FormatAmount(line.text(), 2);
            f.PatientRemarks = textOf(credit[QStringLiteral("Remarks")]);
        }
        db::Recordset admission = connection.open(admissionStatement(idnum));
        if (!admission.eof()) {
            const db::Value age = admission[QStringLiteral("Age")];
            if (!age.isNull())
                f.PatientAge = age.text();
            if (tarq)
                f.PatientControlNum = textOf(admission[QStringLiteral("ControlNum")]);
        }
        return f;
    }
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
    return f;
}

} // namespace statements
