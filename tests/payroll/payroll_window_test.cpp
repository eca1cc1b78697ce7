// The payroll window: opening, the year wheel, 删除行 and 保存.
#include "payroll/payroll_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "accounting/chart_writers.h"
#include "admin/record_clearing.h"
#include "core/typed_figure.h"
#include "payroll/account_set_window.h"
#include "payroll/auto_fill_window.h"
#include "payroll/employee_adder.h"
#include "payroll/payroll_import_window.h"
#include "payroll_window_fixture.h"
#include "runtime/app/app.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/random.h"
#include "runtime/win/testing/win_testing.h"
#include "support/table_texts.h"
#include "ui/core/module_routines.h"

namespace {

using namespace tarvin;

class PayrollWindowTest : public payroll_test::PayrollWindowFixture {
 protected:
  // A unit's chart (zzkm.edb and slkm.edb, as a unit always has both) holding 应付工资, and the
  // template's set of 张三 posting to it, saved in 帐套设计 (its blank detail stored as the default
  // 工资, which a plain account lists no details for).
  void PostTheSetTo应付工资(const AccountingModule& books) {
    const std::string chart = rt::JoinPath(context.accounting_folder, "zzkm.edb");
    const std::string details = rt::JoinPath(context.accounting_folder, "slkm.edb");
    ASSERT_TRUE(rt::CreateTable(chart, GeneralAccountFields()));
    ASSERT_TRUE(rt::CreateTable(details, DetailAccountFields()));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(chart, "") && table.ChangePassword(Password()));
    ASSERT_TRUE(table.Open(details, "") && table.ChangePassword(Password()));
    table.Close();
    accounting_test::AddAccount(books, "应付工资", "假", kPlainAccount, "yfgz");
    SaveTemplateSet("张三", {"基本工资", "奖金"}, {"扣款"}, "应付工资");
  }
};

TEST_F(PayrollWindowTest, OpensOnTheFirstSetAndThisMonthAndASecondOpenActivatesIt) {
  PayrollWindow& window = Open();
  EXPECT_EQ(window.form.Caption(), "Tarvin工资管理");
  EXPECT_EQ(window.帐套列表.RowCount(), 1);
  EXPECT_EQ(window.ChosenSet(), "示例帐套");
  EXPECT_EQ(window.月份列表.RowCount(), 12);
  EXPECT_EQ(window.ChosenMonth(), 3);
  EXPECT_EQ(window.status[1].SetText(), "2025年3月份工资表");
  const rt::GridHandle grid = window.Grid();
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_EQ(rt::GridCellText(grid, 1, 2), "奖金");
  EXPECT_EQ(rt::GridCellText(grid, 0, 3), "应扣项目");
  const rt::HWND first = window.Handle();
  module.OpenPayroll();
  EXPECT_EQ(module.Window()->Handle(), first);
  EXPECT_EQ(module.Calls(), 2);
  // Tiles sit at CW − 290 + 80 × (n − 1).
  EXPECT_EQ(window.打印设置.Left(), window.form.ClientWidth() - 290 + 160);
  EXPECT_TRUE(surprises.empty());
}

// The year box as the payroll instance gives it: bold 12-pixel text at (0, 200) on (0xECECEC, 200)
// in an orange frame (0xFF8800, 220).
// On the narrowest screen the window is laid out for, each command button takes its own click:
// 保存 asks its question rather than 添加行 opening the employee adder.
TEST_F(PayrollWindowTest, EachCommandButtonTakesItsOwnClickAtTheNarrowestWidth) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  ASSERT_LE(window.form.ClientWidth(), 800);
  std::vector<rt::RectF> buttons;
  for (const ui::UiElementRecord* record : ui::ElementsOnWindow(window.form.Handle()))
    if (record->kind == ui::kKindButton && record->rect.y > 32) buttons.push_back(record->rect);
  ASSERT_EQ(buttons.size(), 8u);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const rt::RectF& a = buttons[i];
      const rt::RectF& b = buttons[j];
      EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
          << i << " over " << j;
    }
  Answer(ui::kAnswerCancel);
  const rt::RectF save = window.保存.GetRect();
  rt::test::Mouse(window.form.Handle(), rt::test::MouseAction::kClick,
                  static_cast<int>(save.x + save.width / 2), static_cast<int>(save.y + save.height / 2));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(window.Adder(), nullptr);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, TheYearBoxHasItsFrameColoursAndFont) {
  PayrollWindow& window = Open();
  const ui::UiEditBoxOptions& look = window.year_box.Look();
  EXPECT_EQ(look.font_size, 12.0f);
  EXPECT_EQ(look.font_style, rt::FontStyleBold);
  EXPECT_EQ(look.frame, ui::ColorToArgb(0xFF8800, 220));
  EXPECT_EQ(look.text_colour, ui::ColorToArgb(0x000000, 200));
  EXPECT_EQ(look.background, ui::ColorToArgb(0xECECEC, 200));
}

TEST_F(PayrollWindowTest, YearWheelStepsTheYearAndABoxOfZeroStartsAtOne) {
  PayrollWindow& window = Open();
  window.YearBoxWheel(1);
  EXPECT_EQ(window.Year(), "2026");
  window.编辑框1.SetText("0");
  window.YearBoxWheel(2);
  EXPECT_EQ(window.Year(), "3");
}

