// Must not compile: app is the shell every subsystem builds on, so it sees none of them; the
// program's composition (program/) is what wires the subsystems together (tests/CMakeLists.txt
// builds this file against app and expects the build to fail).
#include "ledger/register_commands.h"

int layerCheck() { return 0; }
