#include "admin/data_repair.h"

#include <algorithm>
#include <optional>

#include "core/read_result.h"
#include "core/table_signals.h"
#include "core/text_grid.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kRows = "&";
constexpr std::string_view kCells = "!";
constexpr std::string_view kMended = "    修复结果：成功";

bool ValidFlag(const std::string& flag) { return flag == "0" || flag == "1" || flag == "2"; }

std::string FlagErrorLine(const GoodsRepairRecord& record) {
  return "\r\n扩展方式错误    商品编号：" + record.code + "    商品名称：" + record.name +
         std::string(kMended);
}

// The error lines without those of mends: what a rolled-back change leaves standing.
std::string WithoutMends(const std::string& errors) {
  std::string standing;
  for (const std::string& line : rt::Split(errors, "\r\n"))
    if (!line.empty() && !line.ends_with(kMended)) standing += "\r\n" + line;
  return standing;
}

int ItemCount(std::string_view part) { return static_cast<int>(rt::Split(part, kCells).size()); }

std::string Item(const std::vector<std::string>& items, std::size_t i) {
  return i < items.size() ? items[i] : "";
}

// A matrix text as the plain figure its cells hold: the sum of its body, without the totals row
// and each row's total cell (older builds left totals never computed, so the cells are the truth);
// any other text as it is. `rounding` is that of what it holds.
std::string PlainSum(const std::string& text, FigureRounding rounding) {
  if (text.find_first_of("&!") == std::string::npos) return text;
  std::vector<std::string> rows = rt::Split(text, kRows);
  if (rows.size() > 1) rows.pop_back();
  double sum = 0;
  for (const std::string& row : rows) {
    std::vector<std::string> cells = rt::Split(row, kCells);
    if (cells.size() > 1) cells.pop_back();
    for (const std::string& cell : cells) sum += rt::TextToNumber(cell);
  }
  return rt::NumberToText(rounding(sum));
}

std::string PlainLine(const GoodsRepairRecord& record) {
  return "\r\n表头缺少行或列，已改为普通商品，各仓库存取各格之和    商品编号：" + record.code +
         "    商品名称：" + record.name + std::string(kMended);
}

std::string FlagPlainLine(const GoodsRepairRecord& record) {
  return "\r\n扩展方式错误，已改为普通商品，各仓库存取各格之和    商品编号：" + record.code +
         "    商品名称：" + record.name + std::string(kMended);
}

std::string ChangedLine(const GoodsRepairRecord& record) {
  return "\r\n商品数据已修复    商品编号：" + record.code + "    商品名称：" + record.name +
         std::string(kMended);
}

// The body cut or padded to rows × columns, its row and column totals computed again by the rule
// of what it holds.
std::string RepairMatrix(const std::string& text, int rows, int columns, FigureRounding rounding) {
  TextGrid cells = SplitText2D(text, kRows, kCells, rows, columns);
  SetMatrixTotals(cells, rows, columns, rounding);
  return JoinText2D(cells, kRows, kCells);
}

// Each warehouse keeps what its cells hold; the totals are the warehouses' sums.
void SumStockIntoPlain(GoodsRepairRecord& record) {
  double quantity = 0, amount = 0;
  for (std::size_t i = 0; i < record.stock.size(); ++i) {
    const bool is_amount = i % 2 == 1;
    std::string& text = record.stock[i];
    text = PlainSum(text, is_amount ? Cents : RoundQuantity);
    (is_amount ? amount : quantity) += rt::TextToNumber(text);
  }
  if (record.stock.empty()) {
    record.total_quantity = PlainSum(record.total_quantity, RoundQuantity);
    record.total_amount = PlainSum(record.total_amount, Cents);
  } else {
    record.total_quantity = rt::NumberToText(RoundQuantity(quantity));
    record.total_amount = MoneyText(amount);
  }
}

// A record that should be made plain (`why`) but whose stock texts cannot be matched to the
// warehouses: left as it is, and listed.
std::string CannotMakePlainLine(const GoodsRepairRecord& record, std::string_view why) {
  return "\r\n" + std::string(why) +
         "，库存字段与仓库不对应，无法改为普通商品，表头和扩展方式未修改    商品编号：" + record.code +
         "    商品名称：" + record.name;
}

