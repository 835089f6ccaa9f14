#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the ledger's reports and menus show beyond the lines, added after every earlier row
// with a random stream of its own: the diagnoses of every receivable account, histories of
// the paying account of some of them, and a new out-patient visit of the last patient
// consolidated into a new admission, its lines carried. No earlier row or figure moves.
void fillLedgerCommandsDemo(Server& server, quint32 seed);

} // namespace server
