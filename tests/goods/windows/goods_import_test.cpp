// Goods import: copies of a template goods item made one by one or in a batch from the goods
// editor, and a template's cell description handed to a detail box.
#include "goods/goods_import.h"

#include <gtest/gtest.h>

#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "goods/windows/goods_import_window.h"
#include "goods_windows_fixture.h"
#include "runtime/text/gbk.h"
#include "support/refused_writes.h"

namespace {

using namespace tarvin;
using goods_test::BoxTexts;

TEST(BlankMatrixFromHeader, GivesTheHeadersShapeWithTotalsWhateverCameBefore) {
  const struct {
    const char* header;
    const char* blank;
  } cases[] = {{"&", " "}, {"红!黄&1!2", "!! &!! &!! "}, {"红&1", "! &! "}, {"红!黄!蓝&1", "! &! &! &! "}};
  for (const auto& c : cases) EXPECT_EQ(BlankMatrixFromHeader(c.header), c.blank) << c.header;
}

class GoodsImportTest : public goods_test::GoodsWindowsFixture {
 protected:
  GoodsImportTest() {
    AddWarehouses({{401, "总仓"}, {402, "二仓"}});
    AddCategory("服装", 1, 1);
    AddCategory("上衣", 2, 3);
    AddCategory("鞋", 1, 2);
    AddGoods({{"分类", "服装\\上衣"},
              {"商品编号", "T1"},
              {"商品名称", "衬衫"},
              {"扩展方式", "0|0|0|0|0|1|0|0"},
              {"单位", "件!1&箱!12"},
              {"表头", "&"},
              {"库存上限", "50"},
              {"库存下限", "5"},
              {"合计数量", "7"},
              {"总条码", "T1"},
              {"K401数量", "7"}});
    AddGoods({{"分类", "鞋"},
              {"商品编号", "M1"},
              {"商品名称", "跑鞋"},
              {"扩展方式", "2|1|0|0|1|0|0|0"},
              {"单位", "双"},
              {"表头", "红!黄&1!2"},
              {"内容", "38!39! &40!! &!! "},
              {"图片", "a!b!0&c!!0&0!0!0"},
              {"K401数量", "1!1!2&0!0!0&1!1!2"},
              {"合计数量", "1!1!2&0!0!0&1!1!2"}});
  }
  std::string Field(const std::string& code, const std::string& field) const {
    return FieldOfCode(Goods(), code, field);
  }
  // The goods editor prepared a new item with this code under this category.
  // The batch import over 服装\上衣, selected in the navigator, from the template T1.
  void OpenBatch(GoodsImportWindow& window) {
    Open();
    navigator.属性分类框.Expand(0);
    navigator.属性分类框.SetSelection(1);
    rt::test::ProcessPendingEvents();
    PrepareEditor("", "服装\\上衣");
    ASSERT_TRUE(window.Create(0));
    window.编号框.SetText("T1");
  }
  void PrepareEditor(const std::string& code, const std::string& category) {
    Editor().编号框.SetText(code);
    Editor().分类框.SetText(category);
  }
  // Every list row shows the view record r − 1 of the same code.
  void ExpectListAddressesItsOwnGoods() {
    const std::vector<std::string> view = CodesOf(View());
    EXPECT_EQ(ListCodes(), view);
  }
};

TEST_F(GoodsImportTest, APlainCopyKeepsUnitsFlagsHeadsAndLimitsWithEmptyCellAndStockFieldsAndIsMadeOnce) {
  Open();
  PrepareEditor("T2", "服装\\上衣");
  GoodsImportWindow window(goods, navigator);
  ASSERT_TRUE(window.Create(0));
  window.编号框.SetText("T1");
  window.新建名称框.SetText("新衬衫");
  window.ImportSingleGoods();
  EXPECT_EQ(Field("T2", "商品名称"), "新衬衫");
  EXPECT_EQ(Field("T2", "分类"), "服装\\上衣");
  EXPECT_EQ(Field("T2", "单位"), "件!1&箱!12");
  EXPECT_EQ(Field("T2", "扩展方式"), "0|0|0|0|0|1|0|0");
  EXPECT_EQ(Field("T2", "表头"), "&");
  EXPECT_EQ(Field("T2", "库存上限"), "50");
  EXPECT_EQ(Field("T2", "库存下限"), "5");
  EXPECT_EQ(Field("T2", "助记码"), QuickCodeOf("新衬衫"));
  for (const char* field : {"合计数量", "合计金额", "价格", "图片", "K401数量", "K402金额"})
    EXPECT_EQ(Field("T2", field), "") << field;
  // A plain item is found by its code as article number, as when the editor makes it.
  EXPECT_EQ(Field("T2", "总条码"), "T2");
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(FindGoodsByArticleCode(*table, "T2").record, 0);
  EXPECT_EQ(table->ReadText("商品编号"), "T2");
  EXPECT_EQ(CodesOf(Commission()), (std::vector<std::string>{"T1", "M1", "T2"}));
  EXPECT_EQ(ListCodes().back(), "T2");
  EXPECT_EQ(Editor().编号框.Text(), "T2");
  ExpectListAddressesItsOwnGoods();
  // 单条 pressed again with nothing changed would copy the template under the same code: the editor
  // shows the copy just made, so the second is refused by its code and the table is as after one.
  const goods_test::TableTexts once = Texts(Goods());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.ImportSingleGoods();
  EXPECT_EQ(BoxTexts(script).back(), "编号重复，请修改");
  EXPECT_EQ(Texts(Goods()), once);
  EXPECT_EQ(CodesOf(Commission()), (std::vector<std::string>{"T1", "M1", "T2"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsImportTest, TheQuickCodeOfALongNameIsStoredAsItsFirstTenBytes) {
  Open();
  PrepareEditor("T2", "服装\\上衣");
  GoodsImportWindow window(goods, navigator);
  ASSERT_TRUE(window.Create(0));
  window.编号框.SetText("T1");
  window.新建名称框.SetText("纯棉长袖圆领休闲衬衫上衣");
  window.ImportSingleGoods();
  EXPECT_EQ(Field("T2", "商品名称"), "纯棉长袖圆领休闲衬衫上衣");
  EXPECT_EQ(Field("T2", "助记码"), "cmzxylxxcs");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsImportTest, AMatrixCopyWithTheAmountFlagGetsBlankAmountMatricesAndNoQuantities) {
  Open();
  PrepareEditor("M2", "鞋");
  GoodsImportWindow window(goods, navigator);
  ASSERT_TRUE(window.Create(0));
  window.编号框.SetText("M1");
  window.新建名称框.SetText("童鞋");
  window.ImportSingleGoods();
  for (const char* field : {"合计金额", "K401金额", "K402金额", "图片"})
    EXPECT_EQ(Field("M2", field), "!! &!! &!! ") << field;
  for (const char* field : {"合计数量", "K401数量", "价格"}) EXPECT_EQ(Field("M2", field), "") << field;
  EXPECT_EQ(Field("M2", "内容"), "38!39! &40!! &!! ");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsImportTest, SingleImportsThatWouldBreakTheTableAddNothing) {
  Open();
  const struct {
    const char* editor_code;
    const char* category;
    const char* template_code;
    const char* name;
    const char* message;
  } cases[] = {
      {"X1", "服装\\上衣", "", "新", "没有指定导入商品"},
      {"X1", "服装\\上衣", "T1", "", "没有指定导入商品的名称"},
      {"M1", "服装\\上衣", "T1", "新", "编号重复，请修改"},
      {"X1", "服装\\上衣", "NONE", "新", "商品不存在！"},
      {"X1", "", "T1", "新", "本条商品设置不完整，请修改设置后再导入"},
      {"X1", "服装\\裤子", "T1", "新", "商品分类不正确，请修改分类"},
      // The table keeps 20 bytes of a code: a longer one would be cut into another item's.
      {"123456789012345678901", "服装\\上衣", "T1", "新", "商品编号不能超过20个字节，请修改"},
      {"X1", "服装\\上衣", "T1", "新*2", "商品名称“新*2”中不能有分隔符“*”，请修改"},
      {"X1", "服装\\上衣", "T1", "纯棉长袖条纹衬衫纯棉长袖条纹衬衫纯棉长袖条纹",
       "商品名称不能超过40个字节，请修改"},
  };
  const goods_test::TableTexts before = Texts(Goods());
  for (const auto& c : cases) {
    PrepareEditor(c.editor_code, c.category);
    GoodsImportWindow window(goods, navigator);
    ASSERT_TRUE(window.Create(0));
    window.编号框.SetText(c.template_code);
    window.新建名称框.SetText(c.name);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.ImportSingleGoods();
    EXPECT_EQ(BoxTexts(script).back(), c.message);
    EXPECT_EQ(Texts(Goods()), before) << c.message;
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsImportTest, BatchCodesFollowTheCategoryCodeAndSkipCodesTakenAnywhere) {
  AddCategory("帽", 1, 4);
  const struct {
    int goods_in_category;
    const char* taken_elsewhere;
    const char* expected;
    std::vector<std::string> own_codes = {};
  } cases[] = {{0, "", "4101"},
               {9, "", "4110"},
               {9, "4110", "4111"},
               {0, "4101", "4102"},
               // 4101 to 4103 deleted: none of their codes is made again.
               {0, "", "4106", {"4104", "4105"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Goods(), Password()));
    ASSERT_TRUE(table.MarkDeleted(rt::TableFilter().StartsWith("商品编号", "4")) && table.Purge());
    table.Close();
    for (int i = 1; i <= c.goods_in_category; ++i) AddPlainGoods("4x" + std::to_string(i), "货", "帽");
    for (const std::string& code : c.own_codes) AddPlainGoods(code, "货", "帽");
    if (*c.taken_elsewhere) AddPlainGoods(c.taken_elsewhere, "别处", "鞋");
    goods.GoodsModuleEntry(99, 0);
    const ImportCopy copy = PrepareImportCopy(goods, "T1", "帽");
    ASSERT_EQ(copy.outcome, ImportCopyOutcome::kReady);
    EXPECT_EQ(NextCategoryGoodsCode(*goods.CurrentTable(Goods()), copy, true), c.expected);
  }
  EXPECT_EQ(BatchCode("3101", 3), "3103");
  EXPECT_EQ(BatchCode("0101", 1), "101");
  EXPECT_EQ(BatchCode("AB", 2), "AB2");
}

TEST_F(GoodsImportTest, ABatchWhoseMadeNameWouldNotFitAddsNothing) {
  GoodsImportWindow window(goods, navigator);
  ASSERT_NO_FATAL_FAILURE(OpenBatch(window));
  // The brand and the category's title make the name, past its 40 bytes.
  for (const char* name : {"红", "纯棉长袖条纹衬衫纯棉长袖条纹衬衫纯棉长袖条"}) window.品牌框.AddItem(name);
  window.ToggleAllBrands();
  window.ToggleAllBrands();
  const goods_test::TableTexts before = Texts(Goods());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.ImportGoodsBatch();
  EXPECT_EQ(BoxTexts(script).back(),
            "纯棉长袖条纹衬衫纯棉长袖条纹衬衫纯棉长袖条上衣：商品名称不能超过40个字节，请修改");
  EXPECT_EQ(Texts(Goods()), before) << "not even the name that fits";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsImportTest, ABatchMakesOneGoodsPerTickedNameAndNoTickAddsNothingButRefreshes) {
  GoodsImportWindow window(goods, navigator);
  ASSERT_NO_FATAL_FAILURE(OpenBatch(window));
  for (const char* name : {"红", "蓝", "红"}) window.品牌框.AddItem(name);

  const goods_test::TableTexts before = Texts(Goods());
  rt::GridSetRowCount(navigator.List(), kNavigatorHeaderRows);
  window.ImportGoodsBatch();
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"T1"}));

  window.ToggleAllBrands();  // the design caption "全部" clears first
  EXPECT_EQ(window.品牌框.TickedCount(), 0);
  window.ToggleAllBrands();
  EXPECT_EQ(window.品牌框.TickedCount(), 3);
  window.品牌框.SetTicked(1, false);
  window.ImportGoodsBatch();
  EXPECT_EQ(Field("3102", "商品名称"), "红上衣");
  EXPECT_EQ(Field("3103", "商品名称"), "红上衣");
  EXPECT_EQ(Field("3103", "分类"), "服装\\上衣");
  EXPECT_EQ(CodesOf(Commission()), (std::vector<std::string>{"T1", "M1", "3102", "3103"}));
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"T1", "3102", "3103"}));
  ExpectListAddressesItsOwnGoods();
  window.RemoveTickedBrands();
  EXPECT_EQ(window.品牌框.Count(), 1);
  EXPECT_TRUE(surprises.empty());
}

