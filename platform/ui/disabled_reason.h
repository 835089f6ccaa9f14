#pragma once
#include <QString>

class QAction;
class QWidget;

namespace ui {

// Why a control is greyed, shown where the user looks for it: below the control's own tool tip
// and, for a command, as its status-bar text. Each rule that greys a control (the user's
// rights, the state of the record shown) keeps its own reason under its own key, so that one
// rule lifting its block never hides another's; an empty reason lifts the rule's. The tool
// tip the control had before the first reason comes back when no reason is left.
void setDisabledReason(QWidget* control, const QString& rule, const QString& reason);
void setDisabledReason(QAction* command, const QString& rule, const QString& reason);

// The reasons a control now carries, one a line (empty when none).
QString disabledReasons(const QObject* control);

} // namespace ui
