/*
 * Runs a modal editor for accounting units: a grid holds the loaded units and five boxes hold the
 * one being entered. Create builds the form, controls, events and columns, then fills the rows;
 * moving the grid's cursor copies a row into the boxes. Saving, changing and deleting hand the box
 * or row texts to the unit functions and touch the grid only when the outcome says done, without
 * reloading the list. Changes to operators' texts gather in one flag, which the opener returns
 * after the window closes.
 */
#include "admin/accounting_units_window.h"

#include <utility>

#include "admin/system_frame.h"
#include "admin/unit_windows.h"
#include "core/entry_fields.h"
#include "dialogs/grid_print_setup.h"
#include "dialogs/window_routines.h"
#include "runtime/grid/grid.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr std::string_view kUnitList = "tzrb\\hsdw";
constexpr std::string_view kUnitsDefaultSkin = "skin\\bk\\2.jpg";
constexpr int kMargin = 18;
constexpr int kGridTop = 36;
constexpr int kGridWidth = 673;
constexpr int kGridHeight = 400;
// 36 + 400 + 4 = 440, so the picture follows the grid when the grid's height changes.
constexpr int kPictureTop = kGridTop + kGridHeight + 4;
constexpr int kPictureHeight = 72;
constexpr int kBoxHeight = 22;
constexpr int kUnitsButtonWidth = 72;
constexpr int kUnitsButtonHeight = 28;
// The grid's columns with their shares of its width in percent: 单位代码, 单位名称, 单位地址,
// 法人代表 and 单位税号 under the header "联系电话".
constexpr std::pair<std::string_view, int> kColumns[] = {
    {"单位代码", 12}, {"单位名称", 23}, {"单位地址", 28}, {"法人代表", 12}, {"联系电话", 20}};

// The first two characters of a GBK text.
std::string FirstTwoCharacters(const std::string& text) {
  // The end moves on by whole characters, so a two-byte character is not cut in half: two Chinese
  // characters give a key of 4 bytes. A shorter text comes back whole.
  std::size_t end = 0;
  for (int character = 0; character < 2 && end < text.size(); ++character)
    end += rt::GbkCharLength(text, end);
  return text.substr(0, end);
}

}  // namespace

AccountingUnitsWindow::AccountingUnitsWindow(ui::UiInstance& system, const SubApplicationModule& module)
    : host(system.Ui()), system_(system), module_(module) {}

// The form is the first member and would be destroyed last, after the controls; destroying it here
// takes the window down while the host and control objects still exist.
AccountingUnitsWindow::~AccountingUnitsWindow() { form.Destroy(); }

bool AccountingUnitsWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption, dialogs::FixedDialogOptions(kWidth, kHeight, owner))) return false;
  // The skin is kept under the main window's title, whose first two characters are the key.
  const SharedContext& context = module_.Context();
  const std::string key = FirstTwoCharacters(rt::GetWindowTextString(context.owner_window));
  const std::string skin = dialogs::ReadWindowSkin(context.program_folder, key, kUnitsDefaultSkin);
  // The host and all controls need the form's handle, so this comes after form.Create. The same
  // skin bytes later fill the picture behind the boxes.
  host.Attach(form.Handle(),
              SystemWindowFrame(skin, ui::kFrameIcon | ui::kFrameCaptionText | ui::kFrameCloseButton));
  CreateControls();
  图片框1.SetPictureBytes(skin);
  BindEvents();
  const rt::GridHandle grid = 核算单位表格.Grid();
  // Row 0 is the header and the only row for now; units are appended below it, so the first unit
  // lands in row 1.
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, static_cast<int>(std::size(kColumns)));
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
    rt::GridSetCellText(grid, 0, column, kColumns[column].first);
    // Multiplying before dividing keeps the precision: at a width of 673, 23 percent gives 15479 /
    // 100 = 154. The shares add up to 95, which leaves a strip of the grid free.
    rt::GridSetColumnWidth(grid, column, 核算单位表格.Width() * kColumns[column].second / 100);
  }
  FillUnitRows();
  host.RedrawElement();
  return true;
}

void AccountingUnitsWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  核算单位表格.Create(window, "核算单位表格", kMargin, kGridTop, kGridWidth, kGridHeight);
  图片框1.Create(window, "图片框1", kMargin, kPictureTop, kGridWidth, kPictureHeight, true);
  // Two rows of boxes on the picture: code and name, legal representative and telephone; the
  // address box under its label on the right.
  const int row1 = kPictureTop + 10;
  const int row2 = kPictureTop + 40;
  const int first = kMargin + 8;
  const int second = kMargin + 208;
  const int third = kMargin + 440;
  标签1.Create(window, "标签1", first, row1, 74, kBoxHeight, "*单位编号：");
  代码编辑框.Create(window, "代码编辑框", first + 76, row1, 110, kBoxHeight);
  标签2.Create(window, "标签2", second, row1, 74, kBoxHeight, "*单位名称：");
  名称编辑框.Create(window, "名称编辑框", second + 76, row1, 140, kBoxHeight);
  标签3.Create(window, "标签3", first, row2, 74, kBoxHeight, "法人代表：");
  法人编辑框.Create(window, "法人编辑框", first + 76, row2, 110, kBoxHeight);
  标签4.Create(window, "标签4", second, row2, 74, kBoxHeight, "联系电话：");
  税号编辑框.Create(window, "税号编辑框", second + 76, row2, 140, kBoxHeight);
  标签5.Create(window, "标签5", third, row1, 74, kBoxHeight, "单位地址：");
  // The box ends 8 short of the picture's right edge: 18 + 673 - 8 - 458 = 225 wide.
  地址编辑框.Create(window, "地址编辑框", third, row2, kMargin + kGridWidth - 8 - third, kBoxHeight);
  // The code is stored as a number and names the unit's folder; the rest go to hsdw as typed.
  MarkFieldless(代码编辑框, kDigitsKey);
  LimitToFields(名称编辑框, {{kUnitList, AccountingUnitFields(), "单位名称"}});
  LimitToFields(法人编辑框, {{kUnitList, AccountingUnitFields(), "法人代表"}});
  LimitToFields(税号编辑框, {{kUnitList, AccountingUnitFields(), "单位税号"}});
  LimitToFields(地址编辑框, {{kUnitList, AccountingUnitFields(), "单位地址"}});
  // One row at the bottom right: 新建, 保存, 修改, 删除, 打印.
  const int buttons_y = kPictureTop + kPictureHeight + 12;
  // Right-aligned to the grid: five buttons of 72 and four gaps of 6 take 384, so the first starts
  // at 691 - 384 = 307 and the last ends at 691.
  int x = kMargin + kGridWidth - 5 * kUnitsButtonWidth - 4 * 6;
  for (auto [button, name, caption] :
       {std::tuple{&按钮1, "按钮1", "新建"}, std::tuple{&按钮23, "按钮23", "保存"},
        std::tuple{&按钮2, "按钮2", "修改"}, std::tuple{&按钮24, "按钮24", "删除"},
        std::tuple{&按钮3, "按钮3", "打印"}}) {
    button->Create(window, name, x, buttons_y, kUnitsButtonWidth, kUnitsButtonHeight, caption);
    x += kUnitsButtonWidth + 6;
  }
}

void AccountingUnitsWindow::BindEvents() {
  核算单位表格.On(rt::GridEvent(rt::kGridCursorMoved), [this] { RowChosen(); });
  按钮1.On(rt::Event::kClick, [this] { ClearBoxes(); });
  按钮23.On(rt::Event::kClick, [this] { SaveUnit(); });
  按钮2.On(rt::Event::kClick, [this] { ChangeUnit(); });
  按钮24.On(rt::Event::kClick, [this] { DeleteUnit(); });
  按钮3.On(rt::Event::kClick, [this] { PrintUnits(); });
}

// Appends the units in loaded order below the header. When loading fails, the header stays alone
// and the window still opens.
void AccountingUnitsWindow::FillUnitRows() {
  std::vector<AccountingUnit> units;
  if (!LoadAccountingUnits(module_, units)) {
    // An empty list would read as a shop without units.
    Show(UnitListUnreadText(module_.Context()), 16);
    return;
  }
  const rt::GridHandle grid = 核算单位表格.Grid();
  for (const AccountingUnit& unit : units) WriteRow(rt::GridAppendRow(grid), unit);
}

void AccountingUnitsWindow::WriteRow(int row, const AccountingUnit& unit) {
  const rt::GridHandle grid = 核算单位表格.Grid();
  rt::GridSetCellText(grid, row, 0, unit.code);
  rt::GridSetCellText(grid, row, 1, unit.name);
  rt::GridSetCellText(grid, row, 2, unit.address);
  rt::GridSetCellText(grid, row, 3, unit.legal_representative);
  rt::GridSetCellText(grid, row, 4, unit.telephone);
}

int AccountingUnitsWindow::ChosenRow() const {
  const rt::GridHandle grid = 核算单位表格.Grid();
  const int row = rt::GridCursorRow(grid);
  // Zero can stand for no choice because row 0 is the header. The upper bound also rejects a
  // cursor left past the last row.
  return row >= 1 && row < rt::GridRowCount(grid) ? row : 0;
}

