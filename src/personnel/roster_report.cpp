/*
 * Lays out a personnel report's bands, text boxes and grid columns, then fills and adjusts them.
 * The header and column builders make the structure; the heading and section functions work on a
 * built report and find boxes and bands by the names the builders gave them. Records are copied
 * from the table by field position, so the column rows passed in must follow the table's field
 * order. Page-setup items arrive as text and are turned into numbers on use.
 */
#include "personnel/roster_report.h"

#include <cmath>

#include "personnel/employee_records.h"
#include "runtime/text/number_text.h"

namespace tarvin {

using rt::report::Band;
using rt::report::Control;
using rt::report::ControlKind;
using rt::report::Report;

namespace {

constexpr int kDockLeft = 1;
constexpr int kDockRight = 3;
constexpr int kCentreHorizontally = 1;
constexpr int kCentreBoth = 3;
// (238, 242, 255) as 0xBBGGRR.
constexpr rt::report::Color kStressedBack = 0xFFF2EE;

// BuildRosterReportHeader names the bands with these and ShowRosterSections looks up entries 1 and
// 2 to show or hide them, so the order matters. Entry 0, the main title, is left out of that
// switching.
const char* const kSectionNames[] = {"主标题头", "副标题头", "页眉头"};

struct HeadingBox {
  const char* name;
  double font_size;
  bool bold;
  int align;
  int dock;
  double width;
};

// Given a section name, inserts a new header band and hands it back through `band`; given null,
// adds the box to the band already there. The first call must therefore name a section, or `band`
// would still be null when the box is added.
Control& AddReportText(Report& report, Band*& band, const char* section, const HeadingBox& heading,
                       const std::string& text) {
  if (section != nullptr) {
    band = &report.InsertReportHeader();
    band->Name = section;
    band->Height = 1;
  }
  Control& box = band->AddControl(ControlKind::kStaticBox);
  box.Name = heading.name;
  box.Text = text;
  box.Font.Size = heading.font_size;
  box.Font.Bold = heading.bold;
  box.TextAlign = heading.align;
  box.Dock = heading.dock;
  box.Width = heading.width;
  box.Height = 1;
  // Only an undocked box is centred across the band; a docked one is placed by its Dock side.
  if (heading.dock == 0) box.Center = kCentreHorizontally;
  return box;
}

// `n` counts from 1, so Item(page_setup, 9) reads page_setup[8].
double Item(const dialogs::PageSetupItems& items, int n) { return rt::TextToNumber(items[n - 1]); }

// The text before and after the one "：" of a description; false without exactly one.
bool SplitDescription(std::string_view description, std::string& object, std::string& range) {
  constexpr std::string_view kColon = "：";
  const std::size_t at = description.find(kColon);
  if (at == std::string_view::npos) return false;
  // The full-width colon takes more than one byte, so the second search and the cut below step
  // over its whole size. "部门：销售部" splits into "部门" and "销售部"; a second "：" anywhere makes the
  // split fail.
  if (description.find(kColon, at + kColon.size()) != std::string_view::npos) return false;
  object = std::string(description.substr(0, at));
  range = std::string(description.substr(at + kColon.size()));
  return true;
}

}  // namespace

void BuildRosterReportHeader(Report& report, const RosterHeadings& headings,
                             const dialogs::PageSetupItems& page_setup) {
  // Fractions are dropped twice: a width of 21.7 gives 21 for the full boxes and 10 for each half,
  // so the two header texts side by side never exceed the paper.
  const double paper = std::trunc(Item(page_setup, 9));
  const double half = std::trunc(paper / 2);
  Band* band = nullptr;
  AddReportText(report, band, kSectionNames[0], {"主标题", 18, true, rt::report::kMiddleCenter, 0, paper},
                headings.title);
  AddReportText(report, band, kSectionNames[1], {"副标题", 14, true, rt::report::kTopCenter, 0, paper},
                headings.subtitle);
  AddReportText(report, band, kSectionNames[2],
                {"页眉左", 12, false, rt::report::kBottomLeft, kDockLeft, half}, headings.left);
  // The null section puts this box in the 页眉头 band left in `band` by the call before, opposite the
  // left text. Moving the call would put it in another band.
  AddReportText(report, band, nullptr, {"页眉右", 12, false, rt::report::kBottomRight, kDockRight, half},
                headings.right);

  Band& footer = report.InsertPageFooter();
  footer.Height = Item(page_setup, 6) / 10;
  Control& pages = footer.AddControl(ControlKind::kMemoBox);
  pages.Width = paper;
  pages.Height = footer.Height;
  pages.Center = kCentreBoth;
  pages.TextAlign = rt::report::kMiddleCenter;
  pages.Font.Size = 10;
  pages.Text = "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页";
}

void BuildRosterReportColumns(Report& report, const std::vector<std::vector<std::string>>& columns,
                              bool roster) {
  rt::report::DetailGrid& grid = report.InsertDetailGrid();
  grid.Font.Size = 9;
  for (std::size_t n = 0; n < columns.size(); ++n) {
    // A row may lack cells: without a name the column is added under an empty one, and without a
    // width it gets 0.
    const std::string name = columns[n].empty() ? std::string() : columns[n][0];
    const double width = columns[n].size() > 1 ? rt::TextToNumber(columns[n][1]) : 0;
    grid.Recordset.AddField(name, rt::report::FieldType::kString);
    // A display width of 10 becomes 55 pixels before the conversion to report units.
    rt::report::Column& column = grid.AddColumn(name, name, name, Report::PixelsToUnits(width * 5.5));
    // Names may repeat or be empty in a hand-edited 字段名; the position is what binds.
    column.BindField(static_cast<int>(n) + 1);
    column.TitleCell.Font.Bold = true;
    // Chosen by position, not by name; in the text RosterColumnsText writes, these two are 档案编号
    // and 姓名.
    if (roster && n < 2) {
      column.ContentCell.Font.Bold = true;
      column.TitleCell.BackColor = kStressedBack;
      column.ContentCell.BackColor = kStressedBack;
    }
  }
}

// Compares names only, so a changed width or visible flag still counts as a match.
// ShowRosterSections can reapply the flags to such a report, but widths are set only when the
// columns are built.
bool HasRosterColumns(Report& report, const std::vector<std::vector<std::string>>& columns) {
  rt::report::DetailGrid* grid = report.Grid();
  if (grid == nullptr || grid->Columns.size() != columns.size()) return false;
  for (std::size_t n = 0; n < columns.size(); ++n) {
    const std::string name = columns[n].empty() ? std::string() : columns[n][0];
    if (grid->Columns[n].Name != name) return false;
  }
  return true;
}

void ApplyRosterPageSetup(Report& report, const dialogs::PageSetupItems& page_setup) {
  rt::report::PrinterSetup& printer = report.Printer();
  printer.LeftMargin = Item(page_setup, 1) / 10;
  printer.RightMargin = Item(page_setup, 2) / 10;
  printer.TopMargin = Item(page_setup, 3) / 10;
  printer.BottomMargin = Item(page_setup, 4) / 10;
  // The stored item counts from 0 and the printer setting from 1: "0" becomes 1.
  printer.Orientation = static_cast<int>(Item(page_setup, 7)) + 1;
  // Index 7 is the eighth item, compared as text and not as a number. Custom paper is set by its
  // size code; other paper goes by name, with the code at 0.
  if (page_setup[7] == dialogs::kCustomPaper) {
    printer.Size = 256;
  } else {
    printer.Size = 0;
    printer.PaperName = page_setup[7];
  }
  // Unlike the margins, these are not divided: a margin item of 25 gives 2.5, while a width item
  // of 21 stays 21.
  printer.Width = Item(page_setup, 9);
  printer.Height = Item(page_setup, 10);
}

// For "部门：销售部" and a count text of "5", the left text is "销售部     5" and the right one "查询对象：部门".
RosterHeadings RosterReportHeadings(std::string_view title, std::string_view description,
                                    std::string_view count_text) {
  std::string object, range;
  if (!SplitDescription(description, object, range)) return {std::string(title), {}, {}, {}};
  return {std::string(title), std::string(kQueryResultHeading), range + "     " + std::string(count_text),
          "查询对象：" + object};
}

// Splits as RosterReportHeadings does but arranges the parts differently: the same input gives
// "对象：部门/人数：5" on the left and "范围：销售部" on the right.
RosterHeadings SortedReportHeadings(std::string_view title, std::string_view description,
                                    std::string_view count_text) {
  std::string object, range;
  if (!SplitDescription(description, object, range)) return {std::string(title), {}, {}, {}};
  return {std::string(title), std::string(kQueryResultHeading),
          "对象：" + object + "/人数：" + std::string(count_text), "范围：" + range};
}

void SetRosterHeadings(Report& report, const RosterHeadings& headings) {
  const std::pair<const char*, const std::string*> boxes[] = {{"主标题", &headings.title},
                                                              {"副标题", &headings.subtitle},
                                                              {"页眉左", &headings.left},
                                                              {"页眉右", &headings.right}};
  // A box the report lacks is skipped, so a report with only some of the four can be passed.
  for (const auto& [name, text] : boxes)
    if (Control* box = report.ControlByName(name)) box->Text = *text;
}

void ShowRosterSections(Report& report, const std::vector<std::vector<std::string>>& columns,
                        bool query_mode) {
  for (const char* name : {kSectionNames[1], kSectionNames[2]})
    if (Band* band = report.SectionByName(name)) band->Visible = query_mode;
  rt::report::DetailGrid* grid = report.Grid();
  if (grid == nullptr) return;
  // Only the exact text "0" hides a column; a row with no third cell leaves it shown. The flag is
  // assigned both ways, so a column hidden earlier comes back. Columns beyond the shorter list
  // keep their state.
  for (std::size_t n = 0; n < grid->Columns.size() && n < columns.size(); ++n)
    grid->Columns[n].Visible = !(columns[n].size() > 2 && columns[n][2] == "0");
}

int FetchRosterRecords(Report& report, rt::TableFile& table) {
  rt::report::DetailGrid* grid = report.Grid();
  if (grid == nullptr) return 0;
  rt::report::Recordset& records = grid->Recordset;
  // The smaller count bounds the copy: extra table fields are not read, and extra report fields
  // get no text.
  const int fields = std::min(table.FieldCount(), records.FieldCount());
  std::vector<bool> dates;
  // Types are looked up once before the records are walked. The vector counts from 0 and the
  // fields from 1, hence the n - 1 below.
  for (int n = 1; n <= fields; ++n) dates.push_back(table.Field(n).type == rt::FieldType::DateTime);
  int count = 0;
  for (bool more = table.First(); more; more = table.Next()) {
    records.Append();
    // A date never given is shown as the card shows it, empty, not as its day number's 1899.
    for (int n = 1; n <= fields; ++n)
      records.Field(n).SetText(dates[static_cast<std::size_t>(n - 1)] ? CardDateText(table.ReadDate(n))
                                                                      : table.Read(n).ToText());
    records.Post();
    ++count;
  }
  return count;
}

}  // namespace tarvin
