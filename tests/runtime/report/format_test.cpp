/*
 * Checks the text FormatValue gives for a number, a date or a text under a format. Numbers run
 * through a table of value, format and expected text, while the second test shows that the kind of
 * the value, and for a text whether it reads as a date or a number, decides how the format
 * applies.
 */
#include "runtime/report/format.h"

#include <gtest/gtest.h>

#include "runtime/text/date_time.h"

namespace {

using rt::report::FormatValue;
using rt::report::Value;

// Semicolons separate the sections. In #,##0.00;;# the blank negative section falls back to the
// first, giving -1,234.50, while 0.00;(0.00) turns -3 into (3.00). Rounding follows the decimal
// digits: 2.675 gives 2.68 although its double lies slightly below.
TEST(ReportFormats, NumbersFollowTheirSections) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  } cases[] = {
      {0, "#,##0.00;;#", ""},
      {-1234.5, "#,##0.00;;#", "-1,234.50"},
      {1234567.891, "#,##0.00;;#", "1,234,567.89"},
      {0.004, "#,##0.00;;#", ""},  // rounds to a zero, which the zero section hides
      {12.5, "0.##", "12.5"},
      {12, "0.##", "12"},
      {0.125, "0.##", "0.13"},
      {2.675, "0.00", "2.68"},
      {1200, "$0.00", "￥1200.00"},
      {-3, "0.00;(0.00)", "(3.00)"},
      {1200, "$$", "壹仟贰佰元整"},
      {0.05, "$$", "伍分"},
      {7, "0", "7"},
      {0.5, "#.##", ".5"},
      {1234.5, "#,##0.##", "1,234.5"},
      {3, "0\"件\"", "3件"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatValue(Value::Number(c.value), c.format), c.text) << c.value << " " << c.format;
}

TEST(ReportFormats, DatesAndTextsAreShownByTheirKind) {
  const Value date = Value::Date(rt::DateTime::FromParts(2024, 5, 1, 9, 5, 7).Days());
  EXPECT_EQ(FormatValue(date, "yyyy年MM月dd日 HH:mm:ss"), "2024年05月01日 09:05:07");
  EXPECT_EQ(FormatValue(date, "yyyy年M月d日"), "2024年5月1日");
  // A date text in a date format, a number text in a number format, any other text as it is.
  EXPECT_EQ(FormatValue(Value::Text("2024年5月1日"), "yyyy-MM-dd"), "2024-05-01");
  EXPECT_EQ(FormatValue(Value::Text("1234.5"), "#,##0.00"), "1,234.50");
  EXPECT_EQ(FormatValue(Value::Text("综合"), "0.00"), "综合");
  EXPECT_EQ(FormatValue(Value(), "0.00"), "");
  // As a double the sum is 0.30000000000000004, and the expected text drops that tail.
  EXPECT_EQ(FormatValue(Value::Number(0.1 + 0.2), ""), "0.3");
}

}  // namespace
