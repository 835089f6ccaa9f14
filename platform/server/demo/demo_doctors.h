#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The demo's side of the doctors' fee disbursement: receipts paid by card or by check, some
// fee lines of an AR disbursement, a quarter of the doctors without a bank account (their fees
// go to the local copy), and the months older than three posted for accounting, some with the
// bank's remittance date. Draws of its own from `seed`; amounts and lines are left as they are.
void fillDoctorsDemo(Server& server, quint32 seed);

} // namespace server
