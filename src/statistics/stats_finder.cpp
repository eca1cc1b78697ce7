#include "statistics/stats_finder.h"

#include <optional>
#include <vector>

#include "core/cell_key.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// Character 7 of 扩展方式: "0" when the goods has one code for the whole item.
bool HasCellCodes(std::string_view expansion) { return expansion.size() < 7 || expansion[6] != '0'; }

// The 商品编号 of the goods whose 总条码 holds `code` as one of its cell codes or whole (a code with
// spaces or separators in it is no piece), found through the index of 总条码's pieces where the
// table keeps them, otherwise by the bytes: narrowed, so callers test what they get.
std::optional<std::vector<rt::Value>> GoodsHolding(const rt::TableFile& goods, std::string_view code) {
  std::vector<rt::Value> codes;
  for (const rt::TableFilter& holds : {rt::TableFilter().HasPiece("总条码", std::string(code)),
                                       rt::TableFilter().Equals("总条码", std::string(code))}) {
    const std::optional<std::vector<rt::FieldRow>> rows = goods.ReadFields({"商品编号"}, holds);
    if (!rows) return std::nullopt;
    for (const rt::FieldRow& row : *rows) codes.push_back(row.values[0]);
  }
  return codes;
}

// The lskj.edb records, in record order, of the goods that can hold `code`. The goods table keeps
// the index of 总条码's pieces (the goods lookup makes it and keeps it in step), which the copy in
// lskj.edb lacks, so the goods are narrowed there and taken in lskj.edb by 商品编号.
std::optional<std::vector<int>> CandidatesOf(const rt::TableFile& lskj, std::string_view goods_table,
                                             std::string_view password, std::string_view code) {
  rt::TableFile goods;
  const std::optional<std::vector<rt::Value>> codes =
      GoodsHolding(goods.Open(goods_table, password) ? goods : lskj, code);
  if (!codes) return std::nullopt;
  std::vector<int> records;
  if (codes->empty()) return records;
  const std::optional<std::vector<rt::FieldRow>> rows =
      lskj.ReadFields({}, rt::TableFilter().OneOf("商品编号", *codes));
  if (!rows) return std::nullopt;
  for (const rt::FieldRow& row : *rows) records.push_back(row.record);
  return records;
}

}  // namespace

FoundGoods FindByArticleNumber(std::string_view lskj, std::string_view goods_table, std::string_view password,
                               std::string_view typed) {
  FoundGoods goods;
  rt::TableFile table;
  if (typed.empty()) return goods;
  if (!table.Open(lskj, password)) {
    goods.read = TableUnread(lskj);
    return goods;
  }
  const std::optional<std::vector<int>> candidates = CandidatesOf(table, goods_table, password, typed);
  if (!candidates) {
    goods.read = TableUnread(lskj);
    return goods;
  }
  for (const int record : *candidates) {
    if (!table.Goto(record)) continue;
    const std::string codes = table.ReadText("总条码");
    if (!HasCellCodes(table.ReadText("扩展方式"))) {
      if (codes != typed) continue;
      goods.line_code = CellLineCode(table.ReadText("商品编号"), 1, 1);
      goods.row = goods.column = 1;
      goods.cells = {{std::string(typed)}};
      goods.whole_item = true;
    } else {
      const MatrixPosition cell = FindArticleCodeCell(codes, table.ReadText("表头"), typed);
      if (cell.row == 0) continue;
      goods.line_code = CellLineCode(table.ReadText("商品编号"), cell.row, cell.column);
      goods.row = cell.row;
      goods.column = cell.column;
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

std::optional<CellTitles> CurrentCellTitles(std::string_view goods_table, std::string_view password,
                                            std::string_view code, int row, int column, ReadResult& read) {
  rt::TableFile goods;
  if (!goods.Open(goods_table, password)) {
    read = TableUnread(goods_table);
    return std::nullopt;
  }
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(code));
  if (!goods.First() || !goods.Find(of_code)) return std::nullopt;
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (!flags.IsMatrix()) return CellTitles{};
  CellTitles titles = TitlesOfCell(flags, goods.ReadText("表头"), goods.ReadText("内容"), row, column);
  if (titles.colour.empty() || titles.size.empty()) return std::nullopt;
  return titles;
}

FieldSearch FindByField(std::string_view lskj, std::string_view password, std::string_view field,
                        std::string_view typed) {
  FieldSearch search;
  rt::TableFile table;
  if (!table.Open(lskj, password)) {
    search.read = TableUnread(lskj);
    return search;
  }
  rt::TableFilter starts;
  starts.StartsWith(field, std::string(typed));
  for (bool more = table.First() && table.Find(starts); more; more = table.Next() && table.Find(starts)) {
    GoodsCandidate candidate{table.ReadText("商品编号"), table.ReadText("商品名称"), table.ReadText("总条码"),
                             table.ReadText("表头")};
    // An empty text matches every empty field: it names no one goods item.
    if (!typed.empty() && table.ReadText(field) == typed) {
      search.exact = {.found = true,
                      .code = candidate.code,
                      .name = candidate.name,
                      .header = candidate.header,
                      .line_code = {},
                      .cells = SplitText2D(candidate.codes, "&", "!", 0, 0)};
      break;
    }
    search.candidates.push_back(std::move(candidate));
  }
  return search;
}

}  // namespace tarvin
