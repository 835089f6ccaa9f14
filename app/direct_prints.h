#pragma once
#include <QString>

// The main window's own prints: each asks what it needs (a search or the quarter dialog),
// opens its report file from the report folder and shows it in the modal viewer. Errors of
// the report engine reach the caller as db::Error.
namespace app {

// The Excel export offered at site KTV before the co-maker report and the blocklisted list
// are shown: a file named after the report and the time in the user's documents folder.
// Returns the file written, or "" when the user declined.
QString OfferReportExport(const QString& reportPath);
// The folder the export offer writes to.
QString exportFolder();

void PrintCoMakerReport();                  // Reports > Others > "Co-Maker"
void PrintBlocklistedPatients();            // Reports > Others > "List of Blocklisted Patients"
void PrintInquiryOfGuarantor();             // Maintenance > "Inquiry of Guarantor"
void PrintReceivablesWithNoAccountNumber(); // Maintenance > "Receivables W/ no Account #"
void PrintWTaxQuarter();                    // Doctor Reports > WithHolding Tax Report > "FORM 2307"

} // namespace app
