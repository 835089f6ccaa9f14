#pragma once
#include "doctors/disbursement_reports.h"
#include "doctors/fee_lists.h"
#include "platform/ui/form.h"
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ctlGrid;
namespace controls {
class DatePicker;
}

namespace doctors {

// The desk from which the credit office pays the doctors their professional fees: for a period
// it lists the fees collected by card and by check, shows the disbursement reports and (later)
// posts, unposts and exports them. One window serves eight modes; the opener chooses one
// through `ReportType` and `presentMode`.
class frmPerDoctorPerOR : public ui::Form {
    Q_OBJECT
public:
    frmPerDoctorPerOR();

    // The mode, 1 to 8 (see disbursement_modes.h); every button reads it.
    std::int16_t ReportType() const { return m_reportType; }
    void setReportType(std::int16_t mode) { m_reportType = mode; }
    // Sets the mode and presents the window in it: first everything a mode may change goes back
    // to the design (visibility, enabling, captions, the tabs), so that a window still open from
    // another mode does not keep that mode's look; dates, options and lists stay as they are.
    void presentMode(std::int16_t mode);

    // Read-only properties nothing sets.
    QString StartDate() const { return m_startDate; }
    QString EndDate() const { return {}; }
    QString SelectedCollector() const { return {}; }
    QString Shift() const { return {}; }
    QString ShiftName() const { return {}; }

    void InitCashGrid();
    void InitCheckGrid();
    void Clear_Values();
    void Refresh_Card();
    void Refresh_Check();

    // The report views of the "DETAILED" tab's button in modes 5, 6 and 8.
    void ViewPostedTransaction();
    void ViewPostedTransactionAcctng();
    void ViewLocalCopy();

    // The bank's diskette and the supporting copy of each tab (modes 3 and 4).
    void ExportDiskette();
    void ExportSupportingCopy();
    void ExportDiskette_Card();
    void ExportSupportingCopy_Card();
    void ExportDiskette_Check();
    void ExportSupportingCopy_Check();

    // Takes back the "DETAILED" tab's posted period; the completion flag tells whether it did.
    void UnpostDisbursement();
    // Records the remittance date (dtpReportDate(6)) of the posted disbursement `number`.
    void UpdateRemittanceDate(const QString& number);
    bool completed() const { return m_completed; }

    // The window's options as the report views read them, at this moment.
    DisbursementOptions options() const;

    // Button handlers, public so that openers and tests press them as a click does.
    void cmdView_Click();
    void cmdGenerate_Click();
    void cmdGenerateCheck_Click();
    void cmdOption3_Click();
    void cmdExcude_Click();
    void cmdViewCard_Click();
    void cmdCheckView_Click();
    void cmdCardPost_Click();
    void cmdPostCheck_Click();
    void cmdPost_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // What a mode may change in a control, as designed.
    struct Design {
        bool hidden;
        bool disabled;
        QString caption;
    };

    controls::DatePicker* makeDate(int index, QWidget* parent);
    void buildDetailedTab(QWidget* page);
    void buildListTab(QWidget* page, FeeList list);
    void buildHiddenFrames(QWidget* page);
    void rememberDesign();
    void restoreDesign();
    void dropListsItCannotGenerate();
    void openOnLastPostedPeriods();
    void widenToShowNetAmount();
    void initGrid(ctlGrid& grid, FeeList list);
    void refresh(FeeList list);
    void excludeRow(ctlGrid& grid);
    void lookUpDoctor();
    void showReport(DisbursementView view);
    void optPatient_Click();
    void postListed(FeeList list);
    // The Card (Check) tab's diskette or supporting copy; returns the report file it loaded, or
    // nothing when the period holds nothing for the bank.
    QString exportListDiskette(bool card);
    QString exportListSupportingCopy(bool card);
    // Runs an export of modes 3 and 4, telling a failure.
    void runExport(const std::function<void()>& work);

    std::int16_t m_reportType = 0;
    QString m_startDate;
    bool m_completed = false; // set by the postings once they complete
    // The period each list (card, check) was last generated for: a list is posted only for it.
    std::array<std::pair<QDate, QDate>, 2> m_listedPeriod{};
    std::map<QWidget*, Design> m_design;

    QTabWidget* SSTab1 = nullptr;
    std::array<controls::DatePicker*, 7> dtpReportDate{};

    // tab 0, "DETAILED"
    QGroupBox *Frame6, *Frame3, *Frame4, *fraGroupType, *fraReportType, *fraTransType, *Frame10;
    QRadioButton *optInPatient, *optOutPatient, *optCash, *optAR;
    std::array<QRadioButton*, 4> optReportOption{};
    QLineEdit *txtDoctorID, *txtDoctorName;
    QRadioButton *optAll, *optBank, *optLocal;
    QRadioButton *optCashNone, *optGroupDate, *optGroupWTax;
    QRadioButton *optDetailed, *optSummary;
    QRadioButton *optCC, *optCard, *optCheck;
    QCheckBox* chkCheck;
    QLabel *Label1, *Label2, *Label7;
    std::array<QLabel*, 3> Label3{};
    QPushButton *cmdUpdate, *cmdView, *cmdPost, *cmdCancel;

    // tab 1, "Card"
    QGroupBox *Frame7, *Frame9, *fraCard;
    QRadioButton *optInPatientCard, *OptOutPatientCard, *optCardAll, *optCardBank, *optCardLocal;
    QRadioButton *Option1, *optCardDate, *optCardWTax;
    QLabel *Label5;
    QPushButton *cmdGenerate, *cmdOption3, *cmdViewCard, *cmdCardPost;
    ctlGrid* ctlCard;

    // tab 2, "Check"
    QGroupBox *Frame8, *Frame5, *fraCheck;
    QRadioButton *optInPatientCheck, *optOutPatientCheck, *optAllCheck, *optBankCheck, *optLocalCheck;
    QRadioButton *Option2, *optCheckDate, *optCheckWTax;
    QCheckBox* chkDateCheck;
    QLabel *Label6, *Label4;
    QPushButton *cmdGenerateCheck, *cmdExcude, *cmdCheckView, *cmdPostCheck;
    ctlGrid* ctlCheck;

    // never shown
    QGroupBox *Frame1, *Frame2, *fraCriteria;
    QLineEdit *txtCollectorID, *txtCollectorName;
    std::array<QRadioButton*, 2> optShift{};
    std::array<QRadioButton*, 2> optOptions{};
    QComboBox* cmbShift;
};

// Opens the window in a mode as the main window's disbursement commands do: modeless, or
// modal for the posted transactions.
void OpenDisbursement(std::int16_t reportType);

} // namespace doctors
