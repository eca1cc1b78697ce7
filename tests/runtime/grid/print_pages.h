/*
 * Turns a print document into plain values that a test can compare. Two helpers look at the text
 * items of one page and treat a page that does not exist as an empty one. The third walks the
 * pages and items in order and writes them into a single string, so that two documents can be
 * compared with one equality check and a difference can be read in the failure message.
 */
#pragma once
// Reading printed pages back in tests: the texts of a page, and a whole document as one text
// (every item with its place, to the tenth of a millimetre) for comparing two printouts.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "runtime/print/page_model.h"

namespace grid_testing {

inline std::vector<std::string> PageTexts(const rt::print::Document& document, std::size_t page) {
  std::vector<std::string> texts;
  if (page >= document.pages.size()) return texts;
  for (const auto& item : document.pages[page].items)
    if (const auto* text = std::get_if<rt::print::TextItem>(&item)) texts.push_back(text->text);
  return texts;
}

// The result points into the document, so it is valid only while the document lives and its items
// are unchanged. The whole text must match, and the first match wins.
inline const rt::print::TextItem* FindText(const rt::print::Document& document, std::size_t page,
                                           const std::string& text) {
  if (page >= document.pages.size()) return nullptr;
  for (const auto& item : document.pages[page].items)
    if (const auto* found = std::get_if<rt::print::TextItem>(&item); found && found->text == text)
      return found;
  return nullptr;
}

inline std::string Describe(const rt::print::Document& document) {
  // Rounding to whole units keeps tiny floating-point differences from making two equal printouts
  // look different.
  auto n = [](double v) { return std::to_string(std::lround(v)); };
  std::string out =
      document.title + " " + n(document.setup.paper_width) + "x" + n(document.setup.paper_height);
  for (const auto& page : document.pages) {
    out += "\n--";
    for (const auto& item : page.items) {
      std::visit(
          [&](const auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, rt::print::LineItem>) {
              out += "\nline " + n(it.x1) + "," + n(it.y1) + "," + n(it.x2) + "," + n(it.y2);
            } else {
              // Items other than lines are described by their box, and only texts add their
              // content. Fonts and pictures therefore do not take part in the comparison.
              out += "\nitem " + n(it.box.x) + "," + n(it.box.y) + "," + n(it.box.width) + "," +
                     n(it.box.height);
              if constexpr (std::is_same_v<T, rt::print::TextItem>) out += " " + it.text;
            }
          },
          item);
    }
  }
  return out;
}

}  // namespace grid_testing
