#include <algorithm>

#include "core/read_result.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_docs/finance_receipt.h"
#include "finance_docs/finance_report.h"
#include "finance_docs/finance_tables.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"

namespace tarvin {

void FinanceDocWindow::SelectFinanceDocType(int index) {
  // The boxes' own events do nothing while the switch empties and refills them.
  emptying_ = true;
  struct EndSwitch {
    bool& flag;
    ~EndSwitch() { flag = false; }
  } end_switch{emptying_};
  // The party's code goes with its name: kept, a typed name would be booked against the party
  // chosen before the switch.
  for (rt::EditBox* box : {&单据编号框, &资金科目框, &实际发生金额, &费用金额框, &对账信息框, &累计对账框,
                           &用途框, &单位编号框, &上次单据框, &上次金额框})
    box->SetText("");
  资金平衡框.SetListIndex(-1);
  // The fund is chosen again for each document: a choice still shown from the one before could
  // not be chosen again, and its bank account would be booked unseen.
  组合框6.SetListIndex(-1);
  for (rt::ComboBox* box : {&单位名称框, &费用明细科目框, &经手框, &银行账号框}) box->SetText("");
  查询显示器1.Stop();
  查询显示器1.Start();
  const FinanceDocumentType* type = FinanceTypeAt(index);
  if (type == nullptr) {
    Say({"请选择类型名称"});
    return;
  }
  图片框3.SetVisible(false);
  标签40.SetText(std::string(type->title));
  标签2.SetCaption(type->name_caption);
  标签10.SetCaption(type->amount_caption);
  图片框2.SetVisible(type->fund_type_panel);
  图片框5.SetVisible(type->expense_panels);
  图片框1.SetVisible(type->expense_panels);
  if (index == fin_type::k其他收入 || index == fin_type::k借款报销) 标签3.SetCaption("费用科目");
  ListTypeNames(*type);
}

void FinanceDocWindow::ListTypeNames(const FinanceDocumentType& type) {
  const int index = type.index;
  const rt::ScopedSecret password = module_.TablePassword();
  const std::string unit = module_.Context().accounting_folder;
  std::vector<std::string> names;
  switch (type.names) {
    case FinanceNameSource::kBankAccounts:
      SayUnread(DetailAccounts(rt::JoinPath(unit, "slkm.edb"), password.View(), "银行存款", names),
                "银行账户不能列出");
      break;
    case FinanceNameSource::kExpenseAccounts:
      SayUnread(DetailAccounts(rt::JoinPath(unit, "dlkm.edb"), password.View(), "管理费用", names),
                "费用科目不能列出");
      break;
    default:
      for (const FinanceNameRow& row : NameListOf(type.names)) names.push_back(row.name);
      break;
  }
  SetItemsKeepingText(单位名称框, names);
  if (type.names == FinanceNameSource::kBankAccounts || type.names == FinanceNameSource::kExpenseAccounts)
    offered_accounts_.insert(names.begin(), names.end());
  if (index == fin_type::k借款报销) {
    std::vector<std::string> accounts;
    SayUnread(DetailAccounts(rt::JoinPath(unit, "dlkm.edb"), password.View(), "管理费用", accounts),
              "费用科目不能列出");
    SetItemsKeepingText(费用明细科目框, accounts);
    offered_accounts_.insert(accounts.begin(), accounts.end());
  }
}

void FinanceDocWindow::SetItemsKeepingText(rt::ComboBox& box, const std::vector<std::string>& items) {
  const std::string text = box.Text();
  box.SetItems(items);
  if (box.Text() != text) box.SetText(text);
}

void FinanceDocWindow::RelistTypeNames() {
  CloseSearch();
  ReadNameLists();
  if (const FinanceDocumentType* type = FinanceTypeAt(单据类型选择框.ListIndex())) ListTypeNames(*type);
}

std::optional<FinanceMessage> FinanceDocWindow::PeopleGoneSinceChosen() {
  std::vector<std::pair<rt::ComboBox*, std::string_view>> people = {
      {&会计框, "会计"}, {&出纳框, "出纳"}, {&审核框, "审核"}, {&经手框, "经手员工"}};
  // The payer of 其他收入 is a member of staff, offered from the same roster.
  if (const FinanceDocumentType* type = FinanceTypeAt(单据类型选择框.ListIndex());
      type != nullptr && type->names == FinanceNameSource::kStaff)
    people.emplace_back(&单位名称框, type->name_caption);
  // A name typed, never offered, is the user's own: only a chosen one is held to the roster.
  const auto chosen = [this](const rt::ComboBox& box) { return offered_people_.contains(box.Text()); };
  if (std::none_of(people.begin(), people.end(), [&](const auto& p) { return chosen(*p.first); }))
    return std::nullopt;
  std::vector<std::string> roster;
  const rt::ScopedSecret password = module_.TablePassword();
  if (const ReadResult read =
          RosterNames(rt::JoinPath(module_.Context().personnel_folder, "hmc.edb"), password.View(), roster);
      !read)
    return FinanceMessage{UnreadText(read, "不能保存"), rt::kBoxExclamation};
  for (const auto& [box, label] : people) {
    if (!chosen(*box) || std::find(roster.begin(), roster.end(), box->Text()) != roster.end()) continue;
    if (box == &单位名称框) CloseSearch();
    box->SetFocus();
    return FinanceMessage{std::string(label) + "“" + box->Text() + "”已在花名册中改名或删除，请重新选择"};
  }
  return std::nullopt;
}

std::optional<FinanceMessage> FinanceDocWindow::AccountsGoneSinceChosen() {
  const int index = 单据类型选择框.ListIndex();
  const FinanceDocumentType* type = FinanceTypeAt(index);
  if (type == nullptr) return std::nullopt;
  struct ChosenAccount {
    rt::ComboBox* box;
    std::string_view label, account, table;
  };
  std::vector<ChosenAccount> chosen;
  if (type->names == FinanceNameSource::kBankAccounts)
    chosen.push_back({&单位名称框, type->name_caption, "银行存款", "slkm.edb"});
  if (type->names == FinanceNameSource::kExpenseAccounts)
    chosen.push_back({&单位名称框, type->name_caption, "管理费用", "dlkm.edb"});
  if (index == fin_type::k借款报销) chosen.push_back({&费用明细科目框, "费用科目", "管理费用", "dlkm.edb"});
  if (type->fund_type_panel && 组合框6.ListIndex() > 0)
    chosen.push_back({&银行账号框, "银行账号", "银行存款", "slkm.edb"});
  // A name typed, never offered, is the user's own, as with the people.
  std::erase_if(chosen,
                [this](const ChosenAccount& c) { return !offered_accounts_.contains(c.box->Text()); });
  const rt::ScopedSecret password = module_.TablePassword();
  for (const ChosenAccount& c : chosen) {
    std::vector<std::string> listed;
    const std::string chart = rt::JoinPath(module_.Context().accounting_folder, c.table);
    if (const ReadResult read = DetailAccounts(chart, password.View(), c.account, listed); !read)
      return FinanceMessage{UnreadText(read, "不能保存"), rt::kBoxExclamation};
    if (std::find(listed.begin(), listed.end(), c.box->Text()) != listed.end()) continue;
    if (c.box == &单位名称框) CloseSearch();
    c.box->SetFocus();
    return FinanceMessage{std::string(c.label) + "“" + c.box->Text() +
                          "”已在科目设置中改名或删除，请重新选择"};
  }
  return std::nullopt;
}

const FinanceNameList* FinanceDocWindow::PartyList() const {
  switch (单据类型选择框.ListIndex()) {
    case fin_type::k收货款:
      return &customers_;
    case fin_type::k付货款:
      return &suppliers_;
    case fin_type::k职工借款:
    case fin_type::k借款报销:
      return &receivables_;
    case fin_type::k其他收入:
      return &staff_;
    default:
      return nullptr;
  }
}

std::string FinanceDocWindow::PartyTable() const {
  return FinancePartyTable(单据类型选择框.ListIndex(), module_.SavePaths(年编辑框.Text()));
}

void FinanceDocWindow::ChooseParty(int row) {
  if (emptying_) return;
  const FinanceNameList* list = PartyList();
  if (list == nullptr || row < 1 || row > static_cast<int>(list->size())) return;
  const FinanceNameRow& chosen = (*list)[row - 1];
  if (单据类型选择框.ListIndex() == fin_type::k其他收入) {
    单位编号框.SetText(chosen.second);
    return;
  }
  // The party is found by the code kept with its row: records added or deleted since the load
  // never make the window take another party's balance.
  const rt::ScopedSecret password = module_.TablePassword();
  const FinancePartyFields fields = LoadPartyFields(PartyTable(), password.View(), chosen.code);
  // The list was read at the load; a party renamed since is booked, and checked, under its name now.
  if (fields.found) 单位名称框.SetText(fields.name);
  单位编号框.SetText(fields.code);
  上次单据框.SetText(fields.last_number);
  上次金额框.SetText(fields.balance);
}

void FinanceDocWindow::PickSearchedParty(std::string_view name) {
  const FinanceNameList* list = PartyList();
  if (list == nullptr) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].name == name) {
      单位名称框.SetText(name);
      ChooseParty(static_cast<int>(i) + 1);
      return;
    }
  }
}

