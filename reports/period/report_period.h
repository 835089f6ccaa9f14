#pragma once
#include "platform/ui/form.h"
#include "reports/period/period_catalogue.h"
#include <QString>
#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}

namespace period {

class ScopePanel;

// The report dialog by period: the opener gives it a report title, adjusts its options where
// its menu item asks, and shows it; OK prints the title's report from the catalogue
// (period_catalogue.h) and the dialog stays for another run until Cancel. One instance.
class frmReportPeriod : public ui::Form {
    Q_OBJECT
public:
    frmReportPeriod();

    // The title as the opener passes it: shown in the heading, and every new title runs the
    // set-up (the cut-off box of the five titles that offer it).
    void setReportType(const QString& title);
    QString reportType() const { return m_reportType; }

    // The dialog's width in twips: wider than the left part brings the account-scope panel
    // and "With Prof. Fee" into view.
    void setDialogWidth(int twips);


    void cmdOK_Click();
    void cmdCancel_Click();

    // What the boxes stand for now, as the catalogue reads them.
    PeriodChoices choices() const;

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_reportType;
    QLabel* Label2[2];
    QLabel* Label1[3];
    controls::DatePicker* dtpPeriod[3];
    QCheckBox *chkCutOff, *chkBC, *chkWithProf;
    QGroupBox *fraRentals, *fraFooter;
    QRadioButton *optDetailed, *optSummary;
    controls::DatePicker* dtpFooter;
    QLabel* lblAmount;
    QLineEdit* txtAmount;
    QWidget* rightPanel;
    ScopePanel* scopePanel;
    QPushButton *cmdOK, *cmdCancel;
};

// Opens the dialog with a title, the opener's adjustments made after the title, then shown.
void openReportPeriod(const QString& title, const std::function<void(frmReportPeriod&)>& adjust, bool modal);

} // namespace period
