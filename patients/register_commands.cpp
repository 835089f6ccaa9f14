#include "patients/register_commands.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/selected_patient.h"
#include "patients/patient_list.h"
#include "patients/searcher.h"

namespace patients {

void registerCommands()
{
    app::commands::add(QStringLiteral("ShowPatientList"), showDockedList);
    ModVELK::ReadDockedList = []() -> ModVELK::DockedListRow {
        if (auto* pane = ui::loadedForm<frmSearcher>())
            return pane->selectedRow();
        return {};
    };
    ModVELK::UpdateLogFile = [](const QString& employeeCode, const QString& remarks) {
        patientList().Update_LogFile(employeeCode, remarks);
    };
}

} // namespace patients
