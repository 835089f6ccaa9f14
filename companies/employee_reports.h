#pragma once
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include <QDate>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
}

namespace companies {

// The logged-in user's connection, which the employees' windows send on; a db::Error when
// there is none.
db::Connection& userConnection();

// A report a dialog prints: its file, its values by position and the viewer's caption.
struct ReportCall {
    QString file;
    std::vector<db::Value> values;
    QString caption;
};

namespace employeereports {

struct PaymentsRequest {
    bool allEmployees = false;
    QDate start, end;
    QString classCode, classDescription, address;
};
// "All Employees" prints by class for every employee; "Specific Classification" one class.
ReportCall payments(const PaymentsRequest& r);

enum class MedicinesKind { Summary, Specific, SummaryPerYear };
struct MedicinesRequest {
    MedicinesKind kind = MedicinesKind::Summary;
    QString account, address, headName, headTitle, companyName, companyAddress;
    QDate year;
};
ReportCall medicines(const MedicinesRequest& r);

// Only accounts of this class may be printed one by one: the medicines benefit.
inline constexpr const char* kMedicinesClass = "S";

} // namespace employeereports

// The employees' payments of a period, of one business class or of all employees.
class frmEmployeesPayments : public ui::Form {
    Q_OBJECT
public:
    frmEmployeesPayments();
    QString ReportType; // kept; nothing reads it

protected:
    void formLoad() override;

private:
    bool checkClass();
    void print();

    QRadioButton* optOptions[2];
    QLineEdit* txtClass[2];
    QPushButton* cmdFind;
    controls::DatePicker* dtpPeriod[2];
    QPushButton* cmdOptions[2];
};

// The employees' medicines benefit: all accounts in summary or per year, or one account of the
// benefit's class with a certifying section head.
class frmEmployeesMeds : public ui::Form {
    Q_OBJECT
public:
    frmEmployeesMeds();
    QString PatientType; // kept; nothing reads it

protected:
    void formLoad() override;

private:
    bool checkAccount();
    bool checkSectionHead();
    void print();

    QRadioButton* optOption[3];
    QLineEdit* txtAccount[2];
    QPushButton *cmdFind, *cmdBuild;
    QLineEdit* txtCollector[2];
    controls::DatePicker* dtpReportYear;
    QPushButton* cmdOptions[2];
    QString m_headTitle;
};

void OpenEmployeesPayments();
void OpenEmployeesMeds();

} // namespace companies
