// Line editing of the voucher window: the follow box and its quick codes, the account pick list,
// detail accounts, line kinds and colours, and appending and deleting lines.
#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "accounting/vouchers/event_pacer.h"
#include "accounting/vouchers/voucher_constants.h"
#include "accounting/vouchers/voucher_window.h"
#include "core/number_after.h"
#include "core/read_result.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// The interval of 时钟1 doubles as the in-progress mark of a double click: 0 means idle, and this
// value stands while the click is being handled.
constexpr int kBusyInterval = 500;

}  // namespace

// A click below the last row only hides the follow box; one on a row goes to ActOnVoucherCell
// under the wait window. The foot of the table is the row count times the height of row 0, so rows
// are taken as equally high: with 10 rows of 24, y = 240 still counts as inside and 241 does not.
void VoucherEntryWindow::OnVoucherGridDoubleClick(int, int y) {
  const rt::GridHandle grid = 凭证表.Grid();
  if (y - rt::GridRowCount(grid) * rt::GridRowHeight(grid, 0) > 1e-7) {
    跟随框.SetVisible(false);
    return;
  }
  // A second double click that arrives while the first is still being handled is dropped.
  if (时钟1.Interval() != 0) return;
  时钟1.SetInterval(kBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  {
    // The guard has a scope of its own so that it is released before the interval goes back to 0
    // and the next double click is let in.
    const rt::BusyGuard busy(form.Handle());
    ActOnVoucherCell(y);
  }
  时钟1.SetInterval(0);
}

// The cursor's column chooses the action; y only tells at which visible row the boxes are placed.
// With rows of 24, y = 53 gives k = 2, so the follow box stands 48 below the grid's top.
void VoucherEntryWindow::ActOnVoucherCell(int y) {
  const rt::GridHandle grid = 凭证表.Grid();
  const int cursor = rt::GridCursorRow(grid);
  // A negative cursor row is measured as row 0, and a height of 0 becomes 1, because the next line
  // divides by it.
  const int h = std::max(1, rt::GridRowHeight(grid, std::max(cursor, 0)));
  const int k = y / h;
  switch (rt::GridCursorColumn(grid)) {
    case kAccount:
      跟随框.Move(account_column_left_, k * h + 凭证表.Top(), general_list_width_, 跟随框.Height());
      // The list is placed one row under the follow box but stays hidden until
      // FilterAccountsByQuickCode or OpenGeneralAccountList shows it.
      科目列表框.Move(跟随框.Left(), 跟随框.Top() + h, general_list_width_, 科目列表框.Height());
      科目列表框.SetVisible(false);
      跟随框.SetVisible(true);
      跟随框.SetFocus();
      break;
    case kDetail:
      跟随框.SetVisible(false);
      科目列表框.Move(account_column_left_ + general_list_width_, k * h + h + 凭证表.Top(),
                      detail_list_width_, 科目列表框.Height());
      科目列表框.SetVisible(false);
      FillDetailAccountList();
      break;
    case kAllocation:
      StartLineAllocation();
      break;
    default:
      break;
  }
}

// Lists the details of the account that governs the cursor's line. The tables are tried in order
// and the first one with a match supplies the whole list; the two are not merged. Without an
// account or a match the list stays hidden.
void VoucherEntryWindow::FillDetailAccountList() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int cursor = rt::GridCursorRow(grid);
  // The governing account: the nearest line above naming an account without a detail of its own.
  std::string account = rt::GridCellText(grid, cursor, kAccount);
  // Lines that carry a detail are passed over. If row 2 names an account alone and row 3 holds
  // only a detail, a blank row 4 skips row 3 and takes the account of row 2.
  for (int row = cursor - 1; account.empty() && row >= kFirstRow; --row) {
    const std::string above_account = rt::GridCellText(grid, row, kAccount);
    const std::string above_detail = rt::GridCellText(grid, row, kDetail);
    // A line with neither account nor detail ends the group, so an account above the gap does not
    // govern this line.
    if (above_detail.empty() && above_account.empty()) break;
    if (above_detail.empty()) account = above_account;
  }
  if (account.empty()) {
    科目列表框.SetVisible(false);
    return;
  }
  EventPacer pacer;
  for (const char* table_name : {"slkm.edb", "dlkm.edb"}) {
    const std::string path = rt::JoinPath(paths_.unit, table_name);
    rt::TableFile details;
    rt::TableFilter filter;
    filter.Equals("总账科目", account);
    const int count = module_.OpenAccountingTable(path, details) ? details.Count(filter) : -1;
    if (count < 0) {
      // Unread, the account's details are unknown, not none.
      科目列表框.SetVisible(false);
      Say(UnreadText(TableUnread(path), "明细科目不能列出"), 16);
      return;
    }
    if (count == 0) continue;
    科目列表框.Clear();
    方向列表框.Clear();
    科目列表框.SetVisible(true);
    // Next steps off the record just listed before Find goes on; without it the same record would
    // be found again.
    for (bool more = details.First() && details.Find(filter); more;
         more = details.Next() && details.Find(filter)) {
      科目列表框.AddItem(details.ReadText("明细科目"));
      // The hidden direction list is filled in step with the visible one, since TakePickedAccount
      // reads both with one index.
      方向列表框.AddItem(details.ReadText("方向"));
      pacer.Step();
    }
    科目列表框.SetFocus();
    科目列表框.SetListIndex(0);
    return;
  }
  科目列表框.SetVisible(false);
}

