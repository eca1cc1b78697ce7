/*
 * Guards and follows the colour and size titles by which document lines name a goods item's cells.
 * One group of functions searches the holder tables for a line that still names a cell and words
 * the refusal. Another compares a record's stock texts before and after a rewrite to find a figure
 * that was dropped. The last turns a list of renames into a map from old to new titles and picks
 * the renames the document lines may follow. The comparisons work on two StockSnapshot values, so
 * the first must be read before the record is rewritten.
 */
#include "goods/head_keys.h"

#include <algorithm>
#include <cmath>

#include "core/key_change.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/shared_context.h"
#include "core/text_grid.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr const char* kTotalFields[] = {"合计数量", "合计金额"};

// The body cells 1 … Rn × 1 … Cn of a per-cell text, with their places, that hold a figure other
// than 0 (read by the text's rule).
struct CellFigure {
  MatrixPosition place;
  double figure = 0;
};
std::vector<CellFigure> CellFigures(std::string_view text, const MatrixHeader& header,
                                    FigureRounding rounding) {
  std::vector<CellFigure> held;
  const TextGrid grid =
      SplitText2D(text, kMatrixRowSeparator, kMatrixCellSeparator, header.RowCount(), header.ColumnCount());
  for (int i = 1; i <= header.RowCount(); ++i)
    for (int j = 1; j <= header.ColumnCount(); ++j) {
      // Rounded before the test, so a residue that the text's rule rounds away does not count as
      // stock.
      const double figure = rounding(rt::TextToNumber(grid[i - 1][j - 1]));
      if (std::abs(figure) > 1e-7) held.push_back({{i, j}, figure});
    }
  return held;
}

}  // namespace

std::vector<HolderPlace> CellHolderPlaces(const SharedContext& context) {
  std::vector<HolderPlace> places;
  for (HolderPlace& place :
       HolderPlaces(context.key_holders, context.program_folder, KeyKind::kGoodsCode, KeyRef{}))
    if (place.holder->cells) places.push_back(std::move(place));
  return places;
}

std::optional<HeldCell> FirstHeldCell(const std::vector<HolderPlace>& places,
                                      const std::function<rt::TableFile*(const HolderPlace&)>& table_of,
                                      std::string_view code,
                                      const std::function<bool(const CellTitles&)>& gone) {
  for (const HolderPlace& place : places) {
    rt::TableFile* table = table_of(place);
    // The search ends at a table that cannot be read and reports it as held: passing over it would
    // let a head be deleted while a line there may name it.
    if (table == nullptr) return HeldCell{{}, TableUnread(place.path).Reason(), true};
    const KeyHolder& h = *place.holder;
    const rt::Selection selection = KeySelection(place, code);
    // Next steps off the matched record before Find goes on; without it the same record would be
    // found again.
    for (bool found = table->First() && table->Find(selection); found;
         found = table->Next() && table->Find(selection)) {
      for (const CellTitles& cell : h.cells(*table, code))
        if (gone(cell)) return HeldCell{cell, h.phrase_of ? h.phrase_of(*table) : h.phrase};
    }
  }
  return std::nullopt;
}

std::optional<HeldCell> FirstHeldCell(const SharedContext& context, std::string_view code,
                                      const std::function<bool(const CellTitles&)>& gone) {
  // One TableFile serves the places in turn, which works because the search is done with one table
  // before it asks for the next.
  const rt::ScopedSecret password = TablePassword(context);
  rt::TableFile table;
  return FirstHeldCell(
      CellHolderPlaces(context),
      [&](const HolderPlace& place) { return table.Open(place.path, password.View()) ? &table : nullptr; },
      code, gone);
}

std::string HeldCellRefusal(std::string_view code, const HeldCell& held) {
  // An unread result has no cell, and its phrase is already the whole message.
  if (held.unread) return held.phrase;
  return "商品“" + std::string(code) + "”的颜色“" + held.cell.colour + "”尺码“" + held.cell.size + "”" +
         held.phrase + "，不能删除，请先执行或删除该单据";
}

