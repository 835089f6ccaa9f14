/*
 * Routes a question through the desktop's InputBoxes object; the Qt one blocks in a modal line
 * dialog until the user answers.
 */
#include "platform/ui/input_box.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include <QApplication>
#include <QInputDialog>

namespace ui {

QString QtInputBoxes::ask(const InputBoxRequest& request)
{
    bool ok = false;
    const QString title = request.title.isEmpty() ? QString::fromLatin1(programTitle) : request.title;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, request.prompt, QLineEdit::Normal,
                                               request.defaultText, &ok);
    // Confirming an empty line also gives empty text, so isEmpty() cannot tell it from Cancel.
    return ok ? text : QString();
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return desktop().inputBoxes->ask({prompt, title, defaultText});
}

} // namespace ui
