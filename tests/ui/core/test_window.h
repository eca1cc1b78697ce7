#pragma once
// A real window attached to a library instance the way a window host attaches one, reduced to
// what the element tests need: the window record with its background, composition and (when
// layered) presented buffers, a background of one colour, and every element timer handed to its
// element.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace ui_test {

// The identifier of the timer that wakes a test's message loop; windows ignore it.
inline constexpr rt::WPARAM kWakeTimer = 0x7FFF7FFF;

// Runs the message loop until `done` holds or the deadline passes; false on the deadline. Waits
// for a condition take a deadline a loaded machine cannot reach (the default).
// A timer on `hwnd` wakes the loop so that the deadline is seen.
inline bool PumpMessagesUntil(rt::HWND hwnd, const std::function<bool()>& done, int deadline_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
  rt::SetTimer(hwnd, kWakeTimer, 20, 0);
  bool met = done();
  while (!met && std::chrono::steady_clock::now() < end) {
    rt::MSG msg;
    if (!rt::GetMessageA(&msg, 0, 0, 0)) break;
    rt::DispatchMessageA(&msg);
    met = done();
  }
  rt::KillTimer(hwnd, kWakeTimer);
  return met;
}

struct TestWindowOptions {
  int alpha = -1;                    // -1: an ordinary window; 0..255: a layered one
  std::int32_t background_mode = 1;  // 1 keeps border and shadow out of the picture
  bool element_fades = true;
};

class TestWindow {
 public:
  TestWindow(tarvin::ui::UiLibraryInstance& ui, int width, int height, rt::COLORREF background,
             const TestWindowOptions& options = {})
      : ui_(ui) {
    const int alpha = options.alpha;
    hwnd_ =
        rt::CreateWindowExA(0, "Zu_ZiraviDI", "test", rt::WS_POPUP, 0, 0, width, height, 0, 0, 0, nullptr);
    auto record = std::make_unique<tarvin::ui::UiWindowRecord>();
    record->window = hwnd_;
    record->host = &host;
    record->alpha = alpha;
    record->element_fades = options.element_fades ? 1 : 0;
    rt::GetWindowRect(hwnd_, &record->window_rect);
    record->window_dc = rt::GetDC(hwnd_);
    MakeBuffer(record->composition_dc, composition_bitmap_, composition_previous_,
               record->composition_graphics, width, height);
    MakeBuffer(record->background_dc, background_bitmap_, background_previous_, record->background_graphics,
               width, height);
    if (alpha != -1) {
      MakeBuffer(record->presented_dc, presented_bitmap_, presented_previous_, record->presented_graphics,
                 width, height);
      rt::SetWindowLongA(hwnd_, rt::GWL_EXSTYLE,
                         rt::GetWindowLongA(hwnd_, rt::GWL_EXSTYLE) | rt::WS_EX_LAYERED);
    }
    rt::GdipGraphicsClear(record->background_graphics, tarvin::ui::ColorToArgb(background, 255) | 0xFF000000);
    host.background_mode = options.background_mode;
    record_ = record.get();
    index_ = tarvin::ui::AddWindowRecord(ui, std::move(record));
    saved_procedure_ = static_cast<rt::WNDPROC>(rt::SetWindowLongA(
        hwnd_, rt::GWL_WNDPROC,
        static_cast<rt::LONG>(
            rt::RegisterWindowProc([this](rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) {
              return Procedure(w, m, wp, lp);
            }))));
    rt::ShowWindow(hwnd_, rt::SW_SHOWNORMAL);
    Present();
  }

  ~TestWindow() {
    rt::SetWindowLongA(hwnd_, rt::GWL_WNDPROC, static_cast<rt::LONG>(saved_procedure_));
    if (const std::int32_t index = tarvin::ui::FindWindowIndex(ui_, hwnd_)) {
      tarvin::ui::UiWindowRecord copy = std::move(*record_);
      tarvin::ui::RemoveWindowRecord(ui_, index);
      tarvin::ui::ReleaseBackBuffer(copy.presented_dc, presented_bitmap_, presented_previous_,
                                    copy.presented_graphics);
      tarvin::ui::ReleaseBackBuffer(copy.background_dc, background_bitmap_, background_previous_,
                                    copy.background_graphics);
      tarvin::ui::ReleaseBackBuffer(copy.composition_dc, composition_bitmap_, composition_previous_,
                                    copy.composition_graphics);
      rt::ReleaseDC(hwnd_, copy.window_dc);
    }
    rt::DestroyWindow(hwnd_);
  }

