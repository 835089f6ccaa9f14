/*
 * Checks a user against the suite's user table and, on success, keeps the connection and the
 * user's details. logIn is one attempt: it waits out any delay due, opens a connection, checks the
 * password, the active flag and the department, and only then writes the members. Until then the
 * new connection is a local, so an early return drops it and leaves an earlier log-in in place.
 * The held connection is also listed for connectionFor and must leave that list before it is
 * replaced or destroyed. ShowMain runs the dialog, which calls back into logIn.
 */
#include "platform/suite/current_user.h"
#include "platform/db/error.h"
#include "platform/db/quote.h"
#include "platform/suite/connections.h"
#include "platform/suite/login_dialog.h"
#include "platform/suite/login_throttle.h"
#include "platform/suite/password.h"
#include "platform/ui/windows.h"
#include "platform/ui/workstation.h"
#include <QDir>
#include <QFileInfo>

namespace suite {

namespace {

// A null or empty column takes the caller's default. logIn passes true for isActive and false for
// CanEditRights, so a user with both blank may log in but not edit rights.
bool flag(const db::Value& v, bool whenNull)
{
    if (v.isNull() || v.isEmpty())
        return whenNull;
    return v.toBool();
}

// Blank parts leave no gap, and the middle name shrinks to an initial: "Ana", "Maria", "Cruz"
// gives "Ana M. Cruz", without the middle name "Ana Cruz".
QString fullName(const db::Recordset& rs)
{
    const QString first = rs.field("FirstName").text().trimmed();
    const QString middle = rs.field("MiddleName").text().trimmed();
    const QString last = rs.field("LastName").text().trimmed();
    QStringList parts;
    if (!first.isEmpty())
        parts << first;
    if (!middle.isEmpty())
        parts << middle.left(1) + QLatin1Char('.');
    if (!last.isEmpty())
        parts << last;
    return parts.join(QLatin1Char(' '));
}

// Used for an unknown ID and for a wrong password alike, so the text does not tell which of them
// was wrong.
const QString kWrongUserOrPassword = QStringLiteral("The user ID or the password is not correct. Please try again.");

} // namespace

clsCurrentUser::clsCurrentUser() = default;

clsCurrentUser::~clsCurrentUser()
{
    // The destructor's body runs before the members go, so the pointer is still valid while it is
    // taken off the list.
    if (m_connection)
        unregisterConnection(m_connection.get());
}

void clsCurrentUser::ShowMain()
{
    LoginDialog dialog(*this);
    ui::showModal(dialog);
}

LoginAttempt clsCurrentUser::logIn(const QString& userId, const QString& password, const ServerChoice& server)
{
    using Outcome = LoginAttempt::Outcome;
    const QString user = userId.trimmed();
    if (user.isEmpty())
        return {Outcome::MissingUserId, QStringLiteral("Please enter your user ID.")};

    // A user ID that has failed too often waits before it is answered (the dialog said so).
    if (const int delay = loginThrottle().delayFor(user); delay > 0)
        ui::wait(qint64(delay) * 1000);

    std::unique_ptr<db::Connection> connection;
    try {
        // Calling an empty std::function would throw std::bad_function_call; the test gives the
        // dialog a readable text instead.
        if (!connectionOpener())
            throw db::Error(QStringLiteral("This program was given no way to reach a server."));
        connection = connectionOpener()(server);
        if (!connection)
            throw db::Error(QStringLiteral("The server cannot be reached."));
    } catch (const db::Error& e) {
        return {Outcome::ServerProblem, e.description()};
    } catch (const std::exception& e) {
        return {Outcome::ServerProblem, QString::fromLocal8Bit(e.what())};
    }

    QString employee, name, position, dbUser, hash;
    bool editsRights = false;
    try {
        db::Recordset rs = connection->open(
            QStringLiteral("Select EmployeeID, LastName, FirstName, MiddleName, Position, UserID, PasswordHash, "
                           "CanEditRights, isActive From Password..tbPasswordMain Where EmployeeID = %1")
                .arg(db::quoted(user)),
            db::CursorType::Dynamic, db::LockType::ReadOnly);
        if (rs.eof()) {
            // Costs about as much as a real check, so the answer's delay tells no one
            // whether the user exists.
            static const QString decoy = hashPassword(QStringLiteral("-"));
            // The result is not used; the call is made for the time it takes. The decoy is hashed
            // once and kept for later unknown IDs.
            verifyPassword(decoy, password);
            loginThrottle().failed(user);
            return {Outcome::WrongUserOrPassword, kWrongUserOrPassword};
        }
        hash = rs.field("PasswordHash").text();
        if (!verifyPassword(hash, password)) {
            loginThrottle().failed(user);
            return {Outcome::WrongUserOrPassword, kWrongUserOrPassword};
        }
        // Tested after the password, so only someone who knows it learns that the ID is inactive.
        // Neither this refusal nor the department's is counted as a failure.
        if (!flag(rs.field("isActive"), true))
            return {Outcome::Inactive, QStringLiteral("This user ID may no longer log in.")};
        employee = rs.field("EmployeeID").text().trimmed();
        name = fullName(rs);
        position = rs.field("Position").text().trimmed();
        dbUser = rs.field("UserID").text().trimmed();
        editsRights = flag(rs.field("CanEditRights"), false);

        // Without a department code this check is skipped; with one, the employee needs a row for
        // that department.
        if (!m_deptCode.trimmed().isEmpty()) {
            db::Recordset dept = connection->open(
                QStringLiteral("Select DepartmentID From Password..tbPasswordDepartment Where EmployeeID = %1 "
                               "and DepartmentID = %2")
                    .arg(db::quoted(employee), db::quoted(m_deptCode.trimmed())),
                db::CursorType::Dynamic, db::LockType::ReadOnly);
            if (dept.eof())
                return {Outcome::NoAccess, QStringLiteral("This user ID has no access to this program.")};
        }
    } catch (const db::Error& e) {
        return {Outcome::ServerProblem,
                QStringLiteral("The users of the suite cannot be read on this server: %1").arg(e.description())};
    }

    // Logged in: the new connection replaces any earlier one.
    loginThrottle().succeeded(user);
    // The old connection leaves the list before the assignment destroys it. The new one is
    // registered through m_connection because the local is empty after the move.
    if (m_connection)
        unregisterConnection(m_connection.get());
    m_connection = std::move(connection);
    registerConnection(m_connection.get());
    m_connected = true;
    m_employeeCode = employee;
    m_employeeName = name;
    m_position = position;
    m_checkUserSettings = editsRights;
    if (server.kind == ServerChoice::Kind::Odbc) {
        const QString cs = server.odbcConnectionString;
        // SERVER goes first and DSN fills in when it is absent or empty: "DSN=Ward;UID=u" gives
        // the name "Ward".
        m_serverName = connectionStringValue(cs, QStringLiteral("SERVER"));
        if (m_serverName.isEmpty())
            m_serverName = connectionStringValue(cs, QStringLiteral("DSN"));
        m_userId = connectionStringValue(cs, QStringLiteral("UID"));
        m_serverPassword = connectionStringValue(cs, QStringLiteral("PWD"));
    } else {
        const QString file = server.databaseFile.trimmed();
        m_serverName = file.isEmpty() ? m_connection->connectionString()
                                      : QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
        m_userId.clear();
        m_serverPassword.clear();
    }
    // The UID of the connection string comes first, then the UserID column, then the employee ID.
    // For the embedded server m_userId was just cleared, so the choice starts at the column.
    if (m_userId.isEmpty())
        m_userId = dbUser.isEmpty() ? employee : dbUser;
    return {Outcome::LoggedIn, QString()};
}

} // namespace suite
