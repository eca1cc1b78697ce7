#include "stock/kit_composer.h"

#include <gtest/gtest.h>

#include "core/read_result.h"
#include "goods/goods_changes.h"
#include "goods/goods_fixture.h"
#include "goods/goods_lookup.h"
#include "goods/goods_tables.h"
#include "goods/kit_list.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"

namespace {

using namespace tarvin;
namespace ec = kit_edit_column;
namespace lc = kit_list_column;

constexpr char kKitFlags[] = "0|0|0|0|0|0|0|1";
constexpr char kMatrixKitFlags[] = "2|0|0|0|0|0|0|1";

// Components 袜子 (no heads) and T恤 (红 S/M, 黄 M); kits K01 (plain, one row), K02 (matrix 红
// and 黄 by positions 1 and 2, nothing composed), K03 (plain, empty) and K04 (matrix, no
// composition at all, as another build's editor saved it).
class KitComposerTest : public goods_test::GoodsFixture {
 protected:
  KitComposerTest() {
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}});
    AddGoods({{"商品编号", "A01"}, {"商品名称", "袜子"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"表头", "&"}});
    AddGoods({{"商品编号", "K01"},
              {"商品名称", "套装一"},
              {"扩展方式", kKitFlags},
              {"合计数量", "A01*综合*综合*2*综合"}});
    AddGoods({{"商品编号", "C01"},
              {"商品名称", "T恤"},
              {"扩展方式", "2|0|0|0|0|0|0|0"},
              {"表头", "红!黄&1!2"},
              {"内容", "S!M! &M!! &!! "}});
    // Matrix kits, written by hand: no editor writes one (it clears a kit's 数量 tick), yet the
    // composer keeps matrix paths for them.
    AddCraftedGoods({{"商品编号", "K02"},
                     {"商品名称", "套装二"},
                     {"扩展方式", kMatrixKitFlags},
                     {"表头", "红!黄&1!2"},
                     {"合计数量", "!! &!! &!! "}});
    AddGoods({{"商品编号", "K03"}, {"商品名称", "套装三"}, {"扩展方式", kKitFlags}});
    AddCraftedGoods(
        {{"商品编号", "K04"}, {"商品名称", "套装四"}, {"扩展方式", kMatrixKitFlags}, {"表头", "红&1"}});
    goods.GoodsModuleEntry(99, 0);
    composer.InitGrids();
    EXPECT_TRUE(composer.LoadKitList());
  }
  ~KitComposerTest() override {
    for (rt::GridHandle grid : {grids.list, grids.edit, grids.quantity, grids.preview}) rt::DestroyGrid(grid);
  }

  // The picker's goods: the scratch table refilled with every goods item that is not a kit.
  void ListComponents() {
    rt::TableFile* scratch = goods.CurrentTable(goods.TableSet().view);
    ASSERT_TRUE(scratch->RemoveAll());
    ASSERT_TRUE(scratch->AppendFrom(Goods(), Password(), rt::Selection([](const rt::TableFile& t) {
                                      return !ExtensionFlags::Parse(t.ReadText("扩展方式")).IsKit();
                                    })));
  }
  int ListRowOf(const std::string& code) {
    for (int row = 1; row < rt::GridRowCount(grids.list); ++row)
      if (rt::GridCellText(grids.list, row, lc::kCode) == code) return row;
    return 0;
  }
  std::string Edit(int row, int column) { return rt::GridCellText(grids.edit, row, column); }
  int EditRows() { return rt::GridRowCount(grids.edit) - 1; }
  std::string Stored(const std::string& code) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Goods(), Password()));
    for (bool more = table.First(); more; more = table.Next())
      if (table.ReadText("商品编号") == code) return table.ReadText("合计数量");
    return "<missing>";
  }
  // Chooses item k of what a double click on the cell offers.
  KitMessage Choose(int row, int column, int k) {
    const std::vector<std::string> items = composer.ChoicesFor(row, column);
    KitMessage message;
    EXPECT_LT(k, static_cast<int>(items.size()));
    composer.ApplyChoice(row, column, k, items[static_cast<std::size_t>(k)], message);
    return message;
  }

  GoodsModule goods{context};
  KitGrids grids{rt::CreateGrid(), rt::CreateGrid(), rt::CreateGrid(), rt::CreateGrid()};
  KitComposer composer{goods, grids};
};

