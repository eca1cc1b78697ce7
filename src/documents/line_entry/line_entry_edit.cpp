// Editing the cells of line entry's grid 单据编辑表: which cell may be edited, the goods check and
// the choices before an edit, and the line recomputed after it (a typed colour and size choose the
// matrix cell, a unit its factor, a price the base price, a discount from 0 to at most 1).
#include "core/cell_key.h"
#include "core/key_holders.h"
#include "core/money.h"
#include "core/step_number.h"
#include "core/typed_figure.h"
#include "dialogs/page_setup_text.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/documents_entry.h"
#include "documents/line_arithmetic.h"
#include "documents/line_entry/line_cells.h"
#include "documents/line_entry/line_edit.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/document_window.h"
#include "goods/goods_changes.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

void LineEntryWindow::BindLineGridEvents() {
  单据编辑表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { OnLineCursorMoved(); });
  // A cursor the program placed raised no move: the same rules before the grid looks at the cell.
  单据编辑表.On(rt::GridEvent(rt::kGridEditRequested), [this] { ApplyCursorCellRules(); });
  单据编辑表.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& e) {
    if (!OnLineEditBegin()) e.cancel = true;
  });
  单据编辑表.On(rt::GridEvent(rt::kGridEditEnded),
                [this](rt::ControlEvent& e) { LineCellEditDone(e.item, e.column, e.cancel); });
  单据编辑表.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& e) {
    if (!AcceptLineFigure(e.item, e.column, e.text)) {
      e.cancel = true;
      return;
    }
    OnLineColourChanged(e.text);
  });
  单据编辑表.On(rt::GridEvent(rt::kGridKeyDown), [this](rt::ControlEvent& e) { OnLineKeyDown(e.key); });
  单据编辑表.On(rt::GridEvent(rt::kGridWheel), [this](rt::ControlEvent& e) { OnLineWheel(e.value); });
}

bool LineEntryWindow::ApplyCursorCellRules() {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int r = rt::GridCursorRow(lines);
  const int c = rt::GridCursorColumn(lines);
  if (r < 1 || c < 0) return false;
  const DocumentState& s = module_.State();
  const LineEditRules rules{s.setup.Mode(), s.identity.Type(), s.setup.Settings().price_editable,
                            s.setup.Settings().discount_editable};
  if (const std::optional<bool> editable = LineCellEditable(c, rules))
    rt::GridSetReadOnly(lines, r, c, r, c, !*editable);
  return !(c == line_col::kPrice && s.setup.Mode() == DocumentMode::kSales &&
           s.identity.Type() == doc_type::kCustomerReturn);
}

void LineEntryWindow::OnLineCursorMoved() {
  const rt::GridHandle lines = 单据编辑表.Grid();
  if (rt::GridCursorRow(lines) < 1) return;
  if (!ApplyCursorCellRules()) return;
  ShowGoodsDetail(rt::GridCellText(lines, rt::GridCursorRow(lines), line_col::kCellDetail));
}

bool LineEntryWindow::OnLineEditBegin() {
  // A listing or lookup still running keeps the grid as it is.
  if (EntryBusyFlag() != kEntryIdle) return false;
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int r = rt::GridCursorRow(lines);
  const int c = rt::GridCursorColumn(lines);
  rt::Tables().CloseAll();
  SetEntryBusyFlag(kEntryEditing);
  edit_marked_busy_ = true;
  edit_row_ = r;
  edit_line_before_ = GridLine(lines, r);
  module_.Wait().WaitWindowOpen(明细窗体.Handle(), 时钟1.Handle(), 明细窗体.Handle());
  if (!CheckLineGoods(r)) return false;
  rt::GridClearList(lines);
  const auto cell = [&](int column) { return rt::GridCellText(lines, r, column); };
  const std::string flags = cell(line_col::kFlags);
  switch (c) {
    case line_col::kColour:
      FillCellChoices(FlagAt(flags, 1), rt::Split(cell(line_col::kRowTitles), "!"), c, false);
      break;
    case line_col::kSize:
      if (FlagAt(flags, 1) == "2") {
        const int n = rt::TextToInt(cell(line_col::kRow));
        if (n == 0) {
          rt::GridClearList(lines);
          return true;
        }
        FillMatrixSizeChoices(cell(line_col::kSecondNames), n);
        rt::GridSetColumnKind(lines, line_col::kSize, rt::kGridColumnList);
      } else {
        FillCellChoices(FlagAt(flags, 1), rt::Split(cell(line_col::kColumnTitles), "!"), c, false);
      }
      break;
    case line_col::kQuantity:
      FillCellChoices("1", quantity_choices_, c, false);
      break;
    case line_col::kUnit:
      FillCellChoices(FlagAt(flags, 11), UnitNames(cell(line_col::kUnitsText)), c, true);
      break;
    case line_col::kDiscount:
      if (module_.State().setup.Mode() == DocumentMode::kSales) FillDiscountChoices();
      break;
    default:
      break;
  }
  合计标签.SetCaption(
      MoneyText(rt::TextToNumber(合计标签.Caption()) - rt::TextToNumber(cell(line_col::kAmount))));
  return true;
}

