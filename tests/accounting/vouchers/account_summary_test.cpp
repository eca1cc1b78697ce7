/*
 * Checks how a month's voucher lines become a summary per account, and how summaries are saved,
 * listed, replaced and deleted in the journal. Compute reads the typed boxes, refuses bad ones
 * with a message, and otherwise returns the rows and writes them to the scratch table; the journal
 * changes only when the result is passed to a save or replace. A summary is known by year, month
 * and number, and a voucher may be counted in one summary only. The last tests cover the text
 * helpers and the padding of the printed page without any tables.
 */
#include "accounting/vouchers/account_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/money.h"
#include "core/read_result.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "summary_fixture.h"

namespace vouchers_test {
namespace {

using tarvin::SummaryRow;
using ::testing::ElementsAre;

// Three March vouchers and one in April, chosen so that each selection rule changes a total: a
// detail line, an account with zero amounts, and an account whose debit and credit are equal.
class AccountSummaryTest : public SummaryFixture {
 protected:
  AccountSummaryTest() {
    // A fixed today, since a summary stores the current day; the test on the key expects 28.
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 28, 9, 0));
    Line(1, 4, "银行存款", 100, 0);
    Line(1, 4, "银行存款", 0, 40);
    Line(1, 4, "现金", 0, 60);
    Line(2, 9, "应付账款", 30, 0, 3, "假");
    Line(2, 9, "", 30, 0);  // a detail line under its header
    Line(2, 9, "现金", 0, 30);
    // Zero on both sides, so 管理费用 must not appear in a summary, while 现金 with 5 against 5 in the
    // same voucher must.
    Line(3, 12, "管理费用", 0, 0);
    Line(3, 12, "现金", 5, 0);
    Line(3, 12, "现金", 0, 5);
    Line(9, 1, "银行存款", 700, 0, 4);  // April
  }
  // The test clock is not a member of the fixture, so it would otherwise stay set for the tests
  // that follow.
  ~AccountSummaryTest() override { rt::SetClockForTest(std::nullopt); }
};

TEST_F(AccountSummaryTest, ComputationChecksAndSelectsAsTheBoxesSay) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
    std::vector<SummaryRow> rows;
  };
  // For 1 to 3, 现金 has debit 5 and credit 60 + 30 + 5 = 95; the sides are never netted. 应付账款 stays
  // at 30 because the detail line with an empty account is skipped, otherwise it would be 60. Rows
  // follow the first appearance of each account. An end of 4 is refused although April has a
  // voucher 9, because only the chosen month counts.
  const Case cases[] = {
      {"1", "3", "", {{"银行存款", 100, 40, "真"}, {"现金", 5, 95, "真"}, {"应付账款", 30, 0, "假"}}},
      {"3", "3", "", {{"现金", 5, 5, "真"}}},
      {"2", "2", "", {{"应付账款", 30, 0, "假"}, {"现金", 0, 30, "真"}}},
      {"0", "1", "", {{"银行存款", 100, 40, "真"}, {"现金", 0, 60, "真"}}},
      {"1", "4", "凭证尾号超出范围，请修改", {}},
      {"5", "3", "凭证号序列错误", {}},
      {"", "3", "年月起始号码不能空", {}},
      {"1", "  ", "年月起始号码不能空", {}},
  };
  for (const Case& c : cases) {
    const tarvin::SummaryOutcome outcome = Compute(Request(c.from, c.to));
    EXPECT_EQ(outcome.message, c.message) << c.from << "-" << c.to;
    // A case without rows is a refusal, so the summary must then be absent rather than empty.
    EXPECT_EQ(outcome.summary.has_value(), c.rows.size() > 0) << c.from << "-" << c.to;
    if (outcome.summary) EXPECT_EQ(outcome.summary->rows, c.rows) << c.from << "-" << c.to;
  }
  // A month with no voucher and no range above 0 stops quietly.
  const tarvin::SummaryOutcome empty = Compute(Request("0", "0", "1", "5"));
  EXPECT_FALSE(empty.summary);
  EXPECT_EQ(empty.message, "");
}

