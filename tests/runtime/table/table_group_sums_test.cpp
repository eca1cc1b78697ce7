// Grouped sums against a reference pass in record order over seeded random tables: the keys'
// first-occurrence order, the first record's fields, counts, per-sum filters and two keys; grouped
// part by part against grouping the parts appended one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "line_table.h"
#include "raw_sql.h"
#include "runtime/table/table.h"
#include "runtime/table/table_keys.h"

namespace {

using rt::GroupSumRow;
using rt::GroupSumSpec;
using rt::TableFile;
using rt::TableFilter;
using rt::Value;
using table_test::Day;
using table_test::ErrorText;

// The walk the books describe: for each accepted record in record order, its key's row (made at
// the key's first record) counts it and adds each sum's field when that sum's condition holds.
// `size` gets the sum of the magnitudes added, the scale a sum's rounding is measured against.
std::vector<GroupSumRow> Reference(TableFile& t, const std::vector<std::string>& keys,
                                   const std::vector<std::pair<std::string, rt::Condition>>& sums,
                                   const std::vector<std::string>& firsts, const rt::Condition& accept,
                                   std::vector<std::vector<double>>& size) {
  std::vector<GroupSumRow> rows;
  std::map<std::vector<std::string>, std::size_t> index;
  size.clear();
  for (t.First(); !t.AtEnd(); t.Next()) {
    if (accept && !accept(t)) continue;
    std::vector<std::string> key_texts;
    for (const std::string& k : keys) key_texts.push_back(t.Read(k).ToText());
    auto [at, is_new] = index.emplace(key_texts, rows.size());
    if (is_new) {
      GroupSumRow row;
      for (const std::string& k : keys) row.keys.push_back(t.Read(k));
      for (const std::string& f : firsts) row.first.push_back(t.Read(f));
      row.first_record = t.RecordNumber();
      row.sums.assign(sums.size(), 0);
      rows.push_back(row);
      size.emplace_back(sums.size(), 0);
    }
    GroupSumRow& row = rows[at->second];
    ++row.count;
    for (std::size_t i = 0; i < sums.size(); ++i) {
      if (sums[i].second && !sums[i].second(t)) continue;
      row.sums[i] += t.ReadNumber(sums[i].first);
      size[at->second][i] += std::fabs(t.ReadNumber(sums[i].first));
    }
  }
  return rows;
}

class GroupSums : public table_test::LineTableTest {
 protected:
  // `n` seeded random lines: 25 names (the empty one and double-byte ones among them) spread over
  // the whole table, months 1-12, amounts of every size, half of them checked.
  void MakeRandom(int n) {
    OpenLines({});
    std::mt19937 random(16110);
    std::vector<std::string> names = {"", "A", "衬衫", "衬", "丄A"};
    for (int i = 0; i < 20; ++i) names.push_back("商品" + std::to_string(i));
    ASSERT_TRUE(t_.Begin());
    for (int i = 0; i < n; ++i) {
      const double amount = std::ldexp(static_cast<double>(random() % 200000) - 100000, random() % 30 - 15);
      ASSERT_TRUE(t_.Append({Day(2024, 1 + random() % 12, 1 + random() % 28), "LS" + std::to_string(i),
                             names[random() % names.size()], (random() % 1000) / 8.0 - 20, amount,
                             static_cast<int>(1 + random() % 12), random() % 2 == 0}));
    }
    ASSERT_TRUE(t_.Commit());
  }

