// The ledgers' computations over the books fixture, each against the equivalent SQL on the same
// files: the three-column ledger of 现金 for the year and a customer's detail ledger (lines,
// opening sums and the records the report receives), the 本年累计 and 本年实际 trial balances, the
// counterparty report of 应收账款 for December, the aggregation of the year's lines and the year-end
// carry-forward of December; apart, the report build and screen layout of the 现金 ledger as its
// window shows it, and the window itself. Every row here runs in a process that has done the same
// work before (its heap grown, its caches full): the figures the owner meets first, in a fresh
// process, are bench_ledgers_first's. The books are bench/ledgers/ledger_data.h's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "accounting/ledgers/auxiliary_books.h"
#include "accounting/ledgers/balance_aggregation.h"
#include "accounting/ledgers/year_end.h"
#include "ledger_data.h"
#include "runtime/report/screen_layout.h"

namespace {

using bench_books::kYear;

using bench_ledgers::Data;
using bench_ledgers::kCustomer;
using bench_ledgers::LedgerData;

// Runs a statement with blob or number parameters and counts the rows it gives.
struct Raw {
  explicit Raw(const std::string& path) : db(bench_table::RawOpen(path)) {}
  ~Raw() { sqlite3_close(db); }
  int Rows(const std::string& sql, const std::vector<rt::Value>& binds) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    for (std::size_t i = 0; i < binds.size(); ++i) bench_table::RawBind(s, static_cast<int>(i) + 1, binds[i]);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(s); ++c) sqlite3_column_text(s, c);
      ++rows;
    }
    sqlite3_finalize(s);
    return rows;
  }
  sqlite3* db;
};

constexpr char kYearIs[] = "abs(c1 - ?) <= 1e-7";

