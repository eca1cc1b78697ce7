// 上年初始化: page 0's grid and stores, page 1's detail lists and stores, page 2's counterparties,
// the print headers and help.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/auxiliary_books.h"
#include "accounting/ledgers/counterparty_info.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "accounting/ledgers/year_end.h"
#include "accounting/ledgers/year_end_window.h"
#include "core/read_result.h"
#include "ledger_window_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/print/preview.h"
#include "runtime/win/testing/win_testing.h"

namespace ledgers_test {
namespace {

using OW = tarvin::OpeningBalancesWindow;
using Side = OW::Side;
using Strings = std::vector<std::string>;
using Grid = std::vector<Strings>;
using tarvin::OpeningStoreStep;

Grid GridRows(rt::GridHandle grid) {
  Grid cells;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    Strings row;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) row.push_back(rt::GridCellText(grid, r, c));
    cells.push_back(row);
  }
  return cells;
}

Strings ItemsOf(const rt::ItemControl& list) {
  Strings items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
  return items;
}

// A chart of three asset accounts and five liability and equity accounts; 应收账款 and 应付账款
// keep detail accounts.
class Opening : public LedgerWindowFixture {
 protected:
  Opening() {
    // The unit's chart through the editor: its accounts deleted, these eight saved in their order.
    for (const tarvin::GeneralAccountRow& account : context.general_accounts) {
      const tarvin::ChartOutcome removed = tarvin::DeleteFirstLevelAccount(module, account[0]);
      EXPECT_TRUE(removed.done) << removed.message;
    }
    const std::pair<const char*, const char*> accounts[] = {
        {"现金", "真"},     {"应付账款", "假"}, {"短期借款", "假"}, {"银行存款", "真"},
        {"实收资本", "假"}, {"应收账款", "真"}, {"应交税金", "假"}, {"本年利润", "假"}};
    for (const auto& [name, side] : accounts) {
      const bool details = std::string(name) == "应收账款" || std::string(name) == "应付账款";
      accounting_test::AddAccount(module, name, side,
                                  details ? tarvin::kThreeColumnAccount : tarvin::kPlainAccount);
    }
    EXPECT_TRUE(module.LoadGeneralAccountList(Table("zzkm.edb"), context.general_accounts));
    accounting_test::AddDetail(module, "应收账款", "城北商场");
    accounting_test::AddDetail(module, "应收账款", "城南商场");
    accounting_test::AddDetail(module, "应付账款", "甲厂");
  }

  // Answers the next box with 确认 (or closes it), noting its text.
  void Reply(bool confirm = true) {
    script.Expect(rt::ModalKind::kMessageLoop, [this, confirm](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
      said.push_back(box.label.SetText());
      icons.push_back(static_cast<int>(rt::GetPropA(box.window, "msg_wnd")));
      if (!confirm) {
        rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
      } else {
        // The button whose tag is the answer 确认 (0).
        std::size_t confirm_button = 0;
        while (confirm_button + 1 < box.buttons.size() && box.buttons[confirm_button]->Tag() != "0")
          ++confirm_button;
        const rt::RectF r = box.buttons[confirm_button]->GetRect();
        rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                        static_cast<int>(r.y + r.height / 2));
      }
      return std::nullopt;
    });
  }

  std::unique_ptr<OW> OpenGrid(rt::RadioButton OW::*radio) {
    auto w = Open<OW>();
    ((*w).*radio).SetValue(true);
    w->ChooseGlPeriod();
    w->OpenOpeningGrid();
    return w;
  }
  static void Enter(OW& w, int row, Side side, const char* debit, const char* credit) {
    rt::GridMoveCursor(w.上年借方表.Grid(), row, 0);
    w.ShowOpeningGridRow();
    (side == Side::kAsset ? w.编辑框31 : w.编辑框34).SetText(debit);
    (side == Side::kAsset ? w.编辑框32 : w.编辑框35).SetText(credit);
  }
  int Records(const std::string& table) {
    rt::TableFile t;
    EXPECT_TRUE(module.OpenAccountingTable(Table(table), t));
    return t.RecordCount();
  }
  std::vector<rt::FieldRow> Rows(const std::string& table, const std::vector<std::string>& fields) {
    rt::TableFile t;
    EXPECT_TRUE(module.OpenAccountingTable(Table(table), t));
    return t.ReadFields(fields).value_or(std::vector<rt::FieldRow>{});
  }

  Strings said;
  std::vector<int> icons;
};

TEST_F(Opening, TheGridListsThreeAssetsBesideFiveLiabilitiesInSevenRows) {
  Balance(2023, 12, "现金", 500, 100);
  Balance(2023, 12, "短期借款", 0, 300, "假");
  Balance(2022, 12, "银行存款", 7, 0);  // another period
  auto w = OpenGrid(&OW::上总单选框);
  EXPECT_EQ(w->GlOpeningKind(), tarvin::OpeningPeriodKind::kPriorYear);
  EXPECT_EQ(w->编辑框4.Text(), "2023");
  EXPECT_EQ(w->编辑框5.Text(), "12");
  EXPECT_EQ(
      GridRows(w->上年借方表.Grid()),
      (Grid{{"资产类科目", "借方额", "贷方额", "余额", "", "负债权益类科目 ", "借方额 ", "贷方额 ", "余额 "},
            {"现金", "500", "100", "400", "", "应付账款", "", "", ""},
            {"银行存款", "", "", "", "", "短期借款", "0", "300", "300"},
            {"应收账款", "", "", "", "", "实收资本", "", "", ""},
            {"", "", "", "", "", "应交税金", "", "", ""},
            {"", "", "", "", "", "本年利润", "", "", ""},
            {"资产合计", "500", "100", "400", "", "负债权益合计", "0", "300", "300"}}));

  // This year to date lists only the accounts without detail accounts, from the period's
  // general-ledger opening lines (a detail line of the same account does not count).
  tarvin::OpeningFigures line{2024, 2, "现金", "", 60, 10, 50, "真"};
  OpeningLine(line);
  line.account = "应收账款";
  line.detail = "城北商场";
  OpeningLine(line);
  w->本总单选框.SetValue(true);
  w->ChooseGlPeriod();
  EXPECT_EQ(rt::GridRowCount(w->上年借方表.Grid()), 1);  // a period choice cuts the grid back
  EXPECT_EQ(w->编辑框4.Text(), "2024");
  EXPECT_EQ(w->编辑框5.Text(), "2");
  w->OpenOpeningGrid();
  const Grid cells = GridRows(w->上年借方表.Grid());
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[1], (Strings{"现金", "60", "10", "50", "", "短期借款", "", "", ""}));
  EXPECT_EQ(cells[2][0], "银行存款");
  EXPECT_EQ(cells[3][0], "");
  EXPECT_EQ(cells[5], (Strings{"资产合计", "60", "10", "50", "", "负债权益合计", "0", "0", "0"}));
}

// A second bb.edb record of a key, which no writer of this program makes (the stores update the
// key's first record, the carry-forward replaces its whole period) but a table another program or
// an older build wrote may hold: the grid and its totals count the first one.
TEST_F(Opening, ASecondRecordOfAKeyWrittenElsewhereGivesWayToTheFirst) {
  Balance(2023, 12, "现金", 500, 100);
  Append("bb.edb", {2023.0, 12.0, "现金", 900.0, 0.0, 900.0, "真"});  // as written elsewhere
  auto w = OpenGrid(&OW::上总单选框);
  const Grid cells = GridRows(w->上年借方表.Grid());
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells[1], (Strings{"现金", "500", "100", "400", "", "应付账款", "", "", ""}));
  EXPECT_EQ(cells[6], (Strings{"资产合计", "500", "100", "400", "", "负债权益合计", "0", "0", "0"}));
}

