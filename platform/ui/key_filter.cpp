/*
 * Intercepts key presses on a box, runs printable text through the callback, and when the text
 * changes sends a copy instead, or nothing if every character was dropped.
 */
#include "platform/ui/key_filter.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace ui {

KeyFilter::KeyFilter(QWidget* box, std::function<int(int)> filter) : QObject(box), m_filter(std::move(filter))
{
    box->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_delivering || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // The first character decides for the whole text: Backspace carries the unprintable 8, so it
    // skips the callback.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    QString changed;
    for (const QChar c : text)
        if (const int kept = m_filter(c.unicode()); kept != 0)
            changed += QChar(kept);
    if (changed == text)
        return false;
    if (!changed.isEmpty()) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), changed, key->isAutoRepeat(), key->count());
        // The copy passes this same filter on its way to the box; the flag lets it through
        // unfiltered.
        QScopedValueRollback<bool> guard(m_delivering, true);
        QCoreApplication::sendEvent(watched, &copy);
    }
    return true;
}

} // namespace ui
