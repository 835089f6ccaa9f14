#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace suite {

class clsCurrentUser;

// The suite's log-in dialog: user ID, password and the server (a database file of the
// embedded server, by default the per-user demo database, or the hospital's server through
// ODBC). OK tries the log-in; a refusal is shown in the dialog, which stays open so that the
// user can correct the entry. Cancel closes it and leaves the user logged out. The focus starts
// on the user ID; Tab, or Enter while no password is typed, goes on to the password; Enter
// there logs in.
//
// Object names, for tests and scripts: txtUserId, txtPassword, optDatabaseFile,
// txtDatabaseFile, cmdBrowse, optOdbc, txtConnectionString, lblMessage, cmdOK, cmdCancel.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(clsCurrentUser& user, QWidget* parent = nullptr);

    QLineEdit* userIdBox() const { return m_userId; }
    QLineEdit* passwordBox() const { return m_password; }
    QRadioButton* databaseFileOption() const { return m_optFile; }
    QLineEdit* databaseFileBox() const { return m_file; }
    QRadioButton* odbcOption() const { return m_optOdbc; }
    QLineEdit* connectionStringBox() const { return m_connectionString; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Fills the boxes and presses OK: what a person does, for scripts.
    void submit(const QString& userId, const QString& password);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void tryLogIn();
    void browse();
    void serverKindChanged();

    clsCurrentUser& m_user;
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QRadioButton* m_optFile;
    QLineEdit* m_file;
    QToolButton* m_browse;
    QRadioButton* m_optOdbc;
    QLineEdit* m_connectionString;
    QLabel* m_message;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace suite
