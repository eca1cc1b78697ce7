#pragma once
// A small document-line table for the engine's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace table_test {

inline const std::vector<rt::FieldDesc>& LineFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", rt::FieldType::DateTime}, {"单据号", rt::FieldType::Text, 12}, {"名称", rt::FieldType::Text},
      {"数量", rt::FieldType::Double},   {"金额", rt::FieldType::Double},     {"月", rt::FieldType::Integer},
      {"已审", rt::FieldType::Logical},  {"备注", rt::FieldType::Memo},       {"图片", rt::FieldType::Bytes},
  };
  return fields;
}

struct Line {
  rt::DateTime date;
  std::string number;
  std::string name;
  double quantity;
  double amount;
};

// Creates `name` in the folder with the lines appended in order, and returns its path.
inline std::string MakeLineTable(const testing_support::TempFolder& folder, const std::string& name,
                                 const std::vector<Line>& lines, const std::string& password = "") {
  const std::string path = folder.File(name);
  EXPECT_TRUE(rt::CreateTable(path, LineFields())) << rt::GbkToUtf8(rt::TableLastError());
  rt::TableFile t;
  EXPECT_TRUE(t.Open(path, ""));
  if (!password.empty()) {
    EXPECT_TRUE(t.ChangePassword(password));
  }
  EXPECT_TRUE(t.Begin());
  for (const Line& l : lines) {
    EXPECT_TRUE(t.Append({l.date, l.number, l.name, l.quantity, l.amount, l.date.Month()}));
  }
  EXPECT_TRUE(t.Commit());
  return path;
}

// The 单据号 of every record, in record order.
inline std::vector<std::string> Numbers(rt::TableFile& t) {
  std::vector<std::string> out;
  for (t.First(); !t.AtEnd(); t.Next()) out.push_back(t.ReadText("单据号"));
  return out;
}

// The same for a table file that is opened for the look and closed again.
inline std::vector<std::string> NumbersIn(const std::string& path, const std::string& password = "") {
  rt::TableFile t;
  EXPECT_TRUE(t.Open(path, password)) << rt::GbkToUtf8(rt::TableLastError());
  return Numbers(t);
}

inline rt::DateTime Day(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
  return rt::DateTime::FromParts(y, m, d, h, mi, s);
}

// Lines LS1 … LSn of January, shirts and trousers in turn.
inline std::vector<Line> NumberedLines(int n) {
  std::vector<Line> lines;
  for (int i = 1; i <= n; ++i)
    lines.push_back(
        {Day(2024, 1, 1 + i % 28), "LS" + std::to_string(i), i % 2 ? "衬衫" : "长裤", 1.0 * i, 2.5 * i});
  return lines;
}

// The engine's last error, readable in a test's output.
inline std::string ErrorText() { return rt::GbkToUtf8(rt::TableLastError()); }

// A test with one open line table, encrypted with "pw".
class LineTableTest : public testing::Test {
 protected:
  void OpenLines(const std::vector<Line>& lines) {
    path_ = MakeLineTable(folder_, "spltw.edb", lines, "pw");
    ASSERT_TRUE(t_.Open(path_, "pw"));
  }
  testing_support::TempFolder folder_;
  std::string path_;
  rt::TableFile t_;
};

}  // namespace table_test
