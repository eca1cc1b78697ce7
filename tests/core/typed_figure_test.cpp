/*
 * Checks how typed text becomes a number, a day, a date or a string of digits, with full-width
 * characters read as their ASCII forms. The figure readers return a TypedFigure that holds either
 * a value or the reason for refusal, and TypedFigureRefusal puts the box's name in front of that
 * reason. FigureKind picks which signs, decimals and ranges are allowed. Dates and digit strings
 * come back as plain optionals without a reason.
 */
#include "core/typed_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using tarvin::FigureKind;
using tarvin::ReadTypedDay;
using tarvin::ReadTypedFigure;

// NaN is free to mark refusal because even the text "nan" is refused. It is unequal to itself, so
// the tests ask std::isnan and not ==.
constexpr double kRefused = NAN;

struct Case {
  const char* text;
  FigureKind kind;
  double value;  // kRefused when the text must be refused
};

// A value and an error exclude each other: a refusal must carry a reason, a read figure must have
// none. ASSERT_TRUE returns from this function only, so the caller's loop goes on to its next
// case. Values are compared exactly, with no tolerance.
void Check(const Case& c) {
  const tarvin::TypedFigure read = ReadTypedFigure(c.text, c.kind);
  if (std::isnan(c.value)) {
    EXPECT_FALSE(read) << "'" << c.text << "' read as " << (read ? *read : 0);
    EXPECT_FALSE(read.error.empty()) << c.text;
  } else {
    ASSERT_TRUE(read) << "'" << c.text << "' refused";
    EXPECT_EQ(*read, c.value) << c.text;
    EXPECT_TRUE(read.error.empty());
  }
}

TEST(TypedFigureTest, AmountsAsPeopleWriteThem) {
  // Commas must cut the whole part into one to three digits and then groups of exactly three: 1,20
  // has a short group and 1200,000 a first group of four. One money sign may stand on either side
  // of the minus but not after the digits. The size limit lies between 999999999999.99, which is
  // read, and 1000000000000, which is not. EXPECT_EQ holds -0.0 and 0.0 equal, so the -0 case says
  // nothing about the sign of its zero.
  const Case cases[] = {
      {"1200", FigureKind::kAmount, 1200},
      {"1,200", FigureKind::kAmount, 1200},
      {"12,000.50", FigureKind::kAmount, 12000.5},
      {"1,234,567.89", FigureKind::kAmount, 1234567.89},
      {"  1200  ", FigureKind::kAmount, 1200},
      {"　１２００．５　", FigureKind::kAmount, 1200.5},  // full-width digits, point and blanks
      {"１，２００", FigureKind::kAmount, 1200},
      {"￥1200", FigureKind::kAmount, 1200},
      {"¥1,200", FigureKind::kAmount, 1200},
      {"-￥50", FigureKind::kAmount, -50},
      {"￥-50", FigureKind::kAmount, -50},
      {"－50", FigureKind::kAmount, -50},
      {"+7", FigureKind::kAmount, 7},
      {".5", FigureKind::kAmount, 0.5},
      {"5.", FigureKind::kAmount, 5},
      {"-0", FigureKind::kAmount, 0},
      {"999999999999.99", FigureKind::kAmount, 999999999999.99},
      // refused
      {"abc", FigureKind::kAmount, kRefused},
      {"12a", FigureKind::kAmount, kRefused},
      {"1,20", FigureKind::kAmount, kRefused},
      {"1,2000", FigureKind::kAmount, kRefused},
      {"1200,000", FigureKind::kAmount, kRefused},
      {",100", FigureKind::kAmount, kRefused},
      {"100,", FigureKind::kAmount, kRefused},
      {"1,,000", FigureKind::kAmount, kRefused},
      {"1.000,5", FigureKind::kAmount, kRefused},
      {"1.2.3", FigureKind::kAmount, kRefused},
      {"1 200", FigureKind::kAmount, kRefused},
      {"1e5", FigureKind::kAmount, kRefused},
      {"--5", FigureKind::kAmount, kRefused},
      {"￥￥5", FigureKind::kAmount, kRefused},
      {"5￥", FigureKind::kAmount, kRefused},
      {"-", FigureKind::kAmount, kRefused},
      {".", FigureKind::kAmount, kRefused},
      {"￥", FigureKind::kAmount, kRefused},
      {"inf", FigureKind::kAmount, kRefused},
      {"nan", FigureKind::kAmount, kRefused},
      {"1000000000000", FigureKind::kAmount, kRefused},
      {"-1,000,000,000,000", FigureKind::kAmount, kRefused},
      {"1", FigureKind::kAmount, 1},
      // a thousands group never follows a leading 0
      {"0,125", FigureKind::kAmount, kRefused},
      {"00,001", FigureKind::kAmount, kRefused},
      {"-0,250", FigureKind::kAmount, kRefused},
      {"０，１２５", FigureKind::kAmount, kRefused},
      {"￥0,125.50", FigureKind::kAmount, kRefused},
      {"0.12", FigureKind::kAmount, 0.12},
      {"0", FigureKind::kAmount, 0},
      {"10,125", FigureKind::kAmount, 10125},
  };
  for (const Case& c : cases) Check(c);
}