void FinanceDocWindow::OpenPartySearch() {
  列表框1.SetVisible(true);
  编辑框1.SetText("");
  编辑框1.SetVisible(true);
  编辑框1.SetFocus();
  单位名称框.SetVisible(false);
}

void FinanceDocWindow::CloseSearch() {
  列表框1.SetVisible(false);
  编辑框1.SetVisible(false);
  单位名称框.SetVisible(true);
}

void FinanceDocWindow::FilterPartySearch() {
  列表框1.Move(列表框1.Left(), 列表框1.Top(), 列表框1.Width(), 184);
  列表框1.SetVisible(true);
  列表框1.Clear();
  单位编号框.SetText("");
  const int type = 单据类型选择框.ListIndex();
  if (type != fin_type::k付货款 && type != fin_type::k收货款) return;
  for (const std::string& name :
       FilterPartySearchList(type == fin_type::k付货款 ? suppliers_ : customers_, 编辑框1.Text()))
    列表框1.AddItem(name);
}

void FinanceDocWindow::ChooseFundType(int index) {
  if (index < 0) return;
  资金科目框.SetText(组合框6.ItemText(index));
  图片框3.SetVisible(index != 0);
}

void FinanceDocWindow::ChooseFundBalance(int index) {
  if (emptying_) return;
  if (index < 0) {
    Say({"请选择类型"});
    return;
  }
  图片框4.SetVisible(true);
  const FundBalanceCaptions captions = FundBalanceCaptionsOf(index);
  标签10.SetCaption(captions.amount);
  标签2.SetCaption(captions.name);
  标签5.SetCaption(captions.expense);
  图片框1.SetVisible(true);
}

