/*
 * Ties menu command names to the functions that open the rental windows or run the batch
 * assessment; registerCommands has to run before those commands can be used.
 */
#include "rentals/register_commands.h"
#include "rentals/batch_assessment.h"
#include "rentals/document_commands.h"
#include "rentals/individual_assess.h"
#include "rentals/ktv_rentals_window.h"
#include "rentals/payment_window.h"
#include "rentals/rental_window_support.h"
#include "rentals/rentals_window.h"
#include "app/batch_assess_request.h"
#include "app/commands.h"

namespace rentals {

void registerCommands()
{
    registerDocumentCommands();
    using app::commands::add;
    // Rental.
    add(QStringLiteral("mnuChargeElectricBill"), OpenRentals);
    add(QStringLiteral("mnuIndividualAssess"), OpenIndividualAssess);
    add(QStringLiteral("mnuPostPartialPayment"), OpenPostPartialPayment);
    add(QStringLiteral("mnuRevokeAssessment"), OpenRevokeAssessment);
    // &Rental, site KTV's own.
    add(QStringLiteral("mnuKTVChargeElectricBill"), OpenKTVRentals);
    // The date dialog's OK under the title "ASSESS RENTALS".
    add(QLatin1String(app::kBatchAssessRentalsCommand), [] {
        // A reference, not a copy: the date is read from the shared request and the result is
        // written back to it in `executed`, where the dialog's side can find it.
        app::BatchAssessRequest& r = app::batchAssessRequest;
        r.executed = BatchAssessRentals(support::connection(), r.reportDate, support::employeeCode());
    });
}

} // namespace rentals
