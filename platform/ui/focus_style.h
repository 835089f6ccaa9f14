#pragma once

namespace ui {

// Flat buttons (the report dialogs' OK and Cancel, the windows' flat command buttons) draw no
// frame, and Qt's styles draw their focus ring with the frame: a keyboard user could not tell
// where the focus was. Installed once on the program, the style draws the ring on a flat button
// that has the focus; every size and every other drawing stays the style's own.
void showFocusOnFlatButtons();

} // namespace ui
