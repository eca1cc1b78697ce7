/*
 * Builds a complete shop on disk for the benchmarks: goods, customers, document headers and
 * document lines, all computed from row numbers instead of random values. The ShopYear constructor
 * first fills the context, whose folders then decide where the tables go. Headers and lines use
 * the same helpers for day, number, customer and commission person, so a line agrees with its
 * header without reading it back. FullYear and ScaledYear keep finished shops for the life of the
 * process.
 */
#include "shop_year.h"

#include <map>
#include <memory>

#include "../goods/goods_bench_data.h"
#include "../posting/filled_tables.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "runtime/cipher/cipher.h"

namespace bench_shop_year {

namespace {

using bench_table::kPassword;

// Days cycle with the document number instead of rising through the table: with 365 days, document
// 364 falls on 31 December and document 365 on 1 January again.
rt::DateTime DayOf(int document, const ShopYearSize& size) {
  return rt::DateTime::FromParts(kYear, 1, 1).AddDays(document % size.days);
}

// The last digit picks the kind: 0 to 6 give LS, 7 and 8 give PF, 9 gives XT. Document 18 is
// therefore a PF.
std::string DocumentNumber(int document) {
  const int kind = document % 10;
  const char* prefix = kind < 7 ? "LS" : (kind < 9 ? "PF" : "XT");
  return bench_shop::Code(prefix, document);
}

}  // namespace

std::string GoodsCode(int goods) { return bench_goods::Code(goods); }

std::string CustomerName(int customer) { return "客户" + std::to_string(customer); }

std::string CommissionPerson(int document) { return "提成人" + std::to_string(document % kCommissionPeople); }

std::string AttachmentObject(int object) { return "附加" + std::to_string(object); }

std::string AttachmentOfLine(int line) {
  return line % 5 == 0 ? AttachmentObject((line / 5) % kAttachmentObjects) : std::string();
}

// The benchmarks' key and table password, the axis captions and the folders of `program`.
static void SetShopContext(tarvin::SharedContext& context, const std::string& program) {
  // The key text has to be set first, because the table password is enciphered with it on the next
  // line.
  context.key_text = "bench-key";
  context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
  context.axis_captions = {"颜色", "尺码"};
  tarvin::SetFolderValues(context, program);
}

ShopYearContext::ShopYearContext(const std::string& program) { SetShopContext(context, program); }

int GoodsOfLine(int line) { return static_cast<int>((static_cast<long long>(line) * 7919) % 50000); }

ShopYear::ShopYear(const std::string& program_folder, const ShopYearSize& year_size) {
  ShopYear& shop = *this;
  shop.program = program_folder;
  const std::string& program = shop.program;
  const ShopYearSize& size = year_size;
  shop.size = size;
  tarvin::SharedContext& context = shop.context;
  SetShopContext(context, program);
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterGoodsTables(registry);
  tarvin::MakeMissingTables(registry, program, kPassword);
  rt::CreateFolder(rt::JoinPath(program, "lsk"));
  rt::CreateFolder(context.customer_folder);
  rt::CreateFolder(context.sales_folder);

  shop.goods = rt::JoinPath(context.goods_folder, "spkc.edb");
  std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
  // The stock columns must join the field list before the table is created from it.
  tarvin::AddStockColumnPairs(fields, bench_goods::kWarehouses);
  tarvin::CreateGoodsTable(shop.goods, kPassword, fields);
  {
    rt::TableFile goods;
    goods.Open(shop.goods, kPassword);
    // All goods rows are appended between one Begin and one Commit, not committed row by row.
    goods.Begin();
    for (int i = 0; i < size.goods; ++i) {
      goods.AppendBlank();
      goods.Write(bench_goods::GoodsRow(i));
    }
    goods.Commit();
  }
  shop.customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  bench_shop::MakeTable(shop.customers, tarvin::CustomerFields(), size.customers, [](int i) {
    return std::map<std::string, rt::Value>{{"单位名称", CustomerName(i)}};
  });

  const std::string letters = tarvin::YearLetters(kYear);
  shop.headers = rt::JoinPath(context.sales_folder, letters + "spltt.edb");
  shop.lines = rt::JoinPath(context.sales_folder, letters + "spltw.edb");
  bench_shop::MakeTable(shop.headers, tarvin::DocumentHeaderFields(), size.documents, [&size](int d) {
    return std::map<std::string, rt::Value>{{"日期", DayOf(d, size)},
                                            {"单据号", DocumentNumber(d)},
                                            {"单位名", CustomerName(d % size.customers)},
                                            {"金额", 100.0 + d % 900},
                                            {"提成人", CommissionPerson(d)},
                                            {"提成额", (100.0 + d % 900) * 0.02}};
  });
  bench_shop::MakeTable(shop.lines, tarvin::DocumentLineFields(), size.lines, [&size](int i) {
    const int document = static_cast<int>(static_cast<long long>(i) * size.documents / size.lines);
    const int goods = GoodsOfLine(i) % size.goods;
    const bool cells = goods % 2 == 1;
    const int row = 1 + i % 3;
    const int column = 1 + i % 4;
    static const char* colours[] = {"红", "黄", "蓝"};
    static const char* sizes[] = {"1", "2", "3", "4"};
    const double quantity = 1 + i % 3;
    const double amount = quantity * (59 + goods % 40);
    return std::map<std::string, rt::Value>{
        {"日期", DayOf(document, size)},
        {"单据类别", i % 97 == 0 ? 20 : 1},
        {"单据号", DocumentNumber(document)},
        {"单位名", CustomerName(document % size.customers)},
        {"编号", GoodsCode(goods)},
        {"实际编号", GoodsCode(goods) + (cells ? std::to_string(row) + std::to_string(column) : "11")},
        {"名称", "商品" + std::to_string(goods)},
        {"颜色", cells ? colours[row - 1] : ""},
        {"尺码", cells ? sizes[column - 1] : ""},
        {"数量", quantity},
        {"单位", std::string("件")},
        {"金额", amount},
        {"利润", amount * 0.3},
        {"大类名称", std::string(goods % 10 == 0 ? "服装\\裤装" : "服装\\上衣")},
        {"提成人", CommissionPerson(document)},
        {"提成比例", 0.02},
        {"提成金额", amount * 0.02},
        {"关联人", AttachmentOfLine(i)},
        {"货号", GoodsCode(goods)}};
  });
}

const ShopYear& FullYear() {
  static const ShopYear shop(rt::JoinPath(bench_table::Folder(), "shop_year"));
  return shop;
}

const ShopYear& ScaledYear(int times) {
  if (times <= 1) return FullYear();
  static std::map<int, std::unique_ptr<ShopYear>> shops;
  // The first request for a size inserts an empty pointer, which is filled below. The shop lives
  // on the heap, so returned references stay valid as the map grows.
  std::unique_ptr<ShopYear>& shop = shops[times];
  if (!shop) {
    ShopYearSize size;
    // Documents and lines grow by the same factor, which keeps the number of lines per document.
    size.documents *= times;
    size.lines *= times;
    shop = std::make_unique<ShopYear>(
        rt::JoinPath(bench_table::Folder(), "shop_year_x" + std::to_string(times)), size);
  }
  return *shop;
}

}  // namespace bench_shop_year
