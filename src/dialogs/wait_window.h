#pragma once
// The wait window: keeps the program's busy cursor up while a long operation of a calling window
// runs, and until shortly after. The operation marks itself busy through a timer of its own window
// with no tick handler (时钟1), used as a flag: interval 500 while it runs, 0 when it is done.
//
//   if (时钟1.Interval() != 0) return;  // optional guard: already running
//   时钟1.SetInterval(500);
//   module.Wait().WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
//   … the operation …
//   时钟1.SetInterval(0);
//
// The wait window is a hidden form owned by the owner window; it is never shown. It turns the busy
// cursor on when made, looks at the watched timer every 500 ms (本地时钟) and closes itself at the
// first look that finds the interval 0 (ticks come only while messages are handled, so at most
// 500 ms after the operation returned to the message loop); closing turns the cursor off. It also
// goes with its owner, and with its instance. A second opening while one is open replaces the
// watched timer and owner and keeps the one window (and one busy cursor). Nothing is reported.
//
// One instance per sub-application that carries it (documents, goods and stock, accounting,
// statistics and commission, customers), held by its module object.
#include <memory>

#include "runtime/win/win_types.h"

namespace tarvin::dialogs {

struct WaitWindowState {
  rt::HWND watched_window = 0;
  rt::HWND watched_timer = 0;
  rt::HWND owner_window = 0;
};

class WaitWindow {
 public:
  WaitWindow();
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;

  // Returns at once; the caller goes on with its operation.
  void WaitWindowOpen(rt::HWND watched_window, rt::HWND watched_timer, rt::HWND owner_window);

  const WaitWindowState& State() const { return state_; }
  // The open wait window (hidden), 0 when none is open.
  rt::HWND Window() const;

 private:
  class Face;
  WaitWindowState state_;
  std::unique_ptr<Face> face_;
};

}  // namespace tarvin::dialogs
