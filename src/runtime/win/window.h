#pragma once
// The window layer: windows with 32-bit handles on Qt widgets, window classes and procedures,
// messages (SendMessage synchronous and re-entrant, PostMessage queued), subclassing, window
// properties, painting surfaces, layered windows, regions, timers, capture and focus.
//
// Every call takes handles from the run time's tables: a stale or unknown handle is refused
// (0 / FALSE) and never crashes. Texts are GBK. Qt events reach a window's procedure as the
// matching WM_* messages; DefWindowProcA does what the system would do by default, and for
// messages made from a Qt event it lets Qt's own handling of that event run.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/types.h"
#include "runtime/win/win_types.h"

namespace rt {

// ---- Procedures -------------------------------------------------------------------------------

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using WindowProcFn = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A procedure handle for a callable; each call registers a new handle.
WNDPROC RegisterWindowProc(WindowProcedure procedure);
// The procedure handle of a plain function: the same handle for the same function.
WNDPROC WindowProcOf(WindowProcFn function);

// Calls a saved procedure (subclassing); 0 for an unknown procedure handle.
LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// The system's default handling (see the header comment).
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Structures in message parameters ---------------------------------------------------------

// Hands a structure (or a text) to a message in a 32-bit parameter for the lifetime of the block.
// The receiver reads it with ParamAs<T>; a stale parameter or one of another type gives nullptr.
class ParamBlock {
 public:
  template <typename T>
  explicit ParamBlock(T* object)
      : ParamBlock(static_cast<void*>(const_cast<std::remove_const_t<T>*>(object)),
                   typeid(std::remove_const_t<T>)) {}
  ~ParamBlock();
  ParamBlock(const ParamBlock&) = delete;
  ParamBlock& operator=(const ParamBlock&) = delete;
  LPARAM param() const { return static_cast<LPARAM>(handle_); }

 private:
  ParamBlock(void* object, std::type_index type);
  std::uint32_t handle_ = 0;
};

void* ParamPointer(LPARAM param, std::type_index type);
template <typename T>
T* ParamAs(LPARAM param) {
  return static_cast<T*>(ParamPointer(param, typeid(T)));
}
// WM_SETTEXT and the like carry a text as ParamBlock of a `const char` (zero-terminated GBK).
inline const char* TextParam(LPARAM param) { return ParamAs<const char>(param); }

// ---- Classes and windows ----------------------------------------------------------------------

// Registers a window class; 0 when the name is missing or already registered (the first
// registration stays in force).
ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
// The class name (at most max_count - 1 bytes plus a zero); the count copied, 0 on failure.
int GetClassNameA(HWND hwnd, char* buffer, int max_count);
DWORD GetClassLongA(HWND hwnd, int index);

// Creates a window of a registered class (or of "tooltips_class32"). WS_CHILD windows are child
// widgets of their parent window; other windows are top-level, owned by `parent` when given.
// Sends WM_CREATE (a CREATESTRUCTA), then WM_SIZE and WM_MOVE. 0 for an unknown class or parent,
// or when WM_CREATE returns -1.
HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Destroys the window, its owned windows and its children: WM_DESTROY to the window first, then
// to them; their timers stop and their handles become stale.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// Every live window that is not a child window (owned windows and popups included), oldest first.
std::vector<HWND> TopLevelWindows();
// Makes the window a child window of `parent` (WS_CHILD set, at its client position there), or
// a top-level window again when `parent` is 0 (WS_CHILD cleared). Returns the previous parent
// (0 for a top-level window), 0 for a stale window or parent. The caller sets the other styles.
HWND SetParent(HWND hwnd, HWND parent);
HWND GetParent(HWND hwnd);

LONG GetWindowLongA(HWND hwnd, int index);
// GWL_WNDPROC (returns the previous procedure handle), GWL_STYLE, GWL_EXSTYLE (WS_EX_LAYERED
// added or removed at run time), GWL_USERDATA.
LONG SetWindowLongA(HWND hwnd, int index, LONG value);

BOOL SetPropA(HWND hwnd, const char* name, HANDLE32 value);
HANDLE32 GetPropA(HWND hwnd, const char* name);
HANDLE32 RemovePropA(HWND hwnd, const char* name);

BOOL SetWindowTextA(HWND hwnd, const char* text);
// Copies the text (GBK) with a terminating zero; the byte count copied.
int GetWindowTextA(HWND hwnd, char* buffer, int max_count);
std::string GetWindowTextString(HWND hwnd);

// ---- Messages ---------------------------------------------------------------------------------

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Queues a message for the message loop; hwnd 0 queues a thread message. FALSE for a stale window.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);
// Waits for the next queued message; Qt events that arrive meanwhile are delivered to their
// windows directly, and then a WM_NULL message is returned so the caller's loop can look at its
// condition again. 0 on WM_QUIT (or when a test script abandons the loop). The window and
// message filters are not applied.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter);
// Characters come with the key events already, so there is nothing to translate.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// ---- Hooks ------------------------------------------------------------------------------------

