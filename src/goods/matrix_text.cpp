/*
 * Computes over goods matrices stored as text: totals and sums of their figures, the search for an
 * article code, the titles of a cell, and whether stock is held. Figures are added as doubles and
 * rounded when a result is written, so rounding does not pile up. StockTotalAtSave hands its
 * per-cell work to SumMatrixTexts, and the title functions share HeadTitles, which strips spaces.
 * Grids count from 0; a MatrixPosition counts from 1, with 0 for none.
 */
#include "goods/matrix_text.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "goods/goods_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

TextGrid EmptyGrid(int rows, int columns) {
  return TextGrid(static_cast<std::size_t>(std::max(rows, 0)) + 1,
                  std::vector<std::string>(static_cast<std::size_t>(std::max(columns, 0)) + 1));
}

}  // namespace

// The grid must already have rows + 1 rows of columns + 1 cells, and neither count may be
// negative, as nothing is clamped here. Old totals are overwritten unread: rows 1, 2 and 3, 4 get
// 3 and 7, and the last row becomes 4, 6, 10.
void SetMatrixTotals(TextGrid& grid, int rows, int columns, FigureRounding rounding) {
  std::vector<double> column_totals(static_cast<std::size_t>(columns) + 1, 0);
  for (int i = 0; i < rows; ++i) {
    double sum = 0;
    for (int j = 0; j < columns; ++j) {
      const double value = rt::TextToNumber(grid[i][j]);
      sum += value;
      column_totals[j] += value;
    }
    grid[i][columns] = FigureText(sum, rounding);
    column_totals[columns] += sum;
  }
  for (int j = 0; j <= columns; ++j) grid[rows][j] = FigureText(column_totals[j], rounding);
}

MatrixPosition FindArticleCodeCell(std::string_view codes, std::string_view header, std::string_view code) {
  MatrixPosition found;
  if (code.empty()) return found;
  const MatrixHeader counts = ParseMatrixHeader(header);
  const TextGrid cells = SplitText2D(codes, kMatrixRowSeparator, kMatrixCellSeparator, 0, 0);
  const std::size_t rows = std::min(cells.size(), static_cast<std::size_t>(counts.RowCount()));
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t columns = std::min(cells[i].size(), static_cast<std::size_t>(counts.ColumnCount()));
    for (std::size_t j = 0; j < columns; ++j) {
      if (rt::Trim(cells[i][j]) != code) continue;
      found = {static_cast<int>(i) + 1, static_cast<int>(j) + 1};
      // This ends only the row, so a code present in several rows is reported from the last of
      // them, at its first column there.
      break;
    }
  }
  return found;
}

std::string EmptyMatrixLike(std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string> rows;
  for (const std::string& row : SplitPieces(text, kMatrixRowSeparator)) {
    const std::size_t cells = SplitPieces(row, kMatrixCellSeparator).size();
    // Three cells become "!! " and a lone cell becomes empty, so "a!b!c&d" gives "!! & " once the
    // closing space is added.
    rows.push_back(cells >= 2 ? rt::Repeat(kMatrixCellSeparator, cells - 1) + " " : std::string());
  }
  std::string joined = rt::Join(rows, kMatrixRowSeparator);
  if (rt::EndsWith(joined, kMatrixRowSeparator)) joined += ' ';
  return joined;
}

std::string SumMatrixTexts(const std::vector<std::string>& texts, int rows, int columns,
                           FigureRounding rounding) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  TextGrid result = EmptyGrid(rows, columns);
  if (texts.empty()) return JoinText2D(result, kMatrixRowSeparator, kMatrixCellSeparator);
  const auto r = static_cast<std::size_t>(rows);
  const auto c = static_cast<std::size_t>(columns);
  std::vector<std::vector<double>> sums(r + 1, std::vector<double>(c + 1, 0));
  if (rows > 0 && columns > 0) {
    for (const std::string& text : texts) {
      const TextGrid cells = SplitText2D(text, kMatrixRowSeparator, kMatrixCellSeparator, rows, columns);
      for (std::size_t i = 0; i < r; ++i)
        for (std::size_t j = 0; j < c; ++j) sums[i][j] += rt::TextToNumber(cells[i][j]);
    }
  }
  for (std::size_t i = 0; i < r; ++i) {
    // The row's total must be complete before the next loop, which carries it into the last row
    // along with the positions. Only position cells are read from the texts, so "1!2" and "3!4"
    // give 4, 6 and 10 whatever totals they stored.
    for (std::size_t j = 0; j < c; ++j) sums[i][c] += sums[i][j];
    for (std::size_t j = 0; j <= c; ++j) {
      sums[r][j] += sums[i][j];
      result[i][j] = FigureText(sums[i][j], rounding);
    }
  }
  if (rows > 0)
    for (std::size_t j = 0; j <= c; ++j) result[r][j] = FigureText(sums[r][j], rounding);
  return JoinText2D(result, kMatrixRowSeparator, kMatrixCellSeparator);
}

