// Reading in a given order: every read that hands records over meets them sorted by the order's
// fields, equal ones in record order, whether the filter reads through an index or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "line_table.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using rt::RecordOrder;
using rt::Selection;
using rt::TableFile;
using rt::TableFilter;
using table_test::ErrorText;
using Names = std::vector<std::string>;

const std::vector<rt::FieldDesc>& BookFields() {
  static const std::vector<rt::FieldDesc> fields = {{"年", rt::FieldType::Double},
                                                    {"月", rt::FieldType::Double},
                                                    {"号", rt::FieldType::Integer},
                                                    {"名", rt::FieldType::Text, 10},
                                                    {"金额", rt::FieldType::Double}};
  return fields;
}

// Records written as a late entry leaves them: April before March, last December after both, a
// March voucher of two lines apart, one line before April.
class RecordOrderTest : public testing::Test {
 protected:
  RecordOrderTest() {
    path_ = folder_.File("pz.edb");
    EXPECT_TRUE(rt::CreateTable(path_, BookFields()));
    EXPECT_TRUE(t_.Open(path_, ""));
    for (const Row& row : std::vector<Row>{{2024, 4, 1, "四月1", 10},
                                           {2024, 3, 2, "三月2甲", 5},
                                           {2024, 3, 1, "三月1", 20},
                                           {2023, 12, 7, "去年", 1},
                                           {2024, 3, 2, "三月2乙", 6}})
      EXPECT_TRUE(t_.Append({row.year, row.month, row.number, row.name, row.amount}));
  }

  struct Row {
    double year, month;
    int number;
    const char* name;
    double amount;
  };

  // The names of a table's records in record order.
  Names NamesIn(const std::string& path) {
    TableFile table;
    EXPECT_TRUE(table.Open(path, "")) << ErrorText();
    Names names;
    for (bool more = table.First(); more; more = table.Next()) names.push_back(table.ReadText("名"));
    return names;
  }

  testing_support::TempFolder folder_;
  std::string path_;
  TableFile t_;
};

const RecordOrder kBooks{"年", "月", "号"};

TEST_F(RecordOrderTest, EveryReadThatHandsRecordsOverMeetsThemInTheOrder) {
  TableFilter this_year;  // a range of one value, read through the (年, 月) index
  this_year.NumberBetween("年", 2024, 2024);
  const Names all = {"去年", "三月1", "三月2甲", "三月2乙", "四月1"};
  const Names in_2024 = {"三月1", "三月2甲", "三月2乙", "四月1"};
  struct Case {
    const char* read;
    std::function<Names(const Selection&)> names;
  };
  const Case cases[] = {
      {"ReadFields",
       [&](const Selection& s) {
         Names names;
         for (const rt::FieldRow& row : t_.ReadFields({"名"}, s).value_or(std::vector<rt::FieldRow>{}))
           names.push_back(row.values[0].ToText());
         return names;
       }},
      {"VisitFields",
       [&](const Selection& s) {
         Names names;
         EXPECT_TRUE(t_.VisitFields({"名"}, s, [&](const rt::FieldRow& row) {
           names.push_back(row.values[0].ToText());
           return true;
         }));
         return names;
       }},
      {"CopyTo",
       [&](const Selection& s) {
         EXPECT_TRUE(t_.CopyTo(folder_.File("copy.edb"), s)) << ErrorText();
         return NamesIn(folder_.File("copy.edb"));
       }},
      {"AppendFrom in one statement",
       [&](const Selection& s) {
         const std::string to = folder_.File("appended.edb");
         EXPECT_TRUE(t_.CreateEmptyCopy(to));
         TableFile target;
         EXPECT_TRUE(target.Open(to, "") && target.AppendFrom(path_, "", s)) << ErrorText();
         return NamesIn(to);
       }},
      {"AppendFrom record by record, inside a write group",
       [&](const Selection& s) {
         const std::string to = folder_.File("grouped.edb");
         EXPECT_TRUE(t_.CreateEmptyCopy(to));
         TableFile target;
         EXPECT_TRUE(target.Open(to, "") && target.Begin() && target.AppendFrom(path_, "", s) &&
                     target.Commit())
             << ErrorText();
         return NamesIn(to);
       }},
      {"GroupSums, each record its own key",
       [&](const Selection& s) {
         Names names;
         for (const rt::GroupSumRow& row :
              t_.GroupSums({{"名"}, {}, {}}, s).value_or(std::vector<rt::GroupSumRow>{}))
           names.push_back(row.keys[0].ToText());
         return names;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    EXPECT_EQ(c.names(Selection(TableFilter(), kBooks)), all);
    EXPECT_EQ(c.names(Selection(this_year, kBooks)), in_2024);
    EXPECT_EQ(c.names(Selection()), (Names{"四月1", "三月2甲", "三月1", "去年", "三月2乙"}));
  }
}

TEST_F(RecordOrderTest, AKeysFirstRecordAndTheRowsFollowTheOrder) {
  // Keyed by year: last December's row first, 2024's first record March's number 1.
  const auto rows = t_.GroupSums({{"年"}, {{"金额", {}}}, {"名"}}, Selection(TableFilter(), kBooks));
  ASSERT_TRUE(rows) << ErrorText();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].first[0].ToText(), "去年");
  EXPECT_EQ((*rows)[1].first[0].ToText(), "三月1");
  EXPECT_EQ((*rows)[1].first_record, 3);
  EXPECT_EQ((*rows)[1].sums[0], 41);
  EXPECT_EQ((*rows)[1].count, 4);
  // With parts, part by part and in the order within each: April's records first.
  TableFilter april;
  april.NumberEquals("月", 4);
  const auto parted = t_.GroupSums({rt::GroupSumSpec{{"月"}, {}, {"名"}}}, {{april, false}, {}},
                                   Selection(TableFilter(), kBooks));
  ASSERT_TRUE(parted) << ErrorText();
  Names firsts;
  for (const rt::GroupSumRow& row : parted->front()) firsts.push_back(row.first[0].ToText());
  EXPECT_EQ(firsts, (Names{"四月1", "去年", "三月1"}));
}

