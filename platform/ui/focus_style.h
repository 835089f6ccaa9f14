#pragma once

namespace ui {

// Where Qt's styles leave the keyboard focus unseen, the program's style shows it; installed
// once on the program, every size and every other drawing stays the style's own.
// - Flat buttons (the report dialogs' OK and Cancel, the windows' flat command buttons) draw no
//   frame, and the styles draw their focus ring with the frame: a dotted ring is drawn inside.
// - Lists and tables show their selected row alike with the focus and without it: the frame of
//   the one with the focus is drawn in the selection's colour.
void showKeyboardFocus();

} // namespace ui
