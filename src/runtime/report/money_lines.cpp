/*
 * Draws money cells by appending line and text items to a page: rulings, title labels, and amounts
 * with one digit per cell. The drawing functions split a rectangle into equal steps by MoneyDigits
 * and count cells from the right edge, so rulings, labels and digits line up wherever the widths
 * are equal. Nothing is kept between calls.
 */
#include "runtime/report/money_lines.h"

#include <algorithm>
#include <cmath>

#include "runtime/report/format.h"
#include "runtime/text/number_text.h"

namespace rt::report::layout {
namespace {

// Indexed from the rightmost cell. There are eleven entries because MoneyDigits returns at most
// 11; raising that limit needs more labels here.
constexpr const char* kLabels[] = {"分", "角", "元", "十", "百", "千", "万", "十", "百", "千", "亿"};

// A boundary is numbered by the cells to its right: 2 leaves 角 and 分 there, 5 and 8 add three
// digits each.
bool Separator(int boundary) { return boundary == 2 || boundary == 5 || boundary == 8; }

void Rulings(print::Page& page, const print::Rect& cell, const MoneyStyle& style) {
  const int digits = MoneyDigits(cell.width);
  const double step = cell.width / digits;
  for (int boundary = 1; boundary < digits; ++boundary) {
    print::LineItem line;
    line.x1 = line.x2 = cell.Right() - boundary * step;
    line.y1 = cell.y;
    line.y2 = cell.Bottom();
    line.color = Separator(boundary) ? style.separator : style.line;
    line.width = style.line_width;
    page.items.push_back(line);
  }
}

void CellText(print::Page& page, const print::Rect& box, const std::string& text, const MoneyStyle& style) {
  print::TextItem item;
  item.box = box;
  item.text = text;
  item.font = style.font;
  item.color = style.text;
  item.halign = print::HAlign::kCenter;
  item.valign = print::VAlign::kMiddle;
  item.shrink_to_fit = true;
  page.items.push_back(item);
}

}  // namespace

// The width is cut down to whole cells: 100 / 29 gives 3. The lower limit of 1 keeps the callers
// from dividing by zero.
int MoneyDigits(double width) { return std::clamp(static_cast<int>(width / 29), 1, 11); }

void DrawMoneyRulings(print::Page& page, const print::Rect& cell, const MoneyStyle& style) {
  Rulings(page, cell, style);
}

void DrawMoneyAmount(print::Page& page, const print::Rect& cell, const Value& value,
                     const std::string& format, const MoneyStyle& style) {
  Rulings(page, cell, style);
  double number = 0;
  if (value.IsNull() || !NumberOf(value, &number) || !std::isfinite(number)) return;
  // The format decides only whether anything shows and whether ￥ is asked for; the digits
  // themselves come from the rounded cents below.
  if (!format.empty() && FormatValue(Value::Number(number), format).empty()) return;
  // The cent as the program rounds money everywhere (2.675 prints 2.68, as it was stored).
  std::string digits = std::to_string(std::llround(RoundHalfAway(std::fabs(number), 2) * 100));
  // 0.05 is 5 cents, so "5" becomes "005".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');  // 元, 角 and 分 always show
  // An amount that rounds to nothing gets no minus: -0.004 ends up as "000".
  std::string sign = number < 0 && digits != "000" ? "-" : "";
  if (sign.empty() && format.find('$') != std::string::npos) sign = "￥";
  const int cells = MoneyDigits(cell.width);
  const double step = cell.width / cells;
  // Only the digits are counted: 11 cells hold up to 999999999.99.
  if (static_cast<int>(digits.size()) > cells) {
    print::TextItem item;
    item.box = cell;
    item.text = sign + FormatValue(Value::Number(std::fabs(number)), "0.00");
    item.font = style.font;
    item.color = style.text;
    item.halign = print::HAlign::kRight;
    item.shrink_to_fit = true;
    page.items.push_back(item);
    return;
  }
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // For 12.34 the digits are "1234": the first has from_right 3, so its cell starts four steps
    // left of the right edge.
    const int from_right = n - 1 - i;
    CellText(page, print::Rect{cell.Right() - (from_right + 1) * step, cell.y, step, cell.height},
             std::string(1, digits[i]), style);
  }
  if (!sign.empty() && n < cells)
    CellText(page, print::Rect{cell.Right() - (n + 1) * step, cell.y, step, cell.height}, sign, style);
}

void DrawMoneyLabels(print::Page& page, const print::Rect& labels, const MoneyStyle& style) {
  Rulings(page, labels, style);
  const int cells = MoneyDigits(labels.width);
  const double step = labels.width / cells;
  for (int i = 0; i < cells; ++i)
    CellText(page, print::Rect{labels.Right() - (i + 1) * step, labels.y, step, labels.height}, kLabels[i],
             style);
  print::LineItem top;
  top.x1 = labels.x;
  top.x2 = labels.Right();
  top.y1 = top.y2 = labels.y;
  top.color = style.line;
  top.width = style.line_width;
  page.items.push_back(top);
}

}  // namespace rt::report::layout
