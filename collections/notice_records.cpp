/*
 * Holds what the six collection letters have in common and where they differ, and turns a filled
 * NoticeValues into a refusal, a save statement or a list of report values. An option index picks
 * a row of the table, whose kind code goes into the load and save statements and whose value count
 * matches the list built for the report. The save and the numeric report values share
 * noticeNumber(), so both carry the same figure rounded to cents. noticeRefusal() has to pass
 * before update() is built, because a text that is no amount would otherwise be written as 0.
 */
#include "collections/notice_records.h"
#include "platform/db/currency.h"
#include "platform/db/quote.h"

namespace collections {

namespace {

// Each row must stand at the position of its own option number, since noticeOption() indexes the
// table directly. The value count must equal the length of the list noticeReportValues() builds
// for that option: 11, 16, 25, 9, 26 and 11 from top to bottom. Options 2 and 4 share kind "3", so
// a rule tested on that code applies to both.
const NoticeOption kOptions[kNoticeOptions] = {
    {0, QStringLiteral("First Collection Notice"), QStringLiteral("1"), QStringLiteral("FIRST"), NoticeLoader::First,
     QStringLiteral("FirstNotice.rpt"), 11, QStringLiteral("First Collection Notice"), QStringLiteral("A")},
    {1, QStringLiteral("Second Collection Notice"), QStringLiteral("2"), QStringLiteral("SECOND"), NoticeLoader::Second,
     QStringLiteral("SecondNotice.rpt"), 16, QStringLiteral("Second Collection Notice"), QStringLiteral("B")},
    {2, QStringLiteral("Third Collection Notice"), QStringLiteral("3"), QStringLiteral("THIRD"), NoticeLoader::Third,
     QStringLiteral("ThirdNotice.rpt"), 25, QStringLiteral("Third Collection Notice"), QString()},
    {3, QStringLiteral("Demand Letter"), QStringLiteral("4"), QStringLiteral("DEMAND"), NoticeLoader::Demand,
     QStringLiteral("DemandLetter.rpt"), 9, QStringLiteral("Demand Letter"), QString()},
    {4, QStringLiteral("Final Notice"), QStringLiteral("3"), QStringLiteral("THIRD"), NoticeLoader::Third,
     QStringLiteral("FinalNotice.rpt"), 26, QStringLiteral("Third Collection Notice"), QString()},
    {5, QStringLiteral("Reminder Letter"), QStringLiteral("5"), QStringLiteral("REMINDER"), NoticeLoader::First,
     QStringLiteral("Reminder.rpt"), 11, QStringLiteral("First Collection Notice"), QStringLiteral("A")},
};

// An invalid date becomes an empty text, so a date left out reaches the statement as '' and the
// report as an empty value.
QString noticeDate(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// The statement's amounts: noticeRefusal() has turned away every text that is not one.
QString noticeAmount(const QString& boxText) { return noticeNumber(boxText).value_or(QStringLiteral("0")); }

// The text passes through noticeAmount() first, so the number is already rounded to cents before
// it becomes a double, and an empty box gives 0.
db::Value noticeNumberValue(const QString& boxText)
{
    const auto c = db::Currency::parse(noticeAmount(boxText));
    return db::Value(db::Value(c.value_or(db::Currency())).toDouble());
}

// Made for the letters that print the amount as text: it is grouped without the rounding of
// noticeNumber(), and a text that does not parse goes to the report just as it was typed, blanks
// included.
db::Value noticeGrouped(const QString& boxText)
{
    const auto c = db::Currency::parse(boxText.trimmed());
    return db::Value(c ? c->grouped() : boxText);
}

} // namespace

// The index is not checked, so the caller must keep it from 0 to 5.
const NoticeOption& noticeOption(int option) { return kOptions[option]; }

bool layoutShowsInterest(const QString& layout)
{
    const QString l = layout.toUpper();
    return l == QLatin1String("SECOND") || l == QLatin1String("THIRD");
}

int preselectedOption(const db::Value& firstReminderDate, const db::Value& secondReminderDate)
{
    // Null and empty both mean that no reminder was stamped. The first date is tested first, so an
    // account with only a second date still gets option 0.
    if (firstReminderDate.isNull() || firstReminderDate.isEmpty())
        return 0;
    if (secondReminderDate.isNull() || secondReminderDate.isEmpty())
        return 1;
    return 2;
}

bool siteShowsOption(const QString& site, int option)
{
    // The site code must match exactly. At ZEKPO options 0, 3, 4 and 5 remain, so the final notice
    // is still offered there although it shares its record with the hidden third notice; a site
    // named in neither test gets all six.
    if (site == QLatin1String("ZEKPO"))
        return option != 1 && option != 2;
    if (site == QLatin1String("VEQ"))
        return option != 5;
    return true;
}

std::optional<QString> noticeNumber(const QString& boxText)
{
    // Only a truly empty box counts as 0 here; one holding blanks goes on to the parser. Rounding
    // comes before the text is made, so "2.345" is sent as "2.35".
    if (boxText.isEmpty())
        return QStringLiteral("0");
    const auto c = db::Currency::parse(boxText);
    if (!c)
        return std::nullopt;
    return c->roundedToCents().plain();
}

namespace NoticeStatements {

QString searchReminderDate(const QString& admissionNumber)
{
    return QStringLiteral("Billing..sp_VELK_SearchReminderDate '%1'").arg(db::escape(admissionNumber));
}

QString load(const QString& admissionNumber, const QString& kindCode)
{
    return QStringLiteral("Billing..sp_VELK_LoadNotice '%1','%2'").arg(db::escape(admissionNumber), db::escape(kindCode));
}

QString professionalFees(const QString& admissionNumber)
{
    return QStringLiteral("Billing..sp_VELK_LoadProfFees '%1'").arg(db::escape(admissionNumber));
}

// Values are placed by position, so their order must not change. Most pieces close the quote of
// the value before them and open the quote of their own, which means that a piece moved or dropped
// breaks the quoting of its neighbours as well as the order.
QString update(const NoticeValues& v)
{
    // The separators are the ones the procedure's callers have always sent, blanks included.
    const auto t = [](const QString& s) { return db::escape(s); };
    QString s = QStringLiteral("Billing..sp_VELK_UpdateNotice");
    s += QStringLiteral(" '") + t(v.kindCode);
    s += QStringLiteral("','") + t(v.admissionNumber);
    s += QStringLiteral("','") + t(v.address1);
    s += QStringLiteral("', '") + t(v.address2);
    s += QStringLiteral("', '") + t(v.payeeName);
    s += QStringLiteral("', '") + noticeDate(v.dueDate);
    s += QStringLiteral("','") + noticeDate(v.noticeDate);
    // Amounts go unquoted: this piece closes the quote of the notice date and leaves none open, so
    // the piece after it has to begin with a comma and a new quote.
    s += QStringLiteral("',") + noticeAmount(v.amount);
    s += QStringLiteral(",'") + noticeDate(v.accountAsOf);
    s += QStringLiteral("','") + t(v.settlement);
    s += QStringLiteral("',") + noticeAmount(v.interest);
    s += QStringLiteral(",") + noticeAmount(v.total);
    s += QStringLiteral(",'") + noticeDate(v.totalAsOf);
    s += QStringLiteral("','") + noticeDate(v.interestFrom);
    s += QStringLiteral("','") + noticeDate(v.interestTo);
    // The five codes fill places 16 to 20. Each pass closes the value before it, the first one
    // closing the end of the interest period; the last code is closed by the first fee below.
    for (const QString& code : v.doctorCodes)
        s += QStringLiteral("','") + t(code);
    s += QStringLiteral("',") + noticeAmount(v.doctorFees[0]);
    s += QStringLiteral(", ") + noticeAmount(v.doctorFees[1]);
    for (int r = 2; r < 5; ++r)
        s += QStringLiteral(",") + noticeAmount(v.doctorFees[size_t(r)]);
    s += QStringLiteral(",'") + t(v.employeeCode) + QStringLiteral("'");
    return s;
}

QString reminderDate(const QString& admissionNumber, const QString& mark)
{
    return QStringLiteral("Billing..sp_VELK_UpdateReminderDate '%1', '%2'").arg(db::escape(admissionNumber), db::escape(mark));
}

} // namespace NoticeStatements

// The first failing check is the one returned. All the tests for a readable number come before
// those that compare figures, because the later ones dereference noticeNumber() without asking
// again whether it holds a value.
std::optional<NoticeRefusal> noticeRefusal(const NoticeValues& v)
{
    const QString invalid = QStringLiteral("Invalid amount entered.");
    const QString warning = QStringLiteral("Warning!");
    if (v.kindCode.isEmpty())
        return NoticeRefusal{NoticeRefusal::Kind, 0, QStringLiteral("Please choose the kind of notice first."),
                             QStringLiteral("Notification")};
    // An empty amount is refused on its own, since noticeNumber() would read it as "0"; interest,
    // total and fees may be left empty and then count as 0.
    if (v.amount.trimmed().isEmpty() || !noticeNumber(v.amount))
        return NoticeRefusal{NoticeRefusal::Amount, 0, QStringLiteral("Amount due should be of numeric value."),
                             QStringLiteral("Notification")};
    if (!noticeNumber(v.interest))
        return NoticeRefusal{NoticeRefusal::Interest, 0, invalid, warning};
    if (!noticeNumber(v.total))
        return NoticeRefusal{NoticeRefusal::Total, 0, invalid, warning};
    for (int r = 0; r < 5; ++r)
        if (!noticeNumber(v.doctorFees[size_t(r)]))
            return NoticeRefusal{NoticeRefusal::DoctorFee, r, invalid, warning};
    // A notice demands what is owed: no figure of it is a credit, and the doctors' fees it
    // names are part of its amount, never more than it.
    const auto amount = db::Currency::parse(*noticeNumber(v.amount));
    if (amount && amount->isNegative())
        return NoticeRefusal{NoticeRefusal::Amount, 0,
                             QStringLiteral("The amount of a notice cannot be less than zero: the account owes nothing."),
                             QStringLiteral("Notification")};
    const auto total = db::Currency::parse(*noticeNumber(v.total));
    if (total && total->isNegative())
        return NoticeRefusal{NoticeRefusal::Total, 0, QStringLiteral("The total amount of a notice cannot be less than zero."),
                             warning};
    db::Currency fees;
    int tooMuch = -1; // the row whose fee takes the fees past the amount
    // The fees are summed row by row to find the first row that passes the amount. With an amount
    // of 1000 and fees of 600, 500 and 100 the sum reaches 1100 at the second row, so tooMuch
    // becomes 1. The loop still runs to the end, so that a negative fee further down is found and
    // the message can name the full 1200.
    for (int r = 0; r < 5; ++r) {
        const auto fee = db::Currency::parse(*noticeNumber(v.doctorFees[size_t(r)]));
        if (fee && fee->isNegative())
            return NoticeRefusal{NoticeRefusal::DoctorFee, r, QStringLiteral("A doctor's fee cannot be less than zero."), warning};
        fees = fees + fee.value_or(db::Currency());
        if (tooMuch < 0 && amount && fees > *amount)
            tooMuch = r;
    }
    // Only kind "3", the third and final notices, is held to this limit; for other kinds the
    // excess is ignored, though a negative fee has already been refused for every kind. A row in
    // tooMuch implies that amount holds a value, which the message relies on.
    if (v.kindCode == QLatin1String("3") && tooMuch >= 0)
        return NoticeRefusal{NoticeRefusal::DoctorFee, tooMuch,
                             QStringLiteral("The doctors' fees (%1) are part of the amount due and cannot be more than it (%2).")
                                 .arg(fees.grouped(), amount->grouped()),
                             warning};
    // Only two dates are compared: a date not given is no date (the server stores it so), never
    // the earliest of all.
    if (v.dueDate.isValid() && v.noticeDate.isValid() && v.dueDate < v.noticeDate)
        return NoticeRefusal{NoticeRefusal::NoticeDate, 0, QStringLiteral("Notice Date cannot be greater than Due Date"), warning};
    return std::nullopt;
}

// The amount is compared after rounding to cents, and one equal to the debt passes: with 800 owed,
// 800 is accepted and 800.01 refused. When the account is in credit, even an amount of 0 lies
// above the negative balance and is refused.
std::optional<NoticeRefusal> noticeBeyondOwed(const NoticeValues& v, db::Currency owed)
{
    const auto amount = db::Currency::parse(noticeNumber(v.amount).value_or(QStringLiteral("0")));
    if (!amount || *amount <= owed)
        return std::nullopt;
    // A credit is shown to the clerk as 0 owed; the comparison above has already used the real
    // balance.
    const db::Currency due = owed.isNegative() ? db::Currency() : owed;
    return NoticeRefusal{NoticeRefusal::Amount, 0,
                         QStringLiteral("The account now owes %1; a notice cannot demand more than is owed (%2).")
                             .arg(due.grouped(), amount->grouped()),
                         QStringLiteral("Notification")};
}

// The report takes these values by position, so inserting or moving one shifts all that follow,
// and a change in length has to be repeated in the option table.
std::vector<db::Value> noticeReportValues(int option, const NoticeValues& v)
{
    const auto d = [](const QDate& x) { return db::Value(noticeDate(x)); };
    const auto s = [](const QString& x) { return db::Value(x); };
    switch (option) {
    // The first notice and the reminder letter take the amount as grouped text, while the second,
    // third and final notices below take theirs as numbers.
    case 0:
    case 5:
        return {s(v.admissionNumber), s(v.patientName), d(v.noticeDate), d(v.dueDate), noticeGrouped(v.amount), s(v.payeeName),
                s(v.address1), s(v.address2), s(v.confinement), s(v.settlement), s(v.employeeName)};
    case 1:
        return {s(v.admissionNumber), s(v.patientName), d(v.noticeDate), d(v.dueDate), noticeNumberValue(v.amount),
                s(v.payeeName), s(v.address1), s(v.address2), s(v.confinement), d(v.accountAsOf),
                noticeNumberValue(v.interest), noticeNumberValue(v.total), d(v.totalAsOf), d(v.interestFrom), d(v.interestTo),
                s(v.employeeName)};
    // These two letters get the date of the total but not the total itself, and the due date comes
    // after the doctors instead of beside the notice date. Thirteen values, five names, five fees
    // and the two closing ones make 25; the final notice repeats the admission number as its 26th.
    case 2:
    case 4: {
        std::vector<db::Value> out{s(v.admissionNumber), s(v.patientName), d(v.noticeDate), noticeNumberValue(v.amount),
                                   s(v.payeeName), s(v.address1), s(v.address2), s(v.confinement), d(v.accountAsOf),
                                   noticeNumberValue(v.interest), d(v.totalAsOf), d(v.interestFrom), d(v.interestTo)};
        for (const QString& name : v.doctorNames)
            out.push_back(s(name));
        for (const QString& fee : v.doctorFees)
            out.push_back(noticeNumberValue(fee));
        out.push_back(d(v.dueDate));
        out.push_back(s(v.employeeName));
        if (option == 4)
            out.push_back(s(v.admissionNumber));
        return out;
    }
    // Serves option 3, the demand letter, which carries neither a due date nor the employee's
    // name.
    default:
        return {s(v.admissionNumber), s(v.patientName), d(v.noticeDate), noticeGrouped(v.amount), s(v.payeeName),
                s(v.address1), s(v.address2), s(v.confinement), s(v.settlement.trimmed())};
    }
}

} // namespace collections
