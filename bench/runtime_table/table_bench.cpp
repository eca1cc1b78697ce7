// The table engine against raw SQLite (SQLCipher, same key, same file layout) doing the same work:
// open + read one field + close; appending 10,000 document lines; summing one real field over
// 200,000 lines (cursor, declarative filter); copying the lines a filter accepts to a new table.
// The page-size pair runs the raw sum and filtered copy on the same lines in 1 KB and 4 KB pages.
// Every table is encrypted with the same password. Run: build/bench/bench_runtime_table
#include <benchmark/benchmark.h>

// The codec part of sqlite3.h, which declares sqlite3_key, is compiled only when this macro is
// set, so the define has to stand above the include.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_key.h"

namespace {

using bench_table::Columns;
using bench_table::Folder;
using bench_table::kPassword;
using bench_table::LineFields;
using bench_table::LineRow;
using bench_table::RawBind;
using bench_table::RawOpen;
using rt::FieldType;
using rt::Value;

// Row count of big.edb. The scans, sums, filtered copies and PagedCopy all build on that one
// table, so changing it shifts all their timings together.
constexpr int kBigRows = 200000;

// An encrypted line table of `rows` records, made once per run.
std::string LineTable(const std::string& name, int rows) {
  return bench_table::EncryptedTable(name, LineFields(), rows, LineRow);
}

// The engine's form of the test that kRawFilterWhere, RawBindFilter, RawAccepts and the condition
// in BM_CopyCondition_Engine each spell out again. A change to the prefix or the dates must be
// made in all of them, or the pairs stop doing equal work.
rt::TableFilter PeriodFilter() {
  return rt::TableFilter()
      .StartsWith("单据号", "LS")
      .DateBetween("日期", rt::DateTime::FromParts(2024, 3, 1), rt::DateTime::FromParts(2024, 8, 31));
}

// ---- raw SQLite ----

constexpr char kRawFilterWhere[] = "substr(c3, 1, 2) = ? AND c1 >= ? AND c1 < ?";

// Fills the three placeholders of kRawFilterWhere in order, starting at parameter `first`. The
// prefix is bound as a blob because SQLite never treats a TEXT and a BLOB value as equal, and
// substr of a blob is a blob. The upper bound is 1 September, exclusive, so a line dated 31 August
// at 10:00 still counts.
void RawBindFilter(sqlite3_stmt* s, int first) {
  sqlite3_bind_blob(s, first, "LS", 2, SQLITE_STATIC);
  sqlite3_bind_double(s, first + 1, rt::DateTime::FromParts(2024, 3, 1).Days());
  sqlite3_bind_double(s, first + 2, rt::DateTime::FromParts(2024, 9, 1).Days());
}

// The same test in C on the current row. `first_col` is the result index of c1, which makes
// first_col + 2 the index of c3. The length is checked before the two bytes are looked at, so a
// short or empty number is turned down without reading past its end.
bool RawAccepts(sqlite3_stmt* row, int first_col) {
  const int n = sqlite3_column_bytes(row, first_col + 2);
  const char* number = static_cast<const char*>(sqlite3_column_blob(row, first_col + 2));
  const double day = sqlite3_column_double(row, first_col);
  return n >= 2 && number[0] == 'L' && number[1] == 'S' &&
         day >= rt::DateTime::FromParts(2024, 3, 1).Days() &&
         day < rt::DateTime::FromParts(2024, 9, 1).Days();
}

// A new encrypted table file in our layout, filled by `fill` on its connection.
void RawNewTable(const std::string& gbk_path, const std::function<void(sqlite3*)>& fill,
                 const std::string* attach) {
  // The raw calls need the path in the system's form, while the callers pass the same kind of name
  // that the engine takes.
  const std::string os_path = rt::ToOsPath(gbk_path);
  // Each pass starts from no file. A target left by the pass before would already hold these
  // tables, and CREATE TABLE would fail on it.
  std::remove(os_path.c_str());
  sqlite3* db = nullptr;
  sqlite3_open_v2(os_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  // The key has to be set before anything reads or writes the database, since SQLCipher derives
  // the page cipher from it on first use.
  sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; PRAGMA cipher_default_page_size = 4096", nullptr, nullptr,
               nullptr);
  // The source is attached before the transaction begins, so `fill` can already name it as src. A
  // caller that reads through a connection of its own passes null and skips this.
  if (attach != nullptr) {
    sqlite3_stmt* a = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS src KEY ?", -1, &a, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the path, because the converted string is a temporary of
    // this statement. The key is a reference that outlives the step, so it can be bound without a
    // copy.
    sqlite3_bind_text(a, 1, rt::ToOsPath(*attach).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(a, 2, key.c_str(), -1, SQLITE_STATIC);
    sqlite3_step(a);
    sqlite3_finalize(a);
  }
  // Schema and rows share one transaction. Without it each INSERT that `fill` steps would commit,
  // and wait for the disk, on its own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::string schema =
      "CREATE TABLE fields (pos INTEGER PRIMARY KEY, name BLOB, type INTEGER, length INTEGER);"
      "CREATE TABLE records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, " +
      Columns(1, 20) + ");";
  sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
  // `fill` must finalize its own statements before it returns, as COMMIT and the close come
  // straight after it.
  fill(db);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
}

// ---- open + read one field + close ----

void BM_OpenReadClose_Engine(benchmark::State& state) {
  // The table is built before the loop, so only open, read and close are timed. The raw twin uses
  // the same file name and row count.
  const std::string path = LineTable("small.edb", 1000);
  for (auto _ : state) {
    rt::TableFile t;
    t.Open(path, kPassword);
    benchmark::DoNotOptimize(t.ReadText("单据号"));
    t.Close();
  }
}

void BM_OpenReadClose_Raw(benchmark::State& state) {
  const std::string path = LineTable("small.edb", 1000);
  for (auto _ : state) {
    sqlite3* db = RawOpen(path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT c3 FROM records WHERE rid = 1", -1, &s, nullptr);
    sqlite3_step(s);
    // The bytes are copied into a string before the finalize, because the pointer from
    // sqlite3_column_blob belongs to the statement and dies with it.
    benchmark::DoNotOptimize(
        std::string(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
}

// ---- append 10,000 lines ----

const std::vector<std::vector<Value>>& AppendRows() {
  // Built on the first call and kept, so both append benchmarks insert identical rows and the
  // making of the values stays out of their timed part.
  static const std::vector<std::vector<Value>> rows = [] {
    std::vector<std::vector<Value>> r;
    for (int i = 0; i < 10000; ++i) r.push_back(LineRow(i));
    return r;
  }();
  return rows;
}

// Makes the empty target for one append pass. The table is created first and then given its
// password through ChangePassword, so callers must open the result with kPassword. Both callers do
// this while the timer is paused.
std::string FreshTable() {
  const std::string path = rt::JoinPath(Folder(), "append.edb");
  rt::CreateTable(path, LineFields());
  rt::TableFile t;
  t.Open(path, "");
  t.ChangePassword(kPassword);
  return path;
}

// grouped = 0: every append commits on its own; 1: all 10,000 in one write group.
void BM_Append10k_Engine(benchmark::State& state) {
  const auto& rows = AppendRows();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshTable();
    rt::TableFile t;
    t.Open(path, kPassword);
    state.ResumeTiming();
    // The group opens before the first append and commits after the last, inside the timed part,
    // so the grouped run includes the cost of its single commit.
    if (state.range(0)) t.Begin();
    for (const auto& row : rows) t.Append(row);
    if (state.range(0)) t.Commit();
  }
}

void BM_Append10k_Raw(benchmark::State& state) {
  const auto& rows = AppendRows();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshTable();
    sqlite3* db = RawOpen(path);
    sqlite3_stmt* s = nullptr;
    // One mark for rid and twenty for c1 to c20, 21 in all. That is why the fields below are bound
    // from parameter 2 on: c = 0 goes to parameter 2, c = 19 to parameter 21.
    std::string marks = "?";
    for (int c = 1; c <= 20; ++c) marks += ", ?";
    sqlite3_prepare_v2(db,
                       ("INSERT INTO records (rid, " + Columns(1, 20) + ") VALUES (" + marks + ")").c_str(),
                       -1, &s, nullptr);
    state.ResumeTiming();
    if (state.range(0)) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The table is new and empty, so counting from 1 gives unused record numbers without asking
    // for the highest one.
    int rid = 0;
    for (const auto& row : rows) {
      sqlite3_bind_int(s, 1, ++rid);
      for (int c = 0; c < 20; ++c) RawBind(s, c + 2, row[c]);
      sqlite3_step(s);
      // A statement must be reset before it can be bound and run again. Reset keeps the old
      // bindings, which does no harm here because every parameter is bound anew for each row.
      sqlite3_reset(s);
    }
    if (state.range(0)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// ---- sum one real field over 200,000 lines ----

void BM_ScanSum_EngineCursor(benchmark::State& state) {
  rt::TableFile t;
  t.Open(LineTable("big.edb", kBigRows), kPassword);
  for (auto _ : state) {
    double sum = 0;
    // The cursor is put back on the first record at the start of each pass, since the pass before
    // left it at the end.
    for (t.First(); !t.AtEnd(); t.Next()) sum += t.ReadNumber("金额");
    benchmark::DoNotOptimize(sum);
  }
}

void BM_FilterSum_Engine(benchmark::State& state) {
  rt::TableFile t;
  t.Open(LineTable("big.edb", kBigRows), kPassword);
  const rt::TableFilter filter = PeriodFilter();
  for (auto _ : state) benchmark::DoNotOptimize(t.Sum("金额", filter));
}

// The full scan, or the filtered one, as a plain query.
void BM_Sum_Raw(benchmark::State& state, bool filtered) {
  // Both variants prepare their statement once and reuse it, so opening the file and compiling the
  // SQL are not timed.
  sqlite3* db = RawOpen(LineTable("big.edb", kBigRows));
  sqlite3_stmt* s = nullptr;
  const std::string sql = filtered ? std::string("SELECT c13 FROM records WHERE ") + kRawFilterWhere
                                   : "SELECT c13 FROM records ORDER BY rid";
  sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  for (auto _ : state) {
    // Binding is allowed here because the statement is either fresh or was reset at the end of the
    // pass before; SQLite refuses to bind on one that is still running.
    if (filtered) RawBindFilter(s, 1);
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_double(s, 0);
    sqlite3_reset(s);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// ---- copy the lines a filter accepts into a new table ----

void BM_CopyFilter_Engine(benchmark::State& state) {
  rt::TableFile t;
  t.Open(LineTable("big.edb", kBigRows), kPassword);
  const rt::TableFilter filter = PeriodFilter();
  const std::string target = rt::JoinPath(Folder(), "copy.edb");
  for (auto _ : state) t.CopyTo(target, filter, {}, kPassword);
}

void BM_CopyFilter_Raw(benchmark::State& state) {
  const std::string source = LineTable("big.edb", kBigRows);
  const std::string target = rt::JoinPath(Folder(), "copy-raw.edb");
  for (auto _ : state) {
    RawNewTable(
        target,
        [](sqlite3* db) {
          sqlite3_stmt* s = nullptr;
          sqlite3_prepare_v2(db,
                             ("INSERT INTO main.records (" + Columns(1, 20) + ") SELECT " + Columns(1, 20) +
                              " FROM src.records WHERE " + kRawFilterWhere + " ORDER BY rid")
                                 .c_str(),
                             -1, &s, nullptr);
          RawBindFilter(s, 1);
          // An INSERT … SELECT returns no rows, so this single step carries out the whole copy.
          sqlite3_step(s);
          sqlite3_finalize(s);
        },
        &source);
  }
}

// The same copy with the test written as a condition routine, against a raw loop that tests each
// row in C and inserts it.
void BM_CopyCondition_Engine(benchmark::State& state) {
  rt::TableFile t;
  t.Open(LineTable("big.edb", kBigRows), kPassword);
  const double from = rt::DateTime::FromParts(2024, 3, 1).Days();
  const double to = rt::DateTime::FromParts(2024, 9, 1).Days();
  const std::string target = rt::JoinPath(Folder(), "copy.edb");
  // Called for a record at a time with the table standing on it. compare looks at no more than the
  // first two bytes, and a number shorter than that compares unequal instead of throwing.
  const auto accepts = [&](const rt::TableFile& r) {
    const double day = r.ReadNumber("日期");
    return r.ReadText("单据号").compare(0, 2, "LS") == 0 && day >= from && day < to;
  };
  for (auto _ : state) t.CopyTo(target, accepts, {}, kPassword);
}

void BM_CopyCondition_Raw(benchmark::State& state) {
  const std::string source = LineTable("big.edb", kBigRows);
  const std::string target = rt::JoinPath(Folder(), "copy-raw.edb");
  // The source connection stays open over all passes, while RawNewTable opens a new one for the
  // target each time. Rows therefore cross from one connection to the other through this program.
  sqlite3* src = RawOpen(source);
  for (auto _ : state) {
    RawNewTable(
        target,
        [&](sqlite3* db) {
          sqlite3_stmt* read = nullptr;
          sqlite3_prepare_v2(src,
                             ("SELECT rid, del, " + Columns(1, 20) + " FROM records ORDER BY rid").c_str(),
                             -1, &read, nullptr);
          std::string marks = "?";
          // Twenty marks this time, as rid is left to SQLite; the loop starts at 2 because the
          // first mark is already there.
          for (int c = 2; c <= 20; ++c) marks += ", ?";
          sqlite3_stmt* insert = nullptr;
          sqlite3_prepare_v2(db,
                             ("INSERT INTO records (" + Columns(1, 20) + ") VALUES (" + marks + ")").c_str(),
                             -1, &insert, nullptr);
          while (sqlite3_step(read) == SQLITE_ROW) {
            // rid and del take result columns 0 and 1, so c1 is column 2 and c3 is column 4. The
            // same offset of 2 maps result column c + 2 to parameter c + 1 in the copy below.
            if (!RawAccepts(read, 2)) continue;
            for (int c = 0; c < 20; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(read, c + 2));
            sqlite3_step(insert);
            sqlite3_reset(insert);
          }
          sqlite3_finalize(insert);
          sqlite3_finalize(read);
        },
        nullptr);
  }
  sqlite3_close(src);
}

// ---- the same lines in 1 KB and 4 KB cipher pages ----

// The big line table exported into a file of `page_size` cipher pages under the same key.
std::string PagedCopy(int page_size) {
  const std::string path = rt::JoinPath(Folder(), "paged" + std::to_string(page_size) + ".db");
  static std::map<int, bool> made;
  // The export runs once per page size and process. Later calls only return the path, which lets
  // the benchmarks call this inside their timed loops.
  if (made[page_size]) return path;
  made[page_size] = true;
  sqlite3* db = RawOpen(LineTable("big.edb", kBigRows), 4096, true);
  bench_table::RawAttach(db, rt::ToOsPath(path), "paged", page_size);
  // sqlcipher_export copies schema and rows of the main database into the attached one, which
  // writes them in its own page size.
  sqlite3_exec(db, "SELECT sqlcipher_export('paged')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return path;
}

// Arg: the page size. A fresh connection per scan, as a table opened for one report reads it.
void BM_PageSize_Sum(benchmark::State& state) {
  const int page_size = static_cast<int>(state.range(0));
  // Forces the export before the timer starts; the calls in the loop then cost little more than a
  // map lookup.
  PagedCopy(page_size);
  for (auto _ : state) {
    // The connection must be opened with the page size the file was written in, otherwise
    // SQLCipher cannot decrypt it.
    sqlite3* db = RawOpen(PagedCopy(page_size), page_size);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT c13 FROM records ORDER BY rid", -1, &s, nullptr);
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["file_kib"] = static_cast<double>(rt::FileSize(PagedCopy(page_size))) / 1024;
}

void BM_PageSize_CopyFilter(benchmark::State& state) {
  const int page_size = static_cast<int>(state.range(0));
  PagedCopy(page_size);
  const std::string target = rt::ToOsPath(rt::JoinPath(Folder(), "paged-copy.db"));
  for (auto _ : state) {
    std::remove(target.c_str());
    sqlite3* db = RawOpen(PagedCopy(page_size), page_size, true);
    // The target gets the page size of the source, so reading and writing are both measured at the
    // size under test.
    bench_table::RawAttach(db, target, "dst", page_size);
    // The transaction opened here stays open across the insert and ends at the COMMIT below.
    sqlite3_exec(
        db,
        ("BEGIN; CREATE TABLE dst.records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, " +
         Columns(1, 20) + ")")
            .c_str(),
        nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       ("INSERT INTO dst.records (" + Columns(1, 20) + ") SELECT " + Columns(1, 20) +
                        " FROM main.records WHERE " + kRawFilterWhere + " ORDER BY rid")
                           .c_str(),
                       -1, &s, nullptr);
    RawBindFilter(s, 1);
    sqlite3_step(s);
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

BENCHMARK(BM_OpenReadClose_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenReadClose_Raw)->Unit(benchmark::kMicrosecond);
// Ungrouped appends mean 10,000 commits in one pass, so a single pass is fixed. The grouped runs
// leave the number of passes to the library.
BENCHMARK(BM_Append10k_Engine)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append10k_Raw)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append10k_Engine)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append10k_Raw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSum_EngineCursor)->Unit(benchmark::kMillisecond);
// The word after the function becomes part of the benchmark's name and the last value is passed as
// `filtered`, so one function serves as the raw side of both sums.
BENCHMARK_CAPTURE(BM_Sum_Raw, ScanSum, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterSum_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sum_Raw, FilterSum, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFilter_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFilter_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyCondition_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyCondition_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSize_Sum)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSize_CopyFilter)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
