#include "platform/server/demo/demo_suite.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QStringList>
#include <random>

namespace server {
namespace {

class Names {
public:
    explicit Names(quint32 seed) : m_gen(seed ^ 0x5117e5u) {}
    int between(int lo, int hi)
    {
        const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo) + 1;
        return lo + int((std::uint64_t(m_gen()) * span) >> 32);
    }
    template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[between(0, int(N) - 1)]; }
    QString word(int syllables)
    {
        static const char* const kOnsets[] = {"B", "D", "F", "G", "K", "L", "M", "N", "P", "R", "S", "T", "V", "Z", "BR", "TR"};
        static const char* const kVowels[] = {"A", "E", "I", "O", "U", "AI", "EO"};
        static const char* const kCodas[] = {"", "", "N", "R", "L", "S", "NT"};
        QString w;
        for (int i = 0; i < syllables; ++i) {
            // each draw a statement of its own, in the demo's order, whichever compiler built it
            const char* const vowel = pick(kVowels);
            w += QLatin1String(pick(kOnsets)) + QLatin1String(vowel);
        }
        return w + QLatin1String(pick(kCodas));
    }
    QString name()
    {
        const QString last = word(between(2, 3));
        return word(between(2, 3)) + QLatin1Char(' ') + last;
    }
    QString phone() { return QStringLiteral("0999-%1-%2").arg(between(100, 999)).arg(between(1000, 9999)); }

private:
    std::mt19937 m_gen;
};

// Items of one revenue centre; `exam` items are what the department's list shows.
struct Centre {
    const char* revenue;
    bool exam;
    int count;
    int lowPesos, highPesos;
    const char* const* names;
    int nameCount;
};

const char* const kLab[] = {"COMPLETE BLOOD COUNT", "URINALYSIS", "FECALYSIS", "FASTING BLOOD SUGAR", "LIPID PROFILE",
                            "CREATININE", "BLOOD UREA NITROGEN", "SGPT", "SGOT", "BLOOD TYPING", "PLATELET COUNT",
                            "ELECTROLYTES", "URIC ACID", "HBA1C", "PROTHROMBIN TIME"};
const char* const kXray[] = {"CHEST PA", "CHEST PA-LATERAL", "SKULL APL", "PELVIS AP", "KNEE AP-LATERAL", "HAND AP-OBLIQUE",
                             "LUMBOSACRAL APL", "ABDOMEN SUPINE", "PARANASAL SINUSES", "CERVICAL SPINE APL"};
const char* const kCt[] = {"CT SCAN BRAIN PLAIN", "CT SCAN BRAIN WITH CONTRAST", "CT SCAN CHEST", "CT SCAN WHOLE ABDOMEN",
                           "CT SCAN SPINE"};
const char* const kUltra[] = {"WHOLE ABDOMEN", "HEPATOBILIARY TREE", "KIDNEYS URINARY BLADDER", "PELVIC", "THYROID",
                              "BREAST", "TRANSVAGINAL"};
const char* const kHeart[] = {"ECG 12 LEADS", "2D ECHO", "TREADMILL STRESS TEST", "HOLTER MONITORING"};
const char* const kRehab[] = {"ULTRASOUND THERAPY", "HOT PACK", "ELECTRICAL STIMULATION", "THERAPEUTIC EXERCISE",
                              "TRACTION"};
const char* const kAudio[] = {"PURE TONE AUDIOMETRY", "SPEECH AUDIOMETRY", "TYMPANOMETRY"};
const char* const kNuclear[] = {"THYROID SCAN", "BONE SCAN", "RENAL SCAN"};
const char* const kPatho[] = {"HISTOPATHOLOGY SMALL", "HISTOPATHOLOGY LARGE", "PAP SMEAR", "FROZEN SECTION"};
const char* const kPharm[] = {"TAB 500MG", "CAP 250MG", "SYRUP 60ML", "AMPULE 2ML", "VIAL 1G", "TAB 10MG"};
const char* const kSupply[] = {"SYRINGE 3CC", "IV SET", "GAUZE 4X4", "GLOVES STERILE", "CATHETER", "MICROPORE TAPE"};
const char* const kFilms[] = {"X-RAY FILM 14X17", "X-RAY FILM 10X12", "CONTRAST MEDIUM"};