TEST_F(KitComposerTest, ListsEveryKitInTableOrderAndNothingElse) {
  ASSERT_EQ(rt::GridRowCount(grids.list), 5);
  const char* codes[] = {"K01", "K02", "K03", "K04"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rt::GridCellText(grids.list, i + 1, lc::kCode), codes[i]);
  EXPECT_FALSE(rt::GridCellTicked(grids.list, 1, lc::kRange));
  EXPECT_TRUE(rt::GridCellTicked(grids.list, 2, lc::kRange));
  EXPECT_EQ(rt::GridCellText(grids.list, 2, lc::kRowItems), "红!黄");
  EXPECT_EQ(rt::GridCellText(grids.list, 2, lc::kColumnItems), "1!2");
  EXPECT_EQ(rt::GridCellText(grids.edit, 0, ec::kRowItem), "颜色");
}

TEST_F(KitComposerTest, APlainKitOfOneRowOpensAndSavesBackUnchanged) {
  composer.OpenKit(ListRowOf("K01"));
  EXPECT_EQ(composer.ButtonTwoCaption(), "保存");
  ASSERT_EQ(EditRows(), 1);
  EXPECT_EQ(Edit(1, ec::kCode), "A01");
  EXPECT_EQ(Edit(1, ec::kName), "袜子");
  EXPECT_EQ(Edit(1, ec::kRowItem), "综合");
  EXPECT_EQ(Edit(1, ec::kColumnItem), "综合");
  const KitMessage message = composer.SaveKitList();
  EXPECT_EQ(message.text, "保存成功！");
  EXPECT_EQ(Stored("K01"), "A01*综合*综合*2*综合");
}

// The kit window read its components when the kit was opened: a component renamed meanwhile in
// 商品录入 (the stored kit follows it there) is found gone inside the save, which refuses, naming
// the way forward, instead of writing the old code back; the kit opened again reads what is stored
// and saves. A matrix kit's cell lists are checked alike.
TEST_F(KitComposerTest, ASaveNamingAComponentRenamedSinceTheKitWasOpenedIsRefused) {
  RegisterGoodsKeyHolders(context.key_holders);
  const auto rename = [&](const std::string& from, const std::string& to) {
    goods.CloseAllTables();
    GoodsModule editor{context};
    editor.GoodsModuleEntry(99, 0);
    rt::TableFile* table = editor.CurrentTable(editor.TableSet().goods);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(FindGoodsByCode(*table, from), 0);
    const GoodsEntry loaded = ReadGoodsEntry(*table);
    GoodsEntry entry = loaded;
    entry.code = to;
    const bool plain = !ExtensionFlags::Parse(loaded.flags).IsMatrix();
    ASSERT_EQ(RewriteGoodsItem(editor, from, loaded, entry, {.plain = plain}).outcome,
              GoodsWriteOutcome::kDone);
    editor.CloseAllTables();
  };
  const std::string gone = "组件“A01”已改号或删除，套件不能保存\n请在套餐列表中重新打开该套件后再修改";
  composer.OpenKit(ListRowOf("K01"));
  ASSERT_EQ(Edit(1, ec::kCode), "A01");
  rename("A01", "A09");
  ASSERT_EQ(Stored("K01"), "A09*综合*综合*2*综合") << "the stored kit follows the rename";
  EXPECT_EQ(composer.SaveKitList().text, gone);
  EXPECT_EQ(Stored("K01"), "A09*综合*综合*2*综合") << "the old code is written back";
  composer.OpenKit(ListRowOf("K01"));
  EXPECT_EQ(Edit(1, ec::kCode), "A09");
  EXPECT_EQ(composer.SaveKitList().text, "保存成功！");
  EXPECT_EQ(Stored("K01"), "A09*综合*综合*2*综合");

  // A cell of a matrix kit composed of C01, which is renamed before the kit is saved.
  ListComponents();
  composer.OpenKit(ListRowOf("K02"));
  rt::GridMoveCursor(grids.preview, 1, 1);
  ASSERT_TRUE(composer.AddKitComponent(2).empty());  // T恤
  ASSERT_TRUE(Choose(1, ec::kRowItem, 0).empty());
  ASSERT_TRUE(Choose(1, ec::kColumnItem, 0).empty());
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "1");
  ASSERT_EQ(composer.ComposeKitCell(1, 1).text, "");
  rename("C01", "C09");
  EXPECT_EQ(composer.SaveKitMatrix().text,
            "组件“C01”已改号或删除，套件不能保存\n请在套餐列表中重新打开该套件后再修改");
  EXPECT_EQ(Stored("K02"), "!! &!! &!! ");
}

