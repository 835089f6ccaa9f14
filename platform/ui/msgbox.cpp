#include "platform/ui/msgbox.h"
#include "platform/ui/desktop.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {

namespace {
quint64 shownCount = 0;

QMessageBox::StandardButton standardButton(Answer a)
{
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

MessageBoxRequest messageBoxRequest(const QString& prompt, int style, const QString& title)
{
    MessageBoxRequest r;
    r.text = prompt;
    r.title = title.isEmpty() ? QString::fromLatin1(programTitle) : title;
    const int buttons = style & 0x0F;
    r.buttons = buttons <= int(Buttons::RetryCancel) ? Buttons(buttons) : Buttons::OKOnly;
    switch (style & 0x70) {
    case Critical: r.icon = Icon::Critical; break;
    case Question: r.icon = Icon::Question; break;
    case Exclamation: r.icon = Icon::Exclamation; break;
    case Information: r.icon = Icon::Information; break;
    default: r.icon = Icon::None; break;
    }
    const int def = (style & 0xF00) >> 8;
    r.defaultButton = def < answersOf(r.buttons).size() ? def : 0;
    return r;
}

QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OKOnly: return {Answer::OK};
    case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::OK};
}

QString answerName(Answer a)
{
    switch (a) {
    case Answer::OK: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    return {};
}

Answer QtMessageBoxes::show(const MessageBoxRequest& box)
{
    const QPointer<QWidget> opener = QApplication::activeWindow();
    QMessageBox mb(opener);
    mb.setWindowTitle(box.title);
    mb.setText(box.text);
    mb.setTextFormat(Qt::PlainText);
    switch (box.icon) {
    case Icon::None: mb.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
    case Icon::Question: mb.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
    case Icon::Information: mb.setIcon(QMessageBox::Information); break;
    }
    const QList<Answer> answers = answersOf(box.buttons);
    QList<QAbstractButton*> buttons;
    for (Answer a : answers)
        buttons << mb.addButton(standardButton(a));
    if (auto* def = qobject_cast<QPushButton*>(buttons.value(box.defaultButton)))
        mb.setDefaultButton(def);
    mb.exec();
    // The keyboard goes back to the window the box stood over, as after a modal window: without
    // a window manager nothing would reactivate it, and a box answered in the middle of an entry
    // would leave the window deaf to the checks that run when a box is left.
    if (opener && opener->isVisible())
        opener->activateWindow();
    const int chosen = buttons.indexOf(mb.clickedButton());
    if (chosen >= 0)
        return answers[chosen];
    // Closed without a button (only possible where the box has an escape button).
    return answers.contains(Answer::Cancel) ? Answer::Cancel : answers.last();
}

Answer msgBox(const QString& prompt, int style, const QString& title)
{
    ++shownCount;
    return desktop().messageBoxes->show(messageBoxRequest(prompt, style, title));
}

quint64 messageBoxesShown()
{
    return shownCount;
}

} // namespace ui
