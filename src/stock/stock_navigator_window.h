#pragma once
// The stock navigator "商品库存编辑导航" (window 9) of the goods instance: the goods of a view kind
// (all goods, or advanced-parameter goods) with their stock in the chosen warehouse and in all
// warehouses, the current goods item's colour × size sheet below, which the operator edits and
// saves, and the buttons that open the stock sheet editor and warehouse data printing.
//
// The category tree and the category test are the goods windows' (`GoodsCategoryRoutines`; tests
// may hand in others).
//
// 明细表 keeps the code of the goods item it loaded: "保  存" writes that item, and a "goods
// changed" notice for it (or for many) reloads it. A row made current by code goes through
// MoveToRow, so 明细表 follows (a code move raises no cursor event).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/change_signal.h"
#include "goods/goods_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "stock/goods_matrix.h"
#include "stock/stock_view.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// How a window lists the goods categories and tests a goods item's 分类 against one: the goods
// windows' routines, handed in by whoever registers the window.
struct CategoryRoutines {
  // Fills the tree from spxl.edb.
  std::function<void(GoodsModule&, rt::TreeBox&)> load_tree;
  // The path of a tree item (titles from the root joined by "\") and its own title.
  std::function<std::string(const rt::TreeBox&, int item)> path_of;
  // Whether a 分类 lies under the path.
  std::function<bool(std::string_view category_field, std::string_view path)> in_category;
  // The goods picker of a tree item: the goods that are not kits under it, into the scratch
  // table lsk\lssjk.edb and the picker grid (row r is scratch record r).
  std::function<void(GoodsModule&, rt::TreeBox&, int item, rt::GridHandle picker)> load_goods;
};
// The goods windows' routines: LoadCategoryTree on spxl.edb, CategoryPathOf, IsInCategory and
// LoadCategoryGoods (through lsk\lssjk.edb).
CategoryRoutines GoodsCategoryRoutines();

class StockNavigatorWindow {
 public:
  static constexpr char kCaption[] = "商品库存编辑导航";

  StockNavigatorWindow(ui::UiInstance& goods_ui, GoodsModule& module, StockViewKind kind,
                       CategoryRoutines categories = GoodsCategoryRoutines());
  ~StockNavigatorWindow();
  StockNavigatorWindow(const StockNavigatorWindow&) = delete;
  StockNavigatorWindow& operator=(const StockNavigatorWindow&) = delete;

  // Creates the window maximised in the work area and lists every goods item of the view kind.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The window's commands, as its buttons and lists run them.
  void LoadAllGoodsView();
  void LoadCategoryView(int tree_item);
  void SelectNavigatorWarehouse();
  void LoadCurrentGoodsSheet();
  void ShowPreviousGoods();
  void ShowNextGoods();
  // Makes the row current and loads its goods item into 明细表.
  void MoveToRow(int row);
  void SaveSheet();
  void ClearSheet();
  void SwitchSheetAxes();
  void GenerateArticleCodes();
  void ToggleCategoryTree();
  void OpenStockSheetEditor();

  // What the other windows are opened with (the stock sheet editor and warehouse data printing);
  // unset, their buttons do nothing.
  std::function<void(StockNavigatorWindow&)> open_sheet_editor;
  std::function<void(StockNavigatorWindow&)> open_printing;

  // The 1-based warehouse of the list (0 none), the current goods row, the last sheet's counts.
  int WarehouseIndex() const { return 仓库名称框.ListIndex() + 1; }
  int CurrentRow() const;
  // Column 0 of the current row: the goods code, empty on a header or the totals row.
  std::string CurrentGoodsCode() const;
  bool AxesSwapped() const { return axes_swapped_; }
  StockViewKind Kind() const { return kind_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel title;
  ui::UiLabel tree_caption;
  ui::UiLabel list_caption;
  ui::UiButton 筛选分类;
  ui::UiButton 切换独立窗口;
  ui::UiButton 综合打印;
  ui::UiButton 全部打开;
  ui::UiButton 清空表格;
  ui::UiButton 切换显示;
  ui::UiButton 生成货号;
  ui::UiButton 上一条;
  ui::UiButton 下一条;
  ui::UiButton 保存;  // caption "保  存"
  rt::GridControl 库存总表;
  rt::GridControl 明细表;
  // The legend of the list's row colours: 正常, 不够 (under the lower limit), 超额 (over the upper).
  rt::Panel 图片框1, 图片框2, 图片框3;
  rt::Label 标签1, 标签2, 标签3;
  rt::Splitter 商品编辑分隔条;
  rt::TreeBox 总分类框;
  rt::ListBox 仓库名称框;
  rt::Timer 时钟1;

 private:
  void CreateElements();
  void BindEvents();
  void Layout();
  void OnClick(std::int32_t key, std::int32_t kind);
  void OnGoodsColumnResized(int column, int width);
  void FillView(std::string_view title, const CategoryTest& in_category);
  void LoadSheet();
  // The warehouses as stored now (a warehouse added, deleted or renamed elsewhere): 仓库名称框 is
  // filled again, the chosen warehouse kept by its code, else the first chosen, and 明细表's caption
  // names it. True when the list changed.
  bool RechooseWarehouse();
  bool Busy() const { return 时钟1.Interval() != 0; }
  void Show(std::string_view text, int flags, std::string_view box_title = {});
  ExtensionFlags CurrentFlags() const;

  GoodsModule& module_;
  StockViewKind kind_;
  CategoryRoutines categories_;
  bool axes_swapped_ = false;
  bool enter_opens_sheet_ = true;
  bool tree_shown_ = false;
  std::vector<std::string> widths_;
  bool widths_changed_ = false;
  MatrixCounts counts_;
  std::string sheet_code_;                 // the goods item 明细表 shows
  std::vector<std::string> sheet_loaded_;  // 明细表's cells as loaded or last saved
  bool saving_sheet_ = false;              // its own save is writing the item
  std::string settings_;                   // the goods folder's zovo.ini
  // The warehouses 仓库名称框 lists, as they were when it was filled.
  WarehouseList shown_warehouses_;
  ChangeSubscription goods_changed_;
};

}  // namespace tarvin
