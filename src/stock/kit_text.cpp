/*
 * Converts between a kit's stored composition text and its component rows, in both directions,
 * keeping each field as plain text without checking it.
 */
#include "stock/kit_text.h"

#include "goods/goods_texts.h"

namespace tarvin {

std::vector<KitComponent> ParseKitComponentList(std::string_view text) {
  std::vector<KitComponent> rows;
  for (const std::string& piece : SplitPieces(text, kKitRowSeparator)) {
    std::vector<std::string> fields = SplitPieces(piece, kKitFieldSeparator);
    // Padding to five makes the indexing below valid: "A*1*2*3" leaves choices empty, and a sixth
    // field is dropped.
    fields.resize(5);
    rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
  }
  return rows;
}

std::string FormatKitComponentList(const std::vector<KitComponent>& rows, bool with_choices) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const KitComponent& row = rows[i];
    if (i > 0) text += kKitRowSeparator;
    for (const std::string* field : {&row.code, &row.row_index, &row.column_index}) {
      text += *field;
      text += kKitFieldSeparator;
    }
    text += row.quantity;
    if (with_choices) {
      text += kKitFieldSeparator;
      text += row.choices;
    }
  }
  return text;
}

}  // namespace tarvin