// The ledger of an account or a detail: the span's lines, the opening sums and the report's records.
void Ledger(benchmark::State& state, const std::string& account, const std::string& detail) {
  const LedgerData& data = Data();
  const tarvin::LedgerPeriod period{std::to_string(kYear), "1", "12"};
  const tarvin::LedgerAccount chosen{account, detail, "真"};
  std::size_t lines = 0;
  for (auto _ : state) {
    const auto opening =
        tarvin::ComputeOpeningSums(data.module, tarvin::LedgerSource::kVoucherLines, period, chosen);
    lines = tarvin::ReadLedgerLines(data.module, tarvin::LedgerSource::kVoucherLines, period, chosen)->size();
    benchmark::DoNotOptimize(opening);
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void RawLedger(benchmark::State& state, const std::string& account, const std::string& detail) {
  const LedgerData& data = Data();
  Raw vouchers(data.books.vouchers);
  Raw balances(rt::JoinPath(data.books.unit, detail.empty() ? "bb.edb" : "mxbb.edb"));
  const std::string key = detail.empty() ? "c8 = ?" : "c9 = ? AND c10 = ?";
  std::vector<rt::Value> binds = {account};
  if (!detail.empty()) binds.push_back(detail);
  std::vector<rt::Value> span = binds, carried = binds;
  span.insert(span.end(), {static_cast<double>(kYear), 1.0, 12.0});
  carried.insert(carried.end(), {static_cast<double>(kYear - 1)});
  const std::string carried_key = detail.empty() ? "c3 = ?" : "c3 = ? AND c4 = ?";
  int lines = 0;
  for (auto _ : state) {
    lines = vouchers.Rows("SELECT c2, c3, c4, c7, c11, c12 FROM records WHERE " + key + " AND " + kYearIs +
                              " AND c2 >= ? - 1e-7 AND c2 <= ? + 1e-7 ORDER BY rid",
                          span);
    std::vector<rt::Value> earlier = binds;
    earlier.insert(earlier.end(), {static_cast<double>(kYear), 1.0});
    vouchers.Rows(
        "SELECT total(c11), total(c12) FROM records WHERE " + key + " AND " + kYearIs + " AND ? - c2 > 1e-7",
        earlier);
    balances.Rows("SELECT total(c" + std::string(detail.empty() ? "4" : "5") + "), total(c" +
                      (detail.empty() ? "5" : "6") + ") FROM records WHERE " + carried_key + " AND " +
                      kYearIs + " AND abs(c2 - 12) <= 1e-7",
                  carried);
  }
  state.counters["lines"] = lines;
}

void BM_CashLedger(benchmark::State& state) { Ledger(state, "现金", ""); }
void BM_RawCashLedger(benchmark::State& state) { RawLedger(state, "现金", ""); }
void BM_CustomerLedger(benchmark::State& state) { Ledger(state, "应收账款", kCustomer); }
void BM_RawCustomerLedger(benchmark::State& state) { RawLedger(state, "应收账款", kCustomer); }
BENCHMARK(BM_CashLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCashLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCustomerLedger)->Unit(benchmark::kMillisecond);

// The 现金 ledger's report as the three-column window hands it to its viewer: the template, the
// header, 100,000 records, one build and the screen layout the viewer shows from its first row.
// One untimed round first, so this is the figure of a later opening (bench_ledgers_first has the
// first one, in a fresh process).
void BM_CashLedgerScreen(benchmark::State& state) {
  const LedgerData& data = Data();
  const bench_ledgers::CashLedger ledger =
      bench_ledgers::ReadCashLedger(data.module, data.books.context.shop_name);
  if (!ledger.lines || !ledger.opening) {
    state.SkipWithError("ledger failed");
    return;
  }
  double height = 0, build_ms = 0, scroll_ms = 0;
  const auto round = [&](bool timed) {
    rt::report::Report report;
    if (!bench_ledgers::PrepareCashLedgerReport(data.books.program, ledger, report)) return false;
    const auto start = std::chrono::steady_clock::now();
    const auto build = report.Build();
    build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // What the viewer does: every row's place, and the items of the first screen.
    const rt::report::ScreenLayout screen = rt::report::LayOutScreenByStrips(*build);
    std::size_t items = 0;
    screen.VisitStrips(0, 2000, [&](double, double, const auto& strip) { items += strip.size(); });
    height = screen.height;
    benchmark::DoNotOptimize(items);
    // Then a jump to the middle of the year.
    if (timed) state.PauseTiming();
    const auto jump = std::chrono::steady_clock::now();
    screen.VisitStrips(height / 2, height / 2 + 2000,
                       [&](double, double, const auto& strip) { items += strip.size(); });
    scroll_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - jump).count();
    if (timed) state.ResumeTiming();
    return true;
  };
  if (!round(false)) {
    state.SkipWithError("template failed");
    return;
  }
  for (auto _ : state) round(true);
  state.counters["build_ms"] = build_ms;
  state.counters["scroll_ms"] = scroll_ms;
  state.counters["lines"] = static_cast<double>(ledger.lines->size());
  state.counters["height"] = height;
}
BENCHMARK(BM_CashLedgerScreen)->Unit(benchmark::kMillisecond);

// The books with `years` years of the same vouchers in pz.edb (2025 and the years before it, each a
// copy of 2025's lines), in a program folder of their own, and a context as the main window leaves
// it after the login (the unit's general accounts read): 1, 2 and 4 years make a pz.edb of one,
// two and four times the size for the ledgers of 2025.
struct ScaledBooks {
  explicit ScaledBooks(int years) {
    const LedgerData& data = Data();
    const tarvin::SharedContext& books = data.books.context;
    const std::string program = rt::JoinPath(bench_table::Folder(), "books_years" + std::to_string(years));
    context.key_text = books.key_text;
    context.key_list = books.key_list;
    tarvin::SetFolderValues(context, program);
    context.shop_name = books.shop_name;
    rt::CreateFolder(context.accounting_folder);
    for (const std::string& name : rt::ListFiles(data.books.unit))
      if (name.ends_with(".edb"))
        rt::CopyTableFiles(rt::JoinPath(data.books.unit, name),
                           rt::JoinPath(context.accounting_folder, name));
    const std::string vouchers = rt::JoinPath(context.accounting_folder, "pz.edb");
    const std::string year_copy = rt::JoinPath(program, "year.edb");
    for (int y = 1; y < years; ++y) {
      rt::CopyTableFiles(data.books.vouchers, year_copy);
      rt::TableFile year;
      year.Open(year_copy, bench_books::kPassword);
      year.WriteAll({{"年", static_cast<double>(kYear - y)}});
      year.Close();
      rt::TableFile table;
      table.Open(vouchers, bench_books::kPassword);
      table.AppendFrom(year_copy, bench_books::kPassword);
    }
    module = std::make_unique<tarvin::AccountingModule>(context);
    module->LoadGeneralAccountList(rt::JoinPath(context.accounting_folder, "zzkm.edb"),
                                   context.general_accounts);
  }
  tarvin::SharedContext context;
  std::unique_ptr<tarvin::AccountingModule> module;
};

ScaledBooks& BooksOfYears(int years) {
  static std::map<int, std::unique_ptr<ScaledBooks>> books;
  std::unique_ptr<ScaledBooks>& made = books[years];
  if (!made) made = std::make_unique<ScaledBooks>(years);
  return *made;
}

// The 现金 ledger's lines and opening sums of 2025 (Arg: the years in pz.edb), and the same read
// as plain SQL through the same index (account and year) on the same file.
void BM_CashLedgerOfYears(benchmark::State& state) {
  const ScaledBooks& books = BooksOfYears(static_cast<int>(state.range(0)));
  const tarvin::LedgerPeriod period{std::to_string(kYear), "1", "12"};
  const tarvin::LedgerAccount cash{"现金", "", "真"};
  std::size_t lines = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tarvin::ComputeOpeningSums(*books.module, tarvin::LedgerSource::kVoucherLines, period, cash));
    lines = tarvin::ReadLedgerLines(*books.module, tarvin::LedgerSource::kVoucherLines, period, cash)->size();
  }
  state.counters["lines"] = static_cast<double>(lines);
}
void BM_RawCashLedgerOfYears(benchmark::State& state) {
  const ScaledBooks& books = BooksOfYears(static_cast<int>(state.range(0)));
  Raw vouchers(rt::JoinPath(books.context.accounting_folder, "pz.edb"));
  Raw balances(rt::JoinPath(books.context.accounting_folder, "bb.edb"));
  const std::string year = " AND c1 >= ? - 2e-7 AND c1 <= ? + 2e-7 AND " + std::string(kYearIs);
  const double y = kYear;
  int lines = 0;
  for (auto _ : state) {
    lines = vouchers.Rows("SELECT c2, c3, c4, c7, c11, c12 FROM records WHERE c8 = ?" + year +
                              " AND c2 >= ? - 1e-7 AND c2 <= ? + 1e-7 ORDER BY rid",
                          {"现金", y, y, y, 1.0, 12.0});
    vouchers.Rows("SELECT total(c11), total(c12) FROM records WHERE c8 = ?" + year + " AND ? - c2 > 1e-7",
                  {"现金", y, y, y, 1.0});
    balances.Rows("SELECT total(c4), total(c5) FROM records WHERE c3 = ? AND " + std::string(kYearIs) +
                      " AND abs(c2 - 12) <= 1e-7",
                  {"现金", y - 1});
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_CashLedgerOfYears)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCashLedgerOfYears)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The 现金 ledger as the owner waits for it (Arg: the years in pz.edb): the three-column window
// made and shown once, outside the timed part; each iteration chooses 现金 for 2025 and presses
// 打开, until the viewer has painted its first screen (every event the window posted handled).
void BM_CashLedgerWindow(benchmark::State& state) {
  ScaledBooks& books = BooksOfYears(static_cast<int>(state.range(0)));
  static tarvin::ui::AccountingUi* accounting_ui = [] {
    auto* ui = new tarvin::ui::AccountingUi();
    ui->Start();
    return ui;
  }();
  bench_ledgers::CashLedgerWindow window(*accounting_ui, *books.module);
  if (!window.Made()) {
    state.SkipWithError("window failed");
    return;
  }
  std::size_t lines = 0;
  for (auto _ : state) lines = window.Open();
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_CashLedgerWindow)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void TrialBalance(benchmark::State& state, tarvin::TrialBalanceKind kind) {
  const LedgerData& data = Data();
  std::size_t accounts = 0;
  for (auto _ : state) {
    const auto balance = tarvin::ComputeTrialBalance(data.module, kind, kYear, 12);
    if (!balance) state.SkipWithError("trial balance failed");
    accounts = balance->asset.rows.size() + balance->liability.rows.size();
  }
  state.counters["accounts"] = static_cast<double>(accounts);
}

