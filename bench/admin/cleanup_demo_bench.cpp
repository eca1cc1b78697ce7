// The data tools that write many records, each against raw SQLite (SQLCipher, same key, same files)
// doing the same work in the same run.
// - Clearing March 2025 from the five document tables of the year: the shop's year (110,000
//   documents, 500,000 lines) in xsk and again in cgk, and 20,000 finance documents in cwk, copied
//   afresh before each run; the engine's clearing (one change: marks and purge in every table)
//   against DELETEs over the five files attached to one connection in one transaction, and against
//   the same DELETEs followed by the renumbering the engine's purge does.
// - The demo-data generation (175 departments, 450 employees, 2,000 suppliers, 1,500 customers,
//   3,500 detail accounts, the commission tables) against inserting the same records, each table
//   emptied and refilled in one transaction.
// Run: build/bench/bench_admin_cleanup_demo (it sets QT_QPA_PLATFORM=offscreen itself).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "../shop_year/shop_year.h"
#include "accounting/chart/accounting_tables.h"
#include "admin/demo_data_window.h"
#include "admin/record_clearing.h"
#include "commission/commission_tables.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "personnel/personnel_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace {

using bench_shop_year::FullYear;
using bench_table::kPassword;

// The demo window needs a window system; the benchmark runs headless.
[[maybe_unused]] const int kOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0);

// ---- a month of documents ----

struct YearTables {
  std::vector<std::string> sources;   // the five tables' source files
  std::vector<std::string> relative;  // where each goes in the work folder
  std::vector<int> date_columns;      // the position of 日期 in each
  std::string work;                   // the work program folder
};

const YearTables& Year() {
  static const YearTables tables = [] {
    const auto& shop = FullYear();
    const std::string finance = bench_table::EncryptedTable(
        "cwltt.edb", {{"日期", rt::FieldType::DateTime}, {"单据号", rt::FieldType::Text, 20}}, 20000,
        [](int i) {
          return std::vector<rt::Value>{rt::DateTime::FromParts(2025, 1, 1).AddDays(i % 365),
                                        "CW" + std::to_string(i)};
        });
    const std::string letters = tarvin::YearLetters(2025);
    YearTables t;
    t.sources = {shop.headers, shop.lines, shop.headers, shop.lines, finance};
    t.relative = {"xsk\\" + letters + "spltt.edb", "xsk\\" + letters + "spltw.edb",
                  "cgk\\" + letters + "spltt.edb", "cgk\\" + letters + "spltw.edb",
                  "cwk\\" + letters + "cwltt.edb"};
    for (const std::string& source : t.sources) {
      rt::TableFile table;
      table.Open(source, kPassword);
      for (int field = 1; field <= table.FieldCount(); ++field)
        if (table.FieldName(field) == "日期") t.date_columns.push_back(field);
    }
    t.work = rt::JoinPath(bench_table::Folder(), "clearing");
    for (const char* area : {"xsk", "cgk", "cwk"}) rt::CreateFolder(rt::JoinPath(t.work, area));
    return t;
  }();
  return tables;
}

void CopyYear(const YearTables& t) {
  for (std::size_t k = 0; k < t.sources.size(); ++k)
    rt::CopyTableFiles(t.sources[k], rt::JoinPath(t.work, t.relative[k]));
}

int Remaining(const YearTables& t) {
  int records = 0;
  for (const std::string& relative : t.relative) {
    rt::TableFile table;
    table.Open(rt::JoinPath(t.work, relative), kPassword);
    records += table.RecordCount();
  }
  return records;
}

void BM_ClearMonthOfDocuments_Engine(benchmark::State& state) {
  const YearTables& t = Year();
  for (auto _ : state) {
    state.PauseTiming();
    CopyYear(t);
    state.ResumeTiming();
    tarvin::ClearDocumentsInRange(t.work, kPassword, rt::DateTime::FromParts(2025, 3, 1),
                                  rt::DateTime::FromParts(2025, 3, 31));
  }
  state.counters["records_left"] = Remaining(t);
}
BENCHMARK(BM_ClearMonthOfDocuments_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);

// The raw side: DELETEs over the five files attached to one connection, in one transaction; with
// `renumber`, the remaining records' numbers then close the gaps as the engine's purge does (its
// files number their records 1 … N), through the same map of old to new numbers.
void ClearMonthRaw(benchmark::State& state, bool renumber) {
  const YearTables& t = Year();
  const double first = rt::DateTime::FromParts(2025, 3, 1).Days();
  const double end = rt::DateTime::FromParts(2025, 4, 1).Days();
  for (auto _ : state) {
    state.PauseTiming();
    CopyYear(t);
    state.ResumeTiming();
    sqlite3* db = bench_table::RawOpen(rt::JoinPath(t.work, t.relative[0]));
    const char* aliases[] = {"main", "t1", "t2", "t3", "t4"};
    for (std::size_t k = 1; k < t.relative.size(); ++k)
      bench_table::RawAttach(db, rt::ToOsPath(rt::JoinPath(t.work, t.relative[k])), aliases[k]);
    bench_table::RawExec(db, "BEGIN");
    for (std::size_t k = 0; k < t.relative.size(); ++k) {
      const std::string records = std::string(aliases[k]) + ".records";
      const std::string column = "c" + std::to_string(t.date_columns[k]);
      bench_table::RawExec(db, "DELETE FROM " + records + " WHERE " + column + " >= " +
                                   std::to_string(first) + " AND " + column + " < " + std::to_string(end));
      if (!renumber) continue;
      bench_table::RawExec(
          db,
          "CREATE TEMP TABLE purge_map (new INTEGER PRIMARY KEY, old INTEGER NOT NULL UNIQUE);"
          "INSERT INTO purge_map (old) SELECT rid FROM " +
              records + " ORDER BY rid;UPDATE " + records +
              " SET rid = -(SELECT new FROM purge_map WHERE old = records.rid);UPDATE " + records +
              " SET rid = -rid WHERE rid < 0;DROP TABLE temp.purge_map;");
    }
    bench_table::RawExec(db, "COMMIT");
    sqlite3_close(db);
  }
  if (renumber) state.counters["records_left"] = Remaining(t);
}

