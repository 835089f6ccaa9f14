#pragma once
// Waiting for what the event loop brings, bounded by what is counted rather than by a clock.
#include <QTest>
#include <functional>

namespace testsupport {

// Runs the event loop a turn at a time until `holds`: a button reached by Alt clicks itself a
// moment later (it shows the press first), a viewer reads a report on a part per turn, a menu
// opens at the next turn, a window's timer ticks. Each turn waits at least ten milliseconds and
// handles what is due, so the count of turns bounds the wait whatever the machine's load: a busy
// machine makes each turn longer, never the count of turns a sound program needs. False once
// `turns` turns passed without it (by default at least twenty seconds of waiting, a hundred
// times what a timer of the program's needs).
inline bool settles(const std::function<bool()>& holds, int turns = 2000)
{
    for (int i = 0; i < turns; ++i) {
        if (holds())
            return true;
        QTest::qWait(10);
    }
    return holds();
}

} // namespace testsupport
