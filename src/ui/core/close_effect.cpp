// The window host's close effects: the frames are blended from the window's presented image into a
// work buffer and handed to the layered window one after another, inside WM_CLOSE.
#include "ui/core/close_effect.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "runtime/gdi/gdi.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_model.h"
#include "ui/core/window_host.h"

namespace tarvin::ui {

namespace {

// Blocks the calling thread, so the window handles no messages between two frames.
void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Source and target sizes may differ; the image is then stretched, which the zoom effect uses. The
// clamp keeps the cast to a byte from wrapping, as 256 would become 0.
void Blend(rt::HDC target, int x, int y, int w, int h, rt::HDC source, int sx, int sy, int sw, int sh,
           int alpha) {
  rt::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  rt::AlphaBlend(target, x, y, w, h, source, sx, sy, sw, sh, blend);
}

// A temporary full-window buffer for the frames.
struct WorkBuffer {
  rt::HDC dc = 0;
  rt::HBITMAP bitmap = 0, previous = 0;
  rt::GpGraphics graphics = 0;
  // The other handles are already 0 here, as CreateBackBuffer needs: it releases any that are not.
  WorkBuffer(int w, int h) : dc(rt::CreateCompatibleDC(0)) {
    CreateBackBuffer(w, h, dc, bitmap, previous, graphics);
  }
  ~WorkBuffer() { ReleaseBackBuffer(dc, bitmap, previous, graphics); }
  // Blending adds to what the buffer holds, so without a clear to full transparency the earlier
  // frames would show through.
  void Clear() const { rt::GdipGraphicsClear(graphics, ColorToArgb(0xFFFFFF, 0)); }
};

}  // namespace

// The step is truncated, so the last frame is not 0: from 255 the step is 10 and frame 25 still
// has 15. RunCloseEffect therefore ends with an empty frame. Below alpha 25 the step is 0 and
// nothing fades.
int FadeFrameAlpha(int alpha, int frame) { return alpha - alpha / kFadeFrames * (frame - 1); }

int ZoomFrameAlpha(int alpha, int frame) { return alpha - alpha / kZoomFrames * (frame - 1); }

// The right and bottom of the result hold a width and a height, not edges. Frame 3 gives x = -2
// and width + 4; frame 4 jumps to x = -4 and width + 8; frame 8 is back at the original size, and
// frame 20 ends at x = 12 and width - 24.
rt::RECT ZoomFrameRect(int width, int height, int frame) {
  const double grow = frame * 1.5;
  if (grow - 5 <= 0.0000001) {
    const int x = static_cast<int>(-grow / 2);
    return {x, x, static_cast<int>(width + grow), static_cast<int>(height + grow)};
  }
  // Two pixels less for every frame after the growing ones.
  const int k = 2 * (frame - 3);
  // Width and height lose the same number of pixels, so the proportions change slightly.
  const int shrunk_width = width + 10 - k;
  return {k / 2 - 5, k / 2 - 5, shrunk_width, shrunk_width - width + height};
}

// A span of 531 moves 21 lines a frame and has lost 504 at frame 25, leaving 27. A span below 25
// never moves.
int WipeFrameOffset(int span, int frame) { return span / kWipeFrames * (frame - 1); }

int WipeLineAlpha(int alpha, int span, int line) {
  return line < span - 100 ? alpha : alpha * (span - line) / 100;
}

// Plays the whole effect before returning. The frames read presented_dc, so a window that is not
// layered first gets such an image and the layered style.
void WindowHost::RunCloseEffect(std::int32_t effect) {
  UiWindowRecord* record = Record();
  if (record == nullptr || effect == 0) return;
  // While this is set, PresentElementArea and BeginElementPaint return without touching the
  // buffers.
  if (variant_.close_effect_marks_rebuilding) rebuilding = true;
  const int w = record->Width();
  const int h = record->Height();
  if (!record->Layered()) {
    record->presented_dc = rt::CreateCompatibleDC(0);
    CreateBackBuffer(w, h, record->presented_dc, layered_bitmap, layered_old_bitmap,
                     record->presented_graphics);
    const auto ex_style = static_cast<std::uint32_t>(rt::GetWindowLongA(record->window, rt::GWL_EXSTYLE));
    // UpdateLayeredWindow works only on a window with this style; the other style bits are kept.
    rt::SetWindowLongA(record->window, rt::GWL_EXSTYLE, static_cast<rt::LONG>(ex_style | rt::WS_EX_LAYERED));
    // The outer margin stays transparent.
    Blend(record->presented_dc, 5, 5, w - 10, h - 10, record->composition_dc, 5, 5, w - 10, h - 10, 255);
    record->alpha = 255;
  }
  const int a = record->alpha;
  WorkBuffer work(w, h);
  if (effect == 1) {
    for (int i = 1; i <= kFadeFrames; ++i) {
      work.Clear();
      Blend(work.dc, 0, 0, w, h, record->presented_dc, 0, 0, w, h, FadeFrameAlpha(a, i));
      PresentLayeredWindow(record->window, work.dc, w, h);
      Sleep(8);
    }
  } else if (effect == 2) {
    for (int i = 1; i <= kZoomFrames; ++i) {
      work.Clear();
      const rt::RECT r = ZoomFrameRect(w, h, i);
      // The whole image is stretched into the frame's rectangle, with right and bottom passed as
      // width and height.
      Blend(work.dc, r.left, r.top, r.right, r.bottom, record->presented_dc, 0, 0, w, h,
            ZoomFrameAlpha(a, i));
      PresentLayeredWindow(record->window, work.dc, w, h);
      // The pauses shrink from 14 ms to 1 ms, about 111 ms in all, so the zoom speeds up.
      Sleep(std::max(15 - i, 1));
    }
  } else {
    const int d = (effect == 3 || effect == 4) ? w : h;
    for (int i = 1; i <= kWipeFrames; ++i) {
      // A wipe also fades as a whole, with the fade effect's alphas.
      DrawWipeFrame(work.dc, w, h, FadeFrameAlpha(a, i), WipeFrameOffset(d, i), effect);
      Sleep(8);
    }
  }
  // Removes what the last frame left visible.
  work.Clear();
  PresentLayeredWindow(record->window, work.dc, w, effect >= 3 ? record->Height() : h);
  if (variant_.close_effect_marks_rebuilding) rebuilding = false;
}

void WindowHost::DrawWipeFrame(rt::HDC work_dc, int w, int h, int alpha, int offset, std::int32_t effect) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return;
  // Each frame starts from a cleared work buffer.
  rt::GpGraphics graphics = 0;
  rt::GdipCreateFromHDC(work_dc, &graphics);
  rt::GdipGraphicsClear(graphics, ColorToArgb(0xFFFFFF, 0));
  rt::GdipDeleteGraphics(graphics);
  const int d = (effect == 3 || effect == 4) ? w : h;
  const int span = d - offset;
  const rt::HDC src = record->presented_dc;
  for (int j = 1; j <= span; ++j) {
    const int line_alpha = WipeLineAlpha(alpha, span, j);
    switch (effect) {
      case 3:
        Blend(work_dc, w - j, 0, 1, h, src, w - j, 0, 1, h, line_alpha);
        break;
      case 4:
        Blend(work_dc, j - 1, 0, 1, h, src, j - 1, 0, 1, h, line_alpha);
        break;
      case 5:
        Blend(work_dc, 0, h - j, w, 1, src, 0, h - j, w, 1, line_alpha);
        break;
      default:
        Blend(work_dc, 0, j - 1, w, 1, src, 0, j - 1, w, 1, line_alpha);
        break;
    }
  }
  PresentLayeredWindow(record->window, work_dc, w, h);
}

}  // namespace tarvin::ui
