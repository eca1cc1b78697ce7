#pragma once
// A check box: a 17 x 17 glyph from the built-in sprite followed by a caption. A click, Enter or
// Space while it has the focus, or its mnemonic letter flips it. It raises no event of its own:
// the window's click routine runs after the box has flipped, so it sees the new state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

// The check box sprite as PNG bytes: four 17 x 17 cells (unchecked, unchecked hot, checked,
// checked hot). The build draws it with tools/check_box_sprite.
std::string_view CheckBoxSpritePng();

// The optional arguments of UiCheckBox::Create, with their defaults.
struct UiCheckBoxOptions {
  rt::ARGB text_colour = 0xD2000000;  // black at alpha 210
  rt::ARGB background = 0;            // 0 none
  // With none of the three the box draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  int text_format = 3;  // 0..2 near, centre, far at the top; 3..5 the same centred down
  int text_effect = 0;
  rt::ARGB frame_colour = 0;  // 0 none
  std::int32_t enabled = 1;
};

class UiCheckBox : public UiElement {
 public:
  explicit UiCheckBox(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override {
    return std::unique_ptr<UiElement>(new UiCheckBox(*this));
  }

  // Returns the element key, 0 when the window is not attached.
  std::int32_t Create(rt::HWND window, std::string_view caption, int x, int y, int width, int height,
                      std::int32_t checked, const UiCheckBoxOptions& options = {});
  // A given caption replaces the old one, registers its mnemonic again and redraws.
  std::string Caption(std::optional<std::string> caption = std::nullopt);
  // A given state that differs from the current one is stored and drawn.
  std::int32_t Checked(std::optional<std::int32_t> checked = std::nullopt);
  // Always redraws.
  void SetTextColour(rt::ARGB colour);

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  std::int32_t fade_level() const { return fade_level_; }

 private:
  UiCheckBox(const UiCheckBox&) = default;
  // Draws the box in its normal look (a paint request) or its hot look (a pointer message).
  void Paint(rt::UINT message, const ElementPlace& place, std::int32_t present);

  rt::UINT last_message_ = 0;
  std::string caption_;
  int text_format_ = 3;
  rt::ARGB text_colour_ = 0xD2000000;
  rt::ARGB background_ = 0;
  int text_effect_ = 0;
  rt::ARGB frame_colour_ = 0;
  std::int32_t checked_ = 0;
  std::int32_t fade_level_ = 0;
};

}  // namespace tarvin::ui
