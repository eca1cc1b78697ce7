/*
 * Shows the sales regions in a grid beside a number box and a name box, and turns the buttons into
 * region adds, changes and deletes. The functions of sales_regions do the database work; the
 * window itself reads the table just once, in Load. After that the grid is kept in step by hand: a
 * row is appended, rewritten or removed once the matching call has returned kDone, so a refused
 * change leaves it as it was. Moving the grid's cursor copies that row into the boxes, and modify
 * and delete find their region by the cursor row, not by the boxes.
 */
#include "parties/region_window.h"

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "goods/goods_grid_helpers.h"
#include "parties/party_tables.h"
#include "parties/party_windows.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

RegionWindow::RegionWindow(CustomerModule& module, rt::HWND owner) : module_(module), owner_(owner) {}

// The form goes first, while the controls and whatever its handlers use still exist; the members
// are destroyed after this body, in reverse order of declaration.
RegionWindow::~RegionWindow() { form.Destroy(); }

// The handlers are attached before form.Create because the controls themselves are made in the
// kCreated handler. Load writes to the grid, so it has to wait until form.Create has succeeded.
bool RegionWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    区域设置高级表.Create(window, "区域设置高级表", 8, 8, 136, 248);
    number_caption.Create(window, "区域编号", 160, 20, 70, 18, "区域编号");
    编号框.Create(window, "编号框", 160, 40, 150, 22);
    name_caption.Create(window, "区域名称", 160, 76, 70, 18, "区域名称");
    名称框.Create(window, "名称框", 160, 96, 150, 22);
    MarkFieldless(编号框, kFigureBox);
    // A region's name is also its customers' 所属区域.
    LimitToFields(名称框, {{"khk\\fqsz", SalesRegionFields(), "区域名称"},
                           {"khk\\khsz", CustomerFields(), "所属区域"}});
    按钮1.Create(window, "按钮1", 160, 150, 70, 26, "新建");
    按钮2.Create(window, "按钮2", 240, 150, 70, 26, "保存");
    按钮6.Create(window, "按钮6", 160, 190, 70, 26, "修改");
    按钮4.Create(window, "按钮4", 240, 190, 70, 26, "删除");
  });
  区域设置高级表.On(rt::GridEvent(rt::kGridCursorMoved), [this] { RowToBoxes(); });
  // Entering the name without a number proposes one. New sets the focus here only after it has
  // filled the number box, so this handler does not start it a second time.
  名称框.On(rt::Event::kGotFocus, [this] {
    if (编号框.Text().empty()) New();
  });
  按钮1.On(rt::Event::kClick, [this] { New(); });
  按钮2.On(rt::Event::kClick, [this] { Add(); });
  按钮6.On(rt::Event::kClick, [this] { Modify(); });
  按钮4.On(rt::Event::kClick, [this] { Delete(); });
  if (!form.Create("销售区域设置", "销售区域设置", FixedDialogOptions(kWidth, kHeight, owner_))) {
    return false;
  }
  Load();
  return true;
}

// Titles and widths are set before the table is opened, so a table that cannot be read leaves a
// titled grid with no regions.
void RegionWindow::Load() {
  const rt::GridHandle grid = Grid();
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  rt::GridSetCellText(grid, 0, 0, "区域编号");
  rt::GridSetCellText(grid, 0, 1, "区域名称");
  FormatGridHeader(grid, 1);
  const int width = 区域设置高级表.Width();
  // A width of 136 gives columns of 54 and 68.
  rt::GridSetColumnWidth(grid, 0, width * 40 / 100);
  rt::GridSetColumnWidth(grid, 1, width * 50 / 100);
  module_.Tables().CloseAll();
  rt::TableFile regions;
  // An empty list would stand for no region: 新建 would propose 10001 again.
  if (!module_.OpenTable(module_.RegionTable(), regions))
    return Message(UnreadText(TableUnread(module_.RegionTable()), "销售区域不能列出"), rt::kBoxCritical);
  for (bool more = regions.First(); more; more = regions.Next()) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, regions.ReadText(1));
    rt::GridSetCellText(grid, row, 1, regions.ReadText(2));
  }
}

void RegionWindow::RowToBoxes() {
  const int row = rt::GridCursorRow(Grid());
  if (row < 1) return;
  编号框.SetText(rt::GridCellText(Grid(), row, 0));
  名称框.SetText(rt::GridCellText(Grid(), row, 1));
}

// Both boxes are emptied before the number is asked for, so a failed read leaves no earlier region
// in them. An unreadable table gives an empty number too, which is why `unread` is tested before
// an empty number is taken for a full range.
void RegionWindow::New() {
  编号框.SetText("");
  名称框.SetText("");
  std::string unread;
  const std::string number = RegionNextNumber(module_, &unread);
  编号框.SetText(number);
  // Without a number the name has nowhere to go: the box is said once, and the focus stays.
  if (!unread.empty()) return Message(unread + "，不能给出区域编号", rt::kBoxCritical);
  if (number.empty()) return Message("编号已满，请另外分类", 0);
  名称框.SetFocus();
}

