// The shift handover and the query windows on the shop's year with its ledgers (110,000 incoming
// and 20,000 outgoing records over 10 cashiers, the same again in the archives, 20,000 finance
// documents): opening 收银交班, one cashier's handover of 11,000 records, the year's 收银 history,
// the year's hint summary and a month of finance documents. The windows are real forms off screen;
// each is set beside the same copies, updates and grouped queries in raw SQLite on the same files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_ledgers.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "statistics/fund_doc_query_window.h"
#include "statistics/handover/cashier_history_window.h"
#include "statistics/handover/handover_ledgers.h"
#include "statistics/handover/shift_handover_window.h"
#include "statistics/hint_summary_window.h"
#include "statistics/statistics_entry.h"

namespace {

namespace fs = std::filesystem;
using bench_table::Hex;
using bench_table::kPassword;
using bench_table::RawAttach;
using bench_table::RawExec;

// Both days belong to the period. The raw queries therefore compare with c1 < kLast.Days() + 1,
// which also keeps a record with a time of day on 31 December.
const rt::DateTime kFirst = rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1);
const rt::DateTime kLast = rt::DateTime::FromParts(bench_shop_year::kYear, 12, 31);
// The raw SQL compares text as X'...' literals, so the marker is kept in hex. In these ledgers c1
// is the day, c2 the document number, c4 the cashier and c11 the flag set on handover rows.
const std::string kHandoverHex = Hex("交班移交");

// The default member initializers run before the constructor body, so the shop and the module are
// made before the application and the fixed clock. The shop must stay declared ahead of the
// module, which is built from its context. A platform already set in the environment is kept,
// since setenv is told not to overwrite.
struct Windows {
  Windows() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    rt::EnsureApplication();
    rt::SetClockForTest(rt::DateTime::FromParts(bench_shop_year::kYear, 6, 1));
  }
  const bench_shop_year::ShopYear& shop = bench_shop_year::FullYearWithLedgers();
  tarvin::StatisticsModule module{shop.context};
};

// Builds the fixture on the first call. The benchmarks call this before their timed loop so that
// making the shop is not measured.
Windows& Shared() {
  static Windows windows;
  return windows;
}

fs::path Ledger(std::string_view folder, std::string_view name) {
  return rt::ToOsPath(tarvin::ReconciliationLedgerPath(folder, name));
}

// Scratch tables go into the lsk folder, which the ShopYear constructor creates.
fs::path Lsk(std::string_view name) {
  return rt::ToOsPath(Shared().shop.program + "\\lsk\\" + std::string(name));
}

// Σ field over the open takings, and the cash of the handover rows received.
std::string OpenSum(const char* field) {
  // Rows that do not qualify add 0 instead of being filtered out, so a cashier who has only
  // handover rows still forms a group and gets 0, not NULL.
  return "sum(CASE WHEN c11 = 0 AND c2 <> X'" + kHandoverHex + "' THEN " + field + " ELSE 0 END)";
}

// Steps through the whole result so that SQLite does all the work of the query, but reads no
// column values; only the number of rows is returned.
int RawGroupRows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  int rows = 0;
  while (sqlite3_step(s) == SQLITE_ROW) ++rows;
  sqlite3_finalize(s);
  return rows;
}

