#pragma once
// A passive element that draws a text, optionally over a two-colour gradient and inside a frame,
// and can switch its text to white or black by the darkness behind it. It does not react to the
// mouse.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

// The optional arguments of UiLabel::Create, with their defaults.
struct UiLabelOptions {
  rt::ARGB text_colour = 0xE6000000;  // black at alpha 230
  std::int32_t gradient_mode = -1;    // -1: no background
  rt::ARGB background1 = 0xFFFFFFFF;  // -1: transparent black
  rt::ARGB background2 = 0xFFFFFFFF;
  // With none of the three the label draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  int alignment = 3;  // near, centred down
  int format_flags = rt::StringFormatFlagsNoWrap;
  int trimming = rt::StringTrimmingNone;
  int hotkey_prefix = rt::HotkeyPrefixNone;
  int text_effect = 0;
  std::uint32_t frame = 0;  // a DrawElementFrame style; 0 none
  std::int32_t enabled = 1;
};

class UiLabel : public UiElement {
 public:
  explicit UiLabel(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override { return std::unique_ptr<UiElement>(new UiLabel(*this)); }

  // Returns the element key, 0 when the window is not attached.
  std::int32_t Create(rt::HWND window, std::string_view text, int x, int y, int width, int height,
                      const UiLabelOptions& options = {});
  std::string SetText(std::optional<std::string> text = std::nullopt);
  void SetTextColour(rt::ARGB colour);
  // Does not redraw.
  std::int32_t AutoContrast(std::optional<std::int32_t> flag = std::nullopt);
  rt::ARGB BackgroundColour1(std::optional<rt::ARGB> colour = std::nullopt);
  rt::ARGB BackgroundColour2(std::optional<rt::ARGB> colour = std::nullopt);
  std::int32_t GradientMode(std::optional<std::int32_t> mode = std::nullopt);

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  rt::ARGB text_colour() const { return text_colour_; }
  // The options the label was created with (its look as its window gave it).
  const UiLabelOptions& Look() const { return look_; }

 private:
  UiLabel(const UiLabel&) = default;
  // Stores a given value and redraws; returns the field.
  template <typename T>
  T RedrawnProperty(T& field, std::optional<T> value);

  std::string label_text_;
  int alignment_ = 3;
  int format_flags_ = rt::StringFormatFlagsNoWrap;
  int trimming_ = 0;
  int hotkey_prefix_ = 0;
  rt::ARGB text_colour_ = 0xE6000000;
  std::int32_t gradient_mode_ = -1;
  rt::ARGB background1_ = 0xFFFFFFFF;
  rt::ARGB background2_ = 0xFFFFFFFF;
  int text_effect_ = 0;
  std::uint32_t frame_ = 0;
  std::int32_t auto_contrast_ = 0;
  UiLabelOptions look_;
};

}  // namespace tarvin::ui
