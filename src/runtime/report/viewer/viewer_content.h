#pragma once
// Run-time internal: what a report viewer shows, apart from its widget. It holds the program's
// report (by address, noticing when it is destroyed), the latest build as the user arranged it,
// that build laid out for the screen and the selected row. Rows are numbered as the records were
// fetched (from 0), whatever order the user sorted them into; "display" positions count the rows
// as shown, top to bottom. Columns are numbered as the report defines them (from 0).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/report.h"
#include "runtime/report/screen_layout.h"
#include "runtime/report/view_arrangement.h"

namespace rt::report {

class ViewerContent {
 public:
  void SetReport(Report* report);
  // Null when none was given or it is gone.
  Report* CurrentReport() const;

  // Builds the report (its events run) and lays it out. The user's arrangement stays while the
  // grid's columns stay the same; the selected row stays while it exists. False without a
  // report, or asked from inside the report's own event (nothing shows then).
  bool Build();
  void Clear();
  bool Started() const { return build_ != nullptr; }

  int RowCount() const;
  int Selected() const { return selected_; }
  // True when the selection changed; a row outside the rows selects none.
  bool Select(int row);
  int DisplayOf(int row) const;
  int RowAtDisplay(int display) const;

  int ColumnCount() const;
  // The columns as defined, left to right as arranged.
  const std::vector<int>& Order() const { return arranged_.columns; }
  // Whether the report itself shows the column (a column it hides is never offered).
  bool ShownByReport(int column) const;
  bool LeftOut(int column) const;
  std::string ColumnTitle(int column) const;
  // Sorting by a column that shows no field does nothing (false); -1 goes back to fetched order.
  bool SortBy(int column, bool descending);
  int SortColumn() const { return arrangement_.sort_column; }
  bool Descending() const { return arrangement_.descending; }
  // Moves a column to a position among all columns as arranged (from 0).
  bool MoveColumn(int column, int position);
  // The last column shown cannot be left out.
  bool LeaveOut(int column, bool left_out);

  const ScreenLayout& Screen() const { return screen_; }
  print::Rect RowPlace(int row) const;
  // The title place of a column on the screen page (the first, when titles repeat).
  print::Rect TitlePlace(int column) const;
  // The row at a point of the screen page, -1 when none.
  int RowAt(double x, double y) const;
  // The column whose title is at a point of the screen page, -1 when none.
  int TitleAt(double x, double y) const;
  // The position (among all columns as arranged) a column dropped at x takes.
  int DropPosition(int column, double x) const;

  // The first row after the selected one, in the order shown and round again from the top, with
  // a shown cell that contains the text (ASCII letters in either case); -1 when none.
  int Find(std::string_view text) const;
  // The shown columns as comma-separated values: the titles, then the rows as shown (GBK, CR LF).
  std::string Csv() const;
  // The build as the report made it (its order, all its columns); null when nothing shows.
  std::shared_ptr<const ReportSnapshot> Fetched() const { return build_; }
  // The build as arranged, for printing and export; null when nothing shows.
  std::shared_ptr<const ReportSnapshot> Arranged() const { return arranged_.snapshot; }
  std::string Title() const;

 private:
  void ArrangeAndLayOut();
  const GridTexts& Texts() const;
  // Shown columns of the arranged grid, left to right, as arranged positions.
  std::vector<int> ShownPositions() const;

  Report* report_ = nullptr;
  std::weak_ptr<const void> report_alive_;
  std::shared_ptr<const ReportSnapshot> build_;
  std::vector<std::string> names_;  // the columns the arrangement was made for
  ViewArrangement arrangement_;
  ArrangedBuild arranged_;
  std::vector<int> display_of_;  // per row
  ScreenLayout screen_;
  mutable std::optional<GridTexts> texts_;  // of the arranged build, made when first needed
  int selected_ = -1;
};

}  // namespace rt::report
