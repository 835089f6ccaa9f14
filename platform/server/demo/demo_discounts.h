#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The discounts' demo, with a random stream of its own, after every earlier row: the discount
// types with their line codes (the senior-citizen "CF", "GD" with rates, the employees' type
// with rates for the employees' account, a type without rates, one whose description holds an
// apostrophe), the senior-citizen ID of the patients aged 60 or more, and two new admissions
// of existing patients, each with a discount already posted (one of them flagged senior).
// No existing line is changed, so every earlier balance stays as it was.
void fillDiscountsDemo(Server& server, quint32 seed);

} // namespace server