bool LineEntryWindow::CheckLineGoods(int r) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const DocLine line = GridLine(lines, r);
  const std::string& flags = line[line_col::kFlags];
  if (flags.empty()) {
    rt::StandardMessageBox(WithWayForward("本商品设置不完整，不能填表", kGoodsSetupWayForward), rt::kBoxOk,
                           {}, 明细窗体.Handle());
    return false;
  }
  if (FlagAt(flags, 15) == "1") {
    // A kit is sold by its contents: without them the line has no stock, price or cost.
    if (!line[line_col::kTotalQuantity].empty()) return true;
    rt::StandardMessageBox(WithWayForward("未设置套餐内容，不能填表", kKitContentsWayForward),
                           rt::kBoxOk | rt::kBoxExclamation, {}, 明细窗体.Handle());
    rt::GridDeleteRow(lines, r);
    return false;
  }
  const std::optional<LineDataGap> gap = FirstLineDataGap(line);
  if (!gap) return true;
  if (!gap->refuses) {
    if (warned_gaps_.insert(line[line_col::kGoodsCode] + "\n" + gap->message).second)
      rt::StandardMessageBox(gap->message, rt::kBoxOk | rt::kBoxExclamation, {}, 明细窗体.Handle());
    return true;
  }
  rt::StandardMessageBox(gap->message, rt::kBoxOk | rt::kBoxExclamation, {}, 明细窗体.Handle());
  rt::GridDeleteRow(lines, r);
  return false;
}

void LineEntryWindow::FillCellChoices(std::string_view flag, const std::vector<std::string>& choices,
                                      int column, bool unit_column) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  if (unit_column) {
    for (const std::string& name : choices) rt::GridAddListItem(lines, name);
    if (flag == "0") {
      const int r = rt::GridCursorRow(lines);
      const std::string units = rt::GridCellText(lines, r, line_col::kUnitsText);
      rt::GridSetColumnKind(lines, column, rt::kGridColumnText);
      rt::GridSetCellText(lines, r, line_col::kUnit, units);
      rt::GridSetCellText(lines, r, line_col::kBaseUnit, units);
      rt::GridSetCellText(lines, r, line_col::kFactor, "1");
    } else {
      rt::GridSetColumnKind(lines, column, rt::kGridColumnList);
    }
    return;
  }
  if (flag == "0") {
    rt::GridSetColumnKind(lines, column, rt::kGridColumnText);
    return;
  }
  for (const std::string& choice : choices) rt::GridAddListItem(lines, choice);
  rt::GridSetColumnKind(lines, column, rt::kGridColumnList);
}

void LineEntryWindow::FillMatrixSizeChoices(std::string_view second_names, int n) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const SizeChoices sizes = MatrixSizeChoices(second_names, n);
  for (const std::string& size : sizes.choices) rt::GridAddListItem(lines, size);
  rt::GridSetCellText(lines, rt::GridCursorRow(lines), line_col::kColumnTitles, sizes.column_titles);
}

void LineEntryWindow::FillDiscountChoices() {
  const rt::GridHandle lines = 单据编辑表.Grid();
  rt::GridClearList(lines);
  for (const auto& [name, rate] : module_.State().discount_list.Items()) rt::GridAddListItem(lines, rate);
  rt::GridSetColumnKind(lines, line_col::kDiscount, rt::kGridColumnList);
}

