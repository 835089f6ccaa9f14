#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace controls {
class DatePicker;
}
namespace db {
class Recordset;
}

namespace companies {

// The empty layout of the two patient lists: seven columns, the first hidden, one blank row.
void resetPatientGrid(QTableWidget* grid);
// Fills a list from a result set from column 1 on, under the result's own field names.
void bindGrid(QTableWidget* grid, const db::Recordset& rs);
// Moves the source's current row to the end of the target (filling a blank last row first);
// the only data row of the source leaves it in the empty layout. False when the current row
// is no data row (column 2 empty).
bool movePatientRow(QTableWidget* source, QTableWidget* target);
// A cell's text; empty for a cell that holds nothing.
QString gridText(const QTableWidget* grid, int row, int col);

} // namespace companies

// The transmittal window: a company or business class, its discharged patients offered by the
// server, the patients to include, and "&Generate Report" (the generation lives beside it in
// companies/transmittals.h).
class frmInvoicing : public ui::Form {
    Q_OBJECT
public:
    frmInvoicing();

    // "I", "O" or "A"; replaced by "I" when the window loads.
    QString PatientType = QStringLiteral("I");
    void LoadPatients();

protected:
    void formLoad() override;

private:
    bool checkCode();
    void scopeChanged();
    void patientTypeChanged();
    void generate();
    void resetAfterGeneration();

    QRadioButton* optCompany;
    QRadioButton* optClass;
    QLineEdit* txtAccount[2];
    QLabel* Label1;
    QPushButton* cmdFind;
    QRadioButton* optPatientType[3];
    controls::DatePicker* dtpStartDate;
    controls::DatePicker* dtpEndDate;
    QCheckBox* chkExcludeDate;
    QTableWidget* grdPatients;
    QTableWidget* grdIncludedPatients;
    QPushButton* cmdOptions[4];
    QPushButton* cmdSearchPatients;
    QPushButton* cmdSave;
    QPushButton* cmdClose;
    QCheckBox* chkHMOFormat;
    QGroupBox* fraBegBal;
    QLineEdit* txtBegBalance;
    controls::DatePicker* dtpBalDate;
    QGroupBox* fraRemarks;
    QLineEdit* txtRemarks;
    QCheckBox* chkDoctor;
    ui::EntrySnapshot m_loaded; // as opened, searched or generated: Close asks when it changed since
};

namespace companies {
// Transmittal > "In Patient", "Out Patient", "All" (the type set before showing) and "New".
void OpenInvoicing(const QString& patientType);
} // namespace companies
