/*
 * Builds a window's picture in memory and shows the parts that change. Pixels go from
 * background_dc to composition_dc, where elements are drawn in index order, and from there to
 * window_dc or, for a layered window, through presented_dc. An element painting itself must call
 * BeginElementPaint, draw, then call FinishElementPaint, which shows the area or starts the timer
 * whose ticks call BlendElementFrame. PresentElementArea does the same work for an area as a
 * whole. The host's rebuilding flag holds back both entry points.
 */
#include "ui/core/composition.h"

#include "runtime/gdi/gdi.h"
#include "runtime/win/window.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"

namespace tarvin::ui {

namespace {

struct IntArea {
  int x, y, width, height;
};

// Areas reach GDI truncated toward zero.
IntArea Truncated(const rt::RectF& area) {
  return IntArea{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                 static_cast<int>(area.height)};
}

// The buffers share the window's coordinates, so one position serves both sides.
void CopyArea(rt::HDC target, rt::HDC source, const rt::RectF& area) {
  const IntArea a = Truncated(area);
  rt::BitBlt(target, a.x, a.y, a.width, a.height, source, a.x, a.y, rt::SRCCOPY);
}

// WM_PAINT (normal look, present 0) to every active element in [first, last] that overlaps the area.
void RepaintOverlapping(const WindowPlace& window, std::int32_t first, std::int32_t last,
                        const rt::RectF& area) {
  for (std::int32_t i = first; i <= last; ++i) {
    const ElementPlace element = window.Element(i);
    // Indexes start at 1 and an invalid one ends the walk. A range whose last is below its first
    // paints nothing.
    if (!element) break;
    if (element->active && RectFOverlaps(element->rect, area)) {
      // With present 0 the element's own BeginElementPaint returns at once. That keeps a repaint
      // from setting off further repaints of its neighbours.
      DispatchElementMessage(element, element->owner, rt::WM_PAINT, 0, -1, 0);
    }
  }
}

}  // namespace

int BorderInset(rt::HWND window) { return rt::IsZoomed(window) ? 0 : 5; }

void PresentElementArea(const WindowPlace& window, const rt::RectF& area, std::int32_t present,
                        bool restore_background) {
  // A window without a host is still painted.
  if (!window || (window.host() && window.host()->rebuilding)) return;
  UiWindowRecord& record = *window.record;
  if (restore_background) CopyArea(record.composition_dc, record.background_dc, area);
  // Ascending order puts higher indexes on top.
  RepaintOverlapping(window, 1, window.ElementCount(), area);
  // The restore above wiped border and shadow wherever the area reaches them; draw them again.
  RedrawFrameOverlay(record, area, true);
  // Keeps an existing presented image in step even when nothing is shown now.
  if (!record.Layered() && record.presented_dc) CopyArea(record.presented_dc, record.composition_dc, area);
  if (present != 1) return;
  if (!record.Layered()) {
    CopyArea(record.window_dc, record.composition_dc, area);
    return;
  }
  // Only the area is copied, but a layered window is handed its whole image each time.
  CopyArea(record.presented_dc, record.composition_dc, area);
  PresentLayeredWindow(record.window, record.presented_dc, record.Width(), record.Height());
}

void BeginElementPaint(const ElementPlace& element, const rt::RectF& area, std::int32_t fade_level,
                       std::int32_t present) {
  // With present 0 an outer paint has already restored the area, so restoring it again would wipe
  // the elements drawn below this one.
  if (!element || present != 1) return;
  if (element.host() && element.host()->rebuilding) return;
  UiWindowRecord& record = *element.window.record;
  // A fade still running is ended by showing the current composition at full strength.
  if (fade_level != 0) BlendElementFrame(record, area, 255);
  CopyArea(record.composition_dc, record.background_dc, area);
  // Replaces any earlier clip, so the elements below and the element's own drawing start from
  // exactly this area.
  SetClipRectF(record.composition_graphics, area, rt::CombineModeReplace);
  RepaintOverlapping(element.window, 1, element.index - 1, area);
}

void FinishElementPaint(const ElementPlace& element, const rt::RectF& area, std::int32_t fade_level,
                        std::int32_t present, std::int32_t no_fade, bool no_present) {
  // Without the element's record (a bad index) the window's part is still done.
  if (!element.window) return;
  UiWindowRecord& record = *element.window.record;
  // An element painted as part of another paint only has the shadow margin cleared; the outer call
  // redraws border and shadow.
  if (present == 0) {
    RedrawFrameOverlay(record, area, false);
    return;
  }
  const UiHost* host = element.host();
  // Drawn after the element and before those above it, so an overlapping element covers the focus
  // frame too.
  if (element && host && host->focus_index == element.index && host->keyboard_focus == 1) {
    DrawElementFrame(record.composition_graphics, element->rect, kFrameFocus);
  }
  RepaintOverlapping(element.window, element.index + 1, element.window.ElementCount(), area);
  ResetClip(record.composition_graphics);
  RedrawFrameOverlay(record, area, true);
  // The composition is complete at this point; the caller shows it later.
  if (no_present) return;
  if ((no_fade & 1) != 0) {
    BlendElementFrame(record, area, 255);
  } else if (record.element_fades != 0 && fade_level != 1) {
    const std::uint32_t id = element.TimerId();
    // Restarting the timer gives the new fade a full first interval. Until its first tick the
    // window keeps the old picture.
    rt::KillTimer(record.window, id);
    StartTimer(element.ui(), record.window, id);
  } else {
    BlendElementFrame(record, area, 255);
  }
}

void PresentElementArea(UiLibraryInstance& ui, std::int32_t window_index, const rt::RectF& area,
                        std::int32_t present, bool restore_background) {
  PresentElementArea(PlaceOfWindow(ui, window_index), area, present, restore_background);
}

void BeginElementPaint(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index,
                       const rt::RectF& area, std::int32_t fade_level, std::int32_t present) {
  BeginElementPaint(PlaceOfElement(ui, window_index, element_index), area, fade_level, present);
}

void FinishElementPaint(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index,
                        const rt::RectF& area, std::int32_t fade_level, std::int32_t present,
                        std::int32_t no_fade, bool no_present) {
  FinishElementPaint(PlaceOfElement(ui, window_index, element_index), area, fade_level, present, no_fade,
                     no_present);
}

// With `full` false the margin is cleared but neither border nor shadow is drawn. Background mode
// 1 has no overlay at all; a window without a host counts as mode 0.
void RedrawFrameOverlay(UiWindowRecord& window, const rt::RectF& area, bool full) {
  const std::int32_t mode = window.host ? window.host->background_mode : 0;
  if (mode == 1) return;
  const int b = BorderInset(window.window);
  const int w = window.Width();
  const int h = window.Height();
  const float band = static_cast<float>(b + 3);
  // In a 531 x 367 window that is not maximised the band is 8, so an area within 8, 8 to 523, 359
  // leaves early. The tolerance lets an area that just touches those limits count as inside.
  if (area.x - band > -kTolerance && area.y - band > -kTolerance &&
      (w - 3 - b) - (area.x + area.width) > -kTolerance &&
      (h - 3 - b) - (area.y + area.height) > -kTolerance) {
    return;
  }
  const rt::GpGraphics graphics = window.composition_graphics;
  if (full) {
    // The border lines are translucent; drawn outside the restored area, they would darken with
    // every call.
    SetClipRectF(graphics, area, rt::CombineModeReplace);
    DrawWindowBorder(window, w, h, b, mode);
    ResetClip(graphics);
  }
  // An inset of 5 also tells that the window is not maximised; a maximised one has no margin.
  if (window.Layered() && b == 5) {
    const rt::RectF inner{static_cast<float>(b), static_cast<float>(b), static_cast<float>(w - 2 * b),
                          static_cast<float>(h - 2 * b)};
    // Shuts out the inside, so the clear reaches only the margin. The margin is emptied before
    // each glow because its translucent rings would otherwise build up.
    SetClipRectF(graphics, inner, rt::CombineModeExclude);
    rt::GdipGraphicsClear(graphics, ColorToArgb(0xFFFFFF, 0));
    ResetClip(graphics);
    if (full) DrawSoftGlow(graphics, inner, mode != 0, 0x000000);
  }
}

void RedrawFrameOverlay(UiLibraryInstance& ui, std::int32_t window_index, const rt::RectF& area, bool full) {
  if (UiWindowRecord* window = WindowRecord(ui, window_index)) RedrawFrameOverlay(*window, area, full);
}

// A dark line with a light one a pixel further in, both translucent so the skin shows through.
void DrawWindowBorder(const UiWindowRecord& window, int width, int height, int inset, std::int32_t rounded) {
  const rt::GpGraphics graphics = window.composition_graphics;
  rt::RectF r{static_cast<float>(inset), static_cast<float>(inset), static_cast<float>(width - 2 * inset),
              static_cast<float>(height - 2 * inset)};
  if (rounded != 0) {
    DrawRoundedShape(graphics, r, 6, std::nullopt, ColorToArgb(0x000000, 120), 1.0f);
    AdjustRectF(1, 1, -2, -2, r);
    DrawRoundedShape(graphics, r, 4, std::nullopt, ColorToArgb(0xFFFFFF, 70), 1.0f);
  } else {
    // The colour is passed as the style; DrawElementFrame takes a value that is none of its style
    // codes as an ARGB colour.
    DrawElementFrame(graphics, r, ColorToArgb(0x000000, 110), std::nullopt, 1.0f);
    AdjustRectF(1, 1, -2, -2, r);
    DrawElementFrame(graphics, r, ColorToArgb(0xFFFFFF, 70), std::nullopt, 1.0f);
  }
}

// Each blend works on the result of the one before. With 153, 204 and 255, the old picture's share
// falls to 40%, then 8%, then 0, so a fade has to end at 255. Alpha must lie in 0 to 255, as the
// cast would wrap it.
void BlendElementFrame(const UiWindowRecord& window, const rt::RectF& area, int alpha) {
  rt::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = static_cast<std::uint8_t>(alpha);
  const IntArea a = Truncated(area);
  const rt::HDC target = window.Layered() ? window.presented_dc : window.window_dc;
  rt::AlphaBlend(target, a.x, a.y, a.width, a.height, window.composition_dc, a.x, a.y, a.width, a.height,
                 blend);
  // Changing presented_dc shows nothing until the image is handed over.
  if (window.Layered()) {
    PresentLayeredWindow(window.window, window.presented_dc, window.Width(), window.Height());
  }
}

// The null position leaves the window where it is, while the given size becomes its size. The
// constant alpha is 255, so transparency comes from the pixels alone.
void PresentLayeredWindow(rt::HWND window, rt::HDC source, int width, int height) {
  const rt::SIZE size{width, height};
  const rt::POINT origin{0, 0};
  rt::BLENDFUNCTION blend{rt::AC_SRC_OVER, 0, 255, rt::AC_SRC_ALPHA};
  rt::UpdateLayeredWindow(window, 0, nullptr, &size, source, &origin, 0, &blend, rt::ULW_ALPHA);
}

std::uint32_t StartTimer(const UiLibraryInstance& ui, rt::HWND window, std::uint32_t id,
                         std::optional<std::uint32_t> interval) {
  // An identifier already running on the window is replaced, not doubled.
  return rt::SetTimer(window, id, interval.value_or(ui.timer_interval), 0);
}

// The handles must be 0 or valid on entry. The graphics goes first and the old bitmap is selected
// back, because a bitmap still selected into a DC cannot be deleted.
void CreateBackBuffer(int width, int height, rt::HDC dc, rt::HBITMAP& bitmap, rt::HBITMAP& previous,
                      rt::GpGraphics& graphics) {
  if (graphics) rt::GdipDeleteGraphics(graphics);
  if (previous) rt::SelectObject(dc, previous);
  if (bitmap) rt::DeleteObject(bitmap);
  rt::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 4;
  bitmap = rt::CreateDIBSection(dc, &info, rt::DIB_RGB_COLORS, nullptr, 0, 0);
  // Kept so that the DC's own bitmap can be put back before this one is deleted.
  previous = rt::SelectObject(dc, bitmap);
  // If the next call fails, the place holds 0 and not the deleted graphics.
  graphics = 0;
  rt::GdipCreateFromHDC(dc, &graphics);
  rt::GdipSetSmoothingMode(graphics, rt::SmoothingModeAntiAlias);
  rt::GdipSetTextRenderingHint(graphics, rt::TextRenderingHintAntiAliasGridFit);
}

void ReleaseBackBuffer(rt::HDC& dc, rt::HBITMAP& bitmap, rt::HBITMAP& previous, rt::GpGraphics& graphics) {
  if (graphics) rt::GdipDeleteGraphics(graphics);
  if (previous) rt::SelectObject(dc, previous);
  if (bitmap) rt::DeleteObject(bitmap);
  if (dc) rt::DeleteDC(dc);
  // Zeroed places make a second release do nothing.
  dc = 0;
  bitmap = 0;
  previous = 0;
  graphics = 0;
}

}  // namespace tarvin::ui
