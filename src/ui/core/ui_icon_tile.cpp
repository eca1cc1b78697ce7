/*
 * Paints a clickable tile with an icon and a caption, and switches its look as the mouse and the
 * selection change. Create stores the options, registers the element with its window and asks for
 * the first paint; the setters change a field and mostly end in Redraw. HandleMessage does the
 * painting: it picks a look from the message and the tile's state, lays out icon and caption, and
 * draws frame, face, icon and text into the window's composition graphics between
 * BeginElementPaint and FinishElementPaint. The last message and the fade level are kept between
 * calls and handed to LookTarget with the next one.
 */
#include "ui/core/ui_icon_tile.h"

#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_picture.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

// One look: outer and inner line, face colour with its alpha at the top and bottom, and the level
// its fade starts from.
struct TileLook {
  // Colours here are COLORREFs (0x00BBGGRR) without alpha; painting joins each with its alpha
  // through ColorToArgb.
  rt::COLORREF outer;
  int outer_alpha;
  rt::COLORREF inner;
  int inner_alpha;
  rt::COLORREF face;
  int face_top_alpha;
  int face_bottom_alpha;
  std::int32_t fade_level;
};

// Used for any message while Value() is not 0. Equal alphas at top and bottom make the face a flat
// grey.
constexpr TileLook kInactive{0x000000, 20, 0xFFFFFF, 50, 0xECECEC, 100, 100, 204};
constexpr TileLook kSelected{0x000000, 80, 0xFFFFFF, 120, 0xFFFFFF, 80, 20, 51};
// With all alphas at 0 the frame and face are invisible, so resting needs no separate drawing
// path.
constexpr TileLook kResting{0x000000, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0, 51};
constexpr TileLook kHover{0x000000, 80, 0xFFFFFF, 120, 0xFFFFFF, 100, 10, 153};
// The gradient runs opposite to hover: nearly clear at the top (10) and strongest at the bottom
// (120).
constexpr TileLook kPressed{0x000000, 80, 0xFFFFFF, 80, 0xFFFFFF, 10, 120, 153};

}  // namespace

// When centred, width and height only describe the box and the image is never scaled: 32 pixels
// wide in a box of 48 at x = 10 starts at 10 + (48 - 32) / 2 = 18. An image larger than its box
// hangs over equally on both sides.
void DrawImageAt(rt::GpGraphics graphics, rt::GpImage image, float x, float y, std::optional<float> width,
                 std::optional<float> height, bool centred) {
  rt::UINT image_width = 0, image_height = 0;
  rt::GdipGetImageWidth(image, &image_width);
  rt::GdipGetImageHeight(image, &image_height);
  const float iw = static_cast<float>(image_width), ih = static_cast<float>(image_height);
  if (centred) {
    DrawImageInRect(graphics, image,
                    rt::RectF{x + (width.value_or(iw) - iw) / 2, y + (height.value_or(ih) - ih) / 2, iw, ih});
  } else {
    DrawImageInRect(graphics, image, rt::RectF{x, y, width.value_or(iw), height.value_or(ih)});
  }
}

// Keeps 4 pixels free at the edges and 2 between icon and caption. A 100 x 80 tile at (0, 0) with
// a 32 x 32 icon above gives the icon (4, 4, 92, 32) and the caption (4, 38, 92, 38), which ends
// at 76. With the icon at the left the caption is (38, 4, 58, 72), ending at 96.
IconTileBoxes IconTileLayout(const rt::RectF& rect, bool icon_above, bool has_icon, int icon_width,
                             int icon_height, bool pressed) {
  const int l = static_cast<int>(rect.x), t = static_cast<int>(rect.y);
  const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
  const auto box = RectFFromInts;
  IconTileBoxes boxes;
  if (!has_icon) {
    boxes.caption = box(l + 4, t + 4, w - 8, h - 8);
  } else if (icon_above) {
    boxes.icon = box(l + 4, t + 4, w - 8, icon_height);
    boxes.caption = box(l + 4, t + icon_height + 6, w - 8, h - icon_height - 10);
  } else {
    boxes.icon = box(l + 4, t + 4, icon_width, h - 8);
    boxes.caption = box(l + icon_width + 6, t + 4, w - icon_width - 10, h - 8);
  }
  if (pressed) {
    AdjustRectF(1, 1, 0, 0, boxes.icon);
    AdjustRectF(1, 1, 0, 0, boxes.caption);
  }
  return boxes;
}

