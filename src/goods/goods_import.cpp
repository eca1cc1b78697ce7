/*
 * Copies one existing goods item into new ones, in a read step and a write step joined by
 * ImportCopy. PrepareImportCopy takes the template's fields, empties the stock, price and per-cell
 * ones, and gathers the codes already filed under the category. NextCategoryGoodsCode picks a
 * starting code from those, and BatchCode counts on from it without looking at the tables.
 * ImportGoodsCopies therefore checks each code again as it writes, and one refused or failed item
 * undoes the whole batch. It uses the copy's values as they stand, so the outcome must be kReady
 * first.
 */
#include "goods/goods_import.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/read_result.h"
#include "goods/article_code.h"
#include "goods/category_path.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_history.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr double kNumberTolerance = 1e-7;

// A code that reads as zero counts as text here, so BatchCode makes "0002" of "000" and k = 2, not
// "1".
bool ReadsAsNumber(std::string_view text) { return std::abs(rt::TextToNumber(text)) > kNumberTolerance; }

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number a code reads as, plus `add`, written as a whole number; digit strings are counted up
// exactly (their leading zeros dropped, as reading them as a number does).
std::string AddToCode(std::string_view code, int add) {
  // Text that is not digits only is cut to its whole part before adding, so "12.5" plus 1 gives
  // "13".
  if (!IsDigits(code)) return rt::IntToText(static_cast<std::int64_t>(rt::TextToNumber(code)) + add);
  // Adding nothing still normalizes: "007" becomes "7", and "000" keeps one zero rather than
  // becoming empty.
  if (add <= 0) {
    const std::size_t first = code.find_first_not_of('0');
    return first == std::string_view::npos ? std::string(1, '0') : std::string(code.substr(first));
  }
  std::string number = NextCodeText(code);
  for (int i = 1; i < add; ++i) number = NextCodeText(number);
  return number;
}

}  // namespace

std::string BlankMatrixFromHeader(std::string_view header) {
  const std::string rows_part = SplitTextItem(header, 1, kMatrixRowSeparator);
  const std::string columns_part = SplitTextItem(header, 2, kMatrixRowSeparator);
  const std::size_t row_count = SplitPieces(rows_part, kMatrixCellSeparator).size();
  const std::size_t column_count = SplitPieces(columns_part, kMatrixCellSeparator).size();
  // For two heads by two columns a row is "!! ", and the result is three of them: "!! &!! &!! ".
  std::string row;
  for (std::size_t c = 0; c < column_count; ++c) row += kMatrixCellSeparator;
  row += " ";
  std::string result = row;
  for (std::size_t r = 0; r < row_count; ++r) result += std::string(kMatrixRowSeparator) + row;
  return result;
}

std::string ImportCopyMessage(const ImportCopy& copy) {
  switch (copy.outcome) {
    case ImportCopyOutcome::kIncomplete:
      return "本条商品设置不完整，请修改设置后再导入";
    case ImportCopyOutcome::kBadCategory:
      return "商品分类不正确，请修改分类";
    case ImportCopyOutcome::kNoTemplate:
      return "商品不存在！";
    case ImportCopyOutcome::kUnread:
      return copy.unread;
    default:
      return {};
  }
}

