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

// The rights window's rows of mode 11 with the named operations ticked (a named area is no
// operation, and stays off as the window leaves it).
inline std::vector<tarvin::RightsRow> RightsGranting(const std::vector<std::string>& rights) {
  std::vector<tarvin::RightsRow> rows = tarvin::RightsRowsForMode(11);
  for (const std::string& right : rights) {
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&right](const tarvin::RightsRow& r) { return r.name == right; });
    if (row == rows.end()) {
      ADD_FAILURE() << "no operation " << right;
      continue;
    }
    row->granted = !row->area;
  }
  return rows;
}

// Names with their passwords (hashed), every operation of mode 11 with the named ones granted.
inline tarvin::OperatorGroupRecord OperatorGroupAsSaved(
    const std::string& group, const std::vector<std::pair<std::string, std::string>>& operators,
    const std::vector<std::string>& rights = {}) {
  std::vector<tarvin::OperatorRow> rows;
  for (const auto& [name, password] : operators) rows.push_back({name, password, "", ""});
  tarvin::GroupRecordBuild build = tarvin::BuildGroupRecord(group, rows, RightsGranting(rights), 11, "");
  EXPECT_TRUE(build.ok) << build.refusal;
  return std::move(build.record);
}

}  // namespace testing_support
