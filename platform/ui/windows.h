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

// Through the current desktop.
void showModal(QWidget& window);
void showModeless(QWidget& window);

} // namespace ui
