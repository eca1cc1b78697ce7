// The side panel's type query and the view of an executed document, against raw SQLite
// (SQLCipher, same key, same file) doing the same work in the same run. A year header table of
// 110,000 documents over 2025 (about 300 a day; numbers of three types, LS, PF and XT, in turn),
// each with its summary, amounts and five lines of 38 cells, with the indexes on 日期 and 单据号
// that numbering makes (both sides use them). Both sides open the table per call.
// - Ticking 商品批发 (PF) for March (3,114 numbers) and for the whole year (36,667):
//   the numbers of the records whose 单据号 begins with "PF" and whose 日期 lies in the period.
// - Opening an executed document by number: the header record found and its 内容 turned into
//   lines of 38 cells.
// Run: build/bench/bench_doc_queries --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "documents/doc_numbering.h"
#include "documents/doc_queries.h"
#include "documents/doc_texts.h"

namespace {

using bench_table::EncryptedTable;
using bench_table::kPassword;
using bench_table::RawOpen;
using rt::FieldType;
using rt::Value;

constexpr int kDocuments = 110000;
const rt::DateTime kNewYear = rt::DateTime::FromParts(2025, 1, 1);
const rt::DateTime kMarch = rt::DateTime::FromParts(2025, 3, 1);
const rt::DateTime kEndOfMarch = rt::DateTime::FromParts(2025, 3, 31);
const rt::DateTime kEndOfYear = rt::DateTime::FromParts(2025, 12, 31);

std::string Number(int i) {
  static const char* codes[] = {"LS", "PF", "XT"};
  std::string number(codes[i % 3]);
  number += "25t";
  number += std::to_string(i);
  return number;
}

const std::string& Content() {
  static const std::string content = [] {
    std::vector<tarvin::DocLine> lines;
    for (int l = 0; l < 5; ++l) {
      tarvin::DocLine line(tarvin::line_col::kCount, "12.5");
      line[tarvin::line_col::kName] = "纯棉衬衫";
      lines.push_back(line);
    }
    return tarvin::SerializeDocLines(lines);
  }();
  return content;
}

const std::string& HistoryTable() {
  static const std::string path = [] {
    const std::vector<rt::FieldDesc> fields = {
        {"日期", FieldType::DateTime},     {"单据号", FieldType::Text, 30},
        {"单位名", FieldType::Text, 60},   {"仓库名"},
        {"综合", FieldType::Memo},         {"结算", FieldType::Memo},
        {"结束日期", FieldType::DateTime}, {"定金", FieldType::Double},
        {"内容", FieldType::Memo}};
    const std::string table = EncryptedTable("bjbesplttv.edb", fields, kDocuments, [](int i) {
      const rt::DateTime day = kNewYear.AddDays(i * 365 / kDocuments).AddDays(0.4);
      return std::vector<Value>{
          day,     Number(i), "顾客",   "总仓", "王五$李会计$$$x$0.9$KH1$401$ ", "100$100$0$0$0$0",
          Value(), 0.0,       Content()};
    });
    // The indexes on 日期 and 单据号 numbering gives a year table on first use, made before timing.
    rt::TableFile year;
    year.Open(table, kPassword);
    year.OpenIndex(tarvin::DateIndexPath(table), "日期");
    year.OpenIndex(tarvin::NumberIndexPath(table), "单据号");
    return table;
  }();
  return path;
}

const std::string& Scratch() {
  static const std::string path = rt::JoinPath(bench_table::Folder(), "lscx.edb");
  return path;
}

std::string_view Blob(sqlite3_stmt* s, int column) {
  return {static_cast<const char*>(sqlite3_column_blob(s, column)),
          static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
}

void Query_Engine(benchmark::State& state, rt::DateTime first, rt::DateTime last, std::size_t expected) {
  const std::string& table = HistoryTable();
  for (auto _ : state) {
    std::vector<std::string> numbers;
    if (!tarvin::QueryDocNumbers(table, kPassword, "PF", tarvin::QueryPeriod{first, last}, numbers,
                                 Scratch()) ||
        numbers.size() != expected)
      state.SkipWithError("wrong count");
  }
}

void Query_Raw(benchmark::State& state, rt::DateTime first, rt::DateTime last, std::size_t expected) {
  const std::string& table = HistoryTable();
  for (auto _ : state) {
    sqlite3* db = RawOpen(table);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT c2 FROM records WHERE substr(c2, 1, 2) = ? AND c1 >= ? AND c1 < ? ORDER BY rid", -1, &s,
        nullptr);
    sqlite3_bind_blob(s, 1, "PF", 2, SQLITE_STATIC);
    sqlite3_bind_double(s, 2, first.Days());
    sqlite3_bind_double(s, 3, last.AddDays(1).Days());
    std::vector<std::string> numbers;
    while (sqlite3_step(s) == SQLITE_ROW) numbers.emplace_back(Blob(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (numbers.size() != expected) state.SkipWithError("wrong count");
  }
}

std::size_t Expected(rt::DateTime first, rt::DateTime last) {
  std::vector<std::string> numbers;
  (void)tarvin::QueryDocNumbers(HistoryTable(), kPassword, "PF", tarvin::QueryPeriod{first, last}, numbers);
  return numbers.size();
}

void BM_QueryMonth_Engine(benchmark::State& state) {
  Query_Engine(state, kMarch, kEndOfMarch, Expected(kMarch, kEndOfMarch));
}
void BM_QueryMonth_Raw(benchmark::State& state) {
  Query_Raw(state, kMarch, kEndOfMarch, Expected(kMarch, kEndOfMarch));
}
void BM_QueryYear_Engine(benchmark::State& state) {
  Query_Engine(state, kNewYear, kEndOfYear, Expected(kNewYear, kEndOfYear));
}
void BM_QueryYear_Raw(benchmark::State& state) {
  Query_Raw(state, kNewYear, kEndOfYear, Expected(kNewYear, kEndOfYear));
}

const std::string kWanted = Number(kDocuments * 3 / 4 + 1);

void BM_OpenExecuted_Engine(benchmark::State& state) {
  const std::string& table = HistoryTable();
  for (auto _ : state) {
    const std::optional<tarvin::ExecutedDocument> document =
        tarvin::ReadExecutedDocument(table, kPassword, kWanted);
    if (!document || tarvin::ParseDocContent(document->content).size() != 5) state.SkipWithError("not found");
  }
}

void BM_OpenExecuted_Raw(benchmark::State& state) {
  const std::string& table = HistoryTable();
  for (auto _ : state) {
    sqlite3* db = RawOpen(table);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT c3, c4, c5, c6, c7, c8, c9 FROM records WHERE c2 = ? ORDER BY rid LIMIT 1",
                       -1, &s, nullptr);
    sqlite3_bind_blob(s, 1, kWanted.data(), static_cast<int>(kWanted.size()), SQLITE_STATIC);
    std::size_t lines = 0;
    if (sqlite3_step(s) == SQLITE_ROW) lines = tarvin::ParseDocContent(Blob(s, 6)).size();
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (lines != 5) state.SkipWithError("not found");
  }
}

BENCHMARK(BM_QueryMonth_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryMonth_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryYear_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryYear_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenExecuted_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenExecuted_Raw)->Unit(benchmark::kMillisecond);

}  // namespace
