/*
 * Dresses existing accounts with the states a receivables ledger has to show: PHIC benefits,
 * splits among companies, invoices, bad debts, adjustments, late charges, remarks and a
 * blocklisted patient. load() reads the accounts and companies once, then run() passes over the
 * accounts in order, rolling the dice for each feature. Methods that need amounts ask sides() for
 * the account's totals at that moment. Everything draws from one dice, so adding or moving a roll
 * changes all that follows it.
 */
#include "platform/server/demo/demo_ledger.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>

namespace server {
namespace {

// The stream's seed: the demo's seed mixed with the name of this part.
quint32 streamSeed(quint32 seed, const char* name) { return demoStreamSeed(seed, name); }

// A snapshot taken by load(); updates made by run() are not carried back into it. The discharge
// time is set only when the discharged flag is true.
struct Receivable {
    QString idnum, hospNum, account;
    bool company = false;
    bool discharged = false;
    int status = 0;
    QDateTime discharge;
};

class LedgerDemo {
public:
    // Mixing the part's name into the seed gives these draws a stream of their own.
    LedgerDemo(Server& s, quint32 seed, const QString& firstHospNum)
        : m_server(s), m_dice(streamSeed(seed, "ledger")), m_first(firstHospNum)
    {
    }

    void run()
    {
        if (m_first.isEmpty())
            return;
        load();
        if (m_accounts.empty())
            return;
        DemoTable lines(m_server, QStringLiteral("Billing..tbVelkTransactions"),
                        QStringList{"PatientType", "IDNum", "HospNum", "RefNum", "RevenueID", "ItemID", "Quantity",
                                    "Amount", "UserID", "RoomID", "DrCr", "ARCode", "Slot13", "AccountNum", "TransDate"});
        // Invoice numbers go on after any the demo gave out already.
        int invoice = int(exec(QStringLiteral("Select max(InvoiceNumber) From Billing..tbVelkInvoiceMaster")).front().rows().front()[0].text().toInt());
        // Kept to tell at the end whether any invoice was given out.
        const int firstInvoice = invoice;
        bool blocklisted = false;
        // The first account that can show a thing shows it, so that a small demo has each.
        bool split = false, phic = false, late = false, remarked = false, excluded = false, bad = false, adjusted = false;
        // In most conditions below the roll stands before the "not shown yet" flag, so it is drawn
        // even when the flag alone would decide. Swapping the two would shift every later draw.
        for (const Receivable& a : m_accounts) {
            // Compares addresses, which works because the loop goes by reference. The last account
            // takes the bad debt, adjustment or blocklist mark if no earlier one did.
            const bool last = &a == &m_accounts.back();
            // A leading P marks an outpatient number, and this decides which table receives the
            // flags and the remark.
            const bool admission = !a.idnum.startsWith(QLatin1Char('P'));
            const QString table = admission ? QStringLiteral("Patient_Data..tbPatient") : QStringLiteral("Patient_Data..tbOutPatient");
            // The PHIC benefit, on discharged admissions only.
            if (admission && a.discharged && (m_dice.percent(35) || !phic))
                phic = addPhic(a, lines) || phic;
            else if (m_dice.percent(10) || !excluded) {
                // Reached only by accounts that did not go to addPhic(), so this loop never gives
                // one account both the benefit and this flag.
                exec(QStringLiteral("Update %1 set isPHIC = 1 where IDNum = ?").arg(table), {a.idnum});
                excluded = true;
            }
            // Split among two or three companies.
            if (a.company && a.discharged && m_companies.size() > 3 && (m_dice.percent(20) || !split))
                split = addSplit(a, table) || split;
            // Invoiced (endorsed) to the primary company.
            if (a.company && a.discharged && m_dice.percent(30))
                endorse(a, admission, ++invoice);
            // Status 2 is marked without a roll. Otherwise the first account with a positive
            // status is taken, or the last one when none has been marked.
            if (a.status == 2 || (!bad && a.status > 0) || (!bad && last)) {
                exec(QStringLiteral("Update %1 set BadDebt = 1 where IDNum = ?").arg(table), {a.idnum});
                bad = true;
            }
            if (m_dice.percent(10) || (!adjusted && last)) {
                exec(QStringLiteral("Update %1 set isAdjust = 1 where IDNum = ?").arg(table), {a.idnum});
                adjusted = true;
            }
            // Late charges: some open now, some opened and closed again.
            if (a.discharged && (m_dice.percent(8) || !late)) {
                const QDateTime opened = a.discharge.addDays(m_dice.between(1, 20));
                log(a.idnum, opened, QStringLiteral("OPEN"));
                // The first account always stays open, because `late` is still false there even if
                // the roll succeeds. That guarantees one open case when any account is discharged.
                if (m_dice.percent(40) && late) {
                    log(a.idnum, opened.addDays(m_dice.between(1, 10)), QStringLiteral("CLOSE"));
                } else {
                    // Set only where no CLOSE entry follows, so the flag agrees with the log.
                    exec(QStringLiteral("Update Billing..tbVelkMaster set LateCharges = 1 where IDNum = ?"), {a.idnum});
                }
                late = true;
            }
            if (m_dice.percent(15) || !remarked) {
                remark(a.idnum, admission);
                remarked = true;
            }
            // One patient who owes is on the blocklist.
            if (!blocklisted && (a.status > 0 || last)) {
                // Keyed by patient rather than by account, so it holds for all of the patient's
                // admissions.
                exec(QStringLiteral("Update Patient_Data..tbMaster set PatientStatus = 'B' where HospNum = ?"), {a.hospNum});
                blocklisted = true;
            }
        }
        // The stored last number moves only if invoices were made, so later numbering continues
        // after them.
        if (invoice > firstInvoice)
            exec(QStringLiteral("Update Billing..tbVelkLastEndorsementNumber set LastInvoiceNum = ?"), {invoice});
    }

private:
    std::vector<db::Recordset> exec(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        return m_server.run(sql, binds);
    }

