/*
 * Checks how report texts with embedded `[#...#]` expressions are compiled and then evaluated. A
 * text is first compiled, which either fails with a reason or yields a reusable form that also
 * tells whether a page count is needed. Evaluation then asks a scope for field values, their
 * formats and system variables, here served from plain maps. Errors in the writing of an
 * expression surface at compile time, while arithmetic that cannot be done only leaves its own
 * place in the text empty.
 */
#include "runtime/report/expression.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace rt::report;

class MapScope : public EvalScope {
 public:
  std::map<std::string, Value> values;
  std::map<std::string, std::string> formats;
  int page = 3, pages = 9;

  // A field without a format sets `format` to empty, so nothing from an earlier lookup remains
  // there. An unknown name returns false and leaves both outputs untouched.
  bool Lookup(std::string_view name, Value* value, std::string* format) const override {
    auto found = values.find(std::string(name));
    if (found == values.end()) return false;
    *value = found->second;
    auto f = formats.find(std::string(name));
    *format = f == formats.end() ? std::string() : f->second;
    return true;
  }
  Value SystemVar(std::string_view name) const override {
    if (name == "PageNumber") return Value::Number(page);
    if (name == "PageCount") return Value::Number(pages);
    return Value();
  }
};

std::string Show(const std::string& text, const MapScope& scope) {
  CompiledText compiled;
  std::string error;
  // A fatal assertion cannot be used in a function that returns a value, so a failed compile is
  // recorded and evaluation still runs.
  EXPECT_TRUE(CompileText(text, &compiled, &error)) << error;
  return EvaluateText(compiled, scope);
}

TEST(ReportExpressions, TextsMixLiteralsFieldsArithmeticAndFormats) {
  MapScope scope;
  scope.values = {{"库存金额", Value::Number(250)},  {"库存数量", Value::Number(4)},
                  {"借方金额", Value::Number(1000)}, {"贷方金额", Value::Number(250.5)},
                  {"SummaryBox1", Value::Number(8)}, {"SummaryBox2", Value::Number(100)},
                  {"单位", Value::Text("件")},       {"数量", Value::Number(3)}};
  scope.formats["数量"] = "0.00";
  EXPECT_EQ(Show("[#库存金额/库存数量:0.00#]", scope), "62.50");
  // The format is `0.00;;#` and the last two characters close the expression, so a `#` inside the
  // format must not end it early.
  EXPECT_EQ(Show("[#SummaryBox2/SummaryBox1:0.00;;##]", scope), "12.50");
  EXPECT_EQ(Show("余额[#借方金额 - 贷方金额#]元", scope), "余额749.5元");
  EXPECT_EQ(Show("[#(借方金额+贷方金额)×2÷4#]", scope), "625.25");
  // `数量` has the format 0.00, yet the result is -6 and not -6.00: a field's own format is not
  // applied once it is part of a calculation.
  EXPECT_EQ(Show("[#-数量*2#]", scope), "-6");
  EXPECT_EQ(Show("[#数量#][#单位#]", scope), "3.00件");  // a field alone takes its own format
  EXPECT_EQ(Show("第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页", scope), "第3页/共9页");
  EXPECT_EQ(Show("[#SystemVar(PageNumber):0#]", scope), "3");
  EXPECT_EQ(Show("no [# expression", scope), "no [# expression");
}

TEST(ReportExpressions, FailedArithmeticShowsEmptyNeverInfinityOrNan) {
  MapScope scope;
  scope.values = {{"库存金额", Value::Number(250)},
                  {"库存数量", Value::Number(0)},
                  {"参数1", Value::Text("综合")},
                  {"空", Value()}};
  EXPECT_EQ(Show("[#库存金额/库存数量:0.00#]", scope), "");
  EXPECT_EQ(Show("[#库存金额/库存数量#]", scope), "");
  EXPECT_EQ(Show("[#参数1*2#]", scope), "");
  EXPECT_EQ(Show("[#没有这个名字+1#]", scope), "");
  // The failure empties only the expression; the literal text before it stays.
  EXPECT_EQ(Show("均价[#空/空:0.00#]", scope), "均价");
  EXPECT_EQ(Show("[#空+5#]", scope), "5");  // an empty number counts as 0
}

TEST(ReportExpressions, BadExpressionsAreRefusedWithAReason) {
  // In order: a missing operand, an unclosed bracket, a call other than SystemVar, two names with
  // no operator between them, and a SystemVar left open.
  for (const char* text : {"[#a+#]", "[#(a#]", "[#Sum(a)#]", "[#a b#]", "[#SystemVar(#]"}) {
    CompiledText compiled;
    std::string error;
    EXPECT_FALSE(CompileText(text, &compiled, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ReportExpressions, PageCountsAreMarkedForTheEnd) {
  CompiledText compiled;
  std::string error;
  ASSERT_TRUE(CompileText("[#SystemVar(PageNumber)#]", &compiled, &error));
  EXPECT_FALSE(compiled.needs_page_count);
  // The flag is set by compiling alone, with no scope involved, and a group's page count raises it
  // too, while a page number does not.
  ASSERT_TRUE(CompileText("[#SystemVar(Group2PageCount)#]", &compiled, &error));
  EXPECT_TRUE(compiled.needs_page_count);
}

}  // namespace
