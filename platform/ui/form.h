#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <stdexcept>
#include <typeindex>
#include <type_traits>
#include <typeinfo>

#include <QAbstractButton>
class QKeyEvent;

namespace ui {

// Why a window is being unloaded, as its unload check is told.
enum class UnloadMode {
    ControlMenu = 0, // the user closed it (close box)
    Code = 1,        // the program unloaded it (a button, Escape)
    AppWindows = 2,  // the program is ending and unloads every window
};

// The name of member `index` of a control array: cmdOptions(3) is the child "cmdOptions_3".
QString controlName(const QString& arrayName, int index);

// The base of the program's windows and their life cycle:
//
//  - Built: the constructor lays out the controls as designed. Nothing is read yet.
//  - Loaded: the load step `formLoad()` runs once, the first time a caller touches one of the
//    window's controls through `control()` / `controlArray()`, loads it (`load()`) or shows it;
//    so it sees the properties the caller set before that moment, and control settings the
//    caller makes afterwards override what the load step did.
//  - Shown: `showModal()` returns once the window is closed or hidden; `showModeless()` at once.
//    `formActivate()` runs each time the window becomes the active window of the program: when
//    it is shown, when it is brought back from another of the program's windows, and when a
//    modal window it opened closes (not after a message box, not when the user comes back
//    from another program).
//  - Unloaded: the close box, Escape or `unload()` ask `formQueryUnload()` (which may cancel),
//    run `formUnload()` and hide the window. The instance is finished: `ui::form<T>()` gives a
//    fresh one at its next use, laid out as designed again. The finished instance itself stays
//    readable until then, so an opener reads result properties after a modal show returns:
//
//        auto& f = ui::form<frmLookUp>();
//        f.FormType = "Patient's Ledger";
//        f.showModal();
//        if (!f.PickedHospNum.isEmpty()) ...   // the window is unloaded; its results remain
//
//    It is deleted (deleteLater) when `ui::form<T>()` replaces it, once control returns to the
//    event loop, so code still running inside it after its own unload stays safe.
class Form : public QWidget {
    Q_OBJECT
public:
    enum class State { Built, Loading, Loaded, Unloaded };

    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    State state() const { return m_state; }
    // Loaded and not yet unloaded (the load step may still be running).
    bool isLoaded() const { return m_state == State::Loading || m_state == State::Loaded; }

    // Runs the load step unless it has run. An unloaded instance cannot load again.
    void load();
    void showModal();
    void showModeless();
    // Unload Me. False when the unload check cancelled it.
    bool unload(UnloadMode mode = UnloadMode::Code);

    // What Escape and the close box (Alt+F4) do: press the window's Cancel button, so that its
    // question ("exit without saving?") is asked and a refusal keeps the window and what was
    // typed. A window without one is unloaded, and so is a window whose Cancel is disabled,
    // unless it shows the hourglass (it is saving). A Cancel button that does not close the
    // window and asks nothing (one that only clears an edit) is followed by the unload.
    void cancel(UnloadMode mode = UnloadMode::Code);
    // The button `cancel()` presses: the one the window named, else its visible button whose
    // caption is Cancel, Close or Exit (in that order of preference); null when it has none.
    QAbstractButton* cancelButton() const;
    void setCancelButton(QAbstractButton* button);

    // What F10 does: opens the first menu of the window's menu bar that is shown and enabled.
    // False when the window has no menu bar (or nothing on it to open).
    bool openMenuBar();

    // A control by its name, or member `index` of a control array. Loads the window first.
    // A name the window does not have is a programming error and throws std::logic_error.
    template <class T = QWidget> T* control(const QString& name, int index = -1)
    {
        if (m_state == State::Built)
            load();
        return castControl<T>(findControl(name, index), name, index);
    }
    // The members of a control array by index. Loads the window first.
    template <class T = QWidget> std::map<int, T*> controlArray(const QString& name)
    {
        if (m_state == State::Built)
            load();
        return arrayMembers<T>(name);
    }
    // The index of a control-array member (the number after the last "_"), -1 for other controls.
    static int controlIndex(const QObject* control);

signals:
    void unloaded();

protected:
    virtual void formLoad() {}
    virtual void formActivate() {}
    virtual void formQueryUnload(bool& cancel, UnloadMode mode)
    {
        Q_UNUSED(cancel);
        Q_UNUSED(mode);
    }
    virtual void formUnload() {}

    // Connects one signal of every member of a control array to a handler taking the index,
    // one handler for the whole array. For the constructor: it does not load the window.
    template <class T, class Signal, class Handler>
    void connectArray(const QString& name, Signal signal, Handler handler)
    {
        for (auto [index, member] : arrayMembers<T>(name))
            connect(member, signal, this, [handler, i = index] { handler(i); });
    }

    // True while Escape or the close box presses the Cancel button (cancel()): a Cancel that
    // only clears an edit when clicked knows that here the clerk is leaving the window.
    bool cancelling() const { return m_cancelling; }

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void watchButtons(); // Enter on a focused button of the window presses it
    QObject* findControl(const QString& name, int index) const;
    template <class T> T* castControl(QObject* o, const QString& name, int index) const
    {
        if (auto* t = dynamic_cast<T*>(o))
            return t;
        throw std::logic_error(QStringLiteral("%1: control %2 is not of the requested kind")
                                   .arg(objectName(), controlName(name, index))
                                   .toStdString());
    }
    template <class T> std::map<int, T*> arrayMembers(const QString& name) const
    {
        std::map<int, T*> members;
        for (QObject* o : findChildren<QObject*>()) {
            const int index = controlIndex(o);
            if (index >= 0 && o->objectName() == controlName(name, index))
                members[index] = castControl<T>(o, name, index);
        }
        return members;
    }
    void activated();

    State m_state = State::Built;
    bool m_unloading = false;
    bool m_cancelling = false;
    QPointer<QAbstractButton> m_cancelButton;
};

// ---- The windows of the program, one instance per class ----------------------------------

namespace detail {
Form* reusableForm(std::type_index type); // the current instance, unless it was unloaded
void adoptForm(std::type_index type, Form* form);
Form* currentForm(std::type_index type);
} // namespace detail

// The one instance of window class T, created on first use and after each unload.
template <class T> T& form()
{
    static_assert(std::is_base_of_v<Form, T>, "ui::form<T> needs a window class");
    if (Form* f = detail::reusableForm(typeid(T)))
        return static_cast<T&>(*f);
    auto* f = new T;
    detail::adoptForm(typeid(T), f);
    return *f;
}

// The instance of T when it is loaded, else null ("is the ledger loaded? unload it").
template <class T> T* loadedForm()
{
    Form* f = detail::currentForm(typeid(T));
    return f && f->isLoaded() ? static_cast<T*>(f) : nullptr;
}

// The program's window activated last, null when it has since been hidden or unloaded.
Form* activeForm();
// Every loaded window, in the order they loaded (windows made without ui::form too).
QList<Form*> loadedForms();
// A loaded window by its name ("frmPatientsLedger"), or null.
Form* loadedForm(const QString& name);
// Unloads every loaded window, the last loaded first, and deletes (once the event loop runs,
// or posted deletions are sent) every window instance left unloaded. False when one of them
// refused; that one stays loaded.
bool unloadAll(UnloadMode mode = UnloadMode::AppWindows);
// Deletes every window instance at once, loaded or not, without running its unload steps.
// For tests, between cases.
void discardForms();

} // namespace ui
