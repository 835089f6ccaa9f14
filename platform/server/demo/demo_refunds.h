#pragma once
#include <QtGlobal>

namespace server {

class Server;

// Deposits and refund vouchers of the demo, with a random stream of their own, after every
// earlier row: discharged personal accounts (no company's) with open doctors' fees get a deposit, some larger than the
// whole bill (an excess to refund), some smaller (a deposit balance to apply to the doctors'
// fees); four of the excess accounts have an issued voucher (types A, B, D with tax, E with its
// specification), and the voucher counter continues after them.
void fillRefundsDemo(Server& server, quint32 seed);

} // namespace server
