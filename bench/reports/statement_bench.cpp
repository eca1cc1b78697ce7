// A balance-sheet-shaped statement of 40 rows × 4 columns over a shop's year of vouchers
// (bench/books: 200,000 lines, 60 accounts, 2,000 detail accounts), with the summary journal of
// every month and December's balances of the year before in bb.edb and mxbb.edb: 60 "2|" cells of
// one to three terms (all three periods and amounts, general-ledger and detail terms), 10 "3|"
// rules and 8 "4|" formulas. EvaluateReport from 凭证 and from 总分类账, each against the bare SQL
// computing the same sums with grouped queries on the same files, in the same run.
// Run: build/bench/bench_accounting_reports
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../books/books_data.h"
#include "accounting/reports/report_evaluation.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"

namespace {

using bench_books::Data;

constexpr int kMonth = 6;
constexpr char kName[] = "资产负债表";

tarvin::AccountingModule& Module() {
  static tarvin::AccountingModule module(Data().context);
  return module;
}

// zzk.edb: one row per month and account, as 科目汇总表 saves them; bb.edb and mxbb.edb: one
// December row of the year before per account and per detail account.
void PrepareBooks() {
  static const bool prepared = [] {
    const std::string unit = Data().unit;
    rt::TableFile source;
    source.Open(Data().vouchers, bench_books::kPassword);
    rt::TableFile journal;
    journal.Open(rt::JoinPath(unit, "zzk.edb"), bench_books::kPassword);
    journal.Begin();
    for (int month = 1; month <= 12; ++month) {
      rt::GroupSumSpec spec;
      spec.keys = {"总账科目"};
      spec.sums = {{"借方金额", {}}, {"贷方金额", {}}};
      spec.first_fields = {"方向"};
      rt::TableFilter filter;
      filter.NumberEquals("年", bench_books::kYear).NumberEquals("月", month);
      for (const rt::GroupSumRow& row :
           source.GroupSums(spec, filter).value_or(std::vector<rt::GroupSumRow>{})) {
        journal.Append({static_cast<double>(bench_books::kYear), static_cast<double>(month), 28.0, month,
                        "1&9&1&28", row.keys[0], row.sums[0], row.sums[1], row.first[0]});
      }
    }
    journal.Commit();
    rt::TableFile balances;
    balances.Open(rt::JoinPath(unit, "bb.edb"), bench_books::kPassword);
    balances.Begin();
    for (const bench_books::Account& account : bench_books::Accounts()) {
      balances.Append(
          {bench_books::kYear - 1.0, 12.0, account.name, 1000.0, 400.0, 600.0, account.direction});
    }
    balances.Commit();
    rt::TableFile details;
    details.Open(rt::JoinPath(unit, "mxbb.edb"), bench_books::kPassword);
    details.Begin();
    for (int i = 0; i < bench_books::kBankAccounts; ++i) {
      details.Append({bench_books::kYear - 1.0, 12.0, bench_books::kBank, bench_books::BankDetail(i), 50.0,
                      10.0, 40.0, "真"});
    }
    for (int i = 0; i < bench_books::kCustomers; ++i) {
      details.Append({bench_books::kYear - 1.0, 12.0, "应收账款", bench_books::Numbered("顾客", i), 20.0, 5.0,
                      15.0, "真"});
    }
    details.Commit();
    return true;
  }();
  (void)prepared;
}

// Terms over the first accounts and details, cycling through the periods and amounts.
std::string AccountCell(int cell) {
  static const char* const periods[] = {"本月合计", "本年累计", "上年结转"};
  static const char* const amounts[] = {"借方", "贷方", "余额"};
  std::string body = "2|";
  const int terms = 1 + cell % 3;
  for (int t = 0; t < terms; ++t) {
    const int k = cell * 3 + t;
    const bool detail = k % 4 == 1;
    const bench_books::Account& account = bench_books::Accounts()[k % 30];
    const std::string name =
        detail ? std::string(k % 8 == 1 ? bench_books::kBank : "应收账款") : account.name;
    const std::string detail_name = !detail      ? ""
                                    : k % 8 == 1 ? bench_books::BankDetail(k % 200)
                                                 : bench_books::Numbered("顾客", k % 1200);
    if (t > 0) body += "#";
    body += name + "*" + detail_name + "*" +
            (t == 0   ? "+"
             : t == 1 ? "-"
                      : "+") +
            "*" + periods[k % 3] + "*" + amounts[(k / 3) % 3] + "*" + (account.direction == "真" ? "1" : "2");
  }
  return body;
}

void SaveTemplate() {
  static const bool saved = [] {
    const rt::GridHandle grid = rt::CreateGrid();
    rt::GridSetRowCount(grid, 40);
    rt::GridSetColumnCount(grid, 4);
    int cell = 0;
    for (int row = 1; row <= 20; ++row) {
      for (int column = 1; column <= 3; ++column) rt::GridSetCellText(grid, row, column, AccountCell(cell++));
    }
    for (int rule = 0; rule < 10; ++rule) {
      const std::string from = std::to_string(1 + rule * 2);
      rt::GridSetCellText(grid, 21 + rule, 1, "3|" + from + "*" + std::to_string(2 + rule * 2) + "**1*+*2*3");
    }
    for (int formula = 0; formula < 8; ++formula) {
      rt::GridSetCellText(
          grid, 32 + formula, 1 + formula % 3,
          "4|1*+*10*3/4#11*-*20*#" + std::to_string(formula + 1) + "*+*" + std::to_string(formula + 2) + "*");
    }
    rt::CreateFolder(Module().ProgramArea("grf"));
    return rt::GridSaveFile(grid, rt::JoinPath(Module().ProgramArea("grf"), std::string(kName) + ".egd"));
  }();
  (void)saved;
}

void BM_EvaluateStatement(benchmark::State& state) {
  PrepareBooks();
  SaveTemplate();
  const auto source = static_cast<tarvin::ReportSource>(state.range(0));
  const rt::GridHandle grid = rt::CreateGrid();
  for (auto _ : state) {
    if (!tarvin::EvaluateReport(Module(), grid, kName, source, {bench_books::kYear, kMonth})) {
      state.SkipWithError("evaluation failed");
    }
  }
  rt::DestroyGrid(grid);
}
BENCHMARK(BM_EvaluateStatement)->Arg(1)->ArgName("vouchers")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateStatement)->Arg(0)->ArgName("journal")->Unit(benchmark::kMillisecond);