  void ExpectLikeReference(const GroupSumSpec& spec, const rt::Selection& selection,
                           const std::vector<rt::Condition>& sum_conditions, const rt::Condition& accept) {
    const auto rows = t_.GroupSums(spec, selection);
    ASSERT_TRUE(rows) << ErrorText();
    std::vector<std::pair<std::string, rt::Condition>> sums;
    for (std::size_t i = 0; i < spec.sums.size(); ++i)
      sums.emplace_back(spec.sums[i].field, sum_conditions[i]);
    std::vector<std::vector<double>> size;
    const auto expected = Reference(t_, spec.keys, sums, spec.first_fields, accept, size);
    ASSERT_EQ(rows->size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      EXPECT_EQ((*rows)[r].keys, expected[r].keys);
      EXPECT_EQ((*rows)[r].first, expected[r].first);
      EXPECT_EQ((*rows)[r].first_record, expected[r].first_record);
      EXPECT_EQ((*rows)[r].count, expected[r].count);
      ASSERT_EQ((*rows)[r].sums.size(), expected[r].sums.size());
      for (std::size_t i = 0; i < expected[r].sums.size(); ++i)
        EXPECT_NEAR((*rows)[r].sums[i], expected[r].sums[i], 1e-9 * size[r][i]);
    }
  }
};

TEST_F(GroupSums, KeysComeInTheOrderOfTheirFirstAcceptedRecord) {
  OpenLines({{Day(2024, 3, 1), "X1", "A", 5, 50},
             {Day(2024, 3, 2), "X2", "B", 3, 30},
             {Day(2024, 3, 3), "X3", "A", 2, 20}});
  const GroupSumSpec spec{{"名称"}, {{"数量", {}}}, {"单据号"}};
  auto rows = t_.GroupSums(spec);
  ASSERT_TRUE(rows) << ErrorText();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].keys, std::vector<Value>{"A"});
  EXPECT_EQ((*rows)[0].first, std::vector<Value>{"X1"});
  EXPECT_EQ((*rows)[0].first_record, 1);
  EXPECT_EQ((*rows)[0].count, 2);
  EXPECT_EQ((*rows)[0].sums, std::vector<double>{7});
  EXPECT_EQ((*rows)[1].keys, std::vector<Value>{"B"});
  // Without its first record, A's first accepted record is X3, which comes after B's.
  rows = t_.GroupSums(spec, TableFilter().NotEquals("单据号", "X1"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].keys, std::vector<Value>{"B"});
  EXPECT_EQ((*rows)[1].first, std::vector<Value>{"X3"});
  EXPECT_EQ((*rows)[1].first_record, 3);
  EXPECT_EQ((*rows)[1].sums, std::vector<double>{2});
  // An empty selection gives no rows; an empty table too.
  rows = t_.GroupSums(spec, TableFilter().OneOf("名称", {}));
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
}

// A spec's reading of the summed values (the books read each stored amount as its cent) takes every
// value before it is added, in a negated later part as well, and leaves the other specs alone.
TEST_F(GroupSums, EachSummedValueIsReadThroughTheSpecsRoutine) {
  OpenLines({{Day(2024, 3, 1), "X1", "A", 1, 33.333},
             {Day(2024, 3, 2), "X2", "A", 1, 33.333},
             {Day(2024, 3, 3), "R1", "A", 1, 33.334}});
  const auto hundredths = +[](double x) { return std::round(x * 100) / 100; };
  const GroupSumSpec plain{{"名称"}, {{"金额", {}}}, {}};
  const GroupSumSpec read{
      {"名称"}, {{"金额", {}}, {"金额", TableFilter().StartsWith("单据号", "X")}}, {}, hundredths};
  const auto rows = t_.GroupSums(read);
  ASSERT_TRUE(rows) << ErrorText();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_NEAR((*rows)[0].sums[0], 99.99, 1e-9);
  EXPECT_NEAR((*rows)[0].sums[1], 66.66, 1e-9);
  const auto parts =
      t_.GroupSums({plain, read}, {{TableFilter().StartsWith("单据号", "X"), false}, {{}, true}});
  ASSERT_TRUE(parts) << ErrorText();
  EXPECT_NEAR((*parts)[0][0].sums[0], 33.332, 1e-9);
  EXPECT_NEAR((*parts)[1][0].sums[0], 33.33, 1e-9);
}

