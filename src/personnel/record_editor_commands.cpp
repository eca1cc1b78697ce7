// The record editor's commands: loading a roster row onto the card and the writes of the card.
#include <algorithm>

#include "core/money.h"
#include "personnel/card_layout.h"
#include "personnel/card_remake.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_window.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_print.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// The 姓名 the card holds (empty when the design has no name cell).
std::string CardName(const CardRecord& card) {
  const auto name = std::find_if(card.values.begin(), card.values.end(),
                                 [](const auto& value) { return value.first == "姓名"; });
  return name == card.values.end() ? std::string() : name->second;
}

}  // namespace

void RecordEditorWindow::RunEditorCommand(int tile) {
  switch (tile) {
    case 1:
      return NewCard();
    case 2:
      return SaveCardChanges();
    case 3:
      return DeleteCardRecord();
    case 4:
      ApplyCardPrintSetup(表格1.Grid());  // one card a page, also on a card laid out before that
      rt::GridPrintPreview(表格1.Grid());
      return;
    case 5:
      return SaveCardAsNew();
    case 6:
      return ShowPreviousRecord();
    case 7:
      return ShowNextRecord();
    case 8:
      if (roster_.Module().Openers().window_size)
        roster_.Module().Openers().window_size(form, 表格1, kRecordEditorTitle);
      return;
    default:
      return;
  }
}

void RecordEditorWindow::NewCard() {
  ResetCard();
  loaded_number_.reset();
}

void RecordEditorWindow::LoadCardRecord() {
  ResetCard();
  // Until a record is read the card is a new one: 修改 must never write an empty card over the
  // record shown before.
  loaded_number_.reset();
  PersonnelModule& module = roster_.Module();
  rt::TableFile table;
  std::string error;
  if (!module.OpenPersonnelTable(roster_.SourceTable(), table, &error)) {
    Say(error);
    return;
  }
  if (!table.Goto(roster_.SelectedRow() + 1)) return;
  const rt::GridHandle card = 表格1.Grid();
  for (const CardField& cell : CardFields(card, 表格2.Grid()))
    if (const std::optional<std::string> text = CardCellText(table, cell.name))
      rt::GridSetCellText(card, cell.row, cell.column, *text);
  department_path_ = loaded_department_ = table.ReadText("部门");
  photo_path_ = table.ReadText("照片");
  std::string picture;
  if (photo_cell_.row >= 0 && !photo_path_.empty() && rt::ReadFileBytes(photo_path_, picture))
    rt::GridSetCellPicture(card, photo_cell_.row, photo_cell_.column, picture);
  loaded_number_ = table.ReadText("档案编号");
  loaded_name_ = table.ReadText("姓名");
}

void RecordEditorWindow::FollowSettings() {
  ReadRosterFields();
  DeclareCardCells();
  // A tree saved empty leaves none to choose from (the tree load keeps what a box has then).
  颜色分类树型框.Clear();
  LoadDepartments();
  if (!loaded_number_ || department_path_ != loaded_department_) return;
  rt::TableFile table;
  if (!roster_.Module().OpenPersonnelTable(roster_.Module().RosterPath(), table) || !GoToShownRecord(table))
    return;
  department_path_ = loaded_department_ = table.ReadText("部门");
  const CardField cell = FieldCell("部门");
  const std::optional<std::string> text = CardCellText(table, "部门");
  if (cell.row >= 0 && text) rt::GridSetCellText(表格1.Grid(), cell.row, cell.column, *text);
}

bool RecordEditorWindow::GoToShownRecord(rt::TableFile& roster) {
  // The card's own record is the roster row's, as 修改 writes it (a number may be held twice).
  const RosterRow row = roster_.RowRecord(roster_.SelectedRow());
  return row.record > 0 && roster.Goto(row.record) && roster.ReadText("档案编号") == *loaded_number_;
}

void RecordEditorWindow::FocusCardField(const std::string& field) {
  const rt::GridHandle card = 表格1.Grid();
  for (const CardField& cell : CardFields(card, 表格2.Grid())) {
    if (cell.name != field || cell.code == 0) continue;
    rt::GridMoveCursor(card, cell.row, cell.column);
    表格1.SetFocus();
    return;
  }
}

CardRecord RecordEditorWindow::ReadCard() {
  CardRecord record;
  const rt::GridHandle card = 表格1.Grid();
  for (const CardField& cell : CardFields(card, 表格2.Grid()))
    if (cell.code != 0) record.values.emplace_back(cell.name, rt::GridCellText(card, cell.row, cell.column));
  record.photo = photo_path_;
  record.department = department_path_;
  return record;
}

RosterTablePaths RecordEditorWindow::Paths() const {
  return {roster_.Module().RosterPath(), roster_.QueryResultTable(),
          roster_.Mode() == RosterMode::kQueryResult};
}

