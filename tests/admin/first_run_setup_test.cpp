// First-run set-up on a fresh program folder: the operator tables, the template data set copied in,
// the template unit dated today, the chart of accounts from cspz.ini, and every step checked.
#include <gtest/gtest.h>

#include <functional>

#include "accounting/chart/accounting_units.h"
#include "admin/rights_vocabulary.h"
#include "admin_fixture.h"
#include "core/operator_table.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"

namespace {

using admin_test::AdminTest;
using Rows = std::vector<std::vector<std::string>>;

// Runs the first-run set-up on a folder that has nothing but templates and reads back the files it
// makes. The mode passed to FirstRunSetup decides which folders, rights and accounts appear, and
// on failure the set-up stops and names the step through its last argument. SetUp plants records
// dated 2009 in the templates, so a date that was rewritten stands out from one that was left.
// Tests that depend on the day fix the process-wide clock, and TearDown gives the real one back.
class FirstRunTest : public AdminTest {
 protected:
  void SetUp() override {
    // Sample records of the template unit, so the dating shows.
    MakeTemplates(
        {{"hsk\\bb", {{2009, 12, "现金", 100.0, 0.0, 100.0, "真"}}},
         {"hsk\\mxbb", {{2009, 12, "营业成本", "运费", 5.0, 0.0, 5.0, "真"}}},
         {"hsk\\pz", {{2009, 3, 8, 1, 1, "假", "样例", "现金", "现金"}, {2009, 3, 8, 1, 2, "假", "样例"}}},
         {"hsk\\zzk", {{2009, 3, 8, 1, "1&1&8&8 &&&&", "现金", 1.0, 0.0, "真"}}},
         {"hsk\\管理费用fzpz", {{2009, 3, 8, 1, "样例", 1.0, 0.0, 0.0, 1, "真", 1.0}}},
         {"gzk\\gzjl", {{"默认", "2009", "3", "", "", "1", "0", "0"}, {"默认", "2009", "4"}}}});
  }
  void TearDown() override { rt::SetClockForTest(std::nullopt); }
};

TEST_F(FirstRunTest, MakesTheOperatorTablesAndDatesTheTemplateUnitWhateverTheDay) {
  // Balances move to December of last year and vouchers to today. The first of January is the
  // tight case: the two dates are one day apart, yet lie in different years.
  const struct {
    rt::DateTime today;
    const char* last_year;
    const char* year;
    const char* month;
    const char* day;
  } cases[] = {
      {rt::DateTime::FromParts(2025, 1, 15, 10, 30), "2024", "2025", "1", "15"},
      {rt::DateTime::FromParts(2025, 1, 1, 8, 0), "2024", "2025", "1", "1"},
  };
  // Both cases use the same folder, so the second set-up runs over the result of the first; the
  // unchanged record counts show that it adds no records a second time.
  for (const auto& c : cases) {
    rt::SetClockForTest(c.today);
    std::string failed;
    ASSERT_TRUE(admin.FirstRunSetup(11, 1, &failed)) << failed;
    EXPECT_EQ(admin.FirstRun(), (tarvin::FirstRunRequest{11, 1}));
    for (const char* table : {"hsk\\bb.edb", "hsk\\mxbb.edb"}) {
      const Rows rows = Records(table);
      ASSERT_EQ(rows.size(), 1u) << table;
      EXPECT_EQ(rows[0][0], c.last_year) << table;
      EXPECT_EQ(rows[0][1], "12") << table;
    }
    // Year, month and day are the first three fields in each of these tables, so one loop can
    // check them together.
    for (const char* table : {"hsk\\pz.edb", "hsk\\zzk.edb", "hsk\\管理费用fzpz.edb"}) {
      for (const std::vector<std::string>& row : Records(table)) {
        EXPECT_EQ(row[0], c.year) << table;
        EXPECT_EQ(row[1], c.month) << table;
        EXPECT_EQ(row[2], c.day) << table;
      }
    }
    const Rows payroll = Records("gzk\\gzjl.edb");
    // The template's own empty month of 示例帐套 comes first, then the sample records.
    ASSERT_EQ(payroll.size(), 3u);
    EXPECT_EQ(payroll[0][0], "示例帐套");
    EXPECT_EQ(payroll[0][1], c.year);
    EXPECT_EQ(payroll[0][2], c.month);
    EXPECT_EQ(payroll[1][1], "2009") << "only the first payroll month is the template's";
    EXPECT_EQ(payroll[2][1], "2009");
  }

  // The data marker has no content; its presence is what counts.
  EXPECT_EQ(rt::FileSize(folder.File("tzrb\\tzrb.edb")), 0);
  for (const char* made : {"lsk", "bfk", "cgk", "xsk", "cwk", "tck"})
    EXPECT_TRUE(rt::IsDirectoryPath(folder.File(made)));
  // The operator table: only the default administrator, with every right of the mode.
  rt::TableFile operators;
  // The empty password must be refused first; the fixture's Open on the next line supplies the
  // table password.
  EXPECT_FALSE(operators.Open(folder.File("tzrb\\pswd.edb"), "")) << "keyed with the table password";
  ASSERT_TRUE(Open(operators, "tzrb\\pswd.edb"));
  ASSERT_EQ(operators.RecordCount(), 1);
  const tarvin::OperatorGroupRecord administrator = tarvin::ReadOperatorGroupRecord(operators);
  EXPECT_EQ(administrator.group, "管理员");
  EXPECT_EQ(administrator.names, "yyy");
  EXPECT_TRUE(tarvin::VerifyOperatorPassword(administrator, "yyy", "123"));
  EXPECT_NE(administrator.passwords, "123") << "stored as a hash";
  // The same 46 names that the rights vocabulary gives for mode 11.
  EXPECT_EQ(rt::Split(administrator.operations, "|").size(), 46u);
  // A 0 marks the name of an area and a 1 a granted right: 营业管理 with six rights, 商品管理 with four,
  // then the start of 统计查询.
  EXPECT_TRUE(rt::StartsWith(administrator.rights, "0|1|1|1|1|1|1|0|1|1|1|1|0|"));
  EXPECT_EQ(administrator.units, "");
  // The group tree: 管理员 and 营业员 at the top level.
  EXPECT_EQ(Records("tzrb\\ztfl.edb"),
            (Rows{{"管理员", "0", "0", "1", "3", "1"}, {"营业员", "0", "0", "2", "0", "1"}}));
  // A plain tzrb\tzrb.ini, and cgk started as a copy of xsk.
  EXPECT_EQ(rt::ReadIniItem(folder.File("tzrb\\tzrb.ini"), "开始", "打开"), "1");
  EXPECT_TRUE(admin.WriteFirstRunMarker("13"));
  EXPECT_EQ(rt::ReadIniItem(folder.File("bl.ini"), "漏洞", "数值"), "13");
}

TEST_F(FirstRunTest, TheChartOfAccountsFollowsCspzInOrderAndStoresSixPartsOfEachAccount) {
  // Slashes part the accounts and commas their parts. 储值金 has a seventh part, which is dropped; 缺段
  // has three and is left out; the closing slash must not yield an empty account.
  folder.Write(
      "cspz.ini",
      "[配置]\r\n一级=现金,真,xj,资产类,1001,1/储值金,假,czj,负债权益类,2205,2,第七段/缺段,真,qd/\r\n"
      "明细=营业成本,运费,真/其他应付款,代收运费,假\r\n");
  ASSERT_TRUE(admin.FirstRunSetup(11, 1));
  // The rows read back hold parts 1, 2, 3, 5 and 6; the class, such as 资产类, is not among them.
  EXPECT_EQ(Records("hsk\\zzkm.edb"),
            (Rows{{"现金", "真", "xj", "1001", "1"}, {"储值金", "假", "czj", "2205", "2"}}));
  // The demo parties' detail accounts follow those of cspz.ini.
  const Rows details = Records("hsk\\slkm.edb");
  // Without two rows, begin() + 2 below would run past the end of the vector, so this has to stop
  // the test.
  ASSERT_GE(details.size(), 2u);
  EXPECT_EQ(Rows(details.begin(), details.begin() + 2),
            (Rows{{"", "", "营业成本", "运费", "0", "真"}, {"", "", "其他应付款", "代收运费", "0", "假"}}));
}

TEST_F(FirstRunTest, TheShippedCspzGivesEveryAccountThatPostingNames) {
  ASSERT_TRUE(admin.FirstRunSetup(11, 1));
  // Name, 真 or 假 and the last field are joined into one text per account, so 现金, 真 and 1 become
  // 现金真1 and the whole chart compares as one list, order included.
  std::vector<std::string> accounts;
  for (const std::vector<std::string>& row : Records("hsk\\zzkm.edb"))
    accounts.push_back(row[0] + row[1] + row[4]);
  EXPECT_EQ(accounts,
            (std::vector<std::string>{"现金真1", "银行存款真2", "应收账款真2", "其他应收款真2", "存货真2",
                                      "应付账款假2", "其他应付款假2", "储值金假2", "营业收入假1",
                                      "营业外收入假1", "营业成本真2", "管理费用真3"}));
  // Besides the demo parties' accounts under 应收账款 and 应付账款.
  std::size_t seeded = 0;
  // The comparison yields 0 or 1 and is added to the count, so just the details outside the two
  // party accounts are counted.
  for (const std::vector<std::string>& row : Records("hsk\\slkm.edb"))
    seeded += row[2] != "应收账款" && row[2] != "应付账款";
  EXPECT_EQ(seeded, 5u);
}

TEST_F(FirstRunTest, TheModesOfTheBooksAndOfPersonnelHaveOnlyTheAdministratorsGroup) {
  ASSERT_TRUE(admin.FirstRunSetup(31, 1));
  EXPECT_EQ(Records("tzrb\\ztfl.edb").size(), 1u);
  rt::TableFile operators;
  ASSERT_TRUE(Open(operators, "tzrb\\pswd.edb"));
  const tarvin::OperatorGroupRecord administrator = tarvin::ReadOperatorGroupRecord(operators);
  EXPECT_EQ(administrator.operations,
            "数据管理|数据备份|数据清理|数据修复|数据转移|人事工资|人事档案|工资管理|核心权限|管理员权");
  // The flags run parallel to the names above: positions 1, 6 and 9 are the areas 数据管理, 人事工资 and
  // 核心权限 and carry 0, the seven rights between and after them 1.
  EXPECT_EQ(administrator.rights, "0|1|1|1|1|0|1|1|0|1");
  EXPECT_FALSE(rt::FileExists(folder.File("cgk"))) << "cgk and the chart come only with the shop modes";
}

TEST_F(FirstRunTest, ModeTwentyOneListsTheTemplateUnitForItsAdministratorAndDatesItsTables) {
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 9, 9, 0));
  // The unit's own tables are made inside ys, in hsk\1001, before the set-up runs, because the
  // set-up copies what it finds there.
  tarvin::TableSchemaRegistry unit;
  tarvin::RegisterUnitTemplateTables(unit, folder.File("cspz.ini"));
  ASSERT_TRUE(tarvin::MakeMissingTables(unit, folder.File("ys"), tarvin::TablePassword(context).View()));
  {
    // The inner scope ends this handle on the template table before the set-up copies the file.
    rt::TableFile vouchers;
    ASSERT_TRUE(Open(vouchers, "ys\\hsk\\1001\\pz.edb"));
    ASSERT_TRUE(vouchers.Append({2009, 3, 8, 1, 1, "假", "样例", "现金", "现金"}));
  }
  std::string failed;
  ASSERT_TRUE(admin.FirstRunSetup(21, 1, &failed)) << failed;
  rt::TableFile operators;
  ASSERT_TRUE(Open(operators, "tzrb\\pswd.edb"));
  // The administrator's units are stored as name!number, while the unit table on the next line has
  // the number first.
  EXPECT_EQ(tarvin::ReadOperatorGroupRecord(operators).units, "xdcllddtp!1001");
  EXPECT_EQ(Records("tzrb\\hsdw.edb"), (Rows{{"1001", "xdcllddtp", "", "", ""}}));
  const Rows vouchers = Records("hsk\\1001\\pz.edb");
  ASSERT_EQ(vouchers.size(), 1u);
  EXPECT_EQ(vouchers[0][0], "2025");
  EXPECT_EQ(vouchers[0][1], "6");
  // Here at(0) turns an empty table into an exception; plain indexing would be undefined
  // behaviour.
  EXPECT_EQ(Records("hsk\\pz.edb").at(0)[0], "2009") << "mode 21 dates the unit's tables, not hsk's";
  EXPECT_FALSE(rt::FileExists(folder.File("cgk")));
  // The expected count comes from cspz.ini itself, so the test holds when the shipped chart grows.
  EXPECT_EQ(Records("hsk\\1001\\zzkm.edb").size(),
            tarvin::ConfigGeneralAccounts(folder.File("cspz.ini")).size())
      << "the template unit carries the chart";
}