TEST_F(AccountSummaryTest, ASummaryCarriesItsKeyTodayAndTheRangeText) {
  const tarvin::SummaryOutcome outcome = Compute(Request("1", "3", "7"));
  ASSERT_TRUE(outcome.summary);
  const tarvin::ComputedSummary& summary = *outcome.summary;
  EXPECT_EQ(summary.key.number, 7);
  EXPECT_EQ(summary.day, 28);
  EXPECT_EQ(summary.first_day, "4");
  // The last day carries a trailing space that the first day lacks; it reappears in the range text
  // and, once, before 日 in the list line.
  EXPECT_EQ(summary.last_day, "12 ");
  // Start, end, first day and last day, then the four signatures; a blank signature keeps its
  // separator, so the later names stay in their places.
  EXPECT_EQ(summary.range_text, "1&3&4&12 &王主管&&&张会计");
  EXPECT_EQ(tarvin::SummaryListLine("7", "1", "3", summary.first_day, summary.last_day),
            "汇7号  1-3号  4-12 日");
  // The report reads the same rows from the scratch table.
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(scratch, table));
  // One record for each account with an amount; 管理费用 leaves none.
  EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(AccountSummaryTest, TheBoxesAreReadAsTypedFiguresAndARefusalKeysNothing) {
  // Gives the journal a summary 2, so there is something the refused computations could disturb.
  ASSERT_EQ(tarvin::SaveAccountSummary(module, *Compute(Request("1", "1", "2")).summary).message, "保存成功");
  struct Case {
    tarvin::SummaryRequest request;
    const char* message;
    int box;
  };
  // The last figure is the box at fault: 1 year, 2 month, 3 start, 4 end, 5 summary number.
  const Case cases[] = {
      // "2.5" beside a saved 2 would be stored as a second summary 2.
      {Request("1", "3", "2.5"), "汇总号：请输入整数", 5},
      {Request("1", "3", "-1"), "汇总号：请输入整数", 5},
      {Request("1", "3", "三"), "汇总号：请输入整数", 5},
      {{"2024年", "3", "1", "3", "7", {}}, "年度：年份须为四位数字（1900－9999），请重新输入", 1},
      {Request("1", "3", "7", "13"), "月份：月份须为1到12的整数，请重新输入", 2},
      {Request("1.5", "3", "7"), "起始凭证号：请输入整数", 3},
      {Request("1", "3号", "7"), "结束凭证号：请输入整数", 4},
  };
  const std::vector<std::string> journal = Journal();
  for (const Case& c : cases) {
    const tarvin::SummaryOutcome outcome = Compute(c.request);
    EXPECT_EQ(outcome.message, c.message) << c.message;
    EXPECT_EQ(outcome.refused_box, c.box) << c.message;
    EXPECT_FALSE(outcome.summary) << c.message;
  }
  EXPECT_EQ(Journal(), journal);
  // Typed as people write them, the boxes read as the numbers they show.
  const tarvin::SummaryOutcome typed = Compute({"２０２４", "3", " 1 ", "３", "０７", {}});
  ASSERT_TRUE(typed.summary);
  EXPECT_EQ(typed.summary->key.year, 2024);
  EXPECT_EQ(typed.summary->key.number, 7);
  EXPECT_EQ(typed.summary->number, "7");
  EXPECT_EQ(typed.summary->to, "3");
}

