#pragma once
#include <QtGlobal>

namespace server {

class Server;

// Employees as patients: one company-file account per employee (class, employee number,
// department) with an admission whose hospital bill and doctors' fees are partly unpaid, an
// account of the medicines benefit (class S) with medicine charges, the commission rates of the
// diagnostic centres and one commission run with the counter after it. Drawn from a stream of
// its own, after every other row, so the rows before stay as they are.
void fillEmployeesDemo(Server& server, quint32 seed, int patients);

} // namespace server
