/*
 * Checks a grid's file text and loads it in one forward pass. ReadEgd compares the closing
 * checksum first, then Reader takes the body in order: magic line, size, settings up to the
 * "cells" record, one line per row, and the per-cell records. Fields parses one record and
 * remembers any failure, so a method can read several values and test once before using them.
 * Order matters, because records are checked against the counts and formats read earlier. The
 * model is filled along the way, so it may be left partly filled when the result is false.
 */
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/grid/egd_format.h"
#include "runtime/grid/egd_text.h"
#include "runtime/print/border_mask.h"

namespace rt::grid {
namespace {

// An empty line still gives one empty field, so Key can rely on field 0. The fields are views into
// the line and need the file text to stay alive.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool ReadInt(std::string_view field, std::int64_t& value) {
  // Twenty characters are enough for the longest 64-bit value, the most negative one with its
  // sign.
  if (field.empty() || field.size() > 20) return false;
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, value);
  // The number must use up the whole field, so "12x" is refused, as are a leading blank or plus
  // sign.
  return ec == std::errc() && ptr == end;
}

// Reads the lines of a file one by one.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t lf = text_.find('\n', pos_);
    if (lf == std::string_view::npos) return false;  // every line ends with a line feed
    line = text_.substr(pos_, lf - pos_);
    pos_ = lf + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The fields of one record, read in order with range checks; any failure sticks.
class Fields {
 public:
  explicit Fields(std::string_view line) : fields_(SplitFields(line)) {}
  std::string_view Key() const { return fields_[0]; }
  std::size_t Count() const { return fields_.size() - 1; }

  // After a failure the returned value may be out of range or zero, so a caller must test Ok or
  // Done before using it as an index.
  std::int64_t Int(std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    if (next_ >= fields_.size() || !ReadInt(fields_[next_++], value) || value < low || value > high)
      ok_ = false;
    return value;
  }
  int Int32(int low, int high) { return static_cast<int>(Int(low, high)); }
  bool Flag() { return Int(0, 1) != 0; }
  // The full 32-bit range is accepted because an unset colour is stored as 0xFFFFFFFF.
  std::uint32_t Colour() { return static_cast<std::uint32_t>(Int(0, 0xFFFFFFFFll)); }
  std::string Text() {
    std::string out;
    if (next_ >= fields_.size() || !AppendUnescapedGbk(out, fields_[next_++])) ok_ = false;
    return out;
  }
  // Gives the field without unescaping it, as a view into the file text.
  std::string_view Raw() {
    if (next_ >= fields_.size()) {
      ok_ = false;
      return {};
    }
    return fields_[next_++];
  }
  // True while every field read so far was sound: an index is checked here before it is used.
  bool Ok() const { return ok_; }
  // True when every field was read and each was sound.
  bool Done() const { return ok_ && next_ == fields_.size(); }

 private:
  std::vector<std::string_view> fields_;
  // Field 0 is the key, so the values start at 1.
  std::size_t next_ = 1;
  bool ok_ = true;
};

class Reader {
 public:
  explicit Reader(GridModel& grid) : g_(grid) {}

  bool Read(std::string_view body) {
    Lines lines(body);
    std::string_view line;
    if (!lines.Next(line) || !Magic(line)) return false;
    if (!lines.Next(line) || !Size(line)) return false;
    while (lines.Next(line)) {
      Fields f(line);
      // The "cells" record ends the settings. The two remaining sections read on from the same
      // Lines, and the grid is accepted only if each column had its record.
      if (f.Key() == "cells") return Cells(f, lines) && Extras(lines) && columns_seen_ == g_.ColumnCount();
      if (!Setting(f)) return false;
    }
    // The body ran out before a "cells" record.
    return false;
  }

 private:
  bool Magic(std::string_view line) {
    Fields f(line);
    if (f.Key() != kEgdMagic) return false;
    // Kept because later records depend on it: the scale record, role and picture mode need 2,
    // borders need 3.
    version_ = f.Int32(1, kEgdVersion);  // a newer version is refused
    return f.Done();
  }

