#include "accounting/chart/accounting_units.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "accounting/ledgers/counterparty_info.h"
#include "accounting/voucher_writers.h"
#include "chart_fixture.h"
#include "core/operator_table.h"
#include "core/settings_file.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/temp_folder.h"
#include "support/two_units.h"
#include "support/write_limits.h"

namespace chart_test {
namespace {

using tarvin::AccountingUnit;
using tarvin::UnitMessage;
using tarvin::UnitOutcome;
using tarvin::UnitStep;

// Two units of a mode-21 installation: 总店 1001, the template unit first run copies and the units
// window renames, and 分店 1002, made in the units window and given 总店's chart through 会计设置导入;
// two operators, the first with both units, the second with 分店, as the rights window saves them.
class UnitsTest : public ChartFixture {
 protected:
  void SetUp() override {
    // The template's chart comes from the installation's cspz.ini.
    ASSERT_TRUE(rt::CopyFileReplace(rt::JoinPath(testing_support::AssetsFolder(), tarvin::kChartSettingsFile),
                                    rt::JoinPath(program.path(), tarvin::kChartSettingsFile)));
    tarvin::TableSchemaRegistry templates;
    tarvin::RegisterUnitTemplateTables(templates, rt::JoinPath(program.path(), tarvin::kChartSettingsFile));
    ASSERT_TRUE(tarvin::MakeMissingTables(templates, rt::JoinPath(program.path(), "ys"), password));
    program.Write("ys\\hsk\\1001\\说明.txt", "template");
    ASSERT_TRUE(tarvin::CopyFolderTree(Template(), Folder("1001")));
    testing_support::MakeTwoUnits(module, context, password);
    if (HasFatalFailure()) return;
    ASSERT_EQ(tarvin::ImportAccountChart(module, "1001", Folder("1002")).messages, Says("导入成功"));
    program.Write("hsk\\1002\\凭证\\mark.txt", "分店的数据");
  }

  // Runs `write` with the module over `folder`, as a login to that unit sets the context.
  template <typename Write>
  void InFolder(const std::string& folder, Write write) {
    const std::string logged_in = context.accounting_folder;
    context.accounting_folder = folder;
    write();
    context.accounting_folder = logged_in;
  }

  std::string Template() const { return tarvin::UnitTemplateFolder(context); }
  std::string Folder(const std::string& code) const {
    return rt::JoinPath(tarvin::UnitsFolder(context), code);
  }
  std::string ListPath() const { return tarvin::UnitListPath(context); }
  testing_support::TableTexts List() const { return testing_support::ReadTableTexts(ListPath(), password); }
  std::string OperatorUnits() const {
    return testing_support::ReadFieldText(context.operator_table_path, password, 1, "单位");
  }
  // Every file below hsk, with its size, and the units' folders.
  std::vector<std::string> Tree(const std::string& folder = "") const {
    std::vector<std::string> tree;
    const std::string base = folder.empty() ? tarvin::UnitsFolder(context) : folder;
    for (const std::string& file : rt::ListFiles(base))
      tree.push_back(rt::JoinPath(base, file) + " " + std::to_string(rt::FileSize(rt::JoinPath(base, file))));
    for (const std::string& sub : rt::ListFolders(base)) {
      tree.push_back(rt::JoinPath(base, sub) + "\\");
      for (std::string& entry : Tree(rt::JoinPath(base, sub))) tree.push_back(std::move(entry));
    }
    return tree;
  }
  struct State {
    testing_support::TableTexts list;
    std::string operators;
    std::vector<std::string> tree;
    friend bool operator==(const State&, const State&) = default;
  };
  int Records(const std::string& path) const {
    rt::TableFile table;
    return table.Open(path, password) ? table.RecordCount() : -1;
  }
  State Now() const { return {List(), OperatorUnits(), Tree()}; }

