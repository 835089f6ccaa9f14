#include "platform/server/demo/demo_patient_files.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QStringList>

namespace server {
namespace {

class PatientFilesDemo {
public:
    PatientFilesDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        // Names and places come from the demo's own patients and companies.
        for (const auto& row : rows(QStringLiteral("Select LastName, FirstName From Patient_Data..tbMaster Order By HospNum")))
            if (!row[0].text().isEmpty() && !row[1].text().isEmpty()) {
                m_lastNames.push_back(row[0].text());
                m_firstNames.push_back(row[1].text());
            }
        for (const auto& row : rows(QStringLiteral("Select ZipCode From Build_File..tbcoAddress Order By ZipCode")))
            m_zipCodes.push_back(row[0].text());
        for (const auto& row : rows(QStringLiteral("Select Company, ltrim(isnull(Housestreet, '') + ' ' + isnull(Barangay, '')) From Build_File..tbCoCompany "
                                                     "Order By AccountNum")))
            m_employers.push_back({row[0].text(), row[1].text()});
        if (m_lastNames.empty())
            return;
        masterFile();
        const QStringList coMakers = coMakerFile();
        promissoryNotes(coMakers);
        remarks();
        findings();
    }

private:
    std::vector<std::vector<db::Value>> rows(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        const std::vector<db::Recordset> r = m_server.run(sql, binds);
        return r.empty() ? std::vector<std::vector<db::Value>>{} : r.front().rows();
    }
    void exec(const QString& sql, const std::vector<db::Value>& binds) { m_server.run(sql, binds); }

    // Each draw is a statement of its own, in the demo's order (the last name first), whichever
    // compiler built it.
    QString name()
    {
        const QString last = m_dice.pick(m_lastNames);
        return m_dice.pick(m_firstNames) + QLatin1Char(' ') + last;
    }
    QString phone() { return QStringLiteral("0917-%1-%2").arg(m_dice.between(100, 999)).arg(m_dice.between(1000, 9999)); }
    QString street() { return QStringLiteral("%1 %2 ST.").arg(m_dice.between(1, 999)).arg(m_dice.pick(m_lastNames)); }

    // The relatives, the employer and another contact of every patient, with their addresses
    // and telephones, the barangay captain and now and then an employee number: only where the
    // record has none yet.
    void masterFile()
    {
        static const char* const kCaptions[] = {"KAP. ", "HON. "};
        static const char* const kRelations[] = {"SIBLING", "COUSIN", "NEIGHBOR", "FRIEND", "AUNT", "UNCLE"};
        const auto patients = rows(QStringLiteral(
            "Select HospNum, isnull(Housestreet, '') + ' ' + isnull(Barangay, ''), Spouse, Father, Mother, Employer, Contact, "
            "CivilStatus, LastName From Patient_Data..tbMaster Order By HospNum"));
        for (const auto& p : patients) {
            const QString home = p[1].text().trimmed();
            auto orName = [&](int column, bool wanted, const QString& made) {
                return !p[size_t(column)].text().isEmpty() ? p[size_t(column)].text() : wanted ? made : QString();
            };
            const QString spouse = orName(2, p[7].text() == QLatin1String("2"), name());
            const QString father = orName(3, true, m_dice.pick(m_firstNames) + QLatin1Char(' ') + p[8].text());
            const QString mother = orName(4, true, name());
            // Read once: the value makes a new text at each reading, and the employers are many.
            const QString named = p[5].text();
            const std::pair<QString, QString>* company = nullptr;
            for (const auto& e : m_employers)
                if (e.first == named)
                    company = &e;
            if (!company && named.isEmpty() && !m_employers.empty() && m_dice.percent(60))
                company = &m_dice.pick(m_employers);
            const QString employer = company ? company->first : named;
            const QString contact = orName(6, true, name());
            auto text = [](const QString& t) { return t.isEmpty() ? db::Value::null() : db::Value(t); };
            auto addressOf = [&](const QString& who) { return who.isEmpty() ? db::Value::null() : db::Value(home); };
            auto phoneOf = [&](const QString& who) { return who.isEmpty() ? db::Value::null() : db::Value(phone()); };
            auto captain = [&] { // the name before the title
                const QString captainName = name();
                return QLatin1String(m_dice.pick(kCaptions)) + captainName;
            };
            exec(QStringLiteral(
                     "Update Patient_Data..tbMaster Set Spouse = isnull(Spouse, ?), SpouseAddress = isnull(SpouseAddress, ?), "
                     "SpouseTelNo = isnull(SpouseTelNo, ?), Father = isnull(Father, ?), FatherAddress = isnull(FatherAddress, ?), "
                     "FatherTelNo = isnull(FatherTelNo, ?), Mother = isnull(Mother, ?), MotherAddress = isnull(MotherAddress, ?), "
                     "MotherTelNo = isnull(MotherTelNo, ?), Employer = isnull(Employer, ?), "
                     "EmployerAddress = isnull(EmployerAddress, ?), EmployerTelNo = isnull(EmployerTelNo, ?), "
                     "Contact = isnull(Contact, ?), ContactAddress = isnull(ContactAddress, ?), "
                     "ContactTelNo = isnull(ContactTelNo, ?), ContactRelation = isnull(ContactRelation, ?), "
                     "BarangayCaptain = isnull(BarangayCaptain, ?), EmployeeNo = isnull(EmployeeNo, ?) Where HospNum = ?"),
                 {text(spouse), addressOf(spouse), phoneOf(spouse), text(father), addressOf(father), phoneOf(father),
                  text(mother), addressOf(mother), phoneOf(mother), text(employer),
                  company ? db::Value(company->second) : db::Value::null(), phoneOf(employer), text(contact),
                  addressOf(contact), phoneOf(contact), QLatin1String(m_dice.pick(kRelations)),
                  captain(),
                  !employer.isEmpty() && m_dice.percent(40) ? db::Value(QStringLiteral("E-%1").arg(m_dice.between(10000, 99999)))
                                                            : db::Value::null(),
                  p[0]});
        }
    }