TEST_F(Opening, MessagesStopBeforeAnythingIsWritten) {
  auto w = Open<OW>();
  struct Case {
    const char* said;
    std::function<void()> act;
  } cases[] = {
      {"请填写会计年度", [&] { w->OpenOpeningGrid(); }},
      {"请选择综合打开余额的会计时间", [&] { w->ResetOpeningBalances(); }},
      {"请选择会计时间", [&] { w->AddGlOpening(Side::kAsset); }},
      {"请填写上年12月余额时间",
       [&] {
         w->上总单选框.SetValue(true);
         w->ChooseGlPeriod();
         w->OpenOpeningGrid();
         w->编辑框5.SetText("");
         Enter(*w, 1, Side::kAsset, "1", "0");
         w->AddGlOpening(Side::kAsset);
       }},
      {"请选择科目名称",  // the totals row
       [&] {
         w->编辑框5.SetText("12");
         Enter(*w, 6, Side::kAsset, "1", "0");
         w->AddGlOpening(Side::kAsset);
       }},
      {"请选择科目名称",  // a row whose asset side is empty
       [&] {
         Enter(*w, 4, Side::kAsset, "1", "0");
         w->AddGlOpening(Side::kAsset);
       }},
      {"请点击综合打开按钮以创建数据库",
       [&] {
         rt::RemoveFile(Table("bb.edb"));
         Enter(*w, 1, Side::kLiability, "0", "5");
         w->AddGlOpening(Side::kLiability);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Reply();
    c.act();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), c.said);
  }
  EXPECT_EQ(said.size(), std::size(cases));
  EXPECT_EQ(Records("pz.edb"), 0);
  EXPECT_EQ(GridRows(w->上年借方表.Grid())[1], (Strings{"现金", "", "", "", "", "应付账款", "", "", ""}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, StoringTwiceKeepsOneRecordAndTheTotalsCountItOnce) {
  auto w = OpenGrid(&OW::上总单选框);
  Enter(*w, 1, Side::kAsset, "100", "30");
  w->AutoBalance(Side::kAsset);
  EXPECT_EQ(w->编辑框6.Text(), "70");
  Enter(*w, 1, Side::kLiability, "100", "30");
  w->AutoBalance(Side::kLiability);
  EXPECT_EQ(w->编辑框7.Text(), "-70");
  w->AddGlOpening(Side::kLiability);
  Enter(*w, 1, Side::kAsset, "100", "30");
  w->AddGlOpening(Side::kAsset);
  EXPECT_EQ(w->编辑框31.Text(), "");  // the boxes empty for the next account
  EXPECT_EQ(w->编辑框6.Text(), "");
  Enter(*w, 1, Side::kAsset, "80", "30");
  w->AddGlOpening(Side::kAsset);
  const Grid cells = GridRows(w->上年借方表.Grid());
  EXPECT_EQ(cells[1], (Strings{"现金", "80", "30", "50", "", "应付账款", "100", "30", "-70"}));
  EXPECT_EQ(cells[6], (Strings{"资产合计", "80", "30", "50", "", "负债权益合计", "100", "30", "-70"}));
  const auto rows = Rows("bb.edb", {"年", "月", "总账科目", "借方金额", "贷方金额", "余额", "方向"});
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{2023.0, 12.0, "应付账款", 100.0, 30.0, -70.0, "假"}));
  EXPECT_EQ(rows[1].values, (std::vector<rt::Value>{2023.0, 12.0, "现金", 80.0, 30.0, 50.0, "真"}));
  // 打开 again shows what was stored.
  w->OpenOpeningGrid();
  EXPECT_EQ(GridRows(w->上年借方表.Grid())[1], cells[1]);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, TheGridShowsThePeriodItStoresAndPrintsUnder) {
  Balance(2023, 12, "银行存款", 200, 0);
  Balance(2022, 12, "现金", 7, 0);
  auto w = OpenGrid(&OW::上总单选框);
  // Another year typed after 打开: the figure is stored under it, and the grid then shows that
  // year, never the year opened with the new figure among its rows.
  w->编辑框4.SetText("2022");
  Enter(*w, 1, Side::kAsset, "50", "0");
  w->AddGlOpening(Side::kAsset);
  EXPECT_TRUE(said.empty());
  const auto rows = Rows("bb.edb", {"年", "总账科目", "借方金额"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].values, (std::vector<rt::Value>{2022.0, "现金", 50.0}));
  Grid cells = GridRows(w->上年借方表.Grid());
  EXPECT_EQ(cells[1], (Strings{"现金", "50", "0", "50", "", "应付账款", "", "", ""}));
  EXPECT_EQ(cells[2], (Strings{"银行存款", "", "", "", "", "短期借款", "", "", ""}));
  EXPECT_EQ(cells[6], (Strings{"资产合计", "50", "0", "50", "", "负债权益合计", "0", "0", "0"}));

  // A page titled 2023 shows 2023's figures.
  w->编辑框4.SetText("2023");
  w->PrintOpeningGrid();
  const rt::HWND preview = module.Print().table_print.Preview();
  ASSERT_NE(preview, 0u);
  const rt::print::Page& page = rt::print::PreviewDocument(preview)->pages.at(0);
  EXPECT_NE(report_test::FindText(page, "结转年度：2023年12月"), nullptr);
  EXPECT_NE(report_test::FindText(page, "200"), nullptr) << report_test::AllTexts(page);
  EXPECT_EQ(report_test::FindText(page, "50"), nullptr) << report_test::AllTexts(page);
  rt::DestroyWindow(preview);
  cells = GridRows(w->上年借方表.Grid());
  EXPECT_EQ(cells[2], (Strings{"银行存款", "200", "0", "200", "", "短期借款", "", "", ""}));
  EXPECT_TRUE(surprises.empty());
}

