#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The demo rows of the suite components' code lists: religions, nationalities, rooms, the
// items of the revenue centres with their eight prices, business classes, section heads,
// collectors, barangays, co-makers, guarantors and approvers. Called by fillDemo after the
// line codes; the same seed gives the same rows.
void fillSuiteDemo(Server& server, quint32 seed);

} // namespace server
