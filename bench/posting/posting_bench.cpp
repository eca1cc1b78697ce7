// Posting a 50-line retail sale on the encrypted program folder of a shop's year (50,000 goods,
// 2,000 customers, 110,000 documents with 500,000 lines, 200,000 voucher lines), every backup
// included, against the same work done bare in the same run: plain copies of the same files, then
// raw SQLCipher changing the same records in one transaction over the same files (ATTACH). Each
// iteration stores a new draft first, untimed. Arg: the year's transactions (documents and lines,
// voucher lines, ledger rows) once, twice or four times over, goods and customers as they are.
// Run: build/bench/bench_posting
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../posting/filled_tables.h"
#include "../runtime_table/bench_tables.h"
#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "documents/drafts.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"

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

constexpr int kGoods = 50000;
constexpr int kCustomers = 2000;
constexpr int kDocuments = 110000;
constexpr int kDocumentLines = 500000;
constexpr int kVoucherLines = 200000;
constexpr int kSaleLines = 50;

int PositionOf(const std::vector<FieldDesc>& fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<FieldDesc> GoodsFields() {
  std::vector<FieldDesc> fields = tarvin::BuildGoodsFieldList();
  tarvin::AddStockColumnPairs(fields, {"401", "402", "403"});
  return fields;
}

struct Shop {
  tarvin::PostingFolders folders;
  tarvin::PostingPaths paths;
};

// The shop with its year's transactions (documents, their lines, voucher lines and ledger rows)
// `scale` times over; goods, customers and suppliers stay as they are.
Shop MakeShop(int scale) {
  {
    Shop s;
    const std::string p = rt::JoinPath(bench_table::Folder(), "shop" + std::to_string(scale));
    s.folders = {p,
                 rt::JoinPath(p, "khk"),
                 rt::JoinPath(p, "gyk"),
                 rt::JoinPath(p, "spk"),
                 rt::JoinPath(p, "hsk"),
                 rt::JoinPath(p, "xsk")};
    for (const std::string& folder : {s.folders.customers, s.folders.suppliers, s.folders.goods,
                                      s.folders.accounting, s.folders.area, rt::JoinPath(p, "dzk")})
      rt::CreateFolder(folder);
    MakeTable(rt::JoinPath(s.folders.customers, "khsz.edb"), tarvin::CustomerFields(), kCustomers, [](int i) {
      return std::map<std::string, Value>{
          {"单位编号", Code("KH", i)}, {"单位名称", "顾客"}, {"挂账金额", 0.0}, {"积分", 0.0}};
    });
    MakeTable(rt::JoinPath(s.folders.customers, "khjb.edb"), tarvin::CustomerLevelFields(), 5);
    MakeTable(rt::JoinPath(s.folders.customers, "jfsz.edb"), tarvin::PointsRuleFields(), 1);
    MakeTable(rt::JoinPath(s.folders.customers, "fqsz.edb"), tarvin::SalesRegionFields(), 8);
    MakeTable(rt::JoinPath(s.folders.suppliers, "gysz.edb"), tarvin::SupplierFields(), 200);
    MakeTable(tarvin::ReconciliationLedgerPath(p, "spdzd"), tarvin::ReconciliationFields(),
              kDocuments * scale);
    MakeTable(tarvin::ReconciliationLedgerPath(p, "gjdzd"), tarvin::ReconciliationFields(), 20000 * scale);
    MakeTable(rt::JoinPath(s.folders.goods, "spkc.edb"), GoodsFields(), kGoods, [](int i) {
      return std::map<std::string, Value>{{"商品编号", Code("SP", i)}, {"扩展方式", "0|0|0|0|0|0|0|0"},
                                          {"K401数量", "1000000"},     {"K401金额", "20000000"},
                                          {"合计数量", "1000000"},     {"合计金额", "20000000"}};
    });
    // The warehouse a sale books by its name.
    MakeTable(rt::JoinPath(s.folders.goods, "cksz.edb"), tarvin::WarehouseFields(), 1, [](int) {
      return std::map<std::string, Value>{{"编号", 401}, {"仓库名称", "主仓库"}};
    });
    MakeTable(rt::JoinPath(s.folders.accounting, "pz.edb"), tarvin::VoucherLineFields(),
              kVoucherLines * scale);
    MakeTable(rt::JoinPath(s.folders.accounting, "slkm.edb"), tarvin::DetailAccountFields(), kCustomers);
    MakeTable(rt::JoinPath(s.folders.area, "lszdt.edb"), tarvin::DraftTableFields(), 20);
    MakeTable(rt::JoinPath(s.folders.area, "bjbespltt.edb"), tarvin::DocumentHeaderFields(),
              kDocuments * scale);
    MakeTable(rt::JoinPath(s.folders.area, "bjbespltw.edb"), tarvin::DocumentLineFields(),
              kDocumentLines * scale);
    return s;
  }
}

const Shop& TheShop(int scale) {
  static std::map<int, Shop> shops;
  auto it = shops.find(scale);
  if (it == shops.end()) it = shops.emplace(scale, MakeShop(scale)).first;
  return it->second;
}

// Sale n: 50 lines of goods spread over the table, customer n % 2000, paid in cash.
tarvin::PostingDocument Sale(int n) {
  tarvin::PostingDocument d;
  d.type = tarvin::doc_type::kRetail;
  d.mode = tarvin::DocumentMode::kSales;
  d.boxes = {"2025", "06", "15"};
  d.date = kDay;
  d.number = Code("LS250615t", n);
  d.editing = d.number;
  d.party = "顾客";
  d.party_code = Code("KH", n % kCustomers);
  d.warehouse = "主仓库";
  d.warehouse_code = "401";
  d.maker = "店员";
  d.subtotal = "2500";
  d.stock_cost = "1000";
  // One plain piece at cost 20 and price 50 (cells copied from strings: GCC 12 warns wrongly about
  // literals assigned into them).
  static const std::vector<std::pair<int, std::string>> cells = {
      {tarvin::line_col::kFlags, "0|0|0|0|0|0|0|0"},
      {tarvin::line_col::kBaseQuantity, "1"},
      {tarvin::line_col::kBaseCost, "20"},
      {tarvin::line_col::kAmount, "50"},
      {tarvin::line_col::kBasePrice, "50"}};
  for (int k = 0; k < kSaleLines; ++k) {
    tarvin::DocLine line(tarvin::line_col::kCount);
    line[tarvin::line_col::kGoodsCode] = Code("SP", (n * 97 + k * 991) % kGoods);
    for (const auto& [column, text] : cells) line[column] = text;
    d.lines.push_back(line);
  }
  d.amounts = {2500, 2500, 0, 0, 0, 0};
  return d;
}

void AddDraft(const Shop& shop, const tarvin::PostingDocument& d) {
  tarvin::DraftValues values;
  values.date = d.date;
  tarvin::AddDraftRecord(rt::JoinPath(shop.folders.area, "lszdt.edb"), kPassword, d.number, values);
}

int sale_counter = 0;

// Arg: the scale of the year's transactions (1, 2, 4).
void BM_PostSale_Posting(benchmark::State& state) {
  const Shop& shop = TheShop(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const tarvin::PostingDocument d = Sale(++sale_counter);
    AddDraft(shop, d);
    state.ResumeTiming();
    const tarvin::PostingResult result = tarvin::PostDocumentTables(d, shop.folders, kPassword, "店员");
    if (!result.ok) {
      std::string why = "the posting failed";
      for (const tarvin::PostingMessage& message : result.messages) why += "; " + rt::GbkToUtf8(message.text);
      state.SkipWithError(why.c_str());
    }
  }
}

// ---- the same work bare ----

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  std::filesystem::copy(
      from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
      ec);
}