  static AccountingUnit Unit(std::string code, std::string name) {
    return {std::move(code), std::move(name), "南路3号", "赵三", "333"};
  }
  static std::vector<UnitMessage> Says(const char* text, int icon = 0) { return {{text, icon}}; }
  // An import of `code`'s chart into 1001 refused with `text`, 1001's `table` as it was.
  void ExpectImportRefused(const std::string& code, const std::string& table, const char* text) {
    const std::string path = rt::JoinPath(Folder("1001"), table);
    const auto before = testing_support::ReadTableTexts(path, password);
    EXPECT_EQ(tarvin::ImportAccountChart(module, code, Folder("1001")).messages, Says(text));
    EXPECT_EQ(testing_support::ReadTableTexts(path, password), before);
  }
  // One failure box: what could not be read or written ("无法写入 hsk\\hsdw.edb（…）"), then `word`.
  static void ExpectFailure(const UnitOutcome& outcome, const std::string& word,
                            int icon = rt::kBoxCritical) {
    ASSERT_EQ(outcome.messages.size(), 1u);
    const std::string& text = outcome.messages[0].text;
    EXPECT_TRUE(text.starts_with("无法写入 ") || text.starts_with("无法读取 ")) << text;
    EXPECT_TRUE(text.ends_with("，" + word)) << text;
    EXPECT_EQ(outcome.messages[0].icon, icon) << text;
  }
};

TEST_F(UnitsTest, ChecksRefuseEmptyMalformedAndDuplicateCodesAndNames) {
  struct Case {
    AccountingUnit unit;
    const char* as_new;
    const char* as_edit_of_first;
  };
  const char* kEmpty = "请填写单位代码和单位名称";
  const char* kFormat = "单位代码只能是数字，且不能以0开头";
  const Case cases[] = {
      {Unit("", "新店"), kEmpty, kEmpty},
      {Unit("1003", ""), kEmpty, kEmpty},
      {Unit(".", "新店"), kFormat, kFormat},
      {Unit("..", "新店"), kFormat, kFormat},
      {Unit("..\\x", "新店"), kFormat, kFormat},
      {Unit("01001", "新店"), kFormat, kFormat},
      {Unit("1001.5", "新店"), kFormat, kFormat},
      {Unit("-3", "新店"), kFormat, kFormat},
      {Unit("1e3", "新店"), kFormat, kFormat},
      {Unit("abc", "新店"), kFormat, kFormat},
      {Unit("1234567890", "新店"), kFormat, kFormat},
      {Unit("1001", "新店"), "单位代码或名称重复，请修改", ""},  // the edited unit keeps its own code
      {Unit("1002", "新店"), "单位代码或名称重复，请修改", "代码或名称重复，请修改"},
      {Unit("1003", "总店"), "单位代码或名称重复，请修改", ""},
      {Unit("1003", "分店"), "单位代码或名称重复，请修改", "代码或名称重复，请修改"},
      {Unit("1003", "总店 "), "", ""},  // names compare as exact texts
      {Unit("1003", "新店"), "", ""},
      // 单位名称 holds 60 bytes: a longer name is refused before the duplicate check.
      {Unit("1001", std::string(61, 'x')), "单位名称不能超过60个字节，请修改",
       "单位名称不能超过60个字节，请修改"},
      // An operator's 单位 text is pairs "name!code" joined by "&", one per operator by "|": a
      // name holding one of them would hand a unit's code (分店!1001 of 1003 opens 1001) or the
      // next operator's units to the wrong operator.
      {Unit("1003", "分店!1001"), "“分店!1001”中不能有分隔符“!”，请修改",
       "“分店!1001”中不能有分隔符“!”，请修改"},
      {Unit("1003", "男装&女装"), "“男装&女装”中不能有分隔符“&”，请修改",
       "“男装&女装”中不能有分隔符“&”，请修改"},
      {Unit("1003", "一|二"), "“一|二”中不能有分隔符“|”，请修改", "“一|二”中不能有分隔符“|”，请修改"},
      {Unit("1003", "王珅店"), "", ""},  // 珅 ends in the byte of "|"
  };
  rt::TableFile list;
  ASSERT_TRUE(list.Open(ListPath(), password));
  for (const Case& c : cases) {
    EXPECT_EQ(tarvin::NewUnitRefusal(list, c.unit), c.as_new) << c.unit.code << " " << c.unit.name;
    EXPECT_EQ(tarvin::UnitEditRefusal(list, c.unit, 1), c.as_edit_of_first)
        << c.unit.code << " " << c.unit.name;
  }
}

// The template holds cspz.ini's chart and 管理费用's columns; books written into it through the
// windows' writers show which tables a new unit gets empty and which it keeps. fpfamb, the
// allocation structure 管理费用fzpzmb and wl are written by no window and stay empty.
TEST_F(UnitsTest, ANewUnitGetsTheTemplateWithItsTwelveTablesEmpty) {
  InFolder(Template(), [&] {
    accounting_test::WindowVouchers vouchers(module, "营业收入", "假");
    vouchers.Line({2024, 3, 1}, 5, "现金", "", 100, 0, "真", "销售");
    vouchers.AllocatedLine({2024, 3, 2}, 5, "管理费用", 60, 0, "真", "费用", {{"工资", 30}, {"房租", 30}});
    accounting_test::SaveSummary(module, 2024, 3, 5, 1, 1, 2, std::nullopt);
    Opening("bb.edb", "现金", "", 50);
    Opening("mxbb.edb", "营业成本", "运费", 20);
    EXPECT_TRUE(tarvin::SaveAllocationScheme(module, "管理费用", "对半", {{"工资", 50}, {"房租", 50}}).ok);
    AddDetail("slkm.edb", "应收账款", "甲公司");
    EXPECT_TRUE(tarvin::SaveCounterparty(module, {"应收账款", "K001", "甲公司", "中山路5号", "123"}));
  });
  for (const char* name : {"zzkm", "slkm", "dlkm", "pz", "zzk", "bb", "mxbb", "fpfa", "管理费用fzpz", "dwxx"})
    EXPECT_GT(Records(rt::JoinPath(Template(), std::string(name) + ".edb")), 0) << name;

  const UnitOutcome outcome = tarvin::CreateUnit(module, Unit("1003", "新店"));
  ASSERT_TRUE(outcome.done);
  EXPECT_TRUE(outcome.messages.empty());
  std::vector<AccountingUnit> units;
  ASSERT_TRUE(tarvin::LoadAccountingUnits(module, units));
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[2], Unit("1003", "新店"));