// Writes the picked item into the cursor's cell, as an account or as a detail by column. The
// line's number and the account's kind are settled before a cell is changed, so a refusal leaves
// the line as it was.
void VoucherEntryWindow::TakePickedAccount() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int index = 科目列表框.ListIndex();
  科目列表框.SetVisible(false);
  const int row = rt::GridCursorRow(grid);
  if (index < 0 || row < kFirstRow) {
    凭证表.SetFocus();
    return;
  }
  const std::string item = 科目列表框.ItemText(index);
  const std::string direction = 方向列表框.ItemText(index);
  // 行次 stays unique and in the lines' order: a voucher shown again is sorted by it, and its first
  // line's 系统生成 marks the whole voucher, so a detail numbered below its header would stand above
  // it and make the operator's voucher read as system-made. The row's own place (row − 1), else the
  // line's number, else the one after the lines above, whichever lies between the numbered lines
  // above and below; when none does, the next after the largest.
  std::int64_t largest = 0;
  std::int64_t above = 0;
  // With no numbered line below, the upper bound stays open; above starts at 0, so a number given
  // is at least 1.
  std::int64_t below = std::numeric_limits<std::int64_t>::max();
  for (int other = kFirstRow; other < rt::GridRowCount(grid); ++other) {
    if (other == row) continue;
    const std::string text = rt::GridCellText(grid, other, kRowNumber);
    if (text.empty()) continue;
    const std::int64_t number = rt::TextToInt(text);
    largest = std::max(largest, number);
    if (other < row) above = std::max(above, number);
    if (other > row) below = std::min(below, number);
  }
  const std::string own = rt::GridCellText(grid, row, kRowNumber);
  std::optional<std::int64_t> fits;
  // On row 4, with 2 above and 5 below, the first candidate 3 fits. With 5 above and 6 below, 3 is
  // too small and 5 + 1 is not under 6, so unless the line's own number fits the search ends
  // empty. A line without a number offers 0, which cannot pass.
  for (const std::int64_t candidate :
       {std::int64_t{row} - 1, own.empty() ? 0 : std::int64_t{rt::TextToInt(own)}, above + 1}) {
    if (candidate > above && candidate < below && candidate <= std::numeric_limits<int>::max()) {
      fits = candidate;
      break;
    }
  }
  if (!fits) {
    fits = NumberAfter(largest, std::numeric_limits<int>::max());
    if (!fits) {
      Say("本张凭证的行次已达上限，无法再编号", 16);
      return;
    }
  }
  const int row_number = static_cast<int>(*fits);
  const std::string row_text = std::to_string(row_number);
  const int column = rt::GridCursorColumn(grid);
  // The chart gives the line its kind; unread, the line is left as it was rather than stored as a
  // plain line of what may be a three-column or multi-column account.
  std::int64_t kind = 0;
  if (column == kAccount) {
    const std::string chart_path = rt::JoinPath(paths_.unit, "zzkm.edb");
    rt::TableFile chart;
    rt::TableFilter filter;
    filter.Equals("总账科目", item);
    const int found = module_.OpenAccountingTable(chart_path, chart) ? chart.Count(filter) : -1;
    if (found < 0) {
      Say(UnreadText(TableUnread(chart_path), "科目不能选用"), 16);
      凭证表.SetFocus();
      return;
    }
    // An account the chart does not hold keeps kind 0 and gets no colour mark.
    if (found > 0 && chart.First() && chart.Find(filter)) kind = chart.ReadInt("属性");
  }
  if (column == kAccount) {
    // The old detail and direction belonged to the former account, so they go before the new one
    // is written.
    for (int cleared : {kColour, kDirection, kAccount, kDetail}) rt::GridSetCellText(grid, row, cleared, "");
    rt::GridSetCellText(grid, row, kAccount, item);
    rt::GridSetCellText(grid, row, kRowNumber, row_text);
    rt::GridSetCellText(grid, row, kDirection, direction);
    // The posting account is filled even on lines whose account cell stays blank: detail lines
    // below copy it from here.
    rt::GridSetCellText(grid, row, kPostingAccount, item);
    rt::GridSetCellLogical(grid, row, kSystemMade, false);
    跟随框.SetText("");
    rt::GridSetCellText(grid, row, kAllocation, "");
    if (kind == 1 || kind == 2 || kind == 3) {
      const std::string colour = kind == 1 ? "假" : kind == 2 ? "真" : "真假";
      rt::GridSetCellText(grid, row, kColour, colour);
      ColourRow(row, colour);
      // The allocation cell is unlocked for kind 3 and locked for kinds 1 and 2.
      rt::GridSetReadOnly(grid, row, kAllocation, row, kAllocation, kind != 3);
    }
    if (kind == 3) {
      // A new pick starts the line's allocation afresh.
      const std::string working = paths_.WorkingAllocation(item);
      rt::TableFile rows;
      if (!working.empty() && rt::FileExists(working) && module_.OpenAccountingTable(working, rows)) {
        rt::TableFilter line;
        line.NumberEquals("行次", row_number);
        if (rows.MarkDeleted(line)) rows.Purge();
      }
    }
  } else if (column == kDetail) {
    rt::GridSetCellText(grid, row, kDetail, item);
    rt::GridSetCellText(grid, row, kRowNumber, row_text);
    rt::GridSetCellText(grid, row, kAllocation, "");
    // An empty account cell means the detail stands on a line of its own under its account;
    // otherwise account and detail share the line.
    const bool detail_line = rt::GridCellText(grid, row, kAccount).empty();
    const int above = row - 1;
    const std::string above_colour = above >= kFirstRow ? rt::GridCellText(grid, above, kColour) : "";
    // A first detail line below turns a "真假" line into "真", a header with details under it. The
    // detail's own row is painted "假" only when it does not stand directly under such a line,
    // though its colour cell is set either way.
    if (above_colour == "真假" && detail_line) {
      rt::GridSetCellText(grid, above, kColour, "真");
      ColourRow(above, "真");
    } else if (!(above_colour == "真" && detail_line)) {
      ColourRow(row, "假");
    }
    rt::GridSetCellText(grid, row, kColour, "假");
    // Copying from the line directly above works along a chain: the second detail gets what the
    // first took from the header.
    if (detail_line && above >= kFirstRow) {
      rt::GridSetCellText(grid, row, kDirection, rt::GridCellText(grid, above, kDirection));
      rt::GridSetCellText(grid, row, kPostingAccount, rt::GridCellText(grid, above, kPostingAccount));
      rt::GridSetCellLogical(grid, row, kSystemMade, true);
    }
  }
  凭证表.SetFocus();
}

