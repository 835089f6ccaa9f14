#pragma once
#include "platform/ui/form.h"
#include <QString>
#include <array>
#include <vector>

class QPushButton;
class QRadioButton;
namespace controls {
class DatePicker;
}
namespace db {
class Value;
}

namespace collections {

// The values of the list of promissory notes, by position: the period (passed also for all
// notes), the sort ("P" by patient name, "D" by discharge date), the hospital's address and the
// scope ("Y" all notes, "N" the period's).
std::vector<db::Value> promissoryListValues(QDate start, QDate end, bool byPatientName, const QString& address, bool all);

// "Promissory Note" of the report menu: prints the list of promissory notes of a period, or all
// of them, sorted by patient or by discharge, with the export offer at KTV.
class frmPromisoryNoteReport : public ui::Form {
    Q_OBJECT
public:
    frmPromisoryNoteReport();

    void cmdOK_Click();
    void cmdCancel_Click();
    void optReportOption_Click(int index);

protected:
    void formLoad() override;

private:
    std::array<QRadioButton*, 2> optReportOption{};
    std::array<controls::DatePicker*, 2> dtpPeriod{};
    std::array<QRadioButton*, 2> optSorting{};
    QPushButton *cmdOK, *cmdCancel;
};

} // namespace collections
