#include "stock/goods_table_rebuild.h"

#include <gtest/gtest.h>

#include <optional>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart_writers.h"
#include "goods/goods_fixture.h"
#include "goods/goods_record.h"
#include "runtime/controls/busy.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "stock/warehouse_changes.h"
#include "support/kill_vfs.h"

namespace {

using namespace tarvin;
using goods_test::TableTexts;

constexpr char kMatrixTotals[] = "1!2!0!3&0!1!0!1&1!3!0!4";  // 2 rows × 3 positions, with totals

class RebuildTest : public goods_test::GoodsFixture {
 protected:
  explicit RebuildTest(bool keyed = false) : GoodsFixture(keyed) {
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    AddGoods({{"商品编号", "G01"},
              {"商品名称", "衬衫"},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"K401数量", "3"},
              {"K401金额", "50"},
              {"合计数量", "3"},
              {"合计金额", "50"},
              {"K402数量", "0"},
              {"K402金额", "0"},  // a value here would keep 402 from its deletes
              {"单位", "件"},
              {"表头", "&"}});
    AddGoods({{"商品编号", "G02"},
              {"商品名称", "长裤"},
              {"扩展方式", "2|1|0|0|0|0|0|0"},
              {"表头", "红!黄&1!2!3"},
              {"内容", "S!M!L! &M!!! &!!! "},
              {"K401数量", kMatrixTotals},
              {"K401金额", "10!20!0!30&0!10!0!10&10!30!0!40"},
              {"合计数量", kMatrixTotals},
              {"合计金额", "10!20!0!30&0!10!0!10&10!30!0!40"},
              {"K402数量", "!!! &!!! &!!! "}});
    AddGoods({{"商品编号", "T01"},
              {"商品名称", "套装"},
              {"扩展方式", "0|0|0|0|0|0|0|1"},
              {"合计数量", "G01*1*1*2*综合"}});
    // The books keep each warehouse's stock under its detail 存货\<name>, which goes with it.
    TableSchemaRegistry books;
    RegisterAccountingTables(books);
    EXPECT_TRUE(MakeMissingTables(books, folder.path(), Password()));
    const AccountingModule accounting(context);
    details = accounting.UnitTable("slkm.edb");
    // As 科目设置 adds them, once the warehouses are there.
    accounting_test::AddAccount(accounting, "存货", "真");
    for (const char* name : {"总仓", "门店"}) accounting_test::AddDetail(accounting, "存货", name);
    goods.GoodsModuleEntry(99, 0);
  }

  // Runs `work` whole, then killed at every SQLite operation and every change of the files layer,
  // each time followed by the next start's finish: the goods table, and the warehouse list and the
  // books' details after it, must stand all before or all after.
  // With `twice`, two kills in a row: the work at that sample of its operations, then the next
  // start's finish at each of its own, then the whole finish.
  void ExpectBeforeOrAfterAtEveryKill(const std::function<bool()>& work,
                                      std::optional<testing_support::FirstKills> twice = std::nullopt) {
    goods.CloseAllTables();
    rt::Tables().CloseAll();
    const std::function<TableTexts()> state = [this] {
      goods.CloseAllTables();
      TableTexts texts = Texts(Goods());
      for (const std::string& path : {Warehouses(), details})
        for (std::vector<std::string>& row : Texts(path)) texts.push_back(std::move(row));
      rt::Tables().CloseAll();
      return texts;
    };
    const std::function<bool()> counted = [&work] {
      testing_support::CountFileChanges();
      return work();
    };
    const std::function<void()> start = [this] {
      EXPECT_TRUE(rt::FinishTableChanges(context.program_folder, Password()));
    };
    if (!twice)
      return testing_support::ExpectBeforeOrAfterAtEveryKill<TableTexts>(context.program_folder, counted,
                                                                         start, state);
    testing_support::ExpectBeforeOrAfterAtEveryDoubleKill<TableTexts>(
        context.program_folder, counted,
        [this] {
          testing_support::CountFileChanges();
          return rt::FinishTableChanges(context.program_folder, Password());
        },
        start, state, {}, *twice);
  }

