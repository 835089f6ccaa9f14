#pragma once
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QString>
#include <memory>

class QLineEdit;
class QPushButton;

namespace companies {

class clsSearchDepartment;

// The department of an employee's account: both codes are checked as the user leaves their
// boxes, and Save sends them to the server, which refuses an account that is no employee's or
// a department that does not exist.
class frmUpdateDepartment : public ui::Form {
    Q_OBJECT
public:
    frmUpdateDepartment();
    ~frmUpdateDepartment() override;

    static QString updateStatement(const QString& account, const QString& department);

private:
    bool checkAccount();
    bool checkDepartment();
    void save();

    QLineEdit* txtAccount[2];
    QLineEdit* txtDepartment[2];
    QPushButton *cmdAccount, *cmdDepartment;
    QPushButton* optOptions[2];
    std::unique_ptr<clsSearchDepartment> m_search;
    ui::EntrySnapshot m_loaded; // the empty boxes it opens with: Cancel asks when something was typed
};

void OpenUpdateDepartment();

} // namespace companies
