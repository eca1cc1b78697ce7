// Category paths, the one category test (in C++ and as the engine's filter term, which must
// agree), the tree file between a table and a tree box, the duplicate-name test and the goods
// picker fill.
#include "goods/category_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "goods/category_path.h"
#include "goods_fixture.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid.h"

namespace {

using namespace tarvin;

// "淺" is one of the GBK characters whose trail byte is "\".
const std::string kTrailSlash = "淺";

// PathTitles and LastPathTitle have to step over whole GBK characters. A split at each backslash
// byte would cut "淺" in two and turn the three titles of the first path into four.
TEST(CategoryPath, ATrailByteOfBackslashIsPartOfItsCharacter) {
  // These two checks guard the test itself: were the literal encoded as UTF-8, it would hold three
  // bytes with no backslash among them, and the expectations below would prove nothing.
  ASSERT_EQ(kTrailSlash.size(), 2u);
  ASSERT_EQ(kTrailSlash[1], '\\');
  EXPECT_EQ(PathTitles("服装\\" + kTrailSlash + "\\衬衫"),
            (std::vector<std::string>{"服装", kTrailSlash, "衬衫"}));
  EXPECT_EQ(LastPathTitle("服装\\" + kTrailSlash), kTrailSlash);
  EXPECT_EQ(LastPathTitle("服装"), "服装");
  EXPECT_EQ(LastPathTitle(""), "");
  EXPECT_EQ(PathTitles("服装/男装", kClassSeparator), (std::vector<std::string>{"服装", "男装"}));
}

class CategoryTest : public goods_test::GoodsFixture {};

// Each case is judged twice, by IsInCategory on the two strings and by counting a one-record table
// through the filter term, so a rule changed on one side alone fails here.
TEST_F(CategoryTest, MembershipIsTheCategoryOrBelowItAndTheEngineAgrees) {
  struct Case {
    const char* what;
    std::string category;
    std::string path;
    bool in;
  };
  // A path must be matched up to a separator or the end of the category. "服装\男士服装2" starts with
  // all the bytes of "服装\男士服装" and still lies outside it; the empty path takes in everything,
  // blank categories too.
  const std::vector<Case> cases = {
      {"the category itself", "服装\\男士服装", "服装\\男士服装", true},
      {"a child", "服装\\男士服装\\衬衫", "服装\\男士服装", true},
      {"a sibling with a longer title", "服装\\男士服装2", "服装\\男士服装", false},
      {"the parent", "服装", "服装\\男士服装", false},
      {"a blank category under the empty path", "", "", true},
      {"anything under the empty path", "鞋\\运动鞋", "", true},
      {"no category under a path", "", "服装", false},
      {"a title ending in a trail backslash", kTrailSlash, kTrailSlash, true},
      {"below a title ending in a trail backslash", kTrailSlash + "\\衬衫", kTrailSlash, true},
      {"a trail backslash is no separator", kTrailSlash + "色", kTrailSlash, false},
  };
  rt::TableFile goods;
  ASSERT_TRUE(goods.Open(Goods(), Password()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsInCategory(c.category, c.path), c.in);
    // With the previous case's record gone, the count below can only be 1 or 0.
    ASSERT_TRUE(goods.RemoveAll());
    ASSERT_TRUE(goods.Append({c.category}));
    // The filter is made anew for each case because AddCategoryTerm adds to the one it is given.
    rt::TableFilter filter;
    AddCategoryTerm(filter, "分类", c.path);
    EXPECT_EQ(goods.Count(filter), c.in ? 1 : 0);
  }
  EXPECT_TRUE(IsInCategory("服装/男装/大码", "服装/男装", kClassSeparator));
  EXPECT_FALSE(IsInCategory("服装/男装2", "服装/男装", kClassSeparator));
}

// A form with a tree box and the category table of the goods folder.
class CategoryTreeTest : public goods_test::GoodsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create("测试", "测试"));
    ASSERT_TRUE(tree.Create(form.Handle(), "属性分类框", 0, 0, 200, 300));
    ASSERT_TRUE(categories.Open(Categories(), Password()));
  }
  std::string Categories() const { return rt::JoinPath(context.goods_folder, "spxl.edb"); }
  // The tree file lies directly in the fixture's folder, so the tests can read it back with
  // folder.Read under its bare name.
  std::string TreeFile() const { return rt::JoinPath(folder.path(), std::string(kCategoryTreeFile)); }
  // Category records: title, level and code; pictures 1 and 2, value 9, flag 7 (what a save
  // would not have written).
  void AddCategories(const std::vector<std::tuple<std::string, int, int>>& items) {
    // The order of the records makes the tree: an item of level 2 belongs to the nearest level 1
    // item before it. The code counts among siblings, so 男装 and 女装 under 服装 have 1 and 2.
    for (const auto& [title, level, code] : items)
      ASSERT_TRUE(categories.Append({title, 1, 2, 9, 7, level, code}));
  }

  rt::Form form;
  rt::TreeBox tree;
  rt::TableFile categories;
};

