/*
 * Reads patients, out-patient visits and admissions from the database into records, and writes the
 * patient master record back. InitConnection finds an open connection and hands the same pointer
 * down to the nested records; it has to be set before anything is loaded, or the load throws. A
 * load empties its record, fetches one row by its key and then looks up company and doctor names
 * with further statements. OpenAdmission ends by loading its patient through the patient record's
 * own LoadPatient. Unset dates come out as the number 0 and go back to the server as NULL.
 */
#include "platform/suite/patient_search.h"
#include "platform/db/dates.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/connections.h"
#include "platform/suite/search_support.h"

namespace suite {

namespace {

// Turns a missing connection into a db::Error at the start of an operation, so the code after it
// can work with a reference and needs no null test.
db::Connection& patientSearchConnection(db::Connection* c)
{
    if (!c)
        throw db::Error(QStringLiteral("The patient search has no connection to the database."));
    return *c;
}

db::Recordset read(db::Connection& c, const QString& sql)
{
    return c.open(sql, db::CursorType::Dynamic, db::LockType::ReadOnly);
}

// A date field: the date, or 0 when it is not set.
db::Value dateOrZero(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return db::Value(0);
    if (v.isDate())
        return v;
    // A text of blanks counts as unset too, so that callers who compare with 0 need no second
    // test.
    if (v.isString() && v.text().trimmed().isEmpty())
        return db::Value(0);
    return db::Value(v.toDate());
}

QString civilStatusDescription(const QString& code)
{
    // The code is the position in this list: "2" gives "Married", while "6", "x" or a blank code
    // gives an empty text. The bound of 6 in the test below has to follow the length of the list.
    static const char* const kNames[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    return ok && i >= 0 && i < 6 ? QString::fromLatin1(kNames[i]) : QString();
}

// The patient's age today in whole years, from the birth date and the server's clock. The age
// the master file keeps was true when it was written and grows stale; it is used only for a
// patient without a birth date.
QString currentAge(const db::Value& birthDate, const db::Value& today, const QString& stored)
{
    // Reads a day from a date or a date text. Other kinds, such as the 0 that dateOrZero gives for
    // an unset birth date, yield an invalid QDate, which leads to the stored age below.
    auto dayOf = [](const db::Value& v) {
        if (v.isDate())
            return v.toDate().date();
        return v.isString() ? db::parseDate(v.text().trimmed()).date() : QDate();
    };
    const QDate born = dayOf(birthDate);
    const QDate now = dayOf(today);
    // A birth date after today is handled like a missing one, so wholeYears() is not asked about a
    // birth that lies ahead.
    if (!born.isValid() || !now.isValid() || born > now)
        return stored;
    return QString::number(db::wholeYears(born, now));
}

// The birth date as the statement takes it: 'mm/dd/yyyy', or NULL when there is none.
QString birthDateLiteral(const db::Value& v)
{
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("NULL");
    // The record marks an unset date with the number 0. It has to become NULL here, or a patient
    // loaded without a birth date would be saved with one.
    if (v.isNumber() && v.toDouble() == 0)
        return QStringLiteral("NULL");
    if (v.isString()) {
        const QString t = v.text().trimmed();
        // A date mask left blank, "  /  /    ", is trimmed to "/  /" and counts as no date, as
        // does the text "0".
        if (t.isEmpty() || t == QLatin1String("/  /") || t == QLatin1String("0"))
            return QStringLiteral("NULL");
        bool ok = false;
        const QDateTime d = db::parseDate(t, &ok);
        if (!ok)
            throw db::Error(QStringLiteral("The birth date \"%1\" is not a date.").arg(t), db::kTypeMismatch);
        return db::quoted(d.date().toString(QStringLiteral("MM/dd/yyyy")));
    }
    return db::quoted(v.toDate().date().toString(QStringLiteral("MM/dd/yyyy")));
}

} // namespace

// Gives an empty text for a blank ID, without asking the server, and for an unknown one. The names
// DOE, JANE and MARIE give "DOE, JANE MARIE"; with neither first nor middle name the last name
// stands alone, without the comma.
QString doctorCompleteName(db::Connection& c, const QString& doctorId)
{
    if (doctorId.trimmed().isEmpty())
        return QString();
    db::Recordset rs = read(c, QStringLiteral("Select LastName, FirstName, MiddleName From Build_File..tbCoDoctor "
                                              "Where DoctorID = %1")
                                   .arg(db::quoted(doctorId.trimmed())));
    if (rs.eof())
        return QString();
    QString first = fieldText(rs, "FirstName");
    const QString middle = fieldText(rs, "MiddleName");
    if (!middle.isEmpty())
        first += QLatin1Char(' ') + middle;
    const QString last = fieldText(rs, "LastName");
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

// The two cases without a company differ: a blank account number gives an empty text and runs no
// query, while a number that tbCoCompany does not hold gives "PERSONAL".
QString accountCompanyName(db::Connection& c, const QString& accountNum)
{
    if (accountNum.trimmed().isEmpty())
        return QString();
    db::Recordset rs = read(c, QStringLiteral("Select Company From Build_File..tbCoCompany Where AccountNum = %1")
                                   .arg(db::quoted(accountNum.trimmed())));
    return rs.eof() ? QStringLiteral("PERSONAL") : fieldText(rs, "Company");
}

// ---- patient record -------------------------------------------------------------------

void clsPatientRecord::clear()
{
    // The assignment resets every member, the connection pointer and lastError() included, so the
    // pointer is saved before it and put back after. Without that the next load would throw for
    // lack of a connection.
    db::Connection* c = m_connection;
    *this = clsPatientRecord();
    m_connection = c;
}

bool clsPatientRecord::LoadPatient(const QString& hospNum)
{
    // Checked before clear(), so a call without a connection throws and leaves the old record as
    // it was.
    db::Connection& c = patientSearchConnection(m_connection);
    clear();
    const QString key = hospNum.trimmed();
    if (key.isEmpty())
        return false;
    // The left joins keep a patient whose nationality, religion or zip code has no match in the
    // lookup tables; those names are then null. GetDate() comes along in the same row, so the age
    // needs no second statement.
    db::Recordset rs = read(
        c, QStringLiteral("Select M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, M.BirthPlace, "
                          "M.SSSGSISNum, M.CivilStatus, M.Nationality, N.Nationality as NationalityName, M.Religion, "
                          "R.Religion as ReligionName, M.Housestreet, M.Barangay, M.ZipCode, A.Town, A.Province, "
                          "M.AccountNum, M.Father, M.Mother, M.Spouse, M.Age, M.TelNumber, GetDate() as Today "
                          "From Patient_Data..tbMaster M "
                          "Left Join Build_File..tbCoNationality N On N.NationalityID = M.Nationality "
                          "Left Join Build_File..tbCoReligion R On R.ReligionID = M.Religion "
                          "Left Join Build_File..tbcoAddress A On A.ZipCode = M.ZipCode "
                          "Where M.HospNum = %1")
               .arg(db::quoted(key)));
    if (rs.eof())
        return false;
    HospitalNumber = fieldText(rs, "HospNum");
    LastName = rs.field("LastName").text();
    FirstName = rs.field("FirstName").text();
    MiddleName = rs.field("MiddleName").text();
    Sex = fieldText(rs, "Sex");
    BirthDate = dateOrZero(rs.field("BirthDate"));
    BirthPlace = rs.field("BirthPlace").text();
    SSSGSIS = rs.field("SSSGSISNum").text();
    CivilStatus = {fieldText(rs, "CivilStatus"), civilStatusDescription(fieldText(rs, "CivilStatus"))};
    Nationality = {fieldText(rs, "Nationality"), fieldText(rs, "NationalityName")};
    Religion = {fieldText(rs, "Religion"), fieldText(rs, "ReligionName")};
    Address = {rs.field("Housestreet").text(), rs.field("Barangay").text(), fieldText(rs, "ZipCode"),
               fieldText(rs, "Town"), fieldText(rs, "Province")};
    Account.AccountNumber = fieldText(rs, "AccountNum");
    Account.Company = accountCompanyName(c, Account.AccountNumber);
    Father.FatherName = rs.field("Father").text();
    Mother.MotherName = rs.field("Mother").text();
    Spouse.SpouseName = rs.field("Spouse").text();
    // Works from the BirthDate filled above, so the order matters; the stored Age is passed only
    // as the fallback.
    Age = currentAge(BirthDate, rs.field("Today"), fieldText(rs, "Age"));
    TelNumber = fieldText(rs, "TelNumber");
    return true;
}

// Looks the hospital number up first, then runs either an Update or an Insert built from the same
// two lists. A missing connection throws, because that check stands outside the try block; a
// db::Error raised inside it becomes false and lastError().
bool clsPatientRecord::Update()
{
    db::Connection& c = patientSearchConnection(m_connection);
    const QString key = HospitalNumber.trimmed();
    // Cleared before the key is tested, so a blank hospital number gives false with an empty
    // lastError().
    m_lastError.clear();
    if (key.isEmpty())
        return false;
    try {
        // Built before the first statement, so an unreadable birth date ends the save before the
        // server is asked anything.
        const QString birth = birthDateLiteral(BirthDate);
        const bool exists =
            !read(c, QStringLiteral("Select HospNum From Patient_Data..tbMaster Where HospNum = %1").arg(db::quoted(key)))
                 .eof();
        // columns[i] belongs to values[i]: both lists need the same length and order, or data
        // lands in the wrong column. Age and TelNumber are left out because the record only reads
        // them; HospNum is added separately as the key.
        const QStringList columns = {"LastName", "FirstName", "MiddleName", "Sex", "BirthDate", "BirthPlace", "SSSGSISNum",
                                     "CivilStatus", "Nationality", "Religion", "Housestreet", "Barangay", "ZipCode",
                                     "AccountNum", "Father", "Mother", "Spouse"};
        // Coded items are stored by code alone; descriptions, town, province and company name are
        // looked up on loading and not written. birth goes in as it is, being already quoted or
        // the bare word NULL.
        const QStringList values = {db::quoted(LastName), db::quoted(FirstName), db::quoted(MiddleName),
                                    db::quoted(Sex.trimmed()), birth, db::quoted(BirthPlace), db::quoted(SSSGSIS),
                                    db::quoted(CivilStatus.code.trimmed()), db::quoted(Nationality.code.trimmed()),
                                    db::quoted(Religion.code.trimmed()), db::quoted(Address.Housestreet),
                                    db::quoted(Address.Barangay), db::quoted(Address.ZipCode.trimmed()),
                                    db::quoted(Account.AccountNumber.trimmed()), db::quoted(Father.FatherName),
                                    db::quoted(Mother.MotherName), db::quoted(Spouse.SpouseName)};
        if (exists) {
            QStringList sets;
            for (int i = 0; i < columns.size(); ++i)
                sets << columns[i] + QStringLiteral(" = ") + values[i];
            // Both texts go into one arg() call, which fills %1 and %2 together. Chained calls
            // would also replace a "%2" that happens to stand in the patient's own data.
            c.execute(QStringLiteral("Update Patient_Data..tbMaster Set %1 Where HospNum = %2")
                          .arg(sets.join(QStringLiteral(", ")), db::quoted(key)));
        } else {
            c.execute(QStringLiteral("Insert Into Patient_Data..tbMaster (HospNum, %1) Values (%2, %3)")
                          .arg(columns.join(QStringLiteral(", ")), db::quoted(key), values.join(QStringLiteral(", "))));
        }
    } catch (const db::Error& e) {
        m_lastError = e.description();
        return false;
    }
    // The trimmed number goes back into the record only after the save, so that it matches the key
    // just used.
    HospitalNumber = key;
    return true;
}

// ---- out-patient visit -----------------------------------------------------------------

bool clsOutPatient::OpenOutPatient(const QString& idNum)
{
    db::Connection& c = patientSearchConnection(m_connection);
    // Saved and restored as in clsPatientRecord::clear(). The fresh object has empty texts and
    // dates of 0, which is what the caller finds after false.
    db::Connection* keep = m_connection;
    *this = clsOutPatient();
    m_connection = keep;
    const QString key = idNum.trimmed();
    if (key.isEmpty())
        return false;
    db::Recordset rs = read(c, QStringLiteral("Select IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, Doctor1, "
                                              "AdmittingClerk, BillingClerk, DischargeClerk "
                                              "From Patient_Data..tbOutPatient Where IDNum = %1")
                                   .arg(db::quoted(key)));
    if (rs.eof())
        return false;
    IDNum = fieldText(rs, "IDNum");
    HospNum = fieldText(rs, "HospNum");
    AdmissionDate = dateOrZero(rs.field("AdmDate"));
    DischargeDate = dateOrZero(rs.field("DcrDate"));
    BillingDate = dateOrZero(rs.field("BillingDate"));
    Account.AccountNumber = fieldText(rs, "AccountNum");
    Account.Company = accountCompanyName(c, Account.AccountNumber);
    Doctor1.CompleteName = doctorCompleteName(c, fieldText(rs, "Doctor1"));
    AdmittingClerk = fieldText(rs, "AdmittingClerk");
    BillingClerk = fieldText(rs, "BillingClerk");
    DischargeClerk = fieldText(rs, "DischargeClerk");
    return true;
}

// ---- patient class -----------------------------------------------------------------------

db::Recordset clsPatientClass::ExecuteCommand(const QString& sql)
{
    // Opened with optimistic locking, unlike the read-only rows the records are filled from.
    return patientSearchConnection(m_connection).open(sql, db::CursorType::Dynamic, db::LockType::Optimistic);
}

void clsPatientClass::setConnection(db::Connection* c)
{
    // Each nested record holds its own copy of the pointer, so a change has to reach both, or they
    // would go on using the former connection.
    m_connection = c;
    clsoutpatient.setConnection(c);
    Patientmaster.setConnection(c);
}

// ---- admission ---------------------------------------------------------------------------

void clsAdmission::setConnection(db::Connection* c)
{
    m_connection = c;
    Patient.setConnection(c);
}

void clsAdmission::clear()
{
    db::Connection* keep = m_connection;
    *this = clsAdmission();
    // Goes through setConnection() because the reset also emptied the pointer inside Patient,
    // which OpenAdmission needs at its end to load the patient.
    setConnection(keep);
}

bool clsAdmission::OpenAdmission(const QString& idNum, const QString& hospNum)
{
    db::Connection& c = patientSearchConnection(m_connection);
    clear();
    const QString key = idNum.trimmed();
    if (key.isEmpty())
        return false;
    // The left join keeps an admission whose room is blank or unknown; its class and rate are then
    // null, and the rate becomes zero below.
    QString sql = QStringLiteral("Select P.IDNum, P.HospNum, P.AdmDate, P.DcrDate, P.BillingDate, P.AccountNum, P.Age, "
                                 "P.RoomID, P.AttendingDoctor1, P.AdmittingClerk, P.BillingClerk, P.DischargeClerk, "
                                 "P.Remarks, P.Creditline, P.GuarantorName, P.GuarantorAddress, P.GuarantorEmployer, "
                                 "P.GuarantorTelNum, R.RoomClassID, R.RoomRate "
                                 "From Patient_Data..tbPatient P Left Join Build_File..tbCoRoom R On R.RoomID = P.RoomID "
                                 "Where P.IDNum = %1")
                      .arg(db::quoted(key));
    // A blank hospNum leaves the search to IDNum alone. A given one has to match as well, so
    // another patient's admission counts as not found.
    if (!hospNum.trimmed().isEmpty())
        sql += QStringLiteral(" and P.HospNum = %1").arg(db::quoted(hospNum.trimmed()));
    db::Recordset rs = read(c, sql);
    if (rs.eof())
        return false;
    IDNum = fieldText(rs, "IDNum");
    HospNum = fieldText(rs, "HospNum");
    AdmissionDate = dateOrZero(rs.field("AdmDate"));
    DischargeDate = dateOrZero(rs.field("DcrDate"));
    BillingDate = dateOrZero(rs.field("BillingDate"));
    // The age stored with the admission; Patient.Age is worked out for today and can differ.
    Age = fieldText(rs, "Age");
    AdmittingClerk = fieldText(rs, "AdmittingClerk");
    BillingClerk = fieldText(rs, "BillingClerk");
    DischargeClerk = fieldText(rs, "DischargeClerk");
    Remarks = rs.field("Remarks").text();
    const db::Value credit = rs.field("Creditline");
    Creditline = credit.isNull() || credit.isEmpty() ? db::Currency{} : credit.toCurrency();
    AttendingDoctor1.CompleteName = doctorCompleteName(c, fieldText(rs, "AttendingDoctor1"));
    Account.AccountNumber = fieldText(rs, "AccountNum");
    Account.Company = accountCompanyName(c, Account.AccountNumber);
    Guarantor = {rs.field("GuarantorName").text(), rs.field("GuarantorAddress").text(),
                 rs.field("GuarantorEmployer").text(), rs.field("GuarantorTelNum").text()};
    const db::Value rate = rs.field("RoomRate");
    Room = {fieldText(rs, "RoomID"), fieldText(rs, "RoomClassID"),
            rate.isNull() || rate.isEmpty() ? db::Currency{} : rate.toCurrency()};
    // Uses the HospNum read from the row, since the argument may be blank. The result is not
    // tested: an admission without a master row still gives true, with an empty Patient.
    Patient.LoadPatient(HospNum);
    return true;
}

// ---- component ---------------------------------------------------------------------------

bool clsPatientSearch::InitConnection(const QString& connectionString, const QString& mtsServer)
{
    m_mtsServer = mtsServer;
    // The connection of that string is known to answer: the log-in and the reads before this
    // one went through it. Asking the server again would add a statement to every start-up.
    db::Connection* c = connectionFor(connectionString);
    // Stored and passed on even when null, so after a failed call the former connection is no
    // longer used and the next load throws.
    m_connection = c;
    m_patientClass.setConnection(c);
    m_admission.setConnection(c);
    return c != nullptr;
}

// Room() changes only on success; after false it still holds the last room that was found.
bool clsPatientSearch::validateroom(const QString& room)
{
    db::Connection& c = patientSearchConnection(m_connection);
    const QString code = room.trimmed();
    if (code.isEmpty())
        return false;
    db::Recordset rs = read(c, QStringLiteral("Select RoomID From Build_File..tbCoRoom Where RoomID = %1").arg(db::quoted(code)));
    if (rs.eof())
        return false;
    m_room = fieldText(rs, "RoomID");
    return true;
}

} // namespace suite
