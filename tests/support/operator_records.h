#pragma once
// An operator group's record as the rights window's 保存 builds it. Header only, for test programs
// that link the administration library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "admin/operator_groups.h"

namespace testing_support {

// Names with their passwords (hashed), every operation of mode 11 with the named ones granted (a
// named area is no operation, and stays off as the window leaves it).
inline tarvin::OperatorGroupRecord OperatorGroupAsSaved(
    const std::string& group, const std::vector<std::pair<std::string, std::string>>& operators,
    const std::vector<std::string>& rights = {}) {
  std::vector<tarvin::OperatorRow> rows;
  for (const auto& [name, password] : operators) rows.push_back({name, password, "", ""});
  std::vector<tarvin::RightsRow> ticks = tarvin::RightsRowsForMode(11);
  for (const std::string& right : rights) {
    const auto row = std::find_if(ticks.begin(), ticks.end(),
                                  [&right](const tarvin::RightsRow& r) { return r.name == right; });
    if (row == ticks.end()) {
      ADD_FAILURE() << "no operation " << right;
      continue;
    }
    // An area's row has no tick: the window grants the operations under it.
    row->granted = !row->area;
  }
  tarvin::GroupRecordBuild build = tarvin::BuildGroupRecord(group, rows, ticks, 11, "");
  EXPECT_TRUE(build.ok) << build.refusal;
  return std::move(build.record);
}

}  // namespace testing_support
