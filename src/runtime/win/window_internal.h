#pragma once
// Run-time internal: the window objects behind the handles, their Qt widgets and the message
// delivery the other files of the layer share. Qt allowed here, never in the system's own code.
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/win/window.h"

namespace rt::win {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC procedure = 0;
  HICON icon = 0;
  HICON small_icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
};

// A tool of a tooltip control.
struct Tool {
  HWND hwnd = 0;
  std::uint32_t id = 0;
  UINT flags = 0;
  RECT rect;
  std::string text;
};

struct TooltipState {
  std::vector<Tool> tools;
  int initial_delay = 500;
  int max_width = -1;
  int pending = -1;  // tool waiting for the initial delay
  int shown = -1;    // tool whose tip is showing
  std::string shown_text;
  QTimer timer;
};

// A popup-menu window: the menu it shows and where its items are (client coordinates).
struct MenuWindowState {
  HMENU menu = 0;
  std::vector<QRect> items;
  int selected = -1;
};

// One window. Kept alive by shared_ptr while a message to it is being handled, so a window that
// is destroyed inside its own procedure finishes that call safely.
struct WindowObject {
  HWND hwnd = 0;
  WindowClass window_class;
  WNDPROC procedure = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  LONG user_data = 0;
  HWND parent = 0;  // WS_CHILD windows
  HWND owner = 0;   // owned top-level windows
  std::string text;
  std::map<std::string, HANDLE32> props;
  HICON small_icon = 0;
  HICON big_icon = 0;
  HMENU system_menu = 0;
  QPointer<QWidget> widget;
  bool destroyed = false;

  // What the window shows when it is not layered: its paint surface (client size).
  std::unique_ptr<QImage> surface;
  qint64 surface_key = 0;  // cacheKey last shown, to notice drawing through a kept window DC
  std::vector<HDC> dcs;
  bool in_paint = false;
  QRegion paint_region;
  // The area that needs WM_PAINT. Only invalidation (showing, resizing, InvalidateRect and the
  // like) sends WM_PAINT; a repaint that only shows what was drawn through a window DC does not,
  // so the procedure's painting never overwrites drawing done outside WM_PAINT (fades).
  QRegion invalid;

  // Layered presentation.
  QImage layered_image;  // from UpdateLayeredWindow
  bool has_layered_image = false;
  int constant_alpha = -1;  // from SetLayeredWindowAttributes, -1 when none

  QRegion region;  // window shape (window coordinates)
  bool has_region = false;

  bool framed = false;  // a native frame (decided by WM_NCCALCSIZE)
  bool frame_pending = false;
  bool maximized = false;  // IsZoomed
  QRect normal_geometry;   // frame geometry before maximising
  QSize reported_size{-1, -1};
  QPoint reported_pos{INT32_MIN, INT32_MIN};
  WPARAM reported_size_kind = SIZE_RESTORED;
  bool track_leave = false;
  HCURSOR cursor = 0;  // shown over the window until the next mouse move

  std::unique_ptr<TooltipState> tooltip;
  std::unique_ptr<MenuWindowState> menu;
};

std::shared_ptr<WindowObject> Find(HWND hwnd);
WindowObject* FindRaw(HWND hwnd);
// The handle of a widget made or adopted by this layer (walking up to the nearest such widget
// when `walk_up`), 0 when none.
HWND HandleOfWidget(const QWidget* widget, bool walk_up = false);
std::vector<HWND> AllWindows();
// Top-level windows, front first (the order input goes to).
std::vector<HWND> TopLevelOrder();
void BringToFront(HWND hwnd);
// A window that stops or starts being top-level (SetParent).
void ForgetTopLevel(HWND hwnd);
void AddTopLevel(HWND hwnd);

// Message delivery. `sent` messages pass the WH_CALLWNDPROC hooks first.
LRESULT Deliver(const std::shared_ptr<WindowObject>& window, UINT message, WPARAM wparam, LPARAM lparam,
                bool sent);