// Figures an older build stored below the cent show, add up and go back into the boxes as their
// cents, so 添加 takes them again as they show.
TEST_F(Opening, FiguresStoredBelowTheCentShowAsTheirCents) {
  Balance(2023, 12, "现金", 33.333, 0);
  Balance(2023, 12, "银行存款", 33.334, 0);
  auto w = OpenGrid(&OW::上总单选框);
  const Grid cells = GridRows(w->上年借方表.Grid());
  EXPECT_EQ(cells[1], (Strings{"现金", "33.33", "0", "33.33", "", "应付账款", "", "", ""}));
  EXPECT_EQ(cells[2], (Strings{"银行存款", "33.33", "0", "33.33", "", "短期借款", "", "", ""}));
  EXPECT_EQ(cells[6], (Strings{"资产合计", "66.66", "0", "66.66", "", "负债权益合计", "0", "0", "0"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, TypedFiguresAreStoredAsTypedOrRefusedWithNothingStored) {
  auto w = OpenGrid(&OW::上总单选框);
  // "12,000" is twelve thousand in the table, in the grid and in the totals it reads back.
  Enter(*w, 1, Side::kAsset, "12,000", "￥500");
  w->AddGlOpening(Side::kAsset);
  const auto rows = Rows("bb.edb", {"借方金额", "贷方金额", "余额"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{12000.0, 500.0, 11500.0}));
  EXPECT_EQ(GridRows(w->上年借方表.Grid())[1],
            (Strings{"现金", "12000", "500", "11500", "", "应付账款", "", "", ""}));
  EXPECT_EQ(GridRows(w->上年借方表.Grid())[6][1], "12000");

  const struct {
    const char* debit;
    const char* credit;
    const char* year;
    const char* message;
  } cases[] = {
      {"abc", "0", "2023", "借方金额：金额格式错误，请重新输入"},
      {"1,20", "0", "2023", "借方金额：金额格式错误，请重新输入"},
      {"5", "3元", "2023", "贷方金额：金额格式错误，请重新输入"},
      {"33.333", "0", "2023", "借方金额：金额最多两位小数，请重新输入"},
      {"5", "0", "2023年", "年度：年份须为四位数字（1900－9999），请重新输入"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    w->编辑框4.SetText(c.year);
    Enter(*w, 2, Side::kAsset, c.debit, c.credit);
    Reply();
    w->AddGlOpening(Side::kAsset);
    EXPECT_EQ(said.back(), c.message);
    EXPECT_EQ(Records("bb.edb"), 1);
    EXPECT_EQ(GridRows(w->上年借方表.Grid())[2][1], "");
  }
  EXPECT_TRUE(surprises.empty());
}

// 年末余额结转 run by mistake for the December 上年初始化 typed has no figures of its own for it:
// it names the accounts and asks before their figures go; 取消 keeps them.
TEST_F(Opening, AYearEndForTheTypedDecemberAsksBeforeItsFiguresGo) {
  {
    auto w = OpenGrid(&OW::上总单选框);
    Enter(*w, 1, Side::kAsset, "100", "30");
    w->AddGlOpening(Side::kAsset);
  }
  const auto typed = Rows("bb.edb", {"年", "月", "总账科目", "借方金额", "贷方金额"});
  ASSERT_EQ(typed.size(), 1u);
  ASSERT_EQ(typed[0].values, (std::vector<rt::Value>{2023.0, 12.0, "现金", 100.0, 30.0}));
  auto year_end = Open<tarvin::YearEndWindow>();
  year_end->编辑框1.SetText("2023");
  year_end->编辑框2.SetText("12");
  Reply(false);
  year_end->CarryForward();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            std::string(tarvin::kYearEndDrops) + "现金\n" + std::string(tarvin::kYearEndDropsQuestion));
  EXPECT_EQ(Rows("bb.edb", {"年", "月", "总账科目", "借方金额", "贷方金额"}).size(), 1u);
  EXPECT_EQ(year_end->时钟1.Interval(), 0);
  // 确认 carries as asked: the month holds what its sources give, here nothing.
  Reply();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  year_end->CarryForward();
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(script.Seen().back().text, "结转完成");
  EXPECT_TRUE(Rows("bb.edb", {"总账科目"}).empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, ResetDeletesThePeriodOfItsKind) {
  Balance(2023, 12, "现金", 5, 0);
  // An account the chart no longer holds: its row stored without a figure, then the account
  // deleted in 一级科目编辑 (a figure would keep it). No grid row shows it; the reset deletes it too.
  accounting_test::AddAccount(module, "不在表中", "真");
  Balance(2023, 12, "不在表中", 0, 0);
  ASSERT_TRUE(tarvin::DeleteFirstLevelAccount(module, "不在表中").done);
  Balance(2023, 11, "现金", 5, 0);
  OpeningLine({2024, 2, "现金", "", 1, 0, 1, "真"});
  OpeningLine({2024, 2, "应收账款", "城北商场", 1, 0, 1, "真"});
  OpeningLine({2024, 1, "现金", "", 1, 0, 1, "真"});
  Line(2024, 2, 3, 1, "现金", "", 9, 0);

  auto w = OpenGrid(&OW::上总单选框);
  Reply(false);  // 取消 keeps everything
  w->ResetOpeningBalances();
  EXPECT_EQ(Records("bb.edb"), 3);
  Reply();
  w->ResetOpeningBalances();
  EXPECT_EQ(said, (Strings{"真的要删除当前余额并重新设置吗？", "真的要删除当前余额并重新设置吗？"}));
  EXPECT_EQ(Records("bb.edb"), 1);
  EXPECT_EQ(GridRows(w->上年借方表.Grid()).back(),
            (Strings{"资产合计", "0", "0", "0", "", "负债权益合计", "0", "0", "0"}));

  w->本总单选框.SetValue(true);
  w->ChooseGlPeriod();
  Reply();
  w->ResetOpeningBalances();
  // Only the period's general-ledger opening line goes; the detail line and the voucher (its line
  // and its other side) stay.
  const auto rows = Rows("pz.edb", {"月", "号", "明细科目"});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{2.0, 0, "城北商场"}));
  EXPECT_EQ(rows[1].values, (std::vector<rt::Value>{1.0, 0, ""}));
  EXPECT_EQ(rows[2].values, (std::vector<rt::Value>{2.0, 1, ""}));
  EXPECT_EQ(rows[3].values, (std::vector<rt::Value>{2.0, 1, ""}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, ThisYearInJanuaryIsLastDecember) {
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 1, 8, 9, 0));
  auto w = Open<OW>();
  w->本总单选框.SetValue(true);
  w->ChooseGlPeriod();
  w->本明单选框.SetValue(true);
  w->ChooseDetailPeriod();
  EXPECT_EQ((Strings{w->编辑框4.Text(), w->编辑框5.Text(), w->编辑框11.Text(), w->编辑框12.Text()}),
            (Strings{"2024", "12", "2024", "12"}));
  EXPECT_EQ(w->GlOpeningTable(), module.VoucherTablePath());
  EXPECT_EQ(w->DetailOpeningTable(), module.VoucherTablePath());
}

// 短期借款 of April 2025 entered as this year's figures becomes one opening line of pz.edb, which
// the ledgers count as a line of its month.
TEST_F(Opening, AThisYearFigureIsOneOpeningLineOfItsMonth) {
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 5, 6, 9, 0));
  auto w = OpenGrid(&OW::本总单选框);
  ASSERT_EQ(GridRows(w->上年借方表.Grid())[1][5], "短期借款");
  Enter(*w, 1, Side::kLiability, "20", "50");
  w->AddGlOpening(Side::kLiability);
  Enter(*w, 1, Side::kLiability, "25", "50");
  w->AddGlOpening(Side::kLiability);
  const auto rows = Rows("pz.edb", {"年", "月", "日", "号", "行次", "颜色", "摘要", "总账科目", "核算科目",
                                    "明细科目", "借方金额", "贷方金额", "方向", "余额", "系统生成"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].values,
            (std::vector<rt::Value>{2025.0, 4.0, 0.0, 0, 0, "假", "\\并入手工帐数据", "短期借款", "短期借款",
                                    "", 25.0, 50.0, "假", 25.0, false}));
  const auto balance = tarvin::ComputeTrialBalance(module, tarvin::TrialBalanceKind::kMonth, 2025, 4);
  ASSERT_TRUE(balance);
  ASSERT_EQ(balance->liability.rows.size(), 1u);
  EXPECT_EQ(balance->liability.rows[0].account, "短期借款");
  EXPECT_EQ(balance->liability.rows[0].balance, 25);

  // A store that fails at any step says so and leaves the grid, its totals and the table.
  const Grid before = GridRows(w->上年借方表.Grid());
  for (const OpeningStoreStep step :
       {OpeningStoreStep::kOpen, OpeningStoreStep::kWrite, OpeningStoreStep::kCommit}) {
    Enter(*w, 1, Side::kLiability, "1", "2");
    Reply();
    w->AddGlOpening(Side::kLiability, [step](OpeningStoreStep s) { return s != step; });
    // The table the store was writing, then the word.
    EXPECT_EQ(said.back().rfind("无法写入 " + tarvin::ShownFileName(Table("pz.edb")), 0), 0u) << said.back();
    EXPECT_TRUE(said.back().ends_with("，保存失败")) << said.back();
    EXPECT_EQ(icons.back(), tarvin::ui::kIconError);
    EXPECT_EQ(GridRows(w->上年借方表.Grid()), before);
    EXPECT_EQ(Rows("pz.edb", {"借方金额"}).at(0).values[0], rt::Value(25.0));
  }
  EXPECT_EQ(Records("pz.edb"), 1);
  EXPECT_TRUE(surprises.empty());
}

