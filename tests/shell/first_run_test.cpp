// When the shell runs first-run set-up, the template data set it makes first, and a set-up cut
// short running again.
#include "shell/first_run.h"

#include <gtest/gtest.h>

#include "admin/data_replacement.h"
#include "core/data_directory.h"
#include "core/main_settings_defaults.h"
#include "core/settings_file.h"
#include "core/table_schema.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "shell/program_tables.h"
#include "shell_fixture.h"
#include "stock/warehouse_changes.h"
#include "support/data_set_state.h"
#include "support/kill_vfs.h"

namespace {

using shell_test::ShellTest;

TEST(FirstRunDue, OnlyWhenNoneOfTheThreeKeyFilesIsThereOrASetUpWasCutShort) {
  const struct {
    std::vector<const char*> present;
    bool due;
  } cases[] = {
      {{}, true},
      {{"tzrb\\tzrb.edb"}, false},
      {{"spk\\spkc.edb"}, false},
      {{"hsk\\pz.edb"}, false},
      {{"tzrb\\tzrb.edb", "spk\\spkc.edb", "hsk\\pz.edb", "首次运行未完成.flag"}, true},
  };
  for (const auto& c : cases) {
    testing_support::TempFolder folder;
    for (const char* file : c.present) folder.Write(file, "");
    EXPECT_EQ(tarvin::FirstRunDue(folder.path()), c.due) << c.present.size();
  }
}

class ShellFirstRunTest : public ShellTest {
 protected:
  bool Run(std::string* failed = nullptr) { return tarvin::RunFirstRun(Context(), globals->Admin(), failed); }
};

TEST_F(ShellFirstRunTest,
       TheTemplateDataSetHoldsEveryDataFolderAndEveryDeclaredTableKeyedForThisInstallation) {
  ASSERT_TRUE(Run());
  for (const char* name : {"dzk", "gzk", "rsk", "hsk", "tck", "spk", "khk", "gyk", "xsk", "cwk"})
    EXPECT_TRUE(rt::IsDirectoryPath(folder.File("ys\\" + std::string(name)))) << name;
  for (const char* absent : {"tzrb", "lsk", "bfk", "zdbf", "qlk", "cgk"})
    EXPECT_FALSE(rt::FileExists(folder.File("ys\\" + std::string(absent)))) << absent;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  ASSERT_FALSE(registry.Tables().empty());
  for (const tarvin::TableSchema& schema : registry.Tables()) {
    const std::string path = folder.File("ys\\" + schema.path + ".edb");
    rt::TableFile table;
    EXPECT_FALSE(table.Open(path, "")) << schema.path;
    ASSERT_TRUE(table.Open(path, tarvin::TablePassword(Context()).View())) << schema.path;
    ASSERT_EQ(table.FieldCount(), static_cast<int>(schema.fields.size())) << schema.path;
    for (int n = 1; n <= table.FieldCount(); ++n) {
      const rt::FieldDesc& declared = schema.fields[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(table.Field(n).name, declared.name) << schema.path;
      EXPECT_EQ(table.Field(n).type, declared.type) << schema.path << " " << declared.name;
    }
  }
  // The multi-column account's allocation tables carry a column per detail account of dlkm.
  rt::TableFile allocations;
  ASSERT_TRUE(
      allocations.Open(folder.File("hsk\\管理费用fzpz.edb"), tarvin::TablePassword(Context()).View()));
  EXPECT_EQ(allocations.FieldName(11), "工资");
}

// A column of a program-folder table, keyed for this installation.
std::vector<std::string> ColumnOf(const std::string& path, const tarvin::SharedContext& context,
                                  const std::string& field) {
  std::vector<std::string> texts;
  rt::TableFile table;
  EXPECT_TRUE(table.Open(path, tarvin::TablePassword(context).View())) << path;
  for (bool more = table.First(); more; more = table.Next()) texts.push_back(table.ReadText(field));
  return texts;
}

TEST_F(ShellFirstRunTest, TheDataSetStartsWithUnitsALevelARegionClassesAndCategories) {
  ASSERT_TRUE(Run());
  const tarvin::SharedContext& c = Context();
  using Texts = std::vector<std::string>;
  EXPECT_EQ(ColumnOf(folder.File("spk\\flsz.edb"), c, "标题"),
            (Texts{"计量单位", "件", "条", "双", "套", "顶", "个"}));
  EXPECT_EQ(ColumnOf(folder.File("spk\\flsz.edb"), c, "层次"), (Texts{"1", "2", "2", "2", "2", "2", "2"}));
  EXPECT_EQ(ColumnOf(folder.File("spk\\cmfl.edb"), c, "标题"), (Texts{"颜色", "尺码", "鞋码"}));
  const Texts classes = ColumnOf(folder.File("spk\\spcm.edb"), c, "一");
  const Texts values = ColumnOf(folder.File("spk\\spcm.edb"), c, "二");
  ASSERT_EQ(values.size(), 21u);
  EXPECT_EQ(Texts(values.begin(), values.begin() + 6), (Texts{"黑", "白", "红", "蓝", "灰", "米"}));
  EXPECT_EQ(classes[6] + values[6] + classes[10] + values[10], "尺码S尺码XXL");
  EXPECT_EQ(classes[11] + values[11] + values[20], "鞋码3544");
  EXPECT_EQ(ColumnOf(folder.File("spk\\spxl.edb"), c, "标题"), (Texts{"服装", "鞋", "帽", "配饰"}));
  EXPECT_EQ(ColumnOf(folder.File("spk\\spxl.edb"), c, "编号"), (Texts{"1", "2", "3", "4"}));
  // The template keeps the level 普通 and the region 本地 (a table that already holds records is
  // the shop's); the demo company replaces them in the data set until a blank database.
  EXPECT_EQ(ColumnOf(folder.File("ys\\khk\\khjb.edb"), c, "级别名称"), Texts{"普通"});
  EXPECT_EQ(ColumnOf(folder.File("ys\\khk\\khjb.edb"), c, "可否挂账"), Texts{"否"});
  EXPECT_EQ(ColumnOf(folder.File("ys\\khk\\khjb.edb"), c, "折扣"), Texts{"1"});
  EXPECT_EQ(ColumnOf(folder.File("ys\\khk\\fqsz.edb"), c, "区域名称"), Texts{"本地"});
  EXPECT_EQ(ColumnOf(folder.File("khk\\khjb.edb"), c, "级别名称"),
            (Texts{"一级会员", "二级会员", "三级会员", "四级会员", "五级会员"}));
  EXPECT_EQ(ColumnOf(folder.File("khk\\fqsz.edb"), c, "区域名称"),
            (Texts{"东区", "南区", "西区", "北区", "中心区"}));
  EXPECT_EQ(ColumnOf(folder.File("khk\\khsz.edb"), c, "单位编号").size(), 1500u);
}

TEST_F(ShellFirstRunTest, TheMainSettingsFileGetsEveryStatedDefaultAndKeepsWhatIsThere) {
  const std::string settings = tarvin::MainSettingsPath(Context().program_folder);
  {
    const rt::ScopedSecret password = tarvin::SettingsPassword(Context());
    ASSERT_TRUE(tarvin::WriteIniValue(settings, password.View(), "价格控制", "价格策略", "1"));
  }
  ASSERT_TRUE(Run());
  const rt::ScopedSecret password = tarvin::SettingsPassword(Context());
  const auto read = [&](std::string_view section, std::string_view key) {
    return tarvin::ReadIniValue(settings, password.View(), section, key);
  };
  EXPECT_EQ(read("价格控制", "价格策略"), "1") << "the shop's own value stays";
  for (const tarvin::SettingDefault& d : tarvin::MainSettingsDefaults()) {
    if (d.key == "价格策略") continue;
    EXPECT_EQ(read(d.section, d.key), d.value) << d.section << " " << d.key;
  }
  EXPECT_EQ(read("商品单据", "单据编号"), "真");
  EXPECT_EQ(read("采购控制", "直接入库"), "是");
  EXPECT_EQ(read("金额控制", "抹尾限额"), "10000000");
  EXPECT_EQ(read("标题控制", "纵向") + read("标题控制", "横向"), "一级参数二级参数");
}

TEST(MainSettingsDefaults, AFileThatCannotBeReadIsNeverWritten) {
  testing_support::TempFolder folder;
  const std::string file = folder.File("tzrb.ini");
  folder.Write("tzrb.ini", "enciphered with another key");
  const std::string before = folder.Read("tzrb.ini");
  EXPECT_TRUE(tarvin::WriteMissingMainSettings(file, "the password of this installation"));
  EXPECT_EQ(folder.Read("tzrb.ini"), before);
}

// The folders first run makes, none of which a set-up cut short leaves in the program folder.
const char* const kMadeFolders[] = {"dzk", "gzk", "rsk", "hsk",  "tck", "spk", "khk", "gyk",
                                    "xsk", "cgk", "cwk", "tzrb", "lsk", "bfk", "ys"};

// The program folder holds none of the data set's folders or settings, and first run is due.
void ExpectNoDataSet(const testing_support::TempProgramFolder& folder) {
  for (const char* name : kMadeFolders) EXPECT_FALSE(rt::FileExists(folder.File(name))) << name;
  EXPECT_FALSE(rt::FileExists(folder.File("tzrb.ini")));
  EXPECT_FALSE(rt::FileExists(folder.File("bl.ini")));
  EXPECT_TRUE(tarvin::FirstRunDue(folder.path()));
}

// The data set first run made is whole: the operator tables, the goods and books, and the demo
// customers, all keyed for this installation; nothing of the staging is left.
void ExpectWholeDataSet(const testing_support::TempProgramFolder& folder, const tarvin::SharedContext& c) {
  EXPECT_FALSE(tarvin::FirstRunDue(folder.path()));
  EXPECT_EQ(rt::ReadIniItem(folder.File("bl.ini"), "漏洞", "数值"), "13");
  EXPECT_EQ(ColumnOf(folder.File("khk\\khsz.edb"), c, "单位编号").size(), 1500u);
  EXPECT_EQ(ColumnOf(folder.File("spk\\spxl.edb"), c, "标题"),
            (std::vector<std::string>{"服装", "鞋", "帽", "配饰"}));
  EXPECT_FALSE(ColumnOf(folder.File("hsk\\zzkm.edb"), c, "总账科目").empty());
  EXPECT_FALSE(ColumnOf(folder.File("tzrb\\pswd.edb"), c, "组名").empty());
  for (const std::string_view name : {tarvin::kStagingFolderName, tarvin::kReplacedFolderName})
    EXPECT_FALSE(rt::FileExists(folder.File(std::string(name)))) << name;
}

TEST_F(ShellFirstRunTest, ASetUpCutShortLeavesNoDataSetAndCompletesAtTheNextStart) {
  // A folder the user left before the three key files were lost is kept.
  ASSERT_TRUE(rt::CreateFolder(folder.File("bfk")));
  ASSERT_TRUE(rt::WriteFileBytes(folder.File("bfk\\main1.fg"), "an automatic backup"));
  globals->Admin().FailDataSwapMoveForTest(5);  // the data set cannot be moved in
  std::string failed;
  EXPECT_FALSE(Run(&failed));
  EXPECT_TRUE(failed.starts_with("移入数据")) << rt::GbkToUtf8(failed);
  for (const char* name : kMadeFolders)
    if (std::string(name) != "bfk") EXPECT_FALSE(rt::FileExists(folder.File(name))) << name;
  EXPECT_FALSE(rt::FileExists(folder.File("bl.ini")));
  EXPECT_TRUE(tarvin::FirstRunDue(folder.path())) << "the flag keeps it due";

  globals->Admin().FailDataSwapMoveForTest(0);
  EXPECT_TRUE(Run(&failed)) << rt::GbkToUtf8(failed);
  ExpectWholeDataSet(folder, Context());
  EXPECT_EQ(folder.Read("bfk\\main1.fg"), "an automatic backup");
  EXPECT_EQ(globals->Admin().FirstRun(), (tarvin::FirstRunRequest{11, 1}));
}

// First run killed at points spread over its table writes (the data set being made; the demo data
// varies a little from run to run, so none is taken near the end) leaves the program folder without
// a data set; the next start runs it again and it completes.
TEST_F(ShellFirstRunTest, AKilledFirstRunLeavesNoHalfDataSetAndRunsAgain) {
  const auto run_in_child = [&](int kill_at) {
    return testing_support::RunInKilledChild(kill_at, [&] { return Run(); });
  };
  const auto [code, counted] = run_in_child(0);
  ASSERT_EQ(code, 0) << "first run itself fails";
  ASSERT_GT(counted, 100);
  for (const char* name : kMadeFolders) rt::RemoveFolderTree(folder.File(name));
  for (const char* name : {"tzrb.ini", "bl.ini"}) rt::RemoveFile(folder.File(name));
  moves->TakeFaults();  // the test's own doing
  for (const int kill_at : {1, counted / 5, 2 * counted / 5, 3 * counted / 5, 4 * counted / 5}) {
    SCOPED_TRACE("killed at operation " + std::to_string(kill_at) + " of " + std::to_string(counted));
    EXPECT_EQ(run_in_child(kill_at).exit_code, testing_support::kKilledExitCode);
    // What the next start does before it looks for a data set.
    ASSERT_TRUE(tarvin::RecoverDataReplacement(folder.path()));
    ExpectNoDataSet(folder);
  }
  std::string failed;
  ASSERT_TRUE(Run(&failed)) << rt::GbkToUtf8(failed);
  ExpectWholeDataSet(folder, Context());
}

// The template data set is the shop's, and first run keeps it: a goods table there that its
// warehouse table outgrew (the rebuild's own copy of before warehouse 402 put in its place) would be
// refused by every window once moved in. It is asked at the path it will have before anything moves:
// the run stops naming the table and the pair, and the program folder stays as it was.
TEST_F(ShellFirstRunTest, AStagedTableItsOpenWouldRefuseStopsTheRunBeforeAnythingMovesIn) {
  ASSERT_TRUE(Run());
  tarvin::GoodsModule& goods = globals->Goods();
  ExpectStandardBox();  // no warehouse yet
  goods.GoodsModuleEntry(99, 0);
  for (const char* code : {"401", "402"})
    ASSERT_EQ(tarvin::AddWarehouse(goods, code, std::string("新仓") + code, "").outcome,
              tarvin::WarehouseOutcome::kAdded);
  goods.CloseAllTables();
  rt::Tables().CloseAll();
  ASSERT_TRUE(rt::RemoveFolderTree(folder.File("ys\\spk")));
  ASSERT_TRUE(tarvin::CopyFolderTree(folder.File("spk"), folder.File("ys\\spk")));
  for (const char* extension : {".edb", ".edt"})
    ASSERT_TRUE(rt::CopyFileReplace(folder.File(std::string("ys\\spk\\spkcbk") + extension),
                                    folder.File(std::string("ys\\spk\\spkc") + extension)));
  // The data set is gone; the shop's template stays.
  for (const char* name : kMadeFolders)
    if (std::string(name) != "ys") rt::RemoveFolderTree(folder.File(name));
  for (const char* name : {"tzrb.ini", "bl.ini"}) rt::RemoveFile(folder.File(name));
  moves->TakeFaults();  // the test's own doing
  const auto state = [&] {
    std::vector<std::string> entries = rt::ListFolders(folder.path());
    for (const std::string& file : rt::ListFiles(folder.path()))
      if (file != tarvin::kFirstRunFlagName) entries.push_back(file);
    const rt::ScopedSecret tables = tarvin::TablePassword(Context());
    const rt::ScopedSecret settings = tarvin::SettingsPassword(Context());
    return testing_support::ReadDataSetState(folder.path(), entries,
                                             {std::string(tables.View()), std::string(settings.View())});
  };
  const testing_support::DataSetState before = state();

  std::string failed;
  EXPECT_FALSE(Run(&failed));
  EXPECT_EQ(failed, "检查数据表（首次运行建立的 spk\\spkc.edb 无法使用：缺少字段“K402数量”）")
      << rt::GbkToUtf8(failed);
  for (const std::string& difference : testing_support::DataSetDifferences(before, state()))
    ADD_FAILURE() << difference;
  EXPECT_FALSE(rt::FileExists(folder.File("spk")));
  EXPECT_TRUE(tarvin::FirstRunDue(folder.path()));
  for (const std::string_view name : {tarvin::kStagingFolderName, tarvin::kReplacedFolderName})
    EXPECT_FALSE(rt::FileExists(folder.File(std::string(name)))) << name;
}

}  // namespace
