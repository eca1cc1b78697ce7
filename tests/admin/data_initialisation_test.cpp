// 空白数据库, 清理库恢复 and 演示数据库: each goes on only on 是 or 确认, works on a staged copy and
// leaves the data as it was when anything fails; qlk swaps the states back and forth.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_units.h"
#include "core/settings_file.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "ui/core/ui_message_box.h"
#include "whole_data_fixture.h"

namespace {

using tarvin::ui::kAnswerCancel;
using tarvin::ui::kAnswerConfirm;
using tarvin::ui::kAnswerYes;

class DataInitialisationTest : public admin_test::WholeDataTest {
 protected:
  void SetUp() override {
    WholeDataTest::SetUp();
    MakeTemplates();
    ASSERT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk"), folder.File("hsk")));
    WriteTable("hsk\\pz.edb", "现在的凭证");
    WriteTable("ys\\spk\\cksz.edb", "模板仓库");
    WriteTable("spk\\cksz.edb", "后加的仓库");
    WriteTable("gzk\\gzjl.edb", "工资");
    folder.Write("gzk\\a.b", "one-letter extension");
    folder.Write("gzk\\旧工资-journal", "a journal");
    folder.Write("gzk\\说明.txt", "kept");
  }
  void Blank() {
    ExpectBox(kAnswerYes);
    ExpectBox();
    admin.InitialiseData(0, {});
  }
  void RestoreBefore() {
    ExpectBox(kAnswerConfirm);
    ExpectBox();
    admin.RestoreBeforeCleanup(0, {});
  }

