#include "platform/ui/focus_style.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>

namespace ui {

namespace {

class KeyboardFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton)
            drawFlatButtonFocus(option, painter);
        else if (element == CE_ShapedFrame)
            drawListFocus(option, painter, widget);
        else if (element == CE_TabBarTabLabel)
            drawTabFocus(option, painter);
    }

private:
    // A tab bar with the focus (Ctrl+Tab onto a tab, or Tab from the window's last control)
    // showed nothing on its current tab, so the clerk lost track of the next Tab stops. The tab
    // is framed in the selection's colour.
    static void drawTabFocus(const QStyleOption* option, QPainter* painter)
    {
        if (!(option->state & State_HasFocus))
            return;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(2, 2, -2, -2));
        painter->restore();
    }

    static void drawFlatButtonFocus(const QStyleOption* option, QPainter* painter)
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button || !(button->features & QStyleOptionButton::Flat) || !(button->state & State_HasFocus))
            return;
        // A plain dotted frame inside the button: some styles draw nothing for a focus rect.
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(2, 2, -3, -3));
        painter->restore();
    }

    // A list or table shows its selected row alike with the focus and without it, and the
    // styles draw the current row's focus ring in the selection's own colour: Tab from a
    // search box onto its result list looked as if it had skipped the list. A list with the
    // focus has its frame drawn in the selection's colour.
    static void drawListFocus(const QStyleOption* option, QPainter* painter, const QWidget* widget)
    {
        if (!qobject_cast<const QAbstractItemView*>(widget) || !widget->hasFocus())
            return;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

void showKeyboardFocus()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    QApplication::setStyle(new KeyboardFocusStyle(QApplication::style()->name()));
    installed = true;
}

} // namespace ui
