#include "documents/doc_numbering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "accounting/chart/accounting_tables.h"
#include "documents/posting/stored_document.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr char kNumberField[] = "单据号";
constexpr char kDateField[] = "日期";
constexpr int kHeaderNumberField = 3;  // 单据号 of the year's header table

std::string IndexPath(std::string_view table, std::string_view suffix) {
  std::string path(table);
  if (rt::EndsWith(rt::ToLower(path), ".edb")) path.resize(path.size() - 4);
  return path + std::string(suffix) + ".enx";
}

// The largest serial of the numbers the selection accepts (DocSerialOf); 0 when none has one.
double LargestSerial(rt::TableFile& table, const rt::Selection& narrowing) {
  double largest = 0;
  const rt::Selection selection(narrowing.filter(), [&](const rt::TableFile& record) {
    if (const std::optional<double> serial = DocSerialOf(record.ReadText(kNumberField)))
      largest = std::max(largest, *serial);
    return false;
  });
  table.Count(selection);
  return largest;
}

// Opens a table for numbering; a year table gets its indexes on 日期 and 单据号 (made once, kept
// inside the table file).
bool OpenForNumbering(rt::TableFile& table, const SerialSource& source) {
  if (!rt::FileExists(source.table) || !table.Open(source.table, source.password)) return false;
  // The indexes are made once; the planner finds them in the file from then on.
  const std::string date_index = DateIndexPath(source.table);
  const std::string number_index = NumberIndexPath(source.table);
  if (source.year_table && !(rt::FileExists(date_index) && rt::FileExists(number_index))) {
    table.OpenIndex(date_index, kDateField);
    table.OpenIndex(number_index, kNumberField);
  }
  return true;
}

}  // namespace

std::optional<TextLimit> DocNumberTooLong(std::string_view number) {
  // Posted, the number also goes into 单据编号 of every voucher line it makes, which is narrower.
  const int header = DocumentHeaderFields()[kHeaderNumberField - 1].length;
  const int voucher = static_cast<int>(VoucherTextWidth("单据编号"));
  return TooLong("单据编号", number, std::min(header, voucher));
}

bool GoToNumber(rt::TableFile& table, std::string_view number) {
  return table.First() && table.Find(rt::TableFilter().Equals(kNumberField, rt::Value(number)));
}

std::string DateIndexPath(std::string_view table) { return IndexPath(table, "rq"); }
std::string NumberIndexPath(std::string_view table) { return IndexPath(table, "dh"); }

std::optional<std::string> TypedSerialRefusal(std::string_view number) {
  const std::optional<double> serial = DocSerialOf(number);
  if (!serial || *serial <= static_cast<double>(kLargestTypedDocSerial)) return std::nullopt;
  return "单据编号“t”后的流水号不能超过" + std::to_string(kLargestTypedDocSerial) + "，请修改";
}

std::optional<std::int64_t> NextDocSerial(const SerialSource& source, rt::DateTime date) {
  rt::TableFile table;
  if (!OpenForNumbering(table, source)) return 1;
  const rt::DateTime day = date.DatePart();
  const rt::Selection of_the_day(rt::TableFilter().DateBetween(kDateField, day, day));
  double largest = 0;
  rt::TableFile scratch;
  if (table.CopyTo(source.scratch, of_the_day, {kNumberField}, source.password) &&
      scratch.Open(source.scratch, source.password)) {
    largest = LargestSerial(scratch, {});
  } else {
    largest = LargestSerial(table, of_the_day);  // the day's numbers read in place
  }
  return NumberAfter(largest, kLastDocSerial);
}

DocDateBoxes DateBoxesOf(rt::DateTime date) {
  const auto two_digits = [](int value) {
    std::string text(value < 10 ? "0" : "");
    return text += rt::IntToText(value);
  };
  return {rt::IntToText(date.Year()), two_digits(date.Month()), two_digits(date.Day())};
}

std::string AutomaticDocNumber(std::string_view code, const DocDateBoxes& boxes, std::string_view serial) {
  return std::string(code) + rt::Right(boxes.year, 2) + boxes.month + boxes.day + "t" + std::string(serial);
}

CheckedDocNumber CheckDocNumber(const NumberCheck& check, const SerialSource& year_table) {
  // Whether another record keeps the number (its own draft's is the document's); a holder that
  // cannot be read keeps it too, with the reason.
  const auto taken_elsewhere = [&check](const std::string& number) {
    if (!check.taken || number == check.own) return KeyUse{};
    KeyUse use = check.taken(number);
    if (!use.read) use.held = true;
    return use;
  };
  if (check.auto_numbering || check.typed.empty()) {
    std::optional<std::int64_t> serial = NextDocSerial(year_table, check.date);
    // A number typed under another date may spell the day's next number already: the one after.
    rt::TableFile table;
    const bool open = serial && OpenForNumbering(table, year_table);
    while (serial) {
      std::string number = AutomaticDocNumber(check.code, check.boxes, std::to_string(*serial));
      if (!open || !GoToNumber(table, number)) {
        const KeyUse use = taken_elsewhere(number);
        if (!use.read) return {{}, use.read.Reason()};
        if (!use.held) return {std::move(number), {}};
      }
      serial = NumberAfter(static_cast<double>(*serial), kLastDocSerial);
    }
    return {{}, std::string(kDayNumbersFull)};
  }
  if (std::optional<std::string> refusal = TypedSerialRefusal(check.typed)) return {{}, std::move(*refusal)};
  rt::TableFile table;
  if (OpenForNumbering(table, year_table) && GoToNumber(table, check.typed))
    return {{}, std::string(kNumberTaken)};
  const KeyUse use = taken_elsewhere(check.typed);
  if (use.held) return {{}, use.read ? std::string(kNumberTaken) : use.read.Reason()};
  return {check.typed, {}};
}

bool TableHasNumber(std::string_view path, std::string_view password, std::string_view number) {
  rt::TableFile table;
  return rt::FileExists(path) && table.Open(path, password) && GoToNumber(table, number);
}

}  // namespace tarvin