// Delivers a message made from a Qt event; *use_default tells whether the procedure handed it
// to DefWindowProcA (so Qt's own handling of the event should run).
LRESULT DeliverFromEvent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool* use_default = nullptr);
bool CallWindowHooks(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// A gate for user input (button presses, double clicks, wheel, key downs and characters, and the
// window system's close requests) made from Qt events: when it answers false the message is
// dropped before the window's procedure and Qt's own handling. The run time's busy windows use it
// to keep input away while work runs (a close it refuses it holds for the end of the work).
using InputGate = bool (*)(HWND hwnd, UINT message);
void SetInputGate(InputGate gate);
// Whether the input gate lets this input reach the window.
bool InputGateAllows(HWND hwnd, UINT message);
// Hot keys owned by or reported to a window end with it.
void DropHotKeysOf(HWND hwnd);
// DefWindowProcA's note that a message made from a Qt event should get Qt's default handling.
bool MarkEventDefault(HWND hwnd, UINT message);

// Frame, geometry and state.
void UpdateFrame(WindowObject& window);
void UpdateFrameSoon(WindowObject& window);
QRect FrameGeometry(const WindowObject& window);  // screen coordinates
void ApplyWindowFlags(WindowObject& window);
void Maximize(WindowObject& window);
void Restore(WindowObject& window);
void ReportGeometry(WindowObject& window);
void StartSizeMove(WindowObject& window, int edge);       // edge 0 moves
bool SizeMoveMouse(WindowObject& window, QEvent* event);  // true when the event was used

// Surfaces.
QImage& SurfaceOf(WindowObject& window);
void ResizeSurface(WindowObject& window);
void WatchSurfaces();
// What the window shows on screen (client area, window coordinates for layered windows), its
// shape and constant alpha applied; children not included.
QImage ShownImage(WindowObject& window);
// Sends WM_PAINT for the invalid area now, as the screen would before showing the window.
void PaintNow(WindowObject& window);
// Adds `area` (the whole client area when null) to what needs WM_PAINT and schedules the paint.
void Invalidate(WindowObject& window, const QRect* area = nullptr);

// Focus and activation as the layer tracks them (WM_SETFOCUS/WM_KILLFOCUS, WM_NCACTIVATE and
// WM_ACTIVATE are sent on every change).
void TrackFocus(HWND hwnd);
void TrackActive(HWND hwnd);
void ForgetWindow(HWND hwnd);  // on destruction

// Input state fed by the event translation.
void NoteMouseButtons(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
void NoteKey(UINT vk, bool down);
void NoteCursor(QPoint global);
UINT VirtualKeyOf(int qt_key, Qt::KeyboardModifiers modifiers);
int QtKeyOf(UINT vk);
void ApplyCursor(WindowObject& window, HCURSOR cursor);
HWND LastMouseWindow();  // the window the latest mouse event went to

// Timers of a window stop when it is destroyed.
void KillWindowTimers(HWND hwnd);
// Tooltips (class "tooltips_class32").
LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void TooltipWatchMouse(HWND hwnd, UINT message, LPARAM lparam);
// For tests: whether a tip shows, with its text, tool count, maximum width and initial delay.
bool TooltipShowing(HWND tip, std::string* text, int* tool_count, int* max_width, int* delay);
// Popup-menu windows (class "#32768").
LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void MenuWindowInput(WindowObject& window, QEvent* event);
void PaintMenuWindowDefault(WindowObject& window, HDC dc);

// Qt input to messages for a window; *use_default (when given) tells whether the procedure asked
// for the default handling, i.e. Qt's own handling of the event.
void TranslateMouse(HWND hwnd, QMouseEvent* event, bool* use_default);
void TranslateWheel(HWND hwnd, QWheelEvent* event, bool* use_default);
void TranslateKey(HWND hwnd, QKeyEvent* event, bool* use_default);
// Offers the first character of `text` that GBK cannot hold to the procedure (WM_UNICHAR), before
// typed or committed text goes on as characters; true when the procedure refused it.
bool RefusedOutsideGbk(HWND hwnd, const QString& text, LPARAM lparam);

// Gives a Qt widget made by another run-time layer (a standard control) a window handle as a
// child window of `parent`: its input reaches `procedure` (DefWindowProcA when 0) as messages,
// and what the procedure hands to DefWindowProcA gets the widget's own Qt handling. Destroying
// the window deletes the widget. The window is made around the widget itself (WM_CREATE, WM_SIZE
// and WM_MOVE reach the procedure as for any window). 0 for a stale parent or a null widget; a
// widget that could not be adopted is deleted.
HWND AdoptWidget(QWidget* widget, HWND parent, const std::string& class_name, WNDPROC procedure);
// The widget an AdoptWidget call hands to CreateWindowExA (taken once), or null.
QWidget* TakeWidgetToAdopt();
// Routes the input of a part of an adopted widget (the line edit of a combo box, the viewport of a
// list) through the same window: mouse positions in the adopted widget's coordinates, keys from
// the part that has the focus, focus changes. Each input event reaches the procedure once.
void RouteWidgetInput(QWidget* part, HWND hwnd);
class WindowWidget : public QWidget {
 public:
  WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
  HWND hwnd() const { return hwnd_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  HWND hwnd_;
};

}  // namespace rt::win