TEST_F(PayrollWindowTest, DeleteRowDeletesOnlyOnYes) {
  SetEmployees("张三!李四");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  struct Case {
    int answer;  // -1: Esc or the close box
    int rows_after;
  };
  for (const Case& c : {Case{ui::kAnswerNo, 5}, Case{-1, 5}, Case{ui::kAnswerYes, 4}}) {
    SCOPED_TRACE(c.answer);
    rt::GridMoveCursor(grid, 2, 1);
    Answer(c.answer);
    window.RunPayrollCommand(7);
    EXPECT_EQ(rt::GridRowCount(grid), c.rows_after);
  }
  EXPECT_EQ(rt::GridCellText(grid, 2, 0), "李四");
  // The 累计 row is no employee row.
  rt::GridMoveCursor(grid, 3, 1);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(7);
  EXPECT_EQ(texts.back(), "请选择要删除的职工姓名！");
  EXPECT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, TheHeaderLineAndStatusShowThePeriodOfTheShownMonth) {
  PayrollWindow& window = Open();
  EXPECT_EQ(window.header.SetText(), "2025年3月份工资表");
  window.编辑框1.SetText("2024");
  window.月份列表.CurrentRow(11);
  window.LoadSelectedPayrollMonth();
  EXPECT_EQ(window.header.SetText(), "2024年11月份工资表");
  EXPECT_EQ(window.status[1].SetText(), "2024年11月份工资表");
}

