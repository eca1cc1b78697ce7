// The category writes against raw SQLite (SQLCipher, same key, same files) doing the same updates
// in one transaction in the same run, on the goods benchmarks' 50,000 goods with one commission
// row each (tck\tcb.edb); every tenth goods item (5,000) is filed under 服装\裤装.
// - Renaming that category (RefileGoodsByPrefix): the goods and their commission rows take the new
//   path, in one change across spkc.edb and tcb.edb. Raw: one UPDATE per file with the same
//   category test, in one transaction over both files.
// - 执行调整 moving all 5,000 staged goods of the category to another (AdjustStagedGoods; the
//   staging is untimed): the category's records deleted, the staged ones appended with their new
//   path, the table purged and the commission rows refiled. Raw: the same delete, insert from the
//   staging file, renumbering and commission update in one transaction.
// Each iteration moves the goods one way and the next moves them back, so every one does the same
// work.
// Run: build/bench/bench_goods_categories
#include <benchmark/benchmark.h>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "goods/category_refile.h"
#include "goods/goods_entry.h"
#include "goods_bench_data.h"

namespace {

using bench_goods::Code;
using bench_goods::Data;
using bench_goods::kGoods;
using bench_table::Hex;
using bench_table::kPassword;
using bench_table::RawExec;
using bench_table::RawOpen;

constexpr const char* kTrousers = "服装\\裤装";
constexpr const char* kLongTrousers = "服装\\长裤";

// The goods data with one commission row per goods item, made once per run.
const bench_goods::GoodsData& DataWithRows() {
  static const bool rows = [] {
    const std::string commission = rt::JoinPath(Data().context.commission_folder, "tcb.edb");
    rt::TableFile table;
    table.Open(commission, kPassword);
    table.RemoveAll();
    table.Begin();
    for (int i = 0; i < kGoods; ++i)
      table.Append({i % 10 == 0 ? kTrousers : "服装\\上衣", Code(i), "货" + std::to_string(i),
                    "0|0|0|0|0|0|0|0", "&", "", "/ "});
    table.Commit();
    return true;
  }();
  (void)rows;
  return Data();
}

struct Module {
  Module() : module(DataWithRows().context) {
    Data().Restore();
    module.GoodsModuleEntry(99, 0);
  }
  tarvin::GoodsModule module;
};

sqlite3* RawOpenWith(const std::string& main,
                     const std::vector<std::pair<std::string, std::string>>& attached) {
  sqlite3* db = RawOpen(main);
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  for (const auto& [path, name] : attached) {
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, ("ATTACH DATABASE ? AS " + name + " KEY ?").c_str(), -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, rt::ToOsPath(path).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(attach, 2, key.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
  }
  return db;
}

// The category test on column 1 (分类) of a table, as bound text.
std::string InCategorySql(const std::string& table, const std::string& path) {
  return "(" + table + ".c1 = X'" + Hex(path) + "' OR substr(" + table + ".c1, 1, " +
         std::to_string(path.size() + 1) + ") = X'" + Hex(path + "\\") + "')";
}
std::string RefiledSql(const std::string& table, const std::string& from, const std::string& to) {
  return "X'" + Hex(to) + "' || substr(" + table + ".c1, " + std::to_string(from.size() + 1) + ")";
}

void BM_RenameCategory_Engine(benchmark::State& state) {
  Module m;
  bool forth = true;
  for (auto _ : state) {
    const tarvin::CategoryWriteResult result = tarvin::RefileGoodsByPrefix(
        m.module, forth ? kTrousers : kLongTrousers, forth ? kLongTrousers : kTrousers);
    if (!result.done || result.goods_changed != kGoods / 10) state.SkipWithError("refile failed");
    forth = !forth;
  }
}

void BM_RenameCategory_Raw(benchmark::State& state) {
  Module m;
  m.module.CloseAllTables();
  const tarvin::GoodsTableSet& tables = m.module.TableSet();
  sqlite3* db = RawOpenWith(tables.goods, {{tables.commission, "tcb"}});
  bool forth = true;
  for (auto _ : state) {
    const std::string from = forth ? kTrousers : kLongTrousers;
    const std::string to = forth ? kLongTrousers : kTrousers;
    RawExec(db, "BEGIN");
    RawExec(db, "UPDATE main.records SET c1 = " + RefiledSql("records", from, to) + " WHERE " +
                    InCategorySql("records", from));
    RawExec(db, "UPDATE tcb.records SET c1 = " + RefiledSql("records", from, to) + " WHERE " +
                    InCategorySql("records", from));
    RawExec(db, "COMMIT");
    forth = !forth;
  }
  sqlite3_close_v2(db);
}

void BM_AdjustCategory_Engine(benchmark::State& state) {
  Module m;
  bool forth = true;
  std::vector<tarvin::ListedGoods> listed;
  for (auto _ : state) {
    state.PauseTiming();
    tarvin::StageCategoryGoods(m.module, forth ? kTrousers : kLongTrousers, listed);
    std::vector<int> ticked;
    for (int r = 1; r <= static_cast<int>(listed.size()); ++r) ticked.push_back(r);
    state.ResumeTiming();
    const tarvin::CategoryWriteResult result = tarvin::AdjustStagedGoods(
        m.module, forth ? kTrousers : kLongTrousers, ticked, forth ? kLongTrousers : kTrousers);
    if (!result.done || result.goods_changed != kGoods / 10) state.SkipWithError("adjustment failed");
    forth = !forth;
  }
}

void BM_AdjustCategory_Raw(benchmark::State& state) {
  Module m;
  std::vector<tarvin::ListedGoods> listed;
  const tarvin::GoodsTableSet& tables = m.module.TableSet();
  const int fields = m.module.CurrentTable(tables.goods)->FieldCount();
  const std::string columns = bench_table::Columns(1, fields);
  const std::string later_columns = bench_table::Columns(2, fields);
  bool forth = true;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string from = forth ? kTrousers : kLongTrousers;
    const std::string to = forth ? kLongTrousers : kTrousers;
    tarvin::StageCategoryGoods(m.module, from, listed);
    m.module.CloseAllTables();
    sqlite3* db = RawOpenWith(tables.goods, {{tables.commission, "tcb"}, {tables.staging, "staged"}});
    state.ResumeTiming();
    RawExec(db, "BEGIN");
    RawExec(db, "DELETE FROM main.records WHERE " + InCategorySql("records", from));
    // The engine keeps record numbers 1 … N: the rest close up, the staged records follow.
    RawExec(db, "CREATE TEMP TABLE renumber (old INTEGER PRIMARY KEY, new INTEGER)");
    RawExec(db, "INSERT INTO renumber SELECT rid, row_number() OVER (ORDER BY rid) FROM main.records");
    RawExec(db, "UPDATE main.records SET rid = -rid");
    RawExec(db, "UPDATE main.records SET rid = (SELECT new FROM renumber WHERE old = -main.records.rid)");
    RawExec(db, "DROP TABLE renumber");
    RawExec(db, "INSERT INTO main.records (rid, del, " + columns +
                    ") SELECT rid + (SELECT count(*) FROM "
                    "main.records), 0, X'" +
                    Hex(to) + "', " + later_columns + " FROM staged.records ORDER BY rid");
    RawExec(db, "UPDATE tcb.records SET c1 = X'" + Hex(to) +
                    "' WHERE c2 IN (SELECT c3 FROM "
                    "staged.records)");
    RawExec(db, "COMMIT");
    state.PauseTiming();
    sqlite3_close_v2(db);
    state.ResumeTiming();
    forth = !forth;
  }
}

}  // namespace

BENCHMARK(BM_RenameCategory_Engine)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RenameCategory_Raw)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_AdjustCategory_Engine)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_AdjustCategory_Raw)->Unit(benchmark::kMillisecond)->Iterations(6);