void CopyFile(const std::string& from, const std::filesystem::path& to_folder, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(to_folder, ec);
  std::filesystem::copy_file(rt::ToOsPath(from), to_folder / name,
                             std::filesystem::copy_options::overwrite_existing, ec);
}

void RawPost(const tarvin::PostingDocument& d, const tarvin::PostingPaths& paths) {
  static const std::vector<FieldDesc> goods_fields = GoodsFields();
  static const int code = PositionOf(goods_fields, "商品编号"),
                   quantity = PositionOf(goods_fields, "K401数量"),
                   amount = PositionOf(goods_fields, "K401金额"),
                   total_quantity = PositionOf(goods_fields, "合计数量"),
                   total_amount = PositionOf(goods_fields, "合计金额");
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  Raw raw;
  sqlite3_open_v2(rt::ToOsPath(rt::JoinPath(bench_table::Folder(), "raw-change.db")).c_str(), &raw.db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(raw.db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
  const std::vector<std::string> files = {paths.goods,  paths.party_table,  paths.ledger,    paths.vouchers,
                                          paths.drafts, paths.year_headers, paths.year_lines};
  for (std::size_t i = 0; i < files.size(); ++i) {
    sqlite3_stmt* attach = raw.Prepare("ATTACH DATABASE ? AS t" + std::to_string(i + 1) + " KEY ?");
    sqlite3_bind_text(attach, 1, rt::ToOsPath(files[i]).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(attach, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
  }
  sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
  // The customer: credit, stored value, points and last number.
  sqlite3_stmt* s =
      raw.Prepare("UPDATE t2.records SET c12 = c12 + 0, c9 = c9 - 0, c8 = c8 + 25, c5 = ? WHERE c1 = ?");
  RawBind(s, 1, d.number);
  RawBind(s, 2, d.party_code);
  sqlite3_step(s);
  sqlite3_finalize(s);
  raw.Append("t3", {d.date, d.number, d.party, d.maker, 2500.0, 2500.0, 0.0, 0.0, 0.0, 0.0, false});
  // Stock: each line's goods found by code, its four stock texts read and written back.
  sqlite3_stmt* find =
      raw.Prepare("SELECT rid, c" + std::to_string(quantity) + ", c" + std::to_string(amount) + ", c" +
                  std::to_string(total_quantity) + ", c" + std::to_string(total_amount) +
                  " FROM t1.records WHERE c" + std::to_string(code) + " = ?");
  sqlite3_stmt* update = raw.Prepare("UPDATE t1.records SET c" + std::to_string(quantity) + " = ?, c" +
                                     std::to_string(amount) + " = ?, c" + std::to_string(total_quantity) +
                                     " = ?, c" + std::to_string(total_amount) + " = ? WHERE rid = ?");
  for (const tarvin::DocLine& line : d.lines) {
    RawBind(find, 1, line[tarvin::line_col::kGoodsCode]);
    if (sqlite3_step(find) == SQLITE_ROW) {
      const std::int64_t rid = sqlite3_column_int64(find, 0);
      for (int k = 0; k < 4; ++k) {
        const double delta = k % 2 == 0 ? 1 : 20;
        RawBind(update, k + 1, rt::NumberToText(rt::TextToNumber(raw.Text(find, k + 1)) - delta));
      }
      sqlite3_bind_int64(update, 5, rid);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    sqlite3_reset(find);
  }
  sqlite3_finalize(find);
  sqlite3_finalize(update);
  // Vouchers N and N + 1.
  sqlite3_stmt* largest =
      raw.Prepare("SELECT coalesce(max(c4), 0) FROM t4.records WHERE c1 = 2025 AND c2 = 6");
  sqlite3_step(largest);
  const int n = sqlite3_column_int(largest, 0) + 1;
  sqlite3_finalize(largest);
  const char* accounts[] = {"现金", "营业收入", "营业成本", "存货"};
  for (int k = 0; k < 4; ++k)
    raw.Append("t4", {2025.0,
                      6.0,
                      15.0,
                      n + k / 2,
                      k % 2 + 1,
                      "假",
                      "",
                      accounts[k],
                      accounts[k],
                      "",
                      k % 2 ? 0.0 : 2500.0,
                      k % 2 ? 2500.0 : 0.0,
                      "真",
                      0.0,
                      0.0,
                      0,
                      "",
                      "",
                      "",
                      "店员",
                      0.0,
                      "",
                      d.number,
                      "",
                      true});
  s = raw.Prepare("DELETE FROM t5.records WHERE c2 = ?");
  RawBind(s, 1, d.number);
  sqlite3_step(s);
  sqlite3_finalize(s);
  raw.Append("t6", {d.date, 6, d.number, d.party, d.warehouse, "", 2500.0, 0.0, "", 0.0, d.content,
                    "店员$店员$$$$$KH$401$ ", "2500$2500$0$0$0$0", rt::DateTime(), 0.0, 0, "", ""});
  for (const tarvin::DocLine& line : d.lines)
    raw.Append("t7", {d.date, 1,    d.number, d.party, d.warehouse, line[tarvin::line_col::kGoodsCode],
                      "",     "",   "",       "",      1.0,         "",
                      50.0,   50.0, 30.0,     "",      "",          0.0,
                      0.0,    "",   ""});
  sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(raw.db);
}

// The backups the posting takes before its first change: copies of the customer, ledger, goods,
// accounting and document files.
void CopyBackups(const Shop& shop, const tarvin::PostingPaths& paths) {
  const std::filesystem::path bak = rt::ToOsPath(rt::JoinPath(shop.folders.program, "bare-bak"));
  CopyFolder(rt::ToOsPath(shop.folders.customers), bak / "khk");
  CopyFile(tarvin::ReconciliationLedgerPath(shop.folders.program, "spdzd"), bak / "dzk", "spzdz.edb");
  CopyFile(tarvin::ReconciliationLedgerPath(shop.folders.program, "gjdzd"), bak / "dzk", "gjzdz.edb");
  CopyFile(paths.goods, bak / "spk", "spck.edb");
  CopyFile(rt::MemoCompanionPath(paths.goods), bak / "spk", "spck.edt");
  CopyFolder(rt::ToOsPath(shop.folders.accounting), bak / "hsk");
  for (const std::string* table : {&paths.drafts, &paths.year_headers, &paths.year_lines}) {
    const std::string name = std::filesystem::path(rt::ToOsPath(*table)).filename().string();
    CopyFile(*table, bak / "xsk", name);
    CopyFile(rt::MemoCompanionPath(*table), bak / "xsk", name.substr(0, name.size() - 3) + "edt");
  }
}

// Arg 0 1: backups and change; 2: the backups alone; 3: the change alone. Arg 1: the scale.
void BM_PostSale_Bare(benchmark::State& state) {
  const Shop& shop = TheShop(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    const tarvin::PostingDocument d = Sale(++sale_counter);
    AddDraft(shop, d);
    const tarvin::PostingPaths paths = tarvin::PostingPathsOf(d, shop.folders);
    state.ResumeTiming();
    if (state.range(0) != 3) CopyBackups(shop, paths);
    if (state.range(0) != 2) RawPost(d, paths);
  }
}

BENCHMARK(BM_PostSale_Posting)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2)
    ->Repetitions(3);
BENCHMARK(BM_PostSale_Bare)
    ->ArgsProduct({{1, 2, 3}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2)
    ->Repetitions(3);

}  // namespace
