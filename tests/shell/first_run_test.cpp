// When the shell runs first-run set-up, the template data set it makes first, and a set-up cut
// short running again.
#include "shell/first_run.h"

#include <gtest/gtest.h>

#include "core/table_schema.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "shell/program_tables.h"
#include "shell_fixture.h"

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

TEST_F(ShellFirstRunTest, ASetUpCutShortIsDueAgainAndCompletesOnceTheObstacleIsGone) {
  ASSERT_TRUE(rt::CreateFolder(folder.File("tzrb\\tzrb.ini")));  // the last step cannot write
  std::string failed;
  EXPECT_FALSE(Run(&failed));
  EXPECT_EQ(failed, "写入 tzrb\\tzrb.ini");
  EXPECT_TRUE(rt::FileExists(folder.File("tzrb\\tzrb.edb")));
  EXPECT_TRUE(tarvin::FirstRunDue(folder.path())) << "the flag keeps it due";
  EXPECT_FALSE(rt::FileExists(folder.File("bl.ini")));

  ASSERT_TRUE(rt::RemoveFolderTree(folder.File("tzrb\\tzrb.ini")));
  EXPECT_TRUE(Run(&failed)) << failed;
  EXPECT_FALSE(tarvin::FirstRunDue(folder.path()));
  EXPECT_EQ(rt::ReadIniItem(folder.File("bl.ini"), "漏洞", "数值"), "13");
  EXPECT_EQ(globals->Admin().FirstRun(), (tarvin::FirstRunRequest{11, 1}));
}

}  // namespace
