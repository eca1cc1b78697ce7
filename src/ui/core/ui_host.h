#pragma once
// The part of a window host that the object model, the composition helpers and the elements read
// and write (typed fields; HostValue reads one of a window's host). A window host derives from it.
#include <cstdint>

#include "runtime/gdi/types.h"

namespace tarvin::ui {

class UiHost {
 public:
  virtual ~UiHost() = default;

  std::int32_t window_index = 0;     // 1-based index of the window's record
  std::int32_t focus_index = 0;      // element with the keyboard focus; 0 = none
  std::int32_t hover_index = 0;      // element under the mouse
  std::int32_t pressed_index = 0;    // element that took the left button and holds the capture
  bool rebuilding = false;           // while the whole window is rebuilt, faded in or closing
  rt::COLORREF theme_colour = 0;     // 0x00BBGGRR
  bool captured = false;             // while the mouse is captured for pressed_index
  std::int32_t background_mode = 0;  // 1 skin window, 0 square frame, else rounded frame
  bool keyboard_focus = false;       // the focus last moved by Tab
  rt::HWND tooltip_window = 0;       // the window's tooltip control
};

}  // namespace tarvin::ui
