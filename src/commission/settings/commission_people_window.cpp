/*
 * Lets the user pick commission people from the roster and give each one a scheme. Create fills
 * the roster list and the grid; adding and deleting then change grid rows alone, so the grid is
 * the one place that holds unsaved edits. The save checks the cells against their fields, then the
 * names, and only then replaces the whole table and reloads the module's people list.
 * stored_names_, filled once in Create, feeds the name check so that people who have left the
 * roster can still be saved.
 */
#include "commission/settings/commission_people_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commission/commission_tables.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "dialogs/dialog_controls.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

constexpr int kNameColumn = 0, kSchemeColumn = 1;

}  // namespace

// The handlers bound in Create capture this, so the form goes while every member still exists.
CommissionPeopleWindow::~CommissionPeopleWindow() { 提成人管理.Destroy(); }

bool CommissionPeopleWindow::Create() {
  if (!提成人管理.Create("提成人管理", "提成人管理", dialogs::FixedDialogOptions(kWidth, kHeight)))
    return false;
  分组框22.Create(提成人管理.Handle(), "分组框22", 8, 4, 440, 556, "选择提成人");
  const rt::HWND box = 分组框22.Handle();
  状态条1.Create(box, "状态条1", 8, 20, 424, 22);
  状态条1.SetParts({150});
  状态条1.SetPartText(0, "花名册");
  状态条1.SetPartText(1, "提成人");
  列表框1.Create(box, "列表框1", 8, 46, 142, 500);
  提成人表.Create(box, "提成人表", 156, 46, 276, 456);
  工具条22.Create(box, "工具条22", 156, 508, 276, 38);
  // The order of the captions must follow the button indexes declared in the class, which the
  // click handler compares with.
  for (const char* caption : {"增加", "删除", "保存", "打印"}) 工具条22.AddButton(caption);
  工具条22.On(rt::Event::kClick, [this](rt::ControlEvent& event) {
    if (event.item == kAddButton) AddPerson();
    if (event.item == kDeleteButton) DeletePerson();
    if (event.item == kSaveButton) SaveCommissionPeople();
  });
  列表框1.On(rt::Event::kDoubleClick, [this] { AddPerson(); });
  提成人表.On(rt::GridEvent(rt::kGridAboutToEdit), [this] {
    const rt::GridHandle grid = 提成人表.Grid();
    // Cleared first, or each further edit would list the two schemes again.
    rt::GridClearList(grid);
    rt::GridAddListItem(grid, "执行总额提成标准");
    rt::GridAddListItem(grid, "执行分区分商品标准");
  });
  提成人管理.On(rt::Event::kResized, [this] { Layout(); });

  const rt::ScopedSecret password = module_.TablePassword();
  std::vector<std::string> roster;
  // Not fatal: Create goes on, so the people stored earlier can still be shown and edited.
  if (const ReadResult read = ReadFieldTexts(RosterPath(module_), password.View(), "姓名", roster); !read)
    rt::StandardMessageBox(UnreadText(read, "花名册不能列出"), rt::kBoxCritical);
  列表框1.SetItems(roster);
  const rt::GridHandle grid = 提成人表.Grid();
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, true);
  rt::GridSetCellText(grid, 0, kNameColumn, "姓名");
  rt::GridSetCellText(grid, 0, kSchemeColumn, "提成方案");
  // The scheme is chosen from the list each edit refills.
  rt::GridSetColumnKind(grid, kSchemeColumn, rt::kGridColumnDropDown);
  LimitColumnToFields(提成人表, kNameColumn, {{"rsk\\tcyg", CommissionPeopleFields(), "姓名"}});
  rt::TableFile table;
  if (table.Open(CommissionPeoplePath(module_), password.View())) {
    for (bool more = table.First(); more; more = table.Next()) {
      // Remembered whether or not the roster has the name; without it RefusedNames would reject a
      // row that was already stored.
      stored_names_.push_back(table.ReadText(1));
      AppendPersonRow(stored_names_.back(), table.ReadText(2));
    }
  } else {
    // 保存 replaces the whole table: it fails on a table that cannot be opened, never empties it.
    rt::StandardMessageBox(UnreadText(TableUnread(CommissionPeoplePath(module_)), "提成人不能列出"),
                           rt::kBoxCritical);
  }
  Layout();
  return true;
}

void CommissionPeopleWindow::Layout() {
  const rt::GridHandle grid = 提成人表.Grid();
  const int width = 提成人表.Width();
  // Integer shares of the grid: a width of 276 gives 82 for the name and 165 for the scheme,
  // leaving 29 free.
  rt::GridSetColumnWidth(grid, kNameColumn, width * 3 / 10);
  rt::GridSetColumnWidth(grid, kSchemeColumn, width * 6 / 10);
}

