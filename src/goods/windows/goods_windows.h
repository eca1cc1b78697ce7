#pragma once
// The goods module opens the goods windows through openers; this library registers them, so the
// goods library needs none of its windows.
#include "goods/goods_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// Registers the goods windows with the goods module, each opened modally on the goods instance:
// GoodsModuleEntry type 2 opens the goods navigator. The shell calls it once at start-up; both
// objects must outlive the module's use of the openers.
void RegisterGoodsWindows(GoodsModule& module, ui::UiInstance& goods_ui);

}  // namespace tarvin