  // Field names at the pairs' positions agree with the warehouse list, and no field follows.
  void ExpectPairsMatchTheWarehouses() {
    const std::vector<std::string> names = Texts(Goods()).front();
    const WarehouseList& warehouses = goods.Warehouses();
    ASSERT_EQ(names.size(), kGoodsFixedFieldCount + 2 * warehouses.size());
    for (std::size_t i = 0; i < warehouses.size(); ++i) {
      const auto pair = StockColumnPairOf(warehouses[i].code, static_cast<int>(i) + 1);
      ASSERT_TRUE(pair);
      EXPECT_EQ(names[pair->quantity_position - 1], pair->quantity);
      EXPECT_EQ(names[pair->amount_position - 1], pair->amount);
    }
  }

  // The texts of the fields a rebuild must carry over, by name.
  std::vector<std::string> Values(int record, const std::vector<std::string>& fields) {
    std::vector<std::string> values;
    for (const std::string& field : fields) values.push_back(FieldOf(Goods(), record, field));
    return values;
  }

  GoodsModule goods{context};
  std::string details;  // the unit's chart details, slkm.edb
};

TEST_F(RebuildTest, AddingAWarehouseAppendsItsPairShapedAfterTheTotals) {
  const TableTexts before = Texts(Goods());
  ASSERT_EQ(AddWarehouse(goods, "403", "新仓", "王五").outcome, WarehouseOutcome::kAdded);
  goods.CloseAllTables();
  const TableTexts after = Texts(Goods());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t r = 0; r < before.size(); ++r) {
    // Every field the record had is as it was; the new pair stands after them.
    EXPECT_EQ(std::vector<std::string>(after[r].begin(), after[r].end() - 2), before[r]);
  }
  EXPECT_EQ(after[0].back(), "K403金额");
  EXPECT_EQ(Values(1, {"K403数量", "K403金额"}), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Values(2, {"K403数量", "K403金额"}),
            (std::vector<std::string>{"!!! &!!! &!!! ", "!!! &!!! &!!! "}));
  EXPECT_EQ(Values(3, {"K403数量", "K403金额"}), (std::vector<std::string>{"", ""}));  // a kit keeps no stock
  EXPECT_EQ(goods.Warehouses().back(), (WarehouseListRow{"403", "新仓"}));
  EXPECT_EQ(FieldOf(Warehouses(), 3, "仓库保管"), "王五");
  ExpectPairsMatchTheWarehouses();
  EXPECT_EQ(Texts(goods.TableSet().rebuild_backup), before);
  EXPECT_EQ(Texts(goods.TableSet().view).front(), after.front());
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RebuildTest, AfterAddsAndDeletesNamesAndPositionsAgree) {
  const std::vector<std::string> kept = {"商品编号", "合计数量", "K401数量", "K402数量"};
  const std::vector<std::string> g02 = Values(2, kept);
  ASSERT_EQ(AddWarehouse(goods, "403", "三号", "").outcome, WarehouseOutcome::kAdded);
  ASSERT_EQ(AddWarehouse(goods, "404", "四号", "").outcome, WarehouseOutcome::kAdded);
  ASSERT_EQ(DeleteWarehouse(goods, "403").outcome, WarehouseOutcome::kDeleted);
  ExpectPairsMatchTheWarehouses();
  ASSERT_EQ(AddWarehouse(goods, "403", "又一个三号", "").outcome, WarehouseOutcome::kAdded);
  ASSERT_EQ(DeleteWarehouse(goods, "402").outcome, WarehouseOutcome::kDeleted);
  goods.CloseAllTables();
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}, {"404", "四号"}, {"403", "又一个三号"}}));
  ExpectPairsMatchTheWarehouses();
  EXPECT_EQ(Values(2, {"商品编号", "合计数量", "K401数量"}),
            std::vector<std::string>(g02.begin(), g02.end() - 1));
  EXPECT_EQ(Values(2, {"K404数量"}), (std::vector<std::string>{"!!! &!!! &!!! "}));
}

TEST_F(RebuildTest, ASecondAddKeepsTheFirstNewPairsBlankMatrices) {
  ASSERT_EQ(AddWarehouse(goods, "403", "三号", "").outcome, WarehouseOutcome::kAdded);
  ASSERT_EQ(AddWarehouse(goods, "404", "四号", "").outcome, WarehouseOutcome::kAdded);
  goods.CloseAllTables();
  EXPECT_EQ(Values(2, {"K403数量", "K403金额", "K404数量"}),
            (std::vector<std::string>{"!!! &!!! &!!! ", "!!! &!!! &!!! ", "!!! &!!! &!!! "}));
}

