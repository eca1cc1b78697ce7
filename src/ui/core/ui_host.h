#pragma once
// The part of a window host that the object model, the composition helpers and the elements read
// and write by field number (GetHostWord, SetHostWord). A window host derives from it and answers
// its further numbered fields by overriding Word and SetWord.
#include <cstdint>

#include "runtime/gdi/types.h"

namespace tarvin::ui {

enum HostField : int {
  kHostWindowIndex = 2,
  kHostFocusIndex = 3,
  kHostHoverIndex = 4,
  kHostPressedIndex = 5,
  kHostRebuilding = 6,
  kHostThemeColour = 7,
  kHostCaptured = 8,
  kHostBackgroundMode = 9,
  kHostKeyboardFocus = 11,
  kHostTooltipWindow = 18,
};

class UiHost {
 public:
  virtual ~UiHost() = default;

  // Field n as a 32-bit value; 0 for numbers that name no field of the host.
  virtual std::int32_t Word(int n) const;
  // Stores a field by number; false (nothing stored) for numbers that name no settable field.
  virtual bool SetWord(int n, std::int32_t value);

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

 private:
  // The one mapping from field numbers to members, for reads and writes alike.
  template <typename Self, typename Visit>
  static bool VisitWord(Self& self, int n, Visit&& visit);
};

}  // namespace tarvin::ui
