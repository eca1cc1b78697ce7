#include "accounting/chart/voucher_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/accounting_tables.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(VoucherLineTest, LinesGoInFieldOrderAndNumbersCountPerYearAndMonth) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "pz.edb");
  ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(path, ""));
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3), 1);  // an empty table
  tarvin::VoucherLineRecord line;
  line.年 = 2024;
  line.月 = 3;
  line.日 = 7;
  line.号 = 4;
  line.行次 = 1;
  line.摘要 = "储值卡充值";
  line.总账科目 = line.核算科目 = "现金";
  line.借方金额 = 50;
  line.方向 = "真";
  line.制单 = "张会计";
  line.单据编号 = "CZ8000012437t1";
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
  EXPECT_EQ(vouchers.ReadText("颜色"), "假");
  EXPECT_EQ(vouchers.ReadText("核算科目"), "现金");
  EXPECT_EQ(vouchers.ReadText("单据编号"), "CZ8000012437t1");
  EXPECT_FALSE(vouchers.ReadLogical("系统生成"));
  // Another year's March and an opening line (号 0) count for nothing.
  line.年 = 2023;
  line.号 = 9;
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
  line.年 = 2024;
  line.月 = 4;
  line.号 = 0;
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3), 5);
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2023, 3), 10);
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 4), 1);
}

// The writer gives each line its account's side from the chart, whatever side its caller gave:
// appended or put in place of a voucher's lines, a header line by 总账科目, a detail line of the
// voucher window (总账科目 empty) by 核算科目; an account the chart lacks keeps the caller's.
TEST(VoucherLineTest, EveryLineTakesItsAccountsSideFromTheChart) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "pz.edb");
  ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(path, ""));
  const tarvin::ChartSides chart({{"应付工资", "假"}, {"现金", "真"}});
  struct Case {
    const char *general, *account, *given, *stored;
  };
  const Case cases[] = {
      {"应付工资", "应付工资", "真", "假"},
      {"", "应付工资", "真", "假"},  // a detail line
      {"现金", "现金", "假", "真"},
      {"未列科目", "未列科目", "假", "假"},
  };
  for (const bool replacing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.account) + (replacing ? " replaced" : " appended"));
      tarvin::VoucherLineRecord line;
      line.年 = 2025;
      line.月 = 3;
      line.号 = 1;
      line.总账科目 = c.general;
      line.核算科目 = c.account;
      line.方向 = c.given;
      ASSERT_TRUE(replacing ? tarvin::ReplaceVoucherLines(vouchers, chart,
                                                          tarvin::VoucherKeyFilter(2025, 3, 1), {line})
                            : (vouchers.RemoveAll() && tarvin::WriteVoucherLine(vouchers, chart, line)));
      ASSERT_EQ(vouchers.RecordCount(), 1);
      ASSERT_TRUE(vouchers.Goto(1));
      EXPECT_EQ(vouchers.ReadText("方向"), c.stored);
    }
  }
}

tarvin::VoucherLineRecord Line(int year, int month, int number, int row, std::string colour,
                               std::string account) {
  tarvin::VoucherLineRecord line;
  line.年 = year;
  line.月 = month;
  line.日 = 1;
  line.号 = number;
  line.行次 = row;
  line.颜色 = std::move(colour);
  line.总账科目 = line.核算科目 = std::move(account);
  return line;
}

TEST(VoucherLineTest, AKeyIsTakenAndDeletedOnlyInItsOwnYearAndMonth) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "pz.edb");
  ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(path, ""));
  for (const tarvin::VoucherLineRecord& line :
       {Line(2024, 3, 2, 1, "真假", "管理费用"), Line(2024, 3, 2, 2, "假", "现金"),
        Line(2024, 3, 2, 3, "真假", "销售费用"), Line(2024, 3, 2, 4, "真假", "管理费用"),
        Line(2024, 4, 2, 1, "真假", "财务费用"), Line(2023, 3, 2, 1, "假", "现金")}) {
    ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
  }
  EXPECT_EQ(tarvin::VoucherKeyTaken(vouchers, {2024, 3, 2}), true);
  EXPECT_EQ(tarvin::VoucherKeyTaken(vouchers, {2024, 3, 3}), false);
  EXPECT_EQ(tarvin::VoucherMultiColumnAccounts(vouchers, {2024, 3, 2}),
            (std::vector<std::string>{"管理费用", "销售费用"}));
  ASSERT_TRUE(tarvin::DeleteVoucherLines(vouchers, {2024, 3, 2}));
  EXPECT_EQ(vouchers.RecordCount(), 2);
  EXPECT_EQ(tarvin::VoucherKeyTaken(vouchers, {2024, 3, 2}), false);
  EXPECT_EQ(tarvin::VoucherKeyTaken(vouchers, {2024, 4, 2}), true);
  EXPECT_EQ(tarvin::VoucherKeyTaken(vouchers, {2023, 3, 2}), true);
  EXPECT_TRUE(tarvin::DeleteVoucherLines(vouchers, {2024, 3, 9}));  // no line: nothing to do
  EXPECT_EQ(vouchers.RecordCount(), 2);
}

