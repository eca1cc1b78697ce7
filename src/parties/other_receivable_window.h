#pragma once
// The other-receivables window "其他应收款设置", 800 × 600, shown maximised: the grid 应收高级表
// (编号, 单位或个人名, then yssz.edb's own field names) and the floating panel 应收选择夹 with the
// record page "单据项目" (boxes, the roster pick lists 编号框 and 姓名框, 供应工具条1) and the
// quick-search page "基本情况". Column widths live in the supplier folder's zovo.ini
// [其他应收款设置] 设置列宽, written at close after a hand drag.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/read_result.h"
#include "parties/parties_entry.h"
#include "parties/party_records.h"
#include "parties/party_windows.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

inline constexpr std::string_view kOtherReceivableTitle = "其他应收款设置";
inline constexpr std::string_view kOtherReceivableDefaultWidths = "84,143,92,97,82,90";

// The personnel roster's (姓名, 档案编号) pairs in ascending 姓名 order, through the sorted copy
// lsk\lsrsk.edb; two pairs of empty texts when the roster has no record (or cannot be read, which
// `read` then says; a roster not made yet is none).
std::vector<std::pair<std::string, std::string>> RosterPickList(const CustomerModule& module,
                                                                ReadResult* read = nullptr);

class OtherReceivableWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  enum Page { kRecordPage = 0, kQueryPage = 1 };

  explicit OtherReceivableWindow(CustomerModule& module);
  ~OtherReceivableWindow();
  OtherReceivableWindow(const OtherReceivableWindow&) = delete;
  OtherReceivableWindow& operator=(const OtherReceivableWindow&) = delete;

  bool Create();

  void NewEntry();
  void Add();
  void Modify();
  void Delete();
  void Previous();
  void Next();
  void QuickSearch();
  void Pick();
  // A roster pick from 编号框 (by number) or 姓名框 (by name), item `index`.
  void RosterPicked(int index);

  void ShowPanel(Page page);
  void HidePanel();
  rt::GridHandle Grid() const { return 应收高级表.Grid(); }
  const std::vector<std::pair<std::string, std::string>>& Roster() const { return roster_; }

  rt::Form form;
  rt::Toolbar 应收工具条;
  rt::GridControl 应收高级表;
  rt::TabControl 应收选择夹;
  rt::Button 超级按钮1;
  rt::EditBox 编号编辑框11;
  rt::EditBox 名称编辑框11;
  rt::EditBox 快捷编辑框11;
  rt::EditBox 电话编辑框11;
  rt::EditBox 账款编辑框11;
  rt::ComboBox 编号框;
  rt::ComboBox 姓名框;
  rt::Toolbar 供应工具条1;
  rt::EditBox 应收查询编辑框;
  rt::GridControl 应收查询表;

 private:
  void CreateControls();
  void Load();
  void Layout();
  void RowToEditor();
  void Refill();
  PartyTexts BoxTexts() const;
  PartyRecordCommands Records();
  void ClearBoxes();
  // The record page's boxes and the list columns they show.
  std::vector<PartyBox> Boxes();
  // A write made elsewhere; the window's own commands update their row themselves.
  void OnReceivableChanged(RecordChange change, std::string_view number);

  CustomerModule& module_;
  ColumnWidthCycle widths_;
  std::vector<std::pair<std::string, std::string>> roster_;
  rt::Label labels_[6];
  ChangeSubscription receivable_changes_;
  bool writing_ = false;
};

}  // namespace tarvin
