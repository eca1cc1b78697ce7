// A figure that is no number never enters a table, and one a crafted or older file holds is never
// handed on: a read of one field gives 0 and says so, sums and listings refuse naming the field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "line_table.h"
#include "raw_sql.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;
using rt::TableFile;
using rt::Value;
using table_test::ErrorText;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every field's text of every record: what a refused write must leave as it was.
std::vector<std::string> Contents(const std::string& path) {
  TableFile t;
  EXPECT_TRUE(t.Open(path, ""));
  std::vector<std::string> out;
  for (bool more = t.First(); more; more = t.Next())
    for (const char* field : {"单据号", "数量", "金额", "月", "日期"}) out.push_back(t.ReadText(field));
  return out;
}

TEST(NotANumber, EveryWriteRefusesNaNAndInfinitiesNamingTheFieldAndWritesNothing) {
  testing_support::TempFolder folder;
  using Write = std::function<bool(TableFile&, const std::string& path, double)>;
  const struct {
    const char* name;
    Write write;
    const char* field;
  } kinds[] = {
      {"append",
       [](TableFile& t, const std::string&, double x) {
         return t.Append({rt::DateTime(), "N", "名", x});
       },
       "数量"},
      {"write one field",
       [](TableFile& t, const std::string&, double x) { return t.Goto(1) && t.Write("金额", x); }, "金额"},
      {"write with another field",
       [](TableFile& t, const std::string&, double x) {
         return t.Goto(1) && t.Write({{"名称", Value("改")}, {"数量", x}});
       },
       "数量"},
      {"write by a routine",
       [](TableFile& t, const std::string&, double x) {
         return t.Goto(2) && t.Write("数量", [x](const TableFile&) { return Value(x); });
       },
       "数量"},
      {"write every record",
       [](TableFile& t, const std::string&, double x) {
         return t.WriteAll({{"金额", x}});
       },
       "金额"},
      {"write a date",
       [](TableFile& t, const std::string&, double x) { return t.Goto(1) && t.Write("日期", x); }, "日期"},
      {"write into an integer field",
       [](TableFile& t, const std::string&, double x) { return t.Goto(1) && t.Write("月", x); }, "月"},
      {"append in a change",
       [](TableFile&, const std::string& path, double x) {
         rt::TableChange change;
         return change.Open({{path, ""}}) && change.Table(path).Append({rt::DateTime(), "N", "名", 1, x}) &&
                change.Commit();
       },
       "金额"},
  };
  for (const double x : {kNaN, kInf, -kInf}) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(x));
      const std::string path = table_test::MakeLineTable(folder, "lines.edb", table_test::NumberedLines(3));
      const std::vector<std::string> before = Contents(path);
      TableFile t;
      ASSERT_TRUE(t.Open(path, ""));
      EXPECT_FALSE(kind.write(t, path, x));
      EXPECT_EQ(rt::TableLastError(), std::string("“") + kind.field + "”不是有效的数字") << ErrorText();
      t.Close();
      EXPECT_EQ(Contents(path), before);
    }
  }
}

// A Float field keeps single precision: a figure past its range would be stored as an infinity.
TEST(NotANumber, AFigurePastAFloatFieldsRangeIsRefusedToo) {
  testing_support::TempFolder folder;
  const std::vector<rt::FieldDesc> fields = {{"编号", FieldType::Text, 8}, {"单价", FieldType::Float}};
  const std::string path = folder.File("float.edb");
  ASSERT_TRUE(rt::CreateTable(path, fields));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Append({"A", 3e38}));
  // A text is stored as the figure it reads as, so it is measured as that figure.
  const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
      {"a figure",
       [&] {
         return t.Append({"B", 1e39});
       }},
      {"a text appended",
       [&] {
         return t.Append({"B", "1e39"});
       }},
      {"a text written", [&] { return t.Goto(1) && t.Write("单价", Value("-1e39")); }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(write());
    EXPECT_EQ(rt::TableLastError(), "“单价”不是有效的数字");
    EXPECT_EQ(t.RecordCount(), 1);
    ASSERT_TRUE(t.Goto(1));
    EXPECT_FLOAT_EQ(static_cast<float>(t.ReadNumber("单价")), 3e38f);
  }
  EXPECT_TRUE(t.Write("单价", Value("2e38")));
}

// A table another program wrote with figures that are none in a number field: infinities (SQLite
// keeps no NaN), or texts and blobs that would read as infinities or as 0. A read of the field gives
// 0 with the reason, and every reader that sums or hands figures on refuses, naming the field and
// the record, so that nothing carries them into the books.
struct StoredForm {
  const char* name;
  const char* second;  // the SQL values stored in 数量 of records 2 and 3
  const char* third;
};

class StoredInfinity : public testing::TestWithParam<StoredForm> {
 protected:
  void SetUp() override {
    path_ = table_test::MakeLineTable(folder_, "lines.edb", table_test::NumberedLines(4));
    table_test::RunSql(path_, std::string("UPDATE records SET c4 = ") + GetParam().second +
                                  " WHERE rid = 2; UPDATE records SET c4 = " + GetParam().third +
                                  " WHERE rid = 3");
    ASSERT_TRUE(t_.Open(path_, ""));
  }
  testing_support::TempFolder folder_;
  std::string path_;
  TableFile t_;
};

