#include "dataaccess/action_procedures.h"

namespace dataaccess {

ActionFrame::ActionFrame()
{
    ModVELK::rsAction().cursorLocation = kUseClient;
}

void ActionFrame::action(const QString& text, db::LockType lock)
{
    SharedRecordset& rs = ModVELK::rsAction();
    // An earlier statement that returned rows must not block this one: the office's frame left
    // it open and every later write failed with "object is open".
    if (rs.isOpen())
        rs.close();
    rs.run(text, ModVELK::dataConnection(), lock);
    if (rs.isOpen())
        rs.close();
}

bool clsInsertProcedures::EstablishedConnection(const QString&, const QString&)
{
    return false;
}

bool clsDeleteProcedures::EstablishedConnection(const QString&, const QString&)
{
    return false;
}

clsInsertProcedures& insertProceduresInstance()
{
    static clsInsertProcedures instance;
    return instance;
}

clsDeleteProcedures& deleteProceduresInstance()
{
    static clsDeleteProcedures instance;
    return instance;
}

clsUpdateProcedures& updateProceduresInstance()
{
    static clsUpdateProcedures instance;
    return instance;
}

} // namespace dataaccess