    void load()
    {
        // The class test sits in the join and not in the Where, so personal accounts and those of
        // class EMP are still loaded, only with a null company column. That null is what makes
        // `company` false below. The order by IDNum fixes which account meets which roll.
        const auto rs = exec(QStringLiteral(
            "Select V.IDNum, V.HospNum, V.AccountNum, V.DcrDate, V.AccountStatus, C.AccountNum "
            "From Billing..tbVelkMaster V Left Join Build_File..tbCoCompany C On C.AccountNum = V.AccountNum "
            "And isnull(C.Class, '') <> 'EMP' Where V.HospNum >= ? Order By V.IDNum"), {m_first});
        for (const auto& row : rs.front().rows()) {
            Receivable a;
            a.idnum = row[0].text();
            a.hospNum = row[1].text();
            a.account = row[2].text();
            // A null and an empty date both count as still admitted.
            a.discharged = !row[3].isNull() && !row[3].isEmpty();
            if (a.discharged)
                a.discharge = row[3].toDate();
            a.status = int(row[4].toLong());
            a.company = !row[5].isNull();
            m_accounts.push_back(a);
        }
        const auto companies = exec(QStringLiteral(
            "Select AccountNum From Build_File..tbCoCompany Where isnull(Class, '') <> 'EMP' Order By AccountNum"));
        for (const auto& row : companies.front().rows())
            m_companies.push_back(row[0].text());
    }

    // The hospital and doctors' sides of an account, in ten-thousandths.
    std::pair<std::int64_t, std::int64_t> sides(const QString& idnum)
    {
        const auto rs = exec(QStringLiteral("Select DrCr, SignedAmount From Billing..vwVelkSignedLines Where IDNum = ?"),
                             {idnum});
        // Lines with DrCr "P" are fees and all others belong to the hospital. The amounts are
        // signed, so credits lower the sums and either side may be zero or negative.
        std::int64_t hospital = 0, fees = 0;
        for (const auto& row : rs.front().rows())
            (row[0].text() == QLatin1String("P") ? fees : hospital) += row[1].toCurrency().tenThousandths();
        return {hospital, fees};
    }

