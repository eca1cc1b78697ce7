/*
 * Draws a push button and keeps its fade state. The handler first asks LookTarget whether a
 * message calls for a new look, then picks the look from the button's value, the message and the
 * focus, and paints it into the window's composition graphics between BeginElementPaint and
 * FinishElementPaint. The fade level set there is counted up by later WM_TIMER messages, which
 * blend the picture without choosing a look again. Creation has to register the element before the
 * mnemonic, the rounding and the first redraw, since these depend on its key or window.
 */
#include "ui/core/ui_button.h"

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

// The starting levels 153 and 204 are multiples of this step, so they land exactly on 255: a hover
// goes 153, 204, 255 in two ticks, the other looks 204, 255 in one. The tick after that stops the
// timer.
constexpr int kButtonFadeStep = 51;

// One look: fill, gradient top and bottom, outer and inner frame, as program colour and alpha.
struct FaceColour {
  rt::COLORREF colour;
  int alpha;
  rt::ARGB Argb() const { return ColorToArgb(colour, alpha); }
};
struct ButtonLookColours {
  FaceColour fill, top, bottom, outer, inner;
};

// The rows are filled by position: fill, top, bottom, outer, inner. The normal look, and a number
// that is no look, take the default row.
ButtonLookColours LookColours(int look) {
  switch (look) {
    case kButtonInactive:
      return {{0x606060, 60}, {0x000000, 0}, {0x000000, 0}, {0x000000, 50}, {0xFFFFFF, 40}};
    case kButtonHover:
      return {{0xFFFFFF, 170}, {0xFFFFFF, 180}, {0xFF8800, 110}, {0xC06000, 110}, {0xFFFFFF, 30}};
    case kButtonPressed:
      return {{0xFFFFFF, 170}, {0x000000, 60}, {0xFFFFFF, 0}, {0x000000, 80}, {0xFFFFFF, 60}};
    case kButtonFocused:
      return {{0xFFFFFF, 170}, {0xFFFFFF, 180}, {0xFF8800, 90}, {0xC06000, 110}, {0xFFFFFF, 60}};
    default:
      return {{0xFFFFFF, 170}, {0xFFFFFF, 180}, {0x000000, 60}, {0x000000, 80}, {0xFFFFFF, 60}};
  }
}

}  // namespace

bool LookTarget(const ElementPlace& place, rt::HWND window, rt::UINT message, rt::WPARAM wparam,
                std::int32_t present, const UiElement& element, rt::UINT last_message,
                std::int32_t& fade_level) {
  if (message == rt::WM_TIMER) {
    if (fade_level < 255) {
      fade_level += kButtonFadeStep;
      if (place.window) BlendElementFrame(*place.window.record, element.GetRect(), fade_level);
    } else {
      rt::KillTimer(window, wparam);
      fade_level = 0;
    }
    return false;
  }
  if (message != rt::WM_PAINT) {
    if (message != rt::WM_MOUSEMOVE && message != rt::WM_LBUTTONDOWN && message != rt::WM_LBUTTONUP)
      return false;
    // The last message changes only when something is drawn, so a run of moves paints the hover
    // look once, and a paint or button message in between lets the next move draw again.
    if ((element.Value() != 0 && present == 1) || message == last_message) return false;
    if (message == rt::WM_MOUSEMOVE && place.IsPressed()) return false;
  }
  // HandleMessage uses the window's composition graphics without a further test, so a place
  // without a window must end here.
  return static_cast<bool>(place.window);
}

void DrawButtonFace(rt::GpGraphics graphics, const rt::RectF& rect, std::string_view caption,
                    rt::ARGB text_colour, rt::GpFont font, int text_effect, bool rounded, int look) {
  const ButtonLookColours colours = LookColours(look);
  rt::RectF inner = rect;
  AdjustRectF(1, 1, -2, -2, inner);
  rt::RectF caption_rect = inner;
  // Only the caption's rectangle changes for the pressed look; the face and frames stay where they
  // are.
  if (look == kButtonPressed) AdjustRectF(1, 1, 0, 0, caption_rect);
  if (rounded) {
    const rt::GpPath path = BuildAlignedRoundedPath(inner, 3);
    SetClipPath(graphics, path);
    rt::GdipDeletePath(path);
  }
  // The gradient goes over the fill and is partly transparent, so the order matters. In the
  // inactive look both gradient alphas are 0 and the fill alone shows.
  FillRectF(graphics, rect, colours.fill.Argb());
  FillGradientRect(graphics, rect, colours.top.Argb(), colours.bottom.Argb(), 1);
  if (rounded) {
    // The clip follows the inner shape and would cut the outer frame, so it is lifted before the
    // frames are drawn.
    ResetClip(graphics);
    DrawRoundedShape(graphics, rect, 7, std::nullopt, colours.outer.Argb());
    DrawRoundedShape(graphics, inner, 6, std::nullopt, colours.inner.Argb());
  } else {
    DrawElementFrame(graphics, rect, kFramePlain, colours.outer.Argb());
    DrawElementFrame(graphics, inner, kFramePlain, colours.inner.Argb());
  }
  const rt::ARGB caption_colour = look == kButtonInactive ? ColorToArgb(0x000000, 90) : text_colour;
  DrawElementText(caption_rect, graphics, caption, font, caption_colour, 4,
                  rt::StringTrimmingEllipsisCharacter, rt::HotkeyPrefixShow, rt::StringFormatFlagsNoWrap,
                  text_effect);
}

std::int32_t UiButton::Create(rt::HWND window, std::string_view text, int x, int y, int width, int height,
                              const UiButtonOptions& options) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  look_ = options;
  text_colour_ = options.text_colour;
  UseFont(options.font_name, options.font_size, options.font_style);
  text_effect_ = options.text_effect;
  caption_ = text;
  // On a button that already has a key this call changes nothing: a second Create gives it a new
  // caption, font and look but keeps its old record and rectangle.
  Register(window, RectFFromInts(x, y, width, height), kKindButton, options.enabled ? 1 : 0, 1);
  RegisterTextMnemonic(WindowHandle(), Key(), caption_);
  rounded_ = options.rounded.value_or(InRoundedWindow());
  if (options.enabled) Redraw();
  return Key();
}

std::string UiButton::Text(std::optional<std::string> text) { return SetCaption(caption_, text); }

std::int32_t UiButton::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM,
                                     std::int32_t window_index, std::int32_t element_index,
                                     std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  const ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  if (!LookTarget(place, window, message, wparam, present, *this, last_message_, fade_level_)) return 0;

  int look = kButtonNormal;
  // The value is tested before the message, so a blocked button gets the inactive look even for a
  // move or a press.
  if (Value() != 0) {
    look = kButtonInactive;
    fade_level_ = 204;
  } else if (message == rt::WM_PAINT) {
    look = HasFocus() ? kButtonFocused : kButtonNormal;
    fade_level_ = 204;
  } else if (message == rt::WM_MOUSEMOVE) {
    look = kButtonHover;
    fade_level_ = 153;
  } else {
    // The pressed look stays after the release until the next move.
    look = kButtonPressed;
    fade_level_ = 204;
  }
  const rt::RectF rect = GetRect();
  BeginElementPaint(place, rect, fade_level_, present);
  DrawButtonFace(place.window->composition_graphics, rect, caption_, text_colour_, font(), text_effect_,
                 rounded_, look);
  FinishElementPaint(place, rect, fade_level_, present);
  last_message_ = message;
  return 0;
}

}  // namespace tarvin::ui
