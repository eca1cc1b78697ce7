/*
 * Converts between the joined rate list of a goods record and the grid's one cell per region, and
 * carries rates between the grid, a scratch table and tcb.edb. FillGoodsRateGrid splits the lists
 * into cells and GoodsRateRowsOf joins them again. A save runs WriteRatesToScratch and then one of
 * the two replace functions, which take the scratch records over whole. Rates reach the scratch
 * table by position, so grid rows must keep its record order. The functions that write existing
 * records end in Finish, which commits everything or rolls back.
 */
#include "commission/settings/goods_region_rates.h"

#include <algorithm>

#include "commission/settings/rate_matrix_editor.h"
#include "core/category_path.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_rows.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kRateSeparator = "/";

rt::TableFilter CategoryFilter(std::string_view category) {
  rt::TableFilter filter;
  AddCategoryTerm(filter, "分类", category);
  return filter;
}

// Ends the write group with the commit when `ok` and the probe lets it; rolls back otherwise.
bool Finish(rt::TableFile& table, bool ok, const AppendProbe& probe) {
  // An empty probe lets the commit go ahead; a commit that fails is rolled back as well.
  if (ok && (!probe || probe(0)) && table.Commit()) return true;
  table.Rollback();
  return false;
}

}  // namespace

std::vector<std::string> RegionCellsOf(std::string_view rate_list, int regions, bool per_cell) {
  // The lower bound keeps a negative count from turning into a huge unsigned size.
  std::vector<std::string> cells(static_cast<std::size_t>(std::max(regions, 0)));
  const std::vector<std::string> items = rt::Split(rate_list, kRateSeparator);
  // For 3 regions, "0.01/0.02" has 2 items and gives three empty cells here; as a per-cell list it
  // fills the first two.
  if (!per_cell && static_cast<int>(items.size()) != regions) return cells;
  for (std::size_t i = 0; i < items.size() && i < cells.size(); ++i)
    if (!items[i].empty()) cells[i] = items[i];
  return cells;
}

std::string JoinRegionRates(const std::vector<std::string>& cells, bool per_cell) {
  if (per_cell) return rt::Join(cells, kRateSeparator);
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool last = i + 1 == cells.size();
    // Only an empty last cell takes the spaced form: "0.01", "" and "0.03" give "0.01//0.03",
    // while "0.01" and "" give "0.01 / ".
    if (i > 0) text += last && cells[i].empty() ? " / " : "/";
    text += cells[i];
  }
  return text;
}

bool FillGoodsRateGrid(rt::GridHandle grid, std::string_view table_path, std::string_view password,
                       int regions) {
  // Cut back before anything can fail, so both early returns leave just the header rows.
  rt::GridSetRowCount(grid, kGoodsRateHeaderRows);
  rt::TableFile table;
  if (!table.Open(table_path, password)) return false;
  const int count = table.RecordCount();
  if (count < 0) return false;
  const int tick = kRatesFirstRegionColumn + regions;
  rt::GridSetRowCount(grid, kGoodsRateHeaderRows + count);
  // Blocks of rows in one call each; the rows rated per matrix cell are locked once stored.
  constexpr int kRateRowsPerBlock = 1024;
  rt::GridRows block;
  std::vector<int> locked;
  int row = kGoodsRateHeaderRows;
  // row already stands past the buffered rows: after the first 1024 it is 1026, and 1026 - 1024
  // puts the block at row 2. Clearing both buffers readies them for the next block.
  const auto store = [&] {
    if (block.RowCount() > 0) rt::GridSetRows(grid, row - block.RowCount(), block);
    block.Clear();
    // Stops before the tick column, so this lock does not keep the user from unticking the row.
    for (int locked_row : locked) rt::GridSetReadOnly(grid, locked_row, 0, locked_row, tick - 1, true);
    locked.clear();
  };
  // Read a record at a time, in record order, straight into its row.
  const auto add = [&](const rt::FieldRow& record) {
    // Records beyond the count taken above have no grid row to go to.
    if (row >= kGoodsRateHeaderRows + count) return false;
    block.AddRow();
    // New rows are empty: only texts are written.
    for (int column = 0; column <= kRatesContentColumn; ++column) {
      const std::string text = record.values[static_cast<std::size_t>(column)].ToText();
      if (!text.empty()) block.SetText(column, text);
    }
    const std::string rates = record.values[6].ToText();
    const bool per_cell = record.values[7].ToLogical();
    const std::vector<std::string> cells = RegionCellsOf(rates, regions, per_cell);
    for (int i = 0; i < regions; ++i) {
      const std::string& cell = cells[static_cast<std::size_t>(i)];
      if (!cell.empty()) block.SetText(kRatesFirstRegionColumn + i, cell);
    }
    if (per_cell) {
      block.SetLogical(tick, true);
      // Rates per matrix cell are edited in the matrix panel only.
      block.SetText(tick + 1, rates);
      locked.push_back(row);
    }
    ++row;
    if (block.RowCount() == kRateRowsPerBlock) store();
    return true;
  };
  // The order of the fields matters: the first six go to the grid columns of the same index, and
  // add takes index 6 as the rate list and 7 as the per-cell mark.
  const bool read = table.VisitFields(
      {"分类", "商品编号", "商品名称", "扩展方式", "表头", "内容", "提成比例", "方式"}, {}, add);
  // Writes the last, partly filled block and locks its per-cell rows.
  store();
  // A failed read shows nothing, as before; deleted records leave no empty rows.
  rt::GridSetRowCount(grid, read ? row : kGoodsRateHeaderRows);
  // The goods item's own cells are copies the goods editor writes: the save stores the rates alone,
  // so they take no typing.
  if (row > kGoodsRateHeaderRows)
    rt::GridSetReadOnly(grid, kGoodsRateHeaderRows, 0, row - 1, kRatesContentColumn, true);
  return read;
}

