#pragma once
// Run-time internal: money-line cells, the ruled digit columns of Chinese account books (one
// digit per cell from 分 up to 亿, red separators at 元|角 and between thousands).
#include <string>

#include "runtime/print/page_model.h"
#include "runtime/report/report_model.h"

namespace rt::report::layout {

struct MoneyStyle {
  print::Color line = 0x006600;
  print::Color separator = 0xFF0000;
  double line_width = 2.6458;
  print::PageFont font;
  print::Color text = 0;
};

// Digit cells a width holds (about 2.9 mm each, 1 to 11).
int MoneyDigits(double width);
// The rulings of a money cell.
void DrawMoneyRulings(print::Page& page, const print::Rect& cell, const MoneyStyle& style);
// The amount in the cell, one digit per ruled cell, its fen in the last; a sign (or ￥ when the
// format asks for it) in the cell before. Shows nothing when the format shows nothing (a zero
// with ";;#"); an amount too long for the cells prints as plain text so nothing is lost.
void DrawMoneyAmount(print::Page& page, const print::Rect& cell, const Value& value,
                     const std::string& format, const MoneyStyle& style);
// The digit labels (…千百十元角分) along the bottom of a title cell, with their rulings.
void DrawMoneyLabels(print::Page& page, const print::Rect& labels, const MoneyStyle& style);

}  // namespace rt::report::layout
