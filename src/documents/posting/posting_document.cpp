/*
 * Copies the open window's cells, boxes and module state into one PostingDocument, so later steps
 * need no window. Cell figures stay text; steps such as MatchReturnedLines turn them into numbers
 * themselves.
 */
#include "documents/posting/posting_document.h"

#include "documents/posting/posting_view.h"

namespace tarvin {

PostingDocument ReadPostingDocument(PostingView& view) {
  DocumentWindow& w = view.Window();
  const DocumentState& s = view.State();
  PostingDocument d;
  // An entered 3 is already 2 here, so the expiry test below asks for the entered type.
  d.type = s.identity.Type();
  d.mode = s.setup.Mode();
  d.boxes = w.DateBoxes();
  d.date = view.DocumentDate();
  d.number = w.HeaderCell(0, 3);
  d.party = w.HeaderCell(1, 1);
  d.staff = w.HeaderCell(1, 3);
  // Only an order keeps an expiry; (1,5) may still hold one an earlier order left.
  if (IsOrderType(s.identity.EnteredType())) d.expiry = w.CellDate(1, 5);
  d.warehouse = w.HeaderCell(2, 1);
  d.association = w.HeaderCell(2, 3);
  d.subtotal = w.BottomCell(0, 3);
  d.freight = w.BottomCell(0, 5);
  d.discount = w.BottomCell(1, 3);
  d.maker = w.BottomCell(1, 5);
  d.hint = w.BottomCell(2, 1);
  d.remark = w.BottomCell(3, 1);
  d.party_code = w.QueryCell(0, 1);
  d.phone = w.QueryCell(1, 3);
  d.region = w.QueryCell(1, 5);
  d.points_flag = w.QueryCell(0, 11);
  d.points_first = w.QueryCell(1, 11);
  d.points_last = w.QueryCell(2, 11);
  d.points_rule = view.PointsRule();
  d.profit = w.ProfitText();
  d.commission = w.CommissionText();
  d.deposit = w.DepositText();
  d.stock_cost = w.StockCostText();
  d.editing = w.EditingNumber();
  d.content = s.draft.Content();
  d.posting_hint = s.handover.PostingHint();
  d.warehouse_code = s.choice.Warehouse();
  d.counterpart_code = s.choice.Counterpart();
  // A copy: PayPointsBack shifts money between its points, cash and credit without touching the
  // handover state.
  d.amounts = s.handover.Amounts();
  // Element 0 is grid row 1, as row 0 holds titles; StoreReturnRecord adds the 1 back.
  d.lines = GridLines(w.LineGrid());
  return d;
}

}  // namespace tarvin
