// Busy forms (input kept away while their work runs, closing held back) and the busy cursor.
#include "runtime/controls/busy.h"

#include <QApplication>
#include <QCursor>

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

// Input goes through unless a busy form lies above the target; a control that works while busy
// (and whatever lies inside it) lets it through.
bool InputAllowed(HWND hwnd, UINT /*message*/) {
  for (HWND h = hwnd; h != 0;) {
    if (ControlCore* core = CoreOf(h)) {
      if (core->works_while_busy) return true;
      if (core->form_state && core->form_state->busy > 0) return false;
    }
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) return true;
    h = GetParent(h);
  }
  return true;
}

int busy_cursor_depth = 0;

}  // namespace

namespace controls {
void InstallInputGate() { win::SetInputGate(&InputAllowed); }
}  // namespace controls

BusyGuard::BusyGuard(HWND form) : form_(NearestForm(form)) {
  if (ControlCore* core = CoreOf(form_)) ++core->form_state->busy;
}

BusyGuard::~BusyGuard() {
  ControlCore* core = CoreOf(form_);
  if (!core) return;
  controls::FormState& state = *core->form_state;
  if (--state.busy > 0 || !state.close_waiting) return;
  // The close asked for during the work comes now.
  state.close_waiting = false;
  PostMessageA(form_, WM_CLOSE, 0, 0);
}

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

}  // namespace rt
