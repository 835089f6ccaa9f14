#pragma once
#include "platform/ui/form.h"
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DatePicker;
}
namespace ui {
class LeaveCheck;
class TitleBanner;
} // namespace ui

namespace doctors {

// One dialog for the doctors' charge, payment and ledger reports and the recorded medical-fee
// collection run (a new run, or a stored one reprinted by its control number). Statements and
// the report table live in medical_fee_run.h.
class frmMedicalFeeCollection : public ui::Form {
    Q_OBJECT
public:
    frmMedicalFeeCollection();

    // Set by the opener before the dialog is shown.
    QString ReportType; // compared upper-cased
    QString ReportForm; // "NEW" or empty (a reprint), for the medical-fee collection only

    // The field checks as leaving each box runs them; false keeps the focus in the box.
    bool checkDoctor();
    bool checkAccount();
    bool checkCertifier();
    bool checkUser();
    bool checkControlNo();
    // The category button: the pick list on the code box's text.
    void cmdCategory_Click();
    void cmdOK_Click();

    // The certifier's title its last successful check kept.
    const QString& certifierTitle() const { return m_certifierTitle; }

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isCollection() const;
    // Re-runs, from the boxes as they stand, the checks a shortcut could have passed by.
    bool recheck();

    ui::TitleBanner* banner;
    QLabel *lblControlNo, *lblUser, *Label1[4], *Lable1, *Label2;
    QLineEdit *txtControlNo, *txtDoctor[2], *txtUser[2], *txtAccount[2], *txtCollector[2];
    QLineEdit *txtDocCategoryID, *txtDocCategory;
    controls::DatePicker* dtpPeriod[2];
    QPushButton *cmdBuild[2], *cmdFind, *cmdUser, *cmdCategory, *cmdOK, *cmdCancel;
    QGroupBox* fraCategory;
    QCheckBox* chkWBalances;
    ui::LeaveCheck *m_doctorCheck, *m_accountCheck, *m_certifierCheck, *m_userCheck, *m_controlCheck;
    QString m_certifierTitle;
    // What each looked-up box held when its check last accepted it.
    QString m_doctorAccepted, m_accountAccepted, m_certifierAccepted;
};

// The openers of the doctors' report menus.
void OpenDoctorsReport(const QString& reportType, bool withBalances);
void OpenMedicalFeeCollection(const QString& reportForm);

} // namespace doctors
