// The toolbar, the menu commands and the line grid's double click: execution handed to checkout
// or posting, modify and delete of a pending document, help and the preferences.
#include <cmath>

#include "core/entry_fields.h"
#include "core/money.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/stored_document.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

bool IsNonZero(double value) { return std::abs(value) > 1e-7; }

// Types that go through the checkout window; the others are posted at once.
bool GoesThroughCheckout(int type) {
  return type == doc_type::kRetail || type == doc_type::kWholesale || type == doc_type::kCustomerReturn ||
         type == doc_type::kPurchase || type == doc_type::kStockIn || type == doc_type::kStockInReturn;
}

}  // namespace

void DocumentWindow::PrintDocument() {
  if (const auto& print = module_.Hooks().print_document) print(*this, BottomCell(2, 1));
}

void DocumentWindow::DocToolbarCommand(int index) {
  if (CheckoutOpen()) return;
  const DocumentHooks& hooks = module_.Hooks();
  const bool usable = 单据工具条.ButtonCaption(index) != kUnavailable;
  switch (index) {
    case doc_button::kWorkflow:
      if (usable) ApplyWorkflowAction();
      return;
    case doc_button::kExecute:
      ExecuteDocument();
      return;
    case doc_button::kLines:
      OpenLineEntry();
      return;
    case doc_button::kPrint:
      PrintDocument();
      return;
    case doc_button::kReceipt:
      CallHook(hooks.print_receipt);
      return;
    case doc_button::kModify:
      if (usable) ModifyDocument();
      return;
    case doc_button::kDelete:
      if (!usable || HeaderCell(0, 1).empty()) return;
      DeletePendingDocument(正在编辑单据框.Text());
      ClearDocumentWindow();
      return;
    case doc_button::kSettings:
      CallHook(hooks.unregister_hot_keys);
      CallHook(hooks.open_preferences);
      return;
    case doc_button::kHelp:
      if (hooks.help_request) hooks.help_request("Tarvin软件说明书", 52);
      return;
    default:
      return;
  }
}

void DocumentWindow::DocToolbarDropDown(int index) {
  if (index != doc_button::kPrint || CheckoutOpen()) return;
  单据工具条.DropDownMenu(index, 商品单据.Menu(), "打印操作");
}

void DocumentWindow::OnLineGridDoubleClick() {
  if (CheckoutOpen()) return;
  if (HasLines() && !单据工具条.ButtonEnabled(doc_button::kLines)) return;
  OpenLineEntry();
}

bool DocumentWindow::CheckLinesComplete() {
  const rt::GridHandle grid = 物流高级表.Grid();
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    const auto cell = [&](int column) { return rt::GridCellText(grid, row, column); };
    if (!IsNonZero(rt::TextToNumber(cell(line_col::kRow))) ||
        !IsNonZero(rt::TextToNumber(cell(line_col::kColumn))) || cell(line_col::kColour).empty() ||
        cell(line_col::kName).empty() || cell(line_col::kSize).empty()) {
      rt::GridMoveCursor(grid, row, line_col::kName);
      return false;
    }
  }
  return true;
}

std::string DocumentWindow::HeaderTextsRefusal() {
  // Whoever put them there (typed, chosen, a draft or stored record read back), the cells are
  // refused here as their entries would refuse them, before any checkout.
  const std::pair<const rt::GridControl*, std::pair<int, int>> cells[] = {
      {&基本表, {1, 3}}, {&基本表, {2, 3}}, {&窗底表, {3, 1}}};
  for (const auto& [grid, cell] : cells) {
    const auto [row, column] = cell;
    const std::string fault = EntryTextFault(rt::GridCellFieldBinding(grid->Grid(), row, column),
                                             rt::GridCellText(grid->Grid(), row, column));
    if (!fault.empty()) return fault;
  }
  PostingDocument items;
  items.staff = HeaderCell(1, 3);
  items.association = HeaderCell(2, 3);
  items.maker = BottomCell(1, 5);
  items.remark = BottomCell(3, 1);
  items.discount = BottomCell(1, 3);
  items.party_code = QueryCell(0, 1);
  items.phone = QueryCell(1, 3);
  std::string refusal;
  DocSummaryText(items, &refusal);
  return refusal;
}

