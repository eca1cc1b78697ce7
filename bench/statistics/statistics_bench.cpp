// Sales statistics on a shop's year (110,000 documents, 500,000 lines, 50,000 goods, 2,000
// customers): the whole-year run of three sources with 全部商品, 所有单位, a 5,000-goods category, a
// drill-down, the finder by 货号 on the last goods item and the navigator's load. The run with
// 全部商品 is set beside the same copies and grouped query in raw SQLite on the same files, and
// beside one direct GROUP BY over the year table. Grids are models without windows: no painting.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_year.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "statistics/stats_fills.h"
#include "statistics/stats_finder.h"
#include "statistics/stats_run.h"
#include "statistics/stats_views.h"

namespace {

using bench_shop_year::FullYear;
using bench_table::kPassword;

const rt::DateTime kStart = rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1);
const rt::DateTime kEnd = rt::DateTime::FromParts(bench_shop_year::kYear, 12, 31);

tarvin::StatsTablePaths Paths() {
  const auto& shop = FullYear();
  return tarvin::MakeStatsTablePaths(shop.program, shop.context.goods_folder, shop.context.sales_folder,
                                     bench_shop_year::kYear);
}

void Run(const tarvin::StatsTablePaths& paths) {
  tarvin::StatsRun(
      {kStart, kEnd, tarvin::DocumentSourceList(tarvin::StatisticsMode::kSales), {true, true, true}}, paths,
      kPassword);
}

// The collected year, made once for the views that start from it.
const tarvin::StatsTablePaths& Collected() {
  static const tarvin::StatsTablePaths paths = [] {
    const tarvin::StatsTablePaths p = Paths();
    Run(p);
    rt::TableFile goods;
    goods.Open(p.goods, kPassword);
    goods.SortTo(p.lskj, "商品编号", {}, tarvin::GoodsLookupFields(), kPassword);
    return p;
  }();
  return paths;
}

struct Grid {
  Grid() : handle(rt::CreateGrid()) {
    rt::GridSetRowCount(handle, 3);
    rt::GridSetColumnCount(handle, 13);
  }
  ~Grid() { rt::DestroyGrid(handle); }
  rt::GridHandle handle;
};

void BM_YearRunAllGoods(benchmark::State& state) {
  const tarvin::StatsTablePaths paths = Paths();
  Grid grid;
  for (auto _ : state) {
    Run(paths);
    tarvin::CopySortedLines(paths, kPassword, {}, "编号", paths.yjsjk);
    tarvin::StatsGoodsGridFill(grid.handle, 1000, paths.yjsjk, kPassword, tarvin::StatisticsMode::kSales,
                               FullYear().context.axis_captions);
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
}
BENCHMARK(BM_YearRunAllGoods)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same work in raw SQLite: the two sources appended, the returns appended negated, the sorted
// copy of eleven fields, and the grouped sums in first-occurrence order.
void BM_RawYearRunAllGoods(benchmark::State& state) {
  const std::filesystem::path lines = rt::ToOsPath(FullYear().lines);
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  const double start = kStart.Days();
  const double end = kEnd.Days() + 1;
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(folder / "raw_sjk.db", lines, "y");
    sqlite3_exec(db, "CREATE TABLE records AS SELECT * FROM y.records WHERE 0", nullptr, nullptr, nullptr);
    const std::string fields = bench_table::Columns(1, 21);
    for (const char* source : {"LS", "PF", "XT"}) {
      const bool negate = std::string_view(source) == "XT";
      const std::string select =
          negate ? "c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, -c11, c12, c13, -c14, -c15, " +
                       bench_table::Columns(16, 21)
                 : fields;
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db,
                         ("INSERT INTO records (rid, " + fields + ") SELECT rid, " + select +
                          " FROM y.records WHERE c1 >= ? AND c1 < ? AND substr(c3, 1, 2) = ? AND c2 <> 20")
                             .c_str(),
                         -1, &s, nullptr);
      sqlite3_bind_double(s, 1, start);
      sqlite3_bind_double(s, 2, end);
      sqlite3_bind_blob(s, 3, source, 2, SQLITE_STATIC);
      sqlite3_step(s);
      sqlite3_finalize(s);
    }
    std::filesystem::remove(folder / "raw_yjsjk.db");
    bench_table::RawAttach(db, folder / "raw_yjsjk.db", "v");
    sqlite3_exec(
        db,
        "CREATE TABLE v.records AS SELECT c6, c7, c8, c9, c10, c11, c12, c14, c15, c1, c3 FROM records "
        "ORDER BY c6, rowid",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* g = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT c6, min(rowid), sum(c11), sum(c14), sum(c15) FROM v.records GROUP BY c6 "
                       "ORDER BY min(rowid)",
                       -1, &g, nullptr);
    rows = 0;
    while (sqlite3_step(g) == SQLITE_ROW) ++rows;
    sqlite3_finalize(g);
    sqlite3_close(db);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawYearRunAllGoods)->Unit(benchmark::kMillisecond)->Iterations(3);

