#pragma once
#include "dataaccess/shared_recordset.h"
#include <QString>

namespace dataaccess {

// The frame every write of the data layer shares: the statement runs on rsAction and nothing is
// read back. A statement that returns rows would leave rsAction open and make every later
// action fail, so the frame closes it again after each statement.
class ActionFrame {
protected:
    ActionFrame();
    void action(const QString& text, db::LockType lock = db::LockType::Optimistic);
};

// The writes of the data layer (letters, notices, notes, registrations, charges, logs, bills).
class clsInsertProcedures : public ActionFrame {
public:
    // Kept for the callers of the office's interface: it does nothing and says no.
    bool EstablishedConnection(const QString& ServerName, const QString& Databasename);

private:
    friend clsInsertProcedures& insertProceduresInstance();
    clsInsertProcedures() = default;
};

// The deletions of the data layer.
class clsDeleteProcedures : public ActionFrame {
public:
    bool EstablishedConnection(const QString& ServerName, const QString& Databasename);

private:
    friend clsDeleteProcedures& deleteProceduresInstance();
    clsDeleteProcedures() = default;
};

// The updates of the data layer.
class clsUpdateProcedures : public ActionFrame {
private:
    friend clsUpdateProcedures& updateProceduresInstance();
    clsUpdateProcedures() = default;
};

clsInsertProcedures& insertProceduresInstance();
clsDeleteProcedures& deleteProceduresInstance();
clsUpdateProcedures& updateProceduresInstance();

} // namespace dataaccess

namespace ModVELK {
inline dataaccess::clsInsertProcedures& InsertProcedures() { return dataaccess::insertProceduresInstance(); }
inline dataaccess::clsDeleteProcedures& DeleteProcedures() { return dataaccess::deleteProceduresInstance(); }
inline dataaccess::clsUpdateProcedures& UpdateProcedures() { return dataaccess::updateProceduresInstance(); }
} // namespace ModVELK
