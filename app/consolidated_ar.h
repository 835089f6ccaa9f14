#pragma once
#include <QString>

namespace app {

// "Consolidated Patient's AR" for one patient: the server prepares the report's data (every
// receivable account of the patient with its balances), then "ConsolidatedARPatients.rpt" is
// shown in the modal viewer, captioned "Consolidated AR Patients". Errors reach the caller.
void ShowConsolidatedPatientsAR(const QString& hospNum);

} // namespace app