// One GROUP BY over the year table itself: the floor of any per-goods total of the year.
void BM_DirectGroupBy(benchmark::State& state) {
  sqlite3* db = bench_table::RawOpen(FullYear().lines);
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3_stmt* g = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT c6, sum(c11), sum(c14), sum(c15) FROM records WHERE c1 >= ? AND c1 < ? AND "
                       "c2 <> 20 GROUP BY c6",
                       -1, &g, nullptr);
    sqlite3_bind_double(g, 1, kStart.Days());
    sqlite3_bind_double(g, 2, kEnd.Days() + 1);
    rows = 0;
    while (sqlite3_step(g) == SQLITE_ROW) ++rows;
    sqlite3_finalize(g);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DirectGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllUnits(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  Grid grid;
  for (auto _ : state) {
    tarvin::CopySortedLines(paths, kPassword, {}, "单位名", paths.yjsjk, true);
    // The navigator cuts the grid to its title row before the ranking.
    rt::GridSetRowCount(grid.handle, 1);
    tarvin::UnitRankingFill(grid.handle, 1000, paths.yjsjk, kPassword, tarvin::StatisticsMode::kSales);
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
}
BENCHMARK(BM_AllUnits)->Unit(benchmark::kMillisecond)->Iterations(3);

// 服装\裤装 holds every tenth goods item: 5,000 goods.
void BM_CategoryOf5000Goods(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  Grid grid;
  for (auto _ : state) {
    tarvin::CopySortedLines(paths, kPassword, tarvin::CategoryLines("服装\\裤装"), "编号", paths.yjsjk);
    tarvin::StatsGoodsGridFill(grid.handle, 1000, paths.yjsjk, kPassword, tarvin::StatisticsMode::kSales,
                               FullYear().context.axis_captions);
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
}
BENCHMARK(BM_CategoryOf5000Goods)->Unit(benchmark::kMillisecond)->Iterations(3);

// A goods row of 全部商品 opened into its cells: its lines of yjsjk copied and the detail filled.
void BM_DrillDown(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  tarvin::CopySortedLines(paths, kPassword, {}, "编号", paths.yjsjk);
  const std::string code = bench_shop_year::GoodsCode(bench_shop_year::GoodsOfLine(12345));
  Grid grid;
  for (auto _ : state) {
    rt::TableFile lines;
    lines.Open(paths.yjsjk, kPassword);
    lines.SortTo(paths.mssjk, "编号", tarvin::LinesWhere("编号", code), {}, kPassword);
    lines.Close();
    tarvin::StatsDetailGridFill(grid.handle, paths.mssjk, kPassword, tarvin::ParameterOrder::kColourFirst, "",
                                "");
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
}
BENCHMARK(BM_DrillDown)->Unit(benchmark::kMillisecond)->Iterations(5);

// The last goods item's last cell code (A<5 digits>34 of goods 49999).
void BM_FinderByArticleNumber(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  bool found = false;
  for (auto _ : state) found = tarvin::FindByArticleNumber(paths.lskj, kPassword, "A4999934").found;
  state.counters["found"] = found ? 1 : 0;
}
BENCHMARK(BM_FinderByArticleNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

// The navigator's load: the goods copied by 商品编号 into lskj.edb.
void BM_NavigatorLoad(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  for (auto _ : state) {
    rt::TableFile goods;
    goods.Open(paths.goods, kPassword);
    goods.SortTo(paths.lskj, "商品编号", {}, tarvin::GoodsLookupFields(), kPassword);
  }
}
BENCHMARK(BM_NavigatorLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
