// The print sweep of the finance documents: document A of one type, then document B of every type
// (another party, other figures, other people in every box), each made out with 开单 and printed
// from the window. B's form shows B's own name, number, amount and balance, and no text of it
// holds a value that only document A had. Saved, each is opened again from the list of 资金单据查询
// and printed with its 打印列表: its row and detail are its own stored record's.
#include <map>
#include <set>

#include "core/money.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_window_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "statistics/fund_doc_query_window.h"
#include "statistics/statistics_entry.h"

namespace finance_test {
namespace {

using tarvin::FinanceDocWindow;
namespace fin_type = tarvin::fin_type;

const int kTypes[] = {fin_type::k收货款,   fin_type::k其他收入, fin_type::k存款转现金, fin_type::k付货款,
                      fin_type::k职工借款, fin_type::k日常报销, fin_type::k现金转存款, fin_type::k借款报销};

// One document's own values: its party (by the table its type lists) and every box typed.
struct Values {
  std::string customer, supplier, receivable, typed_name;
  std::string customer_balance, supplier_balance, receivable_balance;
  std::string number, amount, expense;
  std::string purpose, remark, department, attachments, accountant, cashier, auditor, handler;
};

const Values kA{"城西商场", "红星鞋厂", "王五",   "甲名称", "1500", "1200",   "130",    "AA0001", "123",
                "111",      "甲用途",   "甲备注", "甲部门", "17",   "甲会计", "甲出纳", "甲审核", "甲经办"};
const Values kB{"城东百货", "蓝天布行", "赵六",   "乙名称", "800", "700",    "60",     "BB0002", "456",
                "45",       "乙用途",   "乙备注", "乙部门", "29",  "乙会计", "乙出纳", "乙审核", "乙经办"};

class FinancePrintSweepTest : public FinanceWindowFixture {
 protected:
  FinancePrintSweepTest() {
    for (const Values* v : {&kA, &kB}) {
      const std::string tag = v == &kA ? "1" : "2";
      AddParty(Customers(), "K00" + tag, v->customer, "kh" + tag, rt::TextToNumber(v->customer_balance));
      AddParty(Suppliers(), "G00" + tag, v->supplier, "gy" + tag, rt::TextToNumber(v->supplier_balance));
      AddParty(Receivables(), "Y00" + tag, v->receivable, "ys" + tag,
               rt::TextToNumber(v->receivable_balance));
    }
  }
  ~FinancePrintSweepTest() override {
    for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  }

  // The party a type names: a listed customer, supplier or receivable, or a name typed.
  static const std::string& PartyOf(int type, const Values& v) {
    switch (type) {
      case fin_type::k收货款:
        return v.customer;
      case fin_type::k付货款:
        return v.supplier;
      case fin_type::k职工借款:
      case fin_type::k借款报销:
        return v.receivable;
      default:
        return v.typed_name;
    }
  }
  static const std::string& BalanceOf(int type, const Values& v) {
    return type == fin_type::k收货款   ? v.customer_balance
           : type == fin_type::k付货款 ? v.supplier_balance
                                       : v.receivable_balance;
  }

