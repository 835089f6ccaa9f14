#pragma once
#include "platform/ui/form.h"
#include "reports/period/month_date_catalogue.h"
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace controls {
class DatePicker;
}

namespace period {

// The report dialog by date: the opener names the report by its title and may relabel the date;
// OK prints the title's report (month_date_catalogue.h) after closing, or for "Assess Rentals"
// hands the date over to the clinic rentals' batch assessment, which closes the dialog when it
// ran. One instance, unloaded by every closing.
class frmReportDate : public ui::Form {
    Q_OBJECT
public:
    frmReportDate();

    void setReportType(const QString& title);
    QString reportType() const { return m_reportType; }

    // OK (0) and Cancel (1).
    void cmdOptions_Click(int index);

    DateChoices choices() const;

protected:
    void formLoad() override;

private:
    void print();
    void assessRentals();

    QString m_reportType;
    QLabel* Label2[2];
    QLabel* Label1[1];
    controls::DatePicker* dtpReportDate;
    QPushButton* cmdOptions[2];
};

// Opens the dialog with a title, the opener's settings made after the title, then shown.
void openReportDate(const QString& title, const std::function<void(frmReportDate&)>& adjust, bool modal);

} // namespace period