  rt::HWND hwnd() const { return hwnd_; }
  std::int32_t index() const { return tarvin::ui::FindWindowIndex(ui_, hwnd_); }
  tarvin::ui::UiWindowRecord& record() { return *record_; }

  // Copies the whole composition to what the window shows.
  void Present() {
    const int w = record_->Width(), h = record_->Height();
    rt::BitBlt(record_->composition_dc, 0, 0, w, h, record_->background_dc, 0, 0, rt::SRCCOPY);
    if (record_->Layered()) {
      rt::BitBlt(record_->presented_dc, 0, 0, w, h, record_->composition_dc, 0, 0, rt::SRCCOPY);
      tarvin::ui::PresentLayeredWindow(hwnd_, record_->presented_dc, w, h);
    } else {
      rt::BitBlt(record_->window_dc, 0, 0, w, h, record_->composition_dc, 0, 0, rt::SRCCOPY);
    }
  }

  // Pixels as 0xAARRGGBB (premultiplied as stored): what the window shows, the composition.
  rt::ARGB Screen(int x, int y) const {
    return rt::ReadDCPixel(record_->Layered() ? record_->presented_dc : record_->window_dc, x, y);
  }
  rt::ARGB Composition(int x, int y) const { return rt::ReadDCPixel(record_->composition_dc, x, y); }

  bool PumpUntil(const std::function<bool()>& done, int deadline_ms = 30000) {
    return PumpMessagesUntil(hwnd_, done, deadline_ms);
  }

  tarvin::ui::UiHost host;
  std::vector<rt::WPARAM> timers;  // identifiers of the WM_TIMER messages that arrived
  std::function<void()> after_timer;
  struct Command {
    rt::UINT message;
    rt::WPARAM wparam;
    friend bool operator==(const Command&, const Command&) = default;
  };
  std::vector<Command> commands;  // WM_CLOSE and WM_SYSCOMMAND that arrived

 private:
  static void MakeBuffer(rt::HDC& dc, rt::HBITMAP& bitmap, rt::HBITMAP& previous, rt::GpGraphics& graphics,
                         int width, int height) {
    dc = rt::CreateCompatibleDC(0);
    tarvin::ui::CreateBackBuffer(width, height, dc, bitmap, previous, graphics);
  }

  rt::LRESULT Procedure(rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) {
    if (m == rt::WM_PAINT) {
      // The surface already shows what the library presented through the window DC; copying the
      // composition here would overwrite a fade that is under way.
      rt::PAINTSTRUCT paint;
      rt::BeginPaint(w, &paint);
      rt::EndPaint(w, &paint);
      return 0;
    }
    if (m == rt::WM_CLOSE || m == rt::WM_SYSCOMMAND) {
      // Kept, not acted on: the test looks at what an element posted.
      commands.push_back({m, wp});
      return 0;
    }
    if (m == rt::WM_TIMER && wp == kWakeTimer) return 0;
    if (m == rt::WM_TIMER) {
      timers.push_back(wp);
      const std::int32_t window_index = static_cast<std::int32_t>(wp & 0xFFFF);
      const std::int32_t element_index = static_cast<std::int32_t>(wp >> 16);
      if (host.rebuilding == 0 && tarvin::ui::IsValidElementIndex(ui_, window_index, element_index, true)) {
        tarvin::ui::DispatchElementMessage(ui_, window_index, element_index, w, rt::WM_TIMER, wp, lp, 1);
      }
      if (after_timer) after_timer();
      return 0;
    }
    return rt::CallWindowProcA(saved_procedure_, w, m, wp, lp);
  }

  tarvin::ui::UiLibraryInstance& ui_;
  rt::HWND hwnd_ = 0;
  std::int32_t index_ = 0;
  tarvin::ui::UiWindowRecord* record_ = nullptr;
  rt::WNDPROC saved_procedure_ = 0;
  rt::HBITMAP composition_bitmap_ = 0, composition_previous_ = 0;
  rt::HBITMAP background_bitmap_ = 0, background_previous_ = 0;
  rt::HBITMAP presented_bitmap_ = 0, presented_previous_ = 0;
};

}  // namespace ui_test
