#pragma once
// Text helpers every goods window shares: items of packed texts, joined arrays, units of measure,
// quick codes, and the check that keeps separators out of what the user types. Texts are GBK and
// every position and length counts bytes.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// The pieces between separators. An empty text gives none, and a trailing empty piece is dropped,
// which is why writers end a text that ends in its separator with a space (JoinTextArray).
std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator);

// Item n (from 1) of the text split at the separator; empty when there are fewer items.
std::string SplitTextItem(std::string_view text, int n, std::string_view separator);
// `length` bytes from 1-based `start`, clipped to the text.
std::string MidText(std::string_view text, int start, int length);
// The items joined by the separator; one space appended when the result ends with it, so a last
// empty item keeps its place. No items give an empty text.
std::string JoinTextArray(const std::vector<std::string>& items, std::string_view separator);

// The first unit of a units text whose factor reads as 1 or 0 (a name alone reads 0); empty when
// none has.
std::string BaseUnitOf(std::string_view units, std::string_view item_separator,
                       std::string_view part_separator);
// The unit names joined by "/": 件!1&箱!12 gives 件/箱.
std::string JoinUnitNames(std::string_view units, std::string_view item_separator,
                          std::string_view part_separator);

// The quick code (助记码) of a goods name: the run time's one rule, so goods, customers and staff
// agree (pinyin initials of its double-byte characters, ASCII letters and digits lower-cased).
std::string QuickCodeOf(std::string_view name);

// Kinds of user text that the goods windows pack into texts with separators.
enum class PackedTextKind {
  kMatrixCell,  // cells and names of matrix and units texts: "!" and "&"
  kDetail,      // detail texts: "!", "&" and "※"
};
// The separator a user text must not hold, or an empty text when it holds none. Packed texts are
// never escaped, so a separator typed into a cell would split the text when it is read back. A
// separator counts as rt::Split finds it: whole characters only, never a trail byte.
std::string SeparatorIn(std::string_view text, PackedTextKind kind);
// The first of `separators` the text holds, the same way; empty when none. For other modules'
// packed texts (settings lists joined by "|" or "&").
std::string SeparatorIn(std::string_view text, std::initializer_list<std::string_view> separators);
// What the goods windows refuse in a typed goods code and name, as the message to show; empty when
// both may be stored (EntryTextFault of the goods fields). The table keeps 20 bytes of a code and
// 40 of a name, so a longer one would be cut into another item's; both travel into the document
// lines, whose writers take "$" and "￥" out of a cell, and into the kit texts.
std::string GoodsCodeNameFault(std::string_view code, std::string_view name);

}  // namespace tarvin