// The handover list of an incoming and an outgoing table (outgoing negated first) into `target`,
// then the per-cashier sums; the rows listed.
int RawListAndSums(const fs::path& incoming, const fs::path& outgoing, const fs::path& target,
                   bool received) {
  // Both ledgers are attached to the new target database, so the rows are copied inside SQLite
  // without passing through this program.
  sqlite3* db = bench_table::RawCreateAttached(target, outgoing, "o");
  RawAttach(db, incoming, "i");
  // WHERE 0 copies the column layout without any rows. A table made this way has no primary key,
  // so rid is an ordinary column here.
  RawExec(db, "CREATE TABLE records AS SELECT * FROM o.records WHERE 0");
  // Outgoing amounts are negated so that one sum per cashier gives the net: 80 taken in and 30
  // paid out add up to 50.
  RawExec(db,
          "INSERT INTO records SELECT rid, del, c1, c2, c3, c4, -c5, -c6, -c7, -c8, -c9, -c10, c11 FROM "
          "o.records ORDER BY rid");
  // Incoming rows are numbered on from the outgoing ones: after 20,000 outgoing records, incoming
  // rid 1 becomes 20,001. The ORDER BY min(rid) below relies on this to list cashiers by first
  // appearance, outgoing rows first.
  RawExec(db, "INSERT INTO records SELECT rid + (SELECT count(*) FROM o.records), del, " +
                  bench_table::Columns(1, 11) + " FROM i.records ORDER BY rid");
  std::string sums = OpenSum("c5") + ", " + OpenSum("c6") + ", " + OpenSum("c7") + ", " + OpenSum("c8") +
                     ", " + OpenSum("c9") + ", " + OpenSum("c10");
  // Cash received by handover is summed only on request. The history passes false because its
  // period copies hold no rows with c11 = 1.
  if (received) sums += ", sum(CASE WHEN c11 = 1 AND c2 = X'" + kHandoverHex + "' THEN c6 ELSE 0 END)";
  const int rows =
      RawGroupRows(db, "SELECT c4, min(rid), " + sums + " FROM records GROUP BY c4 ORDER BY min(rid)");
  sqlite3_close_v2(db);
  return rows;
}

// ---- opening 收银交班 ------------------------------------------------------------------------

void BM_OpenShiftHandover(benchmark::State& state) {
  Windows& w = Shared();
  int rows = 0;
  for (auto _ : state) {
    // The window is constructed, created and destroyed in every iteration, so the time covers its
    // whole life, not just the query.
    tarvin::ShiftHandoverWindow window(w.module);
    window.Create();
    rows = rt::GridRowCount(window.收银表.Grid()) - 1;
  }
  state.counters["cashiers"] = rows;
}
BENCHMARK(BM_OpenShiftHandover)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenShiftHandover_Raw(benchmark::State& state) {
  const std::string& program = Shared().shop.program;
  const fs::path incoming = Ledger(program, tarvin::kIncomingLedger);
  int rows = 0;
  for (auto _ : state) {
    sqlite3* db = bench_table::RawOpen(tarvin::ReconciliationLedgerPath(program, tarvin::kIncomingLedger));
    // Lists the cashiers of the incoming ledger in order of first appearance, as a separate pass
    // before the combined list is built.
    RawGroupRows(db, "SELECT c4 FROM records GROUP BY c4 ORDER BY min(rid)");
    sqlite3_close_v2(db);
    rows = RawListAndSums(incoming, Ledger(program, tarvin::kOutgoingLedger), Lsk("raw_lsjbb.db"), true);
  }
  state.counters["cashiers"] = rows;
}
BENCHMARK(BM_OpenShiftHandover_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- one cashier's handover --------------------------------------------------------------------

// A program folder whose four ledgers are fresh copies of the shop's.
std::string FreshLedgers(const char* name) {
  const std::string folder = bench_table::Folder() + "\\" + name;
  rt::CreateFolder(folder);
  rt::CreateFolder(folder + "\\dzk");
  rt::CreateFolder(folder + "\\lsk");
  for (std::string_view ledger : {tarvin::kIncomingLedger, tarvin::kOutgoingLedger,
                                  tarvin::kIncomingArchiveLedger, tarvin::kOutgoingArchiveLedger}) {
    // Every iteration reuses the same folder, and a handover takes records out of the live
    // ledgers, so the copies of the previous round must be overwritten.
    fs::copy_file(Ledger(Shared().shop.program, ledger), Ledger(folder, ledger),
                  fs::copy_options::overwrite_existing);
  }
  return folder;
}

// Times the handover together with what follows it: RunHandover changes the four ledgers, then the
// handover list is rebuilt from the changed live ledgers and its sums are taken. Cashier 0 holds
// every tenth record, 11,000 incoming and 2,000 outgoing. Copying the ledgers is left out of the
// time.
void BM_Handover(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = FreshLedgers("handover_engine");
    state.ResumeTiming();
    std::string error;
    const tarvin::HandoverRequest request{folder, kPassword, bench_shop_year::CashierName(0),
                                          bench_shop_year::CashierName(1), kLast};
    if (!tarvin::RunHandover(request, error)) state.SkipWithError(error.c_str());
    const std::string list = folder + "\\lsk\\lsjbb.edb";
    tarvin::HandoverListBuild(tarvin::ReconciliationLedgerPath(folder, tarvin::kIncomingLedger),
                              tarvin::ReconciliationLedgerPath(folder, tarvin::kOutgoingLedger), list,
                              kPassword);
    rt::TableFile table;
    table.Open(list, kPassword);
    tarvin::CashierTakingsSums(table);
  }
}
BENCHMARK(BM_Handover)->Unit(benchmark::kMillisecond)->Iterations(3);

