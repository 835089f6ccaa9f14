#include "app/commands.h"
#include "platform/db/log.h"
#include "platform/ui/msgbox.h"
#include <map>
#include <stdexcept>

namespace app::commands {

namespace {

struct Entry {
    QString name;
    Handler handler;
};

std::map<QString, Entry>& table()
{
    static std::map<QString, Entry> commands;
    return commands;
}

QString key(const QString& name) { return name.toUpper(); }

} // namespace

void add(const QString& name, Handler handler)
{
    auto [it, inserted] = table().try_emplace(key(name), Entry{name, std::move(handler)});
    if (!inserted)
        throw std::logic_error("command registered twice: " + name.toStdString());
}

void run(const QString& name)
{
    auto it = table().find(key(name));
    if (it == table().end() || !it->second.handler) {
        // Every command the program shows has its window, so a name no folder registered is a
        // fault of the program (an item or an opener naming a command that does not exist): the
        // clerk is told as before and the log keeps it as an error.
        qCCritical(db::logCategory(u"app")).noquote() << "No window is registered for the command" << name;
        ui::msgBox(QString::fromLatin1(notAvailableText), ui::Information,
                   QString::fromLatin1(notAvailableTitle));
        return;
    }
    // A copy: the handler may re-register or clear the table (tests do).
    Handler handler = it->second.handler;
    handler();
}

bool has(const QString& name) { return table().count(key(name)) != 0; }

QStringList names()
{
    QStringList out;
    for (const auto& [k, e] : table())
        out << e.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

void clear() { table().clear(); }

} // namespace app::commands