  const std::vector<std::string> emptied = rt::Split(tarvin::kNewUnitEmptyList, "|");
  int tables = 0;
  for (const std::string& file : rt::ListFiles(Template())) {
    const std::string made = rt::JoinPath(Folder("1003"), file);
    const std::string original = rt::JoinPath(Template(), file);
    if (!file.ends_with(".edb")) {
      EXPECT_EQ(program.Read(made.substr(program.path().size() + 1)),
                program.Read(original.substr(program.path().size() + 1)))
          << file;
      continue;
    }
    const bool empty =
        std::find(emptied.begin(), emptied.end(), file.substr(0, file.size() - 4)) != emptied.end();
    tables += empty;
    EXPECT_EQ(Records(made), empty ? 0 : Records(original)) << file;
  }
  EXPECT_EQ(tables, 12);
  EXPECT_FALSE(rt::FileExists(Folder("1003~new")));
}

TEST_F(UnitsTest, AFailedCreateLeavesNoRecordAndNoFolder) {
  program.Write("hsk\\1004\\left.txt", "x");  // a folder of the code that is not empty
  const State before = Now();
  const struct {
    AccountingUnit unit;
    UnitStep step;
  } cases[] = {
      {Unit("1003", "新店"), UnitStep::kCopyTemplate}, {Unit("1003", "新店"), UnitStep::kEmptyTables},
      {Unit("1003", "新店"), UnitStep::kListWrite},    {Unit("1003", "新店"), UnitStep::kRename},
      {Unit("1003", "新店"), UnitStep::kCommit},       {Unit("1004", "新店"), UnitStep::kNone},
  };
  for (const auto& c : cases) {
    const UnitOutcome outcome = tarvin::CreateUnit(module, c.unit, c.step);
    EXPECT_FALSE(outcome.done);
    SCOPED_TRACE(static_cast<int>(c.step));
    ExpectFailure(outcome, "添加失败");
    EXPECT_EQ(Now(), before) << static_cast<int>(c.step);
  }
  rt::RemoveFolderTree(Template());
  moves.TakeFaults();  // the test's own doing
  ExpectFailure(tarvin::CreateUnit(module, Unit("1003", "新店")), "添加失败");
}

// 新建 on a disk that fills while the unit's folder is built, with any room left when it starts
// (so the journal's last rewrite is refused too): 添加失败 is said, and neither the unit's folder
// nor hsk\1003~new nor the change's journal stays, so a copy of the data taken before the next start
// holds nothing of it.
TEST_F(UnitsTest, ACreateOnADiskThatFillsLeavesNothingItBuilt) {
  testing_support::TempFolder saved;
  ASSERT_TRUE(tarvin::CopyFolderTree(program.path(), saved.path()));
  const std::string os_program = rt::ToOsPath(program.path());
  bool created = false;
  for (std::size_t room = 4096; room <= (1u << 20) && !created; room += 4096) {
    SCOPED_TRACE(room);
    const int result = testing_support::RunOnSmallDisk(os_program, 8u << 20, [&] {
      if (!tarvin::CopyFolderTree(saved.path(), program.path()) ||
          !testing_support::FillSmallDisk(os_program, room))
        return 2;
      const UnitOutcome outcome = tarvin::CreateUnit(module, Unit("1003", "新店"));
      if (outcome.done) return 3;
      std::vector<std::string> left;
      for (const std::string& sub : rt::ListFolders(tarvin::UnitsFolder(context)))
        if (sub.starts_with("1003")) left.push_back("hsk\\" + sub);
      for (const std::string& file : rt::ListFiles(program.path()))
        if (file.starts_with(".moves~")) left.push_back(file);
      for (const std::string& path : left) std::fprintf(stderr, "left: %s\n", rt::GbkToUtf8(path).c_str());
      // The disk's reason, then the window's words.
      const bool said = outcome.messages.size() == 1 && outcome.messages[0].text.ends_with("添加失败");
      if (!said)
        for (const UnitMessage& m : outcome.messages)
          std::fprintf(stderr, "said: %s\n", rt::GbkToUtf8(m.text).c_str());
      return said && left.empty() ? 0 : 1;
    });
    if (result == testing_support::kNoSmallDisk) GTEST_SKIP() << "no file system can be mounted here";
    created = result == 3;
    if (!created) EXPECT_EQ(result, 0);
  }
  EXPECT_TRUE(created) << "no room let the unit be made";
}

TEST_F(UnitsTest, ChangingANameKeepsTheFolderAndTheOperatorsFollow) {
  const std::vector<std::string> folder = Tree(Folder("1002"));
  const UnitOutcome outcome = tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1002", "二店"));
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.messages, Says("修改成功"));
  EXPECT_TRUE(outcome.operator_texts_changed);
  EXPECT_EQ(List()[2], (std::vector<std::string>{"1002", "二店", "南路3号", "赵三", "333"}));
  EXPECT_EQ(OperatorUnits(), "总店!1001&二店!1002|二店!1002");
  EXPECT_EQ(Tree(Folder("1002")), folder);
}