// A general-ledger store finds its line without looking at 明细科目, so it updates a detail line of
// the same account and month that comes first; another month adds a line of its own.
TEST_F(Opening, AGeneralLedgerStoreUpdatesTheFirstLineOfItsAccountAndMonth) {
  const std::string pz = module.VoucherTablePath();
  // The detail page's store of this year's figure.
  ASSERT_TRUE(tarvin::StoreDetailOpeningLine(module, {2024, 2, "应收账款", "城北商场", 5, 0, 5, "真"}));
  ASSERT_TRUE(tarvin::StoreOpeningFigures(module, pz, tarvin::OpeningForm::kGlLine,
                                          {2024, 2, "应收账款", "", 8, 1, 7, "真"}));
  ASSERT_TRUE(tarvin::StoreOpeningFigures(module, pz, tarvin::OpeningForm::kGlLine,
                                          {2024, 1, "应收账款", "", 3, 0, 3, "真"}));
  const auto rows = Rows("pz.edb", {"月", "明细科目", "借方金额", "余额"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{2.0, "城北商场", 8.0, 7.0}));
  EXPECT_EQ(rows[1].values, (std::vector<rt::Value>{1.0, "", 3.0, 3.0}));
}

TEST_F(Opening, TheArrowsWalkTheRowsAndFillTheEntryRows) {
  Balance(2023, 12, "银行存款", 7, 2);
  auto w = OpenGrid(&OW::上总单选框);
  const rt::GridHandle grid = w->上年借方表.Grid();
  w->RowDown();  // no current row: nothing
  rt::GridMoveCursor(grid, 1, 0);
  w->RowDown();
  EXPECT_EQ(rt::GridCursorRow(grid), 2);
  EXPECT_EQ((Strings{w->标签6.Caption(), w->编辑框31.Text(), w->编辑框32.Text(), w->编辑框6.Text(),
                     w->标签7.Caption()}),
            (Strings{"银行存款", "7", "2", "5", "短期借款"}));
  for (int i = 0; i < 6; ++i) w->RowDown();
  EXPECT_EQ(rt::GridCursorRow(grid), 6);  // down reaches the totals row
  EXPECT_EQ(w->标签6.Caption(), "资产合计");
  for (int i = 0; i < 8; ++i) w->RowUp();
  EXPECT_EQ(rt::GridCursorRow(grid), 1);  // up stops at the first account
}

class OpeningDetails : public Opening {
 protected:
  // 管理费用 as a multi-column account with the template's details, through 科目设置.
  OpeningDetails() {
    accounting_test::AddAccount(module, "管理费用", "真", tarvin::kMultiColumnAccount);
    for (const std::string& detail : tarvin::ManagementExpenseDetails())
      accounting_test::AddDetail(module, "管理费用", detail, true);
    EXPECT_TRUE(module.LoadGeneralAccountList(Table("zzkm.edb"), context.general_accounts));
  }
  std::unique_ptr<OW> OpenDetails(rt::RadioButton OW::*radio) {
    auto w = Open<OW>();
    ((*w).*radio).SetValue(true);
    w->ChooseDetailPeriod();
    w->ListOpeningGlAccounts();
    return w;
  }
  static void Choose(OW& w, const std::string& account) {
    w.总账列表框.SetListIndex(w.总账列表框.FindItem(account));
    w.ListDetailOpenings();
  }
  static void Pick(OW& w, int line, const char* debit, const char* credit) {
    w.明细列表框.SetListIndex(line);
    w.SyncDetailLists(w.明细列表框);
    w.编辑框51.SetText(debit);
    w.编辑框52.SetText(credit);
  }
};

TEST_F(OpeningDetails, AFirstListingStoresZeroRecordsAndLaterOnesReadThem) {
  // A record without a 方向, as an older chart may hold: a later record's 方向 does not count.
  accounting_test::AddUncheckedDetail(module, "应收账款", "城东商场", "");
  for (rt::RadioButton OW::*radio : {&OW::上明单选框, &OW::本明单选框}) {
    auto w = OpenDetails(radio);
    EXPECT_EQ(ItemsOf(w->总账列表框), (Strings{"应收账款", "应付账款", "管理费用"}));
    EXPECT_EQ(w->GlAccountDirections(), (Strings{"真", "假", "真"}));
    Choose(*w, "应付账款");
    EXPECT_TRUE(w->单选框4.Value());
    EXPECT_EQ(w->OpeningDirection(), "假");
    EXPECT_EQ(ItemsOf(w->明细列表框), (Strings{"甲厂"}));
    EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"0"}));
    Pick(*w, 0, "20", "50");
    w->AddDetailOpening();
    EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"30"}));
    Choose(*w, "应付账款");
    EXPECT_EQ(ItemsOf(w->借方列表框), (Strings{"20"}));
    EXPECT_EQ(w->合计编辑框.Text(), "30");
  }
  // One zero record per detail account, then the stored figures in place.
  const auto balances =
      Rows("mxbb.edb", {"年", "月", "总账科目", "明细科目", "借方金额", "贷方金额", "余额", "方向"});
  ASSERT_EQ(balances.size(), 1u);
  EXPECT_EQ(balances[0].values,
            (std::vector<rt::Value>{2023.0, 12.0, "应付账款", "甲厂", 20.0, 50.0, 30.0, "假"}));
  const auto lines = Rows("pz.edb", {"年", "月", "号", "摘要", "总账科目", "核算科目", "明细科目", "余额"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].values, (std::vector<rt::Value>{2024.0, 2.0, 0, "\\并入手工帐数据", "应付账款",
                                                     "应付账款", "甲厂", 30.0}));
  // 管理费用 keeps its details in dlkm.edb.
  auto w = OpenDetails(&OW::上明单选框);
  Choose(*w, "管理费用");
  EXPECT_EQ(ItemsOf(w->明细列表框).size(), 6u);
  EXPECT_EQ(Records("mxbb.edb"), 7);
  EXPECT_TRUE(surprises.empty());
}

// A detail added in 科目设置 after its account was first listed is listed at the next listing,
// beside the figures already stored, and takes its opening.
TEST_F(OpeningDetails, ADetailAddedAfterTheFirstListingTakesItsOpening) {
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  ASSERT_TRUE(tarvin::AddThreeColumnDetail(module, "银行存款", "工商银行", false).done);
  const std::pair<rt::RadioButton OW::*, const char*> cases[] = {{&OW::上明单选框, "建设银行"},
                                                                 {&OW::本明单选框, "农业银行"}};
  for (const auto& [radio, added] : cases) {
    SCOPED_TRACE(added);
    auto w = OpenDetails(radio);
    Choose(*w, "银行存款");
    Pick(*w, 0, "50", "20");
    w->AddDetailOpening();
    const tarvin::ChartOutcome outcome = tarvin::AddThreeColumnDetail(module, "银行存款", added, false);
    ASSERT_TRUE(outcome.done) << outcome.message;
    Choose(*w, "银行存款");
    ASSERT_EQ(ItemsOf(w->明细列表框).back(), added);
    EXPECT_EQ(ItemsOf(w->余额列表框).front(), "30") << "the stored figure stays";
    Pick(*w, w->明细列表框.Count() - 1, "40", "10");
    w->AddDetailOpening();
    Choose(*w, "银行存款");
    EXPECT_EQ(ItemsOf(w->明细列表框).back(), added);
    EXPECT_EQ(ItemsOf(w->余额列表框).back(), "30");
  }
  // Each detail of each period once: two of last December, three of this year.
  EXPECT_EQ(Rows("mxbb.edb", {"明细科目"}).size(), 2u);
  EXPECT_EQ(Rows("pz.edb", {"明细科目"}).size(), 3u);
  const auto added = Rows("mxbb.edb", {"明细科目", "借方金额", "贷方金额", "余额", "方向"});
  EXPECT_EQ(added[1].values, (std::vector<rt::Value>{"建设银行", 40.0, 10.0, 30.0, "真"}));
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(surprises.empty());
}

