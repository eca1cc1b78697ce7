// Adding a line from the goods navigator 明细导航表: the goods of its current row become a new line
// of 单据编辑表; a plain goods line is completed at once, a matrix line waits for its colour and size.
#include <string>

#include "core/cell_key.h"
#include "core/key_holders.h"
#include "dialogs/page_setup_text.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_cells.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/document_window.h"
#include "goods/goods_changes.h"
#include "goods/goods_texts.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// True for an empty text as well as for one made of spaces alone.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// Builds a matrix text with empty cells, sized by the first two "&" parts of the given text. For
// "1!2&3!4!5" o is 2 and m is 3, so the row is "!!! " and the result "!!! &!!! &!!! ": one leading
// row plus one for each of the o items. Empty input gives empty output.
std::string BuildBlankMatrixText(std::string_view text) {
  if (text.empty()) return {};
  const std::size_t o = rt::Split(SplitTextItem(text, 1, "&"), "!").size();
  const std::size_t m = rt::Split(SplitTextItem(text, 2, "&"), "!").size();
  const std::string row = std::string(m, '!') + " ";
  std::string out = row;
  for (std::size_t i = 0; i < o; ++i) out += "&" + row;
  return out;
}

void LineEntryWindow::AddLineFromNavigator() {
  const rt::GridHandle navigator = 明细导航表.Grid();
  const int n = rt::GridCursorRow(navigator);
  // Row 0 holds the captions and is no goods item.
  if (n < 1) return;
  const auto nav = [&](int c) { return rt::GridCellText(navigator, n, c); };
  const DocumentState& s = module_.State();
  const bool sales = s.setup.Mode() == DocumentMode::kSales;
  const std::string flags = nav(4);
  // Flags count from one, and a position past the end of the text reads as empty instead of
  // throwing.
  const auto flag = [&](std::size_t k) { return k <= flags.size() ? flags.substr(k - 1, 1) : std::string(); };
  // Kits are sold only; the quick-code listing shows them in every area.
  if (!sales && flag(15) == "1") {
    rt::StandardMessageBox("套件只能销售", rt::kBoxOk | rt::kBoxQuestion, {}, 明细窗体.Handle());
    return;
  }
  快捷分组框.SetVisible(false);
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int r = rt::GridAppendRow(lines);
  const auto set = [&](int c, const std::string& text) { rt::GridSetCellText(lines, r, c, text); };
  const auto cell = [&](int c) { return rt::GridCellText(lines, r, c); };
  const std::pair<int, int> copied[] = {
      {line_col::kGoodsCode, 1}, {line_col::kName, 2},           {line_col::kCategory, 0},
      {line_col::kFlags, 4},     {line_col::kStockQuantity, 10}, {line_col::kStockAmount, 11},
      {line_col::kUnitsText, 3}, {line_col::kTotalQuantity, 6},  {line_col::kTotalAmount, 7},
      {line_col::kPriceText, 8}, {line_col::kBarcode, 12},       {line_col::kAllDetails, 13}};
  // The second numbers are navigator columns in the order of NavigatorFields. The copy comes first
  // because ApplyLineUnits and ApplyLineValues take flags, units, stock and prices from the new
  // row.
  for (const auto& [column, from] : copied) set(column, nav(from));
  set(line_col::kQuantity, "1");
  set(line_col::kWarehouse, s.choice.Warehouse());
  set(line_col::kDocNumber, document_.EditingNumber());
  // The base unit as every way in takes it: goods of several units without one are refused.
  if (!ApplyLineUnits(r)) return;
  // Shared by matrix and plain lines; each calls it only once its own earlier refusals are past.
  const auto discount_and_commission = [&] {
    const std::string discount = document_.BottomCell(1, 3);
    set(line_col::kDiscount, discount.empty() ? "1" : discount);
    if (sales) StampCommissionRate(r);
  };
  if (flag(1) != "0") {
    if (flag(1) == "2") set(line_col::kSecondNames, nav(9));
    set(line_col::kRowTitles, SplitTextItem(nav(5), 1, "&"));
    set(line_col::kColumnTitles, dialogs::RemoveSpaces(SplitTextItem(nav(5), 2, "&")));
    // Goods that are no kit may have totals but no stock text for this warehouse. A blank matrix
    // then stands in, so the line has cells to address once colour and size are chosen.
    if (flag(15) == "0") {
      if (cell(line_col::kStockQuantity).empty() && !cell(line_col::kTotalQuantity).empty())
        set(line_col::kStockQuantity, BuildBlankMatrixText(cell(line_col::kTotalQuantity)));
      if (cell(line_col::kStockAmount).empty() && !cell(line_col::kTotalAmount).empty())
        set(line_col::kStockAmount, BuildBlankMatrixText(cell(line_col::kTotalAmount)));
    } else if (cell(line_col::kTotalQuantity).empty()) {
      rt::StandardMessageBox(WithWayForward("没有设置套餐内容，不能销售", kKitContentsWayForward),
                             rt::kBoxOk | rt::kBoxInformation, {}, 明细窗体.Handle());
      rt::GridDeleteRow(lines, r);
      return;
    }
    // A matrix line stops here without a price, because its cell is not known yet.
    discount_and_commission();
    return;
  }
  set(line_col::kRowTitles, "");
  set(line_col::kColumnTitles, "");
  set(line_col::kColour, "综合");
  set(line_col::kSize, "综合");
  set(line_col::kActualCode, CellLineCode(nav(1), 1, 1));
  set(line_col::kRow, "1");
  set(line_col::kColumn, "1");
  set(line_col::kArticleCode, nav(12));
  set(line_col::kPrice, nav(8));
  // The check needs the actual code in the row. On 1 the method leaves without pricing or
  // totalling the line.
  if (ConfirmDuplicateLine(cell(line_col::kActualCode), r) == 1) return;
  discount_and_commission();
  // ApplyLineValues refuses only an empty components text, so one made of spaces is caught here
  // beforehand.
  if (sales && flag(15) == "1" && IsBlank(cell(line_col::kTotalQuantity))) {
    rt::StandardMessageBox(WithWayForward("套餐尚未构成，不能销售", kKitContentsWayForward),
                           rt::kBoxOk | rt::kBoxInformation, {}, 明细窗体.Handle());
    rt::GridDeleteRow(lines, r);
    SetEntryBusyFlag(kEntryIdle);
    return;
  }
  // For sales types with a base price this replaces the raw price text put in the row above with a
  // computed amount. On false the row has been deleted, so nothing below may run.
  if (!ApplyLineValues(r, 1, 1)) return SetEntryBusyFlag(kEntryIdle);
  set(line_col::kCellDetail, cell(line_col::kAllDetails));
  ShowGoodsDetail(cell(line_col::kCellDetail));
  // The line is recomputed before the total is shown, so that the total includes it.
  document_.RecomputeDocLine(lines, r, line_col::kArticleCode);
  ShowLinesTotal();
  单据编辑表.SetFocus();
  set(line_col::kQuantity, "1");
  rt::GridMoveCursor(lines, r, line_col::kQuantity);
}

}  // namespace tarvin
