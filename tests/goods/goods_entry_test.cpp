/*
 * Runs GoodsModuleEntry with request types and kinds and checks what an entry leaves behind: the
 * window it opens, the warehouse list and blank rates it reads, and the state of its working
 * tables. Each window is replaced by a callback that notes its number, and message boxes are
 * answered from a script that must be filled before the entry that shows them. One module serves a
 * whole test, so later entries also show what is kept or made anew. Type 99 is used where the
 * set-up's results matter and not a window.
 */
#include "goods/goods_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "goods_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using namespace tarvin;
using rt::ModalKind;

constexpr char kNoWarehouseAtAll[] = "没有发现一个仓库，请及时创建，否则出错";
// Follows the message above for types 2 and 4, which then open nothing; types 1 and 3 get a single
// box and still open their window.
constexpr char kNoWarehouseForEntry[] = "没有创建仓库或仓库有问题，请检查创建仓库窗口";

class GoodsEntryTest : public goods_test::GoodsFixture {
 protected:
  // Passes `keyed` to the base fixture; the derived fixture at the end sets it to run an entry on
  // tables with a password.
  explicit GoodsEntryTest(bool keyed = false) : GoodsFixture(keyed) {
    for (GoodsWindow window :
         {GoodsWindow::kStockNavigator, GoodsWindow::kGoodsNavigator, GoodsWindow::kWarehouses,
          GoodsWindow::kKits, GoodsWindow::kBasicStockEditor}) {
      // `window` is captured by value because the callback runs long after the loop variable is
      // gone.
      goods.RegisterWindow(window, [this, window](GoodsModule& module) {
        EXPECT_EQ(&module, &goods);
        opened.push_back(static_cast<int>(window));
      });
    }
  }

  GoodsModule goods{context};
  // Enum values of the opened windows in order of opening, so a window opened twice shows up
  // twice.
  std::vector<int> opened;
};

TEST_F(GoodsEntryTest, EachRequestOpensItsWindow) {
  AddWarehouses({{401, "总仓"}});
  const struct {
    int type;
    int kind;
    // An empty list means that the request opens nothing, as for type 3 with kind 0, where kinds 1
    // to 3 do open a window.
    std::vector<int> windows;
  } cases[] = {
      {1, 0, {12}}, {2, 0, {10}}, {3, 1, {9}}, {3, 2, {15}}, {3, 3, {9}},
      {3, 0, {}},   {4, 0, {14}}, {5, 0, {}},  {0, 1, {}},
  };
  for (const auto& c : cases) {
    opened.clear();
    goods.GoodsModuleEntry(c.type, c.kind);
    EXPECT_EQ(opened, c.windows) << c.type << "/" << c.kind;
    // The request is stored even when no window belongs to it, as with 5/0.
    EXPECT_EQ(goods.Request(), (GoodsRequest{c.type, c.kind}));
  }
  EXPECT_TRUE(surprises.empty());
}

// The panel's button clicked again while the set-up lets pending events run (a double click on a
// slow machine): the entry under way opens its window once, and the second click starts nothing.
struct ClickDuringSetup {
  // Static because the hook is a plain function pointer and cannot carry the test's `this`.
  static inline std::function<void()> click;
  static void Run() {
    // Emptied before it is called: if the second click reached the set-up, the hook would run
    // again inside it and would otherwise click without end.
    if (click) std::exchange(click, nullptr)();
    rt::test::ProcessPendingEvents();
  }
};

TEST_F(GoodsEntryTest, AClickDuringTheSetUpStartsNoSecondEntry) {
  AddWarehouses({{401, "总仓"}});
  ClickDuringSetup::click = [this] { goods.GoodsModuleEntry(2, 0); };
  rt::SetPendingEventsHook(&ClickDuringSetup::Run);
  goods.GoodsModuleEntry(2, 0);
  rt::SetPendingEventsHook(&rt::test::ProcessPendingEvents);
  // An empty `click` proves that the hook ran during the entry; without this check the single
  // window below could also mean that no second click ever happened.
  EXPECT_FALSE(ClickDuringSetup::click);
  EXPECT_EQ(opened, (std::vector<int>{10}));
  // Once the entry is over, the next click opens the window again.
  goods.GoodsModuleEntry(2, 0);
  EXPECT_EQ(opened, (std::vector<int>{10, 10}));
}

