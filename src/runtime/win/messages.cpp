// Message delivery: SendMessage (synchronous, re-entrant), the posted-message queue, GetMessage
// loops inside the program (announced as modal loops), and the WH_CALLWNDPROC hooks.
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <deque>

#include "runtime/app/app.h"
#include "runtime/handles/handle_table.h"
#include "runtime/win/close_when_idle.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

struct Hook {
  int id = 0;
  HookProcedure call;
};

HandleTable<Hook>& Hooks() {
  static HandleTable<Hook> table(static_cast<std::uint8_t>(HandleTag::kHook));
  return table;
}
std::vector<HHOOK>& HookChain() {  // newest first, as hooks are called
  static std::vector<HHOOK> chain;
  return chain;
}

// The procedure calls under way, innermost last; each has a serial so a GetMessageA loop can tell
// which call opened it.
std::vector<std::uint64_t>& Invocations() {
  static std::vector<std::uint64_t> stack;
  return stack;
}
std::uint64_t next_invocation = 1;

// Messages made from a Qt event, innermost last: DefWindowProcA marks the one it was given.
struct EventContext {
  HWND hwnd;
  UINT message;
  bool use_default;
};
std::vector<EventContext>& EventContexts() {
  static std::vector<EventContext> stack;
  return stack;
}

std::deque<MSG>& Queue() {
  static std::deque<MSG> queue;
  return queue;
}

// GetMessageA calls waiting for messages, by the invocation depth they wait at.
std::vector<std::size_t>& Waiters() {
  static std::vector<std::size_t> waiters;
  return waiters;
}

struct LoopMark {
  std::uint64_t invocation = 0;
  HWND window = 0;
  bool abandoned = false;
  bool valid = false;
  LPARAM reason = kModalLoopAbandoned;  // why a script ended the loop
  int answer = 0;
};
std::map<std::uint64_t, LoopMark>& Loops() {
  static std::map<std::uint64_t, LoopMark> loops;
  return loops;
}

// Positions in the chain of the hooks that are running, innermost last.
std::vector<std::size_t>& HookPositions() {
  static std::vector<std::size_t> positions;
  return positions;
}

LRESULT RunHooksFrom(std::size_t position, int code, WPARAM wparam, LPARAM lparam) {
  const std::vector<HHOOK> chain = HookChain();
  for (; position < chain.size(); ++position) {
    Hook* entry = Hooks().Get(chain[position]);
    if (!entry) continue;
    HookProcedure call = entry->call;
    HookPositions().push_back(position);
    const LRESULT result = call(code, wparam, lparam);
    HookPositions().pop_back();
    return result;
  }
  return 0;
}

class QueueWaker : public QObject {
 public:
  static constexpr QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::User + 601);
  bool event(QEvent* event) override;
  bool wake_pending = false;
  // The application the pending wake was posted to; released applications drop their events.
  QPointer<QCoreApplication> application;
};

QueueWaker& Waker() {
  static QueueWaker* waker = new QueueWaker;  // lives as long as the process
  return *waker;
}

void WakeQueue() {
  EnsureApplication();
  QueueWaker& waker = Waker();
  // A wake posted to an application released since (ShutdownProcess) went with its events.
  if (waker.application != QCoreApplication::instance()) {
    waker.application = QCoreApplication::instance();
    waker.wake_pending = false;
  }
  if (waker.wake_pending) return;
  waker.wake_pending = true;
  QCoreApplication::postEvent(&waker, new QEvent(QueueWaker::kWake));
}

// Dispatches queued messages when no GetMessageA loop at this depth will take them.
bool QueueWaker::event(QEvent* event) {
  if (event->type() != kWake) return QObject::event(event);
  wake_pending = false;
  const std::size_t depth = Invocations().size();
  if (!Waiters().empty() && Waiters().back() == depth) return true;
  while (!Queue().empty()) {
    MSG msg = Queue().front();
    Queue().pop_front();
    if (msg.message == WM_QUIT) {
      QuitMessageLoop(static_cast<int>(msg.wParam));
      continue;
    }
    DispatchMessageA(&msg);
  }
  return true;
}

HWND NewestShownTopLevel() {
  const std::vector<HWND> order = TopLevelOrder();
  for (HWND hwnd : order)
    if (IsWindowVisible(hwnd)) return hwnd;
  return 0;
}

InputGate input_gate = nullptr;

bool IsGatedInput(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_UNICHAR:
    case WM_CLOSE:  // from the window system's close button; a posted close is not gated
      return true;
    default:
      return false;
  }
}

}  // namespace

void SetInputGate(InputGate gate) { input_gate = gate; }

bool InputGateAllows(HWND hwnd, UINT message) { return !input_gate || input_gate(hwnd, message); }

LRESULT Deliver(const std::shared_ptr<WindowObject>& window, UINT message, WPARAM wparam, LPARAM lparam,
                bool sent) {
  if (!window || window->destroyed) return 0;
  std::shared_ptr<WindowObject> keep = window;
  if (sent) CallWindowHooks(keep->hwnd, message, wparam, lparam);
  if (keep->destroyed && message != WM_DESTROY) return 0;
  Invocations().push_back(next_invocation++);
  const std::uint64_t serial = Invocations().back();
  const LRESULT result = CallWindowProcA(keep->procedure, keep->hwnd, message, wparam, lparam);
  Invocations().pop_back();
  Loops().erase(serial);
  return result;
}