TEST(TypedFigureTest, QuantitiesRatesAndWholeNumbers) {
  // A rate is taken as typed: 20 reads as 20 and is not divided by 100, and a percent sign is
  // refused. A whole number is judged by its form, so 2.0 is refused although its value is whole,
  // and by its size, so 3000000000 is refused there but passes as a quantity.
  const Case cases[] = {
      {"3", FigureKind::kQuantity, 3},
      {"2.5", FigureKind::kQuantity, 2.5},
      {"-1", FigureKind::kQuantity, -1},
      {"1,000", FigureKind::kQuantity, 1000},
      {"￥3", FigureKind::kQuantity, kRefused},  // money sign only on amounts
      {"3件", FigureKind::kQuantity, kRefused},
      {"0.05", FigureKind::kRate, 0.05},
      {"20", FigureKind::kRate, 20},
      {"20%", FigureKind::kRate, kRefused},
      {"２０％", FigureKind::kRate, kRefused},
      {"2", FigureKind::kWholeNumber, 2},
      {"1,000", FigureKind::kWholeNumber, 1000},
      {"-3", FigureKind::kWholeNumber, -3},
      {"2.5", FigureKind::kWholeNumber, kRefused},
      {"2.0", FigureKind::kWholeNumber, kRefused},
      {"2号", FigureKind::kWholeNumber, kRefused},
      {"0,125", FigureKind::kWholeNumber, kRefused},
      {"0,125", FigureKind::kQuantity, kRefused},
      // a whole number goes into an int
      {"2147483647", FigureKind::kWholeNumber, 2147483647},
      {"2,147,483,647", FigureKind::kWholeNumber, 2147483647},
      {"-2147483647", FigureKind::kWholeNumber, -2147483647},
      {"2147483648", FigureKind::kWholeNumber, kRefused},
      {"3000000000", FigureKind::kWholeNumber, kRefused},
      {"99999999999", FigureKind::kWholeNumber, kRefused},
      {"-3000000000", FigureKind::kWholeNumber, kRefused},
      {"3000000000", FigureKind::kQuantity, 3000000000},
  };
  for (const Case& c : cases) Check(c);
}

TEST(TypedFigureTest, YearsAndMonths) {
  // Years and months are judged by their digits as well as their value. A year has exactly four,
  // from 1900 to 9999, so 02025 fails; a month has one or two, so 03 reads as 3 and 003 fails. A
  // sign, comma or point is refused, even in 2025.0.
  const Case cases[] = {
      {"2025", FigureKind::kYear, 2025},
      {" 2025 ", FigureKind::kYear, 2025},
      {"２０２５", FigureKind::kYear, 2025},
      {"1900", FigureKind::kYear, 1900},
      {"9999", FigureKind::kYear, 9999},
      {"2025年", FigureKind::kYear, kRefused},
      {"2025.0", FigureKind::kYear, kRefused},
      {"2,025", FigureKind::kYear, kRefused},
      {"+2025", FigureKind::kYear, kRefused},
      {"25", FigureKind::kYear, kRefused},
      {"02025", FigureKind::kYear, kRefused},
      {"1899", FigureKind::kYear, kRefused},
      {"abc", FigureKind::kYear, kRefused},
      {"0", FigureKind::kYear, kRefused},
      {"3", FigureKind::kMonth, 3},
      {"03", FigureKind::kMonth, 3},
      {"12", FigureKind::kMonth, 12},
      {"１２", FigureKind::kMonth, 12},
      {"0", FigureKind::kMonth, kRefused},
      {"13", FigureKind::kMonth, kRefused},
      {"6.5", FigureKind::kMonth, kRefused},
      {"3月", FigureKind::kMonth, kRefused},
      {"-3", FigureKind::kMonth, kRefused},
      {"003", FigureKind::kMonth, kRefused},
  };
  for (const Case& c : cases) Check(c);
}