TEST_F(GroupSums, AnIndexedSelectionStillGivesEachKeyItsFirstRecord) {
  // The index on 名称 hands the records over as A, A, B; month 3's first record is B's.
  const std::vector<rt::IndexedKey> before = rt::SetIndexedKeys({{"名称"}});
  OpenLines({{Day(2024, 3, 1), "X1", "B", 1, 10},
             {Day(2024, 5, 2), "X2", "A", 2, 20},
             {Day(2024, 3, 3), "X3", "A", 4, 40}});
  rt::SetIndexedKeys(before);
  const auto rows =
      t_.GroupSums({{"月"}, {{"数量", {}}}, {"单据号"}}, TableFilter().OneOf("名称", {"A", "B"}));
  ASSERT_TRUE(rows) << ErrorText();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].keys, std::vector<Value>{3});
  EXPECT_EQ((*rows)[0].first, std::vector<Value>{"X1"});
  EXPECT_EQ((*rows)[0].first_record, 1);
  EXPECT_EQ((*rows)[0].count, 2);
  EXPECT_EQ((*rows)[0].sums, std::vector<double>{5});
  EXPECT_EQ((*rows)[1].keys, std::vector<Value>{5});
  EXPECT_EQ((*rows)[1].first_record, 2);
}

TEST_F(GroupSums, AgreeWithTheRecordOrderWalkOnRandomTables) {
  MakeRandom(3000);
  const auto checked = [](const TableFile& r) { return r.ReadLogical("已审"); };
  const auto unchecked = [](const TableFile& r) { return !r.ReadLogical("已审"); };
  SCOPED_TRACE("one key, two sums, first record's fields");
  ExpectLikeReference({{"名称"}, {{"数量", {}}, {"金额", {}}}, {"单据号", "日期"}}, {}, {{}, {}}, {});
  SCOPED_TRACE("per-sum filters under a selection");
  ExpectLikeReference(
      {{"名称"},
       {{"金额", TableFilter().Equals("已审", true)}, {"金额", TableFilter().Equals("已审", false)}},
       {}},
      TableFilter().NumberBetween("月", 3, 6), {checked, unchecked},
      [](const TableFile& r) { return r.ReadInt("月") >= 3 && r.ReadInt("月") <= 6; });
  SCOPED_TRACE("two keys, a month term in a sum's filter");
  ExpectLikeReference(
      {{"月", "名称"}, {{"数量", TableFilter().MonthOfYear("日期", 2)}, {"月", {}}}, {"金额"}},
      TableFilter().StartsWithAny("名称", {"商品1", "衬"}),
      {[](const TableFile& r) { return r.ReadDate("日期").Month() == 2; }, {}}, [](const TableFile& r) {
        const std::string n = r.ReadText("名称");
        return n.rfind("商品1", 0) == 0 || n.rfind("衬", 0) == 0;
      });
  SCOPED_TRACE("no sums");
  ExpectLikeReference({{"已审"}, {}, {"单据号"}}, {}, {}, {});
}