AccountingUnit AccountingUnitsWindow::BoxUnit() const {
  // The values are positional: address comes third and legal representative fourth, as in the
  // grid's columns, not in the order the boxes stand on the picture.
  return {代码编辑框.Text(), 名称编辑框.Text(), 地址编辑框.Text(), 法人编辑框.Text(), 税号编辑框.Text()};
}

void AccountingUnitsWindow::RowChosen() {
  const int row = ChosenRow();
  if (row == 0) return;
  ClearBoxes();
  const rt::GridHandle grid = 核算单位表格.Grid();
  代码编辑框.SetText(rt::GridCellText(grid, row, 0));
  名称编辑框.SetText(rt::GridCellText(grid, row, 1));
  地址编辑框.SetText(rt::GridCellText(grid, row, 2));
  法人编辑框.SetText(rt::GridCellText(grid, row, 3));
  税号编辑框.SetText(rt::GridCellText(grid, row, 4));
}

void AccountingUnitsWindow::ClearBoxes() {
  // Only the boxes change. The grid's cursor stays, so 修改 and 删除 still act on the same row after
  // 新建.
  for (rt::EditBox* box : {&代码编辑框, &名称编辑框, &法人编辑框, &税号编辑框, &地址编辑框}) box->SetText("");
}

void AccountingUnitsWindow::SaveUnit() {
  const AccountingUnit unit = BoxUnit();
  const UnitOutcome outcome = CreateUnit(module_, unit);
  ShowOutcome(outcome);
  // The new row takes the texts sent to CreateUnit and goes to the end; after a refusal the boxes
  // keep their input for another try.
  if (outcome.done) WriteRow(rt::GridAppendRow(核算单位表格.Grid()), unit);
}

void AccountingUnitsWindow::ChangeUnit() {
  const int row = ChosenRow();
  if (row == 0) return;
  const rt::GridHandle grid = 核算单位表格.Grid();
  // The old code and name come from the grid because the boxes may already hold the new ones; the
  // remaining members stay empty.
  const AccountingUnit old{rt::GridCellText(grid, row, 0), rt::GridCellText(grid, row, 1)};
  const AccountingUnit unit = BoxUnit();
  // The qualifier is needed: inside the class, the plain name finds the member, which takes no
  // arguments.
  const UnitOutcome outcome = tarvin::ChangeUnit(module_, old, unit);
  // The flag only ever turns on, so a later change that leaves the operators alone cannot undo it.
  // It is taken even when the outcome is not done.
  operator_texts_changed_ = operator_texts_changed_ || outcome.operator_texts_changed;
  if (outcome.done) WriteRow(row, unit);
  ShowOutcome(outcome);
}

void AccountingUnitsWindow::DeleteUnit() {
  const int row = ChosenRow();
  if (row == 0) return;
  // Any answer but confirm leaves the unit, the grid and the boxes as they are.
  if (Show("本操作将删除指定单位的所有信息与数据，且不可恢复，请仔细核对后再操作,按确认将完成操作", 0,
           ui::kBoxCancelConfirm) != ui::kAnswerConfirm)
    return;
  const UnitOutcome outcome = tarvin::DeleteUnit(module_, rt::GridCellText(核算单位表格.Grid(), row, 0));
  operator_texts_changed_ = operator_texts_changed_ || outcome.operator_texts_changed;
  ShowOutcome(outcome);
  if (!outcome.done) return;
  rt::GridDeleteRow(核算单位表格.Grid(), row);
  // Cleared after the row is gone, so texts that a cursor move during the deletion puts into the
  // boxes do not remain.
  ClearBoxes();
}

void AccountingUnitsWindow::PrintUnits() {
  // Neither settings file nor section: the defaults' margins and title font apply.
  dialogs::ApplyGridPrintSetup({form.Handle(), 核算单位表格.Grid()}, "核算单位汇总表");
}

void AccountingUnitsWindow::ShowOutcome(const UnitOutcome& outcome) {
  // One box for each message, in list order; an empty list shows nothing.
  for (const UnitMessage& message : outcome.messages) Show(message.text, message.icon);
}

int AccountingUnitsWindow::Show(std::string_view text, int icon, int kind) {
  return ui::ShowMessageBox(system_.Ui(), form.Handle(), text, {.kind = kind, .icon = icon});
}

bool OpenAccountingUnitsWindow(ui::UiInstance& system, const SubApplicationModule& module, rt::HWND owner) {
  AccountingUnitsWindow window(system, module);
  // False means either that the window could not be made or that no operator text changed, so a
  // caller cannot tell the two apart.
  if (!window.Create(owner)) return false;
  window.ShowModal();
  return window.OperatorTextsChanged();
}

}  // namespace tarvin