// The goods table unreadable: a list kit's and a matrix kit's save each say which table and why
// before "保存失败", and the kit stays as stored.
TEST_F(KitComposerTest, AFailedSaveSaysTheTableAndWhy) {
  const std::string stored = Stored("K01");
  for (const bool matrix : {false, true}) {
    SCOPED_TRACE(matrix ? "matrix" : "list");
    composer.OpenKit(ListRowOf(matrix ? "K02" : "K01"));
    goods.CloseAllTables();
    ASSERT_TRUE(rt::RenamePath(Goods(), Goods() + ".away"));
    ASSERT_TRUE(rt::CreateFolder(Goods()));
    const KitMessage said = matrix ? composer.SaveKitMatrix() : composer.SaveKitList();
    ASSERT_TRUE(rt::RemoveFolderTree(Goods()));
    ASSERT_TRUE(rt::RenamePath(Goods() + ".away", Goods()));
    EXPECT_EQ(said.text.rfind("无法读取 " + ShownFileName(Goods()), 0), 0u) << said.text;
    EXPECT_TRUE(said.text.ends_with("，保存失败")) << said.text;
    EXPECT_EQ(said.icon, 16);
  }
  EXPECT_EQ(Stored("K01"), stored);
}

TEST_F(KitComposerTest, ComponentsAreChosenByRowAndColumnItem) {
  ListComponents();  // A01, C01
  composer.OpenKit(ListRowOf("K03"));
  ASSERT_TRUE(composer.AddKitComponent(1).empty());
  // No heads: 综合 everywhere but the shown items.
  EXPECT_EQ(Edit(1, ec::kRowChoices), "综合");
  EXPECT_EQ(Edit(1, ec::kColumnIndex), "综合");
  EXPECT_EQ(Edit(1, ec::kRowItem), "");
  EXPECT_EQ(rt::GridCursorRow(grids.edit), 1);
  EXPECT_EQ(rt::GridCursorColumn(grids.edit), ec::kRowItem);
  Choose(1, ec::kRowItem, 0);
  EXPECT_EQ(Edit(1, ec::kRowIndex), "1");
  EXPECT_EQ(Edit(1, ec::kColumnIndex), "1");

  ASSERT_TRUE(composer.AddKitComponent(2).empty());  // T恤
  // The column item before a row item: nothing to offer.
  EXPECT_TRUE(composer.ChoicesFor(2, ec::kColumnItem).empty());
  EXPECT_EQ(Edit(2, ec::kColumnItem), "综合");
  EXPECT_EQ(Edit(2, ec::kColumnIndex), "0");
  Choose(2, ec::kRowItem, 0);  // 红
  EXPECT_EQ(Edit(2, ec::kColumnChoices), "S!M! ");
  EXPECT_EQ(Edit(2, ec::kColumnItem), "");
  Choose(2, ec::kColumnItem, 1);  // M
  EXPECT_EQ(Edit(2, ec::kColumnIndex), "2");
  Choose(2, ec::kRowItem, 0);  // 红 again keeps M
  EXPECT_EQ(Edit(2, ec::kColumnItem), "M");
  Choose(2, ec::kRowItem, 1);  // 黄 empties it
  EXPECT_EQ(Edit(2, ec::kColumnItem), "");
  EXPECT_EQ(Edit(2, ec::kColumnIndex), "");
  EXPECT_EQ(Edit(2, ec::kColumnChoices), "M!! ");
  // The empty item of a position 黄 lacks changes nothing.
  KitMessage message;
  EXPECT_FALSE(composer.ApplyChoice(2, ec::kColumnItem, 1, "", message));
  EXPECT_EQ(Edit(2, ec::kColumnIndex), "");
  Choose(2, ec::kColumnItem, 0);
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "1");
  rt::GridSetCellText(grids.edit, 2, ec::kQuantity, "3");
  EXPECT_EQ(composer.SaveKitList().text, "保存成功！");
  EXPECT_EQ(Stored("K03"), "A01*1*1*1*综合^C01*2*1*3*M!! ");
}

