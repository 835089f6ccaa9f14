#pragma once
#include "platform/ui/file_dialogs.h"
#include "platform/ui/input_box.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/printer.h"
#include "platform/ui/windows.h"
#include "platform/ui/workstation.h"

namespace ui {

// The program's seams to the desktop, in one place. Out of the box every member is the real
// one; tests install scripted ones (ui::ScriptedDesktop) for as long as they need them.
// The program code never calls Qt's dialogs, printer, cursor or clock directly; it goes
// through the free functions (ui::msgBox, ui::showModal, ui::saveFileDialog, ui::printer,
// ui::now, ui::setMousePointer, ui::doEvents,
// ui::inputBox), which use the members below.
struct Desktop {
    MessageBoxes* messageBoxes = nullptr;
    WindowShower* windows = nullptr;
    FileDialogs* fileDialogs = nullptr;
    Printer* printer = nullptr;
    Clock* clock = nullptr;
    MousePointer* mousePointer = nullptr;
    EventPump* events = nullptr;
    InputBoxes* inputBoxes = nullptr;
};

// The current seams.
Desktop& desktop();

} // namespace ui
