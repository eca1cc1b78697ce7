// What the operator types into the header: the freight and the document discount of 窗底表, a
// typed document number and the dates of 基本表, and the deposit box. Each is read as a typed
// figure (or checked against its field or as a day) before anything is written: a refusal names
// the box, keeps the text out and leaves the focus where it was typed.
#include "core/typed_figure.h"
#include "documents/window/document_window.h"
#include "runtime/text/date_time.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr int kFreightRow = 0, kFreightColumn = 5;
constexpr int kDiscountRow = 1, kDiscountColumn = 3;
constexpr int kNumberRow = 0, kNumberColumn = 3;
constexpr int kDateRow = 0, kExpiryRow = 1, kDateColumn = 5;

// The label a value cell stands beside, without its colon; the fallback when the label is empty
// (the freight has none on types 10 to 12).
std::string CellLabel(std::string label, std::string_view fallback) {
  if (rt::EndsWith(label, "：")) label.resize(label.size() - std::string_view("：").size());
  return label.empty() ? std::string(fallback) : label;
}

}  // namespace

std::string DocumentWindow::FreightLabel() {
  return CellLabel(BottomCell(kFreightRow, kFreightColumn - 1), "运费");
}

void DocumentWindow::OnBottomCellTyped(rt::ControlEvent& e) {
  TypedFigure figure;
  std::string label;
  if (e.item == kFreightRow && e.column == kFreightColumn) {
    figure = ReadTypedFigure(e.text, FigureKind::kAmount, 0.0);
    label = FreightLabel();
  } else if (e.item == kDiscountRow && e.column == kDiscountColumn) {
    // A blank discount is no discount.
    figure = ReadTypedFigure(e.text, FigureKind::kRate, 1.0);
    label = CellLabel(BottomCell(kDiscountRow, kDiscountColumn - 1), "修改折扣");
  } else {
    return;
  }
  if (figure) return;
  e.cancel = true;
  ShowMessage(TypedFigureRefusal(label, figure), rt::kBoxExclamation);
  rt::GridMoveCursor(窗底表.Grid(), e.item, e.column);
  窗底表.SetFocus();
}

void DocumentWindow::OnHeaderCellTyped(rt::ControlEvent& e) {
  std::string refusal;
  if (e.item == kNumberRow && e.column == kNumberColumn) {
    if (const std::optional<TextLimit> limit = DocNumberTooLong(e.text)) refusal = TooLongMessage(*limit);
  } else if (e.column == kDateColumn && (e.item == kDateRow || e.item == kExpiryRow)) {
    // A text that is no real day would date the draft 1899-12-30, and a year without tables would
    // open them; an order may leave its expiry open.
    const bool blank_allowed = e.item == kExpiryRow && rt::Trim(e.text).empty();
    if (!blank_allowed && !ReadTypedDate(e.text))
      refusal = CellLabel(HeaderCell(e.item, e.column - 1), "日期") + "：" + std::string(kTypedDateReason);
  }
  if (refusal.empty()) return;
  e.cancel = true;
  ShowMessage(refusal, rt::kBoxExclamation);
  rt::GridMoveCursor(基本表.Grid(), e.item, e.column);
  基本表.SetFocus();
}

bool DocumentWindow::ReadTypedHeaderFigures() {
  // The freight cell: what an older draft kept as typed is read again before it goes on.
  const std::string freight = BottomCell(kFreightRow, kFreightColumn);
  const TypedFigure freight_figure = ReadTypedFigure(freight, FigureKind::kAmount, 0.0);
  if (!freight_figure) {
    ShowMessage(TypedFigureRefusal(FreightLabel(), freight_figure), rt::kBoxExclamation);
    rt::GridMoveCursor(窗底表.Grid(), kFreightRow, kFreightColumn);
    窗底表.SetFocus();
    return false;
  }
  if (!rt::Trim(freight).empty())
    SetBottomCell(kFreightRow, kFreightColumn, rt::NumberToText(*freight_figure));
  // A disabled deposit box holds what the program put there.
  if (!定金金额框.Enabled()) return true;
  const std::string deposit = 定金金额框.Text();
  const TypedFigure deposit_figure = ReadTypedFigure(deposit, FigureKind::kAmount, 0.0);
  if (!deposit_figure) {
    ShowMessage(TypedFigureRefusal("定金", deposit_figure), rt::kBoxExclamation);
    定金金额框.SetFocus();
    return false;
  }
  if (!rt::Trim(deposit).empty()) 定金金额框.SetText(rt::NumberToText(*deposit_figure));
  return true;
}

}  // namespace tarvin
