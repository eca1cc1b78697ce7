#pragma once
// The single-instance rule: one running copy of the program per user, told by a named event
// that bears the product title.
#include <string_view>

#include "runtime/win/win_types.h"

namespace tarvin {

// 1 when another copy holds the event already (nothing is kept); otherwise creates it, keeps its
// handle in `instance_event` and returns 0. Of two copies starting at the same moment exactly
// one gets 0: creating reports an event that appeared since the first look.
int EnsureSingleInstance(std::string_view product_title, rt::HANDLE32& instance_event);

// The text a second copy shows before it ends.
inline constexpr std::string_view kAlreadyRunningText = "系统正在运行！不能重复启动";

}  // namespace tarvin
