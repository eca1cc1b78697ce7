/*
 * Fills one of the built-in voucher forms from a print table and opens it as a preview. The unit's
 * comma-joined settings text is split into 15 items: the colour and mode items pick the template,
 * and the rest are laid over its page once it has loaded. Two event handlers are then connected,
 * one setting the unit name and one appending a report record for each table row. The print table
 * is opened inside the second handler, so it must still hold its lines when that runs.
 * CopyVoucherPrintLines makes such tables with the same field list the handler reads by.
 */
#include "accounting/vouchers/voucher_report.h"

#include <algorithm>

#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "core/report_template.h"
#include "dialogs/page_setup_text.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

const std::vector<std::string>& VoucherPrintFields() {
  // 颜色 must stay last: the record handler stops one short of the end and reads that field
  // separately to tell header lines. The list is static, so the returned reference stays valid.
  static const std::vector<std::string> fields = {"摘要", "总账科目", "明细科目", "借方金额", "贷方金额",
                                                  "附件", "会计主管", "出纳",     "审核",     "制单",
                                                  "号",   "年",       "月",       "日",       "颜色"};
  return fields;
}

bool CopyVoucherPrintLines(const AccountingModule& module, rt::TableFile& vouchers, const std::string& path,
                           const rt::TableFilter& filter) {
  const rt::ScopedSecret password = module.TablePassword();
  return vouchers.CopyTo(path, InBookOrder(filter), VoucherPrintFields(), password.View());
}

// With an empty file name the ini read is skipped and the fallback itself is split, so callers get
// 15 items either way.
std::vector<std::string> ReadVoucherPrintSetup(const std::string& settings_file, std::string_view fallback) {
  std::string text = settings_file.empty()
                         ? std::string(fallback)
                         : rt::ReadIniItem(settings_file, kVoucherPrintSection, "边距文本", fallback);
  std::vector<std::string> items = rt::Split(text, ",");
  // A text of 3 items gains 12 empty ones and a longer one is cut. ApplyVoucherPrintSetup indexes
  // up to 14 without a check and depends on this.
  items.resize(kVoucherSetupItems);
  return items;
}

// Positions here count from 0, so the mode is items[10] and the colour items[13]. The default
// setup has "1" and "0" there, which gives kDividedBlue for a run and kSingleBlue for one voucher.
// A list too short for either item falls to green and to the divided form.
VoucherTemplate ChooseVoucherTemplate(const std::vector<std::string>& items, bool single) {
  const bool blue = items.size() > 13 && items[13] == "0";
  const std::string mode = items.size() > 10 ? items[10] : std::string();
  if (single) return blue ? VoucherTemplate::kSingleBlue : VoucherTemplate::kSingleGreen;
  if (mode == "0") return blue ? VoucherTemplate::kPagedBlue : VoucherTemplate::kPagedGreen;
  if (mode == "2") return blue ? VoucherTemplate::kFullBlue : VoucherTemplate::kFullGreen;
  return blue ? VoucherTemplate::kDividedBlue : VoucherTemplate::kDividedGreen;
}

namespace {

bool Given(const std::string& item) { return !rt::IsBlank(item); }

// An item that reads as the default's, so "14.30" keeps the form's margin as "14.3" does.
bool AtDefault(const std::vector<std::string>& items, std::size_t i) {
  // Split once, on the first call. The index must stay below 15, the length of both lists.
  static const std::vector<std::string> defaults = rt::Split(kVoucherPrintSetup, ",");
  return rt::TextToNumber(items[i]) == rt::TextToNumber(defaults[i]);
}

// Compares the whole name, so text the form sets in another font keeps it. The overloads below
// lead every font of a definition to this one.
void SwapFont(rt::report::ReportFont& font, std::string_view from, const std::string& to) {
  if (font.Name == from) font.Name = to;
}

void SwapFont(rt::report::Band& band, std::string_view from, const std::string& to) {
  SwapFont(band.Font, from, to);
  for (rt::report::Control& control : band.Controls) SwapFont(control.Font, from, to);
}

// Every text of the definition set in `from` is set in `to`.
void SwapFont(rt::report::ReportDefinition& definition, std::string_view from, const std::string& to) {
  SwapFont(definition.Font, from, to);
  for (auto* bands : {&definition.ReportHeaders, &definition.ReportFooters})
    for (rt::report::Band& band : *bands) SwapFont(band, from, to);
  // These bands may be absent, unlike the headers and footers above, which are lists that may be
  // empty.
  for (auto* band : {&definition.PageHeader, &definition.PageFooter, &definition.PageOverlay})
    if (*band) SwapFont(**band, from, to);
  // Everything after this belongs to the grid, so a form without one is finished here.
  if (!definition.Grid) return;
  rt::report::DetailGrid& grid = *definition.Grid;
  SwapFont(grid.Font, from, to);
  for (rt::report::Column& column : grid.Columns) {
    SwapFont(column.TitleCell.Font, from, to);
    SwapFont(column.ContentCell.Font, from, to);
  }
  for (rt::report::TitleGroupCell& cell : grid.ColumnTitle.GroupCells) SwapFont(cell.Font, from, to);
  for (rt::report::Group& group : grid.Groups) {
    SwapFont(group.Header, from, to);
    SwapFont(group.Footer, from, to);
  }
  if (grid.Block) SwapFont(*grid.Block, from, to);
}

}  // namespace

