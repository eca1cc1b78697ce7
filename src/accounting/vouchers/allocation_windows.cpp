/*
 * Runs two modal windows that split a voucher line's amount over the detail columns of its
 * account. The allocation window loads the line's row of a working table into a grid, takes shares
 * typed by hand or worked out from a scheme, and writes them back. The scheme window, opened from
 * it, edits the named sets of percentages. In both, Create must return true before ShowModal,
 * since it builds the controls, fills the grid and connects the events. The arithmetic and the
 * scheme storage sit in the free functions of line_allocation.h; the code here reads cells,
 * reports refusals and places results.
 */
#include "accounting/vouchers/allocation_windows.h"

#include <algorithm>
#include <cmath>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::string_view kSchemeTitle = "编辑分配方案";
constexpr std::string_view kAllocationTitle = "多栏账簿费用分摊";

}  // namespace

AllocationSchemeWindow::AllocationSchemeWindow(ui::UiInstance& accounting_ui, const AccountingModule& module,
                                               std::string account)
    : ui_(accounting_ui), module_(module), account_(std::move(account)) {}

// The event handlers capture this, so the form goes first, while the controls and fields they use
// are still alive.
AllocationSchemeWindow::~AllocationSchemeWindow() { form.Destroy(); }

// Create can refuse before the form exists; the box then has no owner window.
void AllocationSchemeWindow::Say(std::string_view text, int icon) {
  ui::ShowMessageBox(ui_.Ui(), form.Exists() ? form.Handle() : 0, text,
                     {.kind = ui::kBoxConfirm, .icon = icon});
}

// The structure is checked and opened before the form is made, so an account without one gets its
// message and no window. Its fields supply the grid's rows, one per detail column, with the
// percentages left blank. A scheme list that cannot be read is reported but does not stop the
// window: it opens with an empty list.
bool AllocationSchemeWindow::Create() {
  const std::string structure = AllocationTablePath(module_.UnitFolder(), account_, "fzpzmb");
  rt::TableFile table;
  if (structure.empty() || !rt::FileExists(structure)) {
    Say("尚未创建多栏账户明细科目或该科目不是多栏科目");
    return false;
  }
  // A structure that is there but cannot be read is no missing one: the file is named.
  if (!module_.OpenAccountingTable(structure, table)) {
    Say(UnreadText(TableUnread(structure), "分配方案不能编辑"), 16);
    return false;
  }
  if (!form.Create(kSchemeTitle, kSchemeTitle,
                   {.width = 520, .height = 360, .min_button = false, .max_button = false}))
    return false;
  const rt::HWND w = form.Handle();
  标签1.Create(w, "标签1", 12, 10, 496, 20,
               "新建分配方案请填写一个方案名称，打开一个分配方案请选择一个方案名称");
  编辑框1.Create(w, "编辑框1", 12, 36, 220, 24);
  LimitToFields(编辑框1, {{"hsk\\fpfa", AllocationSchemeFields(), "方案名称"}});
  方案编辑.Create(w, "方案编辑", 240, 36, 80, 24, "保存");
  方案表.Create(w, "方案表", 12, 70, 320, 276);
  列表框1.Create(w, "列表框1", 344, 36, 164, 310);
  const rt::GridHandle grid = 方案表.Grid();
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  // Each column takes 46% of the width in whole pixels: a grid 320 wide gives 147 and 147.
  for (int column = 0; column < 2; ++column) rt::GridSetColumnWidth(grid, column, 方案表.Width() * 46 / 100);
  rt::GridSetCellText(grid, 0, 0, "科目名称");
  rt::GridSetCellText(grid, 0, 1, "分配比例");
  LimitColumnToFields(方案表, 0, {{"hsk\\fpfa", AllocationSchemeFields(), "明细科目"}});
  MarkColumnFieldless(方案表, 1, kFigureBox);
  rt::GridSetReadOnly(grid, 0, 0, 0, 0, true);
  // Field numbers start at 1 and the first ten fields are fixed ones, so the details begin at
  // field 11.
  for (int field = AllocationWindow::kFixedColumns + 1; field <= table.FieldCount(); ++field) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, table.FieldName(field));
  }
  table.Close();
  // The lock covers the rows present at the time of the call, so it has to follow the appends.
  LockDetailNames();
  const std::optional<std::vector<std::string>> names = AllocationSchemeNames(module_, account_);
  if (names)
    列表框1.SetItems(*names);
  else
    Say(UnreadText(TableUnread(module_.UnitTable("fpfa.edb")), "分配方案不能列出"), 16);
  // Entering the name box empties it, so a new name is typed from scratch. A scheme picked from
  // the list keeps its name there as long as the box is not entered, and a save then replaces that
  // scheme.
  编辑框1.On(rt::Event::kGotFocus, [this] { 编辑框1.SetText(""); });
  列表框1.On(rt::Event::kChosen, [this] {
    if (列表框1.ListIndex() >= 0) OpenAllocationScheme(列表框1.ListIndex());
  });
  方案编辑.On(rt::Event::kClick, [this] { SaveAllocationScheme(); });
  return true;
}

