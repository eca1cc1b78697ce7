/*
 * Converts document lines and headers between memory, the line grid and the separator-joined
 * texts. Lines go from the grid through GridLines and SerializeDocLines into a content text, and
 * come back through ParseDocContent and FillLinesFromContent. Writers clean each piece before
 * joining, since the readers split on bare separators. A grid has to be laid out by LayOutLineGrid
 * before lines are put into it. Commission by region is worked out here as well, from a rate list
 * of its own form.
 */
#include "documents/doc_texts.h"

#include "core/money.h"
#include "runtime/grid/grid.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The order is the column order, and LayOutLineGrid reads one title per column without a check, so
// there must be at least line_col::kCount of them. 数量, 单位 and 金额 each occur twice, so a title does
// not identify a column.
constexpr std::string_view kLineTitles =
    "货号/商品编号/商品名称/颜色/尺码/数量/单位/单价/折扣/金额/利润/大类名称/单据编号/行标题/对应仓库/"
    "扩展方式/数量/金额/价格/单位/合计数量/合计金额/实际编号/行/列/基本数量/基本单位/基本单价/基本成本/"
    "换算/提成比例/提成金额/提成文本/条码/列标题/二级名称/总详情/分详情";

// Joins the pieces; a space keeps a last empty piece in its place.
std::string JoinKeepingLast(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text = rt::Join(pieces, separator);
  // The cells "a" and "" join to "a￥" and become "a￥ ", so the last cell reads back as one space,
  // not as an empty text.
  if (rt::EndsWith(text, separator)) text += ' ';
  return text;
}

}  // namespace

const std::vector<std::string>& DocLineColumnTitles() {
  static const std::vector<std::string> titles = rt::Split(kLineTitles, "/");
  return titles;
}

std::string CleanDocTextPiece(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (rt::IsGbkLeadByte(byte)) {
      // Both bytes are taken together, so "￥" is matched only at a character boundary. For a lead
      // byte followed by "$", only the lead byte is skipped here; the "$" is then tested and
      // dropped in its own turn.
      if (i + 1 < text.size() && rt::IsGbkTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        const std::string_view character = text.substr(i, 2);
        if (character != kContentCellSeparator) clean += character;
        i += 2;
      } else {
        ++i;  // a lead byte without its trail byte would swallow the next separator
      }
      continue;
    }
    if (text.substr(i, 1) != kContentItemSeparator) clean += text[i];
    ++i;
  }
  return clean;
}

std::string SerializeDocLines(const std::vector<DocLine>& lines) {
  std::vector<std::string> items;
  items.reserve(lines.size());
  for (const DocLine& line : lines) {
    std::vector<std::string> cells;
    cells.reserve(line.size());
    for (const std::string& cell : line) cells.push_back(CleanDocTextPiece(cell));
    items.push_back(JoinKeepingLast(cells, kContentCellSeparator));
  }
  return JoinKeepingLast(items, kContentItemSeparator);
}

std::vector<DocLine> ParseDocContent(std::string_view content) {
  std::vector<DocLine> lines;
  for (const std::string& item : rt::Split(content, kContentItemSeparator)) {
    DocLine& line = lines.emplace_back(rt::Split(item, kContentCellSeparator));
    // Makes every index below line_col::kCount valid, even for a text that holds fewer cells.
    line.resize(line_col::kCount);
  }
  return lines;
}

void LayOutLineGrid(rt::GridHandle grid) {
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, line_col::kCount);
  const std::vector<std::string>& titles = DocLineColumnTitles();
  for (int c = 0; c < line_col::kCount; ++c)
    rt::GridSetCellText(grid, 0, c, titles[static_cast<std::size_t>(c)]);
}

DocLine GridLine(rt::GridHandle grid, int row) {
  DocLine line;
  line.reserve(line_col::kCount);
  for (int c = 0; c < line_col::kCount; ++c) line.push_back(rt::GridCellText(grid, row, c));
  return line;
}

void SetGridLine(rt::GridHandle grid, int row, const DocLine& line) {
  for (std::size_t c = 0; c < line.size() && c < line_col::kCount; ++c)
    if (rt::GridCellText(grid, row, static_cast<int>(c)) != line[c])
      rt::GridSetCellText(grid, row, static_cast<int>(c), line[c]);
}

std::vector<DocLine> GridLines(rt::GridHandle grid) {
  std::vector<DocLine> lines;
  // Row 0 holds the titles, so a grid with one row yields no lines.
  const int rows = rt::GridRowCount(grid);
  for (int r = 1; r < rows; ++r) lines.push_back(GridLine(grid, r));
  return lines;
}

std::string SerializeDocLines(rt::GridHandle grid) { return SerializeDocLines(GridLines(grid)); }

void FillLinesFromContent(rt::GridHandle grid, std::string_view content) {
  // Cutting back to the title row removes the old lines first. Empty cells are not written below,
  // which relies on an appended row starting blank.
  rt::GridSetRowCount(grid, 1);
  for (const DocLine& line : ParseDocContent(content)) {
    const int row = rt::GridAppendRow(grid);
    for (std::size_t c = 0; c < line.size(); ++c)
      if (!line[c].empty()) rt::GridSetCellText(grid, row, static_cast<int>(c), line[c]);
  }
}

std::string BuildDocHeaderText(const DocHeader& h) {
  std::vector<std::string> items;
  for (const std::string* item :
       {&h.type_index, &h.party, &h.party_code, &h.warehouse, &h.staff, &h.maker, &h.remark, &h.discount,
        &h.warehouse_code, &h.date, &h.association, &h.freight})
    items.push_back(CleanDocTextPiece(*item));
  // Checked after cleaning, so a freight of just "$" also ends as a space. Empty items further
  // forward need none, as separators on both sides hold their place.
  if (items.back().empty()) items.back().assign(1, ' ');
  return rt::Join(items, kContentItemSeparator);
}

std::vector<std::string> SplitDocHeaderText(std::string_view text) {
  return rt::Split(text, kContentItemSeparator);
}

std::string SplitCommission(std::string_view rate_list, const CommissionRegion& region) {
  const std::vector<std::string> rates = rt::Split(rate_list, "/");
  // Rates and regions are paired by index, so with unequal counts no pairing can be relied on.
  if (region.regions == nullptr || rates.size() != region.regions->size()) return {};
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if ((*region.regions)[i] != region.customer_region) continue;
    // Without an association the rate text is returned as it stands, neither converted nor
    // rounded. Otherwise, with rates "5/8", the customer in the second region and a reduction of
    // "0.5", the result is 8 × 0.5 = 4.
    if (region.association.empty()) return rates[i];
    return rt::NumberToText(RoundFigure(rt::TextToNumber(rates[i]) * rt::TextToNumber(region.reduction), 3));
  }
  return {};
}

}  // namespace tarvin
