#pragma once
#include <QString>

namespace ui {

// The title a message box shows when the caller gives none: the program's own name.
inline constexpr const char* programTitle = "TALMERON";

// The classic style flags of a message box: one button set, plus one icon, plus optionally
// which button is the default, added together:  ui::YesNo | ui::Question | ui::DefaultButton2.
enum MsgBoxStyle : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,

    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,

    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// The button the user chose; the values are the classic ones.
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum class Buttons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };

// One box as it is shown: the title is already the displayed one (programTitle when the
// caller gave none). `defaultButton` is 0-based.
struct MessageBoxRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::OKOnly;
    Icon icon = Icon::None;
    int defaultButton = 0;
};

// Splits the classic style flags. Unknown button or icon bits read as OK only / no icon;
// a default button beyond the set's last button is the first one.
MessageBoxRequest messageBoxRequest(const QString& prompt, int style, const QString& title);

// The buttons of a set, in the order they appear on the box.
QList<Answer> answersOf(Buttons buttons);

QString answerName(Answer a);

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns the button chosen.
    virtual Answer show(const MessageBoxRequest& box) = 0;
};

// The box the desktop shows now, modal over the program.
class QtMessageBoxes : public MessageBoxes {
public:
    Answer show(const MessageBoxRequest& box) override;
};

// MsgBox(prompt, buttons + icon, title) through the current desktop (ui::desktop()).
Answer msgBox(const QString& prompt, int style = OKOnly, const QString& title = {});

// How many message boxes have been shown so far; lets the key preview tell whether a
// control's own Enter handling refused the entry (a refusal always shows a message).
quint64 messageBoxesShown();

} // namespace ui