TEST_F(PayrollWindowTest, DeleteRowTakesTheEmployeeOfAnyCellOfTheRow) {
  SetEmployees("张三!李四!王五");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  // The name, a pay item and 合计.
  for (const int column : {0, 2, 4}) {
    SCOPED_TRACE(column);
    rt::GridMoveCursor(grid, 2, column);
    Answer(ui::kAnswerYes);
    window.RunPayrollCommand(7);
    EXPECT_EQ(LastText(), "将要删除" +
                              std::string(column == 0   ? "张三"
                                          : column == 2 ? "李四"
                                                        : "王五") +
                              "本月帐户，继续操作吗？");
  }
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, TheYearIsReadAsFourDigitsBeforeTheQuestionAndNothingIsWrittenOnARefusal) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  auto type = [&](int column, const char* text) {
    rt::GridMoveCursor(grid, 2, column);
    rt::GridSetCellText(grid, 2, column, text);
    window.RefreshPayrollTotals();
  };
  type(1, "3000");
  type(2, "500");
  type(3, "200");
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  type(1, "700");
  type(2, "");
  type(3, "");
  const testing_support::TableTexts months = testing_support::ReadTableTexts(module.MonthsPath(), Password());
  const testing_support::TableTexts vouchers =
      testing_support::ReadTableTexts(module.VouchersPath(), Password());
  // "2025年" keyed a second March record and replaced March's voucher; "abc" posted into year 0.
  for (const char* year : {"2025年", "2025.0", "abc", "25", "２０２５年"}) {
    SCOPED_TRACE(year);
    window.编辑框1.SetText(year);
    Answer(ui::kAnswerConfirm);
    window.RunPayrollCommand(5);
    EXPECT_EQ(LastText(), "年度：年份须为四位数字（1900－9999），请重新输入");
    EXPECT_TRUE(window.编辑框1.Visible());
    EXPECT_TRUE(window.编辑框1.HasFocus());
    EXPECT_EQ(testing_support::ReadTableTexts(module.MonthsPath(), Password()), months);
    EXPECT_EQ(testing_support::ReadTableTexts(module.VouchersPath(), Password()), vouchers);
  }
  // Blanks around are no part of the year: the March record is updated and its voucher replaced.
  window.编辑框1.SetText(" 2025 ");
  SaveConfirmed(window);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2],
            "将要保存2025年3的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。");
  EXPECT_EQ(LastText(), "保持成功");
  EXPECT_EQ(window.Year(), "2025");
  const testing_support::TableTexts saved = testing_support::ReadTableTexts(module.MonthsPath(), Password());
  ASSERT_EQ(saved.size(), 3u) << "the field names, the template's month and March";
  EXPECT_EQ(saved[2][1], "2025");
  EXPECT_EQ(saved[2][3], "700!!!700&700!0!0!700");
  rt::TableFile lines;
  ASSERT_TRUE(lines.Open(module.VouchersPath(), Password()));
  ASSERT_EQ(lines.RecordCount(), 2);
  for (bool more = lines.First(); more; more = lines.Next()) {
    EXPECT_EQ(lines.ReadNumber("年"), 2025);
    EXPECT_EQ(lines.ReadNumber("借方金额") + lines.ReadNumber("贷方金额"), 700);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, AListClickWithAYearThatIsNoYearKeepsTheMonthShown) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  rt::GridSetCellText(window.Grid(), 2, 1, "3000");
  window.编辑框1.SetText("2025年");
  window.月份列表.CurrentRow(4);
  Answer(ui::kAnswerConfirm);
  window.LoadSelectedPayrollMonth();
  EXPECT_EQ(LastText(), "年度：年份须为四位数字（1900－9999），请重新输入");
  EXPECT_EQ(rt::GridCellText(window.Grid(), 2, 1), "3000");
  EXPECT_EQ(window.status[1].SetText(), "2025年3月份工资表");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, AListClickRefusedForItsYearLeavesTheListsOnTheMonthShownSoASaveKeepsItsSet) {
  SetEmployees("张三");
  SaveSet({"门店帐套", {"李四"}, {"002"}, {"底薪"}, {}, "销售费用", "工资"});
  PayrollWindow& window = Open();
  ASSERT_EQ(window.ChosenSet(), "示例帐套");
  rt::GridSetCellText(window.Grid(), 2, 1, "3000");
  window.RefreshPayrollTotals();
  struct Click {
    int set_row, month;
  };
  for (const Click click : {Click{1, 4}, Click{2, 3}}) {
    window.编辑框1.SetText("2025年");
    window.帐套列表.CurrentRow(click.set_row);
    window.月份列表.CurrentRow(click.month);
    Answer(ui::kAnswerConfirm);
    window.LoadSelectedPayrollMonth();
    EXPECT_EQ(LastText(), "年度：年份须为四位数字（1900－9999），请重新输入");
    EXPECT_EQ(window.ChosenSet(), "示例帐套");
    EXPECT_EQ(window.ChosenMonth(), 3);
  }
  // The year mended, 保存 writes 张三's month as 示例帐套's March, never as another set or month.
  window.编辑框1.SetText("2025");
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter other_set;
  other_set.Equals("帐套", "门店帐套");
  EXPECT_FALSE(months.Find(other_set));
  ASSERT_TRUE(months.First());
  rt::TableFilter march;
  march.Equals("帐套", "示例帐套").Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("表头"), "张三&基本工资!奖金!扣款");
  rt::TableFile lines;
  ASSERT_TRUE(lines.Open(module.VouchersPath(), Password()));
  for (bool more = lines.First(); more; more = lines.Next())
    EXPECT_NE(lines.ReadText("总账科目"), "销售费用");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, PayCellsTakeFiguresOnlySoNoSeparatorReachesTheStoredMonth) {
  SetEmployees("张三!李四");
  PayrollWindow& window = Open();
  const rt::HWND grid = window.Grid();
  struct Case {
    int row, column;
    const char* typed;
    const char* kept;     // the cell afterwards
    const char* refusal;  // the box, or empty
  };
  const Case cases[] = {
      {2, 1, "3,000", "3000", ""},
      {2, 2, "￥500.5", "500.5", ""},
      // Stored as typed, "100!50" became 基本工资 100, 奖金 50 and moved the rest along; "1&2" gave
      // 李四 张三's bonus.
      {3, 1, "100!50", "", "李四的基本工资：金额格式错误，请重新输入"},
      {3, 2, "1&2", "", "李四的奖金：金额格式错误，请重新输入"},
      {3, 3, "20%", "", "李四的扣款：金额格式错误，请重新输入"},
      {3, 1, "33.333", "", "李四的基本工资：金额最多两位小数，请重新输入"},
      {2, 3, "200", "200", ""},
      {3, 1, " 800 ", "800", ""},
      {2, 2, "500.50", "500.5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (*c.refusal) Answer(ui::kAnswerConfirm);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, c.row, c.column, c.typed));
    EXPECT_EQ(rt::GridCellText(grid, c.row, c.column), c.kept);
    if (*c.refusal) EXPECT_EQ(LastText(), c.refusal);
    EXPECT_EQ(rt::GridCursorRow(grid), c.row);
    EXPECT_EQ(rt::GridCursorColumn(grid), c.column);
  }
  EXPECT_EQ(rt::GridCellText(grid, 2, 4), "3300.5");
  EXPECT_EQ(rt::GridCellText(grid, 3, 4), "800");
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  ASSERT_TRUE(months.Goto(2));
  EXPECT_EQ(months.ReadText("数据"), "3000!500.5!200!3300.5&800!!!800&3800!500.5!200!4100.5");
  EXPECT_EQ(months.ReadText("应发"), "4300.5");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, ASaveReadsEveryPayCellAndStopsAtOneThatIsNoFigure) {
  SetEmployees("张三!李四");
  // A month saved before cells were read as figures.
  AddMonth("示例帐套", 2025, 3, "1,200!abc!0!1&50!0!0!50&1250!0!0!51", "张三!李四&基本工资!奖金!扣款", "1250",
           "0");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  const testing_support::TableTexts months = testing_support::ReadTableTexts(module.MonthsPath(), Password());
  const testing_support::TableTexts vouchers =
      testing_support::ReadTableTexts(module.VouchersPath(), Password());
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  EXPECT_EQ(texts, std::vector<std::string>{"张三的奖金：金额格式错误，请重新输入"});
  EXPECT_EQ(rt::GridCursorRow(grid), 2);
  EXPECT_EQ(rt::GridCursorColumn(grid), 2);
  EXPECT_EQ(testing_support::ReadTableTexts(module.MonthsPath(), Password()), months);
  EXPECT_EQ(testing_support::ReadTableTexts(module.VouchersPath(), Password()), vouchers);
  // Figures in another form are kept as money, and 合计 follows them.
  rt::GridSetCellText(grid, 2, 2, "");
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  rt::TableFile saved;
  ASSERT_TRUE(saved.Open(module.MonthsPath(), Password()));
  ASSERT_TRUE(saved.Goto(2));
  EXPECT_EQ(saved.ReadText("数据"), "1200!!0!1200&50!0!0!50&1250!0!0!1250");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, SaveAfterConfirmationWritesTheMonthAndVoucher) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  for (auto [column, text] : {std::pair{1, "3000"}, {2, "500"}, {3, "200"}}) {
    rt::GridMoveCursor(grid, 2, column);
    rt::GridSetCellText(grid, 2, column, text);
    window.RefreshPayrollTotals();
  }
  EXPECT_EQ(rt::GridCellText(grid, 2, 4), "3300");
  EXPECT_EQ(window.status[9].SetText(), "3300");
  EXPECT_EQ(window.status[7].SetText(), "200");
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "保持成功");
  EXPECT_EQ(Records(module.VouchersPath()), 2);
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter march;
  march.Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("数据"), "3000!500!200!3300&3000!500!200!3300");
  EXPECT_EQ(months.ReadText("表头"), "张三&基本工资!奖金!扣款");
  EXPECT_EQ(months.ReadText("应发"), "3500");
  EXPECT_TRUE(surprises.empty());
}

