// The windows around vouchers over a shop's year of vouchers (bench/books: 200,000 lines, 60
// accounts), each against bare work on the same files in the same run:
// - 科目汇总表 of the busiest month (about 16,700 lines), against one SELECT … GROUP BY into a new
//   file;
// - renaming the first-level account 管理费用 (about 16,700 lines, each naming it twice, its
//   balance rows and its allocation tables), there and back, against raw UPDATEs in one
//   transaction;
// - 全部连打 of that month in 分割套打, laid out without a printer, against the report component
//   laying out the same records from a plain record set.
// Run: build/bench/bench_accounting_summary
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../books/books_data.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/vouchers/account_summary.h"
#include "accounting/vouchers/voucher_report.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace {

using bench_books::Data;
using bench_table::Columns;

// The raw query and the print table both filter on this month, and LastNumber() counts its
// vouchers, so a change here has to keep all three in step.
constexpr int kMonth = 1;  // v % 12 == 0: the month with the most vouchers

// Built on the first call and shared by the benchmarks after that, so its construction falls
// outside the timed loops: each benchmark reaches it before its loop starts or through a helper
// that does.
tarvin::AccountingModule& Module() {
  static tarvin::AccountingModule module(Data().context);
  return module;
}

// Voucher v gets number v / 12 + 1 within its month, so the last v of month 1 gives the highest
// number. With 25 vouchers, v = 0, 12 and 24 fall in the month and (25 - 1) / 12 + 1 = 3.
std::string LastNumber() { return std::to_string((bench_books::kVouchers - 1) / 12 + 1); }

// Creates the folder before handing out the path, so callers can write a file there straight away.
std::string Lsk(const std::string& name) {
  const std::string lsk = Module().ProgramArea("lsk");
  rt::CreateFolder(lsk);
  return rt::JoinPath(lsk, name);
}

void BM_ComputeAccountSummary(benchmark::State& state) {
  Data().Restore();
  // Numbers 1 to LastNumber() take in the whole month, the same range the raw query selects with
  // BETWEEN.
  const tarvin::SummaryRequest request{
      std::to_string(bench_books::kYear), std::to_string(kMonth), "1", LastNumber(), "1", {}};
  const std::string scratch = Lsk("科目汇总.edb");
  std::size_t rows = 0;
  for (auto _ : state) {
    const tarvin::SummaryOutcome outcome = tarvin::ComputeAccountSummary(Module(), request, scratch);
    if (!outcome.summary) state.SkipWithError("no summary");
    // SkipWithError does not leave the loop body by itself, so an empty summary still reaches this
    // line and must not be dereferenced.
    rows = outcome.summary ? outcome.summary->rows.size() : 0;
  }
  state.counters["accounts"] = static_cast<double>(rows);
}
BENCHMARK(BM_ComputeAccountSummary)->Unit(benchmark::kMillisecond);

void BM_RawSummaryGroupBy(benchmark::State& state) {
  Data().Restore();
  const std::filesystem::path target = rt::ToOsPath(Lsk("raw_summary.edb"));
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(target, rt::ToOsPath(Data().vouchers), "src");
    // Lines with an empty c8 are left out. ORDER BY MIN(rid) numbers the accounts by first
    // appearance: lines A, B, A at rids 1, 2, 3 give A as row 1 and B as row 2. CREATE TABLE has
    // no IF NOT EXISTS, so each iteration depends on starting with an empty target file.
    bench_table::RawExec(
        db,
        "BEGIN; CREATE TABLE records (rid INTEGER PRIMARY KEY, c1, c2, c3, c4, c5, c6, c7, c8, "
        "c9); INSERT INTO records (c1, c2, c3, c4, c5, c6, c7, c8, c9) SELECT c1, c2, 1, 1, '', "
        "c8, SUM(c11), SUM(c12), MIN(c13) FROM src.records WHERE c1 = " +
            std::to_string(bench_books::kYear) + " AND c2 = " + std::to_string(kMonth) +
            " AND c4 BETWEEN 1 AND " + LastNumber() +
            " AND length(c8) > 0 GROUP BY c8 ORDER BY MIN(rid); COMMIT");
    sqlite3_close(db);
  }
}
BENCHMARK(BM_RawSummaryGroupBy)->Unit(benchmark::kMillisecond);

