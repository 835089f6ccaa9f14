#pragma once
#include <QString>

namespace ui {

// One question of the classic InputBox: a prompt, a title and the text the box starts with.
struct InputBoxRequest {
    QString prompt, title, defaultText;
};

class InputBoxes {
public:
    virtual ~InputBoxes() = default;
    // The text the user confirmed; Cancel gives the empty text.
    virtual QString ask(const InputBoxRequest& request) = 0;
};

// A line-entry dialog on the desktop, modal over the program.
class QtInputBoxes : public InputBoxes {
public:
    QString ask(const InputBoxRequest& request) override;
};

// InputBox(prompt, title, default) through the current desktop (ui::desktop()).
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

} // namespace ui
