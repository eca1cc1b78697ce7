#pragma once
// The goods navigator "商品录入导航" (window 10 of the goods instance), the hub of goods entry: the
// category tree 属性分类框 (a panel shown and hidden by 分类筛选), the list 导航表 of all goods or of
// one category (navigator_list.h: list row r shows view record r − 1), and the buttons that open
// the goods editor, delete goods and print the list. The goods editor docks at its right edge and
// loads its current row. The stock sheet (from the stock library, through the goods module's
// opener) docks under 录入导航分隔条 and reloads on every move of the current row.
//
// The list listens to the module's "goods changed" signal: a written item's rows are refreshed from
// the view table, a removed item's rows go (the current row then moves as a delete moves it and
// the views follow), many changes reload the list. A row made current by code goes through
// SetCurrentRow or MoveToRow, which have the views follow, since a code move raises no cursor event.
//
// Written as every window of the system: the class owns its form, host and elements as named
// members, builds them in Create and releases them with itself. Closing it closes the goods
// module's tables and writes the list's column widths when the user resized one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/change_signal.h"
#include "goods/docked_stock_sheet.h"
#include "goods/goods_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class SettingsOptionRegistry;
// The options the direct print's 打印设置 saves for the navigator, with what reads them.
void RegisterGoodsNavigatorPrintOptions(SettingsOptionRegistry& registry);

class GoodsEditor;

class GoodsNavigator {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 600;
  static constexpr int kPanelWidth = 180;
  static constexpr const char* kCaption = "商品录入导航";

  GoodsNavigator(ui::UiInstance& goods_ui, GoodsModule& module);
  ~GoodsNavigator();
  GoodsNavigator(const GoodsNavigator&) = delete;
  GoodsNavigator& operator=(const GoodsNavigator&) = delete;

  // Creates the window hidden, maximised into the work area, lists every goods item and makes the
  // first one current; the goods editor opens beside it once the window shows. False when the form
  // cannot be made.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // Button n (1 to 9): 分类筛选, 库存, 编辑, 分类, 删除, 调整分类, 打印表格, 打印设置, 打开全部分类.
  void NavigatorCommand(int n);
  void ShowAllGoods();
  // A category chosen in the tree; a change made with the keyboard (cause 2) is ignored.
  void ShowCategoryGoods(int cause);
  void OpenNavigatorGoodsEditor();
  // 分类: the category editor, modally; the tree is reloaded and the list emptied when the editor
  // changed a saved tree.
  void OpenCategoryEditor();
  // 调整分类: the re-categorisation window, modally.
  void OpenRecategorisation();
  // Docks the stock sheet under the splitter for the current row (reloads it when open).
  void OpenNavigatorStockSheet();
  // The docked stock sheet, while it is open.
  DockedStockSheet* StockSheet();
  // The goods editor, while it is open.
  GoodsEditor* Editor() { return editor_.get(); }

  // What the goods editor reads and writes of the list.
  rt::GridHandle List() const { return 导航表.Grid(); }
  // The current goods row (from 2), or 0 when no goods row is current.
  int CurrentRow() const;
  // Makes the row current (none for row ≤ 0) for the goods editor, which moves the list itself:
  // the docked sheet follows a goods row.
  void SetCurrentRow(int row);
  // Makes the row current for any other mover: the docked sheet and the goods editor follow.
  void MoveToRow(int row);
  const std::string& CurrentCategoryPath() const { return current_category_path_; }
  // The category code path of the selected category (分类编号标签's caption).
  std::string CategoryCodePath() const { return 分类编号标签.Caption(); }
  GoodsModule& Module() { return module_; }

  // The column widths as the navigator keeps them (item k for column k).
  const std::vector<std::string>& CurrentWidths() const { return current_widths_; }
  const std::string& PrintTitle() const { return print_title_; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel title;
  ui::UiLabel hint;
  std::vector<std::unique_ptr<ui::UiButton>> buttons;  // buttons 1 to 9 at 0 to 8
  rt::TreeBox 属性分类框;
  rt::TreeBox CategoryCodeTree;
  rt::GridControl 导航表;
  rt::Splitter 录入导航分隔条;
  rt::Label 分类编号标签;
  rt::Timer 编辑器时钟;

  // The section of the list's direct print: the caption followed by "a".
  static std::string PrintSection();

 private:
  void CreateElements();
  void LoadTrees();
  void LayoutGoodsNavigator();
  void KeepSplitterAtBottom();
  void DockStockSheet();
  void OnNavigatorCellChanged();
  void OnGoodsChanged(RecordChange change, std::string_view key);
  void MoveCursor(int row, bool editor_follows);
  // The editor and the docked sheet show the current row.
  void FollowCurrentRow(bool editor);
  void CreateMenu();
  void SetCategoryPanelWidth(int width);
  void ClearCategorySelection();
  void OnGoodsNavigatorClick(std::int32_t key, std::int32_t kind);
  void ChangeSkin();
  void DeleteNavigatorGoods();
  void OnNavigatorDoubleClick();
  void OnNavigatorWidthChanged(int column);
  void OnNavigatorSplitterMoved(int y);
  void OnGoodsNavigatorClosed();
  void SetPrintTitle();
  std::string GoodsSettingsFile() const;
  void NavigatorPrintSetup();

  GoodsModule& module_;
  ui::UiInstance& goods_ui_;
  std::unique_ptr<GoodsEditor> editor_;
  std::unique_ptr<DockedStockSheet> stock_sheet_;
  std::string current_category_path_;
  std::vector<std::string> current_widths_;
  std::vector<std::string> default_widths_;
  bool widths_changed_ = false;
  bool clearing_selection_ = false;
  bool closing_ = false;  // the window is going: a sheet closed with it lays nothing out
  std::string print_title_;
  ChangeSubscription goods_changed_;
};

}  // namespace tarvin
