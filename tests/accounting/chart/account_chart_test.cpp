#include "accounting/chart/account_chart.h"

#include <gtest/gtest.h>

#include <functional>

#include "accounting/chart/multi_column_structure.h"
#include "accounting/ledgers/counterparty_info.h"
#include "chart_fixture.h"
#include "core/read_result.h"
#include "runtime/table/table_change.h"

namespace {

using tarvin::ChartOutcome;
using tarvin::ChartWriteStep;

class AccountChartTest : public chart_test::ChartFixture {
 protected:
  AccountChartTest() {
    AddAccount("银行存款", "真", 2);
    AddAccount("现金", "真", 1);
    AddAccount("应收账款", "真", 2);
    AddAccount("其他应收款", "真", 2);
    AddDetail("slkm.edb", "银行存款", "工商银行");
    AddDetail("slkm.edb", "银行存款", "农业银行");
    AddDetail("slkm.edb", "应收账款", "顾客甲");
    AddDetail("slkm.edb", "其他应收款", "工商银行");
    AddAccount("管理费用", "真", 3);
    AddAccount("存货", "真", 2);
    AddAccount("储值金", "假", 1);
  }
};

// The shop has no warehouse of that name (this folder none at all).
constexpr char kNoWarehouseMessage[] =
    "存货的明细科目是仓库名称，没有名为“二仓”的仓库，不能添加\n请先在仓库增减中添加该仓库，或填写已有仓库的名"
    "称";

TEST_F(AccountChartTest, RefusalsComeInTheWindowsOrderAndChangeNothing) {
  AddUncheckedAccount("待定科目", "", 2);  // no fund type chosen for it yet
  AddUncheckedDetail("待定科目", "甲", "");
  const std::string long_name(51, 'a');  // 明细科目 holds 50 bytes
  const struct {
    const char* what;
    std::function<ChartOutcome(const tarvin::AccountingModule&)> command;
    std::string message;
  } cases[] = {
      {"三栏 beside 多栏", [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "建设银行", true); },
       "存在多栏时不能添加三栏\n请先删除该科目的多栏明细科目"},
      // The stored details decide, not the window's list: 多栏 ones wait in dlkm with 属性 1 until 创建.
      {"三栏 beside stored 多栏", [](auto& m) { return AddThreeColumnDetail(m, "管理费用", "邮费", false); },
       "存在多栏时不能添加三栏\n请先删除该科目的多栏明细科目"},
      {"多栏 beside stored 三栏", [](auto& m) { return AddMultiColumnDetail(m, "银行存款", "利息", false); },
       "存在三栏时不能添加多栏\n请先删除该科目的三栏明细科目"},
      {"no account", [](auto& m) { return AddThreeColumnDetail(m, "", "建设银行", false); },
       "请选择总账科目名称"},
      {"no fund type", [](auto& m) { return AddThreeColumnDetail(m, "待定科目", "乙", false); },
       "请选择资金类型"},
      {"a gone account", [](auto& m) { return AddThreeColumnDetail(m, "预收账款", "乙", false); },
       "记录不存在"},
      {"name too long, before the duplicate check",
       [&](auto& m) { return AddThreeColumnDetail(m, "银行存款", long_name, false); },
       "明细科目名称不能超过50个字节，请修改"},
      {"duplicate before empty",
       [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "工商银行", false); }, "名称重复，请修改"},
      {"empty name", [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "", false); },
       "请填写明细科目名称"},
      // A party's detail while she exists is her window's, in every command; one whose party is gone
      // is renamed and deleted here
      // (PartyRecordsTest.ADeletedPartysKeptNameIsFreedByRenamingItsDetailInTheChart).
      {"party add", [](auto& m) { return AddThreeColumnDetail(m, "应收账款", "顾客乙", false); },
       std::string(tarvin::kPartyDetailMessage)},
      {"rename, no account", [](auto& m) { return RenameThreeColumnDetail(m, "", "工商银行", "建设银行"); },
       "请选择总账科目名称"},
      {"rename to empty", [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "工商银行", ""); },
       "请填写明细科目名称"},
      {"rename, no fund type", [](auto& m) { return RenameThreeColumnDetail(m, "待定科目", "甲", "乙"); },
       "请选择资金类型"},
      {"rename too long",
       [&](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "工商银行", long_name); },
       "明细科目名称不能超过50个字节，请修改"},
      {"rename onto a sibling",
       [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "工商银行", "农业银行"); },
       "名称重复，请修改"},
      {"rename a gone detail",
       [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "中国银行", "建设银行"); }, "记录不存在"},
      // The accounts whose details are another record's, as the key registry declares them: a
      // warehouse's 存货 detail, a card holder's 储值金 detail.
      {"a detail of no warehouse", [](auto& m) { return AddThreeColumnDetail(m, "存货", "二仓", false); },
       kNoWarehouseMessage},
      // A warehouse's rename carries no 多栏 column.
      {"a 多栏 stock detail", [](auto& m) { return AddMultiColumnDetail(m, "存货", "二仓", false); },
       "存货的明细科目是仓库名称，随仓库改名，不能是多栏明细科目\n请添加为三栏明细科目"},
      {"a card holder's detail as a 多栏 column",
       [](auto& m) { return AddMultiColumnDetail(m, "储值金", "顾客乙", false); },
       std::string(tarvin::kPartyDetailMessage)},
      {"a card holder's detail added",
       [](auto& m) { return AddThreeColumnDetail(m, "储值金", "顾客乙", false); },
       std::string(tarvin::kPartyDetailMessage)},
      {"多栏 beside 三栏", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "邮费", true); },
       "存在三栏时不能添加多栏\n请先删除该科目的三栏明细科目"},
      {"多栏, no account", [](auto& m) { return AddMultiColumnDetail(m, "", "邮费", false); },
       "请选择总账科目名称"},
      {"多栏 too long", [&](auto& m) { return AddMultiColumnDetail(m, "管理费用", long_name, false); },
       "明细科目名称不能超过50个字节，请修改"},
      {"多栏 duplicate", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "工资", false); },
       "名称重复，请修改"},
      {"多栏 empty name", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "", false); },
       "请填写明细科目名称"},
      // A second field of a fixed field's name would fail every later build of the structure.
      {"多栏 named as a fixed field",
       [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "余额", false); },
       std::string(tarvin::kFixedColumnNameMessage)},
      {"多栏 named as 摘要", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "摘要", false); },
       std::string(tarvin::kFixedColumnNameMessage)},
  };
  const auto before = Unit();
  for (const auto& c : cases) {
    const ChartOutcome outcome = c.command(module);
    EXPECT_FALSE(outcome.done) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_EQ(Unit(), before) << c.what;
  }
}

