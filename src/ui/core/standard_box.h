#pragma once
// A library message shown in the run time's standard message box, for an instance without a box
// of its own (the statistics windows report through the standard box): the library's kinds, icons
// and answers in the run time's terms, with the same text, title and owner.
#include <cstdint>
#include <string_view>

#include "runtime/gdi/types.h"

namespace tarvin::ui {

struct MessageBoxOptions;

// Kinds 0 to 5 show the same buttons (in the run time's captions); a kind without buttons shows
// 确定 alone, so the box can always be closed, and answers 1 (取消) as the library's box of that
// kind does. Icons 16, 32, 48 and 64 are the same, 128 (success) shows as information and any other
// as the error icon. The answer is the library's for the button; 1 when the box could not be made.
// The standard box beeps with an icon whatever `beep` says and calls no on_created routine.
std::int32_t ShowInStandardBox(rt::HWND owner, std::string_view text, const MessageBoxOptions& options);

}  // namespace tarvin::ui
