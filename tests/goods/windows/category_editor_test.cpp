// The category editor driven headless: codes of new categories, goods and commission rows that
// follow renames, deletes and first children, and the writes that must not reach a sibling.
#include "goods/windows/category_editor.h"

#include <gtest/gtest.h>

#include "core/read_result.h"
#include "goods_windows_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/win/window.h"

namespace {

using namespace tarvin;
using goods_test::BoxTexts;

class CategoryEditorTest : public goods_test::GoodsWindowsFixture {
 protected:
  CategoryEditorTest() { AddWarehouses({{401, "总仓"}}); }

  CategoryEditor& OpenEditor() {
    goods.GoodsModuleEntry(99, 0);
    editor = std::make_unique<CategoryEditor>(goods_ui, goods, &navigator.属性分类框);
    EXPECT_TRUE(editor->Create(0));
    editor->form.Show();
    rt::test::ProcessPendingEvents();
    return *editor;
  }
  void Select(int item) {
    editor->分类设置框.EnsureVisible(item);
    editor->分类设置框.SetSelection(item);
  }
  // Field 分类 of every record of a table, in record order.
  std::vector<std::string> Categories(const std::string& path) const {
    std::vector<std::string> categories;
    const goods_test::TableTexts texts = Texts(path);
    std::size_t field = 0;
    while (texts[0][field] != "分类") ++field;
    for (std::size_t r = 1; r < texts.size(); ++r) categories.push_back(texts[r][field]);
    return categories;
  }
  std::vector<std::string> GoodsCategories() const { return Categories(Goods()); }
  std::vector<std::string> RowCategories() const { return Categories(Commission()); }

  // The last box's text; empty when none was shown.
  std::string LastBox() const {
    const std::vector<std::string> texts = BoxTexts(script);
    return texts.empty() ? std::string() : texts.back();
  }

  std::unique_ptr<CategoryEditor> editor;
};

TEST_F(CategoryEditorTest, ANewCategoryTakesTheSmallestCodeFreeAmongItsOwnSiblings) {
  const struct {
    std::vector<int> child_codes;
    const char* expected;
  } cases[] = {{{1, 2, 4}, "3"}, {{1, 2, 3}, "4"}, {{2, 3}, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(context.goods_folder, "spxl.edb"), Password()));
    ASSERT_TRUE(table.RemoveAll());
    table.Close();
    // The top level uses 1 and 3, so a sub-category taking 2 would be numbered among the wrong
    // siblings.
    AddCategory("服装", 1, 1);
    for (int code : c.child_codes) AddCategory("款" + std::to_string(code), 2, code);
    AddCategory("鞋", 1, 3);
    OpenEditor();
    Select(1);
    editor->EditCategoryItem(1, {}, "新款");
    const int added = editor->分类设置框.Selection();
    EXPECT_EQ(editor->分类设置框.Title(added), "新款");
    EXPECT_EQ(editor->分类设置框.Parent(added), 0);
    EXPECT_EQ(editor->CategoryCodeTree.Title(added), c.expected);
    EXPECT_EQ(editor->NextChildCode(-1), "2");
    editor.reset();
  }
  EXPECT_TRUE(surprises.empty());
}

