#pragma once
#include "platform/ui/form.h"

class QAction;

namespace app {

// The main window until the program's own is built: a window captioned "TALMERON" with the
// commands whose windows exist so far ("&File" > "Exit", "&Verification"); its unloading runs
// the log-out.
class frmMainPlaceholder : public ui::Form {
    Q_OBJECT
public:
    frmMainPlaceholder();

    QAction* mnuExit = nullptr;
    QAction* mnuVerification = nullptr;

protected:
    void formUnload() override;
};

// Shows the program's main window modelessly (start-up's last step) and returns it.
QWidget* showMainWindow();

} // namespace app
