/*
 * Writes a whole grid as the text of an .egd file, one record per line, and closes it with a
 * checksum line. The grid is settled first; after that each writer only reads it and appends to
 * the same string. Format records go out before the cells and yield a map from format id to file
 * number, which the per-row format records need later. The checksum is taken last, over everything
 * written before it.
 */
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "runtime/grid/egd_format.h"
#include "runtime/grid/egd_text.h"
#include "runtime/text/number_text.h"

namespace rt::grid {
namespace {

// One line of the file: the key, then tab-separated fields; the line ends with the object.
class Record {
 public:
  // Nothing else may append to `out` while a record lives, or its text lands inside this line.
  Record(std::string& out, std::string_view key) : out_(out) { out_ += key; }
  ~Record() { out_ += '\n'; }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  // Takes integers only; strings go through Text, which escapes them so they cannot break the line
  // into extra fields.
  Record& operator<<(std::int64_t n) {
    out_ += '\t';
    out_ += IntToText(n);
    return *this;
  }
  Record& Text(std::string_view gbk) {
    out_ += '\t';
    AppendEscapedUtf8(out_, gbk);
    return *this;
  }

 private:
  std::string& out_;
};

void WriteLook(const GridLook& k, std::string& out) {
  (Record(out, "look") << k.line_style << k.line_colour << k.back_colour << k.text_colour
                       << k.highlight_colour << k.header_colour << k.selection_text_colour << k.editable
                       << k.block_selection << k.resize_rows << k.resize_columns << k.zebra << k.zebra_odd
                       << k.zebra_even << k.default_width << k.default_height << k.font_size)
      .Text(k.font_name);
  // Left out at 100, so a file without this record stands for a scale of 100.
  if (k.display_scale != 100) Record(out, "scale") << k.display_scale;
}

void WriteColumns(const GridModel& g, std::string& out) {
  for (int c = 0; c < g.ColumnCount(); ++c) {
    const Column& col = g.ColumnAt(c);
    (Record(out, "column") << c << col.width << col.kind << col.decimals << col.date_format
                           << col.currency_kind << col.picture_mode)
        .Text(col.currency_prefix);
  }
  for (int c = 0; c < g.ColumnCount(); ++c) {
    for (const auto& [option, value] : g.ColumnAt(c).print_options) {
      Record(out, "column-print") << c << option << value;
    }
  }
  for (int r = 0; r < g.RowCount(); ++r) {
    // Only rows that differ from the default height get a record.
    if (g.RowHeight(r) != g.Look().default_height) Record(out, "height") << r << g.RowHeight(r);
  }
}

// Formats in use, numbered 1… in the order the cells first use them (0 stays "unset").
std::unordered_map<std::uint32_t, std::int64_t> WriteFormats(const GridModel& g, std::string& out) {
  // The entry for 0 makes the size 1 at the start, so the next number is simply the map's size:
  // ids 7, 3, 7 become 1, 2, 1.
  std::unordered_map<std::uint32_t, std::int64_t> numbers{{0, 0}};
  for (int r = 0; r < g.RowCount(); ++r) {
    const auto& extras = g.RowAt(r).extras;
    if (!extras) continue;
    for (std::uint32_t id : extras->formats) {
      if (numbers.count(id)) continue;
      const auto number = static_cast<std::int64_t>(numbers.size());
      numbers.emplace(id, number);
      const CellFormat& f = g.Formats().Get(id);
      (Record(out, "format") << number << f.font_size << f.font_style << f.text_colour << f.back_colour
                             << f.alignment << f.diagonals << f.margin << f.read_only << f.role
                             << f.picture_mode << f.borders)
          .Text(f.font_name);
    }
  }
  return numbers;
}

void WriteStructureRecords(const GridModel& g, std::string& out) {
  for (const CellRange& m : g.Merges().Ranges())
    Record(out, "merge") << m.top << m.left << m.bottom << m.right;
  for (const auto& [column, s] : g.Formulas().Sums()) {
    Record(out, "sum") << column << s.first_row << s.last_row << s.result_row;
  }
  for (const auto& [target, f] : g.Formulas().Formulas()) {
    (Record(out, "formula") << target << f.left).Text(f.op == FormulaOp::kAdd ? "+" : "/") << f.right;
  }
  for (const std::string& item : g.List()) Record(out, "list").Text(item);
  const PrintSettings& p = g.Print();
  // A named record, since the margins are added in a loop. Its line ends only when the function
  // returns, so no other record may follow it here.
  Record print(out, "print");
  print << p.title_size << p.title_bold << p.title_alignment;
  for (int margin : p.margins) print << margin;
  print.Text(p.title_font).Text(p.title);
}

// Kept apart from the function above, whose "print" line must be finished before these records
// start.
void WritePrintOptions(const GridModel& g, std::string& out) {
  for (const auto& [option, value] : g.Print().options) Record(out, "print-option") << option << value;
}

void WriteCells(const GridModel& g, std::string& out) {
  // The row lines that follow carry no key, so this count is what tells where they end. A row of
  // empty cells still gives a bare line feed.
  Record(out, "cells") << g.RowCount();
  std::vector<std::string_view> texts;
  for (int r = 0; r < g.RowCount(); ++r) {
    texts.clear();
    std::size_t bytes = 0;
    for (int c = 0; c < g.ColumnCount(); ++c) {
      // These views are read once the whole row is gathered, so the stored texts must stay where
      // they are until then.
      texts.push_back(g.StoredText(r, c));
      bytes += texts.back().size();
    }
    while (!texts.empty() && texts.back().empty()) texts.pop_back();  // trailing empty cells
    // Room for the worst case, cut back to what was written.
    const std::size_t old = out.size();
    // With n texts there are n - 1 tabs and a line feed, and with none just the line feed; n + 1
    // covers both.
    out.resize(old + bytes * kMaxEscapedBytesPerByte + texts.size() + 1);
    char* d = out.data() + old;
    for (std::size_t c = 0; c < texts.size(); ++c) {
      if (c > 0) *d++ = '\t';
      d = EscapeUtf8Into(d, texts[c]);
    }
    *d++ = '\n';
    out.resize(static_cast<std::size_t>(d - out.data()));
  }
}

// Needs the map from WriteFormats for this same grid: `at` throws for an id that was not numbered
// there.
void WriteCellExtras(const GridModel& g, const std::unordered_map<std::uint32_t, std::int64_t>& numbers,
                     std::string& out) {
  for (int r = 0; r < g.RowCount(); ++r) {
    const auto& extras = g.RowAt(r).extras;
    if (!extras) continue;
    // Trailing unset formats are dropped: ids 0, 7, 0 with 7 numbered 1 give the fields 0 and 1,
    // and a row with none set gets no record.
    std::size_t used = extras->formats.size();
    while (used > 0 && extras->formats[used - 1] == 0) --used;
    if (used > 0) {
      Record line(out, "row-formats");
      line << r;
      for (std::size_t c = 0; c < used; ++c) line << numbers.at(extras->formats[c]);
    }
    for (std::size_t c = 0; c < extras->kinds.size(); ++c) {
      if (extras->kinds[c] == kGridValueLogical) Record(out, "logical") << r << static_cast<std::int64_t>(c);
    }
    for (const auto& [c, bytes] : extras->pictures) {
      // Base64 digits include no tab, backslash or line feed, so the picture goes in without
      // escaping.
      out += "picture\t" + IntToText(r) + '\t' + IntToText(c) + '\t' + Base64Encode(bytes) + '\n';
    }
  }
}

}  // namespace

std::string WriteEgd(GridModel& grid) {
  // Both calls need a grid they can change, so they come before the read-only reference and before
  // any count is written.
  grid.Settle();
  grid.SettleWidenedSides();
  const GridModel& g = grid;
  std::string out;
  // Only a starting size; the string still grows if the text is longer.
  out.reserve(g.HeapBytes() + 4096);
  Record(out, kEgdMagic) << kEgdVersion;
  Record(out, "size") << g.RowCount() << g.ColumnCount() << g.FixedRows() << g.FixedColumns();
  WriteLook(g.Look(), out);
  WriteColumns(g, out);
  const auto numbers = WriteFormats(g, out);
  WriteStructureRecords(g, out);
  WritePrintOptions(g, out);
  WriteCells(g, out);
  WriteCellExtras(g, numbers, out);
  return WithChecksum(std::move(out));
}

std::string WithChecksum(std::string body) {
  char checksum[32];
  // Hashed before the "end" line is added, so a check must cover only the bytes ahead of that
  // line. The sum is zero-padded to 16 hex digits: 0x1F gives 000000000000001f.
  std::snprintf(checksum, sizeof checksum, "%016llx", static_cast<unsigned long long>(BodyChecksum(body)));
  body += "end\t";
  body += checksum;
  body += '\n';
  return body;
}

}  // namespace rt::grid
