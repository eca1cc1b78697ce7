#include "accounting/chart/first_level_accounts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/chart/multi_column_structure.h"
#include "accounting/ledgers/counterparty_info.h"
#include "accounting/ledgers/multi_column_ledger.h"
#include "accounting/voucher_writers.h"
#include "accounting/vouchers/account_summary.h"
#include "accounting/vouchers/line_allocation.h"
#include "accounting/vouchers/voucher_changes.h"
#include "chart_fixture.h"
#include "core/read_result.h"
#include "runtime/ini/ini.h"

namespace chart_test {
namespace {

using tarvin::FirstLevelAccount;
using tarvin::FirstLevelStep;

class FirstLevelTest : public ChartFixture {
 protected:
  FirstLevelTest() {
    AddAccount("现金", "真", 1);
    AddAccount("管理费用", "真", 3);
    AddAccount("应付账款", "假", 2);
    AddDetail("slkm.edb", "应付账款", "甲公司");
    AddLine(2024, "管理费用", "");
    AddLine(2024, "现金", "");
    // Every other table that names the account, written by its window's routine: an allocation
    // scheme, last year's openings, March's summary and the counterparty data.
    EXPECT_EQ(tarvin::SaveAllocationScheme(module, "管理费用", "常用", {{"工资", 100}}).message, "完成");
    Opening("bb.edb", "管理费用", "", 10);
    Opening("mxbb.edb", "管理费用", "工资", 10);
    const tarvin::SummaryOutcome march = tarvin::ComputeAccountSummary(
        module, {"2024", "3", "1", "1", "1", {}}, rt::JoinPath(program.path(), "科目汇总.edb"));
    EXPECT_TRUE(march.summary.has_value()) << march.message;
    if (march.summary) EXPECT_TRUE(tarvin::SaveAccountSummary(module, *march.summary).ok);
    EXPECT_TRUE(tarvin::SaveCounterparty(
        module, {"管理费用", "K01", "城东物业", "", "", "", "", "", "", "", "", ""}));
  }
  static FirstLevelAccount Account(std::string name, std::string number = "", std::string direction = "真") {
    return {std::move(name), std::move(direction), "q", std::move(number), tarvin::kPlainAccount};
  }
  // How many records of the table name the account in any of these fields.
  int Naming(const std::string& table, const std::string& account) {
    int count = 0;
    for (const auto& row : Texts(table))
      for (const std::string& cell : row) count += cell == account;
    return count;
  }
  // The unit's table files (the change's own working file aside).
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const std::string& file : rt::ListFiles(context.accounting_folder))
      if (!file.starts_with(".")) files.push_back(file);
    return files;
  }
};

TEST_F(FirstLevelTest, AddingChecksTheBoxesAndTheChart) {
  struct Case {
    FirstLevelAccount account;
    const char* message;
  };
  const Case cases[] = {
      {Account(""), "请填写科目名称"},
      {Account("其他", "", ""), "请选择资金类型"},
      {{"其他", "真", "", "", 1}, "请输入快捷方式"},
      {Account("其他/费用"), "科目名称不能含有特殊字符"},
      {Account("..\\其他"), "科目名称不能含有特殊字符"},
      {Account("现金", "9"), "名称重复"},
      {Account("其他", "6602"), ""},
      {Account("其他费用", "6602"), "编号重复"},
      {Account("预付账款"), ""},  // an empty number is no duplicate of another empty one
      // Keys are never cut: 总账科目 holds 18 bytes, 编号 and 快捷方式 20, checked before duplicates.
      {Account("其他业务成本营业外支出"), "科目名称不能超过18个字节，请修改"},
      {Account("现金", std::string(21, '1')), "科目编号不能超过20个字节，请修改"},
      {{"押金", "真", std::string(21, 'y'), "", 1}, "快捷方式不能超过20个字节，请修改"},
  };
  for (const Case& c : cases) {
    const tarvin::ChartOutcome outcome = tarvin::AddFirstLevelAccount(module, c.account);
    EXPECT_EQ(outcome.message, c.message) << c.account.name;
    EXPECT_EQ(outcome.done, std::string(c.message).empty()) << c.account.name;
  }
  EXPECT_EQ(Kind("其他"), 1);
  EXPECT_EQ(Kind("预付账款"), 1);
  EXPECT_EQ(Naming("zzkm.edb", "现金"), 1);
}

