// The four pending lists, the workflow actions that move a document between the states of
// lszdt.edb, opening a document from a list, and the association pop-up list.
#include <cmath>
#include <cstdlib>

#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "documents/drafts.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Moves pending documents from one approval state to the next and shows them in four lists: orders
// in term, expired orders, purchases awaiting inspection and those sent back. Opening a row clears
// the window, loads the draft by its number and sets the toolbar captions for the area and type.
// The workflow button's caption is then the command: ApplyWorkflowAction turns it into a state,
// saves the window where needed, backs up the draft table and writes the state. After that the row
// moves between the lists, and the window is cleared last because the steps before it still use
// the document's number.
constexpr const char* kOrderTitles[] = {"序号", "单据编号", "开单日期", "到期日期", "定金", "到计天"};
constexpr const char* kExpiredTitles[] = {"序号", "单据编号", "开单日期", "到期日期", "定金", "过期天"};
// In all three title sets 单据编号 stands in column 1, where RemoveListRow and OpenFromList look for
// the number.
constexpr const char* kApprovalTitles[] = {"序号", "单据编号", "单位名称", "提交日期", "提示", "仓库意见"};

// Drops the time of day; an empty date gives an empty cell.
std::string DateText(rt::DateTime date) { return date.IsEmpty() ? "" : date.DatePart().ToDateText(); }

// What button 0's caption asks for.
struct WorkflowStep {
  int state = -1;  // -1: nothing to do
  bool ask_reason = false;
  std::string_view prompt;
  std::string_view title;
  // Goes into the 提示 column of the returned list when the document is sent back.
  std::string_view hint;
};

WorkflowStep StateOnly(int state) {
  WorkflowStep step;
  step.state = state;
  return step;
}

// The captions are compared letter by letter with those the Open methods and the type captions
// set, so a wording changed there must change here too. Any other caption gives state -1, on which
// ApplyWorkflowAction does nothing.
WorkflowStep StepOf(std::string_view caption) {
  if (caption == "交库验收" || caption == "重新提交") return StateOnly(approval::kAwaitingInspection);
  if (caption == "申请退回")
    return {approval::kReturnRequested, true, "请简要填写申请原因", "申请退回采购报库单", "自退"};
  if (caption == "审验驳回")
    return {approval::kRejected, true, "请简要填写驳回原因", "驳回采购报库单", "驳回"};
  if (caption == "执行订货") return StateOnly(approval::kOrderInForce);
  return {};
}

}  // namespace

void DocumentWindow::InitPendingListColumns() {
  const std::pair<rt::GridControl*, const char* const*> lists[] = {{&期内表格, kOrderTitles},
                                                                   {&过期表格, kExpiredTitles},
                                                                   {&待验表格, kApprovalTitles},
                                                                   {&退回表格, kApprovalTitles}};
  for (const auto& [grid, titles] : lists) {
    const rt::GridHandle g = grid->Grid();
    rt::GridSetColumnCount(g, 6);
    // The titles need a row to go into; a grid that already has rows keeps them.
    if (rt::GridRowCount(g) < 1) rt::GridSetRowCount(g, 1);
    for (int c = 0; c < 6; ++c) rt::GridSetCellText(g, 0, c, titles[c]);
    rt::GridSetFixedRows(g, 1);
    rt::GridSetEditable(g, false);
  }
}

void DocumentWindow::AppendListRow(rt::GridControl& grid, const std::vector<std::string>& cells) {
  const rt::GridHandle g = grid.Grid();
  const int row = rt::GridAppendRow(g);
  // Row 0 holds the titles, so the row index is also the running number, starting at 1. The
  // caller's cells begin at column 1.
  rt::GridSetCellText(g, row, 0, std::to_string(row));
  for (std::size_t c = 0; c < cells.size(); ++c)
    rt::GridSetCellText(g, row, static_cast<int>(c) + 1, cells[c]);
}

void DocumentWindow::AppendOrderRow(const PendingDocument& d) {
  // An expiry left open is stored as the engine's day 0: such an order has no day to pass and
  // stays in term, rather than expired since 1899.
  if (d.expiry.IsEmpty()) {
    AppendListRow(期内表格, {d.number, DateText(d.date), "", rt::NumberToText(d.deposit), ""});
    return;
  }
  // The sign picks the list and the titles say what the figure means: -3 goes to the expired list
  // as 3 days over, while 0 is still in term.
  const int days = OrderDayCount(d.date, d.expiry);
  AppendListRow(days < 0 ? 过期表格 : 期内表格,
                {d.number, DateText(d.date), DateText(d.expiry), rt::NumberToText(d.deposit),
                 std::to_string(std::abs(days))});
}

