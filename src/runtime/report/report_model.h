#pragma once
// The report object model: plain data that templates load into and code builds or changes.
// Members carry the component's property names. Lengths are centimetres; colours are the
// program's 0xBBGGRR. Objects sit in deques, so a reference to a band, box or column stays valid
// while more are added.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "runtime/report/recordset.h"
#include "runtime/report/value.h"

namespace rt::report {

class Report;

using Color = std::uint32_t;
// A back colour that is not set (nothing is filled).
constexpr Color kNoColor = 0xFFFFFFFF;

// TextAlign: horizontal 1 left, 2 centre, 4 right plus vertical 16 top, 32 middle, 64 bottom.
enum TextAlignCode : int {
  kTopLeft = 17,
  kTopCenter = 18,
  kTopRight = 20,
  kMiddleLeft = 33,
  kMiddleCenter = 34,
  kMiddleRight = 36,
  kBottomLeft = 65,
  kBottomCenter = 66,
  kBottomRight = 68,
};
// Dock: 0 none, 1 left, 2 top, 3 right, 4 bottom (the docked edge is fixed to the band's edge).
// Center: 1 horizontally, 2 vertically, 3 both (in the band, on the axes the dock leaves free).

struct ReportFont {
  std::string Name = "宋体";
  double Size = 10.5;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikeout = false;
};

enum class ControlKind {
  kStaticBox = 1,   // literal text
  kShapeBox = 2,    // rectangle, optionally rounded and filled
  kSummaryBox = 5,  // sum, average, count, minimum or maximum over the records in scope
  kMemoBox = 8,     // text with [#…#] expressions
  kSubReport = 9,   // another report, fetched per main record
  kLine = 10,       // from (Left, Top) to (Left + Width, Top + Height)
  kBarcode = 11,    // EAN-13 of its text (an expression text), or the text when it is none
};

enum class SummaryKind { kSum, kAverage, kCount, kMinimum, kMaximum };

struct Control {
  ControlKind Kind = ControlKind::kStaticBox;
  std::string Name;
  double Left = 0, Top = 0, Width = 2, Height = 0.6;
  int TextAlign = kMiddleLeft;
  int Dock = 0;
  int Center = 0;
  bool Visible = true;
  ReportFont Font;
  Color ForeColor = 0;
  Color BackColor = kNoColor;
  std::string Text;
  bool WordWrap = false;
  bool ShrinkFontToFit = false;
  bool Vertical = false;        // characters written downwards
  double CharacterSpacing = 0;  // 1/1000 of the font size between characters
  int Border = 0;               // 1 left, 2 top, 4 right, 8 bottom
  double BorderWidth = 1;       // pixels at 96 per inch
  Color BorderColor = 0;
  // Summary boxes: the expression summed and the display format.
  std::string DataField;
  SummaryKind Summary = SummaryKind::kSum;
  std::string Format;
  // Shape boxes and lines.
  double CornerRadius = 0;
  Color FillColor = kNoColor;
  double LineWidth = 1;  // pixels at 96 per inch
  int DashStyle = 0;     // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  double BarcodeDigitSize = 12;
  // In detail-grid bands: the box spans these columns (names), whatever its Left and Width.
  std::string FromColumn, ToColumn;
  bool MoneyLines = false;
  // Sub-report boxes: the report shown, set by the program.
  Report* SubReport = nullptr;
};

struct Band {
  std::string Name;
  double Height = 1;
  bool Visible = true;
  Color BackColor = kNoColor;
  bool RepeatOnPage = false;  // report headers and footers: on every page, not once
  ReportFont Font;            // the font new boxes start with
  std::deque<Control> Controls;