void DocumentWindow::ExecuteDocument() {
  DocumentState& s = State();
  if (CheckoutOpen() || !HasLines()) return;
  const auto stop = [this](std::string_view text) { ShowMessage(text, rt::kBoxQuestion); };
  // The number is checked here but written only when the document is handed over, so a stop
  // leaves the number cell as it was.
  if (!ReadTypedHeaderFigures()) return;
  const CheckedDocNumber checked = CheckDocNumber();
  if (!checked.refusal.empty()) return stop(checked.refusal);
  if (const std::optional<TextLimit> limit = DocNumberTooLong(checked.number))
    return stop(TooLongMessage(*limit));
  if (HeaderCell(0, 1).empty()) return stop("请选择单据类型");
  if (单据工具条.ButtonCaption(doc_button::kExecute) == kUnavailable) return;
  if (!CheckLinesComplete()) return stop("单据表中光标行填列不完整，请修改或删除");
  // Executed or deleted elsewhere since it was shown: posting would refuse it after checkout.
  if (s.draft.EditingStored()) {
    if (const std::optional<std::string> gone = DraftGoneText()) return stop(*gone);
    if (IsOrderType(s.identity.Type()))
      if (const std::optional<std::string> unbooked = UnbookedDepositRefusal()) return stop(*unbooked);
  }
  if (const std::string refusal = HeaderTextsRefusal(); !refusal.empty()) return stop(refusal);
  if (s.identity.Type() == doc_type::kTransfer &&
      !IsWarehouseCode(s.setup.Warehouses(), s.choice.Counterpart()))
    return stop("请选择仓库2");
  // 单位按钮 may have made the two equal after line entry checked them.
  if (s.identity.Type() == doc_type::kTransfer && s.choice.Warehouse() == s.choice.Counterpart())
    return stop("调入调出仓库不能相同");
  if (s.identity.Type() == doc_type::kOverflow &&
      !IsWarehouseCode(s.setup.Warehouses(), s.choice.Counterpart()))
    return stop("请选择仓库1");

  // From here an order acts as the sale or purchase it becomes.
  s.identity.BeginExecution(HeaderCell(0, 3));
  s.handover.ClearTenders();
  SetHeaderCell(0, 3, checked.number);
  if (GoesThroughCheckout(s.identity.Type())) {
    s.checkout.Set(true);
    // Checkout takes the deposit it shows; an order's deposit typed meanwhile would post another.
    定金金额框.SetReadOnly(true);
    CallHook(module_.Hooks().open_checkout);
    return;
  }
  // No checkout: the six amounts are zeros, not what the previous checkout left.
  s.handover.SetAmounts(CheckoutAmounts{});
  s.handover.SetPostingHint(BottomCell(2, 1));
  CallHook(module_.Hooks().post_document);
}

void DocumentWindow::CheckoutClosed(bool posted) {
  DocumentState& s = State();
  s.checkout.Set(false);
  定金金额框.SetReadOnly(false);
  if (posted) return;
  SetHeaderCell(0, 3, s.identity.CancelExecution());
}

