#pragma once
// The voucher window's print windows: "打印设置" (tile 设置) edits the unit's 记帐凭证 settings,
// "凭证打印" (tile 连打) prints runs of vouchers through the voucher report.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "core/typed_figure.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/table/table.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class VoucherPrintSettingsWindow {
 public:
  VoucherPrintSettingsWindow(ui::UiInstance& accounting_ui, const AccountingModule& module);
  ~VoucherPrintSettingsWindow();
  VoucherPrintSettingsWindow(const VoucherPrintSettingsWindow&) = delete;
  VoucherPrintSettingsWindow& operator=(const VoucherPrintSettingsWindow&) = delete;

  bool Create();  // LoadVoucherPrintSettings
  void ShowModal() { form.ShowModal(); }
  void OnVoucherPaperChosen();
  void OnModeChosen();
  void OnFixedClicked();
  void ChooseFont();  // 按钮3
  void RestoreVoucherPrintDefaults();
  // Every write is checked: "完成" only when all succeeded, else "保存失败".
  void SaveVoucherPrintSettings();
  // The 15 items the controls make, as 保存 stores them.
  // The page, figures and font joined by ","; nothing, with the reason, when a name holds ",".
  std::optional<std::string> ComposedText(std::string* refusal);

  rt::Form form;
  rt::ComboBox 纸张;
  rt::EditBox 纸宽, 纸高;
  rt::ComboBox 间隔;
  rt::EditBox 上, 下, 左, 右, 眉, 脚;
  rt::ComboBox 方式框;
  rt::EditBox 分割框, 字体框;
  rt::Button 按钮3;
  rt::ComboBox 颜色框;
  rt::EditBox 每页行;
  rt::Button 默认;
  rt::CheckBox 选择框1;
  rt::EditBox 主管, 出纳, 审核;
  rt::Button 保存, 按钮2;

 private:
  // A fixed-name box and the voucher field its name goes into.
  struct Signature {
    rt::EditBox* box;
    std::string_view field;
  };
  std::vector<Signature> Signatures();
  // Items 1 to 14 into their controls (每页行 is left to the caller).
  void ShowItems(const std::vector<std::string>& items);
  void Say(std::string_view text, int icon = 0);
  // The margins, paper sizes and counts read as typed figures; a box whose text the settings would
  // read otherwise ("２０", "1,500") shows the plain number. False after the first refused box's
  // message, the focus left in it.
  bool ReadFigureBoxes();
  ui::UiInstance& ui_;
  const AccountingModule& module_;
  std::string settings_file_;
  std::vector<std::string> items_;
  std::deque<rt::Label> labels_;
};

class VoucherPrintWindow {
 public:
  VoucherPrintWindow(ui::UiInstance& accounting_ui, const AccountingModule& module);
  ~VoucherPrintWindow();
  VoucherPrintWindow(const VoucherPrintWindow&) = delete;
  VoucherPrintWindow& operator=(const VoucherPrintWindow&) = delete;

  bool Create();
  void ShowModal() { form.ShowModal(); }
  // Each returns the report's preview, 0 when none opened.
  rt::HWND PrintVoucherRange();    // 按钮1 全部连打
  void ListMonthVoucherNumbers();  // 按钮3 查询
  rt::HWND PrintChosenVouchers();  // 按钮2 选择打印
  const std::string& PrintTable() const { return print_table_; }

  rt::Form form;
  rt::EditBox 年框, 起月框, 终月框;
  rt::Button 按钮1;
  rt::EditBox 年框1, 起月框1;
  rt::Button 按钮3;
  rt::TickListBox 选择列表框1;
  rt::Button 按钮2;

 private:
  void Say(std::string_view text, int icon = 0);
  // pz.edb opened, or false after saying why.
  bool OpenVouchers(rt::TableFile& vouchers);
  // The vouchers' lines the filter accepts, opening lines left out, copied to `path` for the
  // report; false after saying why.
  bool CopyPrintLines(rt::TableFile& vouchers, const std::string& path, rt::TableFilter filter);
  // A period box as a typed year or month; none after its message, the focus left in it.
  std::optional<double> ReadPeriodBox(rt::EditBox& box, FigureKind kind, std::string_view label);
  ui::UiInstance& ui_;
  const AccountingModule& module_;
  std::string print_table_;  // lsk\lspzdy.edb
  std::string month_table_;  // lsk\lspzzj.edb
  std::deque<rt::Label> labels_;
};

}  // namespace tarvin