// Pay whose sums carry binary noise in doubles: 87.67 + 20.64 + 19.94 paid, 124.93 deducted. The
// status, the stored month's totals and the payroll voucher hold the cent.
TEST_F(PayrollWindowTest, NoisyPaySumsAreSavedAndBookedAsTheirCents) {
  SetEmployees("张三!李四!王五");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  const struct {
    int row, column;
    const char* text;
  } cells[] = {{2, 1, "87.67"}, {3, 1, "20.64"}, {4, 1, "19.94"}, {4, 3, "124.93"}};
  for (const auto& cell : cells) {
    rt::GridMoveCursor(grid, cell.row, cell.column);
    rt::GridSetCellText(grid, cell.row, cell.column, cell.text);
    window.RefreshPayrollTotals();
  }
  EXPECT_EQ(window.status[5].SetText(), "128.25");
  EXPECT_EQ(window.status[7].SetText(), "124.93");
  EXPECT_EQ(window.status[9].SetText(), "3.32");
  SaveConfirmed(window);
  EXPECT_EQ(LastText(), "保持成功");
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter march;
  march.Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("数据"),
            "87.67!!!87.67&20.64!!!20.64&19.94!!124.93!-104.99&128.25!0!124.93!3.32");
  EXPECT_EQ(months.ReadText("应发"), "128.25");
  EXPECT_EQ(months.ReadText("应扣"), "124.93");
  rt::TableFile lines;
  ASSERT_TRUE(lines.Open(module.VouchersPath(), Password()));
  ASSERT_EQ(lines.RecordCount(), 2);
  std::vector<std::string> amounts;
  for (bool more = lines.First(); more; more = lines.Next())
    amounts.push_back(lines.ReadText("借方金额") + "/" + lines.ReadText("贷方金额"));
  EXPECT_EQ(amounts, (std::vector<std::string>{"3.32/0", "0/3.32"}));
  EXPECT_TRUE(surprises.empty());
}

