#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The rows the data layer's look-ups read that no earlier part of the demo writes, with a
// random stream of their own, after every earlier row: the nursing stations, the hospital's
// officials, the nurses' discharge notices of some admissions still in the hospital, a chattel
// and a real-estate mortgage on two receivable accounts, and the automatic runs' logs of the
// last days.
void fillDataLayerDemo(Server& server, quint32 seed);

// A few examinations whose results the laboratory and imaging have locked, with a random stream
// of their own, after every earlier row: examinations that were charged, so that the status
// look-up of a charged line answers 'fixed'.
void fillExamLocksDemo(Server& server, quint32 seed);

} // namespace server
