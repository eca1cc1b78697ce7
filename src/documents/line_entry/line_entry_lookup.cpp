// Goods lookup by article code (货号), name and goods code from line entry's quick box: the hit is
// refused when the document may not use it, else one filled line is added to 单据编辑表.
#include <cmath>
#include <string>
#include <vector>

#include "core/cell_key.h"
#include "core/key_holders.h"
#include "core/money.h"
#include "core/read_result.h"
#include "dialogs/page_setup_text.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_cells.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/line_entry/stopped_sale.h"
#include "documents/window/document_window.h"
#include "goods/goods_changes.h"
#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

// Routes a key from the quick box to the lookup named by the mode caption. Character 13, the Enter
// key, starts a lookup; other characters, apart from the one that moves the focus to the button,
// are ignored.
void LineEntryWindow::DispatchQuickLookup(int character) {
  if (character == 39) {
    按钮1.SetFocus();
    return;
  }
  if (character != 13) return;
  const rt::GridHandle lines = 单据编辑表.Grid();
  // The lookups return nothing, so comparing this count afterwards is how the method learns that a
  // line was added and the box has to move.
  const int rows_before = rt::GridRowCount(lines);
  const std::string mode = 综合标.Caption();
  const std::string text = 综合框.Text();
  // The article code lookup is called even with empty text, because it handles that case itself;
  // the other modes stop on empty text.
  if (mode == "货号") {
    LookupByArticleNumber();
  } else {
    if (text.empty()) return;
    if (mode == "名称") {
      LookupByField("商品名称", text);
    } else if (mode == "编号") {
      LookupByField("商品编号", text);
    } else if (mode == "快捷") {
      // Row 0 is the caption row, so more than one row means that goods are listed.
      if (rt::GridRowCount(明细导航表.Grid()) > 1) {
        明细导航表.SetFocus();
        rt::GridMoveCursor(明细导航表.Grid(), 1, 0);
        快捷分组框.SetVisible(false);
      }
    }
  }
  // The box follows a new line down one row at a time and stays above the bottom line.
  if (rt::GridRowCount(lines) > rows_before || rows_before == 0) {
    const int limit = 明细快捷框.Top() - 快捷分组框.Height() - 10;
    // With a limit of 490, a box at 400 moves to 422, while one already at 490 or below is put at
    // 490.
    快捷分组框.Move(快捷分组框.Left(), 快捷分组框.Top() - limit < 0 ? 快捷分组框.Top() + 22 : limit);
  }
}

// Claims the busy flag for a lookup, or returns false and changes nothing if other work holds it.
// After true the caller owns the flag and must see that it returns to idle on each way out. The
// tables are closed first, so a rt::TableFile must not be held open across this call.
bool LineEntryWindow::BeginLookup() {
  if (EntryBusyFlag() != kEntryIdle) return false;
  rt::Tables().CloseAll();
  SetEntryBusyFlag(kEntryListing);
  module_.Wait().WaitWindowOpen(明细窗体.Handle(), 时钟1.Handle(), 明细窗体.Handle());
  return true;
}

// Opens the goods table and reports a failure itself, so a caller only has to leave. It releases
// the flag only if a listing or lookup holds it, since RefusedStoppedComponent also comes here
// from AddLineFromNavigator, which does not claim the flag.
bool LineEntryWindow::OpenGoodsForLookup(rt::TableFile& goods) {
  const std::string path = rt::JoinPath(module_.Context().goods_folder, "spkc.edb");
  bool open = false;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    open = goods.Open(path, password.View());
  }
  if (open) return true;
  // A table that cannot be read is not a goods item that does not exist.
  if (EntryBusyFlag() == kEntryListing) SetEntryBusyFlag(kEntryIdle);
  rt::StandardMessageBox(UnreadText(TableUnread(path), "商品不能查询"), rt::kBoxOk | rt::kBoxCritical, {},
                         明细窗体.Handle());
  return false;
}

// Runs before a row is appended, so a refusal has no line to remove. On true the message has been
// shown and the busy flag is idle again; the caller just returns.
bool LineEntryWindow::RefusedForDocument(std::string_view flags, bool focus_box) {
  const bool sales = module_.State().setup.Mode() == DocumentMode::kSales;
  const char* refusal = nullptr;
  if (StoppedSaleRefused(module_.State().identity.Type(), flags)) refusal = kStoppedSaleRefusal.data();
  // This test comes second, so for a kit outside sales its text replaces a stopped-goods refusal.
  if (!sales && FlagAt(flags, 15) == "1") refusal = "套件只能销售";
  if (refusal == nullptr) return false;
  SetEntryBusyFlag(kEntryIdle);
  rt::StandardMessageBox(refusal, rt::kBoxOk | rt::kBoxQuestion, {}, 明细窗体.Handle());
  if (focus_box) 综合框.SetFocus();
  return true;
}

