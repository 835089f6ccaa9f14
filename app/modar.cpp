#include "app/modar.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "platform/db/connection.h"
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QProgressBar>
#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>

namespace ModAR {

QString ProperCase(const QString& text)
{
    QString out = text;
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QChar before = text[i - 1];
        const bool wordStart = before == QLatin1Char(',') || before == QLatin1Char('-') || before == QLatin1Char(' ');
        out[i] = wordStart ? text[i].toUpper() : text[i].toLower();
    }
    return out;
}

bool ValidatePatientName(const QString& name, bool blankResult, bool isLastName)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return blankResult;
    const QString padded = QLatin1Char(' ') + name + QLatin1Char(' ');
    // Labels as words of their own (with or without a period): a name that only begins with
    // the letters (IVAN, IIGO) is a name, not a label.
    static const QRegularExpression kLabel(QStringLiteral("(^|\\s)(SR|JR|II|III|IV)\\.?(?=\\s|,|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (kLabel.match(name).hasMatch()) {
        ui::msgBox(QStringLiteral("Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname..."),
                   ui::Critical);
        return false;
    }
    db::Recordset rs = ModVELK::PatientClass->ExecuteCommand(QStringLiteral("Patient_Data..sp_Adm_ValidateLastName ") +
                                                             db::quoted(trimmed));
    if (!rs.eof())
        return true;
    return ui::msgBox(QStringLiteral("The %1 '%2' may not be spelled correctly. Select the 'Yes' botton if correct or "
                                     "'No' botton if not...")
                          .arg(isLastName ? QStringLiteral("last name") : QStringLiteral("middle name"), padded),
                      ui::YesNo | ui::Critical) == ui::Answer::Yes;
}

QString PatientType(const QString& idNum)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(idNum.trimmed()).hasMatch() ? QStringLiteral("I") : QStringLiteral("O");
}

namespace {

// The values quoted and joined with ", ".
QString quotedList(std::initializer_list<QString> values)
{
    QStringList parts;
    for (const QString& v : values)
        parts << db::quoted(v);
    return parts.join(QStringLiteral(", "));
}

// Sends one statement of a shared writer: an error is the caller's to handle, after its
// description was shown.
bool send(db::Connection& connection, const QString& statement)
{
    try {
        connection.execute(statement);
        return true;
    } catch (const db::Error& e) {
        app::reportDatabaseError(QStringLiteral("The change could not be saved."), e, QStringLiteral("Error!"), u"app");
        return false;
    }
}

} // namespace

QString SaveChargesStatement(const ChargeLine& l)
{
    return QStringLiteral("BILLING..sp_VELK_SaveCharges ") +
           quotedList({l.PatientType, l.IDNum, l.HospNum, l.RefNum, l.RevenueID, l.ItemID, l.Quantity, l.Amount,
                       l.UserID, l.RoomID, l.DrCr, l.ARCode});
}

bool SaveCharges(db::Connection& connection, const ChargeLine& line)
{
    return send(connection, SaveChargesStatement(line));
}

QString SaveManualPostingStatement(const ManualPostingRecord& r)
{
    return QStringLiteral("Billing..sp_Velk_ManualPosting  ") + db::quoted(r.HospNum.trimmed()) + QStringLiteral(" , ") +
           quotedList({r.IDNum, r.DischargeDate, r.BillingDate, r.AccountNum.trimmed()}) + QStringLiteral(",  ") +
           quotedList({r.DueDate, r.GuarantorName, r.GuarantorAddress, r.GuarantorEmployer, r.GuarantorTelNum,
                       r.EmployerAddress, r.UserID, r.AdmissionDate, r.Age});
}

bool SaveManualPosting(db::Connection& connection, const ManualPostingRecord& record)
{
    if (!send(connection, SaveManualPostingStatement(record)))
        return false;
    ui::setMousePointer(ui::Pointer::Default);
    return true;
}

QString UpdateMasterFileStatement(const MasterRecord& r)
{
    return QStringLiteral("Billing..sp_VELK_UpdateMasterFile ") +
           quotedList({r.HospNum, r.LastName, r.FirstName, r.MiddleName, r.HouseStreet, r.Barangay, r.ZipCode, r.Sex,
                       r.BirthDate, r.Age, r.CivilStatus, r.SSSNum});
}

bool UpdateMasterFile(db::Connection& connection, const MasterRecord& record)
{
    if (!send(connection, UpdateMasterFileStatement(record)))
        return false;
    ui::setMousePointer(ui::Pointer::Default);
    return true;
}

QString UpdateReceivableInfoStatement(const QString& idNum, const QString& status, const QString& user)
{
    const QString head = QStringLiteral("Billing..spVelk_UpdateReceivableInfo ") + db::quoted(idNum);
    if (status.trimmed().isEmpty())
        return head + QStringLiteral(", NULL ,") + db::quoted(user);
    return head + QLatin1Char(',') + db::quoted(status) + QLatin1Char(',') + db::quoted(user);
}

db::Currency ToCurrency(const QString& text)
{
    return db::isNumeric(text) ? db::Value(text).toCurrency() : db::Currency{};
}

QString VarToText(const db::Value& value)
{
    const QString text = value.text();
    return text.trimmed().isEmpty() ? QString() : text;
}

QString PadText(const QString& text, QString& pad, int width)
{
    pad = pad.left(1);
    if (text.size() >= width)
        return text.left(width);
    if (pad.isEmpty())
        return text;
    return QString(width - text.size(), pad[0]) + text;
}

int ComputeAge(const QString& birthDate, const QString& asOf)
{
    if (birthDate == QLatin1String("  /  /    "))
        return 0;
    bool bornOk = false, asOfOk = false;
    const QDate born = db::parseDate(birthDate.trimmed(), &bornOk).date();
    const QDate at = db::parseDate(asOf.trimmed(), &asOfOk).date();
    if (!bornOk || !asOfOk)
        return 0;
    return db::wholeYears(born, at);
}

QString DaysInMonth(int month, int year)
{
    switch (month) {
    case 2:
        return QDate::isLeapYear(year) && year > 0 ? QStringLiteral("29") : QStringLiteral("28");
    case 4:
    case 6:
    case 9:
    case 11:
        return QStringLiteral("30");
    default:
        return month >= 1 && month <= 12 ? QStringLiteral("31") : QString();
    }
}

int UpperCaseKey(int keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return keyAscii - 32;
    if (keyAscii == '\'')
        return '`';
    return keyAscii;
}

void InitProgressBar(QProgressBar* bar, int first, int last)
{
    bar->setMinimum(0);
    bar->setMaximum(last - first + 1);
    if (last > first)
        bar->setVisible(true);
}

} // namespace ModAR
