#pragma once
// The template table bbzt.edb of an accounting unit and the grid files of its templates. The
// grid files live in the program folder's grf and are shared: every unit that lists a name uses
// the same <名称>.egd, so a delete removes the file only when no other unit lists the name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/reports/report_formula.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

// The name schema registries know the template table by (each unit makes its own bbzt.edb).
inline constexpr std::string_view kReportTemplateTable = "hsk\\bbzt";
// 名称 (text 30), 数据 (memo), 计算 (memo).
const std::vector<rt::FieldDesc>& ReportTemplateFields();
// "资产负债表", "现金流量表", "利润表", "利润分配表": what a unit's first table lists.
const std::vector<std::string>& StandardReportNames();

// <unit folder>\bbzt.edb.
std::string ReportTemplateTablePath(const AccountingModule& module);
// Makes <unit folder>\bbzt.edb with the four standard names under the accounting table password
// when it is missing; an existing table is never touched. False when it cannot be made (no half
// table is left behind).
bool EnsureReportTemplateTable(const AccountingModule& module);
// 名称 of every record of the unit's bbzt.edb, in table order; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadReportTemplateNames(const AccountingModule& module);

// The cells of rows 1 and below, column 0 included; a grid of row 0 alone gives none.
FormulaRows GridBodyRows(rt::GridHandle grid);
// Those cells joined by the separators (JoinTextRows); a grid of row 0 alone gives the empty text.
std::string GridBodyToText(rt::GridHandle grid, std::string_view row_separator,
                           std::string_view cell_separator);

enum class TemplateSaveResult { kSaved, kNoName, kGridFailed, kTableFailed };
// Saves the grid to the template's file and writes 数据 ("&" between rows, "!" between cells) into
// every record of that 名称, both or neither: the grid file is staged and moved into its place in
// the journaled change that writes 数据, so a failed commit or a killed process leaves the earlier
// file and 数据 as they were.
// kNoName for a name that is no template name, kGridFailed when the grid file cannot be written
// (rt::FileLastError says why), kTableFailed when bbzt.edb cannot be opened or written (the
// engine's error says why); nothing is written then.
TemplateSaveResult SaveReportTemplate(const AccountingModule& module, rt::GridHandle grid,
                                      std::string_view name);

enum class TemplateAddResult { kAdded, kTaken, kNoName, kFailed };
// Appends a record of that 名称 to the unit's bbzt.edb; kTaken, writing nothing, when a record
// already holds it (looked for inside the write); kNoName, writing nothing, for a name that is no
// template name (a longer one would be stored cut and then match no grid file). kFailed, the table as it was,
// when it cannot be opened or written.
TemplateAddResult AddReportTemplate(const AccountingModule& module, std::string_view name);

enum class TemplateDeleteResult { kDeleted, kNotFound, kFailed };
// Deletes the first record of that 名称 from the unit's bbzt.edb, then its grid file unless a unit
// still lists the name (this one, when it lists it twice): the units of tzrb\hsdw.edb (none when it is
// missing); a unit without bbzt.edb yet lists the standard names, which its first opening adds; one whose
// bbzt.edb cannot be read counts as listing it. The record and the grid file go in one change
// journaled in the program folder: both or neither, and at the next start after a kill. kNotFound
// when no record has the name; kFailed, everything as it was, with the table and why in `reason`
// when the change cannot be opened or written.
TemplateDeleteResult DeleteReportTemplate(const AccountingModule& module, std::string_view name,
                                          std::string* reason = nullptr);

}  // namespace tarvin