// A plain copy is scanned by its code (its 总条码): a code another item is scanned by would sell
// that item. Batch codes move past such codes, and a single import's code is refused.
TEST_F(GoodsImportTest, ImportedCodesNeverTakeAnotherItemsArticleCode) {
  AddGoods(testing_support::WithHeads({{"分类", "鞋"},
                                       {"商品编号", "M2"},
                                       {"商品名称", "凉鞋"},
                                       {"扩展方式", "2|0|0|1|0|0|0|0"},
                                       {"单位", "双"},
                                       {"总条码", "3102!3103!6205&!!0&3102!3103!6205"}},
                                      "红!黄&1!2"));
  GoodsImportWindow window(goods, navigator);
  ASSERT_NO_FATAL_FAILURE(OpenBatch(window));
  for (const char* name : {"红", "蓝"}) window.品牌框.AddItem(name);
  window.ToggleAllBrands();
  window.ToggleAllBrands();
  window.ImportGoodsBatch();
  EXPECT_EQ(Field("3102", "商品名称"), "(none)");
  EXPECT_EQ(Field("3103", "商品名称"), "(none)");
  EXPECT_EQ(Field("3104", "商品名称"), "红上衣");
  EXPECT_EQ(Field("3105", "商品名称"), "蓝上衣");
  rt::TableFile* table = goods.CurrentTable(Goods());
  ASSERT_NE(table, nullptr);
  for (const char* code : {"3102", "3103"}) {
    ASSERT_NE(FindGoodsByArticleCode(*table, code).record, 0) << code;
    EXPECT_EQ(table->ReadText("商品编号"), "M2") << code;
  }

  const goods_test::TableTexts before = Texts(Goods());
  PrepareEditor("3103", "服装\\上衣");
  GoodsImportWindow single(goods, navigator);
  ASSERT_TRUE(single.Create(0));
  single.编号框.SetText("T1");
  single.新建名称框.SetText("新");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  single.ImportSingleGoods();
  EXPECT_EQ(BoxTexts(script).back(), "“3103”已是其他商品的货号，请修改");
  EXPECT_EQ(Texts(Goods()), before);

  // Inside the change too: a copy whose code another item is scanned by adds nothing.
  const ImportCopy copy = PrepareImportCopy(goods, "T1", "服装\\上衣");
  ASSERT_EQ(copy.outcome, ImportCopyOutcome::kReady);
  const ImportResult refused = ImportGoodsCopies(goods, copy, {{"X9", "新"}, {"3102", "新"}}, "服装\\上衣");
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.table_error, "“3102”已是其他商品的货号，请修改");
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_TRUE(surprises.empty());
}

