#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/typed_work.h"
#include "platform/ui/unsaved_entries.h"
#include "platform/ui/windows.h"
#include "platform/ui/workstation.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QShowEvent>
#include <unordered_map>

namespace ui {

namespace {

// The windows loaded now, in loading order.
QList<QPointer<Form>>& loadedList()
{
    static QList<QPointer<Form>> list;
    return list;
}

// The one instance per window class.
std::unordered_map<std::type_index, QPointer<Form>>& instances()
{
    static std::unordered_map<std::type_index, QPointer<Form>> map;
    return map;
}

// The window that was activated last. Activation runs a window's activate step only when
// this changes, so a message box or another program taking the focus for a while does not
// count as an activation when the focus comes back.
QPointer<Form>& lastActivated()
{
    static QPointer<Form> f;
    return f;
}

// Clears a flag when it leaves scope, also when a window's step throws.
struct Flag {
    explicit Flag(bool& b) : m_b(b) { m_b = true; }
    ~Flag() { m_b = false; }
    bool& m_b;
};

} // namespace

QString controlName(const QString& arrayName, int index)
{
    return index < 0 ? arrayName : arrayName + QLatin1Char('_') + QString::number(index);
}

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    detail::watchTyping();
}

Form::~Form()
{
    detail::forgetTyping(this);
    loadedList().removeAll(this);
}

void Form::load()
{
    if (m_state == State::Unloaded)
        throw std::logic_error(objectName().toStdString()
                               + " was unloaded; ui::form gives the next instance");
    if (m_state != State::Built)
        return;
    m_state = State::Loading;
    loadedList().append(this);
    try {
        formLoad();
    } catch (...) {
        // A failed load step leaves the window loaded as far as it got: its caller has the
        // error, and the window can still be unloaded.
        if (m_state == State::Loading)
            m_state = State::Loaded;
        throw;
    }
    if (m_state == State::Loading)
        m_state = State::Loaded;
}

void Form::showModal()
{
    if (m_state == State::Unloaded)
        throw std::logic_error(objectName().toStdString()
                               + " was unloaded; ui::form gives the next instance");
    load();
    if (m_state == State::Unloaded)
        return; // the load step unloaded the window itself
    const QPointer<Form> opener = lastActivated();
    const QPointer<Form> self(this);
    ui::showModal(*this);
    // Closing a modal window gives the activation back to the window that opened it. The
    // window system would do so a moment later; doing it here keeps the order fixed: the
    // opener's activate step runs before the code after showModal().
    if (opener && opener != self && opener->isVisible() && opener->m_state == State::Loaded)
        opener->activated();
}

void Form::showModeless()
{
    if (m_state == State::Unloaded)
        throw std::logic_error(objectName().toStdString()
                               + " was unloaded; ui::form gives the next instance");
    load();
    if (m_state == State::Unloaded)
        return;
    ui::showModeless(*this);
}

bool Form::unload(UnloadMode mode)
{
    if (m_state == State::Unloaded)
        return true;
    if (m_state == State::Built) {
        // Never loaded: no step to run, but the next use still starts afresh.
        m_state = State::Unloaded;
        return true;
    }
    if (m_unloading)
        return false; // an unload step that unloads again
    {
        Flag unloading(m_unloading);
        bool cancel = false;
        formQueryUnload(cancel, mode);
        if (cancel)
            return false;
        formUnload();
        m_state = State::Unloaded;
    }
    loadedList().removeAll(this);
    if (lastActivated() == this)
        lastActivated() = nullptr;
    hide();
    emit unloaded();
    return true;
}

