// Filling a block of rows in one call (grid_rows.h).
#include "runtime/grid/grid_rows.h"

#include <map>
#include <utility>

#include "runtime/grid/grid_model.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

void GridRows::Add(int column, What what, std::uint32_t value, std::string_view text) {
  const auto begin = static_cast<std::uint32_t>(texts_.size());
  texts_.append(text);
  cells_.push_back({rows_ - 1, column, what, value, begin, static_cast<std::uint32_t>(text.size())});
}

void GridRows::SetText(int column, std::string_view text) { Add(column, What::kText, 0, text); }

void GridRows::SetLogical(int column, bool value) { Add(column, What::kLogical, value ? 1 : 0, {}); }

void GridRows::SetTextColour(int column, std::uint32_t colour) { Add(column, What::kTextColour, colour, {}); }

void GridRows::Clear() {
  cells_.clear();
  texts_.clear();
  rows_ = 0;
}

bool GridSetRows(GridHandle grid, int first_row, const GridRows& rows) {
  return grid::WithGrid(grid, false, [&](grid::GridModel& g) { return g.SetRows(first_row, rows); });
}

namespace grid {

namespace {

using What = GridRows::What;

// The grid row of a gathered cell; -1 (refused) for a cell given before any row was started and
// for one that falls outside the possible rows.
int GridRowOf(int first_row, const GridRows::Cell& cell) {
  if (cell.row < 0) return -1;
  const long long row = static_cast<long long>(first_row) + cell.row;
  return row < 0 || row > kMaxRows ? -1 : static_cast<int>(row);
}

std::string_view StoredForm(const GridRows& rows, const GridRows::Cell& cell) {
  if (cell.what == What::kLogical) return cell.value != 0 ? "真" : "假";
  return rows.TextOf(cell);
}

}  // namespace

bool GridModel::SetRowsCellByCell(int first_row, const GridRows& rows) {
  bool all = true;
  for (const GridRows::Cell& cell : rows.Cells()) {
    const int row = GridRowOf(first_row, cell);
    bool done = false;
    switch (cell.what) {
      case What::kText:
        done = SetCellText(row, cell.column, rows.TextOf(cell));
        break;
      case What::kLogical:
        done = SetCellLogical(row, cell.column, cell.value != 0);
        break;
      case What::kTextColour:
        done = InGrid(row, cell.column) &&
               ApplyFormat(CellRange{row, cell.column, row, cell.column},
                           [&](CellFormat& f) { f.text_colour = CellColour(cell.value); });
        break;
    }
    all = all && done;
  }
  return all;
}

bool GridModel::SetRows(int first_row, const GridRows& rows) {
  // A write into a row formula's operand recomputes the row at once, so the order of the writes
  // counts there: such grids take them one by one.
  if (!formulas_.Empty()) return SetRowsCellByCell(first_row, rows);
  const std::vector<GridRows::Cell>& cells = rows.Cells();
  const int columns = ColumnCount();
  // Per column of the row in hand: 1 + the place of its last text or tick in the row's cells.
  std::vector<std::size_t> last(static_cast<std::size_t>(columns));
  std::vector<std::uint32_t> ends(static_cast<std::size_t>(columns));
  std::string packed;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> coloured;  // (format, colour) → format
  bool all = true;
  for (std::size_t first = 0; first < cells.size();) {
    std::size_t end = first;
    while (end < cells.size() && cells[end].row == cells[first].row) ++end;
    const int row = GridRowOf(first_row, cells[first]);
    if (row < 0 || row >= RowCount()) {
      all = false;
      first = end;
      continue;
    }
    std::fill(last.begin(), last.end(), 0);
    bool written = false;
    for (std::size_t k = first; k < end; ++k) {
      const GridRows::Cell& cell = cells[k];
      if (cell.column < 0 || cell.column >= columns) {
        all = false;
      } else if (cell.what != What::kTextColour) {
        if (merges_.IsCovered(row, cell.column)) {
          all = false;
          continue;
        }
        last[static_cast<std::size_t>(cell.column)] = k - first + 1;
        written = true;
      }
    }
    if (written) {
      // The row's texts, new and kept, in one block.
      packed.clear();
      for (int c = 0; c < columns; ++c) {
        const std::size_t at = last[static_cast<std::size_t>(c)];
        packed += at != 0 ? StoredForm(rows, cells[first + at - 1]) : StoredText(row, c);
        ends[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(packed.size());
      }
      rows_[row].cells.Assign(packed, ends.data(), columns);
      // The kinds grow once to the last tick of the row, not a step per tick.
      for (int c = columns - 1; c >= 0; --c) {
        const std::size_t at = last[static_cast<std::size_t>(c)];
        if (at == 0 || cells[first + at - 1].what != What::kLogical) continue;
        ExtrasOf(row).kinds.reserve(static_cast<std::size_t>(c) + 1);
        break;
      }
      for (int c = 0; c < columns; ++c) {
        const std::size_t at = last[static_cast<std::size_t>(c)];
        if (at == 0) continue;
        SetValueKind(row, c,
                     cells[first + at - 1].what == What::kLogical ? kGridValueLogical : kGridValueText);
      }
    }
    for (std::size_t k = first; k < end; ++k) {
      const GridRows::Cell& cell = cells[k];
      if (cell.what != What::kTextColour || cell.column < 0 || cell.column >= columns) continue;
      std::vector<std::uint32_t>& formats = ExtrasOf(row).formats;
      const std::uint32_t old_id = EntryAt(formats, cell.column);
      auto it = coloured.find({old_id, cell.value});
      if (it == coloured.end()) {
        const std::uint32_t colour = CellColour(cell.value);
        it = coloured
                 .emplace(std::make_pair(old_id, cell.value),
                          formats_.Derive(old_id, [colour](CellFormat& f) { f.text_colour = colour; }))
                 .first;
      }
      SetEntry(formats, cell.column, it->second);
    }
    first = end;
  }
  return all;
}

}  // namespace grid

}  // namespace rt
