#pragma once
// The kit window 套餐合成导航 (window 14, titled "套件合成") of the goods instance: the kit list,
// the edit grid of the open kit's components, the category tree and goods picker to add
// components from, and for matrix kits the preview of the kit's cells (shown above label 4 while
// a matrix kit is open; 按钮4 hides and shows it) in which one component list per cell is composed.
// What the grids do is KitComposer's; the window turns input into its calls and shows its
// messages.
#include "goods/goods_entry.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "stock/kit_composer.h"
#include "stock/stock_navigator_window.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class KitWindow {
 public:
  static constexpr char kCaption[] = "套餐合成导航";

  KitWindow(ui::UiInstance& goods_ui, GoodsModule& module,
            CategoryRoutines categories = GoodsCategoryRoutines());
  ~KitWindow();
  KitWindow(const KitWindow&) = delete;
  KitWindow& operator=(const KitWindow&) = delete;

  // Creates the window with the kits listed.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }
  KitComposer& Composer() { return composer_; }

  // The four buttons by their position, as the host's click routine runs them.
  void KitButtonAction(int button);
  void OpenCurrentKit();

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  ui::UiLabel label1;
  ui::UiLabel label2;
  ui::UiLabel label3;
  ui::UiLabel label4;
  ui::UiButton delete_row;   // button 1 "删除行"
  ui::UiButton add_or_save;  // button 2 "添加" (matrix kits) or "保存" (plain kits)
  ui::UiButton clear_cell;   // button 3 "清除"
  ui::UiButton save_matrix;  // button 4 "保存" (matrix kits)
  ui::UiButton 按钮4;        // "▼" / "▲": the preview shown or hidden
  rt::GridControl 套餐导航表;
  rt::GridControl 套餐编辑表;
  rt::GridControl 数量编辑表;
  rt::GridControl 预览表;
  rt::GridControl 套餐商品表;
  rt::TreeBox 套餐分类框;
  rt::ListBox 列表框1;

 private:
  void CreateElements();
  void BindEvents();
  void Layout();
  void ShowChoiceList();
  void Show(const KitMessage& message);
  void ShowPreview(bool shown);

  GoodsModule& module_;
  CategoryRoutines categories_;
  KitComposer composer_;
  bool preview_shown_ = false;
};

}  // namespace tarvin
