#pragma once
#include <QtGlobal>

namespace server {

class Server;

// What the doctor file shows beyond the doctors' names: the specialization and category code
// files, the accounting vendors most doctors are paid through (with a few firms of class "C"),
// each doctor's specializations, category, clinic and schedule, and the rental terms of a few
// doctors who occupy a clinic. Only columns the earlier rows left empty are filled.
void fillDoctorFileDemo(Server& server, quint32 seed);

} // namespace server