// 单条 over tables that do not take the copy the way a shop's folder would leave them: a goods or
// commission table refusing writes, a categories table cut in half; and 查找 over a goods table cut
// in half. The one box names the table and the engine's reason, never a category or template not
// there, and nothing is added.
TEST_F(GoodsImportTest, ATableThatDoesNotTakeTheCopyIsNamedWithItsReason) {
  Open();
  const std::string categories = goods.TableSet().categories;
  const struct {
    std::string table;
    bool cut;  // else refusing writes
    std::string named;
  } cases[] = {
      {Goods(), false, "无法写入 spk\\spkc.edb（"},
      {Commission(), false, "无法写入 tck\\tcb.edb（"},
      {categories, true, "无法读取 spk\\spxl.edb（"},
  };
  const goods_test::TableTexts before = Texts(Goods());
  const std::vector<std::string> commission = CodesOf(Commission());
  for (const auto& c : cases) {
    SCOPED_TRACE(rt::GbkToUtf8(c.named));
    std::string intact;
    ASSERT_TRUE(rt::ReadFileBytes(c.table, intact));
    std::optional<testing_support::RefusedWrites> refusing;
    if (c.cut) {
      // As at an entry that found it damaged: the module holds it closed.
      goods.CloseAllTables();
      ASSERT_TRUE(rt::WriteFileBytes(c.table, intact.substr(0, intact.size() / 2)));
    } else {
      refusing.emplace(rt::ToOsPath(c.table));
    }
    PrepareEditor("X1", "服装\\上衣");
    GoodsImportWindow window(goods, navigator);
    ASSERT_TRUE(window.Create(0));
    window.编号框.SetText("T1");
    window.新建名称框.SetText("新");
    const std::size_t seen = BoxTexts(script).size();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.ImportSingleGoods();
    refusing.reset();
    ASSERT_EQ(BoxTexts(script).size(), seen + 1);
    const std::string said = BoxTexts(script).back();
    EXPECT_TRUE(said.starts_with(c.named) && said.ends_with("）")) << rt::GbkToUtf8(said);
    if (c.cut) {
      goods.CloseAllTables();
      ASSERT_TRUE(rt::WriteFileBytes(c.table, intact));
    }
    EXPECT_EQ(Texts(Goods()), before);
    EXPECT_EQ(CodesOf(Commission()), commission);
  }
  // 查找 over a goods table cut in half: the table, never "商品不存在！".
  std::string intact;
  ASSERT_TRUE(rt::ReadFileBytes(Goods(), intact));
  goods.CloseAllTables();
  ASSERT_TRUE(rt::WriteFileBytes(Goods(), intact.substr(0, intact.size() / 2)));
  GoodsImportWindow window(goods, navigator);
  ASSERT_TRUE(window.Create(0));
  window.编号查找框.SetText("T1");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.FindImportTemplate();
  const std::string said = BoxTexts(script).back();
  EXPECT_TRUE(said.starts_with("无法读取 spk\\spkc.edb（") && said.ends_with("）")) << rt::GbkToUtf8(said);
  EXPECT_EQ(window.编号框.Text(), "");
  ASSERT_TRUE(rt::WriteFileBytes(Goods(), intact));
  EXPECT_TRUE(surprises.empty());
}

