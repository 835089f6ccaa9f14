#pragma once
#include "adjustments/help_search.h"
#include "platform/ui/form.h"
#include <map>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;

namespace doctors {
struct DoctorEntry;
}

// "  Doctor Build File": the doctor master file every program of the suite shares. The list
// finds a doctor as the user types and shows the whole record; only the "Rental" tab, with the
// doctor's clinic-rental terms and its own buttons, can be selected. Rows of the list count from
// 1, 0 meaning none.
class frmDoctorBF : public ui::Form {
    Q_OBJECT
public:
    frmDoctorBF();

    void Activate(); // reloads the list; the first time also shows row 1
    void ShowDoctorRecord();
    void ClearDoctorFields();
    void ClearRentalInfo();
    bool SaveRental();
    // Whether the business-class (zip-code) file has rows: with rows the shared pick list is set
    // to that list (ListCode 4000, 4001); without, the user is told and the window closes.
    // Nothing in the program calls them yet.
    bool CheckBusinessClasses();
    bool CheckZipCodes();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    // Exit, Escape and the close box: ask first while a doctor or his rental terms are edited.
    void cmdExit_Click();
    void cmdRentalEdit_Click();
    void cmdRentalCancel_Click();
    void cmdRentalSave_Click();
    void txtDoctorID_Check();
    void cmdVend_Click();
    void cmdBrowse_Click();
    void cmdPrintList_Click();

    // The search box's typed character (0 drops it; a letter comes back upper-cased) and its keys
    // going down; the list's keys going down. Each returns true when the key was used up.
    void txtSearch_KeyPress(int& keyAscii);
    bool searchFoundNothing() const;
    bool txtSearch_KeyDown(int key);
    bool Grid1_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    int currentRow() const; // 0 when none
    int rowCount() const;   // doctor rows
    QString cell(int row, int column) const;
    doctors::DoctorEntry entry() const;

protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const char* name, int index = -1) const;
    void moveTo(int row, bool scrollTop);
    void writeCounter();
    void remark(const QString& text);
    void viewState();
    void showRecordTabs(bool shown);
    void setSearchEnabled(bool enabled);
    void lookUp(QLineEdit* code, QLineEdit* description, const QString& text, bool category);
    bool fieldKey(const QString& name, int key); // true when the key was used up
    bool checkCodeFile(const QString& statement, qint16 listCode, const QString& emptyMessage);

    QLineEdit* txtSearch;
    QLabel *lblSearch, *lblRecordNum, *lblMode;
    QTableWidget* Grid1;
    QTabWidget* SSTab1;
    QGroupBox* frameDoctor;
    QScrollArea* m_recordAreas[2]; // the record's and the schedule's tab pages
    std::map<QString, QLineEdit*> m_boxes; // by object name
    QRadioButton *optMale, *optFemale;
    QCheckBox *chkStatus, *chkResident, *chkCourtesy, *chkVisiting, *chkOPDCheckup, *chkHouseCase;
    QPushButton *cmdAdd, *cmdEdit, *cmdSave, *cmdCancel, *cmdRefresh, *cmdPrint, *cmdExit;
    QPushButton *cmdRentalEdit, *cmdRentalCancel, *cmdRentalSave, *cmdRentalExit;
    QGroupBox* pictPrintOption;
    QRadioButton* optPrint[3];
    QLabel* imgSig;
    QString m_signaturePath;
    adjustments::clsHELP m_help;
    bool m_firstActivation = true;
};

namespace doctors {
void OpenDoctorFile(); // Maintenance > Build File > "Doctor"
} // namespace doctors
