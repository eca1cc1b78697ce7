// Negating fields in one step, appending from another table inside SQLite, and the new terms and
// operations inside a change across tables, where they see the change's own writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <span>

#include "line_table.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace {

using rt::TableChange;
using rt::TableFile;
using rt::TableFilter;
using rt::Value;
using table_test::Day;
using table_test::ErrorText;
using table_test::Line;

// Every field of every record, as text, in record order.
std::vector<std::vector<Value>> NegatedContents(TableFile& t) {
  std::vector<std::vector<Value>> out;
  for (t.First(); !t.AtEnd(); t.Next()) {
    out.emplace_back();
    for (int f = 1; f <= t.FieldCount(); ++f) out.back().push_back(t.Read(f));
    out.back().push_back(Value(t.IsDeleted()));
  }
  return out;
}

std::vector<double> Column(TableFile& t, const char* field) {
  std::vector<double> out;
  for (t.First(); !t.AtEnd(); t.Next()) out.push_back(t.ReadNumber(field));
  return out;
}

const std::vector<Line>& NegateLines() {
  static const std::vector<Line> lines = {
      {Day(2024, 3, 1), "LS1", "衬衫", 5, -7.5},   {Day(2024, 3, 2), "PF2", "", -3, 0},
      {Day(2024, 4, 1), "LS3", "帽子", 0, 1e-8},   {Day(2024, 4, 2), "XT4", "鞋", 1e-8, -1e-8},
      {Day(2024, 5, 1), "LS5", "长裤", 2e-7, 300},
  };
  return lines;
}

class Negate : public table_test::LineTableTest {
 protected:
  void SetUp() override { OpenLines(NegateLines()); }
};

TEST_F(Negate, FlipsSignsAndLeavesZeroAndNoiseAlone) {
  ASSERT_TRUE(t_.WriteAll({{"月", [](const TableFile& r) { return Value(r.RecordNumber() - 3); }}}));
  ASSERT_TRUE(t_.NegateFields({"数量", "月", "数量"})) << ErrorText();
  EXPECT_EQ(Column(t_, "数量"), (std::vector<double>{-5, 3, 0, 1e-8, -2e-7}));
  EXPECT_EQ(Column(t_, "月"), (std::vector<double>{2, 1, 0, -1, -2}));
  for (double q : Column(t_, "数量")) EXPECT_FALSE(q == 0 && std::signbit(q));  // no -0
  EXPECT_EQ(Column(t_, "金额"), (std::vector<double>{-7.5, 0, 1e-8, -1e-8, 300}));
  // A filtered subset only.
  ASSERT_TRUE(t_.NegateFields({"金额"}, TableFilter().StartsWith("单据号", "LS")));
  EXPECT_EQ(Column(t_, "金额"), (std::vector<double>{7.5, 0, 1e-8, -1e-8, -300}));
}

TEST_F(Negate, RefusesWhatIsNotANumberAndChangesNothing) {
  const auto before = NegatedContents(t_);
  for (const char* field : {"名称", "日期", "已审", "备注", "没有的字段"}) {
    EXPECT_FALSE(t_.NegateFields({"数量", field}));
    EXPECT_NE(rt::TableLastError().find(field), std::string::npos) << ErrorText();
  }
  EXPECT_FALSE(t_.NegateFields({"数量"}, [](const TableFile&) { return true; }));
  EXPECT_FALSE(t_.NegateFields({"数量"}, TableFilter().NumberEquals("名称", 1)));
  EXPECT_EQ(NegatedContents(t_), before);
}

TEST_F(Negate, SmallIntegersStayInTheirRange) {
  const std::string path = folder_.File("ints.edb");
  ASSERT_TRUE(rt::CreateTable(path, {{"短", rt::FieldType::Short}, {"整", rt::FieldType::Integer}}));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Append({-32768, INT32_MIN}));
  ASSERT_TRUE(t.Append({32767, INT32_MAX}));
  ASSERT_TRUE(t.NegateFields({"短", "整"}));
  EXPECT_EQ(Column(t, "短"), (std::vector<double>{32767, -32767}));
  EXPECT_EQ(Column(t, "整"), (std::vector<double>{INT32_MAX, -INT32_MAX}));
}

// Source lines with every kind of value, and targets of the same and of other layouts.
class Append : public table_test::LineTableTest {
 protected:
  void SetUp() override {
    OpenLines(NegateLines());
    ASSERT_TRUE(t_.Goto(2));
    ASSERT_TRUE(t_.Write({{"备注", "备注文字"}, {"图片", Value::FromBytes(std::string("\0\1\2", 3))}}));
    ASSERT_TRUE(t_.MarkDeleted());
  }

