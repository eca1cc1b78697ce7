#pragma once
// The starting set the template data set ys ships, so a new shop can sell on its first day
// without set-up: units of measure, one customer level and one sales region, colour and size
// classes with common values, and four goods categories. Each is an ordinary record, editable and
// deletable in its window as usual.
#include <string>
#include <string_view>

namespace tarvin {

// Fills each starting table of the data set in `folder` (ys) that has no records yet; a table
// that holds records is the shop's and stays as it is. False, naming the table in `error`, when
// one cannot be opened or written.
bool FillStartingSet(std::string_view folder, std::string_view password, std::string* error);

}  // namespace tarvin
