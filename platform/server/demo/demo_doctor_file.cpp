/*
 * Completes doctors that already exist instead of adding new ones, and writes the code tables and
 * supplier firms that go with them. The code tables come first, since each doctor's update stores
 * codes from the same arrays; firms and doctors then share one vendor table. Doctors are read
 * once, and each row leads to an optional vendor, an update, a schedule and, for a few, rental
 * terms. All random values come from one seeded Dice, so adding, dropping or moving a draw changes
 * the values drawn after it.
 */
#include "platform/server/demo/demo_doctor_file.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <algorithm>

namespace server {
namespace {

struct CodeName {
    const char* code;
    const char* name;
};

constexpr CodeName kSpecializations[] = {
    {"IM", "INTERNAL MEDICINE"},  {"PED", "PEDIATRICS"},      {"OBG", "OBSTETRICS AND GYNECOLOGY"},
    {"SUR", "GENERAL SURGERY"},   {"ANE", "ANESTHESIOLOGY"},  {"RAD", "RADIOLOGY"},
    {"PAT", "PATHOLOGY"},         {"CAR", "CARDIOLOGY"},      {"ORT", "ORTHOPEDICS"},
    {"OPH", "OPHTHALMOLOGY"},     {"ENT", "OTORHINOLARYNGOLOGY"}, {"DER", "DERMATOLOGY"},
    {"PSY", "PSYCHIATRY"},        {"FM", "FAMILY MEDICINE"},
};

// Category codes are numbers: the category look-ups take a numeric text for a code and any
// other text for the beginning of a name.
constexpr CodeName kCategories[] = {
    {"1", "ACTIVE CONSULTANT"}, {"2", "VISITING CONSULTANT"}, {"3", "RESIDENT"},
    {"4", "AFFILIATE"},         {"5", "HOUSE PHYSICIAN"},
};

// The leading C marks a firm, while doctors() builds vendor numbers with a leading D, so the two
// groups cannot collide in the VendorID column they share.
constexpr CodeName kFirms[] = {
    {"C0000001", "MEDISUPPLY TRADING CORP."},
    {"C0000002", "NORTHGATE PHARMA DISTRIBUTORS INC."},
    {"C0000003", "ISLA OFFICE AND HOSPITAL SUPPLIES"},
};

// The schedule columns take these texts as they stand, so an entry need not be a range of hours.
constexpr const char* kHours[] = {"8:00 AM - 12:00 NN", "9:00 AM - 12:00 NN", "1:00 PM - 4:00 PM",
                                  "2:00 PM - 5:00 PM", "BY APPOINTMENT"};

class DoctorFileDemo {
public:
    DoctorFileDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        codeFiles();
        firms();
        doctors();
    }

private:
    void codeFiles()
    {
        DemoTable specs(m_server, QStringLiteral("Build_File..tbCoSpecialization"), {"SpecializationID", "Specialization"});
        for (const CodeName& s : kSpecializations)
            specs.insert({db::Value(QString::fromLatin1(s.code)), db::Value(QString::fromLatin1(s.name))});
        DemoTable cats(m_server, QStringLiteral("Build_File..tbCoDocCategory"), {"CategoryID", "Category"});
        for (const CodeName& c : kCategories)
            cats.insert({db::Value(QString::fromLatin1(c.code)), db::Value(QString::fromLatin1(c.name))});
    }

    void firms()
    {
        // The values below must follow this column order. They stand in a braced list, which C++
        // evaluates from left to right, so the street number, phone and TIN are drawn in the same
        // order on every compiler.
        DemoTable t(m_server, QStringLiteral("Accounting..VEND"),
                    {"VendorID", "Company", "Addr1", "City", "Phone", "TIN", "Class"});
        for (const CodeName& f : kFirms)
            t.insert({db::Value(QString::fromLatin1(f.code)), db::Value(QString::fromLatin1(f.name)),
                      db::Value(QString::number(m_dice.between(10, 900)) + QStringLiteral(" RIZAL AVE.")),
                      db::Value(QStringLiteral("QUEZON CITY")), db::Value(phone()), db::Value(tin()),
                      db::Value(QStringLiteral("C"))});
    }

