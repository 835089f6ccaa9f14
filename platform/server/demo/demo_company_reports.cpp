/*
 * Gives the company reports something to show: transmitted accounts with part payments, three
 * months of saved figures, and a PRAV client with visits and charges. run() takes these in order
 * with one Dice and one reading of the clock, so the draws of a step depend on those before it.
 * For each account sent, transmittedAccounts() has transmit() create the invoice, then dates it,
 * and may call partPay() for a receipt. The PRAV company is inserted last, after uploadFigures()
 * has chosen its dozen companies, so it cannot take a place among them.
 */
#include "platform/server/demo/demo_company_reports.h"
#include "platform/db/recordset.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"

namespace server {
namespace {

class CompanyReportsDemo {
public:
    CompanyReportsDemo(Server& s, quint32 seed) : m_server(s), m_dice(demoStreamSeed(seed, "company reports")), m_now(s.now()) {}

    void run()
    {
        transmittedAccounts();
        uploadFigures();
        pravClient();
    }

private:
    // exec() sends finished statement text, while run() takes values for the question marks.
    std::vector<db::Recordset> exec(const QString& sql) { return m_server.execute(sql); }
    std::vector<db::Recordset> run(const QString& sql, const std::vector<db::Value>& binds) { return m_server.run(sql, binds); }

    // Each active HMO and company sends up to four discharged accounts, one transmittal each,
    // dated a week after the discharge or, for a recent discharge, spread back over eighteen
    // months; half of them get a company payment of part of the bill (and of a doctor's fee).
    void transmittedAccounts()
    {
        const auto companies = exec(QStringLiteral("Select AccountNum From Build_File..tbCoCompany "
                                                   "Where Class In ('HMO', 'CORP') and Status = 'A' Order By AccountNum"));
        // Receipt numbers continue from the highest one on file, or from 790000 when that is
        // higher; the counter is raised before use.
        int receipt = std::max(790000, m_server.execute(QStringLiteral("Select max(RefNum) From Billing..tbCashORMaster"))
                                           .front().field(0).text().toInt());
        // Counts the accounts sent over all companies. It stops the fill at 60 and also selects
        // the age bucket, so the buckets rotate across companies.
        int sent = 0;
        for (const auto& c : companies.front().rows()) {
            if (sent == 60)
                break;
            const QString account = c[0].text();
            const auto offered = exec(QStringLiteral("Billing..sp_VELK_LoadPatientsPerAccountNum_New '%1', 'A', '', '', '', '1'").arg(account));
            int taken = 0;
            for (const auto& r : offered.front().rows()) {
                if (taken == 4 || sent == 60)
                    break;
                // Accounts with nothing owing are passed over before a date is drawn and do not
                // count towards the company's four.
                if (!r[3].toCurrency().isPositive())
                    continue;
                const QString idnum = r[1].text();
                // Every bucket in turn: under 30, 60, 90 and 120 days, then up to eighteen months.
                // Nothing is transmitted before the patient left: a patient who left after the
                // date the bucket wants is passed over for the next one.
                static const int kFrom[] = {1, 30, 60, 90, 120}, kTo[] = {29, 59, 89, 119, 540};
                // With 7 sent so far, 7 % 5 is 2 and the date lies 60 to 89 days back. The count
                // rises only after a transmittal, so an account passed over leaves its bucket to
                // the next one, though its draw is spent.
                const QDate dated = m_now.date().addDays(-m_dice.between(kFrom[sent % 5], kTo[sent % 5]));
                // The admission date stands in when there is no discharge date.
                const QDate left = run(QStringLiteral("Select isnull(DcrDate, AdmDate) From Billing..tbVelkMaster Where IDNum = ?"),
                                       {idnum})
                                       .front()
                                       .field(0)
                                       .toDate()
                                       .date();
                // A transmittal on the day of leaving is refused too, so it is dated at least one
                // day later.
                if (left.isValid() && dated <= left)
                    continue;
                const QString number = transmit(account, idnum, r[3], r[4].text());
                // transmit() passes no date to its procedures, so the drawn date is set
                // afterwards, on the invoice and on its detail rows alike.
                run(QStringLiteral("Update Billing..tbVelkInvoiceMaster Set InvoiceDate = ? Where InvoiceNumber = ?"),
                    {db::Value(QDateTime(dated, QTime(10, 0))), number});
                run(QStringLiteral("Update Billing..tbVelkInvoiceDetail Set StampedDate = ? Where InvoiceNum = ?"),
                    {db::Value(QDateTime(dated, QTime(10, 0))), number});
                // The receipt number is raised only when the draw succeeds. partPay() can still
                // return without writing, which leaves a gap in the numbers.
                if (m_dice.percent(50))
                    partPay(account, idnum, r[3].toCurrency().tenThousandths(), dated, ++receipt);
                ++taken;
                ++sent;
            }
        }
    }

