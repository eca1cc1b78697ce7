// The header and bottom grids: which cells may be edited, what finishing an edit does, the
// deposit in another currency, and the window's document written into its draft.
#include <cmath>

#include "core/money.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr rt::Colour kEditingBackColour = 0xFFFFFF;

}  // namespace

void DocumentWindow::OnHeaderCursorMoved(int row, int column) {
  const DocumentState& s = State();
  const rt::GridHandle grid = 基本表.Grid();
  // One edit permission serves the whole grid; other cells keep the one the last cell left.
  if (row == 0 && column == 3)
    rt::GridSetEditable(grid, !s.setup.Settings().auto_numbering);
  else if ((row == 1 && column == 1) || (row == 0 && column == 5))
    rt::GridSetEditable(grid, true);
  else if (row == 1 && column == 5)
    rt::GridSetEditable(grid, IsOrderType(s.identity.Type()));
}

void DocumentWindow::OnHeaderEditRequested(int row, int column) {
  // The party cell is locked: asking to edit it opens the quick box over it instead.
  if (row != 1 || column != 1 || CheckoutOpen()) return;
  单位快捷框.SetVisible(true);
  单位快捷框.BringToFront();
  单位快捷框.SetFocus();
  单位列表框.SetVisible(false);
}

void DocumentWindow::OnHeaderEditBegin(int row, int column) {
  rt::GridSetBackColour(基本表.Grid(), row, column, row, column, kEditingBackColour);
}

void DocumentWindow::OnHeaderDoubleClick() {
  const rt::GridHandle grid = 基本表.Grid();
  if (单据类型框.ListIndex() != 1 || rt::GridCursorRow(grid) != 1 || rt::GridCursorColumn(grid) != 1 ||
      CheckoutOpen())
    return;
  单位快捷框.SetVisible(true);
  单位快捷框.BringToFront();
  单位快捷框.SetFocus();
}

void DocumentWindow::OnHeaderCellDone(int row, int column) {
  if (row == 0 && column == 5) ResetDocumentWindow();
  const rt::GridHandle grid = 基本表.Grid();
  const int r = rt::GridCursorRow(grid);
  const int c = rt::GridCursorColumn(grid);
  rt::GridSetBackColour(grid, r, c, r, c, rt::kGridDefaultColour);
}

void DocumentWindow::OnBottomCellDone(int row, int column) {
  // The typed text passed OnBottomCellTyped: it is kept as the number it reads as ("1,200"
  // would be read as 1 by whatever reads the stored text).
  const auto as_number = [&](FigureKind kind, double if_blank) {
    const std::string text = BottomCell(row, column);
    const TypedFigure figure = ReadTypedFigure(text, kind, if_blank);
    if (figure && !rt::Trim(text).empty()) SetBottomCell(row, column, rt::NumberToText(*figure));
  };
  if (row == 0 && column == 5) as_number(FigureKind::kAmount, 0.0);
  if (row != 1 || column != 3) return;
  if (ViewingExecuted()) return;
  as_number(FigureKind::kRate, 1.0);
  SetBottomCell(1, 3, DiscountInRange(BottomCell(1, 3)));
  // Compared with the lines, not with the discount a party choice saved: typing 1 back counts.
  if (State().setup.Mode() != DocumentMode::kSales || !HasLines() ||
      LinesCarryDiscount(rt::TextToNumber(BottomCell(1, 3))))
    return;
  ApplyDiscountToLines();
  SumDocLines();
  SaveDraftFromWindow();
}

void DocumentWindow::OnCurrencyChanged() {
  const std::vector<Currency>& currencies = State().setup.Currencies();
  const int index = 货币单位框.ListIndex();
  if (BottomCell(1, 1).empty() || index < 0 || static_cast<std::size_t>(index) >= currencies.size()) return;
  const double ratio = rt::TextToNumber(currencies[static_cast<std::size_t>(index)].ratio);
  converted_deposit_ = MoneyText(rt::TextToNumber(BottomCell(1, 1)) * ratio);
  定金金额框.SetText(converted_deposit_);
}

std::string DocumentWindow::DepositText() {
  // A conversion is shown, not booked: saving or executing the order after choosing another
  // currency would otherwise rewrite the deposit received, and its ledger entry, by the ratio.
  const std::string shown = 定金金额框.Text();
  if (!converted_deposit_.empty() && shown == converted_deposit_ && !BottomCell(1, 1).empty())
    return BottomCell(1, 1);
  return shown;
}

void DocumentWindow::SaveDraftFromWindow() {
  DocumentState& s = State();
  // An executed document has no draft; a pending one may carry the same number.
  if (ViewingExecuted()) return;
  if (!ReadTypedHeaderFigures()) {
    s.draft.SetTableStepOk(false);
    return;
  }
  if (const std::string stale = StaleWarehouseRefusal(); !stale.empty()) {
    ShowMessage(stale, rt::kBoxQuestion);
    s.draft.SetTableStepOk(false);
    return;
  }
  SerializeDocLines();
  const std::string number = DraftNumberShown();
  // A number typed anew must fit and leave the day's automatic numbering room; a draft keeps its own.
  if (number != 正在编辑单据框.Text())
    if (const std::optional<std::string> refusal = TypedNumberRefusal(number)) {
      SetHeaderCell(0, 3, 正在编辑单据框.Text());
      ShowMessage(*refusal, rt::kBoxQuestion);
      s.draft.SetTableStepOk(false);
      return;
    }
  const std::optional<DepositSync> sync = DraftSaveDepositSync(正在编辑单据框.Text(), number);
  DraftWrite written;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    written = ModifyPendingDocument(s.setup.DraftTable(), password.View(), 正在编辑单据框.Text(), number,
                                    WindowDraftValues(), s.draft.Content(), sync);
  }
  switch (written) {
    case DraftWrite::kWritten:
      ShowStoredNumber(正在编辑单据框.Text(), number);
      s.draft.SetTableStepOk(true);
      return;
    case DraftWrite::kDuplicate:
      // Another draft holds the number: nothing is written and the document stays on screen.
      SetHeaderCell(0, 3, 正在编辑单据框.Text());
      ShowMessage("单据编号重复或保存错误", rt::kBoxQuestion);
      break;
    case DraftWrite::kDepositHandedOver:
      SetHeaderCell(0, 3, 正在编辑单据框.Text());
      ShowMessage(kDepositHandedOverRefusal, rt::kBoxQuestion);
      break;
    case DraftWrite::kMissing:
      ShowMessage(NoLongerPendingText(正在编辑单据框.Text()), rt::kBoxQuestion);
      break;
    case DraftWrite::kFailed:
      ShowMessage(DraftWriteFailure(sync, "数据保存失败"), rt::kBoxQuestion);
      break;
  }
  s.draft.SetTableStepOk(false);
}

}  // namespace tarvin