// 摘要 of every record, in record order.
std::vector<std::string> Summaries(const rt::TableFile& vouchers) {
  std::vector<std::string> texts;
  const auto rows = vouchers.ReadFields({"摘要"});
  EXPECT_TRUE(rows) << rt::TableLastError();
  if (rows)
    for (const rt::FieldRow& row : *rows) texts.push_back(row.values[0].ToText());
  return texts;
}

TEST(VoucherLineTest, ReplacedLinesTakeTheOldRecordsAndTheLastRecordsFillASurplus) {
  struct Case {
    const char* name;
    std::vector<int> old_lines;  // 号 5 of March 2024: these 行次 of it, each its own record below
    int new_lines;
    std::vector<std::string> after;  // in record order
  };
  // Records: 其他1, the old lines (旧1, 旧2, …) with 其他2 after the first, then 其他3. Further lines
  // are appended and the file's last records take the places of old ones left over, renumbering
  // nothing: the books are read in their order, not the file's.
  const Case cases[] = {
      {"as many", {1, 2}, 2, {"其他1", "新1", "其他2", "新2", "其他3"}},
      {"more", {1, 2}, 3, {"其他1", "新1", "其他2", "新2", "其他3", "新3"}},
      {"fewer", {1, 2, 3}, 1, {"其他1", "新1", "其他2", "其他3"}},
      {"none before", {}, 2, {"其他1", "其他2", "其他3", "新1", "新2"}},
      {"none after", {1, 2}, 0, {"其他1", "其他3", "其他2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder folder;
    const std::string path = rt::JoinPath(folder.path(), "pz.edb");
    ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(path, ""));
    const auto write = [&](int number, int row, const std::string& summary) {
      tarvin::VoucherLineRecord line = Line(2024, 3, number, row, "假", "现金");
      line.摘要 = summary;
      ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
    };
    write(1, 1, "其他1");
    for (std::size_t i = 0; i < c.old_lines.size(); ++i) {
      write(5, c.old_lines[i], "旧" + std::to_string(i + 1));
      if (i == 0) write(2, 1, "其他2");
    }
    if (c.old_lines.empty()) write(2, 1, "其他2");
    write(3, 1, "其他3");
    std::vector<tarvin::VoucherLineRecord> lines;
    for (int i = 1; i <= c.new_lines; ++i) {
      tarvin::VoucherLineRecord line = Line(2024, 4, 7, i, "真假", "管理费用");
      line.摘要 = "新" + std::to_string(i);
      lines.push_back(line);
    }
    ASSERT_TRUE(tarvin::ReplaceVoucherLines(vouchers, {}, tarvin::VoucherKeyFilter(2024, 3, 5), lines));
    EXPECT_EQ(Summaries(vouchers), c.after);
    EXPECT_EQ(tarvin::VoucherKeyTaken(vouchers, {2024, 3, 5}), false);
    // Every value of a new line is written, not only the ones that differ from the old line's.
    rt::TableFilter moved;
    moved.Equals("年", 2024.0)
        .Equals("月", 4.0)
        .Equals("号", 7)
        .Equals("颜色", "真假")
        .Equals("总账科目", "管理费用");
    EXPECT_EQ(vouchers.Count(moved), c.new_lines);
    // In the books the voucher's lines keep their order, behind March's.
    std::vector<std::string> books;
    for (const rt::FieldRow& row :
         vouchers.ReadFields({"摘要"}, tarvin::InBookOrder()).value_or(std::vector<rt::FieldRow>{}))
      books.push_back(row.values[0].ToText());
    std::vector<std::string> expected = {"其他1", "其他2", "其他3"};
    for (int i = 1; i <= c.new_lines; ++i) expected.push_back("新" + std::to_string(i));
    EXPECT_EQ(books, expected);
  }
}

// A delete renumbers nothing: the file's last records take the freed places, and the voucher they
// belong to is written again over its records in its order, wherever its other lines lie.
TEST(VoucherLineTest, ADeleteMovesOnlyTheLastVoucherAndKeepsEveryVouchersLineOrder) {
  struct Case {
    int deleted;                     // 号 of March's voucher deleted
    std::vector<std::string> after;  // 摘要 of each record, in record order
  };
  // Records: A1 B1 A2 C1 B2 C2 C3 (A is number 1, B 2, C 3; the digit is the line).
  const Case cases[] = {
      {1, {"C1", "B1", "C2", "C3", "B2"}},
      {2, {"A1", "C1", "A2", "C2", "C3"}},
      {3, {"A1", "B1", "A2", "B2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    testing_support::TempFolder folder;
    const std::string path = rt::JoinPath(folder.path(), "pz.edb");
    ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(path, ""));
    for (const char* summary : {"A1", "B1", "A2", "C1", "B2", "C2", "C3"}) {
      tarvin::VoucherLineRecord line = Line(2024, 3, summary[0] - 'A' + 1, summary[1] - '0', "假", "现金");
      line.摘要 = summary;
      ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
    }
    ASSERT_TRUE(tarvin::DeleteVoucherLines(vouchers, {2024, 3, c.deleted}));
    EXPECT_EQ(Summaries(vouchers), c.after);
    std::vector<std::string> books;
    for (const rt::FieldRow& row :
         vouchers.ReadFields({"摘要"}, tarvin::InBookOrder()).value_or(std::vector<rt::FieldRow>{}))
      books.push_back(row.values[0].ToText());
    std::vector<std::string> expected = c.after;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(books, expected);
  }
}

TEST(VoucherLineTest, APayrollSetsReplacedVoucherIsNumberedAsIfItsLinesWereGone) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "pz.edb");
  ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(path, ""));
  const auto write = [&](int number, const std::string& set) {
    tarvin::VoucherLineRecord line = Line(2024, 3, number, 1, "假", "现金");
    line.工资结构 = set;
    ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, line));
  };
  write(1, "");
  write(2, "门店");
  write(3, "总部");
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3, "总部"), 3) << "the highest number is reused";
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3, "门店"), 4);
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3, "新帐套"), 4);
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 4, "门店"), 1);
}

