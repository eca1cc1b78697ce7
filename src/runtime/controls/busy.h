#pragma once
// Busy forms and the busy cursor.
//
// Long work that lets pending events run (rt::ProcessPendingEvents) keeps the window responsive,
// input included. A BusyGuard marks its form busy for the work's duration: clicks, wheel turns,
// key presses and characters to the form and its controls are dropped before any handler sees
// them (controls made with SetWorksWhileBusy excepted), so the same work never starts twice; a
// close request is held back and repeated when the last guard ends. Handlers may also ask
// Form::IsBusy and return at once.
//
// The busy cursor is program-wide and nested: shown while at least one request holds it.
#include "runtime/win/win_types.h"

namespace rt {

class BusyGuard {
 public:
  explicit BusyGuard(HWND form);
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  HWND form_;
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

}  // namespace rt
