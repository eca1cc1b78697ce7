// Line entry's goods lookups and listings over the goods benchmarks' spkc.edb of 50,000 goods
// (every other goods item a colour × size item with article codes per cell, four warehouses), and
// of 200,000 for the article codes, each against raw SQLite (SQLCipher, same key, same file, same
// indexes) doing the same work in the same run. As line entry does, every lookup opens the table,
// finds, reads the hit's flags and closes it; the raw side opens the file, runs the same narrowing
// queries and the same exact test, and closes it.
// - 货号: a per-cell code of the last goods item with them, a code no goods item has, and a plain
//   item's whole 总条码; on an unchanged file, right after a posting wrote the file, and as the
//   first lookup of a freshly started process; and apart, the one build of the pieces a goods table
//   made before them pays at its first lookup.
// - 名称 and 编号 of the last record (Arg 0 name, Arg 1 code).
// - The quick-code listing of one letter (about 1,900 goods): the records and their 13 navigator
//   fields, stopped goods left out.
// - The category listing of 服装\裤装 (5,000 goods) into lsk\lsmxxzk.edb with the 14 navigator
//   fields; the raw side writes the same rows into a new encrypted file.
// Run: build/bench/bench_line_entry
#include <benchmark/benchmark.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../goods/goods_bench_data.h"
#include "../runtime_table/bench_tables.h"
#include "documents/line_entry/line_entry_listing.h"
#include "documents/line_entry/line_entry_window.h"
#include "goods/category_path.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "goods/matrix_text.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace {

using bench_goods::Code;
using bench_goods::Data;
using bench_goods::kGoods;
using bench_table::kPassword;
using bench_table::RawOpen;

const std::string kMissingCode = "A9999999";
const std::string kCategory = "服装\\裤装";

// The raw column ("c<n>") of a goods field.
std::string RawColumn(std::string_view field) {
  const std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == field) return "c" + std::to_string(i + 1);
  std::vector<rt::FieldDesc> all = fields;
  tarvin::AddStockColumnPairs(all, bench_goods::kWarehouses);
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == field) return "c" + std::to_string(i + 1);
  return "c1";
}

std::string_view Blob(sqlite3_stmt* s, int column) {
  const void* data = sqlite3_column_blob(s, column);
  if (data == nullptr) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_blob(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// ---- lookups ----

// Arg 1 of the article-code benchmarks: the 50,000 goods (0) or 200,000 (1). The goods table keeps
// its article-code pieces from the first lookup on; each data set gets it before any timing.
const bench_goods::GoodsData& GoodsOfSize(const benchmark::State& state) {
  const bench_goods::GoodsData& data = state.range(1) ? bench_goods::LargeData() : Data();
  static bool kept[2] = {false, false};
  if (!kept[state.range(1)]) {
    rt::TableFile goods;
    goods.Open(data.goods, kPassword);
    kept[state.range(1)] = goods.KeepPieces("总条码");
  }
  return data;
}

// Arg 0: 1 a per-cell code of the last goods item that has them, 0 a code no goods item has, 2 the
// whole 总条码 of a plain goods item (its code).
std::string ArticleCodeOf(const benchmark::State& state, int goods) {
  if (state.range(0) == 2) return Code(goods - 2);
  if (state.range(0) == 0) return kMissingCode;
  char code[16];
  std::snprintf(code, sizeof code, "A%05d34", goods - 1);
  return code;
}

// As line entry does it: the table opened, the code found, the hit's flags read, the table closed.
tarvin::ArticleCodeHit LineEntryArticleCodeLookup(const std::string& path, const std::string& code) {
  rt::TableFile goods;
  goods.Open(path, kPassword);
  const tarvin::ArticleCodeHit hit = tarvin::FindGoodsByArticleCode(goods, code);
  if (hit.record != 0) benchmark::DoNotOptimize(goods.ReadText("扩展方式"));
  return hit;
}

void BM_LineEntryArticleCode(benchmark::State& state) {
  const bench_goods::GoodsData& data = GoodsOfSize(state);
  const std::string code = ArticleCodeOf(state, data.count);
  for (auto _ : state) {
    const tarvin::ArticleCodeHit hit = LineEntryArticleCodeLookup(data.goods, code);
    if ((hit.record == 0) != (state.range(0) == 0)) state.SkipWithError("wrong answer");
  }
}

// The same lookup right after a posting wrote the goods table (one item's stock in a change across
// files, committed, untimed): the next open checks the changed file again and the lookup must not
// build anything.
void BM_LineEntryArticleCodeAfterPosting(benchmark::State& state) {
  const bench_goods::GoodsData& data = GoodsOfSize(state);
  const std::string code = ArticleCodeOf(state, data.count);
  int posted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      rt::TableChange change;
      change.Open({{data.goods, kPassword}});
      rt::TableFile& goods = change.Table(data.goods);
      goods.Goto(1 + posted++ % data.count);
      goods.Write("K401数量", rt::Value(std::to_string(posted % 9)));
      change.Commit();
    }
    state.ResumeTiming();
    const tarvin::ArticleCodeHit hit = LineEntryArticleCodeLookup(data.goods, code);
    if ((hit.record == 0) != (state.range(0) == 0)) state.SkipWithError("wrong answer");
  }
}

