#pragma once
// The goods finder over lskj.edb (the goods by 商品编号): by article number against the goods'
// cell codes (总条码), or by 商品名称, 商品编号 or 助记码. The engine narrows the goods to those
// that can match (an article number through the goods table's index of 总条码's pieces); only the
// narrowed records of lskj.edb are read, in record order.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/text_grid.h"

namespace tarvin {

struct FoundGoods {
  bool found = false;
  std::string code;    // 商品编号
  std::string name;    // 商品名称
  std::string header;  // 表头
  // The 实际编号 of the matched cell: 商品编号 + row + column; 商品编号 + "11" for a whole-item
  // code, as line entry writes it for goods without cells.
  std::string line_code;
  // The matched cell, from 1: (1, 1) for a whole-item code.
  int row = 0;
  int column = 0;
  TextGrid cells;  // the cell codes; a whole-item match keeps the typed text alone
  bool whole_item = false;
  ReadResult read = ReadResult::Loaded();  // why lskj.edb could not be searched: nothing found is no answer
};

// The first goods of lskj.edb (record order) whose cell codes hold the typed text, as
// FindArticleCodeCell finds it (its own cells only, never the totals row or column); a goods
// without cell codes matches on its whole 总条码. The goods table (spkc.edb) narrows the search: the same
// goods as a look through lskj.edb while the goods' codes are as the panel's load copied them (a goods table
// that does not open leaves lskj.edb to narrow itself).
FoundGoods FindByArticleNumber(std::string_view lskj, std::string_view goods_table, std::string_view password,
                               std::string_view typed);

// What 统计 ▸ 查找 searches by, in the order it offers them: the first an article number among the
// goods' cell codes (FindByArticleNumber), the others a goods field of that name (FindByField).
inline constexpr std::array<std::string_view, 4> kFinderChoices = {"货号", "商品名称", "商品编号", "助记码"};
// The goods field the article numbers are looked for in.
inline constexpr std::string_view kArticleNumberField = "总条码";

struct GoodsCandidate {
  std::string code;
  std::string name;
  std::string codes;   // 总条码
  std::string header;  // 表头
  std::string Item() const { return code + "/" + name; }
};
struct FieldSearch {
  std::vector<GoodsCandidate> candidates;  // those whose field starts with the text, before an exact one
  FoundGoods exact;                        // the first whose field equals the text
  ReadResult read = ReadResult::Loaded();  // why lskj.edb could not be searched
};
// The titles of cell (row, column), from 1, of goods item `code` as the goods table holds it now, by
// which its lines are found (core/cell_key.h): a matrix item's colour and size; none for an item
// without cells, whose every line is its one cell. Nothing when the table cannot be read (`read`
// says why) or holds no such item or cell.
std::optional<CellTitles> CurrentCellTitles(std::string_view goods_table, std::string_view password,
                                            std::string_view code, int row, int column, ReadResult& read);

// Walks the goods whose `field` starts with the typed text and stops at the first exact match.
FieldSearch FindByField(std::string_view lskj, std::string_view password, std::string_view field,
                        std::string_view typed);

}  // namespace tarvin
