#pragma once
// The level window "客户级别设置", 844 × 462, opened modally by the hub: the grid 级别高级表 (row 0
// the field names of khjb.edb, then one row per level) is the working copy; 工具条1's 保存 replaces
// the table with it and carries the discounts to the customers. Column widths live in the
// customer folder's zovo.ini [客户级别设置] 设置列宽, written at close after a hand drag.
#include <string>
#include <string_view>
#include <vector>

#include "parties/parties_entry.h"
#include "parties/party_grid.h"
#include "parties/party_windows.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

inline constexpr std::string_view kLevelWindowTitle = "客户级别设置";
inline constexpr std::string_view kLevelDefaultWidths = "60,60,60,60,60,60,60,60,60,90,90";

class LevelWindow {
 public:
  static constexpr int kWidth = 844;
  static constexpr int kHeight = 462;

  LevelWindow(CustomerModule& module, rt::HWND owner);
  ~LevelWindow();
  LevelWindow(const LevelWindow&) = delete;
  LevelWindow& operator=(const LevelWindow&) = delete;

  bool Create();

  // 工具条1's commands: 0 新增, 2 保存, 4 删除 (the odd buttons are separators).
  void AddRow();
  void Save();
  void DeleteRow();

  rt::GridHandle Grid() const { return 级别高级表.Grid(); }

  rt::Form form;
  rt::Toolbar 工具条1;
  rt::GridControl 级别高级表;
  rt::Label 透明标签1;

 private:
  void Load();
  void OnToolbar(int button);
  void OnAboutToEdit(const rt::ControlEvent& event);

  CustomerModule& module_;
  rt::HWND owner_;
  ColumnWidthCycle widths_;
  // The 级别名称 each grid row held when the table was last read or saved ("" for a row added
  // since), so a save can carry a rename to the level's customers.
  std::vector<std::string> stored_names_;
};

}  // namespace tarvin
