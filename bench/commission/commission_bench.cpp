// Commission statistics on a shop's year (110,000 documents, 500,000 lines, 20 commission people,
// 20 % of the lines attached to one of 200 objects), each window's run over the whole year beside
// the same copies and grouped queries in raw SQLite on the same files, and one direct GROUP BY on
// the year table: the summary by sales total by person and every person by goods, the commission
// statistics by document for every person, the attachment statistics by object. The windows run
// off screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_year.h"
#include "commission/commission_tables.h"
#include "commission/statistics/attachment_statistics_window.h"
#include "commission/statistics/commission_statistics_window.h"
#include "commission/statistics/commission_summary_window.h"
#include "core/sub_application_module.h"
#include "core/table_schema.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"

namespace {

using bench_shop_year::FullYear;
using bench_table::kPassword;
using bench_table::RawRows;

const rt::DateTime kStart = rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1);
const rt::DateTime kEnd = rt::DateTime::FromParts(bench_shop_year::kYear, 12, 31);

// The shop's year with its commission settings: bands, the 200 objects and their ratios, the
// commission people.
struct Shop {
  Shop() : module(FullYear().context) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto& shop = FullYear();
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterCommissionTables(registry);
    tarvin::MakeMissingTables(registry, shop.program, kPassword);
    const std::string tck = shop.context.commission_folder;
    Fill(rt::JoinPath(tck, "zetc.edb"), 3, [](int i) {
      return std::vector<rt::FieldValue>{{1, i * 50000.0}, {2, (i + 1) * 50000.0}, {3, 0.01 * (i + 1)}};
    });
    Fill(rt::JoinPath(tck, "fcbl.edb"), 3, [](int i) {
      if (i == 0) return std::vector<rt::FieldValue>{{1, std::string("固定比例")}, {5, std::string("0.01")}};
      return std::vector<rt::FieldValue>{{1, "分段比例" + std::to_string(i)},
                                         {2, std::to_string((i - 1) * 5000)},
                                         {3, std::to_string(i * 5000)},
                                         {5, std::string("0.02")}};
    });
    Fill(rt::JoinPath(tck, "glyg.edb"), bench_shop_year::kAttachmentObjects, [](int i) {
      return std::vector<rt::FieldValue>{{1, bench_shop_year::AttachmentObject(i)},
                                         {3, std::string(i % 2 ? "分段比例" : "固定比例")}};
    });
    Fill(rt::JoinPath(shop.context.personnel_folder, "tcyg.edb"), bench_shop_year::kCommissionPeople,
         [](int i) {
           return std::vector<rt::FieldValue>{{1, bench_shop_year::CommissionPerson(i)}};
         });
  }
  template <typename Row>
  static void Fill(const std::string& path, int count, Row row) {
    rt::TableFile table;
    table.Open(path, kPassword);
    table.RemoveAll();
    table.Begin();
    for (int i = 0; i < count; ++i) {
      table.AppendBlank();
      table.Write(row(i));
    }
    table.Commit();
  }
  tarvin::SubApplicationModule module;
  tarvin::dialogs::PrintServices print;
};

Shop& TheShop() {
  static Shop shop;
  return shop;
}

template <typename Window>
void SetYear(Window& window) {
  window.日期框1.SetValue(kStart);
  window.日期框2.SetValue(kEnd);
}

void BM_SummaryByPerson(benchmark::State& state) {
  tarvin::CommissionSummaryWindow window(TheShop().module);
  window.Create();
  SetYear(window);
  window.方法框.SetListIndex(2);
  for (auto _ : state) window.CommissionSummaryRun();
  state.counters["rows"] = rt::GridRowCount(window.提成统计表.Grid());
}
BENCHMARK(BM_SummaryByPerson)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummaryEveryPersonByGoods(benchmark::State& state) {
  tarvin::CommissionSummaryWindow window(TheShop().module);
  window.Create();
  SetYear(window);
  window.方法框.SetListIndex(0);
  window.提成人框.SetListIndex(0);
  for (auto _ : state) window.CommissionSummaryRun();
  state.counters["rows"] = rt::GridRowCount(window.提成统计表.Grid());
}
BENCHMARK(BM_SummaryEveryPersonByGoods)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StatisticsByDocumentEveryPerson(benchmark::State& state) {
  tarvin::CommissionStatisticsWindow window(TheShop().module, TheShop().print);
  window.Create();
  SetYear(window);
  window.单选框1.SetValue(true);
  window.方法框.SetListIndex(0);
  window.提成人框.SetListIndex(0);
  for (auto _ : state) window.CommissionStatisticsRun();
  state.counters["rows"] = rt::GridRowCount(window.提成统计表.Grid());
}
BENCHMARK(BM_StatisticsByDocumentEveryPerson)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AttachmentByObject(benchmark::State& state) {
  tarvin::AttachmentStatisticsWindow window(TheShop().module, TheShop().print);
  window.Create();
  SetYear(window);
  window.方法框.SetListIndex(2);
  for (auto _ : state) window.AttachmentStatisticsRun();
  state.counters["rows"] = rt::GridRowCount(window.提成统计表.Grid());
}
BENCHMARK(BM_AttachmentByObject)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the same work in raw SQLite ----