// The voucher is dated the day of saving within its own month: a month shorter than that day (or
// one still to come) takes its last day, a date the voucher window itself would store, so the
// cleanup's date range of that month finds the voucher and no other month's range takes it.
TEST_F(PayrollWindowTest, AVoucherSavedOnADayItsMonthLacksIsDatedItsMonthsLastDay) {
  SetEmployees("张三");
  PayrollWindow& window = Open();  // the clock stands on 31 March 2025
  const struct {
    int month;
    int day;
  } cases[] = {{2, 28}, {3, 31}, {4, 30}};
  for (const auto& c : cases) {
    window.月份列表.CurrentRow(c.month);
    window.LoadSelectedPayrollMonth();
    ASSERT_EQ(window.ChosenMonth(), c.month);
    rt::GridMoveCursor(window.Grid(), 2, 1);
    rt::GridSetCellText(window.Grid(), 2, 1, "3000");
    window.RefreshPayrollTotals();
    SaveConfirmed(window);
    ASSERT_EQ(LastText(), "保持成功") << c.month;
  }
  const auto days = [&] {
    std::map<int, std::set<int>> by_month;
    rt::TableFile lines;
    EXPECT_TRUE(lines.Open(module.VouchersPath(), Password()));
    for (bool more = lines.First(); more; more = lines.Next()) {
      const int month = static_cast<int>(lines.ReadNumber("月"));
      const int day = static_cast<int>(lines.ReadNumber("日"));
      EXPECT_TRUE(ReadTypedDay(std::to_string(day), 2025, month)) << month << "月" << day << "日";
      by_month[month].insert(day);
    }
    return by_month;
  };
  EXPECT_EQ(days(), (std::map<int, std::set<int>>{{2, {28}}, {3, {31}}, {4, {30}}}));
  // March's range keeps February's voucher; February's range clears it alone.
  using rt::DateTime;
  ASSERT_TRUE(ClearVoucherLines(context.program_folder, context.accounting_folder, Password(), false,
                                DateTime::FromParts(2025, 3, 1), DateTime::FromParts(2025, 3, 31)));
  EXPECT_EQ(days(), (std::map<int, std::set<int>>{{2, {28}}, {4, {30}}}));
  ASSERT_TRUE(ClearVoucherLines(context.program_folder, context.accounting_folder, Password(), false,
                                DateTime::FromParts(2025, 2, 1), DateTime::FromParts(2025, 2, 28)));
  EXPECT_EQ(days(), (std::map<int, std::set<int>>{{4, {30}}}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollWindowTest, ASaveToAnAccountRenamedOrDeletedInTheChartIsRefusedWithNothingWritten) {
  const AccountingModule books(context);
  ASSERT_NO_FATAL_FAILURE(PostTheSetTo应付工资(books));
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  rt::GridSetCellText(grid, 2, 1, "3000");
  window.RefreshPayrollTotals();
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功") << "the account is in the chart";
  // 一级科目编辑's 修改 and 删除: the rename carries the new name into the books, not into the set; the
  // account is deleted once no voucher line names it (the rename took them along).
  struct Case {
    const char* name;
    std::function<bool()> change;
  };
  const Case cases[] = {
      {"renamed",
       [&] {
         return ModifyFirstLevelAccount(books, "应付工资", {"应付职工薪酬", "假", "yfgz", "", kPlainAccount})
             .done;
       }},
      {"deleted",
       [&] {
         accounting_test::AddAccount(books, "应付工资", "假", kPlainAccount, "yfgz");
         return DeleteFirstLevelAccount(books, "应付工资").done;
       }},
  };
  const std::string lsk = module.ScratchFolder();
  const std::vector<std::string> files = {module.MonthsPath(), module.VouchersPath(),
                                          rt::JoinPath(lsk, "pzbf.edb"), rt::JoinPath(lsk, "jlbf.edb")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.change());
    std::vector<std::string> before(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(rt::ReadFileBytes(files[i], before[i]));
    rt::GridSetCellText(grid, 2, 1, "4000");
    window.RefreshPayrollTotals();
    texts.clear();
    Answer(ui::kAnswerConfirm);
    window.RunPayrollCommand(5);
    ASSERT_EQ(texts.size(), 1u) << "refused before the question";
    EXPECT_EQ(texts[0], "帐套的总账科目“应付工资”不在科目表中，请在帐套管理中修改");
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string after;
      ASSERT_TRUE(rt::ReadFileBytes(files[i], after));
      EXPECT_EQ(after, before[i]) << files[i];
    }
  }
  EXPECT_TRUE(surprises.empty());
}

// The set's accounts are read again at 保存: when gzzt.edb cannot be read then, the save stops and
// says why, never posting the month to 管理费用/工资 as a set that names no account would.
TEST_F(PayrollWindowTest, ASaveWhoseSetCannotBeReadIsRefusedWithNothingWritten) {
  const AccountingModule books(context);
  ASSERT_NO_FATAL_FAILURE(PostTheSetTo应付工资(books));
  PayrollWindow& window = Open();
  rt::GridMoveCursor(window.Grid(), 2, 1);
  rt::GridSetCellText(window.Grid(), 2, 1, "3000");
  window.RefreshPayrollTotals();
  {
    rt::TableFile sets;  // keyed anew by another hand: the payroll's password opens it no more
    ASSERT_TRUE(sets.Open(module.AccountSetsPath(), Password()) && sets.ChangePassword("另一个密码"));
  }
  const std::vector<std::string> files = {module.MonthsPath(), module.VouchersPath()};
  std::vector<std::string> before(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(rt::ReadFileBytes(files[i], before[i]));
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  ASSERT_EQ(texts.size(), 1u) << "refused before the question: " << LastText();
  EXPECT_EQ(texts[0].rfind("无法读取 ", 0), 0u) << texts[0];
  EXPECT_NE(texts[0].find("gzzt.edb"), std::string::npos) << texts[0];
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string after;
    ASSERT_TRUE(rt::ReadFileBytes(files[i], after));
    EXPECT_TRUE(after == before[i]) << files[i] << " was written";
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

using namespace tarvin;

class PayrollImportTest : public payroll_test::PayrollWindowFixture {};

TEST_F(PayrollImportTest, ImportReadsThePeriodAsFiguresAndSaveStoresItAsTheShownMonth) {
  AddMonth("示例帐套", 2024, 3, "3000!500!200!3300&3000!500!200!3300", "张三&基本工资!奖金!扣款", "3500",
           "200");
  PayrollWindow& window = Open();
  PayrollImportWindow import(window);
  ASSERT_TRUE(import.Create());
  struct Case {
    const char* year;
    const char* month;
    int rows;             // the grid afterwards
    const char* refusal;  // or empty
    bool year_refused;
  };
  const Case cases[] = {
      {"2024", "4", 3, "", false},  // not saved: the set's empty month
      {"2024年", "3", 3, "导入年度：年份须为四位数字（1900－9999），请重新输入", true},
      {"2024", "3月", 3, "导入月份：月份须为1到12的整数，请重新输入", false},
      {"2024", "13", 3, "导入月份：月份须为1到12的整数，请重新输入", false},
      {"2024", "03", 4, "", false},
      {" 2024", "3", 4, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.month);
    import.年框.SetText(c.year);
    import.月框.SetText(c.month);
    if (*c.refusal) Answer(ui::kAnswerConfirm);
    import.按钮1.Click();
    if (*c.refusal) {
      EXPECT_EQ(LastText(), c.refusal);
      EXPECT_TRUE((c.year_refused ? import.年框 : import.月框).HasFocus());
    }
    EXPECT_EQ(rt::GridRowCount(window.Grid()), c.rows);
    EXPECT_EQ(window.status[1].SetText(), "2025年3月份工资表");
  }
  texts.clear();
  EXPECT_EQ(rt::GridCellText(window.Grid(), 2, 4), "3300");
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter march;
  march.Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("表头"), "张三&基本工资!奖金!扣款");
  EXPECT_EQ(months.ReadText("应扣"), "200");
  EXPECT_TRUE(surprises.empty());
}

// February's pay, saved through the window, imported twice into March and saved, then imported and
// saved again: the grid is as after one import, and March's month and its voucher are stored once.
TEST_F(PayrollImportTest, TheSameMonthImportedAndSavedTwiceIsStoredOnce) {
  SetEmployees("张三");
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 2, 28, 9, 0));
  {
    PayrollWindow& window = Open();
    for (auto [column, text] : {std::pair{1, "3000"}, {2, "500"}, {3, "200"}}) {
      rt::GridMoveCursor(window.Grid(), 2, column);
      rt::GridSetCellText(window.Grid(), 2, column, text);
      window.RefreshPayrollTotals();
    }
    SaveConfirmed(window);
    ASSERT_EQ(LastText(), "保持成功");
    module.ClosePayroll();
  }
  const int months_before = Records(module.MonthsPath());
  const int vouchers_before = Records(module.VouchersPath());
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 31, 9, 0));
  PayrollWindow& window = Open();
  PayrollImportWindow import(window);
  ASSERT_TRUE(import.Create());
  const auto import_february = [&] {
    import.年框.SetText("2025");
    import.月框.SetText("2");
    import.按钮1.Click();
    std::vector<std::string> cells;
    for (int row = 0; row < rt::GridRowCount(window.Grid()); ++row)
      for (int column = 0; column < rt::GridColumnCount(window.Grid()); ++column)
        cells.push_back(rt::GridCellText(window.Grid(), row, column));
    return cells;
  };
  const std::vector<std::string> once = import_february();
  EXPECT_EQ(rt::GridCellText(window.Grid(), 2, 4), "3300");
  EXPECT_EQ(import_february(), once);
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  EXPECT_EQ(Records(module.MonthsPath()), months_before + 1);
  EXPECT_EQ(Records(module.VouchersPath()), vouchers_before + 2) << "March's voucher, two lines";
  const testing_support::TableTexts months = testing_support::ReadTableTexts(module.MonthsPath(), Password());
  const testing_support::TableTexts vouchers =
      testing_support::ReadTableTexts(module.VouchersPath(), Password());
  EXPECT_EQ(import_february(), once);
  SaveConfirmed(window);
  EXPECT_EQ(LastText(), "保持成功");
  EXPECT_EQ(testing_support::ReadTableTexts(module.MonthsPath(), Password()), months);
  EXPECT_EQ(testing_support::ReadTableTexts(module.VouchersPath(), Password()), vouchers);
  EXPECT_TRUE(surprises.empty());
}

