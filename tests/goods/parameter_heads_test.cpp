// The extension flags, the parameter tree and the 表头 and 内容 texts it becomes.
#include "goods/parameter_heads.h"

#include <gtest/gtest.h>

#include "goods/goods_texts.h"
#include "goods/goods_units.h"

namespace {

using namespace tarvin;

TEST(ParameterHeads, FlagsFollowTheTicksUnitsAndMarks) {
  struct Case {
    const char* what;
    RangeTicks ticks;
    int unit_rows;
    bool stop_sale;
    bool kit;
    const char* flags;
  };
  const Case cases[] = {
      {"amounts without quantities count for nothing",
       {false, true, true, true, true},
       1,
       false,
       false,
       "0|0|0|0|0|0|0|0"},
      {"quantities carry the other ticks",
       {true, true, false, false, true},
       1,
       false,
       false,
       "2|1|0|0|1|0|0|0"},
      {"two unit rows", {false, false, false, false, false}, 2, false, false, "0|0|0|0|0|1|0|0"},
      {"stop-sale and kit marks", {true, false, false, false, false}, 0, true, true, "2|0|0|0|0|0|1|1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildExtensionFlags(c.ticks, c.unit_rows, c.stop_sale, c.kit), c.flags) << c.what;
  }
  EXPECT_EQ(LoadRangeTicks("2|1|0|0|1|1|0|0"), (RangeTicks{true, true, false, false, true}));
  EXPECT_EQ(LoadRangeTicks("1|0"), (RangeTicks{true, false, false, false, false}));  // missing flags read "0"
  EXPECT_EQ(LoadRangeTicks(""), RangeTicks{});
}

HeadNodes Tree(std::initializer_list<HeadNode> nodes) { return HeadNodes(nodes); }

TEST(ParameterHeads, ContentHoldsEachRowsColumnItemsByPosition) {
  struct Case {
    const char* what;
    HeadNodes tree;
    std::vector<std::string> column_titles;
    HeadTexts texts;
  };
  const std::vector<Case> cases = {
      {"one row item without column items", Tree({{"红", 1, 1}}), {}, {"综合! &! ", "红", "1"}},
      {"rows of different widths",
       Tree({{"红", 1, 1}, {"S", 2, 1}, {"M", 2, 2}, {"黄", 1, 2}, {"M", 2, 1}}),
       {"1", "2"},
       {"S!M! &M!! &!! ", "红!黄", "1!2"}},
      {"a row without column items beside one with",
       Tree({{"红", 1, 1}, {"黄", 1, 2}, {"S", 2, 1}, {"M", 2, 2}}),
       {"1", "2"},
       {"综合!! &S!M! &!! ", "红!黄", "1!2"}},
      {"an empty last row title keeps its place",
       Tree({{"红", 1, 1}, {"", 1, 2}}),
       {},
       {"综合! &综合! &! ", "红! ", "1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildHeadContentText(c.tree, c.column_titles), c.texts) << c.what;
    // What was built reads back as the same tree.
    const std::string header = c.texts.row_items + "&" + c.texts.column_items;
    if (c.tree.size() > 1 && c.tree[1].level == 2) {
      EXPECT_EQ(BuildParameterTree(header, c.texts.content), c.tree) << c.what;
    }
  }
}

TEST(ParameterHeads, TheStoredTreeNeedsOneContentRowPerRowItemAndTheTotals) {
  // "0" is a size like any other, and an untitled size before a titled one keeps its place: each
  // column item stands at its cell's position, where its stock is.
  EXPECT_EQ(BuildParameterTree("红&1!2!3", "S!0!L! &!!! "),
            Tree({{"红", 1, 1}, {"S", 2, 1}, {"0", 2, 2}, {"L", 2, 3}}));
  EXPECT_EQ(BuildParameterTree("红&1!2!3", "S!!L! &!!! "),
            Tree({{"红", 1, 1}, {"S", 2, 1}, {"", 2, 2}, {"L", 2, 3}}));
  // The empty cells after a row's last title pad it to the widest row.
  EXPECT_EQ(BuildParameterTree("红!黄&1!2!3", "0!M!L! &0!!! &!!! "),
            Tree({{"红", 1, 1}, {"0", 2, 1}, {"M", 2, 2}, {"L", 2, 3}, {"黄", 1, 2}, {"0", 2, 1}}));
  // "综合" comes back as a column item.
  EXPECT_EQ(BuildParameterTree("红&1", "综合! &! "), Tree({{"红", 1, 1}, {"综合", 2, 1}}));
  EXPECT_EQ(BuildParameterTree("红!黄&1!2", "S!M! &!! "), HeadNodes{});  // one row short
  EXPECT_EQ(BuildParameterTree("&", ""), HeadNodes{});
  EXPECT_EQ(BuildParameterTree("红&1", ""), HeadNodes{});
}

// What a save writes of a tree with "0" or an untitled size reads back as the same tree; an
// untitled size that ends its row would read back as padding, so the editor refuses it.
TEST(ParameterHeads, ZeroAndUntitledSizesKeepTheirPlacesThroughASaveAndALoad) {
  const HeadNodes tree =
      Tree({{"红", 1, 1}, {"0", 2, 1}, {"", 2, 2}, {"XL", 2, 3}, {"黄", 1, 2}, {"0", 2, 1}});
  const HeadTexts texts = BuildHeadContentText(tree, {"1", "2", "3"});
  EXPECT_EQ(BuildParameterTree(texts.row_items + "&" + texts.column_items, texts.content), tree);
  EXPECT_FALSE(UntitledHeadEndsARow(tree));
  EXPECT_TRUE(UntitledHeadEndsARow(Tree({{"红", 1, 1}, {"S", 2, 1}, {"", 2, 2}, {"黄", 1, 2}})));
  EXPECT_TRUE(UntitledHeadEndsARow(Tree({{"红", 1, 1}, {"", 2, 1}})));
  EXPECT_FALSE(UntitledHeadEndsARow(Tree({{"", 1, 1}})));  // a row title is kept by 表头
}

TEST(ParameterHeads, WidestRows) {
  const HeadNodes tree =
      Tree({{"红", 1, 1}, {"S", 2, 1}, {"M", 2, 2}, {"黄", 1, 2}, {"M", 2, 1}, {"蓝", 1, 3}});
  EXPECT_EQ(RowItemIndexes(tree), (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(WidestRowWidth(tree), 2);
  EXPECT_TRUE(IsOnlyWidestRow(tree, 0));
  EXPECT_FALSE(IsOnlyWidestRow(tree, 3));
  const HeadNodes even = Tree({{"红", 1, 1}, {"S", 2, 1}, {"黄", 1, 2}, {"M", 2, 1}});
  EXPECT_FALSE(IsOnlyWidestRow(even, 0));
  EXPECT_EQ(WidestRowWidth(Tree({{"红", 1, 1}})), 0);
}

TEST(GoodsUnits, OneUnitIsItsNameAndSeveralNeedAStoredBaseUnit) {
  struct Case {
    const char* what;
    std::vector<UnitOfMeasure> rows;
    const char* units;  // empty: refused
    const char* base;
  };
  const Case cases[] = {
      {"one unit", {{"件", "1"}}, "件", "件"},
      {"one unit, its factor not looked at", {{"件", "3"}}, "件", "件"},
      {"base unit first", {{"件", "1"}, {"箱", "12"}}, "件!1&箱!12", "件"},
      {"base unit second", {{"箱", "12"}, {"件", "1"}}, "箱!12&件!1", "件"},
      {"no factor 1", {{"箱", "12"}, {"盒", "6"}}, "", ""},
      {"a factor within 1e-7 of 1", {{"箱", "12"}, {"件", "1.00000001"}}, "箱!12&件!1.00000001", "件"},
      {"a row without factor is left out", {{"件", "1"}, {"盒", ""}, {"箱", "12"}}, "件!1&箱!12", "件"},
      {"a row without factor is no base unit", {{"件", ""}, {"箱", "12"}}, "", ""},
      {"an unnamed factor-1 row is no base unit", {{"", "1"}, {"箱", "12"}}, "", ""},
      {"a single unnamed row", {{"", "1"}}, "", ""},
  };
  for (const Case& c : cases) {
    const std::string units = BuildUnitsText(c.rows);
    EXPECT_EQ(units, c.units) << c.what;
    EXPECT_EQ(BaseUnitOf(units, "&", "!"), c.base) << c.what;
  }
}

}  // namespace
