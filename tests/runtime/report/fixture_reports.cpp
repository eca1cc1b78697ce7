#include "runtime/report/fixture_reports.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace report_test {

void LoadFixture(rt::report::Report& report, const std::string& name) {
  const std::string path = rt::JoinPath(rt::JoinPath(testing_support::FixturesFolder(), "grf"), name);
  ASSERT_TRUE(report.LoadFromFile(path)) << name << ": " << report.LastError();
}

std::function<void()> PostRows(rt::report::Report& report, std::vector<std::string> fields, Rows rows) {
  return [&report, fields, rows] {
    rt::report::Recordset& records = report.Grid()->Recordset;
    for (const std::vector<std::string>& row : rows) {
      records.Append();
      for (std::size_t i = 0; i < fields.size() && i < row.size(); ++i)
        report.FieldByName(fields[i]).SetText(row[i]);
      records.Post();
    }
  };
}

}  // namespace report_test