// The demo's charge lines name the items of LB, XR, CT, US, HS, PT, PH and CS as the code and a
// four-digit number from 1 to 60: those all exist here.
const Centre kCentres[] = {
    {"LB", true, 60, 150, 2500, kLab, int(std::size(kLab))},
    {"XR", true, 60, 300, 2800, kXray, int(std::size(kXray))},
    {"CT", true, 60, 3500, 9000, kCt, int(std::size(kCt))},
    {"US", true, 60, 900, 3000, kUltra, int(std::size(kUltra))},
    {"HS", true, 60, 400, 2000, kHeart, int(std::size(kHeart))},
    {"PT", true, 60, 300, 1500, kRehab, int(std::size(kRehab))},
    {"AU", true, 6, 500, 1500, kAudio, int(std::size(kAudio))},
    {"NU", true, 6, 3000, 12000, kNuclear, int(std::size(kNuclear))},
    {"PA", true, 8, 800, 4000, kPatho, int(std::size(kPatho))},
    {"PH", false, 60, 40, 6000, kPharm, int(std::size(kPharm))},
    {"CS", false, 60, 20, 2500, kSupply, int(std::size(kSupply))},
};

} // namespace

void fillSuiteDemo(Server& server, quint32 seed)
{
    Names n(seed);

    {
        DemoTable t(server, QStringLiteral("Build_File..tbCoReligion"), {"ReligionID", "Religion"});
        const char* const kReligions[] = {"CATHOLIC", "PROTESTANT", "ISLAM", "BUDDHISM", "NONE", "OTHERS"};
        for (int i = 0; i < int(std::size(kReligions)); ++i)
            t.insert({QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), kReligions[i]});
    }
    {
        DemoTable t(server, QStringLiteral("Build_File..tbCoNationality"), {"NationalityID", "Nationality"});
        const char* const kNationalities[] = {"FILIPINO", "AMERICAN", "CHINESE", "JAPANESE", "OTHERS"};
        for (int i = 0; i < int(std::size(kNationalities)); ++i)
            t.insert({QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), kNationalities[i]});
    }
    {
        // The demo admissions lie in rooms 201 to 530: the floor gives the rate class.
        DemoTable t(server, QStringLiteral("Build_File..tbCoRoom"),
                    {"RoomID", "Description", "RoomClassID", "RoomRate", "isActive"});
        struct Floor {
            int floor;
            const char* description;
            const char* klass;
            int rate;
        };
        const Floor kFloors[] = {{2, "WARD", "A", 1200}, {3, "SEMI-PRIVATE", "B", 1800}, {4, "PRIVATE", "C", 2800},
                                 {5, "SUITE", "D", 4500}};
        for (const Floor& f : kFloors)
            for (int r = 1; r <= 30; ++r)
                t.insert({QString::number(f.floor * 100 + r), f.description, f.klass, centavos(f.rate * 100), true});
        t.insert({"OPD", "OUT-PATIENT", "A", centavos(0), true});
        t.insert({"ER", "EMERGENCY ROOM", "A", centavos(0), true});
    }
    {
        // Three examination centres that the line codes of the demo do not have yet.
        DemoTable t(server, QStringLiteral("Build_File..tbCoRevenueCode"),
                    {"RevenueID", "ItemName", "DrCr", "Sign", "ARCode", "ARAdjustCode", "LGRP", "WithItems",
                     "SearchInventory", "LocationID", "SectionID", "isActive"});
        t.insert({"AU", "AUDIOMETRY", "D", std::int16_t(1), "HR114", "HA114", "C", true, false, "AUDIO", QString(), true});
        t.insert({"NU", "NUCLEAR MEDICINE", "D", std::int16_t(1), "HR115", "HA115", "C", true, false, "NUCLEAR", QString(), true});
        t.insert({"PA", "PATHOLOGY", "D", std::int16_t(1), "HR116", "HA116", "C", true, false, "PATHO", QString(), true});
    }
    {
        DemoTable t(server, QStringLiteral("Build_File..tbCoRevenueItem"),
                    {"RevenueID", "ItemID", "ItemName", "isExam", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF",
                     "RateG", "RateH", "isActive"});
        auto item = [&](const QString& revenue, const QString& id, const QString& name, bool exam, int low, int high) {
            const std::int64_t base = std::int64_t(n.between(low, high)) * 100;
            std::vector<db::Value> row = {revenue, id, name, exam};
            // Each class pays five per cent more than the one before, rounded to 25 centavos.
            for (int c = 0; c < 8; ++c)
                row.push_back(centavos((base * (100 + 5 * c) / 100 + 12) / 25 * 25));
            row.push_back(true);
            t.insert(std::move(row));
        };
        for (const Centre& c : kCentres) {
            for (int i = 1; i <= c.count; ++i) {
                QString name = QLatin1String(c.names[(i - 1) % c.nameCount]);
                if (!c.exam)
                    name = n.word(2) + QLatin1Char(' ') + name;
                else if (i > c.nameCount)
                    name += QStringLiteral(" (%1)").arg((i - 1) / c.nameCount + 1);
                item(QLatin1String(c.revenue), QStringLiteral("%1%2").arg(QLatin1String(c.revenue)).arg(i, 4, 10, QLatin1Char('0')),
                     name, c.exam, c.lowPesos, c.highPesos);
            }
        }
        // Films and contrast are items of the X-ray centre that are not examinations.
        for (int i = 0; i < int(std::size(kFilms)); ++i)
            item(QStringLiteral("XR"), QStringLiteral("XRF%1").arg(i + 1, 3, 10, QLatin1Char('0')), QLatin1String(kFilms[i]),
                 false, 100, 900);
    }
    {
        DemoTable t(server, QStringLiteral("Build_File..tbCoBusinessClass"), {"Code", "BusinessClass"});
        t.insert({"HMO", "HEALTH MAINTENANCE ORGANIZATION"});
        t.insert({"CORP", "CORPORATE ACCOUNT"});
        t.insert({"INS", "INSURANCE"});
        t.insert({"EMP", "HOSPITAL EMPLOYEES"});
        t.insert({"GOVT", "GOVERNMENT"});
    }
    {
        DemoTable t(server, QStringLiteral("Build_File..tbCoSectionHead"), {"Code", "SectionHead", "Title", "Status"});
        const char* const kTitles[] = {"CREDIT AND COLLECTION HEAD", "CHIEF ACCOUNTANT", "BILLING SUPERVISOR",
                                       "FINANCE OFFICER"};
        for (int i = 0; i < int(std::size(kTitles)); ++i)
            t.insert({QStringLiteral("SH%1").arg(i + 1, 2, 10, QLatin1Char('0')), n.name(), kTitles[i], i == 3 ? "N" : "Y"});
    }
    QStringList collectors;
    {
        DemoTable t(server, QStringLiteral("Billing..tbCashCollector"), {"CollectorID", "CollectorName", "ShortName", "Status"});
        for (int i = 1; i <= 5; ++i) {
            const QString id = QStringLiteral("COL%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString name = n.name();
            t.insert({id, name, name.section(QLatin1Char(' '), 0, 0), i == 5 ? "N" : "Y"});
            collectors << id;
        }
    }
    {
        DemoTable t(server, QStringLiteral("Billing..tbVelkBarangay"), {"Barangay", "Zone", "CollectorID", "ZipCode"});
        QStringList seen;
        while (seen.size() < 16) {
            const QString barangay = QStringLiteral("BRGY. ") + n.word(2);
            if (seen.contains(barangay))
                continue;
            seen << barangay;
            // The zone code names the barangay within its collection zone: "Z2-03" is the third
            // barangay of zone 2. The windows keep it as the barangay's code.
            const int zone = (int(seen.size()) - 1) / 4;
            const int place = (int(seen.size()) - 1) % 4 + 1;
            t.insert({barangay, QStringLiteral("Z%1-%2").arg(zone + 1).arg(place, 2, 10, QLatin1Char('0')),
                      collectors[zone % 4], QString()});
        }
    }
    {
        DemoTable t(server, QStringLiteral("Billing..tbVelkCoMaker"),
                    {"CoMakerCode", "LastName", "FirstName", "MiddleName", "Street", "ZipCode", "TelNo", "Relationship",
                     "EmployerName", "EmployerAddress", "EmployerTelNo", "UserID"});
        const char* const kRelations[] = {"SPOUSE", "SIBLING", "PARENT", "FRIEND", "EMPLOYER"};
        for (int i = 1; i <= 8; ++i)
            t.insert({QStringLiteral("CM%1").arg(i, 4, 10, QLatin1Char('0')), n.word(3), n.word(2), n.word(2),
                      QStringLiteral("%1 %2 ST.").arg(n.between(1, 999)).arg(n.word(2)), QString(), n.phone(),
                      n.pick(kRelations), n.word(2) + QStringLiteral(" CORP."), QStringLiteral("%1 %2 AVE.").arg(n.between(1, 999)).arg(n.word(2)),
                      n.phone(), "DEMO"});
    }
    {
        DemoTable t(server, QStringLiteral("Patient_Data..tbPatientGuarantor"),
                    {"GuarantorID", "GuarantorName", "GuarantorAddress", "GuarantorEmployer", "GuarantorTelNum"});
        for (int i = 1; i <= 6; ++i)
            t.insert({QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), n.name(),
                      QStringLiteral("%1 %2 ROAD").arg(n.between(1, 999)).arg(n.word(2)), n.word(2) + QStringLiteral(" INC."),
                      n.phone()});
    }
    {
        DemoTable t(server, QStringLiteral("Billing..tbVelkApprovedBy"), {"ApprovedBy", "ApproveByName", "Status"});
        t.insert({"DEMO", "ADMIN D. DEMO", "Y"});
        t.insert({"APR01", n.name(), "Y"});
        t.insert({"APR02", n.name(), "N"});
    }
}

} // namespace server
