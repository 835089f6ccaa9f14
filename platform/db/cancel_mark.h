#pragma once
// Is a receipt's or an invoice's Status the cancel mark 'C'? Read as the server's statements read
// it, by the collation (collation.h): 'c' and 'C ' are 'C', ' C' is not. The windows and the
// stored procedures ask this one rule, so the clerk hears the window's message wherever the
// server would refuse.
#include <QStringView>

namespace db {

bool isCancelledMark(QStringView status);

} // namespace db
