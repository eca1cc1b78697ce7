// The filter terms, grouped sums, negation and appends against raw SQLCipher doing the same in
// SQL, on the same encrypted files in the same run:
// - Count, Sum and CopyTo of each new term over 500,000 document lines;
// - grouped sums (GROUP BY … ORDER BY MIN(rid)): per goods code over the 500,000 lines with 50,000
//   codes, per cashier with two conditional sums over 130,000 ledger rows, person × goods;
// - NegateFields over 500,000 lines against one UPDATE;
// - AppendFrom of 11,000 of 130,000 ledger rows inside a change against INSERT … SELECT over
//   ATTACH, and a CopyTo of the same rows inside a change (the row-by-row path).
// Run: build/bench/bench_runtime_table_terms --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_tables.h"
#include "runtime/table/table_change.h"

namespace {

using bench_table::Columns;
using bench_table::Folder;
using bench_table::kPassword;
using bench_table::RawOpen;
using rt::FieldType;
using rt::TableFilter;
using rt::Value;

constexpr int kLines = 500000;
constexpr int kLedgerRows = 130000;

// Document lines with 50,000 goods codes and every tenth line carrying an attachment.
std::vector<Value> TermLine(int i) {
  std::vector<Value> row = bench_table::LineRow(i);
  row[3] = "SP" + std::to_string(i % 50000);
  row[18] = i % 10 == 0 ? "关联" + std::to_string(i) : "";
  return row;
}

std::string Lines(const char* name = "terms.edb") {
  return bench_table::EncryptedTable(name, bench_table::LineFields(), kLines, TermLine);
}

const std::vector<rt::FieldDesc>& LedgerFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime},   {"月", FieldType::Integer},  {"单据号", FieldType::Text},
      {"收银员", FieldType::Text, 10}, {"金额", FieldType::Double}, {"收款", FieldType::Logical},
      {"摘要", FieldType::Text, 40},   {"余额", FieldType::Double},
  };
  return fields;
}

std::vector<Value> LedgerRow(int i) {
  const rt::DateTime date = rt::DateTime::FromParts(2024, 1, 1 + i % 366, 10);
  return {date,
          1 + i % 12,
          "LS" + std::to_string(i),
          "收银" + std::to_string(i % 8),
          10.5 + i % 300,
          i % 3 != 0,
          "零售收款",
          i * 0.5};
}

std::string Ledger() {
  return bench_table::EncryptedTable("ledger.edb", LedgerFields(), kLedgerRows, LedgerRow);
}

std::filesystem::path OsPath(const std::string& gbk) { return rt::ToOsPath(gbk); }

// A new encrypted file in our layout with `columns` field columns and `source` attached as "src",
// inside an open transaction: where a raw copy into a new table file starts.
sqlite3* RawBeginCopy(const std::filesystem::path& target, const std::string& source, int columns) {
  sqlite3* db = bench_table::RawCreateAttached(target, OsPath(source), "src");
  sqlite3_exec(
      db,
      ("BEGIN; CREATE TABLE fields (pos INTEGER PRIMARY KEY, name BLOB, type INTEGER, length INTEGER);"
       "CREATE TABLE records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, " +
       Columns(1, columns) + ");")
          .c_str(),
      nullptr, nullptr, nullptr);
  return db;
}

// ---- scans: one term each, through the engine and as the same SQL ----

struct Term {
  TableFilter filter;
  const char* where;  // over the line table's columns
  std::function<void(sqlite3_stmt*, int)> bind;
};

constexpr char kDateMonth[] =
    "CAST(strftime('%m', (CAST(c1 AS INTEGER) + CASE WHEN abs(c1 - CAST(c1 AS INTEGER)) * 86400 >= 86399.5 "
    "THEN (CASE WHEN c1 >= 0 THEN 1 ELSE -1 END) ELSE 0 END) + 2415018.5) AS INTEGER) = ?";

