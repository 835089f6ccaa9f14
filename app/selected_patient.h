#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The patient the main window's commands work on: the row selected in the docked patient list,
// read by `GetSelectedPatient` into the program-wide selection values. The list itself lives
// in patients/, above app/: it installs `ReadDockedList` when its folder registers its
// commands (with the command "ShowPatientList" that the main window runs at its load).
namespace ModVELK {

inline QString SelectedHospNum;
inline QString SelectedAdmissionNumber;
inline QString SelectedAccountNum;
inline bool SelectedIsDischarged = false;

// What the docked list shows at its selected row, by the columns the selection reads.
struct DockedListRow {
    bool listEnabled = false;    // the list holds the result of a search that found rows
    bool masterFile = false;     // the list is in its master-file mode (no admission columns)
    bool hasSelectedRow = false; // a row is selected
    QString hospNum;             // column 0
    QString admissionNumber;     // column 1 in the admission modes
    QString dischargeDate;       // column 6 in the admission modes
    QString accountNum;          // column 8 in the admission modes
};
inline std::function<DockedListRow()> ReadDockedList;

// The message of every command that finds no patient to work on.
QString noPatientSelectedText();

// Reads the selected row of the docked list into the selection values. A disabled list (no
// search yet, or the last one found nothing), an enabled one without a selected row, or no
// list at all shows the information "Please select patient's record from the grid!" and
// returns false, with the selection empty. Never throws.
bool GetSelectedPatient();

// Empties the hospital, admission and account numbers (the discharge flag keeps its last value,
// as every reader reads it only after a successful selection).
void ClearSelection();

} // namespace ModVELK
