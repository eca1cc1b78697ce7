#pragma once
// The window "辅助报表" (AccountingFunction 8): on page "往来明细报表" the counterparty balances of
// the general accounts that keep detail accounts (one account, or every account of the chosen list
// 导航列表框 in one run), on page "资产负债试算平衡表" the three trial balances in 平衡表. Each list
// item carries its account's 方向 from slkm.edb, which the counterparty report takes for details
// whose first record has none. F1 asks the help hook for Tarvin软件说明书, topic 78.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/auxiliary_books.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class SettingsOptionRegistry;
// What 打印设置 saves for 辅助报表 往来汇总: the page setup its print applies.
void RegisterAuxiliaryReportsPrintOptions(SettingsOptionRegistry& registry);

class AuxiliaryReportsWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr std::string_view kCaption = "辅助报表";

  AuxiliaryReportsWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~AuxiliaryReportsWindow();
  AuxiliaryReportsWindow(const AuxiliaryReportsWindow&) = delete;
  AuxiliaryReportsWindow& operator=(const AuxiliaryReportsWindow&) = delete;

  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The year and month of every report: 往来年 and 往来月 read as a typed year and month (the day
  // box is shown only). An empty box says "请填写会计时间", a refused one names the box; either
  // leaves the focus in it, computes nothing and changes no title (nullopt).
  struct Period {
    int year = 0;
    int month = 0;
    std::string Words() const;  // "2024年3月"
  };
  std::optional<Period> ReadPeriod();

  // Trial balances.
  void ShowTrialBalance(TrialBalanceKind kind);
  void PrintTrialBalance();
  // Counterparty reports.
  void SelectCounterpartyAccount();  // 导航列表框1 item chosen
  void ChooseComboAccount();         // 组合框3 item chosen
  void RunContinuousReport();        // 按钮31 连续统计
  // Adds the account's rows and total; false, having said why, when nothing could be added.
  bool BuildCounterpartyReport(const std::string& side, const Period& period);
  void MoveIntoChosenList();  // 按钮4 ←
  void MoveBackToAllList();   // 按钮6 →
  void CounterpartyPrintSettings();
  void PrintCounterpartyReport();
  void RequestHelp();
  void LayOut();

  const std::vector<std::string>& AllDirections() const { return all_directions_; }
  const std::vector<std::string>& ChosenDirections() const { return chosen_directions_; }

  rt::Form form;
  rt::PictureBox 图片框1;
  rt::Label 年标签, 月标签, 日标签;
  rt::EditBox 往来年, 往来月, 往来日;
  rt::TabControl 报表选择夹;
  // Page 0.
  rt::Label 标签32, 标签33, 标签1, 标签2;
  rt::ComboBox 组合框3;
  rt::Button 按钮31, 按钮19, 按钮25, 按钮4, 按钮6;
  rt::GridControl 往来汇总表;
  rt::ListBox 导航列表框;
  rt::ListBox 导航列表框1;
  // Page 1.
  rt::Button 当月合计钮, 当月合计钮1, 本年累计钮, 打印按钮;
  rt::Label 标题标签;
  rt::GridControl 平衡表;

 private:
  void CreateControls();
  void BindEvents();
  void Load();
  void FillTrialBalanceSide(const TrialBalanceSide& side, int offset);
  void Say(std::string_view text);
  // Moves the selected item of `from` to the end of `to` with its direction.
  void MoveItem(rt::ListBox& from, std::vector<std::string>& from_directions, rt::ListBox& to,
                std::vector<std::string>& to_directions, std::string_view refusal);

  ui::UiInstance& ui_;
  AccountingModule& module_;
  std::vector<std::string> all_directions_;     // of 导航列表框1
  std::vector<std::string> chosen_directions_;  // of 导航列表框
  std::vector<std::string> combo_directions_;   // of 组合框3
  std::vector<std::string> print_widths_;
  bool running_ = false;  // a program choice in 组合框3 runs no report of its own
};

}  // namespace tarvin