// A category table that cannot be read when 保存 stores the tree: the box says which table and
// why before "保存失败" (never "完成"), and nothing is stored.
TEST_F(CategoryEditorTest, ASaveThatCannotReachTheTableSaysTheTableAndWhy) {
  OpenEditor();
  rt::test::ExpectInputBox(script, "服装");
  editor->RunCategoryCommand(5);
  const std::string table = goods.TableSet().categories;
  goods.CloseAllTables();
  ASSERT_TRUE(rt::RenamePath(table, table + ".away"));
  ASSERT_TRUE(rt::CreateFolder(table));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(4);
  const std::string said = LastBox();
  EXPECT_EQ(said.rfind("无法读取 " + ShownFileName(table), 0), 0u) << said;
  EXPECT_TRUE(said.ends_with("，保存失败")) << said;
  editor.reset();
  goods.CloseAllTables();
  ASSERT_TRUE(rt::RemoveFolderTree(table));
  ASSERT_TRUE(rt::RenamePath(table + ".away", table));
  EXPECT_EQ(Texts(table).size(), 1u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategoryEditorTest, SiblingInAnEmptyTreeIsTheFirstTopLevelCategoryWithCodeOneAndSaveStoresIt) {
  OpenEditor();
  rt::test::ExpectInputBox(script, "服装");
  editor->RunCategoryCommand(5);
  ASSERT_EQ(editor->分类设置框.Count(), 1);
  EXPECT_EQ(editor->CategoryCodeTree.Title(0), "1");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(4);
  EXPECT_EQ(FieldOf(goods.TableSet().categories, 1, "标题"), "服装");
  EXPECT_EQ(FieldOf(goods.TableSet().categories, 1, "编号"), "1");
  editor->form.Destroy();
  EXPECT_TRUE(editor->ReloadNavigatorTree());
  EXPECT_EQ(BoxTexts(script).back(), "完成");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategoryEditorTest, AFirstChildTakesTheGoodsOfItsParentAndASecondChildTakesNone) {
  AddCategory("服装", 1, 1);
  AddCategory("服装2", 1, 2);
  AddPlainGoods("101", "外套", "服装");
  AddPlainGoods("102", "西裤", "服装2");
  OpenEditor();
  Select(0);
  editor->EditCategoryItem(2, {}, "男装");
  EXPECT_EQ(GoodsCategories(), (std::vector<std::string>{"服装\\男装", "服装2"}));
  EXPECT_EQ(RowCategories(), (std::vector<std::string>{"服装\\男装", "服装2"}));
  EXPECT_EQ(editor->CategoryCodeTree.Title(editor->分类设置框.Selection()), "1");
  Select(0);
  editor->EditCategoryItem(2, {}, "女装");
  EXPECT_EQ(GoodsCategories(), (std::vector<std::string>{"服装\\男装", "服装2"}));
  EXPECT_EQ(editor->CategoryCodeTree.Title(editor->分类设置框.Selection()), "2");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategoryEditorTest, ThePanelsChildWithNothingSelectedIsATopLevelCategoryTakingUnfiledGoods) {
  AddCategory("服装", 1, 1);
  AddPlainGoods("101", "外套", "");
  AddPlainGoods("102", "西裤", "服装");
  OpenEditor();
  editor->分类设置框.SetSelection(-1);
  editor->已选列表.AddItem("鞋帽");
  editor->已选列表.SetListIndex(0);
  editor->AddImportedChild();
  ASSERT_EQ(editor->分类设置框.Count(), 2);
  EXPECT_EQ(editor->分类设置框.Level(1), 1);
  EXPECT_EQ(editor->分类设置框.Title(1), "鞋帽");
  EXPECT_EQ(editor->CategoryCodeTree.Title(1), "2");
  EXPECT_EQ(GoodsCategories(), (std::vector<std::string>{"鞋帽", "服装"}));
  EXPECT_EQ(RowCategories(), (std::vector<std::string>{"鞋帽", "服装"}));
  EXPECT_TRUE(surprises.empty());
}

class CategorySubtreeTest : public CategoryEditorTest {
 protected:
  CategorySubtreeTest() {
    AddCategory("服装", 1, 1);
    AddCategory("男士服装", 2, 1);
    AddCategory("衬衫", 3, 1);
    AddCategory("男士服装2", 2, 2);
    AddCategory("服装2", 1, 2);
    AddPlainGoods("101", "外套", "服装\\男士服装");
    AddPlainGoods("102", "衬衫", "服装\\男士服装\\衬衫");
    AddPlainGoods("103", "西裤", "服装\\男士服装2");
    AddPlainGoods("104", "夹克", "服装");
    AddPlainGoods("105", "裙子", "服装2");
  }
  // A plain kit 套装 of one piece of a component.
  void AddKit(const char* category, const char* code, const char* component) {
    AddGoods({{"分类", category},
              {"商品编号", code},
              {"商品名称", "套装"},
              {"扩展方式", "0|0|0|0|0|0|0|1"},
              {"单位", "套"},
              {"表头", "&"},
              {"合计数量", std::string(component) + "*1*1*1*综合"}});
  }
};

TEST_F(CategorySubtreeTest, RenameAndDeleteRefileTheSubtreeAndItsRowsButNotASiblingWithTheSameStart) {
  OpenEditor();
  editor->分类设置框.Expand(0);
  Select(1);
  rt::test::ExpectInputBox(script, "男装");
  editor->RenameCategoryOnDoubleClick();
  const std::vector<std::string> renamed{"服装\\男装", "服装\\男装\\衬衫", "服装\\男士服装2", "服装",
                                         "服装2"};
  EXPECT_EQ(GoodsCategories(), renamed);
  EXPECT_EQ(RowCategories(), renamed);
  EXPECT_EQ(editor->分类设置框.Title(1), "男装");

  Select(1);
  const std::size_t loops = script.Seen().size();
  editor->RunCategoryCommand(7);
  EXPECT_EQ(script.Seen().size(), loops) << "a sub-category's delete asks nothing";
  const std::vector<std::string> deleted{"服装", "服装\\衬衫", "服装\\男士服装2", "服装", "服装2"};
  EXPECT_EQ(GoodsCategories(), deleted);
  EXPECT_EQ(RowCategories(), deleted);
  EXPECT_EQ(editor->分类设置框.Count(), 3);
  EXPECT_EQ(editor->CategoryCodeTree.Count(), 3);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategorySubtreeTest, KeepingTheOldNameIsAClashAndChangesNothing) {
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  editor->分类设置框.Expand(0);
  Select(1);
  rt::test::ExpectInputBox(script, "男士服装");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RenameCategoryOnDoubleClick();
  EXPECT_EQ(BoxTexts(script).back(), "名称重复！");
  EXPECT_EQ(script.Seen().back().icon, rt::kBoxCritical);
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_FALSE(editor->TreeChanged());
  EXPECT_TRUE(surprises.empty());
}

// An untitled category's path is empty, and an empty path holds every goods item: deleting such a
// top-level category asked once and took every goods item of the shop with it. A title of blanks
// only is read as empty.
TEST_F(CategorySubtreeTest, AnUntitledCategoryIsRefusedForItsPathWouldHoldEveryGoodsItem) {
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  editor->分类设置框.Expand(0);
  const struct {
    int item;
    int command;  // 5 添加同级, 6 添加下级, 0 a rename by double-click
    const char* typed;
  } cases[] = {{4, 5, ""}, {4, 5, "  "}, {3, 6, ""}, {1, 0, ""}, {0, 0, "\xA1\xA1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " at " << c.item);
    Select(c.item);
    rt::test::ExpectInputBox(script, c.typed);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    if (c.command == 0)
      editor->RenameCategoryOnDoubleClick();
    else
      editor->RunCategoryCommand(c.command);
    EXPECT_EQ(LastBox(), "分类名称不能为空");
    ASSERT_EQ(editor->分类设置框.Count(), 5);
    EXPECT_FALSE(editor->分类设置框.Title(c.item).empty());
  }
  // Had one been added, this is the question that deleted the shop's goods with it.
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_FALSE(editor->TreeChanged());
  EXPECT_TRUE(surprises.empty());
}

// Adding through the panel's 加下级 with nothing selected makes a top-level category: a second
// 服装2 would share its path, and the goods of both would be one category's.
TEST_F(CategorySubtreeTest, ThePanelsTopLevelChildRefusesATopLevelTitleInUse) {
  AddPlainGoods("106", "帽子", "");
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  editor->分类设置框.SetSelection(-1);
  editor->已选列表.AddItem("服装2");
  editor->已选列表.SetListIndex(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->AddImportedChild();
  EXPECT_EQ(LastBox(), "名称重复！");
  EXPECT_EQ(editor->分类设置框.Count(), 5);
  EXPECT_EQ(Texts(Goods()), before) << "the unfiled goods stay unfiled";
  EXPECT_TRUE(surprises.empty());
}

// A title is a step of its goods' 分类, which every sold line carries as 大类名称 into the document's
// and the draft's 内容, whose lines and cells "$" and "￥" part: such a title is refused, naming it.
TEST_F(CategorySubtreeTest, TitlesHoldingASeparatorOfTheDocumentsAreRefused) {
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  editor->分类设置框.Expand(0);
  Select(1);
  struct Case {
    int mode;
    const char* title;
    const char* separator;
  };
  for (const Case& c : {Case{1, "男装$特价", "$"}, Case{2, "男装￥", "￥"}, Case{3, "特$价", "$"}}) {
    SCOPED_TRACE(c.title);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    editor->EditCategoryItem(c.mode, {}, c.title);
    EXPECT_EQ(BoxTexts(script).back(),
              "分类名称“" + std::string(c.title) + "”中不能有分隔符“" + c.separator + "”，请修改");
  }
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(editor->分类设置框.Count(), 5);
  EXPECT_FALSE(editor->TreeChanged());
  EXPECT_TRUE(surprises.empty());
}

// Typed in place or in the input box 添加 asks in, the character is refused as it is typed.
TEST_F(CategorySubtreeTest, TheTreesTitlesRefuseTheDocumentsSeparatorsAsTheyAreTyped) {
  OpenEditor();
  const rt::FieldDeclaration& titles = editor->分类设置框.FieldBinding();
  for (const char* separator : {"\\", "$", "￥"})
    EXPECT_NE(rt::SeparatorHeld(std::string("甲") + separator, titles.Separators()), "") << separator;
  EXPECT_EQ(titles.Limit(), 40);
}

TEST_F(CategorySubtreeTest, TitlesHoldingThePathSeparatorAreRefused) {
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  editor->分类设置框.Expand(0);
  Select(1);
  // "男士服装\衬衫" as a sibling title would share its path with the 衬衫 below 男士服装.
  const std::pair<int, const char*> attempts[] = {{1, "男士服装\\衬衫"}, {2, "衬\\衫"}, {3, "男\\装"}};
  for (const auto& [mode, title] : attempts) {
    SCOPED_TRACE(title);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    editor->EditCategoryItem(mode, {}, title);
    EXPECT_EQ(BoxTexts(script).back(), "“" + std::string(title) + "”中不能有分隔符“\\”，请修改");
  }
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(editor->分类设置框.Count(), 5);
  EXPECT_FALSE(editor->TreeChanged());
  // 禱 ends in the byte of the separator and is a title like any other.
  editor->EditCategoryItem(1, {}, "禱告");
  EXPECT_EQ(editor->分类设置框.Count(), 6);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategorySubtreeTest, ATitleLongerThanItsFieldIsRefusedBeforeTheDuplicateCheck) {
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  editor->分类设置框.Expand(0);
  Select(1);
  const int count = editor->分类设置框.Count();
  // 21 characters: cut to 40 bytes it would be 男士服装's twin.
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    editor->EditCategoryItem(mode, {}, "男士服装男士服装男士服装男士服装男士服装男");
    EXPECT_EQ(BoxTexts(script).back(), "分类名称不能超过40个字节，请修改");
  }
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(editor->分类设置框.Count(), count);
  EXPECT_FALSE(editor->TreeChanged());
  EXPECT_TRUE(surprises.empty());
}

// A document line keeps its goods' category path whole up to 120 bytes: a new category, a
// sibling or a rename that would give some category a longer path is refused, and nothing moves.
TEST_F(CategorySubtreeTest, NoCategoryGetsAPathLongerThanADocumentLineKeeps) {
  OpenEditor();
  editor->分类设置框.Expand(0);
  editor->分类设置框.Expand(1);
  Select(2);  // 服装\男士服装\衬衫, 18 bytes
  const std::string forty_a = "长袖正装衬衫长袖正装衬衫长袖正装衬衫长袖";
  const std::string forty_b = "短袖休闲衬衫短袖休闲衬衫短袖休闲衬衫短袖";
  const std::string twenty = "白色系列白色系列白色";
  const std::string nineteen = "白色系列白色系列白A";
  ASSERT_EQ((std::vector<std::size_t>{forty_a.size(), forty_b.size(), twenty.size(), nineteen.size()}),
            (std::vector<std::size_t>{40, 40, 20, 19}));
  editor->EditCategoryItem(2, {}, forty_a);
  editor->EditCategoryItem(2, {}, forty_b);  // 100 bytes
  const std::string deepest = "服装\\男士服装\\衬衫\\" + forty_a + "\\" + forty_b;
  ASSERT_EQ(GoodsCategories()[1], deepest);
  const std::string refused = "的路径超过120个字节，请缩短分类名称";
  const int count = editor->分类设置框.Count();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->EditCategoryItem(2, {}, twenty);
  EXPECT_EQ(BoxTexts(script).back(), "分类“" + deepest + "\\" + twenty + "”" + refused);
  EXPECT_EQ(editor->分类设置框.Count(), count);
  editor->EditCategoryItem(2, {}, nineteen);  // exactly 120 bytes
  EXPECT_EQ(editor->分类设置框.Count(), count + 1);
  EXPECT_EQ(GoodsCategories()[1], deepest + "\\" + nineteen);

  const goods_test::TableTexts before = Texts(Goods());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->EditCategoryItem(1, {}, twenty);  // a sibling of the 120-byte category
  EXPECT_EQ(BoxTexts(script).back(), "分类“" + deepest + "\\" + twenty + "”" + refused);
  // 男士服装 renamed two bytes longer would lengthen every path below it.
  Select(1);
  rt::test::ExpectInputBox(script, "男士服装装");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RenameCategoryOnDoubleClick();
  EXPECT_EQ(BoxTexts(script).back().substr(0, std::string("分类“服装\\男士服装装\\").size()),
            "分类“服装\\男士服装装\\");
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(editor->分类设置框.Count(), count + 1);
  EXPECT_EQ(editor->分类设置框.Title(1), "男士服装");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategoryEditorTest, CategoriesWhoseLevelsFormNoTreeAreSaidDamagedAndNeverWrittenOver) {
  // A damaged table, by hand: the editor never saves a level two below its parent.
  AddCraftedCategory("服装", 1, 1);
  AddCraftedCategory("衬衫", 3, 1);  // two levels below its parent
  AddCraftedCategory("外套", 2, 2);
  AddCraftedCategory("鞋", 1, 2);
  AddCraftedCategory("帽", 1, 3);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  OpenEditor();
  EXPECT_EQ(BoxTexts(script), std::vector<std::string>{"分类数据已损坏"});
  const goods_test::TableTexts before = Texts(goods.TableSet().categories);
  ASSERT_EQ(before.size(), 6u);
  // An add and a save, which replaced the five categories with one.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->EditCategoryItem(1, {}, "新款");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(4);
  EXPECT_EQ(BoxTexts(script),
            (std::vector<std::string>{"分类数据已损坏", "分类数据已损坏", "分类数据已损坏"}));
  EXPECT_EQ(Texts(goods.TableSet().categories), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategorySubtreeTest, ATopLevelDeleteRemovesOnlyItsOwnGoodsAndRowsAndNoKeepsEverything) {
  OpenEditor();
  const goods_test::TableTexts goods_before = Texts(Goods());
  const goods_test::TableTexts rows_before = Texts(Commission());
  Select(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerNo);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(BoxTexts(script).back(), "分类中有商品，删除分类将删除分类中的商品，继续删除吗？");
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(Texts(Commission()), rows_before);
  EXPECT_EQ(editor->分类设置框.Count(), 5);

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"105"}));
  EXPECT_EQ(CodesOf(Commission()), (std::vector<std::string>{"105"}));
  ASSERT_EQ(editor->分类设置框.Count(), 1);
  EXPECT_EQ(editor->分类设置框.Title(0), "服装2");
  EXPECT_EQ(editor->CategoryCodeTree.Title(0), "2");
  EXPECT_TRUE(surprises.empty());
}