class DetailImportTest : public GoodsImportTest {
 protected:
  DetailTarget Target(int number) {
    return {.number = number,
            .titles = [] { return std::array<std::string, 3>{}; },
            .set_titles = [](const std::array<std::string, 3>&) {},
            .parse = [this](std::string_view text) { received = std::string(text); },
            .rebuild =
                [this] {
                  ++rebuilt;
                  return true;
                }};
  }
  std::string received = "(nothing)";
  int rebuilt = 0;
};

TEST_F(DetailImportTest, APlainTemplateFillsCodeNameAndFirstParameterOnly) {
  goods.GoodsModuleEntry(99, 0);
  GoodsImportWindow window(goods, Target(2));
  ASSERT_TRUE(window.Create(0));
  window.编辑框1.SetText("旧");
  window.编号查找框.SetText("T1");
  window.FindImportTemplate();
  EXPECT_EQ(window.编号框1.Text(), "T1");
  EXPECT_EQ(window.名称框1.Text(), "衬衫");
  EXPECT_EQ(window.组合框1.Count(), 0);
  EXPECT_EQ(window.编辑框1.Text(), "旧");
  EXPECT_EQ(window.编辑框2.Text(), "");
  window.ReturnImportedDetail();
  EXPECT_EQ(received, "(nothing)");
}

