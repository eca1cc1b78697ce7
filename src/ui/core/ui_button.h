#pragma once
// The push button of hosted windows: a glassy face with a vertical gradient, a two-line frame
// (rounded or square) and a centred caption in which "&" marks the mnemonic letter. It only draws
// its looks (normal, hover, pressed, focused, inactive); the window host turns a press and release
// over it, or Enter and Space while it has the focus, into a click for the window's click routine.
// A value other than 0 makes it inactive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

// The looks of DrawButtonFace.
enum ButtonLook : int {
  kButtonInactive = -1,
  kButtonNormal = 0,
  kButtonHover = 1,
  kButtonPressed = 2,
  kButtonFocused = 3,
};

// The optional arguments of UiButton::Create, with their defaults.
struct UiButtonOptions {
  rt::ARGB text_colour = 0xD2000000;  // black at alpha 210
  // With none of the three the button draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  int text_effect = 0;
  // Without it the button is rounded unless its window has the square background mode (0).
  std::optional<bool> rounded = std::nullopt;
  bool enabled = true;
};

class UiButton : public UiElement {
 public:
  explicit UiButton(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override { return std::unique_ptr<UiElement>(new UiButton(*this)); }

  // Returns the element key, 0 when the window is not attached (the button then draws nothing).
  std::int32_t Create(rt::HWND window, std::string_view text, int x, int y, int width, int height,
                      const UiButtonOptions& options = {});
  // The caption. A given one is stored, its mnemonic registered again and the button redrawn.
  // (The element's own text field, the tooltip's source, stays reachable as UiElement::Text.)
  std::string Text(std::optional<std::string> text = std::nullopt);

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  std::int32_t fade_level() const { return fade_level_; }
  bool rounded() const { return rounded_; }
  // The options the button was created with (its look as its window gave it).
  const UiButtonOptions& Look() const { return look_; }

 private:
  UiButton(const UiButton&) = default;

  rt::UINT last_message_ = 0;
  std::string caption_;
  int text_effect_ = 0;
  std::int32_t fade_level_ = 0;
  rt::ARGB text_colour_ = 0xD2000000;
  bool rounded_ = false;
  UiButtonOptions look_;
};

// Draws a button's face, frames and caption in a look (ButtonLook) into the rectangle.
void DrawButtonFace(rt::GpGraphics graphics, const rt::RectF& rect, std::string_view caption,
                    rt::ARGB text_colour, rt::GpFont font, int text_effect, bool rounded, int look);

// The shared start of a button's and a tile's message handler. WM_TIMER is one fade tick: below
// 255 the level rises by 51 and the new look is blended over the screen with it, otherwise the
// timer stops and the level returns to 0. A new look is drawn only for WM_PAINT and the left-button
// mouse messages, and for a mouse message not when the element is inactive and shows its area
// itself, repeats the last message drawn, or is a move while the element holds the press. True
// when a new look is to be drawn.
bool LookTarget(const ElementPlace& place, rt::HWND window, rt::UINT message, rt::WPARAM wparam,
                std::int32_t present, const UiElement& element, rt::UINT last_message,
                std::int32_t& fade_level);

}  // namespace tarvin::ui
