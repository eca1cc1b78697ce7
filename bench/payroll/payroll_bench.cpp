// Payroll on a shop's year: saving a month with its voucher into pz.edb of 200,000 lines (the
// books fixture), 计算提成 for 50 employees over the 500,000 sales lines (the shop-year fixture), and
// 总体累计 and 单人累计 over ten years of saved months (5 sets × 50 employees × 20 items). Each is
// measured beside the bare work on the same files in raw SQLite.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../books/books_data.h"
#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_year.h"
#include "core/money.h"
#include "payroll/payroll_commission.h"
#include "payroll/payroll_grid.h"
#include "payroll/payroll_save.h"
#include "payroll/payroll_statistics.h"
#include "payroll/payroll_tables.h"
#include "runtime/text/number_text.h"

namespace {

using bench_table::Columns;
using bench_table::kPassword;
using bench_table::RawRows;

// MonthSave and the 单人累计 pair name the set as SetName(2), which is 帐套3, so at least three sets
// must stay here.
constexpr int kSets = 5;
constexpr int kEmployees = 50;
// Items 0 to 14 are additions and 15 to 19 deductions. That 15 is written out again in MakeMonth,
// in the gzjl.edb and gzzt.edb rows, in MonthSave and in RawSave, so a new split has to reach all
// of them.
constexpr int kItems = 20;
constexpr int kFirstYear = 2016;
// kTenYears spells its end as kFirstYear + 9, so a change here needs the same change there, or the
// totals will cover a different span from the one filled.
constexpr int kYears = 10;

std::string SetName(int set) { return "帐套" + std::to_string(set + 1); }
std::string EmployeeName(int employee) {
  // The first 20 are the shop year's commission people, so their sales count.
  return employee < bench_shop_year::kCommissionPeople ? bench_shop_year::CommissionPerson(employee)
                                                       : "职工" + std::to_string(employee);
}

// One month's 数据 and 表头: 50 employee rows and the 累计 row of 20 items and 合计.
struct MonthTexts {
  std::string data, heading;
};
// In 数据 "!" parts the cells and "&" ends each employee's row; the totals row comes last with no
// "&" after it. 表头 holds the names, one "&", then the items. Every row has 21 cells and so 20 "!",
// which makes 51 × 20 = 1,020 in a month.
MonthTexts MakeMonth(int seed) {
  MonthTexts month;
  std::string names, items;
  std::vector<double> totals(kItems + 1, 0.0);
  for (int e = 0; e < kEmployees; ++e) {
    names += (e ? "!" : "") + EmployeeName(e);
    double net = 0;
    for (int i = 0; i < kItems; ++i) {
      // The remainder keeps values between 100 and 999, and the same seed gives the same month
      // each time. With seed 3 the first employee gets 103, 116 and so on up to 350.
      const double value = 100 + (seed + e * 7 + i * 13) % 900;
      // Deductions are written as positive numbers and lower only the net. For seed 3 and the
      // first employee the 15 additions make 2,910 and the five deductions 1,620, so the row ends
      // in 1290.
      net += i < 15 ? value : -value;
      totals[static_cast<std::size_t>(i)] += value;
      month.data += rt::NumberToText(value) + "!";
    }
    // The last cell of the totals row sums the nets, so it equals the addition totals less the
    // deduction totals, not the sum of all the cells before it.
    totals[kItems] += net;
    month.data += rt::NumberToText(net) + "&";
  }
  for (int i = 0; i <= kItems; ++i)
    month.data += (i ? "!" : "") + rt::NumberToText(totals[static_cast<std::size_t>(i)]);
  for (int i = 0; i < kItems; ++i) items += (i ? "!" : "") + ("项目" + std::to_string(i + 1));
  month.heading = names + "&" + items;
  return month;
}

// gzjl.edb with ten years of every set's months, in the books' program folder beside its pz.edb.
struct Payroll {
  Payroll() {
    // The books fixture comes first because its program and payroll folders give every path used
    // below.
    const bench_books::BooksData& books = bench_books::Data();
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPayrollTables(registry);
    tarvin::MakeMissingTables(registry, books.program, kPassword);
    months = rt::JoinPath(books.context.payroll_folder, "gzjl.edb");
    sets = rt::JoinPath(books.context.payroll_folder, "gzzt.edb");
    lsk = rt::JoinPath(books.program, "lsk");
    rt::TableFile table;
    table.Open(months, kPassword);
    // Emptied before filling, so the table holds exactly 10 × 12 × 5 = 600 records even if the
    // file was there already.
    table.RemoveAll();
    // All 600 records go in under one Begin and Commit, rather than each append standing as a
    // change of its own.
    table.Begin();
    for (int y = 0; y < kYears; ++y)
      for (int m = 1; m <= 12; ++m)
        for (int s = 0; s < kSets; ++s) {
          // The seed runs from 1 to 124. A set's month repeats the data of the next set's month
          // before it, which does no harm as records are told apart by set, year and month.
          const MonthTexts texts = MakeMonth(y * 12 + m + s);
          table.Append({SetName(s), std::to_string(kFirstYear + y), std::to_string(m), texts.data,
                        texts.heading, "15", "100000", "20000"});
        }
    table.Commit();
    table.Open(sets, kPassword);
    table.RemoveAll();
    std::string items;
    for (int i = 0; i < 15; ++i) items += (i ? "!" : "") + ("项目" + std::to_string(i + 1));
    std::string deductions;
    for (int i = 15; i < kItems; ++i) deductions += (i > 15 ? "!" : "") + ("项目" + std::to_string(i + 1));
    // Each set lists items 1 to 15 as its additions and 16 to 20 as its deductions, the same split
    // that MakeMonth uses for the nets.
    for (int s = 0; s < kSets; ++s) table.Append({SetName(s), "", items, deductions, "", "", ""});
    table.Close();
  }
  std::string months, sets, lsk;
};

// Built on the first call and shared by every benchmark in the process, so a month saved by one
// benchmark is what the later ones read.
const Payroll& ThePayroll() {
  static const Payroll payroll;
  return payroll;
}

// ---- saving a month ----

tarvin::PayrollMonthSave MonthSave() {
  // The month saved is 帐套3, June 2025, which the fixture already holds, so the save meets an
  // existing record. That record was filled from seed 116; seed 3 gives it other texts on the
  // first save and the same ones on each later save.
  const MonthTexts texts = MakeMonth(3);
  tarvin::PayrollMonthSave save;
  save.payroll_table = ThePayroll().months;
  save.voucher_table = bench_books::Data().vouchers;
  save.backup_folder = ThePayroll().lsk;
  save.帐套 = SetName(2);
  save.年 = std::to_string(kFirstYear + kYears - 1);
  save.月 = "6";
  save.数据 = texts.data;
  save.表头 = texts.heading;
  save.additions = 15;
  // These sums are set by hand and not added up from 数据; what has to agree is 300,000 less 40,000
  // giving the voucher's 260,000.
  save.应发 = 300000;
  save.应扣 = 40000;
  save.amount = 260000;
  save.operator_name = "管理员";
  save.today_day = 30;
  return save;
}

void BM_SaveMonth_Engine(benchmark::State& state) {
  // Made before the loop because MonthSave touches both fixtures, and building them must not fall
  // into the timed part.
  const tarvin::PayrollMonthSave save = MonthSave();
  for (auto _ : state)
    if (tarvin::SavePayrollMonthRecord(save, kPassword) != tarvin::PayrollSaveOutcome::kSaved)
      state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveMonth_Engine)->Unit(benchmark::kMillisecond);

// The bare work of a save: the same two copies, then the record's UPDATE, the set's lines' DELETE,
// max(号) and two INSERTs with pz.edb attached, in one transaction.
void RawSave(const tarvin::PayrollMonthSave& save) {
  // One placeholder for each of the 25 columns c1 to c25 that the INSERT names; the values vector
  // must have the same length.
  std::string marks;
  for (int i = 0; i < 25; ++i) marks += i ? ", ?" : "?";
  // Both copies are taken before the database is opened, so they hold the files as they stood
  // before this save.
  rt::CopyTableFiles(save.voucher_table, rt::JoinPath(save.backup_folder, "pzbf.edb"));
  rt::CopyTableFiles(save.payroll_table, rt::JoinPath(save.backup_folder, "jlbf.edb"));
  sqlite3* db = bench_table::RawOpen(save.payroll_table);
  // Both files have a table named records. The bare name means the payroll file and p.records the
  // voucher file, and the attachment lets one transaction span the two.
  bench_table::RawAttach(db, rt::ToOsPath(save.voucher_table), "p");
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const rt::Value set(save.帐套), year(save.年), month(save.月);
  RawRows(db, "SELECT count(*) FROM records WHERE c1 = ? AND c2 = ? AND c3 = ?", {set, year, month});
  RawRows(db, "UPDATE records SET c4 = ?, c5 = ?, c6 = ?, c7 = ?, c8 = ? WHERE c1 = ? AND c2 = ? AND c3 = ?",
          {save.数据, save.表头, "15", tarvin::MoneyText(save.应发), tarvin::MoneyText(save.应扣), set, year,
           month});
  // gzjl.edb keeps year and month as text but pz.edb keeps them as numbers, hence a second pair of
  // values. The 1e-7 margin in the two statements below compares them as floating-point numbers.
  const rt::Value y(rt::TextToNumber(save.年)), m(rt::TextToNumber(save.月));
  // c24 carries the set's name, so only this set's lines of the month go. When RawSave is repeated
  // on one file, this removes the two lines that the previous round inserted.
  RawRows(db, "DELETE FROM p.records WHERE abs(c1 - ?) <= 1e-7 AND abs(c2 - ?) <= 1e-7 AND c24 = ?",
          {y, m, set});
  // Run for its cost alone: the number found is not used, and both new lines carry the fixed 4300.
  RawRows(db, "SELECT max(c4) FROM p.records WHERE abs(c1 - ?) <= 1e-7 AND abs(c2 - ?) <= 1e-7", {y, m});
  for (int line = 1; line <= 2; ++line) {
    std::vector<rt::Value> values(25);
    values[0] = y;
    values[1] = m;
    values[2] = 30.0;
    values[3] = 4300;
    values[4] = line;
    values[6] = tarvin::PayrollVoucherSummary(save.帐套);
    values[7] = line == 1 ? "管理费用" : "应付工资";
    values[10] = line == 1 ? save.amount : 0.0;
    values[11] = line == 1 ? 0.0 : save.amount;
    values[23] = save.帐套;
    values[24] = true;
    RawRows(db, "INSERT INTO p.records (" + Columns(1, 25) + ") VALUES (" + marks + ")", values);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void BM_SaveMonth_Raw(benchmark::State& state) {
  const tarvin::PayrollMonthSave save = MonthSave();
  for (auto _ : state) RawSave(save);
}
BENCHMARK(BM_SaveMonth_Raw)->Unit(benchmark::kMillisecond);

// ---- re-saving a month whose voucher lies mid-table ----
// pz.edb as it stands when the month was saved halfway through the year's entries: the set's two
// lines of June at records 100,001 and 100,002 of 200,002, every later voucher after them. Each
// iteration starts from that file (copied in untimed), so its re-save meets the lines where a
// shop's would.

constexpr int kLinesBefore = 100000;

const std::string& MidTableVouchers() {
  static const std::string path = [] {
    const bench_books::BooksData& books = bench_books::Data();
    const std::string pristine = bench_books::BooksData::Pristine(books.vouchers);
    const std::string mid = books.vouchers + ".mid.edb";
    rt::TableFile source;
    source.Open(pristine, kPassword);
    // The order of the three steps sets the record numbers: 100,000 lines are copied, the set's
    // two lines are appended as 100,001 and 100,002, and only then does the rest of the year
    // follow.
    source.CopyTo(mid, rt::TableFilter().RecordsUpTo(kLinesBefore), {}, kPassword);
    source.Close();
    rt::TableFile table;
    table.Open(mid, kPassword);
    tarvin::PayrollMonthSave save = MonthSave();
    save.voucher_table = mid;
    tarvin::VoucherLineRecord line;
    line.年 = std::stoi(save.年);
    line.月 = std::stoi(save.月);
    line.日 = 15;
    // Asked while the table still holds only the first half, and asked once, so both lines share
    // one number and differ in 行次.
    line.号 = tarvin::NextVoucherNumber(table, line.年, line.月);
    line.摘要 = tarvin::PayrollVoucherSummary(save.帐套);
    line.工资结构 = save.帐套;
    line.系统生成 = true;
    for (int row = 1; row <= 2; ++row) {
      line.行次 = row;
      line.总账科目 = line.核算科目 = row == 1 ? "管理费用" : "现金";
      tarvin::WriteVoucherLine(table, {}, line);
    }
    table.AppendFrom(pristine, kPassword, rt::Selection([](const rt::TableFile& from) {
                       return from.RecordNumber() > kLinesBefore;
                     }));
    return mid;
  }();
  return path;
}

void StartFromMidTable(benchmark::State& state) {
  state.PauseTiming();
  // This overwrites the books' own pz.edb, and nothing here puts the earlier file back; benchmarks
  // that run afterwards find what the last re-save left.
  rt::CopyTableFiles(MidTableVouchers(), bench_books::Data().vouchers);
  state.ResumeTiming();
}

void BM_ResaveMidTable_Engine(benchmark::State& state) {
  const tarvin::PayrollMonthSave save = MonthSave();
  // Called for its effect: the mid-table file is built here, once, ahead of the loop.
  MidTableVouchers();
  for (auto _ : state) {
    StartFromMidTable(state);
    if (tarvin::SavePayrollMonthRecord(save, kPassword) != tarvin::PayrollSaveOutcome::kSaved)
      state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ResaveMidTable_Engine)->Unit(benchmark::kMillisecond);
// The first save of a process: run it alone (--benchmark_filter=ResaveMidTable_Engine_First).
BENCHMARK(BM_ResaveMidTable_Engine)
    ->Name("BM_ResaveMidTable_Engine_First")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One copy of the whole mid-table pz.edb by the engine, beside the re-save that renumbers.
void BM_VoucherTableCopy_Engine(benchmark::State& state) {
  // Each iteration writes to this same path, and the opening of the source is timed along with the
  // copy.
  const std::string copy = rt::JoinPath(ThePayroll().lsk, "copied.edb");
  for (auto _ : state) {
    rt::TableFile table;
    table.Open(MidTableVouchers(), kPassword);
    if (!table.CopyTo(copy, {}, {}, kPassword)) state.SkipWithError(rt::TableLastError().c_str());
  }
}
BENCHMARK(BM_VoucherTableCopy_Engine)->Unit(benchmark::kMillisecond);

void BM_ResaveMidTable_Raw(benchmark::State& state) {
  const tarvin::PayrollMonthSave save = MonthSave();
  MidTableVouchers();
  for (auto _ : state) {
    StartFromMidTable(state);
    RawSave(save);
  }
}
BENCHMARK(BM_ResaveMidTable_Raw)->Unit(benchmark::kMillisecond);
// A single iteration shows the cost without the averaging that hides it, but only if this name is
// filtered to run alone; otherwise the benchmarks before it have already warmed the process.
BENCHMARK(BM_ResaveMidTable_Raw)
    ->Name("BM_ResaveMidTable_Raw_First")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- 计算提成 ----

constexpr int kSalesMonth = 6;

std::vector<std::string> Employees() {
  std::vector<std::string> names;
  for (int e = 0; e < kEmployees; ++e) names.push_back(EmployeeName(e));
  return names;
}

void Commission_Engine(benchmark::State& state, const char* mode) {
  const std::string& lines = bench_shop_year::FullYear().lines;
  tarvin::CommissionScheme scheme;
  scheme.mode = mode;
  // The bands meet at 50,000, and 1e12 serves as an upper end that no sales reach. They are filled
  // in for both modes, so the two benchmarks differ in nothing but the mode.
  scheme.bands = {{0, 50000, 0.01}, {50000, 1e12, 0.02}};
  scheme.reduction = 0.8;
  const std::vector<std::string> names = Employees();
  std::size_t filled = 0;
  for (auto _ : state) {
    const auto texts =
        tarvin::EmployeeCommissions(lines, kPassword, scheme, {bench_shop_year::kYear, kSalesMonth}, names);
    // A calculation that returns nothing shows up as 0 employees in the counter, not as an error.
    filled = texts ? texts->size() : 0;
  }
  state.counters["employees"] = static_cast<double>(filled);
}
void BM_CommissionBands_Engine(benchmark::State& state) { Commission_Engine(state, "1"); }
void BM_CommissionStored_Engine(benchmark::State& state) { Commission_Engine(state, "2"); }
BENCHMARK(BM_CommissionBands_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommissionStored_Engine)->Unit(benchmark::kMillisecond);

// 日期 c1 (days), 金额 c14, 提成人 c17, 提成金额 c19, 关联人 c20 of the line table.
void BM_CommissionGrouped_Raw(benchmark::State& state) {
  const std::string& lines = bench_shop_year::FullYear().lines;
  // The month is taken as from 1 June up to but not including 1 July, so a time late on 30 June
  // still counts. A kSalesMonth of 12 would ask for month 13 on the next line.
  const double first = rt::DateTime::FromParts(bench_shop_year::kYear, kSalesMonth, 1).Days();
  const double next = rt::DateTime::FromParts(bench_shop_year::kYear, kSalesMonth + 1, 1).Days();
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawOpen(lines);
    // One pass sums c14 apart for lines with an empty and a filled c20; a NULL c20 would add to
    // neither. No rates are applied and no names filtered, and lines without a person form a group
    // that "people" counts too.
    rows = RawRows(db,
                   "SELECT c17, sum(CASE WHEN length(c20) = 0 THEN c14 ELSE 0 END), sum(CASE WHEN "
                   "length(c20) > 0 THEN c14 "
                   "ELSE 0 END), sum(c19) FROM records WHERE del = 0 AND c1 >= ? AND c1 < ? GROUP BY c17",
                   {first, next});
    sqlite3_close(db);
  }
  state.counters["people"] = static_cast<double>(rows);
}
BENCHMARK(BM_CommissionGrouped_Raw)->Unit(benchmark::kMillisecond);

// ---- 总体累计 and 单人累计 over the ten years ----

const tarvin::PayrollPeriod kTenYears = tarvin::PayrollPeriod::Of(
    rt::DateTime::FromParts(kFirstYear, 1, 1), rt::DateTime::FromParts(kFirstYear + 9, 12, 1));

void BM_OverallTotals_Engine(benchmark::State& state) {
  std::vector<tarvin::SetTotal> totals;
  for (auto _ : state)
    if (!tarvin::OverallPayrollTotals(ThePayroll().months, kPassword, kTenYears, totals))
      state.SkipWithError("gzjl.edb not read");
  state.counters["sets"] = static_cast<double>(totals.size());
}
BENCHMARK(BM_OverallTotals_Engine)->Unit(benchmark::kMillisecond);

void BM_OverallTotals_Raw(benchmark::State& state) {
  std::size_t rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawOpen(ThePayroll().months);
    // c7 and c8 hold text, hence the casts. Year × 12 + month turns a period into one number, so
    // January 2016 is 24,193 and December 2025 is 24,312. A set that no save has touched sums to
    // 12,000,000 and 2,400,000.
    rows = RawRows(db,
                   "SELECT c1, sum(CAST(c7 AS REAL)), sum(CAST(c8 AS REAL)) FROM records WHERE del = 0 AND "
                   "CAST(c2 AS REAL) * 12 + CAST(c3 AS REAL) BETWEEN ? AND ? GROUP BY c1 ORDER BY c1",
                   {kTenYears.first, kTenYears.last});
    sqlite3_close(db);
  }
  state.counters["sets"] = static_cast<double>(rows);
}
BENCHMARK(BM_OverallTotals_Raw)->Unit(benchmark::kMillisecond);

void BM_EmployeeMonths_Engine(benchmark::State& state) {
  std::vector<tarvin::MonthTotal> rows;
  // The last employee stands at the end of the names and of the rows in each month, so finding
  // that row means going past all the others.
  const std::string employee = EmployeeName(kEmployees - 1);
  std::vector<std::string> items;
  for (int i = 0; i < kItems; ++i) items.push_back("项目" + std::to_string(i + 1));
  for (auto _ : state)
    if (!tarvin::PayrollMonthTotals(ThePayroll().months, kPassword, kTenYears, SetName(2), &employee, items,
                                    rows))
      state.SkipWithError("gzjl.edb not read");
  state.counters["months"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_EmployeeMonths_Engine)->Unit(benchmark::kMillisecond);

// The same records read in 月 order; the rows' texts are split as the engine side does.
void BM_EmployeeMonths_Raw(benchmark::State& state) {
  std::size_t cells = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawOpen(ThePayroll().months);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT c3, c4, c5 FROM records WHERE del = 0 AND c1 = ? AND CAST(c2 AS REAL) * 12 + "
                       "CAST(c3 AS REAL) BETWEEN ? AND ? ORDER BY c3, rowid",
                       -1, &s, nullptr);
    bench_table::RawBind(s, 1, rt::Value(SetName(2)));
    bench_table::RawBind(s, 2, rt::Value(kTenYears.first));
    bench_table::RawBind(s, 3, rt::Value(kTenYears.last));
    // Reset on each pass, so the counter tells one reading of the set: 120 months × 1,020
    // separators = 122,400.
    cells = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 1));
      // SQLite returns a null pointer for an empty blob, which a string must not be built from,
      // and a blob has no closing zero, so the length comes from sqlite3_column_bytes.
      const std::string text(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
      cells += static_cast<std::size_t>(std::count(text.begin(), text.end(), '!'));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_EmployeeMonths_Raw)->Unit(benchmark::kMillisecond);

}  // namespace
