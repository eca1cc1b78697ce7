#pragma once
// The re-categorisation window "调整商品分类" (window 17 of the goods instance), opened modally by
// the goods navigator's 调整分类: moves the ticked goods of one category (左树型框) into a leaf
// category (右树型框), and finds and repairs goods whose 分类 names no leaf category. The list
// stages its goods in the module's staging table (grid row r shows staging record r), never in the
// navigator's view table. Long work shows the wait window while 时钟1 runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "goods/category_refile.h"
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

class GoodsModule;

class RecategoriseWindow {
 public:
  static constexpr const char* kCaption = "调整商品分类";

  // `reset_opener` runs on closing once goods were adjusted in this run of the program (the
  // navigator clears its category selection and its list).
  RecategoriseWindow(ui::UiInstance& goods_ui, GoodsModule& module, std::function<void()> reset_opener);
  ~RecategoriseWindow();
  RecategoriseWindow(const RecategoriseWindow&) = delete;
  RecategoriseWindow& operator=(const RecategoriseWindow&) = delete;

  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  void ChooseCurrentCategory(int cause);
  void ChooseTargetCategory(int cause);
  void SetAllAdjustMarks(bool tick);
  void RunCategoryAdjustment();
  void CheckMisfiledGoods();
  void RepairMisfiledGoods();
  bool Busy() const { return 时钟1.Interval() != 0; }
  // Where a test makes the adjustment fail.
  void InjectFault(AdjustmentFault fault) { fault_ = fault; }

  rt::Form form;
  ui::WindowHost host;
  ui::UiButton 执行调整;
  ui::UiLabel 现行分类, 要改成的分类;
  rt::TreeBox 左树型框;
  rt::GridControl 商品表;
  rt::TreeBox 右树型框;
  rt::StatusBar 状态条1;
  rt::Button 按钮2, 按钮3, 检查按钮, 检查按钮1;
  rt::Label 透明标签1;
  rt::Timer 时钟1;

 private:
  void CreateControls();
  void BusyOn();
  void BusyOff();
  void ListGoods(const std::vector<ListedGoods>& goods);
  void Show(std::string_view text, int icon);
  // The target's path, or empty after telling the user why there is none.
  bool TargetChosen(std::string& target_path);

  GoodsModule& module_;
  std::function<void()> reset_opener_;
  std::string current_path_;
  bool listing_category_ = false;  // the grid shows the staged goods of current_path_
  AdjustmentFault fault_ = AdjustmentFault::kNone;
};

}  // namespace tarvin
