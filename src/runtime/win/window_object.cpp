// Window classes, the window table, creation and destruction, window longs and texts.
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "runtime/app/app.h"
#include "runtime/gdi/gdi_surface.h"
#include "runtime/handles/handle_table.h"
#include "runtime/text/gbk.h"
#include "runtime/win/menu.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

// Keeps the table that turns HWND values into shared window objects, and creates, alters and
// destroys those objects together with the Qt widgets that display them. Creation finds a class,
// enters the object in the table, gives it a widget, settles the frame, and only then sends
// WM_CREATE and shows the window. Destruction runs the other way over a whole tree and removes the
// table entry last. Messages sent on the way run window procedures that may destroy windows, so
// code here checks IsWindow again after sending, or holds the shared pointer from Find. Top-level
// windows are also kept in a separate front-to-back list.
struct WindowRef {
  std::shared_ptr<WindowObject> object;
};

// The table holds one shared reference per window, so removing an entry frees the object only once
// nobody else still holds a pointer obtained through Find.
HandleTable<WindowRef>& Windows() {
  static HandleTable<WindowRef> table(static_cast<std::uint8_t>(HandleTag::kWindow));
  return table;
}

// Keyed by the lowercased name from ClassKey, while the entry itself keeps the spelling it was
// registered with. Map nodes do not move on insertion, so a pointer to an entry survives later
// registrations.
std::map<std::string, WindowClass>& Classes() {
  static std::map<std::string, WindowClass> classes;
  return classes;
}

std::vector<HWND>& ZOrder() {  // top-level windows, front first
  static std::vector<HWND> order;
  return order;
}

// Makes class lookup ignore case: "MyForm" and "MYFORM" both give "myform". A null name gives an
// empty key, which finds nothing because RegisterClassExA refuses empty names. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which bytes above 0x7F
// would otherwise become where char is signed.
std::string ClassKey(const char* name) {
  std::string key = name ? name : "";
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

// The classes the layer itself provides.
const WindowClass* BuiltInClass(const std::string& key) {
  // Static, so the returned pointers stay valid. FlagsFor, TopLevelOrder and ShowWindow compare
  // window_class.name with these exact strings, so a change of spelling here must be made there
  // too.
  static const WindowClass tooltip{"tooltips_class32", 0, WindowProcOf(&TooltipProc), 0, 0, 0, 0};
  static const WindowClass menu{"#32768", 0, WindowProcOf(&MenuWindowProc), 0, 0, 0, 0};
  if (key == "tooltips_class32") return &tooltip;
  if (key == "#32768") return &menu;
  return nullptr;
}

// The default argument is stated here and may not be repeated at the definition. DestroyWindow
// relies on it, since the root of a destroyed tree has to delete its own widget.
void DestroyTree(HWND hwnd, bool with_parent = false);

}  // namespace

// Gives the caller a share in the object, which keeps it alive across messages that may destroy
// the window. A window in the middle of destruction is still found, so callers that mind must test
// `destroyed` or IsWindow.
std::shared_ptr<WindowObject> Find(HWND hwnd) {
  WindowRef* ref = Windows().Get(hwnd);
  return ref ? ref->object : nullptr;
}

// The pointer is borrowed and can dangle once the entry leaves the table, so use Find where a
// window procedure may run before the last access.
WindowObject* FindRaw(HWND hwnd) {
  WindowRef* ref = Windows().Get(hwnd);
  return ref ? ref->object.get() : nullptr;
}

// Reads the handle that CreateWindowExA stores on the widget. With walk_up the search climbs to
// the nearest ancestor that has a live window; without it only the widget itself is asked. A stale
// handle fails IsWindow and does not end the climb.
HWND HandleOfWidget(const QWidget* widget, bool walk_up) {
  for (const QWidget* w = widget; w; w = walk_up ? w->parentWidget() : nullptr) {
    const QVariant value = w->property("tarvin_hwnd");
    if (value.isValid()) {
      const HWND hwnd = value.toUInt();
      if (IsWindow(hwnd)) return hwnd;
    }
  }
  return 0;
}

