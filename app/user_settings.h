#pragma once
#include "app/user_settings_store.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
}

// The rights editor: finds an employee, ticks the boxes of the tab of one program from the
// employee's row of rights and saves the whole row. The opener chooses the program through
// FormType before the window loads; only that tab is shown.
class frmUserSettings : public ui::Form {
    Q_OBJECT
public:
    frmUserSettings();

    // "VELK" (this program, form type 3), "CASHIER" (1) or "BILLING" (2), compared
    // upper-cased; read back unchanged. Any other value leaves every tab off.
    QString FormType;

    // The tab of a form type: 0 CASHIER, 1 BILLING, 2 VELK, -1 none.
    static int tabOf(const QString& formType);

protected:
    void formLoad() override;
    void formActivate() override;

private:
    struct Tab {
        int first;    // its "Check All" box or its first box: 0, 9, 26
        int last;     // its last box: 8, 25, 42
        int checkAll; // 8, 9, 26
        int ok;       // its OK button: 2, 0, 4
        QString code; // the row's form type: "1", "2", "3"
        QString department;
        QString savedText;
    };
    static const Tab& tab(int index);
    const Tab* currentTab() const;

    void EnableRights(bool enabled);
    void LoadRights(const QString& user);
    bool SaveRights();
    void findUser();
    void checkAll(int box, bool ticked);
    void userTextChanged();
    db::Connection& connection() const;

    QGroupBox* fraUserInfo;
    QLabel* lblUserID;
    QLineEdit* txtFileValue[2];
    QPushButton* cmdHeld;
    QTabWidget* tabSettings;
    QCheckBox* chkCashier[43];
    QPushButton* optOptions[6];
    QLabel* lblInstruction;

    int m_tab = -1;
    // The employee whose row the boxes show; empty in the state without a user.
    QString m_loadedUser;
    ui::EntrySnapshot m_loaded; // the rights as read (or saved): Cancel asks when they changed since
};
