// The tooltip control "tooltips_class32": tools (a window and an identifier with a rectangle
// and a text) are added, updated and deleted by message; with TTF_SUBCLASS the control watches the
// tool window's mouse and shows the tool's text after the initial delay, until the mouse leaves
// the tool, a button goes down or TTM_POP hides it.
#include <QTimer>
#include <QToolTip>

#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/window_internal.h"

namespace rt::win {

namespace {

// Creates the control's state on first use; null for a stale handle or a window of another class.
TooltipState* TooltipStateOf(HWND tip) {
  WindowObject* window = FindRaw(tip);
  if (!window || window->window_class.name != "tooltips_class32") return nullptr;
  if (!window->tooltip) {
    window->tooltip = std::make_unique<TooltipState>();
    window->tooltip->timer.setSingleShot(true);
    // The lambda keeps the handle and looks the state up again when the delay ends. The range
    // check covers a wait that was cancelled or a tool list that became shorter.
    QObject::connect(&window->tooltip->timer, &QTimer::timeout, [tip] {
      TooltipState* state = TooltipStateOf(tip);
      if (!state || state->pending < 0 || state->pending >= static_cast<int>(state->tools.size())) return;
      state->shown = state->pending;
      state->pending = -1;
      const Tool& tool = state->tools[static_cast<std::size_t>(state->shown)];
      // The text is copied so that TooltipShowing can report what was put on the screen.
      state->shown_text = tool.text;
      POINT cursor;
      GetCursorPos(&cursor);
      // Placed 20 pixels below the cursor so the pointer does not cover the text.
      QToolTip::showText(QPoint(cursor.x, cursor.y + 20), QString::fromStdU16String(GbkToUtf16(tool.text)));
    });
  }
  return window->tooltip.get();
}

// Ends both a running delay and a visible tip, and may be called when there is neither. Qt has one
// tooltip for the whole application, so it is hidden only when this control is the one showing it.
void Pop(TooltipState& state) {
  state.timer.stop();
  state.pending = -1;
  if (state.shown >= 0) QToolTip::hideText();
  state.shown = -1;
  state.shown_text.clear();
}

// A tool is identified by its window and identifier together; -1 when there is no such tool.
int FindTool(const TooltipState& state, const TOOLINFOA& info) {
  for (std::size_t i = 0; i < state.tools.size(); ++i)
    if (state.tools[i].hwnd == info.hwnd && state.tools[i].id == info.uId) return static_cast<int>(i);
  return -1;
}

// Lists only controls whose state has been created, that is, those that have already passed
// through TooltipStateOf.
std::vector<HWND> Tooltips() {
  std::vector<HWND> tips;
  for (HWND hwnd : AllWindows()) {
    WindowObject* window = FindRaw(hwnd);
    if (window && window->tooltip) tips.push_back(hwnd);
  }
  return tips;
}

}  // namespace

LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  TooltipState* state = TooltipStateOf(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case TTM_ADDTOOLA:
    case TTM_UPDATETIPTEXTA: {
      const TOOLINFOA* info = ParamAs<TOOLINFOA>(lparam);
      if (!info) return FALSE;
      const int index = FindTool(*state, *info);
      if (message == TTM_UPDATETIPTEXTA) {
        if (index < 0) return 0;
        state->tools[static_cast<std::size_t>(index)].text = info->lpszText ? info->lpszText : "";
        // A tip on the screen is shown again with the new text, at the cursor's present position.
        if (state->shown == index) {
          state->shown_text = state->tools[static_cast<std::size_t>(index)].text;
          POINT cursor;
          GetCursorPos(&cursor);
          QToolTip::showText(QPoint(cursor.x, cursor.y + 20),
                             QString::fromStdU16String(GbkToUtf16(state->shown_text)));
        }
        return 0;
      }
      Tool tool{info->hwnd, info->uId, info->uFlags, info->rect, info->lpszText ? info->lpszText : ""};
      // Adding a known tool replaces it in place, so the indexes in `shown` and `pending` still
      // point at the same tools.
      if (index >= 0)
        state->tools[static_cast<std::size_t>(index)] = tool;
      else
        state->tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      const TOOLINFOA* info = ParamAs<TOOLINFOA>(lparam);
      if (!info) return 0;
      const int index = FindTool(*state, *info);
      if (index < 0) return 0;
      // Taken down before the erase, while the index still refers to this tool.
      if (state->shown == index || state->pending == index) Pop(*state);
      state->tools.erase(state->tools.begin() + index);
      if (state->shown > index) --state->shown;
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      const TOOLINFOA* info = ParamAs<TOOLINFOA>(lparam);
      if (!info) return 0;
      const int index = FindTool(*state, *info);
      if (index < 0) return 0;
      state->tools[static_cast<std::size_t>(index)].rect = info->rect;
      // The pointer may no longer be inside the new rectangle, so the tip goes and a later mouse
      // move decides again.
      if (state->shown == index || state->pending == index) Pop(*state);
      return 0;
    }
    case TTM_SETDELAYTIME:
      // Other delay kinds are ignored. A negative value restores 500 ms; otherwise the low 16 bits
      // count, so 0x00010064 gives 100.
      if (wparam == TTDT_INITIAL || wparam == TTDT_AUTOMATIC)
        state->initial_delay =
            lparam < 0 ? 500 : static_cast<int>(LoWord(static_cast<std::uint32_t>(lparam)));
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      // The caller gets the width that was in force before this message.
      const int previous = state->max_width;
      state->max_width = static_cast<int>(lparam);
      return previous;
    }
    case TTM_POP:
      Pop(*state);
      return 0;
    case WM_DESTROY:
      Pop(*state);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

// Mouse messages of any window: the tooltip controls with a subclassing tool on that window
// follow the pointer.
void TooltipWatchMouse(HWND hwnd, UINT message, LPARAM lparam) {
  for (HWND tip : Tooltips()) {
    TooltipState* state = TooltipStateOf(tip);
    if (!state) continue;
    // Any message other than a move, passed in for a window that has a tool here, ends the tip or
    // the wait.
    if (message != WM_MOUSEMOVE) {
      bool ours = false;
      for (const Tool& tool : state->tools) ours = ours || tool.hwnd == hwnd;
      if (ours) Pop(*state);
      continue;
    }
    const int x = GetXParam(lparam);
    const int y = GetYParam(lparam);
    int over = -1;
    for (std::size_t i = 0; i < state->tools.size(); ++i) {
      const Tool& tool = state->tools[i];
      // Right and bottom edges are outside: left 10 and right 20 cover x from 10 to 19. Where
      // tools overlap, the one added last wins, as the loop runs on.
      if (tool.hwnd == hwnd && (tool.flags & TTF_SUBCLASS) && x >= tool.rect.left && x < tool.rect.right &&
          y >= tool.rect.top && y < tool.rect.bottom)
        over = static_cast<int>(i);
    }
    // Moving about inside the same tool does not restart the delay, which therefore counts from
    // the pointer's entry.
    if (over == state->shown || over == state->pending) continue;
    Pop(*state);
    if (over >= 0) {
      state->pending = over;
      state->timer.start(state->initial_delay);
    }
  }
}

// Null output pointers are skipped. The others are filled even when no tip shows, but stay
// untouched if the handle is not a tooltip control.
bool TooltipShowing(HWND tip, std::string* text, int* tool_count, int* max_width, int* delay) {
  TooltipState* state = TooltipStateOf(tip);
  if (!state) return false;
  if (text) *text = state->shown_text;
  if (tool_count) *tool_count = static_cast<int>(state->tools.size());
  if (max_width) *max_width = state->max_width;
  if (delay) *delay = state->initial_delay;
  return state->shown >= 0;
}

}  // namespace rt::win
