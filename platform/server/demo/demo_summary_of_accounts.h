#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The demo's Summary of Accounts remarks: the office's note of the last few month-ends and of a
// few days of the current month, as the clerks type them (upper case, no apostrophe). Draws of
// its own from `seed`; no earlier row moves.
void fillSummaryOfAccountsDemo(Server& server, quint32 seed);

} // namespace server
