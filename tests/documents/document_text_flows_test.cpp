// The document window's texts that go on into 综合 and the 20-byte staff and association fields:
// each is refused where it is typed or, set otherwise (a draft, an old record), before checkout or
// at checkout's 结帐, never by posting after the money was taken.
#include <gtest/gtest.h>

#include "core/data_directory.h"
#include "documents/posting/posting.h"
#include "posting_fixture.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"

namespace {

using tarvin::DocumentMode;
using tarvin::DocumentWindow;

class DocumentTextFlowsTest : public documents_test::PostingFixture {
 protected:
  // A retail sale of 3 × A001 for 张三服饰 on screen, ready to execute.
  DocumentWindow& OpenSale(int type = tarvin::doc_type::kRetail) {
    DocumentWindow& w = Open(DocumentMode::kSales);
    ChooseType(type == tarvin::doc_type::kRetail ? 0 : 1);
    if (type == tarvin::doc_type::kWholesale) {
      rt::test::Click(w.单位按钮.Handle());
      EXPECT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
    }
    const tarvin::PostingDocument d = Document(type);
    w.SetHeaderCell(0, 3, d.number);
    w.正在编辑单据框.SetText(d.number);
    if (type == tarvin::doc_type::kRetail) {
      w.SetHeaderCell(1, 1, d.party);
      w.SetQueryCell(0, 1, d.party_code);
    }
    w.SetHeaderCell(2, 1, d.warehouse);
    State().choice.SetWarehouse("401");
    const rt::GridHandle grid = w.物流高级表.Grid();
    tarvin::SetGridLine(grid, rt::GridAppendRow(grid), Line("A001"));
    w.SumDocLines();
    return w;
  }
  std::string LastBox() {
    const std::vector<std::string> seen = rt::test::SeenTexts(script);
    return seen.empty() ? "(no box)" : seen.back();
  }
  std::size_t Posted() {
    const std::string headers = YearHeaders(DocumentMode::kSales);
    return rt::FileExists(headers) ? Column(headers, "单据号").size() : 0;
  }
};

// Typed into the header: the number, the staff and the association each refuse "$" (an item
// separator of 综合, where each goes), naming the field, and take no more than their field holds.
TEST_F(DocumentTextFlowsTest, TheHeaderCellsRefuseWhatTheirPlacesCannotHold) {
  // Without settings the number is typed by hand.
  ASSERT_TRUE(rt::RemoveFile(tarvin::MainSettingsPath(folder.path())));
  DocumentWindow& w = Open(DocumentMode::kSales);
  const rt::HWND header = w.基本表.Handle();
  struct Case {
    int row;
    const char* typed;
    const char* refusal;
    std::size_t width;
  };
  for (const Case& c :
       {Case{0, "PF$001", "单据号中不能有分隔符“$”", 30}, Case{1, "王$五", "经手人中不能有分隔符“$”", 20},
        Case{2, "一号$店", "关联人中不能有分隔符“$”", 20}}) {
    SCOPED_TRACE(c.refusal);
    // The staff and association cells keep the edit permission the date cell leaves them.
    rt::GridSetCellText(w.基本表.Grid(), c.row, 3, "");
    ASSERT_TRUE(rt::test::ClickGridCell(header, 0, 5));
    const std::size_t seen = script.Seen().size();
    ExpectBox();
    ASSERT_TRUE(rt::test::TypeIntoGridCell(header, c.row, 3, c.typed));
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(script.Seen().size(), seen + 1) << rt::GbkToUtf8(w.HeaderCell(c.row, 3));
    EXPECT_EQ(LastBox(), c.refusal);
    EXPECT_EQ(w.HeaderCell(c.row, 3).find('$'), std::string::npos) << rt::GbkToUtf8(w.HeaderCell(c.row, 3));
    // 21 bytes and more: typing stops at the narrowest field the cell's text is stored in.
    rt::GridSetCellText(w.基本表.Grid(), c.row, 3, "");
    ASSERT_TRUE(rt::test::ClickGridCell(header, 0, 5));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(header, c.row, 3, std::string(c.width + 1, 'a')));
    EXPECT_EQ(w.HeaderCell(c.row, 3), std::string(c.width, 'a'));
  }
  EXPECT_TRUE(surprises.empty());
}