std::vector<GoodsRateRow> GoodsRateRowsOf(rt::GridHandle grid, int regions) {
  const int tick = kRatesFirstRegionColumn + regions;
  std::vector<GoodsRateRow> rows;
  std::vector<std::string> cells(static_cast<std::size_t>(std::max(regions, 0)));
  // Rows with no rates get an entry too: WriteRatesToScratch pairs entries with records by
  // position, and a skipped row would shift all later rates.
  for (int row = kGoodsRateHeaderRows; row < rt::GridRowCount(grid); ++row) {
    for (int i = 0; i < regions; ++i)
      cells[static_cast<std::size_t>(i)] = rt::GridCellText(grid, row, kRatesFirstRegionColumn + i);
    const bool per_cell = rt::GridCellTicked(grid, row, tick);
    rows.push_back({JoinRegionRates(cells, per_cell), per_cell});
  }
  return rows;
}

bool WriteRatesToScratch(std::string_view scratch, std::string_view password,
                         const std::vector<GoodsRateRow>& rows) {
  rt::TableFile table;
  if (!table.Open(scratch, password) || !table.Begin()) return false;
  bool ok = true;
  for (std::size_t k = 0; ok && k < rows.size(); ++k) {
    // Entry 0 belongs to record 1. The first failure ends the loop, and Finish then undoes the
    // records already written.
    ok = table.Goto(static_cast<int>(k) + 1) &&
         table.Write({{"提成比例", rows[k].rates}, {"方式", rows[k].per_cell}});
  }
  return Finish(table, ok, {});
}

bool ReplaceAllGoodsRates(std::string_view tcb, std::string_view scratch, std::string_view password,
                          const AppendProbe& probe) {
  rt::TableFile table;
  if (!table.Open(tcb, password) || !table.Begin()) return false;
  // Both steps share the write group, so a failed append brings the removed records back.
  const bool ok = table.RemoveAll() && table.AppendFrom(scratch, password);
  return Finish(table, ok, probe);
}

bool ReplaceCategoryGoodsRates(std::string_view tcb, std::string_view scratch, std::string_view password,
                               std::string_view category, const AppendProbe& probe) {
  rt::TableFile table;
  if (!table.Open(tcb, password) || !table.Begin()) return false;
  // The append runs only after the category's old records are marked and purged, so its goods
  // never stand twice.
  const bool ok =
      table.MarkDeleted(CategoryFilter(category)) && table.Purge() && table.AppendFrom(scratch, password);
  return Finish(table, ok, probe);
}

bool CopyCategoryGoodsRates(std::string_view tcb, std::string_view scratch, std::string_view password,
                            std::string_view category) {
  rt::TableFile table;
  // Must select by the same filter as ReplaceCategoryGoodsRates: goods deleted there but not
  // copied here would be lost on a save.
  return table.Open(tcb, password) && table.CopyTo(scratch, CategoryFilter(category), {}, password);
}

}  // namespace tarvin