TEST_F(FirstLevelTest, ARenameReachesEveryTableAndBothAllocationFiles) {
  FirstLevelAccount renamed = Account("办公费用", "6603");
  renamed.kind = tarvin::kMultiColumnAccount;
  ASSERT_TRUE(tarvin::ModifyFirstLevelAccount(module, "管理费用", renamed).done);
  for (const char* table : {"zzkm.edb", "slkm.edb", "dlkm.edb", "pz.edb", "fpfa.edb", "bb.edb", "mxbb.edb",
                            "zzk.edb", "dwxx.edb"}) {
    EXPECT_EQ(Naming(table, "管理费用"), 0) << table;
  }
  EXPECT_EQ(Naming("pz.edb", "办公费用"), 2);  // 总账科目 and 核算科目
  EXPECT_EQ(Naming("dlkm.edb", "办公费用"), 6);
  EXPECT_EQ(Naming("zzk.edb", "办公费用"), 1);
  EXPECT_EQ(Naming("dwxx.edb", "办公费用"), 1);  // the counterparty data keeps its account
  EXPECT_THAT(Files(), ::testing::IsSupersetOf({"办公费用fzpz.edb", "办公费用fzpzmb.edb"}));
  EXPECT_THAT(Files(), ::testing::Not(::testing::Contains("管理费用fzpz.edb")));
  EXPECT_EQ(Kind("办公费用"), 3);
}

// The books group and place an account by the 方向 its rows carry: a fund type changed in zzkm alone
// would split the account over both sides. Every row of it follows, its 余额 turned; changed back,
// every table is as it was.
TEST_F(FirstLevelTest, AChangedFundTypeReachesEveryRowOfTheAccount) {
  const auto tables = {"dlkm.edb", "pz.edb", "bb.edb", "mxbb.edb", "zzk.edb"};
  std::vector<testing_support::TableTexts> before;
  for (const char* table : tables) before.push_back(Texts(table));
  FirstLevelAccount liability = Account("管理费用", "", "假");
  liability.kind = tarvin::kMultiColumnAccount;
  ASSERT_TRUE(tarvin::ModifyFirstLevelAccount(module, "管理费用", liability).done);
  for (const char* table : tables) {
    const testing_support::TableTexts rows = Texts(table);
    const auto& head = rows.front();
    const auto at = [&head](const char* field) {
      return static_cast<std::size_t>(std::find(head.begin(), head.end(), field) - head.begin());
    };
    const std::size_t account = at(std::string_view(table) == "pz.edb" ? "核算科目" : "总账科目");
    int seen = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (rows[r][account] != "管理费用") continue;
      ++seen;
      EXPECT_EQ(rows[r][at("方向")], "假") << table;
      if (std::string_view(table) == "bb.edb" || std::string_view(table) == "mxbb.edb")
        EXPECT_EQ(rows[r][at("余额")], "-10") << table << ": debit 10 is a liability's −10";
    }
    EXPECT_GT(seen, 0) << table;
  }
  liability.direction = "真";
  ASSERT_TRUE(tarvin::ModifyFirstLevelAccount(module, "管理费用", liability).done);
  std::vector<testing_support::TableTexts> after;
  for (const char* table : tables) after.push_back(Texts(table));
  EXPECT_EQ(after, before);
}