    void doctors()
    {
        // The rows are read by position below, d[0] to d[8], so a change in the select list must
        // be carried through the loop. A doctor updated here gets a specialization and a category
        // and so no longer matches the filter, which keeps a second pass from drawing that doctor
        // anew.
        const std::vector<db::Recordset> found = m_server.run(QStringLiteral(
            "Select DoctorID, LastName, FirstName, MiddleName, doctoraddress, TelNo, TinNum, isResident, Status "
            "From Build_File..tbCoDoctor Where SpecializationID Is Null And CategoryID Is Null Order By DoctorID"), {});
        if (found.empty())
            return;
        DemoTable vendors(m_server, QStringLiteral("Accounting..VEND"),
                          {"VendorID", "Company", "Addr1", "City", "Phone", "TIN", "Class", "LastName", "FirstName",
                           "MiddleName"});
        // At most four renters are made. The condition below stops at its first false part, so no
        // roll is taken for an inactive doctor or once four are found.
        int renters = 0;
        // The number goes up for each doctor, renter or not, so no two doctors of this pass share
        // a clinic: the first gets MAB ROOM 201, the second MAB ROOM 202.
        int room = 201;
        for (const auto& d : found.front().rows()) {
            const QString id = d[0].text();
            if (m_dice.percent(85)) {
                // Builds the form "LAST, FIRST M.", with only the first letter of the middle name.
                const QString company = d[1].text() + QStringLiteral(", ") + d[2].text() + QLatin1Char(' ')
                                        + d[3].text().left(1) + QLatin1Char('.');
                // The id is padded to seven digits to match the firms' eight-character numbers:
                // doctor 123 becomes D0000123. Padding does not shorten, so a longer id is kept
                // whole.
                vendors.insert({db::Value(QStringLiteral("D") + id.rightJustified(7, QLatin1Char('0'))), db::Value(company),
                                d[4], db::Value(QStringLiteral("QUEZON CITY")), d[5], d[6], db::Value(QStringLiteral("D")),
                                d[1], d[2], d[3]});
            }
            // A null or empty flag counts as not being a resident; both are ruled out before the
            // conversion to bool.
            const bool resident = !d[7].isNull() && !d[7].isEmpty() && d[7].toBool();
            // Each doctor has one to three different specializations.
            std::vector<int> specs;
            // The second roll is taken only when the first fails, which gives about 60 per cent
            // one, 28 per cent two (0.40 x 0.70) and 12 per cent three.
            const int count = m_dice.percent(60) ? 1 : (m_dice.percent(70) ? 2 : 3);
            // A repeated draw is thrown away and drawn again. The loop can end because at most
            // three different entries are wanted out of fourteen; the array must keep at least
            // three.
            while (int(specs.size()) < count) {
                const int s = m_dice.between(0, int(std::size(kSpecializations)) - 1);
                if (std::find(specs.begin(), specs.end(), s) == specs.end())
                    specs.push_back(s);
            }
            // Slots beyond the drawn count become null: with two specializations, slots 0 and 1
            // hold codes and slot 2 is null.
            auto specialization = [&](int n) {
                return n < int(specs.size()) ? db::Value(QString::fromLatin1(kSpecializations[specs[size_t(n)]].code))
                                             : db::Value::null();
            };
            // A resident takes code 3 without a draw, so this literal has to stay in step with the
            // RESIDENT entry of kCategories.
            const QString category = resident ? QStringLiteral("3") : QString::fromLatin1(m_dice.pick(kCategories).code);
            const QString clinic = QStringLiteral("MAB ROOM %1").arg(room);
            m_server.run(QStringLiteral("Update Build_File..tbCoDoctor Set SpecializationID = ?, SpecializationID2 = ?, "
                                        "SpecializationID3 = ?, CategoryID = ?, DrClinic = ?, ClinicInfo = ? "
                                        "Where DoctorID = ?"),
                         {specialization(0), specialization(1), specialization(2), db::Value(category), db::Value(clinic),
                          db::Value(QStringLiteral("LOCAL ") + QString::number(m_dice.between(100, 399))), db::Value(id)});
            schedule(id);
            // A few active doctors rent the clinic they hold office in.
            if (renters < 4 && d[8].text() == QLatin1String("A") && m_dice.percent(20)) {
                ++renters;
                rentalTerms(id, QStringLiteral("MAB-%1").arg(room));
            }
            ++room;
        }
    }

    // Clinic hours on two to four days of the week; the other days stay empty.
    void schedule(const QString& id)
    {
        std::vector<db::Value> days(7, db::Value::null());
        // This is the number of draws, not of different days: a day drawn again takes the later
        // hours in place of the earlier ones.
        const int count = m_dice.between(2, 4);
        for (int n = 0; n < count; ++n)
            days[size_t(m_dice.between(0, 6))] = db::Value(QString::fromLatin1(m_dice.pick(kHours)));
        // The id goes in as the eighth value, for the last placeholder, after the seven days.
        days.push_back(db::Value(id));
        m_server.run(QStringLiteral("Update Build_File..tbCoDoctor Set schedday1 = ?, schedday2 = ?, schedday3 = ?, "
                                    "schedday4 = ?, schedday5 = ?, schedday6 = ?, schedday7 = ? Where DoctorID = ?"),
                     days);
    }

    void rentalTerms(const QString& id, const QString& roomId)
    {
        // Amounts are given in centavos: a rental of 16 to 40 times 50000 is 8,000.00 to
        // 20,000.00, and an electric rate of 1000 to 1350 is 10.00 to 13.50. The two tax figures
        // are plain numbers, not centavos.
        m_server.run(QStringLiteral("Update Build_File..tbCoDoctor Set RoomId = ?, GrossRental = ?, LightBill = ?, "
                                    "TelBill = ?, WaterBill = ?, Cable = ?, RentalWTax = ?, ElectricRate = ?, RentalVAT = ? "
                                    "Where DoctorID = ?"),
                     {db::Value(roomId), centavos(m_dice.between(16, 40) * 50000),
                      centavos(m_dice.between(15, 40) * 10000), centavos(m_dice.between(3, 8) * 10000),
                      centavos(m_dice.between(2, 6) * 10000), centavos(m_dice.percent(50) ? 65000 : 0), db::Value(5.0),
                      centavos(m_dice.between(1000, 1350)), db::Value(12.0), db::Value(id)});
    }

    // A number of n digits, leading zeros kept.
    QString digits(int n)
    {
        // Works out ten to the power n as an exclusive upper bound: for n = 3 it is 1000, the draw
        // is 0 to 999, and 7 comes out as "007". An int holds this only up to n = 9.
        int top = 1;
        for (int i = 0; i < n; ++i)
            top *= 10;
        return QString::number(m_dice.between(0, top - 1)).rightJustified(n, QLatin1Char('0'));
    }
    QString phone() { return QStringLiteral("(02) ") + demoDigitGroups({3, 4}, [this](int n) { return digits(n); }); }
    QString tin() { return demoDigitGroups({3, 3, 3}, [this](int n) { return digits(n); }); }

    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillDoctorFileDemo(Server& server, quint32 seed)
{
    DoctorFileDemo(server, seed).run();
}

} // namespace server
