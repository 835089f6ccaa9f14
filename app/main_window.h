#pragma once
#include "platform/ui/form.h"

namespace app {

// The main window until the program's own is built: an empty window captioned "TALMERON"
// whose unloading runs the log-out.
class frmMainPlaceholder : public ui::Form {
    Q_OBJECT
public:
    frmMainPlaceholder();

protected:
    void formUnload() override;
};

// Shows the program's main window modelessly (start-up's last step) and returns it.
QWidget* showMainWindow();

} // namespace app