void DocumentWindow::AppendInspectionRow(const PendingDocument& d) {
  AppendListRow(待验表格, {d.number, d.party, DateText(d.date), "待审", ""});
  // A purchase order given to inspection leaves the order lists. It stands in one of the two, so
  // the expired list is searched only when the in-term list did not have it. The type is that of
  // the document in the window, which must not be cleared yet.
  if (State().identity.Type() == doc_type::kPurchaseOrder && !RemoveListRow(期内表格, d.number))
    RemoveListRow(过期表格, d.number);
}

void DocumentWindow::AppendReturnedRow(const PendingDocument& d, std::string_view hint,
                                       std::string_view reason) {
  AppendListRow(退回表格, {d.number, d.party, DateText(d.date), std::string(hint), std::string(reason)});
}

// Both lists are emptied before the read, so false means they are empty because the table did not
// read, not because no order is in force.
bool DocumentWindow::RefreshOrderLists() {
  rt::GridSetRowCount(过期表格.Grid(), 1);
  rt::GridSetRowCount(期内表格.Grid(), 1);
  const rt::ScopedSecret password = module_.TablePassword();
  const auto documents = ListPendingDocuments(State().setup.DraftTable(), password.View());
  if (!documents) return false;
  for (const PendingDocument& d : *documents)
    if (HasApprovalState(d.approval, approval::kOrderInForce)) AppendOrderRow(d);
  return true;
}

bool DocumentWindow::RefreshApprovalLists() {
  rt::GridSetRowCount(待验表格.Grid(), 1);
  rt::GridSetRowCount(退回表格.Grid(), 1);
  const rt::ScopedSecret password = module_.TablePassword();
  const auto documents = ListPendingDocuments(State().setup.DraftTable(), password.View());
  if (!documents) return false;
  for (const PendingDocument& d : *documents) {
    if (HasApprovalState(d.approval, approval::kAwaitingInspection))
      AppendListRow(待验表格, {d.number, d.party, DateText(d.date), "待审", d.reason});
    else if (HasApprovalState(d.approval, approval::kReturnRequested))
      AppendReturnedRow(d, "申请退回", d.reason);
    else if (HasApprovalState(d.approval, approval::kRejected))
      AppendReturnedRow(d, "不合格", d.reason);
  }
  return true;
}

// True fills the inspection and returned lists, false the two order lists.
void DocumentWindow::RefreshPendingLists(bool approval_lists) {
  // Emptied lists over a table that did not read would say no order or purchase is pending.
  if (approval_lists ? RefreshApprovalLists() : RefreshOrderLists()) return;
  ShowMessage(UnreadText(TableUnread(State().setup.DraftTable()), "待处理单据不能列出"), rt::kBoxCritical);
}

// The empty path for other types does not reach a deposit entry: OrderDepositSync asks for the
// ledger only after checking for an order type.
std::string DocumentWindow::LedgerOf(int type) const {
  const DocumentState& s = module_.State();
  if (type == doc_type::kCustomerOrder) return s.setup.SalesLedgerPath();
  if (type == doc_type::kPurchaseOrder) return s.setup.PurchaseLedgerPath();
  return {};
}

// Nothing returned means the state is written without a deposit entry. An entry may be added only
// if the caller allows it and the deposit is not zero: with no ledger file yet, a deposit of 200
// still gives a sync, while 0 gives none.
std::optional<DepositSync> DocumentWindow::OrderDepositSync(const std::string& number, bool may_add) {
  const int type = State().identity.Type();
  if (!IsOrderType(type)) return std::nullopt;
  const double deposit = rt::TextToNumber(DepositText());
  const DocumentSetup& setup = State().setup;
  DepositSync sync{LedgerOf(type),
                   type == doc_type::kCustomerOrder ? setup.SalesArchivePath() : setup.PurchaseArchivePath(),
                   // What the deposit moves by is money the operator takes or gives back today.
                   {rt::Today(), number, HeaderCell(1, 1), module_.Context().operator_name, deposit},
                   may_add && std::abs(deposit) > 1e-7};
  // Without a ledger there is no entry to keep in step, and none may be added.
  if (!sync.may_add && !rt::FileExists(sync.ledger)) return std::nullopt;
  return sync;
}

