#pragma once
// A GDI+ font that an element either made for itself or borrows (the instance's UI font). A font
// the element made is deleted when the last copy of the element lets go of it, so an element and
// its copies can share one handle.
#include <memory>

#include "runtime/gdiplus/gdiplus.h"

namespace tarvin::ui {

class SharedElementFont {
 public:
  SharedElementFont() = default;
  // Takes ownership of `font` unless it is the borrowed UI font.
  SharedElementFont(rt::GpFont font, rt::GpFont ui_font) : font_(font) {
    if (font != 0 && font != ui_font) {
      owner_ = std::shared_ptr<void>(nullptr, [font](void*) { rt::GdipDeleteFont(font); });
    }
  }
  rt::GpFont get() const { return font_; }
  bool owned() const { return owner_.use_count() > 0; }
  void reset() {
    owner_.reset();
    font_ = 0;
  }

 private:
  rt::GpFont font_ = 0;
  std::shared_ptr<void> owner_;
};

}  // namespace tarvin::ui