// A detail stored with a blank at its end (older data, an import) is the detail without it: typed
// again, it would be a second detail of one name in the ledgers. Its own rename drops the blank.
TEST_F(AccountChartTest, ANameStoredWithABlankAtItsEndIsTakenByThatDetail) {
  AddDetail("slkm.edb", "银行存款", "建设银行 ");
  const auto before = Unit();
  EXPECT_EQ(AddThreeColumnDetail(module, "银行存款", "建设银行", false).message, "名称重复，请修改");
  EXPECT_EQ(RenameThreeColumnDetail(module, "银行存款", "农业银行", "　建设银行").message,
            "名称重复，请修改");
  EXPECT_EQ(Unit(), before);
  EXPECT_TRUE(AddThreeColumnDetail(module, "现金", "建设银行", false).done);  // another account's
  EXPECT_TRUE(RenameThreeColumnDetail(module, "银行存款", "建设银行 ", "建设银行").done);
}

TEST_F(AccountChartTest, ADetailTakesItsOwnAccountsDirectionWhateverTheEditorShowedLast) {
  AddAccount("短期借款", "假", 1);
  AddAccount("营业费用", "真", 1);
  // The first-level editor showed a liability last, or was closed since.
  module.SetCurrentFundDirection("假");
  ASSERT_TRUE(AddThreeColumnDetail(module, "现金", "零钱", false).done);
  ASSERT_TRUE(AddThreeColumnDetail(module, "短期借款", "工行贷款", false).done);
  ASSERT_TRUE(RenameThreeColumnDetail(module, "现金", "零钱", "备用金").done);
  ASSERT_TRUE(AddMultiColumnDetail(module, "营业费用", "运输费", false).done);
  module.SetCurrentFundDirection("");
  ASSERT_TRUE(BuildMultiColumnStructure(module, "营业费用", {"运输费", "广告费"}).done);
  std::vector<std::string> details;
  for (const auto& row : Texts("slkm.edb")) details.push_back(row[2] + "\\" + row[3] + "\\" + row[5]);
  EXPECT_EQ(std::vector<std::string>(details.end() - 2, details.end()),
            (std::vector<std::string>{"现金\\备用金\\真", "短期借款\\工行贷款\\假"}));
  std::vector<std::string> columns;
  for (const auto& row : Texts("dlkm.edb"))
    if (row[2] == "营业费用") columns.push_back(row[3] + "\\" + row[4]);
  EXPECT_EQ(columns, (std::vector<std::string>{"运输费\\真", "广告费\\真"}));
}