TEST(TypedFigureTest, DaysAreRealDaysOfTheirMonth) {
  // The same typed day can pass or fail with its month: 29 is read for February 2024 and 2000 but
  // not for 2025 or 1900, a century year not divisible by 400. With year and month 0 there is no
  // month to check against, yet 32 is still refused. 0 can mark refusal because a typed 0 is
  // itself refused.
  const struct {
    const char* text;
    int year, month;
    int day;  // 0: refused
  } cases[] = {
      {"1", 2025, 3, 1},   {"31", 2025, 3, 31}, {"30", 2025, 4, 30}, {"31", 2025, 4, 0},
      {"29", 2024, 2, 29}, {"29", 2025, 2, 0},  {"29", 1900, 2, 0},  {"29", 2000, 2, 29},
      {"0", 2025, 3, 0},   {"45", 2025, 3, 0},  {"05", 2025, 3, 5},  {"1.5", 2025, 3, 0},
      {"31", 0, 0, 31},    {"32", 0, 0, 0},     {"-1", 2025, 3, 0},  {"x", 2025, 3, 0},
  };
  for (const auto& c : cases) {
    const tarvin::TypedFigure read = ReadTypedDay(c.text, c.year, c.month);
    if (c.day == 0) {
      EXPECT_FALSE(read) << c.text << " in " << c.year << "-" << c.month;
    } else {
      ASSERT_TRUE(read) << c.text << " in " << c.year << "-" << c.month;
      EXPECT_EQ(read.Int(), c.day);
    }
  }
}

TEST(TypedFigureTest, BlankIsRefusedUnlessTheBoxMayBeEmpty) {
  EXPECT_FALSE(ReadTypedFigure("", FigureKind::kAmount));
  EXPECT_FALSE(ReadTypedFigure("  　", FigureKind::kYear));
  EXPECT_EQ(ReadTypedFigure("", FigureKind::kAmount).error, "请填写金额");
  // The last argument is the value a blank box stands for; without it a blank is refused with a
  // request to fill it in.
  const tarvin::TypedFigure blank = ReadTypedFigure(" ", FigureKind::kAmount, 0.0);
  ASSERT_TRUE(blank);
  EXPECT_EQ(*blank, 0);
  EXPECT_TRUE(ReadTypedDay("", 2025, 3, 1.0));
}

// Money is typed to the cent and quantities to their two decimals; a price, a rate and a measure
// keep the decimals typed. Trailing zeros count for nothing.
TEST(TypedFigureTest, AmountsAndQuantitiesAreTypedToTheDecimalsTheyAreKeptIn) {
  const struct {
    const char* text;
    FigureKind kind;
    double value;  // kRefused when refused
    std::string_view error;
  } cases[] = {
      {"33.333", FigureKind::kAmount, kRefused, tarvin::kAmountDecimalsReason},
      {"-0.001", FigureKind::kAmount, kRefused, tarvin::kAmountDecimalsReason},
      {"￥1,200.125", FigureKind::kAmount, kRefused, tarvin::kAmountDecimalsReason},
      {"３３．３３３", FigureKind::kAmount, kRefused, tarvin::kAmountDecimalsReason},
      {"33.33", FigureKind::kAmount, 33.33, {}},
      {"33.330", FigureKind::kAmount, 33.33, {}},
      {"￥1,200.50", FigureKind::kAmount, 1200.5, {}},
      {"33.333", FigureKind::kPrice, 33.333, {}},
      {"￥7.125", FigureKind::kPrice, 7.125, {}},
      {"1.234", FigureKind::kQuantity, kRefused, tarvin::kQuantityDecimalsReason},
      {"1.23", FigureKind::kQuantity, 1.23, {}},
      {"1.230", FigureKind::kQuantity, 1.23, {}},
      {"1.00000001", FigureKind::kMeasure, 1.00000001, {}},
      {"￥1", FigureKind::kMeasure, kRefused, "数字格式错误，请重新输入"},
      {"0.125", FigureKind::kRate, 0.125, {}},
      {"33.333", FigureKind::kWholeNumber, kRefused, "请输入整数"},
  };
  for (const auto& c : cases) {
    const tarvin::TypedFigure read = ReadTypedFigure(c.text, c.kind);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(read) << c.text;
      // The reason is compared, not just the refusal, because one text can fail on different
      // grounds: 33.333 breaks the two-decimal limit as an amount, is no integer as a whole
      // number, and is read as a price.
      EXPECT_EQ(read.error, c.error) << c.text;
    } else {
      ASSERT_TRUE(read) << c.text;
      EXPECT_EQ(*read, c.value) << c.text;
    }
  }
  EXPECT_EQ(tarvin::TypedFigureRefusal("储值金额", ReadTypedFigure("33.333", FigureKind::kAmount)),
            "储值金额：金额最多两位小数，请重新输入");
}