using HookProcedure = std::function<LRESULT(int code, WPARAM, LPARAM)>;
using HookProcFn = LRESULT (*)(int, WPARAM, LPARAM);
// WH_CALLWNDPROC only: the procedure sees every sent message first, with a CWPSTRUCT in lParam.
HHOOK SetWindowsHookExA(int id, HookProcedure procedure, HINSTANCE module, DWORD thread_id);
HHOOK SetWindowsHookExA(int id, HookProcFn procedure, HINSTANCE module, DWORD thread_id);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the next hook of the chain, if any (0 otherwise).
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
DWORD GetCurrentThreadId();

// ---- Position, size, state --------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// Screen rectangle of the whole window.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);

// ---- Painting, layered windows, regions -------------------------------------------------------

// A DC on the window's surface (what the window shows); release with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// Only inside WM_PAINT: the surface DC and the area to paint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

// Shows an image with per-pixel alpha (premultiplied, from the source DC's image at `source`)
// as the whole window, sized `size` and placed at `position` when given. The blend's constant
// alpha scales it. Needs WS_EX_LAYERED. dst_dc and key are not used.
BOOL UpdateLayeredWindow(HWND hwnd, HDC dst_dc, const POINT* position, const SIZE* size, HDC src_dc,
                         const POINT* source, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);
// LWA_ALPHA: the window's own painting shown with a constant alpha. Needs WS_EX_LAYERED.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, std::uint8_t alpha, DWORD flags);
// The window's shape; the window takes the region over (it is deleted). 0 removes the shape.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);

// ---- Timers -----------------------------------------------------------------------------------

// A window timer with the caller's identifier, delivered as WM_TIMER (wParam = identifier).
// Setting an existing identifier again restarts it. Returns the identifier (1 for identifier 0),
// 0 for a stale window. Timer procedures are not supported (must be 0).
std::uint32_t SetTimer(HWND hwnd, std::uint32_t id, UINT elapse_ms, std::uint32_t timer_proc);
BOOL KillTimer(HWND hwnd, std::uint32_t id);
// The interval of a running timer, 0 when none runs under that identifier: a caller whose
// identifiers encode positions that changed sets its running timers again under the new ones.
UINT TimerInterval(HWND hwnd, std::uint32_t id);

// ---- Input: capture, focus, activation, cursors, mouse tracking --------------------------------

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Returns the window that had the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
// Posts WM_MOUSELEAVE once when the pointer leaves the window (TME_LEAVE; TME_CANCEL stops it).
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// A system cursor (IDC_*) when instance is 0; 0 for an unknown identifier.
HCURSOR LoadCursorA(HINSTANCE instance, std::uint32_t cursor_id);
// Shows the cursor over the window under the pointer (or holding the capture) until the next
// mouse move, when the window's class cursor comes back. Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);

// The window's system menu (made on first use: restore, move, size, minimise, maximise, close).
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// The theme service is not available here: OpenThemeData always fails, so callers fall back to
// their own drawing.
HTHEME OpenThemeData(HWND hwnd, const char16_t* class_list);
void CloseThemeData(HTHEME theme);

}  // namespace rt
