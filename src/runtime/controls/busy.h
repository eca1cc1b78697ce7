#pragma once
// Busy windows and the busy cursor.
//
// Long work that lets pending events run (rt::ProcessPendingEvents, a WorkProgress step) keeps the
// program's windows painting and their timers ticking. A BusyGuard marks a window busy for the
// work's duration: clicks, wheel turns, key presses and characters to it and its controls are
// dropped before any handler sees them (controls made with SetWorksWhileBusy excepted), never kept
// for later, so the same work never starts twice and nothing the user did meanwhile runs after it;
// a close request is held back and repeated when the last guard ends. Forms and plain top-level
// windows of the window layer (the print preview) alike. Handlers may also ask Form::IsBusy and
// return at once.
//
// The busy cursor is program-wide and nested: shown while at least one request holds it.
#include <memory>
#include <vector>

#include "runtime/win/win_types.h"

namespace rt {

class BusyGuard {
 public:
  // Marks the form `window` is or lies in busy; a window in no form marks its top-level window.
  explicit BusyGuard(HWND window);
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  HWND form_ = 0;   // a form's guard
  HWND plain_ = 0;  // a top-level window's that is no form
};

// Every top-level window of the program that exists when it begins is busy while it lives: the
// one policy for input during long work (printing, exporting, the whole-data tools). Windows made
// during it (the work's progress window, its boxes) work as usual. Handles are never reused, so a
// window closed meanwhile is let go harmlessly.
class BusyWindows {
 public:
  BusyWindows();
  ~BusyWindows();
  BusyWindows(const BusyWindows&) = delete;
  BusyWindows& operator=(const BusyWindows&) = delete;

 private:
  std::vector<std::unique_ptr<BusyGuard>> guards_;
};

// True while a guard holds the form (or a form it sits in).
bool IsFormBusy(HWND form);

// Shows the busy cursor over the whole program; HideBusyCursor undoes one ShowBusyCursor.
void ShowBusyCursor();
void HideBusyCursor();
// How many requests hold the busy cursor (0: the normal cursor shows).
int BusyCursorDepth();

class BusyCursor {
 public:
  BusyCursor() { ShowBusyCursor(); }
  ~BusyCursor() { HideBusyCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// While a modal window or box runs, the busy cursor of the work that opened it gives way to the
// normal cursor (the person is asked something; nothing is being waited for) and comes back when
// it ends. Requests made inside are the modal window's own.
class BusyCursorPause {
 public:
  BusyCursorPause();
  ~BusyCursorPause();
  BusyCursorPause(const BusyCursorPause&) = delete;
  BusyCursorPause& operator=(const BusyCursorPause&) = delete;

 private:
  int held_ = 0;
};

}  // namespace rt