TEST_F(KitComposerTest, TheSameComponentCellTwiceIsRemoved) {
  ListComponents();
  composer.OpenKit(ListRowOf("K03"));
  composer.AddKitComponent(2);
  Choose(1, ec::kRowItem, 0);
  Choose(1, ec::kColumnItem, 0);
  composer.AddKitComponent(1);
  composer.AddKitComponent(2);
  Choose(3, ec::kRowItem, 0);
  EXPECT_EQ(Choose(3, ec::kColumnItem, 0).text, "商品重复");
  EXPECT_EQ(EditRows(), 2);
  EXPECT_EQ(rt::GridCursorRow(grids.edit), 1);
}

TEST_F(KitComposerTest, TheWheelStepsWholeQuantitiesNeverBelowZero) {
  composer.OpenKit(ListRowOf("K01"));
  struct Case {
    const char* before;
    int delta;
    const char* after;
  } cases[] = {{"0", -1, "0"},
               {"2.7", 1, "3"},
               {"2.7", -1, "1"},
               {"", 1, "1"},
               // from what the cell reads as typed: read loosely "1,200" stepped to 2
               {"1,200", 1, "1201"},
               {"１，２００", 1, "1201"},
               {"1,200", -1, "1199"},
               // a cell that reads as no figure is left for the save to refuse
               {"x", -1, "x"},
               {"1e5", 1, "1e5"},
               {"0,125", 1, "0,125"}};
  for (const Case& c : cases) {
    rt::GridSetCellText(grids.edit, 1, ec::kQuantity, c.before);
    composer.StepKitQuantity(1, ec::kQuantity, c.delta);
    EXPECT_EQ(Edit(1, ec::kQuantity), c.after) << c.before << " " << c.delta;
  }
  composer.StepKitQuantity(1, ec::kRowItem, 1);
  EXPECT_EQ(Edit(1, ec::kRowItem), "综合");
}

TEST_F(KitComposerTest, IncompleteListsAreRefusedAndAnEmptyListEmptiesTheKit) {
  composer.OpenKit(ListRowOf("K01"));
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "");
  const KitMessage refused = composer.SaveKitList();
  EXPECT_EQ(refused.text, "表中数据填列不完整，不能添加");
  EXPECT_EQ(refused.icon, 16);
  EXPECT_EQ(Stored("K01"), "A01*综合*综合*2*综合");
  composer.DeleteKitRow(1);
  EXPECT_EQ(composer.SaveKitList().text, "保存成功！");
  EXPECT_EQ(Stored("K01"), "");
  EXPECT_EQ(rt::GridCellText(grids.list, ListRowOf("K01"), lc::kData), "");
}

TEST_F(KitComposerTest, AComponentQuantityIsATypedFigureOrTheKitStays) {
  composer.OpenKit(ListRowOf("K01"));
  // A document sells a kit by these quantities: "2件" would be read as 2, "1,5" as 1.
  for (const char* typed : {"2件", "1,5", "两"}) {
    SCOPED_TRACE(typed);
    rt::GridSetCellText(grids.edit, 1, ec::kQuantity, typed);
    const KitMessage refused = composer.SaveKitList();
    EXPECT_EQ(refused.text, "数量：数量格式错误，请重新输入");
    EXPECT_EQ(refused.icon, 48);
    EXPECT_EQ(rt::GridCursorRow(grids.edit), 1);
    EXPECT_EQ(rt::GridCursorColumn(grids.edit), ec::kQuantity);
    EXPECT_EQ(Stored("K01"), "A01*综合*综合*2*综合");
  }
  // Each kit sold would put a negative quantity's pieces back into stock.
  for (const char* typed : {"-1", "－2"}) {
    SCOPED_TRACE(typed);
    rt::GridSetCellText(grids.edit, 1, ec::kQuantity, typed);
    EXPECT_EQ(composer.SaveKitList().text, "数量：不能为负数，请重新输入");
    EXPECT_EQ(Stored("K01"), "A01*综合*综合*2*综合");
  }
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "１,０００");
  EXPECT_EQ(composer.SaveKitList().text, "保存成功！");
  EXPECT_EQ(Stored("K01"), "A01*综合*综合*1000*综合");
}

TEST_F(KitComposerTest, ASaveGoesToTheKitOpenedNotTheRowSelectedSince) {
  composer.OpenKit(ListRowOf("K01"));
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "5");
  rt::GridMoveCursor(grids.list, ListRowOf("K03"), 0);  // the operator selects K03
  EXPECT_EQ(composer.ButtonTwoCaption(), "保存");
  EXPECT_EQ(composer.SaveKitList().text, "保存成功！");
  EXPECT_EQ(Stored("K01"), "A01*综合*综合*5*综合");
  EXPECT_EQ(Stored("K03"), "");
}