  bool Size(std::string_view line) {
    Fields f(line);
    if (f.Key() != "size") return false;
    const int rows = f.Int32(0, kMaxRows);
    const int columns = f.Int32(0, kMaxColumns);
    const int fixed_rows = f.Int32(0, kMaxRows);
    const int fixed_columns = f.Int32(0, kMaxColumns);
    // The model is not touched until all four counts are sound; the row and column counts then
    // bound the indexes in later records.
    if (!f.Done()) return false;
    g_.SetColumnCount(columns);
    g_.SetRowCount(rows);
    g_.SetFixedRows(fixed_rows);
    g_.SetFixedColumns(fixed_columns);
    return true;
  }

  bool Setting(Fields& f) {
    const std::string_view key = f.Key();
    if (key == "look") return Look(f);
    // In a version 1 file this record matches no branch and is refused like an unknown one.
    if (key == "scale" && version_ >= 2) {
      g_.Look().display_scale = f.Int32(0, kMaxDisplayScale);
      return f.Done();
    }
    if (key == "column") return Column(f);
    if (key == "column-print") {
      // In a grid without columns the range is 0 to -1, which no number meets, so the record is
      // refused.
      const int c = f.Int32(0, g_.ColumnCount() - 1);
      const int option = f.Int32(INT32_MIN, INT32_MAX);
      const std::int64_t value = f.Int(INT64_MIN, INT64_MAX);
      // Tested before the index is used, since a failed read can return a column that does not
      // exist.
      if (!f.Done()) return false;
      g_.ColumnAt(c).print_options.emplace_back(option, value);
      return true;
    }
    if (key == "height") {
      const int r = f.Int32(0, g_.RowCount() - 1);
      const int h = f.Int32(0, INT32_MAX);
      return f.Done() && g_.SetRowHeight(r, h);
    }
    if (key == "format") return Format(f);
    if (key == "merge") return Merge(f);
    if (key == "sum") {
      const int c = f.Int32(0, g_.ColumnCount() - 1);
      const int first = f.Int32(0, kMaxRows);
      const int last = f.Int32(-1, kMaxRows);
      const int result = f.Int32(0, g_.RowCount() - 1);
      return f.Done() && g_.SetColumnSum(c, first, last, result);
    }
    if (key == "formula") {
      const int target = f.Int32(0, g_.ColumnCount() - 1);
      const int left = f.Int32(0, g_.ColumnCount() - 1);
      const std::string_view op = f.Raw();
      const int right = f.Int32(0, g_.ColumnCount() - 1);
      if (!f.Done() || (op != "+" && op != "/")) return false;
      // Only "+" and "/" get past the check above, so anything but "+" is a division.
      return g_.SetColumnFormula(target, left, op == "+" ? FormulaOp::kAdd : FormulaOp::kDivide, right);
    }
    if (key == "list") {
      std::string item = f.Text();
      if (!f.Done()) return false;
      g_.List().push_back(std::move(item));
      return true;
    }
    if (key == "print") return Print(f);
    if (key == "print-option") {
      const int option = f.Int32(INT32_MIN, INT32_MAX);
      const std::int64_t value = f.Int(INT64_MIN, INT64_MAX);
      if (!f.Done()) return false;
      g_.Print().options[option] = value;
      return true;
    }
    return false;
  }

  bool Look(Fields& f) {
    GridLook& k = g_.Look();
    // Each statement takes the next field, so their order is the field order of the record and
    // cannot be changed on its own. Values go straight into the model, and a bad one makes the
    // whole read fail at the end.
    k.line_style = f.Int32(0, 3);
    k.line_colour = f.Colour();
    k.back_colour = f.Colour();
    k.text_colour = f.Colour();
    k.highlight_colour = f.Colour();
    k.header_colour = f.Colour();
    k.selection_text_colour = f.Colour();
    k.editable = f.Flag();
    k.block_selection = f.Flag();
    k.resize_rows = f.Flag();
    k.resize_columns = f.Flag();
    k.zebra = f.Int32(0, 2);
    k.zebra_odd = f.Colour();
    k.zebra_even = f.Colour();
    k.default_width = f.Int32(0, INT32_MAX);
    k.default_height = f.Int32(0, INT32_MAX);
    k.font_size = f.Int32(1, kMaxFontSize);
    k.font_name = f.Text();
    // Rows were made before their default height was known; "height" records follow for the rest.
    return f.Done() && g_.SetUniformRowHeight(k.default_height);
  }

