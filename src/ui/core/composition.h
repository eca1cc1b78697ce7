#pragma once
// Composition of a window's picture in memory and its presenting. Each attached window has a
// background buffer (skin, fill, caption), a composition buffer (background plus elements) and,
// when layered, a presented image. Only a changed area is recomposed and shown; an element paints
// itself by the protocol BeginElementPaint, draw into the composition graphics,
// FinishElementPaint. Every routine needs a window (and element) place, or valid indexes, and does
// nothing otherwise.
#include <cstdint>
#include <optional>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/ui_model.h"

namespace tarvin::ui {

// The identifier of an element's own timer: low 16 bits its window index, high 16 bits its index.
constexpr std::uint32_t ElementTimerId(std::int32_t window_index, std::int32_t element_index) {
  return (static_cast<std::uint32_t>(window_index) & 0xFFFF) |
         (static_cast<std::uint32_t>(element_index) << 16);
}

// 0 while the window is maximised, else 5: the margin that holds a layered window's shadow.
int BorderInset(rt::HWND window);

// Recomposes an area from the background and every active element over it; shows it when present
// is 1. Does nothing while the window is being rebuilt.
void PresentElementArea(const WindowPlace& window, const rt::RectF& area, std::int32_t present,
                        bool restore_background = true);
// First half of an element's paint: ends a running fade, restores the area, clips the composition
// graphics to it (the clip stays for the element's drawing) and repaints the elements below.
void BeginElementPaint(const ElementPlace& element, const rt::RectF& area, std::int32_t fade_level,
                       std::int32_t present);
// Second half: focus frame, the elements above, border and shadow, then the area is shown at once
// (no_fade bit 0, or no fades on the window) or by the element's fade timer.
void FinishElementPaint(const ElementPlace& element, const rt::RectF& area, std::int32_t fade_level,
                        std::int32_t present, std::int32_t no_fade = 0, bool no_present = false);
// The same by indexes, for handlers that have only the indexes they were called with.
void PresentElementArea(UiLibraryInstance& ui, std::int32_t window_index, const rt::RectF& area,
                        std::int32_t present, bool restore_background = true);
void BeginElementPaint(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index,
                       const rt::RectF& area, std::int32_t fade_level, std::int32_t present);
void FinishElementPaint(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index,
                        const rt::RectF& area, std::int32_t fade_level, std::int32_t present,
                        std::int32_t no_fade = 0, bool no_present = false);
// Redraws the window border and a layered window's shadow margin where the area comes within
// 3 pixels of the border.
void RedrawFrameOverlay(UiWindowRecord& window, const rt::RectF& area, bool full);
void RedrawFrameOverlay(UiLibraryInstance& ui, std::int32_t window_index, const rt::RectF& area, bool full);
// The two-line border, rounded when `rounded` is not 0.
void DrawWindowBorder(const UiWindowRecord& window, int width, int height, int inset, std::int32_t rounded);
// Shows the composition of an area with a constant alpha over what the window shows.
void BlendElementFrame(const UiWindowRecord& window, const rt::RectF& area, int alpha);
// Hands a whole image with per-pixel alpha to a layered window at its present position.
void PresentLayeredWindow(rt::HWND window, rt::HDC source, int width, int height);
// A window timer that arrives as WM_TIMER; the instance's default interval when none is given.
std::uint32_t StartTimer(const UiLibraryInstance& ui, rt::HWND window, std::uint32_t id,
                         std::optional<std::uint32_t> interval = std::nullopt);

// A memory DC's buffer: a 32-bit DIB section of width x height (bottom-up) selected into `dc`,
// and an anti-aliasing GDI+ graphics on it. What the places held before is released first.
void CreateBackBuffer(int width, int height, rt::HDC dc, rt::HBITMAP& bitmap, rt::HBITMAP& previous,
                      rt::GpGraphics& graphics);
// Releases a buffer made by CreateBackBuffer together with its DC, and zeroes the places.
void ReleaseBackBuffer(rt::HDC& dc, rt::HBITMAP& bitmap, rt::HBITMAP& previous, rt::GpGraphics& graphics);

}  // namespace tarvin::ui
