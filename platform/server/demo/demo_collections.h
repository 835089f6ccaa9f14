#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The demo's promissory notes filled in as the note window leaves them: the amounts of the
// admission's bill and doctors' fees with a deduction now and then, the dates, the staff, the
// collateral and terms, the names of makers 1 and 2, and three to five makers on some notes
// (co-makers who already stand on a note). The co-makers of the suite's file get zip codes
// and one co-maker loses the middle name. Draws of its own from `seed`; no earlier amount moves.
void fillCollectionsDemo(Server& server, quint32 seed);

} // namespace server
