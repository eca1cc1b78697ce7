#pragma once
// The window "财务单据" (1024 × 566 at 50, 50), not modal, owned by the main window: one finance
// document at a time, its type, date, number, party, amounts, people and notes, the printed form in
// the embedded viewer 查询显示器1, and the buttons 开单 (按钮2), 打印 (按钮5) and 保存 / 制作凭证
// (按钮4). A run-time form with the finance instance's MenuWindowHost attached; the class owns its
// host, the numbering check box, the report and every control as named members, and releases them
// with itself. What the commands compute lives in plain routines (finance_receipt.h,
// finance_report.h, finance_save.h); the window reads itself into a FinanceDocument for them (the
// typed amounts as plain numbers, finance_figures.h) and shows their messages.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_document.h"
#include "finance_docs/finance_figures.h"
#include "finance_docs/finance_name_lists.h"
#include "finance_docs/finance_report.h"
#include "finance_docs/finance_save.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"
#include "ui/core/menu_window_host.h"
#include "ui/core/ui_label.h"
#include "ui/elements/ui_check_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class FinanceDocumentsModule;

class FinanceDocWindow {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 566;

  FinanceDocWindow(ui::UiInstance& finance_ui, FinanceDocumentsModule& module);
  ~FinanceDocWindow();
  FinanceDocWindow(const FinanceDocWindow&) = delete;
  FinanceDocWindow& operator=(const FinanceDocWindow&) = delete;

  // Makes the window hidden and runs its load (skin, numbering, currency, date, year table, staff
  // and party lists, tips, caption of 按钮4, report). False when the form cannot be made.
  bool Create(rt::HWND owner);
  rt::HWND Handle() const { return form.Handle(); }

  // The commands, as the controls' events run them.
  void SelectFinanceDocType(int index);
  void ChooseParty(int row);                      // 单位名称框, 1-based row of the type's list
  void PickSearchedParty(std::string_view name);  // 列表框1
  void FilterPartySearch();                       // 编辑框1 changed
  void OpenPartySearch();
  void CloseSearch();
  void ChooseFundType(int index);
  void ChooseFundBalance(int index);
  void SetDocumentDate(const rt::DateTime& date);
  void FinanceReceiptText();                                     // 按钮2 开单
  rt::HWND PrintPreview();                                       // 按钮5 打印
  void FinanceSaveDispatch(const FinanceSaveProbe& probe = {});  // 按钮4

  // The document on screen.
  FinanceDocument Read() const;
  const std::string& YearTablePath() const { return year_table_; }
  const FinanceNameList& NameListOf(FinanceNameSource source) const;
  bool Numbered() { return numbering_check.Checked() != 0; }
  rt::report::Report& Report() { return report_; }

  rt::Form form;
  ui::MenuWindowHost host;
  ui::UiLabel 标签40;
  ui::UiCheckBox numbering_check;
  rt::Label 标签1;
  rt::ComboBox 单据类型选择框;
  rt::Label year_label, month_label, day_label;
  rt::EditBox 年编辑框, 月编辑框, 日编辑框;
  rt::DateBox 日期框;
  rt::Label 标签16;
  rt::EditBox 单据编号框;
  rt::GroupBox 外形框1;
  rt::Panel 图片框4, 图片框2, 图片框1, 图片框3, 图片框5;
  rt::Label 标签10, 标签14, 标签2;
  rt::EditBox 实际发生金额;
  rt::ComboBox 单位名称框;
  rt::EditBox 编辑框1;
  rt::Label 标签12;
  rt::ComboBox 组合框6;
  rt::EditBox 资金科目框;
  rt::Label 标签4;
  rt::ComboBox 资金平衡框;
  rt::Label 标签13;
  rt::ComboBox 银行账号框;
  rt::Label 标签5, 标签15, 标签3;
  rt::EditBox 费用金额框;
  rt::ComboBox 费用明细科目框;
  rt::ListBox 列表框1;
  rt::report::ReportViewer 查询显示器1;
  rt::EditBox 对账信息框;
  rt::GroupBox 外形框4;
  rt::Label purpose_label, remark_label, department_label, attachments_label;
  rt::EditBox 用途框, 备注框, 部门框, 附件框;
  rt::Label accountant_label, cashier_label, auditor_label, handler_label, maker_label;
  rt::ComboBox 会计框, 出纳框, 审核框, 经手框;
  rt::EditBox 制单人框;
  rt::Button 按钮2, 按钮5, 按钮4;
  rt::EditBox 单位编号框, 上次单据框, 上次金额框, 累计对账框;

 private:
  void CreateControls();
  void CreatePanels();
  void CreateFooter();
  void BindEvents();
  // Which table fields each box's text reaches (core/entry_fields.h).
  void DeclareEntryFields();
  void Load();
  void ApplyNumberingMode();
  void ReportInit();
  void ReportFetch();
  void Say(const FinanceMessage& message);
  // A table the window cannot read, said with its file; nothing when it was read.
  void SayUnread(const ReadResult& read, std::string_view words);
  // A refused amount leaves the focus in its box.
  void FocusFigureBox(FinanceFigureBox box);
  // The type's name list for 单位名称框 (parties and staff), or null.
  const FinanceNameList* PartyList() const;
  std::string PartyTable() const;
  void RefreshPartyFigures();
  // The roster for the people boxes, the party lists and the staff list, read as stored now (at the
  // load and as a list drops down).
  void ReadNameLists();
  // 单位名称框's items for the type (费用明细科目框's too for 借款报销), from the lists read.
  void ListTypeNames(const FinanceDocumentType& type);
  void RelistTypeNames();
  static void SetItemsKeepingText(rt::ComboBox& box, const std::vector<std::string>& items);
  // A person chosen in 会计, 出纳, 审核 or 经手, or in 单位名称框 of a type that offers the staff
  // (其他收入's 付款人), from the roster's names and no longer on the roster (renamed or deleted in
  // 花名册编辑 since): the refusal, the box focused; nothing when all stand.
  std::optional<FinanceMessage> PeopleGoneSinceChosen();
  // A detail account chosen from the chart's list (a bank account or an expense account in
  // 单位名称框, 借款报销's 费用科目, the fund's 银行账号) and renamed or deleted in 科目设置 since: the
  // refusal, the box focused; nothing when all stand, or when the chart cannot be read (said).
  std::optional<FinanceMessage> AccountsGoneSinceChosen();
  // Puts the day's next automatic number into 单据编号框; none, said so, when the day is full.
  void MakeNumber(const rt::DateTime& day);

  ui::UiInstance& ui_;
  FinanceDocumentsModule& module_;
  rt::report::Report report_;
  FinanceReportBuild report_build_;                  // what the last initialisation event decided
  TemplateLoad form_load_ = TemplateLoad::Loaded();  // and whether its form loaded
  bool emptying_ = false;  // a type switch empties the boxes: their events do nothing
  std::string year_table_;
  std::string made_number_;  // the last number 开单 made, for the date it was made for
  FinanceNameList suppliers_ = EmptyNameList();
  FinanceNameList customers_ = EmptyNameList();
  FinanceNameList receivables_ = EmptyNameList();
  FinanceNameList staff_ = EmptyNameList();
  std::set<std::string> offered_people_;    // every roster name the people boxes have offered
  std::set<std::string> offered_accounts_;  // every detail account the account lists have offered
};

}  // namespace tarvin
