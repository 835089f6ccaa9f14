#pragma once
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include <QString>

namespace dataaccess {

// The cursor locations of the classic data-access layer: the data layer sets client-side (3)
// at fixed points; a recordset created anew keeps the server-side default (2) until then.
inline constexpr int kUseServer = 2;
inline constexpr int kUseClient = 3;

// One of the two process-wide recordsets of the data layer. It is closed or open; opening it
// while it is open fails with the data-access layer's error for an open object and sends
// nothing, so a caller that forgot to close the last result learns it at once instead of
// reading stale rows. Our snapshots always know their row count, whatever the cursor location.
class SharedRecordset {
public:
    int state() const { return m_rows.state(); }
    bool isOpen() const { return state() != 0; }
    int cursorLocation = kUseServer;

    // Opens the recordset on `text` (a search: always open afterwards, with zero rows when
    // the statement gave none).
    void open(const QString& text, db::Connection& connection, db::LockType lock = db::LockType::Optimistic);
    // Runs an action statement on the recordset: open only when the statement returned rows.
    void run(const QString& text, db::Connection& connection, db::LockType lock = db::LockType::Optimistic);
    void close();

    int recordCount() const { return m_rows.recordCount(); }
    bool eof() const { return m_rows.eof(); }
    const db::Value& field(const QString& name) const { return m_rows.field(name); }
    const db::Recordset& rows() const { return m_rows; }
    db::Recordset& rows() { return m_rows; }

private:
    void refuseWhenOpen() const;
    db::Recordset m_rows;
};

} // namespace dataaccess

namespace ModVELK {

// The data layer's shared search recordset, created (closed) at its first reference.
dataaccess::SharedRecordset& rsSearch();
// The shared action recordset of the insert, delete and update members.
dataaccess::SharedRecordset& rsAction();
// Whether rsSearch exists now (false before its first reference and after a release).
bool rsSearchExists();
// Empties rsSearch, as the end of an account-status object does; the next reference creates
// a new, closed recordset with the default cursor location.
void releaseRsSearch();
// The program's one connection, as the data layer reaches it afresh at every call: the log-in
// component's SQLCONNECTION. Fails with a clear error when nobody is logged in.
db::Connection& dataConnection();

} // namespace ModVELK