// Shows a stored scheme in place of whatever the grid held. The scheme is read before the name box
// or the grid is touched, so a failed read leaves both as they were. The rows are now the scheme's
// own, in table order, and no longer the list taken from the structure in Create.
void AllocationSchemeWindow::OpenAllocationScheme(int item) {
  const std::string name = 列表框1.ItemText(item);
  const std::optional<std::vector<std::pair<std::string, double>>> scheme =
      ReadAllocationScheme(module_, account_, name);
  if (!scheme) {
    Say(UnreadText(TableUnread(module_.UnitTable("fpfa.edb")), "分配方案不能打开"), 16);
    return;
  }
  编辑框1.SetText(name);
  const rt::GridHandle grid = 方案表.Grid();
  // One row is the title row alone; all earlier detail rows are dropped.
  rt::GridSetRowCount(grid, 1);
  for (const auto& [detail, percentage] : *scheme) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, detail);
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(percentage));
  }
  LockDetailNames();
}

void AllocationSchemeWindow::LockDetailNames() {
  // A row is a detail column of the structure: a name typed over it would store a percentage no
  // column takes when the scheme allocates.
  const rt::GridHandle grid = 方案表.Grid();
  // With the title row alone there is nothing to lock, and the range from row 1 to the last row
  // would run backwards.
  if (rt::GridRowCount(grid) > 1) rt::GridSetReadOnly(grid, 1, 0, rt::GridRowCount(grid) - 1, 0, true);
}

// Reads every percentage first and stops at the first one refused, with the cursor on that cell,
// so nothing is stored from a half-read grid. The rules on the name and the total are checked by
// the free function, whose message is shown whether it succeeds or not.
void AllocationSchemeWindow::SaveAllocationScheme(const SchemeSaveProbe& probe) {
  const rt::GridHandle grid = 方案表.Grid();
  std::vector<std::pair<std::string, double>> rows;
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    // A blank percentage is 0; "20%" is refused, never read as 20.
    const TypedFigure percentage = ReadTypedFigure(rt::GridCellText(grid, row, 1), FigureKind::kRate, 0.0);
    if (!percentage) {
      Say(TypedFigureRefusal(rt::GridCellText(grid, row, 0) + "的分配比例", percentage));
      rt::GridMoveCursor(grid, row, 1);
      方案表.SetFocus();
      return;
    }
    rows.emplace_back(rt::GridCellText(grid, row, 0), *percentage);
  }
  const std::string name = 编辑框1.Text();
  // The qualifier is needed: inside the class the plain name finds this method, which hides the
  // free function.
  const SchemeSaveResult result = tarvin::SaveAllocationScheme(module_, account_, name, rows, probe);
  // Saving under a name already listed replaces that scheme, so the list gains an entry only for a
  // new name.
  if (result.ok && 列表框1.FindItem(name) < 0) 列表框1.AddItem(name);
  Say(result.message, result.icon);
}

