// The modal loop of forms, boxes and dialogs: the window layer's GetMessageA loop, with every
// other window of the program disabled while it runs.
#include "runtime/controls/modal_internal.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt::controls {
namespace {

std::vector<HWND> DisableOthers(HWND window) {
  std::vector<HWND> disabled;
  for (HWND other : win::TopLevelOrder()) {
    if (other == window || !IsWindowVisible(other) || !IsWindowEnabled(other)) continue;
    EnableWindow(other, FALSE);
    disabled.push_back(other);
  }
  return disabled;
}

void EnableAgain(const std::vector<HWND>& windows) {
  for (HWND other : windows)
    if (IsWindow(other)) EnableWindow(other, TRUE);
}

}  // namespace

ModalOutcome RunModal(HWND window, ModalLoop details) {
  ModalOutcome outcome;
  if (!IsWindow(window)) return outcome;
  const std::vector<HWND> disabled = DisableOthers(window);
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
  // The window in front before the modal one takes the activation back.
  for (HWND other : disabled)
    if (IsWindow(other) && IsWindowVisible(other)) {
      SetActiveWindow(other);
      break;
    }
  return outcome;
}

}  // namespace rt::controls
