/*
 * Picks a report file, kind code and title from the ticked choices, then lays out the values in
 * the fixed order the report expects. movementReport calls movementFile first and returns an empty
 * report when it finds no file. Both work on their arguments alone, and the caller supplies
 * today's date.
 */
#include "reports/accounts/movement_options_reports.h"
#include "app/modfunctions_basic.h"
#include "platform/db/value.h"

namespace accounts {

MovementFile movementFile(const MovementChoice& c)
{
    auto row = [](const char* file, const char* kind, const char* title) {
        return MovementFile{QString::fromLatin1(file), QString::fromLatin1(kind), QString::fromLatin1(title)};
    };
    if (c.summary) {
        if (c.underPayment)
            return row("receivablemovementsummaryall.rpt", "7", "Summary of Underpayments (PHIC)");
        // Leaving the fees out changes the file and raises the kind by three: both items give "2"
        // or "5", Debit "1" or "4", Credit "3" or "6". Credit with fees has a file of its own.
        const char* file = c.includePF ? "receivablemovementsummaryall.rpt" : "receivablemovementsummaryallwithoutpf.rpt";
        if (c.debit && c.credit)
            return row(file, c.includePF ? "2" : "5", "Over-all Statement of Accounts (Summary)");
        if (c.debit)
            return row(file, c.includePF ? "1" : "4", "Summary of Unpaid Bills");
        if (c.credit)
            return c.includePF ? row("receivablemovementsummarycredit.rpt", "3", "Summary Of Overpayments (PHIC/Company)")
                               : row(file, "6", "Summary Of Overpayments (PHIC/Company)");
        return {};
    }
    // One file serves all the detailed choices; the kind and the title tell them apart.
    const char* file = "receivablemovementdetailedall.rpt";
    if (c.underPayment)
        return row(file, "7", "Medicare Underpayment (Detailed)");
    if (c.debit && c.credit)
        return row(file, "2", "Over-all Statement of Accounts (Detailed)");
    if (c.debit)
        return row(file, "1", "Unpaid Bills (Detailed)");
    if (c.credit)
        return row(file, "3", "Overpayments (PHIC/Company) (Detailed"); // the office's title, as it always read
    return {};
}

app::DialogReport movementReport(const MovementChoice& choice, const QString& account, const QDate& start, const QDate& end,
                                 const MovementHolder& holder, const QDate& today)
{
    const MovementFile f = movementFile(choice);
    app::DialogReport r;
    if (f.file.isEmpty())
        return r;
    const QString from = start.toString(QStringLiteral("MM/dd/yyyy")), to = end.toString(QStringLiteral("MM/dd/yyyy"));
    r.file = f.file;
    r.values = {db::Value(account), db::Value(from), db::Value(to), db::Value(f.kind),
                db::Value(QStringLiteral("From: ") + from + QStringLiteral(" - ") + to), db::Value(holder.name),
                db::Value(holder.address), db::Value(holder.town)};
    if (choice.summary) {
        bool ok = false;
        // AddOneMonth works on text, so the date is written out and parsed back. If parsing fails,
        // ok stays false and the value is left empty, which keeps its place in the list.
        const QDate ahead =
            db::parseDate(ModFunctionsBasic::AddOneMonth(today.toString(QStringLiteral("MM/dd/yyyy"))), &ok).date();
        r.values.emplace_back(ok ? ahead.toString(QStringLiteral("MMMM dd, yyyy")) : QString());
        // These empty places keep the title in position: eight values, the date and three blanks
        // put it at index 12.
        for (int i = 0; i < 3; ++i)
            r.values.emplace_back(QString());
    }
    r.values.emplace_back(f.title);
    r.caption = QStringLiteral("Schedule of Collection");
    return r;
}

} // namespace accounts
