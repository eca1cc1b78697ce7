#include "goods/goods_lookup.h"

#include <gtest/gtest.h>

#include "goods_fixture.h"
#include "runtime/table/table_change.h"

namespace {

using namespace tarvin;
using goods_test::FieldTexts;

constexpr char kPlain[] = "0|0|0|0|0|0|0|0";
constexpr char kCodesPerCell[] = "2|0|0|1|0|0|0|0";

class GoodsLookupTest : public goods_test::GoodsFixture {
 protected:
  void SetUp() override {
    // 1 plain, its code as 总条码; 2 codes per cell; 3 plain with an article code; 4 codes per cell
    // again, sharing one code with record 2; 5 the same name as record 1. Article codes are typed
    // into the stock sheet of the one warehouse.
    AddWarehouses({{401, "总仓"}});
    AddGoods({{"商品编号", "G01"},
              {"商品名称", "衬衫"},
              {"助记码", "cs"},
              {"扩展方式", kPlain},
              {"总条码", "G01"}});
    AddGoods(testing_support::WithHeads({{"商品编号", "G02"},
                                         {"商品名称", "长裤"},
                                         {"助记码", "ck"},
                                         {"扩展方式", kCodesPerCell},
                                         {"总条码", "A11!A12!0&A21!A22!0&0!0!0"}},
                                        "红!黄&1!2"));
    AddGoods({{"商品编号", "G03"},
              {"商品名称", "帽子"},
              {"助记码", "AB"},
              {"扩展方式", kPlain},
              {"总条码", "6901"}});
    // An older table's record no sheet saves: one article code in two cells, another held by
    // record 2, and heads without their 内容.
    AddCraftedGoods({{"商品编号", "G04"},
                     {"商品名称", "袜子"},
                     {"助记码", "abc"},
                     {"扩展方式", kCodesPerCell},
                     {"表头", "红!黄!蓝&1!2"},
                     {"总条码", "X1!A22! &X1!X2! & A31 !! &!! "}});
    AddGoods({{"商品编号", "G05"},
              {"商品名称", "衬衫"},
              {"助记码", "ab"},
              {"扩展方式", kPlain},
              {"总条码", "G05"}});
    ASSERT_TRUE(goods.Open(Goods(), Password()));
  }

