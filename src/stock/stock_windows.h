#pragma once
// The goods module opens the stock windows through openers; this library registers them, so the
// goods library needs none of its windows.
#include "goods/goods_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class StockNavigatorWindow;
struct StockSheetOpener;

// What the stock navigator opens its sheet editor with: its list and warehouse, and its MoveToRow,
// so the editor's 上一条 and 下一条 have the navigator's 明细表 follow.
StockSheetOpener NavigatorSheetOpener(StockNavigatorWindow& navigator);

// Registers the stock windows with the goods module, each opened modally on the goods instance:
// GoodsModuleEntry type 1 opens the warehouse window, type 3 kinds 1 and 3 the stock navigator, type 3
// kind 2 the basic-parameter stock editor, type 4 the kit window; and the stock sheet the goods
// navigator docks under its list (not modal, kind 2). The shell
// calls it once at start-up; both objects must outlive the module's use of the openers.
void RegisterStockWindows(GoodsModule& module, ui::UiInstance& goods_ui);

}  // namespace tarvin
