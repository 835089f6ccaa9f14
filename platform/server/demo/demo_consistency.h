#pragma once

namespace server {

class Server;

// What a new user meets on the demo and expects to hold together, laid over every other row:
// an admission consolidated with a visit carries the visit's lines, as the consolidation carries
// them (a visit with nothing left to carry is not linked), and one company is inactive, so that
// the refusals of an inactive account can be tried. Draws nothing at random.
void fillConsistencyDemo(Server& server);

} // namespace server
