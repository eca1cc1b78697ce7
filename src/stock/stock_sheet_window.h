#pragma once
// The stock sheet editor "二级商品库存单表编辑" (window 13) as the stock navigator opens it (kind 1:
// modal, maximised): one goods item of the navigator's list in one warehouse, a row per cell of
// its colour × size matrix, saved into the view table and the goods table; the detail box edits
// each cell's detail text. Previous and next follow the navigator's rows. The goods navigator
// docks kind 2 under its list: a borderless child with a strip of its own, no detail box, no
// order choice, reloaded by the navigator on every move of its current row.
//
// The sheet keeps the code of the goods item it loaded: 保存 writes that item whatever row is
// current now, and a "goods changed" notice for it (or for many) reloads the sheet.
#include <functional>
#include <string>
#include <vector>

#include "core/change_signal.h"
#include "goods/docked_stock_sheet.h"
#include "goods/goods_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "stock/detail_editor.h"
#include "stock/goods_matrix.h"

namespace tarvin {

// What the opener hands the editor.
struct StockSheetOpener {
  rt::GridHandle list = 0;          // the opener's goods list: its current row chooses the goods item
  int warehouse_index = 1;          // the opener's warehouse, preselected (kind 1)
  bool order_choice_hidden = true;  // the display-order box hidden, the axes not swapped
  int kind = 1;                     // 1 the stock navigator's modal window, 2 docked in the goods navigator
  StockSheetDock dock = {};         // kind 2: the navigator window and the place under its splitter
  // The opener's routine that makes a row of its list current and has its views follow; 上一条 and
  // 下一条 go through it (kind 2 through the dock's).
  std::function<void(int row)> move_row;
};

class SettingsOptionRegistry;
// What 打印设置 saves for 二级商品库存单表编辑: the widths its grid opens with (its direct print
// reads no page setup, so none is offered).
void RegisterStockSheetPrintOptions(SettingsOptionRegistry& registry);

class StockSheetWindow {
 public:
  static constexpr char kCaption[] = "二级商品库存单表编辑";

  StockSheetWindow(GoodsModule& module, StockSheetOpener opener);
  ~StockSheetWindow();
  StockSheetWindow(const StockSheetWindow&) = delete;
  StockSheetWindow& operator=(const StockSheetWindow&) = delete;

  // Creates the window and loads the opener's current goods item.
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The commands of the toolbar, the strip, the list and the radios.
  void Save();
  void PrintSheet();
  void PrintSettings();
  void ShowPreviousSheetGoods();
  void ShowNextSheetGoods();
  void SelectSheetWarehouse();
  void ChooseMatrixOrder(bool swapped);
  void GenerateArticleCodes();
  void ClearStock();
  void ShowSheetDetailBox();
  // Kind 2: reloads the opener's current goods item under the busy marker.
  void RefreshStockMatrix();
  // Kind 2 (按钮4): collapses the sheet to its strip, or shows and reloads it.
  void ToggleSheetPanel();
  // Kind 2 (按钮3): closes the docked sheet.
  void CloseStockSheet();
  bool Busy() const { return 时钟1.Interval() != 0; }
  int Kind() const { return opener_.kind; }

  rt::Form form;
  rt::Toolbar 工具条2;  // 0 保存, 1 打印, 2 打印设置, 3 上一条, 4 下一条
  rt::Label 标签13;
  rt::EditBox 商品编号框;
  rt::Label 标签15;
  rt::EditBox 商品名称框;
  rt::Button 按钮8;  // 生成货号
  rt::Button 按钮9;  // 清空库存
  // Kind 2's strip.
  rt::Label 透明标签1;
  rt::Button 按钮4;   // ▼ collapse / ▲ show
  rt::Button 按钮10;  // 清空库存
  rt::Button 按钮7;   // 生成货号
  rt::Button 按钮6;   // 打印
  rt::Button 按钮5;   // 保存
  rt::Button 按钮3;   // close
  rt::GridControl 单表;
  rt::Label 仓库列表标签;
  rt::ListBox 仓库选择;
  rt::GroupBox 外形框2;
  rt::RadioButton 单选框1;
  rt::RadioButton 单选框2;
  DetailEditor 详情{{}};
  rt::Timer 时钟1;

 private:
  void Load();
  // The warehouses as stored now, by code: a delete elsewhere moves every later warehouse's figures
  // one pair on, so the list is filled again and the chosen warehouse kept by its code (its new
  // place, its new name), else the first is chosen; the caption names the one whose pair is read.
  void RechooseWarehouse();
  // Another window saved the item: typed pieces cannot stay over what it stored, so they are said
  // to go before the item is read again.
  void OnGoodsSavedElsewhere();
  std::vector<std::string> SheetCells() const;
  void CreateDockStrip();
  void Layout();
  void LayoutDocked();
  void Show(std::string_view text, int flags);
  ExtensionFlags CurrentFlags() const;
  int OpenerRow() const;
  // The opener's last goods row: kind 1's list ends in a totals row, the goods navigator's does not.
  int LastOpenerGoodsRow() const;
  void MoveOpenerRow(int row);

  GoodsModule& module_;
  StockSheetOpener opener_;
  bool axes_swapped_ = false;
  MatrixCounts counts_;
  std::vector<std::string> widths_;
  std::vector<std::string> default_widths_;
  bool widths_changed_ = false;
  std::string settings_;
  std::string loaded_code_;
  // The warehouses 仓库选择 lists, as they were when it was filled: the save names the chosen one by
  // its code, whatever the module's list holds by then.
  WarehouseList shown_warehouses_;
  // The sheet's cells as loaded or last saved: a difference is typed work not yet saved.
  std::vector<std::string> loaded_cells_;
  bool saving_ = false;
  ChangeSubscription goods_changed_;
};

}  // namespace tarvin