// A box said over 工资导入 belongs to it: the payroll window stays disabled by the modal import
// window while the box shows and after it closes, until the import window itself closes.
// The boxes of 自动填数 and 帐套设计 are theirs too: the sub-window that asked takes no click while
// its box shows, and the payroll window is given back nothing it did not have.
TEST_F(PayrollImportTest, EverySubWindowsBoxIsOwnedByIt) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::HWND payroll = window.form.Handle();
  rt::GridMoveCursor(window.Grid(), 2, 1);
  window.RunPayrollCommand(1);
  ASSERT_NE(window.AutoFill(), nullptr);
  window.OpenAccountSets();
  ASSERT_NE(window.AccountSets(), nullptr);
  struct Case {
    const char* what;
    rt::HWND form;
    std::function<void()> press;
    const char* said;
  };
  const Case cases[] = {
      {"自动填数", window.AutoFill()->form.Handle(), [&] { window.AutoFill()->按钮1.Click(); },
       "请选择增减类型，是增加还是减少"},
      {"帐套设计", window.AccountSets()->form.Handle(), [&] { window.AccountSets()->按钮5.Click(); },
       "未选择要保存的帐套名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool asking_disabled = false;
    bool payroll_enabled = false;
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
      asking_disabled = !rt::IsWindowEnabled(c.form);
      payroll_enabled = rt::IsWindowEnabled(payroll);
      ui::MessageBoxState& box = *payroll_ui.Ui().message_boxes.back();
      texts.push_back(box.label.SetText());
      rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    c.press();
    EXPECT_EQ(LastText(), c.said);
    EXPECT_TRUE(asking_disabled);
    EXPECT_TRUE(payroll_enabled);
    EXPECT_TRUE(rt::IsWindowEnabled(c.form));
  }
  for (const std::string& surprise : surprises) ADD_FAILURE() << surprise;
}

TEST_F(PayrollImportTest, ABoxOverTheImportWindowKeepsThePayrollWindowDisabledUntilTheImportCloses) {
  PayrollWindow& window = Open();
  const rt::HWND payroll = window.form.Handle();
  PayrollImportWindow import(window);
  ASSERT_TRUE(import.Create());
  import.form.Show();
  // What the import window shown modally (工资导入) does to its owner while it is open.
  rt::EnableWindow(payroll, rt::FALSE);
  bool import_disabled_under_box = false;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    import_disabled_under_box = !rt::IsWindowEnabled(import.form.Handle());
    ui::MessageBoxState& box = *payroll_ui.Ui().message_boxes.back();
    texts.push_back(box.label.SetText());
    rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  import.年框.SetText("2024年");
  import.月框.SetText("3");
  import.按钮1.Click();
  EXPECT_EQ(LastText(), "导入年度：年份须为四位数字（1900－9999），请重新输入");
  EXPECT_TRUE(import_disabled_under_box);
  EXPECT_FALSE(rt::IsWindowEnabled(payroll));
  EXPECT_TRUE(rt::IsWindowEnabled(import.form.Handle()));
  for (const std::string& surprise : surprises) ADD_FAILURE() << surprise;
}

}  // namespace

