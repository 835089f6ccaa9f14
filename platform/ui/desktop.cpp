#include "platform/ui/desktop.h"

namespace ui {

Desktop& desktop()
{
    // The real seams live for the whole run; tests swap the pointers, never these objects.
    static QtMessageBoxes boxes;
    static QtWindowShower windows;
    static QtFileDialogs files;
    static QtPrinter printer;
    static SystemClock clock;
    static QtMousePointer pointer;
    static QtEventPump events;
    static QtInputBoxes inputs;
    static Desktop current{&boxes, &windows, &files, &printer, &clock, &pointer, &events, &inputs};
    return current;
}

} // namespace ui