const Term& TermOf(int n) {
  static const std::vector<Term> terms = {
      {TableFilter().MonthOfYear("日期", 3), kDateMonth,
       [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, 3); }},
      {TableFilter().NotEquals("提成关联", ""), "c19 <> ?",
       [](sqlite3_stmt* s, int i) { sqlite3_bind_zeroblob(s, i, 0); }},
      {TableFilter().StartsWithAny("单据号", {"LS", "PF"}), "(substr(c3, 1, ?) = ? OR substr(c3, 1, ?) = ?)",
       [](sqlite3_stmt* s, int i) {
         sqlite3_bind_int(s, i, 2);
         sqlite3_bind_blob(s, i + 1, "LS", 2, SQLITE_STATIC);
         sqlite3_bind_int(s, i + 2, 2);
         sqlite3_bind_blob(s, i + 3, "PF", 2, SQLITE_STATIC);
       }},
      {TableFilter().NumberBetween("月", 3, 5), "(c2 >= ? AND c2 <= ?)",
       [](sqlite3_stmt* s, int i) {
         sqlite3_bind_double(s, i, 3 - 1e-7);
         sqlite3_bind_double(s, i + 1, 5 + 1e-7);
       }},
  };
  return terms[n];
}

// range(0): the term; range(1): 0 count, 1 sum of 金额, 2 copy to a new file.
void BM_Term_Engine(benchmark::State& state) {
  rt::TableFile t;
  t.Open(Lines(), kPassword);
  const TableFilter& filter = TermOf(static_cast<int>(state.range(0))).filter;
  const std::string target = rt::JoinPath(Folder(), "term-copy.edb");
  for (auto _ : state) {
    switch (state.range(1)) {
      case 0:
        benchmark::DoNotOptimize(t.Count(filter));
        break;
      case 1:
        benchmark::DoNotOptimize(t.Sum("金额", filter));
        break;
      default:
        t.CopyTo(target, filter, {}, kPassword);
    }
  }
}

void BM_Term_Raw(benchmark::State& state) {
  const Term& term = TermOf(static_cast<int>(state.range(0)));
  const std::string source = Lines();
  const std::filesystem::path target = OsPath(rt::JoinPath(Folder(), "term-copy-raw.edb"));
  sqlite3* db = RawOpen(source);
  for (auto _ : state) {
    if (state.range(1) < 2) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db,
                         (std::string(state.range(1) == 0 ? "SELECT count(*)" : "SELECT c13") +
                          " FROM records WHERE " + term.where)
                             .c_str(),
                         -1, &s, nullptr);
      term.bind(s, 1);
      double sum = 0;
      while (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_double(s, 0);
      sqlite3_finalize(s);
      benchmark::DoNotOptimize(sum);
      continue;
    }
    sqlite3* copy = RawBeginCopy(target, source, 20);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(copy,
                       ("INSERT INTO main.records (" + Columns(1, 20) + ") SELECT " + Columns(1, 20) +
                        " FROM src.records WHERE " + term.where + " ORDER BY rid")
                           .c_str(),
                       -1, &s, nullptr);
    term.bind(s, 1);
    sqlite3_step(s);
    sqlite3_finalize(s);
    sqlite3_exec(copy, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(copy);
  }
  sqlite3_close_v2(db);
}

void TermArgs(benchmark::internal::Benchmark* b) {
  for (int term = 0; term < 4; ++term) {
    for (int op = 0; op < 3; ++op) b->Args({term, op});
  }
}

// ---- grouped sums ----

struct Grouping {
  std::function<std::string()> table;
  rt::GroupSumSpec spec;
  const char* raw;  // the same as one statement
};

const Grouping& GroupingOf(int n) {
  static const std::vector<Grouping> groupings = {
      {[] { return Lines(); },
       {{"编号"}, {{"数量", {}}, {"金额", {}}}, {"名称"}},
       "SELECT min(rid), count(*), c4, c6, total(c11), total(c13) FROM records GROUP BY c4 ORDER BY 1"},
      {Ledger,
       {{"收银员"},
        {{"金额", TableFilter().Equals("收款", true)}, {"金额", TableFilter().Equals("收款", false)}},
        {}},
       "SELECT min(rid), count(*), c4, total(CASE WHEN c6 = 1 THEN c5 ELSE 0 END),"
       " total(CASE WHEN c6 = 0 THEN c5 ELSE 0 END) FROM records GROUP BY c4 ORDER BY 1"},
      {[] { return Lines(); },
       {{"提成人", "编号"}, {{"金额", {}}}, {}},
       "SELECT min(rid), count(*), c18, c4, total(c13) FROM records GROUP BY c18, c4 ORDER BY 1"},
  };
  return groupings[n];
}