  bool Column(Fields& f) {
    // Columns come in order, one record each.
    if (f.Int32(0, kMaxColumns) != columns_seen_ || columns_seen_ >= g_.ColumnCount()) return false;
    // Counting up here makes the next record carry the next index; Read compares the final count
    // with the grid's columns.
    grid::Column& c = g_.ColumnAt(columns_seen_++);
    c.width = f.Int32(0, INT32_MAX);
    c.kind = f.Int32(kGridColumnText, kGridColumnDropDown);
    c.decimals = f.Int32(0, 10);
    c.date_format = f.Int32(1, 8);
    c.currency_kind = f.Int32(1, 8);
    c.picture_mode = f.Int32(1, 5);
    c.currency_prefix = f.Text();
    // The range check for the currency kind lets 5, 6 and 7 through, which are not among the
    // defined kinds, so they are refused here.
    return f.Done() && c.currency_kind != 5 && c.currency_kind != 6 && c.currency_kind != 7;
  }

  bool Format(Fields& f) {
    // File formats are numbered from 1 without gaps: after two of them the next record must say 3.
    if (f.Int(1, INT32_MAX) != static_cast<std::int64_t>(formats_.size()) + 1) return false;
    CellFormat format;
    format.font_size = f.Int32(0, kMaxFontSize);
    format.font_style = f.Int32(0, 15);
    format.text_colour = f.Colour();
    format.back_colour = f.Colour();
    format.alignment = f.Int32(0, 3);
    format.diagonals = f.Int32(0, 3);
    format.margin = f.Int32(-1, kMaxMargin);
    format.read_only = f.Flag();
    if (version_ >= 2) {
      format.role = f.Int32(0, 2);
      format.picture_mode = f.Int32(0, 3);
      // 2 lies inside the range, but a cell format knows only 0, 1 and 3.
      if (format.picture_mode == 2) return false;
    }
    // Files of older versions keep the default of no borders.
    if (version_ >= 3) format.borders = f.Int32(0, print::kCellEdges);
    format.font_name = f.Text();
    if (!f.Done()) return false;
    // File numbers and table ids can differ: Intern returns an existing id for an equal format,
    // such as 0 for an all-default one. The list translates between the two.
    formats_.push_back(g_.Formats().Intern(format));
    return true;
  }

  bool Merge(Fields& f) {
    CellRange range;
    range.top = f.Int32(0, g_.RowCount() - 1);
    range.left = f.Int32(0, g_.ColumnCount() - 1);
    // Using top and left as lower bounds keeps a range from being upside down or reversed.
    range.bottom = f.Int32(range.top, g_.RowCount() - 1);
    range.right = f.Int32(range.left, g_.ColumnCount() - 1);
    if (!f.Done() || range.IsSingleCell()) return false;
    for (const CellRange& other : g_.Merges().Ranges()) {
      // Corners count as part of a range, so two ranges sharing one cell collide, while rows 0 to
      // 1 and rows 2 to 3 do not.
      if (other.Intersects(range)) return false;
    }
    g_.Merge(range);
    return true;
  }

  bool Print(Fields& f) {
    PrintSettings& p = g_.Print();
    p.title_size = f.Int32(0, kMaxFontSize);
    p.title_bold = f.Flag();
    p.title_alignment = f.Int32(0, 3);
    // Takes as many fields as there are margins, so the size of that array is part of the record's
    // layout.
    for (int& margin : p.margins) margin = f.Int32(INT32_MIN, INT32_MAX);
    p.title_font = f.Text();
    p.title = f.Text();
    return f.Done();
  }

