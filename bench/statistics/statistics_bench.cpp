// Sales statistics on a shop's year (110,000 documents, 500,000 lines, 50,000 goods, 2,000
// customers): the owner's wait from choosing 商品统计 to the 全部商品 grid shown, on the real windows
// off screen at 1×, 2× and 4× the year's documents, beside one direct GROUP BY over the year table
// of the same size, and the first drill-down after that run (which collects the lines); then
// 所有单位, a 5,000-goods category, a drill-down, the finder by 货号 on the last goods item and the
// navigator's load, each beside the same copies and grouped queries in raw SQLite on the same
// files. The views' grids are models without windows. Every benchmark reports the machine's
// one-minute load (load1) beside its times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_year.h"
#include "goods/matrix_text.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "statistics/stats_fills.h"
#include "statistics/stats_finder.h"
#include "statistics/stats_lines.h"
#include "statistics/stats_run.h"
#include "statistics/stats_totals.h"
#include "statistics/stats_views.h"
#include "ui/instances/ui_instances.h"

namespace {

using bench_shop_year::FullYear;
using bench_table::kPassword;
using bench_table::RawRows;

const rt::DateTime kStart = rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1);
const rt::DateTime kEnd = rt::DateTime::FromParts(bench_shop_year::kYear, 12, 31);

tarvin::StatsTablePaths Paths() {
  const auto& shop = FullYear();
  return tarvin::MakeStatsTablePaths(shop.program, shop.context.goods_folder, shop.context.sales_folder,
                                     bench_shop_year::kYear);
}

// The year's run of the three sources; made once, its lines collected as 明细 collects them.
const tarvin::StatsCollection& YearRun() {
  static const tarvin::StatsCollection collection = [] {
    const tarvin::StatsTablePaths paths = Paths();
    const tarvin::StatsRunResult run = tarvin::StatsRun(
        {kStart, kEnd, tarvin::DocumentSourceList(tarvin::StatisticsMode::kSales), {true, true, true}}, paths,
        kPassword);
    std::string error;
    tarvin::CollectStatsLines(run.collection, paths, kPassword, error);
    return run.collection;
  }();
  return collection;
}

// The collected year, made once for the views that start from it.
const tarvin::StatsTablePaths& Collected() {
  static const tarvin::StatsTablePaths paths = [] {
    const tarvin::StatsTablePaths p = Paths();
    YearRun();
    rt::TableFile goods;
    goods.Open(p.goods, kPassword);
    goods.SortTo(p.lskj, "商品编号", {}, tarvin::GoodsLookupFields(), kPassword);
    return p;
  }();
  return paths;
}

