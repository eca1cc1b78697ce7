#pragma once
// Finding goods in the goods table, one service for the goods navigator, document line entry and
// goods import. The table engine narrows the records with bound parameters (equals, prefix, bytes
// inside); the exact test then runs here on what it accepts, so the first hit in record order
// always wins. Callers keep their own messages: a miss is a result, never a box.
#include <string>
#include <string_view>
#include <vector>

#include "goods/matrix_text.h"
#include "runtime/table/table.h"

namespace tarvin {

// The first goods record whose 商品编号 (or 商品名称) equals the text byte for byte; it becomes the
// table's current record. 0 when there is none (the cursor is then past the end) or the text is
// empty.
int FindGoodsByCode(rt::TableFile& goods, std::string_view code);
int FindGoodsByName(rt::TableFile& goods, std::string_view name);

// A hit of an article code (货号) in 总条码: the record and the matrix cell, (1, 1) for a goods
// item whose whole 总条码 is the code.
struct ArticleCodeHit {
  int record = 0;  // 0: no goods item has the code
  MatrixPosition cell;
  friend bool operator==(const ArticleCodeHit&, const ArticleCodeHit&) = default;
};
// The first goods record, in record order, that holds the code: with codes per cell (扩展方式 flag
// 4 "1") in one of its cells, as FindArticleCodeCell finds it (never a totals cell); otherwise as its
// whole 总条码. The hit becomes the current record. An empty
// code finds nothing.
ArticleCodeHit FindGoodsByArticleCode(rt::TableFile& goods, std::string_view code);

// Whether a goods item other than `own_code` holds the code as FindGoodsByArticleCode finds it (in
// a cell, or as its whole 总条码): a scan of the code would find that item. False for an
// empty code and when the table cannot be read.
bool ArticleCodeHeldByOther(rt::TableFile& goods, std::string_view code, std::string_view own_code);
// What a save refused for such a code says: "“<code>”已是其他商品的货号，请修改".
std::string ArticleCodeHeldRefusal(std::string_view code);

// The record numbers, in record order, of the goods whose 助记码 begins with the prefix, compared
// byte for byte ("ab" does not find "AB"); an empty prefix lists every record. Empty when the
// table cannot be read. The current record is kept.
std::vector<int> ListGoodsByQuickCode(rt::TableFile& goods, std::string_view prefix);
// The same goods with the listed fields of each (as TableFile::Read gives them), read in one pass
// over the index on 助记码 rather than record by record.
std::vector<rt::FieldRow> ReadGoodsByQuickCode(rt::TableFile& goods, std::string_view prefix,
                                               const std::vector<std::string>& fields);

}  // namespace tarvin
