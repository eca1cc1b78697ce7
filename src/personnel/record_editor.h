#pragma once
// The record editor "花名册编辑" of the personnel instance: one employee on the registration card.
// 表格1 is the card (drk.grd), 表格2 the hidden reference card (czy.grd) that says which cell holds
// which field and how it is edited; the overlays (日期框1, 组合框1, 超级编辑框1 and the department tree
// 颜色分类树型框) are laid over the cell being edited when the grid's editor shows (event 14).
//
// The card keeps the 档案编号 of the record it was loaded from or saved to, never "the roster's
// current row": 修改 and 删除 act on that key through employee_records.h, which refuses a number
// another record holds and keeps the query result in step. The roster's row events reload it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personnel/card_layout.h"
#include "personnel/employee_records.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class RosterWindow;

inline constexpr std::string_view kRecordEditorTitle = "花名册编辑";
inline constexpr std::string_view kPhotoFilter = "图片文件(*.JPG;*.BMP;*.GIF)|*.JPG;*.BMP;*.GIF";

// Which overlay a cell is edited with.
enum class CardOverlay { kNone, kDepartment, kDate, kList, kClause };

class RecordEditorWindow {
 public:
  static constexpr int kGridTop = 138;

  RecordEditorWindow(ui::UiInstance& personnel_ui, RosterWindow& roster);
  ~RecordEditorWindow();
  RecordEditorWindow(const RecordEditorWindow&) = delete;
  RecordEditorWindow& operator=(const RecordEditorWindow&) = delete;

  // Builds and shows the window beside the roster: an empty card, or the roster's current row
  // when the roster asked to edit one.
  bool Create();
  bool IsOpen() const { return form.Exists(); }

  // Tiles 1 to 8 (新建, 修改, 删除, 打印, 保存, 上一个, 下一个, 窗口调整).
  void RunEditorCommand(int tile);
  // 新建: a fresh card without a record.
  void NewCard();
  // Shows the record under the roster viewer's current row.
  void LoadCardRecord();
  // A setting window of the roster closed while the card is open: the card takes the roster's
  // fields and departments as they stand now, and a department the card still shows as loaded
  // follows a rename (its 修改 would write the old path back), the typed cells staying.
  void FollowSettings();
  void SaveCardAsNew();
  void SaveCardChanges();
  // The card's 姓名 cell, left as read, takes the stored record's name (renamed elsewhere since).
  void FollowStoredName();
  void DeleteCardRecord();
  void ShowPreviousRecord();
  void ShowNextRecord();
  void OnEditorResized();

  // The card as it would be written.
  CardRecord ReadCard();
  // The 档案编号 the card was loaded from or saved to; nullopt for a new card.
  const std::optional<std::string>& LoadedNumber() const { return loaded_number_; }
  const std::string& PhotoPath() const { return photo_path_; }
  const std::string& DepartmentPath() const { return department_path_; }
  // Why the card pair did not load (the file and the cause); empty when it did.
  const std::string& CardUnread() const { return card_unread_; }
  // The card cell holding a field's value; row -1 when the card has none.
  CardField FieldCell(std::string_view name) const;
  // The overlay a cell gets, and the one shown now (kNone when none is).
  CardOverlay OverlayFor(int row, int column) const;
  CardOverlay ShownOverlay() const;
  // What the grid's editor showing over a cell does (event 14, client rectangle of the grid).
  void OnCellEditorShown(int row, int column, int x, int y, int width, int height);
  // The user moved the card's cursor (event 0).
  void OnCardCursorMoved();

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::IconTile 新建, 修改, 删除, 打印, 保存, 上一个, 下一个, 窗口调整;
  rt::GridControl 表格1;
  rt::GridControl 表格2;
  rt::DateBox 日期框1;
  rt::ComboBox 组合框1;
  rt::EditBox 超级编辑框1;
  rt::TreeBox 颜色分类树型框;

 private:
  void CreateElements(const std::string& skin);
  void CreateControls();
  void BindOverlays();
  void ResetCard();
  void FindCardPositions();
  // The roster's fields as the table stands, read when the window opens.
  void ReadRosterFields();
  // Each card cell a person may type into declares the roster field it takes, or why none
  // (core/entry_fields.h); the overlays that put text into a cell take that cell's limit.
  void DeclareCardCells();
  void LoadDepartments();
  void HideCardEditors();
  void PutInCell(std::string_view text);
  void TakeDepartment();
  void ChoosePhoto();
  // Says why a write did not happen; a refused card value gets the grid cursor and the focus.
  void Report(RecordOutcome outcome, const std::string& error, const std::string& field = {});
  void FocusCardField(const std::string& field);
  // 保存 and 修改 over a card pair that did not load: said with the file and the way forward.
  bool RefuseUnboundCard();
  RosterTablePaths Paths() const;
  // Puts the roster (hmc.edb) on the record the card shows; false when it no longer holds it.
  bool GoToShownRecord(rt::TableFile& roster);
  int Say(std::string_view text, int icon = 0, int kind = 0);
  std::string ProgramFolder() const;

  ui::UiInstance& ui_;
  RosterWindow& roster_;
  std::optional<std::string> loaded_number_;
  std::string photo_path_;
  std::string department_path_;
  std::string loaded_department_;  // 部门 as the shown record had it when loaded
  // Why the card pair did not load at the last reset; empty when both did.
  std::string card_unread_;
  // 姓名 as the card was read or last saved: a card whose name the operator left as read takes the
  // record's name at 修改, so a rename made elsewhere meanwhile is not written back.
  std::string loaded_name_;
  std::vector<rt::FieldDesc> roster_fields_;
  CardField photo_cell_;
  int clause_row_ = -1;  // -1: the whole card is clause area
  int edited_row_ = -1;
  int edited_column_ = -1;
  bool filling_ = false;  // overlays set by the program write nothing back
};

}  // namespace tarvin