void VoucherEntryWindow::FilterAccountsByQuickCode() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Under a header that still awaits its details no general account may be chosen, so typing a
  // code does nothing there.
  if (row > kFirstRow && rt::GridCellText(grid, row - 1, kColour) == "真" &&
      rt::GridCellText(grid, row - 1, kDetail).empty()) {
    return;
  }
  const std::string code = 跟随框.Text();
  if (code.empty()) return;
  科目列表框.Clear();
  方向列表框.Clear();
  科目列表框.SetVisible(true);
  // Quick codes compare as GBK bytes, case as typed.
  for (const GeneralAccountRow& account : module_.Context().general_accounts) {
    // The code must match from the start: "ab" finds "abc" but not "xab". Item 2 of a row is its
    // quick code, 0 the account and 1 the direction.
    if (account[2].compare(0, code.size(), code) != 0) continue;
    科目列表框.AddItem(account[0]);
    方向列表框.AddItem(account[1]);
  }
}

void VoucherEntryWindow::OpenGeneralAccountList() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row > kFirstRow) {
    const std::string above_colour = rt::GridCellText(grid, row - 1, kColour);
    const std::string above_account = rt::GridCellText(grid, row - 1, kAccount);
    const std::string above_detail = rt::GridCellText(grid, row - 1, kDetail);
    if (above_colour == "真" && above_detail.empty()) return;
    // A line under a wholly blank one gets no list, so accounts are not entered below a gap.
    if (above_account.empty() && above_detail.empty()) return;
  }
  跟随框.SetVisible(false);
  科目列表框.SetVisible(true);
  科目列表框.Clear();
  方向列表框.Clear();
  for (const GeneralAccountRow& account : module_.Context().general_accounts) {
    科目列表框.AddItem(account[0]);
    方向列表框.AddItem(account[1]);
  }
  科目列表框.SetFocus();
  科目列表框.SetListIndex(0);
}