void LineEntryWindow::OnLineWheel(int step) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int r = rt::GridCursorRow(lines);
  if (r < 1 || rt::GridCursorColumn(lines) != line_col::kQuantity) return;
  const std::string quantity = rt::GridCellText(lines, r, line_col::kQuantity);
  const std::optional<double> stepped = StepTypedFigure(quantity, step < 1 ? -1 : 1);
  if (!stepped) return;
  rt::GridSetCellText(lines, r, line_col::kQuantity, rt::NumberToText(*stepped));
  if (!document_.RecomputeDocLine(lines, r, line_col::kQuantity))
    rt::GridSetCellText(lines, r, line_col::kQuantity, quantity);
  ShowLinesTotal();
}

namespace {

// The kind of figure a typed cell of a line holds; none for the cells that hold no figure.
std::optional<FigureKind> LineFigureKind(int column) {
  switch (column) {
    case line_col::kQuantity:
      return FigureKind::kQuantity;
    case line_col::kPrice:
      return FigureKind::kPrice;
    case line_col::kDiscount:
      return FigureKind::kRate;
    default:
      return std::nullopt;
  }
}

// A typed figure of a line cell of that kind. A discount below zero would sell the line for less
// than nothing ("-0.9" of 200 is −180): refused.
TypedFigure ReadLineFigure(int column, FigureKind kind, std::string_view text) {
  return column == line_col::kDiscount ? ReadTypedFigureNotNegative(text, kind) : ReadTypedFigure(text, kind);
}

}  // namespace

bool LineEntryWindow::AcceptLineFigure(int r, int c, std::string_view text) {
  const std::optional<FigureKind> kind = LineFigureKind(c);
  if (!kind) return true;
  const TypedFigure figure = ReadLineFigure(c, *kind, text);
  if (figure) return true;
  const rt::GridHandle lines = 单据编辑表.Grid();
  rt::StandardMessageBox(TypedFigureRefusal(rt::GridCellText(lines, 0, c), figure),
                         rt::kBoxOk | rt::kBoxExclamation, {}, 明细窗体.Handle());
  rt::GridMoveCursor(lines, r, c);
  单据编辑表.SetFocus();
  return false;
}

void LineEntryWindow::OnLineColourChanged(std::string_view text) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int r = rt::GridCursorRow(lines);
  if (r < 1 || rt::GridCursorColumn(lines) != line_col::kColour) return;
  if (rt::GridCellText(lines, r, line_col::kColour) == text) return;
  // A line without a matrix has no other cell to choose: it keeps its size, code and price.
  if (AxisTitles(rt::GridCellText(lines, r, line_col::kRowTitles)).empty()) return;
  // The code and price of the cell the line stood on no longer hold until a size is chosen again.
  for (int c : {line_col::kSize, line_col::kColumn, line_col::kBasePrice, line_col::kArticleCode})
    rt::GridSetCellText(lines, r, c, "");
}

void LineEntryWindow::OnLineKeyDown(int key) {
  if (key != 46) return;
  const rt::GridHandle lines = 单据编辑表.Grid();
  const int r = rt::GridCursorRow(lines);
  if (r >= 1) rt::GridDeleteRow(lines, r);
  rt::GridMoveCursor(lines, -1, -1);
  ShowLinesTotal();
}

