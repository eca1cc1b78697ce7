#include "goods/goods_changes.h"

#include "goods/article_code_index.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr const char* kCellFields[] = {"合计数量", "合计金额", "价格", "总条码", "图片"};

// The goods tables a write changes together.
class GoodsTablesChange {
 public:
  explicit GoodsTablesChange(GoodsModule& module) : module_(module) {}

  bool Open() {
    const rt::ScopedSecret password = module_.TablePassword();
    const GoodsTableSet& set = module_.TableSet();
    return change_.Open(
        {{set.goods, password.View()}, {set.view, password.View()}, {set.commission, password.View()}});
  }
  rt::TableFile& Goods() { return change_.Table(module_.TableSet().goods); }
  rt::TableFile& View() { return change_.Table(module_.TableSet().view); }
  rt::TableFile& Commission() { return change_.Table(module_.TableSet().commission); }
  const std::string& GoodsPath() const { return module_.TableSet().goods; }
  bool Commit() { return change_.Commit(); }

  GoodsWriteResult Failed() {
    GoodsWriteResult result{GoodsWriteOutcome::kFailed, rt::TableLastError(), {}};
    change_.Rollback();
    return result;
  }

 private:
  GoodsModule& module_;
  rt::TableChange change_;
};

std::vector<rt::FieldValue> EntryValues(const GoodsEntry& entry) {
  return {{"分类", entry.category},
          {"商品编号", entry.code},
          {"商品名称", entry.name},
          {"助记码", entry.quick_code},
          {"库存上限", rt::TextToNumber(entry.upper_limit)},
          {"库存下限", rt::TextToNumber(entry.lower_limit)},
          {"扩展方式", entry.flags},
          {"单位", entry.units},
          {"表头", entry.header},
          {"内容", entry.content}};
}

// The stock fields of the goods table: 17 + j for j = 1 … 2 × warehouses, as far as it has them.
int StockFieldCount(const rt::TableFile& goods, std::size_t warehouses) {
  return std::min(static_cast<int>(2 * warehouses), goods.FieldCount() - kGoodsFixedFieldCount);
}

// Fields 10 to 14 and the stock fields of the current record, as the save writes a new item.
std::vector<rt::FieldValue> NewCellValues(const rt::TableFile& goods, std::size_t warehouses,
                                          const CellFieldPlan& plan) {
  std::vector<rt::FieldValue> values;
  if (plan.kit) return values;
  for (int i = 0; i < 5; ++i)
    if (plan.ticks[static_cast<std::size_t>(i)]) values.emplace_back(kCellFields[i], plan.blank);
  for (int j = 1; j <= StockFieldCount(goods, warehouses); ++j) {
    const bool ticked = j % 2 == 1 ? plan.ticks[0] : plan.ticks[1];
    values.emplace_back(kGoodsFixedFieldCount + j, ticked ? plan.blank : std::string());
  }
  return values;
}

// The same for a rewrite: the kept texts, a ticked field's empty text taking the blank; a kit
// keeps only 合计数量.
std::vector<rt::FieldValue> RewrittenCellValues(const rt::TableFile& goods, std::size_t warehouses,
                                                const CellFieldPlan& plan) {
  const auto kept = [&](std::size_t entry) {
    return entry < plan.cell_texts.size() ? plan.cell_texts[entry] : std::string();
  };
  const auto or_blank = [&](bool ticked, std::size_t entry) {
    return ticked && kept(entry).empty() ? plan.blank : kept(entry);
  };
  std::vector<rt::FieldValue> values;
  if (plan.kit) {
    values.emplace_back(kCellFields[0], or_blank(plan.ticks[0], 0));
    for (int i = 1; i < 5; ++i) values.emplace_back(kCellFields[i], std::string());
    for (int j = 1; j <= StockFieldCount(goods, warehouses); ++j)
      values.emplace_back(kGoodsFixedFieldCount + j, std::string());
    return values;
  }
  for (std::size_t i = 0; i < 5; ++i) values.emplace_back(kCellFields[i], or_blank(plan.ticks[i], i));
  for (int j = 1; j <= StockFieldCount(goods, warehouses); ++j) {
    const bool ticked = j % 2 == 1 ? plan.ticks[0] : plan.ticks[1];
    values.emplace_back(kGoodsFixedFieldCount + j, or_blank(ticked, 4 + static_cast<std::size_t>(j)));
  }
  return values;
}

bool WriteItem(rt::TableFile& table, const GoodsEntry& entry, const CellFieldPlan& plan,
               std::vector<rt::FieldValue> cells) {
  std::vector<rt::FieldValue> values = EntryValues(entry);
  for (rt::FieldValue& cell : cells) values.push_back(std::move(cell));
  if (plan.plain) values.emplace_back("总条码", entry.code);
  return table.Write(values);
}

}  // namespace

