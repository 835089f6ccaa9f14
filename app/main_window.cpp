#include "app/main_window.h"
#include "platform/ui/window_catalog.h"
#include "app/modvelk.h"
#include "app/verification.h"
#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

namespace app {

frmMainPlaceholder::frmMainPlaceholder() : ui::Form(QStringLiteral("frmMain"))
{
    setWindowTitle(QStringLiteral("TALMERON"));
    resize(1024, 700);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("mnuMain"));
    QMenu* mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuVerification = menuBar->addAction(QStringLiteral("&Verification"));
    mnuVerification->setObjectName(QStringLiteral("mnuVerification"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addStretch();

    connect(mnuExit, &QAction::triggered, this, [this] { unload(); });
    connect(mnuVerification, &QAction::triggered, this, [] {
        auto& f = ui::form<frmVerification>();
        f.ReportType = QStringLiteral("OR Verification");
        f.showModal();
    });
}

void frmMainPlaceholder::formUnload() { ModVELK::LogOut(); }

QWidget* showMainWindow()
{
    auto& w = ui::form<frmMainPlaceholder>();
    w.showModeless();
    return &w;
}

} // namespace app

namespace {
const ui::CatalogEntry frmMainEntry(QStringLiteral("frmMain"), [] { return std::make_unique<app::frmMainPlaceholder>(); });
} // namespace