TEST_F(AccountChartTest, AddingTheFirstDetailMakesAPlainAccountThreeColumn) {
  const ChartOutcome added = AddThreeColumnDetail(module, "现金", "零钱", false);
  EXPECT_TRUE(added.done);
  EXPECT_EQ(added.kind, 2);
  EXPECT_EQ(Kind("现金"), 2);
  EXPECT_EQ(Texts("slkm.edb").back(), (std::vector<std::string>{"", "", "现金", "零钱", "0", "真"}));
}

TEST_F(AccountChartTest, RenameTouchesOnlyItsAccountsLinesBalancesAndCounterpartyInfo) {
  AddLine(2024, "银行存款", "工商银行");
  AddLine(2025, "银行存款", "工商银行");
  AddLine(2025, "其他应收款", "工商银行");
  AddLine(2025, "银行存款", "农业银行");
  Opening("mxbb.edb", "银行存款", "工商银行", 10);
  Opening("mxbb.edb", "其他应收款", "工商银行", 10);
  // The contact data the opening-balance window keeps under each detail's name.
  ASSERT_TRUE(
      SaveCounterparty(module, {"银行存款", "01", "工商银行", "人民路1号", "", "", "", "", "", "", "", ""}));
  ASSERT_TRUE(SaveCounterparty(
      module, {"其他应收款", "02", "工商银行", "解放路2号", "", "", "", "", "", "", "", ""}));
  ASSERT_TRUE(
      SaveCounterparty(module, {"银行存款", "03", "农业银行", "中山路3号", "", "", "", "", "", "", "", ""}));
  ASSERT_TRUE(RenameThreeColumnDetail(module, "银行存款", "工商银行", "中国工商银行").done);

  std::vector<std::string> lines;
  for (const auto& row : Texts("pz.edb")) lines.push_back(row[8] + "\\" + row[9]);
  EXPECT_EQ(lines, (std::vector<std::string>{"核算科目\\明细科目", "银行存款\\中国工商银行",
                                             "银行存款\\中国工商银行", "其他应收款\\工商银行",
                                             "银行存款\\农业银行"}));
  const auto balances = Texts("mxbb.edb");
  EXPECT_EQ(balances[1][3], "中国工商银行");
  EXPECT_EQ(balances[2][3], "工商银行");
  const auto details = Texts("slkm.edb");
  EXPECT_EQ(details[1], (std::vector<std::string>{"", "", "银行存款", "中国工商银行", "0", "真"}));
  EXPECT_EQ(details[4][3], "工商银行");
  std::vector<std::string> info;
  for (const auto& row : Texts("dwxx.edb")) info.push_back(row[0] + "\\" + row[2] + "\\" + row[3]);
  EXPECT_EQ(info,
            (std::vector<std::string>{"总账科目\\单位名称\\单位地址", "银行存款\\中国工商银行\\人民路1号",
                                      "其他应收款\\工商银行\\解放路2号", "银行存款\\农业银行\\中山路3号"}));
}