void VoucherEntryWindow::OnFollowBoxKey(int key) {
  const rt::GridHandle grid = 凭证表.Grid();
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  // The box is emptied and hidden before the cursor moves, so a half-typed code does not follow to
  // the next cell.
  const auto move_to = [&](int new_row, int new_column) {
    跟随框.SetText("");
    跟随框.SetVisible(false);
    rt::GridMoveCursor(grid, new_row, new_column);
  };
  switch (key) {
    case 38:  // up
      if (row > kFirstRow) move_to(row - 1, column);
      break;
    case 40:  // down
      if (row < rt::GridRowCount(grid) - 1) move_to(row + 1, column);
      break;
    case 37:  // left
      move_to(row, kSummary);
      break;
    case 39:  // right
      move_to(row, kDetail);
      break;
    default:
      break;
  }
}

// Whether the grid can be edited is switched for the whole grid as the cursor enters or leaves the
// allocation column. Account and detail cells are locked anew on each visit, over the current row
// count, so lines appended since are covered; they are filled from the lists instead.
void VoucherEntryWindow::OnVoucherCursorMoved() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int column = rt::GridCursorColumn(grid);
  if (column == kAllocation) {
    rt::GridSetEditable(grid, false);
  } else {
    rt::GridSetEditable(grid, true);
    if (column == kAccount || column == kDetail) {
      rt::GridSetReadOnly(grid, 1, column, rt::GridRowCount(grid) - 1, column, true);
    }
  }
  跟随框.SetVisible(false);
  科目列表框.SetVisible(false);
}

// A typed amount settles the line's colour mark. "真假" stays, "真" stays on a line that names an
// account, and everything else, an unmarked line included, becomes "假".
void VoucherEntryWindow::OnVoucherAmountEdited() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int column = rt::GridCursorColumn(grid);
  if (column != kDebit && column != kCredit) return;
  const int row = rt::GridCursorRow(grid);
  const std::string colour = rt::GridCellText(grid, row, kColour);
  if (colour == "真" && !rt::GridCellText(grid, row, kAccount).empty()) {
    ColourRow(row, "真");
  } else if (colour != "真假") {
    rt::GridSetCellText(grid, row, kColour, "假");
    ColourRow(row, "假");
  } else {
    ColourRow(row, "真假");
  }
}

void VoucherEntryWindow::AppendVoucherLine() {
  if (system_made_) {
    Say(kSystemMadeNoChange);
    return;
  }
  const rt::GridHandle grid = 凭证表.Grid();
  const int row = rt::GridAppendRow(grid);
  rt::GridSetAlignment(grid, row, kSummary, row, kDetail, 1);
  rt::GridSetAlignment(grid, row, kDebit, row, kCredit, 3);
  凭证表.SetFocus();
  rt::GridMoveCursor(grid, row, kSummary);
}

// The remaining lines keep their 行次. A gap does no harm, as TakePickedAccount needs numbers that
// rise, not numbers that follow on.
void VoucherEntryWindow::DeleteVoucherLine() {
  const rt::GridHandle grid = 凭证表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < kFirstRow) return;
  if (system_made_) {
    Say(kSystemMadeNoChange);
    return;
  }
  rt::GridDeleteRow(grid, row);
}

}  // namespace tarvin
