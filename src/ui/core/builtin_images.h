#pragma once
// The library's built-in images as PNG bytes. The build draws them with tools/ui_images.
#include <string_view>

namespace tarvin::ui {

// The caption-button sprite, 729 x 20 pixels (cells as CaptionCell gives them).
std::string_view CaptionSpritePng();
// The message-box icon strip, 200 x 40 pixels: error, warning, question, information and success
// icons in 40 x 40 cells from left to right.
std::string_view MessageBoxIconStripPng();
// A placeholder icon, 32 x 32 pixels, for the window classes of a program that hands none over.
std::string_view ProgramIconPng();

}  // namespace tarvin::ui
