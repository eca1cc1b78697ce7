// The structure of a template: the header line, top-level statements and the blocks that end
// with "end".
#include "runtime/report/template_reader.h"

#include "runtime/report/expression.h"
#include "runtime/report/template_lines.h"
#include "runtime/report/template_parts.h"
#include "runtime/text/number_text.h"

namespace rt::report {
namespace {

// Walks the statements once, front to back, and fills the definition as it goes. Run checks the
// header and passes top-level statements to TopLevel; a statement that opens a block calls
// ReadBlock, which consumes lines through the shared index_ up to the matching "end". The first
// error is kept in error_, already with its line label, and a non-empty error_ stops the loops.
// Since names are looked up while reading, fields, columns and groups must be declared before the
// statements that refer to them.
class Reader {
 public:
  // Holds references only, so the lines and the definition must outlive the reader, and the vector
  // must not grow while statements are being read.
  Reader(std::vector<TemplateLine>& lines, ReportDefinition& definition) : lines_(lines), def_(definition) {}

  bool Run(std::string* error) {
    // The header is the first statement, not necessarily the first line, because blank and comment
    // lines have been dropped. A wrong keyword sets no error_, so the general message is supplied
    // here; a wrong version has set its own.
    if (lines_.empty() || !ReadHeader(lines_[0])) {
      *error = error_.empty() ? "第1行：不是报表模板（应以 tarvin-report 开头）" : error_;
      return false;
    }
    index_ = 1;
    while (index_ < lines_.size() && error_.empty()) TopLevel(Next());
    // ReadBlock lowers depth_ when it meets "end", so a depth above 0 without an error means the
    // text ran out inside a block. With an unclosed group inside detail it is 2. The message names
    // the last statement's line.
    if (error_.empty() && depth_ != 0) error_ = "第" + std::to_string(lines_.back().number) + "行：缺少 end";
    *error = error_;
    return error_.empty();
  }

 private:
  TemplateLine& Next() { return lines_[index_++]; }

  // Ends the reading of one statement. It must run after the last Take on the line, because
  // TemplateLine::Error treats tokens still unread as unknown settings. That error already carries
  // its line label, so it is stored unchanged.
  bool Finish(TemplateLine& line) {
    if (error_.empty()) error_ = line.Error();
    return error_.empty();
  }

  // For errors of structure, which are not tied to one setting. Adds the line label itself, unlike
  // TemplateLine::Fail, whose label is added by Error.
  void Fail(const TemplateLine& line, const std::string& reason) {
    if (error_.empty()) error_ = "第" + std::to_string(line.number) + "行：" + reason;
  }

  bool ReadHeader(TemplateLine& line) {
    if (line.keyword != kTemplateMagic) return false;
    // Takes the plain number after the keyword; a missing number is refused like an unknown
    // version.
    const std::optional<double> version = line.TakeNumber();
    if (!version || *version != kTemplateVersion) {
      Fail(line, "不支持的模板版本");
      return false;
    }
    return Finish(line);
  }

  // Creates the grid on first use, by a "field" or a "detail" statement, and copies the template
  // font at that moment. A "font" statement has to come before both to reach the grid.
  DetailGrid& Grid() {
    if (!def_.Grid) {
      def_.Grid.emplace();
      def_.Grid->Font = def_.Font;
    }
    return *def_.Grid;
  }

