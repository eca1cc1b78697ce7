/*
 * Does the list, search and record work that party windows share, with the grid as working state:
 * row 0 holds the titles, parties start at row 1, and column 0 holds the number a party is looked
 * up by. A command reads the grid or the boxes, calls the record routine with the writing flag
 * raised, then brings the grid into line with the result. Changes made elsewhere arrive through
 * FollowPartyChange, which re-reads rows and carries them into the boxes. Searches fill a small
 * query grid or copy selected records to one scratch table.
 */
#include "parties/party_windows.h"

#include <algorithm>
#include <string>

#include "core/read_result.h"
#include "goods/goods_texts.h"
#include "parties/party_rules.h"
#include "parties/toolbar_pictures.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"

namespace tarvin {

// A drag on column 3 of an empty list grows it to four items, leaving 0 to 2 empty. A negative
// column is turned away before the cast, which would make it a huge index.
void ColumnWidthCycle::Dragged(int column, int width) {
  if (column < 0) return;
  const std::size_t item = static_cast<std::size_t>(column);
  if (item >= current.size()) current.resize(item + 1);
  current[item] = std::to_string(width);
  changed = true;
}

void ColumnWidthCycle::SaveIfChanged(std::string_view settings_file, std::string_view section) const {
  if (changed) rt::WriteIniItem(settings_file, section, "设置列宽", JoinTextArray(current, ","));
}

void PartyPanel::Show(int page) {
  for (int tab = 0; tab < tabs.TabCount(); ++tab) tabs.SetTabVisible(tab, tab == page);
  tabs.SetCurrentTab(page);
  tabs.SetVisible(true);
  close.SetVisible(true);
  close.BringToFront();
}

void PartyPanel::Hide() {
  tabs.SetVisible(false);
  close.SetVisible(false);
}

// The panel moves first because the button is placed from its new position: a 400 wide panel in a
// 1000 wide area starts at 300, and a 20 wide button then at 300 + 400 - 20 = 680.
void PartyPanel::Centre(int width, int height) {
  tabs.Move((width - tabs.Width()) / 2, (height - tabs.Height()) / 2);
  close.Move(tabs.Left() + tabs.Width() - close.Width(), tabs.Top());
}

void SetUpPartyGrid(rt::GridHandle grid) {
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  rt::GridSetRowCount(grid, 1);
}

void SetUpQueryGrid(rt::GridHandle grid, std::string_view number_title, std::string_view name_title) {
  rt::GridSetColumnCount(grid, 2);
  SetUpPartyGrid(grid);
  rt::GridSetCellText(grid, 0, 0, number_title);
  rt::GridSetCellText(grid, 0, 1, name_title);
}

void FillQuickSearch(const CustomerModule& module, std::string_view table, std::string_view prefix,
                     rt::GridHandle query, int query_width) {
  // Old hits go before the prefix is tested, so an empty prefix or a table that does not open
  // leaves just the title row.
  rt::GridSetRowCount(query, 1);
  if (prefix.empty()) return;
  rt::TableFile parties;
  if (!module.OpenTable(table, parties)) return;
  rt::TableFilter filter;
  filter.StartsWith("快捷方式", std::string(prefix));
  // Next steps off the hit just listed before Find looks again; without it the same record would
  // be found over and over.
  for (bool found = parties.First() && parties.Find(filter); found;
       found = parties.Next() && parties.Find(filter)) {
    const int row = rt::GridAppendRow(query);
    rt::GridSetCellText(query, row, 0, parties.ReadText("单位编号"));
    rt::GridSetCellText(query, row, 1, parties.ReadText("单位名称"));
  }
  rt::GridSetColumnWidth(query, 0, query_width * 20 / 100);
  rt::GridSetColumnWidth(query, 1, query_width * 76 / 100);
}

rt::Selection QueriedParty(rt::GridHandle query) {
  const int row = rt::GridCursorRow(query);
  // On the title row, or with no cursor row, the selection refuses every record, so a copy made
  // with it lists no party.
  if (row < 1) return rt::Selection([](const rt::TableFile&) { return false; });
  rt::TableFilter filter;
  filter.Equals("单位编号", rt::GridCellText(query, row, 0))
      .Equals("单位名称", rt::GridCellText(query, row, 1));
  return rt::Selection(filter);
}

std::string ScratchTableOf(const CustomerModule& module) {
  return rt::JoinPath(module.TemporaryFolder(), "lsbyk.edb");
}

void CopyToScratch(const CustomerModule& module, std::string_view table, const rt::Selection& selection) {
  // No earlier list may stand for this one: a copy that fails says why, naming the table it could
  // not read or the scratch table it could not write, and lists nothing (removing files keeps the
  // engine's reason).
  const std::string scratch = ScratchTableOf(module);
  rt::TableFile parties;
  const rt::ScopedSecret password = module.TablePassword();
  if (module.OpenTable(table, parties) && parties.CopyTo(scratch, selection, {}, password.View())) return;
  // Reached when the table did not open or the copy failed; the memo file is removed along with
  // its table so that neither is left from an earlier list.
  rt::RemoveFile(scratch);
  rt::RemoveFile(rt::MemoCompanionPath(scratch));
  rt::StandardMessageBox(FailureText(module.TablesFailure({std::string(table)}, scratch), kScratchFailed),
                         rt::kBoxCritical);
}

void WritePartyRow(rt::GridHandle grid, int row, const PartyTexts& texts, WidthList& widths, int mode) {
  for (std::size_t c = 0; c < texts.size() && static_cast<int>(c) < rt::GridColumnCount(grid); ++c) {
    FitColumnWidth(grid, static_cast<int>(c), row, texts[c], widths, mode);
    rt::GridSetCellText(grid, row, static_cast<int>(c), texts[c]);
  }
}

// With parties in rows 1 to 4, deleting row 4 puts the cursor on 3, and deleting row 2 puts it on
// 2. When just the title row remains, the cursor is not moved here.
void RemovePartyRow(rt::GridHandle grid, int row) {
  rt::GridDeleteRow(grid, row);
  const int last = rt::GridRowCount(grid) - 1;
  if (last >= 1) rt::GridMoveCursor(grid, std::min(row, last), 0);
}

void FollowPartyChange(const CustomerModule& module, PartyKind kind, rt::GridHandle grid, WidthList& widths,
                       const std::vector<PartyBox>& boxes, RecordChange change, std::string_view number) {
  const int cursor = rt::GridCursorRow(grid);
  // Taken before rows are rewritten, since the boxes are compared with the old texts at the end.
  // Without a cursor row it stays empty and the boxes are left alone.
  PartyTexts before;
  for (int c = 0; cursor >= 1 && c < rt::GridColumnCount(grid); ++c)
    before.push_back(rt::GridCellText(grid, cursor, c));
  rt::TableFile parties;
  if (!module.OpenTable(PartyTableOf(module, kind), parties)) return;
  const bool every_row = change == RecordChange::kMany || number.empty();
  // From the bottom up, so a removed row moves none still to be read.
  for (int row = rt::GridRowCount(grid) - 1; row >= 1; --row) {
    const std::string shown = rt::GridCellText(grid, row, 0);
    if (!every_row && shown != number) continue;
    rt::TableFilter filter;
    filter.Equals(1, shown);
    if (change != RecordChange::kRemoved && parties.First() && parties.Find(filter))
      WritePartyRow(grid, row, ReadPartyTexts(parties), widths, 0);
    else
      RemovePartyRow(grid, row);
  }
  if (before.empty()) return;
  const int now = rt::GridCursorRow(grid);
  const bool kept = now >= 1 && rt::GridCellText(grid, now, 0) == before[0];
  // The party the record page held is gone: the row that took its place is not the one the boxes
  // were read from, so no row stays chosen and 修改 or 删除 asks for one rather than writing the
  // boxes onto another party.
  if (!kept) rt::GridMoveCursor(grid, -1, -1);
  for (const PartyBox& b : boxes) {
    const std::size_t column = static_cast<std::size_t>(b.column);
    if (column >= before.size() || b.box->Text() != before[column]) continue;
    b.box->SetText(kept ? rt::GridCellText(grid, now, b.column) : std::string());
  }
}

void AddRecordButtons(rt::Toolbar& toolbar) {
  // A button's index is what RunRecordCommand switches on, so the caption order fixes the
  // commands: 0, 1, 2, 5 and 7 act, while the blank 3 and 4 fall to its default.
  const char* captions[] = {"保存", "修改", "删除", "", "", "上一条", "", "下一条"};
  for (int i = 0; i < 8; ++i)
    AddPictureButton(toolbar, captions[i],
                     i == 6 ? rt::ToolButtonStyle::kSeparator : rt::ToolButtonStyle::kNormal);
}

void ShowPartyMessage(const PartyMessage& message, rt::HWND owner) {
  if (!message.text.empty()) rt::StandardMessageBox(message.text, rt::kBoxOk | message.icon, {}, owner);
}

namespace {

// Raises a window's writing flag for one scope.
class WritingScope {
 public:
  explicit WritingScope(bool* flag) : flag_(flag) {
    if (flag_ != nullptr) *flag_ = true;
  }
  // Lowers the flag on an exception too. It sets false rather than the earlier value, so scopes on
  // one flag must not be nested: the inner one's end would lower it while the outer write still
  // runs.
  ~WritingScope() {
    if (flag_ != nullptr) *flag_ = false;
  }
  WritingScope(const WritingScope&) = delete;
  WritingScope& operator=(const WritingScope&) = delete;

