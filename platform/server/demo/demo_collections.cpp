/*
 * Completes the promissory notes with amounts, dates, staff, terms and makers taken from the
 * accounts and co-makers already on file. The co-makers are changed first, because notes() copies
 * their names and addresses onto the notes through maker(). Within notes(), rehomeNotes() moves
 * notes off accounts that owe nothing before the accounts are read and their totals worked out.
 * The draws come from one Dice in a fixed order, so a new draw shifts those after it.
 */
#include "platform/server/demo/demo_collections.h"
#include "platform/db/currency.h"
#include "platform/db/value.h"
#include "platform/server/demo/demo_writer.h"
#include "platform/server/engine/server.h"
#include <QDateTime>
#include <QStringList>

namespace server {
namespace {

using Rows = std::vector<std::vector<db::Value>>;

class CollectionsDemo {
public:
    CollectionsDemo(Server& s, quint32 seed) : m_server(s), m_dice(seed) {}

    void run()
    {
        // Patients with both names supply the pool from which the approver and staff names are
        // drawn. With an empty pool the run ends before anything is changed, the co-makers
        // included.
        for (const auto& row : rows(QStringLiteral("Select LastName, FirstName From Patient_Data..tbMaster Order By HospNum")))
            if (!row[0].text().isEmpty() && !row[1].text().isEmpty())
                m_names.push_back(row[1].text() + QLatin1Char(' ') + row[0].text());
        if (m_names.empty())
            return;
        coMakers();
        notes();
    }

private:
    Rows rows(const QString& sql, const std::vector<db::Value>& binds = {})
    {
        const std::vector<db::Recordset> r = m_server.run(sql, binds);
        return r.empty() ? Rows{} : r.front().rows();
    }

    // Zip codes for the co-makers that have none, and one co-maker on a note without a middle
    // name, so that the note shows how such a name is written.
    void coMakers()
    {
        const Rows zips = rows(QStringLiteral("Select ZipCode From Build_File..tbcoAddress Order By ZipCode"));
        // With no zip codes on file the co-makers stay as they are and no dice are thrown for
        // them.
        if (!zips.empty())
            for (const auto& c : rows(QStringLiteral("Select CoMakerCode From Billing..tbVelkCoMaker "
                                                     "Where isnull(ZipCode, '') = '' Order By CoMakerCode")))
                m_server.run(QStringLiteral("Update Billing..tbVelkCoMaker Set ZipCode = ? Where CoMakerCode = ?"),
                             {zips[size_t(m_dice.between(0, int(zips.size()) - 1))][0], c[0]});
        // The note is picked by its fixed number; if it is absent or has no co-maker, no middle
        // name is removed.
        const Rows signer = rows(QStringLiteral("Select CoMakerCode From Billing..tbVelkPromisory Where PnNumber = '00000002'"));
        if (!signer.empty() && !signer.front()[0].isNull())
            m_server.run(QStringLiteral("Update Billing..tbVelkCoMaker Set MiddleName = NULL Where CoMakerCode = ?"),
                         {signer.front()[0]});
    }

    struct Maker {
        QString name, address, telNo;
    };
    // Returns the name, address and telephone as the note stores them. A null or unknown code
    // gives three blank strings, which the update then writes over what the note had.
    Maker maker(const db::Value& code)
    {
        if (code.isNull())
            return {};
        const Rows r = rows(QStringLiteral("Select LastName, FirstName, MiddleName, Street, ZipCode, TelNo From "
                                           "Billing..tbVelkCoMaker Where CoMakerCode = ?"),
                            {code});
        if (r.empty())
            return {};
        // The separator appears only between two parts that are not blank. LIM as a middle name
        // gives "CRUZ, ANA LIM"; without it the inner join returns "ANA" and the result is "CRUZ,
        // ANA", with no trailing space.
        auto join = [](QString a, const QString& sep, const QString& b) {
            a = a.trimmed();
            return a.isEmpty() ? b.trimmed() : b.trimmed().isEmpty() ? a : a + sep + b.trimmed();
        };
        const auto& m = r.front();
        return {join(m[0].text(), QStringLiteral(", "), join(m[1].text(), QStringLiteral(" "), m[2].text())),
                join(m[3].text(), QStringLiteral(" "), m[4].text()), m[5].text()};
    }

