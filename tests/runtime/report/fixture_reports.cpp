/*
 * Turns a template name into a loaded report and fills its grid with records, either explicit rows
 * sent to named fields or a generated pattern. A test loads the template first and then connects
 * the filler as the fetch event, so records are posted when the report runs that event.
 */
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
  // The report is captured by reference and must outlive the returned function; the field names
  // and rows are copied into it.
  return [&report, fields, rows] {
    rt::report::Recordset& records = report.Grid()->Recordset;
    for (const std::vector<std::string>& row : rows) {
      records.Append();
      // The shorter list ends the loop: a short row leaves its remaining fields unset, and surplus
      // texts are dropped.
      for (std::size_t i = 0; i < fields.size() && i < row.size(); ++i)
        report.FieldByName(fields[i]).SetText(row[i]);
      records.Post();
    }
  };
}

void PostFilled(rt::report::Report& report, int count) {
  rt::report::Recordset& recordset = report.Grid()->Recordset;
  for (int i = 0; i < count; ++i) {
    recordset.Append();
    for (int f = 1; f <= recordset.FieldCount(); ++f) {
      const rt::report::FieldType type = recordset.Fields()[f - 1].Type;
      if (type == rt::report::FieldType::kString) {
        // Integer division gives records 0 to 4 the text 项0 and records 5 to 9 the text 项1.
        recordset.Field(f).SetText("项" + std::to_string(i / 5));
      } else if (type == rt::report::FieldType::kDateTime) {
        recordset.Field(f).SetNumber(45000 + i / 5);
      } else if (type == rt::report::FieldType::kBoolean) {
        recordset.Field(f).SetNumber(i % 2);
      } else {
        recordset.Field(f).SetNumber(1 + i % 13);
      }
    }
    recordset.Post();
  }
}

}  // namespace report_test
