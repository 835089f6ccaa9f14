#include "platform/ui/key_preview.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

namespace ui {

KeyPreview::KeyPreview(QWidget* window, KeyPreviewOptions options)
    : QObject(window), m_window(window), m_options(options)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyPreview::exclude(QWidget* control)
{
    m_excluded << control;
}

bool KeyPreview::isTextBoxOrButton(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPushButton*>(w)
           || qobject_cast<const QToolButton*>(w);
}

bool KeyPreview::excluded(const QWidget* w) const
{
    for (const QPointer<QWidget>& x : m_excluded)
        if (x && (x == w || x->isAncestorOf(w)))
            return true;
    return false;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (m_delivering || event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != m_window && !m_window->isAncestorOf(target))
        return false;
    // A key the control ignores climbs to its parents; act once, where it was aimed.
    if (QWidget* focus = m_window->focusWidget(); focus && target != focus && target->isAncestorOf(focus))
        return false;
    if (excluded(target))
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;

    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (!m_options.escapeCloses)
            return false;
        closeWindow();
        return true;
    }
    if (m_options.onlyTextBoxesAndButtons && !isTextBoxOrButton(target))
        return false;

    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!m_options.enterMovesNext)
            return false;
        QPointer<QWidget> control(target);
        const quint64 boxesBefore = messageBoxesShown();
        deliver(target, *key, key->text());
        if (m_window && m_window->isVisible() && control && m_window->focusWidget() == control
            && messageBoxesShown() == boxesBefore)
            moveToNextControl();
        return true;
    }

    // The rules hold for every key that carries text, whatever is held with it: a box must not
    // get through Alt or Ctrl what it refuses when typed plainly.
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    // Alt (without Ctrl: Ctrl+Alt is many keyboards' AltGr, which types) on a printable key is a
    // command, not typing. A mnemonic or menu of the window takes it before it gets here; one
    // that nothing took types nothing, as on the classic desktop. Otherwise a key meant for the
    // window under a modal one (Alt+F for its File menu) would land in the modal window's box.
    const bool commandKey = (mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier);
    if (commandKey && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return true;
    QString changed = text;
    changed.remove(QLatin1Char('\''));
    changed.remove(QChar(0)); // would end a statement that carries the field's text
    if (m_options.upperCase)
        changed = changed.toUpper();
    if (changed == text)
        return false;
    if (!changed.isEmpty())
        deliver(target, *key, changed);
    return true;
}

void KeyPreview::deliver(QWidget* to, QKeyEvent& original, const QString& text)
{
    QKeyEvent copy(original.type(), original.key(), original.modifiers(), original.nativeScanCode(),
                   original.nativeVirtualKey(), original.nativeModifiers(), text, original.isAutoRepeat(),
                   original.count());
    QScopedValueRollback<bool> guard(m_delivering, true);
    QCoreApplication::sendEvent(to, &copy);
    original.setAccepted(copy.isAccepted());
}

void KeyPreview::moveToNextControl()
{
    // A Tab sent to the window itself moves along its tab order without giving the Tab to the
    // control (a multi-line box would take it as text).
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QScopedValueRollback<bool> guard(m_delivering, true);
    QCoreApplication::sendEvent(m_window, &tab);
}

void KeyPreview::closeWindow()
{
    if (auto* form = qobject_cast<Form*>(m_window.data()))
        form->cancel();
    else
        m_window->close();
}

} // namespace ui
