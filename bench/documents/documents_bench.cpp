// Document numbering and the party quick search against raw SQLite (SQLCipher, same key, same
// file) doing the same work in the same run. Both sides open the table for every call, as the
// window does.
// - A year header table of 110,000 documents over 2025 (about 300 a day, numbers of three types
//   with the day's serial after "t"): the next serial of one day, and the check of a typed number
//   (one a document carries, and a new one). Numbering gives the table its indexes on 日期 and
//   单据号 the first time; that happens once, untimed, so raw SQLite uses the same indexes. The
//   next serial copies the day's numbers into the scratch table first; raw SQLite runs it both as
//   the bare query and with the same copy into a scratch file.
// - The customer table of 20,000 customers whose quick codes start with every letter in turn: the
//   list of one keystroke (about 770 customers), names and record numbers in record order.
// Run: build/bench/bench_documents
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "documents/doc_numbering.h"
#include "documents/party_info.h"
#include "year_documents.h"

namespace {

using bench_table::EncryptedTable;
using bench_table::Folder;
using bench_table::kPassword;
using bench_table::RawOpen;
using rt::FieldType;
using rt::Value;

constexpr int kDocuments = 110000;
constexpr int kCustomers = 20000;

using bench_documents::DayOf;
using bench_documents::DocNumber;
const rt::DateTime kDay = rt::DateTime::FromParts(2025, 6, 15);

// prefix + i, appended (GCC 12 warns wrongly about "literal" + std::string).
std::string Numbered(const char* prefix, int i) {
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

const std::string& YearTable() {
  static const std::string path = bench_documents::MakeYearTable(
      "bjbespltt.edb", [](int i) { return std::string(Numbered("顾客", i % 500)); });
  return path;
}

const std::string& CustomerTable() {
  static const std::string path = [] {
    const std::vector<rt::FieldDesc> fields = {{"单位编号", FieldType::Text, 20},
                                               {"单位名称", FieldType::Text, 60},
                                               {"联系人"},
                                               {"级别"},
                                               {"上次单据号", FieldType::Text, 30},
                                               {"储值卡号"},
                                               {"单位地址", FieldType::Text, 60},
                                               {"积分", FieldType::Double},
                                               {"储值金额", FieldType::Double},
                                               {"联系电话"},
                                               {"所属区域"},
                                               {"挂账金额", FieldType::Double},
                                               {"储值密码"},
                                               {"快捷方式"},
                                               {"折扣", FieldType::Double}};
    return EncryptedTable("khsz.edb", fields, kCustomers, [](int i) {
      const char letter[] = {static_cast<char>('a' + i % 26), 'k', 'h', '\0'};
      const std::string quick = Numbered(letter, i);
      return std::vector<Value>{Numbered("KH", i),
                                Numbered("客户", i),
                                "联系人",
                                "普通",
                                DocNumber(i),
                                Numbered("K", i),
                                "地址",
                                12.0,
                                88.5,
                                "13800000000",
                                "东区",
                                0.0,
                                "",
                                quick,
                                0.95};
    });
  }();
  return path;
}

tarvin::SerialSource Source() { return {YearTable(), rt::JoinPath(Folder(), "lsbh.edb"), kPassword, true}; }

std::string_view Blob(sqlite3_stmt* s, int column) {
  return {static_cast<const char*>(sqlite3_column_blob(s, column)),
          static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

// The largest serial after the first "t", as numbering reads it.
std::int64_t SerialOf(std::string_view number) {
  const std::size_t t = number.find('t');
  if (t == std::string_view::npos) return -1;
  const std::string rest(number.substr(t + 1, number.find('t', t + 1) - t - 1));
  return static_cast<std::int64_t>(std::trunc(std::atof(rest.c_str())));
}

void BindDay(sqlite3_stmt* s, int first) {
  sqlite3_bind_double(s, first, kDay.Days());
  sqlite3_bind_double(s, first + 1, kDay.AddDays(1).Days());
}

// ---- next serial ----

void BM_NextDocSerial_Engine(benchmark::State& state) {
  const tarvin::SerialSource source = Source();
  for (auto _ : state) {
    const std::optional<std::int64_t> serial = tarvin::NextDocSerial(source, kDay);
    if (serial != 302) state.SkipWithError(("wrong serial " + std::to_string(serial.value_or(0))).c_str());
  }
}

std::int64_t RawLargestOfTheDay(sqlite3* db, const char* sql, bool bind_day) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (bind_day) BindDay(s, 1);
  std::int64_t largest = 0;
  while (sqlite3_step(s) == SQLITE_ROW) largest = std::max(largest, SerialOf(Blob(s, 0)));
  sqlite3_finalize(s);
  return largest;
}

void BM_NextDocSerial_Raw(benchmark::State& state) {
  const std::string& table = YearTable();
  for (auto _ : state) {
    sqlite3* db = RawOpen(table);
    const std::int64_t largest =
        RawLargestOfTheDay(db, "SELECT c3 FROM records WHERE c1 >= ? AND c1 < ? ORDER BY rid", true);
    sqlite3_close(db);
    if (largest + 1 != 302) state.SkipWithError("wrong serial");
  }
}

// The same with the day's numbers copied into a new scratch file first and read back from there.
void BM_NextDocSerial_RawWithCopy(benchmark::State& state) {
  const std::filesystem::path year = rt::ToOsPath(YearTable());
  const std::filesystem::path scratch = rt::ToOsPath(rt::JoinPath(Folder(), "rawbh.edb"));
  for (auto _ : state) {
    sqlite3* db = bench_table::RawCreateAttached(scratch, year, "year");
    sqlite3_exec(db,
                 "BEGIN; CREATE TABLE records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, c1)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* copy = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO main.records (c1) SELECT c3 FROM year.records WHERE c1 >= ? AND c1 < ? ORDER BY rid",
        -1, &copy, nullptr);
    BindDay(copy, 1);
    sqlite3_step(copy);
    sqlite3_finalize(copy);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const std::int64_t largest = RawLargestOfTheDay(db, "SELECT c1 FROM main.records ORDER BY rid", false);
    sqlite3_close(db);
    if (largest + 1 != 302) state.SkipWithError("wrong serial");
  }
}

// ---- a typed number ----

// Arg 1: a number the year's last document carries (taken); 0: a new number.
std::string TypedNumber(const benchmark::State& state) {
  return state.range(0) ? DocNumber(kDocuments - 1) : "LS250615t999";
}

void BM_CheckTypedNumber_Engine(benchmark::State& state) {
  tarvin::NumberCheck check;
  check.auto_numbering = false;
  check.code = "LS";
  check.typed = TypedNumber(state);
  check.boxes = tarvin::DateBoxesOf(kDay);
  check.date = kDay;
  const tarvin::SerialSource source = Source();
  const bool taken = state.range(0) != 0;
  for (auto _ : state) {
    if (tarvin::CheckDocNumber(check, source).refusal.empty() == taken) state.SkipWithError("wrong check");
  }
}

void BM_CheckTypedNumber_Raw(benchmark::State& state) {
  const std::string& table = YearTable();
  const std::string number = TypedNumber(state);
  const bool taken = state.range(0) != 0;
  for (auto _ : state) {
    sqlite3* db = RawOpen(table);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rid FROM records WHERE c3 = ? ORDER BY rid LIMIT 1", -1, &s, nullptr);
    sqlite3_bind_blob(s, 1, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (found != taken) state.SkipWithError("wrong check");
  }
}

// ---- party quick search ----

void BM_PartyQuickSearch_Engine(benchmark::State& state) {
  const std::string& table = CustomerTable();
  for (auto _ : state) {
    const tarvin::PartyMatches matches = tarvin::SearchPartiesByQuickCode(table, kPassword, "c");
    if (matches.records.size() != 770) state.SkipWithError("wrong matches");
  }
}

void BM_PartyQuickSearch_Raw(benchmark::State& state) {
  const std::string& table = CustomerTable();
  for (auto _ : state) {
    sqlite3* db = RawOpen(table);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rid, c2 FROM records WHERE substr(c14, 1, ?) = ? ORDER BY rid", -1, &s,
                       nullptr);
    sqlite3_bind_int(s, 1, 1);
    sqlite3_bind_blob(s, 2, "c", 1, SQLITE_STATIC);
    tarvin::PartyMatches matches;
    while (sqlite3_step(s) == SQLITE_ROW) {
      matches.records.push_back(sqlite3_column_int(s, 0));
      matches.names.emplace_back(Blob(s, 1));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (matches.records.size() != 770) state.SkipWithError("wrong matches");
  }
}

}  // namespace

BENCHMARK(BM_NextDocSerial_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextDocSerial_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextDocSerial_RawWithCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTypedNumber_Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTypedNumber_Raw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartyQuickSearch_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartyQuickSearch_Raw)->Unit(benchmark::kMillisecond);
