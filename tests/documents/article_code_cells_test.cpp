// A typed or scanned article code finds a goods item's own cells only. Per-cell codes are stored
// with a totals row and column holding their sums as numbers ("0", "2003"), so a code equal to a
// sum must not name a cell that does not exist, nor hide the item that really holds it. Every
// lookup of a code among an item's cells goes through one routine; the sweep finds the lookups in
// the sources and drives each kind through its real window or routine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "goods/goods_lookup.h"
#include "line_entry_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "statistics/stats_finder.h"

namespace {

using documents_test::LineEntryFixture;
namespace col = tarvin::line_col;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every source that narrows the goods by a code in 总条码 confirms its candidates with the one
// routine that keeps to the item's cells, and nothing else scans the cells for a code.
TEST(ArticleCodeCellsSweep, EveryLookupOfACodeInTheCellsGoesThroughOneRoutine) {
  const std::filesystem::path src = std::filesystem::path(TARVIN_SOURCE_ROOT) / "src";
  // The sources are UTF-8 while literals here are compiled to GBK: the field's name as the files
  // spell it.
  const std::u8string field = u8"总条码";
  const std::regex narrows(R"((Equals|HasPiece|OneOf|StartsWith|Contains)\(")" +
                           std::string(field.begin(), field.end()) + "\"");
  const std::regex routine(R"(\bFindArticleCodeCell\()");
  const std::regex other_scan(R"(\bFindCodeInMatrix\b)");
  std::set<std::string> lookups;
  std::set<std::string> definitions;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = FileText(entry.path());
    const std::string name = std::filesystem::relative(entry.path(), src).generic_string();
    EXPECT_FALSE(std::regex_search(text, other_scan)) << name << " scans cells without their bounds";
    if (text.find("MatrixPosition FindArticleCodeCell(") != std::string::npos) definitions.insert(name);
    if (!std::regex_search(text, narrows)) continue;
    lookups.insert(name);
    EXPECT_TRUE(std::regex_search(text, routine)) << name << " looks up a code in 总条码 past the routine";
  }
  EXPECT_EQ(definitions, (std::set<std::string>{"goods/matrix_text.cpp", "goods/matrix_text.h"}));
  // The sweep found the lookups it guards: the goods lookup (line entry's scan, the stock sheet's and
  // navigator's 生成货号) and the statistics finder.
  EXPECT_TRUE(lookups.contains("goods/goods_lookup.cpp"));
  EXPECT_TRUE(lookups.contains("statistics/stats_finder.cpp"));
}

// Every writer of a code that finds goods (商品编号, a 货号 in 总条码 or its cells) asks the one
// check, GoodsCodeClashOf, so no code names two items: the two lookups it is made of are called
// nowhere else, and every source that writes 总条码 into a goods record calls it.
TEST(ArticleCodeCellsSweep, EveryWriterOfAGoodsCodeAsksTheOneCheck) {
  const std::filesystem::path src = std::filesystem::path(TARVIN_SOURCE_ROOT) / "src";
  // Every write of 总条码 goes through its one writer (EveryWriteOfAStoredPlaceGoesThroughItsRoutine).
  const std::regex writes_codes(R"(\bArticleCodeValue\()");
  const std::regex parts(R"(\b(GoodsCodeInUse|ArticleCodeHeldByOther)\()");
  const std::regex check(R"(\b(GoodsCodeClashOf|NewGoodsCodeTaken)\()");
  const std::set<std::string> check_itself = {"goods/goods_changes.cpp", "goods/goods_changes.h",
                                              "goods/goods_lookup.cpp", "goods/goods_lookup.h"};
  // The key holders' seed writes a record for the holders sweep only, through no window; the writer
  // itself checks nothing.
  const std::set<std::string> not_writers = {"goods/goods_tables.cpp", "goods/goods_lookup.cpp",
                                             "goods/article_code.cpp", "goods/article_code.h"};
  std::set<std::string> checking;
  std::set<std::string> writers;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = FileText(entry.path());
    const std::string name = std::filesystem::relative(entry.path(), src).generic_string();
    if (!check_itself.contains(name))
      EXPECT_FALSE(std::regex_search(text, parts)) << name << " checks a goods code past GoodsCodeClashOf";
    if (std::regex_search(text, check)) checking.insert(name);
    // The engine keeps an index of the field and writes no record of its own.
    const bool engine = name.starts_with("runtime/");
    if (std::regex_search(text, writes_codes) && !not_writers.contains(name) && !engine) {
      writers.insert(name);
      EXPECT_TRUE(std::regex_search(text, check)) << name << " writes 总条码 without the code check";
    }
  }
  // Without its writers found, the rule above would hold of nothing.
  for (const char* writer : {"goods/goods_changes.cpp", "goods/goods_import.cpp", "stock/stock_sheet.cpp"})
    EXPECT_TRUE(writers.contains(writer)) << writer << " writes 总条码 other than through ArticleCodeValue";
  // The sweep found the writers it guards.
  for (const char* writer : {"goods/goods_changes.cpp", "goods/windows/goods_editor_save.cpp",
                             "goods/windows/goods_import_window.cpp", "goods/goods_import.cpp",
                             "stock/stock_sheet.cpp", "stock/basic_stock.cpp"})
    EXPECT_TRUE(checking.contains(writer)) << writer;
}

