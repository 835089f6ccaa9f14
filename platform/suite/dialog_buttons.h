#pragma once

class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace suite {

// The suite's dialogs end with the same two buttons: "&OK" (`cmdOK`, the default) and
// "&Cancel" (`cmdCancel`). Each dialog connects them itself.
QDialogButtonBox* okCancelButtons(QWidget* parent, QPushButton*& ok, QPushButton*& cancel);

} // namespace suite
