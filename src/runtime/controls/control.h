#pragma once
// The run time's controls: every form and control is a window of the window layer with a 32-bit
// handle, its system name (for example 物流高级表) as object name, GBK texts, 0xBBGGRR colours and
// item indexes from 0 (-1 for none). Input passes the control's window procedure first, so a
// subclass sees every key, and the form's key preview sees what its controls get.
//
// A Control object owns its window: destroying the object destroys the window. The window may go
// first (its form was closed); every call on a control whose window is gone is refused harmlessly
// (false, 0, -1 or an empty text).
//
// Events are bound per control with On(event, handler). A handler gets a ControlEvent that says
// which control raised it and carries the event's values; key and character handlers set `key`
// to 0 to keep the key from the control, may-close and label-edit handlers set `cancel` to refuse.
// Handlers bound before Create take effect when the window is made.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/win/win_types.h"

namespace rt {

// A colour as the system stores it: 0xBBGGRR.
using Colour = std::uint32_t;
// No colour chosen: the control keeps its own.
inline constexpr Colour kNoColour = 0xFFFFFFFF;

// Shift state in key and mouse events.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

enum class TextAlign { kLeft, kCentre, kRight };

// Mouse buttons in mouse events.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Selection causes of a tree box's selection change.
inline constexpr int kCauseProgram = 0;
inline constexpr int kCauseMouse = 1;
inline constexpr int kCauseKeyboard = 2;

enum class Event : int {
  kClick = 1,    // buttons, labels, pictures, check boxes; toolbar buttons (item)
  kDoubleClick,  // item: the current item of a list or tree
  kMouseDown,    // key: button, shift, x, y (client coordinates)
  kMouseUp,
  kRightClick,  // x, y; item: the tree item under the pointer
  kWheel,       // value: wheel steps, positive away from the user
  kKeyDown,     // key: virtual-key code, shift; key = 0 keeps the key from the control
  kKeyUp,
  kChar,   // key: the character (one GBK byte); key = 0 keeps it from the control
  kEnter,  // Enter pressed in an edit box, list or combo box
  kGotFocus,
  kLostFocus,
  kChanged,           // the text or value changed (typed, arrow click or set by the program)
  kChosen,            // item: the current item of a list, combo box or tab control changed
  kTicked,            // item: a tick-list item was ticked or unticked (value 1 or 0)
  kDropDown,          // a combo box's list is about to drop down (its items may be refilled)
  kSelectionChanged,  // item, cause (kCause*): a tree box's selection changed
  kLabelEdited,       // item, text: a tree item's title was edited in place (cancel refuses it)
  kMoved,             // value: a splitter's new top (or left)
  kTick,              // a timer's tick
  // Forms.
  kCreated,   // the form's window exists (controls may be made now); closing it here is allowed
  kMayClose,  // cancel refuses the close
  kResized,   // x, y: client width and height
  kDestroyed,
  // A hot key held for the control's form was pressed (runtime/win/hot_keys.h; the control is the
  // registration's target, normally a hidden label): value the id, key the virtual key, shift.
  kHotKey,
  // Components beside the standard controls (the grid) number their own events from here.
  kFirstComponentEvent = 100,
};

struct ControlEvent {
  HWND source = 0;  // the control (or form) that raised the event
  int item = -1;    // the grid: the row
  int key = 0;
  int shift = 0;
  int x = 0;
  int y = 0;
  int value = 0;
  int cause = 0;
  std::string text;
  bool cancel = false;
  // Components with cells (the grid): the column, and a size or a rectangle's size.
  int column = -1;
  int width = 0;
  int height = 0;
};

using EventHandler = std::function<void(ControlEvent&)>;

// A font as the system names it: "宋体" 9 points and its styles. Names go through the run time's
// font alias table, so a Windows name shows in its installed stand-in.
struct FontSpec {
  std::string name = "宋体";
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

class Control {
 public:
  Control() = default;
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  HWND Handle() const { return hwnd_; }
  bool Exists() const;
  // The system name the control was made with (GBK).
  std::string Name() const;
  // Destroys the window now (its children too).
  void Destroy();

  // Position and size in the parent's client area.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int x, int y, int width, int height);
  void Move(int x, int y);

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetFocus();
  bool HasFocus() const;

  void SetBackColour(Colour colour);
  void SetForeColour(Colour colour);
  void SetFont(const FontSpec& font);
  FontSpec Font() const;
  // The balloon tip shown over the control; empty removes it.
  void SetToolTip(std::string_view text);

  // Z-order among the parent's children.
  void BringToFront();
  void SendToBack();

  // Input reaches this control even while its form is busy (a stop button).
  void SetWorksWhileBusy(bool works);

  void On(Event event, EventHandler handler);
  template <typename F>
  requires std::is_invocable_v<F>
  void On(Event event, F handler) {
    On(event, EventHandler([handler = std::move(handler)](ControlEvent&) { handler(); }));
  }

  // Makes this control a copy of `original` on the same parent: same kind, place, texts, look,
  // items and handlers (copies share the original's handlers). Hidden copies serve as invisible
  // twins. False when the original is gone or its kind has no copies.
  bool CreateCopyOf(const Control& original);

 protected:
  // Takes over a freshly made window: binds the handlers given before Create.
  bool TakeWindow(HWND hwnd);

  HWND hwnd_ = 0;

 private:
  std::vector<std::pair<Event, EventHandler>> pending_;
};

// The handle of the control named `name` on a form (or inside a container), 0 when none.
HWND FindControl(HWND form, std::string_view name);
// The form (top-level window of the run time's forms) a control sits on; the form itself.
HWND FormOf(HWND control);
// Before a command the window draws itself (a custom-drawn tile or button): the grid cells being
// typed into in the window `source` lies in are taken as Enter takes them, as a tool button's click
// does. False when a cell refused its text (it said why): the command must not run.
bool EndOpenEdits(HWND source);

}  // namespace rt
