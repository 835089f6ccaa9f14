#include "patients/register_commands.h"
#include "app/commands.h"
#include "app/modvelk.h"
#include "app/selected_patient.h"
#include "patients/ar_info.h"
#include "patients/ar_registration.h"
#include "patients/lookup.h"
#include "patients/manual_posting.h"
#include "patients/master_search.h"
#include "patients/patient_list.h"
#include "patients/patient_profile.h"
#include "patients/searcher.h"

namespace patients {

void registerCommands()
{
    app::commands::add(QStringLiteral("ShowPatientList"), showDockedList);
    app::commands::add(QStringLiteral("OpenSelectedManualPosting"), [] { OpenSelectedManualPosting(QStringLiteral("Select")); });
    // File > Masterfile, File > Confinement/consultation and Maintenance > Build File.
    app::commands::add(QStringLiteral("mnuCompanyProfileNew"), [] { OpenPatientProfile(QString()); });
    app::commands::add(QStringLiteral("mnuCompanyProfileSelect"), [] {
        ModVELK::SelectedHospNum.clear();
        ModVELK::SelectedAdmissionNumber.clear();
        if (ModVELK::GetSelectedPatient())
            OpenPatientProfile(ModVELK::SelectedHospNum);
    });
    app::commands::add(QStringLiteral("mnuManualPostingNew"), OpenARRegistration);
    app::commands::add(QStringLiteral("mnuManualPostingSelect"), [] { OpenSelectedManualPosting(QStringLiteral("Select")); });
    app::commands::add(QStringLiteral("mnuARInfo"), OpenARInfo);
    app::commands::add(QStringLiteral("LookUpManualPosting"), [] {
        const LookUpChoice& c = lookUpChoice();
        OpenManualPosting(c.hospNum, c.admissionNumber);
    });
    MasterSearch = [](const QString& lastName, const QString& firstName, const QString& middleName) {
        auto& f = ui::form<frmMasterSearch>();
        f.LastName = lastName;
        f.FirstName = firstName;
        f.MiddleName = middleName;
        f.ReturnColumn = 3;
        f.showModal();
        return f.HospNumber;
    };
    ModVELK::ReadDockedList = []() -> ModVELK::DockedListRow {
        if (auto* pane = ui::loadedForm<frmSearcher>())
            return pane->selectedRow();
        return {};
    };
    ModVELK::UpdateLogFile = [](const QString& employeeCode, const QString& remarks) {
        patientList().Update_LogFile(employeeCode, remarks);
    };
}

void OpenSelectedManualPosting(const QString& mode)
{
    ModVELK::SelectedHospNum.clear();
    ModVELK::SelectedAdmissionNumber.clear();
    if (!ModVELK::GetSelectedPatient())
        return;
    OpenManualPosting(ModVELK::SelectedHospNum,
                      mode == QLatin1String("NEW") ? QStringLiteral("NEW") : ModVELK::SelectedAdmissionNumber);
}

} // namespace patients