// Parts taken one after the other give, bit for bit, what grouping a table of the parts appended in
// that order gives (the sums added in the same order), each key's first record being the first in
// that order: a record goes to the first part that takes it, a negated part's values count as
// NegateFields leaves them, and records of no part are left out.
TEST_F(GroupSums, PartsGroupAsTheirRecordsAppendedOneAfterTheOther) {
  OpenLines({});
  std::mt19937 random(16104);
  const std::vector<std::string> sources = {"LS", "PF", "XT", "QT"};
  const std::vector<std::string> names = {"", "A", "衬衫", "帽子", "鞋"};
  ASSERT_TRUE(t_.Begin());
  for (int i = 0; i < 2000; ++i) {
    // Cents over 7 and a few values within the negation's tolerance: any other order of adding or
    // of negating would show in the last bits.
    const double amount = i % 97 == 0 ? 5e-8 : static_cast<double>(random() % 200001 - 100000) / 700.0;
    ASSERT_TRUE(t_.Append({Day(2024, 1 + random() % 12, 1 + random() % 28),
                           sources[random() % sources.size()] + std::to_string(i),
                           names[random() % names.size()], static_cast<double>(random() % 9) - 2, amount,
                           static_cast<int>(1 + random() % 12), random() % 2 == 0}));
  }
  ASSERT_TRUE(t_.Commit());
  const std::vector<GroupSumSpec> specs = {
      {{"名称"}, {{"数量", {}}, {"金额", {}}}, {"单据号", "日期"}},
      {{"月"}, {{"金额", TableFilter().Equals("已审", true)}}, {"单据号"}}};
  const TableFilter selection = TableFilter().NumberBetween("月", 2, 11);
  struct Case {
    const char* name;
    std::vector<rt::GroupPart> parts;
    // The same records as filters a table appends one after the other (negated or not).
    std::vector<std::pair<TableFilter, bool>> appended;
  };
  const auto prefix = [](const char* p) { return TableFilter().StartsWith("单据号", p); };
  const std::vector<Case> cases = {
      {"three sources, the returns negated",
       {{prefix("PF"), false}, {prefix("LS"), false}, {prefix("XT"), true}},
       {{prefix("PF"), false}, {prefix("LS"), false}, {prefix("XT"), true}}},
      {"a part taking what the earlier ones left",
       {{prefix("XT"), true}, {prefix("LS"), false}, {prefix(""), false}},
       {{prefix("XT"), true},
        {prefix("LS"), false},
        {TableFilter().StartsWithAny("单据号", {"PF", "QT"}), false}}},
      {"one part", {{prefix("LS"), true}}, {{prefix("LS"), true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string appended_path = folder_.File("appended.edb");
    ASSERT_TRUE(t_.CreateEmptyCopy(appended_path, ""));
    TableFile appended;
    ASSERT_TRUE(appended.Open(appended_path, ""));
    for (const auto& [filter, negated] : c.appended) {
      TableFilter part = filter;
      part.NumberBetween("月", 2, 11);
      TableFile::AppendOptions options;
      if (negated) options.negated = {"数量", "金额"};
      ASSERT_TRUE(appended.AppendFrom(path_, "pw", part, options)) << ErrorText();
    }
    const auto grouped = t_.GroupSums(specs, c.parts, selection);
    ASSERT_TRUE(grouped) << ErrorText();
    ASSERT_EQ(grouped->size(), specs.size());
    // The same pass hands each record a part takes to a visit, once, in record order, with the
    // first part that takes it and the listed fields.
    std::vector<std::pair<int, int>> visited;
    std::vector<Value> numbers;
    const TableFile::GroupVisit visit{{"单据号"}, [&](const rt::FieldRow& row, int part) {
                                        visited.emplace_back(row.record, part);
                                        numbers.push_back(row.values[0]);
                                      }};
    const auto with_visit = t_.GroupSums(specs, c.parts, selection, visit);
    ASSERT_TRUE(with_visit) << ErrorText();
    EXPECT_EQ(with_visit->at(0).size(), grouped->at(0).size());
    std::map<int, int> part_of;
    for (std::size_t p = c.parts.size(); p-- > 0;) {
      TableFilter taken = c.parts[p].filter;
      taken.NumberBetween("月", 2, 11);
      const auto records = t_.ReadFields({}, taken);
      ASSERT_TRUE(records) << ErrorText();
      for (const rt::FieldRow& row : *records) part_of[row.record] = static_cast<int>(p);
    }
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>(part_of.begin(), part_of.end())));
    for (std::size_t i = 0; i < visited.size(); ++i) {
      ASSERT_TRUE(t_.Goto(visited[i].first));
      EXPECT_EQ(t_.Read("单据号"), numbers[i]);
    }
    for (std::size_t g = 0; g < specs.size(); ++g) {
      SCOPED_TRACE("grouping " + std::to_string(g));
      const auto expected = appended.GroupSums(specs[g]);
      ASSERT_TRUE(expected) << ErrorText();
      const std::vector<GroupSumRow>& rows = (*grouped)[g];
      ASSERT_EQ(rows.size(), expected->size());
      for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(rows[r].keys, (*expected)[r].keys);
        EXPECT_EQ(rows[r].first, (*expected)[r].first);
        EXPECT_EQ(rows[r].count, (*expected)[r].count);
        EXPECT_EQ(rows[r].sums, (*expected)[r].sums);
        // The first record is the source's record of that 单据号.
        ASSERT_TRUE(t_.Goto(rows[r].first_record));
        EXPECT_EQ(t_.Read("单据号"), rows[r].first[0]);
      }
    }
  }
  // Parts are needed; their filters are checked as any filter is.
  EXPECT_EQ(t_.GroupSums(specs, {}, selection), std::nullopt);
  EXPECT_EQ(t_.GroupSums(specs, {{TableFilter().NumberEquals("名称", 1), false}}, selection), std::nullopt);
  EXPECT_NE(rt::TableLastError().find("名称"), std::string::npos) << ErrorText();
}