// Returns a copy, so the caller may add or destroy windows while walking it. Sorting gives an
// order by handle value that does not depend on how the table iterates.
std::vector<HWND> AllWindows() {
  std::vector<HWND> all;
  Windows().ForEach([&](std::uint32_t handle, const WindowRef&) { all.push_back(handle); });
  std::sort(all.begin(), all.end());
  return all;
}

std::vector<HWND> TopLevelOrder() {
  // Topmost windows stay in front of the others.
  std::vector<HWND> order;
  // The first pass takes the topmost windows and the second the rest, each in list order: A, B
  // (topmost), C comes out as B, A, C. Menus count as topmost even without the style bit.
  for (int pass = 0; pass < 2; ++pass)
    for (HWND hwnd : ZOrder()) {
      WindowObject* window = FindRaw(hwnd);
      if (!window) continue;
      const bool topmost = (window->ex_style & WS_EX_TOPMOST) || window->window_class.name == "#32768";
      if (topmost == (pass == 0)) order.push_back(hwnd);
    }
  return order;
}

// A handle that is not listed, such as a child window, is ignored rather than added. Only the list
// changes here; raising the widget is up to the caller.
void BringToFront(HWND hwnd) {
  auto& order = ZOrder();
  auto it = std::find(order.begin(), order.end(), hwnd);
  if (it == order.end()) return;
  order.erase(it);
  order.insert(order.begin(), hwnd);
}

void ForgetTopLevel(HWND hwnd) {
  auto& order = ZOrder();
  order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
}

// Removing the handle first keeps it from being listed twice.
void AddTopLevel(HWND hwnd) {
  ForgetTopLevel(hwnd);
  ZOrder().insert(ZOrder().begin(), hwnd);
}

