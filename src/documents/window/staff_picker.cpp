/*
 * Runs a window with two name lists: names are moved between them in memory, and only a save
 * writes the right-hand one to the table. Loading happens in the form's created event, after the
 * controls exist, and leaves its outcome in read_. The save looks at read_ first, so a failed load
 * blocks writing until a later load succeeds.
 */
#include "documents/window/staff_picker.h"

#include "core/entry_fields.h"
#include "core/field_texts.h"
#include "core/read_result.h"
#include "documents/doc_staff.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

bool StaffPicker::Open(rt::HWND owner, std::string_view caption) {
  caption_ = std::string(caption);
  // Registered before the form is made below, so that the event finds its handler; the controls
  // need the form's handle as their parent.
  经手人过滤.On(rt::Event::kCreated, [this] {
    const rt::HWND f = 经手人过滤.Handle();
    全部员工.Create(f, "全部员工", 8, 0, 120, 24, "全部员工");
    列表框1.Create(f, "列表框1", 8, 24, 120, 360);
    选择员工.Create(f, "选择员工", 224, -8, 120, 32, "选择员工");
    列表框2.Create(f, "列表框2", 224, 24, 120, 360);
    按钮1.Create(f, "按钮1", 139, 120, 72, 24, "加入-->");
    按钮2.Create(f, "按钮2", 139, 160, 72, 24, "<--减除");
    按钮3.Create(f, "按钮3", 139, 200, 72, 40, "保存");
    编辑框1.Create(f, "编辑框1", 224, 336, 120, 24);
    MarkFieldless(编辑框1, "hidden with its 添加 button; nothing reads it");
    按钮4.Create(f, "按钮4", 224, 360, 120, 24, "添加");
    按钮1.On(rt::Event::kClick, [this] { MoveToChosen(); });
    按钮2.On(rt::Event::kClick, [this] { MoveToRoster(); });
    按钮3.On(rt::Event::kClick, [this] { SaveHandlerFilter(); });
    LoadStaffPicker();
  });
  rt::FormOptions options;
  options.width = 356;
  options.height = 417;
  options.owner = owner;
  if (!经手人过滤.Create("经手人过滤", caption_, options)) return false;
  经手人过滤.Show();
  return true;
}

std::string StaffPicker::HandlerTable() const {
  return rt::JoinPath(module_.Context().personnel_folder, "jsyg.edb");
}

void StaffPicker::LoadStaffPicker() {
  编辑框1.SetVisible(false);
  按钮4.SetVisible(false);
  经手人过滤.SetCaption(caption_);
  const rt::ScopedSecret password = module_.TablePassword();
  std::vector<std::string> roster, chosen;
  read_ = ReadFieldTexts(rt::JoinPath(module_.Context().personnel_folder, "hmc.edb"), password.View(), "姓名",
                         roster);
  // A filter the picker never saved is no filter yet: its first save makes it.
  if (read_ && rt::FileExists(HandlerTable()))
    read_ = ReadFieldTexts(HandlerTable(), password.View(), "姓名", chosen);
  // A failure of either table empties both lists: with the roster read and the filter unreadable,
  // the roster is dropped too, and the window shows nothing it could not save.
  if (!read_) {
    roster.clear();
    chosen.clear();
    rt::StandardMessageBox(UnreadText(read_, "员工不能列出"), rt::kBoxCritical, {}, 经手人过滤.Handle());
  }
  列表框1.SetItems(roster);
  列表框2.SetItems(chosen);
}

// Copies the name across before removing it, since the index is only good until the removal.
void StaffPicker::MoveName(rt::ListBox& from, rt::ListBox& to) {
  const int index = from.ListIndex();
  if (index < 0) {
    rt::StandardMessageBox("请选择对象", rt::kBoxOk, {}, 经手人过滤.Handle());
    return;
  }
  to.AddItem(from.ItemText(index));
  from.RemoveItem(index);
  // The selection stays at the same position, so repeated clicks move successive names. Taking
  // index 2 of three names leaves a count of 2, and the selection is cleared.
  from.SetListIndex(index < from.Count() ? index : -1);
}

void StaffPicker::SaveHandlerFilter() {
  // The filter as it was read is what a save replaces: one never read is never written over.
  if (!read_) {
    rt::StandardMessageBox(UnreadText(read_, "经手人过滤不能保存"), rt::kBoxCritical, {},
                           经手人过滤.Handle());
    return;
  }
  std::vector<std::string> names;
  // The names are written in the order the list shows them.
  for (int i = 0; i < 列表框2.Count(); ++i) names.push_back(列表框2.ItemText(i));
  const rt::ScopedSecret password = module_.TablePassword();
  if (!SaveHandlerNames(HandlerTable(), password.View(), names))
    rt::StandardMessageBox(FailureText(module_.TablesFailure({HandlerTable()}), "保存失败"),
                           rt::kBoxOk | rt::kBoxCritical, {}, 经手人过滤.Handle());
  if (!names.empty()) 列表框2.SetListIndex(static_cast<int>(names.size()) - 1);
}

}  // namespace tarvin
