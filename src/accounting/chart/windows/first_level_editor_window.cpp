#include "accounting/chart/windows/first_level_editor_window.h"

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "accounting/chart/windows/templates_naming_account.h"
#include "core/entry_fields.h"
#include "runtime/grid/grid.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kEditorRow = 26;

std::string FundCaption(std::string_view direction) {
  if (direction == "真") return "资产类";
  if (direction == "假") return "负债权益类";
  return {};
}

}  // namespace

FirstLevelEditorWindow::FirstLevelEditorWindow(ui::AccountingUi& accounting_ui, AccountingModule& module,
                                               ChartOfAccountsWindow& chart)
    : accounting_ui_(accounting_ui), module_(module), chart_(chart) {}

FirstLevelEditorWindow::~FirstLevelEditorWindow() { form.Destroy(); }

bool FirstLevelEditorWindow::Create() {
  if (!form.Create(kCaption, kCaption,
                   {.width = 300,
                    .height = 330,
                    .border = rt::FormBorder::kFixed,
                    .min_button = false,
                    .max_button = false,
                    .owner = chart_.form.Handle()}))
    return false;
  const rt::HWND w = form.Handle();
  int y = 12;
  编号标签.Create(w, "编号标签", 12, y + 3, 100, 20, "1、科目编号：");
  编号框.Create(w, "编号框", 112, y, 170, 24);
  快捷标签.Create(w, "快捷标签", 12, (y += kEditorRow) + 3, 100, 20, "2、快捷方式：");
  快捷框.Create(w, "快捷框", 112, y, 170, 24);
  名称标签.Create(w, "名称标签", 12, (y += kEditorRow) + 3, 100, 20, "3、科目名称：");
  名称框.Create(w, "名称框", 112, y, 170, 24);
  资金标签.Create(w, "资金标签", 12, (y += kEditorRow + 8), 100, 40, "4、资金\n类型：");
  图片框1.Create(w, "图片框1", 112, y, 170, 52);
  单选框1.Create(图片框1.Handle(), "单选框1", 4, 2, 160, 22, "资产类");
  单选框2.Create(图片框1.Handle(), "单选框2", 4, 26, 160, 22, "负债权益类");
  属性标签.Create(w, "属性标签", 12, (y += 60), 100, 20, "5、科目属性：");
  图片框2.Create(w, "图片框2", 112, y, 170, 52);
  三栏框.Create(图片框2.Handle(), "三栏框", 4, 2, 160, 22, "三栏");
  多栏框.Create(图片框2.Handle(), "多栏框", 4, 26, 160, 22, "多栏");
  y += 66;
  按钮1.Create(w, "按钮1", 12, y, 62, 28, "保存");
  按钮14.Create(w, "按钮14", 82, y, 62, 28, "修改");
  按钮4.Create(w, "按钮4", 152, y, 62, 28, "删除");
  按钮5.Create(w, "按钮5", 222, y, 62, 28, "打印");
  DeclareEntryFields();
  单选框1.On(rt::Event::kClick, [this] { module_.SetCurrentFundDirection(单选框1.Value() ? "真" : ""); });
  单选框2.On(rt::Event::kClick, [this] { module_.SetCurrentFundDirection(单选框2.Value() ? "假" : ""); });
  按钮1.On(rt::Event::kClick, [this] { AddFirstLevelAccount(); });
  按钮14.On(rt::Event::kClick, [this] { ModifyFirstLevelAccount(); });
  按钮4.On(rt::Event::kClick, [this] { DeleteFirstLevelAccount(); });
  按钮5.On(rt::Event::kClick, [this] { PrintFirstLevelAccounts(); });
  return true;
}

void FirstLevelEditorWindow::DeclareEntryFields() {
  // The name is the account's key in zzkm, and a rename writes it into every table that names the
  // account; the number and the quick code stay in zzkm.
  LimitToFields(名称框, {{"hsk\\zzkm", GeneralAccountFields(), "总账科目"},
                         {"hsk\\slkm", DetailAccountFields(), "总账科目"},
                         {"hsk\\dlkm", MultiColumnDetailFields(), "总账科目"},
                         {"hsk\\pz", VoucherLineFields(), "总账科目"},
                         {"hsk\\pz", VoucherLineFields(), "核算科目"},
                         {"hsk\\fpfa", AllocationSchemeFields(), "总账科目"},
                         {"hsk\\bb", MonthlyBalanceFields(), "总账科目"},
                         {"hsk\\mxbb", DetailBalanceFields(), "总账科目"},
                         {"hsk\\zzk", SummaryJournalFields(), "总账科目"},
                         {"hsk\\dwxx", CounterpartyInfoFields(), "总账科目"}});
  LimitToFields(编号框, {{"hsk\\zzkm", GeneralAccountFields(), "编号"}});
  LimitToFields(快捷框, {{"hsk\\zzkm", GeneralAccountFields(), "快捷方式"}});
}

int FirstLevelEditorWindow::ChosenRow() const {
  const rt::GridHandle grid = chart_.科目表.Grid();
  const int row = rt::GridCursorRow(grid);
  return row >= 1 && row < rt::GridRowCount(grid) ? row : -1;
}

