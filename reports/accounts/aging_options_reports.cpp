/*
 * Turns the choices of an aging options dialog into a printable report, and works out and checks
 * its period. A static table maps each combination of scope, side, layout and fees to a file, kind
 * code and caption; agingFile searches it and agingOptionsReport builds the report from the row
 * found. composedAgingFileName spells the name by rule without reading the table, so the two can
 * be compared. The period functions stand apart: agingOptionsReport prints the dates it is given,
 * so checkAgingPeriod has to pass before it.
 */
#include "reports/accounts/aging_options_reports.h"
#include "app/modar.h"
#include "controls/date_box.h"
#include <stdexcept>

namespace accounts {

namespace {

AgingFile row(AgingScope scope, AgingSide side, bool summary, bool withPF, const char* file, const char* kind, const char* caption)
{
    // The braces fill AgingFile and its AgingChoice by position, so they must follow the order of
    // the members. summary and withPF are both bool: swapped, they would still compile and give
    // the row to another choice.
    return {{scope, side, summary, withPF}, QString::fromLatin1(file), QString::fromLatin1(kind), QString::fromLatin1(caption)};
}

} // namespace

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// Three scopes, three sides, two layouts and fees or none make 3 x 3 x 2 x 2 = 36 rows; a fourth
// scope would need twelve more. The side changes a row's file and caption, not its kind: the three
// company summaries without fees all carry "4".
const std::vector<AgingFile>& agingFiles()
{
    using S = AgingScope;
    using D = AgingSide;
    // The captions differ in their blanks from row to row; the office's viewers always showed
    // them so, and they are kept.
    static const std::vector<AgingFile> files = {
        row(S::Company, D::Both, true, false, "agingcompanysummary_PXF.rpt", "4", "Aging Summary [Specific Company]"),
        row(S::Company, D::DebitOnly, true, false, "agingcompanysummarydebitonly_PXF.rpt", "4", "Aging Summary Debit Only[Specific Company]"),
        row(S::Company, D::CreditOnly, true, false, "agingcompanysummarycreditonly_PXF.rpt", "4", "Aging Summary Credit Only[Specific Company ]"),
        row(S::Classification, D::Both, true, false, "agingspecificationsummary_PXF.rpt", "6", "Aging Summary [Specific Company Business Class]"),
        row(S::Classification, D::DebitOnly, true, false, "agingspecificationsummarydebitonly_PXF.rpt", "6",
            "Aging Summary Debit Only [Specific Company Business Class]"),
        row(S::Classification, D::CreditOnly, true, false, "agingspecificationsummarycreditonly_PXF.rpt", "6",
            "Aging Summary Credit Only [Specific Company Business Class]"),
        row(S::Personal, D::Both, true, false, "agingpersonalsummary_PXF.rpt", "5", "Aging Summary [Personal Accounts]"),
        row(S::Personal, D::DebitOnly, true, false, "agingpersonalsummarydebitonly_PXF.rpt", "5", "Aging Summary Debit Only [Personal Accounts]"),
        row(S::Personal, D::CreditOnly, true, false, "agingpersonalsummarycreditonly_PXF.rpt", "5", "Aging Summary Credit Only [Personal Accounts]"),
        row(S::Company, D::Both, true, true, "agingcompanysummaryWithPF_PXF.rpt", "10", "Aging Summary [Specific Company]"),
        row(S::Company, D::DebitOnly, true, true, "agingcompanysummarydebitonlyWithPF_PXF.rpt", "10", "Aging Summary Debit Only [Specific Company]"),
        row(S::Company, D::CreditOnly, true, true, "agingcompanysummarycreditonlyWithPF_PXF.rpt", "10", "Aging Summary Credit Only [Specific Company]"),
        row(S::Classification, D::Both, true, true, "agingspecificationsummaryWithPF_PXF.rpt", "12", "Aging Summary [Specific Company Business Class]"),
        row(S::Classification, D::DebitOnly, true, true, "agingspecificationsummarydebitonlyWithPF_PXF.rpt", "12",
            "Aging Summary Debit Only [Specific Company Business Class]"),
        row(S::Classification, D::CreditOnly, true, true, "agingspecificationsummarycreditonlyWithPF_PXF.rpt", "12",
            "Aging Summary Credit Only [Specific Company Business Class]"),
        row(S::Personal, D::Both, true, true, "agingpersonalsummaryWithPF_PXF.rpt", "11", "Aging Summary [Personal Accounts]"),
        row(S::Personal, D::DebitOnly, true, true, "agingpersonalsummarydebitonlyWithPF_PXF.rpt", "11", "Aging Summary Debit Only[Personal Accounts]"),
        row(S::Personal, D::CreditOnly, true, true, "agingpersonalsummarycreditonlyWithPF_PXF.rpt", "11", "Aging Summary Credit Only [Personal Accounts]"),
        row(S::Company, D::Both, false, false, "agingcompany_PXF.rpt", "1", "Aging Detailed [Specific Company]"),
        row(S::Company, D::DebitOnly, false, false, "agingcompanydebitonly_PXF.rpt", "1", "Aging Detailed Debit Only [Specific Company]"),
        row(S::Company, D::CreditOnly, false, false, "agingcompanycreditonly_PXF.rpt", "1", "Aging Detailed Credit Only [Specific Company ]"),
        row(S::Classification, D::Both, false, false, "agingspecification_PXF.rpt", "6", "Aging Detailed [Specific Company Business Class]"),
        row(S::Classification, D::DebitOnly, false, false, "agingspecificationdebitonly_PXF.rpt", "6",
            "Aging Detailed Debit Only [Specific Company Business Class]"),
        row(S::Classification, D::CreditOnly, false, false, "agingspecificationcreditonly_PXF.rpt", "6",
            "Aging Detailed Credit Only [Specific Company Business Class]"),
        row(S::Personal, D::Both, false, false, "agingpersonal_PXF.rpt", "2", "Aging Detailed [Personal Accounts]"),
        row(S::Personal, D::DebitOnly, false, false, "agingpersonaldebitonly_PXF.rpt", "2", "Aging Detailed Debit Only [Personal Accounts]"),
        row(S::Personal, D::CreditOnly, false, false, "agingpersonalcreditonly_PXF.rpt", "2", "Aging Detailed Credit Only [Personal Accounts]"),
        row(S::Company, D::Both, false, true, "agingcompanyWithPF_PXF.rpt", "7", "Aging Detailed [Specific Company]"),
        row(S::Company, D::DebitOnly, false, true, "agingcompanydebitonlyWithPF_PXF.rpt", "7", "Aging Detailed Debit Only [Specific Company]"),
        row(S::Company, D::CreditOnly, false, true, "agingcompanycreditonlyWithPF_PXF.rpt", "7", "Aging Detailed Credit Only [Specific Company ]"),
        row(S::Classification, D::Both, false, true, "agingspecificationWithPF_PXF.rpt", "12", "Aging Detailed [Specific Company Business Class]"),
        row(S::Classification, D::DebitOnly, false, true, "agingspecificationdebitonlyWithPF_PXF.rpt", "12",
            "Aging Detailed Debit Only [Specific Company Business Class]"),
        row(S::Classification, D::CreditOnly, false, true, "agingspecificationcreditonlyWithPF_PXF.rpt", "12",
            "Aging Detailed Credit Only [Specific Company Business Class]"),
        row(S::Personal, D::Both, false, true, "agingpersonalWithPF_PXF.rpt", "8", "Aging Detailed [Personal Accounts]"),
        row(S::Personal, D::DebitOnly, false, true, "agingpersonaldebitonlyWithPF_PXF.rpt", "8", "Aging Detailed Debit Only [Personal Accounts]"),
        row(S::Personal, D::CreditOnly, false, true, "agingpersonalcreditonlyWithPF_PXF.rpt", "8", "Aging Detailed Credit Only [Personal Accounts]"),
    };
    return files;
}

const AgingFile& agingFile(const AgingChoice& c)
{
    for (const AgingFile& f : agingFiles())
        if (f.choice.scope == c.scope && f.choice.side == c.side && f.choice.summary == c.summary && f.choice.withPF == c.withPF)
            return f;
    // Reached only when the table has no row for the choice, a mistake in the program and not in
    // the user's input. Throwing keeps another choice's file from being printed in its place.
    throw std::logic_error("an aging choice without its file");
}

// The order of the pieces matters. Classification, DebitOnly, summary and withPF give "aging" +
// "specification" + "summary" + "debitonly" + "WithPF" + "_PXF.rpt", the name in that choice's
// row.
QString composedAgingFileName(const AgingChoice& c)
{
    QString name = QStringLiteral("aging");
    // "specification" is the files' own word for a business class's aging.
    name += c.scope == AgingScope::Company ? QStringLiteral("company")
            : c.scope == AgingScope::Classification ? QStringLiteral("specification")
                                                     : QStringLiteral("personal");
    if (c.summary)
        name += QStringLiteral("summary");
    // Both adds no word: the two-sided file is the one without a side in its name.
    if (c.side == AgingSide::DebitOnly)
        name += QStringLiteral("debitonly");
    else if (c.side == AgingSide::CreditOnly)
        name += QStringLiteral("creditonly");
    if (c.withPF)
        name += QStringLiteral("WithPF");
    return name + QStringLiteral("_PXF.rpt");
}

AgingSide agingSide(bool debit, bool credit)
{
    // Both has to be tested first: the line below looks at debit alone and would answer DebitOnly
    // with both boxes ticked.
    if (debit && credit)
        return AgingSide::Both;
    return debit ? AgingSide::DebitOnly : AgingSide::CreditOnly;
}

app::DialogReport agingOptionsReport(const AgingChoice& choice, const QString& code, const QDate& start, const QDate& end)
{
    const AgingFile& f = agingFile(choice);
    // Qt reads MM as the month and mm as minutes, so the case of the letters matters.
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    app::DialogReport r;
    r.file = f.file;
    // For personal accounts the code gives way to an empty text whatever the caller passed. It
    // still holds its place, so that the start date stays second.
    r.values = {db::Value(choice.scope == AgingScope::Personal ? QString() : code), db::Value(text(start)), db::Value(text(end)),
                db::Value(f.kind)};
    r.caption = f.caption;
    r.groupTree = choice.scope == AgingScope::Classification;
    return r;
}

AgingPeriod agingDefaultPeriod(const QDate& today)
{
    // January goes back to December of the year before: 15 January 2024 gives month 12 and year
    // 2023, so 12/01/2023 to 12/31/2023. The year below uses the same test and must change with
    // it.
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    const int year = today.month() == 1 ? today.year() - 1 : today.year();
    return {QDate(year, month, 1), QDate(year, month, ModAR::DaysInMonth(month, year).toInt())};
}

// Stops at the first fault, with Start looked at before End, and returns its message and the box
// to go back to. Defaults are put in for an empty box only when nothing was refused.
AgingPeriodCheck checkAgingPeriod(const QString& startText, const QString& endText, const QDate& today)
{
    using R = controls::DateBox::Reading;
    using F = AgingPeriodCheck::Focus;
    AgingPeriodCheck c;
    // Writes into c and returns a copy, so that each refusal is a single return statement; the
    // dates already read stay in the result.
    const auto refuse = [&c](const char* message, F focus) {
        c.message = QString::fromLatin1(message);
        c.focus = focus;
        return c;
    };
    static const char* const notADate = "Invalid date format. You must follow Year 2000 format: mm/dd/yyyy";
    const R startReading = controls::DateBox::readingOf(startText);
    const R endReading = controls::DateBox::readingOf(endText);
    // The two dates are compared below only where the matching reading is Date.
    c.start = controls::DateBox::dateOf(startText);
    c.end = controls::DateBox::dateOf(endText);
    if (startReading == R::Date) {
        // Today itself is refused, so yesterday is the last start allowed: on 10 March 2024,
        // 03/09/2024 passes and 03/10/2024 does not.
        if (c.start >= today)
            return refuse("Start date cannot be greater than or equal to today's date.", F::Start);
        if (endReading == R::NotADate)
            return refuse(notADate, F::End);
        if (endReading == R::Date) {
            if (c.end >= today)
                return refuse("Ending date cannot be greater than or equal to today's date.", F::End);
            // Equal dates pass and make a period of one day.
            if (c.start > c.end)
                return refuse("Start date cannot be greater than the ending date.", F::Start);
        }
    } else if (startReading == R::NotADate) {
        return refuse(notADate, F::Start);
    } else if (endReading == R::NotADate) {
        // With Start empty the end goes to the report as it stands: a text that is no date
        // would reach it as the period's end, so it is refused as Start would be.
        return refuse(notADate, F::End);
    }
    // Has to come before the defaults, which would turn two empty boxes into a period from 1990 up
    // to yesterday.
    if (startReading == R::Empty && endReading == R::Empty)
        return refuse("You did not specify the date range.", F::Start);
    if (endReading == R::Empty) {
        // Start is a date before today at this point, so yesterday cannot fall before it: a start
        // of 03/09/2024 on 10 March 2024 gives a period of one day.
        c.end = today.addDays(-1);
        c.endFilled = true;
    }
    // Only End was typed. The fixed first day opens the period, and startFilled tells the caller
    // that this date was not the user's.
    if (startReading == R::Empty) {
        c.start = QDate(1990, 1, 1);
        c.startFilled = true;
    }
    return c;
}

} // namespace accounts