// What a draft or an older record put in the cells is refused when the document is executed, with
// the field named, before checkout opens; nothing is posted.
TEST_F(DocumentTextFlowsTest, HeaderTextsPostingWouldRefuseStopTheExecutionBeforeCheckout) {
  struct Case {
    int row;
    int column;
    bool query;
    const char* text;
    const char* refusal;
  };
  for (const Case& c : {Case{1, 3, false, "王$五", "经手人“王$五”中不能有分隔符“$”，请修改"},
                        Case{1, 3, false, "甲乙丙丁戊己庚辛壬癸a", "经手人不能超过20个字节，请修改"},
                        Case{2, 3, false, "一号$店", "关联人“一号$店”中不能有分隔符“$”，请修改"},
                        Case{2, 3, false, "一号店一号店一号店一号店a", "关联人不能超过20个字节，请修改"},
                        Case{0, 1, true, "VIP$1", "单位编号“VIP$1”中不能有分隔符“$”，请修改"}}) {
    SCOPED_TRACE(c.refusal);
    DocumentWindow& w = OpenSale();
    if (c.query)
      w.SetQueryCell(c.row, c.column, c.text);
    else
      w.SetHeaderCell(c.row, c.column, c.text);
    ExpectBox();
    w.ExecuteDocument();
    EXPECT_EQ(LastBox(), c.refusal);
    EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "no checkout for a sale posting would refuse";
    EXPECT_EQ(Posted(), 0u);
  }
  EXPECT_TRUE(surprises.empty()) << (surprises.empty() ? "" : rt::GbkToUtf8(surprises.front()));
}

// A customer's 上次单据号 holding "$" (stored before numbers refused it) makes a hint posting would
// refuse: 结帐 refuses it, naming 提示信息, and keeps checkout open; the hint mended, the sale posts.
TEST_F(DocumentTextFlowsTest, AHintHoldingTheSeparatorIsRefusedAtCheckoutNotAtPosting) {
  {
    rt::TableFile customers;
    ASSERT_TRUE(customers.Open(Customers(), ""));
    ASSERT_TRUE(customers.First());
    ASSERT_TRUE(customers.Write({{"上次单据号", rt::Value("PF$001")}}));
  }
  DocumentWindow& w = OpenSale(tarvin::doc_type::kWholesale);
  w.ExecuteDocument();
  const rt::HWND checkout = rt::test::FindForm("结账");
  ASSERT_NE(checkout, 0u) << rt::test::SeenTexts(script).size();
  const rt::HWND hint = rt::FindControl(checkout, "正式提示信息框");
  const std::string shown = rt::test::ControlText(hint);
  ASSERT_NE(shown.find("PF$001"), std::string::npos) << rt::GbkToUtf8(shown);
  ExpectBox();
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();
  const std::string refusal = LastBox();
  EXPECT_TRUE(refusal.starts_with("提示信息“") && refusal.ends_with("”中不能有分隔符“$”，请修改"))
      << rt::GbkToUtf8(refusal);
  EXPECT_NE(rt::test::FindForm("结账"), 0u) << "checkout stays open";
  EXPECT_EQ(Posted(), 0u);

  // The cashier puts the hint right in the box.
  rt::test::PressKey(hint, 'A', rt::MK_CONTROL);
  rt::test::Type(hint, "上次单据号：PF001");
  ASSERT_EQ(rt::test::ControlText(hint), "上次单据号：PF001");
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(State().handover.PostingStepOk());
  EXPECT_EQ(Posted(), 1u);
  EXPECT_TRUE(surprises.empty()) << (surprises.empty() ? "" : rt::GbkToUtf8(surprises.front()));
}

}  // namespace