// Listing an account on the 本明 tab stores zero opening lines in pz.edb: no voucher, so a detail
// nothing was entered for is deleted in 科目设置 with its line, while one with a figure is kept.
TEST_F(OpeningDetails, AnAccountListedOnThisYearLeavesItsUnusedDetailDeletable) {
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  for (const char* detail : {"工商银行", "建设银行", "农业银行"})
    ASSERT_TRUE(tarvin::AddThreeColumnDetail(module, "银行存款", detail, false).done);
  auto w = OpenDetails(&OW::本明单选框);
  Choose(*w, "银行存款");
  Pick(*w, 0, "100", "0");  // 工商银行
  w->AddDetailOpening();
  ASSERT_EQ(Rows("pz.edb", {"明细科目"}).size(), 3u);
  const tarvin::ChartOutcome unused = tarvin::DeleteThreeColumnDetail(module, "银行存款", "建设银行");
  EXPECT_TRUE(unused.done) << unused.message;
  const auto lines = Rows("pz.edb", {"明细科目"});
  ASSERT_EQ(lines.size(), 2u) << "the zero line went with its detail";
  EXPECT_EQ(lines[0].values[0].ToText(), "工商银行");
  const tarvin::ChartOutcome used = tarvin::DeleteThreeColumnDetail(module, "银行存款", "工商银行");
  EXPECT_FALSE(used.done);
  EXPECT_EQ(used.message, "发现该科目已有余额数据且金额不为0，不能删除\n请先在上年初始化中将其余额改为0");
  // A voucher line keeps its detail as before, with an amount or none.
  Line(2024, 3, 5, 1, "银行存款", "农业银行", 0, 0);
  const tarvin::ChartOutcome booked = tarvin::DeleteThreeColumnDetail(module, "银行存款", "农业银行");
  EXPECT_FALSE(booked.done);
  EXPECT_EQ(booked.message, "发现该科目已制作凭证，不能删除\n请先删除或修改用到该科目的凭证");
  EXPECT_TRUE(surprises.empty());
}

// A 多栏 detail is held by its opening figures as a 三栏 one is: a figure stored for it on either
// tab refuses 科目设置's 删除 with 上年初始化's way forward, never the vouchers' nor none at all, and
// once it is 0 the detail goes with its zero records, leaving no figure under a detail no chart holds.
TEST_F(OpeningDetails, AMultiColumnDetailWithAnOpeningFigureIsKeptUntilTheFigureIsZero) {
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  const std::pair<rt::RadioButton OW::*, const char*> cases[] = {{&OW::上明单选框, "mxbb.edb"},
                                                                 {&OW::本明单选框, "pz.edb"}};
  for (const auto& [radio, table] : cases) {
    SCOPED_TRACE(table);
    auto w = OpenDetails(radio);
    Choose(*w, "管理费用");
    const Strings listed = ItemsOf(w->明细列表框);
    Strings details = listed;
    // 管理费用\工资 is built in (a payroll books it by name): never deleted.
    std::erase_if(details,
                  [](const std::string& detail) { return tarvin::IsBuiltInDetail("管理费用", detail); });
    ASSERT_GE(details.size(), 2u);
    const std::string kept = details[0], unused = details[1];
    const int kept_line = static_cast<int>(std::find(listed.begin(), listed.end(), kept) - listed.begin());
    Pick(*w, kept_line, "500", "0");
    w->AddDetailOpening();
    const tarvin::ChartOutcome refused = tarvin::DeleteMultiColumnDetail(module, "管理费用", kept);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message,
              "发现该科目已有余额数据且金额不为0，不能删除\n请先在上年初始化中将其余额改为0");
    // The way forward: the figure stored again as 0.
    Choose(*w, "管理费用");
    Pick(*w, kept_line, "0", "0");
    w->AddDetailOpening();
    for (const std::string& detail : {kept, unused}) {
      const tarvin::ChartOutcome deleted = tarvin::DeleteMultiColumnDetail(module, "管理费用", detail);
      EXPECT_TRUE(deleted.done) << deleted.message;
    }
    for (const rt::FieldRow& row : Rows(table, {"明细科目"})) {
      EXPECT_NE(row.values[0].ToText(), kept);
      EXPECT_NE(row.values[0].ToText(), unused);
    }
  }
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(surprises.empty());
}

// An account's opening of this year is the sum of its details once it has any: the total typed
// for it while it had none gives way to the first figure stored for a detail, so the books count
// 300, not the old total beside it.
TEST_F(OpeningDetails, ATotalTypedBeforeTheAccountHadDetailsGivesWayToThem) {
  auto gl = OpenGrid(&OW::本总单选框);
  ASSERT_EQ(GridRows(gl->上年借方表.Grid())[2][0], "银行存款");
  Enter(*gl, 2, Side::kAsset, "300", "0");
  gl->AddGlOpening(Side::kAsset);
  ASSERT_TRUE(tarvin::AddThreeColumnDetail(module, "银行存款", "工商银行", false).done);
  ASSERT_TRUE(tarvin::AddThreeColumnDetail(module, "银行存款", "建设银行", false).done);

  auto w = OpenDetails(&OW::本明单选框);
  Choose(*w, "银行存款");
  EXPECT_EQ(ItemsOf(w->明细列表框), (Strings{"工商银行", "建设银行"}));
  // Until a detail takes a figure the account's total stands.
  auto year = tarvin::ComputeTrialBalance(module, tarvin::TrialBalanceKind::kYearToDate, 2024, 3);
  ASSERT_TRUE(year);
  ASSERT_EQ(year->asset.rows.size(), 1u);
  EXPECT_EQ(year->asset.rows[0].debit, 300);
  Pick(*w, 0, "100", "0");
  w->AddDetailOpening();
  Pick(*w, 1, "200", "0");
  w->AddDetailOpening();
  w->SumDetailBalances();
  EXPECT_EQ(w->合计编辑框.Text(), "300");

  year = tarvin::ComputeTrialBalance(module, tarvin::TrialBalanceKind::kYearToDate, 2024, 3);
  ASSERT_TRUE(year);
  ASSERT_EQ(year->asset.rows.size(), 1u);
  EXPECT_EQ(year->asset.rows[0].account, "银行存款");
  EXPECT_EQ(year->asset.rows[0].debit, 300);
  const auto opening = tarvin::ComputeOpeningSums(module, tarvin::LedgerSource::kVoucherLines,
                                                  {"2024", "3", "3"}, {"银行存款", "", "真"});
  ASSERT_TRUE(opening);
  EXPECT_EQ(opening->balance, 300);
  EXPECT_EQ(Rows("pz.edb", {"明细科目"}).size(), 2u);
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(surprises.empty());
}

// A table that cannot be read is said, with the engine's reason, and lists nothing: never accounts
// without their figures, or no accounts, as if nothing were stored.
TEST_F(OpeningDetails, UnreadableTablesAreSaidAndListNothing) {
  Balance(2023, 12, "现金", 500, 0);
  DetailBalance(2023, 12, "应收账款", "城北商场", 80, 0);
  const auto open_grid = [](OW& w) {
    w.上总单选框.SetValue(true);
    w.ChooseGlPeriod();
    w.OpenOpeningGrid();
    return rt::GridRowCount(w.上年借方表.Grid()) - 1;
  };
  struct Case {
    const char* table;
    const char* words;
    std::function<int(OW&)> run;  // what the command listed
  } cases[] = {
      {"bb.edb", "余额读取失败", open_grid},
      {"zzkm.edb", "科目读取失败", open_grid},
      {"slkm.edb", "明细科目读取失败",
       [](OW& w) {
         w.上明单选框.SetValue(true);
         w.ChooseDetailPeriod();
         w.ListOpeningGlAccounts();
         return w.总账列表框.Count();
       }},
      {"mxbb.edb", "余额读取失败",
       [](OW& w) {
         w.ListOpeningGlAccounts();
         w.总账列表框.SetListIndex(w.总账列表框.FindItem("应收账款"));  // chosen: the lists follow
         return w.明细列表框.Count();
       }},
      // Not slkm's accounts alone, as if no account kept 多栏 details.
      {"dlkm.edb", "明细科目读取失败",
       [](OW& w) {
         w.ListOpeningGlAccounts();
         return w.总账列表框.Count();
       }},
  };
  auto w = OpenDetails(&OW::上明单选框);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(Table(c.table), bytes));
    ASSERT_TRUE(rt::WriteFileBytes(Table(c.table), "no table"));
    said.clear();
    Reply();
    EXPECT_EQ(c.run(*w), 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].ends_with(c.words)) << said[0];
    ASSERT_TRUE(rt::WriteFileBytes(Table(c.table), bytes));
  }
  EXPECT_TRUE(surprises.empty());
}