TEST_F(AccountSummaryTest, TheJournalKeepsOneSummaryPerNumberOfAMonth) {
  const tarvin::ComputedSummary first = *Compute(Request("1", "1", "1")).summary;
  EXPECT_EQ(tarvin::SaveAccountSummary(module, first).message, "保存成功");
  EXPECT_EQ(tarvin::SaveAccountSummary(module, first).message, "汇总号重复，请修改");
  const tarvin::ComputedSummary second = *Compute(Request("2", "3", "2")).summary;
  EXPECT_EQ(tarvin::SaveAccountSummary(module, second).message, "保存成功");
  // Number 1 again, but in April: numbers need to be unique only within their month.
  const tarvin::ComputedSummary april = *Compute(Request("9", "9", "1", "4")).summary;
  EXPECT_EQ(tarvin::SaveAccountSummary(module, april).message, "保存成功");
  // A summary under 0 would never be listed, so never deleted: the number is asked for.
  const tarvin::ComputedSummary unnumbered = *Compute(Request("1", "1", "")).summary;
  EXPECT_EQ(tarvin::SaveAccountSummary(module, unnumbered).message, "请填写汇总号");

  EXPECT_THAT(*tarvin::ListSavedSummaries(module, 2024, 3),
              ElementsAre("    双击查看汇总记录", "", "汇1号  1-1号  4-4 日", "汇2号  2-3号  9-12 日"));
  EXPECT_THAT(*tarvin::ListSavedSummaries(module, 2024, 5), ElementsAre("    双击查看汇总记录", ""));

  // The new range equals the stored one, so a summary is not held to overlap the rows it replaces.
  EXPECT_EQ(tarvin::ReplaceSavedSummary(module, april).message, "修改成功");
  tarvin::ComputedSummary never = first;
  never.key.number = 8;
  EXPECT_EQ(tarvin::ReplaceSavedSummary(module, never).message, "汇总号不存在，请先保存");
  EXPECT_EQ(tarvin::DeleteSavedSummary(module, never.key, scratch).message, "汇总号不存在");
  // Summary 1 over 2-3 while summary 2 holds them would count them twice: 2 goes first.
  tarvin::ComputedSummary replacement = second;
  replacement.key.number = 1;
  EXPECT_EQ(tarvin::ReplaceSavedSummary(module, replacement).message,
            "凭证2-3号与汇2号已汇总的凭证2-3号重叠，同一凭证不能汇总两次，请修改起止号");
  EXPECT_EQ(tarvin::DeleteSavedSummary(module, second.key, scratch).message, "删除成功");
  EXPECT_EQ(tarvin::ReplaceSavedSummary(module, replacement).message, "修改成功");
  // Replacing drops the old rows and appends the new ones, which is why April's row now stands
  // before March's. 现金 has debit 5 and credit 30 + 5 = 35 over vouchers 2 and 3.
  EXPECT_THAT(Journal(), ElementsAre("4/1 银行存款 700 0", "3/1 应付账款 30 0", "3/1 现金 5 35"));
}

// The four signatures ride in the journal's 60-byte 摘要 after "1&3&4&12 ": 47 bytes are left
// for the names and their separators.
TEST_F(AccountSummaryTest, SignaturesTheSummaryTextCannotHoldAreRefusedWithTheBoxesToShorten) {
  const std::string a20(20, 'a');
  struct Case {
    const char* name;
    std::array<std::string, 4> signatures;
    std::string message;
  };
  // The range text takes 9 bytes and the separators before the names 4, so the names may take 47:
  // 20 + 20 + 1 + 6 fits exactly, with two bytes for each Chinese character. The third case has 20
  // + 18 + 14 + 6 = 58, which is 11 over. The longest name is blamed, the first one on a tie; four
  // names of 20 are 33 over, more than one name can give up, so two are listed.
  const Case cases[] = {
      {"exactly 60 bytes", {a20, a20, "c", "张会计"}, ""},
      {"one byte over: the first of the longest",
       {a20, a20, "cc", "张会计"},
       "签名太长：摘要最多60个字节，多出1个字节，请缩短会计主管的名字"},
      {"as the operator found it",
       {"一二三四五六七八九十", "出纳员欧阳司马诸葛", "审核员上官令狐", "张会计"},
       "签名太长：摘要最多60个字节，多出11个字节，请缩短会计主管的名字"},
      {"more than the longest name",
       {a20, a20, a20, a20},
       "签名太长：摘要最多60个字节，多出33个字节，请缩短会计主管、出纳的名字"},
      {"a name longer than the rest",
       {"", "", "", std::string(48, 'z')},
       "签名太长：摘要最多60个字节，多出1个字节，请缩短制单的名字"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh number for each case, so a number already used cannot be behind a refusal.
    tarvin::SummaryRequest request = Request("1", "3", std::to_string(++number));
    request.signatures = c.signatures;
    const std::vector<std::string> before = Journal();
    const tarvin::SummaryOutcome outcome = Compute(request);
    EXPECT_EQ(outcome.message, c.message);
    ASSERT_EQ(outcome.summary.has_value(), c.message.empty());
    if (!outcome.summary) {
      EXPECT_EQ(Journal(), before);
      continue;
    }
    // What fits is stored whole.
    ASSERT_TRUE(tarvin::SaveAccountSummary(module, *outcome.summary).ok);
    rt::TableFile journal;
    ASSERT_TRUE(module.OpenAccountingTable(module.UnitTable("zzk.edb"), journal));
    // Saving appends, so the last record belongs to the summary just stored.
    ASSERT_TRUE(journal.Goto(journal.RecordCount()));
    EXPECT_EQ(journal.ReadText("摘要"), "1&3&4&12 &" + a20 + "&" + a20 + "&c&张会计");
  }
}

TEST_F(AccountSummaryTest, AFailedWriteLeavesTheJournalAsItWas) {
  const tarvin::ComputedSummary first = *Compute(Request("1", "1", "1")).summary;
  ASSERT_TRUE(tarvin::SaveAccountSummary(module, first).ok);
  const std::vector<std::string> before = Journal();
  const tarvin::ComputedSummary other = *Compute(Request("2", "3", "1")).summary;
  // The forced failure hits the append of the new rows, when the old summary 1 is most at risk of
  // being lost.
  const tarvin::SummaryWriteResult replace =
      tarvin::ReplaceSavedSummary(module, other, {.fail_append = true});
  const std::string journal = "无法写入 " + tarvin::ShownFileName(module.UnitTable("zzk.edb"));
  EXPECT_EQ(replace.message.rfind(journal, 0), 0u) << replace.message;
  EXPECT_TRUE(replace.message.ends_with("，修改失败")) << replace.message;
  EXPECT_EQ(replace.icon, 16);
  tarvin::ComputedSummary second = other;
  // Under number 1 the save would stop at the duplicate check and never reach the append that is
  // to fail.
  second.key.number = 2;
  const std::string saved = tarvin::SaveAccountSummary(module, second, {.fail_append = true}).message;
  EXPECT_EQ(saved.rfind(journal, 0), 0u) << saved;
  EXPECT_TRUE(saved.ends_with("，保存失败")) << saved;
  EXPECT_EQ(Journal(), before);
  // The old rows are not left marked either: a later purge keeps them.
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(module.UnitTable("zzk.edb"), table));
  ASSERT_TRUE(table.Purge());
  // Summary 1 covers voucher 1 alone, hence two rows: 银行存款 and 现金.
  EXPECT_EQ(table.RecordCount(), 2);
}