// An allocation row splits its line by the account's side, as the multi-column ledger splits a
// detail line by the chart's: a debit is + on 资产类 and − on 负债权益类. A changed fund type turns
// the account's rows with the chart, renamed or not, so the ledger's columns agree with its balance
// and a stored voucher saves again unchanged.
TEST_F(FirstLevelTest, AChangedFundTypeTurnsTheAccountsAllocationRows) {
  rt::CreateFolder(module.ProgramArea("lsk"));
  accounting_test::WindowVouchers vouchers(module, "现金", "真");
  vouchers.AllocatedLine({2024, 3, 2}, 5, "管理费用", 100, 0, "真", "分摊", {{"工资", 60}, {"房租", 40}});
  vouchers.DetailLine({2024, 3, 3}, 6, "管理费用", "工资", 30, 0, "真", "工资");
  struct Case {
    const char* from;
    const char* name;
    const char* side;
    const char *wages, *rent, *detail_line;  // the ledger's 工资 and 房租 cells
  } cases[] = {{"管理费用", "管理费用", "假", "-60", "-40", "-30"},
               {"管理费用", "办公费用", "真", "60", "40", "30"}};  // renamed and turned back
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstLevelAccount account = Account(c.name, "", c.side);
    account.kind = tarvin::kMultiColumnAccount;
    ASSERT_TRUE(tarvin::ModifyFirstLevelAccount(module, c.from, account).done);

    tarvin::MultiColumnLedger ledger;
    ASSERT_EQ(tarvin::BuildMultiColumnLedger(module, c.name, c.side, {"2024", "3", "3"}, ledger),
              tarvin::MultiColumnOutcome::kBuilt)
        << ledger.unread;
    ASSERT_EQ(ledger.rows.size(), 2u);
    ASSERT_GE(ledger.columns.size(), 2u);
    ASSERT_EQ(ledger.columns[0], "工资");
    EXPECT_EQ(ledger.rows[0][4], "分摊");
    EXPECT_EQ(ledger.rows[0][8], c.side);
    EXPECT_EQ(ledger.rows[0][9], c.wages);
    EXPECT_EQ(ledger.rows[0][10], c.rent);
    EXPECT_EQ(ledger.rows[1][9], c.detail_line);  // the detail line, by the chart's side

    // 修改 of the stored voucher with nothing changed: its lines as stored, the allocation window's
    // working table prepared from the stored rows.
    tarvin::VoucherPaths paths(module);
    rt::CreateFolder(paths.ftk);
    tarvin::VoucherDraft draft{{2024, 3, 2}, {}};
    {
      rt::TableFile lines;
      ASSERT_TRUE(module.OpenAccountingTable(module.VoucherTablePath(), lines));
      for (bool more = lines.First() && lines.Find(tarvin::VoucherKeyFilter(2024, 3, 2)); more;
           more = lines.Next() && lines.Find(tarvin::VoucherKeyFilter(2024, 3, 2)))
        draft.rows.push_back(tarvin::ReadVoucherLine(lines));
    }
    ASSERT_EQ(draft.rows.size(), 2u);
    const tarvin::VoucherLineRecord& line = draft.rows[0];
    ASSERT_EQ(line.方向, c.side);
    ASSERT_TRUE(tarvin::PrepareWorkingAllocation(
        module, paths,
        {2024, 3, line.日, 2, line.行次, line.方向, line.摘要, line.借方金额, line.贷方金额, c.name}, true));
    const tarvin::VoucherWriteResult saved = tarvin::WriteVoucher(module, paths, draft, draft.key);
    EXPECT_TRUE(saved.ok) << rt::GbkToUtf8(saved.message);
    rt::RemoveFolderTree(paths.ftk);
  }
}

// A rename, a changed fund type (the allocation rows turned in a copy built beside the table) and
// both at once.
TEST_F(FirstLevelTest, AFailureAtAnyStepOfARenameOrAChangedFundTypeChangesNothing) {
  rt::CreateFolder(module.ProgramArea("lsk"));
  accounting_test::WindowVouchers vouchers(module, "现金", "真");
  vouchers.AllocatedLine({2024, 3, 2}, 5, "管理费用", 100, 0, "真", "分摊", {{"工资", 60}, {"房租", 40}});
  const auto before = Unit();
  const auto files = Files();
  for (const FirstLevelAccount& account :
       {Account("办公费用"), Account("办公费用", "", "假"), Account("管理费用", "", "假")}) {
    for (const FirstLevelStep step :
         {FirstLevelStep::kAllocationFiles, FirstLevelStep::kGeneral, FirstLevelStep::kThreeColumn,
          FirstLevelStep::kMultiColumn, FirstLevelStep::kVouchers, FirstLevelStep::kSchemes,
          FirstLevelStep::kBalances, FirstLevelStep::kDetailBalances, FirstLevelStep::kSummaries,
          FirstLevelStep::kCounterparties}) {
      SCOPED_TRACE(account.name + account.direction + std::to_string(static_cast<int>(step)));
      const tarvin::ChartOutcome outcome = tarvin::ModifyFirstLevelAccount(module, "管理费用", account, step);
      // The table it was writing and why, then the word.
      EXPECT_EQ(outcome.message.rfind("无法写入 ", 0), 0u) << outcome.message;
      EXPECT_TRUE(outcome.message.ends_with("，修改失败")) << outcome.message;
      EXPECT_EQ(outcome.icon, 16);
      EXPECT_EQ(Unit(), before);
      EXPECT_EQ(Files(), files);
    }
  }
}

