// Changes across table files and whole-file table copies, each against its raw counterpart in the
// same run:
// - a posting-shaped change over the encrypted tables of a shop's year (50,000 customers, two
//   ledgers of 200,000 rows, 50,000 goods, 100,000 voucher lines, 500,000 document lines): one
//   record updated in two tables, 2 ledger rows, 50 goods updated, 4 voucher lines and 50
//   document lines appended, one commit; against the same statements on raw SQLCipher with ATTACH;
// - CopyTableFiles of a 150 MB table against `cp --reflink=auto` of the same file.
// Run: build/bench/bench_runtime_table_change
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bench_tables.h"
#include "runtime/table/table_change.h"

// POSIX leaves the declaration of environ to the program. It is handed to posix_spawnp so that cp
// runs with this process's environment.
extern char** environ;

namespace {

using bench_table::Columns;
using bench_table::kPassword;
using bench_table::RawBind;
using rt::FieldDesc;
using rt::FieldType;
using rt::Value;

// A field list of `prefix`1 … of these types, texts of 20 bytes.
std::vector<FieldDesc> Fields(const std::string& prefix, const std::vector<FieldType>& types) {
  // Names count from 1, so the number in a field name is also its raw column: 客户6 is c6. The
  // engine and raw changes rely on this to touch the same values.
  std::vector<FieldDesc> fields;
  for (std::size_t i = 0; i < types.size(); ++i)
    fields.push_back({prefix + std::to_string(i + 1), types[i], 20});
  return fields;
}

// Record i of a table of these fields: numbers and texts that vary with i.
std::vector<Value> RowOf(const std::vector<FieldDesc>& fields, int i) {
  std::vector<Value> row;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    // Adding the field position makes neighbouring fields of a record differ. For i = 7 and f = 5,
    // k is 12 and a Double field gets 12 * 1.25 = 15.
    const int k = i + static_cast<int>(f);
    switch (fields[f].type) {
      case FieldType::Text:
        row.push_back("编号" + std::to_string(k % 100000));
        break;
      case FieldType::Double:
        row.push_back(k % 1000 * 1.25);
        break;
      case FieldType::Integer:
        row.push_back(k % 100);
        break;
      case FieldType::DateTime:
        // Days stay within 1 to 28, so the date exists in every month.
        row.push_back(rt::DateTime::FromParts(2024, 1 + k % 12, 1 + k % 28));
        break;
      case FieldType::Logical:
        row.push_back(k % 2 == 0);
        break;
      default:
        row.push_back(std::string());
    }
  }
  return row;
}

// One letter per field keeps each list in Year readable by position: the sixth letter describes
// the sixth field, column c6.
constexpr FieldType T = FieldType::Text, D = FieldType::Double, I = FieldType::Integer,
                    W = FieldType::DateTime, L = FieldType::Logical, M = FieldType::Memo;

// What YearPaths needs to build one table: file name, fields and the number of records it starts
// with.
struct YearTable {
  const char* name;
  std::vector<FieldDesc> fields;
  int rows;
};

// The shop's year, in the order the change opens them.
enum { kCustomers, kLedgerIn, kLedgerOut, kGoods, kVouchers, kLines, kTableCount };

// The entries must stand in the order of the enum above, because its values index this list and
// the paths made from it. The raw side adds 1 to get its alias, so kGoods = 3 is attached as t4.
const std::vector<YearTable>& Year() {
  static const std::vector<YearTable> year = {
      {"khsz.edb", Fields("客户", {T, T, T, T, T, D, D, D, D, W, L, M}), 50000},
      {"spdzd.edb", Fields("对账", {W, T, T, T, D, D, D, T, I, L, T}), 200000},
      {"gjdzd.edb", Fields("对账", {W, T, T, T, D, D, D, T, I, L, T}), 200000},
      {"spkc.edb", Fields("商品", {T, T, T, T, T, D, D, D, D, D, D, D, D, D, D, D, D, D, D, M}), 50000},
      {"pz.edb", Fields("凭证", {D, D, D, I, I, T, T, T, T, T, D, D, T, D, D, I, T, T, T, T, D, T, T, T, L}),
       100000},
      {"spltw.edb", bench_table::LineFields(), 500000},
  };
  return year;
}

