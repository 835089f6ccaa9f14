/*
 * Turns the docked list's selected row into the program-wide selection, clearing the old values
 * before reading so that a failed read cannot leave the previous patient's numbers behind.
 */
#include "app/selected_patient.h"
#include "platform/ui/msgbox.h"

namespace ModVELK {

QString noPatientSelectedText()
{
    return QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records");
}

void ClearSelection()
{
    SelectedHospNum.clear();
    SelectedAdmissionNumber.clear();
    SelectedAccountNum.clear();
}

bool GetSelectedPatient()
{
    ClearSelection();
    DockedListRow row;
    bool read = false;
    try {
        // An empty function, like one that throws, ends in the message below.
        if (ReadDockedList) {
            row = ReadDockedList();
            read = true;
        }
    } catch (...) {
        read = false;
    }
    if (!read || !row.listEnabled || !row.hasSelectedRow) {
        ui::msgBox(noPatientSelectedText(), ui::Information);
        return false;
    }
    SelectedHospNum = row.hospNum;
    // A master-file row sets no admission or account number; both stay empty from the clearing
    // above.
    if (row.masterFile) {
        SelectedIsDischarged = false;
    } else {
        SelectedIsDischarged = !row.dischargeDate.trimmed().isEmpty();
        SelectedAdmissionNumber = row.admissionNumber;
        SelectedAccountNum = row.accountNum;
    }
    return true;
}

} // namespace ModVELK
