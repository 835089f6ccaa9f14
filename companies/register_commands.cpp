/*
 * Fills the program's command table, pairing each command name with the function that opens its
 * window or report. registerCommands adds the transmittal, employee and commission entries and
 * then calls registerCompanyReportCommands for the statements, agings and date-range reports. Most
 * entries differ only in the code or report title they pass on, so those strings select what the
 * opened window does. Three entries choose by site when they are run, and may pass control to
 * another command by name.
 */
#include "companies/register_commands.h"
#include "app/commands.h"
#include "companies/invoice_windows.h"
#include "companies/invoicing.h"
#include "companies/employee_reports.h"
#include "companies/medical_staff_benefits.h"
#include "companies/salary_deduction.h"
#include "companies/update_department.h"
#include "companies/company_file.h"
#include "companies/company_statements.h"
#include "companies/report_date_entry.h"
#include "app/modvelk.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/window_catalog.h"
#include <QCheckBox>

namespace companies {

// Registering opens nothing; each lambda waits in the table until its command is run. Openers that
// need an argument are wrapped in a lambda, the others are passed as they are.
void registerCommands()
{
    // Transmittal > "In Patient", "Out Patient", "All", "New", "Reprint", "Cancellation".
    app::commands::add(QStringLiteral("mnuInvoicingIn"), [] { OpenInvoicing(QStringLiteral("I")); });
    app::commands::add(QStringLiteral("mnuInvoicingOut"), [] { OpenInvoicing(QStringLiteral("O")); });
    app::commands::add(QStringLiteral("mnuInvoicingAll"), [] { OpenInvoicing(QStringLiteral("A")); });
    // "New" passes a null string where its neighbours pass a letter.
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
    // The dialog compares this word exactly, in upper case; "NEW" makes it propose a number and
    // generate a run.
    app::commands::add(QStringLiteral("mnuDoctorCommissionOthers"), [] { OpenDoctorsCommission(QStringLiteral("NEW")); });
    // "REPRINT" makes the dialog look up the typed control number and fill itself from the stored
    // run.
    app::commands::add(QStringLiteral("mnuDoctorCommissionReprint"), [] { OpenDoctorsCommission(QStringLiteral("REPRINT")); });
    // Maintenance > Build File > "Update Employee's Department".
    app::commands::add(QStringLiteral("mnuEmpDept"), OpenUpdateDepartment);
    // Called from here, so one call to registerCommands registers both groups.
    registerCompanyReportCommands();
}

namespace {

// Shows the shared date dialog for one report. formType picks the starting range in the dialog's
// formLoad: both 1 and 6, the values used below, start with today in both boxes. The fields must
// be set before showModal, which is when the dialog needs them.
void openDateEntry(const QString& reportType, int formType, bool withCutOff = false)
{
    auto& f = ui::form<frmReportDateEntry>();
    f.ReportType = reportType;
    f.FormType = formType;
    // The dialog's constructor hides this box, so reports with a cut-off must reveal it. It is a
    // private member there and is reached by its object name, which has to stay "chkCutOff".
    if (withCutOff)
        f.control<QCheckBox>(QStringLiteral("chkCutOff"))->setVisible(true);
    f.showModal();
}

// An exact, case-sensitive comparison, made afresh on each call.
bool atSite(const char* site) { return ModVELK::HospitalInfo.ClientName == QLatin1String(site); }

} // namespace

// The titles given to openDateEntry are keys as well as text: the dialog hands them unchanged to
// dateEntryReport. A title that yields no file there would make the dialog close and hand back
// dates, which openDateEntry does not read.
void registerCompanyReportCommands()
{
    using app::commands::add;
    // Statement Of Account > Overall Statement of Accounts, the agings by company, Vonk, YMT.
    add(QStringLiteral("mnuInPatientSOA"), [] { OpenStatementOfAccounts(QStringLiteral("I")); });
    add(QStringLiteral("mnuOutPatientSOA"), [] { OpenStatementOfAccounts(QStringLiteral("O")); });
    add(QStringLiteral("mnuAllSOA"), [] { OpenStatementOfAccounts(QStringLiteral("A")); });
    add(QStringLiteral("mnuAgingbyCompany"), [] { OpenStatementOfAccounts(QStringLiteral("C")); });
    add(QStringLiteral("mnuSOAVonkFormat"), OpenStatementOfAccountsVonkFormat);
    add(QStringLiteral("mnuYMT"), [] { openDateEntry(QStringLiteral("YMT REPORT"), 6); });
    // Transmittal.
    add(QStringLiteral("mnuEndorsementSummary"), [] { OpenStatementOfAccounts(QStringLiteral("Endorsement"), true); });
    add(QStringLiteral("mnuTransDetailed"), [] { OpenStatementOfAccounts(QStringLiteral("Endorsement Detailed"), true); });
    // The second report menu's transmittal summaries by patient type, and its "PRAV Reports".
    add(QStringLiteral("OpenEndorsementInPatient"), [] { OpenStatementOfAccounts(QStringLiteral("Endorsement IN PATIENT"), true); });
    add(QStringLiteral("OpenEndorsementOutPatient"), [] { OpenStatementOfAccounts(QStringLiteral("Endorsement OUT PATIENT"), true); });
    // Must read exactly "PRAV Report", or the dialog hides its department box and the three PRAV
    // choices.
    add(QStringLiteral("mnuPRAV"), [] { openDateEntry(QStringLiteral("PRAV Report"), 1); });
    add(QStringLiteral("mnuTransSOASummary"), [] { openDateEntry(QStringLiteral("TRANSMITTED SOA - SUMMARY"), 1); });
    add(QStringLiteral("mnuTransSOADetailed"), [] { openDateEntry(QStringLiteral("TRANSMITTED SOA - DETAILED"), 1); });
    // The last argument shows the cut-off box, whose state goes to the report with the dates.
    add(QStringLiteral("mnuAgingTransmittal"), [] { openDateEntry(QStringLiteral("TRANSMITTAL AGING"), 1, true); });
    add(QStringLiteral("mnuTransAgingDetailed"), [] { openDateEntry(QStringLiteral("TRANSMITTAL AGING - DETAILED"), 1, true); });
    add(QStringLiteral("mnuHMOLedger"), [] { openDateEntry(QStringLiteral("HMO LEDGER"), 1); });
    add(QStringLiteral("mnuAgingbyCompanyOPDInvoice"), [] { OpenStatementOfAccounts(QStringLiteral("E")); });
    add(QStringLiteral("mnuAgingbyCompanyWithInvoice"), [] { OpenStatementOfAccounts(QStringLiteral("D")); });
    // Reports > Aging: the reports-format agings at ZEKPO; elsewhere the aging dialog of the
    // period reports.
    add(ui::controlName(QStringLiteral("mnuAgingDetailed"), 1), [] {
        // Tested inside the lambda, so the site is read when the command is run and need not be
        // known at registration.
        if (atSite("ZEKPO"))
            OpenStatementOfAccounts(QStringLiteral("F"));
        else
            app::commands::run(QStringLiteral("OpenAgingDetailed"));
    });
    add(ui::controlName(QStringLiteral("mnuAgingDetailed"), 2), [] {
        // The summary twin of the entry above: "G" in place of "F", and its own command elsewhere.
        if (atSite("ZEKPO"))
            OpenStatementOfAccounts(QStringLiteral("G"));
        else
            app::commands::run(QStringLiteral("OpenAgingSummary"));
    });
    // Collection Reports.
    add(QStringLiteral("mnuHBPayments"), [] { openDateEntry(QStringLiteral("ALLOCATED HOSPITAL BILL PAYMENTS"), 1); });
    add(QStringLiteral("mnuHBPaymentsDetailed"),
        [] { openDateEntry(QStringLiteral("ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED"), 1); });
    add(QStringLiteral("mnuAllocatedPF"), [] {
        // Only this site uses the date dialog here. The others run a command by name, so that name
        // must be in the table by the time the menu is used, not when this line is registered.
        if (atSite("JQU"))
            openDateEntry(QStringLiteral("PF ALLOCATED PAYMENTS"), 1);
        else
            app::commands::run(QStringLiteral("OpenAllocatedPFPayments"));
    });
    // Maintenance.
    add(QStringLiteral("mnuCompanyInfo"), OpenCompanyFile);
}

} // namespace companies
