#pragma once
// The basic-parameter stock editor "基本参数商品库存编辑" (window 15) of the goods instance: the
// basic goods of one category with their stock in the chosen warehouse, typed straight into the
// grid, each goods item's detail text edited in the detail box beside its row, and one save of
// the whole category into the goods table. F1 asks the shared context's help hook for 仓库说明,
// topic 2.
#include <string>
#include <vector>

#include "goods/goods_entry.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "stock/detail_editor.h"
#include "stock/stock_navigator_window.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class BasicStockWindow {
 public:
  static constexpr char kCaption[] = "基本参数商品库存编辑";

  BasicStockWindow(ui::UiInstance& goods_ui, GoodsModule& module,
                   CategoryRoutines categories = GoodsCategoryRoutines());
  ~BasicStockWindow();
  BasicStockWindow(const BasicStockWindow&) = delete;
  BasicStockWindow& operator=(const BasicStockWindow&) = delete;

  // Creates the window maximised in the work area; the grid stays empty until a category is
  // chosen.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The window's commands.
  void LoadBasicCategoryView(int tree_item);
  void SelectBasicWarehouse();
  void ShowDetailBox();
  void Save();
  void Print();

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  ui::UiLabel tree_caption;
  ui::UiLabel list_caption;
  ui::UiButton 保存;
  ui::UiButton 打印;
  rt::GridControl 一级库存总表;
  rt::TreeBox 一级分类框;
  rt::ListBox 对应仓库;
  DetailEditor 详情{{.target_column = 14,
                     // A text typed and left (another row clicked) reaches its row, never lost
                     // under a later 保存成功.
                     .rebuild_on_lost_focus = true,
                     .picture_rebuilds = false}};
  rt::Timer 时钟1;

 private:
  void CreateElements();
  void BindEvents();
  void Layout();
  void OnClick(std::int32_t key, std::int32_t kind);
  void OnColumnResized(int column, int width);
  void Show(std::string_view text, int flags);
  int WarehouseIndex() const { return 对应仓库.ListIndex() + 1; }

  GoodsModule& module_;
  CategoryRoutines categories_;
  bool category_loaded_ = false;
  std::vector<std::string> widths_;
  bool widths_changed_ = false;
  std::string settings_;
};

}  // namespace tarvin
