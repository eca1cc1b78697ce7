// An element's text: alignment, vertical centring by measuring, and the shadow and halo effects.
#include "ui/core/drawing.h"
#include "ui/core/gdip_image.h"
#include "ui/core/module_routines.h"

namespace tarvin::ui {

namespace {

// This is -1 read as an ARGB value and equals opaque white, so a caller asking for opaque white as
// the effect colour gets the automatic shade.
constexpr rt::ARGB kAutomaticColour = 0xFFFFFFFF;

// The length is passed along with the pointer, so the view need not end in a null character. The
// brush lives just for this one call.
void DrawString(rt::GpGraphics graphics, std::u16string_view text, rt::GpFont font, const rt::RectF& layout,
                rt::GpStringFormat format, rt::ARGB colour) {
  rt::GpBrush brush = CreateSolidBrush(colour);
  rt::GdipDrawString(graphics, text.data(), static_cast<int>(text.size()), font, &layout, format, brush);
  rt::GdipDeleteBrush(brush);
}

// A bitmap with a graphics on it; both released together.
struct Canvas {
  GdipImage bitmap;
  rt::GpGraphics graphics = 0;
  Canvas(int width, int height) {
    bitmap.CreateBlank(width, height);
    rt::GdipGetImageGraphicsContext(bitmap.Handle(), &graphics);
    rt::GdipSetSmoothingMode(graphics, rt::SmoothingModeAntiAlias);
  }
  // The destructor body runs before the members are destroyed, so the graphics is gone before the
  // bitmap it draws on is disposed.
  ~Canvas() { rt::GdipDeleteGraphics(graphics); }
};

}  // namespace

void DrawElementText(const rt::RectF& rect, rt::GpGraphics graphics, std::string_view text, rt::GpFont font,
                     rt::ARGB colour, int alignment, int trimming, int hotkey_prefix, int flags, int effect,
                     std::optional<rt::ARGB> effect_colour) {
  const std::u16string wide = AnsiToWide(text);
  GdipStringFormat format;
  format.InitTypographic();
  // Values 3 to 5 fold onto 0 to 2 for the horizontal part: 4 becomes 1, centre. The vertical part
  // is handled by the measuring below.
  format.SetAlign(static_cast<rt::StringAlignment>(alignment >= 3 ? alignment - 3 : alignment));
  format.SetTrimming(static_cast<rt::StringTrimming>(trimming));
  format.SetFlags(flags);
  format.SetHotkeyPrefix(hotkey_prefix);

  rt::RectF layout = rect;
  // The text is measured and the layout becomes a strip of that height in the middle. In a
  // rectangle 30 high, a measured 17.6 is cut to 17 and y moves down by 6.5. Text taller than the
  // rectangle gives a negative offset and starts above it.
  if (alignment >= 3 && alignment <= 5) {
    rt::RectF bounds;
    MeasureText(graphics, text, font, format.Handle(), rt::RectF{}, bounds);
    const float measured = static_cast<float>(static_cast<int>(bounds.height));
    layout.y = rect.y + (rect.height - measured) / 2;
    layout.height = measured;
  }

  // The effect goes down first, so the real text drawn at the end covers it.
  if (effect != kEffectNone) {
    rt::ARGB shade = effect_colour.value_or(kAutomaticColour);
    // The shade opposes the text colour: dark text gets white, other text black. A colour such as
    // 0xFF800000 counts as dark, since just one of its channels reaches 126.
    if (shade == kAutomaticColour)
      shade = IsDarkColor(colour) ? ColorToArgb(0xFFFFFF, 90) : ColorToArgb(0, 70);
    if (effect == kEffectShadowUpLeft || effect == kEffectShadowDownRight) {
      const float offset = effect == kEffectShadowUpLeft ? -1.0f : 1.0f;
      const rt::RectF moved{layout.x + offset, layout.y + offset, layout.width, layout.height};
      DrawString(graphics, wide, font, moved, format.Handle(), shade);
    } else if (effect == kEffectHalo) {
      DrawGlowText(layout, graphics, wide, format.Handle(), font, shade);
    }
  }
  DrawString(graphics, wide, font, layout, format.Handle(), colour);
}

// Works in two bitmaps of its own and touches the target once, with the final stretch. The caller
// draws the sharp text afterwards.
void DrawGlowText(const rt::RectF& rect, rt::GpGraphics graphics, std::u16string_view text,
                  rt::GpStringFormat format, rt::GpFont font, rt::ARGB colour) {
  // Two extra pixels leave room for the shifted copies. A 100 by 20 rectangle gives a canvas of
  // 102 by 22 and, after integer division, a small one of 34 by 7.
  const int width = static_cast<int>(rect.width + 2);
  const int height = static_cast<int>(rect.height + 2);
  Canvas large(width, height);
  rt::GdipSetTextRenderingHint(large.graphics, rt::TextRenderingHintAntiAliasGridFit);
  for (float i : {1.0f, 2.0f}) {
    for (float j : {1.0f, 2.0f}) {
      DrawString(large.graphics, text, font, rt::RectF{i, j, rect.width + 2, rect.height + 2}, format,
                 colour);
    }
  }
  // Shrinking to a third and stretching back blurs the four copies into a halo.
  const int small_width = width / 3;
  const int small_height = height / 3;
  Canvas small(small_width, small_height);
  rt::GdipSetCompositingQuality(small.graphics, rt::CompositingQualityGammaCorrected);
  // These modes govern the shrinking step. The stretch back to the target uses whatever
  // interpolation mode the caller's graphics has.
  rt::GdipSetInterpolationMode(small.graphics, rt::InterpolationModeHighQualityBilinear);
  rt::GdipDrawImageRectRect(small.graphics, large.bitmap.Handle(), 0, 0, static_cast<float>(small_width),
                            static_cast<float>(small_height), 0, 0, static_cast<float>(width),
                            static_cast<float>(height), rt::UnitPixel, 0, nullptr, nullptr);
  // The offset of -2 brings the copies drawn at 1 and 2 to about -1 and 0 from the rectangle's
  // corner, around the place where the text itself will go.
  rt::GdipDrawImageRectRect(graphics, small.bitmap.Handle(), rect.x - 2, rect.y - 2, rect.width + 2,
                            rect.height + 3, 0, 0, static_cast<float>(small_width),
                            static_cast<float>(small_height), rt::UnitPixel, 0, nullptr, nullptr);
}

}  // namespace tarvin::ui
