#pragma once
#include "app/dialog_report.h"
#include "reports/accounts/report_frame.h"
#include "platform/db/currency.h"
#include <QDate>
#include <optional>

namespace ui {
class LeaveCheck;
}

namespace accounts {

// The balance limit of the box as an amount: empty is 0, "1,000" a thousand; nullopt for a text
// that is no amount.
std::optional<db::Currency> collectorAreaBalanceLimit(const QString& text);
// The schedule of collection of one barangay.
app::DialogReport collectorAreaReport(const QDate& start, const QDate& end, const QString& zone, db::Currency limit,
                                      const QString& address);

class frmReportCollectorArea : public ReportDialog {
    Q_OBJECT
public:
    frmReportCollectorArea();
    void print() override;
    bool txtBarangay_Validate();
    bool txtBalanceLimit_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtBarangay[2];
    QLineEdit* txtBalanceLimit;
    controls::DatePicker* dtpPeriod[2];
    ui::LeaveCheck *m_barangayCheck, *m_limitCheck;
};

void registerCollectorAreaCommands();

} // namespace accounts
