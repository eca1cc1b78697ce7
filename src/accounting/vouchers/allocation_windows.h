#pragma once
// The cost-allocation window "多栏账簿费用分摊" and the scheme window "编辑分配方案" it opens with
// 按钮3. The first edits this line's row of the voucher's working table ftk\<account>lspz.edb
// (its detail columns by hand or by a scheme); the second edits the account's schemes in fpfa.edb.
#include <optional>
#include <string>
#include <vector>

#include "accounting/vouchers/line_allocation.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AllocationSchemeWindow {
 public:
  AllocationSchemeWindow(ui::UiInstance& accounting_ui, const AccountingModule& module, std::string account);
  ~AllocationSchemeWindow();
  AllocationSchemeWindow(const AllocationSchemeWindow&) = delete;
  AllocationSchemeWindow& operator=(const AllocationSchemeWindow&) = delete;

  // False, after "尚未创建多栏账户明细科目或该科目不是多栏科目", when the account has no structure,
  // or after naming the structure's file when it cannot be read.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  void OpenAllocationScheme(int item);  // an item of 列表框1
  void SaveAllocationScheme(const SchemeSaveProbe& probe = {});

  rt::Form form;
  rt::Label 标签1;
  rt::EditBox 编辑框1;
  rt::Button 方案编辑;
  rt::GridControl 方案表;
  rt::ListBox 列表框1;

 private:
  void Say(std::string_view text, int icon = 0);
  // The detail names of 方案表's rows are the structure's; only the percentages take typing.
  void LockDetailNames();
  ui::UiInstance& ui_;
  const AccountingModule& module_;
  std::string account_;
};

class AllocationWindow {
 public:
  static constexpr int kFixedColumns = 10;

  AllocationWindow(ui::UiInstance& accounting_ui, const AccountingModule& module, const VoucherPaths& paths,
                   LineAllocationHandOff hand_off);
  ~AllocationWindow();
  AllocationWindow(const AllocationWindow&) = delete;
  AllocationWindow& operator=(const AllocationWindow&) = delete;

  // Loads the line's working row (made when missing) into 高级表格1. False when the working table
  // does not open.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  void FillSchemeChoice();
  void AllocateByScheme();    // 按钮1 分摊
  void SaveAllocationLine();  // 按钮2 保存
  void EditSchemes();         // 按钮3 比例编辑
  // The shares of the detail columns offered, as the grid shows them (a cell that does not read
  // counts 0). A column the chart took off (超级按钮3) waits in the structure until the next 创建,
  // which drops it: while its share is 0 it is not offered (width 0, not typed, no share of a
  // scheme, no remainder); one that holds an amount is shown, so the amount can be moved off it.
  std::vector<double> Shares();

  rt::Form form;
  rt::GridControl 高级表格1;
  rt::Label 标签1;
  rt::EditBox 编辑框1;
  rt::Label 标签2;
  rt::ComboBox 组合框1;
  rt::Button 按钮3;
  rt::Button 按钮1;
  rt::Button 按钮2;

 private:
  bool LoadWorkingRow();
  void SetShares(const std::vector<double>& shares);
  void Say(std::string_view text, int icon = 0);
  // The amount box and the share cells as typed amounts (a blank cell is 0); none after the
  // refused box's message, the focus left there.
  std::optional<double> ReadAmount();
  std::optional<std::vector<double>> ReadShares();
  // False when a box was refused; the shares then stay as typed.
  bool CheckAllocationTotal();

  ui::UiInstance& ui_;
  const AccountingModule& module_;
  const VoucherPaths& paths_;
  LineAllocationHandOff hand_off_;
  std::vector<int> share_columns_;  // the grid columns of the detail columns offered
};

}  // namespace tarvin