// Moves the giver's records of `live` to the end of `archive` and closes the live numbers up.
void RawMove(sqlite3* db, const char* live, const char* archive, const std::string& giver) {
  // Adding the archive's highest rid keeps the moved rows in order behind the existing ones: with
  // 110,000 archived records, live rid 11 becomes 110,011. Gaps between the giver's rows carry
  // over. For an empty archive max is NULL, and coalesce turns it into 0.
  RawExec(db, std::string("INSERT INTO ") + archive +
                  ".records SELECT rid + (SELECT coalesce(max(rid), 0) FROM " + archive + ".records), 0, " +
                  bench_table::Columns(1, 11) + " FROM " + live + ".records WHERE c4 = X'" + giver +
                  "' ORDER BY rid");
  // The rows can be deleted only after the insert above has copied them.
  RawExec(db, std::string("DELETE FROM ") + live + ".records WHERE c4 = X'" + giver + "'");
  RawExec(db, "CREATE TEMP TABLE renumber (old INTEGER PRIMARY KEY, new INTEGER)");
  // Maps each remaining rid to its position: once 1 and 11 are gone, 2 maps to 1 and 12 to 10.
  RawExec(db, std::string("INSERT INTO renumber SELECT rid, row_number() OVER (ORDER BY rid) FROM ") + live +
                  ".records");
  // Negating the numbers first clears the positive range, so no row can be given a rid that a row
  // still waiting for its update holds.
  RawExec(db, std::string("UPDATE ") + live + ".records SET rid = -rid");
  // The minus sign turns the negated rid back into the old number for the lookup: a row at -12
  // finds old = 12 and gets 10.
  RawExec(db, std::string("UPDATE ") + live + ".records SET rid = (SELECT new FROM renumber WHERE old = -" +
                  live + ".records.rid)");
  // The handover calls RawMove twice on one connection, so the temporary table must be gone before
  // the second call creates it again.
  RawExec(db, "DROP TABLE renumber");
}

