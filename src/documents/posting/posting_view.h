#pragma once
// What checkout, posting, receipts and document printing read of the open document window, in
// one place. They work on the module's state and the window's controls:
// - state (DocumentState): the document type as executed (`identity.Type()`; execution turns 3
//   into 2 and 6 into 5), the area (`mode`), the three table paths of the document's year and the draft
//   table, `content` (the DocContentText stored as 内容), `posting_hint` (PostingHintText),
//   `doc_warehouse_code` and `counterpart_warehouse_code`, `checkout` (CheckoutAmounts, doubles),
//   `posting_step_ok` (PostingStepOk; `table_step_ok` is the window's own flag), `currencies`,
//   `discount_list`, the ledger paths;
// - window (DocumentWindow): 年编辑框, 月编辑框, 日编辑框, 正在编辑单据框, 单位列表框, 单据类型框, the
//   grids 基本表, 窗底表, 查询表 and 物流高级表 (HeaderCell, BottomCell, QueryCell, LineCell below), the
//   boxes 毛利润框, 提成总数, 定金金额框, 库存成本框, 原始金额框, 上次单据框, the labels 已挂金额标签,
//   电话标签 and 元, 分, 到元, 到分 (the points rule), the amount boxes 应收金额 … 现收金额, the caption,
//   and 单据工具条 (checkout disables it while it is open);
// - routines: ResetForNextDocument (what a posting ends with), ClearDocumentWindow (the toolbar
//   reset posting calls UpdateDocToolbar(0, 0)), ResetDocumentWindow, ApplyDocType,
//   BuildReconciliationHint; the pending lists through the module's hooks;
// - the kit texts of kit lines (kit_texts.h): KitStockText in line column 17, KitLineText in column
//   21, and what a stored component line holds (StoredKitComponent).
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
  std::string LineCell(int row, int column) {
    return rt::GridCellText(window_.物流高级表.Grid(), row, column);
  }
  int LineCount() { return rt::GridRowCount(window_.物流高级表.Grid()) - 1; }
  // The points rule of the chosen customer: the labels 元, 分, 到元 and 到分.
  std::array<std::string, 4> PointsRule();

 private:
  DocumentsModule& module_;
  DocumentWindow& window_;
};

}  // namespace tarvin
