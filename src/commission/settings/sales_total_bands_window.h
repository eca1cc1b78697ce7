#pragma once
// 按销售总额设置提成标准 (444 × 283, modal): the sales-total bands of zetc.edb in a grid, stored
// in the order typed, nothing ordered, merged or checked. Rows change only in the grid until 保存.
#include <string>

#include "commission/settings/table_replace.h"
#include "core/read_result.h"
#include "core/sub_application_module.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class SalesTotalBandsWindow {
 public:
  static constexpr int kWidth = 444;
  static constexpr int kHeight = 283;

  // Folders and the table password come from the module at each read or write.
  explicit SalesTotalBandsWindow(const SubApplicationModule& module) : module_(module) {}
  ~SalesTotalBandsWindow();
  SalesTotalBandsWindow(const SalesTotalBandsWindow&) = delete;
  SalesTotalBandsWindow& operator=(const SalesTotalBandsWindow&) = delete;

  bool Create();
  void AddRow();     // 按钮2
  void DeleteRow();  // 按钮3
  // 按钮1: every row after the header as one band (an empty cell is 0), replacing the table's
  // records in one write group; "完成" after the commit and the grid read back, "保存失败！"
  // with the table and the grid as they were.
  void SaveSalesTotalBands(const AppendProbe& probe = {});

  rt::Form 按销售总额设置提成标准;
  rt::Label 标签1;
  rt::GridControl 总额提成高级表;
  rt::Button 按钮2;
  rt::Button 按钮3;
  rt::Button 按钮1;

 private:
  // Whether zetc.edb could be read: a save is refused over bands that were never shown.
  ReadResult read_ = ReadResult::Loaded();
  std::string TablePath() const;
  void LoadGrid();

  const SubApplicationModule& module_;
};

}  // namespace tarvin
