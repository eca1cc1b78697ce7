#pragma once
// The parameter heads of a goods item as the goods editor builds them: the five range ticks and
// the extension flags, and the two-level parameter tree (row items, each with its own column
// items) with the stored texts it becomes, 表头 and 内容. Plain functions on texts and on the tree
// as a list of nodes, so the editor's tree box and the tests share them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// The range ticks 数量, 金额, 价格, 货号, 描述 (flags 1 to 5).
using RangeTicks = std::array<bool, 5>;

// 扩展方式 from the editor's controls: flag 1 "2" when 数量 is ticked (flags 2 to 5 follow their
// ticks), else all five "0"; flag 6 "1" for two or more unit rows; flags 7 and 8 the stop-sale
// and kit marks.
std::string BuildExtensionFlags(const RangeTicks& ticks, int unit_rows, bool stop_sale, bool kit);
// Tick i is set when flag i is present and not "0".
RangeTicks LoadRangeTicks(std::string_view flags);

// One item of the parameter tree, in list order: a row item (level 1) followed by its column
// items (level 2). The companion number is a row item's ordinal and a column item's position in
// its row, by which head edits address the quantity grid and the stored matrices.
struct HeadNode {
  std::string title;
  int level = 1;
  int companion = 0;
  friend bool operator==(const HeadNode&, const HeadNode&) = default;
};
using HeadNodes = std::vector<HeadNode>;

// The tree stored in 表头 and 内容: a row item per item of 表头's first half; when 内容 has exactly
// one row more than there are row items, each row item gets a column item for each of its cells
// (but the last, the 合计 cell) up to its last titled one, at that cell's position: "0" is a title
// like any other, and an untitled cell before a titled one keeps its place (its stock is its own).
// The empty cells after the last titled one pad a row narrower than the widest. Otherwise the tree
// is empty.
HeadNodes BuildParameterTree(std::string_view header, std::string_view content);

// A column item without a title that ends its row: stored, it reads back as the padding of a
// narrower row, so the next load would drop it and the next save move the stock at its place.
bool UntitledHeadEndsARow(const HeadNodes& tree);
inline constexpr std::string_view kUntitledHeadRefusal =
    "有参数没有名称，保存后将无法找回它的数据，请填写参数名称";

// 内容 and the two halves of 表头 built from the tree over the quantity grid's column titles: one
// row per row item and one for the 累计 row; in each, the row's column item names by position and
// a 合计 cell. A row item without column items holds "综合" at position 1 (the titles become "1"
// when there were none). Row titles are joined by "!" with the trailing-space rule.
struct HeadTexts {
  std::string content;
  std::string row_items;
  std::string column_items;
  friend bool operator==(const HeadTexts&, const HeadTexts&) = default;
};
HeadTexts BuildHeadContentText(const HeadNodes& tree, const std::vector<std::string>& column_titles);

// The node indexes of the row items, in order.
std::vector<int> RowItemIndexes(const HeadNodes& tree);
// The number of column items under the row item at node index `row`.
int ColumnItemCount(const HeadNodes& tree, int row);
// The largest number of column items under one row item (0 without any).
int WidestRowWidth(const HeadNodes& tree);
// Whether the row item at node index `row` has more column items than every other row item.
bool IsOnlyWidestRow(const HeadNodes& tree, int row);

}  // namespace tarvin
