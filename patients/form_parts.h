#pragma once
#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;

// What the subsystem's windows share: the caption of their warnings, the empty date mask,
// the civil statuses offered, the text box they build, and the date the server gave at log-in.
namespace patientforms {

inline const QString kWarning = QStringLiteral("Warning");
inline const QString kEmptyDate = QStringLiteral("  /  /    ");
inline constexpr const char* kCivilStatuses[] = {"Child", "Single", "Married", "Widow", "Separated", "Divorced"};

// A text box with its object name; `maxLength` 0 leaves Qt's own limit.
QLineEdit* newBox(QWidget* parent, const QString& name, int maxLength = 0);

// The server's date at log-in (the workstation's when start-up read none).
QDate today();

} // namespace patientforms