TEST_F(KitComposerTest, ASavedCompositionTellsTheGoodsViewsWhichKitChanged) {
  std::vector<std::string> heard;
  ChangeSubscription listening(goods.GoodsChanged(), [&](RecordChange change, std::string_view key) {
    heard.push_back((change == RecordChange::kWritten ? "written:" : "other:") + std::string(key));
  });
  composer.OpenKit(ListRowOf("K01"));
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "3");
  EXPECT_EQ(composer.SaveKitList().text, "保存成功！");
  EXPECT_EQ(heard, std::vector<std::string>{"written:K01"});
}

TEST_F(KitComposerTest, NothingIsWrittenWithoutAKitOrForAKitNoLongerInTheTable) {
  EXPECT_TRUE(composer.SaveKitList().empty());
  EXPECT_EQ(composer.AddKitComponent(1).text, "请在套餐列表中选择一条套餐商品");
  composer.OpenKit(ListRowOf("K01"));
  // Another window deleted K01 meanwhile.
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_EQ(table->RecordCount(), 6);
  ASSERT_TRUE(table->Goto(2));
  ASSERT_TRUE(table->MarkDeleted());
  ASSERT_TRUE(table->Purge());
  const goods_test::TableTexts before = Texts(Goods());
  EXPECT_EQ(composer.SaveKitList().text, "记录不存在");
  EXPECT_EQ(Texts(Goods()), before);
}

TEST_F(KitComposerTest, AMatrixKitComposesOneListPerCell) {
  ListComponents();
  composer.OpenKit(ListRowOf("K02"));
  EXPECT_EQ(composer.ButtonTwoCaption(), "添加");
  ASSERT_EQ(rt::GridRowCount(grids.preview), 3);
  ASSERT_EQ(rt::GridColumnCount(grids.preview), 3);
  EXPECT_EQ(rt::GridCellText(grids.preview, 1, 0), "红");
  EXPECT_EQ(rt::GridCellText(grids.preview, 0, 2), "2");
  EXPECT_EQ(composer.AddKitComponent(1).text, "请在合成总表中选择填列的单元格");
  rt::GridMoveCursor(grids.preview, 1, 1);  // (红, 1)
  ASSERT_TRUE(composer.AddKitComponent(1).empty());
  Choose(1, ec::kRowItem, 0);
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "2");
  EXPECT_TRUE(composer.ComposeKitCell(1, 1).empty());
  EXPECT_EQ(rt::GridCellText(grids.preview, 1, 1), "有合成");
  EXPECT_EQ(rt::GridCellBackColour(grids.preview, 1, 1), kKitMarkColour);
  // The 累计 row and 合计 column take no list.
  EXPECT_TRUE(composer.ComposeKitCell(3, 1).empty());
  EXPECT_EQ(rt::GridCellText(grids.quantity, 3, 1), "");
  EXPECT_EQ(composer.SaveKitMatrix().text, "保存成功");
  EXPECT_EQ(Stored("K02"), "A01*1*1*2!! &!! &!! ");

  // Opened again, the cell shows its stored list.
  composer.OpenKit(ListRowOf("K02"));
  EXPECT_EQ(rt::GridCellText(grids.preview, 1, 1), "有数据");
  composer.ShowCellComponents(1, 1);
  ASSERT_EQ(EditRows(), 1);
  EXPECT_EQ(Edit(1, ec::kName), "袜子");
  composer.ClearKitCell(1, 1);
  EXPECT_EQ(composer.SaveKitMatrix().text, "保存成功");
  EXPECT_EQ(Stored("K02"), "!! &!! &!! ");
}

