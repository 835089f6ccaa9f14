#pragma once

namespace program {

// Every folder's commands into the command tables, before the main window can run one: app's
// own first, then each subsystem's in the order the folders build on one another. The one list
// of the program's folders; the tests that drive the whole program register through it too.
void registerEveryFolder();

} // namespace program
