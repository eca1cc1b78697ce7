#pragma once
// The library's modal message box: a small custom-drawn window of the instance's class, skinned
// like its owner, with an optional icon, the message text and up to three buttons chosen by the
// kind. ShowMessageBox blocks in its own message loop until the box is gone and returns the
// answer; a box closed in any other way than by a button (Esc, also in a kind without buttons, or
// the close button) answers 1 (取消). The owner is disabled while the box is open. A box that cannot
// be created answers 1 at once. An instance without a message box of its own (statistics) shows
// its messages in the run time's standard box instead (standard_box.h). In an instance whose
// message-box class procedure closes the box on Esc and posts the quit message when it is
// destroyed, the box binds no key routine and its loop runs until that quit message.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "ui/core/event_routine.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"

namespace tarvin::ui {

class UiLibraryInstance;

// The buttons, right to left: 0 确认; 1 取消 确认; 2 放弃 重试 忽略; 3 取消 否 是; 4 否 是;
// 5 取消 重试. Any other kind shows no button.
enum MessageBoxKind : std::int32_t {
  kBoxConfirm = 0,
  kBoxCancelConfirm = 1,
  kBoxAbortRetryIgnore = 2,
  kBoxCancelNoYes = 3,
  kBoxNoYes = 4,
  kBoxCancelRetry = 5,
};

enum MessageBoxResult : std::int32_t {
  kAnswerConfirm = 0,
  kAnswerCancel = 1,
  kAnswerAbort = 2,
  kAnswerRetry = 3,
  kAnswerIgnore = 4,
  kAnswerYes = 5,
  kAnswerNo = 6,
};

// Icon types: the system's message-box icon flags.
enum MessageBoxIcon : std::int32_t {
  kIconNone = 0,
  kIconError = 16,
  kIconQuestion = 32,
  kIconWarning = 48,
  kIconInformation = 64,
  kIconSuccess = 128,
};

// The optional arguments of ShowMessageBox, with their defaults.
struct MessageBoxOptions {
  std::int32_t kind = kBoxConfirm;
  std::string title = "提示：";
  std::int32_t icon = kIconNone;
  // Called once with (box window, width, height) after the box is built and before it shows.
  UiEventRoutine on_created = {};
  bool beep = true;  // beeps only with an icon
};

// The objects of one open box: its host (a MenuWindowHost in an instance whose windows have
// those), the buttons of slots 1 to 3 (slot 1 rightmost) and the text label. The label's tag holds
// the owner's window handle, each button's tag its answer.
struct MessageBoxState {
  explicit MessageBoxState(UiLibraryInstance& ui);
  rt::HWND window = 0;
  std::int32_t result = kAnswerCancel;
  std::unique_ptr<WindowHost> host;
  std::array<std::unique_ptr<UiButton>, 3> buttons;
  UiLabel label;
  bool running = false;  // while its ShowMessageBox call has not returned
  bool variant = false;  // the instance's message_box_variant option
};

std::int32_t ShowMessageBox(UiLibraryInstance& ui, rt::HWND owner, std::string_view text,
                            const MessageBoxOptions& options = {});

// The cell of an icon type in the icon strip: (x, 0, 40, 40); an unknown type takes the error cell.
rt::RectF MessageBoxIconCell(std::int32_t icon);

// The box's routines, as its host calls them.
// Makes the button of a slot (1, 2 or 3) for a box of that size; its tag is the answer.
void AddMessageBoxButton(MessageBoxState& box, int slot, rt::HWND window, std::string_view caption,
                         std::int32_t result, int width, int height);
// Background painting: the glassy bands and, when the box has one, the icon.
void DrawMessageBoxIcon(rt::HWND window, rt::GpGraphics graphics, int width, int height,
                        int separator_inset = 6);
// Resized: the buttons that exist move to their places for the new size.
void LayoutMessageBoxButtons(MessageBoxState& box, int width, int height);
// Click: a button answers and closes the box; the close button only gives the owner back. -1.
std::int32_t OnMessageBoxButton(UiLibraryInstance& ui, MessageBoxState& box, rt::HWND window,
                                std::int32_t key, std::int32_t kind);
// Key down: Esc closes the box (0); every other key goes on (-1).
std::int32_t OnMessageBoxKey(rt::HWND window, std::int32_t virtual_key);

}  // namespace tarvin::ui
