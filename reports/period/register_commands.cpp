#include "reports/period/register_commands.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "reports/period/additional_reports.h"
#include "reports/period/aging.h"
#include "reports/period/batch_jobs.h"
#include "reports/period/report_date.h"
#include "reports/period/report_month.h"
#include "reports/period/report_period.h"
#include "controls/date_picker.h"
#include "platform/db/value.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace period {

namespace {

void show(ui::Form& f, const char* control, bool visible)
{
    f.control<QWidget>(QLatin1String(control))->setVisible(visible);
}

void modal(const char* title, const std::function<void(frmReportPeriod&)>& adjust = {})
{
    openReportPeriod(QLatin1String(title), adjust, true);
}

void OpenAccountsReceivableSummary()
{
    // The only title that passes the account scope: the wide dialog shows its panel.
    modal("Summary Report - Accounts Receivable", [](frmReportPeriod& f) { f.setDialogWidth(9315); });
}

void OpenAccountReceivableReportSummary()
{
    modal("Account Receivable Report - Summary", [](frmReportPeriod& f) { show(f, "chkBC", true); });
}

void OpenKTVAging()
{
    modal("Aging Report", [](frmReportPeriod& f) {
        show(f, "Label1_0", false);
        show(f, "dtpPeriod_0", false);
        show(f, "fraRentals", true);
        f.control<QLabel>(QStringLiteral("Label1"), 1)->setText(QStringLiteral("REPORT DATE"));
    });
}

void OpenPersonalAccounts5TUp()
{
    modal("Personal Accounts ( 5,000.00 Up)", [](frmReportPeriod& f) {
        show(f, "lblAmount", true);
        show(f, "txtAmount", true);
        f.setWindowTitle(QStringLiteral("INDIVIDUAL ACCOUNTS"));
    });
}

// The second report menu's "SOA Unpaid Bills" items: the cut-off date comes into view.
void OpenSchedulePerPatient(const char* title)
{
    modal(title, [](frmReportPeriod& f) {
        show(f, "dtpPeriod_2", true);
        show(f, "Label1_2", true);
    });
}

void modeless(const char* title, const std::function<void(frmReportPeriod&)>& adjust = {})
{
    openReportPeriod(QLatin1String(title), adjust, false);
}

// The daily discharges prooflist: KTV's own title there, the detailed discharges elsewhere; the
// cut-off layout is always printed, so its box goes out of sight still ticked.
void OpenDischargesProoflist()
{
    const bool ktv = ModVELK::HospitalInfo.ClientName == QLatin1String("KTV");
    modeless(ktv ? "Receivable Discharges - KTV" : "Receivable Discharges",
             [](frmReportPeriod& f) { show(f, "chkCutOff", false); });
}

void aging(const char* title, bool modal = true, const std::function<void(frmAging&)>& adjust = {})
{
    openAging(QLatin1String(title), adjust, modal);
}

// At RWZ the agings are printed with the doctors' fees unless the clerk clears the box.
void tickProfFeeAtRWZ(frmAging& f)
{
    if (ModVELK::HospitalInfo.ClientName == QLatin1String("RWZ"))
        f.control<QCheckBox>(QStringLiteral("chkWithPF"))->setChecked(true);
}

void OpenAgingDetailed()
{
    aging("Aging - Detail Report", true, [](frmAging& f) {
        show(f, "chkWAdd", false);
        tickProfFeeAtRWZ(f);
    });
}

// The Summary of Accounts: the title first, since the layout step loads the dialog and the
// load copies the title into the labels; "All" stays selected though hidden.
void OpenSummaryOfAccounts()
{
    aging("SUMMARY OF ACCOUNTS", true, [](frmAging& f) {
        f.initializeSummaryOfAccounts();
        show(f, "optOption_0", false);
    });
}

// The fiscal-year reports pick an ending date, of whose month the last day is reported.
void OpenFiscalYear(const char* title, bool excludePFShown)
{
    openReportMonth(QLatin1String(title), [excludePFShown](frmReportMonth& f) {
        f.control<QLabel>(QStringLiteral("Label1"))->setText(QStringLiteral("Ending Date"));
        auto* picker = f.control<controls::DatePicker>(QStringLiteral("dtpReportDate"));
        picker->setDate(ui::now().date());
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        show(f, "chkCutOff", true);
        if (excludePFShown)
            show(f, "chkPF", true);
    }, true);
}

// No menu shows it; the month the dialog worked out is read once it has closed.
void OpenComparativeCreditAndCollection()
{
    const frmReportMonth& f = openReportMonth(QStringLiteral("Comparative Credit and Collection Report"), {}, true);
    const QString start = f.StartDate();
    bool valid = false;
    db::parseDate(start, &valid);
    // Cancel leaves no month: nothing to tell, so no empty box.
    if (!valid && !start.isEmpty())
        ui::msgBox(start);
}

void dateDialog(const char* title, bool modal, const char* label = nullptr)
{
    openReportDate(QLatin1String(title), [label](frmReportDate& f) {
        if (label)
            f.control<QLabel>(QStringLiteral("Label1"), 0)->setText(QLatin1String(label));
    }, modal);
}

} // namespace