INSTANTIATE_TEST_SUITE_P(
    Forms, StoredInfinity,
    testing::Values(StoredForm{"Infinities", "9e999", "-9e999"},
                    StoredForm{"TextsPastTheRange", "'1e999'", "'-1e400'"},
                    StoredForm{"BlobsPastTheRange", "CAST('1e999' AS BLOB)", "CAST(' -1e400 ' AS BLOB)"},
                    StoredForm{"TextsThatAreNoFigure", "'abc'", "'12abc'"},
                    StoredForm{"WordsOfInfinity", "'inf'", "X'00'"}),
    [](const testing::TestParamInfo<StoredForm>& info) { return std::string(info.param.name); });

TEST_P(StoredInfinity, AReadOfTheFieldGivesZeroAndSaysWhy) {
  ASSERT_TRUE(t_.Goto(2));
  EXPECT_EQ(t_.ReadNumber("数量"), 0);
  EXPECT_EQ(rt::TableLastError(), "“数量”不是有效的数字（第2条记录）");
  ASSERT_TRUE(t_.Goto(3));
  EXPECT_EQ(t_.Read("数量"), Value(0.0));
  EXPECT_EQ(t_.ReadText("数量"), "0");
  EXPECT_EQ(rt::TableLastError(), "“数量”不是有效的数字（第3条记录）");
  EXPECT_EQ(t_.ReadNumber("金额"), 7.5) << "the record's other figures read as stored";
}

TEST_P(StoredInfinity, SumsExtremesGroupingsAndListingsRefuseNamingTheFieldAndRecord) {
  const rt::GroupSumSpec by_name{{"名称"}, {{"数量", {}}}, {}};
  const rt::GroupSumSpec amounts{{"名称"}, {{"金额", {}}}, {}};
  const std::vector<std::pair<const char*, std::function<bool()>>> readers = {
      {"sum", [&] { return t_.Sum("数量").has_value(); }},
      {"sum by a routine",
       [&] { return t_.Sum([](const TableFile& t) { return t.ReadNumber("数量"); }).has_value(); }},
      {"largest", [&] { return t_.Max("数量").has_value(); }},
      {"smallest", [&] { return t_.Min("数量").has_value(); }},
      {"group sums", [&] { return t_.GroupSums(by_name, {}).has_value(); }},
      {"group sums handing the field to a visit",
       [&] {
         rt::TableFile::GroupVisit visit;
         visit.fields = {"数量"};
         visit.visit = [](const rt::FieldRow&, int) {};
         return t_.GroupSums({amounts}, {rt::GroupPart{}}, {}, visit).has_value();
       }},
      {"read fields",
       [&] {
         return t_.ReadFields({"单据号", "数量"}).has_value();
       }},
      {"visit fields",
       [&] { return t_.VisitFields({"数量"}, {}, [](const rt::FieldRow&) { return true; }); }},
      {"read fields in an order",
       [&] {
         return t_.ReadFields({"单据号", "数量"}, rt::Selection({}, rt::RecordOrder{"名称"})).has_value();
       }},
      {"visit fields in an order",
       [&] {
         return t_.VisitFields({"数量"}, rt::Selection({}, rt::RecordOrder{"名称", "单据号"}),
                               [](const rt::FieldRow&) { return true; });
       }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(read());
    EXPECT_EQ(rt::TableLastError(), "“数量”不是有效的数字（第2条记录）") << ErrorText();
  }
  // The records past them, and the other fields, read as ever.
  const rt::TableFilter later = rt::TableFilter().Equals("单据号", "LS4");
  EXPECT_EQ(t_.Sum("数量", later), 4);
  EXPECT_EQ(t_.Sum("金额"), 25);
  EXPECT_TRUE(t_.ReadFields({"单据号", "金额"}).has_value());
  EXPECT_FALSE(t_.Check()) << "an infinity is damage to a repair tool";
}

// A figure another program stored as text (or a blob) in a number field reads as that figure.
TEST(NotANumber, AFigureStoredAsTextReadsAsItself) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "lines.edb", table_test::NumberedLines(3));
  table_test::RunSql(path,
                     "UPDATE records SET c4 = ' 12.5 ' WHERE rid = 1; UPDATE records SET c4 = CAST('-2e3' AS "
                     "BLOB) WHERE rid = 2; UPDATE records SET c4 = '' WHERE rid = 3");
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Goto(1));
  EXPECT_EQ(t.ReadNumber("数量"), 12.5);
  ASSERT_TRUE(t.Goto(2));
  EXPECT_EQ(t.ReadNumber("数量"), -2000);
  EXPECT_EQ(t.Sum("数量"), -1987.5) << ErrorText();
  EXPECT_TRUE(t.ReadFields({"数量"}, rt::Selection({}, rt::RecordOrder{"名称"})).has_value()) << ErrorText();
  t.Close();
  // Texts in a text field are texts, whatever they say.
  table_test::RunSql(path, "UPDATE records SET c3 = '1e999' WHERE rid = 1");
  TableFile again;
  ASSERT_TRUE(again.Open(path, ""));
  EXPECT_TRUE(again.ReadFields({"名称", "数量"}).has_value()) << ErrorText();
}

}  // namespace
