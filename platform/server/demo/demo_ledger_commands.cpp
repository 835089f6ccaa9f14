/*
 * Adds diagnoses, payer histories and one consolidated visit to a demo database that already holds
 * its accounts. One object runs two steps in a fixed order: the first reads the existing
 * receivable accounts and hangs rows on them, the second makes a new out-patient visit and a new
 * admission with their accounts and lines. Because the second step comes last, its two accounts
 * get no diagnosis or history from the first. The same seed over the same earlier rows gives the
 * same draws.
 */
#include "platform/server/demo/demo_ledger_commands.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

// Goes index for index with kFinal: an account draws one number and reads both tables with it, so
// the two must keep the same order and the same count, ten each. Entry 3, URINARY TRACT INFECTION,
// ends as ACUTE PYELONEPHRITIS.
const char* const kAdmitting[] = {"COMMUNITY ACQUIRED PNEUMONIA", "ACUTE GASTROENTERITIS", "DENGUE FEVER", "URINARY TRACT INFECTION",
                                  "HYPERTENSIVE URGENCY", "CHEST PAIN, T/C ACUTE CORONARY SYNDROME", "FRACTURE, RIGHT RADIUS",
                                  "ACUTE APPENDICITIS", "G2P1 PREGNANCY UTERINE, 38 WEEKS, IN LABOR", "BRONCHIAL ASTHMA IN ACUTE EXACERBATION"};
const char* const kFinal[] = {"PNEUMONIA, MODERATE RISK, RESOLVED", "ACUTE GASTROENTERITIS WITH MILD DEHYDRATION",
                              "DENGUE FEVER WITHOUT WARNING SIGNS", "ACUTE PYELONEPHRITIS", "ESSENTIAL HYPERTENSION, STAGE 2",
                              "UNSTABLE ANGINA", "CLOSED FRACTURE, DISTAL RADIUS, S/P CLOSED REDUCTION",
                              "ACUTE APPENDICITIS S/P APPENDECTOMY", "G2P2 DELIVERED, NORMAL SPONTANEOUS DELIVERY",
                              "BRONCHIAL ASTHMA, RESOLVED"};

class LedgerCommandsDemo {
public:
    LedgerCommandsDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed ^ streamOf("ledger commands")) {}

    void run()
    {
        diagnosesAndHistories();
        consolidatedPatient();
    }