// The first lookup after the program started: each iteration starts this program again with
// --first-lookup, which times its one lookup (the table's first open in the process included) and
// reports wall and CPU milliseconds; the process start itself is not the lookup's.
void BM_LineEntryArticleCodeFirstAfterStart(benchmark::State& state) {
  const bench_goods::GoodsData& data = GoodsOfSize(state);
  const std::string code = ArticleCodeOf(state, data.count);
  const std::string command =
      "/proc/" + std::to_string(getpid()) + "/exe --first-lookup '" + rt::ToOsPath(data.goods) + "' " + code;
  double cpu_ms = 0;
  for (auto _ : state) {
    std::FILE* child = popen(command.c_str(), "r");
    double wall = -1, cpu = -1;
    int found = 0;
    if (child == nullptr || std::fscanf(child, "%lf %lf %d", &wall, &cpu, &found) != 3) {
      if (child) pclose(child);
      state.SkipWithError("child failed");
      break;
    }
    pclose(child);
    if ((found == 0) != (state.range(0) == 0)) state.SkipWithError("wrong answer");
    state.SetIterationTime(wall / 1000);
    cpu_ms += cpu;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
}

int FirstLookupChild(const char* os_path, const char* code) {
  const auto wall = std::chrono::steady_clock::now();
  timespec cpu_start{}, cpu_end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_start);
  const tarvin::ArticleCodeHit hit = LineEntryArticleCodeLookup(rt::FromOsPath(os_path), code);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_end);
  const double wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
  const double cpu_ms =
      (cpu_end.tv_sec - cpu_start.tv_sec) * 1e3 + (cpu_end.tv_nsec - cpu_start.tv_nsec) / 1e6;
  std::printf("%f %f %d\n", wall_ms, cpu_ms, hit.record);
  return 0;
}

// What a goods table made before the pieces existed pays once, at its first article-code lookup:
// the pieces of every goods item built and kept in the file (a fresh copy each time, untimed).
void BM_ArticleCodePiecesFirstBuild(benchmark::State& state) {
  const bench_goods::GoodsData& data = state.range(0) ? bench_goods::LargeData() : Data();
  const std::string copy = rt::JoinPath(bench_table::Folder(), "pieces_spkc.edb");
  for (auto _ : state) {
    state.PauseTiming();
    rt::CopyTableFiles(bench_goods::GoodsData::Pristine(data.goods), copy);
    rt::TableFile goods;
    goods.Open(copy, kPassword);
    state.ResumeTiming();
    if (!goods.KeepPieces("总条码")) state.SkipWithError("not kept");
  }
}

// The same narrowing as the engine's (the whole 总条码 through its index, codes per cell through
// the pieces the file keeps) and the same exact test, on raw SQLCipher.
void BM_LineEntryArticleCode_Raw(benchmark::State& state) {
  const bench_goods::GoodsData& data = GoodsOfSize(state);
  const std::string code = ArticleCodeOf(state, data.count);
  const std::string column = RawColumn("总条码");
  const std::string piece_table = "px_" + column;
  const std::string select = "SELECT rid, " + RawColumn("扩展方式") + ", " + column + ", " +
                             RawColumn("表头") + " FROM records WHERE ";
  const std::string queries[] = {
      select + column + " = ? ORDER BY rid",
      select + "rid IN (SELECT rid FROM " + piece_table + " WHERE piece = ?) ORDER BY rid"};
  for (auto _ : state) {
    sqlite3* db = RawOpen(data.goods);
    int found = 0;
    std::string flags;
    for (const std::string& sql : queries) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
      BindText(s, 1, code);
      while (sqlite3_step(s) == SQLITE_ROW) {
        const bool per_cell = tarvin::ExtensionFlags::Parse(Blob(s, 1)).CodesPerCell();
        const bool hit = per_cell ? tarvin::FindArticleCodeCell(Blob(s, 2), Blob(s, 3), code).row != 0
                                  : Blob(s, 2) == code;
        if (hit && (found == 0 || sqlite3_column_int(s, 0) < found)) {
          found = sqlite3_column_int(s, 0);
          flags = std::string(Blob(s, 1));
          break;
        }
      }
      sqlite3_finalize(s);
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(flags);
    sqlite3_close(db);
  }
}

