#pragma once
// The roster as a report: the roster report in 花名册's viewer and the sorted report of 应用扩展
// share their sections (main title, subtitle, the two header texts, page numbers) and columns
// (one text field and one column per display column of 字段名, bound by position, so the report
// never addresses a column or field it lacks).
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/page_setup_text.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"

namespace tarvin {

inline constexpr std::string_view kRosterReportTitle = "Tarvin软件表格打印";
inline constexpr std::string_view kQueryResultHeading = "范围查询结果";

// The texts of 主标题, 副标题, 页眉左 and 页眉右.
struct RosterHeadings {
  std::string title;
  std::string subtitle;
  std::string left;
  std::string right;
  friend bool operator==(const RosterHeadings&, const RosterHeadings&) = default;
};

// The sections: 主标题头, 副标题头 and 页眉头 (1 cm each) and the page footer, whose height is the
// footer item over 10. The paper width (whole centimetres) sizes the boxes.
void BuildRosterReportHeader(rt::report::Report& report, const RosterHeadings& headings,
                             const dialogs::PageSetupItems& page_setup);
// One text field and one column per row of `columns` (name, width, visible flag); widths are the
// display width × 5.5 pixels. The roster report (`roster` set) stresses the first two columns.
void BuildRosterReportColumns(rt::report::Report& report,
                              const std::vector<std::vector<std::string>>& columns, bool roster);
// Whether the report's columns are those of `columns`, by name and in order.
bool HasRosterColumns(rt::report::Report& report, const std::vector<std::vector<std::string>>& columns);
// Margins, orientation and paper of the ten page-setup items.
void ApplyRosterPageSetup(rt::report::Report& report, const dialogs::PageSetupItems& page_setup);

// The heading texts from the query description ("部门：销售部"): with exactly one "：" the query's
// range and object, otherwise the title alone.
RosterHeadings RosterReportHeadings(std::string_view title, std::string_view description,
                                    std::string_view count_text);
RosterHeadings SortedReportHeadings(std::string_view title, std::string_view description,
                                    std::string_view count_text);
void SetRosterHeadings(rt::report::Report& report, const RosterHeadings& headings);

// 副标题头 and 页眉头 show only for a query result (`query_mode`); a column whose visible flag is
// "0" is hidden (its data is still fetched).
void ShowRosterSections(rt::report::Report& report, const std::vector<std::vector<std::string>>& columns,
                        bool query_mode);

// Posts one report record per table record, field n from table field n as text (a date as the
// card's date text, the empty date empty); gives the count.
int FetchRosterRecords(rt::report::Report& report, rt::TableFile& table);

}  // namespace tarvin
