#pragma once
#include "doctors/commission_run.h"
#include "platform/ui/form.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace controls {
class DatePicker;
}

namespace doctors {

class clsAccountStatus;

// The imaging commission run of site PXF: one revenue centre and period at a time, in six
// steps paced by a timer so the clerk sees each one tick; the reprint of a run by its control
// number, the unpaid-commission report and the exams left without commission. The statements
// are commission::Run's; the window only paces, shows and reports.
class frmCommission : public ui::Form {
    Q_OBJECT
public:
    frmCommission();
    ~frmCommission() override;

protected:
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTab(int tab);
    int currentTab() const;
    void txtPassword_Change();
    void cmdNext_Click();
    void tmr1_Timer();
    bool SelectCommissionTransactions();
    bool LoadPatientBalances();
    bool TagCommissionTransactions();
    bool SaveCommission();
    void PrintCommissionReport(const QString& number);
    commission::StoredRun LoadCommissionRun(const QString& number);
    void StartAnimation();
    void StopAnimation();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdLook_Click();
    void cmdExams_Click();

    void markDone(int step);
    void unmark(int step, bool black);
    // Back to Idle: the given steps cleared (in black after a failed selection, in the plain
    // colour after a finished or broken run), the inputs open, the focus on the centre.
    void backToIdle(int steps, bool black);
    // A step that failed: nothing of the run stays written, the clerk reads why.
    void stepFailed(const std::exception& error);
    void showLoadedRun(const commission::StoredRun& run);
    void openReport(const commission::ReportCall& call);
    clsAccountStatus& accountStatus();

    QLabel* lblTab[3];
    QWidget* pic[3];
    QComboBox *Combo1, *Combo2;
    controls::DatePicker *DTPicker1, *DTPicker2, *DTPicker3, *DTPicker4;
    QLineEdit* txtPassword;
    QLabel* lbl69;
    QPushButton *cmdNext, *cmdExams, *cmdExit, *cmdPrint, *cmdCancel, *cmdLook, *cmdExit2;
    QCheckBox* chk[6];
    QLabel* lblStep[6];
    QTableWidget* Grid1;
    QProgressBar *pb1, *ani1;
    QLineEdit* txtControlNum;
    QLabel *lblIssueDate, *lblIssueTime, *lblDepartment, *lblDateRange;
    QTimer* tmr1;

    std::unique_ptr<clsAccountStatus> m_status;
    commission::Run m_run;
    qint32 m_number = 0;
    commission::StoredRun m_loaded;
};

void OpenCommission();

} // namespace doctors