std::string HeadStockRefusal(const CellTitles& head) {
  std::string what = "颜色“" + head.colour + "”";
  if (!head.size.empty()) what += "的尺码“" + head.size + "”";
  return what + "尚有库存，不能删除，请先用单据出清其库存";
}

StockSnapshot ReadStockSnapshot(const rt::TableFile& goods) {
  StockSnapshot snapshot{
      ExtensionFlags::Parse(goods.ReadText("扩展方式")), goods.ReadText("表头"), goods.ReadText("内容"), {}};
  // The two totals come first and the warehouse columns follow in field order. DroppedStockCell
  // tells quantities from amounts by this position alone, so the order here and the parity test
  // there must change together.
  for (const char* field : kTotalFields) snapshot.texts.push_back(goods.ReadText(field));
  for (int k = kGoodsFixedFieldCount + 1; k <= goods.FieldCount(); ++k)
    snapshot.texts.push_back(goods.ReadText(k));
  return snapshot;
}

std::optional<CellTitles> DroppedStockCell(const StockSnapshot& before, const StockSnapshot& after) {
  if (before.flags.IsKit() || !before.flags.IsMatrix() || !after.flags.IsMatrix()) return std::nullopt;
  const MatrixHeader old_header = ParseMatrixHeader(before.header);
  const MatrixHeader new_header = ParseMatrixHeader(after.header);
  // An amount text kept as one figure on either side has no cells to compare, so amounts are
  // compared just when both sides keep them per cell.
  const bool amounts = before.flags.AmountsPerCell() && after.flags.AmountsPerCell();
  for (std::size_t k = 0; k < before.texts.size() && k < after.texts.size(); ++k) {
    // 合计数量, 合计金额, then each warehouse's 数量 and 金额: the even entries hold quantities.
    const bool amount = k % 2 == 1;
    if (amount && !amounts) continue;
    const FigureRounding rounding = amount ? Cents : RoundQuantity;
    const std::vector<CellFigure> held = CellFigures(before.texts[k], old_header, rounding);
    // Figures are matched by value, not by place, so a head that was moved or renamed still finds
    // its own. Each match is used up once: 5, 5 and 3 before against 5 and 3 after leaves the
    // second 5 unmatched.
    std::vector<CellFigure> kept = CellFigures(after.texts[k], new_header, rounding);
    std::optional<MatrixPosition> unmatched;
    for (const CellFigure& figure : held) {
      const auto same = std::find_if(kept.begin(), kept.end(), [&](const CellFigure& other) {
        return std::abs(other.figure - figure.figure) <= 1e-7;
      });
      if (same == kept.end()) {
        unmatched = unmatched.value_or(figure.place);
        continue;
      }
      kept.erase(same);
    }
    if (!unmatched) continue;
    // Named by a cell whose titles the new heads lack: figures alike may have matched its own.
    for (const CellFigure& figure : held) {
      // Say 红 and 蓝 both held 5 and 红 was deleted. 红's 5 is matched with the 5 that 蓝 kept, which
      // leaves 蓝's unmatched, yet 红 is the title the new heads lack, so 红 is returned.
      CellTitles titles =
          TitlesOfCell(before.flags, before.header, before.content, figure.place.row, figure.place.column);
      const MatrixPosition now = CellOfTitles(after.flags, after.header, after.content, titles);
      if (now.row == 0 || now.column == 0) return titles;
    }
    // Here the titles of the cells with figures are all still present, so the first cell whose
    // figure found no match is named.
    return TitlesOfCell(before.flags, before.header, before.content, unmatched->row, unmatched->column);
  }
  return std::nullopt;
}

CellNameMap HeadRenameMap(std::vector<HeadRename> renames) {
  return [renames = std::move(renames)](const CellTitles& cell) -> std::optional<CellTitles> {
    if (cell.colour.empty()) return std::nullopt;
    CellTitles renamed = cell;
    for (const HeadRename& r : renames) {
      // Tested against the cell as it was, not as renamed so far. With 红 to 蓝 and 蓝 to 红 in one
      // list, a 红 cell becomes 蓝 and is not turned back by the second rename.
      if (!SameHeadTitle(r.from.colour, cell.colour)) continue;
      if (r.from.size.empty())
        renamed.colour = r.to.colour;
      else if (!cell.size.empty() && SameHeadTitle(r.from.size, cell.size))
        renamed.size = r.to.size;
    }
    if (renamed == cell) return std::nullopt;
    return renamed;
  };
}