TEST_F(UnitsTest, ChangingACodeMovesTheWholeFolder) {
  const std::vector<std::string> folder = Tree(Folder("1002"));
  const UnitOutcome outcome = tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1005", "分店"));
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(OperatorUnits(), "总店!1001&分店!1005|分店!1005");
  EXPECT_FALSE(rt::FileExists(Folder("1002")));
  std::vector<std::string> moved = Tree(Folder("1005"));
  for (std::string& entry : moved) entry.replace(entry.find("1005"), 4, "1002");
  EXPECT_EQ(moved, folder);
  EXPECT_EQ(program.Read("hsk\\1005\\凭证\\mark.txt"), "分店的数据");
}

TEST_F(UnitsTest, AFailedChangeLeavesRecordTextsAndFolderAsTheyWere) {
  program.Write("hsk\\1007\\left.txt", "x");
  const State before = Now();
  for (const UnitStep step :
       {UnitStep::kListWrite, UnitStep::kOperatorWrite, UnitStep::kRename, UnitStep::kCommit}) {
    const UnitOutcome outcome = tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1005", "二店"), step);
    SCOPED_TRACE(static_cast<int>(step));
    ExpectFailure(outcome, "修改失败", 0);
    EXPECT_EQ(Now(), before) << static_cast<int>(step);
  }
  ExpectFailure(tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1007", "二店")), "修改失败", 0);
  EXPECT_EQ(Now(), before);
  // The row's unit is gone: both messages, nothing written.
  const UnitOutcome missing = tarvin::ChangeUnit(module, Unit("1009", "分店"), Unit("1009", "二店"));
  ASSERT_EQ(missing.messages.size(), 2u);
  EXPECT_EQ(missing.messages[0].text,
            "单位代码不存在，单位名称和代码不能修改，如果需要修改单位代码，请用新建命令创建一个");
  EXPECT_EQ(missing.messages[1].text, "修改失败");
  EXPECT_EQ(tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1001", "二店")).messages,
            Says("代码或名称重复，请修改"));
  EXPECT_EQ(Now(), before);
}

// A value the unit list cannot hold whole is refused by the table with its reason, which the
// window shows before its own words; nothing is written.
TEST_F(UnitsTest, AValueTheListCannotHoldIsRefusedWithTheTablesReason) {
  const State before = Now();
  AccountingUnit unit = Unit("1003", "新店");
  unit.address = std::string(101, 'a');
  const UnitOutcome refused = tarvin::CreateUnit(module, unit);
  ExpectFailure(refused, "添加失败");
  EXPECT_NE(refused.messages.at(0).text.find("（“单位地址”最多100个字节）"), std::string::npos);
  EXPECT_EQ(Now(), before);
  AccountingUnit changed = Unit("1002", "二店");
  changed.telephone = std::string(41, '3');
  const UnitOutcome unchanged = tarvin::ChangeUnit(module, Unit("1002", "分店"), changed);
  ExpectFailure(unchanged, "修改失败", 0);
  EXPECT_NE(unchanged.messages.at(0).text.find("（“单位税号”最多40个字节）"), std::string::npos);
  EXPECT_EQ(Now(), before);
}

TEST_F(UnitsTest, DeletingRemovesRecordFolderAndTheOperatorsPairs) {
  const UnitOutcome outcome = tarvin::DeleteUnit(module, "1002");
  EXPECT_TRUE(outcome.done);
  EXPECT_TRUE(outcome.operator_texts_changed);
  EXPECT_EQ(List().size(), 2u);  // the field names and 总店
  EXPECT_EQ(OperatorUnits(), "总店!1001|");
  EXPECT_FALSE(rt::FileExists(Folder("1002")));
  EXPECT_FALSE(rt::FileExists(Folder("1002~del")));
  EXPECT_TRUE(rt::FileExists(Folder("1001")));
  // The backups hold the tables as they were before.
  const std::string backups = rt::JoinPath(program.path(), "lsk");
  EXPECT_EQ(testing_support::ReadTableTexts(rt::JoinPath(backups, "hsdw.edb"), password).size(), 3u);
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(backups, "pswd.edt")));

  // The last unit stays, refused before any backup is taken.
  rt::RemoveFolderTree(backups);
  EXPECT_EQ(tarvin::DeleteUnit(module, "1001").messages,
            Says("只有一个核算单位，不能删除，否则不能登陆\n请先新建另一个核算单位，以其登录后再删除"));
  EXPECT_FALSE(rt::FileExists(backups));
  EXPECT_TRUE(rt::FileExists(Folder("1001")));

  // Its way forward: another unit, logged in with, and the old one goes.
  ASSERT_TRUE(tarvin::CreateUnit(module, Unit("1003", "新店")).done);
  context.accounting_folder = Folder("1003");
  EXPECT_TRUE(tarvin::DeleteUnit(module, "1001").done);
  EXPECT_FALSE(rt::FileExists(Folder("1001")));
}

