#pragma once
// Looks from a table for the columns of a report shown in a viewer: the viewer is found on the
// window by its name, as a person sees it, and each row's look is read from the column of the
// report it shows (its title cell or its content cell), never from the window class's members.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/controls/testing/controls_testing.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"
#include "support/look_table.h"

namespace look_table {

// kFontStyle is 1 for bold, 0 for plain; kBackground and kTextColour are 0xBBGGRR
// (rt::report::kNoColor for none); kFontSize in points.
struct ReportColumnLook {
  std::string viewer;
  int column;  // from 0, as the report defines them
  bool title;  // the title cell, else the content cell
  Look look;
  std::int64_t value;
};

namespace detail {

inline std::optional<std::int64_t> ShownColumnLook(rt::HWND window, const ReportColumnLook& row) {
  rt::report::Report* report = rt::report::ViewerReport(rt::test::FindControl(window, row.viewer));
  rt::report::DetailGrid* grid = report ? report->Grid() : nullptr;
  if (!grid || row.column < 0 || row.column >= static_cast<int>(grid->Columns.size())) return std::nullopt;
  const rt::report::Column& column = grid->Columns[static_cast<std::size_t>(row.column)];
  const rt::report::ColumnCell& cell = row.title ? column.TitleCell : column.ContentCell;
  switch (row.look) {
    case Look::kFontStyle:
      return cell.Font.Bold ? 1 : 0;
    case Look::kBackground:
      return cell.BackColor;
    case Look::kTextColour:
      return cell.ForeColor;
    case Look::kFontSize:
      return static_cast<std::int64_t>(cell.Font.Size);
    default:
      return std::nullopt;
  }
}

}  // namespace detail

// Each row the viewer's report does not show as written: "人事显示器 column 0 title background:
// shown nothing, written 16773870".
inline std::vector<std::string> LookDifferences(rt::HWND window, const std::vector<ReportColumnLook>& rows) {
  std::vector<std::string> differences;
  for (const ReportColumnLook& row : rows) {
    const std::optional<std::int64_t> shown = detail::ShownColumnLook(window, row);
    if (shown == row.value) continue;
    differences.push_back(row.viewer + " column " + std::to_string(row.column) +
                          (row.title ? " title " : " cells ") + detail::LookName(row.look) + ": shown " +
                          detail::Said(shown) + ", written " + std::to_string(row.value));
  }
  return differences;
}

}  // namespace look_table

namespace look_table {

// A box of a viewer's report found by its name (in any band): kFontSize in points, kFontStyle 1
// for bold and 0 for plain.
struct ReportBoxLook {
  std::string viewer;
  std::string box;
  Look look;
  std::int64_t value;
};

// Each row the viewer's report does not show as written: "人事显示器 主标题 font size: shown 12,
// written 18".
inline std::vector<std::string> LookDifferences(rt::HWND window, const std::vector<ReportBoxLook>& rows) {
  std::vector<std::string> differences;
  for (const ReportBoxLook& row : rows) {
    rt::report::Report* report = rt::report::ViewerReport(rt::test::FindControl(window, row.viewer));
    const rt::report::Control* box = report ? report->ControlByName(row.box) : nullptr;
    std::optional<std::int64_t> shown;
    if (box && row.look == Look::kFontSize) shown = static_cast<std::int64_t>(box->Font.Size);
    if (box && row.look == Look::kFontStyle) shown = box->Font.Bold ? 1 : 0;
    if (shown == row.value) continue;
    differences.push_back(row.viewer + " " + row.box + " " + detail::LookName(row.look) + ": shown " +
                          detail::Said(shown) + ", written " + std::to_string(row.value));
  }
  return differences;
}

}  // namespace look_table
