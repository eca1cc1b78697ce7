// The voucher window's data over a shop's year of vouchers (200,000 lines), against raw SQLCipher
// doing the same work on the same files in the same run:
// - at opening: the year copy, the month copy, the month's numbers and the shown voucher, against
//   INSERT … SELECT into new files and one SELECT DISTINCT;
// - at a month change: the same without the year copy;
// - saving a 6-line voucher with an allocated line, backups included, against plain copies of the
//   same files plus one transaction over pz.edb and the allocation table;
// - re-saving a 6-line voucher that lies mid-table under its own key, warm and first in a fresh
//   process, against the same copies, one transaction and the copies' records rewritten;
// - renumbering a voucher mid-year below its month's others and to its month's highest + 1,
//   beside one copy of the whole table by the engine.
// Run: build/bench/bench_accounting_vouchers
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../books/books_data.h"
#include "accounting/vouchers/voucher_changes.h"

namespace {

using bench_books::Data;
using bench_books::kYear;
using bench_table::Columns;
using bench_table::RawBind;

constexpr int kMonth = 3;

tarvin::AccountingModule& Module() {
  static tarvin::AccountingModule module(Data().context);
  return module;
}

tarvin::VoucherPaths& Paths() {
  static tarvin::VoucherPaths paths(Module());
  return paths;
}

void WindowMonth(int month) {
  tarvin::VoucherPaths& paths = Paths();
  tarvin::BuildMonthCopy(Module(), paths, month);
  const std::optional<std::vector<int>> numbers = tarvin::MonthVoucherNumbers(Module(), paths);
  if (!numbers || numbers->empty()) return;
  tarvin::BuildShownVoucher(Module(), paths, numbers->back());
}

void BM_VoucherWindowOpen_Engine(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    tarvin::BuildYearCopy(Module(), Paths(), kYear);
    WindowMonth(kMonth);
  }
}

void BM_VoucherMonthChange_Engine(benchmark::State& state) {
  tarvin::BuildYearCopy(Module(), Paths(), kYear);
  int month = 0;
  for (auto _ : state) WindowMonth(1 + month++ % 12);
}

// ---- raw: the same copies with INSERT … SELECT ----

const std::string kRecords =
    "(rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, " + Columns(1, 25) + ")";