int Form::controlIndex(const QObject* control)
{
    if (!control)
        return -1;
    const QString name = control->objectName();
    const int sep = name.lastIndexOf(QLatin1Char('_'));
    if (sep <= 0 || sep == name.size() - 1)
        return -1;
    bool ok = false;
    const int index = QStringView(name).mid(sep + 1).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

QObject* Form::findControl(const QString& name, int index) const
{
    const QString full = controlName(name, index);
    if (QObject* o = findChild<QObject*>(full))
        return o;
    throw std::logic_error(QStringLiteral("%1 has no control %2").arg(objectName(), full).toStdString());
}

void Form::activated()
{
    if (lastActivated() == this)
        return;
    lastActivated() = this;
    formActivate();
    // What its load and first activation put into the boxes is the window's, not the clerk's.
    detail::firstShown(*this);
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && m_state == State::Loaded)
        activated();
    return QWidget::event(e);
}

void Form::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (isWindow())
        watchButtons();
    // A window with no caption of its own bears the program's name: the desktop put the
    // executable's lower-case name on it, or nothing for a caption of blanks.
    if (isWindow() && windowTitle().trimmed().isEmpty())
        setWindowTitle(QLatin1String(programTitle));
    if (e->spontaneous())
        return; // restored from the task bar: not a new activation
    if (m_state == State::Built)
        load(); // shown directly, without showModal()/showModeless()
    if (m_state == State::Loaded)
        activated();
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Shown again later, it is activated again.
    if (!e->spontaneous() && lastActivated() == this)
        lastActivated() = nullptr;
}

void Form::closeEvent(QCloseEvent* e)
{
    // The close box does what Cancel does; a close that Cancel's own handler makes (a button
    // connected to close()) is the plain unload.
    if (m_state != State::Unloaded && !m_cancelling && cancelButton()) {
        e->ignore();
        cancel(UnloadMode::ControlMenu);
        return;
    }
    if (isLoaded() && !m_cancelling && !detail::asksOnItsOwn(*this) && holdsUnsavedTyping(*this) &&
        !confirmExitWithoutSaving(windowTitle())) {
        e->ignore();
        return;
    }
    if (isLoaded() && !unload(UnloadMode::ControlMenu)) {
        e->ignore();
        return;
    }
    e->accept();
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // An Escape no control took: a window of its own answers it as its Cancel button does (a
    // form living inside another window, as the docked patient list, leaves it to that one).
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && isWindow()) {
        e->accept();
        cancel();
        return;
    }
    // F10 opens the window's menu bar, as the classic desktop's menu key does, in every window
    // that has one (a window whose own key rules give F10 a meaning takes it before it gets here).
    if (e->key() == Qt::Key_F10 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && isWindow()
        && openMenuBar()) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Form::openMenuBar()
{
    for (QMenuBar* bar : findChildren<QMenuBar*>()) {
        if (bar->window() != this || !bar->isVisible())
            continue;
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                bar->setActiveAction(a);
                return true;
            }
    }
    return false;
}

namespace {

// Enter on the button that has the focus presses it, as Space does: a clerk who tabbed to Save
// expects it of the classic desktop. It watches the buttons themselves, so it acts only on an
// Enter aimed at the button, after the window's key rules (which see every key first) let it by.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || button->autoDefault()
            || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void Form::watchButtons()
{
    static EnterPressesButton* watch = new EnterPressesButton(qApp);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->window() != this || b->property("talmeronEnterPresses").toBool())
            continue;
        b->setProperty("talmeronEnterPresses", true);
        b->installEventFilter(watch);
    }
    // A box only shown (a company or patient looked up) shows its text from the start: Qt leaves
    // the caret at the end of a text set, and a name longer than its box lost its first letters.
    const auto fromStart = [](QLineEdit* box) {
        if (box->isReadOnly() && !box->hasFocus())
            box->setCursorPosition(0);
    };
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (box->window() != this || box->property("talmeronFromStart").toBool())
            continue;
        box->setProperty("talmeronFromStart", true);
        fromStart(box);
        connect(box, &QLineEdit::textChanged, box, [box, fromStart] { fromStart(box); });
    }
}

void Form::setCancelButton(QAbstractButton* button) { m_cancelButton = button; }

