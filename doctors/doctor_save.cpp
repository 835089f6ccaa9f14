#include "doctors/doctor_save.h"
#include "app/database_error.h"
#include "app/modcompany.h"
#include "app/modvelk.h"
#include "patients/patient_list.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/transaction.h"
#include "platform/ui/msgbox.h"
#include <QDate>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace doctors {
namespace {

Q_LOGGING_CATEGORY(lcDoctorRecordSave, "talmeron.doctors")

const QString kDoctorSaveTitle = QStringLiteral("Notification");

// The number boxes of the record, by position of the value they fill, with the caption a refusal
// names them by.
struct NumberBox {
    int position; // 1-based
    QString DoctorEntry::*text;
    const char* box;
    const char* caption;
};
const NumberBox kNumberBoxes[] = {
    {37, &DoctorEntry::withTax, "txtWithTax", "With Holding Tax"},
    {40, &DoctorEntry::grossRental, "txtGrossRental", "Gross Rental"},
    {41, &DoctorEntry::lightBill, "txtLightBill", "Light Bill"},
    {42, &DoctorEntry::telBill, "txtTelBill", "Telephone Bill"},
    {43, &DoctorEntry::waterBill, "txtWaterBill", "Water Bill"},
    {44, &DoctorEntry::cable, "txtCable", "Cable"},
    {46, &DoctorEntry::taxPercent, "txtTaxPercent", "Withholding Tax %"},
    {47, &DoctorEntry::rate, "txtRate", "Electric Rate"},
    {48, &DoctorEntry::rentalVat, "txtRentalVat", "VAT %"},
};

DoctorRefusal notANumber(const NumberBox& b)
{
    return {QLatin1String(b.box), QStringLiteral("%1 must be a number.").arg(QLatin1String(b.caption))};
}

// The rental terms' bounds, as the server keeps them: no amount below zero or beyond the
// centavo, and the withholding and VAT percentages from 0 to 100.
std::optional<DoctorRefusal> outOfBounds(const NumberBox& b, const QString& number)
{
    if (b.position < 40)
        return std::nullopt;
    const double v = number.toDouble();
    if (v < 0)
        return DoctorRefusal{QLatin1String(b.box), QStringLiteral("%1 cannot be negative.").arg(QLatin1String(b.caption))};
    const bool percent = b.position == 46 || b.position == 48;
    if (percent && v > 100)
        return DoctorRefusal{QLatin1String(b.box), QStringLiteral("%1 must be from 0 to 100.").arg(QLatin1String(b.caption))};
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (!percent && point >= 0 && number.size() - point - 1 > 2)
        return DoctorRefusal{QLatin1String(b.box),
                             QStringLiteral("%1 is an amount in centavos: at most two decimals.").arg(QLatin1String(b.caption))};
    return std::nullopt;
}

QString joinedQuoted(const QString& head, const std::vector<QString>& values)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << db::quoted(v);
    return head + quoted.join(QLatin1Char(','));
}

} // namespace

std::optional<QString> doctorNumber(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char(',')).remove(QLatin1Char('\t'));
    if (t.isEmpty())
        return QStringLiteral("0");
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = number.match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString result = whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    if (!m.captured(1).isEmpty() && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

std::optional<QString> doctorBirthday(const QString& text)
{
    QString bare = text;
    bare.remove(QLatin1Char(' ')).remove(QLatin1Char('/')).remove(QLatin1Char('_'));
    if (bare.isEmpty())
        return QString();
    const QString t = text.trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d.toString(QStringLiteral("MM/dd/yyyy"));
    }
    return std::nullopt;
}