// The machine's load over the last minute, for reading the times beside it.
void ReportLoad(benchmark::State& state) {
  double load[1] = {0};
  if (getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

// The report window 统计 with its navigator, opened once per shop on its year, as 销售统计 opens it.
class StatsWindows {
 public:
  static StatsWindows& For(const bench_shop_year::ShopYear& shop) {
    // Never destroyed, like the instance they run on: at exit the run time's drawing is gone.
    static auto* open = new std::map<const bench_shop_year::ShopYear*, std::unique_ptr<StatsWindows>>;
    std::unique_ptr<StatsWindows>& windows = (*open)[&shop];
    if (!windows) windows = std::make_unique<StatsWindows>(shop);
    return *windows;
  }
  explicit StatsWindows(const bench_shop_year::ShopYear& shop) : module_(shop.context) {
    module_.SetUi(&Ui());
    module_.OpenStatisticsModule(1, 0);
    Navigator().日期框1.SetValue(kStart);
    Navigator().日期框2.SetValue(kEnd);
  }
  tarvin::ReportWindow& Window() { return *module_.Window(); }
  tarvin::StatsNavigator& Navigator() { return Window().Navigator(); }

 private:
  static tarvin::ui::StatisticsUi& Ui() {
    static tarvin::ui::StatisticsUi* ui = [] {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      rt::EnsureApplication();
      // The navigator opens on the clock's day, in the shop's year.
      rt::SetClockForTest(kEnd);
      auto* started = new tarvin::ui::StatisticsUi;
      started->Start();
      return started;
    }();
    return *ui;
  }
  tarvin::StatisticsModule module_;
};

// The owner's wait: 商品统计 chosen in the navigator (the run groups the three sources' lines of the
// year table, the returns netted, into the totals) and 全部商品 picked, until the goods grid is
// filled and the window has painted. Arg: times the year's documents.
void BM_YearToAllGoodsShown(benchmark::State& state) {
  StatsWindows& windows = StatsWindows::For(bench_shop_year::ScaledYear(static_cast<int>(state.range(0))));
  tarvin::StatsNavigator& navigator = windows.Navigator();
  for (auto _ : state) {
    navigator.ChooseWay(1);
    navigator.分类目录树型框.SetSelection(0);
    navigator.OnCategoryDirectoryChosen();
    rt::test::ProcessPendingEvents();
  }
  state.counters["rows"] = rt::GridRowCount(windows.Window().销售统计表.Grid());
  ReportLoad(state);
}
BENCHMARK(BM_YearToAllGoodsShown)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first drill-down after that run, on the real windows: a goods row of 全部商品 opened into its
// cells, the run's lines of that goods item read through their documents (nothing of the year is
// collected). The run and 全部商品 before it are not timed. Its first iteration is the owner's
// first drill-down only when it runs alone in a fresh process (--benchmark_filter).
void BM_FirstDrillDownAfterRun(benchmark::State& state) {
  StatsWindows& windows = StatsWindows::For(bench_shop_year::ScaledYear(static_cast<int>(state.range(0))));
  tarvin::StatsNavigator& navigator = windows.Navigator();
  const rt::GridHandle goods = windows.Window().销售统计表.Grid();
  for (auto _ : state) {
    state.PauseTiming();
    navigator.ChooseWay(1);
    navigator.分类目录树型框.SetSelection(0);
    navigator.OnCategoryDirectoryChosen();
    rt::GridMoveCursor(goods, 2, 1);
    state.ResumeTiming();
    windows.Window().DrillDown();
    rt::test::ProcessPendingEvents();
  }
  state.counters["rows"] = rt::GridRowCount(windows.Window().明细统计表.Grid());
  ReportLoad(state);
}
BENCHMARK(BM_FirstDrillDownAfterRun)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// 明细按钮 on 全部商品 after that run, on the real windows: the run's lines collected into sjk.edb
// (checked against the run's) and the detail filled from them, 100,000 cells. The run and 全部商品
// before it are not timed. Beside it: BM_RawCollectLines, the bare copy of the year's lines.
void BM_AllGoodsDetailAfterRun(benchmark::State& state) {
  StatsWindows& windows = StatsWindows::For(bench_shop_year::ScaledYear(static_cast<int>(state.range(0))));
  tarvin::StatsNavigator& navigator = windows.Navigator();
  for (auto _ : state) {
    state.PauseTiming();
    navigator.ChooseWay(1);
    navigator.分类目录树型框.SetSelection(0);
    navigator.OnCategoryDirectoryChosen();
    state.ResumeTiming();
    navigator.ShowAllDetail();
    rt::test::ProcessPendingEvents();
  }
  state.counters["rows"] = rt::GridRowCount(windows.Window().明细统计表.Grid());
  ReportLoad(state);
}
BENCHMARK(BM_AllGoodsDetailAfterRun)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The run's pass over the year table (the three sources grouped into both totals), with and without
// keeping the fingerprints and documents of the counted lines: what the views' identity of the
// run's lines costs the run. Arg 0: without; 1: with them; 2 and 3: the engine handing each line's
// 编号 and 单据号 (2) or its nine key fields (3) as values to a visit that keeps nothing; 4: the nine
// as views, as the run takes them, to a visit that keeps nothing: the share of the cost that is the
// handing over.
void BM_RunPass(benchmark::State& state) {
  const std::vector<tarvin::StatsSourcePart>& sources = YearRun().sources;
  std::vector<rt::GroupPart> parts;
  for (const tarvin::StatsSourcePart& source : sources)
    parts.push_back({rt::TableFilter().StartsWith("单据号", source.code), source.netted});
  rt::TableFilter counted;
  counted.DateBetween("日期", kStart, kEnd).NotEquals(2, rt::Value(20));
  rt::TableFile lines;
  lines.Open(FullYear().lines, kPassword);
  std::size_t kept = 0;
  for (auto _ : state) {
    tarvin::StatsRunLines run;
    run.Reserve(static_cast<std::size_t>(lines.RecordCount()));
    rt::TableFile::GroupVisit visit;
    std::size_t touched = 0;
    if (state.range(0) == 2) {
      visit = {{"编号", "单据号"},
               [&](const rt::FieldRow& line, int) { touched += line.values[0].ToText().size(); }};
    }
    if (state.range(0) == 3) {
      visit = {tarvin::StatsLineKeyFields(),
               [&](const rt::FieldRow& line, int) { touched += line.values[0].ToText().size(); }};
    }
    benchmark::DoNotOptimize(touched);
    if (state.range(0) == 4) {
      visit.fields = tarvin::StatsLineKeyFields();
      visit.view = [&](int, tarvin::LineView line, int, std::span<const std::uint32_t>) {
        touched += line.size();
      };
    }
    if (state.range(0) == 1) {
      visit.fields = tarvin::StatsLineKeyFields();
      visit.view = [&](int, tarvin::LineView line, int part, std::span<const std::uint32_t> rows) {
        run.Add(line, part, sources[static_cast<std::size_t>(part)].netted, rows[tarvin::kGoodsTotals]);
      };
    }
    benchmark::DoNotOptimize(lines.GroupSums(tarvin::StatsTotalsSpecs(), parts, counted, visit));
    run.Finish();
    kept = run.Size();
  }
  state.counters["lines"] = static_cast<double>(kept);
  ReportLoad(state);
}
BENCHMARK(BM_RunPass)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// One GROUP BY over the year table itself, of the same size: the floor of any per-goods total of
// the year.
void BM_DirectGroupBy(benchmark::State& state) {
  sqlite3* db = bench_table::RawOpen(bench_shop_year::ScaledYear(static_cast<int>(state.range(0))).lines);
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
  ReportLoad(state);
}
BENCHMARK(BM_DirectGroupBy)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Grid {
  Grid() : handle(rt::CreateGrid()) {
    rt::GridSetRowCount(handle, 3);
    rt::GridSetColumnCount(handle, 13);
  }
  ~Grid() { rt::DestroyGrid(handle); }
  rt::GridHandle handle;
};

// The run's work in raw SQLite on the same files: the totals per unit and per category and goods
// item as two GROUP BY statements over the year table into a new encrypted file (the returns
// negated, each key's first line by min() over the source's rank and the record), where the
// statistics group both in one pass of their own.
void BM_RawYearRunTotals(benchmark::State& state) {
  const std::filesystem::path lines = rt::ToOsPath(FullYear().lines);
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  const std::string rank =
      "CASE substr(c3, 1, 2) WHEN X'4C53' THEN 0 WHEN X'5046' THEN 1 WHEN X'5854' THEN 2 END";
  const auto sum = [](const char* c) {
    return std::string("total(CASE WHEN substr(c3, 1, 2) = X'5854' AND abs(") + c + ") > 1e-7 THEN -" + c +
           " ELSE " + c + " END)";
  };
  const std::string from =
      " FROM y.records WHERE c1 >= ? AND c1 < ? AND c2 <> 20 AND " + rank + " IS NOT NULL";
  const std::vector<rt::Value> period = {rt::Value(kStart.Days()), rt::Value(kEnd.Days() + 1)};
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(folder / "raw_totals.db", lines, "y");
    bench_table::RawExec(db, "BEGIN");
    bench_table::RawExec(db, "CREATE TABLE units (rid INTEGER PRIMARY KEY, c1, c2, c3)");
    bench_table::RawExec(db, "CREATE TABLE goods (rid INTEGER PRIMARY KEY, c1, c2, c3, c4, c5, c6, c7, c8)");
    RawRows(db,
            "INSERT INTO units (c1, c2, c3) SELECT c4, " + sum("c14") + ", " + sum("c15") + from +
                " GROUP BY c4 ORDER BY min(" + rank + " * 4294967296 + rid)",
            period);
    RawRows(db,
            "INSERT INTO goods (c1, c2, c3, c4, c5, c6, c7, c8) SELECT c16, c6, c8, c12, c7, " + sum("c11") +
                ", " + sum("c14") + ", " + sum("c15") + from + " GROUP BY c16, c6 ORDER BY min(" + rank +
                " * 4294967296 + rid)",
            period);
    bench_table::RawExec(db, "COMMIT");
    rows = static_cast<std::size_t>(sqlite3_last_insert_rowid(db));
    sqlite3_close(db);
  }
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawYearRunTotals)->Unit(benchmark::kMillisecond)->Iterations(3);

// The lines the first view of lines collects: the three sources appended into a new encrypted
// sjk.edb, the returns netted (statistics code and raw SQLite). Arg 1: with the detail's cells
// grouped in the same pass, as 明细按钮 on 全部商品 collects them.
void BM_CollectLines(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  const tarvin::StatsCollection& collection = YearRun();
  std::size_t cell_count = 0;
  for (auto _ : state) {
    std::string error;
    std::optional<tarvin::StatsDetailCells> cells;
    if (!tarvin::CollectStatsLines(collection, paths, kPassword, error,
                                   state.range(0) == 1 ? &cells : nullptr))
      state.SkipWithError("not collected");
    cell_count = cells ? cells->Size() : 0;
  }
  state.counters["cells"] = static_cast<double>(cell_count);
  ReportLoad(state);
}
BENCHMARK(BM_CollectLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The detail filled with the year's 100,000 cells: Arg 0 from the cells grouped while the lines
// were collected; Arg 1 from the collected sjk.edb grouped again (what a detail after another view
// of the lines does).
void BM_DetailFill(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  std::optional<tarvin::StatsDetailCells> cells;
  std::string error;
  if (!tarvin::CollectStatsLines(YearRun(), paths, kPassword, error, &cells) || !cells)
    state.SkipWithError("not collected");
  Grid grid;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      tarvin::StatsDetailGridFill(grid.handle, *cells, tarvin::ParameterOrder::kColourFirst, "", "");
    } else {
      tarvin::StatsDetailGridFill(grid.handle, paths.sjk, kPassword, tarvin::ParameterOrder::kColourFirst, "",
                                  "");
    }
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
  ReportLoad(state);
}
BENCHMARK(BM_DetailFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawCollectLines(benchmark::State& state) {
  const std::filesystem::path lines = rt::ToOsPath(FullYear().lines);
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  const double start = kStart.Days();
  const double end = kEnd.Days() + 1;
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
    sqlite3_close(db);
  }
  ReportLoad(state);
}
BENCHMARK(BM_RawCollectLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The column of a field in raw SQL: "c" and its place in the table.
std::string RawColumn(const std::string& table, std::string_view name) {
  rt::TableFile file;
  file.Open(table, kPassword);
  const std::vector<rt::FieldDesc>& fields = file.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name != name) continue;
    std::string column = "c";  // appended, not "c" + …, which GCC 12 warns about falsely (-Wrestrict)
    return column += std::to_string(i + 1);
  }
  return "c0";
}