// The text of a source without its comments, so a comment naming a field or a separator is no write.
std::string CodeOf(const std::string& text) {
  static const std::regex comment(R"(//[^\n]*)");
  return std::regex_replace(text, comment, "");
}

// A stored place with one writer: the pattern of a write or split of it (a field list to read, a
// second text after the field's name, and a table's declaration, a type after it, are no writes),
// the files of its routine, and the sources the sweep must find going through the routine.
struct OnePlace {
  const char* place;
  std::regex beside;          // a write (or split) of the place in a source
  std::set<std::string> own;  // the routine's own files
  std::regex routine;         // a call of the routine
  std::vector<std::string> users;
};

// One writer per stored place: 总条码 is written only by ArticleCodeValue, and a kit's component list
// (a kit's 合计数量: "^" between rows, "*" between fields) only split and joined by its codec
// (goods/kit_list.h), on every path that writes or reads it: the editor's 保存 and 修改, the stock
// sheets, the import, the kit window, line entry's expansion, the goods changes and the prints. A
// source that writes the place beside its routine fails. The documents' kit line texts (KitStockText,
// KitLineText), another place, keep their own constants, split only by their own readers.
TEST(ArticleCodeCellsSweep, EveryWriteOfAStoredPlaceGoesThroughItsRoutine) {
  const std::filesystem::path src = std::filesystem::path(TARVIN_SOURCE_ROOT) / "src";
  const std::u8string field = u8"总条码";
  const std::string codes(field.begin(), field.end());
  const OnePlace places[] = {
      {"总条码",
       std::regex(R"((\{\s*")" + codes + R"("\s*,\s*[^F"\s]|Write\(\s*")" + codes + R"("|FieldRef\(\s*")" +
                  codes + R"("\s*\)))"),
       {"goods/article_code.cpp"},
       std::regex(R"(\bArticleCodeValue\()"),
       {"goods/goods_changes.cpp", "goods/goods_import.cpp", "stock/stock_sheet.cpp",
        "stock/basic_stock.cpp"}},
      {"the kit component list",
       std::regex(R"((["'][\^*]["'])|\bSplit\w*\([^;]*\bkKit(Item|Field)Separator)"),
       {"goods/kit_list.cpp", "documents/kit_texts.h", "documents/kit_texts.cpp", "documents/drafts.cpp",
        "documents/doc_kit_rates.cpp"},
       std::regex(R"(\b(ParseKitComponent|FormatKitComponent|ParseKitComponentList|FormatKitComponentList|)"
                  R"(MapKitComponentRows|KitListPrice|KitComponentPriceAmount)\()"),
       {"stock/kit_composer.cpp", "documents/line_entry/kit_expand.cpp", "goods/kit_cells.cpp",
        "goods/goods_changes.cpp", "stock/stock_print.cpp"}},
  };
  // The list's separators are the goods' own: other sub-applications' texts ("*" in rights and
  // report formulas) are no kit's.
  const auto kit_folders = [](const std::string& name) {
    return name.starts_with("goods/") || name.starts_with("stock/") || name.starts_with("documents/") ||
           name.starts_with("statistics/");
  };
  for (const OnePlace& place : places) {
    SCOPED_TRACE(place.place);
    std::set<std::string> through;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string name = std::filesystem::relative(entry.path(), src).generic_string();
      // The engine keeps an index of 总条码 and writes no record of its own.
      if (name.starts_with("runtime/") || place.own.contains(name)) continue;
      if (&place != &places[0] && !kit_folders(name)) continue;
      const std::string code = CodeOf(FileText(entry.path()));
      EXPECT_FALSE(std::regex_search(code, place.beside)) << name << " writes the place beside its routine";
      if (std::regex_search(code, place.routine)) through.insert(name);
    }
    for (const std::string& user : place.users) EXPECT_TRUE(through.contains(user)) << user;
  }
}