// A busier month with cent amounts, days varying within vouchers, detail lines and another
// month, against the engine's grouped sums over the same lines: totals per account in the order of
// first appearance, the first and last day and the range check must come out exactly the same.
TEST_F(SummaryFixture, ComputationMatchesGroupedSumsOverTheSameLines) {
  const char* accounts[] = {"现金", "银行存款", "应付账款", "管理费用", "库存商品"};
  {
    rt::TableFile table;
    ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, table));
    // Six lines a voucher give numbers 1 to 40. Every 11th line is a detail line and every 9th
    // falls in April. The account index moves by 2 modulo 5, so accounts appear in another order
    // than in the array. Lines of one account alternate between 真 and 假, so taking the direction
    // from any but the first line would show.
    for (int i = 0; i < 240; ++i) {
      const bool detail = i % 11 == 0;
      tarvin::VoucherLineRecord line =
          Plain(1 + i % 4, detail ? "" : accounts[(i * 7) % 5], (i * 37 % 1000) / 100.0 + 0.07,
                i % 3 == 0 ? (i * 53 % 1000) / 10.0 + 0.01 : 0);
      line.年 = 2024;
      line.月 = i % 9 == 0 ? 4 : 3;
      line.号 = 1 + i / 6;
      line.日 = 2 + (i * 5) % 27;
      line.方向 = i % 2 == 0 ? "真" : "假";
      ASSERT_TRUE(tarvin::WriteVoucherLine(table, {}, line));
    }
  }
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, table));
  // The last range ends at 41, one past the highest voucher, to reach the refusal as well.
  for (const auto& [from, to] : {std::pair{1, 40}, std::pair{5, 17}, std::pair{12, 12}, std::pair{3, 41}}) {
    rt::TableFilter selected;
    selected.NumberBetween("年", 2024, 2024).NumberBetween("月", 3, 3).NumberBetween("号", from, to);
    // Leaves out the detail lines, as the computation does, from both the sums and the days.
    selected.NotEquals("总账科目", std::string());
    const auto accounts_sums = table.GroupSums(
        {.keys = {"总账科目"}, .sums = {{"借方金额", {}}, {"贷方金额", {}}}, .first_fields = {"方向"}},
        selected);
    // No sums are needed here: the groups are just the distinct pairs of voucher number and day.
    const auto days = table.GroupSums({.keys = {"号", "日"}, .sums = {}, .first_fields = {}}, selected);
    ASSERT_TRUE(accounts_sums && days);
    // The days run from 2 to 28, so 99 and 0 give way to the first row read.
    double top = 0, first = 99, last = 0;
    for (const rt::GroupSumRow& d : *days) {
      top = std::max(top, d.keys[0].ToNumber());
      first = std::min(first, d.keys[1].ToNumber());
      last = std::max(last, d.keys[1].ToNumber());
    }
    const tarvin::SummaryOutcome outcome = Compute(Request(std::to_string(from), std::to_string(to)));
    // The selection already stops at the end number, so a lower top means that no voucher carries
    // that number this month.
    if (to > top) {
      EXPECT_EQ(outcome.message, "凭证尾号超出范围，请修改") << from << "-" << to;
      continue;
    }
    ASSERT_TRUE(outcome.summary) << from << "-" << to;
    std::vector<SummaryRow> expected;
    // Both sides are rounded to cents, since sums of binary fractions drift. Each line debits at
    // least 0.07, so no account here is dropped for having zero amounts.
    for (const rt::GroupSumRow& g : *accounts_sums)
      expected.push_back(
          {g.keys[0].ToText(), tarvin::Cents(g.sums[0]), tarvin::Cents(g.sums[1]), g.first[0].ToText()});
    EXPECT_EQ(outcome.summary->rows, expected) << from << "-" << to;
    EXPECT_EQ(outcome.summary->first_day, rt::NumberToText(first)) << from << "-" << to;
    EXPECT_EQ(outcome.summary->last_day, rt::NumberToText(last) + " ") << from << "-" << to;
  }
}

