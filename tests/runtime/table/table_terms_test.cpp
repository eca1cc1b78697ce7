// The numeric, not-equal, one-of and month/day terms accept exactly what the same condition routine
// accepts, on crafted records at the edges: tolerance bounds, -0 and the 0 stored for NaN, empty
// and double-byte texts, month ends, dates before 1900 and times that round to the next day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using rt::DateTime;
using rt::TableFile;
using rt::TableFilter;
using rt::Value;
using table_test::Day;
using table_test::ErrorText;

// Record numbers a selection accepts, found through the cursor.
std::vector<int> Accepted(TableFile& t, const rt::Selection& selection) {
  std::vector<int> out;
  // Find tests the current record first, so Next must follow each match; without it the loop would
  // find the same record for ever.
  for (t.First(); t.Find(selection); t.Next()) out.push_back(t.RecordNumber());
  return out;
}

// The values that differ between the crafted records. The remaining numeric fields are derived
// from quantity when the rows are appended.
struct CraftedRow {
  DateTime date;
  const char* number;
  const char* name;
  double quantity;
  bool checked;
};

class Terms : public table_test::LineTableTest {
 protected:
  void SetUp() override {
    // Opens the table without rows, so the record numbers below are the positions in the crafted
    // list, starting at 1.
    OpenLines({});
    // Quantities 5 ± 1e-7 sit right at the tolerance's bound, where rounding decides, and 5 ± 2e-7
    // lie clearly outside it. In GBK the second byte of 丄 equals the letter A, so 丄A and A丄 tell a
    // match on characters from a match on stray bytes.
    const std::vector<CraftedRow> rows = {
        {Day(2024, 2, 28, 9), "LS1", "衬衫", 5, true},
        {Day(2024, 2, 29, 23, 59, 59), "LS2", "", 5 + 1e-7, false},
        {Day(2023, 12, 31, 23, 59, 59), "PF3", "丄A", 5 - 1e-7, true},
        {Day(2024, 1, 1), "PF4", "A丄", 5 + 2e-7, false},
        {Day(1899, 12, 29, 6), "XT5", "帽子", 5 - 2e-7, true},
        {Day(1850, 3, 1, 12), "XT6", "鞋", -0.0, false},
        {DateTime(), "", "衬衣", 0, true},
        {DateTime(-1.9999999999), "LS8", "长裤", 1e-8, false},
        {DateTime(45351.99999999), "LS9", "帽", 0, true},  // 2024-02-29 23:59:59.999…: 1 March
        {Day(100, 1, 1), "PF10", "衫", -5, false},
        {Day(9999, 12, 31, 12), "XT11", "袜", 10, true},
        {Day(2000, 2, 29), "A12", "衬", 2e-7, false},
    };
    ASSERT_TRUE(t_.Begin());
    for (const CraftedRow& r : rows) {
      // The cast cuts toward zero: 5 + 2e-7 gives 5 but 5 - 1e-7 gives 4. The integer field is
      // thus 5 on records 1, 2 and 4 only, unlike the quantity.
      const int month = static_cast<int>(r.quantity);
      ASSERT_TRUE(t_.Append({r.date, r.number, r.name, r.quantity, r.quantity * 10, month, r.checked}));
    }
    ASSERT_TRUE(t_.Commit());
  }

  // Both select the same records, and sum the same amounts.
  void ExpectSame(const TableFilter& filter, const rt::Condition& condition) {
    // Comparing record numbers, not counts, catches a filter that accepts the right number of
    // wrong records.
    EXPECT_EQ(Accepted(t_, filter), Accepted(t_, condition)) << ErrorText();
    EXPECT_EQ(t_.Sum("金额", filter), t_.Sum("金额", condition));
  }
};

