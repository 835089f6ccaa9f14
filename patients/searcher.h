#pragma once
#include "app/selected_patient.h"
#include "patients/list_icons.h"
#include "platform/db/recordset.h"
#include "platform/ui/form.h"
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace patients {

// The docked list's modes, by the index of its option `optPatientType`.
enum SearcherMode { MasterFile = 0, InPatient = 1, OutPatient = 2, Both = 3 };

// What a search of the docked list asks the server for. Values not searched on stay empty.
struct SearchValues {
    QString lastName, hospNum, admissionNumber;
    bool empty() const { return lastName.trimmed().isEmpty() && hospNum.trimmed().isEmpty() && admissionNumber.trimmed().isEmpty(); }
};

// The three values from the search kind and the box. "Last Name", "Hospital #" and
// "Admission #" take the text as typed; "Advanced" reads the trimmed, upper-cased text: a
// number is an admission number, "H" and a number a hospital number, a number and "B" an
// admission number, anything else a last name.
SearchValues searchValues(const QString& kind, const QString& text);

// The statement of a search in a mode, with each value trimmed and quoted.
QString searchStatement(int mode, const SearchValues& values);

// The pane in which the user finds an admission or out-patient visit (or, in the hidden
// master-file mode, a patient) and selects it for the main window's commands. It lives in the
// main window's dock from the main window's load to the end of the program and writes nothing.
class frmSearcher : public ui::Form {
    Q_OBJECT
public:
    frmSearcher();

    // Kept for openers that no part of the program uses.
    QString FormType;      // becomes the caption at load
    QString SearchCaption; // stored only
    QString HospNum() const { return ModVELK::SelectedHospNum; }
    QString AdmissionNumber() const { return ModVELK::SelectedAdmissionNumber; }
    bool Valid() const { return false; }

    // Lays the pane out for a position of its (hidden) splitter: `x` is clamped to at least 750
    // twips and at most the pane's width less 750, and written back.
    void SizeControls(float& x);
    // Enables the main window's commands that suit the mode.
    void ActivateMenus();

    // The "Search" button.
    void Search();
    // The search of a mode change or of the hidden category boxes: the given values, in the
    // current mode.
    void SearchWith(const SearchValues& values);
    int mode() const;
    void setMode(int mode); // as a click on the option
    // A click on the header at 1-based `position`.
    void HeaderClick(int position);
    // The selected row as the shared selection reads it.
    ModVELK::DockedListRow selectedRow() const;
    // The main-window menu that a right-click on the list pops up in the current mode.
    QMenu* contextMenu() const;
    const HeaderSort& sorting() const { return m_sort; }

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Docked in the main window the pane is no window of its own: the main window's
    // activation is the main window's, and the pane never becomes the opener of a dialog.
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setColumns(bool masterFile);
    void fill(const db::Recordset& rs, bool masterFile);
    void openSelected();
    void categorySearch();

    QComboBox* cboSearch;
    QLineEdit* txtSearch;
    QPushButton* cmdFind;
    QProgressBar* pbProgress;
    QTreeWidget* lvwLookUp;
    QWidget* picCategory; // the hidden panel of the three category boxes
    QWidget* picSplitter;
    QWidget* m_splitBar = nullptr; // the bar shown while the splitter is dragged
    QFrame* fraList;
    QWidget* fraFilter;
    QWidget* topStrip;
    HeaderSort m_sort{15};
};

// Places the pane in the main window's dock and shows it (the main window's load).
void showDockedList();

} // namespace patients
