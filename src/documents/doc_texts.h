#pragma once
// The document's line layout and its two text forms, which drafts, stored documents, posting,
// statistics and commission all read:
// - DocContentText (the lines): one item per line joined by "$", a line's 38 cells joined by "￥";
//   a line text that ends with "￥" gets a space, and so does a whole text that ends with "$".
// - DocHeaderText (a draft's header): twelve items joined by "$"; a missing freight is a space.
// Every list text of the documents (these two, "&"/"!", "^"/"*", "/", "※"/"|") is split with
// rt::Split, which walks GBK characters: a separator never matches inside a double-byte character
// ("￥" spanning two characters, or "^", "|" and "\" as trail bytes). Cells and items are never
// escaped, so the writers here take "$" and "￥" out of what they join: a text always reads back
// as 38 cells a line and 12 header items.
#include <string>
#include <string_view>
#include <vector>

#include "core/document_lines.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

// The 38 titles of row 0 of a line grid, in column order.
const std::vector<std::string>& DocLineColumnTitles();

// One line: its cells in column order.
using DocLine = std::vector<std::string>;

// A text with "$" and "￥" taken out, and any lead byte that no trail byte follows: what a cell or
// header item may hold so that the joined text splits back into the same pieces.
std::string CleanDocTextPiece(std::string_view text);

// The DocContentText of the lines (the empty text for no lines).
std::string SerializeDocLines(const std::vector<DocLine>& lines);
// The lines of a DocContentText, each cut or padded to 38 cells; none for the empty text.
std::vector<DocLine> ParseDocContent(std::string_view content);

// The line grids (物流高级表, 单据编辑表): one fixed row of the 38 titles, no fixed column.
void LayOutLineGrid(rt::GridHandle grid);
// One line of a line grid (its 38 cells), and the line written back (only the cells that differ).
DocLine GridLine(rt::GridHandle grid, int row);
void SetGridLine(rt::GridHandle grid, int row, const DocLine& line);
// Rows 1 … last of a line grid, and the grid rebuilt from a DocContentText (header row kept).
std::vector<DocLine> GridLines(rt::GridHandle grid);
std::string SerializeDocLines(rt::GridHandle grid);
void FillLinesFromContent(rt::GridHandle grid, std::string_view content);

// The draft's header, DocHeaderText's twelve items in order.
struct DocHeader {
  std::string type_index;      // 1: the entry of 单据类型框, as text
  std::string party;           // 2: 基本表 (1,1)
  std::string party_code;      // 3: 查询表 (0,1), or the counterpart warehouse's code
  std::string warehouse;       // 4: 基本表 (2,1)
  std::string staff;           // 5: 基本表 (1,3)
  std::string maker;           // 6: 窗底表 (1,5)
  std::string remark;          // 7: 窗底表 (3,1)
  std::string discount;        // 8: 窗底表 (1,3)
  std::string warehouse_code;  // 9: DocWarehouseCode
  std::string date;            // 10: 基本表 (0,5) as shown
  std::string association;     // 11: 基本表 (2,3)
  std::string freight;         // 12: 窗底表 (0,5); a space when empty
  friend bool operator==(const DocHeader&, const DocHeader&) = default;
};
inline constexpr int kDocHeaderItems = 12;

std::string BuildDocHeaderText(const DocHeader& header);
// The items of a header text (fewer than 12 for a text of another writer); none for "".
std::vector<std::string> SplitDocHeaderText(std::string_view text);

// What commission by region needs of the window: the region names of fqsz.edb in record order,
// the customer's region (查询表 (1,5)), the business association (基本表 (2,3)) and the
// association's reduction factor (fcbl.edb 降低).
struct CommissionRegion {
  const std::vector<std::string>* regions = nullptr;
  std::string customer_region;
  std::string association;
  std::string reduction;
};
// The rate of the customer's region in a "/"-joined rate list; the empty text when the list does
// not hold one rate per region or the region is not listed. With an association the rate is
// multiplied by the reduction and rounded to 3 places.
std::string SplitCommission(std::string_view rate_list, const CommissionRegion& region);

}  // namespace tarvin
