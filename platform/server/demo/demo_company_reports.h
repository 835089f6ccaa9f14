#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the company statements, agings and date-range reports show on the demo: more discharged
// company accounts transmitted, dated back over eighteen months so that every aging bucket
// fills, some of them part-paid by company receipts (hospital bill and doctors' fees), a few
// months of saved credit-and-collection figures, and the PRAV client with charged visits.
// Drawn from a stream of its own, after every other row.
void fillCompanyReportsDemo(Server& server, quint32 seed);

} // namespace server
