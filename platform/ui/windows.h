#pragma once

class QWidget;

namespace ui {

// Showing a window. A modal show returns once the window is hidden, closed or destroyed;
// a modeless show returns at once.
class WindowShower {
public:
    virtual ~WindowShower() = default;
    virtual void showModal(QWidget& window) = 0;
    virtual void showModeless(QWidget& window) = 0;
};

// Runs a local event loop while the window is open, as a dialog's exec() does, and gives the
// window the active window as its owner so that it stays in front of it.
class QtWindowShower : public WindowShower {
public:
    void showModal(QWidget& window) override;
    void showModeless(QWidget& window) override;
};

// Ties a window about to be shown to the window that opens it: the open modal window, else the
// active one, else the program's window activated last. The window becomes transient for its
// opener (it stays in front of it and goes with it) and, the first time it is shown, is centred
// over it, inside the opener's screen. A window without an opener (the log-in dialog, the main
// window) is centred on the screen. A window that placed itself (moved in its constructor, as
// its design gives a position) keeps its place. When the window closes while it has the keyboard,
// the opener gets it back, on the box that had the focus when the window opened (or the opener's
// own opener, when it has closed meanwhile). Both desktops, the real and the scripted one, call
// this before showing. Returns the opener, null when there is none.
QWidget* placeOverOpener(QWidget& window);

// Through the current desktop.
void showModal(QWidget& window);
void showModeless(QWidget& window);

} // namespace ui