// Appends the number as four bytes, lowest first: 258 becomes 02 01 00 00.
void PutInt(std::string& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

TEST_F(CategoryTreeTest, LoadingWritesTheTreeFileAndGivesEachItemItsPlace) {
  AddCategories({{"服装", 1, 1}, {"男装", 2, 1}, {"鞋", 1, 2}});
  ASSERT_TRUE(LoadCategoryTree(tree, categories, TreeFile()));
  std::string expected;
  const std::vector<std::pair<std::string, std::int32_t>> entries = {{"服装", 1}, {"男装", 2}, {"鞋", 1}};
  // The fourth number follows from an item's position and not from the stored flag 7: the first
  // item gets 3, the last 0 and those between them 2.
  const std::int32_t codes[] = {3, 2, 0};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    expected += entries[i].first;
    expected += '\0';
    // After the title and its zero byte come both pictures, the value, the position code and the
    // level. The value is still the table's 9 here.
    for (std::int32_t v : {1, 2, 9, codes[i], entries[i].second}) PutInt(expected, v);
  }
  EXPECT_EQ(folder.Read(std::string(kCategoryTreeFile)), expected);
  ASSERT_EQ(tree.Count(), 3);
  EXPECT_EQ(tree.Parent(1), 0);
  EXPECT_EQ(tree.Title(2), "鞋");
  for (int k = 0; k < 3; ++k) {
    // In the box the stored 9 has given way to the item's place counted from 1, while the file
    // keeps the 9.
    EXPECT_EQ(tree.Value(k), k + 1);
    EXPECT_FALSE(tree.IsExpanded(k));
  }
  EXPECT_EQ(CategoryPathOf(tree, 1), "服装\\男装");
  EXPECT_EQ(CategoryPathOf(tree, -1), "");
}

// A single record is both first and last; the code of the first, 3, wins over the 0 of the last.
TEST_F(CategoryTreeTest, OneRecordLoadsWithTheFirstPositionCode) {
  AddCategories({{"服装", 1, 1}});
  ASSERT_TRUE(LoadCategoryTree(tree, categories, TreeFile()));
  const std::string file = folder.Read(std::string(kCategoryTreeFile));
  ASSERT_EQ(file.size(), std::string("服装").size() + 1 + 20);
  // The last four bytes are the level and the four before them the position code, so this is that
  // code's low byte: in a file of 4 + 1 + 20 = 25 bytes, byte 17.
  EXPECT_EQ(file[file.size() - 8], 3);
}

// An empty table counts as success, yet the box is not cleared, so old items stay in view.
TEST_F(CategoryTreeTest, AnEmptyTableLeavesTheTreeAsItWas) {
  tree.AddItem(-1, "旧项目");
  EXPECT_TRUE(LoadCategoryTree(tree, categories, TreeFile()));
  ASSERT_EQ(tree.Count(), 1);
  EXPECT_EQ(tree.Title(0), "旧项目");
}

TEST_F(CategoryTreeTest, SavingWritesPlacesValuesLevelsAndCodesBack) {
  AddCategories({{"服装", 1, 1}, {"男装", 2, 1}, {"女装", 2, 2}, {"鞋", 1, 2}});
  ASSERT_TRUE(LoadCategoryTree(tree, categories, TreeFile()));
  rt::TreeBox codes;
  // The second box has the same items at the same indexes, with codes for titles. SaveTreeTable
  // takes each record's 编号 from it.
  ASSERT_TRUE(codes.CreateCopyOf(tree));
  LoadCategoryCodes(codes, categories);
  // Codes are joined from the top down without a separator: 1 for 服装 and 2 for 女装 give "12".
  EXPECT_EQ(CategoryCodePathOf(codes, 2), "12");
  const int added = tree.AddItem(3, "运动鞋");
  // A new item has to go into both boxes under the same parent, or the indexes drift apart and
  // later records get the wrong codes.
  ASSERT_EQ(codes.AddItem(3, "7"), added);
  ASSERT_TRUE(SaveTreeTable(categories, tree, TreeFile(), &codes));
  const goods_test::TableTexts texts = Texts(Categories());
  // The 9 and 7 of the loaded records are replaced by places and position codes. 鞋, last before
  // the addition, moves from 0 to 2 because 运动鞋 now ends the list.
  const goods_test::TableTexts expected = {
      {"标题", "图片索引", "选中图片", "项目数值", "标志", "层次", "编号"},
      {"服装", "1", "2", "1", "3", "1", "1"},
      {"男装", "1", "2", "2", "2", "2", "1"},
      {"女装", "1", "2", "3", "2", "2", "2"},
      {"鞋", "1", "2", "4", "2", "1", "2"},
      {"运动鞋", "0", "0", std::to_string(tree.Value(added)), "0", "2", "7"},
  };
  EXPECT_EQ(texts, expected);
  // The file says the same, and loads back into the same tree.
  rt::TreeBox again;
  ASSERT_TRUE(again.Create(form.Handle(), "again", 0, 0, 100, 100));
  ASSERT_TRUE(again.SetItemList(folder.Read(std::string(kCategoryTreeFile))));
  EXPECT_EQ(again.ItemList(), tree.ItemList());
}