LRESULT DeliverFromEvent(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool* use_default) {
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (use_default) *use_default = false;
  if (!window) return 0;
  if (IsGatedInput(message) && !InputGateAllows(hwnd, message)) return 0;
  EventContexts().push_back({hwnd, message, false});
  const LRESULT result = Deliver(window, message, wparam, lparam, false);
  if (use_default) *use_default = EventContexts().back().use_default;
  EventContexts().pop_back();
  return result;
}

bool MarkEventDefault(HWND hwnd, UINT message) {
  if (EventContexts().empty()) return false;
  EventContext& context = EventContexts().back();
  if (context.hwnd != hwnd || context.message != message) return false;
  context.use_default = true;
  return true;
}

bool CallWindowHooks(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (HookChain().empty()) return false;
  CWPSTRUCT record{lparam, wparam, message, hwnd};
  ParamBlock block(&record);
  RunHooksFrom(0, HC_ACTION, 0, block.param());
  return true;
}

}  // namespace win

using win::Find;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return win::Deliver(Find(hwnd), message, wparam, lparam, true);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (hwnd != 0 && !IsWindow(hwnd)) return FALSE;
  win::Queue().push_back(MSG{hwnd, message, wparam, lparam, 0, POINT{}});
  win::WakeQueue();
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  win::Queue().push_back(MSG{0, WM_QUIT, static_cast<WPARAM>(exit_code), 0, 0, POINT{}});
  win::WakeQueue();
}

void CloseWhenIdle(HWND hwnd) {
  EnsureApplication();
  // A box over the window disables it; look again a little later.
  constexpr int kLookAgainMs = 50;
  QTimer::singleShot(0, [hwnd] {
    if (!IsWindow(hwnd)) return;
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
      return;
    }
    QTimer::singleShot(kLookAgainMs, [hwnd] { CloseWhenIdle(hwnd); });
  });
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT /*min_filter*/, UINT /*max_filter*/) {
  (void)hwnd;
  EnsureApplication();
  if (!msg) return FALSE;
  // Loops are told apart by the procedure call that runs them.
  const std::uint64_t invocation = win::Invocations().empty() ? 0 : win::Invocations().back();
  win::LoopMark& mark = win::Loops()[invocation];
  ModalLoop loop;
  const bool described = TakeModalLoopDescription(&loop);
  // A loop is new the first time, when the window it served is gone (the next message box), and
  // when its code described it as a new loop.
  if (described || !mark.valid || (mark.window != 0 && !IsWindow(mark.window))) {
    if (!described) {
      loop.kind = ModalKind::kMessageLoop;
      loop.window = win::NewestShownTopLevel();
      loop.title = GetWindowTextString(loop.window);
    }
    mark = win::LoopMark{invocation, loop.window, false, true};
    const ModalReply reply = AnnounceModalLoop(loop);
    if (reply.action != ModalReply::kRun) {
      win::LoopMark& ended = win::Loops()[invocation];
      ended.abandoned = true;
      ended.reason = reply.action == ModalReply::kAnswer ? kModalLoopAnswered : kModalLoopAbandoned;
      ended.answer = reply.answer;
    }
  }
  // A loop a script ended is over: the next call of this invocation starts a new loop, even while
  // the window the ended loop served (a box left open) still exists.
  const auto end_loop = [msg, invocation] {
    const win::LoopMark ended = win::Loops()[invocation];
    win::Loops().erase(invocation);
    *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(ended.answer), ended.reason, 0, POINT{}};
    return FALSE;
  };
  for (;;) {
    if (win::Loops()[invocation].abandoned) return end_loop();
    if (!win::Queue().empty()) {
      *msg = win::Queue().front();
      win::Queue().pop_front();
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    win::Waiters().push_back(win::Invocations().size());
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    win::Waiters().pop_back();
    if (win::Queue().empty()) {
      if (win::Loops()[invocation].abandoned) return end_loop();
      *msg = MSG{0, WM_NULL, 0, 0, 0, POINT{}};
      return TRUE;
    }
  }
}

BOOL TranslateMessage(const MSG* /*msg*/) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || msg->hwnd == 0) return 0;
  return win::Deliver(Find(msg->hwnd), msg->message, msg->wParam, msg->lParam, false);
}

HHOOK SetWindowsHookExA(int id, HookProcedure procedure, HINSTANCE /*module*/, DWORD /*thread*/) {
  if (id != WH_CALLWNDPROC || !procedure) return 0;
  const HHOOK hook = win::Hooks().Add(std::make_unique<win::Hook>(win::Hook{id, std::move(procedure)}));
  win::HookChain().insert(win::HookChain().begin(), hook);
  return hook;
}

HHOOK SetWindowsHookExA(int id, HookProcFn procedure, HINSTANCE module, DWORD thread_id) {
  if (!procedure) return 0;
  return SetWindowsHookExA(id, HookProcedure(procedure), module, thread_id);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (!win::Hooks().Remove(hook)) return FALSE;
  auto& chain = win::HookChain();
  chain.erase(std::remove(chain.begin(), chain.end(), hook), chain.end());
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK /*hook*/, int code, WPARAM wparam, LPARAM lparam) {
  // The chain position comes from the hook that is running, whatever handle it passes.
  if (win::HookPositions().empty()) return 0;
  return win::RunHooksFrom(win::HookPositions().back() + 1, code, wparam, lparam);
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

}  // namespace rt
