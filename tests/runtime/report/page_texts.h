#pragma once
// Reading laid-out pages in tests: the texts placed on a page and where they stand.
#include <string>
#include <vector>

#include "runtime/print/page_model.h"

namespace report_test {

// The texts of a page, top to bottom and left to right.
std::vector<const rt::print::TextItem*> TextsOf(const rt::print::Page& page);
// The first text on the page equal to `text`, or null.
const rt::print::TextItem* FindText(const rt::print::Page& page, const std::string& text);
// How many texts on the page equal `text`.
int CountText(const rt::print::Page& page, const std::string& text);
// The texts of one line: those whose box's middle lies within the box of `anchor`'s row.
std::vector<std::string> RowOf(const rt::print::Page& page, const rt::print::TextItem& anchor);
// Every text of the page joined with "|" in reading order.
std::string AllTexts(const rt::print::Page& page);
// The lines of a page (for grid checks).
std::vector<const rt::print::LineItem*> LinesOf(const rt::print::Page& page);

}  // namespace report_test
