// Cells of the grid model: typed values, merges and formats.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "runtime/grid/grid_model.h"
#include "runtime/print/border_mask.h"

namespace rt::grid {
// Makes the row's extras (kinds, pictures, formats) on first need, so a row holding only plain
// text has none. Code that only reads must therefore test `extras` for null instead of calling
// this. The row is not checked here.
RowExtras& GridModel::ExtrasOf(int row) {
  auto& extras = rows_[row].extras;
  if (!extras) extras = std::make_unique<RowExtras>();
  return *extras;
}

// Writes the text and nothing else: the cell's kind stays as it was and no sum is marked. Callers
// check the range first and call AfterWrite themselves.
void GridModel::StoreText(int row, int column, std::string_view text) {
  rows_[row].cells.SetText(column, text, ColumnCount());
}

void GridModel::SetValueKind(int row, int column, int kind) {
  Row& r = rows_[row];
  // A row without extras already reads as text, so setting that kind must not allocate anything.
  if (!r.extras && kind == kGridValueText) return;
  RowExtras& extras = ExtrasOf(row);
  // Text is stored as 0, the value CellValueKind turns back into kGridValueText.
  SetEntry<std::uint8_t>(extras.kinds, column, kind == kGridValueText ? 0 : static_cast<std::uint8_t>(kind));
  // Picture bytes go as soon as the cell stops being a picture, so none linger under a text or a
  // tick.
  if (kind != kGridValuePicture) extras.pictures.erase(column);
}

// Empties text and kind but keeps the cell's format. It does not call AfterWrite, so Merge does
// that after each call.
void GridModel::ClearCell(int row, int column) {
  StoreText(row, column, {});
  SetValueKind(row, column, kGridValueText);
}

// Replaces the row's texts in one step. Kinds, pictures and formats in the extras are left alone,
// and AfterWrite is not called.
void GridModel::AssignRow(int row, std::string_view packed, const std::uint32_t* ends, int columns) {
  rows_[row].cells.Assign(packed, ends, columns);
}

// Inside the grid a stored 0 comes back as kGridValueText, so callers can take 0 to mean a cell
// outside the grid.
int GridModel::CellValueKind(int row, int column) const {
  if (!InGrid(row, column)) return 0;
  const auto& extras = rows_[row].extras;
  const int kind = extras ? EntryAt(extras->kinds, column) : 0;
  return kind == 0 ? kGridValueText : kind;
}

// Covered cells and pictures read as empty. The result is a view and no sums are settled here;
// CellText does both the settling and the copying.
std::string_view GridModel::ReadableText(int row, int column) const {
  if (!InGrid(row, column) || merges_.IsCovered(row, column)) return {};
  if (CellValueKind(row, column) == kGridValuePicture) return {};
  return StoredText(row, column);
}

// Not const because reading may first have to bring sums up to date. That happens only when sums
// are dirty and the row holds results, so other reads stay cheap.
std::string GridModel::CellText(int row, int column) {
  if (!dirty_sums_.empty() && formulas_.IsResultRow(row)) Settle();
  return std::string(ReadableText(row, column));
}

const std::string* GridModel::CellPicture(int row, int column) const {
  // The kind test also covers the range and the extras: outside the grid the kind is 0, and a row
  // without extras reads as text. Past this line `extras` therefore exists. The pointer returned
  // leads into the row's map and dies when the cell changes kind.
  if (CellValueKind(row, column) != kGridValuePicture || merges_.IsCovered(row, column)) return nullptr;
  const auto& pictures = rows_[row].extras->pictures;
  auto it = pictures.find(column);
  return it == pictures.end() ? nullptr : &it->second;
}

// Refuses covered cells, whose text could not be read back anyway. Going back to the text kind
// drops a picture the cell held, and AfterWrite comes last so that it meets the finished cell.
bool GridModel::SetCellText(int row, int column, std::string_view text) {
  if (!InGrid(row, column) || merges_.IsCovered(row, column)) return false;
  SetValueKind(row, column, kGridValueText);
  StoreText(row, column, text);
  AfterWrite(row, column);
  return true;
}

bool GridModel::SetCellLogical(int row, int column, bool value) {
  if (!InGrid(row, column) || merges_.IsCovered(row, column)) return false;
  // A logical value is kept as its text, so CellText returns it like any other and IsTicked judges
  // that same text.
  StoreText(row, column, value ? "真" : "假");
  SetValueKind(row, column, kGridValueLogical);
  AfterWrite(row, column);
  return true;
}

bool GridModel::SetCellPicture(int row, int column, std::string_view bytes) {
  if (!InGrid(row, column) || merges_.IsCovered(row, column)) return false;
  StoreText(row, column, {});
  SetValueKind(row, column, kGridValuePicture);
  // The kind was set just before, which leaves an earlier picture in place; this assignment
  // replaces its bytes.
  ExtrasOf(row).pictures[column] = std::string(bytes);
  AfterWrite(row, column);
  return true;
}

std::string GridModel::DisplayText(int row, int column) {
  if (!InGrid(row, column) || merges_.IsCovered(row, column)) return {};
  // Logical cells and pictures have no display text. Only text goes through the column's
  // formatting, after CellText has settled any sums it depends on.
  if (CellValueKind(row, column) != kGridValueText) return {};
  return grid::DisplayText(columns_[column], CellText(row, column));
}

bool GridModel::IsTicked(int row, int column) {
  if (!InGrid(row, column) || merges_.IsCovered(row, column)) return false;
  const int kind = CellValueKind(row, column);
  if (kind == kGridValuePicture) return false;
  // A tick can come from the cell's own logical kind or from its column: plain text in a check box
  // column counts, the same text in a number column does not.
  if (kind != kGridValueLogical && columns_[column].kind != kGridColumnCheckBox) return false;
  return IsTickedText(CellText(row, column));
}

const CellFormat& GridModel::FormatAt(int row, int column) const {
  // Format 0 serves cells outside the grid and rows without extras, so the colour and font getters
  // below can call this without a range check.
  if (!InGrid(row, column) || !rows_[row].extras) return formats_.Get(0);
  return formats_.Get(EntryAt(rows_[row].extras->formats, column));
}

// Checks two opposite corners, then gives each cell the format derived from its old one. `change`
// is applied per distinct old format, not per cell: 12 cells sharing two formats need two
// derivations. It must therefore depend only on the format it is handed, never on a position.
bool GridModel::ApplyFormat(const CellRange& range, const std::function<void(CellFormat&)>& change) {
  if (!InGrid(range.top, range.left) || !InGrid(range.bottom, range.right)) return false;
  // Most blocks hold few distinct formats; derive each once.
  std::unordered_map<std::uint32_t, std::uint32_t> derived;
  for (int r = range.top; r <= range.bottom; ++r) {
    RowExtras& extras = ExtrasOf(r);
    for (int c = range.left; c <= range.right; ++c) {
      const std::uint32_t old_id = EntryAt(extras.formats, c);
      auto it = derived.find(old_id);
      if (it == derived.end()) it = derived.emplace(old_id, formats_.Derive(old_id, change)).first;
      SetEntry(extras.formats, c, it->second);
    }
  }
  return true;
}

bool GridModel::SetBorders(const CellRange& range, int mask) {
  if (mask < 0 || mask > print::kEveryBorder) return false;
  if (!InGrid(range.top, range.left) || !InGrid(range.bottom, range.right)) return false;
  // Formats derived once per (old format, edges): a block has few of each.
  std::map<std::pair<std::uint32_t, int>, std::uint32_t> derived;
  for (int r = range.top; r <= range.bottom; ++r) {
    RowExtras& extras = ExtrasOf(r);
    for (int c = range.left; c <= range.right; ++c) {
      // The mask describes the whole block; this picks the lines that fall to one cell by its
      // place in it.
      const int edges = print::BorderEdgesOf(mask, r, c, range.top, range.left, range.bottom, range.right);
      const std::uint32_t old_id = EntryAt(extras.formats, c);
      // The 0 is a placeholder, filled on the next line when the pair is new. The edges belong in
      // the key because a corner and an inner cell may share an old format and still need
      // different new ones.
      auto [it, fresh] = derived.try_emplace({old_id, edges}, 0);
      // Assigns the borders instead of adding to them, so lines the cell had before are replaced.
      if (fresh) it->second = formats_.Derive(old_id, [edges](CellFormat& f) { f.borders = edges; });
      SetEntry(extras.formats, c, it->second);
    }
  }
  return true;
}

// A line shows between two neighbours when either of them draws it, and not at all inside one
// merged block. Either cell may lie outside the grid, as at the outer edge, and then the other
// decides alone.
bool GridModel::BorderBetween(int row_a, int column_a, int row_b, int column_b, int edge_a,
                              int edge_b) const {
  const bool a_in_grid = InGrid(row_a, column_a);
  if (const CellRange* merged = a_in_grid ? merges_.Find(row_a, column_a) : nullptr;
      merged && merged->Contains(row_b, column_b))
    return false;
  return (a_in_grid && DrawnEdge(row_a, column_a, edge_a)) ||
         (InGrid(row_b, column_b) && DrawnEdge(row_b, column_b, edge_b));
}

namespace {

// The cells along one side of a block: `edge` names the side.
template <typename Visit>
void ForEachAlongSide(const CellRange& block, int edge, Visit visit) {
  // `side` is the fixed coordinate and k runs along the other. For a block with top 2, left 1,
  // bottom 4, right 3 and the right edge, side is 3 and k goes from 2 to 4, visiting (2,3), (3,3)
  // and (4,3).
  const bool across = edge == kGridBorderTop || edge == kGridBorderBottom;
  const int side = edge == kGridBorderTop      ? block.top
                   : edge == kGridBorderBottom ? block.bottom
                   : edge == kGridBorderLeft   ? block.left
                                               : block.right;
  const int first = across ? block.left : block.top;
  const int last = across ? block.right : block.bottom;
  for (int k = first; k <= last; ++k) visit(across ? side : k, across ? k : side);
}

}  // namespace

// One cell carrying the line is enough for the whole side.
bool GridModel::SideCarried(const CellRange& block, int edge) const {
  bool carried = false;
  ForEachAlongSide(block, edge,
                   [&](int row, int column) { carried |= (FormatAt(row, column).borders & edge) != 0; });
  return carried;
}

bool GridModel::DrawnEdge(int row, int column, int edge) const {
  // Each cell draws its own lines, a merged block's sides too; only a block that inserted rows or
  // columns widened (whose new cells carry no lines) draws a side whole where any cell carries it.
  const CellRange* merged = merges_.Find(row, column);
  if (merged == nullptr || !merges_.Widened(*merged)) return (FormatAt(row, column).borders & edge) != 0;
  // The answer is the same for each cell of the block, inner ones too; BorderBetween keeps lines
  // out of the inside by testing the block first.
  return SideCarried(*merged, edge);
}

// Writes into the cells' formats the sides that DrawnEdge works out for widened blocks, so they
// look the same once the widening is forgotten.
void GridModel::SettleWidenedSides() {
  for (const CellRange& block : merges_.Ranges()) {
    if (!merges_.Widened(block)) continue;
    for (const int edge : {kGridBorderLeft, kGridBorderTop, kGridBorderRight, kGridBorderBottom}) {
      if (!SideCarried(block, edge)) continue;
      ForEachAlongSide(block, edge, [&](int row, int column) {
        // Adds the one edge with |=, so a corner cell keeps the line it got from another side.
        ApplyFormat({row, column, row, column}, [edge](CellFormat& f) { f.borders |= edge; });
      });
    }
  }
  // Must follow the loop: without the marks DrawnEdge reads only each cell's own lines, and a side
  // not yet written out would lose its gaps.
  merges_.ForgetWidening();
}

// Keeps the top left cell's content and empties the others before the block is recorded; their
// formats stay. Merging rows 1-2 with columns 1-2 clears (1,2), (2,1) and (2,2). A single cell
// succeeds with nothing to do.
bool GridModel::Merge(const CellRange& range) {
  if (!InGrid(range.top, range.left) || !InGrid(range.bottom, range.right)) return false;
  if (range.IsSingleCell()) return true;
  for (int r = range.top; r <= range.bottom; ++r) {
    for (int c = range.left; c <= range.right; ++c) {
      if (r == range.top && c == range.left) continue;
      ClearCell(r, c);
      AfterWrite(r, c);
    }
  }
  merges_.Merge(range);
  // Runs after the block is recorded, so the cursor is placed with the new merge in force.
  MoveCursor(cursor_row_, cursor_column_);
  MarkAllSumsDirty();
  return true;
}

// Uncovers the cells but does not bring back what Merge emptied. Sums are marked only when a block
// was really split.
bool GridModel::Split(int row, int column) {
  if (!InGrid(row, column)) return false;
  const bool split = merges_.Split(row, column);
  if (split) MarkAllSumsDirty();
  return split;
}

std::uint32_t GridModel::TextColour(int row, int column) const {
  const std::uint32_t own = FormatAt(row, column).text_colour;
  return own != kUnsetColour ? own : look_.text_colour;
}

std::uint32_t GridModel::BackColour(int row, int column) const {
  const std::uint32_t own = FormatAt(row, column).back_colour;
  // The order decides: the cell's own colour beats the header colour, which beats the stripes,
  // which beat the plain background.
  if (own != kUnsetColour) return own;
  if (row < EffectiveFixedRows() || column < EffectiveFixedColumns()) return look_.header_colour;
  // Stripes count the body's rows or columns from 1 (odd) below and right of the fixed ones.
  if (look_.zebra == 1) return (row - EffectiveFixedRows()) % 2 == 0 ? look_.zebra_odd : look_.zebra_even;
  // With one fixed column, column 1 gives 0 and takes zebra_odd, column 2 gives 1 and takes
  // zebra_even.
  if (look_.zebra == 2)
    return (column - EffectiveFixedColumns()) % 2 == 0 ? look_.zebra_odd : look_.zebra_even;
  return look_.back_colour;
}

int GridModel::Alignment(int row, int column) const {
  // Must come before `columns_` is indexed below; -1 cannot be mistaken for 0, which means no
  // alignment of its own.
  if (!InGrid(row, column)) return -1;
  const int own = FormatAt(row, column).alignment;
  return own != 0 ? own : DefaultAlignment(columns_[column].kind);
}

std::string GridModel::FontName(int row, int column) const {
  const std::string& own = FormatAt(row, column).font_name;
  return own.empty() ? look_.font_name : own;
}

int GridModel::FontSize(int row, int column) const {
  const int own = FormatAt(row, column).font_size;
  return own > 0 ? own : look_.font_size;
}

// Tells only the cell's own flag. The grid's edit switch, fixed lines and covered cells are judged
// in MayEdit.
bool GridModel::IsReadOnly(int row, int column) const { return FormatAt(row, column).read_only; }

int GridModel::PictureModeAt(int row, int column) const {
  // 0 means the cell sets no mode and its column's applies.
  const int own = FormatAt(row, column).picture_mode;
  return own != 0 ? own : ColumnAt(column).picture_mode;
}

}  // namespace rt::grid
