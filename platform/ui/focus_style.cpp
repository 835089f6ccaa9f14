#include "platform/ui/focus_style.h"
#include <QApplication>
#include <QProxyStyle>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>

namespace ui {

namespace {

class FlatButtonFocus : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || !(button->features & QStyleOptionButton::Flat) ||
            !(button->state & State_HasFocus))
            return;
        // A plain dotted frame inside the button: some styles draw nothing for a focus rect.
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(2, 2, -3, -3));
        painter->restore();
    }
};

} // namespace

void showFocusOnFlatButtons()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    QApplication::setStyle(new FlatButtonFocus(QApplication::style()->name()));
    installed = true;
}

} // namespace ui