void RecordEditorWindow::Report(RecordOutcome outcome, const std::string& error, const std::string& field) {
  switch (outcome) {
    case RecordOutcome::kDuplicateNumber:
      Say(kDuplicateNumberText, ui::kIconError);
      return;
    case RecordOutcome::kNotFound:
      Say(kRecordGoneText, ui::kIconError);
      return;
    case RecordOutcome::kRefused:
      Say(error);
      FocusCardField(field);
      return;
    case RecordOutcome::kFailed:
      Say(error);
      return;
    case RecordOutcome::kDone:
      return;
  }
}

bool RecordEditorWindow::RefuseUnboundCard() {
  if (card_unread_.empty()) return false;
  // The way forward is offered here too: once the pair is written again the card is laid out anew
  // (the shown record read into it), and the next 保存 or 修改 stores what is typed then.
  if (OfferCardRemake(ui_, form.Handle(), roster_.Module(), card_unread_, "登记卡不能保存")) {
    if (loaded_number_)
      LoadCardRecord();
    else
      NewCard();
  }
  return true;
}

void RecordEditorWindow::SaveCardAsNew() {
  if (RefuseUnboundCard()) return;
  const CardRecord card = ReadCard();
  std::string error, refused_field;
  const RecordOutcome outcome =
      SaveEmployeeAsNew(roster_.Module().Context(), Paths(), card, error, &refused_field);
  if (outcome != RecordOutcome::kDone) return Report(outcome, error, refused_field);
  loaded_number_ = card.Number();
  loaded_name_ = CardName(card);
  roster_.RefreshRoster();
  roster_.SelectRow(roster_.RowCount() - 1);
  Say("保存完成！");
}

void RecordEditorWindow::FollowStoredName() {
  const CardField cell = FieldCell("姓名");
  if (!loaded_number_ || cell.row < 0 ||
      rt::GridCellText(表格1.Grid(), cell.row, cell.column) != loaded_name_)
    return;
  rt::TableFile table;
  if (!roster_.Module().OpenPersonnelTable(roster_.Module().RosterPath(), table) || !GoToShownRecord(table))
    return;
  loaded_name_ = table.ReadText("姓名");
  rt::GridSetCellText(表格1.Grid(), cell.row, cell.column, loaded_name_);
}

void RecordEditorWindow::SaveCardChanges() {
  if (!loaded_number_) {
    Say(kNotSavedText, ui::kIconError);
    return;
  }
  if (RefuseUnboundCard()) return;
  const int row = roster_.SelectedRow();
  FollowStoredName();
  const CardRecord card = ReadCard();
  std::string error, refused_field;
  const RecordOutcome outcome = SaveEmployeeChanges(roster_.Module().Context(), Paths(), *loaded_number_,
                                                    card, error, &refused_field, roster_.RowRecord(row));
  if (outcome != RecordOutcome::kDone) return Report(outcome, error, refused_field);
  // A card without a number cell leaves the record's number, and the next 修改 finds it by it.
  loaded_number_ = card.NumberOver(*loaded_number_);
  loaded_name_ = CardName(card);
  roster_.RefreshRoster();
  roster_.SelectRow(row);
  Say("修改完成！");
}

void RecordEditorWindow::DeleteCardRecord() {
  if (!loaded_number_) {
    Say("请选择删除对象");
    return;
  }
  if (Say("确定要删除选中的记录吗?", 0, ui::kBoxCancelConfirm) != ui::kAnswerConfirm) return;
  const int row = roster_.SelectedRow();
  std::string error;
  // The card is the selected row's (loading follows the selection): that record alone goes.
  const RecordOutcome outcome =
      DeleteEmployee(roster_.Module().Context(), Paths(), *loaded_number_, error, roster_.RowRecord(row));
  if (outcome == RecordOutcome::kRefused) {
    // A holder keeps the name: the card stays the record's, and the box says what to do first.
    Say(error);
    return;
  }
  if (outcome == RecordOutcome::kFailed) Say(error);
  if (outcome == RecordOutcome::kNotFound) Say(kRecordGoneText, ui::kIconError);
  // The card keeps showing what was deleted, and could be saved again as new.
  loaded_number_.reset();
  roster_.RefreshRoster();
  roster_.SelectRow(row);
}

void RecordEditorWindow::ShowPreviousRecord() {
  const int row = roster_.SelectedRow();
  if (row <= 0) {
    Say("已经是第一条");
    return;
  }
  // Selecting the row raises the viewer's selection event, which reloads the card.
  roster_.SelectRow(row - 1);
  if (roster_.Editor() == nullptr) LoadCardRecord();
}

void RecordEditorWindow::ShowNextRecord() {
  const int row = roster_.SelectedRow();
  if (row >= roster_.RowCount() - 1) {
    Say("已经是最后一条");
    return;
  }
  roster_.SelectRow(row + 1);
  if (roster_.Editor() == nullptr) LoadCardRecord();
}

}  // namespace tarvin
