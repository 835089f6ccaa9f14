#pragma once
#include <QtGlobal>

namespace server {

class Server;

// The imaging commission run's demo: in each of the three months before the current one, an
// X-ray, an ultrasound and a CT exam on a short stay paid in full and one on a stay that still
// owes (new admissions of the demo's patients, so no account of the rest of the demo moves);
// and two earlier runs (the X-rays of three months ago, the ultrasounds of two months ago)
// with their paid exams tagged and the counter standing after them. Draws from `seed` only.
void fillImagingCommissionDemo(Server& server, quint32 seed);

} // namespace server
