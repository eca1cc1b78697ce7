#include "goods/kit_cells.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kKitRowFieldSeparator = "*";
constexpr std::size_t kKitCodeField = 0, kKitRowField = 1, kKitColumnField = 2, kKitChoicesField = 4;

// A place field naming a row or column item (from 1); 0 for "0", "综合" or anything else, which
// names no item and so never shifts.
int ItemPlace(std::string_view text) {
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return 0;
  return std::stoi(std::string(text));
}

// The titles a component's places name in the item's heads: the row item's colour and, with a
// column, the cell's size; empty when the places name no cell.
CellTitles TitlesAt(const StockSnapshot& item, int row, int column) {
  if (column == 0) return {TitlesOfCell(item.flags, item.header, item.content, row, 1).colour, {}};
  return TitlesOfCell(item.flags, item.header, item.content, row, column);
}

// A component row of `code` with its places moved from `before` to `after`; none when the row is
// another item's or names no cell. `lost` takes the titles of a cell the new heads lack.
std::optional<std::string> FollowedRow(std::string_view row, std::string_view code,
                                       const StockSnapshot& before, const StockSnapshot& after,
                                       const CellNameMap& renamed, bool in_place,
                                       std::optional<CellTitles>& lost) {
  std::vector<std::string> fields = rt::Split(row, kKitRowFieldSeparator);
  if (fields.size() <= kKitColumnField || fields[kKitCodeField] != code) return std::nullopt;
  const int r = ItemPlace(fields[kKitRowField]);
  const int c = ItemPlace(fields[kKitColumnField]);
  const CellTitles titles = TitlesAt(before, r, c);
  if (r == 0 || titles.colour.empty()) return std::nullopt;
  MatrixPosition now{r, c};
  if (!in_place) {
    now = CellNowAt(after, renamed, titles);
    if (now.row == 0 || (c != 0 && now.column == 0)) {
      lost = titles;
      return std::nullopt;
    }
    fields[kKitRowField] = std::to_string(now.row);
    if (c != 0) fields[kKitColumnField] = std::to_string(now.column);
  }
  // A plain kit's column titles are its row's as the kit window takes them: line entry names the
  // component's size from them.
  const std::vector<std::string> rows = SplitPieces(after.content, kMatrixRowSeparator);
  if (fields.size() > kKitChoicesField && fields[kKitChoicesField] != "综合" &&
      static_cast<std::size_t>(now.row) <= rows.size())
    fields[kKitChoicesField] = rows[static_cast<std::size_t>(now.row - 1)];
  return rt::Join(fields, kKitRowFieldSeparator);
}

}  // namespace

std::string MapKitComponentRows(std::string_view text, bool matrix_kit, const KitRowMap& map) {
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
  flush(text.size());
  return out;
}

bool FollowKitCells(rt::TableFile& table, std::string_view code, const StockSnapshot& before,
                    const StockSnapshot& after, const CellNameMap& renamed,
                    std::optional<KitCellLoss>& lost) {
  lost.reset();
  if (!before.flags.IsMatrix() || !after.flags.IsMatrix()) return true;
  // Most rewrites leave the heads alone: no kit to read then.
  if (before.header == after.header && before.content == after.content &&
      before.flags.Flag(1) == after.flags.Flag(1))
    return true;
  // Renamed heads are found by their new titles: a swap of two titles keeps both cells' places.
  const bool in_place = !renamed && HeadsKeepPlaces(before.flags, before.header, before.content, after.flags,
                                                    after.header, after.content);
  for (bool more = table.First(); more; more = table.Next()) {
    const ExtensionFlags flags = ExtensionFlags::Parse(table.ReadText("扩展方式"));
    if (!flags.IsKit() || table.ReadText("商品编号") == code) continue;
    const std::string components = table.ReadText("合计数量");
    std::optional<CellTitles> gone;
    const std::string followed = MapKitComponentRows(
        components, flags.IsMatrix(), [&](std::string_view row) -> std::optional<std::string> {
          return gone ? std::nullopt : FollowedRow(row, code, before, after, renamed, in_place, gone);
        });
    if (gone) {
      lost = KitCellLoss{table.ReadText("商品名称"), *gone};
      return false;
    }
    if (followed != components && !table.Write("合计数量", followed)) return false;
  }
  return true;
}

std::optional<KitCellLoss> KitTakingCell(rt::TableFile& goods, std::string_view code,
                                         const StockSnapshot& item,
                                         const std::function<bool(const CellTitles&)>& gone) {
  if (!item.flags.IsMatrix()) return std::nullopt;
  for (bool more = goods.First(); more; more = goods.Next()) {
    const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
    if (!flags.IsKit() || goods.ReadText("商品编号") == code) continue;
    std::optional<CellTitles> taken;
    MapKitComponentRows(goods.ReadText("合计数量"), flags.IsMatrix(),
                        [&](std::string_view row) -> std::optional<std::string> {
                          const std::vector<std::string> fields = rt::Split(row, kKitRowFieldSeparator);
                          if (taken || fields.size() <= kKitColumnField || fields[kKitCodeField] != code)
                            return std::nullopt;
                          const int r = ItemPlace(fields[kKitRowField]);
                          const CellTitles titles = TitlesAt(item, r, ItemPlace(fields[kKitColumnField]));
                          if (r != 0 && !titles.colour.empty() && gone(titles)) taken = titles;
                          return std::nullopt;
                        });
    if (taken) return KitCellLoss{goods.ReadText("商品名称"), *taken};
  }
  return std::nullopt;
}

std::string KitCellRefusal(const KitCellLoss& loss) {
  std::string what = "颜色“" + loss.cell.colour + "”";
  if (!loss.cell.size.empty()) what += "尺码“" + loss.cell.size + "”";
  return what + "是套件“" + loss.kit + "”所取的组件，不能删除，请先从套件中去掉该商品";
}

}  // namespace tarvin