// Every member except image_ is copied in this list. A new member must be added here too, or
// copies silently start with its default.
IconTile::IconTile(const IconTile& other)
    : UiElement(other),
      last_message_(other.last_message_),
      icon_bytes_(other.icon_bytes_),
      icon_above_(other.icon_above_),
      image_width_(other.image_width_),
      image_height_(other.image_height_),
      fade_level_(other.fade_level_),
      caption_(other.caption_),
      format_flags_(other.format_flags_),
      trimming_(other.trimming_),
      alignment_(other.alignment_),
      hotkey_prefix_(other.hotkey_prefix_),
      text_effect_(other.text_effect_),
      text_colour_(other.text_colour_),
      font_size_(other.font_size_),
      font_style_(other.font_style_),
      selected_(other.selected_),
      auto_contrast_(other.auto_contrast_),
      rounded_(other.rounded_) {
  // The copy decodes its own image from its own bytes instead of taking over the handle, so
  // disposing of one tile's image leaves the other's usable.
  if (other.image_.Handle() != 0) image_.LoadFromBytes(icon_bytes_);
}

std::unique_ptr<UiElement> IconTile::Copy() const { return std::unique_ptr<UiElement>(new IconTile(*this)); }

// Caches the image size for the layout done at each paint. It does not redraw; the callers do
// that.
void IconTile::LoadIcon(std::string_view image_bytes) {
  icon_bytes_ = image_bytes;
  image_.LoadFromBytes(icon_bytes_);
  image_width_ = static_cast<int>(image_.Width());
  image_height_ = static_cast<int>(image_.Height());
}

std::int32_t IconTile::Create(rt::HWND window, std::string_view caption, int x, int y, int width, int height,
                              const IconTileOptions& options) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  LoadIcon(options.icon_bytes);
  caption_ = caption;
  icon_above_ = options.icon_above;
  selected_ = options.selected;
  UseFont(options.font_name, options.font_size, options.font_style);
  font_size_ = options.font_size;
  font_style_ = options.font_style;
  alignment_ = options.alignment.value_or(icon_above_ ? 4 : 3);
  hotkey_prefix_ = options.hotkey_prefix;
  format_flags_ = options.format_flags;
  trimming_ = options.trimming;
  text_effect_ = options.text_effect;
  text_colour_ = options.text_colour;
  // The fields the paint reads are set before this, while the mnemonic below needs the window
  // handle and key and so comes after it.
  Register(window, RectFFromInts(x, y, width, height), kKindIconTile, options.enabled ? 1 : 0, 1);
  RegisterTextMnemonic(WindowHandle(), Key(), caption_);
  rounded_ = options.rounded.value_or(InRoundedWindow());
  // A tile created inactive is not painted here; it appears with a later paint.
  if (options.enabled) Redraw();
  return Key();
}

bool IconTile::Selected(std::optional<bool> flag) {
  if (flag && *flag != selected_) {
    selected_ = *flag;
    Redraw();
  }
  return selected_;
}

std::string IconTile::Text(std::optional<std::string> caption) { return SetCaption(caption_, caption); }

void IconTile::SetImage(std::string_view image_bytes) {
  LoadIcon(image_bytes);
  Redraw();
}

// With auto contrast on, the next paint replaces the red, green and blue given here and keeps just
// the alpha.
void IconTile::SetTextColour(rt::ARGB colour) {
  text_colour_ = colour;
  Redraw();
}