// A kit elsewhere finds its component by code: the category's goods are not deleted under it.
TEST_F(CategorySubtreeTest, ATopLevelDeleteKeepsEveryGoodsItemAKitElsewhereHolds) {
  AddKit("服装", "109", "104");
  AddKit("服装2", "108", "101");
  OpenEditor();
  const goods_test::TableTexts goods_before = Texts(Goods());
  Select(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(BoxTexts(script).back(),
            "该商品是套件“套装”的组件，不能删除\n请先从套件中去掉该商品，或删除该套件");
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(editor->分类设置框.Count(), 5);
}

// A kit deleted with its components leaves no kit without them.
TEST_F(CategorySubtreeTest, ATopLevelDeleteTakesAKitWithItsComponents) {
  AddKit("服装", "109", "104");
  OpenEditor();
  Select(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"105"}));
  EXPECT_EQ(editor->分类设置框.Count(), 1);
}

// Goods with stock are not deleted with their category: the books would keep a stock value no
// goods item holds. A sibling whose path merely begins alike (服装2) holds stock that is not the
// deleted category's.
TEST_F(CategorySubtreeTest, ATopLevelDeleteIsRefusedWhileAnyOfItsGoodsHoldsStock) {
  AddPlainGoods("106", "马甲", "服装\\男士服装\\衬衫", "3");
  AddPlainGoods("107", "短裙", "服装2", "4");
  OpenEditor();
  const goods_test::TableTexts goods_before = Texts(Goods());
  const goods_test::TableTexts rows_before = Texts(Commission());
  Select(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(BoxTexts(script).back(),
            "发现商品“106”尚有库存，不能删除\n请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和"
            "金额改为0");
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(Texts(Commission()), rows_before);
  EXPECT_EQ(editor->分类设置框.Count(), 5);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategorySubtreeTest, ASiblingsStockDoesNotKeepTheCategoryAndIsRefusedWhenItsOwnGoes) {
  AddPlainGoods("107", "短裙", "服装2", "4");
  OpenEditor();
  Select(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"105", "107"}));
  ASSERT_EQ(editor->分类设置框.Count(), 1);

  Select(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(7);
  EXPECT_EQ(BoxTexts(script).back(),
            "发现商品“107”尚有库存，不能删除\n请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和"
            "金额改为0");
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"105", "107"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategorySubtreeTest, ARefileThatCannotWriteTheRowsLeavesGoodsRowsAndTreeAsTheyWere) {
  OpenEditor();
  const goods_test::TableTexts goods_before = Texts(Goods());
  // Another change holds the commission table, so the refile cannot take it.
  rt::TableChange other;
  ASSERT_TRUE(other.Open({{Commission(), Password()}}));
  editor->分类设置框.Expand(0);
  Select(1);
  rt::test::ExpectInputBox(script, "男装");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RenameCategoryOnDoubleClick();
  other.Rollback();
  EXPECT_EQ(BoxTexts(script).back(), "无法写入 " + ShownFileName(Goods()) + "（表文件已在另一个修改中）")
      << "the table by its folder and name, and the reason";
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(editor->分类设置框.Title(1), "男士服装");
  EXPECT_TRUE(surprises.empty());
}