private:
    // The part's stream: the demo's seed mixed with its name (FNV-1a).
    static quint32 streamOf(const char* name)
    {
        quint32 h = 2166136261u;
        // The product wraps modulo 2^32, as unsigned arithmetic allows; the cast keeps a char
        // above 127 from being sign-extended into the upper bits.
        for (const char* p = name; *p; ++p)
            h = (h ^ quint32(static_cast<unsigned char>(*p))) * 16777619u;
        return h;
    }

    db::Recordset query(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        const auto r = m_server.run(sql, binds);
        return r.empty() ? db::Recordset() : r.front();
    }

    // Every receivable account gets its admitting diagnosis, and a discharged admission its
    // final one; one in six accounts of a company was first registered as the patient's own
    // and moved to the company later, and one in twenty of those moved twice.
    void diagnosesAndHistories()
    {
        // The left join keeps accounts whose AccountNum matches no company; their Company column,
        // r[5], is then null and marks an account that no company pays. The order by IDNum fixes
        // which account gets which draw.
        const db::Recordset accounts = query(QStringLiteral(
            "Select V.IDNum, V.HospNum, V.AdmDate, V.DcrDate, V.AccountNum, C.AccountNum as Company "
            "From Billing..tbVelkMaster V Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "Order By V.IDNum"));
        const db::Recordset companies =
            query(QStringLiteral("Select AccountNum From Build_File..tbCoCompany Where Status = 'A' Order By AccountNum"));
        DemoTable diagnoses(m_server, QStringLiteral("Patient_Data..tbPatientDiagnosis"),
                            {"IDNum", "DiagnosisType", "Diagnosis", "UserID", "PostedDate"});
        DemoTable history(m_server, QStringLiteral("Billing..tbVelkAccountNumHistory"),
                          {"IDNum", "OldAccountNum", "NewAccountNum", "UserID", "ChangeDate"});
        const QString clerk = QString::fromLatin1(kClerkUser);
        for (const auto& r : accounts.rows()) {
            const QString idnum = r[0].text();
            const QDateTime admitted = r[2].isNull() ? m_server.now() : r[2].toDate();
            const int kind = m_dice.between(0, int(std::size(kAdmitting)) - 1);
            diagnoses.insert({idnum, QStringLiteral("ADMITTING"), QLatin1String(kAdmitting[kind]), clerk, admitted});
            // Numbers starting with P are out-patient visits, which get no final diagnosis; an
            // admission gets one only once it has a discharge date.
            const bool admission = !idnum.startsWith(QLatin1Char('P'));
            if (admission && !r[3].isNull())
                diagnoses.insert({idnum, QStringLiteral("FINAL"), QLatin1String(kFinal[kind]), clerk, r[3].toDate()});
            // The company test comes first, so an account without a company takes no draw here. 17
            // in 100 is about the one in six named above.
            if (r[5].isNull() || !m_dice.percent(17))
                continue;
            const QString account = r[4].text();
            QString old = r[1].text();
            QDateTime when = admitted.addSecs(qint64(m_dice.between(1, 48)) * 3600);
            // The rows must form a chain that ends at the account's present AccountNum. With hour
            // draws of 10 and then 5, H to B is dated ten hours after admission and B to A
            // fifteen. The stopover needs more than one active company, and when the pick is the
            // final company itself it is dropped, leaving the single row H to A.
            if (m_dice.percent(5) && companies.rows().size() > 1) {
                const QString between = m_dice.pick(companies.rows())[0].text();
                if (between != account) {
                    history.insert({idnum, old, between, clerk, when});
                    old = between;
                    when = when.addSecs(qint64(m_dice.between(1, 24)) * 3600);
                }
            }
            history.insert({idnum, old, account, clerk, when});
        }
    }

    // Makes the number after the highest one in use, never below floor + 1, padded with zeros to
    // the width. P500012 loses its prefix, gives 500012 and becomes P500013; an empty table gives
    // null, counts as 0 and yields P500001 from the floor of 500000. Text that is no number also
    // counts as 0, as toInt does.
    QString next(const QString& sql, const QString& prefix, int width, int floor)
    {
        const db::Recordset r = query(sql);
        int n = r.eof() || r.rows().front()[0].isNull() ? 0 : r.rows().front()[0].text().mid(prefix.size()).toInt();
        return prefix + QStringLiteral("%1").arg(std::max(n, floor) + 1, width, 10, QLatin1Char('0'));
    }

    QString first(const QString& sql)
    {
        const db::Recordset r = query(sql);
        return r.eof() ? QString() : r.rows().front()[0].text();
    }

    // The demo's last patient is seen once more as an out-patient and admitted ten days later;
    // the visit's lines are carried into the admission as the consolidation carries them.
    // New encounters of a patient already there: the patients and their numbers stay as they are.
    void consolidatedPatient()
    {
        const QString account = first(QStringLiteral("Select min(AccountNum) From Build_File..tbCoCompany Where Class = 'HMO' And Status = 'A'"));
        const QString doctor = first(QStringLiteral("Select min(DoctorID) From Build_File..tbCoDoctor"));
        const QString room = first(QStringLiteral("Select min(RoomID) From Build_File..tbCoRoom"));
        const QString hospNum = first(QStringLiteral("Select max(HospNum) From Patient_Data..tbMaster"));
        // Tested before this step's first draw and first insert, so a demo lacking one of these
        // gets no part of the visit and admission rather than half of them.
        if (account.isEmpty() || doctor.isEmpty() || hospNum.isEmpty())
            return;
        const QString idnum = next(QStringLiteral("Select max(IDNum) From Patient_Data..tbPatient"), QString(), 6, 300000);
        const QString visit = next(QStringLiteral("Select max(IDNum) From Patient_Data..tbOutPatient"), QStringLiteral("P"), 6, 500000);
        const QDateTime now = m_server.now();
        // All three dates lie in the past: with 40 days drawn, the visit is 40 days ago at 9:30,
        // the admission 30 days ago at 10:30 and the discharge, at the longest stay of five days,
        // 25 days ago at 15:30.
        const QDateTime seen = QDateTime(now.date().addDays(-m_dice.between(40, 60)), QTime(9, 30));
        const QDateTime admitted = seen.addDays(10).addSecs(3600);
        const QDateTime discharged = admitted.addDays(m_dice.between(2, 5)).addSecs(5 * 3600);
        const QString clerk = QString::fromLatin1(kClerkUser);

        DemoTable(m_server, QStringLiteral("Patient_Data..tbOutPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "Doctor1", "isMultiple",
                   "AdmittingClerk", "BillingClerk", "DischargeClerk"})
            .insert({visit, hospNum, seen, seen.addSecs(3 * 3600), seen.addSecs(3 * 3600), account, doctor, false, clerk, clerk,
                     clerk});
        // OPDIdnum ties the admission to the visit it absorbs; the lines below repeat the link in
        // CarriedIDNum.
        DemoTable(m_server, QStringLiteral("Patient_Data..tbPatient"),
                  {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "AccountNum", "RoomID", "AttendingDoctor1",
                   "AdmittingClerk", "BillingClerk", "DischargeClerk", "isMultiple", "OPDIdnum"})
            .insert({idnum, hospNum, admitted, discharged, discharged, account, room, doctor, clerk, clerk, clerk, false, visit});
        DemoTable accounts(m_server, QStringLiteral("Billing..tbVelkMaster"),
                           {"IDNum", "HospNum", "AdmDate", "DcrDate", "BillingDate", "DueDate", "AccountNum", "UserID",
                            "PostedDate", "AccountStatus", "LastUpdateAR", "UpdatedBy"});
        accounts.insert({visit, hospNum, seen, seen.addSecs(3 * 3600), seen.addSecs(3 * 3600), seen.addDays(30), account, clerk,
                         seen.addSecs(4 * 3600), std::int16_t(0), seen.addSecs(4 * 3600), clerk});
        accounts.insert({idnum, hospNum, admitted, discharged, discharged, discharged.addDays(30), account, clerk,
                         discharged.addSecs(3600), std::int16_t(0), discharged.addSecs(3600), clerk});

        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                        {"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity", "Amount", "UserID",
                         "RoomID", "DrCr", "ARCode", "AccountNum", "TransDate", "CarriedIDNum"});
        // One charge, its amount in centavos for the whole quantity. Side P is a doctor's fee,
        // whose ItemID holds the doctor; side D is any other charge.
        struct Line {
            const char* code;
            const char* side;
            const char* arCode;
            int quantity;
            std::int64_t centavo;
        };
        auto item = [&](const char* code) {
            return first(QStringLiteral("Select min(ItemID) From Build_File..tbCoRevenueItem Where RevenueID = '%1'")
                             .arg(QLatin1String(code)));
        };
        // The visit's own lines, then their inverse on the visit and their copy on the admission.
        const Line visitLines[] = {{"ER", "D", "HR110", 1, 150000 + m_dice.between(0, 50) * 100},
                                   {"LB", "D", "HR102", 1, 85000 + m_dice.between(0, 50) * 100},
                                   {"XR", "D", "HR103", 1, 120000 + m_dice.between(0, 50) * 100},
                                   {"PH", "D", "HR106", 3, 42000 + m_dice.between(0, 50) * 100},
                                   {"MD", "P", "MM501", 1, 300000}};
        // Each charge makes three rows. An ER line of 152000 centavos stands on the visit with no
        // CarriedIDNum, is reversed there by quantity -1 and amount -152000 naming the admission,
        // and is booked on the admission as 152000 naming the visit. The visit thus nets to zero
        // and the admission holds the amount once. The last two rows share one date, 30 minutes
        // after admission, and their amounts must stay equal and opposite.
        for (const Line& l : visitLines) {
            const bool fee = QLatin1String(l.side) == QLatin1String("P");
            const QString what = fee ? doctor : item(l.code);
            lines.insert({QStringLiteral("O"), visit, hospNum, QString(), QLatin1String(l.code), what, double(l.quantity),
                          centavos(l.centavo), clerk, QStringLiteral("OPD"), QLatin1String(l.side), QLatin1String(l.arCode),
                          account, seen.addSecs(2 * 3600), db::Value::null()});
            lines.insert({QStringLiteral("O"), visit, hospNum, QString(), QLatin1String(l.code), what, -double(l.quantity),
                          centavos(-l.centavo), clerk, QStringLiteral("OPD"), QLatin1String(l.side), QLatin1String(l.arCode),
                          account, admitted.addSecs(1800), idnum});
            lines.insert({QStringLiteral("I"), idnum, hospNum, QString(), QLatin1String(l.code), what, double(l.quantity),
                          centavos(l.centavo), clerk, QStringLiteral("OPD"), QLatin1String(l.side), QLatin1String(l.arCode),
                          account, admitted.addSecs(1800), visit});
        }
        // Counted by date and at least one, so the room is never billed for zero days. A stay of
        // three gives quantity 3 and 250000 * 3 = 750000 centavos, or 7,500 pesos.
        const qint64 stay = std::max<qint64>(1, admitted.daysTo(discharged));
        const Line stayLines[] = {{"RB", "D", "HR101", int(stay), 250000 * stay},
                                  {"LB", "D", "HR102", 1, 65000 + m_dice.between(0, 50) * 100},
                                  {"PH", "D", "HR106", 6, 98000 + m_dice.between(0, 50) * 100},
                                  {"MD", "P", "MM501", 1, 1200000}};
        for (const Line& l : stayLines) {
            const bool fee = QLatin1String(l.side) == QLatin1String("P");
            const QString what = fee ? doctor : (QLatin1String(l.code) == QLatin1String("RB") ? QString() : item(l.code));
            lines.insert({QStringLiteral("I"), idnum, hospNum, QString(), QLatin1String(l.code), what, double(l.quantity),
                          centavos(l.centavo), clerk, room, QLatin1String(l.side), QLatin1String(l.arCode), account,
                          discharged.addSecs(-3600), db::Value::null()});
        }
    }

    Server& m_server;
    // One stream for both steps: a draw added, dropped or moved shifts the values drawn after it.
    Dice m_dice;
};

} // namespace

void fillLedgerCommandsDemo(Server& server, quint32 seed) { LedgerCommandsDemo(server, seed).run(); }

} // namespace server
