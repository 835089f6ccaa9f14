#include "ledger/ledger_commands.h"
#include "platform/db/log.h"
#include "app/commands.h"
#include "platform/ui/msgbox.h"
#include <QHash>
#include <stdexcept>

namespace ledger::commands {
namespace {

QHash<QString, Handler>& table()
{
    static QHash<QString, Handler> t;
    return t;
}

} // namespace

void add(const QString& name, Handler handler)
{
    const QString key = name.toLower();
    if (table().contains(key))
        throw std::logic_error(QStringLiteral("The ledger command %1 is registered twice.").arg(name).toStdString());
    table().insert(key, std::move(handler));
}

void run(const QString& name, frmPatientsLedger& ledger)
{
    const auto it = table().constFind(name.toLower());
    if (it == table().cend()) {
        // Every button and popup item of the ledger has its command: a name no folder registered
        // is a fault of the program, told as before and logged as an error.
        qCCritical(db::logCategory(u"ledger")).noquote() << "No window is registered for the ledger command" << name;
        ui::msgBox(QString::fromLatin1(app::commands::notAvailableText), ui::Information,
                   QString::fromLatin1(app::commands::notAvailableTitle));
        return;
    }
    (*it)(ledger);
}

bool has(const QString& name) { return table().contains(name.toLower()); }

void clear() { table().clear(); }

} // namespace ledger::commands