namespace {

TEST_F(PayrollWindowTest, PrintedTableTitlesItsTwoHeaderRowsAndListsOnlyTheRowsBelow) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  rt::GridSetCellText(grid, 2, 1, "3000");
  rt::GridMoveCursor(grid, 2, 1);
  window.RefreshPayrollTotals();
  window.RunPayrollCommand(3);
  // The preview's pages, laid out while the print ran.
  const rt::print::Document* shown = rt::print::PreviewDocument(module.TablePrinting().Preview());
  ASSERT_NE(shown, nullptr);
  const std::vector<rt::print::Page>& pages = shown->pages;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(report_test::CountText(pages[0], "姓名"), 1);
  EXPECT_EQ(report_test::CountText(pages[0], "应发项目"), 1);
  const rt::print::TextItem* name = report_test::FindText(pages[0], "张三");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(report_test::RowOf(pages[0], *name), (std::vector<std::string>{"张三", "3000", "3000"}));
  // The grid is as it was: header cells and cursor.
  EXPECT_EQ(rt::GridFixedRows(grid), 0);
  EXPECT_EQ(rt::GridCursorRow(grid), 2);
}

}  // namespace

namespace {

// 添加行 → 职工筛选器 → 添加 张三: the added row's name is the roster's, read-only as every name
// cell is, so "张三!王五" typed over it joins no phantom employee into 表头 nor doubles 累计.
// A name that holds a separator all the same (set by the program) stops the save with its
// character named, and nothing is written.
TEST_F(PayrollWindowTest, AnAddedEmployeesNameIsReadOnlyAndNoNameSplitsTheStoredHeading) {
  SetEmployees("李四");
  AddEmployee("张三", "001", "门店");
  PayrollWindow& window = Open();
  const rt::HWND grid = window.Grid();
  window.RunPayrollCommand(6);
  ASSERT_NE(window.Adder(), nullptr);
  // The roster holds the set's 李四 too: 张三 is chosen by name.
  window.Adder()->所有名框.SetListIndex(window.Adder()->所有名框.FindItem("张三"));
  window.Adder()->按钮1.Click();
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  ASSERT_EQ(rt::GridCellText(grid, 3, 0), "张三");
  for (int row = 2; row <= 4; ++row) EXPECT_TRUE(rt::GridCellReadOnly(grid, row, 0)) << row;
  rt::test::TypeUtf8IntoGridCell(grid, 3, 0, reinterpret_cast<const char*>(u8"张三!王五"));
  EXPECT_EQ(rt::GridCellText(grid, 3, 0), "张三");
  for (const int row : {2, 3}) {
    rt::GridMoveCursor(grid, row, 1);
    rt::GridSetCellText(grid, row, 1, "1000");
    window.RefreshPayrollTotals();
  }
  EXPECT_EQ(rt::GridCellText(grid, 4, 1), "2000");
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  ASSERT_TRUE(months.Goto(2));
  EXPECT_EQ(months.ReadText("表头"), "李四!张三&基本工资!奖金!扣款");
  EXPECT_EQ(months.ReadText("数据"), "1000!!!1000&1000!!!1000&2000!0!0!2000");

  // The last line: a name the program set with "!" in it is refused whole, naming the character.
  rt::GridSetCellText(grid, 3, 0, "张三!王五");
  const testing_support::TableTexts stored = testing_support::ReadTableTexts(module.MonthsPath(), Password());
  const int vouchers = Records(module.VouchersPath());
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  EXPECT_EQ(LastText(), "“张三!王五”中不能有分隔符“!”，请修改");
  EXPECT_EQ(testing_support::ReadTableTexts(module.MonthsPath(), Password()), stored);
  EXPECT_EQ(Records(module.VouchersPath()), vouchers);
  EXPECT_TRUE(surprises.empty());
}

// Once 编辑框1 shows the year over the year box, the box beneath cannot take the keyboard: Tab
// round the surface and typing leave the year what 编辑框1 shows.
TEST_F(PayrollWindowTest, TabOnTheSurfaceNeverTypesIntoTheYearBoxHiddenUnder编辑框1) {
  PayrollWindow& window = Open();
  const rt::RectF r = window.year_box.GetRect();
  rt::test::Mouse(window.Handle(), rt::test::MouseAction::kClick, static_cast<int>(r.x + 5),
                  static_cast<int>(r.y + 5));
  ASSERT_TRUE(window.编辑框1.Visible());
  rt::SetFocus(window.Handle());
  for (int i = 0; i < 40; ++i) {
    rt::test::KeyPress(window.Handle(), rt::VK_TAB);
    EXPECT_FALSE(window.year_box.HasFocus()) << "Tab " << i + 1;
  }
  rt::test::KeyPress(window.Handle(), rt::VK_BACK);
  rt::test::TypeText(window.Handle(), "7");
  EXPECT_EQ(window.Year(), "2025");
  EXPECT_EQ(window.编辑框1.Text(), window.Year());
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// An amount still being typed into a pay cell when 保存 is clicked on the surface is what is saved:
// the click ends the cell's edit before the command reads the grid, as a tool button's does. A
// typed text the cell refuses stops the command, and nothing is written.
TEST_F(PayrollWindowTest, SaveClickedWhileACellIsTypedIntoSavesTheTypedAmount) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::HWND grid = window.Grid();
  const auto type_and_click_save = [&](const char* typed) {
    ASSERT_TRUE(rt::test::ClickGridCell(grid, 2, 1));
    rt::test::Type(grid, typed);
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(rt::test::GridIsEditing(grid));
    // Its left end: on a narrow window 添加行 lies over its right end.
    const rt::RectF r = window.保存.GetRect();
    rt::test::Mouse(window.Handle(), rt::test::MouseAction::kClick, static_cast<int>(r.x + 5),
                    static_cast<int>(r.y + r.height / 2));
    rt::test::ProcessPendingEvents();
  };
  Answer(ui::kAnswerConfirm);
  type_and_click_save("x");
  EXPECT_EQ(texts, std::vector<std::string>{"张三的基本工资：金额格式错误，请重新输入"});
  EXPECT_EQ(Records(module.MonthsPath()), 1);
  EXPECT_EQ(Records(module.VouchersPath()), 0);
  rt::test::KeyPress(grid, rt::VK_ESCAPE);

  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  type_and_click_save("3000");
  ASSERT_EQ(LastText(), "保持成功");
  rt::TableFile months;
  ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
  rt::TableFilter march;
  march.Equals("年", "2025").Equals("月", "3");
  ASSERT_TRUE(months.Find(march));
  EXPECT_EQ(months.ReadText("数据"), "3000!!!3000&3000!0!0!3000");
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(module.VouchersPath(), Password()) && vouchers.First());
  EXPECT_EQ(vouchers.ReadNumber("借方金额"), 3000);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// A set designed with deduction items only lays out its deductions and 合计, with no nameless
// item before them.
TEST_F(PayrollWindowTest, ASetWithoutAdditionItemsHasNoNamelessColumn) {
  MakeFirstRunChart();
  SaveTemplateSet("张三", {}, {"扣款"});
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridColumnCount(grid), 3);
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "扣款");
  EXPECT_EQ(rt::GridCellText(grid, 0, 1), "应扣项目");
  rt::GridMoveCursor(grid, 2, 1);
  rt::GridSetCellText(grid, 2, 1, "100");
  window.RefreshPayrollTotals();
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "-100");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// A month saved after every employee was deleted from it opens again as saved, without employees,
// and saved again unchanged keeps both tables as they were. (Only a stored month that holds no
// data at all, first run's, is laid out from the set.)
TEST_F(PayrollWindowTest, AMonthSavedWithoutEmployeesOpensAgainAsSaved) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  const rt::GridHandle grid = window.Grid();
  rt::GridMoveCursor(grid, 2, 1);
  Answer(ui::kAnswerYes);
  window.RunPayrollCommand(7);
  ASSERT_EQ(rt::GridRowCount(grid), 3);
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  const testing_support::TableTexts months = testing_support::ReadTableTexts(module.MonthsPath(), Password());
  const testing_support::TableTexts vouchers =
      testing_support::ReadTableTexts(module.VouchersPath(), Password());
  window.LoadSelectedPayrollMonth();
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  SaveConfirmed(window);
  ASSERT_EQ(LastText(), "保持成功");
  EXPECT_EQ(testing_support::ReadTableTexts(module.MonthsPath(), Password()), months);
  EXPECT_EQ(testing_support::ReadTableTexts(module.VouchersPath(), Password()), vouchers);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// The skin button's picture is what the next opening shows: it is kept under the window's title
