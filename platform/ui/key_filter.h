#pragma once
#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// A box's own key filter, as the classic KeyPress handler with its KeyAscii: every character a
// key types goes through `filter`, which returns the character to type instead, or 0 to drop
// it. Control keys (Backspace, Enter, Tab, Escape, arrows) pass unchanged. It lives as long as
// the box:
//
//     new ui::KeyFilter(txtName, ModAR::UpperCaseKey);
class KeyFilter : public QObject {
public:
    KeyFilter(QWidget* box, std::function<int(int)> filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<int(int)> m_filter;
    bool m_delivering = false;
};

} // namespace ui
