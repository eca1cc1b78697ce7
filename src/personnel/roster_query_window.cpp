/*
 * Puts three query forms and a way back to the full list into a child window of the roster. Each
 * form checks its own boxes, builds one RosterQuery and passes it to Run, which fills the result
 * table and then switches the roster window over to it. The window holds no roster data itself;
 * mode, description and messages all belong to the roster window. Create comes first, as it makes
 * the controls the other methods read.
 */
#include "personnel/roster_query_window.h"

#include "core/entry_fields.h"
#include "dialogs/tree_table.h"
#include "personnel/personnel_entry.h"
#include "personnel/roster_query.h"
#include "personnel/roster_window.h"
#include "runtime/files/files.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

// Only the reference is kept, so the roster window must outlive this one.
RosterQueryWindow::RosterQueryWindow(RosterWindow& roster) : roster_(roster) {}

RosterQueryWindow::~RosterQueryWindow() { form.Destroy(); }

bool RosterQueryWindow::Create() {
  if (!form.Create(kQueryWindowTitle, kQueryWindowTitle,
                   {.width = kWidth, .height = kHeight, .border = rt::FormBorder::kNone}))
    return false;
  // Placed from the right edge: in a client area 1000 wide the left side is at 1000 - 304 - 39 =
  // 657.
  if (!form.MakeChildOf(roster_.Handle(), roster_.form.ClientWidth() - kWidth - 39, RosterWindow::kViewerTop,
                        kWidth, kHeight)) {
    // IsOpen asks the form, so one that could not be placed in the roster window must not stay
    // behind.
    form.Destroy();
    return false;
  }
  CreateControls();
  // Needs the controls made just before. A table that does not open is reported there and does not
  // make Create fail.
  LoadChoices();
  rt::CreateFolder(roster_.Module().ScratchFile(""));
  form.Show();
  return true;
}

void RosterQueryWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  分组框1.Create(w, "分组框1", 8, 8, kWidth - 16, 120, "文本方式查询");
  对象标签1.Create(w, "对象标签1", 20, 32, 70, 22, "选择对象：");
  组合框1.Create(w, "组合框1", 92, 30, 190, 22);
  内容标签.Create(w, "内容标签", 20, 62, 70, 22, "填写内容：");
  组合框3.Create(w, "组合框3", 92, 60, 190, 22, rt::ComboStyle::kEditable);
  MarkFieldless(组合框3, kSearchBox);
  按钮1.Create(w, "按钮1", 200, 92, 82, 26, "查询");
  分组框2.Create(w, "分组框2", 8, 136, kWidth - 16, 150, "日期方式查询");
  对象标签2.Create(w, "对象标签2", 20, 160, 70, 22, "选择对象：");
  组合框2.Create(w, "组合框2", 92, 158, 190, 22);
  开始标签.Create(w, "开始标签", 20, 190, 70, 22, "开始日期：");
  日期框1.Create(w, "日期框1", 92, 188, 190, 22);
  结束标签.Create(w, "结束标签", 20, 220, 70, 22, "结束日期：");
  日期框2.Create(w, "日期框2", 92, 218, 190, 22);
  按钮2.Create(w, "按钮2", 200, 252, 82, 26, "查询");
  分组框3.Create(w, "分组框3", 8, 294, kWidth - 16, kHeight - 302, "部门查询");
  // The tree ends at 318 + 230 = 548, which leaves 8 above the buttons at 556.
  部门树型框.Create(w, "部门树型框", 20, 318, kWidth - 40, kHeight - 370);
  按钮3.Create(w, "按钮3", 20, kHeight - 44, 120, 26, "查询");
  按钮4.Create(w, "按钮4", kWidth - 140, kHeight - 44, 120, 26, "全部显示");
  // The group boxes cover the same area as the controls inside them, so they go behind.
  for (rt::Control* c : std::initializer_list<rt::Control*>{&分组框1, &分组框2, &分组框3}) c->SendToBack();
  // The handlers hold `this`, so the object must stay where it is; the deleted copy operations see
  // to that.
  组合框1.On(rt::Event::kChosen, [this] { FillValueList(); });
  按钮1.On(rt::Event::kClick, [this] { QueryByText(); });
  按钮2.On(rt::Event::kClick, [this] { QueryByDate(); });
  按钮3.On(rt::Event::kClick, [this] { QueryByDepartment(); });
  按钮4.On(rt::Event::kClick, [this] { ShowWholeRoster(); });
}

