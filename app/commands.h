#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The program's command table. Every menu item, toolbar key and cross-folder opener
// (`OpenSelectedLedger`, `OpenSelectedManualPosting`, the choices of the patient list) runs
// through here by name, so that `app/` never includes the subsystem folders above it: each
// subsystem folder registers the openers of its own windows in its `registerCommands()`, and
// the program's `main` calls them all once, before the main window loads.
//
// Every command of the program has its window. A name nobody registered is a fault of the
// program: it answers "This function is not available yet." under the title "Information" and is
// logged as an error (talmeron.app); the end-to-end command walk proves no item, button or opener
// of the program reaches it.
namespace app::commands {

using Handler = std::function<void()>;

// Registers a command. A name is registered once; a second registration of the same name
// (compared without regard to case) throws std::logic_error, since two homes for one command
// would leave it to the order of start-up which one runs.
void add(const QString& name, Handler handler);

// Runs the command, or shows the "not available" message when none is registered.
void run(const QString& name);

// Whether a command of that name is registered.
bool has(const QString& name);

// The registered names, sorted; for the tests that walk every menu item.
QStringList names();

// Forgets every registration; for tests.
void clear();

// The message of an unregistered command.
inline constexpr const char* notAvailableText = "This function is not available yet.";
inline constexpr const char* notAvailableTitle = "Information";

} // namespace app::commands