  // Branches that read a single line fall through to Finish at the bottom. Those that open a block
  // return early, because the line is finished before its block is read.
  void TopLevel(TemplateLine& line) {
    const std::string& k = line.keyword;
    if (k == "title") {
      // A title without a quoted text sets an empty string.
      def_.Title = line.TakeQuoted().value_or("");
    } else if (k == "font") {
      if (auto name = line.TakeQuoted()) def_.Font.Name = *name;
      // The template's font size, checked as every font-size setting is.
      if (auto size = line.TakeNumber()) {
        if (*size < 1 || *size > kMaxTemplateFontSize) {
          line.Fail("font 的字号应为 1 到 400 之间的数");
        } else {
          def_.Font.Size = *size;
        }
      }
      // Runs after the positional name and size, so a named setting on the same line has the last
      // word.
      ReadFont(line, def_.Font);
    } else if (k == "printer") {
      ReadPrinter(line);
    } else if (k == "field") {
      ReadField(line);
    } else if (k == "param") {
      ReadParameter(line);
    } else if (k == "report-header" || k == "report-footer") {
      // These bands may occur repeatedly and are kept in the order written. The reference stays
      // good while the block is read, since no other band is appended to the list until the block
      // ends.
      Band& band = (k == "report-header" ? def_.ReportHeaders : def_.ReportFooters).emplace_back();
      ReadBandBlock(line, band);
      return;
    } else if (k == "page-header" || k == "page-footer" || k == "page") {
      std::optional<Band>& slot = k == "page-header"   ? def_.PageHeader
                                  : k == "page-footer" ? def_.PageFooter
                                                       : def_.PageOverlay;
      // An occupied slot means a second statement of the same kind, which is an error and does not
      // replace the first band.
      if (slot) return Fail(line, "“" + k + "”只能有一个");
      slot.emplace();
      ReadBandBlock(line, *slot);
      return;
    } else if (k == "detail") {
      // A separate flag is needed because def_.Grid may already exist from an earlier "field"
      // statement.
      if (detail_seen_) return Fail(line, "detail 只能有一个");
      detail_seen_ = true;
      ReadDetail(line);
      return;
    } else if (k == "end") {
      // An "end" that closes a block is consumed by ReadBlock, so one that arrives here has
      // nothing to close.
      return Fail(line, "多余的 end");
    } else {
      return Fail(line, "不认识的语句“" + k + "”");
    }
    Finish(line);
  }

