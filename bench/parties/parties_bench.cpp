// The customer sub-application's heavy writes and its biggest refill against raw SQLite
// (SQLCipher, same key, same files) doing the same work in one transaction in the same run. The
// program folder holds, encrypted with the table password: 20,000 customers in four levels (5,000
// in 金卡), five sales regions, and 50,000 goods rows in tck\tcb.edb, every other one with a
// colour × size rate matrix among its five region rates.
// - Region: adding a sixth region and deleting it again (fqsz.edb and every rate list of tcb.edb,
//   one change each); raw SQLite attaches both files and does the same inserts, deletes and list
//   rewrites (the same split and join in C++) in one transaction each.
// - Level save: the four levels written anew with 金卡's 折扣 changed, carried to its 5,000
//   customers; raw SQLite empties and refills the level table and updates those customers' 折扣.
// - Hub refill: TableToGrid of the 20,000 customers into a grid, against a plain read of the same
//   records' texts.
// - The customer editor's 修改 (CustomerModify: backups, the customer found by its number inside
//   the change, read again there, the changed telephone written, the record read back for the hub)
//   against the same write without the re-reads, in the same run; and the change alone, both ways.
// Run: build/bench/bench_parties
#include <benchmark/benchmark.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "accounting/chart/accounting_tables.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "goods/goods_tables.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/parties_entry.h"
#include "parties/party_grid.h"
#include "parties/party_tables.h"
#include "parties/sales_regions.h"
#include "runtime/cipher/cipher.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"

namespace {

using bench_table::Folder;
using bench_table::kPassword;
using bench_table::RawOpen;

constexpr int kCustomers = 20000;
constexpr int kCommissionRows = 50000;
constexpr int kRegions = 5;
const char* const kLevels[] = {"金卡", "银卡", "普通", "批发"};

std::vector<rt::Value> CustomerRow(int i) {
  const std::string number = std::to_string(800001 + i);
  return {number,
          "客户" + number,
          "联系人" + std::to_string(i % 300),
          kLevels[i % 4],
          "LS2403t" + std::to_string(i),
          i % 5 == 0 ? "K" + number : std::string(),
          "人民路" + std::to_string(i % 900) + "号",
          static_cast<double>(i % 700),
          static_cast<double>(i % 5 == 0 ? 100 + i % 50 : 0),
          "1390000" + std::to_string(1000 + i % 9000),
          "区域" + std::to_string(i % kRegions + 1),
          static_cast<double>(i % 1300),
          i % 5 == 0 ? rt::HashPassword("1234") : std::string(),
          "kh" + std::to_string(i % 1000),
          0.9};
}

std::string RateList(int i) {
  std::vector<std::string> items;
  for (int r = 0; r < kRegions; ++r)
    items.push_back(i % 2 == 0 ? "0.0" + std::to_string(r + 1) : "0.05!0.06!0.07&0.05!0.06!0.07");
  std::string list;
  for (std::size_t k = 0; k < items.size(); ++k) list += (k ? "/" : "") + items[k];
  return list;
}

tarvin::LevelRows Levels(const std::string& gold_discount) {
  tarvin::LevelRows rows;
  for (const char* level : kLevels) {
    rows.push_back({level, "可", "可", std::string(level) == "金卡" ? gold_discount : "0.95", "可", "5000",
                    "否", "1", "可", "2024-01-01", "2024-12-31"});
  }
  return rows;
}

struct PartiesData {
  PartiesData() : module(context) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string program = rt::JoinPath(Folder(), "parties");
    context.key_text = "bench-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
    tarvin::SetFolderValues(context, program);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
    tarvin::MakeMissingTables(registry, program, kPassword);
    rt::CreateFolder(module.TemporaryFolder());
    rt::CreateFolder(module.AccountingFolder());
    rt::TableFile table;
    table.Open(module.CustomerTable(), kPassword);
    table.Begin();
    for (int i = 0; i < kCustomers; ++i) table.Append(CustomerRow(i));
    table.Commit();
    table.Open(module.RegionTable(), kPassword);
    for (int r = 1; r <= kRegions; ++r) table.Append({10000.0 + r, "区域" + std::to_string(r)});
    table.Open(tarvin::CommissionTablePath(module), kPassword);
    table.Begin();
    for (int i = 0; i < kCommissionRows; ++i) {
      table.AppendBlank();
      table.Write({{"分类", rt::Value("服装\\上衣")},
                   {"商品编号", rt::Value("SP" + std::to_string(i))},
                   {"商品名称", rt::Value("纯棉衬衫" + std::to_string(i))},
                   {"提成比例", rt::Value(RateList(i))}});
    }
    table.Commit();
    table.Close();
    tarvin::LevelSave(module, Levels("0.8"));
  }
  tarvin::SharedContext context;
  tarvin::CustomerModule module;
};

