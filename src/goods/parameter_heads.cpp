/*
 * Converts the editor's ticks and parameter tree to stored texts and back. The tree is a flat list
 * in which a level 1 node owns the level 2 nodes after it, up to the next level 1 node, so node
 * order alone carries parentage. BuildParameterTree reads the stored texts into that list, and
 * BuildHeadContentText lays it out as a grid and joins it again. The remaining functions scan the
 * same list to measure rows, and keep no state between calls.
 */
#include "goods/parameter_heads.h"

#include <algorithm>

#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/text/text.h"

namespace tarvin {

std::string BuildExtensionFlags(const RangeTicks& ticks, int unit_rows, bool stop_sale, bool kit) {
  // The first tick governs the next four: ticks 1, 0, 1, 0, 0 with three unit rows and no marks
  // give "2|0|1|0|0|1|0|0", but without the first tick all five read "0".
  std::string flags = ticks[0] ? "2" : "0";
  for (std::size_t i = 1; i < ticks.size(); ++i) flags += ticks[0] && ticks[i] ? "|1" : "|0";
  flags += unit_rows >= 2 ? "|1" : "|0";
  flags += stop_sale ? "|1" : "|0";
  flags += kit ? "|1" : "|0";
  return flags;
}

RangeTicks LoadRangeTicks(std::string_view flags) {
  RangeTicks ticks{};
  const std::vector<std::string> items = SplitPieces(flags, kFlagSeparator);
  for (std::size_t i = 0; i < ticks.size() && i < items.size(); ++i) ticks[i] = items[i] != "0";
  return ticks;
}

HeadNodes BuildParameterTree(std::string_view header, std::string_view content) {
  HeadNodes tree;
  const std::vector<std::string> rows =
      SplitPieces(SplitTextItem(header, 1, kMatrixRowSeparator), kMatrixCellSeparator);
  const std::vector<std::string> content_rows = SplitPieces(content, kMatrixRowSeparator);
  if (rows.empty() || content_rows.size() != rows.size() + 1) return tree;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    tree.push_back({rows[i], 1, static_cast<int>(i) + 1});
    const std::vector<std::string> cells = rt::Split(content_rows[i], kMatrixCellSeparator);
    // Cells "S", "", "L", "" and the sum give width 4, trimmed to 3: the gap before "L" stays as
    // an untitled node, so "L" keeps position 3.
    std::size_t width = cells.empty() ? 0 : cells.size() - 1;  // the last cell is the row's 合计
    while (width > 0 && cells[width - 1].empty()) --width;
    for (std::size_t j = 0; j < width; ++j) tree.push_back({cells[j], 2, static_cast<int>(j) + 1});
  }
  return tree;
}

HeadTexts BuildHeadContentText(const HeadNodes& tree, const std::vector<std::string>& column_titles) {
  std::vector<std::string> titles = column_titles;
  std::vector<std::string> row_titles;
  TextGrid cells;
  for (std::size_t k = 0; k < tree.size(); ++k) {
    if (tree[k].level != 1) continue;
    row_titles.push_back(tree[k].title);
    const bool childless = k + 1 >= tree.size() || tree[k + 1].level == 1;
    // Settled before the grid is sized, since a childless row needs a first column to hold its
    // "综合".
    if (childless && titles.empty()) titles.emplace_back("1");
  }
  cells.assign(row_titles.size() + 1, std::vector<std::string>(titles.size() + 1));
  std::size_t row = 0;
  std::size_t position = 0;
  for (std::size_t k = 0; k < tree.size(); ++k) {
    if (tree[k].level == 1) {
      ++row;
      position = 0;
      const bool childless = k + 1 >= tree.size() || tree[k + 1].level == 1;
      // Read back by BuildParameterTree, this cell becomes a real column item, so the row is no
      // longer childless.
      if (childless && !titles.empty()) cells[row - 1][0] = "综合";
    } else if (row > 0 && ++position <= titles.size()) {
      // Column items beyond the last column title are left out.
      cells[row - 1][position - 1] = tree[k].title;
    }
  }
  return {JoinText2D(cells, kMatrixRowSeparator, kMatrixCellSeparator),
          JoinTextArray(row_titles, kMatrixCellSeparator), rt::Join(titles, kMatrixCellSeparator)};
}

bool UntitledHeadEndsARow(const HeadNodes& tree) {
  for (std::size_t k = 0; k < tree.size(); ++k)
    if (tree[k].level == 2 && tree[k].title.empty() && (k + 1 == tree.size() || tree[k + 1].level == 1))
      return true;
  return false;
}

std::vector<int> RowItemIndexes(const HeadNodes& tree) {
  std::vector<int> rows;
  for (std::size_t k = 0; k < tree.size(); ++k)
    if (tree[k].level == 1) rows.push_back(static_cast<int>(k));
  return rows;
}

int ColumnItemCount(const HeadNodes& tree, int row) {
  int count = 0;
  for (std::size_t k = static_cast<std::size_t>(row) + 1; k < tree.size() && tree[k].level != 1; ++k) ++count;
  return count;
}

int WidestRowWidth(const HeadNodes& tree) {
  int widest = 0;
  for (int row : RowItemIndexes(tree)) widest = std::max(widest, ColumnItemCount(tree, row));
  return widest;
}

// A tie counts against the row: of widths 3, 2, 3 none qualifies, of 3, 2, 2 the first does.
bool IsOnlyWidestRow(const HeadNodes& tree, int row) {
  const int width = ColumnItemCount(tree, row);
  for (int other : RowItemIndexes(tree))
    if (other != row && ColumnItemCount(tree, other) >= width) return false;
  return true;
}

}  // namespace tarvin
