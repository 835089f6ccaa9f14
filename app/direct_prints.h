#pragma once
#include <QString>

// The main window's own prints: each asks what it needs (a search or the quarter dialog),
// opens its report file from the report folder and shows it in the modal viewer. Errors of
// the report engine reach the caller as db::Error.
namespace app {

// The Excel export offered before a report is shown: a file named after the report and the
// time in the user's documents folder. The site KTV's offer ("Do you wish to export the
// report?", Export Report to Disk) comes before the co-maker report, the blocklisted list and
// the transmittals; the plain offer ("Do you want to export the file?") before the unpaid
// bills by invoice at every site. Returns the file written, or "" when the user declined.
// The text form (".txt") serves the supporting copies that are text files.
enum class ExportQuestion { Report, File };
enum class ExportFormat { Excel, Text };
QString OfferReportExport(const QString& reportPath, ExportQuestion question = ExportQuestion::Report,
                          ExportFormat format = ExportFormat::Excel);
// The folder the export offer writes to.
QString exportFolder();

void PrintCoMakerReport();                  // Reports > Others > "Co-Maker"
void PrintBlocklistedPatients();            // Reports > Others > "List of Blocklisted Patients"
void PrintInquiryOfGuarantor();             // Maintenance > "Inquiry of Guarantor"
void PrintReceivablesWithNoAccountNumber(); // Maintenance > "Receivables W/ no Account #"
void PrintWTaxQuarter();                    // Doctor Reports > WithHolding Tax Report > "FORM 2307"

} // namespace app