void CommissionPeopleWindow::AddPerson() {
  const int chosen = 列表框1.ListIndex();
  if (chosen < 0) {
    rt::StandardMessageBox("请从花名册中选择人名。");
    return;
  }
  const std::string name = 列表框1.ItemText(chosen);
  if (const int row = RowOfName(name); row >= 1) {
    rt::GridMoveCursor(提成人表.Grid(), row, kNameColumn);
    return;
  }
  AppendPersonRow(name, "");
}

int CommissionPeopleWindow::AppendPersonRow(const std::string& name, const std::string& scheme) {
  const rt::GridHandle grid = 提成人表.Grid();
  const int row = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, row, kNameColumn, name);
  rt::GridSetCellText(grid, row, kSchemeColumn, scheme);
  // The range is one cell, so the scheme beside the name stays editable.
  rt::GridSetReadOnly(grid, row, kNameColumn, row, kNameColumn, true);
  return row;
}

int CommissionPeopleWindow::RowOfName(const std::string& name, int from) const {
  const rt::GridHandle grid = 提成人表.Grid();
  // Never starts above row 1, or the heading 姓名 would be compared as if it were a person.
  for (int row = std::max(from, 1); row < rt::GridRowCount(grid); ++row)
    if (rt::GridCellText(grid, row, kNameColumn) == name) return row;
  return -1;
}

// Walks the data rows from the top and stops at the first refusal, leaving row at the line to
// correct, or at -1 when all names pass. For the same name in rows 2 and 5 it leaves 5, the later
// one, so the caller's cursor lands on the row that was added twice.
std::string CommissionPeopleWindow::RefusedNames(int& row) const {
  const rt::GridHandle grid = 提成人表.Grid();
  std::vector<std::string> roster;
  for (int i = 0; i < 列表框1.Count(); ++i) roster.push_back(列表框1.ItemText(i));
  for (row = 1; row < rt::GridRowCount(grid); ++row) {
    const std::string name = rt::GridCellText(grid, row, kNameColumn);
    const auto holds = [&name](const std::vector<std::string>& names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    // An empty name is refused before any lookup, even if a stored record had one.
    if (name.empty() || (!holds(roster) && !holds(stored_names_)))
      return "第" + std::to_string(row) + "行的姓名“" + name +
             "”不在花名册中，提成人只能从花名册中选择：请删除这一行，再从花名册中增加。";
    // Looking below this row is enough: an equal name further up would have ended the loop there.
    if (const int twice = RowOfName(name, row + 1); twice >= 1) {
      row = twice;
      return "“" + name + "”在第" + std::to_string(RowOfName(name)) + "行和第" + std::to_string(twice) +
             "行重复，一个人只能保存一次：请删除重复的一行。";
    }
  }
  row = -1;
  return {};
}

void CommissionPeopleWindow::DeletePerson() {
  const rt::GridHandle grid = 提成人表.Grid();
  const int row = rt::GridCursorRow(grid);
  // The header is no person.
  if (row >= 1) rt::GridDeleteRow(grid, row);
}

void CommissionPeopleWindow::SaveCommissionPeople(const AppendProbe& probe) {
  const rt::GridHandle grid = 提成人表.Grid();
  // A name cut to its field would match nobody on the roster, or somebody else.
  if (const std::optional<dialogs::CellRefusal> refusal =
          FirstRefusedCell(CommissionPeoplePath(module_), module_.TablePassword().View(), grid, 1)) {
    rt::StandardMessageBox(refusal->message, rt::kBoxExclamation);
    dialogs::FocusRefusedCell(grid, *refusal);
    return;
  }
  int refused_row = -1;
  if (const std::string refusal = RefusedNames(refused_row); !refusal.empty()) {
    rt::StandardMessageBox(refusal, rt::kBoxExclamation);
    rt::GridMoveCursor(grid, refused_row, kNameColumn);
    return;
  }
  std::vector<std::vector<rt::Value>> records;
  // Record order is grid order, and the values follow the field order Create reads: name, then
  // scheme.
  for (int row = 1; row < rt::GridRowCount(grid); ++row)
    records.push_back({rt::GridCellText(grid, row, kNameColumn), rt::GridCellText(grid, row, kSchemeColumn)});
  if (!ReplaceAllRecords(CommissionPeoplePath(module_), module_.TablePassword().View(), records, probe)) {
    rt::StandardMessageBox(FailureText(module_.TablesFailure({CommissionPeoplePath(module_)}), "保存失败！"),
                           rt::kBoxCritical);
    return;
  }
  // The records are already stored here, so a failed reload gets its own message and the success
  // message still follows.
  if (const ReadResult read = ReloadCommissionPeopleList(module_, module_.PeopleLists()); !read)
    rt::StandardMessageBox(UnreadText(read, "提成人列表没有更新"), rt::kBoxCritical);
  rt::StandardMessageBox("保存成功！");
}

}  // namespace tarvin
