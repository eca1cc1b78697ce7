// Goods lookups and the goods-table rebuild against raw SQLite (SQLCipher, same key, same file)
// doing the same work in the same run. The goods table holds 50,000 goods, every other one a
// colour × size item (3 × 4 cells) with amounts, prices and article codes per cell, and four
// warehouses; it is encrypted with the table password.
// - Lookups: by 商品编号 (a hit on the last record, and a miss), by a per-cell article code of the
//   last record, and the list of one quick-code letter, on the goods module's own handle of the
//   table; raw SQLite runs the same narrowing query, with the same page cache, and the same exact
//   test on what it returns.
// - Rebuild: adding a fifth warehouse, against the bare work: copying the table and its companion
//   to the backup, then a raw create and insert-select in one transaction, renamed into place.
// - The goods navigator's list: all goods, and one category of 5,000 goods (every tenth goods item
//   is filed under 服装\裤装), copied into the view table and shown in the 17-column list (the
//   grid's model, no painting), against the bare work: the engine's filtered copy into the view
//   table and a plain read of the same records' fields.
// Run: build/bench/bench_goods
#include <benchmark/benchmark.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "goods/category_path.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "goods/navigator_list.h"
#include "goods_bench_data.h"
#include "runtime/cipher/cipher.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table_change.h"
#include "runtime/table/table_keys.h"
#include "stock/warehouse_changes.h"

namespace {

using bench_goods::Code;
using bench_goods::Data;
using bench_goods::GoodsData;
using bench_goods::kGoods;
using bench_table::Columns;
using bench_table::Folder;
using bench_table::kPassword;
using bench_table::RawOpen;

// ---- lookups ----

// The goods table as the goods windows use it: the module's long-lived handle, which keeps the
// table's decrypted pages. Raw SQLite gets the same page cache; both sides scan once untimed.
constexpr int kPageCacheKib = 64 * 1024;

struct ModuleTable {
  ModuleTable() : module(Data().context) {
    module.GoodsModuleEntry(99, 0);
    goods = module.CurrentTable(module.TableSet().goods);
    if (goods != nullptr) tarvin::FindGoodsByCode(*goods, "SP99999");
  }
  tarvin::GoodsModule module;
  rt::TableFile* goods = nullptr;
};

std::string_view Blob(sqlite3_stmt* s, int column) {
  return {static_cast<const char*>(sqlite3_column_blob(s, column)),
          static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

sqlite3* RawOpenWarm() {
  sqlite3* db = RawOpen(Data().goods);
  sqlite3_exec(db, ("PRAGMA cache_size = -" + std::to_string(kPageCacheKib)).c_str(), nullptr, nullptr,
               nullptr);
  sqlite3_exec(db, "SELECT count(*) FROM records WHERE c3 = 'SP99999'", nullptr, nullptr, nullptr);
  return db;
}

// Today's lookups before the key indexes: the same goods in a copy without them, opened with the
// engine's key indexes off so it stays so, with the module's page cache.
struct UnindexedTable {
  UnindexedTable() {
    const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
    const std::string path = rt::JoinPath(bench_table::Folder(), "spkc-unindexed.edb");
    static const bool copied = [&] {
      rt::TableFile source;
      return source.Open(Data().goods, kPassword) && source.CopyTo(path, {}, {}, kPassword);
    }();
    if (copied && goods.Open(path, kPassword)) goods.SetPageCacheLimit(kPageCacheKib);
    rt::SetIndexedKeys(keys);
    tarvin::FindGoodsByCode(goods, "SP99999");
  }
  rt::TableFile goods;
};

const std::string kLastCode = Code(kGoods - 1);
const std::string kLastCellCode = "A4999934";

void BM_FindByCode_Engine(benchmark::State& state) {
  ModuleTable table;
  const std::string code = state.range(0) ? kLastCode : "SP99999";
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::FindGoodsByCode(*table.goods, code));
}

void BM_FindByCode_Unindexed(benchmark::State& state) {
  UnindexedTable table;
  const std::string code = state.range(0) ? kLastCode : "SP99999";
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::FindGoodsByCode(table.goods, code));
}

// A plain goods item's whole 总条码 (its code), through the index on 总条码.
void BM_FindByBarcode_Engine(benchmark::State& state) {
  ModuleTable table;
  const std::string code = Code(kGoods - 2);
  // The article code list is built by the first lookup; timed are the lookups after it.
  tarvin::FindGoodsByArticleCode(*table.goods, code);
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::FindGoodsByArticleCode(*table.goods, code));
}

