#pragma once
// The marks a receipt's or an invoice's Status may hold, and whether each is the cancel mark:
// the windows' tests and the server's read the same list, so that window and server never part
// on one (db::isCancelledMark).

namespace testsupport {

struct CancelMark {
    const char* status;
    bool cancelled;
};

inline constexpr CancelMark kCancelMarks[] = {
    {"C", true},  {"c", true},   {"C  ", true}, // the server's collation: no case, no trailing blanks
    {"", false},  {" C", false}, {"CX", false}, {"A", false},
};

} // namespace testsupport
