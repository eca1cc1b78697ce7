#pragma once
// The region window "销售区域设置", 331 × 299, opened modally by the hub: the grid 区域设置高级表
// (row 0 the titles, then one row per region in record order), the boxes 编号框 and 名称框, and
// the buttons 新建, 保存, 修改 and 删除.
#include <string>
#include <string_view>

#include "parties/parties_entry.h"
#include "parties/sales_regions.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class RegionWindow {
 public:
  static constexpr int kWidth = 331;
  static constexpr int kHeight = 299;

  RegionWindow(CustomerModule& module, rt::HWND owner);
  ~RegionWindow();
  RegionWindow(const RegionWindow&) = delete;
  RegionWindow& operator=(const RegionWindow&) = delete;

  bool Create();

  void New();
  void Add();
  void Modify();
  void Delete();

  rt::GridHandle Grid() const { return 区域设置高级表.Grid(); }

  rt::Form form;
  rt::GridControl 区域设置高级表;
  rt::Label number_caption;
  rt::Label name_caption;
  rt::EditBox 编号框;
  rt::EditBox 名称框;
  rt::Button 按钮1;
  rt::Button 按钮2;
  rt::Button 按钮6;
  rt::Button 按钮4;

 private:
  void Load();
  void RowToBoxes();
  void Message(std::string_view text, int icon);
  // A failed add, modify or delete: the window's word after the table and the engine's reason.
  static std::string Failure(std::string_view word, const RegionResult& result);
  // A typed number that is no number: said, and the focus back in 编号框.
  void RefuseNumber();

  CustomerModule& module_;
  rt::HWND owner_;
};

}  // namespace tarvin
