#pragma once
// Long walks over records let pending events run so the window stays responsive, but at most every
// 50 ms: an event loop per record would cost more than the walk. Used under the form's busy guard.
#include <chrono>

#include "runtime/files/files.h"

namespace tarvin {

class EventPacer {
 public:
  void Step() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50)) return;
    rt::ProcessPendingEvents();
    last_ = std::chrono::steady_clock::now();
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace tarvin