void LineEntryWindow::LookupByArticleNumber() {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const std::string code = 综合框.Text();
  if (code.empty()) {
    // Enter on an empty box goes back to the grid if the cursor already stands on a quantity, so
    // the operator can type it there.
    if (rt::GridCursorColumn(lines) == line_col::kQuantity) 单据编辑表.SetFocus();
    return;
  }
  if (!BeginLookup()) return;
  rt::TableFile goods;
  if (!OpenGoodsForLookup(goods)) {
    综合框.SetFocus();
    return;
  }
  // The search leaves the table on the hit's record, which the ReadText calls below depend on.
  // Besides the record it gives the colour × size cell that the code belongs to.
  const ArticleCodeHit hit = FindGoodsByArticleCode(goods, code);
  if (hit.record == 0) {
    SetEntryBusyFlag(kEntryIdle);
    rt::StandardMessageBox("指定的查询对象不存在", rt::kBoxOk | rt::kBoxQuestion, {}, 明细窗体.Handle());
    综合框.SetFocus();
    return;
  }
  const std::string flags = goods.ReadText("扩展方式");
  if (RefusedForDocument(flags, true)) return;
  // One code for the whole of a colour × size item names no cell: the line is started as a lookup
  // by name starts it, its colour and size chosen in the grid (posting books no "综合" cell of a
  // matrix item).
  if (FlagAt(flags, 7) != "1" && FlagAt(flags, 1) != "0") {
    const int r = rt::GridAppendRow(lines);
    FillLineFromGoods(goods, r, false);
    // On false ApplyLineUnits has already deleted the row and released the flag, so the flag is
    // set here only on success.
    if (StartMatrixLine(goods, r, FlagAt(flags, 1))) SetEntryBusyFlag(kEntryIdle);
    return;
  }
  const int x = hit.cell.row;
  const int y = hit.cell.column;
  std::string colour = "综合";
  std::string size = "综合";
  if (FlagAt(flags, 7) == "1") {
    const std::string header = goods.ReadText("表头");
    // The header holds the colours, then "&", then the sizes, each list split by "!". For
    // "红!蓝&S!M" and cell (2, 1) the colour is "蓝" and, for kind "1", the size is "S". Kind "2"
    // instead takes the size from "内容" at row x and column y.
    colour = MatrixCell(SplitTextItem(header, 1, "&"), 1, x, "&", "!");
    const std::string kind = FlagAt(flags, 1);
    size = kind == "2"   ? MatrixCell(goods.ReadText("内容"), x, y)
           : kind == "1" ? MatrixCell(SplitTextItem(header, 2, "&"), 1, y, "&", "!")
                         : std::string();
  }
  const int r = rt::GridAppendRow(lines);
  FillLineFromGoods(goods, r, true);
  rt::GridSetCellText(lines, r, line_col::kSize, size);
  rt::GridSetCellText(lines, r, line_col::kColour, colour);
  rt::GridSetCellText(lines, r, line_col::kActualCode, CellLineCode(goods.ReadText("商品编号"), x, y));
  rt::GridSetCellText(lines, r, line_col::kRow, std::to_string(x));
  rt::GridSetCellText(lines, r, line_col::kColumn, std::to_string(y));
  rt::GridSetCellText(lines, r, line_col::kArticleCode, code);
  const std::string picture = goods.ReadText("图片");
  rt::GridSetCellText(lines, r, line_col::kAllDetails, picture);
  rt::GridSetCellText(lines, r, line_col::kCellDetail, MatrixValue(FlagAt(flags, 1), picture, x, y));
  if (module_.State().setup.Mode() == DocumentMode::kSales) StampCommissionRate(r);
  // What the line needs from the record is in the row by now. The steps below work from the row,
  // and a kit's component check opens the goods table anew.
  goods.Close();
  if (ConfirmDuplicateLine(rt::GridCellText(lines, r, line_col::kActualCode), r) == 1) {
    SetEntryBusyFlag(kEntryIdle);
    综合框.SetFocus();
    return;
  }
  // Units come before values, because ApplyLineUnits writes the factor that ApplyLineValues
  // multiplies the price by. On failure it has released the busy flag itself.
  if (!ApplyLineUnits(r)) {
    综合框.SetFocus();
    return;
  }
  // The typed code is replaced by the one stored for this cell in the goods' barcode text.
  rt::GridSetCellText(lines, r, line_col::kArticleCode,
                      MatrixValue(FlagAt(flags, 7), rt::GridCellText(lines, r, line_col::kBarcode), x, y));
  // A false result means that the row is gone, but here the flag is still the caller's to release,
  // unlike after ApplyLineUnits.
  if (!ApplyLineValues(r, x, y)) return SetEntryBusyFlag(kEntryIdle);
  单据编辑表.SetFocus();
  rt::GridSetCellText(lines, r, line_col::kQuantity, "1");
  ShowGoodsDetail(rt::GridCellText(lines, r, line_col::kCellDetail));
  // The quantity is already in the row for this recomputation, and the total is shown after it so
  // that it takes in the new line.
  document_.RecomputeDocLine(lines, r, line_col::kDiscount);
  ShowLinesTotal();
  rt::GridMoveCursor(lines, r, line_col::kQuantity);
  SetEntryBusyFlag(kEntryIdle);
}

