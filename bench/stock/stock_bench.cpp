// The stock navigator's all-goods view and the basic-parameter editor's save against raw SQLite
// doing the bare work on the same files in the same run, on the goods benchmarks' table of
// 50,000 goods (bench/goods/goods_bench_data.h).
// - View: the view table refilled with every goods item that is not a kit and the 12-column list
//   filled from it (no painting), against a raw delete, insert-select of the same records and a
//   read of the columns the list shows.
// - Save: the 5,000 basic goods of 服装\裤装 written back from the editor's grid (seven fields
//   each, into the view table and the goods table, each in one write group), against raw SQLite
//   updating the same seven fields of the goods table in one transaction.
// Run: build/bench/bench_stock --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../goods/goods_bench_data.h"
#include "goods/goods_entry.h"
#include "runtime/grid/grid.h"
#include "stock/basic_stock.h"
#include "stock/stock_list.h"
#include "stock/stock_view.h"

namespace {

using bench_goods::Data;
using bench_table::RawOpen;

// 分类 1, 商品编号 3, 商品名称 4, 库存上限 6, 库存下限 7, 扩展方式 8, 合计数量 10, 合计金额 11,
// 价格 12, 总条码 13, 图片 14, 单位 15, K401数量 18, K401金额 19.
constexpr char kListColumns[] = "c3, c4, c8, c6, c7, c18, c19, c10, c11, c15";

struct Module {
  Module() : module(Data().context) { module.GoodsModuleEntry(99, 0); }
  ~Module() { module.CloseAllTables(); }
  tarvin::GoodsModule module;
};

bool InTrousers(std::string_view category) { return category == "服装\\裤装"; }

void BM_AllGoodsView_Engine(benchmark::State& state) {
  Module m;
  const rt::GridHandle grid = rt::CreateGrid();
  tarvin::BuildNavigatorHeader(grid, "全部商品");
  for (auto _ : state) {
    if (!tarvin::FillStockViewTable(m.module, tarvin::StockViewKind::kAll, {})) state.SkipWithError("view");
    tarvin::FillStockNavigator(m.module, grid, "全部商品", 1, true);
    benchmark::DoNotOptimize(rt::GridRowCount(grid));
  }
  state.counters["rows"] = rt::GridRowCount(grid) - 3;
  rt::DestroyGrid(grid);
}

void Exec(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

void BM_AllGoodsView_Raw(benchmark::State& state) {
  Module m;  // makes the view table as the module does
  const std::string view = rt::ToOsPath(m.module.TableSet().view);
  m.module.CloseAllTables();
  sqlite3* db = RawOpen(Data().goods);
  const std::string& key = rt::table_detail::KeyForPassword(bench_table::kPassword);
  sqlite3_stmt* attach = nullptr;
  sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS v KEY ?", -1, &attach, nullptr);
  sqlite3_bind_text(attach, 1, view.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(attach, 2, key.c_str(), -1, SQLITE_STATIC);
  sqlite3_step(attach);
  sqlite3_finalize(attach);
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db, (std::string("SELECT ") + kListColumns + " FROM v.records ORDER BY rid").c_str(), -1,
                     &read, nullptr);
  std::size_t rows = 0;
  for (auto _ : state) {
    Exec(db, "BEGIN");
    Exec(db, "DELETE FROM v.records");
    Exec(db,
         "INSERT INTO v.records SELECT * FROM main.records WHERE substr(c8, 15, 1) <> x'31' ORDER BY rid");
    Exec(db, "COMMIT");
    std::vector<std::vector<std::string>> list;
    while (sqlite3_step(read) == SQLITE_ROW) {
      std::vector<std::string>& row = list.emplace_back();
      for (int c = 0; c < 10; ++c)
        row.emplace_back(static_cast<const char*>(sqlite3_column_blob(read, c)),
                         static_cast<std::size_t>(sqlite3_column_bytes(read, c)));
    }
    sqlite3_reset(read);
    rows = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["rows"] = static_cast<double>(rows);
  sqlite3_finalize(read);
  sqlite3_close(db);
}

void BM_BasicSave_Engine(benchmark::State& state) {
  Module m;
  const rt::GridHandle grid = rt::CreateGrid();
  tarvin::BuildBasicStockHeader(grid);
  if (!tarvin::FillStockViewTable(m.module, tarvin::StockViewKind::kBasic, InTrousers)) {
    state.SkipWithError("the goods were not read");
    rt::DestroyGrid(grid);
    return;
  }
  tarvin::FillBasicStockGrid(m.module, grid, "裤装", 1);
  for (auto _ : state) {
    if (tarvin::SaveBasicStock(m.module, grid, 1, true) != tarvin::BasicSaveOutcome::kSaved)
      state.SkipWithError("save failed");
  }
  state.counters["goods"] = rt::GridRowCount(grid) - 3;
  rt::DestroyGrid(grid);
}

void BM_BasicSave_Raw(benchmark::State& state) {
  sqlite3* db = RawOpen(Data().goods);
  // The rows the editor lists, with the values its grid holds.
  struct Row {
    int rid;
    std::vector<std::string> values;
  };
  std::vector<Row> rows;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT rid, c18, c10, c19, c11, c12, c3, c14 FROM records WHERE c1 = ? AND "
                     "substr(c8, 1, 1) = x'30' AND substr(c8, 15, 1) <> x'31' ORDER BY rid",
                     -1, &list, nullptr);
  const std::string category = "服装\\裤装";
  sqlite3_bind_blob(list, 1, category.data(), static_cast<int>(category.size()), SQLITE_STATIC);
  while (sqlite3_step(list) == SQLITE_ROW) {
    Row& row = rows.emplace_back();
    row.rid = sqlite3_column_int(list, 0);
    for (int c = 1; c <= 7; ++c)
      row.values.emplace_back(static_cast<const char*>(sqlite3_column_blob(list, c)),
                              static_cast<std::size_t>(sqlite3_column_bytes(list, c)));
  }
  sqlite3_finalize(list);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(
      db, "UPDATE records SET c18 = ?, c10 = ?, c19 = ?, c11 = ?, c12 = ?, c13 = ?, c14 = ? WHERE rid = ?",
      -1, &update, nullptr);
  for (auto _ : state) {
    Exec(db, "BEGIN");
    for (const Row& row : rows) {
      for (int c = 0; c < 7; ++c)
        sqlite3_bind_blob(update, c + 1, row.values[c].data(), static_cast<int>(row.values[c].size()),
                          SQLITE_STATIC);
      sqlite3_bind_int(update, 8, row.rid);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    Exec(db, "COMMIT");
  }
  state.counters["goods"] = static_cast<double>(rows.size());
  sqlite3_finalize(update);
  sqlite3_close(db);
}

BENCHMARK(BM_AllGoodsView_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllGoodsView_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicSave_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicSave_Raw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