void registerCommands()
{
    using app::commands::add;
    // The access prompt's batch jobs.
    registerBatchJobs();
    // Reports > Accounts Receivable.
    add(QStringLiteral("mnuAccountsReceivableSummary"), OpenAccountsReceivableSummary);
    add(QStringLiteral("mnuAccountsReceivableByClassification"), [] { modal("Accounts Receivable - By Classification"); });
    add(QStringLiteral("mnuARVer1Summary"), OpenAccountReceivableReportSummary);
    add(QStringLiteral("mnuARVer2Summary"), [] { modal("Account Receivable Report - Summary (Version 2)"); });
    add(QStringLiteral("mnuARVer2Detailed"), [] { modal("Account Receivable Report - Detailed (Version 2)"); });
    // Accounts Receivable > Schedule.
    add(QStringLiteral("mnuAgingSchedulebyYear"), [] { modal("Schedule - By Year"); });
    add(QStringLiteral("mnuAgingScheduleByMonthDetailed"), [] { modal("Schedule - By Month(Detailed)"); });
    add(QStringLiteral("mnuAgingScheduleByMonthSummarized"), [] { modal("Schedule - By Month(Summary)"); });
    // Overall Statement of Accounts > "All Personal".
    add(QStringLiteral("mnuOverallSOAPersonal"), [] { modal("Overall Statement of Accounts"); });
    // Reports > Others.
    add(QStringLiteral("mnuMedicareBalances"), [] { modal("Medicare Balances Report"); });
    add(QStringLiteral("mnuPersonalAccountsWithBalances"), [] { modal("Personal Accounts With Balances"); });
    add(QStringLiteral("mnuPersonalAccounts5tUp"), OpenPersonalAccounts5TUp);
    // Aging > "KTV Format".
    add(QStringLiteral("mnuKTVAging"), OpenKTVAging);
    // Doctor Reports: items no menu shows; their titles have no report, so OK prints nothing.
    add(QStringLiteral("mnuDoctorCommissionLaboratory"), [] { modal("Doctors Commission - Laboratory"); });
    add(QStringLiteral("mnuDoctorCommissionPT"), [] { modal("Doctors Commission - Physical Therapy"); });
    // Reports > Aging, the schedule by age and the diagnosis summary. The aging menu items
    // belong to the company statements, which hand these two over outside ZEKPO.
    add(QStringLiteral("OpenAgingDetailed"), OpenAgingDetailed);
    add(QStringLiteral("OpenAgingSummary"), [] { aging("Aging - Summary Report", true, tickProfFeeAtRWZ); });
    add(QStringLiteral("mnuAgingScheduleByAging"), [] { aging("Receivable Schedule By Age", false); });
    add(QStringLiteral("mnuSummaryOfPatientWDiagnosis"), [] { aging("Summary of Patients with Diagnosis"); });
    add(QStringLiteral("mnuSummaryofAccts"), OpenSummaryOfAccounts);
    // The month dialog: Aging > "Fiscal Year", Others, Collection Reports.
    add(QStringLiteral("mnuFiscal_1"), [] { OpenFiscalYear("YEAR-END COMPARATIVE REPORT", true); });
    add(QStringLiteral("mnuFiscal_2"), [] { OpenFiscalYear("FISCAL AGING REPORT - BREAKDOWN", false); });
    add(QStringLiteral("mnuDischarges"), [] { openReportMonth(QStringLiteral("Total Discharges per Company"), {}, false); });
    add(QStringLiteral("mnuPerformanceCollectionReport"),
        [] { openReportMonth(QStringLiteral("Monthly Performance Collection Report"), {}, true); });
    // Never shown: the dialog holds no report of these titles, so OK prints nothing.
    add(QStringLiteral("mnuExtensionInPatient"),
        [] { openReportMonth(QStringLiteral("Summary of Monthly Extension - In Patient"), {}, false); });
    add(QStringLiteral("mnuExtensionOut"),
        [] { openReportMonth(QStringLiteral("Summary of Monthly Extension - Out Patient"), {}, false); });
    add(QStringLiteral("mnuReportComparative"), OpenComparativeCreditAndCollection);
    // The second report menu asks for a month where the main menu's item of that name asks for a period.
    add(QStringLiteral("OpenPersonalAccountsWithBalancesByMonth"),
        [] { openReportMonth(QStringLiteral("Personal Accounts With Balances"), {}, true); });
    // The date dialog: Quality Objective Report, Collection Reports, and the rentals' batch run.
    add(QStringLiteral("mnuQAPart1"), [] { dateDialog("QA PART 1", true, "Report Period"); });
    add(QStringLiteral("mnuQAPart2"), [] { dateDialog("QA PART 2", true, "Report Period"); });
    add(QStringLiteral("mnuCompanyAging"), [] { dateDialog("QA AGING", true, "Report Period"); });
    add(QStringLiteral("mnuPaymentSummaryReport"), [] { dateDialog("Payment Summary Report", true); });
    add(QStringLiteral("mnuDailyColectionReport"), [] { dateDialog("Daily Collection Report", true); });
    add(QStringLiteral("mnuBreakdownOfDailyCollection"), [] { dateDialog("Breakdown of Daily Collection", true); });
    add(QStringLiteral("mnuBreakdownAnalysis"), [] { dateDialog("Breakdown Analysis", true); });
    add(QStringLiteral("mnuBatchAssess"), [] { dateDialog("Assess Rentals", false, "Report Date"); });
    add(QStringLiteral("mnuKTVBatchAssess"), [] { dateDialog("Assess Rentals", false, "Report Date"); });
    // Never shown: the dialog holds no report of this title, so OK prints nothing.
    add(QStringLiteral("mnuAgingEmployees"), [] { aging("Aging - Employees"); });
    // Reports > Collection Reports.
    add(QStringLiteral("mnuUnallocatedCollection"), [] { modal("Unallocated Collections"); });
    add(QStringLiteral("mnuDoubtfulAccountPayments"), [] { modal("Doubtful Account Payments"); });
    add(QStringLiteral("mnuBadDebtAccountpayments"), [] { modal("Bad Debt Account Payments"); });
    add(QStringLiteral("mnuScheduleOfCollections"), [] { modal("Schedule of Collection"); });
    // Reports > Others.
    add(QStringLiteral("mnuMonthlyCensus"), [] { modal("Monthly Census"); });
    add(QStringLiteral("mnuOPDSOABatchDetailed"), [] { modeless("Detailed OPD SOA"); });
    add(QStringLiteral("mnuOPDSOABatchSummary"), [] { modeless("Summarized OPD SOA"); });
    add(QStringLiteral("mnuProoflist"), OpenDischargesProoflist);
    add(QStringLiteral("mnuReceivableDischargesFortheDay"), [] { modal("Receivable Discharges"); });
    add(QStringLiteral("mnuReceivableDischargesSummary"), [] { modeless("Receivable Discharges Summary"); });
    add(QStringLiteral("mnuScheduleofDiscountReport"), [] { modal("Schedule of Discount"); });
    add(QStringLiteral("mnuSummaryofDiscount"), [] { modal("Summary of Discount"); });
    add(QStringLiteral("mnuSpecialProcedues"), [] { modeless("Special Procedures Report"); });
    add(QStringLiteral("mnuMultipleCompany"), [] { modal("Multiple Company Patients Report"); });
    add(QStringLiteral("mnuLumpsum"), [] { modal("UnAllocated Lumpsum Payments"); });
    add(QStringLiteral("mnuFringeBenefit"), [] {
        modeless("Fringe Benefit", [](frmReportPeriod& f) {
            show(f, "fraRentals", true);
            show(f, "fraFooter", false);
        });
    });
    // The two rental menus: a frame an earlier title showed stays until a caller hides it.
    add(QStringLiteral("mnuKTVRentalReport"), [] {
        modeless("KTV Rentals", [](frmReportPeriod& f) {
            show(f, "fraRentals", true);
            show(f, "fraFooter", true);
        });
    });
    add(QStringLiteral("mnuRentalReport"), [] { modeless("Rentals", [](frmReportPeriod& f) { show(f, "fraRentals", true); }); });
    add(QStringLiteral("mnuMonthlyRentalReport"), [] {
        modeless("Monthly Rentals", [](frmReportPeriod& f) { show(f, "fraRentals", false); });
    });
    // For the second report menu, which lives in another folder.
    add(QStringLiteral("OpenSchedulePerPatient"), [] { OpenSchedulePerPatient("SCHEDULE - PER PATIENT"); });
    add(QStringLiteral("OpenSchedulePerPatientDischarged"), [] { OpenSchedulePerPatient("SCHEDULE - PER PATIENT DISC"); });
    add(QStringLiteral("OpenScheduleOfCollection"), [] { modal("Schedule of Collection"); });
    // List of Posted Transactions, a menu shown at PXF only.
    add(QStringLiteral("OpenPostedTransactionSummary"), [] { modal("POSTED TRANSACTION SUMMARY"); });
    add(QStringLiteral("OpenPostedTransactionDetailed"), [] { modal("POSTED TRANSACTION DETAILED"); });
    // Reports > "Additional Reports": the second report menu, modeless beside the main window.
    add(QStringLiteral("mnuAdditionalReport"), OpenAdditionalReports);

}

} // namespace period