    void notes()
    {
        static const char* const kCollaterals[] = {"LAND TITLE", "CAR REGISTRATION", "POSTDATED CHECKS", "JEWELRY", "NONE"};
        static const char* const kTerms[] = {"MONTHLY, 6 INSTALLMENTS", "MONTHLY, 12 INSTALLMENTS", "FULL ON DUE DATE",
                                             "EVERY PAYDAY, 3 INSTALLMENTS"};
        static const char* const kRemarks[] = {"WILL PAY AFTER HARVEST", "SALARY LOAN APPLIED", "RELATIVE ABROAD SENDS SUPPORT",
                                               ""};
        // The pool of makers is read once, before the loop, so makers added to one note do not
        // widen the choice for the next. Union drops duplicates, and sorting fixes the positions
        // that the dice refer to.
        QStringList onNotes;
        for (const auto& c : rows(QStringLiteral("Select MakerCode From Billing..tbVelkPromisory Union Select CoMakerCode From "
                                                 "Billing..tbVelkPromisory Union Select CoMaker3 From Billing..tbVelkPromisory")))
            if (!c[0].isNull())
                onNotes << c[0].text();
        onNotes.sort();
        // This has to come before the query below, since the loop uses the account number both to
        // read the totals and to find the note it updates.
        rehomeNotes();
        const Rows notes = rows(QStringLiteral(
            "Select N.IDNum, N.MakerCode, N.CoMakerCode, N.CoMaker3, P.HospNum, P.DcrDate From Billing..tbVelkPromisory N "
            "Join Patient_Data..tbPatient P On P.IDNum = N.IDNum Order By N.PnNumber"));
        for (const auto& n : notes) {
            const Rows totals = rows(QStringLiteral("Billing..sp_Suite_AccountTotals ?"), {n[0]});
            // An account without totals leaves its note untouched and uses no draws.
            if (totals.empty())
                continue;
            const db::Value bill(totals.front()[2].toCurrency());
            const db::Value fees(totals.front()[3].toCurrency());
            const db::Value loa = centavos(m_dice.percent(30) ? std::int64_t(m_dice.between(1, 10)) * 10000 : 0);
            const db::Value card = centavos(m_dice.percent(20) ? std::int64_t(m_dice.between(1, 4)) * 25000 : 0);
            // A deduction only where the hospital bill leaves room for it.
            const bool room = bill.toDouble() > (loa + card).toDouble();
            // Either both parts are deducted or neither is. A bill of 800 with 500 and 250 leaves
            // room and deducts 750; a bill of 700 does not, and then loa and CreditCard are also
            // written as 0. A bill equal to the sum counts as no room.
            const db::Value deduction = room ? loa + card : centavos(0);
            const QDateTime discharged = n[5].isNull() ? QDateTime() : n[5].toDate();
            // The note is dated 0 to 5 days after discharge and falls due 30 to 180 days after
            // that. With no discharge date both stay invalid and neither draw is made.
            const QDateTime noted = discharged.isValid() ? discharged.addDays(m_dice.between(0, 5)) : QDateTime();
            const QDateTime due = noted.isValid() ? noted.addDays(30 * m_dice.between(1, 6)) : QDateTime();
            const Maker m1 = maker(n[1]);
            const Maker m2 = maker(n[2]);
            // Some notes carry more makers: co-makers who already stand on a note.
            std::vector<db::Value> more{n[3], db::Value::null(), db::Value::null()};
            if (!onNotes.isEmpty() && m_dice.percent(40)) {
                // A third maker already on the note keeps the place.
                const int first = n[3].isNull() ? 0 : 1;
                // Three places are open for makers 3 to 5, or two when the third is taken, so
                // first plus extra stays within the three slots of more. With a third maker and
                // two extra, slots 1 and 2 are filled.
                const int extra = m_dice.between(1, 3 - first);
                QStringList others = onNotes;
                // The note's own makers are taken out of the copy, and takeAt() below removes each
                // one drawn, so no maker is added twice to a note.
                for (const db::Value& signer : {n[1], n[2], n[3]})
                    others.removeAll(signer.text());
                for (int k = first; k < first + extra && !others.isEmpty(); ++k)
                    more[size_t(k)] = others.takeAt(m_dice.between(0, int(others.size()) - 1));
            }
            // HospBill is the bill less the deduction, ARBalance is the full bill, and Amount is
            // HospBill plus the fees: 5000 less 750 plus 1200 gives 5450. The braces evaluate from
            // left to right, so the position of a pick in this list decides which draw it gets.
            m_server.run(
                QStringLiteral(
                    "Update Billing..tbVelkPromisory Set Amount = ?, DueDate = ?, PromisoryDate = ?, Remarks = ?, "
                    "InterestRate = ?, deduction = ?, HospBill = ?, ProfFee = ?, ARBalance = ?, loa = ?, CreditCard = ?, "
                    "MBF = ?, ApprovedBy = ?, AdmittingStaff = ?, BillingStaff = ?, ReceivableStaff = ?, Collateral = ?, "
                    "Terms = ?, MakerName = ?, MakerAddress = ?, MakerTelNo = ?, CoMakerName = ?, CoMakerAddress = ?, "
                    "CoMakerTelNo = ?, HospNum = ?, DcrDate = '', CoMaker3 = ?, CoMaker4 = ?, CoMaker5 = ?, SavedDate = ? "
                    "Where IDNum = ?"),
                {bill - deduction + fees, due, noted, QLatin1String(m_dice.pick(kRemarks)),
                 m_dice.percent(30) ? 1.5 : 0.0, deduction, bill - deduction, fees, bill, room ? loa : centavos(0), room ? card : centavos(0), centavos(0), m_dice.pick(m_names).toUpper(), m_dice.pick(m_names).toUpper(),
                 m_dice.pick(m_names).toUpper(), m_dice.pick(m_names).toUpper(), QLatin1String(m_dice.pick(kCollaterals)),
                 QLatin1String(m_dice.pick(kTerms)), m1.name, m1.address, m1.telNo, m2.name, m2.address, m2.telNo, n[4],
                 more[0], more[1], more[2], noted, n[0]});
        }
    }

