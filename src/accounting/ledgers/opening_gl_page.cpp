// Page 0 of 上年初始化: the grid 上年借方表 of the general-ledger accounts and its two entry rows.
#include <algorithm>
#include <cmath>
#include <map>

#include "accounting/ledgers/opening_balances_window.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// The balance counts as positive on the account's own side: with debit 100 and credit 30, "真"
// gives 70 and "假" gives -70. The string_view makes this a comparison of text; two const char*
// would be compared as addresses.
double BalanceOf(const char* direction, double debit, double credit) {
  return Cents(std::string_view(direction) == "真" ? debit - credit : credit - debit);
}

}  // namespace

// Ties a side to its part of the grid: its three figures stand directly right of account_column in
// the order debit, credit, balance, so columns 1 to 3 for assets and 6 to 8 for the other side.
// The references point at this window's own controls, so the result must not outlive the window.
OpeningBalancesWindow::SideParts OpeningBalancesWindow::PartsOf(Side side) {
  if (side == Side::kAsset) return {0, 标签6, 编辑框31, 编辑框32, 编辑框6, "真"};
  return {5, 标签7, 编辑框34, 编辑框35, 编辑框7, "假"};
}

// The grid is cut to its titles before anything is checked, so each refusal below leaves an empty
// grid rather than the rows of an earlier period.
void OpeningBalancesWindow::OpenOpeningGrid() {
  CutGridToTitles();
  if (编辑框4.Text().empty() || 编辑框5.Text().empty()) {
    Say("请填写会计年度");
    return;
  }
  if (gl_kind_ == OpeningPeriodKind::kNone) return;
  const std::optional<std::pair<double, double>> period = ReadPeriod(编辑框4, 编辑框5);
  if (!period) return;
  // A table that cannot be read is said and lists nothing, never accounts without their figures.
  ReadResult unread = ReadResult::Loaded();
  const auto accounts = OpeningGridAccounts(module_, gl_kind_, &unread);
  if (!accounts) {
    Say(UnreadText(unread, "科目读取失败"));
    return;
  }
  const std::string figures_table =
      gl_kind_ == OpeningPeriodKind::kPriorYear ? module_.UnitTable("bb.edb") : module_.VoucherTablePath();
  // Starts as an empty list, not as none: a table file that does not exist yet means no figures
  // are stored, while none after the read means the read failed.
  std::optional<std::vector<OpeningAmounts>> amounts(std::in_place);
  if (rt::FileExists(figures_table))
    amounts = ReadGlOpenings(module_, gl_kind_, period->first, period->second);
  if (!amounts) {
    Say(UnreadText(TableUnread(figures_table), "余额读取失败"));
    return;
  }
  const rt::GridHandle grid = 上年借方表.Grid();
  std::vector<const OpeningAccount*> sides[2];
  // The pointers lead into accounts, which must stay unchanged while sides is used. Any direction
  // other than "真" puts the account on the right.
  for (const OpeningAccount& a : *accounts) sides[a.direction == "真" ? 0 : 1].push_back(&a);
  const int body = static_cast<int>(std::max(sides[0].size(), sides[1].size()));
  const int last = body + 1;
  // One title row, the body and the totals row. With 5 accounts on the left and 3 on the right,
  // body is 5, the totals stand in row 6 and the grid has 7 rows; the right side of rows 4 and 5
  // stays without an account.
  rt::GridSetRowCount(grid, body + 2);
  for (int s = 0; s < 2; ++s)
    for (std::size_t i = 0; i < sides[s].size(); ++i)
      rt::GridSetCellText(grid, static_cast<int>(i) + 1, s * 5, sides[s][i]->account);
  rt::GridSetCellText(grid, last, 0, "资产合计");
  rt::GridSetCellText(grid, last, 5, "负债权益合计");

  std::map<std::string, OpeningAmounts> stored;
  for (const OpeningAmounts& a : *amounts) stored.emplace(a.account, a);  // the first record counts
  double sums[2][3] = {};
  for (int r = 1; r < last; ++r) {
    for (int s = 0; s < 2; ++s) {
      const auto found = stored.find(rt::GridCellText(grid, r, s * 5));
      // The shorter side has rows without an account, and a stored record with an empty name must
      // not put figures there.
      if (found == stored.end() || found->first.empty()) continue;
      // A figure an older build stored below the cent shows, and adds, as its cent.
      const double figures[3] = {Cents(found->second.debit), Cents(found->second.credit),
                                 Cents(found->second.balance)};
      for (int k = 0; k < 3; ++k) {
        rt::GridSetCellText(grid, r, s * 5 + 1 + k, MoneyText(figures[k]));
        sums[s][k] += figures[k];
      }
    }
  }
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 3; ++k) rt::GridSetCellText(grid, last, s * 5 + 1 + k, MoneyText(sums[s][k]));
  // Set only once the rows and totals are complete, because AddGlOpening relies on it to decide
  // whether the grid can be updated in place.
  grid_period_ = *period;
}

// The period is read before the question, so an unreadable one deletes nothing. The grid is opened
// again even when the reset fails, so it is filled from the tables and not from what was shown
// before.
void OpeningBalancesWindow::ResetOpeningBalances() {
  if (!上总单选框.Value() && !本总单选框.Value()) {
    Say("请选择综合打开余额的会计时间");
    return;
  }
  const std::optional<std::pair<double, double>> period = ReadPeriod(编辑框4, 编辑框5);
  if (!period) return;
  if (!Ask("真的要删除当前余额并重新设置吗？")) return;
  if (gl_kind_ != OpeningPeriodKind::kNone &&
      !ResetGlOpenings(module_, gl_kind_, period->first, period->second))
    Say(FailureText(module_.TablesFailure({gl_table_}), "保存失败"), ui::kIconError);
  OpenOpeningGrid();
}

