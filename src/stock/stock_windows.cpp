/*
 * Gives the goods module one opener for each stock window it can ask for. A modal opener builds
 * its window as a local object, shows it if Create succeeds and drops it when ShowModal returns,
 * so nothing of it lasts between openings. The navigator gets two more callbacks, for its sheet
 * editor and its printing, and both run while the navigator still exists. The docked sheet
 * differs: it is a heap object handed over to the caller.
 */
#include "stock/stock_windows.h"

#include <memory>

#include "stock/basic_stock_window.h"
#include "stock/kit_window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_print_window.h"
#include "stock/stock_sheet_window.h"
#include "stock/warehouse_window.h"

namespace tarvin {

namespace {

// The stock sheet as the goods navigator docks it under its list.
class NavigatorStockSheet : public DockedStockSheet {
 public:
  NavigatorStockSheet(GoodsModule& module, const StockSheetDock& dock)
      : window_(module,
                {.list = dock.list, .order_choice_hidden = true, .kind = 2, .dock = dock, .move_row = {}}) {}
  bool Create(rt::HWND host) { return window_.Create(host); }
  bool IsOpen() const override { return window_.form.Exists(); }
  bool Busy() const override { return window_.Busy(); }
  void RefreshStockMatrix() override { window_.RefreshStockMatrix(); }
  void Place(int left, int top, int width, int height) override {
    window_.form.Move(left, top, width, height);
  }
  rt::HWND Handle() const override { return window_.Handle(); }

 private:
  StockSheetWindow window_;
};

}  // namespace

StockSheetOpener NavigatorSheetOpener(StockNavigatorWindow& navigator) {
  // Grid, warehouse index and kind are read once, when the editor opens. move_row keeps a
  // reference instead, so the opener must not outlive the navigator.
  return {.list = navigator.库存总表.Grid(),
          .warehouse_index = navigator.WarehouseIndex(),
          .order_choice_hidden = navigator.Kind() == StockViewKind::kAll,
          .move_row = [&navigator](int row) { navigator.MoveToRow(row); }};
}

void RegisterStockWindows(GoodsModule& module, ui::UiInstance& goods_ui) {
  module.RegisterWindow(GoodsWindow::kWarehouses, [&goods_ui](GoodsModule& goods) {
    WarehouseWindow window(goods_ui, goods);
    if (window.Create()) window.ShowModal();
  });
  module.RegisterWindow(GoodsWindow::kStockNavigator, [&goods_ui](GoodsModule& goods) {
    // Mode 3 gives kAdvanced and every other mode kAll, which also hides the order choice in the
    // sheet editor.
    const StockViewKind kind =
        goods.StockNavigatorMode() == 3 ? StockViewKind::kAdvanced : StockViewKind::kAll;
    StockNavigatorWindow window(goods_ui, goods, kind);
    window.open_sheet_editor = [&goods](StockNavigatorWindow& navigator) {
      StockSheetWindow sheet(goods, NavigatorSheetOpener(navigator));
      if (sheet.Create(navigator.Handle())) sheet.ShowModal();
    };
    window.open_printing = [&goods_ui, &goods](StockNavigatorWindow& navigator) {
      // A callable, so the print window can ask for the goods code again at any time; the axes
      // setting is passed as it stands at opening.
      const auto current_code = [&navigator] { return navigator.CurrentGoodsCode(); };
      StockPrintWindow printing(goods_ui, goods, current_code, navigator.AxesSwapped());
      if (printing.Create(navigator.Handle())) printing.ShowModal();
    };
    if (window.Create()) window.ShowModal();
  });
  module.RegisterDockedStockSheet([&module](const StockSheetDock& dock) -> std::unique_ptr<DockedStockSheet> {
    auto sheet = std::make_unique<NavigatorStockSheet>(module, dock);
    // A null result means that nothing was docked; the unique_ptr destroys the sheet on the way
    // out.
    if (!sheet->Create(dock.host)) return nullptr;
    return sheet;
  });
  module.RegisterWindow(GoodsWindow::kBasicStockEditor, [&goods_ui](GoodsModule& goods) {
    BasicStockWindow window(goods_ui, goods);
    if (window.Create()) window.ShowModal();
  });
  module.RegisterWindow(GoodsWindow::kKits, [&goods_ui](GoodsModule& goods) {
    KitWindow window(goods_ui, goods);
    if (window.Create()) window.ShowModal();
  });
}

}  // namespace tarvin