  std::string status;
};

TEST_F(DataInitialisationTest, BlankEmptiesTheDataAndRestoreSwapsBackAndForth) {
  const auto before = DataState();
  Blank();
  EXPECT_EQ(texts.back(), "清理完成");
  for (const char* emptied :
       {"hsk\\pz.edb", "spk\\spkc.edb", "xsk\\aspltt.edb", "dzk\\dz.edb", "gzk\\gzjl.edb"})
    EXPECT_EQ(TableValue(emptied), "<empty>") << emptied;
  EXPECT_EQ(TableValue("spk\\cksz.edb"), "模板仓库") << "the template's warehouse stays";
  EXPECT_EQ(TableValue("tzrb\\pswd.edb"), "现在的tzrb\\pswd.edb") << "operators are in no list";
  EXPECT_FALSE(rt::FileExists(folder.File("gzk\\旧工资")));
  EXPECT_FALSE(rt::FileExists(folder.File("gzk\\a.b")));
  EXPECT_TRUE(rt::FileExists(folder.File("gzk\\旧工资-journal"))) << "never a journal";
  EXPECT_TRUE(rt::FileExists(folder.File("gzk\\说明.txt")));
  EXPECT_FALSE(Records("hsk\\zzkm.edb").empty()) << "the chart is rebuilt from cspz.ini";
  const auto blank = DataState();

  RestoreBefore();
  EXPECT_EQ(texts.back(), "恢复成功！");
  EXPECT_EQ(DataState(), before);
  RestoreBefore();
  EXPECT_EQ(texts.back(), "恢复成功！");
  EXPECT_EQ(DataState(), blank);
  EXPECT_FALSE(rt::FileExists(folder.File("lsbf")));
}

TEST_F(DataInitialisationTest, AClosedBoxCancelsAndRestoreWithoutQlkChangesNothing) {
  const auto before = DataState();
  ExpectBox(kAnswerCancel);  // no such button: closed with Esc
  admin.InitialiseData(0, {});
  ExpectBox(kAnswerCancel);
  admin.LoadDemoData(0, {});
  EXPECT_EQ(DataState(), before);
  EXPECT_FALSE(rt::FileExists(folder.File("qlk")));
  // Nothing was restored, so no success is said over it.
  RestoreBefore();
  EXPECT_EQ(texts.back(), "清理库中没有可恢复的数据（尚未载入过演示数据库或空白数据库），数据保持原样。");
  EXPECT_EQ(DataState(), before);
  EXPECT_FALSE(rt::FileExists(folder.File("qlk")));
}

TEST_F(DataInitialisationTest, Mode21EmptiesOnlyItsFourFoldersAndBuildsNoChart) {
  admin.OpenCleanupWindow(21, "");
  Blank();
  EXPECT_EQ(texts.back(), "清理完成");
  EXPECT_EQ(TableValue("hsk\\pz.edb"), "<empty>");
  EXPECT_EQ(TableValue("xsk\\aspltt.edb"), "现在的xsk\\aspltt.edb");
  EXPECT_EQ(TableValue("dzk\\dz.edb"), "现在的dzk\\dz.edb");
  EXPECT_TRUE(Records("hsk\\zzkm.edb").empty());
  EXPECT_EQ(rt::ListFolders(folder.File("qlk")), (std::vector<std::string>{"gzk", "hsk", "rsk", "spk"}));
}

TEST_F(DataInitialisationTest, ATableThatCannotBeEmptiedOrAFailedSwapLeavesTheDataAsItWas) {
  folder.Write("xsk\\坏.edb", "not a table");
  const auto before = DataState();
  Blank();
  EXPECT_NE(texts.back().find("xsk\\坏.edb"), std::string::npos) << texts.back();
  EXPECT_EQ(DataState(), before);
  ASSERT_TRUE(rt::RemoveFile(folder.File("xsk\\坏.edb")));

  const auto sound = DataState();
  admin.FailDataSwapMoveForTest(6);
  Blank();
  EXPECT_NE(texts.back().find("数据保持原样"), std::string::npos) << texts.back();
  EXPECT_EQ(DataState(), sound);
  ExpectBox(kAnswerYes);
  ExpectBox();
  admin.LoadDemoData(0, [this](std::string_view text) { status = text; });
  EXPECT_NE(texts.back().find("数据保持原样"), std::string::npos) << texts.back();
  EXPECT_EQ(DataState(), sound);
  EXPECT_EQ(status, "加载失败");
}

// qlk is the only way back from a load: a load that fails leaves it as the last one made it.
class InitialisationOnInstallTest : public admin_test::RealInstallTest {};

TEST_F(InitialisationOnInstallTest, ALoadThatFailsKeepsTheWayBackToTheDataBeforeTheLastLoad) {
  const std::vector<std::string> restored = {"cgk", "cwk", "gyk", "gzk", "hsk",
                                             "khk", "rsk", "spk", "tck", "xsk"};
  shop.AddRecord("spk\\spkc.edb", {{"商品编号", "9001"}, {"商品名称", "店里的商品"}});
  const auto shop_data = shop.State(restored);
  ExpectBox(kAnswerYes);
  ExpectBox();
  shop.admin.InitialiseData(0, {});
  ASSERT_EQ(texts.back(), "清理完成");

  shop.admin.FailDataSwapMoveForTest(1);
  for (const bool demo : {true, false}) {
    ExpectBox(kAnswerYes);
    ExpectBox();
    if (demo)
      shop.admin.LoadDemoData(0, {});
    else
      shop.admin.InitialiseData(0, {});
    EXPECT_NE(texts.back().find("数据保持原样"), std::string::npos) << texts.back();
  }
  shop.admin.FailDataSwapMoveForTest(0);
  ExpectBox(kAnswerConfirm);
  ExpectBox();
  shop.admin.RestoreBeforeCleanup(0, {});
  EXPECT_EQ(texts.back(), "恢复成功！");
  EXPECT_EQ(shop.State(restored), shop_data);
}

// 演示数据库 clears the purchase documents with every other record: cgk, which has no template of
// its own, starts again as the template's xsk, as first run makes it.
TEST_F(InitialisationOnInstallTest, ADemoLoadClearsThePurchaseDocumentsToo) {
  const std::vector<std::string> template_drafts = shop.Records("ys\\xsk\\lszdt.edb");
  shop.AddRecord("cgk\\lszdt.edb", {{"单据号", "CG1"}});
  shop.AddRecord("xsk\\lszdt.edb", {{"单据号", "LS1"}});
  ExpectBox(kAnswerYes);
  ExpectBox();
  shop.admin.LoadDemoData(0, {});
  ASSERT_EQ(texts.back(), "加载完成");
  EXPECT_EQ(shop.Records("xsk\\lszdt.edb"), template_drafts);
  EXPECT_EQ(shop.Records("cgk\\lszdt.edb"), template_drafts);
}

// 清理库恢复 asks each table it would move in what its open will ask there, as a restore does: a
// saved goods table lacking the pair of a warehouse its warehouse table lists (the rebuild's copy
// of before warehouse 402 put in its place) is refused, naming it, and the data stays as it is.
TEST_F(InitialisationOnInstallTest, ARestoreBeforeCleanupRefusesAGoodsTableLackingAListedWarehousesPair) {
  AddWarehouse("401");
  AddWarehouse("402");
  ExpectBox(kAnswerYes);
  ExpectBox();
  shop.admin.InitialiseData(0, {});
  ASSERT_EQ(texts.back(), "清理完成");
  for (const char* extension : {".edb", ".edt"})
    ASSERT_TRUE(rt::CopyFileReplace(shop.File(std::string("qlk\\spk\\spkcbk") + extension),
                                    shop.File(std::string("qlk\\spk\\spkc") + extension)));
  const auto blank = shop.State();
  ExpectBox(kAnswerConfirm);
  ExpectBox();
  shop.admin.RestoreBeforeCleanup(0, {});
  EXPECT_EQ(texts.back(),
            "恢复失败（清理库中的 spk\\spkc.edb 无法使用：缺少字段“K402数量”），数据保持原样。");
  EXPECT_EQ(shop.State(), blank);
  EXPECT_FALSE(rt::FileExists(shop.File(".data-new")));
}

}  // namespace