void BM_ClearMonthOfDocuments_Raw(benchmark::State& state) { ClearMonthRaw(state, false); }
BENCHMARK(BM_ClearMonthOfDocuments_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ClearMonthOfDocuments_RawRenumbered(benchmark::State& state) { ClearMonthRaw(state, true); }
BENCHMARK(BM_ClearMonthOfDocuments_RawRenumbered)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the demo data ----

struct DemoFolder {
  std::string program;
  tarvin::DemoDataFolders folders;
  std::vector<std::string> tables;  // what the generation writes, relative to the program folder
};

const DemoFolder& Demo() {
  static const DemoFolder demo = [] {
    DemoFolder d;
    d.program = rt::JoinPath(bench_table::Folder(), "demo");
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
    tarvin::RegisterPersonnelTables(registry);
    tarvin::RegisterCommissionTables(registry);
    for (const char* area : {"spk", "khk", "gyk", "hsk", "rsk", "tck", "lsk"})
      rt::CreateFolder(rt::JoinPath(d.program, area));
    std::string error;
    tarvin::MakeMissingTables(registry, d.program, kPassword, &error);
    d.folders = {d.program, rt::JoinPath(d.program, "gyk"), rt::JoinPath(d.program, "hsk"),
                 rt::JoinPath(d.program, "khk")};
    d.tables = {"rsk\\rsbm.edb", "rsk\\hmc.edb",  "gyk\\gyfl.edb", "gyk\\gysz.edb",
                "khk\\fqsz.edb", "khk\\khjb.edb", "khk\\khsz.edb", "hsk\\slkm.edb",
                "tck\\fcbl.edb", "tck\\glyg.edb", "tck\\tcb.edb",  "rsk\\tcyg.edb"};
    return d;
  }();
  return demo;
}

void BM_GenerateDemoData_Engine(benchmark::State& state) {
  const DemoFolder& d = Demo();
  bool generated = true;
  for (auto _ : state) {
    tarvin::DemoDataWindow window;
    generated = window.GenerateDemoData(0, d.folders, kPassword, nullptr) && generated;
  }
  state.counters["generated"] = generated;
}
BENCHMARK(BM_GenerateDemoData_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateDemoData_Raw(benchmark::State& state) {
  const DemoFolder& d = Demo();
  {
    tarvin::DemoDataWindow window;
    window.GenerateDemoData(0, d.folders, kPassword, nullptr);
  }
  // The records one generation wrote, table by table, inserted again by the raw side.
  std::vector<std::vector<rt::FieldRow>> records;
  std::vector<int> columns;
  for (const std::string& relative : d.tables) {
    rt::TableFile table;
    table.Open(rt::JoinPath(d.program, relative), kPassword);
    std::vector<std::string> names;
    for (const rt::FieldDesc& field : table.Fields()) names.push_back(field.name);
    records.push_back(*table.ReadFields(names));
    columns.push_back(table.FieldCount());
  }
  // rsk\tcyg gains a row per employee at every generation: one generation's rows are its last ones.
  std::vector<rt::FieldRow>& people = records.back();
  const std::size_t employees = records[1].size();
  if (people.size() > employees) people.erase(people.begin(), people.end() - static_cast<long>(employees));
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (std::size_t k = 0; k < d.tables.size(); ++k) {
      sqlite3* db = bench_table::RawOpen(rt::JoinPath(d.program, d.tables[k]));
      bench_table::RawExec(db, "BEGIN");
      bench_table::RawExec(db, "DELETE FROM records");
      std::string sql = "INSERT INTO records (rid, del";
      std::string values = ") VALUES (?, 0";
      for (int c = 1; c <= columns[k]; ++c) {
        sql += ", c" + std::to_string(c);
        values += ", ?";
      }
      sqlite3_stmt* insert = nullptr;
      sqlite3_prepare_v2(db, (sql + values + ")").c_str(), -1, &insert, nullptr);
      int rid = 0;
      for (const rt::FieldRow& row : records[k]) {
        sqlite3_bind_int(insert, 1, ++rid);
        for (std::size_t c = 0; c < row.values.size(); ++c)
          bench_table::RawBind(insert, static_cast<int>(c) + 2, row.values[c]);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        ++written;
      }
      sqlite3_finalize(insert);
      bench_table::RawExec(db, "COMMIT");
      sqlite3_close(db);
    }
  }
  state.counters["records"] = static_cast<double>(written);
}
BENCHMARK(BM_GenerateDemoData_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
