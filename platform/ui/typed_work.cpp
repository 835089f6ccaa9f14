#include "platform/ui/typed_work.h"
#include "platform/ui/form.h"
#include "platform/ui/unsaved_entries.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace ui {

namespace {

const char* const kCellEditor = "talmeronCellEditor";

struct Typing {
    const EntrySnapshot* own = nullptr; // the snapshot the window's own Cancel asks by
    EntrySnapshot shown;                // the boxes as first shown or last saved
    bool shownTaken = false;
    bool typed = false;
    bool noEntries = false;
};

QHash<const QWidget*, Typing>& typings()
{
    static QHash<const QWidget*, Typing> table;
    return table;
}

bool g_leaveConfirmed = false;

// A box the key types into: a box the clerk may edit, or the box of a date or list box.
bool editableBox(const QWidget& w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(&w))
        return !box->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&w))
        return !plain->isReadOnly();
    if (const auto* list = qobject_cast<const QComboBox*>(&w))
        return list->isEditable();
    return false;
}

// A key that changes what a box holds: a character, Backspace, Delete, a paste or a cut.
bool editingKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete || key.matches(QKeySequence::Paste) ||
        key.matches(QKeySequence::Cut))
        return true;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Sees every key of the program before its box does, and marks the window it is typed into.
class TypingWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !editingKey(*static_cast<QKeyEvent*>(e)))
            return false;
        // The key reaches the box itself or a part of it (a date box's own line).
        for (const QWidget* box = static_cast<QWidget*>(o); box && !box->isWindow(); box = box->parentWidget())
            if (editableBox(*box)) {
                detail::noteTyping(*box->window());
                break;
            }
        return false;
    }
};

} // namespace

bool holdsUnsavedTyping(const Form& window)
{
    auto it = typings().constFind(&window);
    if (it == typings().constEnd() || it->noEntries)
        return false;
    if (it->own)
        return it->own->differs(window);
    return it->typed && it->shown.differs(window);
}

void entriesSaved(Form& window)
{
    Typing& t = typings()[&window];
    const EntrySnapshot* own = t.own;
    t.shown.take(window); // the window's own snapshot stays the one its Cancel asks by
    t.own = own;
    t.shownTaken = true;
    t.typed = false;
}

void holdsNoEntries(Form& window) { typings()[&window].noEntries = true; }

bool mayEndProgram(const Form* ending)
{
    QList<Form*> forms = loadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QPointer<Form> f(*it);
        if (!f || f == ending || !f->isLoaded() || !holdsUnsavedTyping(*f))
            continue;
        if (f->isVisible()) {
            f->raise();
            f->activateWindow();
        }
        if (!confirmExitWithoutSaving(f->windowTitle()))
            return false;
    }
    return true;
}

void markCellEditor(QWidget& box) { box.setProperty(kCellEditor, true); }

bool isCellEditor(const QWidget& box) { return box.property(kCellEditor).toBool(); }

LeaveConfirmed::LeaveConfirmed(bool confirmed) : m_previous(g_leaveConfirmed) { g_leaveConfirmed = g_leaveConfirmed || confirmed; }

LeaveConfirmed::~LeaveConfirmed() { g_leaveConfirmed = m_previous; }

namespace detail {

void registerOwnEntries(const QWidget& window, const EntrySnapshot* entries)
{
    if (qobject_cast<const Form*>(&window))
        typings()[&window].own = entries;
}

void noteTyping(const QWidget& window)
{
    if (auto it = typings().find(&window); it != typings().end())
        it->typed = true;
}

void forgetTyping(const Form* window) { typings().remove(window); }

void firstShown(Form& window)
{
    if (!typings().value(&window).shownTaken)
        entriesSaved(window);
}

bool asksOnItsOwn(const Form& window) { return typings().value(&window).own != nullptr; }

bool leaveConfirmed() { return g_leaveConfirmed; }

void watchTyping()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    qApp->installEventFilter(new TypingWatch(qApp));
    installed = true;
}

} // namespace detail

} // namespace ui
