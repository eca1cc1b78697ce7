#pragma once
// The customer query, a small window (490 × 316) the hub's 查询 opens beside it: a quick search by
// the beginning of 快捷方式 into 客户查询表, from which a double click picks one customer, and a
// filter by region, level or a level flag (可否挂账, 可否免单, 可否附加, 可否折扣, 可否积分). Both
// show their result in the hub's grid, through lsk\khsjk.edb (the region filter fills it directly).
// What it lists is read again when it may have changed: the quick search's rows on the customers'
// signal, the regions and levels as their list drops down.
#include <string>
#include <string_view>

#include "core/change_signal.h"
#include "parties/parties_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class CustomerHubWindow;

class CustomerQueryWindow {
 public:
  static constexpr int kWidth = 490;
  static constexpr int kHeight = 316;

  explicit CustomerQueryWindow(CustomerHubWindow& hub);
  ~CustomerQueryWindow();
  CustomerQueryWindow(const CustomerQueryWindow&) = delete;
  CustomerQueryWindow& operator=(const CustomerQueryWindow&) = delete;

  // Makes and shows the window, owned by the hub and not modal.
  bool Create();

  void QuickSearch();
  void Pick();          // the current row of 客户查询表
  void FilterValues();  // 分类组合框's choice fills 客户区域组合框
  void FilterApply();   // 客户区域组合框's choice filters

  rt::Form form;
  rt::Panel 图片框1;
  rt::GroupBox 外形框1;
  rt::EditBox 客户查询编辑框;
  rt::ComboBox 分类组合框;
  rt::ComboBox 客户区域组合框;
  rt::GridControl 客户查询表;
  rt::Label 标签1;
  rt::Label 标签2;
  rt::DateBox 日期框1;
  rt::DateBox 日期框2;
  rt::Button 时间查询;

 private:
  void RegionFilter(const std::string& region);
  // The scratch table could not be made: says why; the hub keeps the list it shows.
  void Refuse();
  // A table the query reads could not be read: says which, never an empty result.
  void Unread(std::string_view path);
  void LevelFlagFilter(std::string_view flag, bool allowed);
  std::string ScratchTable() const;

  CustomerHubWindow& hub_;
  rt::Label captions_[2];
  ChangeSubscription customer_changes_;
};

}  // namespace tarvin