PartiesData& Data() {
  static PartiesData data;
  return data;
}

std::string_view Blob(sqlite3_stmt* s, int column) {
  return {static_cast<const char*>(sqlite3_column_blob(s, column)),
          static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_blob(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Raw: the main file is the first table, the second is attached under `second`.
sqlite3* RawOpenTwo(const std::string& first, const std::string& second) {
  sqlite3* db = RawOpen(first);
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS second KEY ?", -1, &s, nullptr);
  const std::string os_path = rt::ToOsPath(second);
  sqlite3_bind_text(s, 1, os_path.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(s);
  sqlite3_finalize(s);
  return db;
}

// Every rate list of the attached commission table rewritten by `change`.
void RawRewriteRates(sqlite3* db, const std::function<std::string(std::string_view)>& change) {
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_prepare_v2(db, "SELECT rid, c7 FROM second.records", -1, &read, nullptr);
  sqlite3_prepare_v2(db, "UPDATE second.records SET c7 = ? WHERE rid = ?", -1, &write, nullptr);
  while (sqlite3_step(read) == SQLITE_ROW) {
    BindText(write, 1, change(Blob(read, 1)));
    sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 0));
    sqlite3_step(write);
    sqlite3_reset(write);
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
}

// ---- a region added and deleted ----

void BM_RegionAddAndDelete_Engine(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  for (auto _ : state) {
    tarvin::RegionAdd(module, "10006", "区域6");
    tarvin::RegionDelete(module, "10006");
  }
}

void BM_RegionAddAndDelete_Raw(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  sqlite3* db = RawOpenTwo(module.RegionTable(), tarvin::CommissionTablePath(module));
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db,
        "INSERT INTO records (rid, del, c1, c2) VALUES ((SELECT count(*) + 1 FROM records), 0, 10006, "
        "x'c7f8d3f236')",
        nullptr, nullptr, nullptr);
    RawRewriteRates(db, tarvin::RateListAppendItem);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM records WHERE c1 = 10006", nullptr, nullptr, nullptr);
    RawRewriteRates(db, [](std::string_view list) { return tarvin::RateListRemoveItem(list, kRegions + 1); });
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

// ---- a level save ----

void BM_LevelSave_Engine(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  bool flip = false;
  for (auto _ : state) {
    tarvin::LevelSave(module, Levels((flip = !flip) ? "0.85" : "0.8"));
  }
}

void BM_LevelSave_Raw(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  sqlite3* db = RawOpenTwo(module.LevelTable(), module.CustomerTable());
  sqlite3_stmt* level = nullptr;
  sqlite3_stmt* discount = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO records (rid, del, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11) "
                     "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &level, nullptr);
  sqlite3_prepare_v2(db, "UPDATE second.records SET c15 = ? WHERE c4 = ?", -1, &discount, nullptr);
  bool flip = false;
  for (auto _ : state) {
    const tarvin::LevelRows rows = Levels((flip = !flip) ? "0.85" : "0.8");
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM records", nullptr, nullptr, nullptr);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::vector<std::string>& row = rows[r];
      sqlite3_bind_int64(level, 1, static_cast<sqlite3_int64>(r + 1));
      for (int c = 0; c < 11; ++c) {
        if (c == 3 || c == 5 || c == 7) {
          sqlite3_bind_double(level, c + 2, std::stod(row[static_cast<std::size_t>(c)]));
        } else if (c >= 9) {
          rt::DateTime date;
          rt::ParseDateTime(row[static_cast<std::size_t>(c)], date);
          sqlite3_bind_double(level, c + 2, date.Days());
        } else {
          BindText(level, c + 2, row[static_cast<std::size_t>(c)]);
        }
      }
      sqlite3_step(level);
      sqlite3_reset(level);
      sqlite3_bind_double(discount, 1, std::stod(row[3]));
      BindText(discount, 2, row[0]);
      sqlite3_step(discount);
      sqlite3_reset(discount);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(level);
  sqlite3_finalize(discount);
  sqlite3_close(db);
}

// ---- the hub's refill ----

void BM_HubRefill_Engine(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  const rt::GridHandle grid = rt::CreateGrid();
  rt::GridSetColumnCount(grid, tarvin::customer_field::kCount);
  tarvin::WidthList widths;
  for (auto _ : state) {
    if (!tarvin::TableToGrid(module, module.CustomerTable(), grid, widths, tarvin::customer_field::k储值密码))
      state.SkipWithError("khsz.edb not read");
    benchmark::DoNotOptimize(widths);
  }
  rt::DestroyGrid(grid);
}

void BM_HubRefill_RawRead(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  for (auto _ : state) {
    sqlite3* db = RawOpen(module.CustomerTable());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + bench_table::Columns(1, 15) + " FROM records ORDER BY rid").c_str(),
                       -1, &s, nullptr);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int c = 0; c < 15; ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_FLOAT) {
          row.push_back(rt::NumberToText(sqlite3_column_double(s, c)));
        } else {
          row.emplace_back(Blob(s, c));
        }
      }
    }
    benchmark::DoNotOptimize(rows);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
}

