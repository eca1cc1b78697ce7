#pragma once
// Trees stored flat in a table, one record per item in list order (the category tree spxl.edb,
// the colour and size classes cmfl.edb, the common parameter classes flsz.edb), shown in the run
// time's tree box through its tree-file bytes, and the category routines the goods windows share.
// Each routine makes no message; the callers decide what a failure means to the user.
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/tree_table.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table.h"

namespace tarvin {

// Where the tree files lie below the program folder.
inline constexpr std::string_view kCategoryTreeFile = "spk\\spfl.dat";
inline constexpr std::string_view kClassTreeFile = "spk\\ysfl.dat";
inline constexpr std::string_view kParameterTreeFile = "lsk\\ggfl.dat";

// What a window says when a tree table does not load (its levels form no tree, or it cannot be
// read); a window that saves the tree then refuses to write over the table.
inline constexpr std::string_view kDamagedCategoriesMessage = "分类数据已损坏";

// Loading and saving a tree table and the paths of its items are the dialogs' routines.
using dialogs::CategoryPathOf;
using dialogs::ClassPathOf;
using dialogs::LoadCategoryTree;
using dialogs::SaveTreeTable;

// The longest title a tree table's 标题 keeps (GBK bytes); a longer one would be cut, and two
// categories could share a path.
inline constexpr int kTreeTitleLength = 40;
// The refusal of a title too long for the narrowest field it goes to (`limit` bytes; 标题 by
// default), labelled `label`; none when it fits.
std::optional<std::string> TreeTitleTooLong(std::string_view label, std::string_view title,
                                            int limit = kTreeTitleLength);
// Titles edited in place on the tree are refused (the edit cancelled, the message shown in a box
// owned by `owner`) when longer than the tree's declared limit (rt::TreeBox::MaxLength, 标题 when
// it has none): a title the program put in the editor is checked whole there.
// With `path_width`, a tree whose titles are stored joined into paths by `separator` (a class's
// entries' 一, an operator's 分组): a title is refused too when a path at or below its item would
// pass the width, so the title takes only the room its parent's path leaves.
// With `key_titles`, titles that find records by their paths (a class's entries by 一): a title
// left empty, or one a sibling has, is refused too, since the path would be its parent's or the
// sibling's.
void RefuseLongTreeTitles(rt::TreeBox& tree, rt::HWND owner, int path_width = 0,
                          std::string_view separator = "\\", bool key_titles = false);
// Why `title` may not be the title of `item` of a tree whose titles are keys: "分类名称不能为空" or
// "名称重复！"; empty when it may.
std::string KeyTitleFault(const rt::TreeBox& tree, int item, std::string_view title);

// The first path at or below `item`, were the item titled `title`, longer than `width` bytes;
// nothing when all fit. Cut, such a path would name no class or group.
std::optional<std::string> LongTreePath(const rt::TreeBox& tree, int item, std::string_view title,
                                        std::string_view separator, int width);
// "分类“营业员\早班…”的路径超过30个字节，请缩短分类名称"
std::string LongTreePathMessage(std::string_view path, int width);

// Mode 1: among the selected item's siblings (the item itself included); mode 2: among its
// children. True when no such item has the title, byte for byte.
bool CategoryNameIsFree(std::string_view name, const rt::TreeBox& tree, int mode);

// Whether an item under `parent` (-1: the top level) other than `except` is titled `title`, byte
// for byte.
bool TitleTakenUnder(const rt::TreeBox& tree, int parent, std::string_view title, int except = -1);
// What a category or class window says of a title left empty (or blanks only).
inline constexpr std::string_view kEmptyCategoryTitleMessage = "分类名称不能为空";

// Sets each item's title of a category tree's hidden twin to the 编号 of the category record at
// the same place (the twin was loaded from spxl.edb just before).
void LoadCategoryCodes(rt::TreeBox& code_tree, rt::TableFile& categories);
// The category code path of an item: the twin's titles from the top down, joined without
// separator.
std::string CategoryCodePathOf(const rt::TreeBox& code_tree, int item);

// A picker grid of the first 17 goods fields: 1 fixed row, 17 columns, headers 编号 and 名称 over
// columns 2 and 3.
void InitGoodsPickerGrid(rt::GridHandle grid);
// Fills a picker grid with the goods of the tree's selected category (every goods item without a
// selection), kits left out, through the staging table: it is emptied, gets 商品编号, 商品名称,
// 扩展方式, 图片, 表头 and 内容 of each such goods item, and row r of the grid shows record r. The
// tree gets the focus. False when the staging table cannot be emptied or filled (the grid then
// holds its header row only).
bool LoadCategoryGoods(rt::TreeBox& tree, rt::GridHandle grid, std::string_view goods_path,
                       std::string_view password, rt::TableFile& staging);

}  // namespace tarvin