TEST_F(FirstRunTest, AFailingStepStopsTheSetUpAndIsNamed) {
  // Obstacles are of two kinds: a file or folder sits under a name that the set-up needs for the
  // other, or a template file is taken out of ys so that a later step lacks its table.
  const struct {
    const char* obstacle;
    std::function<void(admin_test::DataFolder&)> plant;
    const char* step;
  } cases[] = {
      {"lsk is a file", [](admin_test::DataFolder& t) { t.folder.Write("lsk", "x"); }, "创建文件夹 lsk"},
      {"pswd.edb is a folder",
       [](admin_test::DataFolder& t) { rt::CreateFolder(t.folder.File("tzrb\\pswd.edb")); },
       "创建操作员表 tzrb\\pswd.edb"},
      {"no group tree template",
       [](admin_test::DataFolder& t) { rt::RemoveFile(t.folder.File("ys\\spk\\flsz.edb")); },
       "创建默认操作员"},
      {"the marker is a folder",
       [](admin_test::DataFolder& t) { rt::CreateFolder(t.folder.File("tzrb\\tzrb.edb")); },
       "创建数据标记 tzrb\\tzrb.edb"},
      {"ys holds a file where a folder is",
       [](admin_test::DataFolder& t) {
         // The template has a file where the target has a folder of the same name, so the copy
         // cannot put it in place.
         t.folder.Write("ys\\dzk\\dz", "x");
         rt::CreateFolder(t.folder.File("dzk\\dz"));
       },
       "复制模板数据 ys"},
      {"cgk is a file", [](admin_test::DataFolder& t) { t.folder.Write("cgk", "x"); },
       "建立采购单据文件夹 cgk"},
      {"no voucher table",
       [](admin_test::DataFolder& t) { rt::RemoveFile(t.folder.File("ys\\hsk\\pz.edb")); },
       "设置账套数据的日期"},
      {"tzrb.ini is a folder",
       [](admin_test::DataFolder& t) { rt::CreateFolder(t.folder.File("tzrb\\tzrb.ini")); },
       "写入 tzrb\\tzrb.ini"},
      {"no detail accounts",
       [](admin_test::DataFolder& t) { rt::RemoveFile(t.folder.File("ys\\hsk\\slkm.edb")); },
       "从 cspz.ini 建立会计科目"},
  };
  for (const auto& c : cases) {
    admin_test::DataFolder fresh;  // each case on a program folder of its own
    // Templates come before the obstacle, since several obstacles remove a file from ys and would
    // otherwise be undone.
    fresh.MakeTemplates();
    c.plant(fresh);
    std::string failed;
    EXPECT_FALSE(fresh.admin.FirstRunSetup(11, 1, &failed)) << c.obstacle;
    EXPECT_EQ(failed, c.step) << c.obstacle;
  }
}

