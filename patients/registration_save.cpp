#include "patients/registration_save.h"
#include "app/database_error.h"
#include "app/modar.h"
#include "app/number_series.h"
#include "patients/manual_posting_save.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <optional>

namespace {

QString sent(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

bool nonZero(const QString& amount)
{
    return amount.trimmed() != QLatin1String("0.00") && amount.trimmed() != QLatin1String("-0.00");
}

} // namespace

QString RegistrationSave::civilStatusCode(const QString& text)
{
    static const char* const kStatuses[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    for (int i = 0; i < 6; ++i)
        if (text.compare(QLatin1String(kStatuses[i]), Qt::CaseInsensitive) == 0)
            return QString::number(i);
    return {};
}

QString RegistrationSave::validate(const QDate& today) const
{
    if (lastName.trimmed().isEmpty() || firstName.trimmed().isEmpty())
        return QStringLiteral("Invalid patient name...");
    if (!admissionDate.isValid() || admissionDate > today)
        return QStringLiteral("Admission must not be later than the current date...");
    const QDate born = QDate::fromString(birthDate, QStringLiteral("MM/dd/yyyy"));
    if (born.isValid() && admissionDate < born)
        return QStringLiteral("Admission date must not be earlier than the patient's birthdate...");
    if (admissionDate < QDate(1980, 1, 1))
        return QStringLiteral("Invalid admission date...");
    if (civilStatus.trimmed().isEmpty())
        return QStringLiteral("Please Enter the civil status of the patient...");
    if (patientType.trimmed().isEmpty())
        return QStringLiteral("Please Enter patient type...");
    // Amounts go into the statements: each must be a number.
    if (!postingAmount(hospitalBill))
        return QStringLiteral("Invalid amount!");
    for (const Fee& f : fees)
        if (!postingAmount(f.amount))
            return QStringLiteral("Invalid amount!");
    return {};
}

bool RegistrationSave::save(db::Connection& connection)
{
    // Numbers first, outside the transaction; nothing is written under an empty one.
    if (heldHospNum.trimmed().isEmpty()) {
        heldHospNum = ModAR::GetNewHospNum(connection);
        if (heldHospNum.isEmpty())
            return false;
    }
    idNum = patientType.toUpper() == QLatin1String("OUT-PATIENT") ? ModAR::GetNewOPDNum(connection)
                                                                  : ModAR::GetNewAdmissionNum(connection);
    if (idNum.isEmpty())
        return false;

    const QString hospNum = heldHospNum;
    const QString discharged = sent(dischargeDate);
    const QString due = sent(dischargeDate.addMonths(1));
    const QString type = ModAR::PatientType(idNum);
    const QString bill = postingAmount(hospitalBill).value_or(QString());

    ui::BusyPointer busy;
    bool ok = false;
    std::optional<db::Error> failure;
    try {
        // Rolled back before the message, on leaving this block: the write lock is not held
        // while the box waits.
        db::Transaction tx(connection);
        ok = ModAR::UpdateMasterFile(connection, {hospNum, lastName, firstName, middleName, houseStreet, barangay, zipCode,
                                                  sex, birthDate, age, civilStatusCode(civilStatus), sssNum}) &&
             ModAR::SaveManualPosting(connection, {hospNum, idNum, discharged, discharged, companyCode, due, QString(),
                                                   QString(), QString(), QString(), QString(), user,
                                                   sent(admissionDate), age});
        if (ok && !hospitalBill.trimmed().isEmpty() && nonZero(bill))
            ok = ModAR::SaveCharges(connection, {type, idNum, hospNum, QString(), QStringLiteral("BF"), QString(),
                                                 QStringLiteral("1"), bill, user, QStringLiteral("OPD"),
                                                 QStringLiteral("D"), QString()});
        // A registration is one thing: a balance line that failed fails it all, so that the
        // account never starts with part of its opening balance.
        for (const Fee& f : fees) {
            if (!ok)
                break;
            if (f.amount.trimmed().isEmpty())
                continue;
            ok = ModAR::SaveCharges(connection, {type, idNum, hospNum, QString(), QStringLiteral("MD"), f.doctorCode,
                                                 QStringLiteral("1"), postingAmount(f.amount).value_or(QString()), user,
                                                 QStringLiteral("OPD"), QStringLiteral("P"), QString()});
        }
        if (ok)
            tx.commit();
    } catch (const db::Error& e) {
        ok = false;
        failure = e;
    }
    if (ok)
        return true;
    ui::setMousePointer(ui::Pointer::Default);
    const QString message = QStringLiteral("There was an error in saving the data!");
    if (failure)
        app::reportDatabaseError(message, *failure, QString(), u"patients");
    else
        ui::msgBox(message, ui::Information);
    return false;
}