namespace {

// Derives the Qt flags from style, class and `framed`. The order matters: a child is a plain
// widget whatever its class, and menus and tooltips are decided before the frame is considered.
Qt::WindowFlags FlagsFor(const WindowObject& window) {
  if (window.style & WS_CHILD) return Qt::Widget;
  if (window.window_class.name == "#32768") return Qt::Popup | Qt::FramelessWindowHint;
  if (window.window_class.name == "tooltips_class32")
    return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  Qt::WindowFlags flags = (window.ex_style & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
  if (window.ex_style & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (!window.framed) return flags | Qt::FramelessWindowHint;
  // CustomizeWindowHint switches off Qt's default decorations, so just the buttons asked for
  // appear. A framed window with WS_SYSMENU but neither box style gets a title and a close button.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (window.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (window.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (window.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// `with_parent`: the window is a child of a window being destroyed, whose widget takes the child
// widgets along when it is deleted.
void DestroyTree(HWND hwnd, bool with_parent) {
  // Holding the shared pointer keeps the object usable through the procedures run below and after
  // its table entry is removed.
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (!window || window->destroyed) return;
  // The window hears of its end first, then its owned windows and children.
  Deliver(window, WM_DESTROY, 0, 0, true);
  // This walks a snapshot, and each handle is looked up afresh because a procedure run for an
  // earlier one may have removed it. Owned windows go too, but their widgets are not Qt children
  // of this one, so they are not passed as with_parent and delete themselves.
  for (HWND other : AllWindows()) {
    WindowObject* candidate = FindRaw(other);
    if (candidate && (candidate->parent == hwnd || candidate->owner == hwnd))
      DestroyTree(other, candidate->parent == hwnd && (candidate->style & WS_CHILD));
  }
  // From here IsWindow answers FALSE, although the entry stays in the table until the last line.
  // During WM_DESTROY, sent earlier, it still answers TRUE.
  window->destroyed = true;
  KillWindowTimers(hwnd);
  DropHotKeysOf(hwnd);
  if (GetCapture() == hwnd) ReleaseCapture();
  ForgetWindow(hwnd);
  for (HDC dc : window->dcs) ReleaseSurfaceDC(dc);
  window->dcs.clear();
  if (window->system_menu) DestroyMenu(window->system_menu);
  if (window->widget) {
    // The widget may outlive the window until its deferred deletion, so the handle is cleared to
    // stop HandleOfWidget from finding it.
    window->widget->setProperty("tarvin_hwnd", QVariant());
    // One deletion per destroyed tree: each deferred deletion is looked for among every pending
    // event when its widget goes, which grows with the square of a form's controls.
    if (!with_parent) {
      window->widget->hide();
      window->widget->deleteLater();
    }
  }
  auto& order = ZOrder();
  order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
  Windows().Remove(hwnd);
}

}  // namespace

void ApplyWindowFlags(WindowObject& window) {
  if (!window.widget) return;
  const Qt::WindowFlags flags = FlagsFor(window);
  // setWindowFlags hides the widget, so it is skipped when nothing changed, and a widget that was
  // visible is shown again afterwards.
  if (window.widget->windowFlags() == flags) return;
  const bool visible = window.widget->isVisible();
  window.widget->setWindowFlags(flags);
  if (visible) window.widget->show();
}

// Asks the procedure how much of the window is client area; a window whose procedure keeps the
// whole rectangle (as the window host does) gets no native frame.
void UpdateFrame(WindowObject& window) {
  // Cleared before the message goes out, so that a change the procedure makes while answering can
  // set it again.
  window.frame_pending = false;
  if (window.style & WS_CHILD) return;
  NCCALCSIZE_PARAMS params;
  const QRect frame = FrameGeometry(window);
  // QRect::right() and bottom() name the last pixel inside, whereas RECT ends one past it. With
  // left 10 and width 100, right() is 109 and the RECT ends at 110.
  params.rgrc[0] = RECT{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
  const RECT before = params.rgrc[0];
  {
    ParamBlock block(&params);
    SendMessageA(window.hwnd, WM_NCCALCSIZE, 1, block.param());
  }
  if (!IsWindow(window.hwnd)) return;
  // Any change to the rectangle means the procedure wants a native frame; an untouched one means
  // it draws everything itself.
  window.framed = !(params.rgrc[0] == before);
  ApplyWindowFlags(window);
}

// A subclass being installed has not saved the procedure it replaces yet, so the frame is asked
// about once the change is complete: before the window next shows, or when the loop runs.
void UpdateFrameSoon(WindowObject& window) {
  if (window.style & WS_CHILD) return;
  window.frame_pending = true;
  // The timer captures the handle, not the reference, so a window that has gone by then is simply
  // not found. When several changes queue several timers, the first clears the flag and the rest
  // do nothing.
  const HWND hwnd = window.hwnd;
  QTimer::singleShot(0, [hwnd] {
    if (WindowObject* target = FindRaw(hwnd); target && target->frame_pending) UpdateFrame(*target);
  });
}

}  // namespace win

// Ordered by handle value, not front to back; TopLevelOrder gives the stacking order.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> top;
  for (HWND hwnd : win::AllWindows()) {
    const win::WindowObject* window = win::FindRaw(hwnd);
    if (window != nullptr && !window->destroyed && (window->style & WS_CHILD) == 0) top.push_back(hwnd);
  }
  return top;
}

using win::Find;
using win::FindRaw;
using win::WindowObject;

ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
  static ATOM next_atom = 0xC000;
  if (!window_class || !window_class->lpszClassName || !*window_class->lpszClassName) return 0;
  const std::string key = win::ClassKey(window_class->lpszClassName);
  // A name already registered in any letter case, or one belonging to a built-in class, is refused
  // with 0, so an existing class is never replaced.
  if (win::Classes().count(key) || win::BuiltInClass(key)) return 0;
  win::WindowClass entry;
  entry.name = window_class->lpszClassName;
  entry.style = window_class->style;
  entry.procedure = window_class->lpfnWndProc;
  entry.icon = window_class->hIcon;
  entry.small_icon = window_class->hIconSm;
  entry.cursor = window_class->hCursor;
  entry.background = window_class->hbrBackground;
  win::Classes().emplace(key, entry);
  return next_atom++;
}

int GetClassNameA(HWND hwnd, char* buffer, int max_count) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !buffer || max_count <= 0) return 0;
  const std::string& name = window->window_class.name;
  // One byte is kept for the terminator: "Button" with max_count 4 yields "But" and returns 3.
  const int count = std::min<int>(static_cast<int>(name.size()), max_count - 1);
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(count));
  buffer[count] = 0;
  return count;
}

