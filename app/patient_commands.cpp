#include "app/patient_commands.h"
#include "app/consolidated_ar.h"
#include "app/modvelk.h"
#include "app/selected_patient.h"
#include "platform/db/quote.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/workstation.h"

namespace app {

void BlocklistOrRevoke()
{
    if (!ModVELK::GetSelectedPatient())
        return;
    db::Connection& connection = *ModVELK::CurrentUser->SQLCONNECTION();
    const QString hospNum = ModVELK::SelectedHospNum;
    bool blocklisted = false;
    {
        db::Recordset rs = connection.execute(QStringLiteral("Select PatientStatus from Patient_Data..tbMaster Where HospNum = ") +
                                              db::quoted(hospNum));
        if (!rs.eof()) {
            const db::Value status = rs.field(QStringLiteral("PatientStatus"));
            blocklisted = !status.isNull() && status.toString() == QLatin1String("B");
        }
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to ") +
                       (blocklisted ? QStringLiteral("revoke blocklisting of ") : QStringLiteral("blocklist ")) +
                       QStringLiteral("the patient?"),
                   ui::YesNo | ui::Question, QStringLiteral("Warning")) != ui::Answer::Yes)
        return;
    {
        ui::BusyPointer busy;
        connection.execute(QStringLiteral("Billing..sp_Velk_BlockListOrRevokeBlocklisting ") + db::quoted(hospNum));
    }
    ui::msgBox(blocklisted ? QStringLiteral("Revoke blocklisting successfull")
                           : QStringLiteral("The patient has been successfully blocklisted"),
               ui::Information, QStringLiteral("Notification"));
}

void ConsolidatedPatientsAR()
{
    if (!ModVELK::GetSelectedPatient())
        return;
    ShowConsolidatedPatientsAR(ModVELK::SelectedHospNum);
}

} // namespace app
