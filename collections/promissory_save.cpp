/*
 * Builds the SQL text that loads and stores a promissory note, checks the typed values and runs
 * the save in one transaction. The free functions give the statements, the padded next number and
 * the two site switches; PromissorySave keeps its own values and site and derives everything else
 * from them. refusedBox() decides what blocks a save and refusal() puts that into words. save()
 * consults neither, so a caller has to ask first. Inside its transaction the collateral update
 * follows the main statement, and the number is read back last.
 */
#include "collections/promissory_save.h"
#include "collections/promissory_amounts.h"
#include "app/modar.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

namespace collections {

namespace PromissoryStatements {

QString load(const QString& admissionNumber)
{
    return QStringLiteral("Billing..sp_VELK_LoadPromisory '%1'").arg(db::escape(admissionNumber));
}

QString nextNumber()
{
    // Convert makes the maximum numeric: compared as text, '9' would rank above '10'. With no rows
    // Max gives NULL, and NULL + 1 stays NULL.
    return QStringLiteral("Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbVelkPromisory");
}

QString coMaker(const QString& code) { return QStringLiteral("Billing..sp_Velk_Load_CoMakers '%1'").arg(db::escape(code)); }

QString noteExists(const QString& admissionNumber)
{
    return QStringLiteral("Select * from Billing..tbVelkPromisory where IDNum = '%1'").arg(db::escape(admissionNumber));
}

QString doctorsFees(const QString& admissionNumber)
{
    return QStringLiteral("Billing..sp_Billing_LoadPF '%1'").arg(db::escape(admissionNumber));
}

QString storedNumber(const QString& admissionNumber)
{
    return QStringLiteral("Select PnNumber from Billing..tbVelkPromisory where IDNum = '%1'").arg(db::escape(admissionNumber));
}

} // namespace PromissoryStatements

QString nextNoteNumber(const QString& largestPlusOne)
{
    const QString n = largestPlusOne.trimmed();
    if (n.isEmpty())
        return QStringLiteral("00000001");
    // Exactly 8 digits still go on to the padding; 9 or more return here uncut.
    if (n.size() > 8)
        return n;
    QString pad = QStringLiteral("0");
    return ModAR::PadText(n, pad, 8);
}

bool keepsAdditionalItems(const QString& site)
{
    return site == QLatin1String("DEFAULT") || site == QLatin1String("RWZ");
}

bool keepsCollateralKinds(const QString& site) { return site == QLatin1String("TARQ"); }

QString PromissorySave::statement() const
{
    // Each value stands between the separators the procedure's callers have always sent, blanks
    // included; text values are escaped, so a name with an apostrophe stays one value.
    const auto t = [](const QString& s) { return db::escape(s); };
    // An invalid QDate formats as an empty string, so the argument is still sent as '' and the
    // ones after it keep their places.
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    const NoteMaker& m1 = m_v.makers[0];
    const NoteMaker& m2 = m_v.makers[1];
    QString s = QStringLiteral("Billing..sp_VELK_UpdatePromisory");
    // The arguments go by position, without names, so these lines must keep the order of the
    // procedure's parameters.
    s += QStringLiteral(" '") + t(m_v.admissionNumber);
    s += QStringLiteral("',  '") + date(m_v.dueDate);
    s += QStringLiteral("', '") + t(m_v.pnNumber);
    s += QStringLiteral("',  '") + t(m1.name);
    s += QStringLiteral("', '") + t(m2.name);
    // Amounts stand without quotes, so savedAmount() must give a bare number: a grouping comma
    // left in would split one amount into two arguments.
    s += QStringLiteral("',  ") + savedAmount(m_v.amount);
    s += QStringLiteral(", '") + t(m_v.remarks.trimmed());
    s += QStringLiteral("',  '") + t(m1.address);
    s += QStringLiteral("', '") + t(m1.telNo);
    s += QStringLiteral("',  '") + t(m2.address);
    s += QStringLiteral("', '") + t(m2.telNo);
    s += QStringLiteral("',  ") + savedAmount(m_v.interestRate);
    s += QStringLiteral(", ") + savedAmount(m_v.deduction);
    s += QStringLiteral(",  ") + savedAmount(m_v.total);
    s += QStringLiteral(", ") + savedAmount(m_v.pf);
    s += QStringLiteral(",  ") + savedAmount(m_v.arBalance);
    s += QStringLiteral(", ") + savedAmount(m_v.loa);
    s += QStringLiteral(",  ") + savedAmount(m_v.creditCard);
    s += QStringLiteral(", ") + savedAmount(m_v.mbf);
    s += QStringLiteral(",  '") + t(m_v.hospNum);
    s += QStringLiteral("', '") + t(m_v.dcrDate);
    s += QStringLiteral("',  '") + date(m_v.noticeDate);
    s += QStringLiteral("',  '") + t(m_v.approvedBy.trimmed());
    s += QStringLiteral("', '") + t(m_v.admitting.trimmed());
    s += QStringLiteral("',  '") + t(m_v.billing.trimmed());
    s += QStringLiteral("', '") + t(m_v.receivable.trimmed());
    s += QStringLiteral("',  '") + t(m_v.collateral.trimmed());
    s += QStringLiteral("', '") + t(m_v.terms.trimmed());
    // All five codes are sent, while name, address and telephone went along for the first two
    // makers only.
    s += QStringLiteral("',  '") + t(m_v.makers[0].code);
    s += QStringLiteral("', '") + t(m_v.makers[1].code);
    s += QStringLiteral("', '") + t(m_v.makers[2].code);
    s += QStringLiteral("',  '") + t(m_v.makers[3].code);
    s += QStringLiteral("', '") + t(m_v.makers[4].code);
    s += QStringLiteral("',  '") + t(m_v.additional[0]);
    // Each pass closes the value before it and opens the next; the last one is closed after the
    // loop.
    for (int i = 1; i < 6; ++i)
        s += QStringLiteral("', '") + t(m_v.additional[size_t(i)]);
    s += QLatin1Char('\'');
    // The site decides how many arguments go out, so the procedure installed there has to take
    // that number.
    if (keepsAdditionalItems(m_site)) {
        s += QStringLiteral(" ,'") + t(m_v.additionalValue[0]);
        for (int i = 1; i < 6; ++i)
            s += QStringLiteral("', '") + t(m_v.additionalValue[size_t(i)]);
        s += QLatin1Char('\'');
    }
    return s;
}

// The update finds the note by IDNum, so it has to run after statement(). Run first for a new
// note, it would match no row and change nothing, without an error.
QString PromissorySave::collateralKindsStatement() const
{
    if (!keepsCollateralKinds(m_site))
        return {};
    const auto f = [this](int i) { return m_v.collateralKinds[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"); };
    // This form of arg() fills all six places in one pass, so a percent sign within the admission
    // number is not taken for a place.
    return QStringLiteral("Update Billing..tbVelkPromisory set TCT = '%1', RCM = '%2', CHM = '%3', PostDated = '%4', "
                          "Others = '%5' where IDNum = '%6' ")
        .arg(f(0), f(1), f(2), f(3), f(4), db::escape(m_v.admissionNumber));
}

namespace {

bool allDigits(const QString& n)
{
    // Starting from "not empty" makes an empty text fail, since the loop would never run for it.
    // Signs, blanks, decimal points and digits of other scripts fail too.
    bool digits = !n.isEmpty();
    for (const QChar c : n)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return digits;
}

} // namespace

// The first failing check wins, in the order number, amount, rate, so a note with several wrong
// boxes is refused for one at a time.
PromissorySave::Box PromissorySave::refusedBox() const
{
    const QString n = m_v.pnNumber;
    if (!allDigits(n) || n.size() > 8)
        return Box::Number;
    // Grouping commas come out before the text is read, so "1,250.00" is read as 1250.00.
    const db::Currency amount = db::valAmount(QString(m_v.amount).remove(QLatin1Char(',')));
    if (!amount.isPositive() || !amount.isLedgerAmount())
        return Box::Amount;
    if (db::valAmount(QString(m_v.interestRate).remove(QLatin1Char(','))).isNegative())
        return Box::InterestRate;
    return Box::None;
}

QString PromissorySave::refusal() const
{
    const QString n = m_v.pnNumber;
    switch (refusedBox()) {
    case Box::None:
        return {};
    case Box::Number:
        // A number of digits alone can have been refused only for its length, such as 100000000
        // with its 9 digits; anything else was not a number.
        if (allDigits(n))
            return QStringLiteral("The promissory note numbers have run out: %1 has more than 8 digits. Nothing was saved.").arg(n);
        return QStringLiteral("The PN Number \"%1\" is not a number of 8 digits. Nothing was saved.").arg(n);
    // A refused amount that is above zero must have failed the ledger test, so asking for the sign
    // again tells the two messages apart.
    case Box::Amount:
        // The server keeps a note's amount as the ledger keeps every amount: whole centavos.
        if (db::valAmount(QString(m_v.amount).remove(QLatin1Char(','))).isPositive())
            return QStringLiteral("The Amount Due (%1) must be whole centavos, at most %2. Nothing was saved.")
                .arg(m_v.amount.trimmed(), db::Currency::largestLedgerAmount().grouped());
        return QStringLiteral("A promissory note is for an amount owed: the Amount Due (%1) must be more than zero. "
                              "Nothing was saved.")
            .arg(m_v.amount.trimmed());
    case Box::InterestRate:
        return QStringLiteral("The Interest Rate (%1) cannot be less than zero. Nothing was saved.").arg(m_v.interestRate.trimmed());
    }
    return {};
}

QString PromissorySave::save(db::Connection& connection) const
{
    // Filled inside the transaction and returned after it; an exception on the way skips the
    // return, so the caller gets no number from a failed save.
    QString stored;
    db::inTransaction(connection, [&] {
        connection.execute(statement());
        const QString kinds = collateralKindsStatement();
        if (!kinds.isEmpty())
            connection.execute(kinds);
        const db::Recordset rs = connection.open(PromissoryStatements::storedNumber(m_v.admissionNumber));
        // A missing row counts as a failed save although the statements ran without error; the
        // throw leaves the transaction the way a failing statement does.
        if (rs.eof())
            throw db::Error(QStringLiteral("The promissory note of admission %1 was not stored.").arg(m_v.admissionNumber));
        stored = rs.field(QStringLiteral("PnNumber")).text().trimmed();
    });
    return stored;
}

} // namespace collections
