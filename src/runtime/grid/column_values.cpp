/*
 * Turns a cell's stored value into what its column shows. DisplayText picks the path by column
 * kind: numbers and currency are parsed, rounded and prefixed, dates are parsed and rewritten, and
 * a value that does not parse comes back unchanged. Tick boxes and pictures show no text;
 * IsTickedText and PlacePicture serve them instead. ReadWholeNumber decides what counts as a
 * number for both display and ticks, so a change to it affects both.
 */
#include "runtime/grid/column_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/grid/grid_types.h"
#include "runtime/text/date_time.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace rt::grid {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string NumberDisplay(const Column& column, std::string_view value, std::string_view prefix) {
  double number = 0;
  if (!ReadWholeNumber(value, number)) return std::string(value);
  const std::string digits = FixedText(number, column.decimals);
  if (prefix.empty()) return digits;
  // The sign goes before the prefix: -￥5.00.
  const bool negative = digits.front() == '-';
  std::string shown(negative ? "-" : "");
  shown.append(prefix);
  shown.append(digits, negative ? 1 : 0);
  return shown;
}

std::string DateDisplay(const Column& column, std::string_view value) {
  DateTime date;
  if (!ParseDateTime(value, date)) return std::string(value);
  return FormatDate(date.Year(), date.Month(), date.Day(), column.date_format);
}

std::string TwoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

}  // namespace

// Checks the spelling before converting: a sign, digits with a point, and an exponent, of which
// only one digit is required. "1.", ".5" and "1e3" pass, while "1e" and "1 2" do not.
bool ReadWholeNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  const std::string_view body = text.substr(i, end - i);
  std::size_t p = 0;
  if (p < body.size() && (body[p] == '+' || body[p] == '-')) ++p;
  std::size_t digits = 0;
  while (p < body.size() && IsDigit(body[p])) ++p, ++digits;
  if (p < body.size() && body[p] == '.') {
    ++p;
    while (p < body.size() && IsDigit(body[p])) ++p, ++digits;
  }
  // Digits on both sides of the point are counted together, so a lone "." or "-" is refused here.
  if (digits == 0) return false;
  if (p < body.size() && (body[p] == 'e' || body[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < body.size() && (body[q] == '+' || body[q] == '-')) ++q;
    if (q == body.size() || !IsDigit(body[q])) return false;
    while (q < body.size() && IsDigit(body[q])) ++q;
    p = q;
  }
  if (p != body.size()) return false;
  value = TextToNumber(body);
  // A result that is not finite counts as no number. The output has been written by then, so
  // callers may use it only after true.
  return std::isfinite(value);
}

std::string FixedText(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 10);
  double rounded = RoundHalfAway(value, decimals);
  // Negative zero equals 0, so the test catches it and the assignment drops its sign.
  // NumberDisplay looks for a leading minus and would otherwise show one.
  if (rounded == 0) rounded = 0;  // no "-0.00"
  // The largest double has 309 digits before the point; with sign, point, ten decimals and the
  // terminator that makes 322 characters.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

std::string FormatDate(int year, int month, int day, int format) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string y = IntToText(year);
  const std::string mm = TwoDigits(month);
  const std::string dd = TwoDigits(day);
  switch (format) {
    case 2:
      return y + "/" + mm + "/" + dd;
    case 3:
      return y + "." + mm + "." + dd;
    case 4:
      return IntToText(month) + "/" + IntToText(day) + "/" + y;
    case 5:
      return mm + "/" + dd + "/" + y;
    case 6:
      return mm + "/" + dd + "/" + TwoDigits(year % 100);
    case 7:
      // The clamp keeps the table index in range: month 0 gives Jan and month 13 gives Dec.
      return std::string(kMonths[std::clamp(month, 1, 12) - 1]) + " " + dd + ", " + y;
    case 8:
      return y + "年" + IntToText(month) + "月" + IntToText(day) + "日";
    default:
      return y + "-" + mm + "-" + dd;
  }
}

std::string CurrencyPrefix(const Column& column) {
  switch (column.currency_kind) {
    case 1:
      return "$";
    case 2:
      return "\x80";  // the euro sign: one byte in the GBK code page
    case 3:
      return "￡";
    case 4:
      return column.currency_prefix;
    default:
      return "￥";
  }
}

std::string DisplayText(const Column& column, std::string_view value) {
  switch (column.kind) {
    case kGridColumnNumber:
      return NumberDisplay(column, value, {});
    case kGridColumnCurrency:
      return NumberDisplay(column, value, CurrencyPrefix(column));
    case kGridColumnDate:
      return DateDisplay(column, value);
    case kGridColumnCheckBox:
    case kGridColumnPicture:
      return {};
    default:
      return std::string(value);
  }
}

bool IsTickedText(std::string_view value) {
  if (value == "真" || EqualsIgnoreCase(value, "true")) return true;
  double number = 0;
  // "1" and "-0.5" tick the box; "0", "0.00" and words other than the two above do not.
  return ReadWholeNumber(value, number) && number != 0;
}

int DefaultAlignment(int column_kind) {
  switch (column_kind) {
    case kGridColumnNumber:
    case kGridColumnCurrency:
      return 3;
    case kGridColumnCheckBox:
    case kGridColumnPicture:
      return 2;
    default:
      return 1;
  }
}

PictureBox PlacePicture(int mode, int cell_x, int cell_y, int cell_width, int cell_height, int image_width,
                        int image_height) {
  // Starts at the top left in natural size, which is already the answer for mode 3; the other
  // modes change what they need.
  PictureBox box{cell_x, cell_y, image_width, image_height, false};
  switch (mode) {
    case 2:  // centre, natural size
      // An image larger than the cell starts before it: 100 wide in a 40 wide cell gives an offset
      // of -30, so both sides stick out equally.
      box.x = cell_x + (cell_width - image_width) / 2;
      box.y = cell_y + (cell_height - image_height) / 2;
      break;
    case 3:  // top left, natural size
      break;
    case 4: {  // as large as fits, keeping the shape, centred
      // An image without extent would make the divisions below divide by zero.
      if (image_width <= 0 || image_height <= 0) return {cell_x, cell_y, 0, 0, false};
      // The smaller ratio makes both sides fit: 200 by 100 in a cell of 100 by 80 gives 0.5, so
      // 100 by 50 placed 15 down. Smaller images are enlarged the same way.
      const double scale = std::min(static_cast<double>(cell_width) / image_width,
                                    static_cast<double>(cell_height) / image_height);
      box.width = static_cast<int>(image_width * scale);
      box.height = static_cast<int>(image_height * scale);
      box.x = cell_x + (cell_width - box.width) / 2;
      box.y = cell_y + (cell_height - box.height) / 2;
      break;
    }
    case 5:  // tiles from the top left
      box.tiled = true;
      break;
    default:  // stretch over the cell
      box.width = cell_width;
      box.height = cell_height;
      break;
  }
  return box;
}

}  // namespace rt::grid