// The keys of a column of a raw file in first-occurrence order.
std::vector<std::string> RawKeys(sqlite3* db, const std::string& table, const char* column) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(
      db,
      ("SELECT " + std::string(column) + " FROM " + table + " GROUP BY " + column + " ORDER BY min(rowid)")
          .c_str(),
      -1, &s, nullptr);
  std::vector<std::string> keys;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
    keys.emplace_back(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
  }
  sqlite3_finalize(s);
  return keys;
}

// The period's records of a year table (`columns`, and `where` beside the dates) copied into a new
// file and indexed on its column `key`; then per key, in first-occurrence order, `listing` over
// that key's records (grouped sums or every row; its one parameter is the key). The rows the
// listings gave.
std::size_t RawPeriodByKey(const std::string& year_table, const std::string& columns,
                           const std::string& where, const char* key, const std::string& listing) {
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  sqlite3* db = bench_table::RawCreateAttached(folder / "raw_tcsj.db", rt::ToOsPath(year_table), "y");
  RawRows(db,
          "CREATE TABLE records AS SELECT " + columns + " FROM y.records WHERE c1 >= ? AND c1 < ?" + where +
              " ORDER BY rowid",
          {rt::Value(kStart.Days()), rt::Value(kEnd.Days() + 1)});
  bench_table::RawExec(db, "CREATE INDEX ix ON records (" + std::string(key) + ", rowid)");
  std::size_t rows = 0;
  for (const std::string& value : RawKeys(db, "records", key))
    rows += RawRows(db, listing, {rt::Value(value)});
  sqlite3_close(db);
  return rows;
}

// 名称 c8, 单位名 c4, 金额 c14, 提成人 c17, 提成金额 c19, 关联人 c20 of the line table.
void BM_RawSummaryByPerson(benchmark::State& state) {
  TheShop();
  const std::filesystem::path folder = rt::ToOsPath(bench_table::Folder());
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db =
        bench_table::RawCreateAttached(folder / "raw_lszsjk.db", rt::ToOsPath(FullYear().lines), "y");
    RawRows(
        db,
        "CREATE TABLE records AS SELECT c17, c14, c19 FROM y.records WHERE c1 >= ? AND c1 < ? ORDER BY rowid",
        {rt::Value(kStart.Days()), rt::Value(kEnd.Days() + 1)});
    rows = RawRows(db, "SELECT c17, sum(c14) FROM records GROUP BY c17 ORDER BY min(rowid)");
    sqlite3_close(db);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawSummaryByPerson)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawSummaryEveryPersonByGoods(benchmark::State& state) {
  TheShop();
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawPeriodByKey(
        FullYear().lines, "c8, c14, c19, c17", "", "c17",
        "SELECT c8, sum(c14), sum(c19) FROM records WHERE c17 = ? GROUP BY c8 ORDER BY min(rowid)");
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawSummaryEveryPersonByGoods)->Unit(benchmark::kMillisecond)->Iterations(3);

// 单据号 c3, 单位名 c4, 金额 c7, 提成人 c9, 提成额 c10, 结算 c13, 关联人 c17 of the header table.
void BM_RawStatisticsByDocumentEveryPerson(benchmark::State& state) {
  TheShop();
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawPeriodByKey(FullYear().headers, "c3, c4, c7, c10, c13, c9, c17", "", "c9",
                          "SELECT c3, c4, c7, c10, c13 FROM records WHERE c9 = ? ORDER BY rowid");
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawStatisticsByDocumentEveryPerson)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawAttachmentByObject(benchmark::State& state) {
  TheShop();
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawPeriodByKey(FullYear().lines, "c20, c14", " AND c20 <> x''", "c20",
                          "SELECT c20, sum(c14) FROM records WHERE c20 = ? GROUP BY c20 ORDER BY min(rowid)");
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RawAttachmentByObject)->Unit(benchmark::kMillisecond)->Iterations(3);

// One GROUP BY on the year table: every person's sales and commission of the year.
void BM_DirectGroupByPerson(benchmark::State& state) {
  TheShop();
  sqlite3* db = bench_table::RawOpen(FullYear().lines);
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = RawRows(db, "SELECT c17, sum(c14), sum(c19) FROM records WHERE c1 >= ? AND c1 < ? GROUP BY c17",
                   {rt::Value(kStart.Days()), rt::Value(kEnd.Days() + 1)});
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DirectGroupByPerson)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
