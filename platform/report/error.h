#pragma once
#include "platform/db/error.h"

namespace report {

// Errors of the report engine: a missing report file or subreport, a table location that
// cannot be pointed at another database, a parameter value of the wrong type, a file that
// cannot be read or written. They are db::Errors so that a caller's one handler shows the
// description of either kind the same way.
class Error : public db::Error {
public:
    explicit Error(const QString& description) : db::Error(description) {}
};

} // namespace report