// The chosen party's balance and last number as stored now: a save from this window, or a
// document of another, may have moved them since the party was chosen. A document already saved
// keeps the figures it was saved with, so its text and print stay as saved.
void FinanceDocWindow::RefreshPartyFigures() {
  const int type = 单据类型选择框.ListIndex();
  if (PartyList() == nullptr || type == fin_type::k其他收入 || 单位编号框.Text().empty()) return;
  const rt::ScopedSecret password = module_.TablePassword();
  if (Numbered() && FinanceNumberStored(year_table_, password.View(), 单据编号框.Text())) return;
  const FinancePartyFields fields = LoadPartyFields(PartyTable(), password.View(), 单位编号框.Text());
  if (!fields.found) return;
  上次单据框.SetText(fields.last_number);
  上次金额框.SetText(fields.balance);
}

void FinanceDocWindow::FinanceReceiptText() {
  RefreshPartyFigures();
  const FinanceDocument doc = Read();
  const ReceiptTextResult result = tarvin::FinanceReceiptText(doc);
  for (const FinanceMessage& message : result.messages) Say(message);
  if (result.refused_box) FocusFigureBox(*result.refused_box);
  if (result.stopped) return;
  if (result.party_code) 单位编号框.SetText(*result.party_code);
  if (result.new_balance) 累计对账框.SetText(*result.new_balance);
  if (result.text) 对账信息框.SetText(*result.text);
  if (!Numbered()) MakeNumber(doc.date);
  查询显示器1.Refresh();
}