TEST(TypedFigureTest, RefusalNamesTheBoxAndWhatItWants) {
  const tarvin::TypedFigure amount = ReadTypedFigure("1,20", FigureKind::kAmount);
  EXPECT_EQ(tarvin::TypedFigureRefusal("金额", amount), "金额：金额格式错误，请重新输入");
  // 1e400 lies beyond what a double can hold, and its exponent form is refused anyway; the long
  // run of nines below is well formed and fails on size alone.
  const tarvin::TypedFigure huge = ReadTypedFigure("1e400", FigureKind::kAmount);
  EXPECT_FALSE(huge);
  const tarvin::TypedFigure over = ReadTypedFigure("99999999999999999999999", FigureKind::kAmount);
  EXPECT_EQ(over.error, tarvin::kFigureOutOfRange);
  EXPECT_EQ(tarvin::TypedFigureRefusal("", amount), amount.error);
}

TEST(TypedFigureTest, ABoundedBoxSaysTheSpanItWants) {
  struct Bounded {
    const char* text;
    FigureKind kind;
    double value;  // kRefused when refused
  };
  // Both ends belong to the span: 0 and 9999 are read, -1 and 10000 are refused. The kind's own
  // rules still hold inside it, so 1.5 is refused as a whole number while 19.05 passes as a
  // quantity.
  const Bounded cases[] = {
      {"12", FigureKind::kWholeNumber, 12},       {"0", FigureKind::kWholeNumber, 0},
      {"9999", FigureKind::kWholeNumber, 9999},   {"10000", FigureKind::kWholeNumber, kRefused},
      {"-1", FigureKind::kWholeNumber, kRefused}, {"1.5", FigureKind::kWholeNumber, kRefused},
      {"", FigureKind::kWholeNumber, kRefused},   {"19.05", FigureKind::kQuantity, 19.05},
  };
  for (const Bounded& c : cases) {
    const tarvin::TypedFigure read = tarvin::ReadTypedFigureWithin(c.text, c.kind, 0, 9999);
    if (std::isnan(c.value)) {
      EXPECT_FALSE(read) << c.text;
    } else {
      ASSERT_TRUE(read) << c.text;
      EXPECT_EQ(*read, c.value) << c.text;
    }
  }
  // Even text that is no number gets the message with the span. The kind picks the noun: an
  // integer here, a number for the quantity below.
  EXPECT_EQ(tarvin::TypedFigureRefusal(
                "表格行数", tarvin::ReadTypedFigureWithin("abc", FigureKind::kWholeNumber, 0, 9999)),
            "表格行数：请输入0到9999之间的整数");
  EXPECT_EQ(tarvin::ReadTypedFigureWithin("200", FigureKind::kQuantity, 0, 100).error,
            "请输入0到100之间的数字");
  EXPECT_EQ(*tarvin::ReadTypedFigureWithin(" ", FigureKind::kWholeNumber, 0, 9, 0.0), 0);
}