TEST_F(RecordOrderTest, SortToPutsItsKeyBeforeTheOrderAndTextsCompareAsBytes) {
  ASSERT_TRUE(t_.SortTo(folder_.File("sorted.edb"), "月", Selection(TableFilter(), RecordOrder{"号"})));
  EXPECT_EQ(NamesIn(folder_.File("sorted.edb")), (Names{"三月1", "三月2甲", "三月2乙", "四月1", "去年"}));
  // GBK bytes, not Unicode: 去 C8A5 < 三 C8FD < 四 CBC4, and 甲 BCD7 < 乙 D2D2.
  const auto by_name = t_.ReadFields({"名"}, Selection(TableFilter(), RecordOrder{"名"}));
  ASSERT_TRUE(by_name);
  Names names;
  for (const rt::FieldRow& row : *by_name) names.push_back(row.values[0].ToText());
  EXPECT_EQ(names, (Names{"去年", "三月1", "三月2甲", "三月2乙", "四月1"}));
}

// A seeded table of every field type, blanks and negative numbers among them: each read in an
// order equals the records read in record order and sorted stably here, value for value.
TEST(RecordOrderOracle, SortedReadsEqualAStableSortOfTheRecords) {
  testing_support::TempFolder folder;
  std::vector<table_test::Line> lines;
  std::uint32_t seed = 7;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const char* names[] = {"", "衬衫", "长裤", "帽子", "a", "ab"};
  for (int i = 0; i < 300; ++i)
    lines.push_back({table_test::Day(2024, 1 + static_cast<int>(next(12)), 1 + static_cast<int>(next(28))),
                     "D" + std::to_string(next(40)), names[next(6)], static_cast<double>(next(7)) - 3,
                     next(5) * 2.5});
  const std::string path = table_test::MakeLineTable(folder, "lines.edb", lines, "pw");
  TableFile t;
  ASSERT_TRUE(t.Open(path, "pw"));
  const std::vector<std::string> all = {"日期", "单据号", "名称", "数量", "金额",
                                        "月",   "已审",   "备注", "图片"};
  const std::vector<rt::FieldRow> records = t.ReadFields(all).value_or(std::vector<rt::FieldRow>{});
  ASSERT_EQ(records.size(), lines.size());
  // Positions in `all` of each order's fields; 单据号 and 名称 are texts. Past three fields the
  // engine compares the rest apart; numbers alone sort apart too, small whole ones (月, 日期) apart
  // again, and a key that turns out negative (数量) or fractional (金额) after whole ones must not
  // leave the sort half on the whole numbers' path.
  const std::vector<std::vector<std::size_t>> orders = {{2, 3, 0}, {5, 2, 3, 1}, {5, 0}, {5, 4}, {5, 3}};
  for (const std::vector<std::size_t>& positions : orders) {
    std::vector<std::string> fields;
    for (const std::size_t p : positions) fields.push_back(all[p]);
    SCOPED_TRACE(fields.size());
    const RecordOrder order(fields);
    std::vector<rt::FieldRow> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const rt::FieldRow& a, const rt::FieldRow& b) {
      for (const std::size_t p : positions) {
        const bool text = p == 1 || p == 2;
        const rt::Value& x = a.values[p];
        const rt::Value& y = b.values[p];
        if (text ? x.ToText() != y.ToText() : x.ToNumber() != y.ToNumber())
          return text ? x.ToText() < y.ToText() : x.ToNumber() < y.ToNumber();
      }
      return false;
    });
    EXPECT_EQ(t.ReadFields(all, Selection(TableFilter(), order)), sorted);
    // A copy in the order holds the same values under new numbers, as stored.
    ASSERT_TRUE(t.CopyTo(folder.File("copy.edb"), Selection(TableFilter(), order), all, "pw"));
    TableFile copy;
    ASSERT_TRUE(copy.Open(folder.File("copy.edb"), "pw"));
    const std::vector<rt::FieldRow> copied = copy.ReadFields(all).value_or(std::vector<rt::FieldRow>{});
    ASSERT_EQ(copied.size(), sorted.size());
    for (std::size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i].values, sorted[i].values) << i;
    // Grouped by 单据号: the first record of each key in the order, the rows in their first
    // records' order.
    const auto groups =
        t.GroupSums({{"单据号"}, {{"金额", {}}}, {"名称", "数量"}}, Selection(TableFilter(), order));
    ASSERT_TRUE(groups);
    std::vector<std::vector<rt::Value>> expected, got;
    std::set<std::string> met;
    for (const rt::FieldRow& row : sorted)
      if (met.insert(row.values[1].ToText()).second)
        expected.push_back({row.values[1], row.values[2], row.values[3], static_cast<long long>(row.record)});
    for (const rt::GroupSumRow& row : *groups)
      got.push_back({row.keys[0], row.first[0], row.first[1], static_cast<long long>(row.first_record)});
    EXPECT_EQ(got, expected);
  }
  const RecordOrder order{"名称"};
  // A grouped pass that hands its records over goes in record order only.
  rt::TableFile::GroupVisit visit{{"金额"}, [](const rt::FieldRow&, int) {}, {}};
  EXPECT_FALSE(t.GroupSums({rt::GroupSumSpec{{"单据号"}, {}, {}}}, {rt::GroupPart{}},
                           Selection(TableFilter(), order), visit));
}

TEST_F(RecordOrderTest, FindStaysInRecordOrderAndAMissingFieldIsRefused) {
  TableFilter march_or_later;
  march_or_later.NumberBetween("年", 2024, 2024);
  ASSERT_TRUE(t_.First());
  ASSERT_TRUE(t_.Find(Selection(march_or_later, kBooks)));
  EXPECT_EQ(t_.RecordNumber(), 1);
  EXPECT_FALSE(t_.ReadFields({"名"}, Selection(TableFilter(), RecordOrder{"年", "无此字段"})));
  EXPECT_EQ(rt::TableLastError(), "字段不存在：无此字段");
  EXPECT_FALSE(t_.CopyTo(folder_.File("none.edb"), Selection(TableFilter(), RecordOrder{"无此字段"})));
  EXPECT_EQ(rt::TableLastError(), "字段不存在：无此字段");
}

}  // namespace