TEST_F(UnitsTest, AFailedDeleteLeavesEverythingAsItWas) {
  const State before = Now();
  for (const UnitStep step : {UnitStep::kBackup, UnitStep::kMoveFolder, UnitStep::kListWrite,
                              UnitStep::kOperatorWrite, UnitStep::kCommit}) {
    SCOPED_TRACE(static_cast<int>(step));
    ExpectFailure(tarvin::DeleteUnit(module, "1002", step), "操作失败");
    EXPECT_EQ(Now(), before) << static_cast<int>(step);
  }
  // Texts that name no unit's folder reach no folder.
  for (const char* code : {".", "..", "", "1009"}) {
    SCOPED_TRACE(code);
    ExpectFailure(tarvin::DeleteUnit(module, code), "操作失败");
    EXPECT_EQ(Now(), before) << code;
  }
}

// The session's postings and windows write into the logged-in unit's folder until it ends; logged
// in with another, as the refusals say, its code changes and it goes.
TEST_F(UnitsTest, TheLoggedInUnitKeepsItsFolderUntilAnotherIsLoggedIn) {
  context.accounting_folder = Folder("1002");
  const State before = Now();
  EXPECT_EQ(tarvin::DeleteUnit(module, "1002").messages,
            Says("当前登录的核算单位不能删除，请以其他核算单位登录后再删除"));
  EXPECT_EQ(tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1005", "分店")).messages,
            Says("当前登录的核算单位不能修改单位代码，请以其他核算单位登录后再修改"));
  EXPECT_EQ(Now(), before);
  EXPECT_FALSE(rt::FileExists(rt::JoinPath(program.path(), "lsk\\hsdw.edb"))) << "refused before any backup";
  // Its name may change; another unit may go.
  EXPECT_TRUE(tarvin::ChangeUnit(module, Unit("1002", "分店"), Unit("1002", "二店")).done);
  EXPECT_TRUE(rt::FileExists(Folder("1002")));
  EXPECT_TRUE(tarvin::DeleteUnit(module, "1001").done);

  ASSERT_TRUE(tarvin::CreateUnit(module, Unit("1003", "新店")).done);
  context.accounting_folder = Folder("1003");
  EXPECT_TRUE(tarvin::ChangeUnit(module, Unit("1002", "二店"), Unit("1005", "二店")).done);
  EXPECT_TRUE(tarvin::DeleteUnit(module, "1005").done);
  EXPECT_FALSE(rt::FileExists(Folder("1005")));
}

