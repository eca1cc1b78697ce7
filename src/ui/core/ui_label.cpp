/*
 * Draws a text element on request and otherwise ignores messages. Create copies the options into
 * working fields, registers the label and asks for the first paint; most setters go through
 * RedrawnProperty, which stores and repaints. HandleMessage then draws from those fields, back to
 * front: frame, gradient, text.
 */
#include "ui/core/ui_label.h"

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

// Has the same bits as opaque white, so that exact colour cannot be had as a background;
// 0xFEFFFFFF is the closest.
constexpr rt::ARGB kUnset = 0xFFFFFFFF;

}  // namespace

std::int32_t UiLabel::Create(rt::HWND window, std::string_view text, int x, int y, int width, int height,
                             const UiLabelOptions& options) {
  if (instance() == nullptr) return 0;
  // Kept as given: later setters change the working fields, not this copy.
  look_ = options;
  text_colour_ = options.text_colour;
  gradient_mode_ = options.gradient_mode;
  background1_ = options.background1;
  background2_ = options.background2;
  UseFont(options.font_name, options.font_size, options.font_style);
  alignment_ = options.alignment;
  format_flags_ = options.format_flags;
  trimming_ = options.trimming;
  hotkey_prefix_ = options.hotkey_prefix;
  text_effect_ = options.text_effect;
  frame_ = options.frame;
  label_text_ = text;
  Register(window, RectFFromInts(x, y, width, height), kKindLabel, options.enabled, 0);
  if (options.enabled) Redraw();
  return Key();
}

// Redraws even when the value equals the old one. The value is stored first because the paint
// reads the field.
template <typename T>
T UiLabel::RedrawnProperty(T& field, std::optional<T> value) {
  if (value) {
    field = *value;
    Redraw();
  }
  return field;
}

std::string UiLabel::SetText(std::optional<std::string> text) { return RedrawnProperty(label_text_, text); }

void UiLabel::SetTextColour(rt::ARGB colour) { RedrawnProperty(text_colour_, std::optional(colour)); }

// Bypasses RedrawnProperty, so a new flag shows from the next paint on.
std::int32_t UiLabel::AutoContrast(std::optional<std::int32_t> flag) {
  if (flag) auto_contrast_ = *flag;
  return auto_contrast_;
}

rt::ARGB UiLabel::BackgroundColour1(std::optional<rt::ARGB> colour) {
  return RedrawnProperty(background1_, colour);
}

rt::ARGB UiLabel::BackgroundColour2(std::optional<rt::ARGB> colour) {
  return RedrawnProperty(background2_, colour);
}

std::int32_t UiLabel::GradientMode(std::optional<std::int32_t> mode) {
  return RedrawnProperty(gradient_mode_, mode);
}

std::int32_t UiLabel::HandleMessage(rt::HWND, rt::UINT message, rt::WPARAM, rt::LPARAM,
                                    std::int32_t window_index, std::int32_t element_index,
                                    std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  if (message != rt::WM_PAINT) return 0;
  const ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  // No LookTarget stands in between as with the tile, so a missing window is caught here.
  if (!place.window) return 0;
  const rt::GpGraphics graphics = place.window->composition_graphics;
  const rt::RectF rect = GetRect();
  BeginElementPaint(place, rect, 0, present);
  if (frame_ != 0) DrawElementFrame(graphics, rect, frame_);
  if (gradient_mode_ != -1) {
    // The unset value is replaced only while drawing, so the getters still return it. With one
    // colour unset, the gradient runs between the other and full transparency.
    FillGradientRect(graphics, rect, background1_ == kUnset ? 0 : background1_,
                     background2_ == kUnset ? 0 : background2_, gradient_mode_);
  }
  if (!label_text_.empty()) {
    rt::RectF inset = rect;
    // Leaves 2 pixels on each side: a label of (10, 10, 100, 20) draws its text in (12, 12, 96,
    // 16).
    AdjustRectF(2, 2, -4, -4, inset);
    if (auto_contrast_) {
      const rt::COLORREF colour = IsBackgroundDark(*place.window.record, inset) ? 0xFFFFFF : 0x000000;
      // Overwrites the stored colour but not its alpha: 0xE6000000 becomes 0xE6FFFFFF over a dark
      // area. An empty label skips this and keeps its colour.
      text_colour_ = (text_colour_ & 0xFF000000) | (ColorToArgb(colour) & 0x00FFFFFF);
    }
    DrawElementText(inset, graphics, label_text_, font(), text_colour_, alignment_, trimming_, hotkey_prefix_,
                    format_flags_, text_effect_);
  }
  // Labels never fade: the area is shown at once.
  FinishElementPaint(place, rect, 0, present, 1);
  return 0;
}

}  // namespace tarvin::ui