// Each refusal says its own reason, after an earlier, different failure too, and names no file; a
// pass that succeeds after a failure leaves no reason behind.
TEST_F(GroupSums, RefusalsNameTheFieldOrTheRoutine) {
  OpenLines({{Day(2024, 3, 1), "X1", "A", 5, 50}});
  const std::vector<rt::GroupPart> one_part = {rt::GroupPart{}};
  struct Case {
    GroupSumSpec spec;
    rt::Selection selection;
    std::vector<rt::GroupPart> parts;
    const char* named;
  };
  const std::vector<Case> cases = {
      {{{"名称"}, {{"数量", {}}}, {}}, [](const TableFile&) { return true; }, one_part, "条件过程"},
      {{{"没有的字段"}, {}, {}}, {}, one_part, "没有的字段"},
      {{{"名称"}, {{"备注", {}}}, {}}, {}, one_part, "备注"},
      {{{"名称"}, {{"数量", TableFilter().NumberEquals("名称", 1)}}, {}}, {}, one_part, "名称"},
      {{{"名称"}, {}, {"没有的字段"}}, {}, one_part, "没有的字段"},
      {{{}, {}, {}}, {}, one_part, "分组字段"},
      {{{"名称", "月", "日期"}, {}, {}}, {}, one_part, "分组字段"},
      {{{"名称"}, {}, {}}, {}, {}, "记录部分"},
  };
  const std::string earlier = "先前失败的字段";
  const std::string file_name = path_.substr(path_.find_last_of('/') + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    for (const bool after_failure : {false, true}) {
      if (after_failure) ASSERT_EQ(t_.Sum(earlier), std::nullopt);
      EXPECT_EQ(t_.GroupSums({c.spec}, c.parts, c.selection), std::nullopt);
      const std::string& reason = rt::TableLastError();
      EXPECT_NE(reason.find(c.named), std::string::npos) << ErrorText();
      EXPECT_EQ(reason.find(earlier), std::string::npos) << ErrorText();
      EXPECT_EQ(reason.find(file_name), std::string::npos) << ErrorText();
      EXPECT_EQ(reason.find(".edb"), std::string::npos) << ErrorText();
    }
  }
  // A grouping that succeeds leaves the earlier failure's reason for the window to show.
  ASSERT_EQ(t_.Sum(earlier), std::nullopt);
  const std::string reason = rt::TableLastError();
  EXPECT_TRUE(t_.GroupSums(GroupSumSpec{{"名称"}, {{"数量", {}}}, {}}, {})) << ErrorText();
  EXPECT_EQ(rt::TableLastError(), reason);
}

