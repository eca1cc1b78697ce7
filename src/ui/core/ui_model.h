#pragma once
// The UI library's object model: per library instance, the list of attached windows, each with
// its ordered element list (the z-order, bottom first). Windows and elements are addressed by
// 1-based indexes that close up on removal; an element keeps its window index and key and finds
// its index again whenever a call reaches it. Inside the library a window and an element travel
// as places (WindowPlace, ElementPlace), resolved once. No routine here reports an error: a bad
// index yields 0, false or an empty place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/win/win_types.h"
#include "ui/core/ui_host.h"

namespace tarvin::ui {

class UiElement;
class UiLibraryInstance;

// The kind each element class registers with.
enum UiElementKind : std::int32_t {
  kKindNone = 0,
  kKindCaptionButton = 1,
  kKindButton = 2,
  kKindLabel = 3,
  kKindPicture = 4,
  kKindIconTile = 7,
  kKindItemView = 8,
  kKindEditBox = 9,
  kKindCheckBox = 10,
  kKindScrollBar = 13,
  kKindTabStrip = 14,
};

// Private messages between the library, its windows and its elements.
inline constexpr rt::UINT kMsgRegisterMnemonic = 10240;  // to the window: wParam key, lParam letter
inline constexpr rt::UINT kMsgGetSkinImage = 10241;      // to the window: GDI+ skin image handle
inline constexpr rt::UINT kMsgGetThemeColour = 10242;    // to the window: theme colour
inline constexpr rt::UINT kMsgClick = 444660;            // to an element
inline constexpr rt::UINT kMsgMadeInactive = 444662;
inline constexpr rt::UINT kMsgMadeActive = 444663;
inline constexpr rt::UINT kMsgCtrlTab = 444664;
// Marks input the library re-sends to itself (a double click, an edit-box command).
inline constexpr std::int32_t kResentInputMarker = 10086;
// Repaint reasons carried in lParam of WM_PAINT to an element.
inline constexpr rt::LPARAM kPaintNormal = -1;
inline constexpr rt::LPARAM kPaintLeftForEdge = 0;
inline constexpr rt::LPARAM kPaintMouseLeft = 1;
inline constexpr rt::LPARAM kPaintFocusLost = 2;

struct UiElementRecord {
  rt::HWND owner = 0;
  rt::RectF rect;  // the record's own copy; Move writes here first
  std::int32_t key = 0;
  std::int32_t reference = 0;  // the element's self reference, first argument of its handler
  UiElement* element = nullptr;
  std::int32_t kind = kKindNone;
  // One meaning everywhere: an inactive element gets no messages, is not hit and is not drawn.
  bool active = false;
  bool tab_stop = false;
};

struct UiWindowRecord {
  rt::RECT window_rect;  // screen coordinates
  UiHost* host = nullptr;
  std::int32_t element_fades = 1;
  std::int32_t skin_stretch = 0;
  std::int32_t alpha = -1;  // -1: not layered; 0..255: layered
  rt::HWND window = 0;
  rt::HDC window_dc = 0;
  rt::HDC presented_dc = 0;
  rt::HDC background_dc = 0;
  rt::HDC composition_dc = 0;
  rt::GpGraphics presented_graphics = 0;
  rt::GpGraphics background_graphics = 0;
  rt::GpGraphics composition_graphics = 0;
  std::vector<std::unique_ptr<UiElementRecord>> elements;

  int Width() const { return window_rect.right - window_rect.left; }
  int Height() const { return window_rect.bottom - window_rect.top; }
  bool Layered() const { return alpha != -1; }
};

using UiWindowList = std::vector<std::unique_ptr<UiWindowRecord>>;

struct ElementPlace;

// A window resolved once: where a message or a public call enters the library, the window's
// record (and the element's, below) is found once and handed down, so the steps inside take no
// indexes and look nothing up again. A place holds while the lists stay as they are: the library's
// own painting and routing never change them, but the business code's event routines may (remove
// elements, detach windows), so a step that runs one and then goes on finds its place again
// (ElementPlace::Again, WindowHost's ElementAt). Indexes remain where the event routines receive
// them: element handlers and message routines, event arguments, element timers' identifiers; the
// functions below that take indexes are for callers that hold nothing else.
struct WindowPlace {
  UiLibraryInstance* ui = nullptr;
  UiWindowRecord* record = nullptr;
  std::int32_t index = 0;  // the window's position in the list, from 1