  // Makes the document out as the user does and returns the texts of its printed form.
  std::vector<std::string> MakeOutAndPrint(FinanceDocWindow& w, int type, const Values& v,
                                           const std::string& number = {}) {
    ChooseType(w, type);
    const std::string& party = PartyOf(type, v);
    const int listed = w.单位名称框.FindItem(party);
    if (listed >= 0)
      w.单位名称框.SetListIndex(listed);
    else
      w.单位名称框.SetText(party);
    EXPECT_EQ(w.单位名称框.Text(), party);
    w.实际发生金额.SetText(v.amount);
    w.费用金额框.SetText(v.expense);
    w.资金平衡框.SetListIndex(1);
    w.组合框6.SetListIndex(0);
    w.numbering_check.Checked(1);
    w.单据编号框.SetText(number.empty() ? v.number : number);
    for (const auto& [box, text] : {std::pair{&w.用途框, v.purpose}, std::pair{&w.备注框, v.remark},
                                    std::pair{&w.部门框, v.department}, std::pair{&w.附件框, v.attachments}})
      box->SetText(text);
    for (const auto& [box, text] : {std::pair{&w.会计框, v.accountant}, std::pair{&w.出纳框, v.cashier},
                                    std::pair{&w.审核框, v.auditor}, std::pair{&w.经手框, v.handler}})
      box->SetText(text);
    w.FinanceReceiptText();
    const rt::HWND preview = w.PrintPreview();
    EXPECT_NE(preview, 0u);
    std::vector<std::string> texts;
    if (const rt::print::Document* document = rt::print::PreviewDocument(preview))
      for (const rt::print::Page& page : document->pages)
        for (const rt::print::TextItem* item : report_test::TextsOf(page)) texts.push_back(item->text);
    rt::DestroyWindow(preview);
    return texts;
  }
};

TEST_F(FinancePrintSweepTest, EveryFormShowsItsOwnDocumentAfterAnyOther) {
  FinanceDocWindow& w = Open();
  for (const int a_type : kTypes)
    for (const int b_type : kTypes) {
      SCOPED_TRACE(std::to_string(a_type) + " then " + std::to_string(b_type));
      const std::vector<std::string> a_texts = MakeOutAndPrint(w, a_type, kA);
      ASSERT_FALSE(a_texts.empty());
      const std::vector<std::string> b_texts = MakeOutAndPrint(w, b_type, kB);
      ASSERT_FALSE(b_texts.empty());
      const auto printed = [&b_texts](const std::string& part) {
        return std::any_of(b_texts.begin(), b_texts.end(),
                           [&part](const std::string& text) { return text.find(part) != std::string::npos; });
      };
      // B's own: its number, party, amount, and the people who sign it.
      EXPECT_TRUE(printed(kB.number));
      // A claim against a loan names the department, not the employee.
      if (b_type != fin_type::k借款报销) EXPECT_TRUE(printed(PartyOf(b_type, kB)));
      EXPECT_TRUE(printed(b_type == fin_type::k借款报销 ? kB.expense : kB.amount));
      EXPECT_TRUE(printed(kB.accountant) && printed(kB.cashier) && printed(kB.auditor) &&
                  printed(kB.handler));
      if (b_type == fin_type::k收货款)
        EXPECT_TRUE(printed("上次往来余额：" + kB.customer_balance + "元。")) << "B's party's balance";
      // Nothing of A's.
      std::vector<std::string> a_only = {PartyOf(a_type, kA), kA.number,  kA.amount,     kA.expense,
                                         kA.purpose,          kA.remark,  kA.department, kA.attachments,
                                         kA.accountant,       kA.cashier, kA.auditor,    kA.handler};
      if (a_type == fin_type::k收货款 || a_type == fin_type::k付货款 || a_type == fin_type::k职工借款 ||
          a_type == fin_type::k借款报销)
        a_only.push_back(BalanceOf(a_type, kA));
      for (const std::string& a : a_only)
        for (const std::string& text : b_texts)
          EXPECT_EQ(text.find(a), std::string::npos) << "document A's " << a << " in " << text;
      ASSERT_FALSE(HasFailure());
    }
  EXPECT_TRUE(surprises.empty());
}

// A saved document is opened again from 资金单据查询's list: documents of A and of B of every type,
// each made out, printed and saved by the window; each row chosen after every other shows its own
// stored hint, handler, maker and remark, and 打印列表 prints each row as its record holds it.
TEST_F(FinancePrintSweepTest, EverySavedDocumentOpenedFromItsListShowsItsOwnRecord) {
  FinanceDocWindow& w = Open();
  std::map<std::string, const Values*> saved;
  for (const Values* v : {&kA, &kB})
    for (const int type : kTypes) {
      const std::string number = tarvin::FinanceDocTypeCode(type) + (v == &kA ? "0001" : "0002");
      SCOPED_TRACE(number);
      ASSERT_FALSE(MakeOutAndPrint(w, type, *v, number).empty());
      // A claim repays less than the loan it settles: what is left stays lent.
      if (type == fin_type::k借款报销) w.资金平衡框.SetListIndex(0);
      AnswerBox();
      w.FinanceSaveDispatch();
      ASSERT_EQ(Boxes().back(), (Box{"保存成功", 0}));
      saved[number] = v;
    }
  // The records as the save stored them, by number.
  struct Record {
    std::string date, party, amount, hint;
    std::vector<std::string> summary;
  };
  std::map<std::string, Record> records;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(paths.year_table, ""));
    for (bool more = table.First(); more; more = table.Next())
      records[table.ReadText("单据号")] = {table.ReadDate("日期").ToDateText(), table.ReadText("单位名"),
                                           tarvin::CentsTextOf(table.ReadText("金额")),
                                           table.ReadText("内容"), rt::Split(table.ReadText("综合"), "$")};
  }
  ASSERT_EQ(records.size(), saved.size());