TEST_F(DetailImportTest, TheChosenCellOfAMatrixTemplateReachesTheStockSheetsBox) {
  goods.GoodsModuleEntry(99, 0);
  GoodsImportWindow window(goods, Target(2));
  ASSERT_TRUE(window.Create(0));
  window.编号查找框.SetText("M1");
  window.FindImportTemplate();
  ASSERT_EQ(window.组合框1.Count(), 2);
  window.组合框1.SetListIndex(1);
  ASSERT_GE(window.组合框2.Count(), 1);
  EXPECT_EQ(window.组合框2.ItemText(0), "40");
  window.组合框2.SetListIndex(0);
  window.ReturnImportedDetail();
  EXPECT_EQ(received, "c");
  EXPECT_EQ(rebuilt, 1);
}

TEST_F(DetailImportTest, TheBasicEditorTakesTheDescriptionOfTheTemplateShownOrOfItsChosenCell) {
  goods.GoodsModuleEntry(99, 0);
  GoodsImportWindow window(goods, Target(1));
  ASSERT_TRUE(window.Create(0));
  window.ReturnImportedDetail();
  EXPECT_EQ(received, "(nothing)");
  window.导入分类框.SetSelection(2);  // 鞋
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(window.导入商品表.Grid()), 2);
  rt::GridMoveCursor(window.导入商品表.Grid(), 1, 2);
  window.PickImportTemplate();
  // 跑鞋 keeps a description per cell: its whole text is a matrix no detail box reads, so the
  // chosen cell's is taken, and none without a choice.
  window.ReturnImportedDetail();
  EXPECT_EQ(received, "(nothing)");
  window.组合框1.SetListIndex(1);
  window.RefillSecondParameter();
  window.组合框2.SetListIndex(0);
  window.ReturnImportedDetail();
  EXPECT_EQ(received, "c");
}