    // Whole centavos of a share of an amount in ten-thousandths.
    static std::int64_t share(std::int64_t amount, int percent) { return amount * percent / 100 / 100 * 100; }

    // Adds up to two benefit lines, one for each side. The result speaks for the hospital line
    // alone: an account that got just the fee line returns false, and run() keeps looking for one
    // that shows the full case.
    bool addPhic(const Receivable& a, DemoTable& lines)
    {
        const auto [hospital, fees] = sides(a.idnum);
        const QDateTime when = a.discharge;
        // A share is cut down to whole centavos: 15 percent of 1,000.55 is 10005500 * 15 / 100 =
        // 1500825, which becomes 1500800, or 150.08.
        const std::int64_t hospitalBenefit = share(hospital, m_dice.between(10, 35));
        if (hospitalBenefit > 0) {
            static const char* const kCovered[] = {"RB", "PH", "LB", "CS"};
            lines.insert({QStringLiteral("I"), a.idnum, a.hospNum, QStringLiteral("PHIC"), QStringLiteral("MC"),
                          QLatin1String(m_dice.pick(kCovered)), 1.0, db::Value::fromScaledCurrency(hospitalBenefit),
                          QStringLiteral("DEMO"), QString(), QStringLiteral("C"), QStringLiteral("HM809"), QString(),
                          a.account, when});
        }
        // The earliest fee line supplies the doctor to whom the benefit is booked; without one no
        // fee benefit is written.
        const auto doctor = exec(QStringLiteral("Select top 1 ItemID From Billing..tbVelkTransactions "
                                                "Where IDNum = ? And RevenueID = 'MD' Order By LineID"),
                                 {a.idnum});
        const std::int64_t feeBenefit = share(fees, m_dice.between(10, 30));
        if (!doctor.front().eof() && feeBenefit > 0)
            lines.insert({QStringLiteral("I"), a.idnum, a.hospNum, QStringLiteral("PHIC"), QStringLiteral("MP"),
                          doctor.front().rows().front()[0].text(), 1.0, db::Value::fromScaledCurrency(feeBenefit),
                          QStringLiteral("DEMO"), QString(), QStringLiteral("P"), QStringLiteral("MM509"), QString(),
                          a.account, when});
        return hospitalBenefit > 0;
    }

    // Divides the bill between the account's own company and one or two others. Returns false,
    // before any roll, when the two sides together come to nothing or less.
    bool addSplit(const Receivable& a, const QString& table)
    {
        const auto [hospital, fees] = sides(a.idnum);
        if (hospital + fees <= 0)
            return false;
        const int others = m_dice.between(1, 2);
        std::vector<QString> accounts;
        // Redraws until the companies differ from each other and from the primary. run() calls
        // this only with more than three companies on file, which leaves enough to choose from for
        // the loop to end.
        while (int(accounts.size()) < others) {
            const QString c = m_dice.pick(m_companies);
            if (c != a.account && std::find(accounts.begin(), accounts.end(), c) == accounts.end())
                accounts.push_back(c);
        }
        std::vector<db::Value> values{a.idnum, a.account};
        // The primary company keeps what the others do not take, so the parts add up to the bill
        // exactly, rounding included. Two others at 30 percent each still leave it about 40
        // percent.
        std::int64_t restHospital = hospital, restFees = fees;
        std::vector<db::Value> slotRows;
        for (const QString& c : accounts) {
            const int percent = m_dice.between(10, 30);
            // A side in credit gives the others zero rather than a negative share, and the credit
            // stays with the primary.
            const std::int64_t h = std::max<std::int64_t>(0, share(hospital, percent));
            const std::int64_t f = std::max<std::int64_t>(0, share(fees, percent));
            restHospital -= h;
            restFees -= f;
            slotRows.insert(slotRows.end(), {c, db::Value::fromScaledCurrency(h + f), db::Value::fromScaledCurrency(h),
                                       db::Value::fromScaledCurrency(f)});
        }
        // The values must follow the column list built below: account and primary company, the
        // three primary amounts, four values for each other company, then user and date.
        values.insert(values.end(), {db::Value::fromScaledCurrency(restHospital + restFees),
                                     db::Value::fromScaledCurrency(restHospital), db::Value::fromScaledCurrency(restFees)});
        values.insert(values.end(), slotRows.begin(), slotRows.end());
        QString columns = QStringLiteral("IDNum, PrimaryAccount, PrimaryAccountAmount, HospBillPrimary, ProfFeePrimary");
        QString marks = QStringLiteral("?, ?, ?, ?, ?");
        // Adds four columns and four marks per company, numbered from 1. Two companies make 5 + 8
        // + 2 = 15 marks, matching the 15 values.
        for (int i = 1; i <= int(accounts.size()); ++i) {
            columns += QStringLiteral(", Account%1, Amount%1, HospBill%1, ProfFee%1").arg(i);
            marks += QStringLiteral(", ?, ?, ?, ?");
        }
        values.push_back(QStringLiteral("DEMO"));
        values.push_back(a.discharge.addDays(2));
        exec(QStringLiteral("Insert into Billing..tbVelkMultipleCompanyMaster (%1, UserID, PostedDate) values (%2, ?, ?)")
                 .arg(columns, marks),
             values);
        exec(QStringLiteral("Update %1 set isMultiple = 1 where IDNum = ?").arg(table), {a.idnum});
        return true;
    }