class ArticleCodeCellsTest : public LineEntryFixture {
 protected:
  ArticleCodeCellsTest() {
    // Cells (1, 1) and (1, 2) coded 1001 and 1002, stored as the stock sheet stores them: the row
    // sum and the totals row hold 2003, and the totals row repeats 1001 and 1002.
    AddGoods(testing_support::WithHeads({{"分类", "鞋帽"},
                                         {"商品编号", "G1"},
                                         {"商品名称", "编码帽"},
                                         {"总条码", "1001!1002!2003&1001!1002!2003"},
                                         {"扩展方式", "2|0|0|1|0|0|0|0"},
                                         {"单位", "顶"}},
                                        "红&S!M"));
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "2003"},
              {"商品名称", "草帽"},
              {"总条码", "2003"},
              {"扩展方式", kPlain}});
    // Codes that are no numbers sum to 0.
    AddGoods(testing_support::WithHeads({{"分类", "鞋帽"},
                                         {"商品编号", "G3"},
                                         {"商品名称", "字母帽"},
                                         {"总条码", "g11!g12!0&g21!g22!0&0!0!0"},
                                         {"扩展方式", "2|0|0|1|0|0|0|0"},
                                         {"单位", "顶"}},
                                        "黑!白&S!M"));
  }
};

TEST_F(ArticleCodeCellsTest, TotalsCellsAreNoCellsForAnyLookup) {
  struct Case {
    const char* code;
    const char* goods;  // the holder's 商品编号; empty: none
    int row;
    int column;
  };
  const Case cases[] = {
      {"2003", "2003", 1, 1},  // G1's row sum and grand total are sums, not codes
      {"0", "", 0, 0},         // G3's sums of codes that are no numbers
      {"1001", "G1", 1, 1},    // its own cell, not the totals row under it
      {"1002", "G1", 1, 2},   {"g22", "G3", 2, 2},
  };
  tarvin::LineEntryWindow& e = OpenEntry(tarvin::DocumentMode::kStock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const bool held = *c.goods != '\0';

    // Line entry's 货号 box, as the cashier scans.
    const rt::GridHandle lines = e.单据编辑表.Grid();
    const int before = rt::GridRowCount(lines);
    if (!held) ExpectBox();
    LookupInBox(tarvin::quick_mode::kArticleCode, c.code);
    if (held) {
      ASSERT_EQ(rt::GridRowCount(lines), before + 1);
      EXPECT_EQ(rt::GridCellText(lines, before, col::kGoodsCode), c.goods);
      EXPECT_EQ(rt::GridCellText(lines, before, col::kRow), std::to_string(c.row));
      EXPECT_EQ(rt::GridCellText(lines, before, col::kColumn), std::to_string(c.column));
      EXPECT_NE(rt::GridCellText(lines, before, col::kColour), "") << "a row the item has";
    } else {
      EXPECT_EQ(rt::GridRowCount(lines), before);
      EXPECT_EQ(rt::test::SeenTexts(script).back(), "指定的查询对象不存在");
    }

    // The goods lookup itself (line entry closes every open table as a lookup starts).
    rt::TableFile goods;
    ASSERT_TRUE(goods.Open(GoodsTable(), ""));
    const tarvin::ArticleCodeHit hit = tarvin::FindGoodsByArticleCode(goods, c.code);
    EXPECT_EQ(hit.record != 0 ? goods.ReadText("商品编号") : std::string(), c.goods);
    EXPECT_EQ(hit.cell, (tarvin::MatrixPosition{c.row, c.column}));

    // 生成货号 of the stock sheet and navigator: is the code taken by another item?
    EXPECT_EQ(tarvin::ArticleCodeHeldByOther(goods, c.code, "none"), held);
    if (held)
      EXPECT_FALSE(tarvin::ArticleCodeHeldByOther(goods, c.code, c.goods)) << "only its holder has it";

    // The statistics finder by 货号, over a copy of the goods as its panel makes one.
    const tarvin::FoundGoods found = tarvin::FindByArticleNumber(GoodsTable(), GoodsTable(), "", c.code);
    EXPECT_EQ(found.found, held);
    EXPECT_EQ(found.code, c.goods);
    EXPECT_EQ(found.row, c.row);
    EXPECT_EQ(found.column, c.column);
  }
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
