#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <QDate>
#include <vector>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}

namespace doctors {

// "Disbursement - Accounting Report (Consolidated)": the bank copy of the posted doctors' fees
// of a period remitted on one day, in one of four layouts. It stays open after a report, so
// several can be run one after another.
class frmAcctConso : public ui::Form {
    Q_OBJECT
public:
    frmAcctConso();

    // The file of a layout: detailed or summary, grouped by withholding tax or not.
    static QString reportFile(bool detailed, bool groupByTax);
    // The five values every layout takes, in order.
    static std::vector<db::Value> reportValues(const QDate& remittance, const QString& hospital, const QDate& start,
                                               const QDate& end);

    void cmdSave_Click();

protected:
    void formLoad() override;

private:
    controls::DatePicker* dtpReportDate[3];
    QRadioButton *optDetailed, *optSummary;
    QCheckBox* chkGroupbyTax;
    QPushButton *cmdSave, *cmdCancel;
};

// "Consolidated PF Disbursement": opens the dialog without waiting, or brings it back.
void OpenAcctConso();

} // namespace doctors
