// The side panel's queries: numbers of the ticked types from the year table (with the period) or
// from the draft table, a pending number opened from the history list, and an executed document
// shown read-only from the query results.
#include "core/money.h"
#include "core/read_result.h"
#include "core/year_letters.h"
#include "documents/doc_numbering.h"
#include "documents/doc_queries.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

bool DocumentWindow::BeginLongStep() {
  if (时钟1.Interval() != 0) return false;
  时钟1.SetInterval(500);
  module_.Wait().WaitWindowOpen(商品单据.Handle(), 时钟1.Handle(), 商品单据.Handle());
  return true;
}

void DocumentWindow::EndLongStep() { 时钟1.SetInterval(0); }

void DocumentWindow::QueryDocNumbersByType(const std::string& table, rt::TickListBox& selector,
                                           rt::ItemControl& results, bool use_period) {
  const int index = selector.ListIndex();
  if (index < 0) return;
  const std::string code = DocTypeCode(State().setup.Allowed().first + index);
  if (code.empty() || !BeginLongStep()) return;
  // A year table holds many documents: the busy cursor shows until the list is complete.
  std::vector<std::string> numbers;
  if (selector.Ticked(index)) {
    std::optional<QueryPeriod> period;
    if (use_period) period = QueryPeriod{日期框1.Value(), 日期框2.Value()};
    const rt::ScopedSecret password = module_.TablePassword();
    const std::string scratch = rt::JoinPath(module_.ScratchFolder(), "lscx.edb");
    if (const ReadResult read = QueryDocNumbers(table, password.View(), code, period, numbers, scratch);
        !read) {
      // The list keeps what it showed: emptied, it would say the type has no documents.
      EndLongStep();
      ShowMessage(UnreadText(read, "单据号不能列出"), rt::kBoxCritical);
      return;
    }
  }
  for (int i = results.Count() - 1; i >= 0; --i)
    if (rt::Left(results.ItemText(i), 2) == code) results.RemoveItem(i);
  for (const std::string& number : numbers) results.AddItem(number);
  EndLongStep();
}

void DocumentWindow::OnStoredTypeChecked() {
  // The period names the year searched, whatever the document on screen is dated; a period over
  // two years would list half of it.
  const int year = 日期框1.Value().Year();
  if (year != 日期框2.Value().Year()) {
    rt::StandardMessageBox("必须选择同一年", rt::kBoxOk, {}, 商品单据.Handle());
    return;
  }
  // The list holds one year's numbers: a period moved into another year since starts it anew, or
  // it would open and sum numbers from a table that does not hold them.
  const std::string table =
      rt::JoinPath(State().setup.ModeFolder(), DigitsToLetters(rt::IntToText(year)) + "spltt.edb");
  if (table != results_table_) {
    for (int i = 查询结果框.Count() - 1; i >= 0; --i) 查询结果框.RemoveItem(i);
    results_table_ = table;
  }
  QueryDocNumbersByType(table, 草稿类别选择框, 查询结果框, true);
}

std::string DocumentWindow::QueryResultsTable() const {
  return results_table_.empty() ? module_.State().setup.YearHeaderTable() : results_table_;
}

void DocumentWindow::OnPendingTypeChecked() {
  QueryDocNumbersByType(State().setup.DraftTable(), 查询条件框, 历史单据组合框, false);
}

void DocumentWindow::CheckQueryDatesSameYear() {
  if (日期框1.Value().Year() == 日期框2.Value().Year())
    草稿类别选择框.SetListIndex(-1);
  else
    rt::StandardMessageBox("必须选择同一年", rt::kBoxOk, {}, 商品单据.Handle());
}

void DocumentWindow::OpenPendingFromHistory() {
  const int index = 历史单据组合框.ListIndex();
  if (index < 0 || CheckoutOpen()) return;
  const std::string number = 历史单据组合框.ItemText(index);
  // The list was read when its type was ticked; the document may have been executed or deleted
  // since. Shown empty under its number, its lines would be stored as a new draft of a number an
  // executed document holds, so it is taken off the list and the window keeps what it shows.
  {
    const std::string& drafts = State().setup.DraftTable();
    const rt::ScopedSecret password = module_.TablePassword();
    if (rt::TableFile table; !table.Open(drafts, password.View()) || !GoToNumber(table, number)) {
      bool unread = false;
      const std::string why = DraftNotOpenedText(drafts, password.View(), number, &unread);
      if (!unread) 历史单据组合框.RemoveItem(index);
      return ShowMessage(why, unread ? rt::kBoxCritical : rt::kBoxExclamation);
    }
  }
  // What the window showed before belongs to another document: an order's deposit left in its box
  // would be taken by checkout as paid, an executed view would keep the draft read-only.
  ClearDocumentWindow();
  正在编辑单据框.SetText(number);
  SetHeaderCell(0, 3, number);
  if (!LoadStoredDocument()) return;
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehouseChecked, Stamp::kExecuted);
}