  void ReadPrinter(TemplateLine& line) {
    PrinterSetup& p = def_.Printer;
    if (auto paper = line.Take("paper")) p.PaperName = *paper;
    // The cast drops a fraction after the range check: 1.7 lies within 0 to 2 and becomes 1.
    if (auto orientation = line.TakeNumber("orientation", 0, 2))
      p.Orientation = static_cast<int>(*orientation);
    if (auto margins = line.Take("margins")) {
      double values[4];
      int count = 0;
      std::size_t start = 0;
      // Reads comma-separated items until four are found. An empty item, a text that is no number
      // or a value outside 0 to 100 stops the loop early: "1,2,x,4" leaves count at 2 and is
      // refused.
      while (count < 4) {
        const std::size_t comma = margins->find(',', start);
        const std::string item =
            margins->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const Value v = ValueFromText(item, FieldType::kFloat);
        if (v.IsNull() || v.number < 0 || v.number > 100) break;
        values[count++] = v.number;
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (count != 4) {
        line.Fail("margins 应为四个数：左,右,上,下");
      } else {
        // The margins are assigned together after the check, so a bad list leaves the four
        // defaults untouched.
        p.LeftMargin = values[0];
        p.RightMargin = values[1];
        p.TopMargin = values[2];
        p.BottomMargin = values[3];
      }
    }
    if (auto width = line.TakeNumber("width", 0, kMaxTemplateLength)) p.Width = *width;
    if (auto height = line.TakeNumber("height", 0, kMaxTemplateLength)) p.Height = *height;
    if (auto size = line.TakeNumber("size", 0, 100000)) p.Size = static_cast<int>(*size);
    if (line.TakeFlag("as-designed")) p.AsDesigned = true;
    if (auto per_sheet = line.TakeNumber("per-sheet", 1, 3)) p.PagesPerSheet = static_cast<int>(*per_sheet);
    if (line.TakeFlag("divide-lines")) p.DivideLines = true;
  }

  // Name and type are taken by position, so the name must come first. Without a type the field
  // keeps the default of FieldDef.
  void ReadField(TemplateLine& line) {
    FieldDef field;
    field.Name = line.TakeWord().value_or("");
    if (auto type = line.TakeWord()) {
      bool known = false;
      field.Type = FieldTypeFromName(*type, &known);
      if (!known) line.Fail("不认识的类型“" + *type + "”");
    }
    if (auto format = line.Take("format")) field.Format = *format;
    // Adds the field to the grid's record set, where running values and columns look names up.
    // Fields are therefore declared before the detail block that uses them.
    Grid().Recordset.Fields().push_back(field);
  }

  void ReadParameter(TemplateLine& line) {
    ParameterDef parameter;
    parameter.Name = line.TakeWord().value_or("");
    if (parameter.Name.empty()) line.Fail("param 需要名称");
    if (auto type = line.TakeWord()) {
      bool known = false;
      parameter.DataType = FieldTypeFromName(*type, &known);
      if (!known) line.Fail("不认识的类型“" + *type + "”");
    }
    if (auto format = line.Take("format")) parameter.Format = *format;
    // The type has to be read before this, because it decides how the text is converted. A text
    // that does not fit a number or date type becomes a null value, not an error.
    if (auto value = line.Take("value")) parameter.Declared = ValueFromText(*value, parameter.DataType);
    // The current value starts out as the declared one, which is null or the type's default when
    // no value was given.
    parameter.Current = parameter.Declared;
    def_.Parameters.push_back(parameter);
  }

  // Settings of a band's opening line, then its boxes up to "end".
  void ReadBandBlock(TemplateLine& line, Band& band) {
    // Bands inside the detail block start from the grid's font, others from the template's;
    // settings on the line then change this copy. A font read later does not reach a band already
    // opened.
    band.Font = def_.Grid && in_detail_ ? def_.Grid->Font : def_.Font;
    ReadBandSettings(line, band);
    // Finishes the opening line before its boxes, so a mistake there is reported with its own line
    // number and the block is not entered.
    if (!Finish(line)) return;
    ReadBoxes(band);
  }

  void ReadBandSettings(TemplateLine& line, Band& band) {
    if (auto name = line.Take("name")) band.Name = *name;
    if (auto height = line.TakeNumber("height", 0, kMaxTemplateLength)) band.Height = *height;
    // Flags only switch away from the default; without the word the band's initial value stays.
    if (line.TakeFlag("repeat")) band.RepeatOnPage = true;
    if (line.TakeFlag("hidden")) band.Visible = false;
    if (auto back = line.TakeColor("back")) band.BackColor = *back;
    ReadFont(line, band.Font);
  }

  // What a statement inside a block was: not allowed there, a line still to be finished, or a
  // block read to its end.
  enum Statement { kNotHere, kLine, kBlock };

  // Reads statements up to the block's "end".
  template <typename F>
  void ReadBlock(F statement) {
    // Raised before the loop and lowered only at "end". Leaving through an error keeps it raised,
    // which does no harm because Run checks the depth only when error_ is empty.
    ++depth_;
    while (index_ < lines_.size() && error_.empty()) {
      TemplateLine& line = Next();
      if (line.keyword == "end") {
        --depth_;
        // Reports anything written after "end" on the same line.
        Finish(line);
        return;
      }
      // The callback tells whether the line still needs Finish. For kBlock it was finished before
      // the nested block was read, and index_ already stands behind that block's "end".
      const Statement read = statement(line);
      if (read == kNotHere) return Fail(line, "这里不能用“" + line.keyword + "”");
      if (read == kLine) Finish(line);
    }
  }

  void ReadBoxes(Band& band) {
    // ReadBox returns false for a keyword that is no box, which becomes the "not allowed here"
    // error.
    ReadBlock([&](TemplateLine& line) { return ReadBox(line, band) ? kLine : kNotHere; });
  }

  // Reads the settings of the opening line into the grid, then the block's statements. The grid
  // may already hold fields, so it is extended and not recreated.
  void ReadDetail(TemplateLine& line) {
    DetailGrid& grid = Grid();
    ReadFont(line, grid.Font);
    if (auto height = line.TakeNumber("row-height", 0, kMaxTemplateLength)) grid.RowHeight = *height;
    if (line.TakeFlag("grow")) grid.CanGrow = true;
    if (auto rows = line.TakeNumber("rows-per-page", 0, 10000)) grid.RowsPerPage = static_cast<int>(*rows);
    if (line.TakeFlag("fill-blank")) grid.FillBlankRows = true;
    if (auto pad = line.TakeNumber("pad-to", 0, 10000)) grid.PadRecords = static_cast<int>(*pad);
    if (auto columns = line.TakeNumber("page-columns", 1, 20)) grid.PageColumns = static_cast<int>(*columns);
    if (auto order = line.Take("order")) {
      if (*order == "down") {
        grid.PageColumnOrder = kDownThenAcross;
      } else if (*order == "across") {
        grid.PageColumnOrder = kAcrossThenDown;
      } else {
        line.Fail("order 应为 down 或 across");
      }
    }
    if (auto spacing = line.TakeNumber("column-spacing", 0, kMaxTemplateLength))
      grid.PageColumnSpacing = *spacing;
    if (line.TakeFlag("fit-width")) grid.ResizeToFit = true;
    if (auto overflow = line.Take("overflow")) {
      // "cut" and "new-page" are the two accepted words; the comparison sets the flag and the next
      // line refuses other texts.
      grid.OverflowToNewPage = *overflow == "new-page";
      if (!grid.OverflowToNewPage && *overflow != "cut") line.Fail("overflow 应为 cut 或 new-page");
    }
    if (auto repeat = line.TakeNumber("repeat-columns", 0, 1000))
      grid.RepeatColumns = static_cast<int>(*repeat);
    if (line.TakeFlag("center")) grid.CenterView = true;
    if (line.TakeFlag("no-border")) grid.ShowBorder = false;
    if (auto width = line.TakeNumber("border-width", 0, 100)) grid.BorderWidth = *width;
    if (auto color = line.TakeColor("border-color")) grid.BorderColor = *color;
    if (auto lines = line.Take("lines")) {
      // "both" switches on the two kinds of line. With "none" both flags end up false, which is
      // why the check below has to let that word through.
      grid.ShowRowLines = *lines == "rows" || *lines == "both";
      grid.ShowColumnLines = *lines == "columns" || *lines == "both";
      if (!grid.ShowRowLines && !grid.ShowColumnLines && *lines != "none")
        line.Fail("lines 应为 none、rows、columns 或 both");
    }
    if (auto width = line.TakeNumber("line-width", 0, 100)) grid.LineWidth = *width;
    if (auto color = line.TakeColor("line-color")) grid.LineColor = *color;
    if (auto color = line.TakeColor("money-line-color")) grid.MoneyLineColor = *color;
    if (auto color = line.TakeColor("money-separator-color")) grid.MoneySeparatorColor = *color;
    ColumnTitleRow& titles = grid.ColumnTitle;
    if (auto style = line.Take("titles")) {
      // Maps the words to the codes RepeatStyle holds. An unknown word leaves the old code in
      // place and records an error.
      const std::pair<const char*, int> styles[] = {
          {"none", 0}, {"once", 1}, {"every-page", 2}, {"group", 8}};
      bool known = false;
      for (const auto& [name, code] : styles) {
        if (*style == name) {
          titles.RepeatStyle = code;
          known = true;
        }
      }
      if (!known) line.Fail("titles 应为 none、once、every-page 或 group");
      // "none" has code 0 and so hides the title row; the other three words show it.
      titles.Visible = titles.RepeatStyle != 0;
    }
    if (auto height = line.TakeNumber("title-height", 0, kMaxTemplateLength)) titles.Height = *height;
    if (auto back = line.TakeColor("title-back")) titles.BackColor = *back;
    if (!Finish(line)) return;
    // Set just for the block, so that ReadBandBlock gives bands in it the grid's font, and cleared
    // afterwards for page bands and report bands that follow.
    in_detail_ = true;
    ReadBlock([&](TemplateLine& inner) {
      const std::string& k = inner.keyword;
      if (k == "column") {
        ReadColumn(inner, grid);
      } else if (k == "title-group") {
        ReadTitleGroup(inner, grid);
      } else if (k == "group") {
        ReadGroup(inner, grid);
        return kBlock;
      } else if (k == "block") {
        if (grid.Block) {
          inner.Fail("block 只能有一个");
          // Returned as a line so that Finish picks up the failure recorded on it.
          return kLine;
        }
        grid.Block.emplace();
        // Default height, set before the line's settings are read so that height= can replace it.
        grid.Block->Height = 3;
        // Must be read before ReadBandBlock, which finishes the line and would report an unread
        // width as unknown.
        if (auto width = inner.TakeNumber("width", 0, kMaxTemplateLength)) grid.BlockWidth = *width;
        ReadBandBlock(inner, *grid.Block);
        return kBlock;
      } else if (k == "running") {
        ReadRunning(inner, grid);
      } else {
        return kNotHere;
      }
      return kLine;
    });
    in_detail_ = false;
  }

  void ReadRunning(TemplateLine& line, DetailGrid& grid) {
    RunningValue running;
    running.Field = line.TakeWord().value_or("");
    running.Expression = line.TakeQuoted().value_or("");
    running.StartParameter = line.Take("start").value_or("");
    std::shared_ptr<const ExprNode> expr;
    std::string reason;
    // The field must already be declared. If it is, the expression is compiled as a check; the
    // compiled form is dropped and the text is what gets stored.
    if (grid.Recordset.FindField(running.Field) < 0) {
      line.Fail("没有字段“" + running.Field + "”");
    } else if (!CompileExpression(running.Expression, &expr, &reason)) {
      line.Fail("表达式有误：" + reason);
    }
    grid.RunningValues.push_back(running);
  }

  void ReadColumn(TemplateLine& line, DetailGrid& grid) {
    // The word after "column" serves as all three texts passed to AddColumn, so a short statement
    // is enough; the settings below replace single parts.
    const std::string name = line.TakeWord().value_or("");
    Column& column = grid.AddColumn(name, name, name, 2);
    if (auto field = line.Take("field")) column.DataField = *field;
    if (auto width = line.TakeNumber("width", 0, kMaxTemplateLength)) column.Width = *width;
    if (auto title = line.Take("title")) column.TitleCell.Text = *title;
    if (auto text = line.Take("text")) column.ContentCell.Text = *text;
    if (auto format = line.Take("format")) column.ContentCell.Format = *format;
    if (auto position = line.TakeNumber("position", 1, 10000)) column.BindField(static_cast<int>(*position));
    if (auto align = ReadAlign(line, "align")) column.ContentCell.TextAlign = *align;
    if (auto align = ReadAlign(line, "title-align")) column.TitleCell.TextAlign = *align;
    if (line.TakeFlag("wrap")) column.ContentCell.WordWrap = true;
    if (line.TakeFlag("shrink")) column.ContentCell.ShrinkFontToFit = true;
    if (line.TakeFlag("title-wrap")) column.TitleCell.WordWrap = true;
    if (line.TakeFlag("money-lines")) column.MoneyLines = true;
    if (line.TakeFlag("hidden")) column.Visible = false;
    ReadFont(line, column.ContentCell.Font);
    // The prefix keeps the title's font settings apart from the content's on the same line.
    ReadFont(line, column.TitleCell.Font, "title-");
    if (auto color = line.TakeColor("color")) column.ContentCell.ForeColor = *color;
    if (auto back = line.TakeColor("back")) column.ContentCell.BackColor = *back;
    if (auto color = line.TakeColor("title-color")) column.TitleCell.ForeColor = *color;
    if (auto back = line.TakeColor("title-back")) column.TitleCell.BackColor = *back;
    // Both texts are checked after the settings were applied, so text and title given on the line
    // are covered as well.
    CheckText(line, column.TitleCell.Text);
    CheckText(line, column.ContentCell.Text);
    // The field lookup is made only for a column that shows a field by name. A column with its own
    // text or a field position does not depend on the name, and an empty name is accepted.
    if (column.ContentCell.Text.empty() && column.FieldPosition == 0 && !column.DataField.empty() &&
        grid.Recordset.FindField(column.DataField) < 0)
      line.Fail("没有字段“" + column.DataField + "”");
  }

  void ReadTitleGroup(TemplateLine& line, DetailGrid& grid) {
    const std::string name = line.TakeWord().value_or("");
    // The name must have been taken first: TakeWord would otherwise pick up the quoted title.
    TitleGroupCell& cell = grid.AddColumnTitleGroupCell(name, line.TakeQuoted().value_or(""));
    if (auto columns = line.Take("columns")) {
      std::size_t start = 0;
      while (start <= columns->size()) {
        const std::size_t comma = columns->find(',', start);
        const std::string item =
            columns->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Column numbers start at 1 and follow the order of the column statements. Only columns
        // declared so far exist, so with three columns read, "1,4" fails at 4.
        const int number = TextToInt(item);
        if (number < 1 || number > static_cast<int>(grid.Columns.size())) {
          line.Fail("columns 里的列号“" + item + "”不存在");
          break;
        }
        cell.EncloseColumn(number);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    if (auto align = ReadAlign(line, "align")) cell.TextAlign = *align;
    ReadFont(line, cell.Font);
    if (auto color = line.TakeColor("color")) cell.ForeColor = *color;
    if (auto back = line.TakeColor("back")) cell.BackColor = *back;
    CheckText(line, cell.Text);
  }

  void ReadGroup(TemplateLine& line, DetailGrid& grid) {
    Group& group = grid.AddGroup(line.TakeWord().value_or(""));
    if (auto by = line.Take("by")) group.ByFields = *by;
    if (line.TakeFlag("page")) group.PageGroup = true;
    if (line.TakeFlag("new-page")) group.NewPageBefore = true;
    if (line.TakeFlag("footer-at-bottom")) group.FooterAtPageBottom = true;
    if (auto occupy = line.Take("occupy")) {
      group.OccupyColumn = *occupy;
      // The column is looked up right away, so it must be declared above the group.
      if (!grid.ColumnByName(*occupy)) line.Fail("没有列“" + *occupy + "”");
    }
    if (!Finish(line)) return;
    // The callback keeps using the same group while header and footer blocks are read inside it.
    // Another group is refused here, so groups follow one another and are not nested.
    ReadBlock([&](TemplateLine& inner) {
      const std::string& k = inner.keyword;
      if (k == "header" || k == "footer") {
        Band& band = k == "header" ? group.Header : group.Footer;
        // A group band starts with the grid's row height, which the detail line has set by now;
        // height= on its own line overrides it.
        band.Height = grid.RowHeight;
        ReadBandBlock(inner, band);
        return kBlock;
      }
      if (k != "accumulate") return kNotHere;
      Accumulation accumulation;
      accumulation.Parameter = inner.TakeWord().value_or("");
      accumulation.Expression = inner.TakeQuoted().value_or("");
      std::shared_ptr<const ExprNode> expr;
      std::string reason;
      // Compiles the expression only to refuse a bad one while the line is known; the text itself
      // is stored.
      if (accumulation.Parameter.empty() || !CompileExpression(accumulation.Expression, &expr, &reason))
        inner.Fail("accumulate 需要参数名和一个表达式");
      group.Accumulations.push_back(accumulation);
      return kLine;
    });
  }

  std::vector<TemplateLine>& lines_;
  ReportDefinition& def_;
  std::size_t index_ = 0;
  int depth_ = 0;
  bool detail_seen_ = false;
  bool in_detail_ = false;
  std::string error_;
};

}  // namespace

// Splitting runs over the whole text first, so a bad line near the end is reported before a
// structural error further up. The lines are local and live until Run returns.
bool ReadTemplate(std::string_view utf8, ReportDefinition* definition, std::string* error) {
  std::vector<TemplateLine> lines;
  if (!SplitTemplateLines(utf8, &lines, error)) return false;
  Reader reader(lines, *definition);
  return reader.Run(error);
}

}  // namespace rt::report
