#include "stock/stock_windows.h"

#include "stock/warehouse_window.h"

namespace tarvin {

void RegisterStockWindows(GoodsModule& module, ui::UiInstance& goods_ui) {
  module.RegisterWindow(GoodsWindow::kWarehouses, [&goods_ui](GoodsModule& goods) {
    WarehouseWindow window(goods_ui, goods);
    if (window.Create()) window.ShowModal();
  });
}

}  // namespace tarvin