TEST_F(UnitsTest, ImportingAChartReplacesBothTablesOrNeither) {
  const auto chart = [&](const std::string& code) {
    return std::vector<testing_support::TableTexts>{
        testing_support::ReadTableTexts(rt::JoinPath(Folder(code), "zzkm.edb"), password),
        testing_support::ReadTableTexts(rt::JoinPath(Folder(code), "slkm.edb"), password)};
  };
  InFolder(Folder("1002"), [&] {
    AddAccount("预付账款", "真", tarvin::kPlainAccount);
    AddDetail("slkm.edb", "银行存款", "工商银行");
  });
  const auto before = chart("1001");
  const auto source = chart("1002");

  for (const tarvin::ChartImportStep step :
       {tarvin::ChartImportStep::kSnapshot, tarvin::ChartImportStep::kGeneral,
        tarvin::ChartImportStep::kThreeColumn, tarvin::ChartImportStep::kCommit}) {
    SCOPED_TRACE(static_cast<int>(step));
    ExpectFailure(tarvin::ImportAccountChart(module, "1002", Folder("1001"), step), "导入失败");
    EXPECT_EQ(chart("1001"), before) << static_cast<int>(step);
  }
  EXPECT_EQ(tarvin::ImportAccountChart(module, "", Folder("1001")).messages, Says("请选择一个被导入单位"));
  // The source's table and the engine's reason before the words.
  const UnitOutcome missing_source = tarvin::ImportAccountChart(module, "1009", Folder("1001"));
  ExpectFailure(missing_source, "导入失败");
  EXPECT_NE(missing_source.messages.at(0).text.find("（表文件不存在）"), std::string::npos);
  EXPECT_EQ(chart("1001"), before);

  EXPECT_EQ(tarvin::ImportAccountChart(module, "1002", Folder("1001")).messages, Says("导入成功"));
  EXPECT_EQ(chart("1001"), source);
  // The same import again leaves the chart as one import did, no account or detail twice.
  EXPECT_EQ(tarvin::ImportAccountChart(module, "1002", Folder("1001")).messages, Says("导入成功"));
  EXPECT_EQ(chart("1001"), source);
  // A unit importing its own chart keeps it.
  EXPECT_EQ(tarvin::ImportAccountChart(module, "1002", Folder("1002")).messages, Says("导入成功"));
  EXPECT_EQ(chart("1002"), source);
}

