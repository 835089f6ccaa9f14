#pragma once
#include "platform/ui/form.h"
#include "reports/period/month_date_catalogue.h"
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace controls {
class DatePicker;
}

namespace period {

// The report dialog by month: the opener names the report by its title (and for the fiscal
// reports shows an ending date and the option boxes); OK works out the picked month's first and
// last day, keeps them, and prints the title's report (month_date_catalogue.h) after closing.
// One instance, unloaded by every closing.
class frmReportMonth : public ui::Form {
    Q_OBJECT
public:
    frmReportMonth();

    // The title, kept as given (every comparison upper-cases it); the title labels show it.
    void setReportType(const QString& title);
    QString reportType() const { return m_reportType; }

    // The first and last day of the month of the last OK ("mm/dd/yyyy"), empty after Cancel.
    QString StartDate() const { return m_startDate; }
    QString EndDate() const { return m_endDate; }

    // OK (0) and Cancel (1).
    void cmdOptions_Click(int index);

    MonthChoices choices() const;

protected:
    void formLoad() override;

private:
    void print();

    QString m_reportType, m_startDate, m_endDate;
    QLabel* Label2[2];
    QLabel* Label1;
    controls::DatePicker* dtpReportDate;
    QCheckBox *chkPF, *chkCutOff;
    QPushButton* cmdOptions[2];
};

// Opens the dialog with a title, the opener's settings made after the title, then shown.
// Returns the instance, whose dates outlive its closing.
frmReportMonth& openReportMonth(const QString& title, const std::function<void(frmReportMonth&)>& adjust, bool modal);

} // namespace period
