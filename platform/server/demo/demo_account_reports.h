#pragma once

namespace server {

class Server;

// The sections of the demo's laboratory (LB) and radiology (XR), named with their code letter,
// and the letter of each of their items, dealt in turn by item code; four barangays where
// discharged patients still owe made a collection zone; the office's five collectors named as
// the active cash collectors who take the receipts. No random draw: the rows
// and figures of every earlier step stay as they were.
void fillAccountReportsDemo(Server& server);

} // namespace server
