#pragma once
// Headless test helpers for windows (QT_QPA_PLATFORM=offscreen): render what a window shows to a
// PNG or read its pixels, inject mouse and keyboard input that takes the path real input takes
// (Qt's window-system input → the layer's message translation → the window procedure), and
// script the modal loops a test expects. Qt-free, so tests of the system's own code use it too.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/win_types.h"

namespace rt::test {

// ---- What a window shows ----------------------------------------------------------------------

// The window as the screen shows it (its client area with its children, shape and alpha applied),
// as premultiplied 0xAARRGGBB pixels. False / 0 for a stale window or a failed write.
bool SaveWindowPng(HWND hwnd, const std::string& gbk_path);
ARGB WindowPixel(HWND hwnd, int x, int y);
SIZE WindowImageSize(HWND hwnd);

// One rendering of the window, for a test that reads many pixels of one state: WindowPixel
// renders the whole window for every pixel it reads. At() is 0 outside the image, as WindowPixel.
class WindowPixels {
 public:
  explicit WindowPixels(HWND hwnd);
  ARGB At(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<ARGB> pixels_;
};

// ---- Input ------------------------------------------------------------------------------------

enum class MouseAction { kMove, kPress, kRelease, kClick, kDoubleClick };

// Mouse input at a point in the window's client coordinates. It is delivered to whichever
// top-level window is under that point on the screen (a point outside every window goes to the
// desktop), as the window system would; capture and pressed buttons route it as usual.
// `button` is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON; `keys` may hold MK_SHIFT and MK_CONTROL.
void Mouse(HWND hwnd, MouseAction action, int x, int y, UINT button = VK_LBUTTON, UINT keys = 0);
void MouseAtScreen(MouseAction action, int x, int y, UINT button = VK_LBUTTON, UINT keys = 0);
// A wheel turn over a client point (delta in WHEEL_DELTA units, positive away from the user).
void Wheel(HWND hwnd, int x, int y, int delta);

// Key input to the window's top-level window (it reaches the focused window there). `keys` may
// hold MK_SHIFT, MK_CONTROL and kAltKey. Characters follow their key as the keyboard makes them.
inline constexpr UINT kAltKey = 0x10000;
void KeyDown(HWND hwnd, UINT vk, UINT keys = 0);
void KeyUp(HWND hwnd, UINT vk, UINT keys = 0);
void KeyPress(HWND hwnd, UINT vk, UINT keys = 0);
// Types GBK text, one key press per character.
void TypeText(HWND hwnd, const std::string& gbk);
// Types UTF-8 text the same way: characters GBK cannot hold reach the window as typed. `keys` are
// held as each character comes (MK_CONTROL | kAltKey: a keyboard's AltGr), its text still sent.
void TypeUtf8Text(HWND hwnd, const std::string& utf8, UINT keys = 0);

// Puts UTF-8 text on the clipboard, characters GBK cannot hold included.
void SetClipboardUtf8(const std::string& utf8);

// Text committed by an input method (as Chinese input delivers it) to the window's focus.
void CommitInputMethodText(HWND hwnd, const std::string& gbk);
void CommitInputMethodUtf8(HWND hwnd, const std::string& utf8);

// The window system's request to close a top-level window (its title bar's close button).
void CloseFromWindowSystem(HWND hwnd);

// Runs pending events (posted messages, timers that are due) without waiting.
void ProcessPendingEvents();
// Runs events until `done` holds or `max_ms` has passed; whether it held.
bool RunEventsUntil(const std::function<bool()>& done, int max_ms = 5000);

// ---- Adopted control widgets ----------------------------------------------------------------

// A Qt line edit adopted as a child window (as the standard controls will be), and its text.
HWND CreateLineEditChild(HWND parent, int x, int y, int width, int height);
std::string LineEditText(HWND hwnd);

// ---- Tooltips and menus -----------------------------------------------------------------------

struct TooltipInfo {
  bool showing = false;
  std::string text;  // GBK text of the tip that shows
  int tool_count = 0;
  int max_width = -1;
  int initial_delay = 0;
};
TooltipInfo Tooltip(HWND tooltip_window);

// Clicks the item with that command in the menu that is running (in the loop's menu window or
// one of its open sub-menus); false when no such item shows.
bool ClickMenuItem(UINT command);

// ---- Modal loops ------------------------------------------------------------------------------

// A script of the modal loops a test expects, in order. Each expected loop runs its action when
// it opens (the loop's window is showing): the action may inject input and return nothing (the
// loop runs on), or return an answer that ends the loop at once. A loop that opens with no
// expectation left, or of another kind than expected, is reported through `report` and ended as
// cancelled, so a test never hangs on a box nobody answers.
class ModalScript {
 public:
  using Action = std::function<std::optional<int>(const ModalLoop&)>;
  using Reporter = std::function<void(const std::string&)>;

  explicit ModalScript(Reporter report);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void Expect(ModalKind kind, Action action);
  void Answer(ModalKind kind, int answer);
  // Expected loops that have not opened yet.
  int Pending() const;
  // The loops that opened, in order.
  const std::vector<ModalLoop>& Seen() const { return seen_; }

 private:
  struct Step {
    ModalKind kind;
    Action action;
  };
  ModalReply Run(const ModalLoop& loop);
  Reporter report_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<ModalLoop> seen_;
  ModalLoopHook previous_;
};

// The texts of the loops a script saw, in order: what the boxes said.
std::vector<std::string> SeenTexts(const ModalScript& script);

}  // namespace rt::test
