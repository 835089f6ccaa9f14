#pragma once
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

// The three access-code prompts. Each asks for one code in a masked box before a guarded
// action goes on; a wrong code says so and leaves the prompt open, with no count of attempts.

// Unlocks the changing of a package deal: sets ModVELK::PackageOverride (false while the
// prompt loads, true once the code is accepted) and shows the package-entry window's note.
class frmPassword : public ui::Form {
    Q_OBJECT
public:
    frmPassword();
    // The fixed code: a blank and seven letters, typed in either case.
    static constexpr const char* kCode = " PLOVERS";

protected:
    void formLoad() override;

private:
    void cmdOK_Click();

    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// Guards the batch jobs of the period and date dialogs: with the code, opens the job named by
// FormType through the command table (registered by the dialogs' own folder).
class frmTransferPassword : public ui::Form {
    Q_OBJECT
public:
    frmTransferPassword();
    static constexpr const char* kCode = "TORVAK";

    // "Transfer Old Transactions", "Purging", "Recompute AR - In Patient" or "Recompute AR -
    // Out Patient", compared exactly; any other value opens nothing.
    QString FormType;
    // Whether a FormType names one of the four jobs.
    static bool isJob(const QString& formType);

private:
    void cmdOption_Click(int index);

    QLineEdit* txtPassword;
    QPushButton* cmdOption[2];
};

// Guards the rights editor with the hospital's receivable password (compared exactly, case
// and blanks included); with it, opens the editor on this program's tab, modal.
class frmUserPassword : public ui::Form {
    Q_OBJECT
public:
    frmUserPassword();

protected:
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkCode();

    QLineEdit* txtPassword;
};