void LineEntryWindow::LineCellEditDone(int r, int c, bool cancelled) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const auto finish = [this] {
    // Only the edit that marked the window busy releases it: a refused edit must not end a
    // listing's mark.
    if (edit_marked_busy_) SetEntryBusyFlag(kEntryIdle);
    edit_marked_busy_ = false;
  };
  // Nothing was written (Esc, a refused edit, a deleted line): the total comes back whole.
  if (cancelled || r < 1 || r >= rt::GridRowCount(lines)) {
    ShowLinesTotal();
    return finish();
  }
  const auto cell = [&](int column) { return rt::GridCellText(lines, r, column); };
  // A typed figure is kept as the number it reads as: the arithmetic and the stored line read
  // "1,200" as 1.
  if (const std::optional<FigureKind> kind = LineFigureKind(c))
    if (const TypedFigure figure = ReadLineFigure(c, *kind, cell(c)))
      rt::GridSetCellText(lines, r, c, rt::NumberToText(*figure));
  // A figure out of range (typed, or a product past the limit) puts the line back as it was.
  const auto recompute = [&] {
    if (!document_.RecomputeDocLine(lines, r, c) && edit_row_ == r) SetGridLine(lines, r, edit_line_before_);
  };
  bool line_kept = true;
  switch (c) {
    case line_col::kColour:
    case line_col::kSize: {
      const bool colour = c == line_col::kColour;
      const std::vector<std::string> titles =
          AxisTitles(cell(colour ? line_col::kRowTitles : line_col::kColumnTitles));
      if (titles.empty()) {
        // A line without a matrix stands for its one cell: the typed text goes back to "综合" and
        // the line stays as it was.
        rt::GridSetCellText(lines, r, c, "综合");
        ShowLinesTotal();
        return finish();
      }
      line_kept = colour ? ApplyMatrixAxisEdit(c, r, line_col::kRow, line_col::kColumn, titles)
                         : ApplyMatrixAxisEdit(c, r, line_col::kColumn, line_col::kRow, titles);
      break;
    }
    case line_col::kUnit:
      if (const std::optional<std::string> factor =
              UnitFactorOf(cell(line_col::kUnitsText), cell(line_col::kUnit)))
        rt::GridSetCellText(lines, r, line_col::kFactor, *factor);
      break;
    case line_col::kPrice:
      if (module_.State().setup.Settings().price_strategy == "3")
        rt::GridSetCellText(lines, r, line_col::kBasePrice,
                            BaseUnitPriceFromPrice(cell(line_col::kPrice), cell(line_col::kFactor)));
      break;
    case line_col::kDiscount:
      if (rt::TextToNumber(cell(line_col::kDiscount)) - 1 > 1e-7)
        rt::GridSetCellText(lines, r, line_col::kDiscount, "1");
      break;
    case line_col::kQuantity:
      if (快捷分组框.Visible()) {
        recompute();
        ShowLinesTotal();
        rt::GridMoveCursor(lines, -1, -1);
        综合框.SetFocus();
        return finish();
      }
      break;
    default:
      break;
  }
  if (line_kept) recompute();
  ShowLinesTotal();
  finish();
}

bool LineEntryWindow::ApplyMatrixAxisEdit(int a, int r, int own, int other,
                                          const std::vector<std::string>& titles) {
  const rt::GridHandle lines = 单据编辑表.Grid();
  const auto cell = [&](int column) { return rt::GridCellText(lines, r, column); };
  const auto set = [&](int column, std::string_view text) { rt::GridSetCellText(lines, r, column, text); };
  if (titles.empty()) set(a, "综合");
  if (cell(a).empty()) {
    set(line_col::kArticleCode, "");
    set(line_col::kBasePrice, "");
    return true;
  }
  // The titles are searched without their spaces, so the chosen title is too: a navigator line
  // offers its titles as stored, "浅 蓝" among them.
  const int found = FindTextInArray(titles, dialogs::RemoveSpaces(cell(a)), 0);
  if (found == 0) return true;  // an unknown title stays typed and changes nothing else
  set(own, std::to_string(found));
  if (cell(other).empty()) return true;  // the line waits for its other axis
  const int i = rt::TextToInt(cell(line_col::kRow));
  const int j = rt::TextToInt(cell(line_col::kColumn));
  set(line_col::kActualCode, CellLineCode(cell(line_col::kGoodsCode), i, j));
  if (ConfirmDuplicateLine(cell(line_col::kActualCode), r) == 1) return false;
  const std::string flags = cell(line_col::kFlags);
  set(line_col::kArticleCode, MatrixValue(FlagAt(flags, 7), cell(line_col::kBarcode), i, j));
  if (!ApplyLineValues(r, i, j)) return false;
  set(line_col::kCellDetail, MatrixCell(cell(line_col::kAllDetails), i, j));
  ShowGoodsDetail(cell(line_col::kCellDetail));
  return true;
}

}  // namespace tarvin