 private:
  bool* flag_;
};

}  // namespace

bool PartyRecordCommands::Add(const PartyTexts& boxes) const {
  PartyResult result;
  {
    // This block ends before the outcome is handled, so the busy cursor and the flag are gone by
    // the time a message box opens or the grid changes.
    const rt::BusyCursor busy;
    const WritingScope scope(writing);
    result = PartyAdd(module, kind, boxes);
  }
  // Runs for a refused add too, and before the message box, so the tables do not stay open while
  // the operator reads it.
  if (close_tables_after_write) module.Tables().CloseAll();
  if (result.outcome != PartyOutcome::kDone) {
    ShowPartyMessage(MessageOf(result, PartyOperation::kAdd, kind), owner);
    if (result.outcome == PartyOutcome::kBadFigure && balance_box != nullptr) balance_box->SetFocus();
    return false;
  }
  const int row = rt::GridAppendRow(grid);
  rt::GridMoveCursor(grid, row, 0);
  WritePartyRow(grid, row, result.stored, widths, 1);
  return true;
}

void PartyRecordCommands::Modify(const PartyTexts& boxes) const {
  const int row = rt::GridCursorRow(grid);
  if (row < 1) return ShowPartyMessage({"请选择修改对象", 0}, owner);
  PartyTexts loaded;
  // PartyModify gets the row as listed beside the boxes, the old texts and the new, so the cursor
  // must still be on the party the boxes were read from.
  for (int c = 0; c < rt::GridColumnCount(grid); ++c) loaded.push_back(rt::GridCellText(grid, row, c));
  PartyResult result;
  {
    const WritingScope scope(writing);
    result = PartyModify(module, kind, loaded, boxes);
  }
  if (result.outcome == PartyOutcome::kDone) WritePartyRow(grid, row, result.stored, widths, 0);
  if (result.outcome != PartyOutcome::kDone || report_modify)
    ShowPartyMessage(MessageOf(result, PartyOperation::kModify, kind), owner);
  if (result.outcome == PartyOutcome::kBadFigure && balance_box != nullptr) balance_box->SetFocus();
}

bool PartyRecordCommands::Delete() const {
  const int row = rt::GridCursorRow(grid);
  if (row < 1) {
    ShowPartyMessage({"请选择删除对象", rt::kBoxInformation}, owner);
    return false;
  }
  PartyResult result;
  {
    const WritingScope scope(writing);
    result = PartyDelete(module, kind, rt::GridCellText(grid, row, 0));
  }
  if (close_tables_after_write) module.Tables().CloseAll();
  if (result.outcome != PartyOutcome::kDone) {
    ShowPartyMessage(MessageOf(result, PartyOperation::kDelete, kind), owner);
    return false;
  }
  // The row goes after the record has, so a refused delete leaves the list as it was.
  RemovePartyRow(grid, row);
  return true;
}

// The row count includes the title: with three parties it is 4, so a step of 1 from row 3 reaches
// 4 and is refused, as is row 0 from row 1.
bool StepPartyRow(rt::GridHandle grid, int step, int column) {
  const int row = rt::GridCursorRow(grid);
  const int target = row + step;
  if (row < 1 || target < 1 || target >= rt::GridRowCount(grid)) return false;
  rt::GridMoveCursor(grid, target, column < 0 ? rt::GridCursorColumn(grid) : column);
  return true;
}

}  // namespace tarvin