TEST_F(RebuildTest, AMissingMemoCompanionIsNoFailure) {
  ASSERT_TRUE(rt::RemoveFile(rt::MemoCompanionPath(Goods())));
  ASSERT_EQ(AddWarehouse(goods, "403", "三号", "").outcome, WarehouseOutcome::kAdded);
  ExpectPairsMatchTheWarehouses();
}

// The goods table is rebuilt but its view table cannot be made again (a folder stands where it
// goes): the rebuild says so with the engine's reason instead of reporting success.
TEST_F(RebuildTest, AViewTableThatCannotBeMadeIsReportedWithTheEnginesReason) {
  goods.CloseAllTables();
  const std::string view = goods.TableSet().view;
  ASSERT_TRUE(rt::RemoveFile(view));
  ASSERT_TRUE(rt::CreateFolder(view));
  const WarehouseChangeResult result = AddWarehouse(goods, "403", "三号", "");
  EXPECT_EQ(result.outcome, WarehouseOutcome::kViewFailed);
  EXPECT_FALSE(result.table_error.empty());
  EXPECT_EQ(MessageOf(result.outcome).text, "保存失败");
  ExpectPairsMatchTheWarehouses();
}

TEST_F(RebuildTest, AFailureAtAnyStepLeavesTheGoodsAndTheWarehousesAsTheyWere) {
  const struct {
    RebuildStep step;
    bool on_add;
    WarehouseOutcome outcome;
  } cases[] = {
      {RebuildStep::kBackup, true, WarehouseOutcome::kBackupFailed},
      {RebuildStep::kBackup, false, WarehouseOutcome::kBackupFailed},
      {RebuildStep::kFieldList, true, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kCreate, true, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kCreate, false, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kCopyBack, true, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kCountCheck, false, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kInitColumns, true, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kReplaceTable, true, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kReplaceCompanion, true, WarehouseOutcome::kCreateFailed},
      {RebuildStep::kReplaceCompanion, false, WarehouseOutcome::kCreateFailed},
  };
  const TableTexts goods_before = Texts(Goods());
  const TableTexts warehouses_before = Texts(Warehouses());
  const TableTexts details_before = Texts(details);
  const WarehouseList list_before = goods.Warehouses();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step) * 10 + c.on_add);
    const auto fail_at = [&](RebuildStep step) { return step == c.step; };
    const WarehouseChangeResult result =
        c.on_add ? AddWarehouse(goods, "403", "三号", "", fail_at) : DeleteWarehouse(goods, "402", fail_at);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(goods.Warehouses(), list_before);
    // The module's tables are open again.
    EXPECT_NE(goods.CurrentTable(goods.TableSet().goods), nullptr);
    goods.CloseAllTables();
    EXPECT_EQ(Texts(Goods()), goods_before);
    EXPECT_EQ(Texts(Warehouses()), warehouses_before);
    // A failed delete keeps the warehouse's detail in the chart with it.
    EXPECT_EQ(Texts(details), details_before);
    EXPECT_FALSE(rt::FileExists(rt::JoinPath(context.goods_folder, "~spkc.edb")));
    EXPECT_EQ(rt::BusyCursorDepth(), 0);
  }
  // The same changes go through once nothing fails.
  ASSERT_EQ(AddWarehouse(goods, "403", "三号", "").outcome, WarehouseOutcome::kAdded);
  ASSERT_EQ(DeleteWarehouse(goods, "402").outcome, WarehouseOutcome::kDeleted);
  ExpectPairsMatchTheWarehouses();
  EXPECT_EQ(Texts(details).size(), details_before.size() - 1);
}

// Killed at every SQLite operation and every change of the files layer, the rebuild leaves, after
// the next start's finish, the goods table whole in its old layout or its new one.
TEST_F(RebuildTest, ARebuildKilledAtAnyStepLeavesTheOldGoodsTableOrTheNew) {
  goods.CloseAllTables();
  {
    rt::TableFile warehouses;
    ASSERT_TRUE(warehouses.Open(Warehouses(), Password()));
    // 402 goes from the list; the rebuild drops its columns.
    ASSERT_TRUE(warehouses.Goto(warehouses.RecordCount()));
    ASSERT_TRUE(warehouses.MarkDeleted());
    ASSERT_TRUE(warehouses.Purge());
  }
  ExpectBeforeOrAfterAtEveryKill(
      [this] { return RebuildGoodsTable(goods, {}).result == RebuildResult::kDone; });
}