TEST_F(FirstLevelTest, ARenameNeverMergesTwoAccounts) {
  EXPECT_EQ(tarvin::ModifyFirstLevelAccount(module, "管理费用", Account("现金")).message, "名称重复");
  ASSERT_TRUE(tarvin::ModifyFirstLevelAccount(module, "现金", Account("现金", "1001")).done);
  EXPECT_EQ(tarvin::ModifyFirstLevelAccount(module, "管理费用", Account("管理费用", "1001")).message,
            "编号重复");
  EXPECT_EQ(tarvin::ModifyFirstLevelAccount(module, "没有的科目", Account("新科目")).message,
            "科目“没有的科目”已不存在，修改失败");
  EXPECT_EQ(tarvin::ModifyFirstLevelAccount(module, "管理费用", Account("a:b")).message,
            "科目名称不能含有特殊字符");
  EXPECT_EQ(Naming("zzkm.edb", "管理费用"), 1);
  EXPECT_EQ(Naming("pz.edb", "现金"), 2);
}

TEST_F(FirstLevelTest, DeletingIsHeldBackOnlyByAmounts) {
  AddLine(2023, "应付账款", "甲公司", 0.01);
  EXPECT_EQ(tarvin::DeleteFirstLevelAccount(module, "应付账款").message,
            "发现该科目已制作凭证且借贷方金额不为0，不能删除\n请先删除或修改用到该科目的凭证");
  AddAccount("营业外支出", "真", 2);
  AddDetail("slkm.edb", "营业外支出", "罚款");
  AddDetail("slkm.edb", "营业外支出", "捐赠");
  AddLine(2024, "营业外支出", "罚款", 0);
  Opening("bb.edb", "营业外支出", "", 0);
  const auto failed = tarvin::DeleteFirstLevelAccount(module, "营业外支出", FirstLevelStep::kGeneral);
  EXPECT_EQ(failed.message.rfind("无法写入 " + tarvin::ShownFileName(module.UnitTable("zzkm.edb")), 0), 0u)
      << failed.message;
  EXPECT_TRUE(failed.message.ends_with("，删除失败")) << failed.message;
  EXPECT_EQ(Naming("slkm.edb", "营业外支出"), 2);
  ASSERT_TRUE(tarvin::DeleteFirstLevelAccount(module, "营业外支出").done);
  EXPECT_EQ(Naming("zzkm.edb", "营业外支出"), 0);
  EXPECT_EQ(Naming("slkm.edb", "营业外支出"), 0);
  EXPECT_EQ(Naming("bb.edb", "营业外支出"), 1);  // balance rows remain
  EXPECT_EQ(Naming("slkm.edb", "应付账款"), 1);
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(module.ProgramArea("lsk"), "pz.edb")));

  // An amount in a balance row, the account's own or one of its details', holds it back too, until
  // 上年初始化 stores it as 0.
  for (const auto& [table, detail] : {std::pair{"bb.edb", ""}, std::pair{"mxbb.edb", "罚没"}}) {
    AddAccount("营业外收入", "假", 1);
    if (*detail != '\0') AddDetail("slkm.edb", "营业外收入", detail);
    Opening(table, "营业外收入", detail, 0, 5, "假");
    EXPECT_EQ(tarvin::DeleteFirstLevelAccount(module, "营业外收入").message,
              "发现该科目已有余额数据且金额不为0，不能删除\n请先在上年初始化中将其余额改为0")
        << table;
    EXPECT_EQ(Naming("zzkm.edb", "营业外收入"), 1) << table;
    Opening(table, "营业外收入", detail, 0, 0, "假");
    ASSERT_TRUE(tarvin::DeleteFirstLevelAccount(module, "营业外收入").done) << table;
  }
}

