#include "platform/ui/window_catalog.h"

namespace ui {

namespace {
std::vector<CatalogedWindow>& catalog()
{
    static std::vector<CatalogedWindow> windows;
    return windows;
}
} // namespace

CatalogEntry::CatalogEntry(const QString& name, WindowFactory make)
{
    catalog().push_back({name, std::move(make)});
}

const std::vector<CatalogedWindow>& windowCatalog() { return catalog(); }

QChar mnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

} // namespace ui
