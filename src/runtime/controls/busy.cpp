// Busy windows (input dropped while their work runs, closing held back) and the busy cursor.
#include "runtime/controls/busy.h"

#include <QApplication>
#include <QCursor>
#include <map>

#include "runtime/app/app.h"
#include "runtime/controls/control_core.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace {

using controls::ControlCore;
using controls::CoreOf;

// The nearest form at or above a window, 0 when none.
HWND NearestForm(HWND hwnd) {
  for (HWND h = hwnd; h != 0 && IsWindow(h);) {
    if (ControlCore* core = CoreOf(h); core && core->form_state) return h;
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) return 0;
    h = GetParent(h);
  }
  return 0;
}

// The busy state of a top-level window that is no form (forms keep theirs in their state).
struct PlainBusy {
  int busy = 0;
  bool close_waiting = false;
};

std::map<HWND, PlainBusy>& PlainBusyWindows() {
  static std::map<HWND, PlainBusy> windows;
  return windows;
}

// The window at the top of `hwnd`'s parent chain.
HWND TopLevelOf(HWND hwnd) {
  HWND h = hwnd;
  while (h != 0 && IsWindow(h) && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && GetParent(h) != 0)
    h = GetParent(h);
  return IsWindow(h) ? h : 0;
}

// Input to a busy window is dropped, never kept; a close request is held for the work's end.
bool Refuse(bool& close_waiting, UINT message) {
  if (message == WM_CLOSE) close_waiting = true;
  return false;
}

// Input goes through unless a busy form, or a busy top-level window, lies above the target; a
// control that works while busy (and whatever lies inside it) lets it through.
bool InputAllowed(HWND hwnd, UINT message) {
  for (HWND h = hwnd; h != 0;) {
    if (ControlCore* core = CoreOf(h)) {
      if (core->works_while_busy) return true;
      if (core->form_state && core->form_state->busy > 0)
        return Refuse(core->form_state->close_waiting, message);
    }
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) {
      const auto plain = PlainBusyWindows().find(h);
      return plain == PlainBusyWindows().end() || Refuse(plain->second.close_waiting, message);
    }
    h = GetParent(h);
  }
  return true;
}

int busy_cursor_depth = 0;

}  // namespace

namespace controls {
void InstallInputGate() { win::SetInputGate(&InputAllowed); }
}  // namespace controls

BusyGuard::BusyGuard(HWND window) : form_(NearestForm(window)) {
  if (ControlCore* core = CoreOf(form_)) {
    ++core->form_state->busy;
    return;
  }
  form_ = 0;
  plain_ = TopLevelOf(window);
  if (plain_ != 0) ++PlainBusyWindows()[plain_].busy;
}

BusyGuard::~BusyGuard() {
  if (plain_ != 0) {
    auto& windows = PlainBusyWindows();
    const auto found = windows.find(plain_);
    if (found == windows.end() || --found->second.busy > 0) return;
    const bool close_waiting = found->second.close_waiting;
    windows.erase(found);
    // The close asked for during the work comes now.
    if (close_waiting && IsWindow(plain_)) PostMessageA(plain_, WM_CLOSE, 0, 0);
    return;
  }
  ControlCore* core = CoreOf(form_);
  if (!core) return;
  controls::FormState& state = *core->form_state;
  if (--state.busy > 0 || !state.close_waiting) return;
  // The close asked for during the work comes now.
  state.close_waiting = false;
  PostMessageA(form_, WM_CLOSE, 0, 0);
}

BusyWindows::BusyWindows() {
  for (const HWND window : TopLevelWindows()) guards_.push_back(std::make_unique<BusyGuard>(window));
}

BusyWindows::~BusyWindows() = default;

bool IsFormBusy(HWND form) {
  for (HWND h = NearestForm(form); h != 0;) {
    ControlCore* core = CoreOf(h);
    if (core && core->form_state->busy > 0) return true;
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) return false;
    h = NearestForm(GetParent(h));
  }
  return false;
}

void ShowBusyCursor() {
  EnsureApplication();
  if (busy_cursor_depth++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void HideBusyCursor() {
  if (busy_cursor_depth == 0) return;
  if (--busy_cursor_depth == 0) QApplication::restoreOverrideCursor();
}

int BusyCursorDepth() { return busy_cursor_depth; }

BusyCursorPause::BusyCursorPause() : held_(busy_cursor_depth) {
  if (held_ == 0) return;
  busy_cursor_depth = 0;
  QApplication::restoreOverrideCursor();
}

BusyCursorPause::~BusyCursorPause() {
  if (held_ == 0) return;
  // What the modal window asked for itself has ended with it.
  while (busy_cursor_depth > 0) HideBusyCursor();
  busy_cursor_depth = held_;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

}  // namespace rt