  rt::TableFile goods;
};

TEST_F(GoodsLookupTest, CodesAndNamesMatchExactlyAndTheFirstRecordWins) {
  EXPECT_EQ(FindGoodsByCode(goods, "G03"), 3);
  EXPECT_EQ(goods.RecordNumber(), 3);
  EXPECT_EQ(FindGoodsByName(goods, "衬衫"), 1);
  EXPECT_EQ(FindGoodsByCode(goods, "G0"), 0);   // no prefix matches
  EXPECT_EQ(FindGoodsByCode(goods, "g03"), 0);  // bytes, not letters
  EXPECT_EQ(FindGoodsByName(goods, "衬"), 0);
  EXPECT_EQ(FindGoodsByCode(goods, ""), 0);
  EXPECT_EQ(FindGoodsByCode(goods, "G05"), 5);
}

TEST_F(GoodsLookupTest, ArticleCodesAreFoundPerCellOrAsTheWholeText) {
  const struct {
    const char* code;
    ArticleCodeHit hit;
  } cases[] = {
      {"A12", {2, {1, 2}}},
      // A plain goods item's whole 总条码.
      {"6901", {3, {1, 1}}},
      {"G01", {1, {1, 1}}},
      // Rows 1 and 2 hold it: row 2 wins.
      {"X1", {4, {2, 1}}},
      // A padded cell matches.
      {"A31", {4, {3, 1}}},
      // Two goods hold it: the earlier wins.
      {"A22", {2, {2, 2}}},
      // Part of a whole text or of a cell is no match.
      {"690", {0, {0, 0}}},
      {"A1", {0, {0, 0}}},
      {"", {0, {0, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindGoodsByArticleCode(goods, c.code), c.hit) << c.code;
    if (c.hit.record != 0) {
      EXPECT_EQ(goods.RecordNumber(), c.hit.record);
    }
  }
}

TEST_F(GoodsLookupTest, QuickCodePrefixesCompareBytes) {
  EXPECT_EQ(ListGoodsByQuickCode(goods, "ab"), (std::vector<int>{4, 5}));
  EXPECT_EQ(ListGoodsByQuickCode(goods, "AB"), (std::vector<int>{3}));
  EXPECT_EQ(ListGoodsByQuickCode(goods, "c"), (std::vector<int>{1, 2}));
  EXPECT_EQ(ListGoodsByQuickCode(goods, "x"), (std::vector<int>{}));
  EXPECT_EQ(ListGoodsByQuickCode(goods, "").size(), 5u);
}

TEST_F(GoodsLookupTest, TheQuickCodeListingReadsWhatEachRecordHolds) {
  // Quick codes whose GBK trail byte equals a lead byte of a prefix, and a deleted record.
  goods.Close();
  AddGoods({{"商品编号", "G06"},
            {"助记码",
             "\x81\x81"
             "a"},
            {"库存上限", "7"}});
  AddGoods({{"商品编号", "G07"}, {"助记码", "a\x81\x81"}});
  AddGoods({{"商品编号", "G08"}, {"助记码", "\x81"}});
  ASSERT_TRUE(goods.Open(Goods(), Password()));
  ASSERT_TRUE(goods.Goto(5) && goods.MarkDeleted());
  const std::vector<std::string> fields = {"商品编号", "扩展方式", "库存上限", "助记码"};
  for (const std::string prefix : {"a", "ab", "\x81", "\x81\x81", "a\x81", "c", "", "z"}) {
    SCOPED_TRACE(prefix);
    // The record-by-record reading the listing did before.
    std::vector<std::vector<std::string>> expected;
    std::vector<int> records;
    ASSERT_GE(goods.Count({rt::TableFilter().StartsWith("助记码", prefix),
                           [&](const rt::TableFile& t) {
                             records.push_back(t.RecordNumber());
                             return true;
                           }}),
              0);
    for (int record : records) {
      ASSERT_TRUE(goods.Goto(record));
      std::vector<std::string>& row = expected.emplace_back(1, std::to_string(record));
      for (const std::string& field : fields) row.push_back(goods.ReadText(field));
    }
    std::vector<std::vector<std::string>> listed;
    for (const rt::FieldRow& goods_row : ReadGoodsByQuickCode(goods, prefix, fields)) {
      std::vector<std::string>& row = listed.emplace_back(1, std::to_string(goods_row.record));
      for (const rt::Value& value : goods_row.values) row.push_back(value.ToText());
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(ListGoodsByQuickCode(goods, prefix), records);
  }
}

TEST_F(GoodsLookupTest, PatternCharactersInACodeAreData) {
  AddGoods({{"商品编号", "G06"}, {"商品名称", "%"}, {"扩展方式", kPlain}, {"总条码", "A_1"}});
  ASSERT_TRUE(goods.Open(Goods(), Password()));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "A_1").record, 6);
  EXPECT_EQ(FindGoodsByArticleCode(goods, "%").record, 0);
  EXPECT_EQ(FindGoodsByName(goods, "%"), 6);
}

TEST_F(GoodsLookupTest, ArticleCodesFollowAddsRenamesDeletesAndRestores) {
  const std::string backup = Goods() + ".bak.edb";
  ASSERT_TRUE(rt::CopyTableFiles(Goods(), backup));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "X2").record, 4);
  // Added through another handle of the file.
  goods.Close();
  AddGoods(testing_support::WithHeads(
      {{"商品编号", "G06"}, {"扩展方式", kCodesPerCell}, {"总条码", "N1!N2!0&0!0!0"}}, "红&1!2"));
  ASSERT_TRUE(goods.Open(Goods(), Password()));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "N2"), (ArticleCodeHit{6, {1, 2}}));
  // Renamed cells.
  ASSERT_TRUE(goods.Goto(2) && goods.Write("总条码", rt::Value("B11!A12!0&A21!A22!0&0!0!0")));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "A11").record, 0);
  EXPECT_EQ(FindGoodsByArticleCode(goods, "B11"), (ArticleCodeHit{2, {1, 1}}));
  // An earlier record now holds a code a later one has: the earlier wins.
  ASSERT_TRUE(goods.Goto(2) && goods.Write("总条码", rt::Value("X2!A12!0&A21!A22!0&0!0!0")));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "X2"), (ArticleCodeHit{2, {1, 1}}));
  // Deleted: the later holder, renumbered, is found.
  ASSERT_TRUE(goods.Goto(2) && goods.MarkDeleted() && goods.Purge());
  EXPECT_EQ(FindGoodsByArticleCode(goods, "X2"), (ArticleCodeHit{3, {2, 2}}));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "B11").record, 0);
  // Restored from the copy taken before the first lookup, a file without the pieces: the next
  // lookup makes them again.
  goods.Close();
  ASSERT_TRUE(rt::CopyTableFiles(backup, Goods()));
  ASSERT_TRUE(goods.Open(Goods(), Password()));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "A11"), (ArticleCodeHit{2, {1, 1}}));
  EXPECT_EQ(FindGoodsByArticleCode(goods, "N2").record, 0);
  EXPECT_EQ(FindGoodsByArticleCode(goods, "X2"), (ArticleCodeHit{4, {2, 2}}));
}

}  // namespace