    // Remarks on some of the co-makers there are, and co-makers of the office's own with zip
    // codes after them. Returns every co-maker code, in order.
    QStringList coMakerFile()
    {
        static const char* const kRemarks[] = {"RELIABLE, PAID A PREVIOUS NOTE", "CALL AFTER OFFICE HOURS",
                                               "WORKS ABROAD, CONTACT THE SPOUSE", "OWNS A STORE IN THE PUBLIC MARKET"};
        static const char* const kRelations[] = {"SPOUSE", "SIBLING", "PARENT", "FRIEND", "EMPLOYER", "COUSIN"};
        QStringList codes;
        for (const auto& row : rows(QStringLiteral("Select CoMakerCode From Billing..tbVelkCoMaker Order By CoMakerCode")))
            codes << row[0].text();
        DemoTable remarks(m_server, QStringLiteral("Billing..tbVelkCoMakerRemarks"), {"CoMakerCode", "Remarks"});
        for (const QString& code : codes)
            if (m_dice.percent(50))
                remarks.insert({code, QLatin1String(m_dice.pick(kRemarks))});
        int last = 0;
        for (const QString& code : codes)
            if (code.startsWith(QLatin1String("CM")))
                last = std::max(last, code.mid(2).toInt());
        DemoTable t(m_server, QStringLiteral("Billing..tbVelkCoMaker"),
                    {"CoMakerCode", "LastName", "FirstName", "MiddleName", "Street", "ZipCode", "TelNo", "Relationship",
                     "EmployerName", "EmployerAddress", "EmployerTelNo", "UserID"});
        for (int i = 0; i < 6; ++i) {
            const QString code = QStringLiteral("CM%1").arg(++last, 4, 10, QLatin1Char('0'));
            const std::pair<QString, QString>* employer = m_employers.empty() ? nullptr : &m_dice.pick(m_employers);
            t.insert({code, m_dice.pick(m_lastNames), m_dice.pick(m_firstNames), m_dice.pick(m_lastNames), street(),
                      m_zipCodes.empty() ? QString() : m_dice.pick(m_zipCodes), phone(), m_dice.pick(kRelations),
                      employer ? employer->first : QString(), employer ? employer->second : QString(), phone(), "DEMO"});
            if (m_dice.percent(50))
                remarks.insert({code, QLatin1String(m_dice.pick(kRemarks))});
            codes << code;
        }
        return codes;
    }

