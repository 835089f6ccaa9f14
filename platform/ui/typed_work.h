#pragma once
#include <QString>

class QWidget;

namespace ui {

class EntrySnapshot;
class Form;

// No window loses typed work: Escape, the close box and the end of the program ask "exit w/o
// saving?" first wherever an open window holds typing that is not saved.
//
// A window whose own Cancel asks (it keeps an EntrySnapshot: take() registers it) is asked by
// that snapshot. Any other window is asked by its boxes as they were when it was first shown
// (or last told saved), once a key was typed into one of them: what the window's code puts into
// its boxes (a record found, a figure recomputed) is not typing.

// Whether `window` holds typing that is not saved.
bool holdsUnsavedTyping(const Form& window);
// What the window shows now is saved (or put back as it was): typing counts from here.
void entriesSaved(Form& window);
// Leaves `window` out of the rule: what is typed there is no entry of its own (the main window,
// whose only box is the docked list's search).
void holdsNoEntries(Form& window);
// Before the program ends: asks for each loaded window but `ending` that holds unsaved typing,
// the last loaded first, brought to the front; false when the clerk answers No to one (that
// window keeps its typing and the program goes on).
bool mayEndProgram(const Form* ending);

// Marks a box as a grid's cell editor: what it holds is the grid's once the cell is left, so the
// snapshot reads the grid's cells instead of the box. Every other box the clerk types into is read.
void markCellEditor(QWidget& box);
bool isCellEditor(const QWidget& box);

// The clerk has just answered Yes to leaving the window (Escape asked before pressing Cancel):
// while one given true lives, confirmExitWithoutSaving answers Yes without asking twice.
class LeaveConfirmed {
public:
    explicit LeaveConfirmed(bool confirmed);
    ~LeaveConfirmed();
    LeaveConfirmed(const LeaveConfirmed&) = delete;
    LeaveConfirmed& operator=(const LeaveConfirmed&) = delete;

private:
    bool m_previous;
};

namespace detail {
// EntrySnapshot::take on a program window: that window's Cancel asks by `entries`.
void registerOwnEntries(const QWidget& window, const EntrySnapshot* entries);
// A key that edits a box of `window` reached it.
void noteTyping(const QWidget& window);
// The window is gone.
void forgetTyping(const Form* window);
// The first activation of the window: its boxes as shown are its own.
void firstShown(Form& window);
// Whether a window's own snapshot is registered: its Cancel asks, the rule does not ask again.
bool asksOnItsOwn(const Form& window);
// While a LeaveConfirmed given true lives.
bool leaveConfirmed();
// Installs, once, the watch over the program's keys that tells typing.
void watchTyping();
} // namespace detail

} // namespace ui
