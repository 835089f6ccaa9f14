#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

// Window and column sizes are given in twips: 1440 to the inch, so 15 to a pixel at 96 dpi.
// Qt lays windows out in device-independent pixels (96 to the inch on every screen, enlarged
// for high-density ones), so the ratio is fixed. Pixels are rounded to the nearest whole one.
inline constexpr int twipsPerInch = 1440;
inline constexpr int twipsPerPixel = 15;

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QSize twipsToPixels(QSize twips);
QPoint twipsToPixels(QPoint twips);
QRect twipsToPixels(const QRect& twips);

} // namespace ui
