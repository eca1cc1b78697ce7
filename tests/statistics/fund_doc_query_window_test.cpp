// 资金单据查询: a year's finance documents by month, day, type, number and party, and the chosen
// document's detail.
#include "statistics/fund_doc_query_window.h"

#include "core/typed_figure.h"
#include "core/year_letters.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_docs/finance_save.h"
#include "handover_shop.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"

namespace {

using handover_test::DayOf;

// A finance document as the finance window's 保存 stores it: its type is the one its number's code
// names, made out to `party`, with the reconciliation hint and the people and notes of 综合.
struct FundDoc {
  rt::DateTime day;
  std::string number, party;
  double amount;
  std::string hint, handler, maker, remark;
};

class FundDocQueryWindowTest : public handover_test::HandoverShop {
 protected:
  FundDocQueryWindowTest() {
    AddCustomers({"客户甲", "客户丙"});
    AddSuppliers({"供应商乙"});
    // An older build kept no check against a second customer of one name: the list names it once.
    AddNamesake("客户甲");
    AddDocuments({{DayOf(3), "SH0001", "客户甲", 100, "提示A", "经手A", "制单A", "备注A"},
                  {DayOf(3), "FH0001", "供应商乙", 50, "", "", "", ""},
                  {DayOf(4), "ZX0001", "工行", 20, "", "", "", ""},
                  {DayOf(3), "ZY0001", "工行", 30, "", "", "", ""},
                  {DayOf(1, 6), "SH0002", "客户甲", 70, "", "", "", ""},
                  {DayOf(10), "TX0001", "办公费", 5, "", "", "", ""}});
    // FH0001's 综合 as an older build stored it, with fewer items than the detail reads.
    SetSummary("FH0001", "短$综合");
  }
  void AddDocuments(const std::vector<FundDoc>& docs) {
    const tarvin::FinanceDocumentsModule finance(context);
    for (const FundDoc& f : docs) {
      tarvin::FinanceDocument d;
      for (int index = 0; index < tarvin::fin_type::kItemCount; ++index)
        if (tarvin::FinanceDocTypeCode(index) == f.number.substr(0, 2)) d.type_index = index;
      d.type_text = tarvin::FinanceTypeItems()[static_cast<std::size_t>(d.type_index)];
      d.year = std::to_string(f.day.Year());
      d.month = std::to_string(f.day.Month());
      d.day = std::to_string(f.day.Day());
      d.date = f.day;
      d.number = f.number;
      d.name = f.party;
      if (const tarvin::FinanceDocumentType* type = tarvin::FinanceTypeAt(d.type_index);
          type->names == tarvin::FinanceNameSource::kCustomers)
        d.party_code = PartyCode("khk\\khsz.edb", f.party);
      else if (type->names == tarvin::FinanceNameSource::kSuppliers)
        d.party_code = PartyCode("gyk\\gysz.edb", f.party);
      d.amount = rt::NumberToText(f.amount);
      d.fund_type = 0;
      d.reconciliation = f.hint;
      d.handler = f.handler;
      d.maker = f.maker;
      d.remark = f.remark;
      const tarvin::FinanceSavePaths paths = finance.SavePaths(d.year);
      const tarvin::FinanceMessages refused = tarvin::CheckFinanceSave(d, paths, Password());
      ASSERT_TRUE(refused.empty()) << rt::GbkToUtf8(refused.front().text);
      const tarvin::FinanceSaveResult saved =
          tarvin::SaveFinanceDocumentTables(d, tarvin::FinanceDocMode::kBusiness, paths, Password(), "甲");
      ASSERT_TRUE(saved.ok) << f.number;
    }
  }
  void SetSummary(const std::string& number, const std::string& summary) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(folder.File("cwk\\" + tarvin::YearLetters(2024) + "cwltt.edb"), Password()));
    ASSERT_TRUE(table.First() && table.Find(rt::TableFilter().Equals("单据号", rt::Value(number))));
    ASSERT_TRUE(table.Write("综合", rt::Value(summary)));
  }
  void AddNamesake(const std::string& name) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(folder.File("khk\\khsz.edb"), Password()));
    ASSERT_TRUE(table.AppendBlank());
    ASSERT_TRUE(table.Write({{"单位编号", rt::Value(std::string("800099"))}, {"单位名称", rt::Value(name)}}));
  }
  std::unique_ptr<tarvin::FundDocQueryWindow> Open() {
    auto w = std::make_unique<tarvin::FundDocQueryWindow>(module);
    EXPECT_TRUE(w->Create());
    return w;
  }
  static std::vector<std::string> Numbers(tarvin::FundDocQueryWindow& w) {
    std::vector<std::string> numbers;
    const rt::GridHandle grid = w.商品头表.Grid();
    for (int r = 1; r < rt::GridRowCount(grid); ++r) numbers.push_back(rt::GridCellText(grid, r, 1));
    return numbers;
  }
  using NumberList = std::vector<std::string>;
};