void DocumentWindow::ModifyDocument() {
  DocumentState& s = State();
  if (!ReadTypedHeaderFigures()) return;
  if (const std::string stale = StaleWarehouseRefusal(); !stale.empty()) {
    s.draft.SetTableStepOk(false);
    return ShowMessage(stale, rt::kBoxQuestion);
  }
  const std::string editing = 正在编辑单据框.Text();
  const std::string number = DraftNumberShown();
  if (number != editing)
    if (const std::optional<std::string> refusal = TypedNumberRefusal(number)) {
      SetHeaderCell(0, 3, editing);
      s.draft.SetTableStepOk(false);
      return ShowMessage(*refusal, rt::kBoxQuestion);
    }
  if (!ApplyDiscountToLines()) return;
  SumDocLines();
  SerializeDocLines();
  const std::optional<DepositSync> sync = DraftSaveDepositSync(editing, number);
  DraftWrite written;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    written = ModifyPendingDocument(s.setup.DraftTable(), password.View(), editing, number,
                                    WindowDraftValues(), s.draft.Content(), sync, s.workflow_fault);
  }
  s.draft.SetTableStepOk(written == DraftWrite::kWritten);
  if (s.draft.TableStepOk()) {
    ShowStoredNumber(editing, number);
  } else if (written == DraftWrite::kDuplicate || written == DraftWrite::kDepositHandedOver)
    SetHeaderCell(0, 3, editing);
  ShowMessage(s.draft.TableStepOk()                       ? "修改成功"
              : written == DraftWrite::kDepositHandedOver ? kDepositHandedOverRefusal
              : written == DraftWrite::kMissing           ? NoLongerPendingText(editing)
              : written == DraftWrite::kDuplicate         ? "单据编号重复或保存错误"
                                                          : DraftWriteFailure(sync, "数据库操作失败"),
              rt::kBoxInformation);
}

void DocumentWindow::DeletePendingDocument(const std::string& number) {
  DocumentState& s = State();
  if (!s.draft.EditingStored()) return;
  // Executed or deleted elsewhere since it was shown: nothing is left to delete.
  if (const std::optional<std::string> gone = DraftGoneText()) return ShowMessage(*gone, rt::kBoxCritical);
  if (rt::StandardMessageBox("即将删除单据，请确认", rt::kBoxOkCancel | rt::kBoxQuestion, {},
                             商品单据.Handle()) != rt::kAnswerOk)
    return;
  const int type = s.identity.Type();
  OrderDeletion deletion{LedgerOf(type), type == doc_type::kCustomerOrder ? s.setup.SalesArchivePath()
                                                                          : s.setup.PurchaseArchivePath()};
  OrderDeleteResult deleted = DeletePendingOrder(module_.Context(), s.setup.DraftTable(), number, deletion);
  // A deposit handed over is booked back in the same change, once the owner says so.
  if (deleted.outcome == OrderDeleteOutcome::kDepositHandedOver) {
    const std::string question = "订单“" + number + "”的定金" + MoneyText(deleted.outstanding) +
                                 "元已交班。删除订单将同时登记退回这笔定金（记入本班收银），确定删除吗？";
    if (rt::StandardMessageBox(question, rt::kBoxOkCancel | rt::kBoxQuestion, {}, 商品单据.Handle()) !=
        rt::kAnswerOk)
      return;
    deletion.give_deposit_back = true;
    deleted = DeletePendingOrder(module_.Context(), s.setup.DraftTable(), number, deletion);
  }
  const std::string refusal = deleted.refusal;
  s.draft.SetTableStepOk(deleted.outcome == OrderDeleteOutcome::kDeleted);
  if (s.draft.TableStepOk()) {
    for (rt::GridControl* list : {&期内表格, &过期表格, &退回表格, &待验表格})
      RemoveListRow(*list, 正在编辑单据框.Text());
    RemoveFromDraftList();
  }
  // A holder that keeps the number says so (a deposit handed over), rather than a failed step; so
  // does a document executed or deleted elsewhere since it was shown.
  if (!refusal.empty()) return ShowMessage(refusal, rt::kBoxCritical);
  if (!s.draft.TableStepOk())
    if (const std::optional<std::string> gone = DraftGoneText()) return ShowMessage(*gone, rt::kBoxCritical);
  ReportWorkflowResult(deleted.failure);
}

}  // namespace tarvin
