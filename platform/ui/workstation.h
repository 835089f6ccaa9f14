#pragma once
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

// The workstation's clock: the date and time the program stamps on what it records
// locally (the log-in time, export file names), and the program's deliberate waits.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Returns after `milliseconds`; the windows keep painting meanwhile.
    virtual void wait(qint64 milliseconds) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void wait(qint64 milliseconds) override;
};

// The mouse pointer shown while the program works. A state, not a stack: setting the
// hourglass twice and the default once leaves the default.
enum class Pointer { Default, Hourglass };

class MousePointer {
public:
    virtual ~MousePointer() = default;
    // `window` null: the screen's pointer (the whole program); otherwise only over that window.
    virtual void set(Pointer p, QWidget* window = nullptr) = 0;
    virtual Pointer current(QWidget* window = nullptr) const = 0;
};

class QtMousePointer : public MousePointer {
public:
    void set(Pointer p, QWidget* window = nullptr) override;
    Pointer current(QWidget* window = nullptr) const override;

private:
    bool m_screenBusy = false;
};

// Letting pending window events run once (the classic DoEvents).
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPending() = 0;
};

class QtEventPump : public EventPump {
public:
    void processPending() override;
};

// Through the current desktop.
QDateTime now();
void wait(qint64 milliseconds);
void setMousePointer(Pointer p, QWidget* window = nullptr);
Pointer mousePointer(QWidget* window = nullptr);
void doEvents();

// The hourglass for as long as it lives; the pointer it found comes back when it goes, also
// when an error leaves the scope, so a failed operation never leaves the hourglass behind.
class BusyPointer {
public:
    explicit BusyPointer(QWidget* window = nullptr);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QPointer<QWidget> m_window;
    bool m_forWindow;
    Pointer m_before;
};

} // namespace ui
