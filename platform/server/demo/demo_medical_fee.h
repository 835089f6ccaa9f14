#pragma once

namespace server {

class Server;

// Two earlier medical-fee collection runs of the DEMO user, for the three and the two months
// before the demo's month, every doctors' category, after every earlier row; the run counter
// stands at the last of them. Nothing is drawn at random, so no stream is taken.
void fillMedicalFeeDemo(Server& server);

} // namespace server