ImportCopy PrepareImportCopy(GoodsModule& module, std::string_view template_code,
                             std::string_view category_path) {
  ImportCopy copy;
  const std::vector<std::string> titles = PathTitles(category_path);
  if (titles.empty()) {
    copy.outcome = ImportCopyOutcome::kIncomplete;
    return copy;
  }
  // A table that does not open is said as such, never as a category or template not there.
  const auto unread = [&copy](std::string_view path) {
    copy.outcome = ImportCopyOutcome::kUnread;
    copy.unread = TableUnread(path).Reason();
    return copy;
  };
  rt::TableFile* categories = module.CurrentTable(module.TableSet().categories);
  if (categories == nullptr) return unread(module.TableSet().categories);
  if (!categories->First() || !categories->Find(rt::TableFilter().Equals("标题", titles.back()))) {
    copy.outcome = ImportCopyOutcome::kBadCategory;
    return copy;
  }
  copy.category_code = rt::IntToText(categories->ReadInt("编号"));

  rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
  if (goods == nullptr) return unread(module.TableSet().goods);
  const std::string wanted(category_path);
  // The path is compared whole, so goods filed under a subcategory are not counted.
  for (bool more = goods->First(); more; more = goods->Next()) {
    if (goods->ReadText("分类") != wanted) continue;
    copy.category_codes.push_back(goods->ReadText("商品编号"));
    copy.last_category_code = copy.category_codes.back();
  }
  // The loop above left the cursor past the last record, so the search for the template has to
  // start again from the first.
  if (!goods->First() || !goods->Find(rt::TableFilter().Equals("商品编号", std::string(template_code)))) {
    copy.outcome = ImportCopyOutcome::kNoTemplate;
    return copy;
  }
  // Fields count from 1 and values from 0: field k lands in values[k - 1], which the offsets below
  // rely on.
  for (int k = 1; k <= goods->FieldCount(); ++k) copy.values.push_back(goods->Read(k));
  const std::string flags = goods->ReadText("扩展方式");
  const std::string blank = BlankMatrixFromHeader(goods->ReadText("表头"));
  const auto flag_is_one = [&flags](std::size_t character) {
    return character < flags.size() && flags[character] == '1';
  };
  // Flags stand at the even characters of 扩展方式, with separators between them. For i = 3 the flag
  // is character 4 and the value is values[11], 价格.
  for (std::size_t i = 1; i <= 5; ++i)
    copy.values[9 + i - 1] = rt::Value(flag_is_one(2 * i - 2) ? blank : std::string());
  // Each warehouse has a quantity and an amount field; the bound keeps the loop inside the record
  // when more warehouses are listed than it has fields for.
  const std::size_t stock_fields = std::min(
      2 * module.Warehouses().size(), copy.values.size() - static_cast<std::size_t>(kGoodsFixedFieldCount));
  for (std::size_t j = 1; j <= stock_fields; ++j) {
    // Odd j is a warehouse's quantity, which follows the flag of 合计数量; even j is its amount, which
    // follows the flag of 合计金额.
    const bool set = flag_is_one(j % 2 == 1 ? 0 : 2);
    copy.values[kGoodsFixedFieldCount + j - 1] = rt::Value(set ? blank : std::string());
  }
  copy.outcome = ImportCopyOutcome::kReady;
  return copy;
}

std::string NextCategoryGoodsCode(rt::TableFile& goods, const ImportCopy& copy, bool automatic) {
  const std::set<std::string> category(copy.category_codes.begin(), copy.category_codes.end());
  const auto taken = [&](const std::string& code) {
    return category.contains(code) || NewGoodsCodeTaken(goods, code);
  };
  const std::string& k = copy.category_code;
  if (automatic) {
    const std::size_t n = copy.category_codes.size();
    if (n == 0 && !taken(k + "101")) return k + "101";
    // The sequence starts one past the number of goods: 4 goods give "105", 9 give "110", 99 give
    // "1100".
    std::string sequence(n + 1 <= 9 ? "10" : "1");
    sequence += std::to_string(n + 1);
    // Past the category's highest code too, so a deleted item's code is not made again.
    sequence = FirstCategoryCode(k, copy.category_codes, std::stoll(sequence)).substr(k.size());
    while (taken(k + sequence)) sequence = AddToCode(sequence, 1);
    return k + sequence;
  }
  double highest = 0;
  std::string base;
  for (const std::string& code : copy.category_codes) {
    const double value = rt::TextToNumber(code);
    // The first code is taken whatever its value, so base is empty only for a category without
    // goods. If no code reads above zero, base stays the first one and numbering goes on from the
    // last code instead.
    if (base.empty() || value > highest) {
      highest = value;
      base = code;
    }
  }
  std::string m = ReadsAsNumber(base) ? AddToCode(base, 0) : copy.last_category_code;
  std::string x = m;
  // Counting starts from m each time, not from the previous try, so "A" leads to "A1" and then
  // "A2", never "A12". With "101" and "105" in the category, the first try after "105" is "106".
  for (int count = 1; taken(x); ++count)
    x = ReadsAsNumber(x) ? AddToCode(m, count) : m + std::to_string(count);
  return x;
}

