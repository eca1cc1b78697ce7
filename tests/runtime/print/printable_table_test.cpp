// The printable table: heading rows on every page, merges, borders by flag sets, page settings.
#include "runtime/print/printable_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace rt::print;

// Keeps the texts in the order the page holds them and skips lines and other items.
std::vector<std::string> TextsOf(const Page& page) {
  std::vector<std::string> texts;
  for (const PageItem& item : page.items)
    if (const auto* text = std::get_if<TextItem>(&item)) texts.push_back(text->text);
  return texts;
}

// Matches a whole text, not a part of one, so looking for "员工2" does not find "员工25".
bool Has(const Page& page, const std::string& text) {
  const std::vector<std::string> texts = TextsOf(page);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A commission summary of `people` rows laid out as table printing of statistics does it.
PrintableTable Summary(int people, int border_flags_rows, int rows_per_page = 0) {
  PrintableTable table;
  // Five heading rows come before the people, so person n sits in row 5 + n.
  table.SetSize(people + 5, 3);
  table.SetHeadingRows(5);
  // Has to precede the width query below, which depends on the paper and margins set here: 2970
  // less 300 leaves 2670.
  table.SetPageSettings(TablePageSettings{9, 2, 200, 200, 100, 120, rows_per_page});
  const double width = table.PrintableWidth();
  // The cast rounds down, so the columns never exceed the printable width: 2670 gives 1335, 667
  // and 667, together 2669.
  for (int c = 1; c <= 3; ++c) table.SetColumnWidth(c, static_cast<int>(width * (c == 1 ? 0.5 : 0.25)));
  for (int r = 1; r <= people + 5; ++r) table.SetRowHeight(r, 60);
  // Rows 1 and 2 take no height but still count among the five heading rows. These calls follow
  // the loop, which would otherwise set them back to 60.
  table.SetRowHeight(1, 0);
  table.SetRowHeight(2, 0);
  table.Merge(CellRange{3, 1, 3, 3});
  table.SetText(3, 1, "提成汇总表");
  table.SetAlignment(CellRange{3, 1, 3, 1}, 5);
  table.SetFontName(CellRange{3, 1, 3, 1}, "黑体");
  // The size is not in points: 48 here is laid out as 12 points, as the heading test checks.
  table.SetFontSize(CellRange{3, 1, 3, 1}, 48);
  table.SetBold(CellRange{3, 1, 3, 1}, true);
  table.SetRowHeight(3, 84);
  table.Merge(CellRange{4, 1, 4, 3});
  table.SetText(4, 1, "统计时间：2024-05-01--2024-05-31");
  table.SetAlignment(CellRange{4, 1, 4, 1}, 7);
  const char* headings[] = {"姓名", "销售额", "提成"};
  for (int c = 1; c <= 3; ++c) table.SetText(5, c, headings[c - 1]);
  table.SetAlignment(CellRange{5, 1, 5, 3}, 2);
  for (int n = 1; n <= people; ++n) {
    table.SetText(5 + n, 1, "员工" + std::to_string(n));
    table.SetText(5 + n, 2, std::to_string(n * 100));
    table.SetText(5 + n, 3, std::to_string(n * 5));
  }
  // Borders start at the column headings in row 5, leaving the title and period rows without
  // lines.
  table.SetBorders(CellRange{5, 1, people + 5, 3}, border_flags_rows);
  return table;
}

TEST(PrintableTable, HeadingRowsRepeatOnEveryPage) {
  const Document document = Summary(60, 63).Layout("提成汇总表");
  ASSERT_GE(document.pages.size(), 2u);
  EXPECT_DOUBLE_EQ(document.setup.paper_width, 2970);  // A4 across
  int people = 0;
  for (const Page& page : document.pages) {
    EXPECT_TRUE(Has(page, "提成汇总表"));
    EXPECT_TRUE(Has(page, "统计时间：2024-05-01--2024-05-31"));
    EXPECT_TRUE(Has(page, "姓名"));
    // Counts texts that begin with "员工", which no heading does. A total of 60 over the pages means
    // that repeating the headings neither drops nor doubles people.
    for (const std::string& text : TextsOf(page)) people += text.rfind("员工", 0) == 0;
  }
  EXPECT_EQ(people, 60);
  const TextItem* title = nullptr;
  for (const PageItem& item : document.pages[0].items)
    if (const auto* text = std::get_if<TextItem>(&item); text && text->text == "提成汇总表") title = text;
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->font.points, 12);
  EXPECT_EQ(title->halign, HAlign::kCenter);
  EXPECT_EQ(title->font.name, "黑体");
  // The first column alone is 1335 wide, so a box above 2000 can only come from the merge.
  EXPECT_GT(title->box.width, 2000);  // merged across the three columns
}

TEST(PrintableTable, RowsPerPageCutThePages) {
  const Document document = Summary(25, 63, 10).Layout();
  // The limit counts people and not heading rows: 25 at 10 per page split into 10, 10 and 5, so
  // the third page runs from 21 to 25.
  ASSERT_EQ(document.pages.size(), 3u);
  EXPECT_TRUE(Has(document.pages[2], "员工25"));
  EXPECT_FALSE(Has(document.pages[2], "员工20"));
}

TEST(PrintableTable, BorderFlagSetsDrawBoxesColumnLinesAndRowLines) {
  struct Case {
    int flags;
    int verticals;    // distinct x of vertical lines
    int horizontals;  // distinct y of horizontal lines
  } cases[] = {{15, 2, 2}, {31, 4, 2}, {47, 2, 5}, {63, 4, 5}, {0, 0, 0}};
  // Four bordered rows and three columns have 5 row lines and 4 column lines at most. 15 draws
  // only the outer box, adding 16 brings the inner column lines, adding 32 the inner row lines,
  // and 63 has both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const Document document = Summary(3, c.flags).Layout();
    // Sets count positions, not items, so an edge drawn in several pieces or twice at the same
    // place counts once.
    std::set<double> xs, ys;
    for (const PageItem& item : document.pages[0].items) {
      const auto* line = std::get_if<LineItem>(&item);
      if (!line) continue;
      if (line->x1 == line->x2) xs.insert(line->x1);
      if (line->y1 == line->y2) ys.insert(line->y1);
    }
    EXPECT_EQ(static_cast<int>(xs.size()), c.verticals);
    EXPECT_EQ(static_cast<int>(ys.size()), c.horizontals);
  }
}

TEST(PrintableTable, PrintableWidthIsThePaperLessItsSideMargins) {
  PrintableTable table;
  table.SetPageSettings(TablePageSettings{1086, 1, 200, 200, 100, 120, 0});
  EXPECT_DOUBLE_EQ(table.PrintableWidth(), 2100 - 300);
  // The same table gets new settings, so the width must follow the current ones and not keep the
  // first result.
  table.SetPageSettings(TablePageSettings{9, 2, 200, 200, 100, 120, 0});
  EXPECT_DOUBLE_EQ(table.PrintableWidth(), 2970 - 300);
}

}  // namespace