// Emptying every category deletes every goods item, and so is refused as a top-level delete is:
// goods holding stock would leave the books a stock value no goods item holds.
TEST_F(CategorySubtreeTest, ClearAndRefillIsRefusedWhileAnyGoodsItemHoldsStock) {
  AddPlainGoods("106", "马甲", "服装2", "3");
  OpenEditor();
  const goods_test::TableTexts goods_before = Texts(Goods());
  const goods_test::TableTexts rows_before = Texts(Commission());
  const goods_test::TableTexts categories_before = Texts(goods.TableSet().categories);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(2);
  EXPECT_EQ(LastBox(),
            "发现商品“106”尚有库存，不能删除\n请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和"
            "金额改为0");
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(Texts(Commission()), rows_before);
  EXPECT_EQ(Texts(goods.TableSet().categories), categories_before);
  EXPECT_EQ(editor->分类设置框.Count(), 5);
  EXPECT_FALSE(editor->TreeChanged());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CategorySubtreeTest, ClearAndRefillEmptiesCategoriesGoodsAndRowsOnlyAfterOk) {
  OpenEditor();
  const goods_test::TableTexts before = Texts(Goods());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerCancel);
  editor->RunCategoryCommand(2);
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(script.Seen().back().title, "危险操作，请慎重");

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  editor->RunCategoryCommand(2);
  EXPECT_EQ(Texts(Goods()).size(), 1u);
  EXPECT_EQ(Texts(Commission()).size(), 1u);
  EXPECT_EQ(Texts(goods.TableSet().categories).size(), 1u);
  EXPECT_EQ(editor->分类设置框.Count(), 0);
  EXPECT_EQ(editor->CategoryCodeTree.Count(), 0);
  EXPECT_TRUE(surprises.empty());
}

