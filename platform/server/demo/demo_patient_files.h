#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the collectors use to find people, on the demo's patients: the relatives', employers'
// and contacts' addresses and telephones of the master file, co-makers with their zip codes,
// promissory notes of receivable admissions that some of them signed, approvers and
// credit-investigation remarks on admissions, and emergency-room findings on out-patient
// visits. Only empty values are filled and new rows added, with draws of its own from `seed`,
// so every earlier row keeps what it had.
void fillPatientFilesDemo(Server& server, quint32 seed);

} // namespace server
