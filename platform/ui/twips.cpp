#include "platform/ui/twips.h"
#include <cmath>

namespace ui {

int twipsToPixels(int twips)
{
    // Halves away from zero, so that a negative offset mirrors a positive one.
    return int(std::lround(double(twips) / twipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    return pixels * twipsPerPixel;
}

QSize twipsToPixels(QSize twips)
{
    return {twipsToPixels(twips.width()), twipsToPixels(twips.height())};
}

QPoint twipsToPixels(QPoint twips)
{
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y())};
}

QRect twipsToPixels(const QRect& twips)
{
    return {twipsToPixels(twips.topLeft()), twipsToPixels(twips.size())};
}

} // namespace ui
