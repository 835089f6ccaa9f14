#include "app/main_window.h"
#include "app/modvelk.h"

namespace app {

frmMainPlaceholder::frmMainPlaceholder() : ui::Form(QStringLiteral("frmMain"))
{
    setWindowTitle(QStringLiteral("TALMERON"));
    resize(1024, 700);
}

void frmMainPlaceholder::formUnload() { ModVELK::LogOut(); }

QWidget* showMainWindow()
{
    auto& w = ui::form<frmMainPlaceholder>();
    w.showModeless();
    return &w;
}

} // namespace app
