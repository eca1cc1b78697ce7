#pragma once
// How the declarations name the table a file below the program folder is: the marker sweep and the
// said-is-stored sweep judge a place by it. Header-only.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/year_letters.h"
#include "runtime/text/text.h"

namespace testing_support {

// A file below the program folder as the declarations name its table: no ".edb", a unit's books
// (hsk\1001\pz) as hsk\pz, a year's table (xsk\bjbfspltt) as xsk\*spltt.
inline std::string TableKind(std::string_view path) {
  std::string kind(path);
  if (kind.ends_with(".edb")) kind.resize(kind.size() - 4);
  const std::vector<std::string> parts = rt::Split(kind, "\\");
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (i > 0 && i + 1 < parts.size() && !part.empty() &&
        std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;  // a unit's folder
    if (i + 1 == parts.size()) {
      // The base is a view into the file name, which must outlive it.
      const std::string file = part + ".edb";
      if (const std::string_view base = tarvin::YearTableBase(file); !base.empty())
        part = "*" + std::string(base.substr(0, base.size() - 4));
    }
    joined += (joined.empty() ? "" : "\\") + part;
  }
  // The purchase area's document tables start as copies of the sales area's, whose names the
  // declarations use for both.
  for (const std::string_view table : {"\\*spltt", "\\*spltw", "\\lszdt"})
    if (joined == "cgk" + std::string(table)) return "xsk" + std::string(table);
  return joined;
}

}  // namespace testing_support
