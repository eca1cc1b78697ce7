// The modal loop of forms, boxes and dialogs: the window layer's GetMessageA loop, with every
// other window of the program disabled while it runs.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "runtime/controls/busy.h"
#include "runtime/controls/modal_internal.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::controls {
namespace {

struct Disabled {
  HWND window = 0;
  QPointer<QWidget> focus;  // the widget that had the window's focus
};

// Disabling a window moves its focus on: each window's focus is noted first, and given back when it
// is enabled again, so typing goes on where it was (an editor stays open over its cell).
std::vector<Disabled> DisableOthers(HWND window) {
  std::vector<Disabled> disabled;
  for (HWND other : win::TopLevelOrder()) {
    if (other == window || !IsWindowVisible(other) || !IsWindowEnabled(other)) continue;
    const win::WindowObject* object = win::FindRaw(other);
    disabled.push_back({other, object && object->widget ? object->widget->focusWidget() : nullptr});
    EnableWindow(other, FALSE);
  }
  return disabled;
}

void EnableAgain(const std::vector<Disabled>& windows) {
  for (const Disabled& other : windows) {
    if (!IsWindow(other.window)) continue;
    EnableWindow(other.window, TRUE);
    // Once the caller has seen the answer: a window that acts when its box gets the focus back (as
    // 增减仓库's name box does) has set up what it needs by then.
    const QPointer<QWidget> focus = other.focus;
    if (focus)
      QTimer::singleShot(0, focus, [focus] {
        if (focus && focus->isVisible() && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
      });
  }
}

}  // namespace

ModalOutcome RunModal(HWND window, ModalLoop details) {
  ModalOutcome outcome;
  if (!IsWindow(window)) return outcome;
  const BusyCursorPause normal_cursor;
  const HWND active = GetActiveWindow();
  const std::vector<Disabled> disabled = DisableOthers(window);
  ShowWindow(window, SW_SHOWNORMAL);
  details.window = window;
  DescribeNextModalLoop(details);
  MSG msg;
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (!GetMessageA(&msg, 0, 0, 0)) {
      outcome.ended = true;
      if (msg.lParam == kModalLoopAnswered) {
        outcome.answered = true;
        outcome.answer = static_cast<int>(msg.wParam);
      } else if (msg.lParam != kModalLoopAbandoned) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // the program is quitting: the outer loop ends too
      }
      if (IsWindow(window)) DestroyWindow(window);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  TakeModalLoopDescription(nullptr);  // a window gone before its loop opened leaves none behind
  EnableAgain(disabled);
  // The window that was active before the modal one takes the activation back, else the one that
  // was in front.
  HWND back = 0;
  for (const Disabled& other : disabled) {
    if (!IsWindow(other.window) || !IsWindowVisible(other.window)) continue;
    if (back == 0 || other.window == active) back = other.window;
  }
  if (back != 0) SetActiveWindow(back);
  return outcome;
}

}  // namespace rt::controls
