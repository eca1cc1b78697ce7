#pragma once
// Drawing primitives on a GDI+ graphics: float-rectangle arithmetic and tests, clipping, pens and
// brushes, frames, rounded shapes, the soft shadow, colour tests and an element's text with an
// optional shadow or halo. Colours are ARGB unless said otherwise. Nothing here keeps state:
// pens, brushes, paths and formats are made per call and deleted at once.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"

namespace tarvin::ui {

struct UiWindowRecord;

// How far apart two float coordinates must be for the library to count them different.
inline constexpr float kTolerance = 1e-7f;

// Overlap by more than 1e-7 in both directions; rectangles that only touch do not overlap.
bool RectFOverlaps(const rt::RectF& a, const rt::RectF& b);
// Left and top edges inside, right and bottom edges outside.
bool PointInRectF(const rt::RectF& rect, float x, float y);
void AdjustRectF(float dx, float dy, float dwidth, float dheight, rt::RectF& rect);
// Each edge truncated toward zero.
rt::RECT RectFToRect(const rt::RectF& rect);
// The float rectangle of an element placed with whole pixels.
rt::RectF RectFFromInts(int x, int y, int width, int height);

void SetClipRectF(rt::GpGraphics graphics, const rt::RectF& rect,
                  rt::CombineMode mode = rt::CombineModeReplace);
void SetClipPath(rt::GpGraphics graphics, rt::GpPath path, rt::CombineMode mode = rt::CombineModeReplace);
void ResetClip(rt::GpGraphics graphics);

// New pen (world units) or solid brush; the caller deletes it.
rt::GpPen CreatePen(rt::ARGB colour, float width = 1.0f);
rt::GpBrush CreateSolidBrush(rt::ARGB colour);
// Fills (x, y, width - 1, height - 1).
void FillRectF(rt::GpGraphics graphics, const rt::RectF& rect, rt::ARGB colour);
// Fills a polygon and outlines it with a 1-pixel pen of the same colour (small glyphs).
void FillAndOutlinePolygon(rt::GpGraphics graphics, const std::vector<rt::PointF>& points, rt::ARGB colour);

// Frame styles; any other style value is itself the ARGB colour of a plain frame.
enum FrameStyle : std::uint32_t {
  kFrameSunken = 1,
  kFrameRaised = 2,
  kFramePlain = 3,
  kFrameFocus = 4,
};
void DrawElementFrame(rt::GpGraphics graphics, const rt::RectF& rect, std::uint32_t style,
                      std::optional<rt::ARGB> colour = std::nullopt, float pen_width = 1.0f);

// Closed paths of four 90-degree arcs of the corner diameter; the caller deletes them. The aligned
// form sits half a pixel higher on the left (the skin clip).
rt::GpPath BuildRoundedPath(const rt::RectF& rect, float diameter);
rt::GpPath BuildAlignedRoundedPath(const rt::RectF& rect, float diameter);
void DrawRoundedShape(rt::GpGraphics graphics, const rt::RectF& rect, float diameter,
                      std::optional<rt::ARGB> fill = std::nullopt,
                      std::optional<rt::ARGB> outline = std::nullopt, float outline_width = 1.0f);
// Four rounded outlines 1 to 4 pixels outside the rectangle, fading outwards. `colour` is a
// program colour.
void DrawSoftGlow(rt::GpGraphics graphics, const rt::RectF& rect, bool larger_radii, rt::COLORREF colour);

// ARGB to program colour; the alpha goes to `alpha` when asked.
rt::COLORREF ArgbToColor(rt::ARGB argb, int* alpha = nullptr);
void SplitArgb(rt::ARGB argb, int* alpha, int* red, int* green, int* blue);
std::int32_t HighWord(std::int32_t value);
// Dark unless at least two of red, green and blue are 126 or more.
bool IsDarkColor(rt::ARGB argb);
// True when the window's background is dark at 20, 50 and 80 % across the rectangle's middle line.
bool IsBackgroundDark(const UiWindowRecord& window, const rt::RectF& rect);

// Text effects of DrawElementText.
enum TextEffect : int {
  kEffectNone = 0,
  kEffectShadowUpLeft = 1,
  kEffectShadowDownRight = 2,
  kEffectHalo = 3
};

// Draws GBK text into the rectangle. Alignment 0..2 is near, centre, far at the top; 3..5 the same
// across with the text centred down. Trimming, hotkey prefix and flags are GDI+ values. An effect
// colour that is absent or -1 is chosen against the text colour.
void DrawElementText(const rt::RectF& rect, rt::GpGraphics graphics, std::string_view text, rt::GpFont font,
                     rt::ARGB colour, int alignment = 0, int trimming = 0, int hotkey_prefix = 0,
                     int flags = 0, int effect = kEffectNone,
                     std::optional<rt::ARGB> effect_colour = std::nullopt);
// A soft halo: the text drawn four times, shrunk to a third and stretched back.
void DrawGlowText(const rt::RectF& rect, rt::GpGraphics graphics, std::u16string_view text,
                  rt::GpStringFormat format, rt::GpFont font, rt::ARGB colour);

}  // namespace tarvin::ui
