#pragma once
// Nothing in a benchmark waits for a person. The programs that open windows answer every message
// box, input box, file dialog and modal window at once, as the tests' scripted desktop does (a
// box its first button, a dialog cancelled, a modal window closed), and name each box on the
// error output as it comes: a benchmark that met one did not measure what it says. The clock,
// the event pump and the mouse pointer stay the real ones.
#include "platform/ui/scripted.h"
#include <cstdio>
#include <optional>

namespace bench {

class Unattended {
public:
    Unattended()
    {
        const ui::Desktop real = m_previous;
        m_scripted.emplace();
        ui::Desktop& d = ui::desktop();
        d.messageBoxes = &m_boxes;
        d.clock = real.clock;
        d.events = real.events;
        d.mousePointer = real.mousePointer;
    }
    Unattended(const Unattended&) = delete;
    Unattended& operator=(const Unattended&) = delete;

private:
    struct Boxes : ui::ScriptedMessageBoxes {
        ui::Answer show(const ui::MessageBoxRequest& box) override
        {
            std::fprintf(stderr, "a message box came up and was answered with its first button: %s\n", qPrintable(box.text));
            return ui::ScriptedMessageBoxes::show(box);
        }
    };
    ui::Desktop m_previous = ui::desktop();
    Boxes m_boxes;
    std::optional<ui::ScriptedDesktop> m_scripted;
};

} // namespace bench