TEST_F(FirstRunTest, AFailedDemoGenerationFailsTheSetUp) {
  // The copy step does not mind the absent supplier table; the demo generation is the first to
  // need it.
  rt::RemoveFile(folder.File("ys\\gyk\\gysz.edb"));
  std::string failed;
  EXPECT_FALSE(admin.FirstRunSetup(11, 1, &failed));
  // The text in the brackets is the generation's own message, so the operator sees both the step
  // and its cause.
  EXPECT_EQ(failed, "生成演示数据（无法读取 gyk\\gysz.edb（表文件不存在），生成演示数据失败）") << failed;
  EXPECT_EQ(Records("rsk\\rsbm.edb").size(), 175u) << "the steps before it are written";
}

TEST_F(FirstRunTest, TheDemoCompanyIsThereAfterTheSetUp) {
  // The generation runs as a step of the set-up; the counts equal those of a direct run.
  ASSERT_TRUE(admin.FirstRunSetup(11, 1));
  EXPECT_EQ(Records("rsk\\hmc.edb").size(), 450u);
  EXPECT_EQ(Records("gyk\\gysz.edb").size(), 2000u);
  EXPECT_EQ(Records("khk\\khsz.edb").size(), 1500u);
}

TEST(RightsVocabulary, EachModeHasItsAreasInOrderAndOtherModesHaveNone) {
  // The names column counts the area names too: mode 31 has 3 areas and 7 rights, which makes 10.
  const struct {
    int mode;
    std::size_t names;
    const char* areas;
  } cases[] = {
      {11, 46, "营业管理|商品管理|统计查询|财务管理|数据管理|往来管理|人事工资|核心权限"},
      {12, 40, "营业管理|商品管理|统计查询|数据管理|往来管理|人事工资|核心权限"},
      {13, 34, "营业管理|商品管理|统计查询|数据管理|人事工资|核心权限"},
      {21, 17, "财务管理|数据管理|人事工资|核心权限"},
      {22, 17, "财务管理|数据管理|人事工资|核心权限"},
      {31, 10, "数据管理|人事工资|核心权限"},
  };
  for (const auto& c : cases) {
    std::string vocabulary;
    std::vector<std::string> areas;
    ASSERT_TRUE(tarvin::RightsVocabularyForMode(vocabulary, areas, c.mode)) << c.mode;
    EXPECT_EQ(rt::Join(areas, "|"), c.areas) << c.mode;
    // The vocabulary has one block of rights per area, parted by *, in the order of the areas; the
    // two lists are matched by position.
    EXPECT_EQ(rt::Split(vocabulary, "*").size(), areas.size()) << c.mode;
    const tarvin::GrantedRights granted = tarvin::AllRightsOfMode(c.mode);
    EXPECT_EQ(rt::Split(granted.names, "|").size(), c.names) << c.mode;
    EXPECT_EQ(rt::Split(granted.flags, "|").size(), c.names) << c.mode;
  }
  // Both outputs are filled beforehand, so the checks after the call show that an unknown mode
  // returns false without touching them.
  std::string vocabulary = "unchanged";
  std::vector<std::string> areas = {"unchanged"};
  EXPECT_FALSE(tarvin::RightsVocabularyForMode(vocabulary, areas, 14));
  EXPECT_EQ(vocabulary, "unchanged");
  EXPECT_EQ(areas, std::vector<std::string>{"unchanged"});
  std::string mode_11;
  ASSERT_TRUE(tarvin::RightsVocabularyForMode(mode_11, areas, 11));
  EXPECT_TRUE(rt::StartsWith(mode_11, "商品销售|商品采购|商品仓储"));
  EXPECT_TRUE(rt::EndsWith(mode_11, "管理员权|修改折扣|级别设置"));
  std::string mode_21;
  ASSERT_TRUE(tarvin::RightsVocabularyForMode(mode_21, areas, 21));
  EXPECT_TRUE(rt::StartsWith(mode_21, "会计凭证|会计帐薄|会计报表|科目设置|差旅专管|凭证汇总*"));
}

}  // namespace