// A warehouse added is listed in the change that puts the goods table with its pair in place:
// killed at any step, the list and the goods table agree, both before or both after.
TEST_F(RebuildTest, AnAdditionKilledAtAnyStepListsTheWarehouseOnlyWithItsPair) {
  ExpectBeforeOrAfterAtEveryKill([this] {
    goods.OpenGoodsTables();
    return AddWarehouse(goods, "403", "三号", "").outcome == WarehouseOutcome::kAdded;
  });
}

// A warehouse deleted goes from the list, its pair from the goods table and its detail from the
// chart in one change: killed at any step, no reader finds the next warehouse's figures at its
// place, and a failed delete never loses its detail.
TEST_F(RebuildTest, ADeleteKilledAtAnyStepDropsTheWarehouseOnlyWithItsPairAndDetail) {
  ExpectBeforeOrAfterAtEveryKill([this] {
    goods.OpenGoodsTables();
    return DeleteWarehouse(goods, "402").outcome == WarehouseOutcome::kDeleted;
  });
}

// The same killed twice in a row: the delete at a sample of its operations (every 15th and each
// of the last 8, the moves and the commit), then the next start's finish at each of its own.
TEST_F(RebuildTest, ADeleteKilledAndItsFinishKilledDropsTheWarehouseOnlyWithItsPairAndDetail) {
  ExpectBeforeOrAfterAtEveryKill(
      [this] {
        goods.OpenGoodsTables();
        return DeleteWarehouse(goods, "402").outcome == WarehouseOutcome::kDeleted;
      },
      testing_support::FirstKills{15, 8});
}

TEST_F(RebuildTest, FilesThatCannotBeWrittenFailTheRebuildWithTheEnginesReason) {
  const TableTexts goods_before = Texts(Goods());
  // The backup the fixture's own warehouse additions left makes way for a folder in its place.
  rt::RemoveFile(rt::JoinPath(context.goods_folder, "spkcbk.edb"));
  ASSERT_TRUE(rt::CreateFolder(rt::JoinPath(rt::JoinPath(context.goods_folder, "spkcbk.edb"), "占用")));
  const WarehouseChangeResult backup = AddWarehouse(goods, "403", "三号", "");
  EXPECT_EQ(backup.outcome, WarehouseOutcome::kBackupFailed);
  // The copy is named as every failure names a file, never by its machine path.
  EXPECT_EQ(backup.table_error.rfind("无法写入 spk\\spkcbk.edb（", 0), 0u) << backup.table_error;
  EXPECT_EQ(backup.table_error.find(folder.path()), std::string::npos) << backup.table_error;
  ASSERT_TRUE(rt::RemoveFolderTree(rt::JoinPath(context.goods_folder, "spkcbk.edb")));

  ASSERT_TRUE(rt::CreateFolder(rt::JoinPath(rt::JoinPath(context.goods_folder, "~spkc.edb"), "占用")));
  const WarehouseChangeResult result = AddWarehouse(goods, "403", "三号", "");
  EXPECT_EQ(result.outcome, WarehouseOutcome::kCreateFailed);
  EXPECT_FALSE(result.table_error.empty());
  goods.CloseAllTables();
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(goods.Warehouses().size(), 2u);

  // A delete whose new goods table cannot be written keeps the warehouse, its pair and its detail.
  const TableTexts details_before = Texts(details);
  const WarehouseChangeResult deleted = DeleteWarehouse(goods, "402");
  EXPECT_EQ(deleted.outcome, WarehouseOutcome::kCreateFailed);
  EXPECT_FALSE(deleted.table_error.empty());
  goods.CloseAllTables();
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(goods.Warehouses().size(), 2u);
  EXPECT_EQ(Texts(details), details_before);
}

class KeyedRebuildTest : public RebuildTest {
 protected:
  KeyedRebuildTest() : RebuildTest(true) {}
};

TEST_F(KeyedRebuildTest, TheRebuiltTableIsKeyedWithTheTablePassword) {
  ASSERT_EQ(AddWarehouse(goods, "403", "三号", "").outcome, WarehouseOutcome::kAdded);
  goods.CloseAllTables();
  rt::TableFile plain;
  EXPECT_FALSE(plain.Open(Goods(), ""));
  EXPECT_EQ(Values(2, {"K403数量"}), (std::vector<std::string>{"!!! &!!! &!!! "}));
}

}  // namespace