    // Runs the procedure for a new number, then reads that number from its table, so the order
    // matters. It is padded to eight digits, 123 becoming 00000123, and the same text goes to both
    // procedures and back to the caller, whose date updates search by it.
    QString transmit(const QString& account, const QString& idnum, const db::Value& amount, const QString& company)
    {
        exec(QStringLiteral("Billing..sp_VELK_GetNewBSNum"));
        const auto n = exec(QStringLiteral("Select top 1 BSNum from Billing..tbVelkBSNum"));
        const QString number = QStringLiteral("%1").arg(n.front().rows().front()[0].toLong(), 8, 10, QLatin1Char('0'));
        run(QStringLiteral("Billing..sp_Velk_UpdateBSNum ?, ?, ?"), {idnum, number, company});
        run(QStringLiteral("Billing..sp_VELK_UpdateInvoice ?, 'DEMO USER', '', ?, 'A', ?, 'DEMO', '0', ''"),
            {number, account, db::Value(amount.text())});
        return number;
    }

    // A company receipt allocated whole: part of the hospital bill, and half a doctor's fee
    // when the account has one.
    void partPay(const QString& account, const QString& idnum, std::int64_t owed, const QDate& transmitted, int receipt)
    {
        const QDate paid = std::min(m_now.date(), transmitted.addDays(m_dice.between(15, 60)));
        // The payment comes 15 to 60 days after the transmittal but not in the future. For one
        // sent 20 days ago, a draw of 45 is cut back to today, and at nine in the morning the time
        // is nine, not 14:00.
        const QDateTime at = std::min(QDateTime(paid, QTime(14, 0)), m_now);
        const QString ref = QString::number(receipt);
        // The amount owed comes in ten-thousandths and is first cut to whole units, then the
        // percentage is cut to whole units again. 12345678 gives 1234, 35 percent of that gives
        // 431, and the result is 43100 centavos.
        const std::int64_t hospital = (owed / 10000) * m_dice.between(20, 60) / 100 * 100; // whole centavos
        // The patient number and type are copied from an existing line of the account; an account
        // without lines gets no payment.
        const auto info = run(QStringLiteral("Select HospNum, PatientType From Billing..tbVelkTransactions Where IDNum = ?"), {idnum});
        if (info.empty() || info.front().eof())
            return;
        const QString hospNum = info.front().field(0).text();
        const QString type = info.front().field(1).text();
        std::int64_t total = 0;
        // Inserts one line of the receipt and adds it to total, so that the receipt's own amount
        // equals the sum of its lines. Lines must go through here for the two to agree.
        auto line = [&](const char* code, const QString& item, const char* side, std::int64_t cents) {
            run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                               "Quantity, Amount, UserID, DrCr, AccountNum, ORDate, TransDate) "
                               "Values (?, ?, ?, ?, ?, ?, 1, ?, 'DEMO', ?, ?, ?, ?)"),
                {type, idnum, hospNum, ref, QLatin1String(code), item, centavos(cents), QLatin1String(side), account, at, at});
            total += cents;
        };
        if (hospital > 0)
            line("CP", QString(), "C", hospital);
        const auto fee = run(QStringLiteral("Select top 1 DoctorID, Balance From Billing..vwVelkDoctorFees Where IDNum = ? And Balance > 0"), {idnum});
        if (!fee.empty() && !fee.front().eof()) {
            const std::int64_t half = fee.front().field(1).toCurrency().tenThousandths() / 20000;
            if (half > 0)
                line("FP", fee.front().field(0).text(), "P", half);
        }
        // The receipt row is written last, once the total is known, and not at all when no line
        // was posted.
        if (total == 0)
            return;
        run(QStringLiteral("Insert Into Billing..tbCashORMaster (RefNum, TransDate, Amount, AccountNum, CheckNum, UserID) "
                           "Values (?, ?, ?, ?, ?, 'DEMO')"),
            {ref, at, centavos(total), account, QStringLiteral("CHK%1").arg(receipt)});
    }

    // Three months of saved figures for the first dozen companies; one figure never loaded.
    void uploadFigures()
    {
        const auto companies = exec(QStringLiteral("Select top 12 AccountNum From Build_File..tbCoCompany Order By AccountNum"));
        DemoTable t(m_server, QStringLiteral("Billing..tbVelkCreditAndCollectionReportForGNW"),
                    {"AccountNum", "ReportMonth", "BeginningBalance", "AR", "Collection"});
        // Counting back from the first of the month keeps each date on a first, whatever the
        // length of the months.
        const QDate thisMonth(m_now.date().year(), m_now.date().month(), 1);
        bool missing = false;
        for (const auto& c : companies.front().rows()) {
            std::int64_t balance = m_dice.between(10000, 900000);
            // The months run from oldest to newest, because each closing balance is the next
            // month's beginning balance.
            for (int m = 3; m >= 1; --m) {
                const std::int64_t ar = m_dice.between(5000, 300000);
                // Collections are stored as negative amounts and take at most what is there, so
                // the balance does not fall below 0. From 50000 with 20000 added, the limit is
                // 70000; a collection of -30000 carries 40000 forward.
                const std::int64_t collection = -m_dice.between(0, int(std::min<std::int64_t>(balance + ar, 400000)));
                // The gap falls on the first company's latest month, and the flag keeps it to that
                // single row. Its AR is still drawn, so the draws that follow are unaffected.
                const bool skip = !missing && m == 1;
                t.insert({c[0].text(), QDateTime(thisMonth.addMonths(-m), QTime(0, 0)), centavos(balance),
                          skip ? db::Value::null() : centavos(ar), centavos(collection)});
                missing = missing || skip;
                balance += ar + collection;
            }
        }
    }