void RegionWindow::Add() {
  const std::string number = 编号框.Text();
  const std::string name = 名称框.Text();
  const RegionResult result = RegionAdd(module_, number, name);
  switch (result.outcome) {
    case RegionOutcome::kDone:
      break;
    case RegionOutcome::kEmptyName:
      return Message("内容不能为空", 0);
    case RegionOutcome::kNameTooLong:
      return Message(TooLongMessage(RegionNameLimit()), 0);
    case RegionOutcome::kBadNumber:
      return RefuseNumber();
    case RegionOutcome::kNumberTaken:
      return Message("编号重复，请修改", 0);
    case RegionOutcome::kNameTaken:
      return Message("名称重复，请修改", 0);
    // Of these three RegionAdd gives only kWriteFailed; the others stand here because the switch
    // has no default.
    case RegionOutcome::kNotFound:
    case RegionOutcome::kHeld:
    case RegionOutcome::kWriteFailed:
      return Message(Failure("添加失败", result), rt::kBoxCritical);
  }
  const int row = rt::GridAppendRow(Grid());
  // The grid shows the number as it was read, not as it was typed: "10,002" becomes 10002. The
  // reading holds a value here, since RegionAdd answers kBadNumber to a number that does not read.
  rt::GridSetCellText(Grid(), row, 0, rt::NumberToText(*ReadRegionNumber(number)));
  rt::GridSetCellText(Grid(), row, 1, name);
  New();
}

// The number in the cursor row says which region to change, while the boxes give its new number
// and name. Moving the cursor first would lose what was typed, as RowToBoxes overwrites both
// boxes.
void RegionWindow::Modify() {
  const int row = rt::GridCursorRow(Grid());
  if (row < 1) return Message("请选择修改对象", 0);
  const RegionResult result =
      RegionModify(module_, rt::GridCellText(Grid(), row, 0), 编号框.Text(), 名称框.Text());
  switch (result.outcome) {
    case RegionOutcome::kDone:
      break;
    case RegionOutcome::kNumberTaken:
      return Message("编号重复，请修改", 0);
    case RegionOutcome::kNameTaken:
      return Message("名称重复，请修改", 0);
    case RegionOutcome::kEmptyName:
      return Message("内容不能为空", 0);
    case RegionOutcome::kNameTooLong:
      return Message(TooLongMessage(RegionNameLimit()), 0);
    case RegionOutcome::kBadNumber:
      return RefuseNumber();
    default:
      return Message(Failure("修改失败", result), rt::kBoxCritical);
  }
  rt::GridSetCellText(Grid(), row, 0, rt::NumberToText(*ReadRegionNumber(编号框.Text())));
  rt::GridSetCellText(Grid(), row, 1, 名称框.Text());
  Message("完成！", rt::kBoxInformation);
}

void RegionWindow::Delete() {
  const int row = rt::GridCursorRow(Grid());
  if (row < 1) return Message("请选择删除对象", 0);
  const RegionResult result = RegionDelete(module_, rt::GridCellText(Grid(), row, 0));
  switch (result.outcome) {
    case RegionOutcome::kDone:
      break;
    case RegionOutcome::kHeld:
      return Message(RegionHeldRefusal(rt::GridCellText(Grid(), row, 1)), rt::kBoxExclamation);
    default:
      return Message(Failure("删除失败", result), rt::kBoxCritical);
  }
  rt::GridDeleteRow(Grid(), row);
  // With the number box empty, the next focus on the name box starts a new region.
  编号框.SetText("");
  名称框.SetText("");
}

// Puts the reason before the window's word: the reason "无法写入 tck\tcb.edb" and the word "添加失败" give
// "无法写入 tck\tcb.edb，添加失败". Without a reason the word stands alone.
std::string RegionWindow::Failure(std::string_view word, const RegionResult& result) {
  // A region the grid shows that the table no longer has: another window deleted it.
  if (result.outcome == RegionOutcome::kNotFound)
    return std::string(word) + "：记录不存在，请关闭窗口后重新打开";
  return result.reason.empty() ? std::string(word) : result.reason + "，" + std::string(word);
}

void RegionWindow::RefuseNumber() {
  Message(RegionNumberRefusal(编号框.Text()), rt::kBoxExclamation);
  编号框.SetFocus();
}

void RegionWindow::Message(std::string_view text, int icon) {
  rt::StandardMessageBox(text, rt::kBoxOk | icon, {}, form.Handle());
}

}  // namespace tarvin
