// Renaming a detail account used by 5,000 of the year's 200,000 voucher lines, against one raw
// UPDATE of the same lines on the same file.
#include <benchmark/benchmark.h>

#include "../books/books_data.h"
#include "accounting/chart/account_chart.h"

namespace {

using bench_books::Data;

// The raw side: one UPDATE of 明细科目 (column 10) on the lines of 核算科目 (column 9) and the
// detail, there and back from
// the pristine tables.
void BM_RawRenameUpdate(benchmark::State& state) {
  const bench_books::BooksData& data = Data();
  data.Restore();
  sqlite3* db = bench_table::RawOpen(data.vouchers);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE records SET c10 = ? WHERE c9 = ? AND c10 = ?", -1, &update, nullptr);
  const std::string account = bench_books::kBank;
  const std::string names[] = {bench_books::kRenamedDetail, "中国工商银行"};
  int turn = 0;
  for (auto _ : state) {
    const std::string& from = names[turn % 2];
    const std::string& to = names[(turn + 1) % 2];
    sqlite3_bind_blob(update, 1, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
    sqlite3_bind_blob(update, 2, account.data(), static_cast<int>(account.size()), SQLITE_STATIC);
    sqlite3_bind_blob(update, 3, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
    sqlite3_step(update);
    if (sqlite3_changes(db) != bench_books::kRenamedLines) state.SkipWithError("wrong line count");
    sqlite3_reset(update);
    ++turn;
  }
  sqlite3_finalize(update);
  sqlite3_close(db);
  state.counters["lines"] = bench_books::kRenamedLines;
}
BENCHMARK(BM_RawRenameUpdate)->Unit(benchmark::kMillisecond);

// 按钮27's command: slkm.edb's record, the 5,000 lines of pz.edb and the detail's mxbb.edb rows in
// one change, there and back.
void BM_RenameDetail(benchmark::State& state) {
  const bench_books::BooksData& data = Data();
  data.Restore();
  tarvin::AccountingModule module(data.context);
  module.SetCurrentFundDirection("真");
  const std::string names[] = {bench_books::kRenamedDetail, "中国工商银行"};
  int turn = 0;
  for (auto _ : state) {
    const tarvin::ChartOutcome outcome =
        tarvin::RenameThreeColumnDetail(module, bench_books::kBank, names[turn % 2], names[(turn + 1) % 2]);
    if (!outcome.done) state.SkipWithError("rename failed");
    ++turn;
  }
  state.counters["lines"] = bench_books::kRenamedLines;
}
BENCHMARK(BM_RenameDetail)->Unit(benchmark::kMillisecond);

}  // namespace