TEST_F(FundDocQueryWindowTest, MonthDayAndTypeNarrowTheList) {
  auto w = Open();
  EXPECT_EQ(w->年编辑框.Text(), "2024");
  EXPECT_EQ(w->YearTable(), folder.File("cwk\\bjbdcwltt.edb"));
  EXPECT_EQ(w->组合框2.ListIndex(), 0);
  EXPECT_EQ(GridRows(w->商品头表.Grid()),
            (handover_test::GridTexts{{"日期", "单据编号", "收付款单位", "金额", "内容", "综合"}}));
  struct Step {
    const char* name;
    std::function<void(tarvin::FundDocQueryWindow&)> act;
    NumberList numbers;
    int listed;  // items of 单据列表框
  };
  const std::vector<Step> steps = {
      {"month 5",
       [](auto& w) { w.月列表框.SetListIndex(4); },
       {"SH0001", "FH0001", "ZX0001", "ZY0001", "TX0001"},
       5},
      {"银行单 keeps the bank documents",
       [](auto& w) { w.组合框2.SetListIndex(6); },
       {"ZX0001", "ZY0001"},
       5},
      {"a day with the filter", [](auto& w) { w.日列表框.SetListIndex(2); }, {"ZY0001"}, 1},
      {"全部单据 leaves the rows", [](auto& w) { w.组合框2.SetListIndex(0); }, {"ZY0001"}, 1},
      {"the next month lists every type", [](auto& w) { w.月列表框.SetListIndex(5); }, {"SH0002"}, 1},
      {"收货款 on the month", [](auto& w) { w.组合框2.SetListIndex(1); }, {"SH0002"}, 1},
      {"another month under 收货款", [](auto& w) { w.月列表框.SetListIndex(4); }, {"SH0001"}, 1},
      {"付货款 after the month's 收货款 copy", [](auto& w) { w.组合框2.SetListIndex(2); }, {"FH0001"}, 1},
      {"a day under 付货款", [](auto& w) { w.日列表框.SetListIndex(2); }, {"FH0001"}, 1},
      {"银行单 on that day", [](auto& w) { w.组合框2.SetListIndex(6); }, {"ZY0001"}, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act(*w);
    EXPECT_EQ(Numbers(*w), s.numbers);
    EXPECT_EQ(w->单据列表框.Count(), s.listed);
    EXPECT_EQ(w->时钟1.Interval(), 0);
  }
  EXPECT_EQ(rt::GridCellText(w->商品头表.Grid(), 1, 0), "2024年5月3日");
  EXPECT_EQ(rt::GridCellText(w->商品头表.Grid(), 1, 3), "30");
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(FundDocQueryWindowTest, ATypeWithoutAMonthTakesTheClocksMonthAndAMissingYearListsNothing) {
  auto w = Open();
  w->组合框2.SetListIndex(2);
  EXPECT_EQ(w->TypeFilterText(), "FH");
  EXPECT_EQ(w->月列表框.ListIndex(), 4);
  EXPECT_EQ(Numbers(*w), (NumberList{"FH0001"}));
  w->组合框2.SetListIndex(0);
  w->年编辑框.SetText("2023");
  EXPECT_EQ(w->YearTable(), folder.File("cwk\\bjbccwltt.edb"));
  EXPECT_EQ(Box([&] { w->月列表框.SetListIndex(0); }),
            (std::pair<std::string, int>{std::string(tarvin::kNoYearData), rt::kBoxInformation}));
  EXPECT_TRUE(Numbers(*w).empty());
  // A day needs a month.
  auto fresh = Open();
  EXPECT_EQ(Box([&] { fresh->日列表框.SetListIndex(0); }).first, "请先选择月");
}

TEST_F(FundDocQueryWindowTest, NumberAndPartyQueries) {
  auto w = Open();
  w->月列表框.SetListIndex(4);
  w->指定编号框.SetText("FH0001");
  w->NumberQuery();
  EXPECT_EQ(Numbers(*w), (NumberList{"FH0001"}));
  EXPECT_EQ(w->单据列表框.ItemText(0), "FH0001");
  // An unknown number, or one that would widen a LIKE, leaves the list.
  for (const char* number : {"XX9999", "%", "FH0001' OR '1'='1"}) {
    w->指定编号框.SetText(number);
    w->NumberQuery();
    EXPECT_EQ(Numbers(*w), (NumberList{"FH0001"}));
  }
  // The party names come from the customers or the suppliers once each.
  EXPECT_EQ(Box([&] { w->FillPartyNames(); }).first, "请选择是供应商还是客户");
  w->单选框8.SetValue(true);
  w->FillPartyNames();
  EXPECT_EQ(w->组合框1.Count(), 2);
  w->单选框9.SetValue(true);
  w->FillPartyNames();
  EXPECT_EQ(w->组合框1.ItemText(0), "供应商乙");
  w->组合框1.SetText("客户甲");
  w->PartyQuery();
  EXPECT_EQ(Numbers(*w), (NumberList{"SH0001"}));
  // The bank documents are made out to the bank account, so the name finds both of them.
  w->组合框1.SetText("工行");
  w->PartyQuery();
  EXPECT_EQ(Numbers(*w), (NumberList{"ZX0001", "ZY0001"}));
  auto fresh = Open();
  EXPECT_EQ(Box([&] { fresh->PartyQuery(); }), (std::pair<std::string, int>{"请选择月", rt::kBoxQuestion}));
  fresh->ShowQueryPanel(1);
  EXPECT_TRUE(fresh->查询选择夹.Visible());
  EXPECT_EQ(fresh->查询选择夹.CurrentTab(), 1);
  fresh->超级按钮1.Click();
  EXPECT_FALSE(fresh->查询选择夹.Visible());
}

TEST_F(FundDocQueryWindowTest, AYearWithoutATableEmptiesItsCopyAndNoQueryListsAnEarlierOne) {
  auto w = Open();
  w->月列表框.SetListIndex(4);
  ASSERT_EQ(Numbers(*w).size(), 5u);
  const auto no_data = std::pair<std::string, int>{std::string(tarvin::kNoYearData), rt::kBoxInformation};
  w->年编辑框.SetText("2023");
  // The month's copy of 2024 stands for no other year: a day, a type or the month again say so.
  EXPECT_EQ(Box([&] { w->日列表框.SetListIndex(2); }), no_data);
  EXPECT_TRUE(Numbers(*w).empty());
  EXPECT_EQ(Box([&] { w->组合框2.SetListIndex(6); }), no_data);
  EXPECT_TRUE(Numbers(*w).empty());
  EXPECT_EQ(Box([&] { w->月列表框.SetListIndex(5); }), no_data);
  EXPECT_TRUE(Numbers(*w).empty());
  EXPECT_EQ(w->单据列表框.Count(), 0);
  rt::TableFile month;
  ASSERT_TRUE(month.Open(folder.File("lsk\\anyt.edb"), Password()));
  EXPECT_EQ(month.RecordCount(), 0);
  month.Close();
  EXPECT_EQ(Box([&] { w->NumberQuery(); }), no_data);
  EXPECT_EQ(Box([&] { w->PartyQuery(); }), no_data);
  EXPECT_EQ(w->时钟1.Interval(), 0);

  // Back in 2024 a day is one of the chosen month (June) of that year, copied anew.
  w->年编辑框.SetText("2024");
  w->组合框2.SetListIndex(0);
  w->日列表框.SetListIndex(0);
  EXPECT_EQ(Numbers(*w), (NumberList{"SH0002"}));
}

TEST_F(FundDocQueryWindowTest, ATypedYearIsReadStrictlyAndARefusalRunsNothing) {
  auto w = Open();
  w->Show();
  w->月列表框.SetListIndex(4);
  w->日列表框.SetListIndex(2);
  w->组合框2.SetListIndex(1);
  ASSERT_EQ(Numbers(*w), (NumberList{"SH0001"}));
  for (const std::string typed : {"2024年", "abc", "2024.0", "", "20245", "2 024"}) {
    SCOPED_TRACE(typed);
    w->年编辑框.SetText(typed);
    const std::string refusal =
        tarvin::TypedFigureRefusal("年", tarvin::ReadTypedFigure(typed, tarvin::FigureKind::kYear));
    for (const auto& query : std::vector<std::function<void()>>{
             [&] { w->FundDocQuery(); }, [&] { w->DayQuery(); }, [&] { w->TypeFilter(); },
             [&] { w->NumberQuery(); }, [&] { w->PartyQuery(); }}) {
      w->指定编号框.SetFocus();
      EXPECT_EQ(Box(query), (std::pair<std::string, int>{refusal, rt::kBoxCritical}));
      rt::test::ProcessPendingEvents();
      EXPECT_TRUE(w->年编辑框.HasFocus());
      EXPECT_EQ(Numbers(*w), (NumberList{"SH0001"}));
      EXPECT_EQ(w->时钟1.Interval(), 0);
    }
  }
  // Blanks around and full-width digits are a year.
  for (const std::string typed : {" 2024 ", "２０２４"}) {
    w->年编辑框.SetText(typed);
    EXPECT_EQ(w->YearTable(), folder.File("cwk\\bjbdcwltt.edb"));
    w->FundDocQuery();
    EXPECT_EQ(Numbers(*w), (NumberList{"SH0001"}));
  }
}

TEST_F(FundDocQueryWindowTest, TheChosenRowShowsItsHintAndSummaryItems) {
  auto w = Open();
  w->月列表框.SetListIndex(4);
  const rt::GridHandle grid = w->商品头表.Grid();
  rt::GridMoveCursor(grid, 1, 0);
  w->RowDetail();
  EXPECT_EQ(w->提示信息框.Text(), "提示A");
  EXPECT_EQ(w->经手框.Text(), "经手A");
  EXPECT_EQ(w->制单人框.Text(), "制单A");
  EXPECT_EQ(w->备注框.Text(), "备注A");
  rt::GridMoveCursor(grid, 2, 0);
  w->RowDetail();
  EXPECT_EQ(w->提示信息框.Text(), "");
  EXPECT_EQ(w->经手框.Text(), "");
  EXPECT_EQ(w->备注框.Text(), "");
  EXPECT_EQ(rt::GridColumnWidth(grid, 4), 0);
}

}  // namespace

// A day's copy that cannot be made says which and why and lists nothing: neither an empty list nor the rows
// of the day or type shown before stand for the day chosen.
TEST_F(FundDocQueryWindowTest, ADayCopyThatFailsSaysWhyAndListsNothing) {
  auto w = Open();
  w->月列表框.SetListIndex(4);
  w->日列表框.SetListIndex(2);
  ASSERT_EQ(Numbers(*w), (NumberList{"SH0001", "FH0001", "ZY0001"}));
  // Another handle holds the day's copy, so the next one cannot replace it.
  rt::TableFile held;
  ASSERT_TRUE(held.Open(folder.File("lsk\\anrt.edb"), Password()));
  const struct {
    const char* name;
    std::function<void()> act;
  } steps[] = {{"another day", [&] { w->日列表框.SetListIndex(3); }},
               {"a type on the day", [&] { w->组合框2.SetListIndex(6); }}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const std::pair<std::string, int> box = Box(step.act);
    // The copy it could not write is named with why.
    EXPECT_EQ(box.first.rfind("无法写入 lsk\\anrt.edb（", 0), 0u) << box.first;
    EXPECT_TRUE(box.first.ends_with("），查询没有完成")) << box.first;
    EXPECT_EQ(box.second, rt::kBoxCritical);
    EXPECT_TRUE(Numbers(*w).empty());
    EXPECT_EQ(w->单据列表框.Count(), 0);
    EXPECT_EQ(w->时钟1.Interval(), 0);
  }
}

// A party table that is there but cannot be read is said with its file when the window opens;
// the other party's list is still offered.
TEST_F(FundDocQueryWindowTest, AnUnreadablePartyTableSaysItsFile) {
  const std::string path = folder.File("khk\\khsz.edb");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  ASSERT_TRUE(rt::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
  std::unique_ptr<tarvin::FundDocQueryWindow> w;
  const std::pair<std::string, int> box = Box([&] { w = Open(); });
  EXPECT_NE(box.first.find("khk\\khsz.edb"), std::string::npos) << rt::GbkToUtf8(box.first);
  EXPECT_EQ(box.second, rt::kBoxCritical);
  w->单选框9.SetValue(true);
  w->FillPartyNames();
  EXPECT_EQ(w->组合框1.Count(), 1);
}

// A year table that is there but cannot be read is said with its file by every query that reads
// it, never as a year without documents, and nothing of an earlier query stays listed.
TEST_F(FundDocQueryWindowTest, AnUnreadableYearTableSaysItsFile) {
  auto w = Open();
  w->月列表框.SetListIndex(4);
  ASSERT_FALSE(Numbers(*w).empty());
  const std::string path = folder.File("cwk\\bjbdcwltt.edb");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  ASSERT_TRUE(rt::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
  const struct {
    const char* name;
    std::function<void()> act;
  } queries[] = {{"month", [&] { w->月列表框.SetListIndex(3); }},
                 {"number",
                  [&] {
                    w->指定编号框.SetText("SH0001");
                    w->NumberQuery();
                  }},
                 {"party", [&] {
                    w->组合框1.SetText("客户甲");
                    w->PartyQuery();
                  }}};
  for (const auto& query : queries) {
    SCOPED_TRACE(query.name);
    const std::pair<std::string, int> box = Box(query.act);
    EXPECT_NE(box.first.find("cwk\\bjbdcwltt.edb"), std::string::npos) << rt::GbkToUtf8(box.first);
    EXPECT_EQ(box.second, rt::kBoxCritical);
    EXPECT_TRUE(Numbers(*w).empty());
  }
}