TEST_F(DetailImportTest, AKeyboardSelectionInTheCategoryTreeDoesNotReloadThePicker) {
  goods.GoodsModuleEntry(99, 0);
  const goods_test::TableTexts view = Texts(View());
  GoodsImportWindow window(goods, Target(2));
  ASSERT_TRUE(window.Create(0));
  window.ShowImportCategoryGoods(rt::kCauseKeyboard);
  EXPECT_EQ(rt::GridRowCount(window.导入商品表.Grid()), 1);
  window.ShowImportCategoryGoods(rt::kCauseMouse);
  EXPECT_EQ(rt::GridRowCount(window.导入商品表.Grid()), 3);
  // The picker stages apart from the navigator's view.
  EXPECT_EQ(Texts(View()), view);
}

// A template that keeps one description for the whole item gives that description for whichever
// cell is chosen; taken as the first cell's alone, every other cell gave an empty text, which
// replaced the description the stock sheet's cell held.
TEST_F(DetailImportTest, ATemplateWithOneDescriptionGivesItForEveryCell) {
  const std::string detail = "※纯棉※※※※描述1|描述2|描述3  ";
  AddGoods({{"分类", "鞋"},
            {"商品编号", "M3"},
            {"商品名称", "布鞋"},
            {"扩展方式", "2|0|0|0|0|0|0|0"},
            {"单位", "双"},
            {"表头", "红!黄&1!2"},
            {"内容", "38!39! &40!! &!! "},
            {"图片", detail}});
  goods.GoodsModuleEntry(99, 0);
  for (const auto [first, second] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
    SCOPED_TRACE(first * 10 + second);
    GoodsImportWindow window(goods, Target(2));
    ASSERT_TRUE(window.Create(0));
    window.编号查找框.SetText("M3");
    window.FindImportTemplate();
    ASSERT_EQ(window.组合框1.Count(), 2);
    window.组合框1.SetListIndex(first);
    ASSERT_GT(window.组合框2.Count(), second);
    window.组合框2.SetListIndex(second);
    received = "(nothing)";
    window.ReturnImportedDetail();
    EXPECT_EQ(received, detail);
  }
  // The basic editor takes it with no cell chosen.
  GoodsImportWindow basic(goods, Target(1));
  ASSERT_TRUE(basic.Create(0));
  basic.编号查找框.SetText("M3");
  basic.FindImportTemplate();
  received = "(nothing)";
  basic.ReturnImportedDetail();
  EXPECT_EQ(received, detail);
}

}  // namespace
