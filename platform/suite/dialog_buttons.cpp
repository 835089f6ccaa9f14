/*
 * Builds the closing row of a dialog: the box belongs to the given parent and owns both buttons,
 * so the pointers handed out live only as long as the box.
 */
#include "platform/suite/dialog_buttons.h"
#include <QDialogButtonBox>
#include <QPushButton>

namespace suite {

QDialogButtonBox* okCancelButtons(QWidget* parent, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QDialogButtonBox(parent);
    ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    return buttons;
}

} // namespace suite
