#pragma once
// The demo-data generator's built-in lists and value rules: the places, industries, invented
// brands, surnames, department names, mail-name letters and the three name pools an employee's
// name is drawn from. Items keep their blanks as written; the rules say where they are trimmed.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin::demo {

struct DemoLists {
  std::vector<std::string> provinces;                 // 10; items 2 to 10 begin with a blank
  std::vector<std::vector<std::string>> city_groups;  // 10 groups of 10, group i of province i
  std::vector<std::string> industries;                // 10
  std::vector<std::string> brands;                    // 19; only the first four reach names
  std::vector<std::string> surnames;                  // 20
  std::vector<std::string> departments;               // 6
  std::vector<std::string> letters;                   // 26
  std::vector<std::string> name_pools[3];             // 99, 100 and 113 single characters
};

// The lists, made once.
const DemoLists& BuiltInLists();

// r(a, b): a whole number from a to b, both included, from the run time's random source.
int R(int low, int high);
// One item drawn uniformly.
const std::string& Pick(const std::vector<std::string>& items);
std::string Pick(std::initializer_list<std::string_view> items);
// Without leading and trailing blanks; without any blank.
std::string Trim(std::string_view text);
std::string Squeeze(std::string_view text);
// A whole number as text.
std::string Number(int value);

}  // namespace tarvin::demo
