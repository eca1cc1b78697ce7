#include "ui/core/standard_box.h"

#include "runtime/controls/dialogs.h"
#include "ui/core/ui_message_box.h"

namespace tarvin::ui {

namespace {

bool HasButtons(std::int32_t kind) { return kind >= kBoxConfirm && kind <= kBoxCancelRetry; }

int StandardIcon(std::int32_t icon) {
  switch (icon) {
    case kIconNone:
    case kIconError:
    case kIconQuestion:
    case kIconWarning:
    case kIconInformation:
      return icon;
    case kIconSuccess:
      return kIconInformation;
    default:
      // The library's box shows an unknown icon type with the error cell.
      return kIconError;
  }
}

}  // namespace

std::int32_t ShowInStandardBox(rt::HWND owner, std::string_view text, const MessageBoxOptions& options) {
  // The library's kinds are the standard box's button sets, and its answers the standard box's
  // button numbers less one (确定 1 → 确认 0, 取消 2 → 1, … 否 7 → 6).
  const int buttons = HasButtons(options.kind) ? options.kind : rt::kBoxOk;
  const int answer = rt::StandardMessageBox(text, buttons | StandardIcon(options.icon), options.title, owner);
  if (answer <= 0 || !HasButtons(options.kind)) return kAnswerCancel;
  return answer - 1;
}

}  // namespace tarvin::ui