void BM_GroupSums_Engine(benchmark::State& state) {
  const Grouping& g = GroupingOf(static_cast<int>(state.range(0)));
  rt::TableFile t;
  t.Open(g.table(), kPassword);
  for (auto _ : state) benchmark::DoNotOptimize(t.GroupSums(g.spec));
}

void BM_GroupSums_Raw(benchmark::State& state) {
  const Grouping& g = GroupingOf(static_cast<int>(state.range(0)));
  sqlite3* db = RawOpen(g.table());
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, g.raw, -1, &s, nullptr);
    const int columns = sqlite3_column_count(s);
    // The rows read into the program, as the engine hands them over.
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
      rows.emplace_back();
      for (int c = 0; c < columns; ++c) {
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(s, c));
        rows.back().emplace_back(bytes ? bytes : "", sqlite3_column_bytes(s, c));
      }
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(rows);
  }
  sqlite3_close_v2(db);
}

// ---- negation ----

void BM_Negate_Engine(benchmark::State& state) {
  rt::TableFile t;
  t.Open(Lines("negate.edb"), kPassword);
  for (auto _ : state) t.NegateFields({"金额"});
}

void BM_Negate_Raw(benchmark::State& state) {
  sqlite3* db = RawOpen(Lines("negate.edb"));
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "UPDATE records SET c13 = CASE WHEN abs(c13) > ? THEN -c13 ELSE c13 END", -1, &s,
                     nullptr);
  sqlite3_bind_double(s, 1, 1e-7);
  for (auto _ : state) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
}

// ---- appends and copies inside a change ----

// An empty ledger-shaped table, outside the timing.
std::string EmptyTarget(const char* name) {
  const std::string path = rt::JoinPath(Folder(), name);
  rt::TableFile source;
  source.Open(Ledger(), kPassword);
  source.CreateEmptyCopy(path, kPassword);
  return path;
}

const TableFilter& March() {
  static const TableFilter filter = TableFilter().Equals("月", 3);
  return filter;
}

// range(0): 0 AppendFrom into the second table of the change, 1 CopyTo a new file.
void BM_InChange_Engine(benchmark::State& state) {
  const std::string source = Ledger();
  const std::string copy = rt::JoinPath(Folder(), "ledger-copy.edb");
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = EmptyTarget("ledger-target.edb");
    state.ResumeTiming();
    rt::TableChange change;
    change.Open({{source, kPassword}, {target, kPassword}});
    if (state.range(0) == 0) {
      change.Table(target).AppendFrom(source, kPassword, March());
    } else {
      change.Table(source).CopyTo(copy, March(), {}, kPassword);
    }
    change.Commit();
  }
}

void BM_InChange_Raw(benchmark::State& state) {
  const std::string source = Ledger();
  const std::string copy = rt::JoinPath(Folder(), "ledger-copy-raw.edb");
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = EmptyTarget("ledger-target-raw.edb");
    state.ResumeTiming();
    sqlite3* db = nullptr;
    if (state.range(0) == 0) {
      db = RawOpen(target);
      bench_table::RawAttach(db, OsPath(source), "src");
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    } else {
      db = RawBeginCopy(OsPath(copy), source, 8);
    }
    sqlite3_exec(db,
                 ("INSERT INTO main.records (" + Columns(1, 8) + ") SELECT " + Columns(1, 8) +
                  " FROM src.records WHERE c2 = 3 ORDER BY rid; COMMIT")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
}

BENCHMARK(BM_Term_Engine)->Apply(TermArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Term_Raw)->Apply(TermArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSums_Engine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSums_Raw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Negate_Engine)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Negate_Raw)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InChange_Engine)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InChange_Raw)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
