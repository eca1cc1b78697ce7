#pragma once
// Connects a detail box's 设置 and 导入 to the goods windows 19 (page titles) and 16 (goods import
// in its detail mode), which work on the box only through the DetailTarget handed over here.
#include "goods/windows/detail_target.h"
#include "runtime/win/win_types.h"
#include "stock/detail_editor.h"

namespace tarvin {

class GoodsModule;

// The box as the goods windows see it; `number` is 1 for window 15, 2 for window 13.
DetailTarget DetailTargetOf(DetailEditor& editor, int number);
// 设置 and 导入 of the box open windows 19 and 16 modally, owned by `owner`.
void ConnectDetailWindows(DetailEditor& editor, GoodsModule& module, int number, rt::HWND owner);

}  // namespace tarvin