void LineEntryWindow::LookupByField(std::string_view field, std::string_view value) {
  if (!BeginLookup()) return;
  const rt::GridHandle lines = 单据编辑表.Grid();
  rt::TableFile goods;
  if (!OpenGoodsForLookup(goods)) return;
  // Any field other than "商品名称" is searched as a goods code.
  const int record = field == "商品名称" ? FindGoodsByName(goods, value) : FindGoodsByCode(goods, value);
  if (record == 0) {
    SetEntryBusyFlag(kEntryIdle);
    rt::StandardMessageBox("指定的查询对象不存在", rt::kBoxOk | rt::kBoxQuestion, {}, 明细窗体.Handle());
    return;
  }
  const std::string flags = dialogs::RemoveSpaces(goods.ReadText("扩展方式"));
  if (RefusedForDocument(flags, false)) return;
  const int r = rt::GridAppendRow(lines);
  const bool sales = module_.State().setup.Mode() == DocumentMode::kSales;
  FillLineFromGoods(goods, r, false);
  const std::string kind = FlagAt(flags, 1);
  if (kind != "0") {
    // No flag reset is needed here: the only false result comes from ApplyLineUnits, which has
    // made it idle.
    if (!StartMatrixLine(goods, r, kind)) return;
  } else {
    rt::GridSetCellText(lines, r, line_col::kSize, "综合");
    rt::GridSetCellText(lines, r, line_col::kColour, "综合");
    // Goods without colours and sizes are treated as a matrix of one cell, hence row 1 and column
    // 1 here and in ApplyLineValues below.
    rt::GridSetCellText(lines, r, line_col::kActualCode, CellLineCode(goods.ReadText("商品编号"), 1, 1));
    rt::GridSetCellText(lines, r, line_col::kRow, "1");
    rt::GridSetCellText(lines, r, line_col::kColumn, "1");
    rt::GridSetCellText(lines, r, line_col::kArticleCode, goods.ReadText("总条码"));
    goods.Close();
    if (sales) StampCommissionRate(r);
    单据编辑表.SetFocus();
    rt::GridSetCellText(lines, r, line_col::kQuantity, "1");
    rt::GridMoveCursor(lines, r, line_col::kQuantity);
    if (ConfirmDuplicateLine(rt::GridCellText(lines, r, line_col::kActualCode), r) == 1) {
      SetEntryBusyFlag(kEntryIdle);
      综合框.SetFocus();
      return;
    }
    if (!ApplyLineUnits(r)) return;
    if (!ApplyLineValues(r, 1, 1)) return SetEntryBusyFlag(kEntryIdle);
    单据编辑表.SetFocus();
    rt::GridMoveCursor(lines, r, line_col::kQuantity);
    document_.RecomputeDocLine(lines, r, line_col::kArticleCode);
    ShowLinesTotal();
  }
  SetEntryBusyFlag(kEntryIdle);
}

