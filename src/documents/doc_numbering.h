#pragma once
// Document numbers (DocNumber): automatic ones are the type code, the last two digits of the
// year, the month and day as two digits each, "t" and the day's serial (LS250301t7); the serial
// is one more than the largest found after the "t" of the numbers the table holds for the same
// date, over every type. Manual numbers are typed by the operator.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/key_change.h"
#include "core/number_after.h"
#include "core/text_limits.h"
#include "runtime/table/table.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// The text for a missing number or one the year already holds: the window says it before checkout,
// posting again inside its change.
inline constexpr std::string_view kNumberTaken = "没有单据编号或编号重复。";

// A number longer than the year table's 单据号 or the voucher lines' 单据编号 (GBK bytes) would be
// cut there, and two documents could share it or a posting fail: the narrower limit the number typed
// or composed breaks, none when it fits.
std::optional<TextLimit> DocNumberTooLong(std::string_view number);

// Makes the first record that carries exactly this 单据号 current; false when none does. Every
// routine that addresses a document record by its number goes through it.
bool GoToNumber(rt::TableFile& table, std::string_view number);

// Where serials are counted: the year's header table when a document is executed, the draft
// table when a draft is made; the day's numbers are copied into the scratch table lsk\lsbh.edb.
struct SerialSource {
  std::string table;    // <ModeFolder>\<letters>spltt.edb or <ModeFolder>\lszdt.edb
  std::string scratch;  // <run dir>\lsk\lsbh.edb
  std::string_view password;
  // A year table is given indexes on 日期 and 单据号 the first time it is counted in, so the day's
  // numbers and a typed number are found without reading the whole year.
  bool year_table = false;
};

// The largest serial a day's automatic numbering gives: fifteen digits, well inside what a double
// counts exactly, so the serial after any lower one is exact.
inline constexpr std::int64_t kLastDocSerial = 999999999999999;
// The largest serial a typed number may carry, so that automatic numbering after it keeps room
// (about 10^15 numbers in the day).
inline constexpr std::int64_t kLargestTypedDocSerial = 99999999;
// The refusal of a typed number whose serial passes kLargestTypedDocSerial; nothing when it does
// not (or the number has no serial).
std::optional<std::string> TypedSerialRefusal(std::string_view number);

// The next serial of `date` in the table (NumberAfter the day's largest); 1 when the table holds
// no number of that day or does not exist. Nothing when the day holds a serial at kLastDocSerial or
// past it (a number typed before the bound, or another program's): the caller refuses with
// kDayNumbersFull before anything is written.
std::optional<std::int64_t> NextDocSerial(const SerialSource& source, rt::DateTime date);

// The date boxes of the window: the year (four digits), month and day (two digits each).
struct DocDateBoxes {
  std::string year;
  std::string month;
  std::string day;
};
DocDateBoxes DateBoxesOf(rt::DateTime date);
// code + the year's last two characters + month + day + "t" + serial.
std::string AutomaticDocNumber(std::string_view code, const DocDateBoxes& boxes, std::string_view serial);

// The number a document is executed under: with automatic numbering, or when nothing is typed, a
// new automatic number counted among the year's executed documents; else the typed number. Writes
// nothing. An automatic number another holder keeps (`taken`) is passed over, as NextDraftNumber
// passes it: an executed document under a pending order's number would share that order's deposit
// entry. Refused, with the text the window shows: kDayNumbersFull when the day has no automatic
// serial left; a typed serial past its bound (TypedSerialRefusal); kNumberTaken when an executed
// document of the year, or another holder, carries the typed number already; a holder's unread
// table, said with its reason.
struct NumberCheck {
  bool auto_numbering = true;
  std::string code;    // the type's code
  std::string typed;   // 基本表 (0,3)
  DocDateBoxes boxes;  // 年编辑框, 月编辑框, 日编辑框
  rt::DateTime date;   // 基本表 (0,5)
  // The number the document is kept under as a draft: its draft and its deposit entry hold it, so
  // it may be executed under it.
  std::string own;
  // Whether another holder keeps a number (another draft or order, a deposit entry, a handed-over
  // deposit, an executed document of any year): none asks the year table alone.
  std::function<KeyUse(const std::string& number)> taken;
};
struct CheckedDocNumber {
  std::string number;   // empty when refused
  std::string refusal;  // empty when not
};
CheckedDocNumber CheckDocNumber(const NumberCheck& check, const SerialSource& year_table);

// True when a record of the table carries exactly this 单据号; false for a table that does not
// open.
bool TableHasNumber(std::string_view path, std::string_view password, std::string_view number);

// The index files that mark a year header table's indexes on 日期 and 单据号.
std::string DateIndexPath(std::string_view table);
std::string NumberIndexPath(std::string_view table);

}  // namespace tarvin