// Builds all the tables on the first call and returns the same paths afterwards. Both posting
// benchmarks call it before their loops, so the building is not timed, and both work on the same
// files, which grow with each append.
const std::vector<std::string>& YearPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const YearTable& t : Year()) {
      // Comparing addresses works because Year returns a reference to one static list. The line
      // table takes its records from the shared LineRow, the others from RowOf.
      const bool lines = &t == &Year()[kLines];
      out.push_back(bench_table::EncryptedTable(t.name, t.fields, t.rows, [&](int i) {
        return lines ? bench_table::LineRow(i) : RowOf(t.fields, i);
      }));
    }
    return out;
  }();
  return paths;
}

// Which records iteration n touches.
int Customer(int n) { return 1 + n * 7919 % 50000; }
// The multiplier scatters the touched records over the table, and adding 1 keeps them in 1 to
// 200,000, as rids begin at 1. Iteration 1 touches row 104,730, iteration 2 row 9,459.
int LedgerRow(int n) { return 1 + n * 104729 % 200000; }
// n * 50 + k gives each iteration its own run of fifty numbers, which 613 then spreads out. As 613
// shares no factor with 50,000, the fifty goods of one iteration are all different: for n = 1 they
// start with 30,651 and 31,264.
int Goods(int n, int k) { return 1 + (n * 50 + k) * 613 % 50000; }

void BM_PostingChange_Engine(benchmark::State& state) {
  const std::vector<std::string>& paths = YearPaths();
  const auto& year = Year();
  int n = 0;
  for (auto _ : state) {
    ++n;
    // Made anew in each pass, so opening the six tables belongs to the measured change, as opening
    // and attaching do on the raw side.
    rt::TableChange change;
    std::vector<rt::TableChange::File> files;
    for (const std::string& path : paths) files.push_back({path, kPassword});
    if (!change.Open(files)) state.SkipWithError("the change did not open");
    rt::TableFile& customers = change.Table(paths[kCustomers]);
    // Goto picks the record that the following read and write act on, so it has to come before
    // both.
    customers.Goto(Customer(n));
    customers.Write("客户6", customers.ReadNumber("客户6") + 10);
    rt::TableFile& ledger_out = change.Table(paths[kLedgerOut]);
    ledger_out.Goto(LedgerRow(n));
    ledger_out.Write("对账7", ledger_out.ReadNumber("对账7") + 10);
    rt::TableFile& ledger_in = change.Table(paths[kLedgerIn]);
    for (int k = 0; k < 2; ++k) ledger_in.Append(RowOf(year[kLedgerIn].fields, n + k));
    rt::TableFile& goods = change.Table(paths[kGoods]);
    for (int k = 0; k < 50; ++k) {
      goods.Goto(Goods(n, k));
      // Both fields go into one Write, matching the single UPDATE of c8 and c18 on the raw side.
      goods.Write({{"商品8", goods.ReadNumber("商品8") - 1}, {"商品18", goods.ReadNumber("商品18") - 1}});
    }
    rt::TableFile& vouchers = change.Table(paths[kVouchers]);
    for (int k = 0; k < 4; ++k) vouchers.Append(RowOf(year[kVouchers].fields, n + k));
    rt::TableFile& lines = change.Table(paths[kLines]);
    for (int k = 0; k < 50; ++k) lines.Append(bench_table::LineRow(n + k));
    if (!change.Commit()) state.SkipWithError("the change did not commit");
  }
}

// ---- the same statements on raw SQLCipher ----