// A chart that cannot be read when an account is chosen is said: never its stored figures alone,
// or nothing, as if the account kept no detail, and no zero record is stored.
TEST_F(OpeningDetails, AnUnreadableChartIsSaidWhenAnAccountIsChosen) {
  for (const auto& [chart, account] : {std::pair{"slkm.edb", "应收账款"}, {"dlkm.edb", "管理费用"}}) {
    SCOPED_TRACE(chart);
    auto w = OpenDetails(&OW::上明单选框);
    ASSERT_GE(w->总账列表框.FindItem(account), 0);
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(Table(chart), bytes));
    ASSERT_TRUE(rt::WriteFileBytes(Table(chart), "no table"));
    said.clear();
    Reply();
    w->总账列表框.SetListIndex(w->总账列表框.FindItem(account));  // chosen: the lists follow
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].ends_with("明细科目读取失败")) << said[0];
    EXPECT_EQ(w->明细列表框.Count(), 0);
    EXPECT_EQ(w->余额列表框.Count(), 0);
    EXPECT_EQ(Records("mxbb.edb"), 0);
    ASSERT_TRUE(rt::WriteFileBytes(Table(chart), bytes));
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OpeningDetails, TheAddMovesOnAndStopsOnTheLastLine) {
  auto w = OpenDetails(&OW::上明单选框);
  Choose(*w, "应收账款");
  Pick(*w, 0, "100", "30");
  w->AddDetailOpening();
  EXPECT_EQ(w->明细列表框.ListIndex(), 1);
  EXPECT_EQ(w->余额列表框.ListIndex(), 1);
  EXPECT_EQ(w->标签35.Caption(), "城南商场");  // names the next account while the boxes are empty
  EXPECT_EQ(w->编辑框51.Text(), "");
  w->编辑框51.SetText("5");
  w->AddDetailOpening();
  EXPECT_EQ(w->明细列表框.ListIndex(), 1);
  EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"70", "5"}));
  EXPECT_EQ(w->标签35.Caption(), "城南商场");
}

