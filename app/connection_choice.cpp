/*
 * Turns the log-in's choice into an open connection, through ODBC or on a database file of the
 * embedded server. Both roads check their input first, then open, and wrap a db::Error in a
 * sentence that keeps the original description. installConnectionChoice hands openConnection to
 * the suite, so it has to run before the log-in asks for a connection.
 */
#include "app/connection_choice.h"
#include "platform/db/error.h"
#include "platform/odbc/odbc_connection.h"
#include "platform/server/demo/demo.h"
#include "platform/server/procedures/office.h"
#include "platform/server/engine/server.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

std::unique_ptr<db::Connection> openEmbedded(const QString& file)
{
    const QString path = file.trimmed();
    if (path.isEmpty())
        throw db::Error(QStringLiteral("Please give the database file."));

    // Absolute paths are compared, so a relative path that leads to the default file also counts
    // as the demo. Only the demo may be missing; it is then created below.
    const bool isDemo = QFileInfo(path).absoluteFilePath() == QFileInfo(suite::defaultDatabaseFile()).absoluteFilePath();
    const bool exists = QFileInfo::exists(path);
    if (!exists && !isDemo)
        throw db::Error(QStringLiteral("The database file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)));
    // A folder passes the exists test too, so it is turned away here before the server tries to
    // open it.
    if (exists && !QFileInfo(path).isFile())
        throw db::Error(QStringLiteral("\"%1\" is not a database file.").arg(QDir::toNativeSeparators(path)));

    // mkpath also succeeds when the folder is already there, so false means it could not be made.
    if (!exists && !QDir().mkpath(QFileInfo(path).absolutePath()))
        throw db::Error(QStringLiteral("The folder of the demo database, \"%1\", cannot be created.")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));

    // Declared outside the try so that the handler can let go of the server.
    std::shared_ptr<server::Server> srv;
    try {
        srv = server::openOffice(path);
        if (!exists)
            server::fillDemo(*srv);
    } catch (const db::Error& e) {
        // The server goes before the file is removed, because Windows does not normally delete a
        // file that is still open. A file that existed beforehand is left in place.
        srv.reset();
        if (!exists)
            QFile::remove(path); // a half-made demo would be taken for a finished one next time
        throw db::Error(QStringLiteral("The database file \"%1\" cannot be opened: %2")
                            .arg(QDir::toNativeSeparators(path), e.description()));
    }
    return std::make_unique<server::EmbeddedConnection>(std::move(srv));
}

} // namespace

std::unique_ptr<db::Connection> openOdbcConnection(const QString& connectionString)
{
    const QString problem = suite::connectionStringProblem(connectionString);
    if (!problem.isEmpty())
        throw db::Error(problem);
    try {
        return std::make_unique<odbc::OdbcConnection>(connectionString.trimmed());
    } catch (const db::Error& e) {
        throw db::Error(QStringLiteral("The hospital's server cannot be reached with this connection string: %1")
                            .arg(e.description()));
    }
}

std::unique_ptr<db::Connection> openConnection(const suite::ServerChoice& choice)
{
    // Any kind other than Odbc is taken as a database file.
    if (choice.kind == suite::ServerChoice::Kind::Odbc)
        return openOdbcConnection(choice.odbcConnectionString);
    return openEmbedded(choice.databaseFile);
}

void installConnectionChoice() { suite::connectionOpener() = [](const suite::ServerChoice& c) { return openConnection(c); }; }

} // namespace app
