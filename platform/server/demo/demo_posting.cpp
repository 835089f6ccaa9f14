#include "platform/server/demo/demo_posting.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

quint32 postingSeed(quint32 seed)
{
    quint32 h = 2166136261u ^ seed;
    for (const char* p = "posting"; *p; ++p)
        h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
    return h;
}

} // namespace

void fillPostingDemo(Server& server, quint32 seed)
{
    Dice dice(postingSeed(seed));
    server.run(QStringLiteral("Update Build_File..tbCoRevenueCode Set isSpecialProcedure = 1 "
                              "Where RevenueID in ('OR', 'DR', 'CS')"), {});
    // The demo's today: its latest posting.
    const QDateTime now = server.run(QStringLiteral("Select max(TransDate) From Billing..tbVelkTransactions"), {}).front().field(0).toDate();

    // Specifications on every third special-procedure line of the first accounts; the lines
    // between keep none.
    static const char* const kTexts[] = {"APPENDECTOMY, OPEN", "NORMAL SPONTANEOUS DELIVERY", "SUTURE SET AND GAUZE",
                                         "CESAREAN SECTION, LOW TRANSVERSE", "FOLEY CATHETER FR 16", "EXCISION OF MASS, LEFT BREAST"};
    const db::Recordset lines = server.run(QStringLiteral(
        "Select Top 60 T.LineID, T.IDNum, T.RefNum, T.RevenueID, T.Amount, T.UserID, T.TransDate "
        "From Billing..tbVelkTransactions T Join Build_File..tbCoRevenueCode R On R.RevenueID = T.RevenueID "
        "Where R.isSpecialProcedure = 1 Order By T.LineID"), {}).front();
    {
        DemoTable specs(server, QStringLiteral("Billing..tbVelkSpecialProcedureSpec"),
                        {"LineID", "IDNum", "RefNum", "RevenueID", "Amount", "Specification", "UserID", "TransDate"});
        int n = 0;
        for (const auto& l : lines.rows()) {
            if (n++ % 3 != 0)
                continue;
            specs.insert({l[0], l[1], l[2], l[3], l[4], QLatin1String(dice.pick(kTexts)), l[5], l[6]});
        }
    }

    // Loyalty points earned by the first active doctors, and one redemption; the first holds
    // more than one redemption's limit.
    const db::Recordset doctors = server.run(QStringLiteral(
        "Select Top 8 DoctorID From Build_File..tbCoDoctor Where isnull(Status, 'A') = 'A' Order By DoctorID"), {}).front();
    DemoTable points(server, QStringLiteral("Billing..DoctorsLoyaltyTrans"),
                     {"DoctorID", "IDNum", "PatientType", "RefNum", "Remarks", "HospitalPoints", "Amount", "TransDate"});
    int i = 0;
    for (const auto& d : doctors.rows()) {
        const QString doctor = d[0].text();
        const std::int64_t earned = i == 0 ? 70000 : std::int64_t(dice.between(5, 400)) * 25;
        points.insert({doctor, QString(), QString(), QString(), QStringLiteral("EARNED"), centavos(earned * 100),
                       db::Value::fromScaledCurrency(0), now.addDays(-dice.between(30, 300))});
        if (i == 1)
            points.insert({doctor, QString(), QString(), QString(), QStringLiteral("REDEEMED"), centavos(-earned * 10),
                           db::Value::fromScaledCurrency(0), now.addDays(-dice.between(1, 29))});
        ++i;
    }
}

} // namespace server
