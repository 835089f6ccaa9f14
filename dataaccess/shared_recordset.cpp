/*
 * Keeps the data layer's two shared recordsets and finds the connection for their statements. Both
 * ways of filling a recordset first refuse while it is open, so a result has to be closed before
 * the next statement goes out. The search recordset sits in a slot that can be emptied and filled
 * again, while the action recordset lives until the program ends.
 */
#include "dataaccess/shared_recordset.h"
#include "app/modvelk.h"
#include "platform/db/error.h"
#include <memory>

namespace dataaccess {

namespace {
constexpr int kObjectOpen = 3705;
}

void SharedRecordset::refuseWhenOpen() const
{
    if (isOpen())
        throw db::Error(QStringLiteral("Operation is not allowed when the object is open."), kObjectOpen);
}

void SharedRecordset::open(const QString& text, db::Connection& connection, db::LockType lock)
{
    refuseWhenOpen();
    m_rows = connection.open(text, db::CursorType::Dynamic, lock);
}

void SharedRecordset::run(const QString& text, db::Connection& connection, db::LockType)
{
    refuseWhenOpen();
    std::vector<db::Recordset> sets = connection.executeAll(text);
    // Only the first result set is kept; later ones are dropped.
    m_rows = sets.empty() ? db::Recordset() : std::move(sets.front());
}

void SharedRecordset::close()
{
    m_rows.close();
}

} // namespace dataaccess

namespace ModVELK {

namespace {
std::unique_ptr<dataaccess::SharedRecordset>& searchSlot()
{
    static std::unique_ptr<dataaccess::SharedRecordset> slot;
    return slot;
}
} // namespace

dataaccess::SharedRecordset& rsSearch()
{
    auto& slot = searchSlot();
    if (!slot)
        slot = std::make_unique<dataaccess::SharedRecordset>();
    return *slot;
}

dataaccess::SharedRecordset& rsAction()
{
    static dataaccess::SharedRecordset action;
    return action;
}

bool rsSearchExists()
{
    return searchSlot() != nullptr;
}

void releaseRsSearch()
{
    // A reference taken from rsSearch() earlier dangles after this; fetch it anew.
    searchSlot().reset();
}

db::Connection& dataConnection()
{
    db::Connection* c = CurrentUser ? CurrentUser->SQLCONNECTION() : nullptr;
    if (!c)
        throw db::Error(QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
    return *c;
}

} // namespace ModVELK
