#pragma once
// A flat, clickable tile with an icon above or left of its caption. At rest an unselected tile
// shows only its icon and caption; hover, press and selection show a soft white face with a dark
// outer and a light inner line, faded in. Like the button it has no click logic of its own: the
// window host makes clicks of a press and release, Enter or Space. Business code marks the chosen
// tile of a group with Selected. A value other than 0 makes it inactive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/gdip_image.h"
#include "ui/core/ui_element.h"

namespace tarvin::ui {

// The optional arguments of IconTile::Create, with their defaults.
struct IconTileOptions {
  bool selected = false;
  std::string icon_bytes = {};  // empty: no icon
  bool icon_above = false;
  rt::ARGB text_colour = 0xD2000000;  // black at alpha 210
  // With none of the three the tile draws with the instance's UI font.
  std::optional<std::string> font_name = std::nullopt;
  std::optional<float> font_size = std::nullopt;
  std::optional<int> font_style = std::nullopt;
  // Without it: centred (4) with the icon above, near and centred down (3) with the icon left.
  std::optional<int> alignment = std::nullopt;
  int format_flags = rt::StringFormatFlagsNoWrap;
  int trimming = rt::StringTrimmingNone;
  int hotkey_prefix = rt::HotkeyPrefixShow;
  int text_effect = 0;
  // Without it the tile is rounded unless its window has the square background mode (0).
  std::optional<bool> rounded = std::nullopt;
  bool enabled = true;
};

// Where a tile draws its icon and caption, in whole pixels.
struct IconTileBoxes {
  rt::RectF icon;
  rt::RectF caption;
};
// The boxes of a tile at `rect` with an icon of icon_width x icon_height (none when has_icon is
// false); the pressed look shifts both by one pixel right and down.
IconTileBoxes IconTileLayout(const rt::RectF& rect, bool icon_above, bool has_icon, int icon_width,
                             int icon_height, bool pressed);

class IconTile : public UiElement {
 public:
  explicit IconTile(UiLibraryInstance& ui) : UiElement(ui) {}
  std::unique_ptr<UiElement> Copy() const override;

  // Returns the element key, 0 when the window is not attached.
  std::int32_t Create(rt::HWND window, std::string_view caption, int x, int y, int width, int height,
                      const IconTileOptions& options = {});
  // Setting a different value redraws.
  bool Selected(std::optional<bool> flag = std::nullopt);
  // The caption. A given one is stored, its mnemonic registered again and the tile redrawn.
  // (The element's own text field stays reachable as UiElement::Text.)
  std::string Text(std::optional<std::string> caption = std::nullopt);
  // A new icon; its size sets the layout. Redraws.
  void SetImage(std::string_view image_bytes);
  void SetTextColour(rt::ARGB colour);
  // Does not redraw.
  bool AutoContrast(std::optional<bool> flag = std::nullopt);

  std::int32_t HandleMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                             std::int32_t window_index, std::int32_t element_index,
                             std::int32_t present) override;

  std::int32_t fade_level() const { return fade_level_; }
  rt::ARGB text_colour() const { return text_colour_; }
  // The font size and style the tile was created with (none: the UI font's).
  std::optional<float> font_size() const { return font_size_; }
  std::optional<int> font_style() const { return font_style_; }
  bool rounded() const { return rounded_; }
  const GdipImage& image() const { return image_; }

 private:
  IconTile(const IconTile& other);
  void LoadIcon(std::string_view image_bytes);

  rt::UINT last_message_ = 0;
  GdipImage image_;
  std::string icon_bytes_;  // what the icon was loaded from, so a copy loads its own
  bool icon_above_ = false;
  int image_width_ = 0;
  int image_height_ = 0;
  std::int32_t fade_level_ = 0;
  std::string caption_;
  int format_flags_ = rt::StringFormatFlagsNoWrap;
  int trimming_ = rt::StringTrimmingNone;
  int alignment_ = 3;
  int hotkey_prefix_ = rt::HotkeyPrefixShow;
  int text_effect_ = 0;
  rt::ARGB text_colour_ = 0xD2000000;
  std::optional<float> font_size_;
  std::optional<int> font_style_;
  bool selected_ = false;
  bool auto_contrast_ = false;
  bool rounded_ = false;
};

// Draws a whole image: centred at its own size in (x, y, width, height), or otherwise at (x, y)
// scaled to width and height (each defaulting to the image's own).
void DrawImageAt(rt::GpGraphics graphics, rt::GpImage image, float x, float y,
                 std::optional<float> width = std::nullopt, std::optional<float> height = std::nullopt,
                 bool centred = false);

}  // namespace tarvin::ui
