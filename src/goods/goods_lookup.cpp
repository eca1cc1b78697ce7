#include "goods/goods_lookup.h"

#include <optional>
#include <string>

#include "goods/goods_record.h"

namespace tarvin {

namespace {

int FindFirst(rt::TableFile& goods, const rt::Selection& selection) {
  if (!goods.First()) return 0;
  return goods.Find(selection) ? goods.RecordNumber() : 0;
}

int FindByField(rt::TableFile& goods, const char* field, std::string_view value) {
  if (value.empty()) return 0;
  return FindFirst(goods, rt::TableFilter().Equals(field, std::string(value)));
}

}  // namespace

int FindGoodsByCode(rt::TableFile& goods, std::string_view code) {
  return FindByField(goods, "商品编号", code);
}

int FindGoodsByName(rt::TableFile& goods, std::string_view name) {
  return FindByField(goods, "商品名称", name);
}

namespace {

// The first record the filter accepts that holds the code, with its cell, leaving out the goods
// item `except` (none when null); record 0 when none does. Only the fields the test needs are read,
// in one pass.
ArticleCodeHit FirstHolder(rt::TableFile& goods, const rt::TableFilter& filter, std::string_view code,
                           const std::string_view* except = nullptr) {
  const std::optional<std::vector<rt::FieldRow>> rows =
      goods.ReadFields({"总条码", "扩展方式", "商品编号", "表头"}, filter);
  if (!rows) return {};
  for (const rt::FieldRow& row : *rows) {
    if (except != nullptr && row.values[2].ToText() == *except) continue;
    const std::string codes = row.values[0].ToText();
    if (ExtensionFlags::Parse(row.values[1].ToText()).CodesPerCell()) {
      const MatrixPosition cell = FindArticleCodeCell(codes, row.values[3].ToText(), code);
      if (cell.row != 0) return {row.record, cell};
    } else if (codes == code) {
      return {row.record, {1, 1}};
    }
  }
  return {};
}

}  // namespace

ArticleCodeHit FindGoodsByArticleCode(rt::TableFile& goods, std::string_view code) {
  if (code.empty()) return {};
  // The first record in record order wins. A whole 总条码 is found through the table's index, codes
  // per cell through the index of its pieces (kept from the first lookup on, in step with every
  // write); each candidate is confirmed on its record.
  ArticleCodeHit hit = FirstHolder(goods, rt::TableFilter().Equals("总条码", std::string(code)), code);
  goods.KeepPieces("总条码");
  const ArticleCodeHit holder =
      FirstHolder(goods, rt::TableFilter().HasPiece("总条码", std::string(code)), code);
  if (holder.record != 0 && (hit.record == 0 || holder.record < hit.record)) hit = holder;
  if (hit.record != 0) goods.Goto(hit.record);
  return hit;
}

bool ArticleCodeHeldByOther(rt::TableFile& goods, std::string_view code, std::string_view own_code) {
  if (code.empty()) return false;
  if (FirstHolder(goods, rt::TableFilter().Equals("总条码", std::string(code)), code, &own_code).record != 0)
    return true;
  goods.KeepPieces("总条码");
  return FirstHolder(goods, rt::TableFilter().HasPiece("总条码", std::string(code)), code, &own_code)
             .record != 0;
}

std::string ArticleCodeHeldRefusal(std::string_view code) {
  return "“" + std::string(code) + "”已是其他商品的货号，请修改";
}

std::vector<rt::FieldRow> ReadGoodsByQuickCode(rt::TableFile& goods, std::string_view prefix,
                                               const std::vector<std::string>& fields) {
  return goods.ReadFields(fields, rt::TableFilter().StartsWith("助记码", std::string(prefix)))
      .value_or(std::vector<rt::FieldRow>{});
}

std::vector<int> ListGoodsByQuickCode(rt::TableFile& goods, std::string_view prefix) {
  std::vector<int> records;
  for (const rt::FieldRow& row : ReadGoodsByQuickCode(goods, prefix, {})) records.push_back(row.record);
  return records;
}

}  // namespace tarvin