namespace {

// A shop of mode 21 logged in to its unit 1001, with a second unit 1002 made by 新建.
class UnitInitialisationTest : public admin_test::RealInstallTest {
 protected:
  UnitInitialisationTest() { operating_mode = 21; }
  void SetUp() override {
    RealInstallTest::SetUp();
    ASSERT_TRUE(tarvin::CreateUnit(shop.admin, {"1002", "分店", "", "", ""}).done);
    shop.context.accounting_folder = shop.File("hsk\\1001");
    shop.admin.OpenCleanupWindow(21, "1001");
  }
};

// The demo load dates and fills the sample unit 1001 whichever unit is logged in, and the books of a
// unit made by 新建, still listed in tzrb, stay beside the template's.
TEST_F(UnitInitialisationTest, ADemoLoadLoggedInToAUnitLoadsAndKeepsTheBooksOfEveryListedUnit) {
  shop.AddRecord("hsk\\1002\\pz.edb", {{"摘要", "分店的凭证"}});
  const std::vector<std::string> branch_books = shop.Records("hsk\\1002\\pz.edb");
  for (const char* unit : {"hsk\\1001", "hsk\\1002"}) {
    SCOPED_TRACE(unit);
    shop.context.accounting_folder = shop.File(unit);
    ExpectBox(kAnswerYes);
    ExpectBox();
    shop.admin.LoadDemoData(0, {});
    EXPECT_EQ(texts.back(), "加载完成");
    EXPECT_EQ(shop.Records("hsk\\1002\\pz.edb"), branch_books);
    EXPECT_EQ(shop.Records("rsk\\rsbm.edb").size(), 175u);
  }
  std::vector<tarvin::AccountingUnit> units;
  ASSERT_TRUE(tarvin::LoadAccountingUnits(shop.admin, units));
  for (const tarvin::AccountingUnit& unit : units)
    EXPECT_TRUE(rt::IsDirectoryPath(shop.File("hsk\\" + unit.code))) << unit.code;
}

// 清理库恢复 brings back hsk as it was before the load, but the unit list in tzrb stays as it is now:
// a unit made since keeps its books, and the books of a unit deleted since are not brought back
// where no unit names them (a later 新建 of its code would find its folder taken). The restore says
// which.
TEST_F(UnitInitialisationTest, ARestoreBeforeCleanupKeepsTheUnitListAndTheBooksInStep) {
  ExpectBox(kAnswerYes);
  ExpectBox();
  shop.admin.InitialiseData(0, {});
  ASSERT_EQ(texts.back(), "清理完成");
  ASSERT_TRUE(tarvin::CreateUnit(shop.admin, {"1003", "新店", "", "", ""}).done);
  shop.AddRecord("hsk\\1003\\pz.edb", {{"摘要", "新店的凭证"}});
  const std::vector<std::string> new_books = shop.Records("hsk\\1003\\pz.edb");
  ASSERT_TRUE(tarvin::DeleteUnit(shop.admin, "1002").done);

  ExpectBox(kAnswerConfirm);
  ExpectBox();
  shop.admin.RestoreBeforeCleanup(0, {});
  EXPECT_EQ(texts.back().rfind("恢复成功！", 0), 0u) << texts.back();
  EXPECT_NE(texts.back().find("1003"), std::string::npos) << texts.back();
  EXPECT_EQ(shop.Records("hsk\\1003\\pz.edb"), new_books);
  EXPECT_FALSE(rt::FileExists(shop.File("hsk\\1002")));
  std::vector<tarvin::AccountingUnit> units;
  ASSERT_TRUE(tarvin::LoadAccountingUnits(shop.admin, units));
  for (const tarvin::AccountingUnit& unit : units)
    EXPECT_TRUE(rt::IsDirectoryPath(shop.File("hsk\\" + unit.code))) << unit.code;
}

}  // namespace