bool IconTile::AutoContrast(std::optional<bool> flag) {
  if (flag) auto_contrast_ = *flag;
  return auto_contrast_;
}

std::int32_t IconTile::HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM,
                                     std::int32_t window_index, std::int32_t element_index,
                                     std::int32_t present) {
  UiLibraryInstance* ui = instance();
  if (ui == nullptr) return 0;
  // Handled before the element is looked up, so the image is released even if its window record
  // can no longer be found.
  if (message == rt::WM_DESTROY) {
    image_.Dispose();
    return 0;
  }
  const ElementPlace place = PlaceOfElement(*ui, window_index, element_index);
  // place.window is used unchecked after this, so LookTarget has to turn down a tile whose window
  // was not found.
  if (!LookTarget(place, window, message, wparam, present, *this, last_message_, fade_level_)) return 0;
  const rt::GpGraphics graphics = place.window->composition_graphics;

  const rt::RectF rect = GetRect();
  const bool pressed = Value() == 0 && (message == rt::WM_LBUTTONDOWN || message == rt::WM_LBUTTONUP);
  const IconTileBoxes boxes =
      IconTileLayout(rect, icon_above_, image_.Handle() != 0, image_width_, image_height_, pressed);
  // fade_level_ still holds the value from before the new look is chosen; FinishElementPaint below
  // gets the new look's level. Moving the assignment out from between the two calls would change
  // what one of them receives.
  BeginElementPaint(place, rect, fade_level_, present);
  // The order of the tests matters: inactive wins over any message, and selection counts only for
  // WM_PAINT, so a selected tile under the mouse shows the hover look. Messages other than paint
  // and move give the pressed look.
  const TileLook& look = Value() != 0                  ? kInactive
                         : message == rt::WM_PAINT     ? (selected_ ? kSelected : kResting)
                         : message == rt::WM_MOUSEMOVE ? kHover
                                                       : kPressed;
  fade_level_ = look.fade_level;

  rt::RectF inner = rect;
  AdjustRectF(1, 1, -2, -2, inner);
  const rt::ARGB outer_line = ColorToArgb(look.outer, look.outer_alpha);
  const rt::ARGB inner_line = ColorToArgb(look.inner, look.inner_alpha);
  if (rounded_) {
    DrawRoundedShape(graphics, rect, 6, std::nullopt, outer_line);
    DrawRoundedShape(graphics, inner, 4, std::nullopt, inner_line);
  } else {
    DrawElementFrame(graphics, rect, kFramePlain, outer_line);
    DrawElementFrame(graphics, inner, kFramePlain, inner_line);
  }
  FillGradientRect(graphics, inner, ColorToArgb(look.face, look.face_top_alpha),
                   ColorToArgb(look.face, look.face_bottom_alpha), 1);
  if (image_.Handle() != 0) {
    // Centres the icon at its own size: above the caption in a 100 pixel wide tile, a 32 pixel
    // icon has a 92 pixel box from 4 and starts at 34.
    DrawImageAt(graphics, image_.Handle(), boxes.icon.x, boxes.icon.y, boxes.icon.width, boxes.icon.height,
                true);
  }
  if (auto_contrast_) {
    const rt::COLORREF colour = IsBackgroundDark(*place.window.record, boxes.caption) ? 0xFFFFFF : 0x000000;
    // Replaces the colour but keeps the alpha: 0xD2000000 on a dark background becomes 0xD2FFFFFF.
    // The result stays in the field, so it remains after auto contrast is switched off.
    text_colour_ = (text_colour_ & 0xFF000000) | (ColorToArgb(colour) & 0x00FFFFFF);
  }
  DrawElementText(boxes.caption, graphics, caption_, font(), text_colour_, alignment_, trimming_,
                  hotkey_prefix_, format_flags_, text_effect_);
  FinishElementPaint(place, rect, fade_level_, present);
  last_message_ = message;
  return 0;
}

}  // namespace tarvin::ui