  explicit operator bool() const { return record != nullptr; }
  UiWindowRecord* operator->() const { return record; }
  UiHost* host() const { return record->host; }
  // A field of the window's host, or the field's zero value when there is none:
  // HostField(&UiHost::theme_colour).
  template <typename T>
  T HostField(T UiHost::*field) const {
    return record != nullptr && record->host != nullptr ? record->host->*field : T{};
  }
  std::int32_t ElementCount() const { return static_cast<std::int32_t>(record->elements.size()); }
  // The element at an index, or with a key; without one the place is empty but keeps the window.
  ElementPlace Element(std::int32_t element_index) const;
  ElementPlace ElementWithKey(std::int32_t key) const;
};

// An element resolved once: its window's place and its own record and index.
struct ElementPlace {
  WindowPlace window;
  UiElementRecord* record = nullptr;
  std::int32_t index = 0;  // the element's position in the window's list (the z-order), from 1

  explicit operator bool() const { return record != nullptr; }
  UiElementRecord* operator->() const { return record; }
  UiLibraryInstance& ui() const { return *window.ui; }
  UiHost* host() const { return window.record->host; }
  // Whether the window's host has its keyboard focus, or its left-button press, on this element.
  bool HasFocus() const { return host() != nullptr && host()->focus_index == index; }
  bool IsPressed() const { return host() != nullptr && host()->pressed_index == index; }
  // The identifier of the element's own timer (ElementTimerId).
  std::uint32_t TimerId() const;
  // The place its indexes name now: after event routines that received those indexes ran, the
  // work goes on where they name (empty when the window is gone).
  ElementPlace Again() const;
};

// Element timers name their element by indexes (ElementTimerId), so a change of indexes would
// send a running timer's ticks to whatever element stands at the old ones. Taken before a
// window's element list or its index changes, this sets each running element timer of the window
// again under the identifier its element has afterwards; the timer of an element that left stops.
class ElementTimersInStep {
 public:
  ElementTimersInStep(const UiWindowRecord& window, std::int32_t window_index);
  // After the change, with the window's index now.
  void Follow(std::int32_t window_index) const;

 private:
  struct Running {
    std::int32_t key;
    std::uint32_t id;
    rt::UINT interval;
  };
  const UiWindowRecord* window_;
  std::vector<Running> running_;
};

// The place of a window index, or of a window and element index; empty when out of range.
WindowPlace PlaceOfWindow(UiLibraryInstance& ui, std::int32_t window_index);
ElementPlace PlaceOfElement(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index);

// The record at a window index, or of an element; nullptr when an index is out of range.
UiWindowRecord* WindowRecord(const UiLibraryInstance& ui, std::int32_t window_index);
UiElementRecord* ElementRecord(const UiLibraryInstance& ui, std::int32_t window_index,
                               std::int32_t element_index);
UiHost* WindowHostOf(const UiLibraryInstance& ui, std::int32_t window_index);

// Appends a window record and returns its index; the record's host gets the index too.
std::int32_t AddWindowRecord(UiLibraryInstance& ui, std::unique_ptr<UiWindowRecord> record);
// Removes a window record (its element records go with it) and renumbers the windows behind it:
// each element's window index and each host's WindowIndex follow. False for a bad index.
bool RemoveWindowRecord(UiLibraryInstance& ui, std::int32_t window_index);

// The one way the library sends a message to an element: the element's handler runs (unless the
// element is inactive or hidden and force is 0), then the routine bound to that message on the
// element, if any; both get the element's indexes. The handler's result is returned; 0 for an
// empty place or a bad index.
std::int32_t DispatchElementMessage(const ElementPlace& element, rt::HWND window, rt::UINT message,
                                    rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                                    std::int32_t force = 0);
std::int32_t DispatchElementMessage(UiLibraryInstance& ui, std::int32_t window_index,
                                    std::int32_t element_index, rt::HWND window, rt::UINT message,
                                    rt::WPARAM wparam, rt::LPARAM lparam, std::int32_t present,
                                    std::int32_t force = 0);

// A field of a window's host, or the field's zero value when the index names no hosted window:
// HostValue(ui, window_index, &UiHost::pressed_index).
template <typename T>
T HostValue(const UiLibraryInstance& ui, std::int32_t window_index, T UiHost::*field) {
  const UiHost* host = WindowHostOf(ui, window_index);
  return host != nullptr ? host->*field : T{};
}

// Removes the element with the key from its window: releases the capture it holds, repairs the
// host's focus, hover and pressed indexes, deletes its tool, sends it WM_DESTROY, unregisters it
// and repaints the area it covered. False when no element has the key.
bool RemoveElementRecord(const WindowPlace& window, std::int32_t key);
bool RemoveElementRecord(UiLibraryInstance& ui, std::int32_t window_index, std::int32_t key);

}  // namespace tarvin::ui