// Copies the rows of `from` that `where` accepts into the new file `to`, in `order`.
void RawCopy(const std::string& from, const std::string& to, const std::string& where,
             const std::string& order) {
  const std::filesystem::path target = rt::ToOsPath(to);
  sqlite3* db = bench_table::RawCreateAttached(target, rt::ToOsPath(from), "src");
  sqlite3_exec(db,
               ("BEGIN; CREATE TABLE fields (pos INTEGER PRIMARY KEY, name BLOB, type INTEGER, length "
                "INTEGER); INSERT INTO fields SELECT * FROM src.fields; CREATE TABLE records" +
                kRecords + "; INSERT INTO records (" + Columns(1, 25) + ") SELECT " + Columns(1, 25) +
                " FROM src.records WHERE " + where + " ORDER BY " + order + "; COMMIT")
                   .c_str(),
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::vector<int> RawNumbers(const std::string& month_copy) {
  sqlite3* db = bench_table::RawOpen(month_copy);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT DISTINCT c4 FROM records ORDER BY c4", -1, &s, nullptr);
  std::vector<int> numbers;
  while (sqlite3_step(s) == SQLITE_ROW) numbers.push_back(sqlite3_column_int(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return numbers;
}

std::string RawFile(const char* name) { return rt::JoinPath(bench_table::Folder(), name); }

void RawMonth(int month) {
  const std::string month_copy = RawFile("raw-month.edb");
  RawCopy(RawFile("raw-year.edb"), month_copy, "abs(c2 - " + std::to_string(month) + ") <= 1e-7", "c4, rid");
  const std::vector<int> numbers = RawNumbers(month_copy);
  if (numbers.empty()) return;
  RawCopy(month_copy, RawFile("raw-shown.edb"), "c4 = " + std::to_string(numbers.back()), "c5, rid");
}

void BM_VoucherWindowOpen_Raw(benchmark::State& state) {
  const std::string vouchers = Data().vouchers;
  for (auto _ : state) {
    RawCopy(vouchers, RawFile("raw-year.edb"), "abs(c1 - " + std::to_string(kYear) + ") <= 1e-7", "rid");
    RawMonth(kMonth);
  }
}

void BM_VoucherMonthChange_Raw(benchmark::State& state) {
  RawCopy(Data().vouchers, RawFile("raw-year.edb"), "abs(c1 - " + std::to_string(kYear) + ") <= 1e-7", "rid");
  int month = 0;
  for (auto _ : state) RawMonth(1 + month++ % 12);
}

// ---- saving a 6-line voucher with an allocated line ----

std::vector<tarvin::VoucherLineRecord> SixLines() {
  std::vector<tarvin::VoucherLineRecord> lines = bench_books::VoucherLines(0);  // line 3 books 管理费用
  std::vector<tarvin::VoucherLineRecord> more = bench_books::VoucherLines(1);
  lines.insert(lines.end(), more.begin(), more.begin() + 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].行次 = static_cast<int>(i) + 1;
    lines[i].制单 = "";
  }
  return lines;
}

// The allocation window leaves the line's row in ftk.
void LeaveWorkingAllocation(const tarvin::VoucherPaths& paths, const tarvin::VoucherLineRecord& allocated) {
  const std::string working = paths.WorkingAllocation("管理费用");
  rt::CreateFolder(paths.ftk);
  rt::CreateTable(working, tarvin::AllocationLineFields(tarvin::ManagementExpenseDetails()));
  rt::TableFile table;
  table.Open(working, "");
  table.ChangePassword(bench_table::kPassword);
  table.Append(bench_books::AllocationRow(allocated, 1));
  table.Close();
}

void BM_SaveVoucher_Engine(benchmark::State& state) {
  tarvin::VoucherPaths& paths = Paths();
  tarvin::BuildYearCopy(Module(), paths, kYear);
  tarvin::BuildMonthCopy(Module(), paths, kMonth);
  const std::vector<tarvin::VoucherLineRecord> lines = SixLines();
  static int number = 100000;  // each run of the function stores new numbers
  for (auto _ : state) {
    state.PauseTiming();
    const tarvin::VoucherKey key{kYear, kMonth, ++number};
    tarvin::VoucherLineRecord allocated = lines[2];
    allocated.年 = key.年;
    allocated.月 = key.月;
    LeaveWorkingAllocation(paths, allocated);
    state.ResumeTiming();
    const tarvin::VoucherWriteResult result =
        tarvin::WriteVoucher(Module(), paths, {key, lines}, std::nullopt);
    if (!result.ok) {
      state.SkipWithError((result.message + " " + rt::TableLastError()).c_str());
      break;
    }
  }
}

void BM_SaveVoucher_Raw(benchmark::State& state) {
  const std::string& vouchers = Data().vouchers;
  const std::string& allocations = Data().allocations;
  const std::filesystem::path lsk = rt::ToOsPath(rt::JoinPath(Data().program, "lsk"));
  const std::vector<tarvin::VoucherLineRecord> lines = SixLines();
  static int number = 200000;
  for (auto _ : state) {
    ++number;
    for (const std::string* table : {&vouchers, &allocations}) {
      const std::filesystem::path from = rt::ToOsPath(*table);
      std::filesystem::copy_file(from, lsk / ("raw-" + from.filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    sqlite3* db = bench_table::RawOpen(vouchers);
    bench_table::RawAttach(db, rt::ToOsPath(allocations), "fz");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* taken = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT count(*) FROM records WHERE abs(c1 - ?) <= 1e-7 AND abs(c2 - ?) <= 1e-7 AND c4 = ?", -1,
        &taken, nullptr);
    sqlite3_bind_int(taken, 1, kYear);
    sqlite3_bind_int(taken, 2, kMonth);
    sqlite3_bind_int(taken, 3, number);
    sqlite3_step(taken);
    sqlite3_finalize(taken);
    sqlite3_stmt* clear = nullptr;
    sqlite3_prepare_v2(db,
                       "DELETE FROM fz.records WHERE abs(c1 - ?) <= 1e-7 AND abs(c2 - ?) <= 1e-7 AND c4 = ?",
                       -1, &clear, nullptr);
    sqlite3_bind_int(clear, 1, kYear);
    sqlite3_bind_int(clear, 2, kMonth);
    sqlite3_bind_int(clear, 3, number);
    sqlite3_step(clear);
    sqlite3_finalize(clear);
    tarvin::VoucherLineRecord allocated = lines[2];
    allocated.年 = kYear;
    allocated.月 = kMonth;
    allocated.号 = number;
    const std::vector<rt::Value> share = bench_books::AllocationRow(allocated, 1);
    sqlite3_stmt* add_share = nullptr;
    std::string marks;
    for (std::size_t i = 0; i < share.size(); ++i) marks += i ? ", ?" : "?";
    sqlite3_prepare_v2(
        db,
        ("INSERT INTO fz.records (" + Columns(1, static_cast<int>(share.size())) + ") VALUES (" + marks + ")")
            .c_str(),
        -1, &add_share, nullptr);
    for (std::size_t i = 0; i < share.size(); ++i) RawBind(add_share, static_cast<int>(i) + 1, share[i]);
    sqlite3_step(add_share);
    sqlite3_finalize(add_share);
    std::string line_marks;
    for (int i = 0; i < 25; ++i) line_marks += i ? ", ?" : "?";
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(db,
                       ("INSERT INTO records (" + Columns(1, 25) + ") VALUES (" + line_marks + ")").c_str(),
                       -1, &add, nullptr);
    for (tarvin::VoucherLineRecord line : lines) {
      line.年 = kYear;
      line.月 = kMonth;
      line.号 = number;
      const std::vector<rt::Value> values = tarvin::StoredVoucherLine({}, line);
      for (std::size_t i = 0; i < values.size(); ++i) RawBind(add, static_cast<int>(i) + 1, values[i]);
      sqlite3_step(add);
      sqlite3_reset(add);
    }
    sqlite3_finalize(add);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
}

// ---- re-saving a 6-line voucher that lies mid-table, under its own key ----
// pz.edb as it stands when the voucher was saved halfway through the year's entries: its six lines
// at records 100,001-100,006 of 200,006, every later voucher after them, its allocation row at the
// end of 管理费用fzpz.edb and the window's year and month copies built from that pz.edb. Each
// iteration starts from those files (copied in untimed) and re-saves the voucher with new amounts.

constexpr int kLinesBefore = 100000;

struct MidTable {
  tarvin::VoucherKey key;
  std::vector<std::string> live, kept;  // pz.edb, 管理费用fzpz.edb and the two copies; their saved states
};

std::vector<tarvin::VoucherLineRecord> Stamped(const tarvin::VoucherKey& key, double extra) {
  std::vector<tarvin::VoucherLineRecord> lines = SixLines();
  for (tarvin::VoucherLineRecord& line : lines) {
    line.年 = key.年;
    line.月 = key.月;
    line.号 = key.号;
    if (line.借方金额 != 0) line.借方金额 += extra;
    if (line.贷方金额 != 0) line.贷方金额 += extra;
  }
  return lines;
}

const MidTable& TheMidTable() {
  static const MidTable mid = [] {
    const bench_books::BooksData& books = Data();
    MidTable made;
    tarvin::VoucherPaths& paths = Paths();
    made.live = {books.vouchers, books.allocations, paths.year_copy, paths.month_copy};
    const std::string pristine = bench_books::BooksData::Pristine(books.vouchers);
    rt::TableFile table;
    table.Open(pristine, bench_table::kPassword);
    made.key = {kYear, kMonth, tarvin::NextVoucherNumber(table, kYear, kMonth)};
    const std::string built = books.vouchers + ".built.edb";
    table.CopyTo(built, rt::TableFilter().RecordsUpTo(kLinesBefore), {}, bench_table::kPassword);
    table.Close();
    table.Open(built, bench_table::kPassword);
    const std::vector<tarvin::VoucherLineRecord> lines = Stamped(made.key, 0);
    for (const tarvin::VoucherLineRecord& line : lines) tarvin::WriteVoucherLine(table, {}, line);
    table.AppendFrom(pristine, bench_table::kPassword, rt::Selection([](const rt::TableFile& from) {
                       return from.RecordNumber() > kLinesBefore;
                     }));
    table.Close();
    rt::CopyTableFiles(built, books.vouchers);
    rt::CopyTableFiles(bench_books::BooksData::Pristine(books.allocations), books.allocations);
    table.Open(books.allocations, bench_table::kPassword);
    table.Append(bench_books::AllocationRow(lines[2], 1));
    table.Close();
    tarvin::BuildYearCopy(Module(), paths, kYear);
    tarvin::BuildMonthCopy(Module(), paths, kMonth);
    for (const std::string& path : made.live) {
      made.kept.push_back(path + ".mid.edb");
      rt::CopyTableFiles(path, made.kept.back());
    }
    return made;
  }();
  return mid;
}

// Puts the mid-table files in place, as the window holds them with the voucher shown.
void StartFromMidTable(benchmark::State& state) {
  state.PauseTiming();
  const MidTable& mid = TheMidTable();
  for (std::size_t i = 0; i < mid.live.size(); ++i) rt::CopyTableFiles(mid.kept[i], mid.live[i]);
  Paths().copies_year = kYear;
  Paths().copies_month = kMonth;
  state.ResumeTiming();
}

void BM_ResaveVoucherMidTable_Engine(benchmark::State& state) {
  const tarvin::VoucherKey key = TheMidTable().key;
  const std::vector<tarvin::VoucherLineRecord> lines = Stamped(key, 5);
  tarvin::VoucherPaths& paths = Paths();
  for (auto _ : state) {
    StartFromMidTable(state);
    state.PauseTiming();
    LeaveWorkingAllocation(paths, lines[2]);
    state.ResumeTiming();
    const tarvin::VoucherWriteResult result = tarvin::WriteVoucher(Module(), paths, {key, lines}, key);
    if (!result.ok) {
      state.SkipWithError((result.message + " " + rt::TableLastError()).c_str());
      break;
    }
  }
}

// Writes `lines` over the key's records of the table `alias` (six records, found through the
// (年, 月) index), one UPDATE of all 25 columns per record.
void RawRewrite(sqlite3* db, const char* alias, const std::vector<tarvin::VoucherLineRecord>& lines) {
  const tarvin::VoucherLineRecord& first = lines.front();
  const std::string table = std::string(alias) + ".records";
  sqlite3_stmt* find = nullptr;
  sqlite3_prepare_v2(
      db, ("SELECT rid FROM " + table + " WHERE c1 = ? AND c2 = ? AND c4 = ? ORDER BY rid").c_str(), -1,
      &find, nullptr);
  RawBind(find, 1, rt::Value(static_cast<double>(first.年)));
  RawBind(find, 2, rt::Value(static_cast<double>(first.月)));
  sqlite3_bind_int(find, 3, first.号);
  std::vector<sqlite3_int64> records;
  while (sqlite3_step(find) == SQLITE_ROW) records.push_back(sqlite3_column_int64(find, 0));
  sqlite3_finalize(find);
  std::string sets;
  for (int i = 1; i <= 25; ++i) sets += (i > 1 ? ", c" : "c") + std::to_string(i) + " = ?";
  sqlite3_stmt* write = nullptr;
  sqlite3_prepare_v2(db, ("UPDATE " + table + " SET " + sets + " WHERE rid = ?").c_str(), -1, &write,
                     nullptr);
  for (std::size_t n = 0; n < records.size() && n < lines.size(); ++n) {
    const std::vector<rt::Value> values = tarvin::StoredVoucherLine({}, lines[n]);
    for (std::size_t i = 0; i < values.size(); ++i) RawBind(write, static_cast<int>(i) + 1, values[i]);
    sqlite3_bind_int64(write, 26, records[n]);
    sqlite3_step(write);
    sqlite3_reset(write);
  }
  sqlite3_finalize(write);
}

// The bare work of the re-save: the two backups, one transaction over pz.edb and the allocation
// table (the key's count, its allocation row replaced, its six records rewritten), then the six
// records of each copy rewritten in a transaction of its own.
void BM_ResaveVoucherMidTable_Raw(benchmark::State& state) {
  const std::string& vouchers = Data().vouchers;
  const std::string& allocations = Data().allocations;
  const std::string lsk = rt::JoinPath(Data().program, "lsk");
  const tarvin::VoucherKey key = TheMidTable().key;
  const std::vector<tarvin::VoucherLineRecord> lines = Stamped(key, 5);
  const std::vector<rt::Value> share = bench_books::AllocationRow(lines[2], 1);
  std::string marks;
  for (std::size_t i = 0; i < share.size(); ++i) marks += i ? ", ?" : "?";
  const rt::Value year(static_cast<double>(key.年)), month(static_cast<double>(key.月)), number(key.号);
  for (auto _ : state) {
    StartFromMidTable(state);
    rt::CopyTableFiles(vouchers, rt::JoinPath(lsk, "raw-bcpzbf.edb"));
    rt::CopyTableFiles(allocations, rt::JoinPath(lsk, "raw-管理费用fzpz.edb"));
    sqlite3* db = bench_table::RawOpen(vouchers);
    bench_table::RawAttach(db, rt::ToOsPath(allocations), "fz");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    bench_table::RawRows(db, "SELECT count(*) FROM records WHERE c1 = ? AND c2 = ? AND c4 = ?",
                         {year, month, number});
    bench_table::RawRows(db, "DELETE FROM fz.records WHERE c1 = ? AND c2 = ? AND c4 = ?",
                         {year, month, number});
    bench_table::RawRows(
        db,
        "INSERT INTO fz.records (" + Columns(1, static_cast<int>(share.size())) + ") VALUES (" + marks + ")",
        share);
    RawRewrite(db, "main", lines);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const std::string& copy : {Paths().year_copy, Paths().month_copy}) {
      db = bench_table::RawOpen(copy);
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      RawRewrite(db, "main", lines);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
  }
}

// ---- renumbering a voucher mid-year, beside one copy of the table by the engine ----
// From the mid-table files with March's number 100 taken out (the month's others stay above it):
// the March voucher at records 100,001-100,006 renumbered into that number; June's number 100, a
// four-line voucher near the start of the file, renumbered to June's highest + 1; and the March
// voucher re-saved under its key with two lines fewer, whose surplus records are purged. A
// renumbered voucher takes its own records; the books read it in its place by number.

constexpr int kFreedNumber = 100;

// The mid-table files with March's number 100 taken out, kept beside them.
const std::vector<std::string>& FreedTable() {
  static const std::vector<std::string> kept = [] {
    const MidTable& mid = TheMidTable();
    std::vector<std::string> freed;
    for (const std::string& path : mid.kept) {
      freed.push_back(path + ".freed.edb");
      rt::CopyTableFiles(path, freed.back());
      rt::TableFile table;
      table.Open(freed.back(), bench_table::kPassword);
      table.MarkDeleted(tarvin::VoucherKeyFilter(kYear, kMonth, kFreedNumber));
      table.Purge();
    }
    return freed;
  }();
  return kept;
}

// Saves `lines` in place of `old_key`'s from the freed files each time; `allocated` lines leave
// their working allocation row first, as the allocation window does.
void SaveFromFreedTable(benchmark::State& state, const tarvin::VoucherKey& old_key,
                        const std::vector<tarvin::VoucherLineRecord>& lines, bool allocated) {
  const tarvin::VoucherKey key{lines.front().年, lines.front().月, lines.front().号};
  const MidTable& mid = TheMidTable();
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < mid.live.size(); ++i) rt::CopyTableFiles(FreedTable()[i], mid.live[i]);
    Paths().copies_year = kYear;
    Paths().copies_month = kMonth;
    if (allocated) LeaveWorkingAllocation(Paths(), lines[2]);
    state.ResumeTiming();
    const tarvin::VoucherWriteResult result = tarvin::WriteVoucher(Module(), Paths(), {key, lines}, old_key);
    if (!result.ok) {
      state.SkipWithError((result.message + " " + rt::TableLastError()).c_str());
      break;
    }
  }
}

void BM_RenumberVoucherBelowOthers_Engine(benchmark::State& state) {
  SaveFromFreedTable(state, TheMidTable().key, Stamped({kYear, kMonth, kFreedNumber}, 5), true);
}

void BM_RenumberVoucherToHighest_Engine(benchmark::State& state) {
  constexpr int kJune = 6;
  rt::TableFile table;
  table.Open(FreedTable().front(), bench_table::kPassword);
  const int next = tarvin::NextVoucherNumber(table, kYear, kJune);
  table.Close();
  std::vector<tarvin::VoucherLineRecord> lines =
      bench_books::VoucherLines(12 * (kFreedNumber - 1) + kJune - 1);
  for (tarvin::VoucherLineRecord& line : lines) line.号 = next;
  SaveFromFreedTable(state, {kYear, kJune, kFreedNumber}, lines, false);
}

void BM_ResaveVoucherFewerLines_Engine(benchmark::State& state) {
  std::vector<tarvin::VoucherLineRecord> lines = Stamped(TheMidTable().key, 5);
  lines.resize(4);
  SaveFromFreedTable(state, TheMidTable().key, lines, true);
}

// One copy of the whole voucher table by the engine, from the same files.
void BM_VoucherTableCopy_Engine(benchmark::State& state) {
  for (std::size_t i = 0; i < FreedTable().size(); ++i)
    rt::CopyTableFiles(FreedTable()[i], TheMidTable().live[i]);
  const std::string copy = rt::JoinPath(Data().program, "lsk\\copied.edb");
  for (auto _ : state) {
    rt::TableFile table;
    table.Open(Data().vouchers, bench_table::kPassword);
    if (!table.CopyTo(copy, {}, {}, bench_table::kPassword))
      state.SkipWithError(rt::TableLastError().c_str());
  }
}

}  // namespace

BENCHMARK(BM_VoucherWindowOpen_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoucherWindowOpen_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoucherMonthChange_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoucherMonthChange_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVoucher_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVoucher_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResaveVoucherMidTable_Engine)->Unit(benchmark::kMillisecond);
// The first re-save of a process: run it alone (--benchmark_filter=ResaveVoucherMidTable_Engine_First).
BENCHMARK(BM_ResaveVoucherMidTable_Engine)
    ->Name("BM_ResaveVoucherMidTable_Engine_First")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResaveVoucherMidTable_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResaveVoucherMidTable_Raw)
    ->Name("BM_ResaveVoucherMidTable_Raw_First")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberVoucherBelowOthers_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberVoucherToHighest_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResaveVoucherFewerLines_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoucherTableCopy_Engine)->Unit(benchmark::kMillisecond);
