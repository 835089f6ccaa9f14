// Must not compile: a subsystem folder reaches the database through platform/db only, and the
// embedded server's headers are app's private business (tests/CMakeLists.txt builds this file
// against the ledger and expects the build to fail).
#include "platform/server/engine/server.h"

int layerCheck() { return 0; }