void BM_Handover_Raw(benchmark::State& state) {
  Shared();
  const std::string giver = Hex(bench_shop_year::CashierName(0));
  const std::string receiver = Hex(bench_shop_year::CashierName(1));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = FreshLedgers("handover_raw");
    state.ResumeTiming();
    sqlite3* db = bench_table::RawOpen(tarvin::ReconciliationLedgerPath(folder, tarvin::kIncomingLedger));
    RawAttach(db, Ledger(folder, tarvin::kOutgoingLedger), "o");
    RawAttach(db, Ledger(folder, tarvin::kIncomingArchiveLedger), "ia");
    RawAttach(db, Ledger(folder, tarvin::kOutgoingArchiveLedger), "oa");
    // One transaction spans the main ledger and the three attached ones, covering the sums, both
    // moves and the new handover row.
    RawExec(db, "BEGIN");
    // Open cash plus the c6 amounts of rows with c11 = 1, so cash the giver took over earlier
    // counts towards what is handed on.
    const std::string sums =
        OpenSum("c5") + ", " + OpenSum("c6") + " + sum(CASE WHEN c11 = 1 THEN c6 ELSE 0 END)";
    // The sums have to be read before the moves, which delete the giver's rows from the live
    // ledgers.
    RawGroupRows(db, "SELECT " + sums + " FROM main.records WHERE c4 = X'" + giver + "'");
    RawGroupRows(db, "SELECT " + sums + " FROM o.records WHERE c4 = X'" + giver + "'");
    RawMove(db, "main", "ia", giver);
    RawMove(db, "o", "oa", giver);
    // The handover row goes to the receiver in c4 and names the giver in c3, with c11 set to 1.
    // The amounts 1 to 6 are fixed values, not the sums read above. As RawMove has closed up the
    // numbers, the row follows the remaining 99,000 incoming records as rid 99,001.
    RawExec(db,
            "INSERT INTO main.records (rid, del, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11) VALUES "
            "((SELECT coalesce(max(rid), 0) + 1 FROM main.records), 0, " +
                std::to_string(kLast.Days()) + ", X'" + kHandoverHex + "', X'" + giver + "', X'" + receiver +
                "', 1, 2, 3, 4, 5, 6, 1)");
    RawExec(db, "COMMIT");
    sqlite3_close_v2(db);
    // Runs after the commit and on a new connection, so the list is built from the ledgers as the
    // handover left them.
    RawListAndSums(Ledger(folder, tarvin::kIncomingLedger), Ledger(folder, tarvin::kOutgoingLedger),
                   rt::ToOsPath(folder + "\\lsk\\raw_lsjbb.db"), true);
  }
}
BENCHMARK(BM_Handover_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the year's 收银 history ---------------------------------------------------------------------

void BM_HistoryYear(benchmark::State& state) {
  // The window is created and its period set once, outside the loop, so only the query is timed,
  // unlike the opening benchmark.
  Windows& w = Shared();
  tarvin::CashierHistoryWindow window(w.module);
  window.Create();
  window.日期框1.SetValue(kFirst);
  window.日期框2.SetValue(kLast);
  for (auto _ : state) window.CashierHistoryQuery(false);
  state.counters["cashiers"] = rt::GridRowCount(window.历史表.Grid()) - 1;
}
BENCHMARK(BM_HistoryYear)->Unit(benchmark::kMillisecond)->Iterations(5);

void RawPeriodCopy(const fs::path& archive, const fs::path& scratch) {
  sqlite3* db = bench_table::RawCreateAttached(scratch, archive, "a");
  // c11 = 0 drops the handover rows: of the 110,000 archived incoming records, 1,100 are left out
  // and 108,900 copied.
  RawExec(db, "CREATE TABLE records AS SELECT * FROM a.records WHERE c1 >= " + std::to_string(kFirst.Days()) +
                  " AND c1 < " + std::to_string(kLast.Days() + 1) + " AND c11 = 0 ORDER BY rid");
  sqlite3_close_v2(db);
}

void BM_HistoryYear_Raw(benchmark::State& state) {
  const std::string& program = Shared().shop.program;
  int rows = 0;
  for (auto _ : state) {
    RawPeriodCopy(Ledger(program, tarvin::kIncomingArchiveLedger), Lsk("raw_lsskd.db"));
    RawPeriodCopy(Ledger(program, tarvin::kOutgoingArchiveLedger), Lsk("raw_lsfkd.db"));
    // Builds the combined list from the two period copies instead of the archives, so the date and
    // handover filters are already applied.
    rows = RawListAndSums(Lsk("raw_lsskd.db"), Lsk("raw_lsfkd.db"), Lsk("raw_lshbk.db"), false);
  }
  state.counters["cashiers"] = rows;
}
BENCHMARK(BM_HistoryYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the year's hint summary -------------------------------------------------------------------

void BM_HintSummaryYear(benchmark::State& state) {
  // As with the history, the window and its settings are prepared outside the loop, and each
  // iteration repeats only the summary.
  Windows& w = Shared();
  tarvin::HintSummaryWindow window(w.module);
  window.Create();
  window.选择框1.SetValue(1);
  window.日期框1.SetValue(kFirst);
  window.日期框2.SetValue(kLast);
  for (auto _ : state) window.ReconHintSummary();
  state.counters["rows"] = rt::GridRowCount(window.对账查询表.Grid()) - 3;
}
BENCHMARK(BM_HintSummaryYear)->Unit(benchmark::kMillisecond)->Iterations(3);

// Column numbers of named fields of a table.
std::string ColumnsOf(const std::string& path, const std::vector<std::string>& names) {
  // The raw tables call their columns c1, c2 and so on by field position, so names at positions 1
  // and 4 give "c1, c4". The list follows the order of the names asked for, and a name the table
  // does not have is left out. Callers run this before their timed loop.
  rt::TableFile table;
  table.Open(path, kPassword);
  std::string list;
  for (const std::string& name : names) {
    for (int i = 1; i <= table.FieldCount(); ++i) {
      if (table.FieldName(i) == name) list += (list.empty() ? "c" : ", c") + std::to_string(i);
    }
  }
  return list;
}

// Copies the selected columns of the year table's records into `scratch` and reads them back.
int RawCopyAndRead(const std::string& table, const fs::path& scratch, const std::string& columns,
                   const std::string& where) {
  sqlite3* db = bench_table::RawCreateAttached(scratch, rt::ToOsPath(table), "y");
  // Keeps rid beside the chosen columns, because the read-back orders by it.
  RawExec(db, "CREATE TABLE records AS SELECT rid, " + columns + " FROM y.records WHERE " + where +
                  " ORDER BY rid");
  const int rows = RawGroupRows(db, "SELECT * FROM records ORDER BY rid");
  sqlite3_close_v2(db);
  return rows;
}

void BM_HintSummaryYear_Raw(benchmark::State& state) {
  const std::string& headers = Shared().shop.headers;
  const std::string columns = ColumnsOf(headers, {"日期", "单据号", "单位名", "金额", "综合"});
  int rows = 0;
  for (auto _ : state) {
    // The shop's documents all fall within 2025, so this filter passes every header and the copy
    // holds 110,000 rows.
    rows = RawCopyAndRead(
        headers, Lsk("raw_zztj.db"), columns,
        "c1 >= " + std::to_string(kFirst.Days()) + " AND c1 < " + std::to_string(kLast.Days() + 1));
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_HintSummaryYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- a month of finance documents --------------------------------------------------------------

void BM_FundDocMonth(benchmark::State& state) {
  Windows& w = Shared();
  tarvin::FundDocQueryWindow window(w.module);
  window.Create();
  int month = 5;
  for (auto _ : state) {
    window.月列表框.SetListIndex(month);  // a change of month runs the query
    // 11 - month switches between 5 and 6, so each iteration selects a different month from the
    // one before. The row counter describes only the last month shown.
    month = 11 - month;
  }
  state.counters["rows"] = rt::GridRowCount(window.商品头表.Grid()) - 1;
}
BENCHMARK(BM_FundDocMonth)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FundDocMonth_Raw(benchmark::State& state) {
  // Spells out the path that the fixture gets from FinanceYearTablePath, so both must go on naming
  // the same file.
  const std::string year =
      Shared().shop.program + "\\cwk\\" + tarvin::YearLetters(bench_shop_year::kYear) + "cwltt.edb";
  const std::string columns = ColumnsOf(year, {"日期", "单据号", "单位名", "金额", "内容", "综合"});
  int month = 6;
  int rows = 0;
  for (auto _ : state) {
    // Day numbers count from 1899-12-30, Julian day 2415018.5.
    rows = RawCopyAndRead(year, Lsk("raw_anyt.db"), columns,
                          "CAST(strftime('%m', c1 + 2415018.5) AS INTEGER) = " + std::to_string(month));
    // Switches between months 6 and 7, which strftime counts from 1.
    month = 13 - month;
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_FundDocMonth_Raw)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
