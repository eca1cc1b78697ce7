#pragma once
// The pictures on the customer windows' toolbar buttons. tools/toolbar_pictures draws them at build
// time and embeds their PNG bytes in this library.
#include <initializer_list>
#include <string_view>

#include "runtime/controls/containers.h"

namespace tarvin {

// A drawn 16 x 16 picture by name ("New", "Save", ...); empty for an unknown one.
std::string_view ToolbarPicturePng(std::string_view name);

// The picture that goes with a button caption; empty for a caption without one. The toolbar puts
// the caption under it on a high bar (45 pixels) and beside it on a low one.
std::string_view PictureForCaption(std::string_view caption);

// Adds a button with its caption's picture; its index.
int AddPictureButton(rt::Toolbar& toolbar, std::string_view caption,
                     rt::ToolButtonStyle style = rt::ToolButtonStyle::kNormal);
// Adds the buttons in order, an empty caption as a separator.
void AddPictureButtons(rt::Toolbar& toolbar, std::initializer_list<std::string_view> captions);

}  // namespace tarvin