double Q(const TableFile& r) { return r.ReadNumber("数量"); }
// The bound itself is included. The number terms use this tolerance, while Equals, NotEquals and
// OneOf compare exactly: a quantity of 1e-8 is near 0 and yet not equal to 0.
bool Near(double f, double x) { return std::fabs(f - x) <= 1e-7; }
// Searching back from position 0 can match only at the start. An empty prefix matches there in any
// text, which is why a prefix list containing one accepts every record.
bool Begins(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(Terms, DeclarativeFilterAcceptsWhatTheSameConditionAccepts) {
  // The range reaches from -1e-7 to 5 + 1e-7, so -5, 5 + 2e-7 and 10 fall outside. One condition
  // captures these two by reference, so they must outlive the cases.
  const double lo = 0, hi = 5;
  struct Case {
    const char* name;
    TableFilter filter;
    rt::Condition condition;
  };
  // The conditions spell out the arithmetic at the edges. At most 5 admits values up to 5 + 1e-7,
  // while before 5 needs a gap of more than 1e-7: 5 - 2e-7 is before 5, but 5 itself is not.
  const std::vector<Case> cases = {
      {"number equals", TableFilter().NumberEquals("数量", 5),
       [](const TableFile& r) { return Near(Q(r), 5); }},
      {"number equals zero", TableFilter().NumberEquals("数量", 0),
       [](const TableFile& r) { return Near(Q(r), 0); }},
      {"number between", TableFilter().NumberBetween("数量", lo, hi),
       [&](const TableFile& r) { return lo - 1e-7 <= Q(r) && Q(r) <= hi + 1e-7; }},
      {"at most", TableFilter().NumberAtMost("数量", 5), [](const TableFile& r) { return Q(r) <= 5 + 1e-7; }},
      {"before", TableFilter().NumberBefore("数量", 5), [](const TableFile& r) { return 5 - Q(r) > 1e-7; }},
      {"before zero", TableFilter().NumberBefore("数量", 0),
       [](const TableFile& r) { return 0 - Q(r) > 1e-7; }},
      {"integer field", TableFilter().NumberEquals("月", 5),
       [](const TableFile& r) { return r.ReadInt("月") == 5; }},
      {"date-time field",
       TableFilter().NumberBetween("日期", Day(2024, 1, 1).Days(), Day(2024, 2, 29).Days()),
       [](const TableFile& r) {
         // The bounds are plain day numbers, so the end is midnight at the start of 29 February
         // plus the tolerance. Record 2, at 23:59:59 that day, is left out, unlike in a
         // DateBetween range, which takes in the whole end day.
         const double d = r.ReadDate("日期").Days();
         return Day(2024, 1, 1).Days() - 1e-7 <= d && d <= Day(2024, 2, 29).Days() + 1e-7;
       }},
      {"text not empty", TableFilter().NotEquals("名称", ""),
       [](const TableFile& r) { return !r.ReadText("名称").empty(); }},
      {"number not zero (-0 and NaN are 0)", TableFilter().NotEquals("数量", 0),
       [](const TableFile& r) { return Q(r) != 0; }},
      {"logical not true", TableFilter().NotEquals("已审", true),
       [](const TableFile& r) { return !r.ReadLogical("已审"); }},
      {"logical equals true", TableFilter().Equals("已审", true),
       [](const TableFile& r) { return r.ReadLogical("已审"); }},
      {"logical equals false", TableFilter().Equals("已审", false),
       [](const TableFile& r) { return !r.ReadLogical("已审"); }},
      {"one of texts", TableFilter().OneOf("单据号", {"LS1", "XT6", "", "LS1 "}),
       [](const TableFile& r) {
         // Texts must match exactly: the entry with a trailing space finds nothing, and the empty
         // entry finds record 7, whose number is blank.
         const std::string n = r.ReadText("单据号");
         return n == "LS1" || n == "XT6" || n.empty();
       }},
      {"one of numbers", TableFilter().OneOf("数量", {5, 0.0}),
       [](const TableFile& r) { return Q(r) == 5 || Q(r) == 0; }},
      {"one of nothing", TableFilter().OneOf("单据号", {}), [](const TableFile&) { return false; }},
      {"prefixes", TableFilter().StartsWithAny("单据号", {"LS", "PF"}),
       [](const TableFile& r) {
         return Begins(r.ReadText("单据号"), "LS") || Begins(r.ReadText("单据号"), "PF");
       }},
      {"prefix equal to a trail byte", TableFilter().StartsWithAny("名称", {"A", "衫"}),
       [](const TableFile& r) {
         // Accepts A丄 and 衫 but not 丄A, whose A comes second.
         return Begins(r.ReadText("名称"), "A") || Begins(r.ReadText("名称"), "衫");
       }},
      {"no prefixes", TableFilter().StartsWithAny("单据号", {}), [](const TableFile&) { return false; }},
      {"an empty prefix", TableFilter().StartsWithAny("单据号", {"ZZ", ""}),
       [](const TableFile&) { return true; }},
      {"with prefix and month", TableFilter().StartsWith("单据号", "LS").MonthOfYear("日期", 2),
       [](const TableFile& r) {
         // Leaves records 1 and 2. LS9 is stored as a time on 29 February but rounds to 1 March,
         // so it isn't in month 2.
         return Begins(r.ReadText("单据号"), "LS") && r.ReadDate("日期").Month() == 2;
       }},
      {"with month of a year", TableFilter().InMonth("日期", 2024, 2).NumberBetween("数量", 4, 6),
       [](const TableFile& r) {
         const DateTime d = r.ReadDate("日期");
         return d.Year() == 2024 && d.Month() == 2 && Q(r) >= 4 - 1e-7 && Q(r) <= 6 + 1e-7;
       }},
      {"the first records", TableFilter().RecordsUpTo(5),
       [](const TableFile& r) { return r.RecordNumber() <= 5; }},
      {"the first records with a prefix", TableFilter().StartsWith("单据号", "PF").RecordsUpTo(9),
       [](const TableFile& r) { return Begins(r.ReadText("单据号"), "PF") && r.RecordNumber() <= 9; }},
      {"no records", TableFilter().RecordsUpTo(0), [](const TableFile&) { return false; }},
      {"with equals", TableFilter().Equals("已审", true).NotEquals("名称", "").DayOfMonth("日期", 29),
       [](const TableFile& r) {
         // Only record 5 passes all three terms. Its date lies before day 0, so the day must come
         // out as 29 for a negative day number too.
         return r.ReadLogical("已审") && !r.ReadText("名称").empty() && r.ReadDate("日期").Day() == 29;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.filter, c.condition);
  }
  // 0 and 13 lie just outside the calendar, and the filter must accept no record for them, as the
  // condition does.
  for (int month = 0; month <= 13; ++month) {
    SCOPED_TRACE("month " + std::to_string(month));
    ExpectSame(TableFilter().MonthOfYear("日期", month),
               [month](const TableFile& r) { return r.ReadDate("日期").Month() == month; });
  }
  for (int day = 0; day <= 32; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    ExpectSame(TableFilter().DayOfMonth("日期", day),
               [day](const TableFile& r) { return r.ReadDate("日期").Day() == day; });
  }
  // The crafted records do reach the edges they were made for.
  EXPECT_EQ(t_.Count(TableFilter().NotEquals("名称", "")), 11);
  // Checks the edge cases by fixed results, since filter and condition could otherwise agree on
  // the same wrong answer.
  const std::vector<int> day30 = Accepted(t_, TableFilter().DayOfMonth("日期", 30));
  EXPECT_NE(std::find(day30.begin(), day30.end(), 7), day30.end());  // the empty date, 1899-12-30
  // Record 6, on 1 March 1850, and record 9, whose time rounds up to 1 March 2024.
  EXPECT_EQ(t_.Count(TableFilter().MonthOfYear("日期", 3)), 2);
}

TEST_F(Terms, MonthAndDayAgreeWithTheDateSplitOverTheWholeCalendar) {
  ASSERT_TRUE(t_.RemoveAll());
  // The fixed seed makes a failing date come up again on the next run.
  std::mt19937_64 random(35);
  std::uniform_real_distribution<double> days(-657434.0, 2958465.0);
  std::uniform_int_distribution<int> seconds(0, 86399);
  ASSERT_TRUE(t_.Begin());
  for (int i = 0; i < 3000; ++i) {
    // Cutting to a whole day first lets the time of day be chosen separately below.
    const double whole = std::trunc(days(random));
    // Whole days, whole seconds and times a hair before midnight, on both sides of day 0.
    const double fraction = i % 3 == 0 ? 0 : i % 3 == 1 ? seconds(random) / 86400.0 : 1 - 1e-9;
    // Before day 0 the time still counts away from zero: -1.25 is day -1 at 06:00. Adding the
    // fraction to a negative day would give -0.75, which is 18:00 on day 0, so it is subtracted
    // there.
    ASSERT_TRUE(t_.Append({DateTime(whole + (whole < 0 ? -fraction : fraction))}));
  }
  ASSERT_TRUE(t_.Commit());
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(Accepted(t_, TableFilter().MonthOfYear("日期", month)),
              Accepted(t_, [month](const TableFile& r) { return r.ReadDate("日期").Month() == month; }))
        << month;
  }
  for (int day = 1; day <= 31; ++day) {
    EXPECT_EQ(Accepted(t_, TableFilter().DayOfMonth("日期", day)),
              Accepted(t_, [day](const TableFile& r) { return r.ReadDate("日期").Day() == day; }))
        << day;
  }
}

TEST_F(Terms, TermsOnTheWrongKindOfFieldAreRefusedNamingTheField) {
  struct Case {
    TableFilter filter;
    const char* field;
  };
  // Two of the cases pass an empty list. On a fitting field that would simply accept nothing, but
  // here the field must be refused all the same, so its kind and existence count even when there
  // is no value to compare.
  const std::vector<Case> cases = {
      {TableFilter().NumberEquals("名称", 1), "名称"},
      {TableFilter().NumberBetween("备注", 1, 2), "备注"},
      {TableFilter().NumberAtMost("图片", 1), "图片"},
      {TableFilter().NumberBefore("单据号", 1), "单据号"},
      {TableFilter().MonthOfYear("名称", 1), "名称"},
      {TableFilter().DayOfMonth("备注", 1), "备注"},
      {TableFilter().StartsWithAny("数量", {"1"}), "数量"},
      {TableFilter().StartsWithAny("日期", {}), "日期"},
      {TableFilter().NotEquals("没有的字段", 1), "没有的字段"},
      {TableFilter().OneOf("没有的字段", {}), "没有的字段"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A refusal shows as -1 from Count and as nullopt from Sum, never as a count or sum of 0.
    EXPECT_EQ(t_.Count(c.filter), -1);
    EXPECT_NE(rt::TableLastError().find(c.field), std::string::npos) << ErrorText();
    EXPECT_EQ(t_.Sum("金额", c.filter), std::nullopt);
  }
}

TEST_F(Terms, CopyWithAFieldTheTableLacksFailsAndLeavesNoFile) {
  const std::string target = folder_.File("copy.edb");
  for (bool sorted : {false, true}) {
    // The sort key and the first field in each list exist, so the refusal can come only from 颜色.
    const bool copied = sorted ? t_.SortTo(target, "单据号", {}, {"单据号", "颜色"})
                               : t_.CopyTo(target, TableFilter().NotEquals("名称", ""), {"名称", "颜色"});
    EXPECT_FALSE(copied);
    EXPECT_EQ(rt::TableLastError(), "字段不存在：颜色");
    EXPECT_FALSE(rt::FileExists(target));
    // The memo companion is a second file beside the table, so it needs its own check.
    EXPECT_FALSE(rt::FileExists(rt::MemoCompanionPath(target)));
  }
}

// A year fixed after an account that the filter fixes is read through the key's index (a ledger's
// lines): at the tolerance's edges it accepts what the same condition accepts, years near it
// included, and what a year that most records share accepts without the index.
TEST(TermsThroughAKey, AYearAfterAFixedAccountAcceptsWhatTheConditionAccepts) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("pz.edb");
  ASSERT_TRUE(rt::CreateTable(
      path,
      {{"总账科目", rt::FieldType::Text, 18}, {"年", rt::FieldType::Double}, {"月", rt::FieldType::Double}}));
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  // The values crowd around 2025: at the tolerance's bound, just beyond it and a hair away.
  // 2024.9999999 is the lower bound written as a literal, and 0, -2025 and 2025.5 are themselves
  // looked up below.
  const double years[] = {2025,         2025 + 1e-7, 2025 - 1e-7, 2025 + 2e-7, 2025 - 2e-7, 2025.5,
                          2024.9999999, 2026,        0,           -2025,       2025 + 1e-9};
  ASSERT_TRUE(t.Begin());
  // Three accounts with eleven years each give 33 records, 现金 holding numbers 1 to 11. Each year
  // occurs under every account, so a search that loses the account term returns too many records.
  for (const char* account : {"现金", "银行存款", ""})
    for (const double year : years) ASSERT_TRUE(t.Append({account, year, 3.0}));
  ASSERT_TRUE(t.Commit());
  for (const double year : {2025.0, 0.0, -2025.0, 2025.5}) {
    SCOPED_TRACE(year);
    const auto near = [year](const TableFile& r) { return std::fabs(r.ReadNumber("年") - year) <= 1e-7; };
    EXPECT_EQ(Accepted(t, TableFilter().Equals("总账科目", "现金").NumberEquals("年", year)),
              Accepted(t, [&](const TableFile& r) { return r.ReadText("总账科目") == "现金" && near(r); }));
    // Every record has month 3, so the month range excludes none and the condition needs to test
    // only the year.
    EXPECT_EQ(Accepted(t, TableFilter().NumberEquals("年", year).NumberBetween("月", 1, 12)),
              Accepted(t, [&](const TableFile& r) { return near(r); }));
  }
}

}  // namespace