TEST(VoucherLineTest, TheNextNumberKeepsWithinTheFieldOrThereIsNone) {
  struct Case {
    int largest;  // the month's highest 号 stored
    int next;     // 0: no number left
  };
  const Case cases[] = {
      {1, 2},
      {tarvin::kLargestTypedVoucherNumber, tarvin::kLargestTypedVoucherNumber + 1},
      {2147483646, 2147483647},
      {2147483647, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    testing_support::TempFolder folder;
    const std::string path = rt::JoinPath(folder.path(), "pz.edb");
    ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(path, ""));
    ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, Line(2024, 3, c.largest, 1, "假", "现金")));
    // A payroll set's own voucher at the field's end: numbered as if it were gone, the set's
    // re-save meets the others' highest.
    tarvin::VoucherLineRecord payroll = Line(2024, 3, 2147483647, 1, "假", "现金");
    payroll.工资结构 = "门店";
    ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, payroll));
    EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3, "门店"), c.next);
    EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3), 0);
    EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 4), 1);
  }
  EXPECT_EQ(tarvin::VoucherNumberAfter(0), 1);
  EXPECT_EQ(tarvin::VoucherNumberAfter(-5), 1);
  EXPECT_EQ(tarvin::VoucherNumberAfter(1e300), 0);
}

TEST(VoucherLineTest, AllocationTablesNeverLeaveTheUnitFolder) {
  const std::string unit = "hsk\\1001";
  struct Case {
    std::string account;
    std::string path;
  };
  const Case cases[] = {
      {"管理费用", "hsk\\1001\\管理费用fzpz.edb"},
      {"研发.费用", "hsk\\1001\\研发.费用fzpz.edb"},
      {"", ""},
      {"..", ""},
      {"a..b", ""},
      {".费用", ""},
      {"费用 ", ""},
      {"..\\费用", ""},
      {"费/用", ""},
      {"费:用", ""},
      {"费*用", ""},
      {"费?用", ""},
      {"费\"用", ""},
      {"费<用", ""},
      {"费|用", ""},
      // 俓 and 亅 carry \ and | as their second byte: both are names, not separators.
      {"俓亅费用", "hsk\\1001\\俓亅费用fzpz.edb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    EXPECT_EQ(tarvin::AllocationTablePath(unit, c.account), c.path);
  }
  EXPECT_EQ(tarvin::AllocationTablePath(unit, "管理费用", "fzpzmb"), "hsk\\1001\\管理费用fzpzmb.edb");
}

}  // namespace