std::string StockTotalAtSave(bool per_cell, std::string_view mine, std::string_view stored_total,
                             std::string_view stored_mine, int rows, int columns, FigureRounding rounding) {
  if (!per_cell) {
    // The stored total less the stored own part is what the others hold, and that part survives
    // the save: 10 − 4 plus a new 5 gives 11.
    const double total =
        rounding(rt::TextToNumber(mine) + rt::TextToNumber(stored_total) - rt::TextToNumber(stored_mine));
    return rounding == Cents ? MoneyText(total) : QuantityText(total);
  }
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  const TextGrid total = SplitText2D(stored_total, kMatrixRowSeparator, kMatrixCellSeparator, rows, columns);
  const TextGrid was_mine =
      SplitText2D(stored_mine, kMatrixRowSeparator, kMatrixCellSeparator, rows, columns);
  TextGrid others = EmptyGrid(rows, columns);
  for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i)
    for (std::size_t j = 0; j < static_cast<std::size_t>(columns); ++j)
      others[i][j] = rt::NumberToText(rt::TextToNumber(total[i][j]) - rt::TextToNumber(was_mine[i][j]));
  return SumMatrixTexts({std::string(mine), JoinText2D(others, kMatrixRowSeparator, kMatrixCellSeparator)},
                        rows, columns, rounding);
}

TextGrid MatrixCellNames(const ExtensionFlags& flags, std::string_view header, std::string_view content) {
  const MatrixHeader parsed = ParseMatrixHeader(header);
  const int rows = parsed.RowCount();
  const int columns = parsed.ColumnCount();
  if (rows == 0 || columns == 0) return EmptyGrid(rows, columns);
  TextGrid names = SplitText2D(content, kMatrixRowSeparator, kMatrixCellSeparator, rows, columns);
  // With flag 1 at 1 the sizes come from the heads unless 内容 has a row beyond the colours: for 3
  // colours, 3 pieces or fewer use the heads and 4 are read as they stand.
  const bool names_in_header = flags.Flag(1) == '1' && SplitPieces(content, kMatrixRowSeparator).size() <
                                                           static_cast<std::size_t>(rows) + 1;
  if (names_in_header) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i)
      std::copy(parsed.column_items.begin(), parsed.column_items.end(), names[i].begin());
  }
  return names;
}

