#pragma once
// Nested (modal) loops announce themselves here as they open: a message-box style GetMessageA
// loop, a popup menu, the About box, and the dialogs of other run-time layers. Production code
// installs nothing and every loop runs normally; a test installs a hook (win/testing) that runs
// the next scripted action when a loop opens and reports a loop that no script expected.
#include <functional>
#include <string>
#include <vector>

#include "runtime/gdi/types.h"

namespace rt {

enum class ModalKind {
  kMessageLoop,  // a GetMessageA loop opened inside the program (e.g. a message box)
  kPopupMenu,    // TrackPopupMenu
  kAboutBox,     // ShellAboutA
  kDialog,       // any other modal window of the run time
};

struct ModalLoop {
  ModalKind kind = ModalKind::kMessageLoop;
  HWND window = 0;    // the window the loop serves (message box, menu window), 0 when none
  std::string title;  // GBK texts the loop shows, for a script to look at
  std::string text;
  // A box's text as UTF-8, when it names a character GBK cannot hold (`text` shows it as "?").
  std::string utf8_text;
  int icon = 0;                      // a box's icon type (16, 32, 48, 64), 0 when none
  std::vector<std::string> buttons;  // a box's button captions, left to right
};

struct ModalReply {
  enum Action {
    kRun,      // let the loop run (a script may have injected input already)
    kAnswer,   // end the loop at once with `answer`
    kAbandon,  // end the loop at once as cancelled (an unexpected loop in a test)
  };
  Action action = kRun;
  int answer = 0;
};

using ModalLoopHook = std::function<ModalReply(const ModalLoop&)>;

// Installs the hook (empty removes it); returns the previous one.
ModalLoopHook SetModalLoopHook(ModalLoopHook hook);
// Called by every nested loop when it opens.
ModalReply AnnounceModalLoop(const ModalLoop& loop);
// How many nested loops have opened in this process so far, answered by a script or not: two
// counts tell whether a box or modal window opened between them.
unsigned long ModalLoopsOpened();

// Describes the next GetMessageA loop that the calling code opens: it is announced as a new loop
// with these details (kind, window, title, text, icon, buttons), even when the same procedure call
// ran a loop before. A window that runs its own loop (a modal form, a box, a dialog) says here
// what it shows, so a script can check it.
void DescribeNextModalLoop(const ModalLoop& loop);
// The description waiting for the next loop, taken (cleared) by the loop that announces it.
bool TakeModalLoopDescription(ModalLoop* loop);

// A GetMessageA loop that a script ended returns FALSE with a WM_QUIT message whose lParam says
// why: answered (wParam holds the answer) or abandoned. A real quit has lParam 0.
inline constexpr LPARAM kModalLoopAnswered = 0x51A0;
inline constexpr LPARAM kModalLoopAbandoned = 0x51A1;

}  // namespace rt
