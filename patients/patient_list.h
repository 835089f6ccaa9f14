#pragma once
#include "patients/list_icons.h"
#include "platform/ui/form.h"
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace patients {

// The pick list of the patient master file by last name, and the activity log.
class clsPatientList {
public:
    QString LastName, FirstName, MiddleName, HospNum;

    // Shows the pick list for the last name; true when the user picked a patient, whose
    // hospital number and names are then in the properties.
    bool SearchPatient(const QString& lastName);

    // Appends the remark to the employee's open log-in row. With no open row nothing is
    // recorded. Server errors reach the caller.
    void Update_LogFile(const QString& employeeCode, const QString& remarks);
};

// The program's shared instance, created on first use.
clsPatientList& patientList();

// The statements of the activity log.
QString logReadStatement(const QString& employeeCode);
QString logWriteStatement(const QString& employeeCode, const QString& remarks);

// "List of Patients": patients of the master file whose last name begins with the text.
class frmPatientList : public ui::Form {
    Q_OBJECT
public:
    frmPatientList();

    // In: the name to search. Out: the picked patient; an empty HospNum means no pick.
    QString LastName, FirstName, MiddleName, HospNum;

    // The search, with the text exactly as typed.
    void SearchByLastName(const QString& text);
    void Pick();
    void HeaderClick(int position) { m_sort.click(*lvwLookUp, position); }
    const HeaderSort& sorting() const { return m_sort; }

    static QString searchStatement(const QString& text);

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtSearch;
    QPushButton* cmdFind;
    QTreeWidget* lvwLookUp;
    HeaderSort m_sort{8};
};

} // namespace patients
