#pragma once
#include <QString>
#include <QtGlobal>

namespace server {

class Server;

// What the patient's ledger shows of the demo's receivable accounts beyond their lines:
// accounts split among two or three companies, invoiced accounts, the PHIC benefit on
// discharged admissions, the account flags, open late charges with their log, the ledger's
// remarks and a blocklisted patient who owes. Dresses only the accounts of the patients from
// `firstHospNum` on (the ledger's own, added last; none when empty), with a random stream of
// its own, so the rows before them stay as they are.
void fillLedgerDemo(Server& server, quint32 seed, const QString& firstHospNum);

} // namespace server
