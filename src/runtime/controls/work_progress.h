#pragma once
// Long work on the window thread that can tell how far it is: a PDF's or a printout's pages.
//
// While a WorkProgress lives the busy cursor shows and every window that existed when it began is
// busy (BusyWindows, the policy of busy.h): Step lets pending events run every tenth of a second,
// so the program's windows repaint and their timers tick, and the clicks and keys they get
// meanwhile are dropped, never replayed afterwards; a close request waits for the end, so nothing
// closes the window the work draws from. Once the work has lasted half a second a small window
// owned by the form that was active when it began shows the work's title and the latest step's
// text. Everything goes with the WorkProgress.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/controls/busy.h"

namespace rt {

class WorkProgress {
 public:
  explicit WorkProgress(std::string_view title);
  ~WorkProgress();
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  // `text` is asked for only when it will be shown, so a step costs next to nothing.
  void Step(const std::function<std::string()>& text);

  // The open progress window's text (GBK), empty while none shows; for tests.
  static std::string ShownText();
  // How often pending events run (a tenth of a second) and how long work runs before its window
  // shows (half a second), for tests.
  static void SetTimesForTest(std::chrono::milliseconds look, std::chrono::milliseconds show);

 private:
  class Face;
  std::string title_;
  HWND owner_;
  BusyCursor cursor_;
  BusyWindows busy_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point next_look_;
  std::unique_ptr<Face> face_;
};

}  // namespace rt