// Answers from the window's own copy of its class, and for GCL_HICON alone; other indexes give 0.
DWORD GetClassLongA(HWND hwnd, int index) {
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;
  if (index == GCL_HICON) return window->window_class.icon;
  return 0;
}

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  EnsureApplication();
  win::WatchSurfaces();
  const std::string key = win::ClassKey(class_name);
  const win::WindowClass* window_class = win::BuiltInClass(key);
  if (!window_class) {
    auto it = win::Classes().find(key);
    if (it == win::Classes().end()) return 0;
    window_class = &it->second;
  }
  std::shared_ptr<WindowObject> parent_window;
  if (parent != 0) {
    parent_window = Find(parent);
    if (!parent_window) return 0;
  }
  // A non-zero parent must exist even if it will merely be the owner, and a child cannot do
  // without one. This is what lets the child branch below use parent_window without a null test.
  if ((style & WS_CHILD) && !parent_window) return 0;

  auto window = std::make_shared<WindowObject>();
  // The class is copied and its procedure kept separately, so SetWindowLongA can replace one
  // window's procedure without touching the class.
  window->window_class = *window_class;
  window->procedure = window_class->procedure;
  // WS_VISIBLE is left out because visibility is read from the widget, and the window is not shown
  // until the end of this function.
  window->style = style & ~WS_VISIBLE;
  window->ex_style = ex_style;
  window->text = window_name ? window_name : "";
  window->cursor = window_class->cursor;
  if (style & WS_CHILD)
    window->parent = parent;
  else
    window->owner = parent;
  // The handle must exist before the widget, which is built with it, and before any message is
  // sent.
  const HWND hwnd = win::Windows().Add(std::make_unique<win::WindowRef>(win::WindowRef{window}));
  window->hwnd = hwnd;

  QWidget* parent_widget = (style & WS_CHILD) ? parent_window->widget.data() : nullptr;
  QWidget* widget = (style & WS_CHILD) ? win::TakeWidgetToAdopt() : nullptr;
  if (widget)
    widget->setParent(parent_widget);
  else
    widget = new win::WindowWidget(hwnd, parent_widget, Qt::Widget);
  window->widget = widget;
  widget->setProperty("tarvin_hwnd", hwnd);
  widget->setWindowTitle(QString::fromStdU16String(GbkToUtf16(window->text)));
  if (!(style & WS_CHILD)) {
    // Qt needs this attribute set before the native window is created, which winId() below may
    // cause.
    widget->setAttribute(Qt::WA_TranslucentBackground);
    win::ZOrder().insert(win::ZOrder().begin(), hwnd);
  }
  win::ApplyWindowFlags(*window);
  widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  if (!(style & WS_CHILD) && parent_window && parent_window->widget) {
    // winId() forces a native window into being, since windowHandle() can be null before that. The
    // transient parent ties an owned window to its owner; window() climbs to the owner's top-level
    // widget, as the owner may itself be a child.
    widget->winId();
    if (widget->windowHandle() && parent_window->widget->window()->windowHandle())
      widget->windowHandle()->setTransientParent(parent_window->widget->window()->windowHandle());
  }
  if (style & WS_DISABLED) widget->setEnabled(false);
  win::UpdateFrame(*window);

  CREATESTRUCTA create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  create.lpszName = window_name;
  create.lpszClass = class_name;
  create.dwExStyle = ex_style;
  LRESULT created;
  {
    ParamBlock block(&create);
    created = SendMessageA(hwnd, WM_CREATE, 0, block.param());
  }
  // A procedure can refuse creation by returning -1, and the half-made window then goes through
  // normal destruction, WM_DESTROY included.
  if (created == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // The procedure may also have destroyed the window while handling WM_CREATE.
  if (!IsWindow(hwnd)) return 0;
  win::ReportGeometry(*window);
  if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  win::DestroyTree(hwnd);
  return TRUE;
}