void RawTrialBalance(benchmark::State& state, bool with_opening) {
  const LedgerData& data = Data();
  Raw vouchers(data.books.vouchers);
  Raw balances(rt::JoinPath(data.books.unit, "bb.edb"));
  int accounts = 0;
  for (auto _ : state) {
    accounts = 0;
    for (const char* side : {"真", "假"}) {
      accounts +=
          vouchers.Rows(std::string("SELECT c8, total(c11), total(c12) FROM records WHERE c8 <> x'' AND ") +
                            kYearIs + " AND c2 <= ? + 1e-7 AND c13 = ? GROUP BY c8 ORDER BY min(rid)",
                        {static_cast<double>(kYear), 12.0, side});
      if (with_opening) {
        balances.Rows(std::string("SELECT c3, total(c4), total(c5) FROM records WHERE c3 <> x'' AND ") +
                          kYearIs + " AND abs(c2 - 12) <= 1e-7 AND c7 = ? GROUP BY c3 ORDER BY min(rid)",
                      {static_cast<double>(kYear - 1), side});
      }
    }
  }
  state.counters["accounts"] = accounts;
}

void BM_YearToDateTrialBalance(benchmark::State& state) {
  TrialBalance(state, tarvin::TrialBalanceKind::kYearToDate);
}
void BM_RawYearToDateTrialBalance(benchmark::State& state) { RawTrialBalance(state, true); }
void BM_YearTrialBalance(benchmark::State& state) { TrialBalance(state, tarvin::TrialBalanceKind::kYear); }
void BM_RawYearTrialBalance(benchmark::State& state) { RawTrialBalance(state, false); }
BENCHMARK(BM_YearToDateTrialBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawYearToDateTrialBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearTrialBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawYearTrialBalance)->Unit(benchmark::kMillisecond);

