// A business-mode 付货款 save on the encrypted tables of a shop's year (pz.edb with 200,000 voucher
// lines, a year table of 10,000 finance documents, 500 suppliers, gjdzd.edb with 110,000 rows),
// its three backups included, against the same work done bare in the same run: plain copies of the
// same files, then raw SQLCipher checking the number, numbering the voucher and writing the same
// records in one transaction over the same files (ATTACH).
// Run: build/bench/bench_finance_docs
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../posting/filled_tables.h"
#include "../runtime_table/bench_tables.h"
#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_save.h"
#include "finance_docs/finance_tables.h"
#include "parties/party_tables.h"

namespace {

using bench_shop::Code;
using bench_shop::kDay;
using bench_shop::MakeTable;
using bench_shop::Raw;
using bench_table::Columns;
using bench_table::kPassword;
using bench_table::RawBind;
using rt::FieldDesc;
using rt::FieldType;
using rt::Value;

// Spread over 12 months and numbered i / 24, so two lines share each month's voucher number: i = 5
// and i = 17 are both month 6, number 0.
constexpr int kVoucherLines = 200000;
constexpr int kDocuments = 10000;
constexpr int kSuppliers = 500;
constexpr int kLedgerRows = 110000;

// Builds the tables on the first call and returns the same paths after that, so both benchmarks
// write into one shop and its tables keep growing from run to run.
const tarvin::FinanceSavePaths& TheShop() {
  static const tarvin::FinanceSavePaths paths = [] {
    const std::string p = rt::JoinPath(bench_table::Folder(), "finance-shop");
    tarvin::FinanceSavePaths s{p, rt::JoinPath(p, "hsk"), rt::JoinPath(p, "khk"), rt::JoinPath(p, "gyk"),
                               tarvin::FinanceYearTablePath(rt::JoinPath(p, "cwk"), "2025")};
    // The folders have to exist before the tables are made in them; lsk receives the bare run's
    // copies, and copy_file creates no folders.
    for (const char* folder : {"hsk", "khk", "gyk", "cwk", "dzk", "lsk"})
      rt::CreateFolder(rt::JoinPath(p, folder));
    MakeTable(rt::JoinPath(s.accounting, "pz.edb"), tarvin::VoucherLineFields(), kVoucherLines, [](int i) {
      return std::map<std::string, Value>{{"年", 2025}, {"月", 1 + i % 12}, {"号", i / 24}};
    });
    // These numbers start with FH2501t and the payments' with FH250615t, so no payment meets a
    // number that is already filled in here.
    MakeTable(s.year_table, tarvin::FinanceDocumentFields(), kDocuments, [](int i) {
      return std::map<std::string, Value>{{"单据号", Code("FH2501t", i)}};
    });
    MakeTable(rt::JoinPath(s.suppliers, "gysz.edb"), tarvin::SupplierFields(), kSuppliers, [](int i) {
      // The name the payments give: a save refuses a name other than the chosen party's.
      return std::map<std::string, Value>{
          {"单位编号", Code("GY", i)}, {"单位名称", Code("供应商", i)}, {"挂账金额", "100000"}};
    });
    MakeTable(tarvin::ReconciliationLedgerPath(p, "gjdzd"), tarvin::ReconciliationFields(), kLedgerRows);
    MakeTable(tarvin::ReconciliationLedgerPath(p, "spdzd"), tarvin::ReconciliationFields(), 1000);
    return s;
  }();
  return paths;
}

// Shared by both benchmarks and kept between runs, because a benchmark function is entered several
// times: a count starting over in each would give numbers already stored.
int payment_counter = 0;

// Payment n: 10.5 in cash to supplier n % 500.
tarvin::FinanceDocument Payment(int n) {
  // Texts copied from strings: GCC 12 warns wrongly about short literals assigned into them.
  static const std::string kType = "付货款", kYear = "2025", kMonth = "6", kDay15 = "15", kAmount = "10.5",
                           kMaker = "店员", kText = "付款";
  // Name and party code come from the same n % kSuppliers and must stay paired, as the save
  // compares them: payment 501 goes to supplier 1 in both.
  tarvin::FinanceDocument d;
  d.type_index = tarvin::fin_type::k付货款;
  d.type_text = kType;
  d.year = kYear;
  d.month = kMonth;
  d.day = kDay15;
  d.date = kDay;
  d.number = Code("FH250615t", n);
  d.name = Code("供应商", n % kSuppliers);
  d.party_code = Code("GY", n % kSuppliers);
  d.amount = kAmount;
  d.fund_type = 0;
  d.maker = kMaker;
  d.reconciliation = kText;
  return d;
}

// The shop is made before the loop, so filling it is not timed. The check and the save are timed
// together, and the save runs only when the check returns an empty text.
void BM_FinancePayment_Save(benchmark::State& state) {
  const tarvin::FinanceSavePaths& paths = TheShop();
  for (auto _ : state) {
    const tarvin::FinanceDocument d = Payment(++payment_counter);
    if (!tarvin::CheckFinanceSave(d, paths, kPassword).empty() ||
        !tarvin::SaveFinanceDocumentTables(d, tarvin::FinanceDocMode::kBusiness, paths, kPassword, "店员").ok)
      state.SkipWithError("the save failed");
  }
}

// ---- the same work bare ----

void CopyTable(const std::string& from, const std::string& to) {
  // With an error_code copy_file reports instead of throwing, so a table that has no memo
  // companion does not stop the run. Overwriting is needed because every iteration copies to the
  // same names.
  std::error_code ec;
  std::filesystem::copy_file(rt::ToOsPath(from), rt::ToOsPath(to),
                             std::filesystem::copy_options::overwrite_existing, ec);
  std::filesystem::copy_file(rt::ToOsPath(rt::MemoCompanionPath(from)),
                             rt::ToOsPath(rt::MemoCompanionPath(to)),
                             std::filesystem::copy_options::overwrite_existing, ec);
}

// Opens, attaches and closes on every call, so the cost of connecting to the four encrypted files
// is part of each iteration.
void RawSave(const tarvin::FinanceDocument& d, const tarvin::FinanceSavePaths& paths) {
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  Raw raw;
  sqlite3_open_v2(rt::ToOsPath(rt::JoinPath(bench_table::Folder(), "raw-finance.db")).c_str(), &raw.db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The order here fixes the schema names used below: t1 the year table, t2 the vouchers, t3 the
  // suppliers, t4 the gjdzd ledger. Reordering the list would send the statements to the wrong
  // tables.
  const std::vector<std::string> files = {paths.year_table, rt::JoinPath(paths.accounting, "pz.edb"),
                                          rt::JoinPath(paths.suppliers, "gysz.edb"),
                                          tarvin::ReconciliationLedgerPath(paths.program, "gjdzd")};
  for (std::size_t i = 0; i < files.size(); ++i) {
    sqlite3_stmt* attach = raw.Prepare("ATTACH DATABASE ? AS t" + std::to_string(i + 1) + " KEY ?");
    // The path is a temporary that dies at the end of this statement, so SQLite must copy it
    // (TRANSIENT); the key outlives the step and can be bound in place.
    sqlite3_bind_text(attach, 1, rt::ToOsPath(files[i]).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(attach, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
  }
  sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
  // Run only for the cost of the lookup: the count is not read, since payment_counter already
  // gives a new number each time.
  sqlite3_stmt* s = raw.Prepare("SELECT count(*) FROM t1.records WHERE c2 = ?");
  RawBind(s, 1, d.number);
  sqlite3_step(s);
  sqlite3_finalize(s);
  // The next voucher number of June 2025. On the table as first filled, i = 199997 gives month 6
  // and number 8333, so the first voucher here is 8334; with no June lines coalesce would make it
  // 1.
  s = raw.Prepare("SELECT coalesce(max(c4), 0) FROM t2.records WHERE c1 = 2025 AND c2 = 6");
  sqlite3_step(s);
  const int n = sqlite3_column_int(s, 0) + 1;
  sqlite3_finalize(s);
  const char* accounts[] = {"应付账款", "现金"};
  for (int k = 0; k < 2; ++k)
    raw.Append("t2", {2025.0,
                      6.0,
                      15.0,
                      n,
                      k + 1,
                      "假",
                      "",
                      accounts[k],
                      accounts[k],
                      k ? "" : d.name,
                      k ? 0.0 : 10.5,
                      k ? 10.5 : 0.0,
                      k ? "真" : "假",
                      0.0,
                      0.0,
                      0,
                      "",
                      "",
                      "",
                      "店员",
                      0.0,
                      d.reconciliation,
                      d.number,
                      "",
                      true});
  // Lowers the supplier's c9 by the amount paid and notes the document number in c8; the code in
  // c1 picks one row, as each supplier is filled in with its own.
  s = raw.Prepare("UPDATE t3.records SET c9 = c9 - 10.5, c8 = ? WHERE c1 = ?");
  RawBind(s, 1, d.number);
  RawBind(s, 2, d.party_code);
  sqlite3_step(s);
  sqlite3_finalize(s);
  raw.Append("t4", {d.date, d.number, d.name, d.maker, 10.5, 10.5, 0.0, 0.0, 0.0, 0.0, false});
  raw.Append("t1", {d.date, d.number, d.name, 10.5, d.reconciliation, "$$$$店员$$$$$4"});
  sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
  // Every statement has been finalized by now; sqlite3_close refuses to close a connection that
  // still has open ones.
  sqlite3_close(raw.db);
}

void BM_FinancePayment_Bare(benchmark::State& state) {
  const tarvin::FinanceSavePaths& paths = TheShop();
  const std::string lsk = rt::JoinPath(paths.program, "lsk");
  for (auto _ : state) {
    const tarvin::FinanceDocument d = Payment(++payment_counter);
    // The copies come before RawSave, so they hold the tables as they were before this payment and
    // no connection of this loop has the files open. The ledger gjdzd is written but not copied.
    CopyTable(paths.year_table, rt::JoinPath(lsk, "bare-cwtbf.edb"));
    CopyTable(rt::JoinPath(paths.accounting, "pz.edb"), rt::JoinPath(lsk, "bare-cwhsbf.edb"));
    CopyTable(rt::JoinPath(paths.suppliers, "gysz.edb"), rt::JoinPath(lsk, "bare-cwjybf.edb"));
    RawSave(d, paths);
  }
}

// Wall-clock time is used because waiting for the disk does not count as CPU time. In the default
// order the saves run first, so the bare runs work on tables that already hold their rows.
BENCHMARK(BM_FinancePayment_Save)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->Repetitions(3);
BENCHMARK(BM_FinancePayment_Bare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->Repetitions(3);

}  // namespace