void DocumentWindow::OpenExecutedDocument() {
  DocumentState& s = State();
  const int index = 查询结果框.ListIndex();
  if (时钟1.Interval() != 0 || index < 0 || !查询结果框.Ticked(index) || CheckoutOpen()) return;
  const std::string number = 查询结果框.ItemText(index);
  // Read before the window is cleared: a table that cannot be read, or a number it no longer holds,
  // is said and the window keeps what it showed, rather than an empty document under the number.
  std::optional<ExecutedDocument> document;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    const std::string path = QueryResultsTable();
    document = ReadExecutedDocument(path, password.View(), number);
    if (!document) {
      if (rt::TableFile table; !table.Open(path, password.View()))
        return ShowMessage(UnreadText(TableUnread(path), "单据不能打开"), rt::kBoxCritical);
      return ShowMessage("找不到单据" + number, rt::kBoxExclamation);
    }
  }
  单据类型框.SetListIndex(-1);
  BeginLongStep();
  ClearDocumentWindow();
  viewing_executed_ = true;
  SetHeaderCell(0, 1, "");
  s.draft.SetEditingStored(true);
  正在编辑单据框.SetText(number);
  SetHeaderCell(0, 3, number);
  s.identity.SetType(DocTypeNumberOf(s.setup.DocTypes(), 2, rt::Left(number, 2)));
  // The caption is the printed title and the labels name the header's lines: a reprint carries the
  // document's own type, as it carries its own date. The next type chosen sets the window's again.
  ShowDocTypeLabels(s.identity.Type());
  const std::vector<std::string> amounts = ShowExecutedDocument(*document);
  SumDocLines();
  BuildReconciliationHint();
  // The stored checkout amounts, not the totals of the lines, which have no cash or credit.
  rt::EditBox* boxes[] = {&应收金额, &现收金额, &挂账金额, &储卡金额, &积分金额, &赠送金额};
  for (std::size_t i = 0; i < 6 && !amounts.empty(); ++i)
    boxes[i]->SetText(i < amounts.size() ? amounts[i] : std::string());
  for (int button : {doc_button::kWorkflow, doc_button::kExecute, doc_button::kLines, doc_button::kModify,
                     doc_button::kDelete})
    单据工具条.SetButtonCaption(button, kUnavailable);
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehouseChecked, Stamp::kExecuted);
  EndLongStep();
}

std::vector<std::string> DocumentWindow::ShowExecutedDocument(const ExecutedDocument& document) {
  DocumentState& s = State();
  const auto item = [](const std::vector<std::string>& items, std::size_t n) {
    return n < items.size() ? items[n] : std::string();
  };
  const std::vector<std::string>& summary = document.summary;
  // Its own date, for the view and the reprint; the date boxes keep the window's date.
  if (!document.date.IsEmpty()) SetHeaderCell(0, 5, document.date.DatePart().ToDateText());
  SetHeaderCell(1, 1, document.party);
  SetHeaderCell(2, 1, document.warehouse);
  if (IsOrderType(s.identity.Type())) {
    SetHeaderCell(1, 5, document.expiry.IsEmpty() ? "" : document.expiry.ToDateText());
    SetBottomCell(1, 1, CentsTextOf(document.deposit));
    定金金额框.SetText(CentsTextOf(document.deposit));
  }
  SetHeaderCell(0, 1, DocTypeName(s.identity.Type()));
  SetHeaderCell(1, 3, item(summary, 0));
  SetBottomCell(1, 5, item(summary, 1));
  SetBottomCell(3, 1, item(summary, 2));
  SetBottomCell(2, 1, item(summary, 3));
  s.choice.SetWarehouse(item(summary, 7));
  if (summary.size() >= 9) SetHeaderCell(2, 3, summary[8]);
  const int position = 单位列表框.FindItem(HeaderCell(1, 1));
  if (position >= 0) {
    SelectListEntry(单位列表框, position);
    ChooseListedParty();
  }
  SetBottomCell(1, 3, item(summary, 5));
  // Its own freight, as a reopened draft shows it: the reprint's 运费 is the document's.
  SetBottomCell(0, 5, CentsTextOf(document.freight));
  s.draft.SetContent(document.content);
  FillLinesFromContent();
  return document.amounts;
}

}  // namespace tarvin