// FALSE as soon as DestroyTree marks the window, even while FindRaw still returns the object.
BOOL IsWindow(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  return window && !window->destroyed ? TRUE : FALSE;
}

LONG GetWindowLongA(HWND hwnd, int index) {
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return static_cast<LONG>(window->procedure);
    case GWL_STYLE: {
      // The visible, disabled, maximised and minimised bits are added from the live state at each
      // call, so they follow changes made through the widget.
      DWORD style = window->style;
      if (window->widget && window->widget->isVisible()) style |= WS_VISIBLE;
      if (window->widget && !window->widget->isEnabled()) style |= WS_DISABLED;
      if (window->maximized) style |= WS_MAXIMIZE;
      if (IsIconic(hwnd)) style |= WS_MINIMIZE;
      return static_cast<LONG>(style);
    }
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->ex_style);
    case GWL_USERDATA:
      return window->user_data;
    default:
      return 0;
  }
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (!window || window->destroyed) return 0;
  // Read before anything changes, because the caller gets the old value back. For GWL_STYLE it
  // includes the live state bits.
  const LONG previous = GetWindowLongA(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      window->procedure = static_cast<WNDPROC>(value);
      win::UpdateFrameSoon(*window);
      break;
    case GWL_STYLE: {
      const DWORD style = static_cast<DWORD>(value);
      // State bits are not stored; they are turned into actions on the widget below, and
      // GetWindowLongA works them out again.
      window->style = style & ~(WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
      if (window->widget) {
        if ((style & WS_VISIBLE) && !window->widget->isVisible()) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        if (!(style & WS_VISIBLE) && window->widget->isVisible()) ShowWindow(hwnd, SW_HIDE);
        window->widget->setEnabled(!(style & WS_DISABLED));
      }
      win::UpdateFrameSoon(*window);
      break;
    }
    case GWL_EXSTYLE: {
      const DWORD before = window->ex_style;
      window->ex_style = static_cast<DWORD>(value);
      // The exclusive or leaves the bits that differ, so writing the same layered style again
      // keeps the current image.
      if ((before ^ window->ex_style) & WS_EX_LAYERED) {
        // A window that becomes layered shows nothing until it is given an image or an alpha;
        // one that stops being layered shows its own painting again.
        window->has_layered_image = false;
        window->layered_image = QImage();
        window->constant_alpha = -1;
        win::Invalidate(*window);
      }
      // Of the extended bits, these two are the ones FlagsFor reads.
      if ((before ^ window->ex_style) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW)) win::ApplyWindowFlags(*window);
      break;
    }
    case GWL_USERDATA:
      window->user_data = value;
      break;
    default:
      return 0;
  }
  return previous;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (!IsWindow(hwnd)) return FALSE;
  const char* value = text ? text : "";
  // Nothing is stored here: the text goes through the window procedure, whose answer decides the
  // result. Null is sent as an empty text.
  ParamBlock block(value);
  return SendMessageA(hwnd, WM_SETTEXT, 0, block.param()) ? TRUE : FALSE;
}

// Reads the stored text without sending a message. The cut leaves room for the terminator, so
// max_count 1 gives an empty string and returns 0.
int GetWindowTextA(HWND hwnd, char* buffer, int max_count) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !buffer || max_count <= 0) return 0;
  const std::string text = CutGbk(window->text, static_cast<std::size_t>(max_count - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}

std::string GetWindowTextString(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  return window ? window->text : std::string();
}

// Returning 0 tells callers that no theme is available, so there is nothing for CloseThemeData to
// release.
HTHEME OpenThemeData(HWND /*hwnd*/, const char16_t* /*class_list*/) { return 0; }
void CloseThemeData(HTHEME /*theme*/) {}

}  // namespace rt
