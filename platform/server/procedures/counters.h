#pragma once
#include <QString>

namespace server {

class ProcContext;

// Advances one counter column of a one-row table and returns its new value. The update comes
// first: it takes the database's write lock, so that no other workstation reads the same
// number between the update and the read. `atLeast` lifts the counter past numbers already
// in use (a counter that was never set up, numbers given out before it existed).
qint64 advanceCounter(ProcContext& ctx, const QString& table, const QString& column, qint64 atLeast = 0);

} // namespace server