std::variant<DoctorValues, DoctorRefusal> doctorValues(const DoctorEntry& e, DoctorSaveMode mode)
{
    using ModCompany::CleanUpper;
    const bool add = mode == DoctorSaveMode::Add;
    DoctorValues out;
    auto& v = out.values;
    v[0] = CleanUpper(e.doctorID);
    v[1] = CleanUpper(e.commonCode);
    v[2] = CleanUpper(e.lastName);
    v[3] = CleanUpper(e.firstName);
    v[4] = CleanUpper(e.middleName);
    v[5] = e.female ? QStringLiteral("F") : QStringLiteral("M");
    v[6] = CleanUpper(e.address);
    v[7] = CleanUpper(e.telephone);
    v[8] = CleanUpper(add ? e.pmcc : e.license);
    v[9] = CleanUpper(e.taxNum);
    v[10] = e.active ? QStringLiteral("A") : QStringLiteral("I");
    v[11] = CleanUpper(e.title);
    v[12] = e.visiting ? QStringLiteral("Y") : QString();
    v[13] = e.opdCheckup ? QStringLiteral("Y") : QStringLiteral("N");
    v[14] = e.houseCase ? QStringLiteral("Y") : QStringLiteral("N");
    v[15] = add ? e.license : e.pmcc;
    v[16] = e.bankAccount.trimmed();
    // The bank's remittance record holds 16 characters of account: a longer one would be cut
    // there and the doctor's fees paid into another account.
    if (v[16].size() > 16)
        return DoctorRefusal{QStringLiteral("txtBankAccount"),
                             QStringLiteral("The bank account may hold at most 16 characters: the bank's remittance record has "
                                            "no room for more.")};
    for (int i = 0; i < 3; ++i)
        v[17 + i] = e.spCode[i].trimmed();
    v[20] = e.clinic.trimmed();
    v[21] = e.categoryID.trimmed();
    v[22] = e.clinicInfo.trimmed();
    const auto birthday = doctorBirthday(e.birthday);
    if (!birthday)
        return DoctorRefusal{QStringLiteral("txtBday"), QStringLiteral("Birthday is not a valid date (mm/dd/yyyy).")};
    v[23] = *birthday;
    out.noBirthday = birthday->isEmpty();
    v[24] = e.email.trimmed();
    v[25] = e.philHealth.trimmed();
    v[26] = e.pma.trimmed();
    v[27] = e.tin.trimmed();
    v[28] = e.cellNum.trimmed();
    for (int day = 1; day <= 6; ++day)
        v[28 + day] = e.schedule[day];
    v[35] = e.schedule[0];
    v[37] = add ? e.cardCode : e.cardCode.trimmed();
    v[38] = e.doctorInfo.trimmed();
    v[44] = e.roomID.trimmed();
    for (const NumberBox& b : kNumberBoxes) {
        const auto n = doctorNumber(e.*b.text);
        if (!n)
            return notANumber(b);
        if (const auto refused = outOfBounds(b, *n))
            return *refused;
        v[b.position - 1] = *n;
    }
    return out;
}

QString doctorWriteStatement(DoctorSaveMode mode, const DoctorValues& values)
{
    QStringList parts;
    for (size_t i = 0; i < values.values.size(); ++i)
        parts << (i == 23 && values.noBirthday ? QStringLiteral("NULL") : db::quoted(values.values[i]));
    return (mode == DoctorSaveMode::Add ? QStringLiteral("build_file..sp_Bui_Insert_Doctor ")
                                        : QStringLiteral("build_file..sp_Bui_Update_Doctor_Details ")) +
           parts.join(QLatin1Char(','));
}

QString doctorListStatement() { return QStringLiteral("build_file..sp_bui_search_Doctor '','','','3'"); }

QString businessClassCheckStatement() { return QStringLiteral("build_file..sp_Bui_Search_BusinessClass '', '1'"); }

QString zipCodeCheckStatement() { return QStringLiteral("build_file..sp_Bui_Search_Zipcode '', '', '1'"); }

QString doctorRecordStatement(const QString& code)
{
    return QStringLiteral("build_file..sp_Bui_Search_Doctor ") + db::quoted(code) + QStringLiteral(",'','','1'");
}

QString doctorCodeLookup(const QString& code)
{
    return QStringLiteral("build_file..sp_Bui_Search_Doctor ") + db::quoted(ModCompany::CleanUpper(code)) +
           QStringLiteral(",'', '',  '1'");
}

QString doctorNameLookup(const DoctorEntry& e)
{
    using ModCompany::CleanUpper;
    return QStringLiteral("build_file..sp_Bui_Search_Doctor ") + db::quoted(CleanUpper(e.lastName)) + QLatin1Char(',') +
           db::quoted(CleanUpper(e.firstName)) + QStringLiteral(", ") + db::quoted(CleanUpper(e.middleName)) +
           QStringLiteral(",  '2'");
}

QString doctorFlagStatement(const QString& code, bool resident, bool courtesy)
{
    return QStringLiteral("Update Build_file..tbCoDoctor Set isResident = '%1', isCourtesy = '%2' Where DoctorID = %3")
        .arg(resident ? 1 : 0)
        .arg(courtesy ? 1 : 0)
        .arg(db::quoted(ModCompany::CleanUpper(code)));
}

std::variant<QString, DoctorRefusal> rentalStatement(const DoctorEntry& e)
{
    std::vector<QString> values{e.doctorID.trimmed()};
    auto number = [&](int position) -> std::optional<DoctorRefusal> {
        for (const NumberBox& b : kNumberBoxes)
            if (b.position == position) {
                const auto n = doctorNumber(e.*b.text);
                if (!n)
                    return notANumber(b);
                if (const auto refused = outOfBounds(b, *n))
                    return refused;
                values.push_back(*n);
            }
        return std::nullopt;
    };
    for (int position : {40, 41, 42, 43, 44}) {
        if (auto refusal = number(position))
            return *refusal;
    }
    values.push_back(e.roomID.trimmed());
    for (int position : {46, 47, 48}) {
        if (auto refusal = number(position))
            return *refusal;
    }
    return joinedQuoted(QStringLiteral("Billing..VELK_Update_Doctor "), values);
}

