#pragma once
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace adjustments {

// The file of co-makers who sign promissory notes with the patients: found by code or by the
// first letters of the last name as the search box is typed, shown with the patients whose
// notes each one signed, added, corrected and deleted. Opened modally from Maintenance >
// Build File > "Co Maker"; it takes no properties and returns nothing.
class frmCoMakerEntry : public ui::Form {
    Q_OBJECT
public:
    frmCoMakerEntry();

    // The window's named steps.
    void ClearFields();
    void FormatGrids();
    void LoadCoMakers();
    void LoadPatientsOfCoMaker();
    void ShowSelectedCoMaker();

    // The zip code's leave check: a code that is not blank must be found.
    bool txtZipCode_Validate();

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdFileValue_Click(int index);
    // The zip-code search with the text of the zip-code box; false when nothing was found.
    bool SearchZipCode();
    void AddNew();
    void Save();
    void Delete();
    void CloseWindow();
    // Shows the rows in the grid by position, the first `columns` of them; false when the
    // read failed (its text was shown).
    bool bind(QTableWidget* grid, const QString& statement, int columns);

    QLabel* lblFileValue[13];
    QLineEdit* txtFileValue[13];
    QPushButton* cmdFileValue[6];
    QTableWidget* mshFileValue;
    QTableWidget* mshFlexPx;
    bool m_binding = false;
    bool m_clickOnCurrentRow = false;
};

} // namespace adjustments