std::string RepairFlagsAndMatrices(GoodsRepairRecord& record) {
  // The goods windows read any flag 1 but "0" as a matrix (they write "2"): a record the pass makes
  // plain from that must keep what its cells hold.
  const bool read_as_matrix = ExtensionFlags::Parse(record.flags).IsMatrix();
  std::string errors;  // of the flags, written only with them
  std::string compact = record.flags;
  compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
  std::vector<std::string> flags = rt::Split(compact, "|");
  flags.resize(8);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i >= 1 && i <= 3 && flags[0] == "0") flags[i] = "0";
    if (!ValidFlag(flags[i])) {
      flags[i] = "0";
      errors += FlagErrorLine(record);
    }
  }
  const std::vector<std::string> parts = rt::Split(record.header, kRows);
  const int rows = ItemCount(Item(parts, 0));
  const int columns = ItemCount(Item(parts, 1));
  if (rows == 0 || columns == 0) {
    // A header of no items ("&", as the goods editor stores a plain item) names no matrix.
    const bool was_matrix = rows > 0 || columns > 0 || flags[0] == "1" || read_as_matrix;
    if (was_matrix && !record.stock_known) return CannotMakePlainLine(record, "表头缺少行或列");
    if (was_matrix) record.header.clear();
    for (std::size_t i = 0; i < 5; ++i) flags[i] = "0";
    if (was_matrix) {
      SumStockIntoPlain(record);
      errors += PlainLine(record);
    }
  } else if (flags[0] == "0" && read_as_matrix) {
    // A flag 1 the pass cannot use becomes "0": the cells are summed as for a missing header.
    if (!record.stock_known) return CannotMakePlainLine(record, "扩展方式错误");
    SumStockIntoPlain(record);
    errors += FlagPlainLine(record);
  } else if (flags[0] == "1" && !record.stock.empty()) {
    const bool amounts_per_cell = flags[1] == "1";
    std::vector<std::string> quantities, amounts;
    for (std::size_t i = 0; i + 1 < record.stock.size(); i += 2) {
      record.stock[i] = RepairMatrix(record.stock[i], rows, columns, RoundQuantity);
      quantities.push_back(record.stock[i]);
      if (amounts_per_cell) record.stock[i + 1] = RepairMatrix(record.stock[i + 1], rows, columns, Cents);
      amounts.push_back(record.stock[i + 1]);
    }
    record.total_quantity = SumMatrixTexts(quantities, rows, columns, RoundQuantity);
    if (amounts_per_cell) {
      record.total_amount = SumMatrixTexts(amounts, rows, columns, Cents);
    } else {
      double sum = 0;
      for (const std::string& amount : amounts) sum += rt::TextToNumber(amount);
      record.total_amount = MoneyText(sum);
    }
  }
  record.flags = rt::Join(flags, "|");
  return errors;
}

}  // namespace

std::string RepairGoodsRecord(GoodsRepairRecord& record) {
  const GoodsRepairRecord before = record;
  std::string errors = RepairFlagsAndMatrices(record);
  // Every record the pass changes is listed, so the owner can find what it rewrote.
  if (record != before && errors.find(kMended) == std::string::npos) errors += ChangedLine(record);
  return errors;
}

namespace {

bool RebuildCustomerIndexes(const SharedContext& context, const rt::ScopedSecret& password,
                            std::string& failure) {
  const std::string customers_path = rt::JoinPath(context.customer_folder, "khsz.edb");
  rt::TableFile customers;
  if (!customers.Open(customers_path, password.View())) {
    failure = TableUnread(customers_path).Reason();
    return false;
  }
  const std::pair<const char*, const char*> indexes[] = {
      {"dwbh.enx", "单位编号"}, {"qy.enx", "所属区域"}, {"dwmc.enx", "单位名称"}};
  for (const auto& [file, field] : indexes) {
    const std::string path = rt::JoinPath(context.customer_folder, file);
    if ((rt::FileExists(path) && !rt::RemoveFile(path)) || !customers.OpenIndex(path, field)) {
      failure = FileUnwritten(path, rt::TableLastError());
      return false;
    }
  }
  return true;
}

// The stock field names of the warehouses, quantity then amount per warehouse; nullopt when a
// warehouse's pair is not where its place says.
std::optional<std::vector<std::string>> StockFields(const rt::TableFile& goods,
                                                    const std::vector<std::string>& codes) {
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::optional<StockColumnPair> pair = StockColumnPairOf(codes[i], static_cast<int>(i) + 1);
    if (!pair || goods.FieldName(pair->quantity_position) != pair->quantity ||
        goods.FieldName(pair->amount_position) != pair->amount)
      return std::nullopt;
    fields.push_back(pair->quantity);
    fields.push_back(pair->amount);
  }
  if (fields.empty()) return std::nullopt;
  return fields;
}

