#include "platform/server/demo/demo_statement_extras.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

quint32 statementExtrasSeed(quint32 seed)
{
    quint32 h = 2166136261u ^ seed;
    for (const char* p = "statement extras"; *p; ++p)
        h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
    return h;
}

struct Procedure {
    const char* name;
    int units; // relative value units, in tenths
};
const Procedure kProcedures[] = {
    {"APPENDECTOMY", 100},  {"CHOLECYSTECTOMY", 150}, {"HERNIORRHAPHY", 80},   {"CESAREAN SECTION", 120},
    {"TONSILLECTOMY", 60},  {"EXCISION OF MASS", 45}, {"DEBRIDEMENT", 25},     {"CLOSED REDUCTION", 40},
    {"THYROIDECTOMY", 140}, {"HYSTERECTOMY", 160},    {"CIRCUMCISION", 15},    {"NORMAL DELIVERY", 70},
};
// The conversion factors a hospital applies, in pesos per unit, by the doctor's role.
const int kFactors[] = {450, 500, 550, 600};

class StatementExtrasDemo {
public:
    StatementExtrasDemo(Server& s, quint32 seed) : m_server(s), m_dice(statementExtrasSeed(seed)) {}

    void run()
    {
        departments();
        ruvProcedures();
    }

private:
    db::Recordset query(const QString& sql)
    {
        std::vector<db::Recordset> r = m_server.execute(sql);
        return r.empty() ? db::Recordset() : r.front();
    }

    void departments()
    {
        DemoTable table(m_server, QStringLiteral("Billing..tbVelkDepartment"), {"Code", "Description", "DeptGroup"});
        const db::Recordset centres = query(QStringLiteral(
            "Select RevenueID, ItemName, isnull(LocationID, '') From Build_File..tbCoRevenueCode "
            "Where DrCr = 'D' And Sign = 1 And RevenueID In (Select RevenueID From Billing..tbVelkTransactions) "
            "And RevenueID Not In ('BF', 'PK', 'EP', 'AI', 'AF', 'RV', '99', 'CA', 'MT', 'DX', 'SP') Order By RevenueID"));
        for (const auto& r : centres.rows()) {
            const QString location = r[2].text();
            table.insert({r[0].text(), r[1].text(), location.isEmpty() ? QStringLiteral("ANCILLARY") : location});
        }
    }

    void ruvProcedures()
    {
        DemoTable table(m_server, QStringLiteral("Billing..tbVelkRUVProcedure"),
                        {"IDNum", "ProcedureDone", "DoctorID", "Units", "ConversionFactor", "ProcedureDate"});
        const db::Recordset doctors = query(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Order By DoctorID"));
        std::vector<QString> ids;
        for (const auto& r : doctors.rows())
            ids.push_back(r[0].text());
        if (ids.empty())
            return;
        const db::Recordset surgical = query(QStringLiteral(
            "Select IDNum, min(TransDate) From Billing..tbVelkTransactions Where RevenueID In ('OR', 'DR') "
            "And PatientType = 'I' Group By IDNum Order By IDNum"));
        for (const auto& r : surgical.rows()) {
            const int count = m_dice.between(1, 4);
            for (int i = 0; i < count; ++i) {
                const Procedure& p = m_dice.pick(kProcedures);
                const int factor = m_dice.pick(kFactors);
                table.insert({r[0].text(), QLatin1String(p.name), m_dice.pick(ids), double(p.units) / 10.0,
                              centavos(std::int64_t(factor) * 100), r[1]});
            }
        }
    }

    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillStatementExtrasDemo(Server& server, quint32 seed) { StatementExtrasDemo(server, seed).run(); }

} // namespace server
