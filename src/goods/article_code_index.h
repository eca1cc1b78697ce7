#pragma once
// Article codes (货号) of goods with a code per cell, held in memory: a search for bytes inside
// 总条码 cannot use the table's index, so one scan builds a sorted list of cell code → goods code
// that later lookups search. Every hit is confirmed on the record by the caller.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

// Every writer of the goods code fields (商品编号, 总条码, 扩展方式) calls this, so the lists built
// before are made again on their next use. Stock updates do not.
void ArticleCodesChanged();

// The goods codes whose per-cell article codes include `code`, from the list of the goods table
// `goods` (built on first use, or again after ArticleCodesChanged or when the file was replaced).
// With `rebuild` the list is made again first unless nothing has written the file since it was
// built.
std::vector<std::string> GoodsCodesForArticleCode(rt::TableFile& goods, std::string_view code, bool rebuild);

}  // namespace tarvin