void DocumentWindow::ApplyWorkflowAction() {
  DocumentState& s = State();
  if (CheckoutOpen()) return;
  if (HeaderCell(0, 1).empty()) return ShowMessage("请选择单据类型", rt::kBoxQuestion);
  if (!HasLines()) return;
  const WorkflowStep step = StepOf(单据工具条.ButtonCaption(doc_button::kWorkflow));
  // The typed figures are checked only when there is a step to take, and before anything is
  // stored.
  if (step.state < 0 || !ReadTypedHeaderFigures()) return;
  // A document handed on (taken as an order, given to inspection) goes as the window shows it:
  // what was typed since the draft was stored (the freight, the remark, the date) would otherwise
  // be cleared away with the window. One sent back goes as stored.
  // Only taking the order and 修改 change a deposit: any other action keeps the one stored.
  const bool handed_on = step.state == approval::kOrderInForce || step.state == approval::kAwaitingInspection;
  // With another caption on the 修改 button the window is not saved, and the document goes on as it
  // is stored.
  if (handed_on && 单据工具条.ButtonCaption(doc_button::kModify) == "修改") {
    if (step.state != approval::kOrderInForce && IsOrderType(s.identity.Type())) {
      std::optional<StoredDraft> stored;
      {
        const rt::ScopedSecret password = module_.TablePassword();
        stored = ReadDraft(s.setup.DraftTable(), password.View(), 正在编辑单据框.Text());
      }
      // The save below takes the deposit from its box, so the stored figure is put back first:
      // with 500 stored and 800 typed, the order goes to inspection with 500.
      if (stored) 定金金额框.SetText(MoneyText(stored->deposit));
    }
    SaveDraftFromWindow();
    // The state is written to the stored draft, so a save that failed ends the action here with
    // the window still filled.
    if (!s.draft.TableStepOk()) return;
  }
  std::string reason;
  // Cancel leaves the reason empty and the action goes on.
  if (step.ask_reason)
    reason = rt::InputBox(step.prompt, step.title, {}, rt::InputKind::kText, 商品单据.Handle(),
                          BindFields({{"xsk\\lszdt", DraftTableFields(), "审核意见"}}))
                 .text;

  StateChange change;
  change.number = 正在编辑单据框.Text();
  change.state = step.state;
  change.reason = reason;
  if (step.state == approval::kOrderInForce) {
    // Taking the order books the deposit typed now, with its entry; every later action keeps the
    // stored deposit (修改 changes both together).
    change.deposit = OrderDepositSync(change.number, true);
    // The expiry typed after the draft was stored goes in with the state.
    change.expiry = CellDate(1, 5);
  }
  change.fault = s.workflow_fault;

  std::optional<PendingDocument> document;
  std::string failure;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    const std::string backups = rt::JoinPath(module_.ProgramArea(area::kPostingBackups), "xsk");
    // The copy comes before the write, and without it the state is not written: the document stays
    // empty and the failure names the copy.
    if (!BackupDraftTable(s.setup.DraftTable(), backups))
      failure = CopyUnwritten(rt::JoinPath(backups, "lszdt.edb"),
                              std::string(area::kPostingBackups) + "\\xsk\\lszdt.edb");
    else if (document = WriteApprovalState(s.setup.DraftTable(), password.View(), change); !document)
      failure = module_.TablesFailure(
          DraftChangeTables(s.setup.DraftTable(), change.deposit ? &*change.deposit : nullptr));
  }
  // ReportWorkflowResult reads this flag, so it must be set before the message.
  s.draft.SetTableStepOk(document.has_value());
  // Asked only after a failure: a draft that is no longer there gets its own message instead of
  // the general one.
  const std::optional<std::string> gone = document ? std::nullopt : DraftGoneText();
  if (document) {
    // The row is added from the document the write returned, so the list shows what the table now
    // holds.
    if (step.state == approval::kOrderInForce)
      AppendOrderRow(*document);
    else if (step.state == approval::kAwaitingInspection)
      AppendInspectionRow(*document);
    else
      AppendReturnedRow(*document, step.hint, reason);
  }
  if (gone)
    ShowMessage(*gone, rt::kBoxCritical);
  else
    ReportWorkflowResult(failure);
  if (document) {
    // Prints while the window still shows the document; without the setting nothing is printed.
    if (rt::ReadIniItem(module_.ModeSettingsPath(), "商品单据设置", "立即打印", "否") == "是")
      PrintDocument();
    // The document leaves the list it came from: the draft list for an order taken, the returned
    // list for a resubmission, the inspection list for one sent back. A purchase handed in for the
    // first time is not in the returned list, and the search then removes nothing.
    if (step.state == approval::kOrderInForce)
      RemoveFromDraftList();
    else if (step.state == approval::kAwaitingInspection)
      RemoveListRow(退回表格, change.number);
    else
      RemoveListRow(待验表格, change.number);
  }
  // Must stay last: it empties the number box, which RemoveFromDraftList reads.
  ClearDocumentWindow();
}

