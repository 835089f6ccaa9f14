#pragma once
#include <QDate>

namespace app {

// What the date dialog hands the clinic rentals' batch assessment when its title is "ASSESS
// RENTALS", and what it reads back. The dialog lives in the period reports and the assessment in
// the rentals, neither building on the other, so they meet here and through the command
// `kBatchAssessRentalsCommand`: the dialog sets `reportDate`, runs the command, and closes
// itself when `executed` is true. The command asks its questions and reports its outcome itself.
struct BatchAssessRequest {
    QDate reportDate;
    bool executed = false;
};

inline BatchAssessRequest batchAssessRequest;

inline constexpr const char* kBatchAssessRentalsCommand = "BatchAssessRentals";

} // namespace app
