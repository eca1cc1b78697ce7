#pragma once
// Long work on the window thread that can tell how far it is: a PDF's or a printout's pages.
//
// While a WorkProgress lives the busy cursor shows. Step lets pending events other than the user's
// input run every tenth of a second, so the program's windows repaint and their timers tick, while
// clicks, keys and close requests wait until the work is done; once the work has lasted half a
// second a small window owned by the form that was active when it began shows the work's title and
// the latest step's text. Everything goes with the WorkProgress.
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
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point next_look_;
  std::unique_ptr<Face> face_;
};

}  // namespace rt