struct Raw {
  // Opened and closed by the benchmark; the struct has no destructor that would do it.
  sqlite3* db = nullptr;
  // The caller owns the statement and must finalize it, either directly or by handing it to Step.
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    return s;
  }
  // Runs a statement that returns no rows and finalizes it, so it must not be used afterwards.
  void Step(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_finalize(s);
  }
  // `table` is the zero-based enum value and `column` the one-based field number: kCustomers and 6
  // give SELECT c6 FROM t1.records. The value is taken before the finalize, which ends the row.
  double ReadNumber(int table, int column, int rid) {
    sqlite3_stmt* s = Prepare("SELECT c" + std::to_string(column) + " FROM t" + std::to_string(table + 1) +
                              ".records WHERE rid = ?");
    sqlite3_bind_int(s, 1, rid);
    sqlite3_step(s);
    const double v = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  // Columns and values pair up by position and must be equally long. For kGoods and {8, 18} the
  // text is UPDATE t4.records SET c8 = ?, c18 = ? WHERE rid = ?, with rid bound last, as parameter
  // 3.
  void Update(int table, const std::vector<int>& columns, const std::vector<double>& values, int rid) {
    std::string sql = "UPDATE t" + std::to_string(table + 1) + ".records SET ";
    for (std::size_t i = 0; i < columns.size(); ++i)
      sql += (i ? ", c" : "c") + std::to_string(columns[i]) + " = ?";
    sqlite3_stmt* s = Prepare(sql + " WHERE rid = ?");
    for (std::size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_double(s, static_cast<int>(i) + 1, values[i]);
    sqlite3_bind_int(s, static_cast<int>(values.size()) + 1, rid);
    Step(s);
  }
  // Needs at least one row, because the first one sets the column count for all of them.
  void Append(int table, const std::vector<std::vector<Value>>& rows) {
    const std::string name = "t" + std::to_string(table + 1) + ".records";
    // New records continue after the highest rid; coalesce turns the null that max gives on an
    // empty table into 0, so numbering there starts at 1.
    sqlite3_stmt* last = Prepare("SELECT coalesce(max(rid), 0) FROM " + name);
    sqlite3_step(last);
    std::int64_t rid = sqlite3_column_int64(last, 0);
    sqlite3_finalize(last);
    const int n = static_cast<int>(rows[0].size());
    std::string marks = "?";
    // One mark more than there are fields, the extra one being rid. A ledger row of 11 fields
    // gives 12 marks, with its fields bound to 2 to 12.
    for (int c = 1; c <= n; ++c) marks += ", ?";
    sqlite3_stmt* s = Prepare("INSERT INTO " + name + " (rid, " + Columns(1, n) + ") VALUES (" + marks + ")");
    for (const auto& row : rows) {
      sqlite3_bind_int64(s, 1, ++rid);
      for (int c = 0; c < n; ++c) RawBind(s, c + 2, row[c]);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
  }
};

void BM_PostingChange_Raw(benchmark::State& state) {
  const std::vector<std::string>& paths = YearPaths();
  const auto& year = Year();
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  // The main database only serves to hold the attachments. It is a real file because SQLite
  // commits several attached files as one atomic unit only if the main database is not in memory.
  const std::string main_path = rt::ToOsPath(rt::JoinPath(bench_table::Folder(), "raw-change.db"));
  int n = 0;
  for (auto _ : state) {
    ++n;
    Raw raw;
    sqlite3_open_v2(main_path.c_str(), &raw.db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A locked file is retried for up to two seconds before the call gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(raw.db, 2000);
    // Attaches the tables as t1 to t6, the aliases the helpers build from the enum. Six stays
    // under SQLite's default limit of ten attached databases.
    for (std::size_t i = 0; i < paths.size(); ++i) {
      sqlite3_stmt* attach = raw.Prepare("ATTACH DATABASE ? AS t" + std::to_string(i + 1) + " KEY ?");
      sqlite3_bind_text(attach, 1, rt::ToOsPath(paths[i]).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(attach, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
      raw.Step(attach);
    }
    sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
    // The inner read is an argument, so it has finished and released its statement before the
    // update is prepared. Both run inside the transaction.
    raw.Update(kCustomers, {6}, {raw.ReadNumber(kCustomers, 6, Customer(n)) + 10}, Customer(n));
    raw.Update(kLedgerOut, {7}, {raw.ReadNumber(kLedgerOut, 7, LedgerRow(n)) + 10}, LedgerRow(n));
    raw.Append(kLedgerIn, {RowOf(year[kLedgerIn].fields, n), RowOf(year[kLedgerIn].fields, n + 1)});
    for (int k = 0; k < 50; ++k) {
      const int rid = Goods(n, k);
      raw.Update(kGoods, {8, 18}, {raw.ReadNumber(kGoods, 8, rid) - 1, raw.ReadNumber(kGoods, 18, rid) - 1},
                 rid);
    }
    std::vector<std::vector<Value>> vouchers, lines;
    for (int k = 0; k < 4; ++k) vouchers.push_back(RowOf(year[kVouchers].fields, n + k));
    for (int k = 0; k < 50; ++k) lines.push_back(bench_table::LineRow(n + k));
    raw.Append(kVouchers, vouchers);
    raw.Append(kLines, lines);
    if (sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError("the raw change did not commit");
    sqlite3_close(raw.db);
  }
}

// ---- whole-file copies ----

const std::string& BigTable() {
  // 1,500 records with a memo of 100,000 bytes each make about 150 MB. The letter changes from
  // record to record and repeats after 26.
  static const std::string path = bench_table::EncryptedTable(
      "big-memo.edb", {{"编号", FieldType::Text, 20}, {"内容", FieldType::Memo}}, 1500, [](int i) {
        return std::vector<Value>{"编号" + std::to_string(i), std::string(100000, 'a' + i % 26)};
      });
  return path;
}

void BM_CopyTable_CopyTableFiles(benchmark::State& state) {
  const std::string& from = BigTable();
  const std::string to = rt::JoinPath(bench_table::Folder(), "big-copy.edb");
  for (auto _ : state) {
    if (!rt::CopyTableFiles(from, to)) state.SkipWithError("the copy failed");
  }
  // Counted in units of 1,000,000 bytes, and read after the loop so it adds nothing to the copy
  // time.
  state.counters["MB"] = static_cast<double>(rt::FileSize(from)) / 1e6;
}

void BM_CopyTable_CpReflinkAuto(benchmark::State& state) {
  const std::string from = rt::ToOsPath(BigTable());
  const std::string to = rt::ToOsPath(rt::JoinPath(bench_table::Folder(), "big-cp.edb"));
  for (auto _ : state) {
    // The list must end in a null pointer, and the strings behind it live outside the loop, so
    // they last until cp has finished. With --reflink=auto cp shares the blocks where the file
    // system can, and copies the bytes otherwise.
    const char* argv[] = {"cp", "--reflink=auto", from.c_str(), to.c_str(), nullptr};
    pid_t child = 0;
    int status = 1;
    // waitpid is reached only if the spawn succeeded, and a status of 0 means that cp exited
    // normally with code 0. Starting the process and waiting for it are both part of the measured
    // time.
    if (posix_spawnp(&child, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
        waitpid(child, &status, 0) != child || status != 0) {
      state.SkipWithError("cp failed");
    }
  }
}

// Both sides wait on the disk (flushes, writeback), so they are timed by the clock, each run a few
// times in turn; the medians are what the README compares.
BENCHMARK(BM_PostingChange_Engine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3)->Repetitions(3);
BENCHMARK(BM_PostingChange_Raw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3)->Repetitions(3);
BENCHMARK(BM_CopyTable_CopyTableFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);
// The clock matters here for another reason too: cp works in a child process, whose CPU time would
// not show up in this one's.
BENCHMARK(BM_CopyTable_CpReflinkAuto)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3);

}  // namespace