// The instance, the module and the paths are held by reference and must outlive the window; the
// hand-off is the window's own copy.
AllocationWindow::AllocationWindow(ui::UiInstance& accounting_ui, const AccountingModule& module,
                                   const VoucherPaths& paths, LineAllocationHandOff hand_off)
    : ui_(accounting_ui), module_(module), paths_(paths), hand_off_(std::move(hand_off)) {}

AllocationWindow::~AllocationWindow() { form.Destroy(); }

bool AllocationWindow::Create() {
  if (!form.Create(kAllocationTitle, kAllocationTitle,
                   {.width = 640, .height = 200, .min_button = false, .max_button = false}))
    return false;
  const rt::HWND w = form.Handle();
  高级表格1.Create(w, "高级表格1", 12, 12, 616, 80);
  标签1.Create(w, "标签1", 12, 110, 60, 22, "分摊额");
  编辑框1.Create(w, "编辑框1", 72, 108, 120, 24);
  MarkFieldless(编辑框1, kFigureBox);
  标签2.Create(w, "标签2", 204, 110, 90, 22, "选择分摊比例");
  组合框1.Create(w, "组合框1", 294, 108, 140, 24);
  按钮3.Create(w, "按钮3", 446, 108, 80, 24, "比例编辑");
  按钮1.Create(w, "按钮1", 446, 150, 80, 28, "分摊");
  按钮2.Create(w, "按钮2", 540, 150, 80, 28, "保存");
  组合框1.On(rt::Event::kDropDown, [this] { FillSchemeChoice(); });
  按钮1.On(rt::Event::kClick, [this] { AllocateByScheme(); });
  按钮2.On(rt::Event::kClick, [this] { SaveAllocationLine(); });
  按钮3.On(rt::Event::kClick, [this] { EditSchemes(); });
  // The box starts with the hand-off's signed amount. Allocation and the total check read the box,
  // so an amount typed over it is the one that counts there.
  编辑框1.SetText(MoneyText(AllocationAmount(hand_off_)));
  return LoadWorkingRow();
}

// Brings the line's row up to date from the hand-off, then mirrors the table into the grid: titles
// in row 0, values in row 1, field n in column n - 1. Along the way it rebuilds share_columns_,
// which the share methods use to match a share's position to its grid column.
bool AllocationWindow::LoadWorkingRow() {
  const std::string path = paths_.WorkingAllocation(hand_off_.AllocationAccount);
  rt::TableFile working;
  const bool opened = module_.OpenAccountingTable(path, working);
  // A working table that cannot be read or take the line's row is said with its file: a window
  // that just did not open would read as a click that went nowhere.
  if (!opened || !WriteWorkingAllocationRow(working, hand_off_)) {
    Say(FailureText(TableWriteFailure(path, opened), "不能分摊"), 16);
    return false;
  }
  // The details the chart lists; an account it lists none for (an older chart) offers every column.
  std::vector<std::string> listed;
  const bool chart_lists =
      ReadDetailNames(module_, "dlkm.edb", hand_off_.AllocationAccount, listed) && !listed.empty();
  share_columns_.clear();
  const rt::GridHandle grid = 高级表格1.Grid();
  const int fields = working.FieldCount();
  rt::GridSetColumnCount(grid, fields);
  rt::GridSetRowCount(grid, 2);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  for (int field = 1; field <= fields; ++field) {
    const int column = field - 1;
    rt::GridSetCellText(grid, 0, column, working.FieldName(field));
    // A share an older build stored below the cent shows, and is saved again, as its cent.
    const rt::Value value = working.Read(field);
    const bool share = column >= kFixedColumns && value.kind() == rt::Value::Kind::Real;
    rt::GridSetCellText(grid, 1, column, share ? MoneyText(value.ToNumber()) : value.ToText());
    // A detail the chart no longer lists is hidden only while it is empty: at 0.00 it gets width 0
    // and a lock, at 12.50 it stays visible and counts as a share column.
    const bool taken_off =
        column >= kFixedColumns && chart_lists &&
        std::find(listed.begin(), listed.end(), working.FieldName(field)) == listed.end() &&
        std::fabs(value.ToNumber()) <= rt::TableFilter::kTolerance;
    // Hidden columns stay in the grid with their values, because the save walks the grid by field
    // position and writes them back from there.
    if (column < kFixedColumns || taken_off) {
      rt::GridSetColumnWidth(grid, column, 0);
      if (taken_off) rt::GridSetReadOnly(grid, 1, column, 1, column, true);
    } else {
      share_columns_.push_back(column);
      rt::GridSetColumnWidth(grid, column, 90);
      rt::GridSetColumnKind(grid, column, rt::kGridColumnNumber);
      rt::GridSetColumnDecimals(grid, column, 2);
    }
  }
  return true;
}

