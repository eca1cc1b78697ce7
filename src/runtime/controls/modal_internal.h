#pragma once
// Run-time internal: the modal loop every modal window of the controls runs.
#include "runtime/win/modal_loop.h"
#include "runtime/win/win_types.h"

namespace rt::controls {

struct ModalOutcome {
  bool answered = false;  // a test script answered the loop
  bool ended = false;     // a script answered or abandoned it, or the program is quitting
  int answer = 0;
};

// Shows the window and runs the window layer's GetMessageA loop, announced with `details`, until
// the window is closed or hidden. Every other shown window of the program is disabled meanwhile
// and enabled again afterwards. A loop that a script ended destroys the window; a quit message is
// posted again for the loop outside.
ModalOutcome RunModal(HWND window, ModalLoop details);

}  // namespace rt::controls