// The failure text is used only when the table step did not succeed, so an empty one may be passed
// after success.
void DocumentWindow::ReportWorkflowResult(std::string_view failure) {
  if (State().draft.TableStepOk())
    ShowMessage("处理成功", rt::kBoxQuestion);
  else
    ShowMessage(FailureText(failure, "单据处理失败"), rt::kBoxCritical);
}

// A null sync leaves the deposit's tables out of the search for the cause, since such a write did
// not touch them.
std::string DocumentWindow::DraftWriteFailure(const std::optional<DepositSync>& sync, std::string_view word) {
  return FailureText(
      module_.TablesFailure(DraftChangeTables(State().setup.DraftTable(), sync ? &*sync : nullptr)), word);
}

void DocumentWindow::RemoveFromDraftList() {
  const int index = 历史单据组合框.FindItem(正在编辑单据框.Text());
  if (index >= 0) 历史单据组合框.RemoveItem(index);
}

// Returns right after deleting, so the loop never runs on over shifted rows. False means the
// number is not in this list, which AppendInspectionRow uses to try the other one.
bool DocumentWindow::RemoveListRow(rt::GridControl& grid, std::string_view number) {
  const rt::GridHandle g = grid.Grid();
  for (int row = 1; row < rt::GridRowCount(g); ++row)
    if (rt::GridCellText(g, row, 1) == number) return rt::GridDeleteRow(g, row);
  return false;
}

// Only prepares the window; the caller sets the type and loads the draft. The number goes in after
// the clearing, which empties both its places, and with the cursor on the title row it stays
// empty.
void DocumentWindow::OpenFromList(rt::GridControl& grid) {
  DocumentState& s = State();
  const rt::GridHandle g = grid.Grid();
  const int row = rt::GridCursorRow(g);
  ClearDocumentWindow();
  // The number cell shows it too: a later 修改 saves the draft under the number cell.
  const std::string number = row >= 1 ? rt::GridCellText(g, row, 1) : std::string();
  正在编辑单据框.SetText(number);
  SetHeaderCell(0, 3, number);
  // Must be set before SetDocTypeCaptions runs, which for a document not marked as stored would
  // put 默认 over the party.
  s.draft.SetEditingStored(true);
}

void DocumentWindow::OpenFromInTermList() {
  DocumentState& s = State();
  if (s.setup.Mode() == DocumentMode::kStock || CheckoutOpen()) return;
  OpenFromList(期内表格);
  if (rt::GridCursorRow(期内表格.Grid()) >= 1) {
    // The first two characters of the number are the type's code, so the type is known before the
    // draft is loaded.
    s.identity.SetType(DocTypeNumberOf(s.setup.DocTypes(), 2, rt::Left(正在编辑单据框.Text(), 2)));
    // The type's captions before the order is shown, as the other lists set them: applied after,
    // an area's fixed warehouse would take the place of the one the order's lines were entered for.
    SetDocTypeCaptions();
    if (!LoadStoredDocument()) return;
    const bool order = s.identity.Type() == doc_type::kCustomerOrder;
    // Set after the type captions and the loading, so that these are the captions that stay. A
    // customer order can only go to checkout; a purchase order goes to inspection, or straight
    // into stock where the settings allow it.
    单据工具条.SetButtonCaption(doc_button::kWorkflow, order ? kUnavailable : "交库验收");
    单据工具条.SetButtonCaption(doc_button::kExecute, order                                ? "结账"
                                                      : s.setup.Settings().direct_stock_in ? "直接入库"
                                                                                           : kUnavailable);
  }
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehousePending, Stamp::kExecuting);
}

