/*
 * Keeps a process-wide list of plain, unowned connection pointers in order of registration, so a
 * connection must be unregistered before it is destroyed, or connectionFor would read a dead
 * object.
 */
#include "platform/suite/connections.h"
#include <algorithm>
#include <vector>

namespace suite {

namespace {
std::vector<db::Connection*>& open()
{
    static std::vector<db::Connection*> list;
    return list;
}
} // namespace

void registerConnection(db::Connection* connection)
{
    // Null is ignored, and a pointer already listed keeps its old place.
    if (connection && std::find(open().begin(), open().end(), connection) == open().end())
        open().push_back(connection);
}

void unregisterConnection(db::Connection* connection)
{
    auto& list = open();
    list.erase(std::remove(list.begin(), list.end(), connection), list.end());
}

db::Connection* connectionFor(const QString& connectionString)
{
    if (connectionString.isEmpty())
        return nullptr;
    // The latest log-in wins when two connections share one string.
    const auto& list = open();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->connectionString() == connectionString)
            return *it;
    return nullptr;
}

} // namespace suite
