/*
 * Guards the ledger's commands. ledgerClick runs a command's work under the hourglass and turns a
 * db::Error into a message. CheckARAccount looks the shown admission up and either lets the
 * command go on or offers manual posting; it lets a db::Error pass, so it needs a caller that
 * catches it, such as work run through ledgerClick.
 */
#include "ledger/ar_check.h"
#include "app/database_error.h"
#include "app/modvelk.h"
#include "ledger/patients_ledger.h"
#include "patients/manual_posting.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/db/recordset.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"

namespace ledger {

QString arAccountStatement(const QString& admissionNumber)
{
    return QStringLiteral("Select * from Billing..tbVelkMaster where IDNum = ") + db::quoted(admissionNumber);
}

void ledgerClick(frmPatientsLedger& ledger, const std::function<void()>& work)
{
    ui::BusyPointer busy(&ledger);
    try {
        work();
    } catch (const db::Error& e) {
        // Set back by hand because the message is shown while `busy` is still in scope.
        ui::setMousePointer(ui::Pointer::Default, &ledger);
        app::reportDatabaseError(QStringLiteral("The ledger could not do this."), e, QString(), u"ledger");
    }
}

bool CheckARAccount(frmPatientsLedger& ledger)
{
    if (!ModVELK::CurrentUser || !ModVELK::CurrentUser->SQLCONNECTION())
        throw db::Error(QStringLiteral("There is no connection to the database."));
    const db::Recordset rs = ModVELK::CurrentUser->SQLCONNECTION()->open(arAccountStatement(ledger.AdmissionNumber),
                                                                        db::CursorType::Static, db::LockType::ReadOnly);
    if (!rs.eof())
        return true;
    ui::setMousePointer(ui::Pointer::Default, &ledger);
    const ui::Answer a = ui::msgBox(QStringLiteral("Sorry you are not allowed to use this option to non-AR patients!\n"
                                                   "To post charges to this patient you have to manually post it.\n"
                                                   "Do you want to proceed with manual posting?"),
                                    ui::YesNo | ui::Question, QStringLiteral("Notification"));
    if (a != ui::Answer::Yes)
        return false;
    // The ledger's own numbers: the docked list may show another patient by now (Next Patient).
    const QString hospNum = ledger.HospNum, admissionNumber = ledger.AdmissionNumber;
    // Both numbers are copied before this call, so nothing reads the ledger's fields once it has
    // been closed.
    ledger.unload();
    patients::OpenManualPosting(hospNum, admissionNumber);
    // False even after Yes: the posting goes on in the other window, so the calling command must
    // stop and leave the closed ledger alone.
    return false;
}

} // namespace ledger
