#include "companies/register_commands.h"
#include "app/commands.h"
#include "companies/invoice_windows.h"
#include "companies/invoicing.h"
#include "companies/salary_deduction.h"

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
}

} // namespace companies
