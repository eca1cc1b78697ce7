/*
 * Reads and writes the component rows of a kit, rewrites rows inside a stored composition, and
 * prices kits from the goods table. ParseKitComponentList and FormatKitComponentList handle one
 * list at a time, while MapKitComponentRows walks a whole composition and copies its separators
 * unchanged. Pricing depends on the table's current record: KitListPrice finds each component's
 * record before KitComponentPriceAmount reads it.
 */
#include "goods/kit_list.h"

#include <algorithm>
#include <cctype>

#include "core/money.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kKitRowSeparator = "^";
constexpr std::string_view kKitFieldSeparator = "*";

// Piece `place` (from 1) of a text parted by `separator`; empty beyond its end.
std::string PieceAt(std::string_view text, std::string_view separator, int place) {
  const std::vector<std::string> pieces = SplitPieces(text, separator);
  if (place < 1 || static_cast<std::size_t>(place) > pieces.size()) return {};
  return pieces[static_cast<std::size_t>(place - 1)];
}

}  // namespace

KitComponent ParseKitComponent(std::string_view row) {
  std::vector<std::string> fields = rt::Split(row, kKitFieldSeparator);
  // The count is taken before the padding below, so with_choices() and complete() tell what the
  // row really held. "A*1*2*3*x*y" gives choices "x*y" and a count of 5; "A*1" gives a count of 2.
  const std::size_t count = std::min<std::size_t>(fields.size(), 5);
  // The fifth field runs to the row's end, so a row reads back as it was written.
  for (std::size_t i = 5; i < fields.size(); ++i) fields[4] += std::string(kKitFieldSeparator) + fields[i];
  fields.resize(5);
  return {fields[0], fields[1], fields[2], fields[3], fields[4], count};
}

// The caller's with_choices decides the shape, not the row's own field count, and missing texts
// still get their separators: a row read from "A*1" is written "A*1**" without choices.
std::string FormatKitComponent(const KitComponent& component, bool with_choices) {
  std::string text;
  for (const std::string* field : {&component.code, &component.row_index, &component.column_index}) {
    text += *field;
    text += kKitFieldSeparator;
  }
  text += component.quantity;
  if (with_choices) {
    text += kKitFieldSeparator;
    text += component.choices;
  }
  return text;
}

std::vector<KitComponent> ParseKitComponentList(std::string_view text) {
  std::vector<KitComponent> rows;
  for (const std::string& piece : SplitPieces(text, kKitRowSeparator))
    rows.push_back(ParseKitComponent(piece));
  return rows;
}

std::string FormatKitComponentList(const std::vector<KitComponent>& rows, bool with_choices) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += kKitRowSeparator;
    text += FormatKitComponent(rows[i], with_choices);
  }
  return text;
}

int KitComponentPlace(std::string_view index) {
  // Six digits at most keep std::stoi within int range, and the cast keeps isdigit defined for GBK
  // bytes, negative where char is signed.
  if (index.empty() || index.size() > 6 || !std::all_of(index.begin(), index.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return 0;
  return std::stoi(std::string(index));
}

std::string KitComponentColumnTitles(const KitComponent& component, std::string_view content) {
  if (!component.choices.empty()) return component.choices;
  return PieceAt(content, kMatrixRowSeparator, KitComponentPlace(component.row_index));
}

double KitComponentPriceAmount(const rt::TableFile& goods, const KitComponent& component) {
  const std::string price = goods.ReadText("价格");
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  // With prices per cell "5!6&7!8", row 2 and column 1 pick "7", and a quantity of 3 adds 21.
  const std::string text =
      flags.IsMatrix() && flags.PricesPerCell()
          ? PieceAt(PieceAt(price, kMatrixRowSeparator, rt::TextToInt(component.row_index)),
                    kMatrixCellSeparator, rt::TextToInt(component.column_index))
          : price;
  return Cents(rt::TextToNumber(text) * rt::TextToNumber(component.quantity));
}

std::string MapKitComponentRows(std::string_view text, bool matrix_kit, const KitRowMap& map) {
  // In a plain kit "!" parts the choices inside the fifth field, so cutting there would break a
  // row in two.
  const auto starts_row = [matrix_kit](char c) { return c == '^' || (matrix_kit && (c == '&' || c == '!')); };
  std::string out;
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    const std::string_view row = text.substr(start, end - start);
    const std::optional<std::string> mapped = map(row);
    out += mapped ? *mapped : std::string(row);
  };
  for (std::size_t i = 0; i < text.size();) {
    // A GBK character's trail byte may equal a separator.
    if (rt::IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    if (starts_row(text[i])) {
      flush(i);
      out += text[i];
      start = i + 1;
    }
    ++i;
  }
  // No separator follows the last row, so it is passed on here; an empty text therefore calls map
  // once with an empty row.
  flush(text.size());
  return out;
}

double KitListPrice(rt::TableFile& goods, std::string_view list) {
  double total = 0;
  for (const KitComponent& component : ParseKitComponentList(list))
    if (FindGoodsByCode(goods, component.code) != 0) total += KitComponentPriceAmount(goods, component);
  return Cents(total);
}

}  // namespace tarvin