// Expects the table on the goods' record and row r already filled by FillLineFromGoods, since the
// units are worked out from the row's flags and unit text. It closes the table. On false the row
// no longer exists.
bool LineEntryWindow::StartMatrixLine(rt::TableFile& goods, int r, std::string_view kind) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  // Colour, size and quantity are chosen through the grid's own editing.
  const std::string header = goods.ReadText("表头");
  rt::GridSetCellText(lines, r, line_col::kRowTitles, dialogs::RemoveSpaces(SplitTextItem(header, 1, "&")));
  rt::GridSetCellText(lines, r, line_col::kColumnTitles,
                      dialogs::RemoveSpaces(SplitTextItem(header, 2, "&")));
  goods.Close();
  if (!ApplyLineUnits(r)) return false;  // every new line takes the goods' base unit
  if (module_.State().setup.Mode() == DocumentMode::kSales) StampCommissionRate(r);
  // One piece, as every way in starts a line: a cell chosen without a quantity typed would
  // store the line as sold for nothing.
  rt::GridSetCellText(lines, r, line_col::kQuantity, "1");
  单据编辑表.SetFocus();
  rt::GridMoveCursor(lines, r, line_col::kColour);
  if (kind == "2") rt::GridSetTextColour(lines, r, line_col::kName, r, line_col::kName, 0xFF0000);
  return true;
}

// Copies the current record into row r as raw text; matrix fields keep all their cells.
// ApplyLineUnits and ApplyLineValues read flags, units, stock and prices from this row and not
// from the table, so this has to run before them. Without with_titles the colour and size titles
// are left to StartMatrixLine.
void LineEntryWindow::FillLineFromGoods(const rt::TableFile& goods, int r, bool with_titles) {
  const DocumentState& s = module_.State();
  const rt::GridHandle lines = 单据编辑表.Grid();
  const std::vector<std::string> stock = {"K" + s.choice.Warehouse() + "数量",
                                          "K" + s.choice.Warehouse() + "金额"};
  const std::pair<int, std::string> fields[] = {
      {line_col::kGoodsCode, "商品编号"},     {line_col::kName, "商品名称"},
      {line_col::kCategory, "分类"},          {line_col::kFlags, "扩展方式"},
      {line_col::kStockQuantity, stock[0]},   {line_col::kStockAmount, stock[1]},
      {line_col::kPriceText, "价格"},         {line_col::kUnitsText, "单位"},
      {line_col::kTotalQuantity, "合计数量"}, {line_col::kTotalAmount, "合计金额"},
      {line_col::kBarcode, "总条码"},         {line_col::kSecondNames, "内容"}};
  for (const auto& [column, field] : fields) rt::GridSetCellText(lines, r, column, goods.ReadText(field));
  rt::GridSetCellText(lines, r, line_col::kWarehouse, s.choice.Warehouse());
  rt::GridSetCellText(lines, r, line_col::kDocNumber, document_.EditingNumber());
  if (with_titles) {
    const std::string header = goods.ReadText("表头");
    rt::GridSetCellText(lines, r, line_col::kRowTitles, dialogs::RemoveSpaces(SplitTextItem(header, 1, "&")));
    rt::GridSetCellText(lines, r, line_col::kColumnTitles,
                        dialogs::RemoveSpaces(SplitTextItem(header, 2, "&")));
  }
  const std::string discount = document_.BottomCell(1, 3);
  // An empty discount cell on the document counts as "1".
  rt::GridSetCellText(lines, r, line_col::kDiscount, discount.empty() ? "1" : discount);
}

// Sets the line's unit, base unit and factor 1 from the flags and unit text in the row. On false
// it has told the operator, deleted row r and set the busy flag to idle, so the caller must not
// touch the row again.
bool LineEntryWindow::ApplyLineUnits(int r) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const std::string flags = rt::GridCellText(lines, r, line_col::kFlags);
  const std::string units = rt::GridCellText(lines, r, line_col::kUnitsText);
  rt::GridSetCellText(lines, r, line_col::kFactor, "1");
  std::string unit = units;
  // With this flag the text lists several units and the base unit is picked out of it; otherwise
  // the whole text is the unit.
  if (FlagAt(flags, 11) == "1") {
    unit = BaseUnitOf(units, "&", "!");
    if (unit.empty()) {
      rt::StandardMessageBox(WithWayForward("基本计量单位设置错误，不能继续操作！", kGoodsUnitsWayForward),
                             rt::kBoxOk | rt::kBoxCritical, {}, 明细窗体.Handle());
      rt::GridDeleteRow(lines, r);
      SetEntryBusyFlag(kEntryIdle);
      return false;
    }
  }
  rt::GridSetCellText(lines, r, line_col::kUnit, unit);
  rt::GridSetCellText(lines, r, line_col::kBaseUnit, unit);
  return true;
}