TEST_F(GoodsEntryTest, TheStockNavigatorModeStaysUntilARequestSetsIt) {
  AddWarehouses({{401, "总仓"}});
  goods.GoodsModuleEntry(3, 3);
  EXPECT_EQ(goods.StockNavigatorMode(), 3);
  goods.GoodsModuleEntry(3, 2);
  // 3/2 opens another window than 3/3, so it leaves the mode alone; 3/1 below opens the same
  // window as 3/3 and sets the mode back to 0.
  EXPECT_EQ(goods.StockNavigatorMode(), 3);
  goods.GoodsModuleEntry(1, 0);
  EXPECT_EQ(goods.StockNavigatorMode(), 3);
  goods.GoodsModuleEntry(3, 1);
  EXPECT_EQ(goods.StockNavigatorMode(), 0);
}

TEST_F(GoodsEntryTest, WithoutWarehousesGoodsEntryAndKitsShowBothMessagesAndOpenNothing) {
  for (int type : {2, 4}) {
    // Two answers for each entry, as each shows two boxes.
    script.Answer(ModalKind::kMessageLoop, rt::kAnswerOk);
    script.Answer(ModalKind::kMessageLoop, rt::kAnswerOk);
    goods.GoodsModuleEntry(type, 0);
  }
  EXPECT_EQ(rt::test::SeenTexts(script), (std::vector<std::string>{kNoWarehouseAtAll, kNoWarehouseForEntry,
                                                                   kNoWarehouseAtAll, kNoWarehouseForEntry}));
  EXPECT_EQ(script.Seen()[1].icon, rt::kBoxQuestion);
  EXPECT_TRUE(opened.empty());
  // The list then holds one blank element, not none.
  EXPECT_EQ(goods.Warehouses(), WarehouseList(1));

  // The warehouse window and the stock windows still open, after the first message.
  for (int kind : {0, 1}) {
    script.Answer(ModalKind::kMessageLoop, rt::kAnswerOk);
    // Kind 0 becomes request 1/0 and kind 1 becomes 3/1, hence windows 12 and 9 below.
    goods.GoodsModuleEntry(kind == 0 ? 1 : 3, kind);
  }
  EXPECT_EQ(opened, (std::vector<int>{12, 9}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsEntryTest, TheWarehouseListHoldsCodesAsPlainDigitsInRecordOrder) {
  // 405 stands before 402 so that a list sorted by code would fail.
  AddWarehouses({{401, "总仓"}, {405, "门店"}, {402, "仓库二"}});
  goods.GoodsModuleEntry(99, 0);
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}, {"405", "门店"}, {"402", "仓库二"}}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsEntryTest, BlankRegionRatesHaveOneSlashBetweenTwoRegions) {
  AddWarehouses({{401, "总仓"}});
  goods.GoodsModuleEntry(99, 0);
  EXPECT_EQ(goods.BlankRegionRates(), " ");  // no region table
  for (const auto& [regions, rates] :
       std::vector<std::pair<int, std::string>>{{0, " "}, {1, " "}, {3, "// "}}) {
    // The rates are read during an entry, so each new region table needs another one: 3 regions
    // give two slashes and a space, while 0 and 1 both give just the space.
    MakeRegions(regions);
    goods.GoodsModuleEntry(99, 0);
    EXPECT_EQ(goods.BlankRegionRates(), rates) << regions;
  }
}

