#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the period reports of the receivable accounts need beyond the rest of the demo: a
// government account (the one business class without accounts), whose admissions owe a
// hospital bill and doctors' fees, with a PHIC benefit posted some days into the month after
// the discharge, so that the cut-off layouts of the PHIC balances differ from their twins.
// Draws of its own from `seed`; adds rows after every other, changing none.
void fillReceivableReportsDemo(Server& server, quint32 seed);

} // namespace server