// Must run after the template has loaded: it reads the form's own paper size, sheet division and
// row counts to decide what may be changed.
void ApplyVoucherPrintSetup(rt::report::Report& report, const std::vector<std::string>& items) {
  rt::report::PrinterSetup& printer = report.Printer();
  // The pointers stand in the order of items 0 to 3. Dividing by 10 turns millimetres into the
  // printer's unit, so an item of "15" sets 1.5.
  double* margins[] = {&printer.LeftMargin, &printer.RightMargin, &printer.TopMargin, &printer.BottomMargin};
  for (std::size_t i = 0; i < 4; ++i)
    if (Given(items[i]) && !AtDefault(items, i)) *margins[i] = rt::TextToNumber(items[i]) / 10;

  // All four paper items must be at their defaults. A4 with orientation index 1 already counts as
  // a choice and replaces the slip.
  const bool default_paper =
      rt::TextToInt(items[6]) == 0 && items[7] == "A4" && AtDefault(items, 8) && AtDefault(items, 9);
  // 256 marks a form with its own width and height, the same value set below for a custom paper.
  const bool slip = printer.Size == 256;
  if (Given(items[7]) && !(slip && default_paper)) {
    printer.Orientation = rt::TextToInt(items[6]) == 1 ? 2 : 1;
    if (items[7] == dialogs::kCustomPaper) {
      printer.Size = 256;
      printer.Width = rt::TextToNumber(items[8]);
      printer.Height = rt::TextToNumber(items[9]);
    } else {
      printer.Size = 0;
      printer.PaperName = items[7];
    }
  }

  // Only 分割套打 shares a sheet; its lines divide it into one part more than there are lines.
  if (printer.PagesPerSheet > 1 && Given(items[11]))
    printer.PagesPerSheet = std::clamp(rt::TextToInt(items[11]) + 1, 1, 3);

  if (Given(items[12])) SwapFont(report.Definition(), "仿宋", items[12]);

  // 整页打印 has no fixed rows: as many as fit stays so.
  const int rows = rt::TextToInt(items[14]);
  // Rows of 0 or less keep the form's count. PadRecords follows RowsPerPage so that the padding
  // matches the new page, while a form that does not pad stays unpadded.
  if (rt::report::DetailGrid* grid = report.Grid(); grid != nullptr && rows > 0 && grid->RowsPerPage > 0) {
    grid->RowsPerPage = rows;
    if (grid->PadRecords > 0) grid->PadRecords = rows;
  }
}

// The handlers hold `report` and `module` by reference, but the table path, unit name and flags by
// copy. A failed load returns before any setup or handler is put on the report.
TemplateLoad BuildVoucherReport(const AccountingModule& module, rt::report::Report& report,
                                const std::string& print_table, const std::string& settings_file,
                                bool single) {
  const std::vector<std::string> items = ReadVoucherPrintSetup(settings_file, kVoucherPrintSetup);
  if (TemplateLoad load = LoadReportTemplate(module.Context().program_folder, report,
                                             VoucherTemplateText(ChooseVoucherTemplate(items, single)));
      !load) {
    return load;
  }
  ApplyVoucherPrintSetup(report, items);
  report.Title() = "Tarvin软件表格打印";
  const std::string unit_name = module.Context().shop_name;
  // Read from the unit's zovo.ini, not from `settings_file`; a missing entry counts as 否.
  const bool fixed_names =
      rt::ReadIniItem(module.UnitTable("zovo.ini"), kVoucherPrintSection, "固定", "否") == "是";
  report.ConnectEvents({[&report, unit_name] { report.ParameterByName("核算单位").SetText(unit_name); },
                        [&report, &module, print_table, single, fixed_names] {
                          rt::report::DetailGrid* grid = report.Grid();
                          rt::TableFile table;
                          if (grid == nullptr || !module.OpenAccountingTable(print_table, table)) return;
                          const std::vector<std::string>& fields = VoucherPrintFields();
                          for (bool more = table.First(); more; more = table.Next()) {
                            grid->Recordset.Append();
                            // A header line's amounts are its details' sums: printed once, on the details,
                            // each as its cent as every reader of the books counts it.
                            const bool header = table.ReadText("颜色") == "真";
                            // Copies 14 of the 15 fields, leaving out 颜色. A header of 100 over
                            // details of 60 and 40 prints with blank amounts, so the form's column
                            // adds up to 100 and not 200.
                            for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
                              const bool amount = fields[i] == "借方金额" || fields[i] == "贷方金额";
                              report.FieldByName(fields[i]).SetText(
                                  !amount  ? table.ReadText(fields[i])
                                  : header ? std::string()
                                           : CentsTextOf(table.ReadText(fields[i])));
                            }
                            // Parameters belong to the whole form and not to a record, so each row
                            // sets them again and the last row's values remain. Without fixed
                            // names the four signature parameters are left as the template has
                            // them.
                            if (single) {
                              report.ParameterByName("附件数").SetText(table.ReadText("附件"));
                              if (fixed_names) {
                                for (const auto& [parameter, field] :
                                     {std::pair{"主管", "会计主管"}, std::pair{"出纳", "出纳"},
                                      std::pair{"审核", "审核"}, std::pair{"制单", "制单"}})
                                  report.ParameterByName(parameter).SetText(table.ReadText(field));
                              }
                            }
                            grid->Recordset.Post();
                          }
                        }});
  return TemplateLoad::Loaded();
}

rt::HWND OpenVoucherReport(const AccountingModule& module, const std::string& print_table,
                           const std::string& settings_file, bool single,
                           const std::function<void(std::string_view)>& say) {
  rt::report::Report report;
  if (const TemplateLoad load = BuildVoucherReport(module, report, print_table, settings_file, single);
      !load) {
    say(load.Reason());
    return 0;
  }
  return report.PrintPreview();
}

}  // namespace tarvin