// 清空重填 empties the stored categories at once, not at a 保存: the navigator that opened the
// editor with its 分类 drops them on its closing, though no 保存 came before in the editor's run.
TEST_F(CategorySubtreeTest, TheNavigatorDropsTheCategoriesClearAndRefillRemovedWithoutASave) {
  Open();
  ASSERT_EQ(navigator.属性分类框.Count(), 5);
  script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, CategoryEditor::kCaption);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);  // 确认要清空吗？
    // 清空重填, the second of the buttons above the tree.
    rt::test::Mouse(loop.window, rt::test::MouseAction::kClick, CategoryEditor::kWidth - 320 + 76 + 38, 80);
    rt::test::ProcessPendingEvents();
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  navigator.OpenCategoryEditor();
  EXPECT_EQ(script.Seen().back().title, "危险操作，请慎重");
  EXPECT_EQ(Texts(goods.TableSet().categories).size(), 1u) << "the categories were not emptied";
  EXPECT_EQ(navigator.属性分类框.Count(), 0);
  EXPECT_EQ(navigator.CategoryCodeTree.Count(), 0);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// The goods editor's category chooser (所在分类's 打开) offers the categories as they are stored now:
// an old name or a category since removed would file a new item under a path no category has.
TEST_F(CategorySubtreeTest, TheGoodsEditorsChooserOffersTheCategoriesAsLastSaved) {
  Open();
  const auto save_and_close = [&](const std::function<void()>& change) {
    editor = std::make_unique<CategoryEditor>(goods_ui, goods, &navigator.属性分类框);
    ASSERT_TRUE(editor->Create(0));
    editor->form.Show();
    change();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    editor->RunCategoryCommand(4);
    ASSERT_EQ(LastBox(), "完成");
    editor.reset();
  };
  const auto open_chooser = [&]() -> rt::TreeBox& {
    rt::TreeBox& chooser = Editor().分类显示框;
    if (chooser.Visible()) Editor().按钮2.Click();
    Editor().按钮2.Click();
    rt::test::ProcessPendingEvents();
    return chooser;
  };
  save_and_close([&] {
    editor->分类设置框.Expand(0);
    Select(1);
    rt::test::ExpectInputBox(script, "男装");
    editor->RenameCategoryOnDoubleClick();
  });
  rt::TreeBox& chooser = open_chooser();
  ASSERT_EQ(chooser.Count(), 5);
  EXPECT_EQ(chooser.Title(1), "男装");
  chooser.EnsureVisible(1);
  ASSERT_TRUE(rt::test::DoubleClickTreeItem(chooser.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Editor().分类框.Text(), "服装\\男装");

  save_and_close([&] {
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    editor->RunCategoryCommand(2);
  });
  EXPECT_EQ(open_chooser().Count(), 0) << "no category is left to choose";
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