TEST_F(OpeningDetails, RefusalsAndFailuresStoreNothing) {
  // An account whose first detail record has no side (an older chart's) leaves both direction buttons
  // unticked.
  accounting_test::AddUncheckedDetail(module, "其他应收款", "王某", "");
  auto w = OpenDetails(&OW::上明单选框);
  Choose(*w, "其他应收款");
  EXPECT_FALSE(w->单选框3.Value() || w->单选框4.Value());
  const int zero_records = Records("mxbb.edb");
  Pick(*w, 0, "9", "0");
  Reply();
  w->AddDetailOpening();
  // A failed store leaves the lists and the boxes.
  w->单选框3.SetValue(true);
  Reply();
  w->AddDetailOpening([](OpeningStoreStep s) { return s != OpeningStoreStep::kWrite; });
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "请选择科目方向");
  EXPECT_EQ(said[1].rfind("无法写入 " + tarvin::ShownFileName(Table("mxbb.edb")), 0), 0u) << said[1];
  EXPECT_TRUE(said[1].ends_with("，保存失败")) << said[1];
  EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"0"}));
  EXPECT_EQ(w->编辑框51.Text(), "9");
  EXPECT_EQ(Rows("mxbb.edb", {"借方金额"}).at(0).values[0], rt::Value(0.0));
  EXPECT_EQ(Records("mxbb.edb"), zero_records);
  // Zero records that cannot all be stored leave none.
  for (const auto kind : {tarvin::OpeningPeriodKind::kPriorYear, tarvin::OpeningPeriodKind::kThisYear}) {
    const std::string path =
        kind == tarvin::OpeningPeriodKind::kPriorYear ? Table("mxbb.edb") : Table("pz.edb");
    const int before = Records(kind == tarvin::OpeningPeriodKind::kPriorYear ? "mxbb.edb" : "pz.edb");
    EXPECT_FALSE(
        tarvin::AddZeroDetailRecords(module, path, kind, 2023, 12, "应付账款", {"甲厂", "乙厂"}, "假",
                                     [](OpeningStoreStep s) { return s != OpeningStoreStep::kCommit; }));
    EXPECT_EQ(Records(kind == tarvin::OpeningPeriodKind::kPriorYear ? "mxbb.edb" : "pz.edb"), before);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OpeningDetails, ARefusedAccountChoiceLeavesNoDetailOfTheAccountBefore) {
  auto w = OpenDetails(&OW::上明单选框);
  Choose(*w, "应收账款");
  Pick(*w, 0, "100", "0");  // 城北商场
  w->编辑框12.SetText("");
  Reply();
  w->总账列表框.SetListIndex(w->总账列表框.FindItem("应付账款"));  // the choice runs the listing
  EXPECT_EQ(said, (Strings{"请填写会计期间"}));
  EXPECT_EQ(w->明细列表框.Count(), 0);
  EXPECT_EQ(w->编辑框51.Text(), "");
  w->编辑框12.SetText("12");
  w->编辑框51.SetText("100");
  Reply();
  w->AddDetailOpening();
  EXPECT_EQ(said.back(), "请选择明细科目名称");
  // Only the zero records of 应收账款's listing: nothing went under 应付账款.
  for (const rt::FieldRow& row : Rows("mxbb.edb", {"总账科目", "明细科目", "借方金额"})) {
    EXPECT_EQ(row.values[0].ToText(), "应收账款") << row.values[1].ToText();
    EXPECT_EQ(row.values[2].ToNumber(), 0) << row.values[1].ToText();
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OpeningDetails, TheListsShowThePeriodADetailIsStoredUnder) {
  DetailBalance(2022, 12, "应收账款", "城南商场", 8, 0);
  auto w = OpenDetails(&OW::上明单选框);
  Choose(*w, "应收账款");  // 2023: zero records of both details
  EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"0", "0"}));
  w->编辑框11.SetText("2022");
  Pick(*w, 0, "100", "0");
  w->AddDetailOpening();
  EXPECT_TRUE(said.empty());
  // Stored under 2022, and the lists show 2022's details, never 2023's beside it.
  const auto rows = Rows("mxbb.edb", {"年", "明细科目", "借方金额"});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].values, (std::vector<rt::Value>{2022.0, "城北商场", 100.0}));
  EXPECT_EQ(ItemsOf(w->明细列表框), (Strings{"城南商场", "城北商场"}));
  EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"8", "100"}));
  EXPECT_EQ(w->合计编辑框.Text(), "108");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OpeningDetails, DetailFiguresAreReadAsTyped) {
  auto w = OpenDetails(&OW::上明单选框);
  Choose(*w, "应收账款");
  Pick(*w, 0, "1,000", "");
  w->AddDetailOpening();
  EXPECT_EQ(ItemsOf(w->借方列表框), (Strings{"1000", "0"}));
  EXPECT_EQ(ItemsOf(w->余额列表框), (Strings{"1000", "0"}));
  Pick(*w, 1, "2O", "0");  // a letter O for a zero
  Reply();
  w->AddDetailOpening();
  EXPECT_EQ(said, (Strings{"借方金额：金额格式错误，请重新输入"}));
  const auto rows = Rows("mxbb.edb", {"明细科目", "借方金额"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{"城北商场", 1000.0}));
  EXPECT_EQ(rows[1].values, (std::vector<rt::Value>{"城南商场", 0.0}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OpeningDetails, WithoutAKindTheChoiceOnlySetsTheSideAndTheAddEndsSilently) {
  auto w = Open<OW>();
  Reply();
  w->ListOpeningGlAccounts();
  EXPECT_EQ(said, (Strings{"请选择设置数据类型"}));
  w->编辑框11.SetText("2023");
  w->编辑框12.SetText("12");
  w->总账列表框.AddItem("应付账款");
  w->总账列表框.SetListIndex(0);
  w->ListDetailOpenings();
  EXPECT_EQ(w->明细列表框.Count(), 0);
  w->明细列表框.AddItem("甲厂");
  w->明细列表框.SetListIndex(0);
  w->单选框4.SetValue(true);
  w->编辑框51.SetText("20");
  w->编辑框52.SetText("50");
  w->AddDetailOpening();
  EXPECT_EQ(w->编辑框53.Text(), "30");
  EXPECT_EQ(said.size(), 1u);
  EXPECT_EQ(Records("mxbb.edb"), 0);
  EXPECT_EQ(Records("pz.edb"), 0);
  EXPECT_TRUE(surprises.empty());
}

class Counterparties : public Opening {
 protected:
  Counterparties() {
    // As the page 往来单位信息设置 saves them.
    EXPECT_TRUE(tarvin::SaveCounterparty(module, {"应收账款", "C01", "城北商场", "北路1号", "111", "张三",
                                                  "222", "13900000001", "工行", "6222", "", ""}));
    EXPECT_TRUE(tarvin::SaveCounterparty(module, {"应付账款", "S01", "甲厂", "东路2号", "333", "李四", "444",
                                                  "13900000002", "农行", "6228", "", ""}));
  }
  static Strings Boxes(OW& w) {
    return {w.编辑框15.Text(), w.编辑框17.Text(), w.编辑框19.Text(), w.编辑框21.Text(), w.编辑框23.Text()};
  }
};

TEST_F(Counterparties, SaveAsksBeforeItOverwrites) {
  auto w = Open<OW>();
  EXPECT_EQ(ItemsOf(w->往来列表), (Strings{"应收账款", "应付账款"}));
  EXPECT_EQ(ItemsOf(w->组合框3), (Strings{"应收账款", "应付账款"}));
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  EXPECT_EQ(ItemsOf(w->往来明细表框), (Strings{"城北商场", "城南商场"}));
  w->往来明细表框.SetListIndex(0);
  w->ShowCounterparty();
  EXPECT_EQ(Boxes(*w), (Strings{"C01", "北路1号", "张三", "13900000001", "6222"}));
  w->编辑框19.SetText("王五");
  Reply(false);
  w->SaveCounterpartyInfo();
  Reply();
  Reply();
  w->SaveCounterpartyInfo();
  w->往来明细表框.SetListIndex(1);
  w->编辑框15.SetText("C02");
  Reply();
  w->SaveCounterpartyInfo();
  EXPECT_EQ(said, (Strings{"单位名称存在，要修改吗？", "单位名称存在，要修改吗？", "修改完成", "保存完成"}));
  const auto rows = Rows("dwxx.edb", {"总账科目", "单位编码", "单位名称", "联系人"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{"应收账款", "C01", "城北商场", "王五"}));
  // Choosing 城南商场 emptied the boxes: it had no record yet.
  EXPECT_EQ(rows[2].values, (std::vector<rt::Value>{"应收账款", "C02", "城南商场", ""}));
  EXPECT_TRUE(surprises.empty());
}

// 城北商场 buys and also supplies: its data under 应付账款 is its own once saved, and shows again.
TEST_F(Counterparties, APartyUnderTwoAccountsShowsTheChosenAccountsData) {
  accounting_test::AddDetail(module, "应付账款", "城北商场");
  auto w = Open<OW>();
  w->往来列表.SetListIndex(1);
  w->ListCounterparties();
  ASSERT_EQ(ItemsOf(w->往来明细表框), (Strings{"甲厂", "城北商场"}));
  w->往来明细表框.SetListIndex(1);
  w->ShowCounterparty();
  // Nothing saved under 应付账款 yet: the customer's data stands in.
  EXPECT_EQ(Boxes(*w), (Strings{"C01", "北路1号", "张三", "13900000001", "6222"}));
  w->编辑框15.SetText("S09");
  w->编辑框23.SetText("9555");
  Reply();
  w->SaveCounterpartyInfo();
  w->往来明细表框.SetListIndex(0);
  w->ShowCounterparty();
  w->往来明细表框.SetListIndex(1);
  w->ShowCounterparty();
  EXPECT_EQ(Boxes(*w), (Strings{"S09", "北路1号", "张三", "13900000001", "9555"}));
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  w->往来明细表框.SetListIndex(0);
  w->ShowCounterparty();
  EXPECT_EQ(Boxes(*w), (Strings{"C01", "北路1号", "张三", "13900000001", "6222"}));
  EXPECT_EQ(said, (Strings{"保存完成"}));
  EXPECT_TRUE(surprises.empty());
}

// The data shown under an account without its own record are another account's: 删除 there deletes
// nothing and says so, keeping the line, never as if the data shown were gone.
TEST_F(Counterparties, DeletingAPartyWithoutARecordOfItsAccountSaysSo) {
  accounting_test::AddDetail(module, "应付账款", "城北商场");
  auto w = Open<OW>();
  w->往来列表.SetListIndex(1);
  w->ListCounterparties();
  w->往来明细表框.SetListIndex(1);
  w->ShowCounterparty();
  ASSERT_EQ(Boxes(*w)[0], "C01");  // 应收账款's data stand in
  Reply();
  w->DeleteCounterpartyInfo();
  EXPECT_EQ(said, (Strings{std::string(tarvin::kNoCounterpartyToDelete)}));
  EXPECT_EQ(ItemsOf(w->往来明细表框), (Strings{"甲厂", "城北商场"}));
  EXPECT_EQ(Records("dwxx.edb"), 2);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Counterparties, LookupsByOneAndTwoFields) {
  auto w = Open<OW>();
  struct Case {
    int first;
    const char* text;
    int second;  // -1: none
    const char* second_text;
    const char* said;  // empty: found
    const char* code;
  } cases[] = {
      {-1, "x", -1, "", "请选择查询条件", ""}, {2, "", -1, "", "请填写查询内容", ""},
      {2, "李四", -1, "", "", "S01"},          {2, "李四", 0, "", "请填写第二个查询内容", ""},
      {2, "李四", 0, "C01", "信息不存在", ""}, {4, "6222", 3, "13900000001", "", "C01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    w->编辑框15.SetText("");
    w->组合框1.SetListIndex(c.first);
    w->编辑框26.SetText(c.text);
    w->组合框2.SetListIndex(c.second);
    w->编辑框27.SetText(c.second_text);
    const std::size_t before = said.size();
    if (*c.said) Reply();
    w->LookUpCounterpartyInfo();
    if (*c.said) {
      ASSERT_EQ(said.size(), before + 1);
      EXPECT_EQ(said.back(), c.said);
    }
    EXPECT_EQ(w->编辑框15.Text(), c.code);
  }
  EXPECT_TRUE(surprises.empty());
}

// A lookup shows another party's data than the one chosen: the lists choose the party found, so a
// save after it writes that party's record and never the data found over the one chosen before.
TEST_F(Counterparties, ASaveAfterALookupWritesThePartyFound) {
  auto w = Open<OW>();
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  w->往来明细表框.SetListIndex(0);
  w->ShowCounterparty();
  ASSERT_EQ(Boxes(*w)[0], "C01");
  w->组合框1.SetListIndex(2);  // 联系人
  w->编辑框26.SetText("李四");
  w->组合框2.SetText("");
  w->LookUpCounterpartyInfo();
  EXPECT_EQ(Boxes(*w), (Strings{"S01", "东路2号", "李四", "13900000002", "6228"}));
  ASSERT_GE(w->往来列表.ListIndex(), 0);
  EXPECT_EQ(w->往来列表.ItemText(w->往来列表.ListIndex()), "应付账款");
  ASSERT_GE(w->往来明细表框.ListIndex(), 0);
  EXPECT_EQ(w->往来明细表框.ItemText(w->往来明细表框.ListIndex()), "甲厂");
  w->编辑框19.SetText("李四新");
  Reply();
  Reply();
  w->SaveCounterpartyInfo();
  const auto rows = Rows("dwxx.edb", {"总账科目", "单位编码", "单位名称", "联系人", "开户账号1"});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].values, (std::vector<rt::Value>{"应收账款", "C01", "城北商场", "张三", "6222"}));
  EXPECT_EQ(rows[1].values, (std::vector<rt::Value>{"应付账款", "S01", "甲厂", "李四新", "6228"}));

  // A party found whose account is not listed, or whose name the chart no longer has, leaves
  // nothing chosen: 保存 asks for a choice first.
  ASSERT_TRUE(tarvin::SaveCounterparty(
      module, {"其他应收款", "Q01", "旧户", "", "", "赵六", "", "", "", "", "", ""}));
  w->编辑框26.SetText("赵六");
  w->LookUpCounterpartyInfo();
  EXPECT_EQ(Boxes(*w)[0], "Q01");
  EXPECT_EQ(w->往来列表.ListIndex(), -1);
  EXPECT_EQ(w->往来明细表框.ListIndex(), -1);
  Reply();
  w->SaveCounterpartyInfo();
  EXPECT_EQ(said.back(), "请选择科目名称");
  EXPECT_EQ(Records("dwxx.edb"), 3);
  // An account chosen without a name: what was typed would go under no name, found by no choice.
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  w->编辑框15.SetText("C09");
  Reply();
  w->SaveCounterpartyInfo();
  EXPECT_EQ(said.back(), "请选择单位名称名称");
  EXPECT_EQ(Records("dwxx.edb"), 3);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Counterparties, DeletingAnAccountNamesItInTheQuestion) {
  auto w = Open<OW>();
  w->往来列表.SetListIndex(1);
  Reply();
  w->DeleteCounterpartyAccount();
  EXPECT_EQ(said, (Strings{"即将删除应付账款，如果已设置单位信息，也将全部删除，请慎重选择"}));
  EXPECT_EQ(ItemsOf(w->往来列表), (Strings{"应收账款"}));
  EXPECT_EQ(Records("dwxx.edb"), 1);
  // A counterparty of the chosen account goes without a question.
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  w->往来明细表框.SetListIndex(0);
  w->DeleteCounterpartyInfo();
  EXPECT_EQ(Records("dwxx.edb"), 0);
  EXPECT_EQ(ItemsOf(w->往来明细表框), (Strings{"城南商场"}));
  EXPECT_TRUE(surprises.empty());
}

// With dwxx.edb no table, 保存 and both deletes each say in one box the table, the engine's reason
// and their word, and keep the lists.
TEST_F(Counterparties, AFailedSaveOrDeleteSaysTheTableAndWhyAndKeepsTheLists) {
  auto w = Open<OW>();
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  w->往来明细表框.SetListIndex(0);
  ASSERT_TRUE(rt::WriteFileBytes(Table("dwxx.edb"), "no table"));
  Reply();
  w->SaveCounterpartyInfo();
  Reply();
  w->DeleteCounterpartyInfo();
  Reply();
  Reply();
  w->DeleteCounterpartyAccount();
  ASSERT_EQ(said.size(), 4u);
  const std::string named = "无法读取 " + tarvin::ShownFileName(Table("dwxx.edb")) + "（";
  for (const auto& [i, word] :
       {std::pair<std::size_t, std::string>{0, "保存失败"}, {1, "删除失败"}, {3, "删除失败"}}) {
    EXPECT_EQ(said[i].rfind(named, 0), 0u) << said[i];
    EXPECT_GT(said[i].size(), named.size() + word.size() + 4) << "the engine's reason: " << said[i];
    EXPECT_TRUE(said[i].ends_with("，" + word)) << said[i];
  }
  EXPECT_EQ(ItemsOf(w->往来明细表框), (Strings{"城北商场", "城南商场"}));
  EXPECT_EQ(ItemsOf(w->往来列表), (Strings{"应收账款", "应付账款"}));
  EXPECT_TRUE(surprises.empty());
}

// dwxx.edb that cannot be read is said with its reason by the page's load, by choosing a name and
// by a lookup, never shown as a table without counterparties ("信息不存在", empty boxes).
TEST_F(Counterparties, AnUnreadableTableIsSaidNotShownAsNoData) {
  ASSERT_TRUE(rt::WriteFileBytes(Table("dwxx.edb"), "no table"));
  Reply();
  auto w = Open<OW>();
  EXPECT_TRUE(ItemsOf(w->往来列表).empty());
  w->往来列表.AddItem("应收账款");
  w->往来列表.SetListIndex(0);
  w->ListCounterparties();
  Reply();
  w->往来明细表框.SetListIndex(0);  // chosen: the page shows its data
  w->组合框1.SetListIndex(2);
  w->编辑框26.SetText("张三");
  Reply();
  w->LookUpCounterpartyInfo();
  ASSERT_EQ(said.size(), 3u);
  for (const std::string& text : said) {
    EXPECT_TRUE(text.ends_with("单位信息读取失败")) << text;
    EXPECT_NE(text.find("dwxx.edb"), std::string::npos) << "the file and its reason go with it: " << text;
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, ThePrintHeadersFollowTheRadioButtons) {
  rt::SetClockForTest(rt::DateTime::FromParts(2026, 3, 2, 9, 0));
  struct Case {
    rt::RadioButton OW::*radio;
    const char* title;
    const char* left;
  } cases[] = {
      {&OW::上总单选框, "上年总账科目余额结转表--上年初始化", "结转年度：2025年12月"},
      {&OW::本总单选框, "本年上月总账科目实际发生额累计表", "结转月份：2026年2月"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    auto w = OpenGrid(c.radio);
    w->PrintOpeningGrid();
    const rt::HWND preview = module.Print().table_print.Preview();
    ASSERT_NE(preview, 0u);
    const rt::print::Page& page = rt::print::PreviewDocument(preview)->pages.at(0);
    EXPECT_NE(report_test::FindText(page, c.title), nullptr) << report_test::AllTexts(page);
    EXPECT_NE(report_test::FindText(page, c.left), nullptr) << report_test::AllTexts(page);
    EXPECT_NE(report_test::FindText(page, "核算单位：总店"), nullptr);
    EXPECT_NE(report_test::FindText(page, "负债权益合计"), nullptr);
    rt::DestroyWindow(preview);
  }
  // Before a period kind is chosen the grid prints with no title and no left header.
  auto w = Open<OW>();
  w->PrintOpeningGrid();
  const rt::HWND preview = module.Print().table_print.Preview();
  ASSERT_NE(preview, 0u);
  const rt::print::Page& page = rt::print::PreviewDocument(preview)->pages.at(0);
  EXPECT_EQ(report_test::AllTexts(page).find("结转"), std::string::npos) << report_test::AllTexts(page);
  EXPECT_EQ(report_test::FindText(page, "本年上月总账科目实际发生额累计表"), nullptr);
  EXPECT_NE(report_test::FindText(page, "核算单位：总店"), nullptr) << report_test::AllTexts(page);
  rt::DestroyWindow(preview);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Opening, F1AsksForTopic75) {
  auto w = Open<OW>();
  w->RequestHelp();
  EXPECT_EQ(context.help.Recorded().back(), (tarvin::HelpRequest{"Tarvin软件说明书", 75}));
  EXPECT_EQ(w->form.Width(), OW::kWidth);
}

}  // namespace
}  // namespace ledgers_test