std::string BatchCode(std::string_view base, int k) {
  return ReadsAsNumber(base) ? AddToCode(base, k - 1) : std::string(base) + std::to_string(k);
}

ImportResult ImportGoodsCopies(GoodsModule& module, const ImportCopy& copy,
                               const std::vector<ImportedGoods>& items, std::string_view category) {
  const rt::ScopedSecret password = module.TablePassword();
  const GoodsTableSet& set = module.TableSet();
  rt::TableChange change;
  // The table whose write failed, with the engine's reason, taken before the rollback.
  const auto failed = [&change](std::string_view path) {
    ImportResult result{false, TableUnwritten(path)};
    change.Rollback();
    return result;
  };
  // Both tables are opened in one change, so goods are never committed without their commission
  // rows.
  if (!change.Open({{set.goods, password.View()}, {set.commission, password.View()}}))
    return {false, TablesUnopened({set.goods, set.commission}, password.View())};
  rt::TableFile& goods = change.Table(set.goods);
  rt::TableFile& commission = change.Table(set.commission);
  for (const ImportedGoods& item : items) {
    // Codes are keys: checked in the change that writes them, against every code and article code.
    if (NewGoodsCodeTaken(goods, item.code)) {
      // The refusal is worded from the goods table while the change is still open, so it comes
      // before the rollback.
      ImportResult refused{false, NewGoodsCodeRefusal(goods, item.code)};
      change.Rollback();
      return refused;
    }
    if (std::string fault = GoodsCodeHistoryFault(module.Context(), item.code); !fault.empty()) {
      change.Rollback();
      return {false, std::move(fault)};
    }
    // The appended record still carries the template's code and name; the write that follows
    // replaces them within the same change, before anything is committed.
    if (!goods.Append(copy.values)) return failed(set.goods);
    const std::string quick_code = StoredQuickCode(QuickCodeOf(item.name));
    if (!goods.Write({{"商品编号", item.code},
                      {"商品名称", item.name},
                      {"助记码", quick_code},
                      {"分类", std::string(category)}})) {
      return failed(set.goods);
    }
    // A plain item (no parameter heads) is found by its code as article number, however it was made.
    if (!ExtensionFlags::Parse(goods.ReadText("扩展方式")).IsMatrix() &&
        !goods.Write({ArticleCodeValue(PlainArticleCode({}, {}, item.code))}))
      return failed(set.goods);
    GoodsEntry entry;
    entry.category = std::string(category);
    entry.code = item.code;
    entry.name = item.name;
    // These read the record just appended, so the commission row is built from the copy's own
    // flags and heads.
    entry.flags = goods.ReadText("扩展方式");
    entry.header = goods.ReadText("表头");
    entry.content = goods.ReadText("内容");
    if (!ExtensionFlags::Parse(entry.flags).IsKit() &&
        !KeepCommissionRow(commission, item.code, &entry, module.BlankRegionRates())) {
      return failed(set.commission);
    }
  }
  if (!change.Commit()) return {false, TableUnwritten(set.goods)};
  // Listeners are told once for the whole batch, and only after the commit, so a batch that was
  // rolled back announces nothing.
  module.GoodsChanged().Notify(RecordChange::kMany);
  return {true, {}};
}

}  // namespace tarvin
