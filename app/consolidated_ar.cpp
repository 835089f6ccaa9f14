/*
 * Prints one patient's consolidated receivables: the stored procedure prepares the data, the
 * report is loaded, then the viewer opens, and this order matters because the report depends on
 * the prepared data.
 */
#include "app/consolidated_ar.h"
#include "app/modvelk.h"
#include "app/report_output.h"
#include "platform/db/quote.h"
#include "platform/ui/workstation.h"

namespace app {

void ConsolidatedARPreparation::prepare(const QString& hospNum)
{
    m_connection.execute(QStringLiteral("Billing..sp_Velk_RepConsolidatedPatientsAR ") + db::quoted(hospNum));
}

void ShowConsolidatedPatientsAR(const QString& hospNum)
{
    {
        // The inner block ends the busy pointer before the modal viewer opens.
        ui::BusyPointer busy;
        ConsolidatedARPreparation(*ModVELK::CurrentUser->SQLCONNECTION()).prepare(hospNum);
        ModVELK::LoadReport(ModVELK::ReportFile(QStringLiteral("ConsolidatedARPatients.rpt")),
                            {db::Value(ModVELK::HospitalInfo.Address1)});
    }
    ModVELK::ShowReport(false, QStringLiteral("Consolidated AR Patients"), false, true);
}

} // namespace app