TEST_F(AccountChartTest, DeleteIsRefusedByALineOfAnyYearAndTheLastDetailEndsTheKind) {
  AddLine(2019, "银行存款", "工商银行");
  const auto before = Unit();
  const ChartOutcome refused = DeleteThreeColumnDetail(module, "银行存款", "工商银行");
  EXPECT_EQ(refused.message, "发现该科目已制作凭证，不能删除\n请先删除或修改用到该科目的凭证");
  EXPECT_EQ(Unit(), before);

  const ChartOutcome first = DeleteThreeColumnDetail(module, "银行存款", "农业银行");
  EXPECT_TRUE(first.done);
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(Kind("银行存款"), 2);
  // 其他应收款's detail of the same name is not 银行存款's, and no line uses it.
  AddAccount("预付账款", "真", 2);
  AddDetail("slkm.edb", "预付账款", "工商银行");
  const ChartOutcome last = DeleteThreeColumnDetail(module, "预付账款", "工商银行");
  EXPECT_TRUE(last.done);
  EXPECT_EQ(last.kind, 1);
  EXPECT_EQ(Kind("预付账款"), 1);
  std::vector<std::string> left;
  for (const auto& row : Texts("slkm.edb")) left.push_back(row[2] + "\\" + row[3]);
  EXPECT_EQ(left, (std::vector<std::string>{"总账科目\\明细科目", "银行存款\\工商银行", "应收账款\\顾客甲",
                                            "其他应收款\\工商银行"}));
}

// A detail's balance rows keep money the trial balances and carry-forwards count; a zero row, as
// the opening window lists every detail with, holds nothing back.
// The postings book a sale's cost under 营业成本\原材料 by that name: renamed to 商品成本, every later
// sale would book under a detail the chart no longer lists, which no ledger shows. The details the
// postings name are built in, as the built-in general accounts are: 修改 and 删除 are refused,
// unused as they are, and nothing changes. Other details of the same accounts are the shop's.
TEST_F(AccountChartTest, TheDetailsThePostingsBookByNameAreBuiltIn) {
  AddAccount("营业成本", "真", 1);
  AddAccount("其他应付款", "假", 1);
  for (const tarvin::BuiltInDetail& built_in : tarvin::kBuiltInDetails)
    if (built_in.account != "管理费用")  // 管理费用's details come with the unit's template
      AddDetail("slkm.edb", std::string(built_in.account), std::string(built_in.detail));
  AddDetail("slkm.edb", "营业成本", "包装费");
  const auto before = Unit();
  for (const tarvin::BuiltInDetail& built_in : tarvin::kBuiltInDetails) {
    const std::string account(built_in.account);
    const std::string detail(built_in.detail);
    SCOPED_TRACE(account + "\\" + detail);
    const bool multi_column = account == "管理费用";
    EXPECT_EQ((multi_column ? tarvin::DeleteMultiColumnDetail(module, account, detail)
                            : tarvin::DeleteThreeColumnDetail(module, account, detail))
                  .message,
              tarvin::kBuiltInDeleteMessage);
    if (!multi_column) {
      EXPECT_EQ(tarvin::RenameThreeColumnDetail(module, account, detail, "商品成本").message,
                tarvin::kBuiltInRenameMessage);
    }
  }
  EXPECT_EQ(Unit(), before);
  EXPECT_TRUE(tarvin::RenameThreeColumnDetail(module, "营业成本", "包装费", "包装材料").done);
  EXPECT_TRUE(tarvin::DeleteThreeColumnDetail(module, "营业成本", "包装材料").done);
}

TEST_F(AccountChartTest, DeleteIsRefusedByABalanceRowWithAnAmount) {
  Opening("mxbb.edb", "银行存款", "农业银行", 0.01);
  Opening("mxbb.edb", "其他应收款", "工商银行", 0);
  const auto before = Unit();
  EXPECT_EQ(DeleteThreeColumnDetail(module, "银行存款", "农业银行").message,
            "发现该科目已有余额数据且金额不为0，不能删除\n请先在上年初始化中将其余额改为0");
  EXPECT_EQ(Unit(), before);
  AddAccount("预付账款", "真", 2);
  AddDetail("slkm.edb", "预付账款", "农业银行");  // another account's detail of the same name
  EXPECT_TRUE(DeleteThreeColumnDetail(module, "预付账款", "农业银行").done);
  AddDetail("slkm.edb", "预付账款", "押金");
  Opening("mxbb.edb", "预付账款", "押金", 0);
  EXPECT_TRUE(DeleteThreeColumnDetail(module, "预付账款", "押金").done);
}

