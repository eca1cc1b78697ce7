#pragma once
// The goods navigator's list 导航表 and its view table lsk\lssjk.edb. The list shows the goods
// copied into the view table: list row r (below the two header rows) shows view record r − 1.
// Every writer of the list and of the view table (the navigator, the goods editor, later the
// stock windows and goods import) keeps to that rule through ViewRecordOfRow and RowOfViewRecord.
//
// The routines take the grid's handle, so they serve the window's grid and a grid without a
// window alike (benchmarks, tests).
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"
#include "runtime/table/table.h"

namespace tarvin {

class GoodsModule;

inline constexpr int kNavigatorHeaderRows = 2;
inline constexpr int kNavigatorColumns = 17;

// The view rule.
constexpr int ViewRecordOfRow(int row) { return row - kNavigatorHeaderRows + 1; }
constexpr int RowOfViewRecord(int record) { return record + kNavigatorHeaderRows - 1; }

// The list's columns.
enum NavigatorColumn : int {
  kListCode = 0,
  kListName = 1,
  kListFlags = 2,
  kListQuickCode = 3,
  kListCategoryTitle = 4,  // the last title of 分类
  kListBaseUnit = 5,
  kListUnitNames = 6,
  kListStopped = 7,  // ticks from here to kListDescriptions
  kListKit = 8,
  kListQuantities = 9,
  kListAmounts = 10,
  kListPrices = 11,
  kListArticleCodes = 12,
  kListDescriptions = 13,
  kListRowItems = 14,
  kListColumnItems = 15,
  kListCategory = 16,  // the whole 分类 path
};

// The colour column 8 of a goods row takes by flag 1 (0xBBGGRR): "1" red, "2" blue, others black.
std::uint32_t MatrixKindColour(std::string_view flags);

// Two fixed header rows over 17 columns with their merged titles (the axis captions over columns
// 14 and 15), the shared header look, columns 7 to 13 tick boxes; no goods rows.
void BuildGoodsNavigatorHeader(rt::GridHandle grid, std::string_view vertical_caption,
                               std::string_view horizontal_caption);

// What one list row shows of a goods item.
struct NavigatorRow {
  std::string category;  // 分类
  std::string code;
  std::string name;
  std::string quick_code;
  std::string flags;   // 扩展方式; flags missing from a short text read "0"
  std::string units;   // 单位
  std::string header;  // 表头
};
NavigatorRow NavigatorRowOf(const rt::TableFile& goods_record);
void WriteNavigatorRow(rt::GridHandle grid, int row, const NavigatorRow& values);

// Cuts the list back to its header rows and shows every record of the view table, record k in
// row RowOfViewRecord(k).
void FillGoodsNavigator(rt::GridHandle grid, rt::TableFile& view);

// Empties the view table, copies into it the goods of the category of `path` (every goods item
// for an empty path; IsInCategory) and refills the list. False, leaving the list as it was, when
// the view table cannot be emptied or filled (the view table then stays as it was too).
bool ShowGoodsOfCategory(GoodsModule& module, rt::GridHandle grid, std::string_view path);
inline bool ShowAllGoods(GoodsModule& module, rt::GridHandle grid) {
  return ShowGoodsOfCategory(module, grid, {});
}

}  // namespace tarvin
