#pragma once
// What checkout, posting, receipts and document printing read of the open document window, in
// one place. They work on the module's state and the window's methods:
// - state (DocumentState): the document type as executed (`identity.Type()`; execution turns 3
//   into 2 and 6 into 5); `setup`: the area, the three table paths of the document's year and the
//   draft table, the currencies, the ledger paths; `draft.Content()` (the DocContentText stored as
//   内容); `choice`: the two warehouse codes; `handover`: the amounts (CheckoutAmounts, doubles),
//   the hint (PostingHintText) and PostingStepOk (`draft.TableStepOk()` is the window's own flag);
//   the discount list;
// - window (DocumentWindow), through its methods: the date boxes, EditingNumber, the grids 基本表,
//   窗底表, 查询表 and 物流高级表 (HeaderCell, BottomCell, QueryCell, LineCell), the total boxes
//   (ProfitText, CommissionText, DepositText, StockCostText, OriginalAmountText), LastDocumentText,
//   CreditUsedText, SupplierPhoneText, PointsRule, Amounts, the caption, and EnableToolbar
//   (checkout disables the toolbar while it is open);
// - routines: ResetForNextDocument (what a posting ends with), ClearDocumentWindow (the toolbar
//   reset posting calls UpdateDocToolbar(0, 0)), ResetDocumentWindow, ApplyDocType,
//   BuildReconciliationHint; the pending lists through the module's hooks;
// - the kit texts of kit lines (kit_texts.h): KitStockText in line column 17, KitLineText in column
//   21, and what a stored component line holds (StoredKitComponents).
// Posting does not use a scratch grid of the window for matrix texts.
#include <string>

#include "documents/documents_entry.h"
#include "documents/kit_texts.h"
#include "documents/window/document_window.h"

namespace tarvin {

class PostingView {
 public:
  // The module's open window; posting runs only while it is open.
  explicit PostingView(DocumentsModule& module) : module_(module), window_(*module.Window()) {}

  DocumentState& State() { return module_.State(); }
  DocumentWindow& Window() { return window_; }

  // The document date 基本表 (0,5) as a date (the empty date when the cell holds none).
  rt::DateTime DocumentDate() { return window_.CellDate(0, 5); }
  // A cell of the line grid as text (row 0 holds the titles); the number of lines.
  std::string LineCell(int row, int column) { return window_.LineCell(row, column); }
  int LineCount() { return window_.LineCount(); }
  // The points rule of the chosen customer: the labels 元, 分, 到元 and 到分.
  std::array<std::string, 4> PointsRule() { return window_.PointsRule(); }

 private:
  DocumentsModule& module_;
  DocumentWindow& window_;
};

}  // namespace tarvin