// and read back under the same key, so the choice survives closing the window.
TEST_F(PayrollWindowTest, TheSkinButtonsPictureIsWhatTheNextOpeningShows) {
  for (const std::string name : {"3.jpg", "5.jpg"}) {
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(rt::ShippedFolder(), "skin\\bk\\" + name), bytes));
    folder.Put("skin/bk/" + name, bytes);
  }
  const auto banner_pixel = [](PayrollWindow& window) {
    rt::test::ProcessPendingEvents();
    return rt::test::WindowPixel(window.form.Handle(), 40, 90) & 0xFFFFFF;
  };
  PayrollWindow& first = Open();
  const rt::ARGB by_default = banner_pixel(first);
  rt::SetRandomForTest([](int, int) { return 5; });
  for (const auto& record : payroll_ui.Ui().windows()) {
    auto* host = dynamic_cast<ui::WindowHost*>(record->host);
    if (record->window != first.form.Handle() || host == nullptr) continue;
    for (const auto& button : host->caption_buttons)
      if (button->Code() == ui::kCaptionSkin)
        rt::test::Mouse(first.form.Handle(), rt::test::MouseAction::kClick,
                        button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
  }
  rt::SetRandomForTest({});
  const rt::ARGB picked = banner_pixel(first);
  ASSERT_NE(picked, by_default) << "the button showed another picture";
  module.ClosePayroll();
  EXPECT_EQ(banner_pixel(Open()), picked);
}

}  // namespace
