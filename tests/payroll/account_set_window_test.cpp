// The account-set designer: refused names and items, saving, choosing one set after another,
// deleting with both answers.
#include "payroll/account_set_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "accounting/ledgers/auxiliary_books.h"
#include "core/read_result.h"
#include "payroll/payroll_tables.h"
#include "payroll_window_fixture.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/text/gbk.h"
#include "support/refused_writes.h"

namespace {

using namespace tarvin;

class AccountSetWindowTest : public payroll_test::PayrollWindowFixture {
 protected:
  AccountSetWindow& OpenSets(PayrollWindow& window) {
    window.OpenAccountSets();
    EXPECT_NE(window.AccountSets(), nullptr);
    return *window.AccountSets();
  }
  // The stored sets, each as its seven texts.
  std::vector<std::vector<std::string>> Sets() {
    rt::TableFile sets;
    EXPECT_TRUE(sets.Open(module.AccountSetsPath(), Password()));
    std::vector<std::vector<std::string>> rows;
    for (bool more = sets.First(); more; more = sets.Next()) {
      std::vector<std::string> row;
      for (int f = 1; f <= 7; ++f) row.push_back(sets.ReadText(f));
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(AccountSetWindowTest, NamesAndItemsThatWouldBreakThePackedTextsAreRefused) {
  const std::vector<std::string> listed = {"门店"};
  struct Case {
    const char* text;
    bool name_ok, item_ok;
  };
  for (const Case& c : std::vector<Case>{{"", false, false},
                                         {"  ", false, false},
                                         {"门店", false, true},
                                         {"门!店", false, false},
                                         {"门&店", false, false},
                                         {"总部", true, true},
                                         // 30 bytes fit the name's field; 31 would be cut.
                                         {"第一分店第二分店第三分店工资123", false, true},
                                         {"第一分店第二分店第三分店工资12", true, true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AccountSetNameProblem(c.text, listed).empty(), c.name_ok);
    EXPECT_EQ(PayItemProblem(c.text).empty(), c.item_ok);
  }
}

TEST_F(AccountSetWindowTest, ANewSetIsSavedWithDefaultAccountsAndListedAfterTheDesignerCloses) {
  PayrollWindow& window = Open();
  AccountSetWindow& sets = OpenSets(window);
  rt::test::ExpectInputBox(script, "示例帐套");
  Answer(ui::kAnswerConfirm);
  sets.NewAccountSet();
  EXPECT_EQ(texts.back(), "该帐套已经存在");
  rt::test::ExpectInputBox(script, "总部");
  sets.NewAccountSet();
  sets.应发框.SetText("底薪");
  sets.AddItem(true);
  sets.应发框.SetText("补!贴");
  Answer(ui::kAnswerConfirm);
  sets.AddItem(true);
  EXPECT_EQ(sets.应发列表.Count(), 1);
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  EXPECT_EQ(texts.back(), "保存完成");
  ASSERT_EQ(Sets().size(), 2u);
  EXPECT_EQ(Sets()[1], (std::vector<std::string>{"总部", "", "底薪", "", "", "管理费用", "工资"}));
  EXPECT_EQ(window.帐套列表.RowCount(), 1);
  sets.form.Destroy();
  EXPECT_EQ(window.帐套列表.RowCount(), 2);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSetWindowTest, ATypedNameStopsAtItsFieldAndLongerAccountsAreRefusedBeforeAnythingIsWritten) {
  PayrollWindow& window = Open();
  AccountSetWindow& sets = OpenSets(window);
  // 31 bytes typed: the box takes the field's 30, whole characters, so the name listed is the
  // name stored and found again (cut on write, each save listed it anew).
  const std::string long_name = "第一分店第二分店第三分店工资123";
  rt::test::ExpectInputBox(script, long_name);
  sets.NewAccountSet();
  ASSERT_EQ(sets.结构列表.Count(), 2);
  EXPECT_EQ(sets.结构列表.ItemText(1), "第一分店第二分店第三分店工资12");
  rt::test::ExpectInputBox(script, long_name);
  Answer(ui::kAnswerConfirm);
  sets.NewAccountSet();
  EXPECT_EQ(LastText(), "该帐套已经存在");
  EXPECT_EQ(sets.结构列表.Count(), 2);
  // The accounts must fit the voucher's fields too (总账科目 18 bytes there).
  rt::test::ExpectInputBox(script, "分店");
  sets.NewAccountSet();
  struct Case {
    const char* general;
    const char* detail;
    const char* refusal;
  };
  const Case cases[] = {
      {"其他业务支出及营业外支", "", "自动核算时的一级科目不能超过18个字节，请修改"},
      {"管理费用", "工资工资工资工资工资工资工资工资工资工资0",
       "自动核算时的明细科目不能超过40个字节，请修改"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    sets.组合框1.SetText(c.general);
    sets.组合框2.SetText(c.detail);
    Answer(ui::kAnswerConfirm);
    sets.SaveAccountSet();
    EXPECT_EQ(LastText(), c.refusal);
    EXPECT_EQ(Sets().size(), 1u);
  }
  sets.组合框1.SetText("营业费用");
  sets.组合框2.SetText("");
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  EXPECT_EQ(LastText(), "保存完成");
  ASSERT_EQ(Sets().size(), 2u);
  EXPECT_EQ(Sets()[1][5], "营业费用");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSetWindowTest, SavingBAfterChoosingAStoresOnlyBsEmployees) {
  SaveSet({"甲", {"张三", "王五"}, {"001", "003"}, {"基本工资"}, {}, "管理费用", "工资"});
  SaveSet({"乙", {"李四"}, {"002"}, {"基本工资"}, {"扣款"}, "销售费用", "工资"});
  PayrollWindow& window = Open();
  AccountSetWindow& sets = OpenSets(window);
  sets.结构列表.SetListIndex(1);
  EXPECT_EQ(sets.编号列表.Count(), 2);
  sets.结构列表.SetListIndex(2);
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  EXPECT_EQ(Sets()[2],
            (std::vector<std::string>{"乙", "李四", "基本工资", "扣款", "002", "销售费用", "工资"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AccountSetWindowTest, DeletingASetAsksWhetherItsMonthsGoToo) {
  for (int answer : {ui::kAnswerCancel, ui::kAnswerConfirm}) {
    SCOPED_TRACE(answer);
    SaveSet({"乙", {"李四"}, {"002"}, {"基本工资"}, {}});
    AddMonth("乙", 2025, 2, "800!800&800!800", "李四&基本工资", "800", "0", 1);
    PayrollWindow& window = Open();
    ASSERT_EQ(window.帐套列表.RowCount(), 2);
    AccountSetWindow& sets = OpenSets(window);
    sets.结构列表.SetListIndex(1);
    Answer(ui::kAnswerConfirm);
    Answer(answer);
    sets.DeleteAccountSet();
    EXPECT_EQ(Sets().size(), 1u);
    EXPECT_EQ(window.帐套列表.RowCount(), 1);
    EXPECT_EQ(window.ChosenSet(), "示例帐套");
    rt::TableFile months;
    ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
    rt::TableFilter of_set;
    of_set.Equals("帐套", "乙");
    // 取消 keeps the months (one per round so far); 确认 takes them all.
    EXPECT_EQ(months.Count(of_set), answer == ui::kAnswerConfirm ? 0 : 1);
    months.Close();
    module.ClosePayroll();
  }
  EXPECT_TRUE(surprises.empty());
}

// 删除帐套 takes the set and, when asked, its months; the vouchers those months posted stay in the
// books whatever the answer: the pay went out of the till, and the voucher window deletes no voucher
// the system made, so a voucher taken with its set would put the money back for good. Two months of
// the set (800 and 900) leave 现金 at −1700 and 管理费用 at +1700 in 平衡表, and pz.edb unwritten.
TEST_F(AccountSetWindowTest, DeletingASetKeepsTheVouchersItsMonthsPosted) {
  MakeFirstRunChart();
  const AccountingModule books(context);
  // The year's trial balance (本年实际) as 辅助报表 computes it: account → balance, per half.
  const auto balances = [&books](int year) {
    std::map<std::string, std::map<std::string, double>> halves;
    const std::optional<TrialBalance> trial = ComputeTrialBalance(books, TrialBalanceKind::kYear, year, 12);
    EXPECT_TRUE(trial);
    if (!trial) return halves;
    for (const TrialBalanceRow& row : trial->asset.rows) halves["真"][row.account] = row.balance;
    for (const TrialBalanceRow& row : trial->liability.rows) halves["假"][row.account] = row.balance;
    return halves;
  };
  int year = 2024;
  for (int answer : {ui::kAnswerCancel, ui::kAnswerConfirm}) {
    SCOPED_TRACE(answer);
    ++year;
    SaveSet({"乙", {"李四"}, {"002"}, {"基本工资"}, {}});
    AddMonth("乙", year, 2, "800!800&800!800", "李四&基本工资", "800", "0", 1);
    AddMonth("乙", year, 3, "900!900&900!900", "李四&基本工资", "900", "0", 1);
    const auto before = balances(year);
    EXPECT_EQ(before, (std::map<std::string, std::map<std::string, double>>{
                          {"真", {{"管理费用", 1700}, {"现金", -1700}}}}));
    std::string stored;
    ASSERT_TRUE(rt::ReadFileBytes(module.VouchersPath(), stored));
    PayrollWindow& window = Open();
    AccountSetWindow& sets = OpenSets(window);
    sets.结构列表.SetListIndex(1);
    Answer(ui::kAnswerConfirm);
    Answer(answer);
    sets.DeleteAccountSet();
    EXPECT_EQ(sets.结构列表.FindItem("乙"), -1);
    module.ClosePayroll();
    std::string after;
    ASSERT_TRUE(rt::ReadFileBytes(module.VouchersPath(), after));
    EXPECT_TRUE(after == stored) << "pz.edb was written";
    EXPECT_EQ(balances(year), before);
  }
  EXPECT_TRUE(surprises.empty());
}

// A set deleted with its months is one change: the months refusing the delete keep the set too, so
// nothing is stranded (a set gone while its months stay could never be chosen to delete them), and
// one box names the table that refused.
TEST_F(AccountSetWindowTest, ASetWhoseMonthsRefuseTheDeleteIsKeptWithThem) {
  SaveSet({"乙", {"李四"}, {"002"}, {"基本工资"}, {}});
  AddMonth("乙", 2025, 2, "800!800&800!800", "李四&基本工资", "800", "0", 1);
  module.ClosePayroll();
  {
    const std::string refusing = module.MonthsPath();
    const std::vector<std::string> files = {module.AccountSetsPath(), module.MonthsPath(),
                                            module.VouchersPath()};
    std::vector<std::string> before(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(rt::ReadFileBytes(files[i], before[i]));
    PayrollWindow& window = Open();
    AccountSetWindow& sets = OpenSets(window);
    sets.结构列表.SetListIndex(1);
    texts.clear();
    Answer(ui::kAnswerConfirm);
    Answer(ui::kAnswerConfirm);
    Answer(ui::kAnswerConfirm);
    {
      const testing_support::RefusedWrites refused(rt::ToOsPath(refusing));
      sets.DeleteAccountSet();
    }
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(LastText().rfind("无法写入 " + ShownFileName(refusing) + "（", 0), 0u) << LastText();
    EXPECT_TRUE(LastText().ends_with("，删除失败")) << LastText();
    EXPECT_EQ(sets.结构列表.Count(), 2);
    module.ClosePayroll();
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string after;
      ASSERT_TRUE(rt::ReadFileBytes(files[i], after));
      EXPECT_TRUE(after == before[i]) << files[i] << " was written";
    }
  }
  EXPECT_TRUE(surprises.empty());
}

// Each write of the designer and of the payroll window meeting a table that does not open (cut in
// half) says so in one box: the table, the engine's reason and the word, never the word alone or
// the engine's text without its table; the stored tables stay as they were.
TEST_F(AccountSetWindowTest, AFailedSaveOrDeleteSaysInOneBoxTheTableAndWhy) {
  SetEmployees("张三");
  module.ClosePayroll();
  struct Row {
    const char* what;
    std::string table;  // made unopenable once the window shows what it read
    const char* word;
    std::function<void(PayrollWindow&)> show;
    std::function<void(PayrollWindow&)> press;  // answers its questions first
  };
  const auto choose_set = [this](PayrollWindow& window) {
    AccountSetWindow& sets = OpenSets(window);
    sets.结构列表.SetListIndex(0);
    sets.ShowAccountSet();
  };
  const Row rows[] = {
      {"designer 保存", module.AccountSetsPath(), "保存失败", choose_set,
       [this](PayrollWindow& window) {
         Answer(ui::kAnswerConfirm);
         window.AccountSets()->SaveAccountSet();
       }},
      {"designer 删除", module.AccountSetsPath(), "删除失败", choose_set,
       [this](PayrollWindow& window) {
         Answer(ui::kAnswerConfirm);
         Answer(ui::kAnswerConfirm);
         window.AccountSets()->DeleteAccountSet();
       }},
      {"payroll 保存", module.MonthsPath(), "保存失败",
       [](PayrollWindow& window) {
         rt::GridMoveCursor(window.Grid(), 2, 1);
         rt::GridSetCellText(window.Grid(), 2, 1, "3000");
         window.RefreshPayrollTotals();
       },
       [this](PayrollWindow& window) { SaveConfirmed(window); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<std::string> files = {module.AccountSetsPath(), module.MonthsPath(),
                                            module.VouchersPath()};
    std::vector<std::string> before(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(rt::ReadFileBytes(files[i], before[i]));
    PayrollWindow& window = Open();
    row.show(window);
    const std::filesystem::path cut = rt::ToOsPath(row.table);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    texts.clear();
    row.press(window);
    const std::string named = "无法读取 " + ShownFileName(row.table) + "（";
    const auto failures = std::count_if(texts.begin(), texts.end(),
                                        [&](const std::string& text) { return text.ends_with(row.word); });
    EXPECT_EQ(failures, 1) << LastText();
    EXPECT_EQ(LastText().rfind(named, 0), 0u) << LastText();
    EXPECT_GT(LastText().size(), named.size() + std::string(row.word).size() + 4) << "the engine's reason";
    EXPECT_TRUE(LastText().ends_with(std::string("，") + row.word)) << LastText();
    module.ClosePayroll();
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string after;
      ASSERT_TRUE(rt::ReadFileBytes(files[i], after));
      if (files[i] != row.table) EXPECT_TRUE(after == before[i]) << files[i] << " was written";
      ASSERT_TRUE(rt::WriteFileBytes(files[i], before[i]));
    }
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// The account boxes offer the chart's accounts: a chart that cannot be read is said with its file
// as the designer opens, never shown as a chart without accounts; a shop without the books has none.
TEST_F(AccountSetWindowTest, AnUnreadChartIsSaidAndNoChartOffersNoAccount) {
  MakeFirstRunChart();
  const std::string chart = rt::JoinPath(context.accounting_folder, "zzkm.edb");
  PayrollWindow& window = Open();
  EXPECT_EQ(OpenSets(window).组合框1.Count(), 1);
  window.AccountSets()->form.Close();
  {
    rt::TableFile table;  // keyed anew by another hand
    ASSERT_TRUE(table.Open(chart, Password()) && table.ChangePassword("另一个密码"));
  }
  Answer(ui::kAnswerConfirm);
  EXPECT_EQ(OpenSets(window).组合框1.Count(), 0);
  EXPECT_EQ(LastText().rfind("无法读取 ", 0), 0u) << LastText();
  EXPECT_NE(LastText().find("zzkm.edb"), std::string::npos) << LastText();
  EXPECT_TRUE(LastText().ends_with("总账科目不能列出")) << LastText();
  window.AccountSets()->form.Close();
  ASSERT_TRUE(rt::RemoveFile(chart));
  texts.clear();
  EXPECT_EQ(OpenSets(window).组合框1.Count(), 0);
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(surprises.empty());
}

// A set finds each employee by the 档案编号 beside her name. 花名册编辑's 修改 that gives her another
// number takes the set's item along: the number given again to a new employee never moves her
// place (and her pay) in the set to the newcomer, and 保存帐套 keeps her.
TEST_F(AccountSetWindowTest, ARenumberInTheRosterIsFollowedByTheSetsNumbers) {
  tarvin::RegisterPersonnelKeyHolders(context.key_holders);
  tarvin::RegisterPayrollKeyHolders(context.key_holders);
  MakeFirstRunChart();
  AddEmployee("张三", "001", "");
  AddEmployee("王五", "003", "");
  SaveSet({"甲", {"张三", "王五"}, {"001", "003"}, {"基本工资"}, {}, "管理费用", "工资"});
  const tarvin::RosterTablePaths roster{rt::JoinPath(context.personnel_folder, "hmc.edb"), {}, false};
  std::string error;
  ASSERT_EQ(tarvin::SaveEmployeeChanges(context, roster, "001",
                                        {{{"档案编号", "101"}, {"姓名", "张三"}}, {}, {}}, error),
            tarvin::RecordOutcome::kDone)
      << error;
  EXPECT_EQ(Sets()[1][4], "101!003");
  // Another's number is refused as the roster refuses it, and the set keeps hers.
  EXPECT_EQ(tarvin::SaveEmployeeChanges(context, roster, "101",
                                        {{{"档案编号", "003"}, {"姓名", "张三"}}, {}, {}}, error),
            tarvin::RecordOutcome::kDuplicateNumber);
  EXPECT_EQ(Sets()[1][4], "101!003");
  AddEmployee("李四", "001", "");
  PayrollWindow& window = Open();
  AccountSetWindow& sets = OpenSets(window);
  sets.结构列表.SetListIndex(1);
  Answer(ui::kAnswerConfirm);
  sets.SaveAccountSet();
  EXPECT_EQ(Sets()[1][1], "张三!王五");
  EXPECT_EQ(Sets()[1][4], "101!003");
}

}  // namespace