constexpr std::string_view kCategory = "服装\\裤装";

// A category's whole-segment term on a column, and its values.
std::string RawCategoryTerm(const std::string& column) {
  return "(" + column + " = ? OR substr(" + column + ", 1, ?) = ?)";
}
std::vector<rt::Value> RawCategoryValues() {
  return {rt::Value(std::string(kCategory)), rt::Value(static_cast<std::int64_t>(kCategory.size() + 1)),
          rt::Value(std::string(kCategory) + "\\")};
}

// One GROUP BY over the year table for the period (单据类别 20 left out), beside a view's work.
void DirectGroupBy(benchmark::State& state, const std::string& select, const std::string& term,
                   std::vector<rt::Value> term_values, const std::string& group) {
  sqlite3* db = bench_table::RawOpen(FullYear().lines);
  std::vector<rt::Value> values = {rt::Value(kStart.Days()), rt::Value(kEnd.Days() + 1)};
  values.insert(values.end(), term_values.begin(), term_values.end());
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawRows(db,
                   "SELECT " + select + " FROM records WHERE c1 >= ? AND c1 < ? AND c2 <> 20" +
                       (term.empty() ? "" : " AND " + term) + " GROUP BY " + group,
                   values);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}

// The ranking reads the per-unit totals the run wrote beside the collected lines and orders the
// units by their bytes.
void BM_AllUnits(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  Grid grid;
  for (auto _ : state) {
    // The navigator cuts the grid to its title row before the ranking.
    rt::GridSetRowCount(grid.handle, 1);
    tarvin::UnitRankingFill(grid.handle, 1000, tarvin::UnitTotals(paths, kPassword),
                            tarvin::StatisticsMode::kSales);
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
  ReportLoad(state);
}
BENCHMARK(BM_AllUnits)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawAllUnits(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  const std::string unit = RawColumn(paths.sjk, "单位名");
  const std::string amount = RawColumn(paths.sjk, "金额");
  const std::string profit = RawColumn(paths.sjk, "利润");
  sqlite3* db = bench_table::RawOpen(paths.sjk);
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawRows(db, "SELECT " + unit + ", min(rid), total(" + amount + "), total(" + profit +
                           ") FROM records GROUP BY " + unit + " ORDER BY " + unit);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawAllUnits)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same totals read in raw SQLite, ordered by unit.
void BM_RawAllUnitsTotals(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  sqlite3* db = bench_table::RawOpen(paths.sjkdw);
  std::size_t rows = 0;
  for (auto _ : state) rows = RawRows(db, "SELECT c1, c2, c3 FROM records ORDER BY c1");
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawAllUnitsTotals)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectGroupByUnit(benchmark::State& state) {
  DirectGroupBy(state, "c4, total(c14), total(c15)", "", {}, "c4");
  ReportLoad(state);
}
BENCHMARK(BM_DirectGroupByUnit)->Unit(benchmark::kMillisecond)->Iterations(3);

// 服装\裤装 holds every tenth goods item: 5,000 goods. The view reads the category's goods from the
// totals the run wrote per 大类名称 and 编号; its sorted copy waits for a drill-down.
void BM_CategoryOf5000Goods(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  Grid grid;
  for (auto _ : state) {
    auto rows = tarvin::CategoryGoodsTotals(paths, kPassword, kCategory);
    if (!rows) state.SkipWithError("the category's totals do not serve");
    tarvin::StatsGoodsGridFill(grid.handle, 1000, rows.value_or(std::vector<rt::GroupSumRow>{}),
                               tarvin::StatisticsMode::kSales, FullYear().context.axis_captions);
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
  ReportLoad(state);
}
BENCHMARK(BM_CategoryOf5000Goods)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawCategoryOf5000Goods(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  sqlite3* db = bench_table::RawOpen(paths.sjk);
  std::size_t rows = 0;
  for (auto _ : state) {
    rows =
        RawRows(db,
                "SELECT c6, min(rid), c8, c12, c7, total(c11), total(c14), total(c15) FROM records WHERE " +
                    RawCategoryTerm("c16") + " GROUP BY c6 ORDER BY c6",
                RawCategoryValues());
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawCategoryOf5000Goods)->Unit(benchmark::kMillisecond)->Iterations(3);

// The category's rows of the same totals read in raw SQLite, ordered by 编号.
void BM_RawCategoryTotals(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  sqlite3* db = bench_table::RawOpen(paths.sjksp);
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawRows(
        db, "SELECT c2, c3, c4, c5, c6, c7, c8 FROM records WHERE " + RawCategoryTerm("c1") + " ORDER BY c2",
        RawCategoryValues());
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawCategoryTotals)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectGroupByCategory(benchmark::State& state) {
  DirectGroupBy(state, "c6, total(c11), total(c14), total(c15)", RawCategoryTerm("c16"), RawCategoryValues(),
                "c6");
  ReportLoad(state);
}
BENCHMARK(BM_DirectGroupByCategory)->Unit(benchmark::kMillisecond)->Iterations(3);

const std::string& DrillDownCode() {
  static const std::string code = bench_shop_year::GoodsCode(bench_shop_year::GoodsOfLine(12345));
  return code;
}

// A goods row of 全部商品 opened into its cells: the run's lines of the goods item read from the year
// table through their documents and checked against the run's, written into mssjk.edb and the
// detail filled.
void BM_DrillDown(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  const tarvin::StatsCollection& collection = YearRun();
  Grid grid;
  std::size_t lines_read = 0;
  for (auto _ : state) {
    std::vector<rt::FieldRow> lines;
    std::vector<rt::FieldDesc> fields;
    std::string error;
    if (!tarvin::ReadRunGoodsLines(collection, paths, kPassword, DrillDownCode(), lines, fields, error) ||
        !tarvin::WriteStatsLines(paths.mssjk, kPassword, fields, lines))
      state.SkipWithError("not read");
    lines_read = lines.size();
    tarvin::StatsDetailGridFill(grid.handle, paths.mssjk, kPassword, tarvin::ParameterOrder::kColourFirst, "",
                                "");
  }
  state.counters["rows"] = rt::GridRowCount(grid.handle);
  state.counters["lines"] = static_cast<double>(lines_read);
  ReportLoad(state);
}
BENCHMARK(BM_DrillDown)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the goods item's lines bare in raw SQLite on the year table (the thirteen fields a view
// reads, of the period): Arg 0 by 编号 alone (no index holds it, so the year is read), Arg 1 through
// the same documents' 单据号 as the drill-down, which the year table's index finds.
void BM_RawGoodsItemLines(benchmark::State& state) {
  Collected();
  const tarvin::StatsCollection& collection = YearRun();
  std::string columns;
  for (const std::string& field : tarvin::StatsLineFields())
    columns += (columns.empty() ? "" : ", ") + RawColumn(FullYear().lines, field);
  const std::string code = RawColumn(FullYear().lines, "编号");
  const std::string number = RawColumn(FullYear().lines, "单据号");
  std::vector<rt::Value> values = {rt::Value(kStart.Days()), rt::Value(kEnd.Days() + 1),
                                   rt::Value(DrillDownCode())};
  std::string documents;
  if (state.range(0) == 1) {
    std::vector<std::uint32_t> seen;
    for (const auto& line : collection.lines->LinesOf(DrillDownCode())) seen.push_back(line.document);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (std::uint32_t d : seen) {
      documents += documents.empty() ? "?" : ", ?";
      values.emplace_back(collection.lines->Document(d));
    }
  }
  sqlite3* db = bench_table::RawOpen(FullYear().lines);
  std::size_t rows = 0;
  for (auto _ : state) {
    rows =
        RawRows(db,
                "SELECT rid, " + columns + " FROM records WHERE c1 >= ? AND c1 < ? AND c2 <> 20 AND " + code +
                    " = ?" + (documents.empty() ? "" : " AND " + number + " IN (" + documents + ")") +
                    " ORDER BY rid",
                values);
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawGoodsItemLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same copy of the goods item's lines of sjk.edb (eleven fields: 编号, 实际编号, 名称, 颜色, 尺码,
// 数量, 单位, 金额, 利润, 日期, 单据号) into a new file, then the grouped sums per 编号 and 实际编号.
void BM_RawDrillDown(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  const std::string fields = bench_table::Columns(1, 11);
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(folder / "raw_mssjk.db", rt::ToOsPath(paths.sjk), "y");
    sqlite3_exec(db, ("CREATE TABLE records (rid INTEGER PRIMARY KEY, " + fields + ")").c_str(), nullptr,
                 nullptr, nullptr);
    RawRows(db,
            "INSERT INTO records (rid, " + fields +
                ") SELECT rid, c6, c7, c8, c9, c10, c11, c12, c14, c15, c1, c3 FROM y.records WHERE c6 = ? "
                "ORDER BY c6, rid",
            {rt::Value(DrillDownCode())});
    rows = RawRows(db,
                   "SELECT c1, c2, min(rid), c3, c4, c5, c7, total(c6), total(c8), total(c9) FROM records "
                   "GROUP BY c1, c2 ORDER BY 3");
    sqlite3_close(db);
  }
  state.counters["rows"] = static_cast<double>(rows);
  ReportLoad(state);
}
BENCHMARK(BM_RawDrillDown)->Unit(benchmark::kMillisecond)->Iterations(5);

// The last goods item's last cell code (A<5 digits>34 of goods 49999).
constexpr std::string_view kLastCellCode = "A4999934";

// The finder narrows the goods through the goods table: by the bytes of 总条码 until the goods
// lookup has made the index of its pieces (the first row, run before that index exists), through
// that index afterwards, as in a shop where line entry has looked a code up once.
void FindLastCellCode(benchmark::State& state, bool pieces) {
  const tarvin::StatsTablePaths& paths = Collected();
  if (pieces) {
    rt::TableFile goods;
    goods.Open(paths.goods, kPassword);
    goods.KeepPieces("总条码");
  }
  bool found = false;
  for (auto _ : state)
    found = tarvin::FindByArticleNumber(paths.lskj, paths.goods, kPassword, kLastCellCode).found;
  state.counters["found"] = found ? 1 : 0;
  ReportLoad(state);
}
void BM_FinderWithoutPiecesIndex(benchmark::State& state) { FindLastCellCode(state, false); }
BENCHMARK(BM_FinderWithoutPiecesIndex)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FinderByArticleNumber(benchmark::State& state) { FindLastCellCode(state, true); }
BENCHMARK(BM_FinderByArticleNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same narrowing of lskj in raw SQLite (总条码 holding the code, in record order), each record
// tested for the code as a whole cell until the first that has it.
void BM_RawFinderByArticleNumber(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  const std::string codes = RawColumn(paths.lskj, "总条码");
  const std::string goods = RawColumn(paths.lskj, "商品编号");
  const std::string header = RawColumn(paths.lskj, "表头");
  sqlite3* db = bench_table::RawOpen(paths.lskj);
  bool found = false;
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       ("SELECT " + goods + ", " + codes + ", " + header + " FROM records WHERE instr(" +
                        codes + ", ?) > 0 ORDER BY rid")
                           .c_str(),
                       -1, &s, nullptr);
    bench_table::RawBind(s, 1, rt::Value(std::string(kLastCellCode)));
    found = false;
    while (!found && sqlite3_step(s) == SQLITE_ROW) {
      const std::string text(reinterpret_cast<const char*>(sqlite3_column_blob(s, 1)),
                             sqlite3_column_bytes(s, 1));
      const std::string head(reinterpret_cast<const char*>(sqlite3_column_blob(s, 2)),
                             sqlite3_column_bytes(s, 2));
      found = tarvin::FindArticleCodeCell(text, head, kLastCellCode).row != 0;
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  state.counters["found"] = found ? 1 : 0;
  ReportLoad(state);
}
BENCHMARK(BM_RawFinderByArticleNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

// The navigator's load: the goods copied by 商品编号 into lskj.edb.
void BM_NavigatorLoad(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  for (auto _ : state) {
    rt::TableFile goods;
    goods.Open(paths.goods, kPassword);
    goods.SortTo(paths.lskj, "商品编号", {}, tarvin::GoodsLookupFields(), kPassword);
  }
  ReportLoad(state);
}
BENCHMARK(BM_NavigatorLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same sorted copy of the six fields into a new file in raw SQLite.
void BM_RawNavigatorLoad(benchmark::State& state) {
  const tarvin::StatsTablePaths& paths = Collected();
  std::string columns;
  for (const std::string& field : tarvin::GoodsLookupFields())
    columns += (columns.empty() ? "" : ", ") + RawColumn(paths.goods, field);
  const std::string key = RawColumn(paths.goods, "商品编号");
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(folder / "raw_lskj.db", rt::ToOsPath(paths.goods), "g");
    sqlite3_exec(
        db,
        ("CREATE TABLE records AS SELECT rid, " + columns + " FROM g.records ORDER BY " + key + ", rid")
            .c_str(),
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ReportLoad(state);
}
BENCHMARK(BM_RawNavigatorLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
