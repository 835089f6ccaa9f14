/*
 * Adds zoning rows and guarantor details to demo data that already stands, using random draws that
 * depend on the caller's seed. It loads the zones, writes a zoning row for one discharged
 * admission in seven, then fills blank guarantors on out-patient visits and on the billing record
 * of the same number. Both parts share one Dice, so the draws spent on zoning decide what the
 * visits receive. The reads are ordered, so the same rows and seed lead to the same result.
 */
#include "platform/server/demo/demo_corrections.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

quint32 correctionsSeed(quint32 seed)
{
    // The seed goes into the start value and the text is folded in byte by byte, so both decide
    // the stream. Unsigned arithmetic wraps at 32 bits, so the overflow in the multiplication is
    // well defined.
    quint32 h = 2166136261u ^ seed;
    for (const char* p = "corrections"; *p; ++p)
        h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
    return h;
}

const char* const kGuarantorFirst[] = {"MARIO", "LIZA", "RAMON", "TERESA", "JOEL", "CARMEN", "ARNEL", "MYRNA"};
const char* const kGuarantorLast[] = {"DELA CRUZ", "SANTOS", "REYES", "GARCIA", "MENDOZA", "TORRES", "VILLANUEVA", "RAMOS"};
const char* const kStreets[] = {"RIZAL ST.", "MABINI ST.", "BONIFACIO AVE.", "LUNA ST.", "QUEZON BLVD.", "OSMENA ST."};
const char* const kEmployers[] = {"SELF-EMPLOYED", "CITY HALL", "PUBLIC MARKET", "RURAL BANK", "TRANSPORT COOP", "GROCERY"};

} // namespace

void fillCorrectionsDemo(Server& server, quint32 seed)
{
    Dice dice(correctionsSeed(seed));
    const auto barangays = server.run(QStringLiteral("Select Zone From Billing..tbVelkBarangay Where isnull(Zone, '') <> '' Order By Barangay"), {});
    std::vector<QString> zones;
    for (const auto& r : barangays.front().rows())
        zones.push_back(r[0].text());

    // Without a zone there is nothing to pick from, so zoning is skipped and takes no draws; the
    // visits below are still handled.
    if (!zones.empty()) {
        // The D and C lines add up to the hospital bill and the P lines to the medical fee; isnull
        // turns an admission without lines into 0 instead of null.
        const auto admissions = server.run(QStringLiteral(
            "Select P.IDNum, P.DcrDate, "
            "(Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S Where S.IDNum = P.IDNum And S.DrCr In ('D', 'C')), "
            "(Select isnull(sum(S.SignedAmount), 0) From Billing..vwVelkSignedLines S Where S.IDNum = P.IDNum And S.DrCr = 'P') "
            "From Patient_Data..tbPatient P Where P.DcrDate Is Not Null Order By P.IDNum"), {});
        DemoTable zoning(server, QStringLiteral("Billing..tbVelkZoning"),
                         {"IDNum", "Zone", "DcrDate", "HospitalBill", "MedicalFee", "UserID", "ZonedDate"});
        int n = 0;
        for (const auto& a : admissions.front().rows()) {
            // The counter advances on skipped rows too, so rows 0, 7 and 14 pass: 15 admissions
            // give 3 zoned ones.
            if (n++ % 7 != 0)
                continue;
            const QDateTime discharged = a[1].toDate();
            zoning.insert({a[0].text(), dice.pick(zones), a[1], db::numberText(a[2].toDouble()), db::numberText(a[3].toDouble()),
                           QStringLiteral("DEMO"), db::Value(discharged.addDays(dice.between(1, 20)))});
        }
    }

    const auto visits = server.run(QStringLiteral("Select IDNum From Patient_Data..tbOutPatient "
                                                  "Where isnull(GuarantorName, '') = '' Order By IDNum"), {});
    for (const auto& v : visits.front().rows()) {
        // A visit that is passed over still uses up this one draw.
        if (!dice.percent(40))
            continue;
        // each draw a statement of its own, in the demo's order, whichever compiler built it
        const char* const last = dice.pick(kGuarantorLast);
        const QString name = QLatin1String(dice.pick(kGuarantorFirst)) + QLatin1Char(' ') + QLatin1String(last);
        const char* const streetName = dice.pick(kStreets);
        const QString street = QString::number(dice.between(1, 999)) + QLatin1Char(' ') + QLatin1String(streetName);
        const QString tel = QStringLiteral("09%1").arg(dice.between(100000000, 999999999));
        const QString employer = QLatin1String(dice.pick(kEmployers));
        const char* const employerStreet = dice.pick(kStreets);
        const QString employerAddress = QString::number(dice.between(1, 99)) + QLatin1Char(' ') + QLatin1String(employerStreet);
        // The order follows the placeholders, with the visit's number last for the Where; both
        // updates below share this list.
        const std::vector<db::Value> values{name, street, tel, employer, employerAddress, v[0].text()};
        server.run(QStringLiteral("Update Patient_Data..tbOutPatient set GuarantorName = ?, GuarantorAddress = ?, GuarantorTelNum = ?, "
                                  "GuarantorEmployer = ?, EmployerAddress = ? Where IDNum = ? And isnull(GuarantorName, '') = ''"),
                   values);
        // The billing record is tested for itself, so a guarantor already held there stays even
        // when the visit's was blank.
        server.run(QStringLiteral("Update Billing..tbVelkMaster set GuarantorName = ?, GuarantorAddress = ?, GuarantorTelNum = ?, "
                                  "GuarantorEmployer = ?, EmployerAddress = ? Where IDNum = ? And isnull(GuarantorName, '') = ''"),
                   values);
    }
}

} // namespace server