void AllocationWindow::Say(std::string_view text, int icon) {
  ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm, .icon = icon});
}

std::optional<double> AllocationWindow::ReadAmount() {
  const TypedFigure amount = ReadTypedFigure(编辑框1.Text(), FigureKind::kAmount);
  if (amount) return *amount;
  Say(TypedFigureRefusal("分摊额", amount));
  编辑框1.SetFocus();
  return std::nullopt;
}

std::vector<double> AllocationWindow::Shares() {
  const rt::GridHandle grid = 高级表格1.Grid();
  std::vector<double> shares;
  for (const int column : share_columns_) {
    const TypedFigure share = ReadTypedFigure(rt::GridCellText(grid, 1, column), FigureKind::kAmount, 0.0);
    shares.push_back(share ? *share : 0);
  }
  return shares;
}

// Checks the cells from the left and stops at the first one refused. Once all of them read, Shares
// reads the same cells again, and its fallback to 0 for an unreadable cell does not come into
// play.
std::optional<std::vector<double>> AllocationWindow::ReadShares() {
  const rt::GridHandle grid = 高级表格1.Grid();
  for (const int column : share_columns_) {
    const TypedFigure share = ReadTypedFigure(rt::GridCellText(grid, 1, column), FigureKind::kAmount, 0.0);
    if (share) continue;
    Say(TypedFigureRefusal(rt::GridCellText(grid, 0, column), share));
    rt::GridMoveCursor(grid, 1, column);
    高级表格1.SetFocus();
    return std::nullopt;
  }
  return Shares();
}

// shares[i] belongs to share_columns_[i], so the vector must be in the order Shares and
// AllocateByScheme produce. The loop stops at the shorter of the two.
void AllocationWindow::SetShares(const std::vector<double>& shares) {
  const rt::GridHandle grid = 高级表格1.Grid();
  for (std::size_t i = 0; i < shares.size() && i < share_columns_.size(); ++i)
    rt::GridSetCellText(grid, 1, share_columns_[i], MoneyText(shares[i]));
}

// Runs at each drop-down, so schemes saved in the meantime appear without reopening the window.
// The names come in table order, and a failed read empties the list before the message.
void AllocationWindow::FillSchemeChoice() {
  const std::optional<std::vector<std::string>> names =
      AllocationSchemeNames(module_, hand_off_.AllocationAccount, false);
  组合框1.SetItems(names.value_or(std::vector<std::string>{}));
  if (!names) Say(UnreadText(TableUnread(module_.UnitTable("fpfa.edb")), "分配方案不能列出"), 16);
}

// Matches the scheme to the offered columns by their titles and gives a column without a row in
// the scheme 0 percent. A percentage for a detail that is not offered is lost, and the correction
// puts its part on the first column: 1000 with A at 60 and B at 40, where A alone is offered,
// first gives A 600 and then the missing 400.
void AllocationWindow::AllocateByScheme() {
  const std::string name = 组合框1.Text();
  // Without a chosen scheme the button checks the typed shares against the amount and corrects
  // them.
  if (name.empty()) {
    CheckAllocationTotal();
    return;
  }
  const std::optional<double> amount = ReadAmount();
  if (!amount) return;
  const std::optional<std::vector<std::pair<std::string, double>>> scheme =
      ReadAllocationScheme(module_, hand_off_.AllocationAccount, name);
  // An unread scheme would put the whole amount on the first column: the shares stay as typed.
  if (!scheme) {
    Say(UnreadText(TableUnread(module_.UnitTable("fpfa.edb")), "不能分摊"), 16);
    return;
  }
  const rt::GridHandle grid = 高级表格1.Grid();
  std::vector<double> percentages;
  for (const int column : share_columns_) {
    const std::string detail = rt::GridCellText(grid, 0, column);
    double percentage = 0;
    for (const auto& row : *scheme) {
      if (row.first == detail) {
        percentage = row.second;
        break;
      }
    }
    percentages.push_back(percentage);
  }
  SetShares(SharesByScheme(*amount, percentages));
}

