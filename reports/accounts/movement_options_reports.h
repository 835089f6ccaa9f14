#pragma once
#include "app/dialog_report.h"
#include <QDate>
#include <QString>

// The receivable movements of one account at PXF: which of the four movement files a choice of
// layout, items and doctors' fees prints, with its kind code and title, and the values the file
// receives. Pure, tested as tables.
namespace accounts {

struct MovementChoice {
    bool summary = true;
    bool includePF = true;
    bool debit = true;
    bool credit = true;
    bool underPayment = false; // PHIC Under Payment
};

struct MovementFile {
    QString file; // empty when no item is ticked
    QString kind;
    QString title;
};

// The file of a choice: PHIC Under Payment first, then Debit and Credit together, then Debit,
// then Credit; the detailed layout does not look at the doctors' fees.
MovementFile movementFile(const MovementChoice& choice);

// Who the account is: a company's, or a patient's when its code is a hospital number.
struct MovementHolder {
    QString name, address, town;
};

// The report as the dialog prints it: the summaries with thirteen values (0 account, 1 start,
// 2 end, 3 kind, 4 the period line, 5 name, 6 address, 7 town, 8 `today` one month ahead as
// "mmmm dd, yyyy", 9 to 11 empty, 12 title), the detailed reports with nine (0 to 7, 8 title);
// the caption "Schedule of Collection" for all, no group tree, the dialog stays open.
app::DialogReport movementReport(const MovementChoice& choice, const QString& account, const QDate& start, const QDate& end,
                                 const MovementHolder& holder, const QDate& today);

} // namespace accounts
