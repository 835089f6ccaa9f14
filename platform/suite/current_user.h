#pragma once
#include "platform/db/connection.h"
#include "platform/suite/connect.h"
#include <QString>
#include <memory>

namespace suite {

// What one log-in attempt came to, with the words the dialog shows.
struct LoginAttempt {
    enum class Outcome { LoggedIn, MissingUserId, WrongUserOrPassword, Inactive, NoAccess, ServerProblem };
    Outcome outcome = Outcome::ServerProblem;
    QString message;
    bool ok() const { return outcome == Outcome::LoggedIn; }
};

// The login component: shows the suite's log-in dialog, checks the user against the users of
// the suite (salted password hashes) and holds the one database connection of the program.
class clsCurrentUser {
public:
    clsCurrentUser();
    virtual ~clsCurrentUser();
    clsCurrentUser(const clsCurrentUser&) = delete;
    clsCurrentUser& operator=(const clsCurrentUser&) = delete;

    // The program's department: a user may log in only when granted it.
    const QString& PasswordDeptCode() const { return m_deptCode; }
    void setPasswordDeptCode(const QString& code) { m_deptCode = code; }

    // Shows the log-in dialog (modal, through ui::showModal) and returns when it is finished.
    virtual void ShowMain();

    bool Connected() const { return m_connected; }
    const QString& employeecode() const { return m_employeeCode; }
    const QString& employeename() const { return m_employeeName; }
    const QString& Position() const { return m_position; }
    const QString& ServerName() const { return m_serverName; }
    const QString& UserId() const { return m_userId; }
    const QString& serverpassword() const { return m_serverPassword; }
    // The open connection of the whole program; null until a log-in succeeded.
    db::Connection* SQLCONNECTION() const { return m_connection.get(); }
    bool CheckUserSettings() const { return m_checkUserSettings; }

    // One attempt, as the dialog's OK makes it: opens the server (through connectionOpener()),
    // checks the user and the password, and on success holds the connection and the user.
    // A failed attempt changes nothing.
    LoginAttempt logIn(const QString& userId, const QString& password, const ServerChoice& server);

private:
    QString m_deptCode;
    bool m_connected = false;
    QString m_employeeCode, m_employeeName, m_position, m_serverName, m_userId, m_serverPassword;
    bool m_checkUserSettings = false;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace suite
