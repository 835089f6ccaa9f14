#pragma once
#include "reports/accounts/aging_options_reports.h"
#include "reports/accounts/report_frame.h"
#include <utility>
#include <vector>

namespace controls {
class DateBox;
}
class QVBoxLayout;

namespace accounts {

// PXF's receivable aging of one company, one business class or the personal accounts. Codes
// are checked through the data layer's searches and picked from its list window; the dates may
// be left empty (defaults filled at OK). It stays open behind the viewer, so that several
// agings can be printed in a row.
class frmAgingOptions : public ReportDialog {
public:
    frmAgingOptions();

    void print() override;
    AgingChoice choice() const;

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scopeChosen();
    void pickCompany();
    void pickClassification();
    // The searches of OK; false after a refusal or a failure (told).
    bool findAccount(QString& code);
    bool findClassification(QString& code);
    void refuse(const QString& message, QWidget* focus);

    QLabel* Label9;
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QRadioButton *optCompanyRange, *optSpecific, *optPersonalOnly, *optSummary, *optDetailed;
    QLineEdit *txtFirstCompany, *txtClassification;
    QPushButton *cmdHelp1, *cmdHelp3, *cmdOk, *cmdExit;
    controls::DateBox *DTPicker1, *DTPicker2;
    QCheckBox *chkDebit, *chkCredit, *chkProfFee;
};

// The parts the PXF option dialogs share, laid out alike below the dialog's own account frame: a
// row of the "Cut-Off Date" frame `Frame3` (Start `DTPicker1`, End `DTPicker2`), the "Print
// Options" frame `Frame1` with the dialog's check boxes (name, caption; in that order in
// `checks`) and the "Report Type" frame `Frame4` (`optSummary`, `optDetailed`); then `cmdOk`
// "&OK" and `cmdExit` "E&xit" at the right.
struct OptionDialogParts {
    QGroupBox *Frame1, *Frame3, *Frame4;
    controls::DateBox *DTPicker1, *DTPicker2;
    std::vector<QCheckBox*> checks;
    QRadioButton *optSummary, *optDetailed;
    QPushButton *cmdOk, *cmdExit;
};
OptionDialogParts buildOptionDialogParts(QWidget* dialog, QVBoxLayout* page, const std::vector<std::pair<QString, QString>>& checks);
// The date keys of the option dialogs: Enter or Down in Start moves to End; Enter, Down or Up in
// End moves back to Start. True when the key was taken.
bool moveBetweenOptionDates(QObject* watched, QEvent* event, QWidget* start, QWidget* end);

// The account check of the PXF option dialogs at OK, with its refusals (title "Notification",
// the focus back in the box): an empty box is refused, else its text is searched as an account
// code, then as a company's name (the movement dialog's pick list writes the name back). False
// after a refusal; rsSearch is closed either way; a server error is thrown to the caller.
bool checkOptionAccount(QLineEdit* box, QString& code);

void registerAgingOptionsCommands();

} // namespace accounts
