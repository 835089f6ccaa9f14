/*
 * Turns an exception into the text a clerk sees and the line the log keeps; both take the detail
 * from errorText.
 */
#include "app/database_error.h"
#include "platform/db/error.h"
#include "platform/db/log.h"
#include "platform/ui/msgbox.h"

namespace app {

QString errorText(const std::exception& error)
{
    // The cast finds a db::Error behind the general reference; any other exception's what() is
    // read as UTF-8.
    if (const auto* e = dynamic_cast<const db::Error*>(&error))
        return e->description();
    return QString::fromUtf8(error.what());
}

QString databaseErrorMessage(const QString& sentence, const std::exception& error)
{
    const QString detail = errorText(error).trimmed();
    // Keeps the box from saying the same sentence twice.
    if (detail.isEmpty() || detail == sentence.trimmed())
        return sentence;
    return sentence + QStringLiteral("\n\n") + detail;
}

void reportDatabaseError(const QString& sentence, const std::exception& error, const QString& title, QStringView folder)
{
    qCWarning(db::logCategory(folder)).noquote() << sentence << "--" << errorText(error);
    ui::msgBox(databaseErrorMessage(sentence, error), ui::Critical, title);
}

} // namespace app
