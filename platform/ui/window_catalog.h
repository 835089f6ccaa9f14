#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

// Every window class of the program with a way to build one as designed, for the checks that
// walk all windows (each control of a window has its own mnemonic). A window joins with one
// line beside its class, in its .cpp, named after the window (the files of a folder are
// compiled together, so a shared name would clash):
//
//     static const ui::CatalogEntry frmVerificationEntry(QStringLiteral("frmVerification"), [] {
//         return std::make_unique<frmVerification>();
//     });
//
// Building a window this way only lays it out; nothing is loaded or shown. The program itself
// never walks the catalog.
using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

struct CatalogedWindow {
    QString name;
    WindowFactory make;
};

class CatalogEntry {
public:
    CatalogEntry(const QString& name, WindowFactory make);
};

// The windows catalogued, in no particular order.
const std::vector<CatalogedWindow>& windowCatalog();

// The letter Alt reaches a caption by: the character after a single "&" ("&&" is a literal
// ampersand), upper-cased; a null character when the caption has none.
QChar mnemonicOf(const QString& caption);

} // namespace ui