void BM_FindByBarcode_Raw(benchmark::State& state) {
  sqlite3* db = RawOpenWarm();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT rid, c8, c13 FROM records WHERE c13 = ? ORDER BY rid", -1, &s, nullptr);
  const std::string code = Code(kGoods - 2);
  for (auto _ : state) {
    sqlite3_bind_blob(s, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
    int found = 0;
    while (found == 0 && sqlite3_step(s) == SQLITE_ROW) {
      if (!tarvin::ExtensionFlags::Parse(Blob(s, 1)).CodesPerCell()) found = sqlite3_column_int(s, 0);
    }
    benchmark::DoNotOptimize(found);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

void BM_FindByCode_Raw(benchmark::State& state) {
  sqlite3* db = RawOpenWarm();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT rid, c3 FROM records WHERE c3 = ? ORDER BY rid LIMIT 1", -1, &s, nullptr);
  const std::string code = state.range(0) ? kLastCode : "SP99999";
  for (auto _ : state) {
    sqlite3_bind_blob(s, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
    int found = 0;
    if (sqlite3_step(s) == SQLITE_ROW && Blob(s, 1) == code) found = sqlite3_column_int(s, 0);
    benchmark::DoNotOptimize(found);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

void BM_FindByCellCode_Engine(benchmark::State& state) {
  ModuleTable table;
  tarvin::FindGoodsByArticleCode(*table.goods, kLastCellCode);  // builds the article code list
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::FindGoodsByArticleCode(*table.goods, kLastCellCode));
}

void BM_FindByCellCode_Raw(benchmark::State& state) {
  sqlite3* db = RawOpenWarm();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT rid, c8, c13, c16 FROM records WHERE instr(c13, ?) > 0 ORDER BY rid", -1, &s,
                     nullptr);
  for (auto _ : state) {
    sqlite3_bind_blob(s, 1, kLastCellCode.data(), static_cast<int>(kLastCellCode.size()), SQLITE_STATIC);
    int found = 0;
    while (found == 0 && sqlite3_step(s) == SQLITE_ROW) {
      const bool per_cell = tarvin::ExtensionFlags::Parse(Blob(s, 1)).CodesPerCell();
      const bool hit = per_cell ? tarvin::FindArticleCodeCell(Blob(s, 2), Blob(s, 3), kLastCellCode).row != 0
                                : Blob(s, 2) == kLastCellCode;
      if (hit) found = sqlite3_column_int(s, 0);
    }
    benchmark::DoNotOptimize(found);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

void BM_ListByQuickCode_Engine(benchmark::State& state) {
  ModuleTable table;
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::ListGoodsByQuickCode(*table.goods, "c"));
}

void BM_ListByQuickCode_Unindexed(benchmark::State& state) {
  UnindexedTable table;
  for (auto _ : state) benchmark::DoNotOptimize(tarvin::ListGoodsByQuickCode(table.goods, "c"));
}

void BM_ListByQuickCode_Raw(benchmark::State& state) {
  sqlite3* db = RawOpenWarm();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT rid FROM records WHERE c5 >= ? AND c5 < ? AND substr(c5, 1, 1) = ? ORDER BY rid",
                     -1, &s, nullptr);
  for (auto _ : state) {
    sqlite3_bind_blob(s, 1, "c", 1, SQLITE_STATIC);
    sqlite3_bind_blob(s, 2, "d", 1, SQLITE_STATIC);
    sqlite3_bind_blob(s, 3, "c", 1, SQLITE_STATIC);
    std::vector<int> records;
    while (sqlite3_step(s) == SQLITE_ROW) records.push_back(sqlite3_column_int(s, 0));
    benchmark::DoNotOptimize(records);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// ---- rebuild ----

void BM_AddFifthWarehouse_Engine(benchmark::State& state) {
  const GoodsData& data = Data();
  for (auto _ : state) {
    state.PauseTiming();
    data.Restore();
    tarvin::GoodsModule module(data.context);
    module.GoodsModuleEntry(99, 0);
    state.ResumeTiming();
    const tarvin::WarehouseChangeResult result = tarvin::AddWarehouse(module, "405", "五号", "");
    if (result.outcome != tarvin::WarehouseOutcome::kAdded) state.SkipWithError("rebuild failed");
    state.PauseTiming();
    module.CloseAllTables();
    state.ResumeTiming();
  }
  // Later benchmarks (in any order) meet the shared tables as they were.
  data.Restore();
}

void RawExec(sqlite3* db, const std::string& sql) {
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

void BM_AddFifthWarehouse_Raw(benchmark::State& state) {
  const GoodsData& data = Data();
  namespace fs = std::filesystem;
  const fs::path goods = rt::ToOsPath(data.goods);
  const fs::path backup = rt::ToOsPath(rt::JoinPath(data.context.goods_folder, "spkcbk.edb"));
  const fs::path staged = rt::ToOsPath(rt::JoinPath(data.context.goods_folder, "~raw.edb"));
  std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
  tarvin::AddStockColumnPairs(fields, {"401", "402", "403", "404", "405"});
  const int old_columns = static_cast<int>(fields.size()) - 2;
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  for (auto _ : state) {
    state.PauseTiming();
    data.Restore();
    state.ResumeTiming();
    fs::copy_file(goods, backup, fs::copy_options::overwrite_existing);
    fs::copy_file(rt::ToOsPath(rt::MemoCompanionPath(data.goods)), fs::path(backup).replace_extension(".edt"),
                  fs::copy_options::overwrite_existing);
    fs::remove(staged);
    sqlite3* db = nullptr;
    sqlite3_open_v2(staged.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    RawExec(db, "PRAGMA cipher_page_size = 4096; PRAGMA cipher_default_page_size = 4096");
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS src KEY ?", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, backup.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(attach, 2, key.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    RawExec(db, "BEGIN");
    RawExec(db,
            "CREATE TABLE fields (pos INTEGER PRIMARY KEY, name BLOB, type INTEGER, length INTEGER);"
            "CREATE TABLE records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, " +
                Columns(1, static_cast<int>(fields.size())) + ")");
    sqlite3_stmt* field = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fields VALUES (?, ?, ?, ?)", -1, &field, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      sqlite3_bind_int(field, 1, static_cast<int>(i) + 1);
      sqlite3_bind_blob(field, 2, fields[i].name.data(), static_cast<int>(fields[i].name.size()),
                        SQLITE_STATIC);
      sqlite3_bind_int(field, 3, static_cast<int>(fields[i].type));
      sqlite3_bind_int(field, 4, fields[i].length);
      sqlite3_step(field);
      sqlite3_reset(field);
    }
    sqlite3_finalize(field);
    RawExec(db, "INSERT INTO records (rid, del, " + Columns(1, old_columns) + ") SELECT rid, del, " +
                    Columns(1, old_columns) + " FROM src.records ORDER BY rid");
    RawExec(db, "COMMIT");
    sqlite3_close_v2(db);
    fs::rename(staged, goods);
  }
  // The raw file is no table of the engine (no application id): put the table back.
  data.Restore();
}

// ---- the navigator's list ----

// Arg 1: the category 服装\裤装 (5,000 goods); 0: every goods item.
std::string ListedPath(const benchmark::State& state) { return state.range(0) ? "服装\\裤装" : ""; }

void BM_ShowGoodsInNavigator(benchmark::State& state) {
  ModuleTable table;
  const rt::GridHandle grid = rt::CreateGrid();
  tarvin::BuildGoodsNavigatorHeader(grid, "颜色", "尺码");
  const std::string path = ListedPath(state);
  for (auto _ : state) {
    if (!tarvin::ShowGoodsOfCategory(table.module, grid, path)) state.SkipWithError("view table not filled");
  }
  state.counters["rows"] = rt::GridRowCount(grid) - tarvin::kNavigatorHeaderRows;
  rt::DestroyGrid(grid);
}

void BM_ShowGoodsInNavigator_Bare(benchmark::State& state) {
  ModuleTable table;
  const std::string path = ListedPath(state);
  const tarvin::GoodsTableSet& tables = table.module.TableSet();
  rt::TableFilter filter;
  tarvin::AddCategoryTerm(filter, "分类", path);
  rt::TableFile* goods = table.module.CurrentTable(tables.goods);
  std::vector<std::string> fields;
  for (const rt::FieldDesc& field : goods->Fields()) fields.push_back(field.name);
  for (auto _ : state) {
    goods->CopyTo(tables.view + ".bare.edb", filter, fields, kPassword);
    rt::TableFile view;
    view.Open(tables.view + ".bare.edb", kPassword);
    std::size_t bytes = 0;
    for (bool more = view.First(); more; more = view.Next()) {
      for (const char* field : {"分类", "商品编号", "商品名称", "助记码", "扩展方式", "单位", "表头"})
        bytes += view.ReadText(field).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}

}  // namespace

BENCHMARK(BM_ShowGoodsInNavigator)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowGoodsInNavigator_Bare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByCode_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByCode_Raw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByCode_Unindexed)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByBarcode_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByBarcode_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByCellCode_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByCellCode_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByQuickCode_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByQuickCode_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByQuickCode_Unindexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddFifthWarehouse_Engine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddFifthWarehouse_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
