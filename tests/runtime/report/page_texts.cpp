/*
 * Reads a laid-out page back as texts, rows and lines that tests can compare. The text helpers all
 * go through TextsOf, which drops empty texts and sorts the rest in reading order, so lookups,
 * counts, rows and the joined text share that order. Returned pointers lead into the page's items
 * and hold only while the page lives unchanged.
 */
#include "runtime/report/page_texts.h"

#include <algorithm>
#include <cmath>

namespace report_test {

using rt::print::LineItem;
using rt::print::Page;
using rt::print::TextItem;

std::vector<const TextItem*> TextsOf(const Page& page) {
  std::vector<const TextItem*> texts;
  for (const rt::print::PageItem& item : page.items)
    if (const auto* text = std::get_if<TextItem>(&item); text && !text->text.empty()) texts.push_back(text);
  std::stable_sort(texts.begin(), texts.end(), [](const TextItem* a, const TextItem* b) {
    // Middles are compared instead of tops, so texts of different heights still form one line:
    // middles of 100 and 104 count as level and x decides, while 100 and 106 are separate lines.
    const double ay = a->box.y + a->box.height / 2, by = b->box.y + b->box.height / 2;
    if (std::fabs(ay - by) > 5) return ay < by;
    return a->box.x < b->box.x;
  });
  return texts;
}

const TextItem* FindText(const Page& page, const std::string& text) {
  for (const TextItem* item : TextsOf(page))
    if (item->text == text) return item;
  return nullptr;
}

int CountText(const Page& page, const std::string& text) {
  int count = 0;
  for (const TextItem* item : TextsOf(page)) count += item->text == text;
  return count;
}

std::vector<std::string> RowOf(const Page& page, const TextItem& anchor) {
  std::vector<std::string> row;
  for (const TextItem* item : TextsOf(page)) {
    const double middle = item->box.y + item->box.height / 2;
    // The anchor's box sets the band, edges included, so a taller anchor gathers more lines.
    if (middle >= anchor.box.y && middle <= anchor.box.Bottom()) row.push_back(item->text);
  }
  return row;
}

std::string AllTexts(const Page& page) {
  std::string all;
  for (const TextItem* item : TextsOf(page)) all += (all.empty() ? "" : "|") + item->text;
  return all;
}

std::vector<const LineItem*> LinesOf(const Page& page) {
  std::vector<const LineItem*> lines;
  for (const rt::print::PageItem& item : page.items)
    if (const auto* line = std::get_if<LineItem>(&item)) lines.push_back(line);
  return lines;
}

}  // namespace report_test
