#pragma once
#include "platform/ui/form.h"
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace patients {

// What the master patient search sends.
struct MasterSearchCriteria {
    QString lastName, firstName, middleName, sex, hospNum, birthDate;
    int ageFrom = 0, ageTo = 0;
    QString statement() const;
};

// The birth-date criterion: the trimmed year; ".mm" after it when the month is 1 to 12; then
// ".dd" when the day is 1 to 31 (only after a month). 1985, 5, 7 gives "1985.05.07".
QString ConvertToDate(const QString& year, const QString& month, const QString& day);

// "Master Patient Search": earlier records of a patient, by name and sex, hospital number or
// birth date and age, before a new record is made. The picked row's hospital number is
// returned in `HospNumber`.
class frmMasterSearch : public ui::Form {
    Q_OBJECT
public:
    frmMasterSearch();

    QString LastName, FirstName, MiddleName, Sex, BirthDate, SearchText;
    int ReturnColumn = 3;
    QString HospNumber; // emptied at load

    void Search();
    void NewSearch();
    // Picks the current row of the grid and closes.
    void Pick();
    // The criteria as the boxes hold them now.
    MasterSearchCriteria criteria() const;

protected:
    void formLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criteriaChanged();
    void tabChanged(int index);
    bool checkLeave(QLineEdit* box);

    QTabWidget* tabSearch;
    QTableWidget* grdPatient;
    QLineEdit* txtHospNum;
    QLineEdit* txtBirthYear;
    QComboBox* cboBirthMonth;
    QComboBox* cboBirthDay;
    QString m_mode = QStringLiteral("Name");
    QString m_sex;
    bool m_checking = false;
};

} // namespace patients
