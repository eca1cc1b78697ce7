// Posting a 50-line retail sale on the encrypted program folder of a shop's year (50,000 goods,
// 2,000 customers, 110,000 documents with 500,000 lines, 200,000 voucher lines), every backup
// included, against the same work done bare in the same run: plain copies of the same files, then
// raw SQLCipher changing the same records in one transaction over the same files (ATTACH). Each
// iteration stores a new draft first, untimed. Arg: the year's transactions (documents and lines,
// voucher lines, ledger rows) once, twice or four times over, goods and customers as they are.
// BM_PostReturn_*: a customer's return on the same shop keeping up to four years, beside the sale
// there, against raw SQLCipher doing the reads its match needs.
// Run: build/bench/bench_posting
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../posting/filled_tables.h"
#include "../runtime_table/bench_tables.h"
#include "accounting/chart/accounting_tables.h"
#include "core/document_tables.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/drafts.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "runtime/table/table_keys.h"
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
Shop MakeShop(int scale, const std::string& name = {}) {
  {
    Shop s;
    const std::string p =
        rt::JoinPath(bench_table::Folder(), name.empty() ? "shop" + std::to_string(scale) : name);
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
  static std::map<bool, Shop> shops;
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

// The 50-line sale on a shop made and posted without the indexes a customer return reads by (arg 0)
// and with them (arg 1): they make the year's files larger, and every posting's backups copy
// those whole. Run with --benchmark_enable_random_interleaving=true so both meet the same load.
void BM_PostSale_ReturnIndexes(benchmark::State& state) {
  const bool with = state.range(0) != 0;
  std::vector<rt::IndexedKey> keys = rt::IndexedKeys();
  const std::vector<rt::IndexedKey> all = keys;
  if (!with) {
    const std::vector<rt::IndexedKey> returns = {
        {"编号", "单位名"}, {"单位名", "!编号"}, {"销售单号", "销售年份"}};
    std::erase_if(keys, [&](const rt::IndexedKey& key) {
      return std::find(returns.begin(), returns.end(), key) != returns.end();
    });
  }
  rt::SetIndexedKeys(keys);
  static std::map<bool, Shop> shops;
  auto it = shops.find(with);
  if (it == shops.end()) it = shops.emplace(with, MakeShop(1, with ? "shop-with" : "shop-without")).first;
  const Shop& shop = it->second;
  for (auto _ : state) {
    state.PauseTiming();
    const tarvin::PostingDocument d = Sale(++sale_counter);
    AddDraft(shop, d);
    state.ResumeTiming();
    if (!tarvin::PostDocumentTables(d, shop.folders, kPassword, "店员").ok)
      state.SkipWithError("the posting failed");
  }
  rt::SetIndexedKeys(all);
}

BENCHMARK(BM_PostSale_ReturnIndexes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(4)
    ->Repetitions(10);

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

// ---- a customer's return ----
// The shop above (one year's transactions) keeping this year and up to three earlier ones, each
// with its record of returns, where one customer (KH000007) bought 55 times a year: five of her ten
// items (4 pieces each) a sale, so about 27 sale lines of each a year, and a kit every fifth sale.
// She brings back 1 or 10 of the items, one piece of each, goods she never bought, or a kit, beside
// the 50-line sale on the same shop; the earlier years not kept wait in a folder beside the area.

constexpr int kReturnYear = 2025;
constexpr int kHerSales = 55;
constexpr int kHerItems = 10;
const char* const kHerCode = "KH000007";
const char* const kKitCode = "TZ0001";

std::string HerItem(int j) { return Code("SP", 10000 + j); }

tarvin::DocLine PlainLine(const std::string& code, double pieces) {
  tarvin::DocLine line(tarvin::line_col::kCount);
  line[tarvin::line_col::kGoodsCode] = code;
  line[tarvin::line_col::kFlags] = "0|0|0|0|0|0|0|0";
  line[tarvin::line_col::kBaseQuantity] = rt::NumberToText(pieces);
  line[tarvin::line_col::kBaseCost] = "20";
  line[tarvin::line_col::kAmount] = rt::NumberToText(50 * pieces);
  line[tarvin::line_col::kBasePrice] = "50";
  return line;
}

// `kits` of the kit of two parts (SP020000 and SP020001), 50 a kit.
tarvin::DocLine KitLine(double kits) {
  tarvin::DocLine line = PlainLine(kKitCode, kits);
  std::string stock, total;
  for (const std::string part : {Code("SP", 20000), Code("SP", 20001)}) {
    if (!stock.empty()) {
      stock += "^";
      total += "^";
    }
    stock += part + "*0|0|0|0|0|0|0|0*1*20***1*1";
    total += part + "*" + part + "*配件*白*L*1*件*25*20****0.1***" + part;
  }
  line[tarvin::line_col::kFlags] = "0|0|0|0|0|0|0|1";
  line[tarvin::line_col::kBaseCost] = "40";
  line[tarvin::line_col::kStockAmount] = stock;
  line[tarvin::line_col::kTotalAmount] = total;
  return line;
}

tarvin::PostingDocument HerDocument(int type, rt::DateTime date, const std::string& number,
                                    std::vector<tarvin::DocLine> lines) {
  tarvin::PostingDocument d;
  d.type = type;
  d.mode = tarvin::DocumentMode::kSales;
  d.date = date;
  d.boxes = tarvin::DateBoxesOf(date);
  d.number = number;
  d.editing = number;
  d.party = "顾客";
  d.party_code = kHerCode;
  d.warehouse = "主仓库";
  d.warehouse_code = "401";
  d.maker = "店员";
  double amount = 0;
  for (const tarvin::DocLine& line : lines) amount += rt::TextToNumber(line[tarvin::line_col::kAmount]);
  d.lines = std::move(lines);
  d.content = tarvin::SerializeDocLines(d.lines);
  d.subtotal = rt::NumberToText(amount);
  d.stock_cost = rt::NumberToText(amount * 0.4);
  d.amounts = {amount, amount, 0, 0, 0, 0};
  return d;
}

// Her sales of a year, stored as the posting's store step stores them (header, lines, the record
// of their points), each in a change of its own.
void StoreHerSales(const Shop& shop, int year) {
  const std::string letters = tarvin::YearLetters(year);
  tarvin::EnsureYearDocumentTables(shop.folders.area, letters, kPassword);
  for (int s = 0; s < kHerSales; ++s) {
    std::vector<tarvin::DocLine> lines;
    for (int j = 0; j < 5; ++j) lines.push_back(PlainLine(HerItem((s * 5 + j) % kHerItems), 4));
    if (s % 5 == 0) lines.push_back(KitLine(1));
    const tarvin::PostingDocument d =
        HerDocument(tarvin::doc_type::kRetail, rt::DateTime::FromParts(year, 1, 2).AddDays(2 * s),
                    "LS" + std::to_string(year) + Code("H", s), std::move(lines));
    AddDraft(shop, d);
    const tarvin::PostingPaths paths = tarvin::PostingPathsOf(d, shop.folders);
    rt::TableChange change;
    change.Open({{paths.drafts, kPassword},
                 {paths.year_headers, kPassword},
                 {paths.year_lines, kPassword},
                 {paths.year_returns, kPassword}});
    const tarvin::PostingProbe no_probe;
    tarvin::PostingRun run{d, change, paths, no_probe, "店员"};
    if (!tarvin::StoreDocument(run) || !change.Commit())
      std::fprintf(stderr, "her sale %s not stored\n", d.number.c_str());
  }
}

std::string Aside(const Shop& shop) { return rt::JoinPath(shop.folders.program, "years-aside"); }

const Shop& ReturnShop() {
  static const Shop shop = [] {
    Shop s = MakeShop(1, "returns");
    const std::string& area = s.folders.area;
    const std::string letters = tarvin::YearLetters(kReturnYear);
    // This year's record of returns: two rows (the points earned and paid) a sale.
    MakeTable(rt::JoinPath(area, letters + "splth.edb"), tarvin::ReturnRecordFields(), 2 * kDocuments);
    // The earlier years: copies of this year's tables under their letters.
    for (int year = kReturnYear - 3; year < kReturnYear; ++year)
      for (const char* base : {"spltt", "spltw", "splth"}) {
        const std::string from = rt::JoinPath(area, letters + base + ".edb");
        CopyFile(from, rt::ToOsPath(area), tarvin::YearLetters(year) + base + ".edb");
        if (rt::FileExists(rt::MemoCompanionPath(from)))
          CopyFile(rt::MemoCompanionPath(from), rt::ToOsPath(area),
                   tarvin::YearLetters(year) + base + ".edt");
      }
    for (int year = kReturnYear - 3; year <= kReturnYear; ++year) StoreHerSales(s, year);
    std::filesystem::create_directories(rt::ToOsPath(Aside(s)));
    return s;
  }();
  return shop;
}

// Keeps this year and the `years` - 1 before it in the area; the others wait aside.
void KeepYears(const Shop& shop, int years) {
  for (int year = kReturnYear - 3; year < kReturnYear; ++year) {
    const bool kept = kReturnYear - year < years;
    const std::filesystem::path from = rt::ToOsPath(kept ? Aside(shop) : shop.folders.area);
    const std::filesystem::path to = rt::ToOsPath(kept ? shop.folders.area : Aside(shop));
    const std::string letters = tarvin::YearLetters(year);
    for (const auto& entry : std::filesystem::directory_iterator(from))
      if (entry.path().filename().string().starts_with(letters))
        std::filesystem::rename(entry.path(), to / entry.path().filename());
  }
}

enum ReturnKind { kTheSale = 0, kOneLine = 1, kTenLines = 2, kNeverBought = 3, kKit = 4 };

int return_counter = 0;

tarvin::PostingDocument ReturnOf(int kind, int n) {
  if (kind == kTheSale) {
    tarvin::PostingDocument d = Sale(n);
    d.number = Code("LS250615r", n);
    d.editing = d.number;
    return d;
  }
  std::vector<tarvin::DocLine> lines;
  if (kind == kOneLine) lines.push_back(PlainLine(HerItem(n % kHerItems), 1));
  if (kind == kTenLines)
    for (int j = 0; j < kHerItems; ++j) lines.push_back(PlainLine(HerItem(j), 1));
  if (kind == kNeverBought) lines.push_back(PlainLine(Code("SP", 30000 + n % 1000), 1));
  if (kind == kKit) lines.push_back(KitLine(1));
  return HerDocument(tarvin::doc_type::kCustomerReturn, kDay, Code("XT250615t", n), std::move(lines));
}

// The process's peak resident set since ResetPeak, in bytes (Linux).
long StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::atol(line.c_str() + std::string_view(field).size()) * 1024;
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Args: the kind (0 the 50-line sale, 1 a 1-line return, 2 a 10-line one, 3 a line of goods she
// never bought, 4 a kit), the years kept (1, 2, 4). Counter peak_MB: the resident set the posting
// added at its peak, the largest of its iterations.
void BM_PostReturn_Posting(benchmark::State& state) {
  const Shop& shop = ReturnShop();
  KeepYears(shop, static_cast<int>(state.range(1)));
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const tarvin::PostingDocument d = ReturnOf(static_cast<int>(state.range(0)), ++return_counter);
    AddDraft(shop, d);
    ResetPeak();
    const long before = StatusBytes("VmRSS:");
    state.ResumeTiming();
    const tarvin::PostingResult result = tarvin::PostDocumentTables(d, shop.folders, kPassword, "店员");
    state.PauseTiming();
    peak = std::max(peak, static_cast<double>(StatusBytes("VmHWM:") - before) / 1e6);
    if (!result.ok) {
      std::string why = "the posting failed";
      for (const tarvin::PostingMessage& message : result.messages) why += "; " + rt::GbkToUtf8(message.text);
      state.SkipWithError(why.c_str());
    }
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
}

// The reads a return's match needs, raw: copies of the kept years' tables with indexes on the
// lines' (编号, 单位名) and 单据号, the headers' 单位名 and 单据号 and the record's 销售单号 and
// 单据号. Per year: her returns, each looked for in the record; per item brought back, latest year
// first until its pieces are found: her lines of it, the document of the latest with its header and
// what every kept year's record holds of it. Args as BM_PostReturn_Posting's (kinds 1 to 4).
struct RawYears {
  std::vector<int> years;  // latest first
  std::string folder;
};

const RawYears& RawCopies() {
  static const RawYears raw = [] {
    const Shop& shop = ReturnShop();
    KeepYears(shop, 4);
    RawYears r{{}, rt::JoinPath(bench_table::Folder(), "raw-returns")};
    const std::vector<FieldDesc> line_fields = tarvin::DocumentLineFields();
    const std::vector<FieldDesc> header_fields = tarvin::DocumentHeaderFields();
    const std::vector<FieldDesc> record_fields = tarvin::ReturnRecordFields();
    const auto c = [](const std::vector<FieldDesc>& fields, std::string_view name) {
      return "c" + std::to_string(PositionOf(fields, name));
    };
    for (int year = kReturnYear; year > kReturnYear - 4; --year) {
      r.years.push_back(year);
      const std::string letters = tarvin::YearLetters(year);
      for (const char* base : {"spltt", "spltw", "splth"})
        CopyFile(rt::JoinPath(shop.folders.area, letters + base + ".edb"), rt::ToOsPath(r.folder),
                 letters + base + ".edb");
      const auto index = [&](const std::string& file, const std::string& columns) {
        static int n = 0;
        Raw raw;
        sqlite3_open_v2(":memory:", &raw.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(raw.db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
        const std::string& key = rt::table_detail::KeyForPassword(kPassword);
        sqlite3_stmt* s = raw.Prepare("ATTACH DATABASE ? AS f KEY ?");
        sqlite3_bind_text(s, 1, rt::ToOsPath(rt::JoinPath(r.folder, file)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_exec(raw.db,
                     ("CREATE INDEX f.raw" + std::to_string(++n) + " ON records (" + columns + ")").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(raw.db);
      };
      index(letters + "spltw.edb", c(line_fields, "编号") + ", " + c(line_fields, "单位名"));
      index(letters + "spltw.edb", c(line_fields, "单位名"));
      index(letters + "spltt.edb", c(header_fields, "单位名"));
      index(letters + "splth.edb", c(record_fields, "销售单号"));
    }
    KeepYears(shop, 1);
    return r;
  }();
  return raw;
}

void RawMatch(const RawYears& raw, int kept, const tarvin::PostingDocument& d) {
  static const std::vector<FieldDesc> line_fields = tarvin::DocumentLineFields();
  static const std::vector<FieldDesc> header_fields = tarvin::DocumentHeaderFields();
  static const std::vector<FieldDesc> record_fields = tarvin::ReturnRecordFields();
  const auto c = [](const std::vector<FieldDesc>& fields, std::string_view name) {
    return "c" + std::to_string(PositionOf(fields, name));
  };
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  Raw r;
  sqlite3_open_v2(":memory:", &r.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(r.db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
  const auto attach = [&](const std::string& file, const std::string& as) {
    sqlite3_stmt* s = r.Prepare("ATTACH DATABASE ? AS " + as + " KEY ?");
    sqlite3_bind_text(s, 1, rt::ToOsPath(rt::JoinPath(raw.folder, file)).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_finalize(s);
  };
  for (int k = 0; k < kept; ++k) {
    const std::string letters = tarvin::YearLetters(raw.years[k]);
    attach(letters + "spltw.edb", "w" + std::to_string(k));
    attach(letters + "spltt.edb", "t" + std::to_string(k));
    attach(letters + "splth.edb", "h" + std::to_string(k));
  }
  std::size_t rows = 0;
  const auto each = [&](sqlite3_stmt* s, const std::function<void()>& row) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      ++rows;
      if (row) row();
    }
    sqlite3_finalize(s);
  };
  // Her returns of each year, each looked for in the year's record.
  for (int k = 0; k < kept; ++k) {
    const std::string y = std::to_string(k);
    sqlite3_stmt* s = r.Prepare("SELECT " + c(line_fields, "单据号") + ", " + c(line_fields, "编号") +
                                " FROM w" + y + ".records WHERE " + c(line_fields, "单位名") + " = ? AND " +
                                c(line_fields, "单据类别") + " = 4");
    RawBind(s, 1, d.party);
    std::vector<std::string> numbers;
    each(s, [&] { numbers.push_back(r.Text(s, 0)); });
    for (const std::string& number : numbers) {
      sqlite3_stmt* h = r.Prepare("SELECT rid FROM h" + y + ".records WHERE " + c(record_fields, "单据号") +
                                  " = ? LIMIT 1");
      RawBind(h, 1, number);
      each(h, {});
    }
  }
  // The document of a sale line with all its lines, its header, and every kept year's record of it.
  const auto load = [&](int k, const std::string& number) {
    const std::string y = std::to_string(k);
    sqlite3_stmt* s =
        r.Prepare("SELECT * FROM w" + y + ".records WHERE " + c(line_fields, "单据号") + " = ?");
    RawBind(s, 1, number);
    each(s, {});
    s = r.Prepare("SELECT " + c(header_fields, "内容") + ", " + c(header_fields, "结算") + " FROM t" + y +
                  ".records WHERE " + c(header_fields, "单据号") + " = ?");
    RawBind(s, 1, number);
    each(s, {});
    for (int later = 0; later <= k; ++later) {
      s = r.Prepare("SELECT * FROM h" + std::to_string(later) + ".records WHERE " +
                    c(record_fields, "销售单号") + " = ? AND " + c(record_fields, "销售年份") + " = ?");
      RawBind(s, 1, number);
      sqlite3_bind_int(s, 2, raw.years[k]);
      each(s, {});
    }
  };
  for (const tarvin::DocLine& line : d.lines) {
    const bool kit = line[tarvin::line_col::kFlags] == "0|0|0|0|0|0|0|1";
    for (int k = 0; k < kept; ++k) {
      const std::string y = std::to_string(k);
      sqlite3_stmt* s =
          kit ? r.Prepare("SELECT " + c(header_fields, "单据号") + " FROM t" + y + ".records WHERE " +
                          c(header_fields, "单位名") + " = ? AND instr(" + c(header_fields, "内容") +
                          ", ?) > 0 ORDER BY " + c(header_fields, "日期") + " DESC, rid DESC")
              : r.Prepare("SELECT " + c(line_fields, "单据号") + " FROM w" + y + ".records WHERE " +
                          c(line_fields, "编号") + " = ? AND " + c(line_fields, "单位名") + " = ? AND " +
                          c(line_fields, "单据类别") + " IN (1, 2) ORDER BY " + c(line_fields, "日期") +
                          " DESC, rid DESC");
      if (kit) {
        RawBind(s, 1, d.party);
        RawBind(s, 2, line[tarvin::line_col::kGoodsCode]);
      } else {
        RawBind(s, 1, line[tarvin::line_col::kGoodsCode]);
        RawBind(s, 2, d.party);
      }
      std::vector<std::string> found;
      each(s, [&] { found.push_back(r.Text(s, 0)); });
      if (found.empty()) continue;
      load(k, found.front());
      break;
    }
  }
  sqlite3_close(r.db);
  benchmark::DoNotOptimize(rows);
}

void BM_PostReturn_Raw(benchmark::State& state) {
  const RawYears& raw = RawCopies();
  for (auto _ : state) {
    state.PauseTiming();
    const tarvin::PostingDocument d = ReturnOf(static_cast<int>(state.range(0)), 0);
    state.ResumeTiming();
    RawMatch(raw, static_cast<int>(state.range(1)), d);
  }
}

BENCHMARK(BM_PostReturn_Posting)
    ->ArgsProduct({{kTheSale, kOneLine, kTenLines, kNeverBought, kKit}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);
BENCHMARK(BM_PostReturn_Raw)
    ->ArgsProduct({{kOneLine, kTenLines, kNeverBought, kKit}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(3);

}  // namespace