  // A new box of that kind with the band's font.
  Control& AddControl(ControlKind kind);
  Control* ControlByName(const std::string& name);
};

struct ColumnCell {
  int TextAlign = kMiddleLeft;
  ReportFont Font;
  Color ForeColor = 0;
  Color BackColor = kNoColor;
  bool WordWrap = false;
  bool ShrinkFontToFit = false;
  // Title cell: its text (expressions allowed). Content cell: an expression text shown instead
  // of the data field when not empty.
  std::string Text;
  std::string Format;  // content cell: display format, else the field's own
};

struct Column {
  std::string Name;
  std::string DataField;  // the field shown, by name
  double Width = 2;
  bool Visible = true;
  bool MoneyLines = false;  // digit rulings with their labels in the title
  ColumnCell TitleCell;
  ColumnCell ContentCell;
  // Shows field n (1-based) instead of the field named by DataField, so columns over fields of
  // the same or of no name each show their own data.
  void BindField(int position) { FieldPosition = position; }
  int FieldPosition = 0;
};

struct TitleGroupCell {
  std::string Name;
  std::string Text;
  int TextAlign = kMiddleCenter;
  ReportFont Font;
  Color ForeColor = 0;
  Color BackColor = kNoColor;
  std::vector<int> Columns;  // 1-based numbers of the columns it stands over
  void EncloseColumn(int number) { Columns.push_back(number); }
};

// RepeatStyle: 0 never shown, 1 once at the start, 2 on every page, 8 under the header of the
// first group (and at the top of a page the group continues on).
struct ColumnTitleRow {
  double Height = 0.6;
  int RepeatStyle = 2;
  bool Visible = true;
  Color BackColor = kNoColor;
  std::deque<TitleGroupCell> GroupCells;
};

// At every end of its group a parameter grows by the group's sum of an expression.
struct Accumulation {
  std::string Parameter;
  std::string Expression;
};

struct Group {
  std::string Name;
  std::string ByFields;  // field names separated by ";" or ","; empty: one run over all records
  // Breaks at every page: the header opens each page's rows and the footer closes them, its
  // summaries over that page's records ("本页小计").
  bool PageGroup = false;
  bool NewPageBefore = false;       // each run starts on a new page
  bool FooterAtPageBottom = false;  // the footer goes to the foot of the page's rows
  std::string OccupyColumn;         // the run's value shows once in this column, over all its rows
  Band Header;                      // Header.RepeatOnPage: again on each page the run continues
  Band Footer;
  std::vector<Accumulation> Accumulations;
};

// A field filled before layout with a start parameter plus the running sum of an expression:
// 余额 = 转上年余 + Σ(借方金额 − 贷方金额).
struct RunningValue {
  std::string Field;
  std::string Expression;
  std::string StartParameter;  // may be empty
};

enum PageColumnOrder : int { kDownThenAcross = 1, kAcrossThenDown = 2 };

struct DetailGrid {
  ReportFont Font;
  double RowHeight = 0.6;
  bool CanGrow = false;  // rows grow to their wrapped texts
  std::deque<Column> Columns;
  ColumnTitleRow ColumnTitle;
  std::deque<Group> Groups;  // outermost first
  report::Recordset Recordset;
  std::vector<RunningValue> RunningValues;

  int RowsPerPage = 0;         // fixed rows per page (per page column); 0 as many as fit
  bool FillBlankRows = false;  // blank rows fill the rest of each page
  int PadRecords = 0;          // blank records up to a multiple of this before layout
  int PageColumns = 1;
  int PageColumnOrder = kDownThenAcross;
  double PageColumnSpacing = 0.5;
  bool ResizeToFit = false;  // columns scaled to the page width (per page column)
  // A grid wider than the page goes on in further pages across, each with the first
  // RepeatColumns columns again; otherwise what passes the page's edge is cut.
  bool OverflowToNewPage = false;
  int RepeatColumns = 0;
  bool CenterView = false;  // the grid centred between the margins

  bool ShowBorder = true;
  double BorderWidth = 1;  // pixels at 96 per inch
  Color BorderColor = 0;
  bool ShowColumnLines = true;
  bool ShowRowLines = true;
  double LineWidth = 1;
  Color LineColor = 0;
  Color MoneyLineColor = 0x006600;
  Color MoneySeparatorColor = 0x0000FF;

  // A free-form block per record instead of columns: its boxes sit in the block, which grows
  // with a sub-report in it.
  std::optional<Band> Block;
  double BlockWidth = 16;

  Column& AddColumn(const std::string& name, const std::string& title, const std::string& data_field,
                    double width);
  TitleGroupCell& AddColumnTitleGroupCell(const std::string& name, const std::string& title);
  Group& AddGroup(const std::string& name);
  Column* ColumnByName(const std::string& name);
  // The field (0-based) column `index` shows: the position it is bound to, or else the k-th field
  // of its data field's name when it is the k-th column naming it; -1 when none.
  int FieldOfColumn(std::size_t index) const;
};

// The page setup. Paper: Size 256 (or the name "自定义") is the custom Width × Height; otherwise
// the paper by name (unknown names give A4). Orientation 1 portrait, 2 landscape, 0 portrait.
struct PrinterSetup {
  double LeftMargin = 2, RightMargin = 2, TopMargin = 1.5, BottomMargin = 1.5;
  int Orientation = 1;
  std::string PaperName = "A4";
  int Size = 0;
  double Width = 21, Height = 29.7;
  bool AsDesigned = false;   // printed as designed, never scaled
  int PagesPerSheet = 1;     // 2 or 3 logical pages stacked on one sheet
  bool DivideLines = false;  // dashed lines between them
};

struct ParameterDef {
  std::string Name;
  FieldType DataType = FieldType::kString;
  std::string Format;
  Value Declared;  // the template's value, restored before every build
  Value Current;
};

struct ReportDefinition {
  std::string Title;
  PrinterSetup Printer;
  ReportFont Font;
  std::deque<Band> ReportHeaders;  // in order, above the grid
  std::deque<Band> ReportFooters;  // in order, below it
  std::optional<Band> PageHeader;
  std::optional<Band> PageFooter;
  std::optional<Band> PageOverlay;  // boxes placed from the paper's corner on every page
  std::deque<ParameterDef> Parameters;
  std::optional<DetailGrid> Grid;
};

}  // namespace rt::report
