#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace ui {

// What a window does with the keys it sees before its controls.
struct KeyPreviewOptions {
    // Typed characters reach the control upper-cased. Off: only the apostrophe is refused.
    bool upperCase = true;
    // Enter moves the focus to the next control, as Tab would. The control still receives the
    // Enter first, so its own Enter handling runs; the focus then moves on unless that handling
    // put the focus elsewhere or showed a message (a refusal keeps the focus where it is).
    bool enterMovesNext = true;
    // Escape is taken before any control sees it and does what the window's Cancel button
    // does (ui::Form::cancel). False leaves Escape to the focused control first (a grid ends
    // its edit with it); an Escape the control does not take still reaches the window's Cancel.
    bool escapeCloses = true;
    // Enter, the apostrophe and upper-casing only apply while a text box or a button has the
    // focus; other controls get their keys unchanged. Escape applies everywhere.
    bool onlyTextBoxesAndButtons = false;
};

// Key preview: the window sees every key before the control that has the focus and refuses
// the apostrophe (and a NUL character), upper-cases what is typed, turns Enter into a move to the next control and
// answers Escape as the window's Cancel button. Install one per window; it lives as long as the window.
//
//     new ui::KeyPreview(this);                                   // the usual entry window
//     new ui::KeyPreview(this, {.upperCase = false});             // apostrophe only
//
// It watches the application's events (a filter on the window alone would not see keys sent
// to its controls), acting only on key presses aimed at a widget inside its window.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(QWidget* window, KeyPreviewOptions options = {});
    ~KeyPreview() override;

    const KeyPreviewOptions& options() const { return m_options; }
    void setOptions(const KeyPreviewOptions& o) { m_options = o; }

    // Keys typed in this control, or in any control inside it, reach it unchanged (the grid
    // handles its own keys).
    void exclude(QWidget* control);

    // Text boxes and buttons, as `onlyTextBoxesAndButtons` understands them.
    static bool isTextBoxOrButton(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool excluded(const QWidget* w) const;
    void deliver(QWidget* to, QKeyEvent& original, const QString& text);
    void moveToNextControl();
    void closeWindow();

    QPointer<QWidget> m_window;
    KeyPreviewOptions m_options;
    QList<QPointer<QWidget>> m_excluded;
    bool m_delivering = false;
};

} // namespace ui