    // What an account owes, hospital bill and doctors' fees together; nothing for an unknown one.
    db::Currency owed(const db::Value& idnum)
    {
        const Rows totals = rows(QStringLiteral("Billing..sp_Suite_AccountTotals ?"), {idnum});
        return totals.empty() ? db::Currency() : totals.front()[2].toCurrency() + totals.front()[3].toCurrency();
    }

    // A note promises an amount owed: a note the patient files put on an account that owes
    // nothing (settled, or in credit) moves, with its number and makers, to the next discharged
    // receivable account that owes and has no note. No dice are thrown, so what follows is drawn
    // as before.
    void rehomeNotes()
    {
        const Rows candidates = rows(QStringLiteral(
            "Select V.IDNum From Billing..tbVelkMaster V Join Patient_Data..tbPatient P On P.IDNum = V.IDNum "
            "Where P.DcrDate is not null And V.IDNum Not In (Select IDNum From Billing..tbVelkPromisory) Order By V.IDNum"));
        // The index only moves forward, so each candidate account is given to at most one note.
        // That matters because the list was read before the moves and does not show them.
        size_t next = 0;
        for (const auto& n : rows(QStringLiteral("Select IDNum From Billing..tbVelkPromisory Order By PnNumber"))) {
            // A balance of exactly 0 is not positive, so a settled account loses its note just as
            // one in credit does.
            if (owed(n[0]).isPositive())
                continue;
            while (next < candidates.size() && !owed(candidates[next][0]).isPositive())
                ++next;
            // When no candidate that owes is left, the remaining notes stay where they are.
            if (next == candidates.size())
                return;
            m_server.run(QStringLiteral("Update Billing..tbVelkPromisory Set IDNum = ? Where IDNum = ?"), {candidates[next][0], n[0]});
            ++next;
        }
    }

    Server& m_server;
    Dice m_dice;
    std::vector<QString> m_names;
};

} // namespace

void fillCollectionsDemo(Server& server, quint32 seed) { CollectionsDemo(server, seed).run(); }

} // namespace server