  std::string Target(const std::string& name, const std::vector<rt::FieldDesc>& fields) {
    const std::string path = folder_.File(name);
    EXPECT_TRUE(rt::CreateTable(path, fields));
    TableFile t;
    EXPECT_TRUE(t.Open(path, ""));
    EXPECT_TRUE(t.Append({Day(2023, 1, 1), "OLD"}));
    return path;
  }
};

TEST_F(Append, FilterAppendsGiveWhatTheRowByRowPathGives) {
  const auto ls = [](const TableFile& r) {
    return r.ReadText("单据号").rfind("LS", 0) == 0 || r.IsDeleted();
  };
  const TableFilter filter = TableFilter().StartsWithAny("单据号", {"LS", "PF"});
  // The same layout (copied as stored), one with a field the source lacks and one it lacks, and
  // one whose shorter text field (still wide enough for the names) makes every path convert.
  std::vector<rt::FieldDesc> other = {{"额外", rt::FieldType::Double},
                                      {"单据号", rt::FieldType::Text, 12},
                                      {"金额", rt::FieldType::Double},
                                      {"备注", rt::FieldType::Memo}};
  std::vector<rt::FieldDesc> shorter = table_test::LineFields();
  shorter[2].length = 4;
  for (const auto& fields : {table_test::LineFields(), other, shorter}) {
    TableFile by_filter, by_condition;
    ASSERT_TRUE(by_filter.Open(Target("a.edb", fields), ""));
    ASSERT_TRUE(by_condition.Open(Target("b.edb", fields), ""));
    ASSERT_TRUE(by_filter.AppendFrom(path_, "pw", filter)) << ErrorText();
    ASSERT_TRUE(by_condition.AppendFrom(path_, "pw", {TableFilter(), ls})) << ErrorText();
    EXPECT_EQ(by_filter.RecordCount(), 5);  // after the target's own record
    EXPECT_EQ(by_filter.RecordNumber(), 1);
    EXPECT_EQ(NegatedContents(by_filter), NegatedContents(by_condition));
    EXPECT_TRUE(by_filter.Check()) << ErrorText();
    ASSERT_TRUE(by_filter.Goto(5));
    EXPECT_EQ(by_filter.ReadText("单据号"), "LS5");
    // Another append numbers on, and the handle is usable at once.
    ASSERT_TRUE(by_filter.AppendFrom(path_, "pw", TableFilter().Equals("单据号", "XT4")));
    EXPECT_EQ(by_filter.RecordCount(), 6);
    ASSERT_TRUE(by_filter.Append({}));
    EXPECT_EQ(by_filter.RecordNumber(), 7);
  }
}

TEST_F(Append, AWriteGroupTakesTheRowPathAndRollsBack) {
  TableFile target;
  ASSERT_TRUE(target.Open(Target("a.edb", table_test::LineFields()), ""));
  ASSERT_TRUE(target.Begin());
  ASSERT_TRUE(target.AppendFrom(path_, "pw", TableFilter().StartsWith("单据号", "LS"))) << ErrorText();
  EXPECT_EQ(target.RecordCount(), 4);  // its own record and three lines
  ASSERT_TRUE(target.Rollback());
  EXPECT_EQ(target.RecordCount(), 1);
}

TEST_F(Append, OptionsNegateInTheSameStatementAndVisitTheRecordsAsWritten) {
  // LS0 comes last in record order but first in the order of the index on 单据号.
  ASSERT_TRUE(t_.Append({Day(2024, 6, 1), "LS0", "帽子", 4, -2.5, 6}));
  const TableFilter ls = TableFilter().StartsWith("单据号", "LS");
  TableFile appended_then_negated, negated;
  ASSERT_TRUE(appended_then_negated.Open(Target("a.edb", table_test::LineFields()), ""));
  ASSERT_TRUE(negated.Open(Target("b.edb", table_test::LineFields()), ""));
  ASSERT_TRUE(appended_then_negated.AppendFrom(path_, "pw", ls));
  ASSERT_TRUE(appended_then_negated.NegateFields({"数量", "月"}, ls));
  std::vector<rt::FieldRow> visited;
  const TableFile::AppendOptions options{.negated = {"数量", "月"},
                                         .visited = {"单据号", "数量", "名称"},
                                         .visit = [&](const rt::FieldRow& row) { visited.push_back(row); }};
  ASSERT_TRUE(negated.AppendFrom(path_, "pw", ls, options)) << ErrorText();
  EXPECT_EQ(NegatedContents(negated), NegatedContents(appended_then_negated));
  EXPECT_EQ(visited, negated.ReadFields({"单据号", "数量", "名称"}, ls).value());
  ASSERT_EQ(visited.size(), 4u);
  EXPECT_EQ(visited.back().record, 5);

  // Where the append cannot be one statement, nothing is appended and nothing visited.
  std::vector<rt::FieldDesc> shorter = table_test::LineFields();
  shorter[1].length = 3;  // another layout: the append would have to convert
  TableFile converting;
  ASSERT_TRUE(converting.Open(Target("c.edb", shorter), ""));
  visited.clear();
  EXPECT_FALSE(converting.AppendFrom(path_, "pw", ls, options));
  EXPECT_FALSE(negated.AppendFrom(path_, "pw", {ls, [](const TableFile&) { return true; }}, options));
  EXPECT_FALSE(negated.AppendFrom(path_, "pw", ls, {.negated = {"名称"}}));
  EXPECT_NE(rt::TableLastError().find("名称"), std::string::npos) << ErrorText();
  EXPECT_TRUE(visited.empty());
  EXPECT_EQ(converting.RecordCount(), 1);
  EXPECT_EQ(negated.RecordCount(), 5);
}

