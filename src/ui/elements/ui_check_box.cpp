/*
 * Creates, paints and flips a check box whose glyph is cut from a sprite kept in the UI instance.
 * Create stores the look and state first, then registers the element and asks for a redraw.
 * HandleMessage flips the state on a click and paints at once; for other messages LookTarget
 * decides whether a paint is due. Paint leaves the message and fade level in last_message_ and
 * fade_level_, which the next LookTarget call receives.
 */
#include "ui/elements/ui_check_box.h"

#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

constexpr float kGlyph = 17;
constexpr std::int32_t kPaintedFade = 204;

// The sprite cell's x: unchecked or checked, normal or hot.
float CellX(bool checked, bool hot) { return (checked ? 34.0f : 0.0f) + (hot ? 17.0f : 0.0f); }

}  // namespace

std::int32_t UiCheckBox::Create(rt::HWND window, std::string_view caption, int x, int y, int width,
                                int height, std::int32_t checked, const UiCheckBoxOptions& options) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  // The first check box of an instance loads the sprite and later ones share it.
  if (ui->check_box_sprite.Handle() == 0) ui->check_box_sprite.LoadFromBytes(CheckBoxSpritePng());
  UseFont(options.font_name, options.font_size, options.font_style);
  text_format_ = options.text_format;
  text_effect_ = options.text_effect;
  frame_colour_ = options.frame_colour;
  checked_ = checked;
  text_colour_ = options.text_colour;
  background_ = options.background;
  caption_ = caption;
  Register(window, RectFFromInts(x, y, width, height), kKindCheckBox, options.enabled, 1);
  RegisterTextMnemonic(window, Key(), caption_);
  if (options.enabled != 0) Redraw();
  return Key();
}

std::string UiCheckBox::Caption(std::optional<std::string> caption) { return SetCaption(caption_, caption); }

std::int32_t UiCheckBox::Checked(std::optional<std::int32_t> checked) {
  if (checked && *checked != checked_) {
    checked_ = *checked;
    Redraw();
  }
  return checked_;
}

void UiCheckBox::SetTextColour(rt::ARGB colour) {
  text_colour_ = colour;
  Redraw();
}

std::int32_t UiCheckBox::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM,
                                       std::int32_t window_index, std::int32_t element_index,
                                       std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  const ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  if (message == kMsgClick) {
    if (Value() != 0) return 0;
    // Takes the lowest bit only, so the result is 0 or 1 whatever Checked stored: 3 becomes 0.
    checked_ = (checked_ & 1) ^ 1;
    // The new state shows at once in the hot look, whatever was drawn last.
    Paint(rt::WM_MOUSEMOVE, place, 1);
    return 0;
  }
  // Fade ticks, and the skip rules of the pointer messages.
  if (LookTarget(place, window, message, wparam, present, *this, last_message_, fade_level_)) {
    Paint(message, place, present);
  }
  return 0;
}

void UiCheckBox::Paint(rt::UINT message, const ElementPlace& place, std::int32_t present) {
  if (!place) return;
  const rt::RectF r = place->rect;
  const rt::GpGraphics graphics = place.window->composition_graphics;
  const rt::RectF caption_rect{r.x + 20, r.y + 2, r.width - 22, r.height - 5.5f};
  // Formats 0 to 2 put the glyph at the top beside the text. The others centre it: a box 30 high
  // gives an offset of 6.
  const float glyph_y = text_format_ <= 2 ? r.y + 2 : r.y + (r.height - 18) / 2;

  BeginElementPaint(place, r, fade_level_, present);
  if (background_ != 0) FillRectF(graphics, r, background_);
  const rt::GpImage sprite = place.ui().check_box_sprite.Handle();
  if (sprite != 0) {
    rt::PixelFormat format = rt::PixelFormat32bppARGB;
    rt::GdipGetImagePixelFormat(sprite, &format);
    rt::GpBitmap cell = 0;
    // A message other than WM_PAINT picks the hot cell, so a checked box under the pointer takes x
    // 51. If the clone fails, the caption is still drawn without a glyph.
    if (rt::GdipCloneBitmapArea(CellX(checked_ != 0, message != rt::WM_PAINT), 0, kGlyph, kGlyph, format,
                                sprite, &cell) == rt::Ok) {
      rt::GdipDrawImageRect(graphics, cell, r.x + 2, glyph_y, kGlyph, kGlyph);
      rt::GdipDisposeImage(cell);
    }
  }
  DrawElementText(caption_rect, graphics, caption_, font(), text_colour_, text_format_,
                  rt::StringTrimmingNone, rt::HotkeyPrefixShow, 0, text_effect_);
  if (frame_colour_ != 0) DrawElementFrame(graphics, r, frame_colour_);
  // The paint began with the old level; the new one must be set before the finish, which is handed
  // it.
  fade_level_ = kPaintedFade;
  FinishElementPaint(place, r, fade_level_, present);
  last_message_ = message;
}

}  // namespace tarvin::ui