TEST_F(CategoryTreeTest, NamesAreFreeUnlessASiblingOrChildHasThem) {
  AddCategories({{"服装", 1, 1}, {"男装", 2, 1}, {"衬衫", 3, 1}, {"女装", 2, 2}, {"鞋", 1, 2}});
  ASSERT_TRUE(LoadCategoryTree(tree, categories, TreeFile()));
  struct Case {
    int selected;
    const char* name;
    // Mode 1 compares the name with the selected item and its siblings, mode 2 with its direct
    // children. With nothing selected, both look at the top level.
    int mode;
    bool free;
  };
  // The selected numbers are list indexes: 0 服装, 1 男装, 2 衬衫, 3 女装, 4 鞋.
  const Case cases[] = {
      {4, "服装", 1, false},                       // the first item of the list takes part
      {0, "服装", 1, false},                       // an item is its own sibling
      {0, "男装", 1, true},                        // a grandchild's name is no sibling's
      {1, "女装", 1, false},                       // a sibling further down
      {1, "衬衫", 1, true},                        // a child of a sibling is not a sibling
      {0, "女装", 2, false},                       // a child
      {0, "衬衫", 2, true},                        // a grandchild is no child
      {3, "任何", 2, true},                        // no children at all
      {-1, "鞋", 1, false},                        // nothing selected: the top level
      {-1, "鞋", 2, true},   {4, "鞋 ", 1, true},  // byte for byte
  };
  for (const Case& c : cases) {
    tree.SetSelection(c.selected);
    EXPECT_EQ(CategoryNameIsFree(c.name, tree, c.mode), c.free)
        << c.selected << " " << c.name << " " << c.mode;
  }
  tree.Clear();
  EXPECT_TRUE(CategoryNameIsFree("服装", tree, 1));
}

TEST_F(CategoryTreeTest, ThePickerListsTheCategorysGoodsWithoutKits) {
  AddCategories({{"服装", 1, 1}, {"男装", 2, 1}, {"男装2", 2, 2}});
  AddGoods({{"分类", "服装\\男装"},
            {"商品编号", "G01"},
            {"商品名称", "衬衫"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"助记码", "cs"}});
  // G02 sits in a category whose title merely begins with 男装, so it must not appear when 男装 is
  // selected.
  AddGoods({{"分类", "服装\\男装2"}, {"商品编号", "G02"}, {"扩展方式", "0|0|0|0|0|0|0|0"}});
  // T01 is the kit, marked by the 1 in the last of the eight 扩展方式 fields, and is left out of both
  // listings.
  AddGoods({{"分类", "服装\\男装"}, {"商品编号", "T01"}, {"扩展方式", "0|0|0|0|0|0|0|1"}});
  AddGoods(testing_support::WithHeads(
      {{"分类", "服装\\男装\\衬衫"}, {"商品编号", "G03"}, {"扩展方式", "2|0|0|0|0|0|0|0"}}, "红&S"));
  ASSERT_TRUE(LoadCategoryTree(tree, categories, TreeFile()));
  const std::string staging_path = rt::JoinPath(folder.path(), "staging.edb");
  {
    // The inner block ends the life of this table object before LoadCategoryGoods is handed the
    // same path.
    rt::TableFile goods;
    ASSERT_TRUE(goods.Open(Goods(), Password()));
    ASSERT_TRUE(goods.CreateEmptyCopy(staging_path, Password()));
  }
  rt::TableFile staging;
  ASSERT_TRUE(staging.Open(staging_path, Password()));
  const rt::GridHandle grid = rt::CreateGrid();
  InitGoodsPickerGrid(grid);
  const auto listed = [&] {
    std::vector<std::string> codes;
    // Row 0 holds the headings, so goods start at row 1; column 2 holds the 商品编号.
    for (int r = 1; r < rt::GridRowCount(grid); ++r) codes.push_back(rt::GridCellText(grid, r, 2));
    return codes;
  };
  tree.SetSelection(1);
  ASSERT_TRUE(LoadCategoryGoods(tree, grid, Goods(), Password(), staging));
  EXPECT_EQ(listed(), (std::vector<std::string>{"G01", "G03"}));
  EXPECT_EQ(rt::GridCellText(grid, 0, 3), "名称");
  EXPECT_EQ(rt::GridCellText(grid, 1, 3), "衬衫");
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "");  // 分类 is not taken over
  EXPECT_EQ(rt::GridCellText(grid, 1, 4), "");  // nor 助记码
  // Without a selection the category path is empty, which every category matches, so G02 joins the
  // list.
  tree.SetSelection(-1);
  ASSERT_TRUE(LoadCategoryGoods(tree, grid, Goods(), Password(), staging));
  EXPECT_EQ(listed(), (std::vector<std::string>{"G01", "G02", "G03"}));
  // Three records and not 2 + 3 = 5: the second fill replaces what the first one left in the
  // staging table.
  EXPECT_EQ(staging.RecordCount(), 3);
  rt::DestroyGrid(grid);
}

}  // namespace
