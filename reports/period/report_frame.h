#pragma once
#include "reports/period/period_catalogue.h"
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
}
namespace ui {
class Form;
class LeaveCheck;
}

// The pieces the report dialogs of this folder share: the account-scope panel with its code
// checks and find buttons, and the frame of OK (hourglass, the preparing statement, the report
// loaded, the KTV export offer, the modal viewer).
namespace period {

// The right-hand panel: the four scope options (Frame1), the company frame (fraCompany:
// txtAccount(0) code, txtAccount(1) name, cmdFind) and the business-class frame (fraBC:
// txtAccount(3) code, txtAccount(2) name, cmdBC). A scope click shows its frame and empties
// every code and name box; a code box is checked when the focus leaves it, except towards one
// of the `skip` controls (the Cancel button).
class ScopePanel : public QWidget {
public:
    ScopePanel(QWidget* parent, const QList<QWidget*>& skip);

    Scope scope() const;
    // The values the scope passes, from the boxes as they stand.
    ScopeValues values() const;

    QRadioButton *optAll, *optCompany, *optBusinessClass, *optPersonal;
    QGroupBox *Frame1, *fraCompany, *fraBC;
    QLineEdit* txtAccount[4];
    QPushButton *cmdFind, *cmdBC;

private:
    void scopeClicked();
    void findThrough(QLineEdit* box, ui::LeaveCheck* check);
};

// Sends the statement a report needs run first (the per-patient schedules fill the user's
// work rows); nothing for a report without one. Outside any transaction: the procedure
// keeps its own.
void sendPreparation(db::Connection& connection, const PeriodReport& report);

// The ending every report of these dialogs shares once it is loaded: at site KTV the export
// offer, then the report in a modal viewer over the dialog.
void showLoadedReport(const QString& path, bool groupTree, const QString& caption);

// OK's frame: hourglass on the dialog while `prepare` picks the report, its statement runs and
// the report opens; a report without a file prints nothing; then the dialog closes when the
// report asks it, and the shared ending. An error of the database or the report engine is
// told in a plain sentence with the server's text, the pointer is normal again and the
// dialog stays as it was. False on such an error.
bool printReport(ui::Form* dialog, const std::function<PeriodReport()>& prepare);

// In place of that ending, the titles printed one report per day: one question whether to
// print straight away, then each calendar day from the start to the end date (none when the
// start is later), its report chosen by the boxes as they stand at that day, the export offer
// (the prooflist's own at every site, the dialog's at KTV), then the printer or a modal viewer
// per day, the hourglass until the walk ends. An error ends the walk at its day, told in a
// plain sentence with the server's text; the days before stay printed or shown. False then.
bool walkDays(ui::Form* dialog, const std::function<PeriodChoices()>& choices);

} // namespace period
