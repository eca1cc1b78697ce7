// The data repair pass (RunDataRepair) over the goods benchmarks' 50,000 goods in four warehouses,
// against the bare work on the same file in the same run: raw SQLite reads the same fields, runs
// the same text repair (RepairGoodsRecord) and updates the changed fields in one transaction.
// Before each iteration the goods table is put back, so both sides mend the same records: the
// 25,000 plain goods lose their "&" header, the 25,000 colour × size goods (flag 1 "1" here) get
// their eight stock matrices and the two totals checked, and every tenth of those carries an
// invalid flag that goes into the error text and the log.
// Run: build/bench/bench_admin_repair
#include <benchmark/benchmark.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "../goods/goods_bench_data.h"
#include "../runtime_table/bench_tables.h"
#include "admin/data_repair.h"
#include "parties/party_tables.h"

namespace {

using bench_goods::Data;
using bench_table::RawExec;
using bench_table::RawOpen;

int FieldPosition(const rt::TableFile& table, const std::string& name) {
  for (int n = 1; n <= table.FieldCount(); ++n)
    if (table.FieldName(n) == name) return n;
  return 0;
}

// The goods table of the runs: matrix goods with flag 1 "1", every tenth with an invalid flag 8.
struct RepairData {
  RepairData() {
    const bench_goods::GoodsData& data = Data();
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPartyTables(registry);
    tarvin::MakeMissingTables(registry, data.program, bench_goods::kPassword);
    rt::TableFile goods;
    goods.Open(data.goods, bench_goods::kPassword);
    flags_column = "c" + std::to_string(FieldPosition(goods, "扩展方式"));
    goods.Close();
    sqlite3* db = RawOpen(data.goods);
    RawExec(db, "UPDATE records SET " + flags_column +
                    " = CAST('1|1|1|1|0|0|0|' || (CASE WHEN rid % 20 = 0 "
                    "THEN '9' ELSE '0' END) AS BLOB) WHERE rid % 2 = 0");
    sqlite3_close_v2(db);
    rt::CopyTableFiles(data.goods, Pristine());
  }
  static std::string Pristine() { return Data().goods + ".repair.edb"; }
  void Restore() const { rt::CopyTableFiles(Pristine(), Data().goods); }
  std::string flags_column;
};

const RepairData& Repair() {
  static const RepairData repair;
  return repair;
}

void BM_RepairPass(benchmark::State& state) {
  const RepairData& repair = Repair();
  std::size_t errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    repair.Restore();
    state.ResumeTiming();
    const tarvin::RepairOutcome outcome = tarvin::RunDataRepair(Data().context);
    if (!outcome.completed) state.SkipWithError(outcome.failure.c_str());
    errors = outcome.errors.size();
  }
  state.counters["error_bytes"] = static_cast<double>(errors);
}

// The same fields read, the same text repair, the changed fields written, one transaction.
void BM_RepairPass_Raw(benchmark::State& state) {
  const RepairData& repair = Repair();
  std::vector<int> positions;
  std::vector<std::string> stock_names;
  {
    rt::TableFile goods;
    goods.Open(Data().goods, bench_goods::kPassword);
    for (const char* field : {"商品编号", "商品名称", "扩展方式", "表头", "合计数量", "合计金额"})
      positions.push_back(FieldPosition(goods, field));
    for (int i = 0; i < static_cast<int>(bench_goods::kWarehouses.size()); ++i) {
      const auto pair = tarvin::StockColumnPairOf(bench_goods::kWarehouses[i], i + 1);
      positions.push_back(pair->quantity_position);
      positions.push_back(pair->amount_position);
    }
  }
  std::string select = "SELECT rid";
  for (int position : positions) select += ", c" + std::to_string(position);
  select += " FROM records ORDER BY rid";
  std::size_t errors = 0;
  for (auto _ : state) {
    state.PauseTiming();
    repair.Restore();
    state.ResumeTiming();
    sqlite3* db = RawOpen(Data().goods);
    RawExec(db, "BEGIN");
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, select.c_str(), -1, &read, nullptr);
    std::string log;
    std::map<std::string, sqlite3_stmt*> updates;  // one prepared statement per set of changed fields
    const auto text = [read](int column) {
      const void* bytes = sqlite3_column_blob(read, column);
      return bytes == nullptr
                 ? std::string()
                 : std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(read, column));
    };
    while (sqlite3_step(read) == SQLITE_ROW) {
      tarvin::GoodsRepairRecord record{text(1), text(2), text(3), text(4), {}, text(5), text(6)};
      for (std::size_t i = 6; i < positions.size(); ++i)
        record.stock.push_back(text(static_cast<int>(i) + 1));
      const tarvin::GoodsRepairRecord before = record;
      log += tarvin::RepairGoodsRecord(record);
      if (record == before) continue;
      const std::vector<std::string> now = {record.flags, record.header, record.total_quantity,
                                            record.total_amount};
      const std::vector<std::string> was = {before.flags, before.header, before.total_quantity,
                                            before.total_amount};
      std::vector<std::pair<int, std::string>> changed;
      for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != was[i]) changed.emplace_back(positions[i + 2], now[i]);
      for (std::size_t i = 0; i < record.stock.size(); ++i)
        if (record.stock[i] != before.stock[i]) changed.emplace_back(positions[i + 6], record.stock[i]);
      std::string update = "UPDATE records SET ";
      for (std::size_t i = 0; i < changed.size(); ++i)
        update += (i > 0 ? ", c" : "c") + std::to_string(changed[i].first) + " = ?";
      update += " WHERE rid = ?";
      sqlite3_stmt*& write = updates[update];
      if (write == nullptr) sqlite3_prepare_v2(db, update.c_str(), -1, &write, nullptr);
      for (std::size_t i = 0; i < changed.size(); ++i)
        bench_table::RawBind(write, static_cast<int>(i) + 1, rt::Value(changed[i].second));
      sqlite3_bind_int64(write, static_cast<int>(changed.size()) + 1, sqlite3_column_int64(read, 0));
      sqlite3_step(write);
      sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    for (auto& [sql, statement] : updates) sqlite3_finalize(statement);
    RawExec(db, "COMMIT");
    sqlite3_close_v2(db);
    errors = log.size();
  }
  state.counters["error_bytes"] = static_cast<double>(errors);
}

BENCHMARK(BM_RepairPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepairPass_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
