#pragma once
#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;
namespace db { class Value; }

// What the subsystem's windows share: the caption of their warnings, the empty date mask,
// the civil statuses offered, the text box they build, and the date the server gave at log-in.
namespace patientforms {

inline const QString kWarning = QStringLiteral("Warning");
inline const QString kEmptyDate = QStringLiteral("  /  /    ");
inline constexpr const char* kCivilStatuses[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};

// A text box with its object name; `maxLength` 0 leaves Qt's own limit.
QLineEdit* newBox(QWidget* parent, const QString& name, int maxLength = 0);

// A date of the suite's records, where a Null, an empty text or 0 means none (an invalid date).
QDate recordDate(const db::Value& v);

// The same date as a date box shows it: "MM/dd/yyyy", or the empty mask.
QString dateBoxText(const db::Value& v);

// The town line beside a zip code: the trimmed town, ", " and the province.
QString townLine(const QString& town, const QString& province);

// The server's date at log-in (the workstation's when start-up read none).
QDate today();

} // namespace patientforms
