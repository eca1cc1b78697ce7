// 按商品与区域制定提成比例 on the shop's year: tck\tcb.edb with one row per goods item (50,000, every
// other one with a colour × size matrix) over 3 sales regions, against raw SQLite (SQLCipher, same
// key, same files) doing the same work in the same run.
// - 全部打开: lsk\lszk.edb into the goods grid (the grid's model, no painting), rates split per
//   region; raw: the same eight fields read in record order and split.
// - A kind 1 save: the grid's rows into lszk.edb in one write group, then tcb.edb emptied and
//   refilled from it in one write group; raw: the same updates by rid in one transaction, then
//   DELETE and INSERT … SELECT from the attached copy in one transaction.
// Run: build/bench/bench_commission_settings
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_year.h"
#include "commission/settings/goods_region_rates.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace {

using bench_shop_year::FullYear;
using bench_table::kPassword;

constexpr int kRegions = 3;

struct RatesFiles {
  std::string tcb;
  std::string lszk;
};

// tcb.edb from the goods table (a goods item's own fields, rates "0.01/0.02/0.03"), and its copy
// lszk.edb as the window takes it at opening; made once per run.
const RatesFiles& Files() {
  static const RatesFiles files = [] {
    const auto& shop = FullYear();
    RatesFiles f{rt::JoinPath(shop.context.commission_folder, "tcb.edb"),
                 rt::JoinPath(shop.program, "lsk\\lszk.edb")};
    // The shop's goods tables include tcb.edb, made empty.
    rt::TableFile tcb;
    tcb.Open(f.tcb, kPassword);
    rt::TableFile goods;
    goods.Open(shop.goods, kPassword);
    const auto rows = goods.ReadFields({"分类", "商品编号", "商品名称", "扩展方式", "表头", "内容"});
    tcb.Begin();
    for (const rt::FieldRow& row : *rows) {
      std::vector<rt::Value> values = row.values;
      values.emplace_back("0.01/0.02/0.03");
      values.emplace_back(false);
      tcb.Append(values);
    }
    tcb.Commit();
    tcb.Close();
    rt::CopyTableFiles(f.tcb, f.lszk);
    return f;
  }();
  return files;
}

struct Grid {
  Grid() : handle(rt::CreateGrid()) {
    rt::GridSetColumnCount(handle, kRegions + 8);
    rt::GridSetRowCount(handle, tarvin::kGoodsRateHeaderRows);
  }
  ~Grid() { rt::DestroyGrid(handle); }
  rt::GridHandle handle;
};

void BM_RatesOpenAll(benchmark::State& state) {
  const RatesFiles& files = Files();
  Grid grid;
  for (auto _ : state) tarvin::FillGoodsRateGrid(grid.handle, files.lszk, kPassword, kRegions);
  state.counters["rows"] = rt::GridRowCount(grid.handle) - tarvin::kGoodsRateHeaderRows;
}
BENCHMARK(BM_RatesOpenAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawRatesOpenAll(benchmark::State& state) {
  const RatesFiles& files = Files();
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawOpen(files.lszk);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT c1, c2, c3, c4, c5, c6, c7, c8 FROM records ORDER BY rid", -1, &s,
                       nullptr);
    std::vector<std::vector<std::string>> cells;
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string>& row = cells.emplace_back();
      for (int c = 0; c < 6; ++c) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(s, c));
        row.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
      }
      const auto* rates = static_cast<const char*>(sqlite3_column_blob(s, 6));
      for (std::string& item : rt::Split(
               std::string_view(rates ? rates : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 6))),
               "/"))
        row.push_back(std::move(item));
      row.push_back(sqlite3_column_int(s, 7) != 0 ? "真" : "假");
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    rows = cells.size();
    benchmark::DoNotOptimize(cells);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawRatesOpenAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// The all-goods view with a rate changed in every tenth row, saved as kind 1.
void BM_RatesSaveAll(benchmark::State& state) {
  const RatesFiles& files = Files();
  Grid grid;
  tarvin::FillGoodsRateGrid(grid.handle, files.lszk, kPassword, kRegions);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string rate = "0.0" + std::to_string(1 + round++ % 9);
    for (int row = tarvin::kGoodsRateHeaderRows; row < rt::GridRowCount(grid.handle); row += 10)
      rt::GridSetCellText(grid.handle, row, 7, rate);
    state.ResumeTiming();
    const std::vector<tarvin::GoodsRateRow> rows = tarvin::GoodsRateRowsOf(grid.handle, kRegions);
    if (!tarvin::WriteRatesToScratch(files.lszk, kPassword, rows) ||
        !tarvin::ReplaceAllGoodsRates(files.tcb, files.lszk, kPassword))
      state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_RatesSaveAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawRatesSaveAll(benchmark::State& state) {
  const RatesFiles& files = Files();
  Grid grid;
  tarvin::FillGoodsRateGrid(grid.handle, files.lszk, kPassword, kRegions);
  const std::vector<tarvin::GoodsRateRow> rows = tarvin::GoodsRateRowsOf(grid.handle, kRegions);
  for (auto _ : state) {
    sqlite3* scratch = bench_table::RawOpen(files.lszk);
    bench_table::RawExec(scratch, "BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(scratch, "UPDATE records SET c7 = ?, c8 = ? WHERE rid = ?", -1, &s, nullptr);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      sqlite3_bind_blob(s, 1, rows[k].rates.data(), static_cast<int>(rows[k].rates.size()), SQLITE_STATIC);
      sqlite3_bind_int(s, 2, rows[k].per_cell ? 1 : 0);
      sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(k) + 1);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    bench_table::RawExec(scratch, "COMMIT");
    sqlite3_close(scratch);
    sqlite3* db = bench_table::RawOpen(files.tcb);
    bench_table::RawAttach(db, rt::ToOsPath(files.lszk), "s");
    bench_table::RawExec(db, "BEGIN");
    bench_table::RawExec(db, "DELETE FROM records");
    bench_table::RawExec(db, "INSERT INTO records SELECT * FROM s.records");
    bench_table::RawExec(db, "COMMIT");
    sqlite3_close(db);
  }
}
BENCHMARK(BM_RawRatesSaveAll)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
