#pragma once
// The column settings "表格列显示与否设置" (220 × 419, modal): one tick per column of the caller's
// grid, 全选, 默认 and 保存. A hidden column is a column of width 0; 保存 hides the unticked columns,
// gives a ticked hidden column its width from the restore list, and stores the caller's current
// width list under its settings key. Closing otherwise changes nothing.
#include <string>
#include <string_view>

#include "parties/party_grid.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"

namespace tarvin {

struct ColumnVisibilityRequest {
  rt::HWND window = 0;  // the caller's window and grid
  rt::GridHandle grid = 0;
  std::string settings_file;
  std::string section;
  std::string key;
  std::string default_text;  // the default width text: "0" marks a column hidden by default
  WidthList restore_widths;  // the width a column gets back when it is shown again
};

class ColumnVisibilityWindow {
 public:
  static constexpr int kWidth = 220;
  static constexpr int kHeight = 419;

  ColumnVisibilityWindow(ColumnVisibilityRequest request, WidthList& widths);
  ~ColumnVisibilityWindow();
  ColumnVisibilityWindow(const ColumnVisibilityWindow&) = delete;
  ColumnVisibilityWindow& operator=(const ColumnVisibilityWindow&) = delete;

  bool Create();
  void AllClicked();
  void DefaultClicked();
  void Save();

  rt::Form form;
  rt::GroupBox 分组框1;
  rt::TickListBox 选择列表框;
  rt::CheckBox 全部选择框;
  rt::CheckBox 默认选择框;
  rt::Button 保存按钮;

 private:
  // Ticks the items whose entry of the comma list is not "0".
  void TickFrom(std::string_view text);

  ColumnVisibilityRequest request_;
  WidthList& widths_;
};

// Shows the window modally; `widths` (the caller's current list) changes only by 保存.
void ColumnVisibilityOpen(ColumnVisibilityRequest request, WidthList& widths);

}  // namespace tarvin
