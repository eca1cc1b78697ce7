// The roster window's report and commands.
#include "dialogs/print_settings.h"
#include "personnel/birthday_window.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_query.h"
#include "personnel/roster_query_window.h"
#include "personnel/roster_report.h"
#include "personnel/roster_report_window.h"
#include "personnel/roster_window.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

// Run once by Create; later changes go through RefreshRoster, which keeps this report and viewer.
void RosterWindow::BuildReport() {
  roster_report.Reset();
  roster_report.Title() = kRosterReportTitle;
  // Connected before Start, so the first run already goes through the two handlers.
  roster_report.ConnectEvents({[this] { InitRosterReport(); }, [this] { FillRosterReport(); }});
  // The count is not known yet; FillRosterReport sets the headings again with it.
  BuildRosterReportHeader(roster_report, {TitleText(), QueryDescription(), {}, {}}, page_setup_);
  BuildRosterReportColumns(roster_report, module_.RosterColumns(), true);
  人事显示器.SetReport(&roster_report);
  人事显示器.Start();
  // std::exchange empties fill_error_ before the box opens, so a refresh while it shows can't
  // repeat the message.
  if (!fill_error_.empty()) Say(std::exchange(fill_error_, {}));
}

void RosterWindow::InitRosterReport() {
  // After a designer save the columns follow the new 字段名, so fields and columns always match.
  if (!HasRosterColumns(roster_report, module_.RosterColumns())) {
    roster_report.Definition().Grid.reset();
    BuildRosterReportColumns(roster_report, module_.RosterColumns(), true);
  }
  // Done on each run, since mode_ may have changed while the columns did not.
  ShowRosterSections(roster_report, module_.RosterColumns(), mode_ == RosterMode::kQueryResult);
}

// Fills the rows from the table mode_ names and writes the same count to the label and the
// headings. When the table can't be opened, the count is that of 0 records and the reason waits in
// fill_error_ for BuildReport or RefreshRoster.
void RosterWindow::FillRosterReport() {
  rt::TableFile table;
  int records = 0;
  if (module_.OpenPersonnelTable(SourceTable(), table, &fill_error_))
    records = FetchRosterRecords(roster_report, table);
  const std::string count_text = RecordCountText(records);
  count.SetText(count_text);
  SetRosterHeadings(roster_report, RosterReportHeadings(TitleText(), QueryDescription(), count_text));
}

void RosterWindow::RefreshRoster() {
  人事显示器.Refresh();
  if (!fill_error_.empty()) Say(std::exchange(fill_error_, {}));
}

void RosterWindow::OnRowActivated() {
  new_record_ = false;
  if (RecordEditorWindow* editor = Editor()) {
    editor->LoadCardRecord();
    return;
  }
  RosterCommand(2);
}

void RosterWindow::OnSelectionChanged() {
  if (RecordEditorWindow* editor = Editor()) editor->LoadCardRecord();
}

void RosterWindow::OpenEditor(bool new_record) {
  new_record_ = new_record;
  if (RecordEditorWindow* editor = Editor()) {
    // One editor at a time: the open one starts over in the asked mode.
    if (new_record)
      editor->NewCard();
    else
      editor->LoadCardRecord();
    editor->form.Show();
    return;
  }
  editor_.reset();
  // Editor() stays null until Create succeeds, so selection changes don't reach a half-built
  // editor; a failed one is destroyed here and editor_ stays empty.
  auto editor = std::make_unique<RecordEditorWindow>(ui_, *this);
  if (!editor->Create()) return;
  editor_ = std::move(editor);
}

void RosterWindow::DeleteSelectedRecord() {
  const int row = SelectedRow();
  if (row < 0) {
    Say("请选择删除对象", ui::kIconQuestion);
    return;
  }
  if (Say("确定要删除当前选中记录吗?", 0, ui::kBoxCancelConfirm) != ui::kAnswerConfirm) return;
  // The selected row's own record, in hmc.edb and (a query result shown) in the result, in one
  // change: never the first record of its 档案编号, which an older roster may hold twice.
  std::string number, error;
  {
    // source has its own block, so it is gone before DeleteEmployee works on the tables.
    rt::TableFile source;
    // Rows count from 0 and table records from 1. A row that is gone without an error text only
    // refreshes the list.
    if (!module_.OpenPersonnelTable(SourceTable(), source, &error) || !source.Goto(row + 1)) {
      if (!error.empty()) Say(error);
      RefreshRoster();
      return;
    }
    number = source.ReadText("档案编号");
  }
  const RosterTablePaths paths{module_.RosterPath(), QueryResultTable(), mode_ == RosterMode::kQueryResult};
  const RecordOutcome outcome = DeleteEmployee(module_.Context(), paths, number, error, RowRecord(row));
  if (outcome == RecordOutcome::kNotFound) Say(kRecordGoneText, ui::kIconError);
  if (outcome != RecordOutcome::kDone && !error.empty()) Say(error);
  RefreshRoster();
  // After a deletion the next row has moved up to this index.
  SelectRow(row);
}

// The pair is the record in hmc.edb and the record in the query result, both from 1, the second 0
// when the whole roster shows. Row 4 gives {5, 0} there; in a query result whose fifth record
// holds 12 in kRosterRecordField it gives {12, 5}.
RosterRow RosterWindow::RowRecord(int row) {
  // No row: nothing is found, not even by number.
  if (row < 0) return {-1, 0};
  if (mode_ == RosterMode::kWholeRoster) return {row + 1, 0};
  rt::TableFile result;
  if (!module_.OpenPersonnelTable(QueryResultTable(), result) || !result.Goto(row + 1)) return {-1, row + 1};
  for (const rt::FieldDesc& field : result.Fields())
    if (field.name == kRosterRecordField)
      return {static_cast<int>(result.ReadInt(kRosterRecordField)), row + 1};
  return {-1, row + 1};
}

void RosterWindow::PrintRoster() {
  // ReadPageSetup only changes page_setup_; the report gets it here, so settings saved since take
  // effect at this print.
  ApplyRosterPageSetup(roster_report, page_setup_);
  roster_report.PrintPreview();
}

void RosterWindow::OpenPrintSettings() {
  std::vector<std::string> widths;
  module_.PrintSettingsWindow().PrintSettingsOpen(module_.SettingsFile(), kRosterWindowTitle, TitleText(), {},
                                                  widths, {}, 1);
  ReadPageSetup();
}

void RosterWindow::OpenQueryWindow() {
  if (RosterQueryWindow* query = Query()) {
    query->form.Show();
    return;
  }
  query_.reset();
  auto query = std::make_unique<RosterQueryWindow>(*this);
  if (!query->Create()) return;
  query_ = std::move(query);
}

void RosterWindow::OpenSortedReport() {
  ReadPageSetup();
  // Lives only for the modal run, unlike the query and birthday windows, which stay open beside
  // this one.
  RosterReportWindow window(*this);
  if (window.Create()) window.ShowModal();
}

void RosterWindow::OpenBirthdayReminder() {
  if (BirthdayReminderWindow* birthday = Birthday()) {
    birthday->form.Show();
    return;
  }
  // A closed reminder is dropped and built anew.
  birthday_.reset();
  auto birthday = std::make_unique<BirthdayReminderWindow>(ui_, *this);
  if (!birthday->Create()) return;
  birthday_ = std::move(birthday);
}

void RegisterRosterPrintOptions(SettingsOptionRegistry& registry) {
  dialogs::DeclarePrintSettingsOptions(registry, kRosterWindowTitle, "zovo.ini", kRosterWindowTitle,
                                       std::string(kRosterWindowTitle) + " 打印");
}

}  // namespace tarvin
