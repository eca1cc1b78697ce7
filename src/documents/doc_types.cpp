/*
 * Holds the fixed facts about document types: names and codes, window captions and the types each
 * mode allows. Names and codes are split out of one literal into a table, which the lookups here
 * build once and share. Type numbers run from 1 to doc_type::kCount while the tables are indexed
 * from 0, so lookups shift by one.
 */
#include "documents/doc_types.h"

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Row order is type order: the first row belongs to type 1. A row left out would still compile and
// leave the last type with empty captions.
constexpr DocTypeCaptions kCaptions[doc_type::kCount] = {
    {"客户名称：", "出货仓库：", "提成人：", "支付订金：", "不可用", "结账", "结账"},
    {"客户名称：", "出货仓库：", "提成人：", "支付订金：", "不可用", "结账", "结账"},
    {"客户名称：", "拟出货库：", "提成人：", "收到订金：", "执行订货", "不可用", "不可用"},
    {"客户名称：", "退货仓库：", "提成人：", "支付订金：", "不可用", "退货", "退货"},
    {"供应商：", "入货仓库：", "经手人：", "支付订金：", "交库验收", "直接入库", "不可用"},
    {"供应商：", "拟进货库：", "经手人：", "支付订金：", "执行订货", "不可用", "不可用"},
    {"供应商：", "缺货仓库：", "经手人：", "支付订金：", "不可用", "不可用", "不可用"},
    {"供应商：", "入货仓库：", "经手人：", "支付订金：", "不可用", "开始入库", "开始入库"},
    {"供应商：", "退货仓库：", "经手人：", "支付订金：", "不可用", "执行退货", "执行退货"},
    {"调入仓库：", "调出仓库：", "经手人：", "支付订金：", "不可用", "执行调拨", "执行调拨"},
    {"", "报损仓库：", "经手人：", "支付订金：", "不可用", "执行报损", "执行报损"},
    {"报溢仓库：", "", "经手人：", "支付订金：", "不可用", "执行报溢", "执行报溢"},
};

const DocTypeTable& Table() {
  static const DocTypeTable table = BuildDocTypeTable();
  return table;
}

std::string TableEntry(int type, int column) {
  if (type < 1 || type > doc_type::kCount) return {};
  // Only the type is checked. The column counts from 0 here, and the literal must hold a row for
  // every type up to doc_type::kCount.
  return Table()[static_cast<std::size_t>(type) - 1][static_cast<std::size_t>(column)];
}

}  // namespace

DocTypeTable BuildDocTypeTable() {
  DocTypeTable table;
  for (const std::string& item : rt::Split(kDocTypeLiteral, "/")) {
    const std::vector<std::string> parts = rt::Split(item, "、");
    DocTypeRow& row = table.emplace_back();
    // Surplus parts are dropped, and columns without a part keep their initial value.
    for (std::size_t i = 0; i < row.size() && i < parts.size(); ++i) row[i] = parts[i];
  }
  return table;
}

int DocTypeNumberOf(const DocTypeTable& table, int column, std::string_view text) {
  // Unlike TableEntry, this column counts from 1. The result 0 means not found and is never a type
  // number; among equal texts the lowest type wins.
  if (column < 1 || column > 2) return 0;
  for (std::size_t t = 0; t < table.size(); ++t)
    if (table[t][static_cast<std::size_t>(column) - 1] == text) return static_cast<int>(t) + 1;
  return 0;
}

std::string DocTypeName(int type) { return TableEntry(type, kDocTypeNameColumn); }
std::string DocTypeCode(int type) { return TableEntry(type, kDocTypeCodeColumn); }

std::string_view AllowedDocumentTypes(DocumentMode mode) {
  switch (mode) {
    case DocumentMode::kSales:
      return "1/2/3/4";
    case DocumentMode::kPurchase:
      return "5/6/7";
    case DocumentMode::kStock:
      return "8/9/10/11/12";
  }
  return "";
}

std::optional<AllowedTypeRange> ParseAllowedTypes(std::string_view text) {
  const std::vector<std::string> items = rt::Split(text, "/");
  if (items.empty()) return std::nullopt;
  // Only the two ends are read: "8/9/10/11/12" gives 8 to 12. A list with a gap would therefore
  // allow the types in the gap as well.
  const AllowedTypeRange range{rt::TextToInt(items.front()), rt::TextToInt(items.back())};
  if (range.first < 1 || range.last > doc_type::kCount || range.first > range.last) return std::nullopt;
  return range;
}

const DocTypeCaptions& CaptionsOf(int type) {
  // An unknown type gets the captions of type 1, so the returned reference is valid for any
  // argument.
  if (type < 1 || type > doc_type::kCount) type = 1;
  return kCaptions[type - 1];
}

std::string_view DefaultTypeKey(DocumentMode mode) {
  switch (mode) {
    case DocumentMode::kSales:
      return "销售";
    case DocumentMode::kPurchase:
      return "采购";
    case DocumentMode::kStock:
      return "仓储";
  }
  return "";
}

std::string_view DefaultTypeIndexText(DocumentMode mode) { return mode == DocumentMode::kSales ? "1" : "0"; }

}  // namespace tarvin
