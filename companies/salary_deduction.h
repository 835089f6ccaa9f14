#pragma once
#include "app/modar.h"
#include "platform/db/value.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Solvig;

namespace controls {
class DatePicker;
}
namespace db {
class Connection;
}

namespace companies {

// The payroll run's statements and its save, apart from the window.
namespace payroll {

// An amount typed in a deduction cell, read as a number: "" is 0, "1,500" is 1500, " 250.5 "
// is 250.5; text that is no number gives nothing.
std::optional<db::Currency> readAmount(const QString& text);

QString prepareStatement(const QString& period, const QString& classCode, const QString& user);
QString loadStatement(const QString& user);
QString saveProfStatement(const QString& user);
QString loadProfStatement(const QString& idNum, const QString& user);
QString updateProfStatement(const QString& idNum, const QString& user, const QString& doctor, db::Currency amount);

// One grid row as the save reads it: the admission number and the typed HB Deduction.
struct Row {
    QString idNum, deduction;
};
// The 'SD' lines a save posts: one per row with an admission number and a deduction above 0.
// A deduction that is no number refuses the whole save: `badRow` is its index among the rows.
struct Plan {
    std::vector<ModAR::ChargeLine> lines;
    int badRow = -1;
};
Plan plan(const std::vector<Row>& rows, const QString& user);

// Read inside the save's transaction: a plan's deduction that takes more than its admission's
// hospital bill now owes (no more than the whole account owes either) refuses the save with the
// figure as it stands, whatever the list showed when it was made. Nothing when all still fit.
std::optional<QString> deductionBeyondOwed(db::Connection& connection, const Plan& plan);

// The save: the plan's 'SD' lines and the stored doctors' deductions, in one transaction after
// the re-read above. False with the reason in `error` when nothing was saved.
bool post(db::Connection& connection, const Plan& plan, const QString& user, QString* error);

} // namespace payroll

// The salary deduction run: a payroll's employees with unpaid admissions, the hospital-bill
// deduction typed per admission and the doctors'-fee deductions from frmSalaryDeductionMD,
// posted together by Save.
class frmSalaryDeduction : public ui::Form {
    Q_OBJECT
public:
    frmSalaryDeduction();

    QString ReportType; // kept; nothing reads it
    db::Currency DeductionMD;

    void LoadList();
    // Posts the 'SD' lines and the stored doctors'-fee deductions in one transaction. False
    // (with the message shown) when the input is refused or the server refused a statement.
    bool SaveData();

    Solvig* grid() const { return grdList; }

protected:
    void formLoad() override;

private:
    void InitGrid();
    bool checkClass();
    void openProfDeduction();
    db::Connection& connection() const;

    Solvig* grdList;
    QComboBox* cboPayrollDate;
    QLineEdit* txtClass[2];
    QPushButton* cmdFind;
    controls::DatePicker* dtpPeriod;
    QPushButton* cmdOptions[3];
    QProgressBar* pbProgress;
    QString m_period;
    ui::EntrySnapshot m_loaded; // the run as generated: Cancel asks when it changed since
};

// The doctors'-fee deductions of one admission: the doctors with a fee balance, the amount to
// deduct from each, stored for the user on Save and handed back to the run as a total.
class frmSalaryDeductionMD : public ui::Form {
    Q_OBJECT
public:
    frmSalaryDeductionMD();

    QString IDNum;
    // True once Save stored the deductions of this showing; Cancel leaves it false.
    bool Saved = false;

    void InitGrid();
    void LoadList();
    // The total of the Deduction column; nothing when a cell holds no number.
    std::optional<db::Currency> GetTotalDeduction();

    Solvig* grid() const { return grdProf; }

protected:
    void formLoad() override;

private:
    void save();

    QLabel *lblIDNum, *lblPxName, *lblTotalDeduction;
    Solvig* grdProf;
    QPushButton *cmdSave, *cmdCancel;
    ui::EntrySnapshot m_loaded; // the doctors as read: Cancel asks when a deduction was typed since
    friend class frmSalaryDeduction;
};

void OpenSalaryDeduction();

} // namespace companies
