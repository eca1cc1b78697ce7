#pragma once
// Waiting in tests for what another thread, process or timer brings. The limit is what a loaded
// machine may need, never a measure of speed: a wait ends as soon as its condition holds.
#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::seconds kWaitLimit{60};

// Looks at `done` every few milliseconds, running `between` (say, pending events) after each
// pause, until it holds or kWaitLimit passes; returns whether it held.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& between = {},
                      std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  const auto end = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(pause);
    if (between) between();
  }
  return true;
}

}  // namespace testing_support
