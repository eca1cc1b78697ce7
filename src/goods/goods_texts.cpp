/*
 * Reads and builds the packed texts in which goods data keeps lists such as units, and checks
 * typed text before it goes into one. SplitPieces is the base: SplitTextItem picks one of its
 * pieces, and the units readers split a text into items first, then each item into name and
 * factor. Nothing here keeps state between calls.
 */
#include "goods/goods_texts.h"

#include <cmath>

#include "core/entry_fields.h"
#include "goods/goods_changes.h"
#include "goods/goods_record.h"
#include "runtime/text/number_text.h"
#include "runtime/text/pinyin.h"
#include "runtime/text/text.h"

namespace tarvin {

std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces = rt::Split(text, separator);
  // Just one empty piece goes: a&b&& splits into a, b and two empty pieces, and a, b and one empty
  // piece are left.
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

std::string SplitTextItem(std::string_view text, int n, std::string_view separator) {
  const std::vector<std::string> items = SplitPieces(text, separator);
  if (n < 1 || static_cast<std::size_t>(n) > items.size()) return {};
  return items[static_cast<std::size_t>(n) - 1];
}

std::string MidText(std::string_view text, int start, int length) {
  if (length <= 0) return {};
  return rt::Mid(text, start, length);
}

std::string JoinTextArray(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined = rt::Join(items, separator);
  // The items a and an empty one joined by & give "a& ", which SplitPieces reads back as two
  // pieces, the second a space.
  if (!separator.empty() && rt::EndsWith(joined, separator)) joined += ' ';
  return joined;
}

std::string BaseUnitOf(std::string_view units, std::string_view item_separator,
                       std::string_view part_separator) {
  for (const std::string& item : SplitPieces(units, item_separator)) {
    const std::string name = SplitTextItem(item, 1, part_separator);
    const double factor = rt::TextToNumber(SplitTextItem(item, 2, part_separator));
    // With 箱!12&件!1 the factor 12 fails both tests, and the second item gives 件.
    if (std::abs(factor - 1) <= 1e-7 || std::abs(factor) <= 1e-7) return name;
  }
  return {};
}

std::string JoinUnitNames(std::string_view units, std::string_view item_separator,
                          std::string_view part_separator) {
  std::vector<std::string> names;
  for (const std::string& item : SplitPieces(units, item_separator))
    names.push_back(SplitTextItem(item, 1, part_separator));
  return rt::Join(names, "/");
}

std::string QuickCodeOf(std::string_view name) { return rt::QuickCodeOf(name); }

std::string SeparatorIn(std::string_view text, std::initializer_list<std::string_view> separators) {
  // The list's order decides, not the place in the text: a&b!c tested for ! and then & gives !.
  for (std::string_view separator : separators)
    if (rt::Split(text, separator).size() > 1) return std::string(separator);
  return {};
}

std::string SeparatorIn(std::string_view text, PackedTextKind kind) {
  switch (kind) {
    case PackedTextKind::kMatrixCell:
      return SeparatorIn(text, {"!", "&"});
    case PackedTextKind::kDetail:
      break;
  }
  return SeparatorIn(text, {"!", "&", "※"});
}

std::string GoodsCodeNameFault(std::string_view code, std::string_view name) {
  // Both are looked up by their index: cut, two items would be found under one text. Where they
  // go next (every sold line, a kit's texts) declares the separators they may not hold.
  const std::vector<rt::FieldDesc> goods = BuildGoodsFieldList();
  // The code is tested first, so its fault is the one shown when both have one.
  for (const auto& [field, text] : {std::pair{"商品编号", code}, std::pair{"商品名称", name}})
    if (std::string fault = EntryTextFault(BindFields({{"spk\\spkc", goods, field}}), text); !fault.empty())
      return fault;
  return {};
}

}  // namespace tarvin