    // Notes on a few discharged receivable admissions: the first co-maker signs the first one
    // (so the file shows a co-maker who cannot be deleted), and the last co-makers sign none.
    void promissoryNotes(const QStringList& coMakers)
    {
        if (coMakers.size() < 4)
            return;
        const auto admissions = rows(QStringLiteral(
            "Select V.IDNum From Billing..tbVelkMaster V Join Patient_Data..tbPatient P On P.IDNum = V.IDNum "
            "Where P.DcrDate is not null Order By V.IDNum"));
        DemoTable notes(m_server, QStringLiteral("Billing..tbVelkPromisory"),
                        {"IDNum", "PnNumber", "MakerCode", "CoMakerCode", "CoMaker3"});
        const std::vector<QString> signers(coMakers.begin(), coMakers.end() - 2);
        int number = 0;
        for (const auto& a : admissions) {
            if (number >= 6)
                break;
            if (number > 0 && !m_dice.percent(30))
                continue;
            const size_t m = number == 0 ? 0 : size_t(m_dice.between(0, int(signers.size()) - 1));
            const size_t c = (m + size_t(m_dice.between(1, int(signers.size()) - 1))) % signers.size();
            const QString& maker = signers[m];
            const QString& coMaker = signers[c];
            notes.insert({a[0], QStringLiteral("%1").arg(++number, 8, 10, QLatin1Char('0')), maker, coMaker,
                          m_dice.percent(25) ? db::Value(signers.back()) : db::Value::null()});
        }
    }

    // Two approvers more, and the credit investigator's remark on some admissions.
    void remarks()
    {
        static const char* const kRemarks[] = {"EMPLOYED, WITH STEADY INCOME", "VERIFIED ADDRESS AND EMPLOYER",
                                               "WITH PROPERTY, CO-MAKER REQUIRED", "RELATIVE ABROAD SENDS SUPPORT",
                                               "FOR PROMISSORY NOTE, FIRST ADMISSION"};
        DemoTable approvers(m_server, QStringLiteral("Billing..tbVelkApprovedBy"), {"ApprovedBy", "ApproveByName", "Status"});
        approvers.insert({"APR03", name(), "Y"});
        approvers.insert({"APR04", name(), "Y"});
        static const char* const kApprovers[] = {"DEMO", "APR01", "APR03", "APR04"};
        int given = 0;
        for (const auto& a : rows(QStringLiteral("Select IDNum From Patient_Data..tbPatient Where Remarks is null Order By IDNum")))
            if (given == 0 || m_dice.percent(12)) {
                exec(QStringLiteral("Update Patient_Data..tbPatient Set Remarks = ?, ApprovedBy = ? Where IDNum = ?"),
                     {QLatin1String(m_dice.pick(kRemarks)), QLatin1String(m_dice.pick(kApprovers)), a[0]});
                ++given;
            }
    }

    // What the emergency room found on some out-patient visits (the first one always).
    void findings()
    {
        static const char* const kComplaints[] = {"FEVER OF 3 DAYS", "ABDOMINAL PAIN", "LACERATED WOUND, LEFT HAND",
                                                  "DIFFICULTY OF BREATHING", "VOMITING AND DIARRHEA", "HEADACHE AND DIZZINESS"};
        static const char* const kFindings[] = {"BP 130/90, T 38.5 C. Throat congested.", "Tender epigastrium, no guarding.",
                                                "3 cm wound, sutured with 4 stitches.", "Wheezes on both lung fields.",
                                                "Moderately dehydrated. Started on oral rehydration.",
                                                "Alert, no neurologic deficit."};
        static const char* const kPlans[] = {"Sent home with medicines.", "Advised follow-up after 3 days.",
                                             "Referred to the out-patient clinic.", "Observed for 6 hours, improved."};
        DemoTable t(m_server, QStringLiteral("Patient_Data..tbERFindings"), {"IDNum", "Findings", "UserID", "PostedDate"});
        bool first = true;
        for (const auto& v : rows(QStringLiteral("Select IDNum, AdmDate From Patient_Data..tbOutPatient Order By IDNum"))) {
            if (!first && !m_dice.percent(35))
                continue;
            first = false;
            const char* const plan = m_dice.pick(kPlans);
            const char* const findings = m_dice.pick(kFindings);
            const char* const complaint = m_dice.pick(kComplaints);
            t.insert({v[0],
                      QStringLiteral("Chief complaint: %1\nFindings: %2\nPlan: %3")
                          .arg(QLatin1String(complaint), QLatin1String(findings), QLatin1String(plan)),
                      "DEMO", v[1]});
        }
    }

    Server& m_server;
    Dice m_dice;
    std::vector<QString> m_lastNames, m_firstNames, m_zipCodes;
    std::vector<std::pair<QString, QString>> m_employers;
};

} // namespace

void fillPatientFilesDemo(Server& server, quint32 seed) { PatientFilesDemo(server, seed).run(); }

} // namespace server
