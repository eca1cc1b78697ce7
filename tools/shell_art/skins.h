#pragma once
// The background skins of the main window and the login windows.
//
// Every skin has the same plan, because windows use it in two ways. The main window stretches the
// whole picture and puts white captions over its middle, so the middle is a deep colour. Smaller
// windows show the picture's top-left corner at its own size with black texts (the login windows'
// labels left of x 300 and their welcome line, the message boxes), so a light panel with a curved
// edge fills that corner. A lighter band along the bottom carries the panel's dark status texts.
// The window's theme colour is read at 85 % of the width and height, so each skin keeps a smooth
// patch of its chosen theme colour there.
#include "shell_art/canvas.h"

namespace art {

inline constexpr int kSkinWidth = 1024;
inline constexpr int kSkinHeight = 768;
inline constexpr int kSkinCount = 6;

// Draws skin 1 to kSkinCount over the whole canvas (kSkinWidth x kSkinHeight).
void DrawSkin(Canvas& canvas, int number);

}  // namespace art
