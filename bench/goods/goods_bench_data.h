#pragma once
// The goods benchmarks' data: an encrypted goods table of 50,000 goods, every other one a colour
// × size item (3 × 4 cells) with amounts, prices and article codes per cell, and four warehouses.
// Every tenth goods item (5,000, all plain) stands in the category 服装\裤装, the others in
// 服装\上衣. Made once per run; the stock benchmarks use it too.
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/cipher/cipher.h"
#include "runtime/table/table_change.h"

namespace bench_goods {

using bench_table::kPassword;

inline constexpr int kGoods = 50000;
inline constexpr char kMatrixFlags[] = "2|1|1|1|0|0|0|0";
inline constexpr char kPlainFlags[] = "0|0|0|0|0|0|0|0";
inline const std::vector<std::string> kWarehouses = {"401", "402", "403", "404"};

inline std::string Code(int i) {
  char code[16];
  std::snprintf(code, sizeof code, "SP%05d", i);
  return code;
}

// The per-cell article codes of goods item i: A<5 digits><row><column>.
inline std::string CellCodes(int i) {
  tarvin::TextGrid cells(4, std::vector<std::string>(5));
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 4; ++c) {
      char code[16];
      std::snprintf(code, sizeof code, "A%05d%d%d", i, r, c);
      cells[r - 1][c - 1] = code;
    }
  }
  return tarvin::JoinText2D(cells, "&", "!");
}

inline std::string Quantities(int i) {
  tarvin::TextGrid cells(4, std::vector<std::string>(5));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) cells[r][c] = std::to_string((i + r * 4 + c) % 7);
  return tarvin::SumMatrixTexts({tarvin::JoinText2D(cells, "&", "!")}, 3, 4, tarvin::RoundQuantity);
}

inline std::vector<rt::FieldValue> GoodsRow(int i) {
  static const char* names[] = {"纯棉衬衫", "牛仔长裤", "运动鞋", "棒球帽",
                                "羊毛衫",   "连衣裙",   "皮带",   "围巾"};
  const std::string name = std::string(names[i % 8]) + std::to_string(i);
  // Quick codes start with every letter in turn, so one letter lists about 1,900 goods.
  const std::string quick = std::string(1, static_cast<char>('a' + i % 26)) + tarvin::QuickCodeOf(name);
  std::vector<rt::FieldValue> row = {{"分类", i % 10 == 0 ? "服装\\裤装" : "服装\\上衣"},
                                     {"商品编号", Code(i)},
                                     {"商品名称", name},
                                     {"助记码", quick.substr(0, 10)},
                                     {"单位", "件"}};
  if (i % 2 == 0) {
    row.insert(row.end(), {{"扩展方式", kPlainFlags},
                           {"表头", "&"},
                           {"总条码", Code(i)},
                           {"合计数量", "12"},
                           {"合计金额", "360"},
                           {"价格", "59"}});
    for (const std::string& warehouse : kWarehouses)
      row.emplace_back("K" + warehouse + "数量", rt::Value("3"));
    return row;
  }
  const std::string quantities = Quantities(i);
  row.insert(row.end(), {{"扩展方式", kMatrixFlags},
                         {"表头", "红!黄!蓝&1!2!3!4"},
                         {"内容", "S!M!L!XL! &S!M!L!XL! &S!M!L!XL! &!!!! "},
                         {"总条码", CellCodes(i)},
                         {"合计数量", quantities},
                         {"合计金额", quantities},
                         {"价格", "59!59!59!69! &59!59!59!69! &59!59!59!69! &!!!! "}});
  for (const std::string& warehouse : kWarehouses) {
    row.emplace_back("K" + warehouse + "数量", rt::Value(quantities));
    row.emplace_back("K" + warehouse + "金额", rt::Value(quantities));
  }
  return row;
}

// The program folder of the run: the goods tables with 50,000 goods (or `count`) and four
// warehouses, and a pristine copy of spkc and cksz that the rebuild benchmarks start from.
struct GoodsData {
  explicit GoodsData(int count = kGoods) : count(count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    program =
        rt::JoinPath(bench_table::Folder(), count == kGoods ? "goods" : "goods" + std::to_string(count));
    context.key_text = "bench-key";
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
    tarvin::SetFolderValues(context, program);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    tarvin::MakeMissingTables(registry, program, kPassword);
    goods = rt::JoinPath(context.goods_folder, "spkc.edb");
    warehouses = rt::JoinPath(context.goods_folder, "cksz.edb");
    std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
    tarvin::AddStockColumnPairs(fields, kWarehouses);
    tarvin::CreateGoodsTable(goods, kPassword, fields);
    rt::TableFile table;
    table.Open(goods, kPassword);
    table.Begin();
    for (int i = 0; i < count; ++i) {
      table.AppendBlank();
      table.Write(GoodsRow(i));
    }
    table.Commit();
    table.Close();
    table.Open(warehouses, kPassword);
    for (const std::string& code : kWarehouses) table.Append({std::stoi(code), "仓库" + code, ""});
    table.Close();
    rt::CopyTableFiles(goods, Pristine(goods));
    rt::CopyTableFiles(warehouses, Pristine(warehouses));
  }

  static std::string Pristine(const std::string& path) { return path + ".pristine.edb"; }

  void Restore() const {
    rt::CopyTableFiles(Pristine(goods), goods);
    rt::CopyTableFiles(Pristine(warehouses), warehouses);
  }

  int count;
  std::string program;
  std::string goods;
  std::string warehouses;
  tarvin::SharedContext context;
};

inline const GoodsData& Data() {
  static const GoodsData data;
  return data;
}

// The same data with 200,000 goods, for lookups that must not grow with the table.
inline const GoodsData& LargeData() {
  static const GoodsData data(200000);
  return data;
}

}  // namespace bench_goods