void DocumentWindow::OpenFromExpiredList() {
  DocumentState& s = State();
  if (s.setup.Mode() == DocumentMode::kStock || CheckoutOpen()) return;
  OpenFromList(过期表格);
  // Without a row under the cursor, or when the draft does not load, the buttons get no captions
  // from here.
  if (rt::GridCursorRow(过期表格.Grid()) < 1 || !LoadStoredDocument()) return;
  // The same ways on as for an order in term: being expired does not stop an order from being
  // inspected, stocked or checked out.
  if (s.identity.Type() == doc_type::kPurchaseOrder) {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, "交库验收");
    单据工具条.SetButtonCaption(doc_button::kExecute,
                                s.setup.Settings().direct_stock_in ? "直接入库" : kUnavailable);
  } else if (s.identity.Type() == doc_type::kCustomerOrder) {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, kUnavailable);
    单据工具条.SetButtonCaption(doc_button::kExecute, "结账");
  }
}

void DocumentWindow::OpenFromInspectionList() {
  DocumentState& s = State();
  if (!s.setup.Settings().direct_stock_in || rt::GridCursorRow(待验表格.Grid()) < 1 || CheckoutOpen()) return;
  // LoadStoredDocument makes 商品明细, 修改 and 删除 unusable outside the sales area.
  OpenFromList(待验表格);
  s.identity.SetType(DocTypeNumberOf(s.setup.DocTypes(), 2, rt::Left(正在编辑单据框.Text(), 2)));
  SetDocTypeCaptions();
  if (!LoadStoredDocument()) return;
  // The area decides what may be done with a purchase awaiting inspection: purchasing can ask for
  // it back, the warehouse can reject it or take it into stock, and elsewhere the workflow button
  // has no action.
  if (s.setup.Mode() == DocumentMode::kPurchase) {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, "申请退回");
  } else if (s.setup.Mode() == DocumentMode::kStock) {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, "审验驳回");
    单据工具条.SetButtonCaption(doc_button::kExecute, "开始入库");
  } else {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, kUnavailable);
  }
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehousePending, Stamp::kExecuting);
}

void DocumentWindow::OpenFromReturnedList() {
  DocumentState& s = State();
  // The warehouse area does not open returned documents, so the branches below deal with the
  // purchase area and the rest.
  if (!s.setup.Settings().direct_stock_in || rt::GridCursorRow(退回表格.Grid()) < 1 ||
      s.setup.Mode() == DocumentMode::kStock || CheckoutOpen())
    return;
  OpenFromList(退回表格);
  s.identity.SetType(DocTypeNumberOf(s.setup.DocTypes(), 2, rt::Left(正在编辑单据框.Text(), 2)));
  SetDocTypeCaptions();
  if (!LoadStoredDocument()) return;
  if (s.setup.Mode() == DocumentMode::kPurchase) {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, "重新提交");
  } else if (s.identity.Type() == doc_type::kPurchase || s.identity.Type() == doc_type::kPurchaseOrder) {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, "审验驳回");
    单据工具条.SetButtonCaption(doc_button::kExecute, "开始入库");
  } else {
    单据工具条.SetButtonCaption(doc_button::kWorkflow, kUnavailable);
  }
  // A returned document is there to be corrected, so the three buttons that loading made unusable
  // outside the sales area get their captions back.
  单据工具条.SetButtonCaption(doc_button::kModify, "修改");
  单据工具条.SetButtonCaption(doc_button::kDelete, "删除");
  单据工具条.SetButtonCaption(doc_button::kLines, "商品明细");
  ShowStamps(Stamp::kFinancePending, Stamp::kWarehousePending, Stamp::kExecuting);
}

void DocumentWindow::OpenAssociationList() {
  DocumentState& s = State();
  if (!关联按钮.Enabled() || s.setup.Associations().pairs.empty() || ViewingExecuted() || CheckoutOpen())
    return;
  单位列表框.SetVisible(false);
  单位变仓库框.SetVisible(false);
  const std::string staff = HeaderCell(1, 3);
  std::vector<std::string> names;
  // A pair holds the association first and its staff member second. With a staff member set, only
  // that person's associations are listed; with none, all are, in the order of the pairs, which
  // ChooseAssociation relies on to find the staff by index.
  for (const AssociationPair& pair : s.setup.Associations().pairs)
    if (staff.empty() || pair[1] == staff) names.push_back(pair[0]);
  ShowPopupList(关联按钮, 4, names);
  // The list is filled on each click and then switched, so a second click hides it.
  变动列表框.SetVisible(!变动列表框.Visible());
  if (变动列表框.Visible()) 变动列表框.BringToFront();
}

}  // namespace tarvin