  tarvin::StatisticsModule statistics(context);
  tarvin::FundDocQueryWindow list(statistics);
  ASSERT_TRUE(list.Create());
  list.月列表框.SetListIndex(2);  // March, the month of the clock
  const rt::GridHandle grid = list.商品头表.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), static_cast<int>(records.size()) + 1);
  const auto number_at = [grid](int row) { return rt::GridCellText(grid, row, 1); };
  for (int before = 1; before < rt::GridRowCount(grid); ++before)
    for (int row = 1; row < rt::GridRowCount(grid); ++row) {
      if (row == before) continue;
      SCOPED_TRACE(number_at(before) + " then " + number_at(row));
      ASSERT_TRUE(rt::test::ClickGridCell(list.商品头表.Handle(), before, 1));
      ASSERT_TRUE(rt::test::ClickGridCell(list.商品头表.Handle(), row, 1));
      ASSERT_TRUE(records.count(number_at(row)));
      const Record& own = records[number_at(row)];
      const Values& typed = *saved[number_at(row)];
      // Its own record's, which hold what was typed on it.
      EXPECT_EQ(list.提示信息框.Text(), own.hint);
      EXPECT_FALSE(own.hint.empty());
      ASSERT_GE(own.summary.size(), 7u);
      EXPECT_EQ(list.经手框.Text(), own.summary[3]);
      EXPECT_EQ(list.制单人框.Text(), own.summary[4]);
      EXPECT_EQ(list.备注框.Text(), own.summary[6]);
      EXPECT_EQ(own.summary[3], typed.handler);
      EXPECT_EQ(own.summary[4], context.operator_name);
      EXPECT_EQ(own.summary[6], typed.remark);
      ASSERT_FALSE(HasFailure());
    }

  list.PrintList();
  const rt::print::Document* pages = rt::print::PreviewDocument(statistics.Print().table_print.Preview());
  ASSERT_NE(pages, nullptr);
  for (const auto& [number, own] : records) {
    SCOPED_TRACE(number);
    const rt::print::TextItem* anchor = nullptr;
    const rt::print::Page* on = nullptr;
    for (const rt::print::Page& page : pages->pages)
      if (const rt::print::TextItem* item = report_test::FindText(page, number); item && !anchor) {
        anchor = item;
        on = &page;
      }
    ASSERT_NE(anchor, nullptr);
    const std::vector<std::string> cells = report_test::RowOf(*on, *anchor);
    for (const std::string& field : {own.date, number, own.party, own.amount})
      EXPECT_NE(std::find(cells.begin(), cells.end(), field), cells.end())
          << field << " in " << rt::Join(cells, "|");
  }
  rt::DestroyWindow(statistics.Print().table_print.Preview());
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace finance_test