void FirstLevelEditorWindow::ShowRow(int row, bool chosen) {
  const rt::GridHandle grid = chart_.科目表.Grid();
  名称框.SetText(rt::GridCellText(grid, row, 0));
  快捷框.SetText(rt::GridCellText(grid, row, 1));
  编号框.SetText(rt::GridCellText(grid, row, 3));
  const std::string fund = rt::GridCellText(grid, row, 2);
  单选框1.SetValue(fund == "资产类");
  单选框2.SetValue(fund == "负债权益类");
  // The buttons' clicks follow their values; the row's fund type is what stays.
  module_.SetCurrentFundDirection(单选框1.Value() ? "真" : 单选框2.Value() ? "假" : "");
  // An account without a fund type is placed on no side by the books (the year-end carry-forward
  // refuses it): the person who chose it is told at once, the box owned by the chart.
  if (chosen && !单选框1.Value() && !单选框2.Value())
    ui::ShowMessageBox(accounting_ui_.Ui(), chart_.form.Handle(), kNoFundTypeWarning,
                       {.kind = ui::kBoxConfirm});
  const std::string kind = rt::GridCellText(grid, row, 4);
  三栏框.SetValue(kind == "2");
  多栏框.SetValue(kind == "3");
}

FirstLevelAccount FirstLevelEditorWindow::ReadBoxes() {
  FirstLevelAccount account{名称框.Text(), "", 快捷框.Text(), 编号框.Text(), kPlainAccount};
  if (单选框1.Value()) account.direction = "真";
  if (单选框2.Value()) account.direction = "假";
  if (三栏框.Value()) {
    account.kind = kThreeColumnAccount;
  } else if (多栏框.Value()) {
    account.kind = kMultiColumnAccount;
  }
  module_.SetCurrentFundDirection(account.direction);
  return account;
}

void FirstLevelEditorWindow::WriteRow(int row, const FirstLevelAccount& account) {
  const rt::GridHandle grid = chart_.科目表.Grid();
  rt::GridSetCellText(grid, row, 0, account.name);
  rt::GridSetCellText(grid, row, 1, account.quick);
  rt::GridSetCellText(grid, row, 2, FundCaption(account.direction));
  rt::GridSetCellText(grid, row, 3, account.number);
  rt::GridSetCellText(grid, row, 4, std::to_string(account.kind));
}

void FirstLevelEditorWindow::Show(const ChartOutcome& outcome) {
  if (outcome.message.empty()) return;
  ui::ShowMessageBox(accounting_ui_.Ui(), form.Handle(), outcome.message,
                     {.kind = ui::kBoxConfirm, .icon = outcome.icon});
}

void FirstLevelEditorWindow::AddFirstLevelAccount() {
  const FirstLevelAccount account = ReadBoxes();
  const ChartOutcome outcome = tarvin::AddFirstLevelAccount(module_, account);
  Show(outcome);
  if (!outcome.done) return;
  const rt::GridHandle grid = chart_.科目表.Grid();
  const int row = rt::GridAppendRow(grid);
  WriteRow(row, account);
  // A code move raises no cursor event: the chart's detail lists would still be the row before's,
  // and 创建 would build the new account from them.
  rt::GridMoveCursor(grid, row, 0);
  chart_.AccountRowChosen();
  名称框.SetText("");
  快捷框.SetText("");
  编号框.SetText("");
  // The kind belongs to the account just added; no click can clear a radio button, so a kept
  // 多栏 would make every next account multi-column.
  三栏框.SetValue(false);
  多栏框.SetValue(false);
  名称框.SetFocus();
}

void FirstLevelEditorWindow::ModifyFirstLevelAccount() {
  const int row = ChosenRow();
  if (row < 0) return;
  const std::string old_name = rt::GridCellText(chart_.科目表.Grid(), row, 0);
  const FirstLevelAccount account = ReadBoxes();
  const ChartOutcome outcome = tarvin::ModifyFirstLevelAccount(module_, old_name, account);
  Show(outcome);
  if (!outcome.done) return;
  WriteRow(row, account);
  if (account.name != old_name) {
    const std::string still =
        TemplatesNamingAccountMessage(old_name, TemplatesNamingAccount(module_, old_name));
    if (!still.empty()) Show({false, still, 0, {}, 0});
  }
  名称框.SetFocus();
}

void FirstLevelEditorWindow::DeleteFirstLevelAccount() {
  const int row = ChosenRow();
  if (row < 0) return;
  const ChartOutcome outcome =
      tarvin::DeleteFirstLevelAccount(module_, rt::GridCellText(chart_.科目表.Grid(), row, 0));
  Show(outcome);
  if (!outcome.done) return;
  rt::GridDeleteRow(chart_.科目表.Grid(), row);
  // The row that moved up is chosen now: its lists show its details, or 创建 would replace them by
  // whatever is added to an empty list.
  chart_.AccountRowChosen();
  名称框.SetText("");
  快捷框.SetText("");
}

void FirstLevelEditorWindow::PrintFirstLevelAccounts() {
  module_.Print().table_print.TablePrintOpen("一级科目设置表", "", "核算单位：" + module_.Context().shop_name,
                                             "", "", 1, chart_.form.Handle(), chart_.科目表.Grid(), 0,
                                             module_.UnitTable("zovo.ini"), "科目表");
}

}  // namespace tarvin
