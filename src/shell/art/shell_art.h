#pragma once
// The shell's built-in pictures, drawn at build time by tools/shell_art and embedded as bytes.
// The panel icons and skins are files in the program folder's skin folder instead.
#include <string_view>

namespace tarvin {

// The 468 x 88 banner of the operator login windows: a single-frame GIF.
std::string_view LoginBannerGif();
// The program's icon for window title bars and the window class: a 32 x 32 PNG with alpha.
std::string_view ProgramIconPng();

}  // namespace tarvin