// An import replaces the unit's details with the other unit's: one the other lacks would go while
// this unit's books still hold its lines, so the import is refused and says which detail and why.
TEST_F(UnitsTest, AnImportThatWouldDropADetailItsBooksHoldIsRefused) {
  InFolder(Folder("1001"), [&] {
    AddDetail("slkm.edb", "银行存款", "农业银行");
    accounting_test::WindowVouchers vouchers(module, "现金", "真");
    vouchers.DetailLine({2024, 3, 1}, 1, "银行存款", "农业银行", 10, 0, "真", "存现");
  });
  ExpectImportRefused(
      "1002", "slkm.edb",
      "导入后将没有明细科目银行存款\\农业银行：发现该科目已制作凭证，不能删除\n请先删除或修改用到"
      "该科目的凭证");
  // Into 1002, whose books hold nothing of it, the same chart goes.
  EXPECT_EQ(tarvin::ImportAccountChart(module, "1001", Folder("1002")).messages, Says("导入成功"));
}

// So is an import that would drop a general account this unit's vouchers give an amount: its
// lines would book money to no account of the chart.
TEST_F(UnitsTest, AnImportThatWouldDropAnAccountItsVouchersBookIsRefused) {
  InFolder(Folder("1001"), [&] {
    accounting_test::AddAccount(module, "研发支出", "真", tarvin::kPlainAccount, "yfzc", "5301");
    accounting_test::WindowVouchers vouchers(module, "现金", "真");
    vouchers.Line({2024, 3, 1}, 1, "研发支出", "", 50, 0, "真", "研发");
  });
  ExpectImportRefused("1002", "zzkm.edb",
                      "导入后将没有一级科目研发支出：发现该科目已制作凭证且借贷方金额不为0，不能删除\n"
                      "请先删除或修改用到该科目的凭证");
}

// The books place an account by the fund type its rows carry, which a type change in 一级科目编辑
// turns with it; an import that gives a booked account the other unit's type would turn the chart
// alone, so the account's old rows and its new ones would stand on two sides. It is refused, naming
// the account and the way to one type; an account the books give no amount takes the other type.
TEST_F(UnitsTest, AnImportThatWouldTurnABookedAccountsFundTypeIsRefused) {
  InFolder(Folder("1002"), [&] {
    AddAccount("研发支出", "假", tarvin::kPlainAccount);
    AddAccount("待摊费用", "假", tarvin::kPlainAccount);
  });
  InFolder(Folder("1001"), [&] {
    AddAccount("研发支出", "真", tarvin::kPlainAccount);
    AddAccount("待摊费用", "真", tarvin::kPlainAccount);
    accounting_test::WindowVouchers vouchers(module, "现金", "真");
    vouchers.Line({2024, 3, 1}, 1, "研发支出", "", 50, 0, "真", "研发");
  });
  ExpectImportRefused("1002", "zzkm.edb",
                      "导入后一级科目研发支出的资金类型将与已制作的凭证和余额不同，不能导入\n"
                      "请先在一级科目编辑中将两个单位的该科目设为同一资金类型");
  // Turned in this unit's 一级科目编辑, its rows turned with it, the chart comes in.
  InFolder(Folder("1001"), [&] {
    EXPECT_TRUE(tarvin::ModifyFirstLevelAccount(module, "研发支出", {"研发支出", "假", "yfzc", "", 1}).done);
  });
  EXPECT_EQ(tarvin::ImportAccountChart(module, "1002", Folder("1001")).messages, Says("导入成功"));
}

