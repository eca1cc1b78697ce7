#pragma once
// What the title window (19) and goods import in its detail mode (16) need of the detail box of
// the stock sheet editor (window 13) or the basic-parameter stock editor (window 15). The stock
// window that opens them hands this over, so the goods windows need nothing of the stock library.
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tarvin {

struct DetailTarget {
  // 1: the basic-parameter stock editor, 2: the stock sheet editor (ImportDetailTarget).
  int number = 0;
  // The titles of the box's three pages, and setting them.
  std::function<std::array<std::string, 3>()> titles;
  std::function<void(const std::array<std::string, 3>&)> set_titles;
  // Fills the box from a stored detail text.
  std::function<void(std::string_view)> parse;
  // Builds the box's detail text and writes it into the window's current detail cell; false when
  // the cell refuses it.
  std::function<bool()> rebuild;
};

}  // namespace tarvin
