// A new draft's number, as the document window makes it before it numbers a new document: the
// day's serial among the drafts and the year's executed documents, then every holder of a document
// number the key registry declares (the open takings spdzd and gjdzd and the handover archives
// cjdzd and cxdzd) asked whether it keeps that number. Each figure opens the tables for every call,
// as the window does.
// - BM_DaySerial: the day's serial alone (no holder asked): a year header table of 110,000
//   documents over 2025 and an empty draft table.
// - BM_NewNumber: the same with every holder asked, as the window does.
// - BM_NumberHeld_Engine: the holders alone, against BM_NumberHeld_Raw, raw SQLite counting the
//   number in the same four files through the same index.
// Each at one and at five years of takings in the archives: a year is 110,000 incoming and 20,000
// outgoing rows, one year open and the years given in the archives; the number asked is free, so
// every holder is asked. The ledgers are made without their index on 单据编号 and get it at their
// first open (untimed), as an older data set does.
// Run: build/bench/bench_number_holders --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "core/document_tables.h"
#include "core/key_change.h"
#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "documents/drafts.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_keys.h"
#include "year_documents.h"

namespace {

using bench_table::EncryptedTable;
using bench_table::Folder;
using bench_table::kPassword;
using bench_table::RawOpen;
using rt::FieldType;
using rt::Value;

constexpr int kIncoming = 110000;
constexpr int kOutgoing = 20000;
constexpr int kDocuments = 110000;
constexpr const char* kFreeNumber = "PF250615t999";
const rt::DateTime kDay = rt::DateTime::FromParts(2025, 6, 15);

using bench_documents::DayOf;
using bench_documents::DocNumber;

const std::string& YearTable() {
  static const std::string path =
      bench_documents::MakeYearTable("holders_spltt.edb", [](int) { return std::string("顾客"); });
  return path;
}

const std::string& DraftTable() {
  static const std::string path = [] {
    const std::string table = rt::JoinPath(Folder(), "holders_lszdt.edb");
    rt::TableFile made;
    if (!rt::FileExists(table) && rt::CreateTable(table, tarvin::DraftTableFields()) &&
        made.Open(table, "") && made.ChangePassword(kPassword))
      made.Close();
    return table;
  }();
  return path;
}

// A program folder whose takings hold one open year and `years` handed over.
struct HoldersData {
  explicit HoldersData(int years) {
    const std::string program = rt::JoinPath(Folder(), "number_holders_" + std::to_string(years));
    context.key_text = "bench-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
    tarvin::SetFolderValues(context, program);
    tarvin::RegisterReconciliationKeyHolders(context.key_holders);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterReconciliationTables(registry);
    // An older data set: made without the index on 单据编号, which the first open adds.
    {
      const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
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
      fill(tarvin::kIncomingArchiveLedger, years * kIncoming);
      fill(tarvin::kOutgoingArchiveLedger, years * kOutgoing);
      rt::Tables().CloseAll();
      rt::SetIndexedKeys(keys);
    }
    for (const std::string& path : paths) {
      rt::TableFile opened;
      opened.Open(path, kPassword);
    }
  }
  tarvin::SharedContext context;
  std::vector<std::string> paths;
};

HoldersData& Data(int years) {
  static std::map<int, HoldersData> data;
  return data.try_emplace(years, years).first->second;
}

tarvin::DraftNumbering Numbering(const tarvin::SharedContext* asked) {
  const std::string scratch = rt::JoinPath(Folder(), "lsbh.edb");
  tarvin::DraftNumbering numbering{{DraftTable(), scratch, kPassword, false},
                                   {YearTable(), scratch, kPassword, true},
                                   "PF",
                                   {"2025", "06", "15"},
                                   kDay,
                                   {}};
  if (asked != nullptr)
    numbering.taken = [asked](const std::string& number) {
      return tarvin::KeyInUse(*asked, tarvin::KeyKind::kDocumentNumber, number);
    };
  return numbering;
}

void BM_DaySerial(benchmark::State& state) {
  Data(static_cast<int>(state.range(0)));
  const tarvin::DraftNumbering numbering = Numbering(nullptr);
  for (auto _ : state) {
    if (tarvin::NextDraftNumber(numbering) != "PF250615t302") state.SkipWithError("wrong number");
  }
}

void BM_NewNumber(benchmark::State& state) {
  const HoldersData& data = Data(static_cast<int>(state.range(0)));
  const tarvin::DraftNumbering numbering = Numbering(&data.context);
  for (auto _ : state) {
    if (tarvin::NextDraftNumber(numbering) != "PF250615t302") state.SkipWithError("wrong number");
  }
}

void BM_NumberHeld_Engine(benchmark::State& state) {
  const HoldersData& data = Data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const tarvin::KeyUse use = tarvin::KeyInUse(data.context, tarvin::KeyKind::kDocumentNumber, kFreeNumber);
    if (!use.read || use.held) state.SkipWithError("the free number is held or unread");
  }
}

// 单据编号 is the ledgers' second field (column c2).
void BM_NumberHeld_Raw(benchmark::State& state) {
  const HoldersData& data = Data(static_cast<int>(state.range(0)));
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

BENCHMARK(BM_DaySerial)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewNumber)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberHeld_Engine)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberHeld_Raw)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
