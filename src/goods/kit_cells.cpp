#include "goods/kit_cells.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/kit_list.h"
#include "goods/matrix_text.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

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
  KitComponent component = ParseKitComponent(row);
  if (component.code != code) return std::nullopt;
  const int r = KitComponentPlace(component.row_index);
  const int c = KitComponentPlace(component.column_index);
  const CellTitles titles = TitlesAt(before, r, c);
  if (r == 0 || titles.colour.empty()) return std::nullopt;
  MatrixPosition now{r, c};
  if (!in_place) {
    now = CellNowAt(after, renamed, titles);
    if (now.row == 0 || (c != 0 && now.column == 0)) {
      lost = titles;
      return std::nullopt;
    }
    component.row_index = std::to_string(now.row);
    if (c != 0) component.column_index = std::to_string(now.column);
  }
  // A plain kit's column titles are its row's as the kit window takes them: line entry names the
  // component's size from them.
  const std::vector<std::string> rows = SplitPieces(after.content, kMatrixRowSeparator);
  if (component.with_choices() && component.choices != "综合" &&
      static_cast<std::size_t>(now.row) <= rows.size())
    component.choices = rows[static_cast<std::size_t>(now.row - 1)];
  return FormatKitComponent(component, component.with_choices());
}

}  // namespace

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
                          const KitComponent component = ParseKitComponent(row);
                          if (taken || component.code != code) return std::nullopt;
                          const int r = KitComponentPlace(component.row_index);
                          const CellTitles titles =
                              TitlesAt(item, r, KitComponentPlace(component.column_index));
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
