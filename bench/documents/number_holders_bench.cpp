// Whether a new draft's number is held elsewhere, as the document window asks before it numbers a
// new document (every holder of a document number the key registry declares: the open takings
// spdzd and gjdzd and the handover archives cjdzd and cxdzd), against raw SQLite counting the
// number in the same four files in the same run. Both sides open the tables for every call, as the
// window does. A year of takings: 110,000 incoming and 20,000 outgoing rows open, and two years of
// them in the archives (220,000 and 40,000); the number asked is free, so every table is read.
// Run: build/bench/bench_number_holders --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "core/key_change.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace {

using bench_table::Folder;
using bench_table::kPassword;
using bench_table::RawOpen;

constexpr int kIncoming = 110000;
constexpr int kOutgoing = 20000;
constexpr const char* kFreeNumber = "PF251231t999";

struct HoldersData {
  HoldersData() {
    const std::string program = rt::JoinPath(Folder(), "number_holders");
    context.key_text = "bench-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
    tarvin::SetFolderValues(context, program);
    tarvin::RegisterReconciliationKeyHolders(context.key_holders);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterReconciliationTables(registry);
    tarvin::MakeMissingTables(registry, program, kPassword);
    const auto fill = [&](std::string_view ledger, int rows) {
      const std::string path = tarvin::ReconciliationLedgerPath(program, ledger);
      paths.push_back(path);
      rt::TableFile table;
      if (!table.Open(path, kPassword) || table.RecordCount() >= rows) return;
      table.Begin();
      for (int i = 0; i < rows; ++i) {
        tarvin::ReconciliationRecord row;
        row.日期 = rt::DateTime::FromParts(2025, 1, 1).AddDays(i % 365);
        row.单据编号 = (i % 2 == 0 ? "LS25" : "PF25") + std::to_string(100000 + i);
        row.单位名称 = "默认";
        row.收款人 = "张三";
        row.应收金额 = row.现收金额 = 59;
        tarvin::AppendReconciliationRecord(table, row);
      }
      table.Commit();
    };
    fill(tarvin::kIncomingLedger, kIncoming);
    fill(tarvin::kOutgoingLedger, kOutgoing);
    fill(tarvin::kIncomingArchiveLedger, 2 * kIncoming);
    fill(tarvin::kOutgoingArchiveLedger, 2 * kOutgoing);
    rt::Tables().CloseAll();
  }
  tarvin::SharedContext context;
  std::vector<std::string> paths;
};

HoldersData& Data() {
  static HoldersData data;
  return data;
}

void BM_NumberHeld_Engine(benchmark::State& state) {
  const HoldersData& data = Data();
  for (auto _ : state) {
    const tarvin::KeyUse use = tarvin::KeyInUse(data.context, tarvin::KeyKind::kDocumentNumber, kFreeNumber);
    if (!use.read || use.held) state.SkipWithError("the free number is held or unread");
  }
}

// 单据编号 is the ledgers' second field (column c2).
void BM_NumberHeld_Raw(benchmark::State& state) {
  const HoldersData& data = Data();
  for (auto _ : state) {
    int held = 0;
    for (const std::string& path : data.paths) {
      sqlite3* db = RawOpen(path);
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT count(*) FROM records WHERE c2 = ?", -1, &s, nullptr);
      sqlite3_bind_blob(s, 1, kFreeNumber, static_cast<int>(std::string_view(kFreeNumber).size()),
                        SQLITE_STATIC);
      if (sqlite3_step(s) == SQLITE_ROW) held += sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
      sqlite3_close(db);
    }
    if (held != 0) state.SkipWithError("the free number is held");
  }
}

}  // namespace

BENCHMARK(BM_NumberHeld_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberHeld_Raw)->Unit(benchmark::kMillisecond);