    // The PRAV client: its business class and account, and three patients' visits charged to it.
    void pravClient()
    {
        exec(QStringLiteral("Insert Into Build_File..tbCoBusinessClass (Code, BusinessClass) Values ('PRAV', 'PRAV CLIENT')"));
        exec(QStringLiteral("Insert Into Build_File..tbCoCompany (AccountNum, Company, Class, Status, Housestreet, Officer, Position) "
                            "Values ('PRAV01', 'PRAV CLIENT SERVICES', 'PRAV', 'A', '8 PRAV BUILDING', 'LORNA PRAV', 'MANAGER')"));
        // Patients without a visit yet, from the middle of the file (past the first patient with
        // a visit), so that no list of the demo's first or last patients changes.
        const auto all = exec(QStringLiteral("Select M.HospNum From Patient_Data..tbMaster M "
                                             "Where Not Exists (Select 1 From Patient_Data..tbOutPatient O Where O.HospNum = M.HospNum) "
                                             "And M.HospNum > (Select min(HospNum) From Patient_Data..tbOutPatient) "
                                             "Order By M.HospNum"));
        const auto& free = all.front().rows();
        std::vector<std::vector<db::Value>> chosen;
        // Takes up to three patients from the midpoint on: with ten free patients, indexes 5, 6
        // and 7. An empty list gives no visits.
        for (size_t i = free.size() / 2; i < free.size() && chosen.size() < 3; ++i)
            chosen.push_back(free[i]);
        // The leading letter is dropped before comparing, so the first new visit is P590001 or one
        // above the highest number.
        int visit = std::max(590000, m_server.execute(QStringLiteral("Select max(IDNum) From Patient_Data..tbOutPatient"))
                                         .front().field(0).text().mid(1).toInt());
        // LB stands twice in the list and so is drawn twice as often as the others, two times in
        // five.
        static const char* const kCodes[] = {"LB", "XR", "PH", "LB", "US"};
        // Slip numbers run on over the three visits, so no two lines share one.
        int slip = 0;
        for (const auto& p : chosen) {
            const QString hospNum = p[0].text();
            const QString idnum = QStringLiteral("P%1").arg(++visit, 6, 10, QLatin1Char('0'));
            const QDateTime day(m_now.date().addDays(-m_dice.between(1, 20)), QTime(9, 0));
            run(QStringLiteral("Insert Into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, isMultiple) "
                               "Values (?, ?, ?, ?, ?, 'PRAV01', 0)"),
                {idnum, hospNum, day, day.addSecs(7200), day.addSecs(7200)});
            // The receivable row repeats the visit's number, dates and account, so the two tables
            // agree on the visit.
            run(QStringLiteral("Insert Into Billing..tbVelkMaster (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, UserID, PostedDate) "
                               "Values (?, ?, ?, ?, ?, 'PRAV01', 'DEMO', ?)"),
                {idnum, hospNum, day, day.addSecs(7200), day.addSecs(7200), day});
            // Two to four lines at ten-minute steps from 9:10 put the last at 9:40, well before
            // the discharge at 11:00.
            const int lines = m_dice.between(2, 4);
            for (int i = 0; i < lines; ++i)
                run(QStringLiteral("Insert Into Billing..tbVelkTransactions (PatientType, IDNum, HospNum, RefNum, RevenueID, "
                                   "Quantity, Amount, UserID, DrCr, AccountNum, TransDate) "
                                   "Values ('O', ?, ?, ?, ?, 1, ?, 'DEMO', 'D', 'PRAV01', ?)"),
                    {idnum, hospNum, QStringLiteral("PRAV%1").arg(++slip, 4, 10, QLatin1Char('0')), QLatin1String(m_dice.pick(kCodes)),
                     centavos(m_dice.between(250, 4500)), day.addSecs(600 * (i + 1))});
        }
    }

    Server& m_server;
    Dice m_dice;
    // Read once at the start, so the dates of all three steps are measured from the same moment.
    QDateTime m_now;
};

} // namespace

void fillCompanyReportsDemo(Server& server, quint32 seed)
{
    CompanyReportsDemo(server, seed).run();
}

} // namespace server
