#include "platform/ui/disabled_reason.h"
#include <QAction>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

constexpr const char* kRules = "talmeronDisabledRules";
constexpr const char* kOwnTip = "talmeronOwnToolTip";

QByteArray reasonProperty(const QString& rule) { return "talmeronDisabledBecause_" + rule.toUtf8(); }

// Stores the rule's reason; the control's own tool tip is kept the first time.
void store(QObject* control, const QString& rule, const QString& reason, const QString& ownTip)
{
    if (!control->property(kOwnTip).isValid())
        control->setProperty(kOwnTip, ownTip);
    QStringList rules = control->property(kRules).toStringList();
    if (!rules.contains(rule))
        rules << rule;
    control->setProperty(kRules, rules);
    control->setProperty(reasonProperty(rule).constData(), reason);
}

QString withReasons(const QString& ownTip, const QString& reasons)
{
    if (reasons.isEmpty())
        return ownTip;
    return ownTip.isEmpty() ? reasons : ownTip + QLatin1Char('\n') + reasons;
}

} // namespace

QString disabledReasons(const QObject* control)
{
    QStringList lines;
    for (const QString& rule : control->property(kRules).toStringList()) {
        const QString reason = control->property(reasonProperty(rule).constData()).toString();
        if (!reason.isEmpty() && !lines.contains(reason))
            lines << reason;
    }
    return lines.join(QLatin1Char('\n'));
}

void setDisabledReason(QWidget* control, const QString& rule, const QString& reason)
{
    if (!control)
        return;
    store(control, rule, reason, control->toolTip());
    const QString reasons = disabledReasons(control);
    control->setToolTip(withReasons(control->property(kOwnTip).toString(), reasons));
    control->setStatusTip(reasons);
}

void setDisabledReason(QAction* command, const QString& rule, const QString& reason)
{
    if (!command)
        return;
    // A command without a tool tip of its own shows its caption as one: that is not kept, so
    // that a menu item shows a tip only while something greys it.
    const QString caption = command->text().remove(QLatin1Char('&'));
    const QString tip = command->toolTip();
    store(command, rule, reason, tip == caption ? QString() : tip);
    const QString reasons = disabledReasons(command);
    const QString own = command->property(kOwnTip).toString();
    command->setToolTip(reasons.isEmpty() ? own : withReasons(own.isEmpty() ? caption : own, reasons));
    command->setStatusTip(reasons);
}

} // namespace ui
