/*
 * Scans the operator table record by record, splitting each name field at "|", either to gather
 * the distinct names or to find the group record that holds one name. Each function opens the
 * table for itself and keeps nothing between calls.
 */
#include "statistics/handover/handover_operators.h"

#include <algorithm>
#include <set>

#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

constexpr std::string_view kItemSeparator = "|";

}  // namespace

std::vector<std::string> OperatorNameList(std::string_view pswd_path, std::string_view password) {
  std::vector<std::string> names;
  rt::TableFile table;
  if (!table.Open(pswd_path, password)) return names;
  std::set<std::string> seen;
  for (bool more = table.First(); more; more = table.Next()) {
    for (std::string& name : rt::Split(table.ReadText(kNamesField), kItemSeparator)) {
      // insert tells whether the name is new, so "A|B" followed by "B|C" gives A, B, C. The move
      // is fine because the set holds its own copy.
      if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
    }
  }
  return names;
}

std::optional<OperatorGroupRecord> OperatorRecordOf(std::string_view pswd_path, std::string_view password,
                                                    std::string_view name) {
  rt::TableFile table;
  if (name.empty() || !table.Open(pswd_path, password)) return std::nullopt;
  for (bool more = table.First(); more; more = table.Next()) {
    const std::vector<std::string> names = rt::Split(table.ReadText(kNamesField), kItemSeparator);
    if (std::ranges::find(names, name) != names.end()) return ReadOperatorGroupRecord(table);
  }
  return std::nullopt;
}

}  // namespace tarvin
