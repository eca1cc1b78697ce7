// Window timers with the identifiers the callers choose, delivered as WM_TIMER.
#include <QTimer>
#include <map>
#include <utility>

#include "runtime/app/app.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

// Keyed by window and identifier, so two windows can use the same identifier. The map holds the
// only reference to each QTimer; erasing an entry must go with deleting its timer.
std::map<std::pair<HWND, std::uint32_t>, QTimer*>& Timers() {
  static std::map<std::pair<HWND, std::uint32_t>, QTimer*> timers;
  return timers;
}

}  // namespace

void KillWindowTimers(HWND hwnd) {
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.first == hwnd) {
      it->second->stop();
      // Deleted later, not at once, because a timer can be killed from inside its own timeout.
      it->second->deleteLater();
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace win

std::uint32_t SetTimer(HWND hwnd, std::uint32_t id, UINT elapse_ms, std::uint32_t timer_proc) {
  if (!IsWindow(hwnd) || timer_proc != 0) return 0;
  EnsureApplication();
  // A new key starts as null. Setting an existing pair again restarts its timer, with no second
  // connection.
  QTimer*& timer = win::Timers()[{hwnd, id}];
  if (!timer) {
    timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [hwnd, id] {
      // The shared pointer keeps the window object alive during delivery.
      std::shared_ptr<win::WindowObject> window = win::Find(hwnd);
      if (window) win::Deliver(window, WM_TIMER, id, 0, false);
    });
  }
  // Intervals under 10 ms are raised to 10, and TimerInterval reports the raised value.
  timer->start(static_cast<int>(std::max<UINT>(elapse_ms, 10)));
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, std::uint32_t id) {
  auto& timers = win::Timers();
  auto it = timers.find({hwnd, id});
  if (it == timers.end()) return FALSE;
  it->second->stop();
  it->second->deleteLater();
  timers.erase(it);
  return TRUE;
}

UINT TimerInterval(HWND hwnd, std::uint32_t id) {
  const auto& timers = win::Timers();
  const auto it = timers.find({hwnd, id});
  return it == timers.end() ? 0 : static_cast<UINT>(it->second->interval());
}

}  // namespace rt