// A matrix kit's cell list is written by 添加: a component on two rows, however it came there, is
// refused and the cell keeps what it had.
TEST_F(KitComposerTest, AMatrixCellListTakesNoComponentTwice) {
  ListComponents();
  composer.OpenKit(ListRowOf("K02"));
  rt::GridMoveCursor(grids.preview, 1, 1);
  ASSERT_TRUE(composer.AddKitComponent(1).empty());  // 袜子
  Choose(1, ec::kRowItem, 0);
  ASSERT_TRUE(composer.AddKitComponent(2).empty());  // T恤
  Choose(2, ec::kRowItem, 0);
  Choose(2, ec::kColumnItem, 0);
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "1");
  rt::GridSetCellText(grids.edit, 2, ec::kQuantity, "2");
  rt::GridSetCellText(grids.edit, 2, ec::kCode, "A01");
  EXPECT_EQ(composer.ComposeKitCell(1, 1).text,
            "商品重复：第2行与第1行是同一商品的同一规格，请删除其中一行后再保存");
  EXPECT_EQ(rt::GridCellText(grids.quantity, 1, 1), "");
  EXPECT_EQ(rt::GridCellText(grids.preview, 1, 1), "");
  // Picked again, goods without items are the repeat a choice meets.
  EXPECT_EQ(composer.AddKitComponent(1).text, "商品重复");
  EXPECT_EQ(EditRows(), 2);
}

// Never composed, a matrix kit offers its heads' cells empty, none of an earlier kit's lists: line
// entry refuses it until one of them holds a list.
TEST_F(KitComposerTest, AMatrixKitWithoutCompositionOpensWithItsHeadsCellsEmpty) {
  ListComponents();
  composer.OpenKit(ListRowOf("K02"));
  composer.ComposeKitCell(1, 1);
  composer.OpenKit(ListRowOf("K04"));
  ASSERT_EQ(rt::GridRowCount(grids.preview), 2);
  ASSERT_EQ(rt::GridColumnCount(grids.preview), 2);
  EXPECT_EQ(rt::GridCellText(grids.preview, 1, 0), "红");
  EXPECT_EQ(rt::GridCellText(grids.preview, 1, 1), "");
  EXPECT_EQ(rt::GridRowCount(grids.quantity), 3) << "its row and 累计";
  for (int r = 1; r < 3; ++r)
    for (int c = 1; c < 3; ++c) EXPECT_EQ(rt::TrimRight(rt::GridCellText(grids.quantity, r, c)), "");
  rt::GridMoveCursor(grids.preview, 1, 1);
  ASSERT_TRUE(composer.AddKitComponent(1).empty());
  Choose(1, ec::kRowItem, 0);
  rt::GridSetCellText(grids.edit, 1, ec::kQuantity, "1");
  EXPECT_TRUE(composer.ComposeKitCell(1, 1).empty());
  EXPECT_EQ(composer.SaveKitMatrix().text, "保存成功");
  EXPECT_EQ(Stored("K04"), "A01*1*1*1! &! ");
}

TEST_F(KitComposerTest, AShortPieceOrAnUnknownCodeLoadsAsARowWithWhatItHas) {
  composer.LoadKitComponents("X99*1*1*4^5");
  ASSERT_EQ(EditRows(), 2);
  EXPECT_EQ(Edit(1, ec::kCode), "X99");
  EXPECT_EQ(Edit(1, ec::kQuantity), "4");
  EXPECT_EQ(Edit(1, ec::kName), "");
  EXPECT_EQ(Edit(2, ec::kCode), "5");
  EXPECT_EQ(Edit(2, ec::kQuantity), "");
}

TEST(KitText, ListsReadAndWriteTheirFields) {
  const std::vector<KitComponent> rows = {{"A01", "综合", "综合", "2", "综合"},
                                          {"C01", "1", "2", "3", "S!M! "}};
  EXPECT_EQ(FormatKitComponentList(rows, true), "A01*综合*综合*2*综合^C01*1*2*3*S!M! ");
  EXPECT_EQ(FormatKitComponentList(rows, false), "A01*综合*综合*2^C01*1*2*3");
  EXPECT_EQ(ParseKitComponentList("A01*综合*综合*2*综合^C01*1*2*3"),
            (std::vector<KitComponent>{{"A01", "综合", "综合", "2", "综合"}, {"C01", "1", "2", "3", ""}}));
  EXPECT_TRUE(ParseKitComponentList("").empty());
  // Every path that rewrites a stored list (a component's code followed, a cell recomposed) reads
  // it and writes it again: a row comes back as it was, however many fields it holds.
  for (const char* list :
       {"A01*综合*综合*2*综合^C01*1*2*3*S!M! ", "A01*1*2*3", "A01*综合*综合*2*S*M! ^C01*1*1*1*L"}) {
    const bool with_choices = ParseKitComponentList(list).front().with_choices();
    EXPECT_EQ(FormatKitComponentList(ParseKitComponentList(list), with_choices), list);
  }
}

}  // namespace