// The views a visit can take instead of values are the values' own views, field kind by field
// kind (a text's bytes, a blob, a memo, a number, a date, a logical), negated as written and in
// both passes that hand records over: a caller hashing them sees what reading the values gives.
TEST_F(Append, ViewsHandedToAVisitAreThoseOfTheValues) {
  ASSERT_TRUE(t_.Append({Day(2024, 6, 1), "LS0", "帽子", 4, -2.5, 6, true, "备注\n二",
                         Value::FromBytes(std::string("\0\x81z", 3))}));
  ASSERT_TRUE(t_.Append({rt::DateTime(), "", "", 0.0, 1e-9, -3, false, "", Value::FromBytes("")}));
  std::vector<std::string> names;
  for (const rt::FieldDesc& field : table_test::LineFields()) names.push_back(field.name);
  const auto same = [](const rt::ValueView& a, const rt::ValueView& b) {
    return a.kind == b.kind && std::memcmp(&a.number, &b.number, sizeof a.number) == 0 && a.bytes == b.bytes;
  };
  const auto check = [&](const std::vector<rt::FieldRow>& rows, const std::vector<std::vector<Value>>& viewed,
                         const std::vector<int>& records) {
    ASSERT_EQ(rows.size(), viewed.size());
    ASSERT_GE(rows.size(), 4u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(records[r], rows[r].record);
      ASSERT_EQ(viewed[r].size(), names.size());
      for (std::size_t f = 0; f < names.size(); ++f) {
        SCOPED_TRACE(rt::GbkToUtf8(names[f]) + " of record " + std::to_string(rows[r].record));
        EXPECT_TRUE(same(viewed[r][f].View(), rows[r].values[f].View()));
      }
    }
  };
  // Copied out of the views while they are valid: bytes as a blob, so the kind is kept apart.
  const auto keep = [](std::span<const rt::ValueView> views) {
    std::vector<Value> out;
    for (const rt::ValueView& v : views) {
      if (v.kind == Value::Kind::Text)
        out.emplace_back(std::string(v.bytes));
      else if (v.kind == Value::Kind::Bytes)
        out.push_back(Value::FromBytes(std::string(v.bytes)));
      else if (v.kind == Value::Kind::Integer)
        out.emplace_back(static_cast<long long>(v.number));
      else if (v.kind == Value::Kind::Logical)
        out.emplace_back(v.number != 0);
      else if (v.kind == Value::Kind::DateTime)
        out.emplace_back(rt::DateTime(v.number));
      else
        out.emplace_back(v.number);
    }
    return out;
  };

  const std::vector<rt::GroupPart> parts = {{TableFilter().StartsWith("单据号", "LS"), false},
                                            {TableFilter(), true}};
  const rt::GroupSumSpec spec{.keys = {"名称"}, .sums = {{"数量", {}}}};
  std::vector<rt::FieldRow> rows;
  std::vector<std::vector<Value>> viewed;
  std::vector<int> records;
  ASSERT_TRUE(
      t_.GroupSums({spec}, parts, {}, {names, [&](const rt::FieldRow& row, int) { rows.push_back(row); }}))
      << ErrorText();
  TableFile::GroupVisit by_view;
  by_view.fields = names;
  // Each record's row of the grouping by 名称: one number per name, whatever the part.
  std::map<std::string, std::uint32_t> row_of_name;
  std::set<std::uint32_t> rows_seen;
  const std::size_t name_at =
      static_cast<std::size_t>(std::find(names.begin(), names.end(), "名称") - names.begin());
  by_view.view = [&](int record, std::span<const rt::ValueView> views, int,
                     std::span<const std::uint32_t> group_rows) {
    records.push_back(record);
    viewed.push_back(keep(views));
    ASSERT_EQ(group_rows.size(), 1u);
    const auto [at, added] = row_of_name.emplace(std::string(views[name_at].bytes), group_rows[0]);
    EXPECT_EQ(at->second, group_rows[0]) << rt::GbkToUtf8(at->first);
    if (added) EXPECT_TRUE(rows_seen.insert(group_rows[0]).second) << "a row shared by two names";
  };
  ASSERT_TRUE(t_.GroupSums({spec}, parts, {}, by_view)) << ErrorText();
  check(rows, viewed, records);
  EXPECT_GE(row_of_name.size(), 3u);

  rows.clear();
  viewed.clear();
  records.clear();
  TableFile by_values, by_views;
  ASSERT_TRUE(by_values.Open(Target("a.edb", table_test::LineFields()), ""));
  ASSERT_TRUE(by_views.Open(Target("b.edb", table_test::LineFields()), ""));
  const TableFilter all = TableFilter().NotEquals("单据号", "none");
  ASSERT_TRUE(by_values.AppendFrom(path_, "pw", all,
                                   {.negated = {"数量", "金额", "月"},
                                    .visited = names,
                                    .visit = [&](const rt::FieldRow& row) { rows.push_back(row); }}))
      << ErrorText();
  ASSERT_TRUE(by_views.AppendFrom(path_, "pw", all,
                                  {.negated = {"数量", "金额", "月"},
                                   .visited = names,
                                   .view =
                                       [&](int record, std::span<const rt::ValueView> views) {
                                         records.push_back(record);
                                         viewed.push_back(keep(views));
                                       }}))
      << ErrorText();
  check(rows, viewed, records);
}