void OpeningBalancesWindow::ShowOpeningGridRow() {
  const rt::GridHandle grid = 上年借方表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 0 || row >= rt::GridRowCount(grid)) return;
  rt::EditBox* boxes[] = {&编辑框31, &编辑框32, &编辑框6, &编辑框34, &编辑框35, &编辑框7};
  const int columns[] = {1, 2, 3, 6, 7, 8};
  // boxes and columns run in parallel, so a change to one needs the same change in the other. The
  // title and totals rows are shown as well; AddGlOpening refuses to store under them.
  for (int i = 0; i < 6; ++i) boxes[i]->SetText(rt::GridCellText(grid, row, columns[i]));
  标签6.SetCaption(rt::GridCellText(grid, row, 0));
  标签7.SetCaption(rt::GridCellText(grid, row, 5));
}

void OpeningBalancesWindow::RowUp() {
  const rt::GridHandle grid = 上年借方表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Row 1 is the first body row, so the cursor never moves up into the titles.
  if (row <= 1) return;
  rt::GridMoveCursor(grid, row - 1, 0);
  ShowOpeningGridRow();
}

void OpeningBalancesWindow::RowDown() {
  const rt::GridHandle grid = 上年借方表.Grid();
  const int row = rt::GridCursorRow(grid);
  // The last row holds the totals and can be reached: in a grid of 7 rows, row 5 moves to 6 and
  // row 6 stays.
  if (row < 0 || row >= rt::GridRowCount(grid) - 1) return;
  rt::GridMoveCursor(grid, row + 1, 0);
  ShowOpeningGridRow();
}

void OpeningBalancesWindow::AutoBalance(Side side) {
  // The focus is on its way into the balance box: a box that does not read says so at 添加.
  const SideParts p = PartsOf(side);
  const TypedFigure debit = ReadTypedFigure(p.debit.Text(), FigureKind::kAmount, 0.0);
  const TypedFigure credit = ReadTypedFigure(p.credit.Text(), FigureKind::kAmount, 0.0);
  // A blank debit or credit counts as 0, and a balance already in the box is overwritten.
  if (debit && credit) p.balance.SetText(rt::NumberToText(BalanceOf(p.direction, *debit, *credit)));
}

void OpeningBalancesWindow::AddGlOpening(Side side, const OpeningStoreProbe& probe) {
  const SideParts p = PartsOf(side);
  const std::optional<double> debit = ReadBox(p.debit, FigureKind::kAmount, "借方金额", 0.0);
  if (!debit) return;
  const std::optional<double> credit = ReadBox(p.credit, FigureKind::kAmount, "贷方金额", 0.0);
  if (!credit) return;
  // The balance is worked out afresh from debit and credit, so one typed by hand does not survive
  // to the read further down.
  p.balance.SetText(rt::NumberToText(BalanceOf(p.direction, *debit, *credit)));
  if (gl_table_.empty()) {
    Say("请选择会计时间");
    return;
  }
  if (编辑框4.Text().empty() || 编辑框5.Text().empty()) {
    Say("请填写上年12月余额时间");
    return;
  }
  const std::optional<std::pair<double, double>> period = ReadPeriod(编辑框4, 编辑框5);
  if (!period) return;
  // Only a body row whose side names an account takes figures: never the titles, the totals row
  // or an empty cell.
  const rt::GridHandle grid = 上年借方表.Grid();
  const int row = rt::GridCursorRow(grid);
  const int last = rt::GridRowCount(grid) - 1;
  const std::string account = row >= 1 && row < last ? rt::GridCellText(grid, row, p.account_column) : "";
  if (account.empty()) {
    Say("请选择科目名称");
    return;
  }
  const std::optional<double> balance = ReadBox(p.balance, FigureKind::kAmount, "余额", 0.0);
  if (!balance) return;
  if (std::fabs(BalanceOf(p.direction, *debit, *credit) - *balance) > 1e-7) {
    Say("借贷余不相等，请修改");
    return;
  }
  direction_ = p.direction;
  if (!rt::FileExists(gl_table_)) {
    Say("请点击综合打开按钮以创建数据库");
    return;
  }
  const OpeningFigures figures{period->first, period->second, account,  "",
                               *debit,        *credit,        *balance, direction_};
  if (!StoreFigures(gl_kind_, gl_table_, false, figures, probe)) return;
  // A grid_period_ of none differs from every period, so a grid without a listed period is also
  // reopened here.
  if (grid_period_ != *period) {
    // Stored under a period typed since 打开: the grid shows that period, not the one opened.
    OpenOpeningGrid();
    rt::GridMoveCursor(grid, row, 0);
  } else {
    // The totals take the row's old figures off and the new ones on, before the row changes. The
    // row shows what was stored, as plain numbers the totals read back.
    const double entered[3] = {*debit, *credit, *balance};
    for (int k = 0; k < 3; ++k) {
      const int column = p.account_column + 1 + k;
      // For a total of 500, an old figure of 120 and a new one of 150, the new total is 530.
      // Changing the row first would take off 150 instead of 120.
      const double total = rt::TextToNumber(rt::GridCellText(grid, last, column)) -
                           rt::TextToNumber(rt::GridCellText(grid, row, column)) + entered[k];
      rt::GridSetCellText(grid, last, column, MoneyText(total));
    }
    for (int k = 0; k < 3; ++k)
      rt::GridSetCellText(grid, row, p.account_column + 1 + k, rt::NumberToText(entered[k]));
  }
  // Reached only after a successful store; each refusal above returns earlier and keeps the typed
  // debit and credit for correction.
  p.debit.SetText("");
  p.credit.SetText("");
  p.balance.SetText("");
  p.debit.SetFocus();
}

}  // namespace tarvin