// The figures alone: the three grouped reads without the grid file and the passes.
void BM_LoadAccountFigures(benchmark::State& state) {
  PrepareBooks();
  const auto source = static_cast<tarvin::ReportSource>(state.range(0));
  for (auto _ : state) {
    if (!tarvin::AccountFigures::Load(Module(), source, {bench_books::kYear, kMonth}))
      state.SkipWithError("no figures");
  }
}
BENCHMARK(BM_LoadAccountFigures)->Arg(1)->ArgName("vouchers")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAccountFigures)->Arg(0)->ArgName("journal")->Unit(benchmark::kMillisecond);

// The same sums, bare: the month and year-to-date movements by account (and, from the vouchers,
// by account and detail), and the December rows of bb and mxbb by key.
// With `opening`, the files are opened and closed in each round, as the statement window opens
// them for each computation.
void RawStatementQueries(benchmark::State& state, bool opening) {
  PrepareBooks();
  const bool vouchers = state.range(0) == 1;
  const std::string unit = Data().unit;
  const auto open = [&] {
    sqlite3* db = bench_table::RawOpen(vouchers ? Data().vouchers : rt::JoinPath(unit, "zzk.edb"));
    bench_table::RawAttach(db, rt::ToOsPath(rt::JoinPath(unit, "bb.edb")), "bb");
    bench_table::RawAttach(db, rt::ToOsPath(rt::JoinPath(unit, "mxbb.edb")), "mxbb");
    return db;
  };
  sqlite3* db = opening ? nullptr : open();
  const std::string year = std::to_string(bench_books::kYear);
  const std::string month = std::to_string(kMonth);
  const auto movement = [&](const std::string& keys, const std::string& debit, const std::string& credit,
                            const std::string& narrow) {
    return "SELECT " + keys + ", SUM(CASE WHEN c2 = " + month + " THEN " + debit +
           " END), SUM(CASE WHEN c2 = " + month + " THEN " + credit + " END), SUM(CASE WHEN c2 <= " + month +
           " THEN " + debit + " END), SUM(CASE WHEN c2 <= " + month + " THEN " + credit +
           " END) FROM records WHERE c1 = " + year + narrow + " GROUP BY " + keys;
  };
  const std::string prior = " WHERE c1 = " + std::to_string(bench_books::kYear - 1) + " AND c2 = 12";
  std::size_t rows = 0;
  for (auto _ : state) {
    if (opening) db = open();
    rows = vouchers ? bench_table::RawRows(db, movement("c8", "c11", "c12", "")) +
                          bench_table::RawRows(db, movement("c9, c10", "c11", "c12", " AND length(c10) > 0"))
                    : bench_table::RawRows(db, movement("c6", "c7", "c8", ""));
    rows += bench_table::RawRows(db, "SELECT c3, SUM(c4), SUM(c5) FROM bb.records" + prior + " GROUP BY c3");
    rows += bench_table::RawRows(
        db, "SELECT c3, c4, SUM(c5), SUM(c6) FROM mxbb.records" + prior + " GROUP BY c3, c4");
    if (opening) {
      sqlite3_close(db);
      db = nullptr;
    }
  }
  state.counters["keys"] = static_cast<double>(rows);
  if (db != nullptr) sqlite3_close(db);
}
void BM_RawStatementQueries(benchmark::State& state) { RawStatementQueries(state, false); }
void BM_RawStatementQueriesOpening(benchmark::State& state) { RawStatementQueries(state, true); }
BENCHMARK(BM_RawStatementQueries)->Arg(1)->ArgName("vouchers")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStatementQueries)->Arg(0)->ArgName("journal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStatementQueriesOpening)->Arg(0)->ArgName("journal")->Unit(benchmark::kMillisecond);

}  // namespace