    void endorse(const Receivable& a, bool admission, int number)
    {
        // The number is padded to eight digits, so 42 is stored as 00000042, and the same text
        // joins the header to its detail row.
        const QString n = QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
        const QString type = admission ? QStringLiteral("I") : QStringLiteral("O");
        const auto [hospital, fees] = sides(a.idnum);
        exec(QStringLiteral("Insert into Billing..tbVelkInvoiceMaster (InvoiceNumber, PatientType, AccountNum, InvoiceDate, UserID) "
                            "values (?, ?, ?, ?, 'DEMO')"),
             {n, type, a.account, a.discharge.addDays(m_dice.between(3, 15))});
        exec(QStringLiteral("Insert into Billing..tbVelkInvoiceDetail (InvoiceNum, PatientType, IDNum, AccountNum, "
                            "HospitalBill, ProfessionalFee) values (?, ?, ?, ?, ?, ?)"),
             {n, type, a.idnum, a.account, db::Value::fromScaledCurrency(hospital), db::Value::fromScaledCurrency(fees)});
    }

    void log(const QString& idnum, const QDateTime& when, const QString& action)
    {
        exec(QStringLiteral("Insert into Billing..tbVelkLateChargesLog (IDNum, UserID, Action, LogDate) values (?, 'CLERK', ?, ?)"),
             {idnum, action, when});
    }

    void remark(const QString& idnum, bool admission)
    {
        static const char* const kRemarks[] = {
            "PROMISED TO PAY ON THE 15TH", "FOR FOLLOW-UP WITH THE COMPANY", "GUARANTOR'S LETTER ON FILE",
            "PARTIAL PAYMENT EXPECTED NEXT MONTH", "ENDORSED TO COLLECTION AGENT", "PATIENT ABROAD, CONTACT SPOUSE"};
        const QString text = QLatin1String(m_dice.pick(kRemarks));
        // An admission's remark is overwritten in tbPatient2, while an outpatient's is filled only
        // when still null, so existing text there survives.
        if (admission)
            exec(QStringLiteral("Update Patient_Data..tbPatient2 set Remarks = ? where IDNum = ?"), {text, idnum});
        else
            exec(QStringLiteral("Update Patient_Data..tbOutPatient set Remarks = ? where IDNum = ? and Remarks is null"),
                 {text, idnum});
    }

    Server& m_server;
    Dice m_dice;
    std::vector<Receivable> m_accounts;
    std::vector<QString> m_companies;
    // Lower bound of the patient numbers that load() takes in; when it is empty, run() does
    // nothing.
    QString m_first;
};

} // namespace

void fillLedgerDemo(Server& server, quint32 seed, const QString& firstHospNum)
{
    LedgerDemo(server, seed, firstHospNum).run();
}

} // namespace server