// A balance table that cannot be read holds a delete back naming it and the engine's reason, each of
// bb.edb and mxbb.edb in turn, and the account stays.
TEST_F(FirstLevelTest, ADeleteWhoseBalancesCannotBeReadNamesTheBalanceTable) {
  AddAccount("营业外支出", "真", 2);
  for (const std::string table : {"bb.edb", "mxbb.edb"}) {
    SCOPED_TRACE(table);
    const std::filesystem::path file = rt::ToOsPath(module.UnitTable(table));
    std::string kept;
    ASSERT_TRUE(rt::ReadFileBytes(module.UnitTable(table), kept));
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    const std::string said = tarvin::DeleteFirstLevelAccount(module, "营业外支出").message;
    const std::string named = "无法读取 " + tarvin::ShownFileName(module.UnitTable(table)) + "（";
    EXPECT_EQ(said.rfind(named, 0), 0u) << said;
    EXPECT_GT(said.size(), named.size() + std::string("）删除失败").size() + 2)
        << "the engine's reason: " << said;
    EXPECT_TRUE(said.ends_with("，删除失败")) << said;
    EXPECT_EQ(Naming("zzkm.edb", "营业外支出"), 1);
    ASSERT_TRUE(rt::WriteFileBytes(module.UnitTable(table), kept));
  }
}

// A deleted multi-column account's structure would be taken by the next account of its name.
TEST_F(FirstLevelTest, DeletingAMultiColumnAccountRemovesItsAllocationTables) {
  AddAccount("营业费用", "真", 1);
  ASSERT_TRUE(tarvin::BuildMultiColumnStructure(module, "营业费用", {"广告费", "运费"}).done);
  const std::vector<std::string> tables = {"营业费用fzpz.edb", "营业费用fzpzmb.edb"};
  ASSERT_THAT(Files(), ::testing::IsSupersetOf(tables));
  // Each failure names the table it was writing: the first allocation table, or zzkm.edb.
  for (const auto& [step, table] : {std::pair{FirstLevelStep::kAllocationFiles, tables[0]},
                                    std::pair{FirstLevelStep::kGeneral, std::string("zzkm.edb")}}) {
    const std::string said = tarvin::DeleteFirstLevelAccount(module, "营业费用", step).message;
    EXPECT_EQ(said.rfind("无法写入 " + tarvin::ShownFileName(module.UnitTable(table)), 0), 0u) << said;
    EXPECT_TRUE(said.ends_with("，删除失败")) << said;
    EXPECT_THAT(Files(), ::testing::IsSupersetOf(tables)) << static_cast<int>(step);
    EXPECT_EQ(Naming("dlkm.edb", "营业费用"), 2) << static_cast<int>(step);
  }
  ASSERT_TRUE(tarvin::DeleteFirstLevelAccount(module, "营业费用").done);
  for (const std::string& file : Files()) EXPECT_FALSE(file.starts_with("营业费用")) << file;
}

TEST_F(FirstLevelTest, BuiltInAccountsCanBeNeitherChangedNorDeleted) {
  ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(program.path(), "cspz.ini"), "配置", "一级",
                               "现金,真,xj,资产类,1001,1/管理费用,真,glfy,资产类,6602,3"));
  EXPECT_THAT(tarvin::BuiltInAccounts(module), ::testing::ElementsAre("现金", "管理费用"));
  EXPECT_EQ(tarvin::ModifyFirstLevelAccount(module, "现金", Account("库存现金")).message,
            "系统内置项目不能修改");
  EXPECT_EQ(tarvin::DeleteFirstLevelAccount(module, "管理费用").message, "系统内置科目不能删除");
  EXPECT_EQ(tarvin::DeleteFirstLevelAccount(module, "").message, "系统内置科目不能删除");
  EXPECT_EQ(Naming("zzkm.edb", "现金"), 1);
}

}  // namespace
}  // namespace chart_test