// Works out cost and price for cell (x, y), counted from one, using only texts already in row r.
// Sales types start from the price, transfer, loss and overflow from the average cost, and other
// types keep the row as it is. False means that the line was refused and deleted.
bool LineEntryWindow::ApplyLineValues(int r, int x, int y) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int t = module_.State().identity.Type();
  const std::string flags = rt::GridCellText(lines, r, line_col::kFlags);
  const auto cell = [&](int c) { return rt::GridCellText(lines, r, c); };
  const auto set = [&](int c, std::string_view text) { rt::GridSetCellText(lines, r, c, text); };
  // 基本成本 is the average cost of the document warehouse's stock (columns 16 and 17).
  const auto set_costs = [&] {
    set(line_col::kBasePrice, MatrixValue(FlagAt(flags, 5), cell(line_col::kPriceText), x, y));
    set(line_col::kBaseCost, BaseCostText(FlagAt(flags, 1), FlagAt(flags, 3), cell(line_col::kStockQuantity),
                                          cell(line_col::kStockAmount), x, y));
  };
  if (IsSalesType(t)) {
    if (FlagAt(flags, 15) == "1") {
      // For a kit the total quantity text holds its components: the whole text for a plain kit,
      // one cell of it for a matrix kit.
      const std::string components = FlagAt(flags, 1) == "0"
                                         ? cell(line_col::kTotalQuantity)
                                         : MatrixCell(cell(line_col::kTotalQuantity), x, y);
      if (components.empty()) {
        // A kit without its contents cannot be sold; the line goes, and the operator is told why.
        rt::GridDeleteRow(lines, r);
        rt::StandardMessageBox(WithWayForward("套餐尚未构成，不能销售", kKitContentsWayForward),
                               rt::kBoxOk | rt::kBoxInformation, {}, 明细窗体.Handle());
        return false;
      }
      if (SellsGoods(t) && RefusedStoppedComponent(r, components)) return false;
      set(line_col::kStockQuantity, components);
      // The stock quantity column now carries the components instead of a stock figure, so
      // set_costs, which would read it as stock, belongs to the other branch only.
      ExpandKitLine(r);
    } else {
      set_costs();
      PickMatrixCommissionRate(r, x, y);
    }
    // Every way in starts the line at its price; under strategy "3" the operator types over it.
    if (!cell(line_col::kBasePrice).empty()) {
      // A base price of 2.5 with factor 12 gives a line price of 30. A factor of practically zero
      // counts as 1, so that it cannot wipe out the price.
      double factor = rt::TextToNumber(cell(line_col::kFactor));
      if (std::abs(factor) <= 1e-7) factor = 1;
      set(line_col::kPrice, MoneyText(rt::TextToNumber(cell(line_col::kBasePrice)) * factor));
    }
  } else if (t == doc_type::kTransfer || t == doc_type::kLoss || t == doc_type::kOverflow) {
    // set_costs has to run first, as both prices are then overwritten with the base cost it
    // writes.
    set_costs();
    set(line_col::kPrice, cell(line_col::kBaseCost));
    set(line_col::kBasePrice, cell(line_col::kBaseCost));
  }
  return true;
}

bool LineEntryWindow::RefusedStoppedComponent(int r, std::string_view components) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  // Code and name are read now because the refusal is worded after the row has been deleted.
  const std::string kit_code = rt::GridCellText(lines, r, line_col::kGoodsCode);
  const std::string kit_name = rt::GridCellText(lines, r, line_col::kName);
  rt::TableFile goods;
  // A goods table that cannot be read tells nothing of the components: the line goes.
  if (!OpenGoodsForLookup(goods)) {
    rt::GridDeleteRow(lines, r);
    return true;
  }
  const std::optional<StoppedComponent> stopped = StoppedKitComponent(goods, components);
  goods.Close();
  if (!stopped) return false;
  rt::GridDeleteRow(lines, r);
  rt::StandardMessageBox(StoppedComponentRefusal(kit_code, kit_name, *stopped),
                         rt::kBoxOk | rt::kBoxInformation, {}, 明细窗体.Handle());
  return true;
}

}  // namespace tarvin
