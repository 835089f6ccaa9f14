#pragma once
#include "platform/ui/form.h"
#include "reports/period/aging_catalogue.h"
#include "reports/period/summary_of_accounts.h"
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}
namespace ui {
class LeaveCheck;
}

namespace period {

// The aging dialog: the opener names the report by its title, may tick or hide a box, and
// shows it; OK prints the title's report (aging_catalogue.h) after closing itself. One
// instance, unloaded by every closing, so each opening starts from the designed boxes.
class frmAging : public ui::Form {
    Q_OBJECT
public:
    frmAging();

    // The title, kept as given (every comparison upper-cases it); the title labels show it.
    void setReportType(const QString& title);
    QString reportType() const { return m_reportType; }

    // OK (0) and Cancel (1) share one handler, the period check first.
    void optOptions_Click(int index);

    AgingChoices choices() const;
    SummaryOfAccountsChoices summaryChoices() const;

    // The Summary of Accounts layout: one report date, the company scope, the cut-off types and
    // the remark of the date (the dialog loads inside, so the title is set first).
    void initializeSummaryOfAccounts();

protected:
    void formLoad() override;
    void formActivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optOption_Click(int index);
    bool checkCompany();
    bool checkClass();
    void find(QLineEdit* box, ui::LeaveCheck* check);
    bool checkBalance();
    void print();
    void printSummaryOfAccounts();
    void dtpPeriod_Change();

    QString m_reportType;
    bool m_closingAtOnce = false; // Escape or the close box: Cancel without the period check
    QLabel *lblTitle, *lblSTitle, *lblBalance;
    QLabel* Label1[2];
    QGroupBox *Frame1, *Frame2, *fraCutOffType, *fraRemarks;
    controls::DatePicker* dtpPeriod[2];
    QCheckBox *chkNewFormat, *chkWithPF, *chkWithCutoff, *chkWAdd;
    QRadioButton* optOption[3];
    QLineEdit* txtAccount[2];
    QLineEdit* txtClass[2];
    QLineEdit *txtBalance, *txtRemarks;
    QPushButton *cmdFind, *cmdClass;
    QRadioButton *optPayment, *optNone, *optTrans;
    QPushButton* optOptions[2];
};

// Opens the dialog with a title, the opener's settings made after the title, then shown.
void openAging(const QString& title, const std::function<void(frmAging&)>& adjust, bool modal);

} // namespace period
