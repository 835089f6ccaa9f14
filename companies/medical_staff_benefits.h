#pragma once
#include "companies/employee_reports.h"
#include "platform/ui/form.h"
#include <QDate>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class DatePicker;
}

namespace companies {

// The doctors' commission paid: its control numbers, statements, period rule and report.
namespace commission {

// The next number proposed, and the server's time with it.
inline constexpr const char* kProposeStatement =
    "Select IsNull(LastCommissionNum, 0 ) + 1 as CommissionNum, GetDate() as CurDate From Billing..tbVelkCommissionNumber";
QString storedRunStatement(const QString& number);
QString generateStatement(const QDate& start, const QDate& end, const QString& number, const QString& revenue,
                          const QString& item);
// A number as the box shows it: padded with "0" to eight characters, or cut to its first eight.
QString controlNumber(const QString& raw);
// Neither date after today, the start not after the end.
bool periodValid(const QDate& start, const QDate& end, const QDate& today);
// The code-search listing that holds a revenue code's items.
long itemListing(const QString& revenueCode);

struct BenefitsRequest {
    QDate start, end;
    QString revenue, address;
};
ReportCall benefits(const BenefitsRequest& r);
struct CommissionRequest {
    QString revenue, number, hospital, address, userName;
    QDate start, end;
    QString runDate, runTime, item;
};
ReportCall commissionPaid(const CommissionRequest& r, const QString& caption);

} // namespace commission

// One dialog, two reports: the medical staff benefits of a period and revenue code, and the
// doctors' commission paid under a control number (a new run, or a stored one again).
class frmMedicalStaffBenefits : public ui::Form {
    Q_OBJECT
public:
    frmMedicalStaffBenefits();

    QString ReportType;     // "Medical Staff Benefits" or "Doctors Commission"
    QString CommissionType; // "NEW" or "REPRINT"

    QString RunDate, RunTime;

protected:
    void formLoad() override;

private:
    bool isCommission() const;
    bool checkControlNo();
    void checkRevenue();
    bool checkItem();
    void ok();

    QLabel *lblControlNo, *lblItem;
    QLineEdit *txtControlNo, *txtRevenueID, *txtRevenueName, *txtItemID, *txtItemName;
    controls::DatePicker* dtpPeriod[2];
    QPushButton *cmdSearch, *cmdSearchItem, *cmdOK, *cmdCancel;
};

void OpenMedicalStaffBenefits();
void OpenDoctorsCommission(const QString& commissionType);

} // namespace companies