// Twelve monthly balance rows and their detail rows name the account too.
void AddBalanceRows() {
  // The static initializer runs once per process. Both rename benchmarks call this function, and
  // the library may run each of them several times, so plain appends would pile up duplicate rows.
  static const bool added = [] {
    const std::string unit = Data().unit;
    rt::TableFile balances;
    balances.Open(rt::JoinPath(unit, "bb.edb"), bench_books::kPassword);
    rt::TableFile details;
    details.Open(rt::JoinPath(unit, "mxbb.edb"), bench_books::kPassword);
    for (int month = 1; month <= 12; ++month) {
      // The account name goes in the third column, which is the one the raw side updates as c3 in
      // bb and mxbb.
      balances.Append({static_cast<double>(bench_books::kYear), static_cast<double>(month), "管理费用", 1.0,
                       0.0, 1.0, "真"});
      for (const std::string& detail : tarvin::ManagementExpenseDetails())
        details.Append({static_cast<double>(bench_books::kYear), static_cast<double>(month), "管理费用",
                        detail, 1.0, 0.0, 1.0, "真"});
    }
    return true;
  }();
  (void)added;
}

void BM_RenameFirstLevelAccount(benchmark::State& state) {
  Data().Restore();
  AddBalanceRows();
  const std::string names[] = {"管理费用", "行政费用"};
  int turn = 0;
  for (auto _ : state) {
    // Even turns rename 管理费用 to 行政费用 and odd turns rename it back, so every iteration finds the
    // name the previous one left.
    tarvin::FirstLevelAccount account{names[(turn + 1) % 2], "真", "glfy", "", tarvin::kMultiColumnAccount};
    if (!tarvin::ModifyFirstLevelAccount(Module(), names[turn % 2], account).done)
      state.SkipWithError("rename failed");
    ++turn;
  }
  // After an odd number of turns, say 3, the account is still called 行政费用. This untimed rename
  // puts the first name back for whatever runs next.
  if (turn % 2 == 1) {
    tarvin::FirstLevelAccount back{"管理费用", "真", "glfy", "", tarvin::kMultiColumnAccount};
    tarvin::ModifyFirstLevelAccount(Module(), "行政费用", back);
  }
}
BENCHMARK(BM_RenameFirstLevelAccount)->Unit(benchmark::kMillisecond);

void BM_RawRenameUpdates(benchmark::State& state) {
  Data().Restore();
  AddBalanceRows();
  const std::string unit = Data().unit;
  sqlite3* db = bench_table::RawOpen(Data().vouchers);
  const char* attached[][2] = {{"zzkm.edb", "zzkm"}, {"slkm.edb", "slkm"}, {"dlkm.edb", "dlkm"},
                               {"bb.edb", "bb"},     {"mxbb.edb", "mxbb"}, {"fpfa.edb", "fpfa"},
                               {"zzk.edb", "zzk"}};
  // Attaching the other tables to the voucher connection lets one BEGIN … COMMIT cover them all.
  // SQLite allows ten attached databases by default, and this list uses seven.
  for (const auto& table : attached)
    bench_table::RawAttach(db, rt::ToOsPath(rt::JoinPath(unit, table[0])), table[1]);
  // SQLite never finds a TEXT value equal to a BLOB, so the names are written as X'…' literals to
  // match cells stored as blobs. As an example, "AB" becomes X'4142'.
  const std::string names[] = {bench_table::Hex("管理费用"), bench_table::Hex("行政费用")};
  int turn = 0;
  for (auto _ : state) {
    const std::string from = "X'" + names[turn % 2] + "'";
    const std::string to = "X'" + names[(turn + 1) % 2] + "'";
    // Each call yields one complete statement ending in "; ", so the results can be joined into
    // one script. The column serves as both target and condition, so only cells holding exactly
    // the old name change.
    const auto update = [&](const std::string& table, int column) {
      const std::string c = "c" + std::to_string(column);
      return "UPDATE " + table + " SET " + c + " = " + to + " WHERE " + c + " = " + from + "; ";
    };
    // Unqualified "records" resolves to the main database, the voucher table. It is updated twice
    // because a line names the account in both c8 and c9.
    bench_table::RawExec(
        db, "BEGIN; " + update("records", 8) + update("records", 9) + update("zzkm.records", 1) +
                update("slkm.records", 3) + update("dlkm.records", 3) + update("bb.records", 3) +
                update("mxbb.records", 3) + update("fpfa.records", 1) + update("zzk.records", 6) + "COMMIT");
    ++turn;
  }
  // The connection is closed before Restore() so that it no longer holds the tables open while
  // they are put back.
  sqlite3_close(db);
  Data().Restore();
}
BENCHMARK(BM_RawRenameUpdates)->Unit(benchmark::kMillisecond);

