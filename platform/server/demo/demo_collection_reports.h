#pragma once
#include <QtGlobal>

namespace server {

class Server;

// Admissions of the demo's own that are still confined, each with its charges so far and the
// deposits taken on it (a doctor's fee paid now and then), so that the collections of the
// currently confined have something to list. New admissions numbered after the demo's others,
// drawn from `seed`; no earlier row or figure moves.
void fillCollectionReportsDemo(Server& server, quint32 seed);

} // namespace server