void RosterQueryWindow::LoadChoices() {
  PersonnelModule& module = roster_.Module();
  std::string error;
  rt::TableFile departments;
  // The text and date queries stay usable; the empty tree is said, not taken for no departments.
  if (module.OpenPersonnelTable(module.DepartmentsPath(), departments, &error))
    dialogs::LoadExpandedTree(部门树型框, departments,
                              rt::JoinPath(module.Context().program_folder, "spk\\spfl.dat"));
  else
    roster_.Say(error);
  rt::TableFile roster;
  // Without the roster both field boxes stay empty, and the text and date queries then answer with
  // kNoQueryValueText.
  if (!module.OpenPersonnelTable(module.RosterPath(), roster, &error)) {
    roster_.Say(error);
    return;
  }
  // Fields of other types, memo among them, are offered in neither box.
  for (const rt::FieldDesc& field : roster.Fields()) {
    if (field.type == rt::FieldType::Text) 组合框1.AddItem(field.name);
    if (field.type == rt::FieldType::DateTime) 组合框2.AddItem(field.name);
  }
}

void RosterQueryWindow::FillValueList() {
  // The values of the field chosen before must go; a field without presets leaves the list empty,
  // and the value is typed.
  组合框3.Clear();
  for (const std::string& value : ReadOptionList(roster_.Module().SettingsFile(), 组合框1.Text()))
    组合框3.AddItem(value);
}

void RosterQueryWindow::Run(const RosterQuery& query) {
  PersonnelModule& module = roster_.Module();
  std::string description, error;
  const rt::ScopedSecret password = module.TablePassword();
  if (!RunRosterQuery(module.RosterPath(), roster_.QueryResultTable(), password.View(), query, description,
                      error)) {
    // Description, mode and list are left alone here, so the roster goes on showing what it did.
    roster_.Say(error);
    return;
  }
  // Description and mode are set before the refresh, so that the list is filled again under the
  // new mode.
  roster_.SetQueryDescription(description);
  roster_.SetMode(RosterMode::kQueryResult);
  roster_.RefreshRoster();
}

void RosterQueryWindow::QueryByText() {
  if (组合框3.Text().empty() || 组合框1.Text().empty()) {
    roster_.Say(kNoQueryValueText, ui::kIconQuestion);
    return;
  }
  // The kind is not set, as a new RosterQuery is a text query by default.
  RosterQuery query;
  query.field = 组合框1.Text();
  query.value = 组合框3.Text();
  Run(query);
}

void RosterQueryWindow::QueryByDate() {
  if (组合框2.Text().empty()) {
    roster_.Say(kNoQueryValueText, ui::kIconQuestion);
    return;
  }
  RosterQuery query;
  query.kind = RosterQuery::Kind::kDate;
  query.field = 组合框2.Text();
  // The same day in both boxes asks for that one day, since both ends count.
  query.first = 日期框1.Value().DatePart();
  query.last = 日期框2.Value().DatePart();
  Run(query);
}

void RosterQueryWindow::QueryByDepartment() {
  const int item = 部门树型框.Selection();
  if (item < 0) {
    roster_.Say(kNoDepartmentText, ui::kIconQuestion);
    return;
  }
  RosterQuery query;
  query.kind = RosterQuery::Kind::kDepartment;
  // The value is the item's whole path, such as "总部\销售", so departments of the same name under
  // different parents stay apart.
  query.value = dialogs::CategoryPathOf(部门树型框, item);
  Run(query);
}

// Only the roster window's state changes; the result table keeps its rows until the next query
// replaces them.
void RosterQueryWindow::ShowWholeRoster() {
  roster_.SetQueryDescription("");
  roster_.SetMode(RosterMode::kWholeRoster);
  roster_.RefreshRoster();
}

}  // namespace tarvin
