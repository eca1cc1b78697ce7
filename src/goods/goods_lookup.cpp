#include "goods/goods_lookup.h"

#include <string>

#include "goods/article_code_index.h"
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

ArticleCodeHit FindGoodsByArticleCode(rt::TableFile& goods, std::string_view code) {
  ArticleCodeHit hit;
  if (code.empty()) return hit;
  MatrixPosition cell;
  const rt::Condition holds_code = [&](const rt::TableFile& record) {
    const std::string codes = record.ReadText("总条码");
    if (ExtensionFlags::Parse(record.ReadText("扩展方式")).CodesPerCell()) {
      cell = FindCodeInMatrix(codes, code, kMatrixRowSeparator, kMatrixCellSeparator);
      return cell.row != 0;
    }
    cell = {1, 1};
    return codes == code;
  };
  // The first record in record order wins. A whole 总条码 is found through the table's index; codes
  // per cell through the article code list, each candidate confirmed on its record.
  hit.record = FindFirst(goods, {rt::TableFilter().Equals("总条码", std::string(code)), holds_code});
  if (hit.record != 0) hit.cell = cell;
  for (const bool rebuild : {false, true}) {
    bool confirmed = false;
    for (const std::string& goods_code : GoodsCodesForArticleCode(goods, code, rebuild)) {
      const int record = FindFirst(
          goods, {rt::TableFilter().Equals("商品编号", goods_code).Contains("总条码", std::string(code)),
                  holds_code});
      if (record == 0) continue;
      confirmed = true;
      if (hit.record == 0 || record < hit.record) hit = {record, cell};
    }
    // A list that missed, or named goods that no longer hold the code, may be stale: made again once.
    if (confirmed || hit.record != 0) break;
  }
  if (hit.record != 0) goods.Goto(hit.record);
  return hit;
}

std::vector<int> ListGoodsByQuickCode(rt::TableFile& goods, std::string_view prefix) {
  std::vector<int> records;
  const rt::Selection selection(rt::TableFilter().StartsWith("助记码", std::string(prefix)),
                                [&](const rt::TableFile& record) {
                                  records.push_back(record.RecordNumber());
                                  return true;
                                });
  if (goods.Count(selection) < 0) return {};
  return records;
}

}  // namespace tarvin