bool RepairGoodsRecords(const SharedContext& context, const rt::ScopedSecret& password, std::string& errors,
                        std::string& failure) {
  std::vector<std::string> codes;
  {
    const std::string warehouses_path = rt::JoinPath(context.goods_folder, "cksz.edb");
    rt::TableFile warehouses;
    if (!warehouses.Open(warehouses_path, password.View())) {
      failure = TableUnread(warehouses_path).Reason();
      return false;
    }
    for (bool more = warehouses.First(); more; more = warehouses.Next())
      codes.push_back(warehouses.ReadText("编号"));
  }
  // The goods editor keeps each item's 扩展方式 and 表头 in its commission row too: both tables
  // change together, or neither.
  const std::string goods_path = rt::JoinPath(context.goods_folder, "spkc.edb");
  const std::string commission_path = rt::JoinPath(context.commission_folder, "tcb.edb");
  rt::TableChange change;
  if (!change.Open({{goods_path, password.View()}, {commission_path, password.View()}})) {
    failure = TablesUnopened({goods_path, commission_path}, password.View());
    return false;
  }
  rt::TableFile& goods = change.Table(goods_path);
  rt::TableFile& commission = change.Table(commission_path);
  const std::string blank_rates = BlankRegionRatesOf(context, password.View());
  const std::optional<std::vector<std::string>> stock_fields = StockFields(goods, codes);
  if (!stock_fields) errors += "\r\n库存字段与仓库设置不一致，库存矩阵未修复";
  std::string found;  // listed once the change stands
  const auto fail = [&](const std::string& path) {
    failure = TableUnwritten(path);
    change.Rollback();
    errors += WithoutMends(found);
    return false;
  };
  std::vector<std::string> repaired;  // the goods written, for the open goods views
  for (bool more = goods.First(); more; more = goods.Next()) {
    GoodsRepairRecord record{goods.ReadText("商品编号"),
                             goods.ReadText("商品名称"),
                             goods.ReadText("扩展方式"),
                             goods.ReadText("表头"),
                             {},
                             goods.ReadText("合计数量"),
                             goods.ReadText("合计金额"),
                             stock_fields.has_value()};
    if (stock_fields)
      for (const std::string& field : *stock_fields) record.stock.push_back(goods.ReadText(field));
    const GoodsRepairRecord before = record;
    found += RepairGoodsRecord(record);
    if (record == before) continue;
    std::vector<rt::FieldValue> changed;
    const auto note = [&changed](const char* field, const std::string& now, const std::string& was) {
      if (now != was) changed.emplace_back(field, rt::Value(now));
    };
    note("扩展方式", record.flags, before.flags);
    note("表头", record.header, before.header);
    std::vector<rt::FieldValue> shape = changed;
    note("合计数量", record.total_quantity, before.total_quantity);
    note("合计金额", record.total_amount, before.total_amount);
    for (std::size_t i = 0; i < record.stock.size(); ++i)
      if (record.stock[i] != before.stock[i])
        changed.emplace_back((*stock_fields)[i], rt::Value(record.stock[i]));
    if (!goods.Write(changed)) return fail(goods_path);
    if (!shape.empty()) {
      // Rates kept per colour and size name no cell of an item that is no longer kept by them:
      // they go back to empty, as the goods editor leaves them.
      const bool per_cell_gone = !ExtensionFlags::Parse(record.flags).IsMatrix();
      const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", record.code);
      for (bool row = commission.First() && commission.Find(of_code); row;
           row = commission.Next() && commission.Find(of_code)) {
        if (!commission.Write(shape)) return fail(commission_path);
        if (per_cell_gone && commission.ReadLogical("方式") &&
            !commission.Write({{"提成比例", blank_rates}, {"方式", false}}))
          return fail(commission_path);
      }
    }
    repaired.push_back(before.code);
  }
  if (!change.Commit()) {
    failure = TablesUnopened({goods_path, commission_path}, password.View());
    errors += WithoutMends(found);
    return false;
  }
  errors += found;
  context.Signals().NotifyWritten(StoredTable::kGoods, repaired);
  return true;
}

}  // namespace

RepairOutcome RunDataRepair(const SharedContext& context) {
  RepairOutcome outcome;
  const rt::ScopedSecret password = TablePassword(context);
  if (!RebuildCustomerIndexes(context, password, outcome.failure)) return outcome;
  if (!RepairGoodsRecords(context, password, outcome.errors, outcome.failure)) return outcome;
  outcome.completed = true;
  if (outcome.errors.empty()) return outcome;
  const std::string log = rt::JoinPath(context.program_folder, kRepairLogName);
  std::string text;
  if (rt::FileExists(log) && !rt::ReadFileBytes(log, text)) {
    outcome.failure = FileUnread(log, {}).Reason();
    return outcome;
  }
  text += "\r\n" + rt::Now().ToText() + "\r\n" + outcome.errors;
  if (!rt::WriteFileBytes(log, text)) outcome.failure = rt::FileLastError();  // names the log
  return outcome;
}

}  // namespace tarvin
