#pragma once
// The staff picker "经手人过滤" (form 4): the roster on the left, the handlers the document window
// offers on types 5 to 12 on the right; 保存 writes the right-hand list into rsk\jsyg.edb. Opened
// from the preferences window, not modal, owned by it.
#include <string>
#include <string_view>

#include "core/read_result.h"
#include "documents/documents_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"

namespace tarvin {

class StaffPicker {
 public:
  explicit StaffPicker(DocumentsModule& module) : module_(module) {}
  ~StaffPicker() { 经手人过滤.Destroy(); }
  StaffPicker(const StaffPicker&) = delete;
  StaffPicker& operator=(const StaffPicker&) = delete;

  // Makes and shows the window with the opener's caption; false when it could not be made.
  bool Open(rt::HWND owner, std::string_view caption);

  void LoadStaffPicker();
  void MoveToChosen() { MoveName(列表框1, 列表框2); }
  void MoveToRoster() { MoveName(列表框2, 列表框1); }
  // Replaces jsyg.edb with the chosen names; "保存失败" when the table refused the write, refused
  // with the unread file's name when the lists could not be read.
  void SaveHandlerFilter();

  rt::Form 经手人过滤;
  rt::Label 全部员工;
  rt::ListBox 列表框1;
  rt::Label 选择员工;
  rt::ListBox 列表框2;
  rt::Button 按钮1;
  rt::Button 按钮2;
  rt::Button 按钮3;
  rt::EditBox 编辑框1;
  rt::Button 按钮4;

 private:
  void MoveName(rt::ListBox& from, rt::ListBox& to);
  std::string HandlerTable() const;

  DocumentsModule& module_;
  std::string caption_;
  // Whether the roster and the filter could be read; 保存 is refused while they could not.
  ReadResult read_ = ReadResult::Loaded();
};

}  // namespace tarvin
