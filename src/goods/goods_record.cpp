#include "goods/goods_record.h"

#include <algorithm>

#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "goods/goods_tables.h"
#include "goods/goods_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

using rt::FieldDesc;
using rt::FieldType;

namespace {

std::string StockFieldName(int code, std::string_view suffix) {
  std::string name = "K";
  name += std::to_string(code);
  name += suffix;
  return name;
}

void AppendPair(std::vector<FieldDesc>& fields, int code) {
  fields.push_back({StockFieldName(code, "数量"), FieldType::Memo});
  fields.push_back({StockFieldName(code, "金额"), FieldType::Memo});
}

}  // namespace

std::vector<FieldDesc> BuildGoodsFieldList() {
  // Where a sold item's texts go: its category path, code, name, colours and sizes, units and
  // article codes into every document line's cells (the line fields, the stored and drafted 内容) and a kit
  // line's component texts; its category, name and heads beside its code in its commission rates.
  const std::string lines = DocumentLineSchemaPath();
  const std::vector<FieldDesc>& line = DocumentLineFields();
  const auto into_lines = [&](std::initializer_list<std::string_view> names) {
    std::vector<rt::DeclaredField> places;
    for (const std::string_view name : names) rt::AddPlaces(places, GoesTo({lines, line, name}));
    rt::AddPlaces(places, KitTextPlaces());
    return places;
  };
  // The commission rows copy the item's category, name and heads, rewritten with it.
  const auto commission = [](std::string_view name) {
    return GoesTo({"tck\\tcb", CommissionRateFields(), name});
  };
  std::vector<FieldDesc> fields = {
      // 分类 is a path of titles joined by "\"; the matrix texts are rows joined by "&" of cells
      // joined by "!", and a cell's detail text joins its parts by "※" and its titles by "|".
      {"分类", FieldType::Memo, 0, "\\", false,
       Flows({GoesTo({lines, line, "大类名称"}), commission("分类")})},
      {"提成比例", FieldType::Memo},
      // A plain item's code is its own 总条码 too, whose stock sheet refuses that field's separators.
      {"商品编号",
       FieldType::Text,
       20,
       {},
       true,
       Flows({into_lines({"编号", "实际编号"}), {{"spk\\spkc", "总条码", 0, "&!"}}})},
      {"商品名称", FieldType::Text, 40, {}, true, Flows({into_lines({"名称"}), commission("商品名称")})},
      {"助记码", FieldType::Text, 10},
      {"库存上限", FieldType::Integer},
      {"库存下限", FieldType::Integer},
      {"扩展方式", FieldType::Text, 20, "|"},
      {"综合", FieldType::Bytes},
      {"合计数量", FieldType::Memo, 0, "&!"},
      {"合计金额", FieldType::Memo, 0, "&!"},
      {"价格", FieldType::Memo, 0, "&!"},
      {"总条码", FieldType::Memo, 0, "&!", false, into_lines({"货号"})},
      {"图片", FieldType::Memo, 0, "&!※|", false, LineDetailPlaces()},
      {"单位", FieldType::Memo, 0, "&!", false, into_lines({"单位"})},
      // 表头 holds the colours (and the sizes of a record kept by columns), 内容 each colour's sizes.
      {"表头", FieldType::Memo, 0, "&!", false, Flows({into_lines({"颜色", "尺码"}), commission("表头")})},
      {"内容", FieldType::Memo, 0, "&!", false, Flows({into_lines({"尺码"}), commission("内容")})},
  };
  AppendPair(fields, kDefaultWarehouse);
  return fields;
}

bool AddStockColumnPairs(std::vector<FieldDesc>& fields, const std::vector<std::string>& codes) {
  if (!codes.empty() && WarehouseCodeOf(codes.front()) != kDefaultWarehouse) return false;
  std::vector<FieldDesc> extended = fields;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const std::optional<int> code = WarehouseCodeOf(codes[i]);
    if (!code) return false;
    const std::string quantity = StockFieldName(*code, "数量");
    for (const FieldDesc& field : extended)
      if (field.name == quantity) return false;
    AppendPair(extended, *code);
  }
  fields = std::move(extended);
  return true;
}

std::optional<int> WarehouseCodeOf(std::string_view text) {
  const std::string digits = rt::Trim(text);
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  const int code = std::stoi(digits);
  if (code < kDefaultWarehouse || code > kLastWarehouseCode) return std::nullopt;
  return code;
}

std::optional<StockColumnPair> StockColumnPairOf(std::string_view code_text, int warehouse_index) {
  const std::optional<int> code = WarehouseCodeOf(code_text);
  if (!code || warehouse_index < 1) return std::nullopt;
  return StockColumnPair{StockFieldName(*code, "数量"), StockFieldName(*code, "金额"),
                         kGoodsFixedFieldCount + 2 * warehouse_index - 1,
                         kGoodsFixedFieldCount + 2 * warehouse_index};
}

ExtensionFlags::ExtensionFlags() { flags_.fill('0'); }

ExtensionFlags ExtensionFlags::Parse(std::string_view text) {
  ExtensionFlags flags;
  for (int k = 1; k <= 8; ++k) {
    const std::string flag = MidText(text, 2 * k - 1, 1);
    flags.flags_[static_cast<std::size_t>(k) - 1] = flag.empty() ? '\0' : flag[0];
  }
  return flags;
}

std::string ExtensionFlags::Text() const {
  std::string text;
  for (std::size_t k = 0; k < flags_.size(); ++k) {
    if (k > 0) text += kFlagSeparator;
    text += flags_[k] == '\0' ? '0' : flags_[k];
  }
  return text;
}

char ExtensionFlags::Flag(int k) const {
  return k >= 1 && k <= 8 ? flags_[static_cast<std::size_t>(k) - 1] : '\0';
}

void ExtensionFlags::SetFlag(int k, char value) {
  if (k >= 1 && k <= 8) flags_[static_cast<std::size_t>(k) - 1] = value;
}

std::vector<UnitOfMeasure> ParseUnitsText(std::string_view text) {
  std::vector<UnitOfMeasure> units;
  for (const std::string& item : SplitPieces(text, kUnitsItemSeparator))
    units.push_back(
        {SplitTextItem(item, 1, kUnitsPartSeparator), SplitTextItem(item, 2, kUnitsPartSeparator)});
  return units;
}

std::string FormatUnitsText(const std::vector<UnitOfMeasure>& units) {
  if (units.size() == 1) return units.front().name;
  std::vector<std::string> items;
  for (const UnitOfMeasure& unit : units)
    if (!unit.name.empty() && !unit.factor.empty())
      items.push_back(unit.name + std::string(kUnitsPartSeparator) + unit.factor);
  return rt::Join(items, kUnitsItemSeparator);
}

MatrixHeader ParseMatrixHeader(std::string_view text) {
  return {SplitPieces(SplitTextItem(text, 1, kMatrixRowSeparator), kMatrixCellSeparator),
          SplitPieces(SplitTextItem(text, 2, kMatrixRowSeparator), kMatrixCellSeparator)};
}

std::string FormatMatrixHeader(const std::vector<std::string>& row_items, int column_count) {
  if (row_items.empty()) return std::string(kMatrixRowSeparator);
  std::vector<std::string> positions;
  for (int m = 1; m <= std::max(column_count, 1); ++m) positions.push_back(std::to_string(m));
  return JoinTextArray(row_items, kMatrixCellSeparator) + std::string(kMatrixRowSeparator) +
         rt::Join(positions, kMatrixCellSeparator);
}

}  // namespace tarvin