bool KeepCommissionRow(rt::TableFile& commission, std::string_view old_code, const GoodsEntry* entry,
                       std::string_view blank_rates) {
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(old_code));
  if (entry == nullptr || ExtensionFlags::Parse(entry->flags).IsKit()) {
    return commission.MarkDeleted(of_code) && commission.Purge();
  }
  const bool found = commission.First() && commission.Find(of_code);
  if (!found && !commission.AppendBlank()) return false;
  return commission.Write({{"分类", entry->category},
                           {"商品编号", entry->code},
                           {"商品名称", entry->name},
                           {"扩展方式", entry->flags},
                           {"表头", entry->header},
                           {"内容", entry->content},
                           {"提成比例", std::string(blank_rates)}});
}

bool GoodsCodeInUse(rt::TableFile& goods, std::string_view code, int except_record) {
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(code));
  for (bool found = goods.First() && goods.Find(of_code); found; found = goods.Next() && goods.Find(of_code))
    if (goods.RecordNumber() != except_record) return true;
  return false;
}

GoodsWriteResult AddGoodsItem(GoodsModule& module, const GoodsEntry& entry, const CellFieldPlan& plan) {
  GoodsTablesChange change(module);
  if (!change.Open()) return change.Failed();
  rt::TableFile& goods = change.Goods();
  const std::size_t warehouses = module.Warehouses().size();
  if (!goods.AppendBlank() || !WriteItem(goods, entry, plan, NewCellValues(goods, warehouses, plan)))
    return change.Failed();
  if (!change.View().AppendFrom(change.GoodsPath(), {}, rt::TableFilter().Equals("商品编号", entry.code)))
    return change.Failed();
  if (!KeepCommissionRow(change.Commission(), entry.code, &entry, module.BlankRegionRates()))
    return change.Failed();
  ArticleCodesChanged();
  if (!change.Commit()) return {GoodsWriteOutcome::kFailed, rt::TableLastError(), {}};
  return {GoodsWriteOutcome::kDone, {}, {}};
}

GoodsWriteResult RewriteGoodsItem(GoodsModule& module, int record, int view_record, std::string_view old_code,
                                  const GoodsEntry& entry, const CellFieldPlan& plan) {
  GoodsTablesChange change(module);
  if (!change.Open()) return change.Failed();
  rt::TableFile& goods = change.Goods();
  const std::size_t warehouses = module.Warehouses().size();
  if (!goods.Goto(record)) return {GoodsWriteOutcome::kNotFound, {}, {}};
  if (!WriteItem(goods, entry, plan, RewrittenCellValues(goods, warehouses, plan))) return change.Failed();
  rt::TableFile& view = change.View();
  if (view.Goto(view_record) && !WriteItem(view, entry, plan, RewrittenCellValues(view, warehouses, plan)))
    return change.Failed();
  if (!KeepCommissionRow(change.Commission(), old_code, &entry, module.BlankRegionRates()))
    return change.Failed();
  ArticleCodesChanged();
  if (!change.Commit()) return {GoodsWriteOutcome::kFailed, rt::TableLastError(), {}};
  return {GoodsWriteOutcome::kDone, {}, {}};
}

GoodsWriteResult DeleteGoodsItem(GoodsModule& module, std::string_view code) {
  GoodsTablesChange change(module);
  if (!change.Open()) return change.Failed();
  const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(code));
  rt::TableFile& goods = change.Goods();
  if (goods.Count(of_code) <= 0) return {GoodsWriteOutcome::kNotFound, {}, {}};
  GoodsWriteResult result{GoodsWriteOutcome::kDone, {}, {}};
  rt::TableFile& view = change.View();
  for (bool found = view.First() && view.Find(of_code); found; found = view.Next() && view.Find(of_code))
    result.view_records.push_back(view.RecordNumber());
  if (!goods.MarkDeleted(of_code) || !goods.Purge() || !view.MarkDeleted(of_code) || !view.Purge() ||
      !KeepCommissionRow(change.Commission(), code, nullptr, {})) {
    return change.Failed();
  }
  ArticleCodesChanged();
  if (!change.Commit()) return {GoodsWriteOutcome::kFailed, rt::TableLastError(), {}};
  return result;
}

double StockOnHand(rt::TableFile& goods, std::string_view code) {
  if (FindGoodsByCode(goods, code) == 0) return 0;
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (flags.IsKit()) return 0;
  const std::string total = goods.ReadText("合计数量");
  if (!flags.IsMatrix()) return rt::TextToNumber(total);
  const std::vector<std::string> rows = SplitPieces(total, kMatrixRowSeparator);
  if (rows.empty()) return 0;
  const std::vector<std::string> cells = SplitPieces(rows.back(), kMatrixCellSeparator);
  return cells.empty() ? 0 : rt::TextToNumber(cells.back());
}

std::string NextCodeText(std::string_view code) {
  const bool digits = !code.empty() && code.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return rt::NumberToText(rt::TextToNumber(code) + 1);
  std::string number(code.substr(std::min(code.find_first_not_of('0'), code.size())));
  for (std::size_t i = number.size(); i-- > 0;) {
    if (number[i] != '9') {
      ++number[i];
      return number;
    }
    number[i] = '0';
  }
  return "1" + number;
}

std::string FreeGoodsCode(rt::TableFile& goods, std::string first, int tries) {
  for (int i = 0; i < tries; ++i) {
    if (!GoodsCodeInUse(goods, first)) return first;
    first = NextCodeText(first);
  }
  return {};
}

}  // namespace tarvin