  bool Cells(Fields& f, Lines& lines) {
    // The row count is repeated here and must agree with the size record.
    if (f.Int32(0, kMaxRows) != g_.RowCount() || !f.Done()) return false;
    std::string packed;
    std::vector<std::uint32_t> ends;
    std::string_view line;
    for (int r = 0; r < g_.RowCount(); ++r) {
      if (!lines.Next(line)) return false;
      // An empty line is a row without texts, so nothing is assigned to it.
      if (line.empty()) continue;
      packed.clear();
      ends.clear();
      std::size_t start = 0;
      while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field =
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
        // Texts are joined in one reused buffer and the end of each is noted: the fields "ab", ""
        // and "c" give "abc" with ends 2, 2, 3.
        if (!AppendUnescapedGbk(packed, field)) return false;
        ends.push_back(static_cast<std::uint32_t>(packed.size()));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
      }
      // A row may have fewer texts than the grid has columns, but not more.
      if (static_cast<int>(ends.size()) > g_.ColumnCount()) return false;
      g_.AssignRow(r, packed, ends.data(), static_cast<int>(ends.size()));
    }
    return true;
  }

  bool Extras(Lines& lines) {
    std::vector<CellKind> kinds;
    std::string_view line;
    while (lines.Next(line)) {
      Fields f(line);
      if (f.Key() == "row-formats") {
        const int r = f.Int32(0, g_.RowCount() - 1);
        if (!f.Ok()) return false;
        // Leaves out the row index. Ok has just shown that this field exists, so the subtraction
        // cannot go below zero.
        const std::size_t count = f.Count() - 1;
        std::vector<std::uint32_t>& ids = g_.ExtrasOf(r).formats;
        // One record per row, no longer than the row.
        if (!ids.empty() || count == 0 || count > static_cast<std::size_t>(g_.ColumnCount())) return false;
        for (std::size_t c = 0; c < count; ++c) {
          const std::int64_t number = f.Int(0, static_cast<std::int64_t>(formats_.size()));
          // Tested on every turn, because the number serves as an index on the next line.
          if (!f.Ok()) return false;
          // 0 means no format of its own; file number 3 is entry 2 of the list.
          ids.push_back(number == 0 ? 0 : formats_[number - 1]);
        }
        if (!f.Done()) return false;
      } else if (f.Key() == "logical") {
        const int r = f.Int32(0, g_.RowCount() - 1);
        const int c = f.Int32(0, g_.ColumnCount() - 1);
        if (!f.Done()) return false;
        const std::string_view text = g_.StoredText(r, c);
        // A tick-box cell must already hold one of these two words as its text, and the word
        // decides whether it is ticked.
        if (text != "真" && text != "假") return false;
        kinds.push_back({r, c, text == "真", {}, false});
      } else if (f.Key() == "picture") {
        const int r = f.Int32(0, g_.RowCount() - 1);
        const int c = f.Int32(0, g_.ColumnCount() - 1);
        std::string bytes;
        // Raw has to run before Done, which otherwise would find a field left over. A cell with a
        // picture must have no text.
        if (!Base64Decode(f.Raw(), bytes) || !f.Done() || !g_.StoredText(r, c).empty()) return false;
        kinds.push_back({r, c, false, std::move(bytes), true});
      } else {
        return false;
      }
    }
    // Tick boxes and pictures are checked against the texts as saved and set only now: setting one
    // re-runs the row's formulas, which would rewrite a later cell's saved text before its check.
    for (CellKind& cell : kinds) {
      if (cell.picture) {
        g_.SetCellPicture(cell.row, cell.column, cell.bytes);
      } else {
        g_.SetCellLogical(cell.row, cell.column, cell.ticked);
      }
    }
    // Here running out of lines is the regular end, unlike in the settings.
    return true;
  }

  // A tick-box or picture cell read from the file.
  struct CellKind {
    int row;
    int column;
    bool ticked;
    std::string bytes;
    bool picture;
  };

  GridModel& g_;
  int version_ = 1;
  int columns_seen_ = 0;
  std::vector<std::uint32_t> formats_;  // interned id of file format 1, 2, …
};

}  // namespace

bool ReadEgd(std::string_view text, GridModel& grid) {
  // The last line holds the checksum of everything before it.
  if (text.size() < 2 || text.back() != '\n') return false;
  // The search skips the final line feed and so finds the one that closes the body. If there is
  // none, the body is empty and Read refuses it.
  const std::size_t last = text.rfind('\n', text.size() - 2);
  const std::size_t body_end = last == std::string_view::npos ? 0 : last + 1;
  const std::string_view body = text.substr(0, body_end);
  Fields end(text.substr(body_end, text.size() - 1 - body_end));
  // Read before Done is asked, so that Done sees the record's one field as used.
  const std::string_view checksum = end.Raw();
  if (end.Key() != "end" || !end.Done() || checksum.size() != 16) return false;
  // Exactly as written: sixteen lower-case hex digits.
  std::uint64_t expected = 0;
  for (char c : checksum) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    // Sixteen digits of four bits fill the 64 bits exactly, the first digit ending up highest.
    expected = expected << 4 | static_cast<std::uint64_t>(digit);
  }
  // Compared before Reader starts, so a body that does not match leaves the grid untouched.
  if (expected != BodyChecksum(body)) return false;
  return Reader(grid).Read(body);
}

}  // namespace rt::grid