// Arg 0: 商品名称, Arg 1: 商品编号, of the last record.
std::string FieldOf(const benchmark::State& state) { return state.range(0) ? "商品编号" : "商品名称"; }
std::string ValueOf(const benchmark::State& state) {
  const int last = kGoods - 1;
  return state.range(0) ? Code(last) : "围巾" + std::to_string(last);  // names go round eight, 围巾 last
}

void BM_LineEntryFieldLookup(benchmark::State& state) {
  // The data set is made before the timed part.
  const std::string& goods_path = Data().goods;
  const bool by_code = state.range(0) != 0;
  const std::string value = ValueOf(state);
  for (auto _ : state) {
    rt::TableFile goods;
    goods.Open(goods_path, kPassword);
    const int record =
        by_code ? tarvin::FindGoodsByCode(goods, value) : tarvin::FindGoodsByName(goods, value);
    if (record == 0) state.SkipWithError("not found");
    benchmark::DoNotOptimize(goods.ReadText("扩展方式"));
  }
}

void BM_LineEntryFieldLookup_Raw(benchmark::State& state) {
  // The data set is made before the timed part.
  const std::string& goods_path = Data().goods;
  const std::string column = RawColumn(FieldOf(state));
  const std::string value = ValueOf(state);
  const std::string sql = "SELECT rid, " + column + ", " + RawColumn("扩展方式") + " FROM records WHERE " +
                          column + " = ? ORDER BY rid LIMIT 1";
  for (auto _ : state) {
    sqlite3* db = RawOpen(goods_path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    BindText(s, 1, value);
    std::string flags;
    if (sqlite3_step(s) == SQLITE_ROW && Blob(s, 1) == value) flags = std::string(Blob(s, 2));
    if (flags.empty()) state.SkipWithError("not found");
    benchmark::DoNotOptimize(flags);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
}

// ---- listings ----

const std::vector<std::string>& ListedFields() {
  static const std::vector<std::string> fields = tarvin::NavigatorFields("401");
  return fields;
}

// 扩展方式 and the 13 listed columns, as line entry reads them for the quick-code listing.
const std::vector<std::string>& QuickListingFields() {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> out = {"扩展方式"};
    out.insert(out.end(), ListedFields().begin(), ListedFields().begin() + 13);
    return out;
  }();
  return fields;
}

void BM_LineEntryQuickCodeListing(benchmark::State& state) {
  // The data set is made before the timed part.
  const std::string& goods_path = Data().goods;
  const std::vector<std::string>& fields = QuickListingFields();
  std::size_t rows = 0;
  for (auto _ : state) {
    rt::TableFile goods;
    goods.Open(goods_path, kPassword);
    std::vector<std::vector<std::string>> listed;
    for (const rt::FieldRow& goods_row : tarvin::ReadGoodsByQuickCode(goods, "c", fields)) {
      if (tarvin::ExtensionFlags::Parse(goods_row.values[0].ToText()).SaleStopped()) continue;
      std::vector<std::string>& row = listed.emplace_back();
      for (int c = 1; c <= 13; ++c) row.push_back(goods_row.values[static_cast<std::size_t>(c)].ToText());
    }
    rows = listed.size();
    benchmark::DoNotOptimize(listed);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_LineEntryQuickCodeListing_Raw(benchmark::State& state) {
  // The data set is made before the timed part.
  const std::string& goods_path = Data().goods;
  const std::vector<std::string>& fields = ListedFields();
  std::string sql = "SELECT " + RawColumn("扩展方式");
  for (int c = 0; c < 13; ++c) sql += ", " + RawColumn(fields[static_cast<std::size_t>(c)]);
  sql += " FROM records WHERE " + RawColumn("助记码") + " >= x'63' AND " + RawColumn("助记码") +
         " < x'64' AND substr(" + RawColumn("助记码") + ", 1, 1) = ? ORDER BY rid";
  for (auto _ : state) {
    sqlite3* db = RawOpen(goods_path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    BindText(s, 1, "c");
    std::vector<std::vector<std::string>> listed;
    while (sqlite3_step(s) == SQLITE_ROW) {
      if (tarvin::ExtensionFlags::Parse(Blob(s, 0)).SaleStopped()) continue;
      std::vector<std::string>& row = listed.emplace_back();
      for (int c = 1; c <= 13; ++c) row.emplace_back(Blob(s, c));
    }
    benchmark::DoNotOptimize(listed);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
}

std::string ScratchTable() { return rt::JoinPath(bench_table::Folder(), "lsmxxzk.edb"); }

void BM_LineEntryCategoryListing(benchmark::State& state) {
  // The data set is made before the timed part.
  const std::string& goods_path = Data().goods;
  for (auto _ : state) {
    if (tarvin::CopyCategoryGoods(goods_path, kPassword, ScratchTable(), kCategory, "401",
                                  tarvin::DocumentMode::kSales,
                                  tarvin::doc_type::kRetail) != tarvin::CategoryListing::kCopied)
      state.SkipWithError("not copied");
  }
  rt::TableFile listed;
  listed.Open(ScratchTable(), kPassword);
  state.counters["rows"] = listed.RecordCount();
}

void RawExec(sqlite3* db, const std::string& sql) {
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

void BM_LineEntryCategoryListing_Raw(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::vector<std::string>& fields = ListedFields();
  const fs::path scratch = rt::ToOsPath(rt::JoinPath(bench_table::Folder(), "raw_lsmxxzk.edb"));
  const fs::path goods = rt::ToOsPath(Data().goods);
  const std::string category = RawColumn("分类");
  std::string select = "SELECT rid, " + RawColumn("扩展方式");
  for (const std::string& field : fields) select += ", " + RawColumn(field);
  select += " FROM src.records WHERE del = 0 AND (" + category + " = ? OR substr(" + category +
            ", 1, ?) = ?) ORDER BY rid";
  const std::string prefix = kCategory + "\\";
  std::string insert = "INSERT INTO records VALUES (?";
  for (std::size_t i = 0; i < fields.size(); ++i) insert += ", ?";
  insert += ", 0)";
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(scratch, goods, "src");
    RawExec(db, "BEGIN");
    RawExec(db,
            "CREATE TABLE fields (pos INTEGER PRIMARY KEY, name BLOB, type INTEGER, length INTEGER);"
            "CREATE TABLE records (rid INTEGER PRIMARY KEY, " +
                bench_table::Columns(1, static_cast<int>(fields.size())) +
                ", del INTEGER NOT NULL DEFAULT 0)");
    sqlite3_stmt* field = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO fields VALUES (?, ?, 1, 0)", -1, &field, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      sqlite3_bind_int(field, 1, static_cast<int>(i) + 1);
      BindText(field, 2, fields[i]);
      sqlite3_step(field);
      sqlite3_reset(field);
    }
    sqlite3_finalize(field);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, select.c_str(), -1, &s, nullptr);
    BindText(s, 1, kCategory);
    sqlite3_bind_int(s, 2, static_cast<int>(prefix.size()));
    BindText(s, 3, prefix);
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(db, insert.c_str(), -1, &add, nullptr);
    int rid = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      if (!tarvin::IsInCategory(Blob(s, 2), kCategory)) continue;
      if (tarvin::ExtensionFlags::Parse(Blob(s, 1)).SaleStopped()) continue;
      sqlite3_bind_int(add, 1, ++rid);
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view value = Blob(s, static_cast<int>(i) + 2);
        sqlite3_bind_blob(add, static_cast<int>(i) + 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
      }
      sqlite3_step(add);
      sqlite3_reset(add);
    }
    sqlite3_finalize(add);
    sqlite3_finalize(s);
    RawExec(db, "COMMIT");
    sqlite3_close_v2(db);
  }
}

}  // namespace

BENCHMARK(BM_LineEntryArticleCode)->ArgsProduct({{1, 0, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryArticleCode_Raw)->ArgsProduct({{1, 0, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryArticleCodeAfterPosting)
    ->ArgsProduct({{1, 0, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryArticleCodeFirstAfterStart)
    ->ArgsProduct({{1, 0, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(BM_ArticleCodePiecesFirstBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineEntryFieldLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryFieldLookup_Raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryQuickCodeListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryQuickCodeListing_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryCategoryListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineEntryCategoryListing_Raw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--first-lookup") return FirstLookupChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