// A mismatch is not a refusal: after the message the shares are corrected in the grid and the
// result is still true, so a save goes on with the new figures. With an amount of 100 and shares
// of 60 and 30, the first share becomes 70.
bool AllocationWindow::CheckAllocationTotal() {
  const std::optional<double> amount = ReadAmount();
  if (!amount) return false;
  std::optional<std::vector<double>> shares = ReadShares();
  if (!shares) return false;
  double total = 0;
  for (const double share : *shares) total += share;
  if (std::fabs(total - *amount) <= rt::TableFilter::kTolerance) return true;
  rt::StandardMessageBox("金额不相等,系统将为你修改", rt::kBoxOk | rt::kBoxCritical, {}, form.Handle());
  CorrectAllocationDifference(*shares, *amount);
  SetShares(*shares);
  return true;
}

// Writes the grid's row back to the working row of the same 行次. The table is opened afresh, as the
// one used for loading was local to LoadWorkingRow. Each early return leaves the window open; the
// form closes only after the write has succeeded.
void AllocationWindow::SaveAllocationLine() {
  if (!CheckAllocationTotal()) return;
  const std::string path = paths_.WorkingAllocation(hand_off_.AllocationAccount);
  rt::TableFile working;
  const bool opened = module_.OpenAccountingTable(path, working);
  // A save that cannot write says the file and keeps the window open with the shares as typed.
  const auto failed = [&] { Say(FailureText(TableWriteFailure(path, opened), "保存失败"), 16); };
  if (!opened) return failed();
  rt::TableFilter line;
  line.NumberEquals("行次", hand_off_.行次);
  working.First();
  // The line's row, made again when it went since the window opened.
  if (!working.Find(line) && !working.AppendBlank()) return failed();
  const rt::GridHandle grid = 高级表格1.Grid();
  std::vector<rt::FieldValue> values;
  std::vector<std::string> names;
  // Column c stands for field c + 1. The loop is bounded by both counts, so neither a missing cell
  // nor a missing field is addressed.
  for (int column = 0; column < rt::GridColumnCount(grid) && column < working.FieldCount(); ++column) {
    names.push_back(working.FieldName(column + 1));
  }
  for (int column = 0; column < static_cast<int>(names.size()); ++column) {
    // 余额 is left out of the write and keeps what the row already holds.
    if (names[column] == "余额") continue;
    const std::string text = rt::GridCellText(grid, 1, column);
    const rt::FieldType type = working.Field(column + 1).type;
    if (type == rt::FieldType::Text) {
      values.emplace_back(names[column], text);
    } else if (column >= kFixedColumns) {
      // The shares were read as typed amounts by the check above.
      values.emplace_back(names[column], ReadTypedFigure(text, FigureKind::kAmount, 0.0).value.value_or(0));
    } else {
      // The fixed number columns are hidden and hold text put there by the load, so they are
      // converted without the typed-amount check.
      values.emplace_back(names[column], rt::TextToNumber(text));
    }
  }
  if (!working.Write(values)) return failed();
  working.Close();
  form.Close();
}

// The combo box needs no refresh afterwards, since it reads the scheme names again when it drops
// down.
void AllocationWindow::EditSchemes() {
  AllocationSchemeWindow schemes(ui_, module_, hand_off_.AllocationAccount);
  if (schemes.Create()) schemes.ShowModal();
}

}  // namespace tarvin
