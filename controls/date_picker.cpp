#include "controls/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include <QApplication>
#include <QSignalBlocker>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

// Beyond what the header tells: a whole date typed in one go ("03012026", or "3/1/2026") is taken
// whatever part was selected when the typing began, where Qt's own date edit would pour it into
// that part alone ("12/14/0000"). And what the box shows is what it holds: a text that is no date
// (a part typed half) is refused when the clerk leaves the box or presses Enter, with a message,
// the focus and the text kept, where Qt's own date edit would put the old date back in silence.
namespace controls {

namespace {

// The display format's letters alone ("MMddyyyy"), and with one letter per part ("M/d/yyyy").
QString digitsFormat(const QString& format)
{
    QString out;
    for (QChar c : format)
        if (c.isLetter())
            out += c;
    return out;
}

QString looseFormat(QString format)
{
    format.replace(QLatin1String("MM"), QLatin1String("M"));
    format.replace(QLatin1String("dd"), QLatin1String("d"));
    return format;
}

bool isSeparatorOf(const QString& format, QChar c) { return !c.isLetterOrNumber() && !c.isSpace() && format.contains(c); }

const QString kNotADate = QStringLiteral("Invalid date format. You must follow Year 2000 format: mm/dd/yyyy");

// The digits and separators typed in a row since the last move, click or focus.
const char* const kTyped = "talmeronTypedDate";

// The text shown is a date the picker may hold (its blank text, where it has one, counts).
bool holdsADate(const QDateEdit& picker)
{
    const QString shown = picker.text();
    if (!picker.specialValueText().isEmpty() && shown == picker.specialValueText())
        return true;
    const QDate d = QDate::fromString(shown, picker.displayFormat());
    return d.isValid() && d >= picker.minimumDate() && d <= picker.maximumDate();
}

// The leave check: a date, or a leave to the window's Cancel, goes; anything else is refused.
bool acceptLeave(const QDateEdit& picker)
{
    if (holdsADate(picker))
        return true;
    QWidget* next = QApplication::focusWidget();
    if (auto* form = qobject_cast<ui::Form*>(picker.window()); form && next && next == form->cancelButton())
        return true;
    ui::msgBox(kNotADate, ui::Exclamation);
    return false;
}

// The digits typed in a row make a whole date: the picker takes it, whatever part they went into.
bool takeTypedDate(QDateEdit& picker, const QString& typed)
{
    const QString format = picker.displayFormat();
    QDate d;
    const auto separators = [](const QString& t) {
        return std::count_if(t.begin(), t.end(), [](QChar c) { return !c.isLetterOrNumber(); });
    };
    if (separators(typed) > 0) {
        // Month and day may come with one digit each; the year comes with all of its.
        qsizetype lastSeparator = typed.size() - 1;
        while (lastSeparator >= 0 && typed.at(lastSeparator).isDigit())
            --lastSeparator;
        const QString loose = looseFormat(format);
        if (typed.size() - lastSeparator - 1 == format.count(QLatin1Char('y')) && separators(loose) == separators(typed))
            d = QDate::fromString(typed, loose);
    } else if (typed.size() == digitsFormat(format).size()) {
        d = QDate::fromString(typed, digitsFormat(format));
    }
    if (!d.isValid() || d < picker.minimumDate() || d > picker.maximumDate())
        return false;
    picker.setDate(d);
    picker.setSelectedSection(picker.sectionAt(0));
    return true;
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !holdsADate(*this)) {
            ui::msgBox(kNotADate, ui::Exclamation);
            return true;
        }
        const QString text = key->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        const bool typing = !c.isNull() && (c.isDigit() || isSeparatorOf(displayFormat(), c));
        if (!typing) {
            setProperty(kTyped, QString());
            return QDateEdit::eventFilter(watched, event);
        }
        // The date edit takes the key first (a separator moving to the next part clears what it
        // knows of the typing); then the digits typed in a row may make a date.
        const QString typed = property(kTyped).toString() + c;
        keyPressEvent(key);
        setProperty(kTyped, c.isDigit() && takeTypedDate(*this, typed) ? QString() : typed);
        return true;
    }
    if (watched == this && event->type() == QEvent::FocusOut && !holdsADate(*this)) {
        // Qt's own date edit puts the old date back here; a text that is no date stays on screen,
        // and a leave the clerk makes (Tab, a click, a mnemonic) is refused: the message, then
        // the focus back once the move under way has ended.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byClerk = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                             reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        QWidget* next = QApplication::focusWidget();
        if (byClerk && next && next->window() == window() && window()->isVisible() && !acceptLeave(*this))
            QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        QWidget::focusOutEvent(static_cast<QFocusEvent*>(event));
        return true;
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        setProperty(kTyped, QString());
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Once the box has placed its cursor and ended the click.
        const bool whole = m_focusedByClick;
        m_focusedByClick = false;
        QMetaObject::invokeMethod(this, [this, whole] { selectPartToType(whole); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

// The focus comes before the click reaches the box: a click that brings it is told here.
void DatePicker::focusInEvent(QFocusEvent* event)
{
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
    setProperty(kTyped, QString());
    // Qt's own date edit shows its date again as the focus comes; a text that is no date (the
    // focus back after its refusal) stays to be mended.
    const QString shown = lineEdit()->text();
    const bool keep = !holdsADate(*this);
    QDateEdit::focusInEvent(event);
    if (keep && lineEdit()->text() != shown) {
        // Put back as it was typed: the date edit would read a text that is no date as its old date.
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(shown);
    }
}

void DatePicker::selectPartToType(bool whole)
{
    if (!hasFocus() || lineEdit()->hasSelectedText())
        return; // the clerk went elsewhere, or dragged over what to replace
    setSelectedSection(whole ? sectionAt(0) : currentSection());
}

} // namespace controls
