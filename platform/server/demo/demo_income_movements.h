#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the income, rebate, revenue and movement reports and the company aging posting need
// beyond the rest of the demo: an insurance company of its own whose three discharged admissions
// (a few weeks, two months and five months back) carry "OC" charges with a correction, a clinic
// rental ("28") with its withholding tax, doctors' fees, the PHIC benefit (paid in part on one),
// company rebates, and payments on two receipts of which one pays two admissions; one admission
// ends overpaid. The company's balance by age at the end of last month is posted in the
// quality-objective log. Draws of its own from `seed`; adds rows after every other, changing none.
void fillIncomeMovementsDemo(Server& server, quint32 seed);

} // namespace server
