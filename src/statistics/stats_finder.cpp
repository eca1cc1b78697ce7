#include "statistics/stats_finder.h"

#include "runtime/table/table.h"

namespace tarvin {

namespace {

// Character 7 of 扩展方式: "0" when the goods has one code for the whole item.
bool HasCellCodes(std::string_view expansion) { return expansion.size() < 7 || expansion[6] != '0'; }

}  // namespace

FoundGoods FindByArticleNumber(std::string_view lskj, std::string_view password, std::string_view typed) {
  FoundGoods goods;
  rt::TableFile table;
  if (typed.empty() || !table.Open(lskj, password)) return goods;
  rt::TableFilter holds;
  holds.Contains("总条码", std::string(typed));
  for (bool more = table.First() && table.Find(holds); more; more = table.Next() && table.Find(holds)) {
    const std::string codes = table.ReadText("总条码");
    if (!HasCellCodes(table.ReadText("扩展方式"))) {
      if (codes != typed) continue;
      goods.line_code = table.ReadText("商品编号") + "11";
      goods.cells = {{std::string(typed)}};
      goods.whole_item = true;
    } else {
      const MatrixPosition cell = FindCodeInMatrix(codes, typed, "&", "!");
      if (cell.row == 0) continue;
      goods.line_code = table.ReadText("商品编号") + std::to_string(cell.row) + std::to_string(cell.column);
      goods.cells = SplitText2D(codes, "&", "!", 0, 0);
    }
    goods.found = true;
    goods.code = table.ReadText("商品编号");
    goods.name = table.ReadText("商品名称");
    goods.header = table.ReadText("表头");
    break;
  }
  return goods;
}

FieldSearch FindByField(std::string_view lskj, std::string_view password, std::string_view field,
                        std::string_view typed) {
  FieldSearch search;
  rt::TableFile table;
  if (!table.Open(lskj, password)) return search;
  rt::TableFilter starts;
  starts.StartsWith(field, std::string(typed));
  for (bool more = table.First() && table.Find(starts); more; more = table.Next() && table.Find(starts)) {
    GoodsCandidate candidate{table.ReadText("商品编号"), table.ReadText("商品名称"), table.ReadText("总条码"),
                             table.ReadText("表头")};
    if (table.ReadText(field) == typed) {
      search.exact = {.found = true,
                      .code = candidate.code,
                      .name = candidate.name,
                      .header = candidate.header,
                      .cells = SplitText2D(candidate.codes, "&", "!", 0, 0)};
      break;
    }
    search.candidates.push_back(std::move(candidate));
  }
  return search;
}

}  // namespace tarvin