TEST_F(AccountChartTest, AFailedWriteOrOpenLeavesEveryTableAsItWas) {
  AddLine(2025, "银行存款", "工商银行");
  Opening("mxbb.edb", "银行存款", "工商银行", 10);
  ASSERT_TRUE(
      SaveCounterparty(module, {"银行存款", "01", "工商银行", "人民路1号", "", "", "", "", "", "", "", ""}));
  AddAccount("预付账款", "真", 2);
  AddDetail("slkm.edb", "预付账款", "押金");  // its last detail: a delete also writes 属性
  const auto before = Unit();
  // Each failure says the table whose write failed, whether the window's own or a holder's.
  for (const auto& [step, table] :
       {std::pair{ChartWriteStep::kDetails, "slkm.edb"}, std::pair{ChartWriteStep::kVouchers, "pz.edb"},
        std::pair{ChartWriteStep::kDetailBalances, "mxbb.edb"},
        std::pair{ChartWriteStep::kCounterparties, "dwxx.edb"}}) {
    const ChartOutcome failed = RenameThreeColumnDetail(module, "银行存款", "工商银行", "建设银行", step);
    EXPECT_FALSE(failed.done);
    EXPECT_EQ(failed.icon, 16);
    EXPECT_EQ(failed.message.rfind("无法写入 " + tarvin::ShownFileName(module.UnitTable(table)), 0), 0u)
        << failed.message;
    EXPECT_TRUE(failed.message.ends_with("，修改失败")) << failed.message;
    EXPECT_EQ(Unit(), before) << static_cast<int>(step);
  }
  // An add says the table whose write failed, and why, before its word.
  for (const auto& [step, table] :
       {std::pair{ChartWriteStep::kDetails, "slkm.edb"}, std::pair{ChartWriteStep::kGeneral, "zzkm.edb"}}) {
    const std::string said = AddThreeColumnDetail(module, "现金", "零钱", false, step).message;
    EXPECT_EQ(said.rfind("无法写入 " + tarvin::ShownFileName(module.UnitTable(table)), 0), 0u) << said;
    EXPECT_TRUE(said.ends_with("，添加失败")) << said;
    EXPECT_EQ(DeleteThreeColumnDetail(module, "预付账款", "押金", step).icon, 16);
  }
  EXPECT_EQ(Unit(), before);

  // A unit whose voucher table does not open: the rename stops before any write.
  ASSERT_TRUE(rt::WriteFileBytes(module.VoucherTablePath(), "not a table"));
  const auto details = Texts("slkm.edb");
  const auto accounts = Texts("zzkm.edb");
  EXPECT_FALSE(RenameThreeColumnDetail(module, "银行存款", "工商银行", "建设银行").done);
  EXPECT_FALSE(DeleteThreeColumnDetail(module, "银行存款", "农业银行").done);
  EXPECT_EQ(Texts("slkm.edb"), details);
  EXPECT_EQ(Texts("zzkm.edb"), accounts);
}

