#include "companies/register_commands.h"
#include "app/commands.h"
#include "companies/invoice_windows.h"
#include "companies/invoicing.h"
#include "companies/employee_reports.h"
#include "companies/medical_staff_benefits.h"
#include "companies/salary_deduction.h"
#include "companies/update_department.h"

namespace companies {

void registerCommands()
{
    // Transmittal > "In Patient", "Out Patient", "All", "New", "Reprint", "Cancellation".
    app::commands::add(QStringLiteral("mnuInvoicingIn"), [] { OpenInvoicing(QStringLiteral("I")); });
    app::commands::add(QStringLiteral("mnuInvoicingOut"), [] { OpenInvoicing(QStringLiteral("O")); });
    app::commands::add(QStringLiteral("mnuInvoicingAll"), [] { OpenInvoicing(QStringLiteral("A")); });
    app::commands::add(QStringLiteral("mnuInvoicingNew"), [] { OpenInvoicing(QString()); });
    app::commands::add(QStringLiteral("mnuInvoicingReprint"), OpenInvoiceReprinting);
    app::commands::add(QStringLiteral("mnuInvoiceCancellation"), OpenInvoiceCancellation);
    // Summary of Unpaid Bills > "by Invoice Number".
    app::commands::add(QStringLiteral("mnuUnpaidbyInvoice"), OpenUnpaidByInvoice);
    // Employees: File > "Salary Deduction".
    app::commands::add(QStringLiteral("mnuSalaryDeduction"), OpenSalaryDeduction);
    // Statement Of Account > Employees Report > "Employees Payments", "Employees Medicines".
    app::commands::add(QStringLiteral("mnuEmployeesPayments"), OpenEmployeesPayments);
    app::commands::add(QStringLiteral("mnuEmployeesMeds"), OpenEmployeesMeds);
    // Others > "List of Medical Staff Benefits"; Doctor Reports > Commission > "New", "Reprint".
    app::commands::add(QStringLiteral("mnuMedicalStaffBenefits"), OpenMedicalStaffBenefits);
    app::commands::add(QStringLiteral("mnuDoctorCommissionOthers"), [] { OpenDoctorsCommission(QStringLiteral("NEW")); });
    app::commands::add(QStringLiteral("mnuDoctorCommissionReprint"), [] { OpenDoctorsCommission(QStringLiteral("REPRINT")); });
    // Maintenance > Build File > "Update Employee's Department".
    app::commands::add(QStringLiteral("mnuEmpDept"), OpenUpdateDepartment);
}

} // namespace companies
