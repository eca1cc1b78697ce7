#pragma once
// The customer editor "客户资料编辑", 799 × 306, opened modally by the hub. 上表格 (7 × 4) holds
// the record: fields 1–7 in rows 0–6 of columns 0 (name) and 1 (value), fields 8–14 in columns 2
// and 3; 右表格 shows the chosen level's fields. 工具条1: 前一个, 后一个, a separator, 新增, 保存,
// 修改. The editor holds one customer by its number (单位编号): the record read from khsz.edb
// when the hub's current row is loaded (at creation, 前一个, 后一个) or the one 保存 added. 修改
// rewrites that customer, found by its number inside the change, with only the fields the
// operator changed; the hub follows every write through "party changed", and the editor puts the
// hub's cursor on its customer.
#include <string>
#include <vector>

#include "parties/customer_records.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class CustomerHubWindow;

class CustomerEditorWindow {
 public:
  static constexpr int kWidth = 799;
  static constexpr int kHeight = 306;

  explicit CustomerEditorWindow(CustomerHubWindow& hub);
  ~CustomerEditorWindow();
  CustomerEditorWindow(const CustomerEditorWindow&) = delete;
  CustomerEditorWindow& operator=(const CustomerEditorWindow&) = delete;

  // Makes the form hidden, owned by the hub, filled by the hub's edit mode.
  bool Create();

  // 工具条1's commands.
  void Previous();
  void Next();
  void NewEntry();
  void Save();
  void Modify();
  // 按钮1: the name's quick code into 快捷方式.
  void QuickCode();

  // The value cell of field 1 … 14.
  static int RowOf(int field) { return field <= 7 ? field - 1 : field - 8; }
  static int ColumnOf(int field) { return field <= 7 ? 1 : 3; }

  rt::Form form;
  rt::Toolbar 工具条1;
  rt::GridControl 上表格;
  rt::GridControl 右表格;
  rt::CheckBox 编号方式选择框;
  rt::EditBox 编号编辑框;
  rt::Button 按钮1;
  rt::Timer 时钟1;

 private:
  void Load();
  // Each cell of 上表格 declares the customer field it shows (core/entry_fields.h).
  void DeclareCells();
  void OnToolbar(int button);
  void OnAboutToEdit(rt::ControlEvent& event);
  void OnEditEnded(const rt::ControlEvent& event);
  // The level and region cells offer their lists; the other value cells take text.
  void OfferLists(int row, int column);
  void ToggleNumberMode();
  void FillFromHub();
  // Reads the customer numbered `number` from the table and shows it; none found: empty cells and
  // no customer held.
  void LoadRecord(const std::string& number);
  void ShowValues(const CustomerTexts& texts);
  void ClearValues();
  void ShowLevel();
  CustomerTexts EditedTexts() const;
  CustomerLevelTerms LevelTerms() const;
  void Message(std::string_view text, int icon);
  // A figure a save or modify refused: the cursor on its cell, to be typed again there.
  void FocusRefusedFigure(const CustomerResult& result);

  CustomerHubWindow& hub_;
  std::vector<std::string> level_names_;
  std::vector<std::string> region_names_;
  // The customer the editor holds: its number (empty for none) and its record as read.
  std::string key_;
  CustomerTexts loaded_{};
};

}  // namespace tarvin