// Every new term and operation, used on a table of a change, sees the change's own writes, and
// a rollback leaves both tables as they were.
TEST_F(Append, InsideAChangeEverythingSeesTheChangesOwnWrites) {
  const std::string target_path = Target("a.edb", table_test::LineFields());
  t_.Close();
  TableFile reader;
  ASSERT_TRUE(reader.Open(path_, "pw"));
  const auto before = NegatedContents(reader);
  TableChange change;
  ASSERT_TRUE(change.Open({{path_, "pw"}, {target_path, ""}})) << ErrorText();
  TableFile& lines = change.Table(path_);
  TableFile& target = change.Table(target_path);
  ASSERT_TRUE(lines.Append({Day(2024, 2, 29, 18), "PF6", "衬衫", 5 + 1e-8, 40, 2, true}));
  EXPECT_EQ(lines.Count(TableFilter().NumberEquals("数量", 5)), 2);
  EXPECT_EQ(lines.Count(TableFilter().NumberBetween("数量", 4, 5).NumberAtMost("金额", 40)), 2);
  EXPECT_EQ(lines.Count(TableFilter().NumberBefore("日期", Day(2024, 3, 1).Days())), 1);
  EXPECT_EQ(lines.Count(TableFilter().NotEquals("已审", false)), 1);
  EXPECT_EQ(lines.Count(TableFilter().OneOf("单据号", {"PF6", "LS1"})), 2);
  EXPECT_EQ(lines.Count(TableFilter().StartsWithAny("单据号", {"PF"})), 2);
  EXPECT_EQ(lines.Count(TableFilter().MonthOfYear("日期", 2).DayOfMonth("日期", 29)), 1);
  const auto rows =
      lines.GroupSums({{"名称"}, {{"金额", {}}}, {"单据号"}}, TableFilter().Equals("名称", "衬衫"));
  ASSERT_TRUE(rows) << ErrorText();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].count, 2);
  EXPECT_EQ((*rows)[0].sums, std::vector<double>{32.5});
  ASSERT_TRUE(lines.NegateFields({"金额"}, TableFilter().Equals("单据号", "PF6")));
  ASSERT_TRUE(target.AppendFrom(path_, "pw", TableFilter().StartsWith("单据号", "PF"))) << ErrorText();
  ASSERT_EQ(target.RecordCount(), 3);
  ASSERT_TRUE(target.Goto(3));
  EXPECT_EQ(target.ReadText("单据号"), "PF6");
  EXPECT_EQ(target.ReadNumber("金额"), -40);
  // The change's own writes stay inside it until it ends.
  EXPECT_EQ(NegatedContents(reader), before);
  ASSERT_TRUE(change.Rollback());
  EXPECT_EQ(NegatedContents(reader), before);
  TableFile target_again;
  ASSERT_TRUE(target_again.Open(target_path, ""));
  EXPECT_EQ(target_again.RecordCount(), 1);
}

}  // namespace
