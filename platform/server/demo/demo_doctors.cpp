#include "platform/server/demo/demo_doctors.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <map>
#include <set>

namespace server {
namespace {

using Rows = std::vector<std::vector<db::Value>>;

class DoctorsDemo {
public:
    DoctorsDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        doctorsWithoutBankAccount();
        tenders();
        arDisbursements();
        postedMonths();
    }

private:
    Rows rows(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        const std::vector<db::Recordset> r = m_server.run(sql, binds);
        return r.empty() ? Rows{} : r.front().rows();
    }

    void doctorsWithoutBankAccount()
    {
        for (const auto& d : rows(QStringLiteral("Select DoctorID From Build_File..tbCoDoctor Order By DoctorID")))
            if (m_dice.percent(25))
                m_server.run(QStringLiteral("Update Build_File..tbCoDoctor Set BankAccount = '' Where DoctorID = ?"), {d[0]});
    }

    // The receipts of in-patients' fees. Each month keeps its first receipt of each patient type
    // in cash; of the others the first two are a card and a check, so that every month with
    // enough receipts has both lists to show, and the rest are drawn: about one in five by card,
    // one in eight by check.
    void tenders()
    {
        static const char* const kBanks[] = {"BPI", "BDO", "METROBANK", "SECURITY BANK", "LANDBANK"};
        static const int kCardCharges[] = {250, 300, 350}; // hundredths of a per cent
        DemoTable t(m_server, QStringLiteral("Billing..tbVelkReceiptTender"),
                    {"RefNum", "Tender", "TenderDate", "Bank", "TenderNumber", "ClearingDays", "BankCharge"});
        const Rows receipts = rows(QStringLiteral(
            "Select RefNum, min(TransDate), min(PatientType) From Billing..vwVelkDoctorFeeLines "
            "Where Encounter = 'I' And isnull(RefNum, '') <> '' Group By RefNum Order By min(TransDate), RefNum"));
        std::set<QString> cashKept;   // month and patient type
        std::map<QString, int> other; // receipts of the month beyond those kept in cash
        for (const auto& r : receipts) {
            const QString month = r[1].toDate().toString(QStringLiteral("yyyyMM"));
            if (cashKept.insert(month + r[2].text()).second)
                continue;
            const int nth = other[month]++;
            // The months take turns at which of the two comes first, so that a small hospital
            // with one such receipt a month still has both.
            const bool cardFirst = (other.size() % 2) == 1;
            const int draw = m_dice.between(0, 99);
            if (nth > 1 && draw >= 32)
                continue;
            const bool card = nth == 0 ? cardFirst : nth == 1 ? !cardFirst : draw < 20;
            QString number;
            for (int i = 0; i < (card ? 16 : 8); ++i)
                number += QChar(QLatin1Char('0').unicode() + m_dice.between(0, 9));
            const QDate day = r[1].toDate().date();
            t.insert({r[0], QLatin1String(card ? "CD" : "CH"), QDateTime(card ? day : day.addDays(-m_dice.between(0, 3)), QTime()),
                      QLatin1String(m_dice.pick(kBanks)), card ? number.right(4) : number, card ? 3 : m_dice.between(1, 5),
                      card ? db::Value::fromScaledCurrency(std::int64_t(m_dice.pick(kCardCharges)) * 100) : centavos(0)});
        }
    }

    // Some cash fees of company accounts belong to an AR disbursement, posted on the fee's day
    // (its ARTransDate, as the entry window's AR posting date keeps it); each month keeps its first
    // such fee as an ordinary in-patient one.
    void arDisbursements()
    {
        const Rows lines = rows(QStringLiteral(
            "Select LineID, TransDate From Billing..vwVelkDoctorFeeLines Where PatientType = 'I' And Tender = 'CA' "
            "Order By TransDate, LineID"));
        std::set<QString> kept;
        for (const auto& l : lines) {
            if (kept.insert(l[1].toDate().toString(QStringLiteral("yyyyMM"))).second)
                continue;
            if (m_dice.percent(15))
                m_server.run(QStringLiteral("Update Billing..tbVelkTransactions Set DisbursementType = 'AR', ARTransDate = ? "
                                            "Where LineID = ?"),
                             {db::Value(QDateTime(l[1].toDate().date(), QTime())), l[0]});
        }
    }