TEST(SummaryTexts, BytesCountAsGbkDoes) {
  // Names are padded to 10 bytes, not 10 characters: 张三 takes 4 and gets 6 blanks, while a name of
  // 12 bytes is left whole rather than cut.
  EXPECT_EQ(tarvin::PadSignatureName(""), std::string(10, ' '));
  EXPECT_EQ(tarvin::PadSignatureName("张三"), "张三      ");
  EXPECT_EQ(tarvin::PadSignatureName("欧阳小明"), "欧阳小明  ");
  EXPECT_EQ(tarvin::PadSignatureName("诸葛孔明先生"), "诸葛孔明先生");
  EXPECT_EQ(tarvin::SummaryNumberOfLine("汇12号  1-3号  4-12 日"), 12);
  // The list's heading and blank line carry no number, which tells them apart from a saved
  // summary.
  EXPECT_EQ(tarvin::SummaryNumberOfLine("    双击查看汇总记录"), std::nullopt);
  EXPECT_EQ(tarvin::SummaryNumberOfLine(""), std::nullopt);
  // The result has exactly the number of parts asked for: missing ones are blank, and the
  // signatures after the fourth are ignored.
  EXPECT_THAT(tarvin::SummaryTextParts("1&3&4", 4), ElementsAre("1", "3", "4", ""));
  EXPECT_THAT(tarvin::SummaryTextParts("1&3&4&5 &a&b&c&d&e", 4), ElementsAre("1", "3", "4", "5 "));
}

TEST(SummaryTexts, BlankRowsFillTheLastPageOfTwoColumns) {
  struct Case {
    int records, rows_per_page, padding;
  };
  // A page holds two columns, so 29 rows make 58 places: 70 records need two pages, 116 - 70 = 46.
  // A full page needs no padding, no records still fill one page, and 0 rows per page gives 0
  // instead of a division by zero.
  const Case cases[] = {{10, 29, 48}, {70, 29, 46}, {58, 29, 0}, {0, 29, 58},
                        {10, 19, 28}, {39, 19, 37}, {10, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(tarvin::SummaryPaddingRows(c.records, c.rows_per_page), c.padding)
        << c.records << "/" << c.rows_per_page;
}

}  // namespace
}  // namespace vouchers_test
