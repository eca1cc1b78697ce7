/*
 * Shows the roster or a query's result as a report in its own window. Create builds the report's
 * sections and columns, connects the two events and only then starts the viewer; the event
 * handlers set the headings and load the records. A failure to open the table is kept in
 * fill_error_, which Create passes to the roster window after the start.
 */
#include "personnel/roster_report_window.h"

#include "personnel/personnel_entry.h"
#include "personnel/roster_report.h"
#include "personnel/roster_window.h"
#include "runtime/text/number_text.h"

namespace tarvin {

// Only a reference is kept, so the roster window must outlive this one.
RosterReportWindow::RosterReportWindow(RosterWindow& roster) : roster_(roster) {}

// Runs before the members are destroyed, so the form goes while the report whose pointer the
// viewer was given still exists.
RosterReportWindow::~RosterReportWindow() { form.Destroy(); }

bool RosterReportWindow::Create() {
  if (!form.Create(kSortedReportTitle, kSortedReportTitle,
                   {.width = kWidth, .height = kHeight, .owner = roster_.Handle()}))
    return false;
  查询显示器1.Create(form.Handle(), "查询显示器1", 8, 8, kWidth - 16, kHeight - 40);
  透明标签1.Create(form.Handle(), "透明标签1", 8, kHeight - 32, kWidth - 16, 24, kSortedReportNote,
                   {.transparent = true, .word_wrap = false});
  form.On(rt::Event::kResized, [this] { LayOut(); });

  sorted_report.Title() = kRosterReportTitle;
  BuildRosterReportHeader(sorted_report, {roster_.TitleText(), roster_.QueryDescription(), {}, {}},
                          roster_.PageSetup());
  BuildRosterReportColumns(sorted_report, roster_.Module().RosterColumns(), false);
  // Connected after the build and before Start, so the handlers find their boxes and columns in
  // place.
  sorted_report.ConnectEvents({[this] { InitSortedReport(); }, [this] { FillSortedReport(); }});
  ApplyRosterPageSetup(sorted_report, roster_.PageSetup());
  查询显示器1.SetReport(&sorted_report);
  查询显示器1.Start();
  if (!fill_error_.empty()) roster_.Say(fill_error_);
  form.Maximise();
  LayOut();
  return true;
}

void RosterReportWindow::LayOut() {
  const int w = form.ClientWidth();
  const int h = form.ClientHeight();
  透明标签1.Move(8, h - 32, std::max(0, w - 16), 24);
  // The viewer ends where the label begins, at h - 32. The clamp stops negative sizes: a client
  // height of 30 would give -10 and becomes 0.
  查询显示器1.Move(8, 8, std::max(0, w - 16), std::max(0, h - 8 - 32));
}

void RosterReportWindow::InitSortedReport() {
  SetRosterHeadings(sorted_report, SortedReportHeadings(roster_.TitleText(), roster_.QueryDescription(),
                                                        roster_.CountText()));
  const bool query_mode = roster_.Mode() == RosterMode::kQueryResult;
  ShowRosterSections(sorted_report, roster_.Module().RosterColumns(), query_mode);
  // Replaces the builder's height of 1 with the fifth item over 10, so "15" gives 1.5. Outside
  // query mode the band has just been hidden.
  if (rt::report::Band* header = sorted_report.SectionByName("页眉头"); header != nullptr && query_mode)
    header->Height = rt::TextToNumber(roster_.PageSetup()[4]) / 10;
}

void RosterReportWindow::FillSortedReport() {
  rt::TableFile table;
  if (roster_.Module().OpenPersonnelTable(roster_.SourceTable(), table, &fill_error_))
    FetchRosterRecords(sorted_report, table);
}

}  // namespace tarvin