// ---- the customer editor's 修改 ----

constexpr int kEditedCustomer = 12345;

tarvin::CustomerTexts EditedCustomer(const tarvin::CustomerModule& module) {
  tarvin::CustomerTexts texts;
  tarvin::ReadStoredCustomer(module, std::to_string(800001 + kEditedCustomer), texts);
  return texts;
}

// The customer's telephone rewritten inside one change over khsz.edb and slkm.edb, found by its
// number through dwbh.enx; with `reread` the stored record is read before and after the write.
bool WriteTelephone(const tarvin::CustomerModule& module, const std::string& number, const std::string& phone,
                    bool reread) {
  return tarvin::RunPartyChange(
             module, module.CustomerTable(),
             [&](rt::TableFile& customers, rt::TableFile&) {
               // The three indexes stay in step, as every customer write keeps them.
               for (const auto& [index, field] :
                    {std::pair{"dwbh.enx", "单位编号"}, std::pair{"dwmc.enx", "单位名称"},
                     std::pair{"qy.enx", "所属区域"}}) {
                 if (!customers.OpenIndex(module.CustomerIndex(index), field)) return false;
               }
               if (!customers.SeekIndex(module.CustomerIndex("dwbh.enx"), rt::Value(number))) return false;
               std::string stored_name;
               if (reread) stored_name = customers.ReadText(tarvin::customer_field::k单位名称);
               if (!customers.Write({{10, rt::Value(phone)}})) return false;
               if (reread) benchmark::DoNotOptimize(tarvin::ReadCustomerTexts(customers));
               benchmark::DoNotOptimize(stored_name);
               return true;
             })
             .outcome == tarvin::KeyOutcome::kDone;
}

void BM_CustomerModify_Engine(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  tarvin::CustomerTexts loaded = EditedCustomer(module);
  bool flip = false;
  for (auto _ : state) {
    tarvin::CustomerTexts edited = loaded;
    edited[9] = (flip = !flip) ? "13811112222" : "13933334444";
    const tarvin::CustomerResult result = tarvin::CustomerModify(module, loaded, edited, {loaded[14], "可"});
    if (result.outcome != tarvin::CustomerOutcome::kDone) state.SkipWithError("modify failed");
    loaded = result.stored;
  }
}

void BM_CustomerModify_NoReread(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  const std::string number = std::to_string(800001 + kEditedCustomer);
  bool flip = false;
  for (auto _ : state) {
    if (!tarvin::PartyBackup(module, module.CustomerTable()).empty() ||
        !WriteTelephone(module, number, (flip = !flip) ? "13811112222" : "13933334444", false))
      state.SkipWithError("write failed");
  }
}

void BM_CustomerChange_Reread(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  const std::string number = std::to_string(800001 + kEditedCustomer);
  bool flip = false;
  for (auto _ : state) WriteTelephone(module, number, (flip = !flip) ? "13811112222" : "13933334444", true);
}

void BM_CustomerChange_NoReread(benchmark::State& state) {
  const tarvin::CustomerModule& module = Data().module;
  const std::string number = std::to_string(800001 + kEditedCustomer);
  bool flip = false;
  for (auto _ : state) WriteTelephone(module, number, (flip = !flip) ? "13811112222" : "13933334444", false);
}

BENCHMARK(BM_RegionAddAndDelete_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RegionAddAndDelete_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelSave_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelSave_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HubRefill_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HubRefill_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CustomerModify_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CustomerModify_NoReread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CustomerChange_Reread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CustomerChange_NoReread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