void BM_CounterpartyReport(benchmark::State& state) {
  const LedgerData& data = Data();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto report = tarvin::ComputeCounterpartyBalances(data.module, "应收账款", "真", kYear, 12);
    if (!report) state.SkipWithError("report failed");
    rows = report->size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
void BM_RawCounterpartyReport(benchmark::State& state) {
  const LedgerData& data = Data();
  Raw vouchers(data.books.vouchers);
  Raw balances(rt::JoinPath(data.books.unit, "mxbb.edb"));
  int rows = 0;
  for (auto _ : state) {
    rows =
        vouchers.Rows(std::string("SELECT c9, c10, total(c11), total(c12), c13 FROM records WHERE c9 = ? AND "
                                  "c10 <> x'' AND ") +
                          kYearIs + " AND c2 <= ? + 1e-7 GROUP BY c9, c10 ORDER BY min(rid)",
                      {"应收账款", static_cast<double>(kYear), 12.0});
    balances.Rows(std::string("SELECT c3, c4, total(c5), total(c6), c8 FROM records WHERE c3 = ? AND ") +
                      kYearIs + " AND abs(c2 - 12) <= 1e-7 GROUP BY c3, c4 ORDER BY min(rid)",
                  {"应收账款", static_cast<double>(kYear - 1)});
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_CounterpartyReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCounterpartyReport)->Unit(benchmark::kMillisecond);

// The year-end's general scratch table: the year's lines with an account, aggregated in place.
void BM_AggregateYearLines(benchmark::State& state) {
  const LedgerData& data = Data();
  const std::string scratch = rt::JoinPath(data.module.ProgramArea("lsk"), "lsbyzz.edb");
  rt::CreateFolder(data.module.ProgramArea("lsk"));
  rt::TableFilter year;
  year.NotEquals("总账科目", "").NumberEquals("年", kYear).NumberAtMost("月", 12);
  for (auto _ : state) {
    state.PauseTiming();
    rt::TableFile vouchers;
    vouchers.Open(data.books.vouchers, bench_books::kPassword);
    vouchers.CopyTo(scratch, year, {"年", "月", "总账科目", "借方金额", "贷方金额", "余额", "方向"},
                    bench_books::kPassword);
    vouchers.Close();
    state.ResumeTiming();
    if (!tarvin::AggregateGeneralBalances(scratch, bench_books::kPassword, kYear, 12))
      state.SkipWithError("aggregation failed");
  }
}
void BM_RawAggregateYearLines(benchmark::State& state) {
  const LedgerData& data = Data();
  const std::string scratch = rt::JoinPath(data.module.ProgramArea("lsk"), "lsbyzz_raw.edb");
  rt::CreateFolder(data.module.ProgramArea("lsk"));
  rt::TableFilter year;
  year.NotEquals("总账科目", "").NumberEquals("年", kYear).NumberAtMost("月", 12);
  {
    rt::TableFile vouchers;
    vouchers.Open(data.books.vouchers, bench_books::kPassword);
    vouchers.CopyTo(scratch, year, {"年", "月", "总账科目", "借方金额", "贷方金额", "余额", "方向"},
                    bench_books::kPassword);
  }
  Raw lines(scratch);
  int rows = 0;
  for (auto _ : state) {
    rows = lines.Rows("SELECT c3, total(c4), total(c5), c7 FROM records GROUP BY c3 ORDER BY min(rid)", {});
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_AggregateYearLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAggregateYearLines)->Unit(benchmark::kMillisecond);

// The year-end of December: every line of the year (295,000) and last December's 60 bb and 2,000
// mxbb rows carried into the (Y, 12) rows of bb.edb and mxbb.edb.
void BM_YearEnd(benchmark::State& state) {
  const LedgerData& data = Data();
  for (auto _ : state) {
    if (tarvin::CarryForwardBalances(data.module, kYear, 12).outcome != tarvin::YearEndResult::Outcome::kDone)
      state.SkipWithError("year-end failed");
  }
}

// The bare work on the same files: the same selections, each one GROUP BY (the first row's
// direction), merged in memory, then the delete and insert of (Y, 12) in bb and mxbb in one
// transaction.
void BM_RawYearEnd(benchmark::State& state) {
  const LedgerData& data = Data();
  struct Sums {
    double debit = 0, credit = 0;
    std::string side;
  };
  using Key = std::pair<std::string, std::string>;
  auto group = [](sqlite3* db, const std::string& sql, const std::vector<rt::Value>& binds, bool detail,
                  std::vector<Key>& order, std::map<Key, Sums>& sums) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    for (std::size_t i = 0; i < binds.size(); ++i) bench_table::RawBind(s, static_cast<int>(i) + 1, binds[i]);
    auto text = [s](int c) {
      return std::string(static_cast<const char*>(sqlite3_column_blob(s, c)),
                         static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
      const int n = detail ? 2 : 1;
      const Key key{text(0), detail ? text(1) : std::string()};
      auto [at, added] = sums.try_emplace(key);
      if (added) {
        order.push_back(key);
        at->second.side = text(n + 3);
      }
      at->second.debit += sqlite3_column_double(s, n + 1);
      at->second.credit += sqlite3_column_double(s, n + 2);
    }
    sqlite3_finalize(s);
  };
  sqlite3* db = bench_table::RawOpen(rt::JoinPath(data.books.unit, "bb.edb"));
  bench_table::RawAttach(db, rt::ToOsPath(rt::JoinPath(data.books.unit, "mxbb.edb")), "m");
  bench_table::RawAttach(db, rt::ToOsPath(data.books.vouchers), "p");
  const std::string lines = std::string(" AND ") + kYearIs + " AND c2 <= ? + 1e-7 ";
  const std::string prior = std::string(" WHERE ") + kYearIs + " AND abs(c2 - 12) <= 1e-7 ";
  const std::vector<rt::Value> year = {static_cast<double>(kYear), 12.0};
  const std::vector<rt::Value> last_year = {static_cast<double>(kYear - 1)};
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<Key> general_order, detail_order;
    std::map<Key, Sums> general, detail;
    group(db,
          "SELECT c8, min(rid), total(c11), total(c12), c13 FROM p.records WHERE c8 <> x''" + lines +
              "GROUP BY c8 ORDER BY min(rid)",
          year, false, general_order, general);
    group(db,
          "SELECT c3, min(rid), total(c4), total(c5), c7 FROM main.records" + prior +
              "GROUP BY c3 ORDER BY min(rid)",
          last_year, false, general_order, general);
    group(db,
          "SELECT c9, c10, min(rid), total(c11), total(c12), c13 FROM p.records WHERE c10 <> x''" + lines +
              "GROUP BY c9, c10 ORDER BY min(rid)",
          year, true, detail_order, detail);
    group(db,
          "SELECT c3, c4, min(rid), total(c5), total(c6), c8 FROM m.records" + prior +
              "GROUP BY c3, c4 ORDER BY min(rid)",
          last_year, true, detail_order, detail);
    bench_table::RawExec(db, "BEGIN");
    for (const char* table : {"main", "m"}) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(
          db,
          (std::string("DELETE FROM ") + table + ".records WHERE " + kYearIs + " AND abs(c2 - 12) <= 1e-7")
              .c_str(),
          -1, &s, nullptr);
      sqlite3_bind_double(s, 1, kYear);
      sqlite3_step(s);
      sqlite3_finalize(s);
    }
    auto insert = [&](const char* table, int fields, const std::vector<Key>& order,
                      const std::map<Key, Sums>& sums) {
      sqlite3_stmt* last = nullptr;
      sqlite3_prepare_v2(db, (std::string("SELECT coalesce(max(rid), 0) FROM ") + table + ".records").c_str(),
                         -1, &last, nullptr);
      sqlite3_step(last);
      std::int64_t rid = sqlite3_column_int64(last, 0);
      sqlite3_finalize(last);
      std::string marks = "?";
      for (int c = 1; c <= fields; ++c) marks += ", ?";
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db,
                         (std::string("INSERT INTO ") + table + ".records (rid, " +
                          bench_table::Columns(1, fields) + ") VALUES (" + marks + ")")
                             .c_str(),
                         -1, &s, nullptr);
      for (const Key& key : order) {
        const Sums& sum = sums.at(key);
        if (sum.side != "真" && sum.side != "假") continue;
        std::vector<rt::Value> row = {static_cast<double>(kYear), 12.0, key.first};
        if (fields == 8) row.push_back(key.second);
        row.insert(row.end(), {sum.debit, sum.credit,
                               sum.side == "真" ? sum.debit - sum.credit : sum.credit - sum.debit, sum.side});
        sqlite3_bind_int64(s, 1, ++rid);
        for (int c = 0; c < fields; ++c) bench_table::RawBind(s, c + 2, row[c]);
        sqlite3_step(s);
        sqlite3_reset(s);
        ++rows;
      }
      sqlite3_finalize(s);
    };
    rows = 0;
    insert("main", 7, general_order, general);
    insert("m", 8, detail_order, detail);
    bench_table::RawExec(db, "COMMIT");
  }
  sqlite3_close(db);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_YearEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawYearEnd)->Unit(benchmark::kMillisecond);

}  // namespace
