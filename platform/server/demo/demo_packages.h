#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The package deals' demo, from a random stream of its own, after every earlier row: the
// packages get their patients' sex, a deal price (some above, some below what their items
// usually cost) and their items, two of them a group; a fifth package is for men. Three
// patients are admitted again, each charged with items of a package, a room and a few other charges
// on a company account, with pharmacy and CSR slips; the first has its deal saved. Two of them
// also have an out-patient visit not yet consolidated, one with a pending request.
void fillPackagesDemo(Server& server, quint32 seed);

} // namespace server
