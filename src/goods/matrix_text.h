#pragma once
// Matrix texts: the per-cell values of a colour × size goods item, rows joined by "&" and cells by
// "!", never escaped. A stored per-cell text has Rn + 1 rows of Cn + 1 cells: the row sums last in
// each row, then a row of column sums ending in the grand total. A text that would end in its
// separator gets one space appended, so a last empty item keeps its place. Splitting and joining
// them is core's SplitText2D and JoinText2D.
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/money.h"
#include "core/text_grid.h"
#include "goods/goods_record.h"

namespace tarvin {

// The same shape with every cell empty: each row of n ≥ 2 cells becomes n − 1 "!" and a space, a
// row of one cell becomes empty. An empty text stays empty.
std::string EmptyMatrixLike(std::string_view text);

// The cell of a goods item's per-cell article codes (总条码) whose text, trimmed of spaces, equals
// `code` exactly (the code itself is not trimmed). Only the item's own cells count: rows 1 … Rn and
// cells 1 … Cn by its 表头 `header`, and no further than the first row's width. The totals row and
// column hold the codes' sums ("0", "2003"), which name no cell. The last row holding the code wins,
// and within that row its first cell; (0, 0) when none does or `code` is empty. Every lookup of a
// code among an item's cells goes through here.
MatrixPosition FindArticleCodeCell(std::string_view codes, std::string_view header, std::string_view code);

// A stock matrix holds quantities or amounts: its cells and sums are rounded by the rule of what
// it holds, `rounding` (RoundQuantity or Cents, core/money.h).

// Cell by cell sum of per-cell texts of Rn × Cn cells (their own totals ignored), with row sums,
// column sums and the grand total, each rounded by `rounding`; numbers written as number texts, a
// text that is no number counts 0. No texts leave the cells empty.
std::string SumMatrixTexts(const std::vector<std::string>& texts, int rows, int columns,
                           FigureRounding rounding);

// The all-warehouse total (合计数量 or 合计金额) a save of one warehouse's stock writes: the
// warehouse's new text `mine` with what the other warehouses hold at the save, the stored total less
// the warehouse's stored text. Never the others' share an editor read when it loaded: another
// window may have changed their stock since. Per cell (a matrix text of rows × columns, with its
// totals made again) or one figure.
std::string StockTotalAtSave(bool per_cell, std::string_view mine, std::string_view stored_total,
                             std::string_view stored_mine, int rows, int columns, FigureRounding rounding);

// Writes the totals of a (rows + 1) × (columns + 1) grid from its body cells 1 … rows × 1 …
// columns: each row's sum in its last cell, the column sums and the grand total in the last row,
// each rounded by `rounding`. Cells are read as numbers (an empty or non-numeric cell counts 0);
// the body is left as it is.
void SetMatrixTotals(TextGrid& grid, int rows, int columns, FigureRounding rounding);

// The grand total of a stock text (合计数量, 合计金额, a warehouse's 数量 or 金额) of an item with
// these flags: the bottom-right cell of a per-cell text (flag `flag_number` not "0": 1 for
// quantities, 2 for amounts), else the text read as a number; 0 for a kit, whose 合计数量 holds
// its components. Read by the rule of what it holds (RoundQuantity for flag 1, else Cents), so a
// total stored with noise counts as its rounded figure.
// The one reading of "how much is there" for balances, lists, prints and deletes.
double StockTextTotal(std::string_view text, const ExtensionFlags& flags, int flag_number = 1);
// Whether any cell of a quantity text (合计数量 or a warehouse's 数量) holds a figure other than 0:
// cells of +2 and −2 total 0, yet each is stock. False for a kit.
bool QuantityTextHoldsFigure(std::string_view text, const ExtensionFlags& flags);
// The same for an amount text (合计金额 or a warehouse's 金额), cell by cell where amounts are kept per
// cell: a value left without pieces (a sale at cost) is stock's worth all the same. False for a kit.
bool AmountTextHoldsFigure(std::string_view text, const ExtensionFlags& flags);

// The cell names of a matrix goods item, (Rn + 1) × (Cn + 1) with names in rows and cells 1 … Rn,
// 1 … Cn (index 0-based: names[i - 1][j - 1]); an empty name means the item has no such cell.
// They come from 内容; a record of flag "1" whose 内容 lacks its Rn + 1 rows gives every row the
// column items of 表头.
TextGrid MatrixCellNames(const ExtensionFlags& flags, std::string_view header, std::string_view content);

// A cell is found by its titles, never by its place: a colour deleted or moved shifts the places
// of the cells after it. The titles of cell (i, j) (from 1) are 表头's row item i and its size:
// with flag 1 "2" the cell's name in 内容 (MatrixCellNames), else 表头's column item j, as line
// entry offers them; every space removed, as line entry compares them. An empty size names no cell.
CellTitles TitlesOfCell(const ExtensionFlags& flags, std::string_view header, std::string_view content,
                        int row, int column);
// Whether two head titles name the same head: every space removed, as line entry compares them.
bool SameHeadTitle(std::string_view a, std::string_view b);
// The place of the cell with these titles: the first row titled `titles.colour` and in it the first
// cell of that size; row 0 when no row has the colour, column 0 when that row has no such size.
MatrixPosition CellOfTitles(const ExtensionFlags& flags, std::string_view header, std::string_view content,
                            const CellTitles& titles);
// Whether every cell of the earlier heads (`was_…`) stands at its place in the later ones: as many
// rows and columns, each earlier size still titled at its place, and no earlier colour or size
// title standing at another place now. A head renamed in place keeps its cells' places; one
// deleted, added or moved does not.
bool HeadsKeepPlaces(const ExtensionFlags& was_flags, std::string_view was_header,
                     std::string_view was_content, const ExtensionFlags& flags, std::string_view header,
                     std::string_view content);

}  // namespace tarvin
