#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The corrections' demo, with a random stream of its own, after every earlier row: every
// seventh discharged admission is zoned (a barangay's zone, its discharge date and its bill's
// two amounts), and out-patient visits recorded without a guarantor get one. No line is added
// or changed, so every balance stays as it was.
void fillCorrectionsDemo(Server& server, quint32 seed);

} // namespace server