QAbstractButton* Form::cancelButton() const
{
    if (m_cancelButton)
        return m_cancelButton;
    static const QString kCaptions[] = {QStringLiteral("cancel"), QStringLiteral("close"), QStringLiteral("exit")};
    QAbstractButton* best = nullptr;
    int bestRank = 3;
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->window() != this || !b->isVisibleTo(this))
            continue;
        const QString caption = b->text().remove(QLatin1Char('&')).trimmed().toLower();
        for (int rank = 0; rank < bestRank; ++rank)
            if (caption == kCaptions[rank]) {
                best = b;
                bestRank = rank;
                break;
            }
    }
    return best;
}

void Form::cancel(UnloadMode mode)
{
    if (m_cancelling || m_unloading || m_state == State::Unloaded)
        return;
    // A window whose Cancel asks on its own is asked there; any other asks here, before its
    // Cancel clears what was typed, and once only: a Cancel that asks too takes this Yes.
    QPointer<QAbstractButton> button = cancelButton();
    if (button && !button->isEnabled() && (mousePointer(this) == Pointer::Hourglass || mousePointer() == Pointer::Hourglass))
        return;
    bool confirmed = false;
    if (!detail::asksOnItsOwn(*this) && m_state == State::Loaded && holdsUnsavedTyping(*this)) {
        if (!confirmExitWithoutSaving(windowTitle()))
            return;
        confirmed = true;
    }
    if (!button) {
        unload(mode);
        return;
    }
    if (!button->isEnabled()) {
        // Cancel cannot be pressed now. While the window works (its hourglass is up) neither can
        // its keys; otherwise there is nothing for Cancel to ask about (its work has not begun, as
        // a batch allocation before its invoice is loaded), and the window closes as one without
        // Cancel does, through its own unload check.
        unload(mode);
        return;
    }
    const QPointer<Form> self(this);
    const quint64 boxes = messageBoxesShown();
    {
        Flag cancelling(m_cancelling);
        const LeaveConfirmed leave(confirmed);
        button->click();
    }
    if (self && self->isLoaded() && self->isVisible() && messageBoxesShown() == boxes)
        self->unload(mode);
}

// ---- registry ------------------------------------------------------------------------------

namespace detail {

Form* reusableForm(std::type_index type)
{
    auto it = instances().find(type);
    if (it == instances().end() || !it->second)
        return nullptr;
    if (it->second->state() != Form::State::Unloaded)
        return it->second;
    // Its opener may still be reading its results: delete it once the event loop runs.
    it->second->deleteLater();
    instances().erase(it);
    return nullptr;
}

void adoptForm(std::type_index type, Form* form)
{
    instances()[type] = form;
}

Form* currentForm(std::type_index type)
{
    auto it = instances().find(type);
    return it == instances().end() ? nullptr : it->second.data();
}

} // namespace detail

Form* activeForm() { return lastActivated(); }

QList<Form*> loadedForms()
{
    QList<Form*> result;
    for (const QPointer<Form>& f : loadedList())
        if (f)
            result << f;
    return result;
}

Form* loadedForm(const QString& name)
{
    for (Form* f : loadedForms())
        if (f->objectName() == name)
            return f;
    return nullptr;
}

bool unloadAll(UnloadMode mode)
{
    bool all = true;
    QList<Form*> forms = loadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QPointer<Form> f(*it);
        if (f && f->isLoaded() && !f->unload(mode))
            all = false;
    }
    // Nobody is left to read an unloaded window's results: finish every instance that is not
    // loaded now, so that no hidden window outlives the program's windows.
    for (auto it = instances().begin(); it != instances().end();) {
        if (it->second && it->second->isLoaded()) {
            ++it;
            continue;
        }
        if (it->second)
            it->second->deleteLater();
        it = instances().erase(it);
    }
    return all;
}

void discardForms()
{
    QList<QPointer<Form>> all;
    for (auto& [type, f] : instances())
        all << f;
    for (const QPointer<Form>& f : loadedList())
        all << f;
    instances().clear();
    loadedList().clear();
    lastActivated() = nullptr;
    for (const QPointer<Form>& f : all)
        delete f.data(); // a null or already deleted one is skipped by QPointer
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ui