TEST_F(GoodsEntryTest, EveryEntryEmptiesTheScratchTablesAndCopiesTheGoodsTable) {
  AddWarehouses({{401, "总仓"}});
  AddGoods({{"商品编号", "G01"}, {"商品名称", "衬衫"}});
  goods.GoodsModuleEntry(99, 0);
  const GoodsTableSet& tables = goods.TableSet();
  EXPECT_EQ(tables.goods, rt::JoinPath(context.goods_folder, "spkc.edb"));
  EXPECT_EQ(tables.view, rt::JoinPath(rt::JoinPath(folder.path(), "lsk"), "lssjk.edb"));
  EXPECT_EQ(tables.commission, rt::JoinPath(rt::JoinPath(folder.path(), "tck"), "tcb.edb"));

  // A list window fills the view table; goods are added.
  rt::TableFile* view = goods.CurrentTable(tables.view);
  ASSERT_NE(view, nullptr);
  // Gives the next entry a record to clear; on a table that was empty anyway the check below would
  // prove nothing.
  ASSERT_TRUE(view->AppendFrom(tables.goods, Password()));
  goods.CloseAllTables();
  AddGoods({{"商品编号", "G02"}, {"商品名称", "长裤"}});

  goods.GoodsModuleEntry(99, 0);
  EXPECT_EQ(Texts(tables.entry_copy), Texts(Goods()));
  // The first row of Texts holds the field names, so a single row means the goods table's fields
  // without records.
  EXPECT_EQ(Texts(tables.view), goods_test::TableTexts{Texts(Goods()).front()});
  EXPECT_EQ(Texts(tables.print_copy), goods_test::TableTexts{Texts(Goods()).front()});
  EXPECT_EQ(Texts(tables.import_codes), goods_test::TableTexts{{"商品编号"}});
}

// The list's working table and the goods table's copy are made anew at every entry: one that
// cannot be made would show, or keep, the goods of an earlier entry as these, so the entry says
// so in the box of the unread tables, with the file and the reason.
TEST_F(GoodsEntryTest, AWorkingTableOrCopyThatCannotBeMadeAnewIsSaid) {
  AddWarehouses({{401, "总仓"}});
  AddGoods({{"商品编号", "G01"}, {"商品名称", "衬衫"}});
  goods.GoodsModuleEntry(99, 0);
  const struct {
    std::string path;
    const char* said;
  } cases[] = {{goods.TableSet().view, "无法写入 lsk\\lssjk.edb"},
               {goods.TableSet().entry_copy, "无法写入 spk\\spkcbak.edb"}};
  for (const auto& c : cases) {
    goods.CloseAllTables();
    // A folder takes the file's place, and the folder inside it keeps a simple remove from
    // clearing the way.
    std::filesystem::remove(rt::ToOsPath(c.path));
    std::filesystem::create_directories(std::filesystem::path(rt::ToOsPath(c.path)) /
                                        "held");  // nothing can be made there
    // The script keeps the boxes of earlier cases, so only the growth by one counts for this case.
    const std::size_t seen = script.Seen().size();
    script.Answer(ModalKind::kMessageLoop, rt::kAnswerOk);
    goods.GoodsModuleEntry(99, 0);
    const std::vector<std::string> texts = goods_test::BoxTexts(script);
    ASSERT_EQ(texts.size(), seen + 1) << c.said;
    EXPECT_NE(texts.back().find(c.said), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("商品数据不能完整显示"), std::string::npos) << texts.back();
    // Lets the next entry make this table again, so that the second case fails on its own table
    // alone.
    std::filesystem::remove_all(rt::ToOsPath(c.path));
  }
  EXPECT_TRUE(surprises.empty());
}

class KeyedGoodsEntryTest : public GoodsEntryTest {
 protected:
  KeyedGoodsEntryTest() : GoodsEntryTest(true) {}
};

TEST_F(KeyedGoodsEntryTest, TheModuleOpensItsTablesWithTheTablePassword) {
  // With an empty password the plain open at the end would be no different from the module's own.
  ASSERT_FALSE(Password().empty());
  AddWarehouses({{401, "总仓"}});
  goods.GoodsModuleEntry(1, 0);
  const GoodsTableSet& tables = goods.TableSet();
  for (const std::string* path :
       {&tables.goods, &tables.warehouses, &tables.categories, &tables.matrix_classes, &tables.matrix_values,
        &tables.commission, &tables.entry_copy, &tables.view, &tables.import_codes, &tables.print_copy}) {
    EXPECT_TRUE(goods.Tables().MakeCurrent(*path)) << *path;
  }
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}}));
  // A plain open of a keyed scratch table fails.
  goods.CloseAllTables();
  // The module's tables are closed by now, so the refusal comes from the missing password and not
  // from a table still in use.
  rt::TableFile plain;
  EXPECT_FALSE(plain.Open(tables.view, ""));
}

}  // namespace