std::optional<qint32> Get_DoctorID(db::Connection& connection)
{
    try {
        db::Recordset rs = connection.open(
            QStringLiteral("Select Convert(VarChar(10),Max( Convert(Float,Replace(doctorid,'','')) ) + 1) as DoctorID from "
                           "Build_File..tbcodoctor"));
        if (rs.eof())
            return std::nullopt;
        const db::Value id = rs.field(QStringLiteral("DoctorID"));
        if (id.isNull())
            return std::nullopt;
        bool ok = false;
        const qint32 n = id.text().trimmed().toInt(&ok);
        return ok ? std::optional<qint32>(n) : std::nullopt;
    } catch (const db::Error& e) {
        qCInfo(lcDoctorRecordSave) << "no new doctor code:" << e.description();
        return std::nullopt;
    }
}

DoctorSaveResult saveDoctor(db::Connection& connection, DoctorSaveMode mode, const DoctorEntry& entry)
{
    if (ModCompany::IsBlank(entry.doctorID)) {
        ui::msgBox(QStringLiteral("Unable to save. Doctors Code Missing."), ui::OKOnly);
        return {false, QStringLiteral("txtDoctorID")};
    }
    const bool add = mode == DoctorSaveMode::Add;
    if (!add && ModCompany::IsBlank(entry.lastName)) {
        ui::msgBox(QStringLiteral("Last Name field must not be left blank."), ui::OKOnly, kDoctorSaveTitle);
        return {false, QStringLiteral("txtLastName")};
    }
    if (add) {
        try {
            if (connection.open(doctorCodeLookup(entry.doctorID)).recordCount() > 0) {
                ui::msgBox(QStringLiteral("There is already another doctor with exactly the same code. Please choose another code."),
                           ui::OKOnly, kDoctorSaveTitle);
                return {false, QStringLiteral("txtDoctorID")};
            }
            if (connection.open(doctorNameLookup(entry)).recordCount() > 0 &&
                ui::msgBox(QStringLiteral("Warning : There is already another doctor with exactly the same name. Click Ok to Continue."),
                           ui::OKCancel, kDoctorSaveTitle) == ui::Answer::Cancel)
                return {false, QStringLiteral("txtLastName")};
        } catch (const db::Error& e) {
            app::reportDatabaseError(QStringLiteral("The doctor's code could not be checked."), e, kDoctorSaveTitle, u"doctors");
            return {false, QStringLiteral("txtDoctorID")};
        }
        if (!entry.male && !entry.female) {
            ui::msgBox(QStringLiteral("You must toggle the doctor's sex."), ui::OKOnly, kDoctorSaveTitle);
            return {false, QStringLiteral("optMale")};
        }
    }
    const auto values = doctorValues(entry, mode);
    if (const auto* refusal = std::get_if<DoctorRefusal>(&values)) {
        ui::msgBox(refusal->message, ui::OKOnly, kDoctorSaveTitle);
        return {false, refusal->box};
    }
    const DoctorValues& v = std::get<DoctorValues>(values);
    // The record and its flags stand or fall together: a doctor saved without the resident or
    // courtesy flag the clerk ticked would be paid and listed wrongly without anyone knowing.
    try {
        db::inTransaction(connection, [&] {
            connection.execute(doctorWriteStatement(mode, v));
            connection.execute(doctorFlagStatement(entry.doctorID, entry.resident, entry.courtesy));
        });
    } catch (const db::Error& e) {
        app::reportDatabaseError(add ? QStringLiteral("An error has occured while appending the Doctor's record. Please click on SAVE again.")
                                     : QStringLiteral("An error has occured while updating the Doctor's record. Please click on SAVE again."),
                                 e, kDoctorSaveTitle, u"doctors");
        return {false, QString()};
    }
    // The remark is the log's, not the record's: a log that cannot be written leaves the saved
    // doctor standing.
    try {
        patients::patientList().Update_LogFile(ModVELK::EmployeeCode,
                                               QStringLiteral("Click Save; Sign Doctor Code : %1;").arg(v.values[0]));
    } catch (const db::Error& e) {
        qCWarning(lcDoctorRecordSave) << "activity remark not written:" << e.description();
    }
    ui::msgBox(add ? QStringLiteral("Doctor Information was registered in the build file.")
                   : QStringLiteral("Doctor information was updated in the build file."),
               ui::OKOnly, kDoctorSaveTitle);
    return {true, QStringLiteral("txtSearch")};
}

} // namespace doctors