namespace {

std::string WithoutSpaces(std::string_view text) {
  // A space byte is never the trail byte of a GBK character.
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

// Row i's titles of every cell 1 … Cn.
struct HeadTitles {
  MatrixHeader header;
  TextGrid names;  // only with sizes in 内容
  // Set when flag 1 is 2: each colour then has its own row of sizes, so one column can carry
  // different titles from row to row. Otherwise names stays empty and must not be indexed.
  bool sizes_in_content = false;

  HeadTitles(const ExtensionFlags& flags, std::string_view header_text, std::string_view content)
      : header(ParseMatrixHeader(header_text)), sizes_in_content(flags.Flag(1) == '2') {
    if (sizes_in_content) names = MatrixCellNames(flags, header_text, content);
  }
  std::string Colour(int row) const {
    return WithoutSpaces(header.row_items[static_cast<std::size_t>(row - 1)]);
  }
  std::string Size(int row, int column) const {
    if (!sizes_in_content) return WithoutSpaces(header.column_items[static_cast<std::size_t>(column - 1)]);
    return WithoutSpaces(names[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
  }
};

}  // namespace

// "X L" equals "XL", and two blank titles are equal too, so a caller for whom blank means no title
// tests that first.
bool SameHeadTitle(std::string_view a, std::string_view b) { return WithoutSpaces(a) == WithoutSpaces(b); }

CellTitles TitlesOfCell(const ExtensionFlags& flags, std::string_view header, std::string_view content,
                        int row, int column) {
  const HeadTitles titles(flags, header, content);
  if (row < 1 || row > titles.header.RowCount() || column < 1 || column > titles.header.ColumnCount())
    return {};
  return {titles.Colour(row), titles.Size(row, column)};
}

MatrixPosition CellOfTitles(const ExtensionFlags& flags, std::string_view header, std::string_view content,
                            const CellTitles& wanted) {
  const HeadTitles titles(flags, header, content);
  const std::string colour = WithoutSpaces(wanted.colour);
  const std::string size = WithoutSpaces(wanted.size);
  // The first row of the colour decides, and later rows of the same colour are not tried. Column 0
  // tells a caller that the colour exists but the size is blank or absent from that row.
  for (int i = 1; i <= titles.header.RowCount(); ++i) {
    if (titles.Colour(i) != colour) continue;
    for (int j = 1; j <= titles.header.ColumnCount() && !size.empty(); ++j)
      if (titles.Size(i, j) == size) return {i, j};
    return {i, 0};
  }
  return {};
}

bool HeadsKeepPlaces(const ExtensionFlags& was_flags, std::string_view was_header,
                     std::string_view was_content, const ExtensionFlags& flags, std::string_view header,
                     std::string_view content) {
  const MatrixHeader stored = ParseMatrixHeader(was_header);
  const MatrixHeader now = ParseMatrixHeader(header);
  if (stored.RowCount() != now.RowCount() || stored.ColumnCount() != now.ColumnCount()) return false;
  const auto was = [&](int i, int j) { return TitlesOfCell(was_flags, was_header, was_content, i, j); };
  const auto is = [&](int i, int j) { return TitlesOfCell(flags, header, content, i, j); };
  // A title found at another place breaks the match, while a mere retitling passes: 红, 蓝 to 红, 绿
  // keeps places, 红, 蓝 to 蓝, 红 does not. A title standing twice fails even when nothing changed.
  for (int i = 1; i <= now.RowCount(); ++i) {
    for (int k = 1; k <= now.RowCount(); ++k)
      if (k != i && !was(i, 1).colour.empty() && SameHeadTitle(was(i, 1).colour, is(k, 1).colour))
        return false;
    for (int j = 1; j <= now.ColumnCount(); ++j) {
      const std::string size = was(i, j).size;
      if (size.empty()) continue;
      // A size turned blank no longer names its cell, so the place is lost even though nothing
      // moved.
      if (is(i, j).size.empty()) return false;
      for (int k = 1; k <= now.ColumnCount(); ++k)
        if (k != j && SameHeadTitle(size, is(i, k).size)) return false;
    }
  }
  return true;
}

double StockTextTotal(std::string_view text, const ExtensionFlags& flags, int flag_number) {
  // A kit's 合计数量 holds its component list, which must not be read as a figure.
  if (flags.IsKit()) return 0;
  // A total an older build stored with noise reads as its rounded figure.
  const FigureRounding rounding = flag_number == 1 ? RoundQuantity : Cents;
  const auto figure = [rounding](std::string_view stored) { return rounding(rt::TextToNumber(stored)); };
  if (flags.Flag(flag_number) == '0' || flags.Flag(flag_number) == '\0') return figure(text);
  // The last cell of the last row is the grand total as stored, not summed again: "1!2!3&1!2!3"
  // gives 3.
  const std::vector<std::string> rows = SplitPieces(text, kMatrixRowSeparator);
  if (rows.empty()) return 0;
  const std::vector<std::string> cells = SplitPieces(rows.back(), kMatrixCellSeparator);
  return cells.empty() ? 0 : figure(cells.back());
}

bool QuantityTextHoldsFigure(std::string_view text, const ExtensionFlags& flags) {
  if (flags.IsKit()) return false;
  // Cells are tested one by one because 2 and −2 total 0 yet both are stock; the absolute value
  // lets negative stock count.
  const auto holds = [](std::string_view stored) {
    return std::abs(RoundQuantity(rt::TextToNumber(stored))) > 1e-7;
  };
  if (!flags.IsMatrix()) return holds(text);
  for (const std::string& row : SplitPieces(text, kMatrixRowSeparator))
    for (const std::string& cell : SplitPieces(row, kMatrixCellSeparator))
      if (holds(cell)) return true;
  return false;
}

bool AmountTextHoldsFigure(std::string_view text, const ExtensionFlags& flags) {
  if (flags.IsKit()) return false;
  const auto holds = [](std::string_view stored) { return std::abs(Cents(rt::TextToNumber(stored))) > 1e-7; };
  // AmountsPerCell decides here rather than IsMatrix, so a matrix item kept with one amount is
  // read as a single figure. Rounding to the cent comes first: 0.004 holds nothing.
  if (!flags.AmountsPerCell()) return holds(text);
  for (const std::string& row : SplitPieces(text, kMatrixRowSeparator))
    for (const std::string& cell : SplitPieces(row, kMatrixCellSeparator))
      if (holds(cell)) return true;
  return false;
}

}  // namespace tarvin