MatrixPosition CellNowAt(const StockSnapshot& after, const CellNameMap& renamed, const CellTitles& was) {
  // An empty map must not be called, as std::function throws then; a cell the map leaves alone
  // keeps its old titles.
  const CellTitles titles = renamed ? renamed(was).value_or(was) : was;
  return CellOfTitles(after.flags, after.header, after.content, titles);
}

std::optional<std::string> KeptHeadRefusal(const SharedContext& context, std::string_view code,
                                           const StockSnapshot& stored, const HeadRename& rename) {
  const bool size = !rename.from.size.empty();
  // For a size the colour stays the stored one, since lines already in the documents carry that
  // title.
  const CellTitles onto =
      size ? CellTitles{rename.from.colour, rename.to.size} : CellTitles{rename.to.colour, {}};
  const MatrixPosition at = CellOfTitles(stored.flags, stored.header, stored.content, onto);
  if (at.row != 0 && (!size || at.column != 0)) return std::nullopt;
  const KeyUse named = HeadLineNamed(context, code, [&onto, size](const CellTitles& cell) {
    return SameHeadTitle(cell.colour, onto.colour) && (!size || SameHeadTitle(cell.size, onto.size));
  });
  // Whether the tables could be read is asked first: "not held" proves nothing when one of them
  // was not searched.
  if (!named.read) return UnreadText(named.read, "无法确认该名称未被占用；请先修复该文件");
  if (!named.held) return std::nullopt;
  return KeptHeadText(code, onto);
}

bool HeadRenamedAway(const std::vector<HeadRename>& renames, const CellTitles& stored) {
  return std::any_of(renames.begin(), renames.end(), [&stored](const HeadRename& r) {
    // Both must be colours or both sizes, so renaming the colour 红 does not count as renaming its
    // size S away.
    return r.from.size.empty() == stored.size.empty() && SameHeadTitle(r.from.colour, stored.colour) &&
           SameHeadTitle(r.from.size, stored.size);
  });
}

std::vector<HeadRename> CarriedHeadRenames(const std::vector<HeadRename>& renames,
                                           const StockSnapshot& before, const StockSnapshot& after) {
  if (!before.flags.IsMatrix() || !after.flags.IsMatrix()) return {};
  const CellNameMap map = HeadRenameMap(renames);
  std::vector<HeadRename> carried;
  for (const HeadRename& r : renames) {
    const MatrixPosition was = CellOfTitles(before.flags, before.header, before.content, r.from);
    // The whole list is applied, not just this rename: when 红 becomes 蓝 and its S becomes M, the
    // size is looked for at 蓝 and M, where the new heads have it.
    const CellTitles now = map(r.from).value_or(r.from);
    const MatrixPosition is = CellOfTitles(after.flags, after.header, after.content, now);
    const bool size = !r.from.size.empty();
    if (was.row == 0 || is.row == 0 || (size && (was.column == 0 || is.column == 0))) continue;
    // Onto a title the stored heads had for another head that keeps it (deleted, not renamed away):
    // the two heads' lines would be one cell's.
    const CellTitles onto = size ? CellTitles{r.from.colour, r.to.size} : CellTitles{r.to.colour, {}};
    const MatrixPosition taken = CellOfTitles(before.flags, before.header, before.content, onto);
    // Finding the head's own place is no clash, as when the new title compares equal to the old
    // one. In a swap of 红 and 蓝 each title is taken by the other head, but both are renamed away,
    // so both renames are carried.
    const bool other = size ? taken.column != 0 && taken.column != was.column : taken.row != was.row;
    if (taken.row != 0 && other && !HeadRenamedAway(renames, onto)) continue;
    carried.push_back(r);
  }
  return carried;
}

}  // namespace tarvin