// A discount or a quantity per kit takes no sign below zero, in any form a sign is typed.
TEST(TypedFigureTest, ABoxThatTakesNoNegativeFigureSaysSo) {
  const struct {
    const char* text;
    const char* error;  // empty when read
    double value;
  } cases[] = {
      {"-0.9", "不能为负数，请重新输入", 0},
      {"－0.9", "不能为负数，请重新输入", 0},
      {"-.5", "不能为负数，请重新输入", 0},
      {"－０．５", "不能为负数，请重新输入", 0},
      {"0.9", "", 0.9},
      {"+0.9", "", 0.9},
      {"0", "", 0},
      {"-0", "", 0},
      {"九折", "比率格式错误，请重新输入", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const tarvin::TypedFigure read = tarvin::ReadTypedFigureNotNegative(c.text, FigureKind::kRate);
    EXPECT_EQ(read.error, c.error);
    if (*c.error != '\0') continue;
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, c.value);
    // The comparison above cannot tell -0.0 from 0.0, so the sign bit is looked at separately.
    EXPECT_FALSE(std::signbit(*read)) << "no -0 reaches a box or a stored line";
  }
}

// Both strings end in the middle of a character. A reader that relied on the lead byte's promised
// length would step past the end, and one that stopped at the damage would return 12 or 5; both
// texts must be refused instead.
TEST(TypedFigureTest, TruncatedMultiByteTextIsRefusedNotOverread) {
  const std::string cut = std::string("12") + static_cast<char>(0xA3);  // a lead byte with no trail
  EXPECT_FALSE(ReadTypedFigure(cut, FigureKind::kAmount));
  const std::string four = std::string("5") + "\x81\x30";  // a four-byte form cut short
  EXPECT_FALSE(ReadTypedFigure(four, FigureKind::kAmount));
}

}  // namespace

TEST(TypedFigureTest, FullWidthDatesReadAsTheirAsciiForms) {
  // The separators must match but their width need not: ２０２５-0３－01 mixes an ASCII and a full-width
  // hyphen and is read, while a hyphen followed by a slash is refused. A time after the date is
  // accepted and dropped; a stray letter there is not. The day must exist, so 2025-02-29 fails
  // where 2024-02-29 passes.
  struct DateCase {
    const char* text;
    const char* iso;  // nullptr when refused
  } cases[] = {
      {"２０２５－０３－０１", "2025-03-01"}, {"２０２５年３月１日", "2025-03-01"},
      {"２０２５／３／１", "2025-03-01"},     {"　２０２５－０３－０１　", "2025-03-01"},
      {"２０２５-0３－01", "2025-03-01"},     {"２０２５－０３－０１　１２：３０", "2025-03-01"},
      {"２０２４－０２－２９", "2024-02-29"}, {"２０２５－０２－２９", nullptr},
      {"２０２５－１３－０１", nullptr},      {"０９９９－０１－０１", nullptr},
      {"２０２５－０３／０１", nullptr},      {"２０２５—０３—０１", nullptr},
      {"２０２５－０３－０１ｘ", nullptr},    {"２０２５年３月", nullptr},
  };
  for (const DateCase& c : cases) {
    const std::optional<rt::DateTime> date = tarvin::ReadTypedDate(c.text);
    if (c.iso == nullptr) {
      EXPECT_FALSE(date) << c.text;
    } else {
      ASSERT_TRUE(date) << c.text;
      EXPECT_EQ(date->ToIsoDate(), c.iso) << c.text;
    }
  }
}

TEST(TypedFigureTest, TypedDigitsAreOneKeyWhateverTheirForm) {
  // The result is text, so the int range does not apply: 2147483648 comes through whole, though
  // ReadTypedFigure refuses it as a whole number. Commas, a plus sign and the minus of -0 are
  // dropped, so differently typed forms give one key, but leading zeros stay: 007 is not shortened
  // to 7.
  const struct {
    const char* text;
    const char* digits;  // nullptr when the text is no whole number
  } cases[] = {
      {"２，１４７，４８３，６４７", "2147483647"},
      {"2,147,483,648", "2147483648"},
      {"２１４７４８３６４８", "2147483648"},
      {" 99999999999999999999 ", "99999999999999999999"},
      {"００７", "007"},
      {"+12", "12"},
      {"－12", "-12"},
      {"-0", "0"},
      {"1,2345", nullptr},
      {"12.0", nullptr},
      {"￥12", nullptr},
      {"A-15", nullptr},
      {"", nullptr},
      {"-", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> digits = tarvin::ReadTypedDigits(c.text);
    if (c.digits == nullptr) {
      EXPECT_FALSE(digits) << c.text;
    } else {
      ASSERT_TRUE(digits) << c.text;
      EXPECT_EQ(*digits, c.digits) << c.text;
    }
  }
}