// Each unit keeps its own chart: a detail renamed or deleted in one unit leaves another unit's
// detail of the same name, its vouchers and its balances, and another unit's vouchers do not hold
// this unit's delete.
TEST_F(AccountChartTest, ADetailIsItsUnitsAloneInRenameAndDelete) {
  // A second unit's books, its tables as a new unit receives them, its rows by the same writers.
  const std::string other_books = rt::JoinPath(context.accounting_folder, "1002");
  ASSERT_TRUE(rt::CreateFolder(other_books));
  for (const std::string& file : rt::ListFiles(context.accounting_folder))
    if (file.ends_with(".edb")) ASSERT_TRUE(rt::CopyTableFiles(Table(file), rt::JoinPath(other_books, file)));
  tarvin::SharedContext other;
  ASSERT_TRUE(tarvin::SetUpSharedContext(other, program.path()));
  other.accounting_folder = other_books;
  tarvin::RegisterAccountingKeyHolders(other.key_holders);
  const tarvin::AccountingModule other_unit(other);
  ASSERT_TRUE(AddThreeColumnDetail(other_unit, "银行存款", "建设银行", false).done);
  AddDetail("slkm.edb", "银行存款", "建设银行");
  const auto other_line = [&](const std::string& detail) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(other_unit.VoucherTablePath(), password));
    tarvin::VoucherLineRecord line;
    line.年 = 2025;
    line.月 = 3;
    line.总账科目 = line.核算科目 = "银行存款";
    line.明细科目 = detail;
    line.借方金额 = 10;
    line.方向 = "真";
    ASSERT_TRUE(tarvin::WriteVoucherLine(table, {}, line));
  };
  other_line("建设银行");
  other_line("工商银行");
  AddLine(2025, "银行存款", "工商银行");
  const auto other_details = [&] {
    std::vector<std::string> names;
    EXPECT_TRUE(tarvin::ReadDetailNames(other_unit, "slkm.edb", "银行存款", names));
    return names;
  };
  const std::vector<std::string> other_before = other_details();
  const auto other_pz = testing_support::ReadTableTexts(other_unit.VoucherTablePath(), password);

  // The other unit's vouchers of 建设银行 do not hold this unit's unused detail.
  EXPECT_TRUE(DeleteThreeColumnDetail(module, "银行存款", "建设银行").done);
  EXPECT_EQ(other_details(), other_before);
  ASSERT_TRUE(RenameThreeColumnDetail(module, "银行存款", "工商银行", "中国工商银行").done);
  EXPECT_EQ(other_details(), other_before);
  EXPECT_EQ(testing_support::ReadTableTexts(other_unit.VoucherTablePath(), password), other_pz);
  std::vector<std::string> names;
  ASSERT_TRUE(tarvin::ReadDetailNames(module, "slkm.edb", "银行存款", names));
  EXPECT_EQ(names, (std::vector<std::string>{"中国工商银行", "农业银行"}));
  // And the other way: its own line holds its detail, this unit's do not.
  EXPECT_EQ(DeleteThreeColumnDetail(other_unit, "银行存款", "建设银行").message,
            "发现该科目已制作凭证，不能删除\n请先删除或修改用到该科目的凭证");
  ASSERT_TRUE(RenameThreeColumnDetail(other_unit, "银行存款", "建设银行", "中国建设银行").done);
  ASSERT_TRUE(tarvin::ReadDetailNames(module, "slkm.edb", "银行存款", names));
  EXPECT_EQ(names, (std::vector<std::string>{"中国工商银行", "农业银行"}));
}

// The holders are the program's by construction: a context made without the program's start-up
// (its registry never filled) refuses the delete of a detail that vouchers use, rather than taking
// it from under them, and says how to go on.
TEST_F(AccountChartTest, AContextWithoutTheProgramsDeclarationsRefusesToDeleteAUsedDetail) {
  AddLine(2025, "银行存款", "工商银行");
  tarvin::SharedContext bare;
  ASSERT_TRUE(tarvin::SetUpSharedContext(bare, program.path()));
  const tarvin::AccountingModule bare_module(bare);
  const auto before = Unit();
  const ChartOutcome refused = DeleteThreeColumnDetail(bare_module, "银行存款", "工商银行");
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message,
            "本程序没有登记哪些表保存明细科目，为保护账目，不能修改或删除明细科目“银行存款\\工商银行”；请关闭"
            "本程序，"
            "重新启动后再试");
  EXPECT_EQ(Unit(), before);
  // Started as the program starts, the same context's delete is refused by the vouchers, and once
  // the line is gone the detail goes.
  tarvin::RegisterAccountingKeyHolders(bare.key_holders);
  EXPECT_EQ(DeleteThreeColumnDetail(bare_module, "银行存款", "工商银行").message,
            "发现该科目已制作凭证，不能删除\n请先删除或修改用到该科目的凭证");
  EXPECT_TRUE(DeleteThreeColumnDetail(bare_module, "银行存款", "农业银行").done);
}

}  // namespace