// The month's lines as VoucherPrintCopy records, and the settings that ask for 分割套打.
const std::string& MonthPrintTable() {
  // Both layout benchmarks use this one table, built on first use. They call it before their
  // loops, so neither the settings nor the copy is timed.
  static const std::string table = [] {
    Data().Restore();
    rt::WriteIniItem(Module().UnitTable("zovo.ini"), tarvin::kVoucherPrintSection, "边距文本",
                     "20,20,15,15,0.8,0.5,0,A4,21.0,29.7,1,2,仿宋,0,6");
    rt::TableFile vouchers;
    vouchers.Open(Data().vouchers, bench_books::kPassword);
    rt::TableFilter month;
    month.NumberEquals("年", bench_books::kYear).NumberEquals("月", kMonth);
    const std::string path = Lsk("lspzdy.edb");
    tarvin::CopyVoucherPrintLines(Module(), vouchers, path, month);
    return path;
  }();
  return table;
}

void BM_PrintMonthDivided(benchmark::State& state) {
  const std::string& table = MonthPrintTable();
  int pages = 0;
  for (auto _ : state) {
    // A fresh report per iteration puts both building it from the table and generating the pages
    // inside the measured time.
    rt::report::Report report;
    if (!tarvin::BuildVoucherReport(Module(), report, table, Module().UnitTable("zovo.ini"), false)) {
      state.SkipWithError("the voucher template did not load");
      return;
    }
    pages = static_cast<int>(report.Generate().pages.size());
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintMonthDivided)->Unit(benchmark::kMillisecond);

void BM_ComponentFromRecordSet(benchmark::State& state) {
  const std::string& table = MonthPrintTable();
  std::vector<std::vector<std::string>> records;
  {
    // The records are read into memory before the loop, so the timed part has no table reading,
    // unlike BM_PrintMonthDivided. The block ends the file's scope before timing starts.
    rt::TableFile file;
    file.Open(table, bench_books::kPassword);
    for (bool more = file.First(); more; more = file.Next()) {
      records.emplace_back();
      // Table fields count from 1 but the vectors from 0: field 1 lands in record[0] and is later
      // set under fields[0]. VoucherPrintFields() must therefore supply at least 14 names.
      for (int field = 1; field <= 14; ++field) records.back().push_back(file.ReadText(field));
    }
  }
  const std::vector<std::string>& fields = tarvin::VoucherPrintFields();
  int pages = 0;
  for (auto _ : state) {
    rt::report::Report report;
    report.LoadFromText(tarvin::VoucherTemplateText(tarvin::VoucherTemplate::kDividedBlue));
    // The callback captures the report, records and field names by reference, so all of them must
    // outlive Generate(). It adds each record between Append() and Post(), setting the fields by
    // name.
    report.ConnectEvents({{}, [&] {
                            rt::report::DetailGrid* grid = report.Grid();
                            for (const std::vector<std::string>& record : records) {
                              grid->Recordset.Append();
                              for (std::size_t i = 0; i < record.size(); ++i)
                                report.FieldByName(fields[i]).SetText(record[i]);
                              grid->Recordset.Post();
                            }
                          }});
    pages = static_cast<int>(report.Generate().pages.size());
  }
  // Comparing this count with the one from BM_PrintMonthDivided shows whether the two sides laid
  // out the same number of pages.
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ComponentFromRecordSet)->Unit(benchmark::kMillisecond);

}  // namespace