    // The fees of each month older than three months are posted, kind by kind, both copies, as
    // the disbursement desk would have left them; about two postings in three have the bank's
    // remittance date.
    void postedMonths()
    {
        const QDate now = m_server.now().date();
        const QDate cutoff = QDate(now.year(), now.month(), 1).addMonths(-3);
        const Rows lines = rows(QStringLiteral(
            "Select LineID, TransDate, PatientType, Tender From Billing..vwVelkDoctorFeeLines "
            "Where TransDate < ? Order By TransDate, LineID"),
            {db::Value(QDateTime(cutoff, QTime()))});
        struct Posting {
            QDate start, end;
            QString kind, type;
            std::vector<db::Value> lines;
        };
        std::map<QString, Posting> postings; // by document number
        for (const auto& l : lines) {
            const QDate day = l[1].toDate().date();
            const QDate start(day.year(), day.month(), 1);
            const QDate end = start.addMonths(1).addDays(-1);
            const QString tender = l[3].text(), type = l[2].text();
            // The kind codes of the postings: cash by patient type; card and check of in-patients.
            QString kind, letter = type;
            if (tender == QLatin1String("CD") || tender == QLatin1String("CH")) {
                kind = tender;
                letter = QStringLiteral("I");
            } else
                kind = type == QLatin1String("C") ? QStringLiteral("CA") : type == QLatin1String("A") ? QStringLiteral("AR")
                                                                                                    : QStringLiteral("CC");
            const QString doc = letter + end.toString(QStringLiteral("yyMMdd")) + kind;
            Posting& p = postings[doc];
            p.start = start;
            p.end = end;
            p.kind = kind;
            p.type = letter;
            p.lines.push_back(l[0]);
        }
        fileMarks(postings);
        // A posting files with each mark the copy, account, withholding rate and bank's charge the
        // line was paid by, as they stand when it posts: a doctor's bank account or rate changed
        // later never moves what a posted month pays.
        m_server.run(QStringLiteral(
            "Update Billing..tbVelkFeeDisbursement Set "
            "PaidCopy = (Select V.Copy From Billing..vwVelkDoctorFeeLines V Where V.LineID = Billing..tbVelkFeeDisbursement.LineID), "
            "PaidAccount = (Select V.BankAccount From Billing..vwVelkDoctorFeeLines V Where V.LineID = Billing..tbVelkFeeDisbursement.LineID), "
            "PaidRate = (Select V.WithholdingRate From Billing..vwVelkDoctorFeeLines V Where V.LineID = Billing..tbVelkFeeDisbursement.LineID), "
            "PaidCharge = (Select V.BankCharge From Billing..vwVelkDoctorFeeLines V Where V.LineID = Billing..tbVelkFeeDisbursement.LineID) "
            "Where PaidCopy Is Null"), {});
    }

    template <typename Postings> void fileMarks(const Postings& postings)
    {
        // Each mark keeps the kind and type it was posted under, as a posting files it.
        DemoTable marks(m_server, QStringLiteral("Billing..tbVelkFeeDisbursement"),
                        {"LineID", "CopyNum", "PostingDate", "DocNumber", "UserID", "PaidKind", "PaidType"});
        DemoTable periods(m_server, QStringLiteral("Billing..tbVelkPostedDisbursement"),
                          {"StartDate", "EndDate", "UserID", "Kind", "PatientType", "CopyNum", "DocNumber", "DatePosted"});
        DemoTable headers(m_server, QStringLiteral("Billing..tbbillPostedDisbHeader"),
                          {"DocNumber", "StartDate", "EndDate", "Kind", "PatientType", "UserID", "DatePosted", "RemittanceDate"});
        const db::Value user(QStringLiteral("DEMO"));
        for (const auto& [doc, p] : postings) {
            // each draw a statement of its own, in the demo's order, whichever compiler built it
            const int minute = m_dice.between(0, 59);
            const int hour = m_dice.between(8, 16);
            const QDateTime posted(p.end.addDays(m_dice.between(3, 8)), QTime(hour, minute));
            for (const db::Value& line : p.lines)
                for (int copy : {1, 2})
                    marks.insert({line, copy, posted, doc, user, db::Value(p.kind), db::Value(p.type)});
            const QDateTime start(p.start, QTime()), end(p.end, QTime());
            periods.insert({start, end, user, p.kind, p.type, 3, doc, posted});
            const db::Value remitted = m_dice.percent(65) ? db::Value(QDateTime(posted.date().addDays(m_dice.between(2, 10)), QTime()))
                                                          : db::Value::null();
            headers.insert({doc, start, end, p.kind, p.type, user, posted, remitted});
        }
    }

    Server& m_server;
    Dice m_dice;
};

} // namespace

void fillDoctorsDemo(Server& server, quint32 seed) { DoctorsDemo(server, seed).run(); }

} // namespace server
