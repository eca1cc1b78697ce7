#include "goods/goods_texts.h"

#include <cmath>

#include "core/composed_text.h"
#include "core/text_limits.h"
#include "goods/goods_changes.h"
#include "runtime/text/number_text.h"
#include "runtime/text/pinyin.h"
#include "runtime/text/text.h"

namespace tarvin {

std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces = rt::Split(text, separator);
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
  if (!separator.empty() && rt::EndsWith(joined, separator)) joined += ' ';
  return joined;
}

std::string BaseUnitOf(std::string_view units, std::string_view item_separator,
                       std::string_view part_separator) {
  for (const std::string& item : SplitPieces(units, item_separator)) {
    const std::string name = SplitTextItem(item, 1, part_separator);
    const double factor = rt::TextToNumber(SplitTextItem(item, 2, part_separator));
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
  for (std::string_view separator : separators)
    if (rt::Split(text, separator).size() > 1) return std::string(separator);
  return {};
}

std::string SeparatorIn(std::string_view text, PackedTextKind kind) {
  switch (kind) {
    case PackedTextKind::kMatrixCell:
      return SeparatorIn(text, {"!", "&"});
    case PackedTextKind::kDetail:
      return SeparatorIn(text, {"!", "&", "※"});
    case PackedTextKind::kGoodsCode:
      return SeparatorIn(text, {"*", "^", "$", "￥"});
    case PackedTextKind::kGoodsName:
      break;
  }
  return SeparatorIn(text, {"*", "^"});
}

std::string GoodsCodeNameFault(std::string_view code, std::string_view name) {
  if (code.size() > static_cast<std::size_t>(kGoodsCodeLength)) return "商品编号不能超过20个字节，请修改";
  if (const std::string separator = SeparatorIn(code, PackedTextKind::kGoodsCode); !separator.empty())
    return SeparatorRefusal(code, separator);
  // The name is looked up by its index: cut, two items would be found under one name.
  if (const std::optional<TextLimit> limit = TooLong("商品名称", name, kGoodsNameLength))
    return TooLongMessage(*limit);
  if (const std::string separator = SeparatorIn(name, PackedTextKind::kGoodsName); !separator.empty())
    return SeparatorRefusal(name, separator);
  return {};
}

}  // namespace tarvin
