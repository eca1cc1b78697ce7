#pragma once
// Warehouse data printing "仓库数据打印" (window 20, 546 × 383): the operator chooses how stock is
// summed over warehouses and which goods to print (the stock navigator's current goods item, one
// named item, a category or all goods), then previews a stock list, labels or a price list. The
// reports and their events are StockPrintJob's; missing choices show in the goods instance's
// message box. The category tree fills from the goods windows' routines once they are connected.
#include <functional>
#include <string>

#include "goods/goods_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_print.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class StockPrintWindow {
 public:
  static constexpr char kCaption[] = "仓库数据打印";

  // `current_code` gives the goods code of the stock navigator's current row (empty for none).
  StockPrintWindow(ui::UiInstance& goods_ui, GoodsModule& module, std::function<std::string()> current_code,
                   bool axes_swapped, CategoryRoutines categories = GoodsCategoryRoutines());
  ~StockPrintWindow();
  StockPrintWindow(const StockPrintWindow&) = delete;
  StockPrintWindow& operator=(const StockPrintWindow&) = delete;

  // False when the form cannot be made or a template does not load (the window then closes).
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }
  StockPrintJob& Job() { return job_; }

  // The three buttons: the choices checked, then the preview (not modal).
  void PrintStock() { Preview(StockPrintMode::kStock); }
  void PrintLabels() { Preview(StockPrintMode::kLabels); }
  void PrintPrices() { Preview(StockPrintMode::kPrices); }
  // The choices as the lists hold them now.
  StockPrintChoices Choices() const;

  rt::Form form;
  rt::Label 标签1;
  rt::ListBox 选择仓库框;
  rt::ListBox 仓库列表框;
  rt::Label 标签2;
  rt::ListBox 方法列表框;
  rt::ListBox 名称框;
  rt::ListBox 列表框1;
  rt::TreeBox 树型框1;
  rt::Button 按钮2;  // 打印库存
  rt::Button 按钮1;  // 打印标签
  rt::Button 按钮3;  // 打印价格

 private:
  void Preview(StockPrintMode mode);
  void OnWarehouseOptionChosen(int item);
  void OnGoodsRangeChosen(int item);

  ui::UiInstance& goods_ui_;
  GoodsModule& module_;
  std::function<std::string()> current_code_;
  bool axes_swapped_ = false;
  CategoryRoutines categories_;
  StockPrintJob job_;
};

}  // namespace tarvin