void FinanceDocWindow::MakeNumber(const rt::DateTime& day) {
  const rt::ScopedSecret password = module_.TablePassword();
  const int serial = FinanceDocNumber(year_table_, password.View(), day);
  // A day with no serial left gives no number, and the save refuses a document without one.
  made_number_ = serial == 0 ? std::string()
                             : FinanceDocNumberText(单据类型选择框.ListIndex(), 年编辑框.Text(),
                                                    月编辑框.Text(), 日编辑框.Text(), serial);
  单据编号框.SetText(made_number_);
  if (serial == 0) Say({std::string(kFinanceDocNumbersFull)});
}

void FinanceDocWindow::FocusFigureBox(FinanceFigureBox box) {
  switch (box) {
    case FinanceFigureBox::kAmount:
      实际发生金额.SetFocus();
      break;
    case FinanceFigureBox::kExpenseAmount:
      费用金额框.SetFocus();
      break;
    case FinanceFigureBox::kAttachments:
      附件框.SetFocus();
      break;
  }
}

rt::HWND FinanceDocWindow::PrintPreview() {
  form_load_ = TemplateLoad::Loaded();
  const rt::HWND preview = report_.PrintPreview();
  if (form_load_) return preview;
  // The build went on with the form it had; this document's form is what was asked for.
  if (preview != 0) rt::DestroyWindow(preview);
  Say({form_load_.Reason(), rt::kBoxExclamation});
  return 0;
}

void FinanceDocWindow::ReportInit() {
  FinanceReportBuild build = PrepareFinanceReport(Read(), module_.Context().shop_name);
  if (!build.has_type) {
    report_build_ = {};
    return;
  }
  if (build.new_balance) 累计对账框.SetText(*build.new_balance);
  if (build.reconciliation) 对账信息框.SetText(*build.reconciliation);
  form_load_ = LoadFinanceForm(module_.Context().program_folder, report_, build.form);
  report_build_ = form_load_ ? std::move(build) : FinanceReportBuild{};
}

void FinanceDocWindow::ReportFetch() { FetchFinanceRecords(report_, report_build_); }

void FinanceDocWindow::FinanceSaveDispatch(const FinanceSaveProbe& probe) {
  // The people were chosen from the roster, the accounts from the chart, as they were listed: one
  // renamed or deleted since would be stored, and booked, under a name nothing has.
  std::optional<FinanceMessage> gone = PeopleGoneSinceChosen();
  if (!gone) gone = AccountsGoneSinceChosen();
  if (gone) {
    Say(*gone);
    return;
  }
  // A loan settled since the party was chosen: the fund-balance check weighs what is left of it.
  RefreshPartyFigures();
  FinanceDocument doc = Read();
  const FinanceSavePaths paths = module_.SavePaths(doc.year);
  FinanceSaveResult result;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    const FinanceMessages refused = CheckFinanceSave(doc, paths, password.View());
    if (!refused.empty()) {
      for (const FinanceMessage& message : refused) Say(message);
      if (const std::optional<FinanceFigureRefusal> figure = FinanceFigureRefused(doc))
        FocusFigureBox(figure->box);
      return;
    }
    // The text 开单 made says the amount and balances of that moment: stored as it was after a
    // change, the record would contradict what it books.
    if (!doc.reconciliation.empty()) {
      if (std::optional<std::string> text = ReconciliationTextNow(doc); text && *text != doc.reconciliation) {
        对账信息框.SetText(*text);
        doc.reconciliation = std::move(*text);
      }
    }
    const rt::BusyCursor wait;
    result = SaveFinanceDocumentTables(doc, module_.Mode(), paths, password.View(),
                                       module_.Context().operator_name, probe);
  }
  if (result.ok) NotifySavedParty(module_.Signals(), doc, module_.Mode());
  for (const FinanceMessage& message : result.messages) Say(message);
}

}  // namespace tarvin