// The postings book a sale's cost, freight and the freight collected for a carrier by fixed names:
// a chart without one of those details would leave their lines under a detail no ledger lists. It
// is refused before anything is copied, naming the first detail it lacks and where to add it; once
// that unit's 科目设置 adds it, the chart comes in. A new unit's chart (empty until one is given)
// and one the shop typed in 科目设置 without 营业成本\运费.
TEST_F(UnitsTest, AnImportOfAChartLackingABuiltInDetailIsRefusedNamingIt) {
  const auto chart = [&](const std::string& code) {
    return std::vector<testing_support::TableTexts>{
        testing_support::ReadTableTexts(rt::JoinPath(Folder(code), "zzkm.edb"), password),
        testing_support::ReadTableTexts(rt::JoinPath(Folder(code), "slkm.edb"), password)};
  };
  const auto typed_without_freight = [&] {
    AddAccount("营业成本", "真", tarvin::kThreeColumnAccount);
    for (const char* detail : {"原材料", "积分", "免单"}) AddDetail("slkm.edb", "营业成本", detail);
    AddAccount("其他应付款", "假", tarvin::kThreeColumnAccount);
    AddDetail("slkm.edb", "其他应付款", "代收运费");
    AddAccount("管理费用", "真", tarvin::kMultiColumnAccount);
  };
  const struct {
    const char* unit;
    std::function<void()> typed;
    const char* account;
    const char* detail;
  } cases[] = {{"1003", [] {}, "营业成本", "原材料"}, {"1004", typed_without_freight, "营业成本", "运费"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    ASSERT_TRUE(
        tarvin::CreateUnit(module, {c.unit, std::string("分店") + c.unit, "南街3号", "张三", "333"}).done);
    InFolder(Folder(c.unit), c.typed);
    const auto before = chart("1001");
    const std::string name = std::string(c.account) + "\\" + c.detail;
    const UnitOutcome refused = tarvin::ImportAccountChart(module, c.unit, Folder("1001"));
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages,
              Says(("被导入单位的科目中没有系统内置明细科目" + name +
                    "，不能导入\n请先在被导入单位的科目设置中添加明细科目" + name + "后再导入")
                       .c_str()))
        << rt::GbkToUtf8(refused.messages[0].text);
    EXPECT_EQ(chart("1001"), before);
  }
  // The way forward: 运费 added in 1004's 科目设置, its chart comes in.
  InFolder(Folder("1004"), [&] { AddDetail("slkm.edb", "营业成本", "运费"); });
  EXPECT_EQ(tarvin::ImportAccountChart(module, "1004", Folder("1001")).messages, Says("导入成功"));
  EXPECT_EQ(chart("1001"), chart("1004"));
}

TEST(UnitPairs, PairsOfACodeAreReplacedOrRemovedInEveryOperatorsText) {
  const struct {
    const char* text;
    const char* pair;
    const char* result;
  } cases[] = {
      {"总店!1001&分店!1002|分店!1002", "二店!1005", "总店!1001&二店!1005|二店!1005"},
      {"总店!1001&分店!1002|分店!1002", "", "总店!1001|"},
      {"分店!1002.00000001|总店!1001", "", "|总店!1001"},
      {"总店!1001&分店!10020", "", "总店!1001&分店!10020"},
      {"", "二店!1005", ""},
      {"无代码&分店!", "", "无代码&分店!"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvin::ReplaceUnitPairs(c.text, 1002, c.pair), c.result) << c.text;
}

}  // namespace
}  // namespace chart_test
