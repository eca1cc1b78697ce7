#pragma once
// The window "年末余额结转" (416 × 179), opened from 科目汇总表's tile 年末结转: the carry year and
// month, preset to today's, and 开始结转, which runs CarryForwardBalances under the accounting wait
// window (watching 时钟1). "结转完成" goes to the run time's standard box; refusals and failures to
// the accounting instance's box. F1 asks the help hook for Tarvin软件说明书, topic 75.
#include <string_view>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/year_end.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class YearEndWindow {
 public:
  static constexpr int kWidth = 416;
  static constexpr int kHeight = 179;
  static constexpr std::string_view kCaption = "年末余额结转";

  YearEndWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~YearEndWindow();
  YearEndWindow(const YearEndWindow&) = delete;
  YearEndWindow& operator=(const YearEndWindow&) = delete;

  bool Create();
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // 按钮2 "开始结转"; the probe fails write steps for the fault tests.
  void CarryForward(const YearEndProbe& probe = {});
  void RequestHelp();

  rt::Form form;
  rt::Label 透明标签5, 透明标签3, 透明标签1, 透明标签4, 透明标签2;
  rt::EditBox 编辑框1, 编辑框2;
  rt::Timer 时钟1;
  rt::Button 按钮2;

 private:
  void CreateControls();

  ui::UiInstance& ui_;
  AccountingModule& module_;
};

}  // namespace tarvin