// The rows of one GROUP BY statement over the same file, as the sums were once asked for.
std::vector<GroupSumRow> GroupByStatement(const std::string& path, const std::string& key_columns,
                                          const std::string& first_columns, const std::string& sum_columns,
                                          const std::vector<rt::FieldType>& key_types,
                                          const std::vector<rt::FieldType>& first_types) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(rt::ToOsPath(path).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  const std::string sql = "SELECT min(rid), count(*), " + key_columns + ", " + first_columns + ", " +
                          sum_columns + " FROM records GROUP BY " + key_columns + " ORDER BY 1";
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  std::vector<GroupSumRow> rows;
  while (sqlite3_step(s) == SQLITE_ROW) {
    GroupSumRow row;
    row.first_record = sqlite3_column_int(s, 0);
    row.count = sqlite3_column_int(s, 1);
    int col = 2;
    const auto value = [&](rt::FieldType type) {
      const int at = col++;
      if (type == rt::FieldType::Text) {
        return Value(std::string(static_cast<const char*>(sqlite3_column_blob(s, at)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(s, at))));
      }
      if (type == rt::FieldType::Integer) return Value(sqlite3_column_int(s, at));
      return Value(sqlite3_column_double(s, at));
    };
    for (rt::FieldType type : key_types) row.keys.push_back(value(type));
    for (rt::FieldType type : first_types) row.first.push_back(value(type));
    for (; col < sqlite3_column_count(s); ++col) row.sums.push_back(sqlite3_column_double(s, col));
    rows.push_back(row);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// Returns beside sales, blank names repeated, several names, deleted records and a quantity stored
// once as an integer (which = and GROUP BY take for 1.0): the rows of one GROUP BY statement.
TEST(GroupSumsFile, GiveTheRowsOfOneGroupByStatement) {
  testing_support::TempFolder folder;
  std::vector<table_test::Line> lines;
  const char* names[] = {"衬衫", "", "帽子", "", "鞋", "衬衫"};
  for (int i = 0; i < 60; ++i) {
    const bool is_return = i % 7 == 3;
    const double quantity = (i % 4 + 1) * (is_return ? -1.0 : 1.0);
    lines.push_back({Day(2025, 1 + i % 12, 1 + i % 28), (is_return ? "XT" : "LS") + std::to_string(i),
                     names[i % 6], quantity, quantity * 12.5 + (i % 3) * 0.1});
  }
  const std::string path = table_test::MakeLineTable(folder, "plain.edb", lines);
  {
    TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    ASSERT_TRUE(t.MarkDeleted(TableFilter().StartsWith("单据号", "XT1")));
  }
  table_test::RunSql(path, "UPDATE records SET c4 = 1 WHERE rid = 5");
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  using FT = rt::FieldType;
  struct Case {
    GroupSumSpec spec;
    std::string keys, firsts, sums;
    std::vector<FT> key_types, first_types;
  };
  const std::vector<Case> cases = {
      {{{"名称"}, {{"数量", {}}, {"金额", {}}}, {"单据号", "月"}},
       "c3",
       "c2, c6",
       "total(c4), total(c5)",
       {FT::Text},
       {FT::Text, FT::Integer}},
      {{{"数量"}, {{"金额", {}}}, {"名称"}}, "c4", "c3", "total(c5)", {FT::Double}, {FT::Text}},
      {{{"月", "名称"}, {{"金额", {}}}, {"单据号"}},
       "c6, c3",
       "c2",
       "total(c5)",
       {FT::Integer, FT::Text},
       {FT::Text}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto rows = t.GroupSums(c.spec);
    ASSERT_TRUE(rows) << ErrorText();
    const std::vector<GroupSumRow> expected =
        GroupByStatement(path, c.keys, c.firsts, c.sums, c.key_types, c.first_types);
    ASSERT_EQ(rows->size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      EXPECT_EQ((*rows)[r].first_record, expected[r].first_record);
      EXPECT_EQ((*rows)[r].count, expected[r].count);
      ASSERT_EQ((*rows)[r].keys.size(), expected[r].keys.size());
      for (std::size_t k = 0; k < expected[r].keys.size(); ++k)
        EXPECT_EQ((*rows)[r].keys[k].ToText(), expected[r].keys[k].ToText());
      EXPECT_EQ((*rows)[r].first, expected[r].first);
      ASSERT_EQ((*rows)[r].sums.size(), expected[r].sums.size());
      for (std::size_t i = 0; i < expected[r].sums.size(); ++i)
        EXPECT_NEAR((*rows)[r].sums[i], expected[r].sums[i], 1e-9);
    }
  }
}

}  // namespace
