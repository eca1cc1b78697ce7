#pragma once
// Date boxes, colour pickers and timers.
#include <string_view>

#include "runtime/controls/control.h"
#include "runtime/text/date_time.h"

namespace rt {

// A date with a drop-down calendar. kChanged when the date changes.
class DateBox : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);
  // The date part only.
  DateTime Value() const;
  void SetValue(const DateTime& date);
};

// A swatch of a colour; clicking it opens the colour dialog. kChanged when the colour changes.
class ColourPicker : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height, Colour colour = 0);
  Colour Value() const;
  void SetValue(Colour colour);
};

// A timer of a form: kTick every Interval milliseconds while the interval is not 0 and the timer
// is enabled. A timer without a tick handler is a flag other code reads and sets.
class Timer : public Control {
 public:
  bool Create(HWND parent, std::string_view name, int interval_ms = 0);
  int Interval() const;
  void SetInterval(int interval_ms);
  bool TimerEnabled() const;
  void SetTimerEnabled(bool enabled);
};

// A timer's interval read and set through its handle, from any module (0 for a stale handle).
int TimerInterval(HWND timer);
void SetTimerInterval(HWND timer, int interval_ms);

}  // namespace rt
