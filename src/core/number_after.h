#pragma once
// Room for the next: every "highest + 1" of the program (voucher numbers, a day's document, finance
// and card serials, drafts, row numbers, the skin pictures' counter) is worked out here, so none
// overflows its field and none is written past it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvin {

// The number after `highest` in a place whose largest number is `last`: the first whole number
// above `highest`, and 1 when `highest` is below 1 (nothing numbered yet, opening lines numbered
// 0). Nothing when that number would pass `last`, or `highest` is no number: the caller then
// refuses before anything is written. `last` is at most 2^53, where a double still counts by one.
std::optional<std::int64_t> NumberAfter(double highest, std::int64_t last);

// A number's serial: the part after its first "t" read as a number, a fraction cut (a part that
// is no number is 0); nothing for a number without "t". A day's next serial is NumberAfter the
// largest of these, so a number typed by hand is never offered again.
std::optional<double> DocSerialOf(std::string_view number);

// The date part of a dated number (documents, finance documents, card receipts): the year's last
// two digits, the month and the day as two digits each, 250301. Unpadded, 11 January and
// 1 November both gave 24111.
std::string NumberDateText(int year, int month, int day);

// What a window says when a day's document serials (business or finance documents) have no number
// left; nothing is written then.
inline constexpr std::string_view kDayNumbersFull = "本日单据号已达上限，无法再编号";

}  // namespace tarvin
