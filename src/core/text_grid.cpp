/*
 * Converts between a flat separated text and a grid of strings. Splitting cuts rows first and then
 * cells, both through Pieces, and brings the rows to one width; joining builds each row and then
 * the whole text. The space that joining adds after a final separator stops Pieces from dropping
 * the last empty item, which therefore comes back as " ".
 */
#include "core/text_grid.h"

#include <algorithm>

#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The pieces between separators, a trailing empty piece dropped (writers pad it with a space).
std::vector<std::string> Pieces(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces = rt::Split(text, separator);
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace

TextGrid SplitText2D(std::string_view text, std::string_view row_separator, std::string_view cell_separator,
                     int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  if (text.empty())
    return TextGrid(static_cast<std::size_t>(rows) + 1,
                    std::vector<std::string>(static_cast<std::size_t>(columns) + 1));
  std::vector<std::string> row_texts = Pieces(text, row_separator);
  if (rows > 0) row_texts.resize(static_cast<std::size_t>(rows) + 1);
  // Guarantees the row that grid.front() reads below.
  if (row_texts.empty()) row_texts.emplace_back();
  TextGrid grid;
  grid.reserve(row_texts.size());
  for (const std::string& row : row_texts) grid.push_back(Pieces(row, cell_separator));
  std::size_t width = static_cast<std::size_t>(columns) + 1;
  if (columns == 0) {
    // Sized by the first row; a first row without cells takes the widest row instead.
    width = grid.front().size();
    if (width == 0)
      for (const auto& cells : grid) width = std::max(width, cells.size());
    // Leaves each row at least one cell, even when no row had one.
    width = std::max<std::size_t>(width, 1);
  }
  // With "a&b!c" and columns 0 the width is 2, so the second row becomes "c" and an empty text; a
  // longer row would lose its extra cells.
  for (auto& cells : grid) cells.resize(width);
  return grid;
}

std::string JoinText2D(const TextGrid& grid, std::string_view row_separator,
                       std::string_view cell_separator) {
  const bool has_cells = std::any_of(grid.begin(), grid.end(), [](const auto& row) { return !row.empty(); });
  if (!has_cells) return " ";
  std::vector<std::string> rows;
  rows.reserve(grid.size());
  for (const auto& cells : grid) {
    std::string row = rt::Join(cells, cell_separator);
    if (rt::EndsWith(row, cell_separator)) row += ' ';
    rows.push_back(std::move(row));
  }
  std::string text = rt::Join(rows, row_separator);
  if (rt::EndsWith(text, row_separator)) text += ' ';
  return text;
}

}  // namespace tarvin
