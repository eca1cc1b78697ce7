/*
 * Drives the document window's staff and association lists and the picker that edits the handler
 * filter, checking which names they offer and what a choice does to the document. The fixture
 * writes small personnel and commission tables, and tests click buttons and list items as a user
 * would. A choice reads the rate table, puts new rates and commissions into the grid lines, and is
 * then compared with the draft record in the sales drafts table. Tests rewrite, damage or delete
 * those tables at chosen moments, so the order of table changes, window opening and clicks is part
 * of what each case checks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "documents/doc_kit_rates.h"
#include "documents/doc_staff.h"
#include "documents/kit_texts.h"
#include "documents/line_entry/kit_expand.h"
#include "documents/window/staff_picker.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "workflow_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace col = tarvin::line_col;

// Holds the tables the tests share and the helpers that replace them. The two commission persons,
// the two roster names and the empty handler table differ on purpose, so the names in a list show
// which table it came from.
class DocumentWindowStaffTest : public documents_test::WorkflowFixture {
 protected:
  DocumentWindowStaffTest() {
    MakeNames("hmc.edb", {"甲", "乙"});
    MakeNames("tcyg.edb", {"王五", "赵六"});
    MakeNames("jsyg.edb", {});
    // In a rate text "/" parts the regions, and where 方式 is true "&" parts colour rows and "!"
    // size columns. For SP003 the second region is 0.05!0.06&0.07!0.08, whose row 2, column 1 is
    // 0.07; the same cell of the first region is 0.03. SP002 stands first, so a lookup that merely
    // took the first row would give SP001 0.1 and fail the tests.
    MakeTable(rt::JoinPath(context.commission_folder, "tcb.edb"),
              {{"商品编号"}, {"提成比例", rt::FieldType::Text, 200}, {"方式", rt::FieldType::Logical}},
              {{"SP002", "0.1/0.1", false},
               {"SP001", "0.05/0.03", false},
               {"SP003", "0.01!0.02&0.03!0.04/0.05!0.06&0.07!0.08", true}});
    // Scheme 2 rates by region, so a sales document needs its customer chosen before the staff
    // list opens. Tests that open the list without a customer switch to scheme 1 first.
    SetScheme("2");
  }

  // Deletes the old table before making the new one, so a test can replace what the constructor
  // wrote. An empty list of names still makes a table with its 姓名 column and no records, which the
  // tests keep apart from a missing file and from an unreadable one.
  void MakeNames(const std::string& table, const std::vector<std::string>& names) {
    const std::string path = rt::JoinPath(context.personnel_folder, table);
    rt::RemoveFile(path);
    std::vector<documents_test::Record> records;
    for (const std::string& name : names) records.push_back({name});
    MakeTable(path, {{"姓名"}}, records);
  }
  // Returns void because ASSERT_TRUE needs a void function; this also lets the constructor use the
  // check, which could not stand in its own body.
  void SetScheme(const std::string& scheme) {
    ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(context.commission_folder, "tc.ini"), "tcfa", "xzfa", scheme));
  }

  // Reads the list of the window opened last, including the closing entry 清空本栏. With two persons
  // that entry has index 2, or Count() - 1 in general.
  std::vector<std::string> StaffList() {
    std::vector<std::string> items;
    for (int i = 0; i < window->变动列表框.Count(); ++i) items.push_back(window->变动列表框.ItemText(i));
    return items;
  }

  // A wholesale document for 张三服饰 (南区, the second region; 金卡: discount 0.9, factor 0.8)
  // with a line of SP001 (rates 0.05/0.03) and one of goods tcb.edb does not know.
  void WholesaleForZhang() {
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    rt::test::Click(w.单位按钮.Handle());
    ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
    // The hook supplies finished lines in place of the line entry window, so it must be set before
    // the toolbar click below. The unknown goods start with rate 0.2 and commission 20, which lets
    // a test see that re-rating leaves them alone.
    documents->Hooks().open_line_entry = [](tarvin::DocumentWindow& window) {
      tarvin::DocLine unknown = CompleteLine();
      unknown[col::kGoodsCode] = "SP009";
      unknown[col::kRate] = "0.2";
      unknown[col::kCommission] = "20";
      tarvin::DocLine matrix = CompleteLine();  // colour row 2, size column 1
      matrix[col::kGoodsCode] = "SP003";
      matrix[col::kRow] = "2";
      EnterLines(window, {CompleteLine(), unknown, matrix});
    };
    w.SetHeaderCell(2, 1, "主仓库");
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
  }

  // Row 1 is the first document line, so the lines entered by the helper above are rows 1 to 3.
  std::string Line(int row, int column) { return rt::GridCellText(window->物流高级表.Grid(), row, column); }
};

// A sales document takes the commission persons and a purchase document the handler filter; where
// that table is empty, the roster stands in.
TEST_F(DocumentWindowStaffTest, TheStaffListOffersCommissionPersonsOrHandlersElseTheRoster) {
  SetScheme("1");
  struct Case {
    DocumentMode mode;
    bool empty_table;
    std::vector<std::string> items;
  };
  // The order of the cases matters: the second empties tcyg.edb, and it stays empty from then on.
  // The purchase case falls back to the roster because the constructor left jsyg.edb without
  // names.
  for (const Case& c : {Case{DocumentMode::kSales, false, {"王五", "赵六", "清空本栏"}},
                        Case{DocumentMode::kSales, true, {"甲", "乙", "清空本栏"}},
                        Case{DocumentMode::kPurchase, true, {"甲", "乙", "清空本栏"}}}) {
    if (c.empty_table) MakeNames("tcyg.edb", {});
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    rt::test::Click(w.经手按钮.Handle());
    ASSERT_TRUE(w.变动列表框.Visible());
    EXPECT_EQ(StaffList(), c.items);
    EXPECT_EQ(State().choice.PopupListMode(), 3);
    rt::test::Click(w.经手按钮.Handle());
    EXPECT_FALSE(w.变动列表框.Visible()) << "the button toggles the list";
  }
  MakeNames("jsyg.edb", {"钱七"});
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kPurchase);
  rt::test::Click(w.经手按钮.Handle());
  EXPECT_EQ(StaffList(), (std::vector<std::string>{"钱七", "清空本栏"}));
}

TEST_F(DocumentWindowStaffTest, AStaffTableThatCannotBeReadIsSaidNotReplacedByTheRoster) {
  SetScheme("1");
  // Leaves a file that exists but cannot be parsed as a table. That must lead to a message,
  // whereas an empty or missing filter quietly gives the roster.
  const auto damage = [this](const std::string& table) {
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.personnel_folder, table)),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  };
  damage("tcyg.edb");
  tarvin::DocumentWindow& sales = OpenRecorded(DocumentMode::kSales);
  ExpectBox();
  rt::test::Click(sales.经手按钮.Handle());
  EXPECT_NE(Boxes().back().find("tcyg.edb"), std::string::npos) << Boxes().back();
  EXPECT_FALSE(sales.变动列表框.Visible());

  // A handler filter the picker never saved is no filter: the roster, without a box.
  rt::RemoveFile(rt::JoinPath(context.personnel_folder, "jsyg.edb"));
  tarvin::DocumentWindow& purchase = OpenRecorded(DocumentMode::kPurchase);
  rt::test::Click(purchase.经手按钮.Handle());
  EXPECT_EQ(StaffList(), (std::vector<std::string>{"甲", "乙", "清空本栏"}));
  // Closes the open list. The button toggles, so without this click the next one would hide the
  // list and never try to read the damaged roster.
  rt::test::Click(purchase.经手按钮.Handle());
  damage("hmc.edb");
  ExpectBox();
  rt::test::Click(purchase.经手按钮.Handle());
  EXPECT_NE(Boxes().back().find("hmc.edb"), std::string::npos) << Boxes().back();
  EXPECT_FALSE(purchase.变动列表框.Visible());
}

// Scheme 3 turns commission off, and scheme 2 cannot pick a rate until the customer's region is
// known. In both cases the click brings a message and the list stays hidden.
TEST_F(DocumentWindowStaffTest, ASalesStaffListNeedsCommissionOnAndUnderRatesByRegionAParty) {
  for (const auto& [scheme, box] : {std::pair{"3", "提成已关闭，请到提成设置中打开！"},
                                    std::pair{"2", "要确保提成准确，必须首先选择销售单位"}}) {
    SetScheme(scheme);
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    ExpectBox();
    rt::test::Click(w.经手按钮.Handle());
    EXPECT_EQ(Boxes().back(), std::string(box) + "/32");
    EXPECT_FALSE(w.变动列表框.Visible());
  }
  EXPECT_EQ(script.Seen().front().title, "提示");
}

// Follows one choice from the list through the header, the lines and the saved draft, then takes
// it back with 清空本栏. The customer's region is the second, so SP001 gets 0.03 out of 0.05/0.03.
TEST_F(DocumentWindowStaffTest, ChoosingStaffReratesEveryKnownLineAndRewritesTheDraft) {
  WholesaleForZhang();
  tarvin::DocumentWindow& w = *window;
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  EXPECT_EQ(w.HeaderCell(1, 3), "王五");
  EXPECT_FALSE(w.变动列表框.Visible());
  EXPECT_EQ(Line(1, col::kRate), "0.03") << "the rate of the customer's region";
  EXPECT_EQ(Line(1, col::kCommission), "3") << "0.03 × 100";
  EXPECT_EQ(Line(2, col::kRate), "0.2") << "goods without a rate row keep theirs";
  EXPECT_EQ(Line(3, col::kRate), "0.07") << "cell (2, 1) of the second region's matrix";
  EXPECT_EQ(Line(3, col::kCommission), "7");
  const std::vector<std::string> contents = Column(SalesDrafts(), "内容");
  // One record means the choice rewrote the existing draft and did not add a second one beside it.
  ASSERT_EQ(contents.size(), 1u);
  EXPECT_EQ(contents[0], State().draft.Content());
  EXPECT_NE(contents[0].find("0.03"), std::string::npos);

  // 清空本栏 empties staff, association and every line's commission, and restores the level
  // discount; the commission total, posted as the document's 提成额, follows the lines. The restored
  // discount recomputes the lines, whose commission is then their empty rate's: 0.
  ASSERT_NE(w.提成总数.Text(), "0");
  // Moves the discount away from 0.9 first, so that finding 0.9 after the clearing proves it was
  // restored and not just left untouched.
  w.SetBottomCell(1, 3, "0.5");
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 2));
  EXPECT_EQ(w.HeaderCell(1, 3), "");
  EXPECT_EQ(w.HeaderCell(2, 3), "");
  EXPECT_EQ(w.BottomCell(1, 3), "0.9");
  EXPECT_EQ(Line(1, col::kRate), "");
  EXPECT_EQ(Line(2, col::kCommission), "0");
  EXPECT_EQ(w.提成总数.Text(), "0");
}

// A rate table that cannot be read re-rates nothing: the box names it, and the choice, the lines
// and the draft stay as they were.
TEST_F(DocumentWindowStaffTest, ARateTableThatCannotBeReadIsSaidAndTheChoiceIsNotTaken) {
  WholesaleForZhang();
  tarvin::DocumentWindow& w = *window;
  {
    // The damage comes after the lines are in, so it meets only the re-rating that a choice
    // starts.
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.commission_folder, "tcb.edb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  // These copies are the state before either choice. Both passes of the loop compare with them, so
  // a change left behind by the staff choice would also show in the association pass.
  const std::string lines = State().draft.Content();
  const std::vector<std::string> drafts = Column(SalesDrafts(), "内容");
  const std::string staff = w.HeaderCell(1, 3);
  const std::string discount = w.BottomCell(1, 3);
  // The staff list, then the association list (whose choice brings its person and discount too):
  // each choice would re-rate the lines.
  for (rt::Button* button : {&w.经手按钮, &w.关联按钮}) {
    ExpectBox();
    rt::test::Click(button->Handle());
    // The staff and association lists do open with the rate table unreadable; the message comes
    // from the double click, when the rates are needed.
    ASSERT_TRUE(w.变动列表框.Visible());
    ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().find("无法读取 tck\\tcb.edb"), std::string::npos) << Boxes().back();
    EXPECT_NE(Boxes().back().find("提成不能计算"), std::string::npos) << Boxes().back();
    EXPECT_EQ(w.HeaderCell(1, 3), staff);
    EXPECT_EQ(w.HeaderCell(2, 3), "");
    EXPECT_EQ(w.BottomCell(1, 3), discount);
    EXPECT_EQ(tarvin::SerializeDocLines(w.物流高级表.Grid()), lines);
    EXPECT_EQ(Column(SalesDrafts(), "内容"), drafts);
  }
}

// Changing the customer after the staff is chosen must re-rate as well, since the region decides
// which part of the rate text counts. SP001 goes from 0.03 to 0.05 and SP003's cell from 0.07 to
// 0.03.
TEST_F(DocumentWindowStaffTest, AnotherCustomerReratesTheLinesByItsRegion) {
  WholesaleForZhang();
  tarvin::DocumentWindow& w = *window;
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  ASSERT_EQ(Line(1, col::kRate), "0.03");
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 1));  // 李四商行, 东区
  ASSERT_EQ(w.HeaderCell(1, 1), "李四商行");
  EXPECT_EQ(Line(1, col::kRate), "0.05") << "the first region's rate";
  // Works from the amount the line now shows, because another customer can bring another discount
  // and so another amount than 100.
  EXPECT_EQ(rt::TextToNumber(Line(1, col::kCommission)), 0.05 * rt::TextToNumber(Line(1, col::kAmount)));
  EXPECT_EQ(Line(3, col::kRate), "0.03") << "cell (2, 1) of the first region's matrix";
  const std::vector<std::string> contents = Column(SalesDrafts(), "内容");
  ASSERT_EQ(contents.size(), 1u);
  EXPECT_EQ(contents[0], State().draft.Content());
}

// Region positions must be read when the staff is chosen. 南区 was second when the window opened and
// is first afterwards; a remembered position 2 would look for a second part that the new rate
// texts no longer have.
TEST_F(DocumentWindowStaffTest, RatesFollowTheRegionsAsTheyAreNowNotAsTheWindowOpened) {
  WholesaleForZhang();
  // The region window deletes 东区 meanwhile: fqsz.edb and every rate list lose its item.
  rt::RemoveFile(rt::JoinPath(context.customer_folder, "fqsz.edb"));
  MakeRegions({"南区"});
  rt::RemoveFile(rt::JoinPath(context.commission_folder, "tcb.edb"));
  MakeTable(rt::JoinPath(context.commission_folder, "tcb.edb"),
            {{"商品编号"}, {"提成比例", rt::FieldType::Text, 200}, {"方式", rt::FieldType::Logical}},
            {{"SP001", "0.03", false}, {"SP003", "0.05!0.06&0.07!0.08", true}});
  tarvin::DocumentWindow& w = *window;
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  EXPECT_EQ(Line(1, col::kRate), "0.03") << "南区's rate, now the first";
  EXPECT_EQ(Line(3, col::kRate), "0.07");
}

// A kit line of two components: SP001 (one a kit, price amount 100) and SP003 at colour row 2,
// size column 1 (price amount 50), or a component tcb.edb does not know.
tarvin::DocLine KitLine(const std::string& second) {
  // Unset slots stay empty. The starting rate 0.5 gives 0.5 × 150 = 75, far from any rate in the
  // table, so a line that was re-rated is easy to tell from one that was not.
  tarvin::DocLine line(col::kCount);
  line[col::kGoodsCode] = "TZ01";
  line[col::kName] = "套装";
  line[col::kColour] = "综合";
  line[col::kSize] = "综合";
  line[col::kQuantity] = "1";
  line[col::kAmount] = "150";
  line[col::kRow] = "1";
  line[col::kColumn] = "1";
  line[col::kFlags] = "0 0 0 0 0 0 0 1";
  line[col::kRate] = "0.5";
  line[col::kCommission] = "75";
  // For a kit this slot carries text, not an amount: one row per component joined by "^", with
  // fields joined by "*". The ninth field is the price amount, 100 and 50, which weights the
  // component rates.
  line[col::kStockAmount] =
      tarvin::JoinText2DPadded({{"SP001", "0", "1", "40", "", "", "1", "1", "100", "", "", ""},
                                {second, "2", "1", "20", "红", "S", "2", "1", "50", "", "", ""}},
                               "^", "*");
  // The second component text has its commission rate in the thirteenth field, here 0.5 for both.
  // Re-rating must replace that field and keep the others, such as the name.
  line[col::kTotalAmount] = tarvin::JoinText2DPadded(
      {{"SP001", "SP00111", "衬衫", "", "", "1", "件", "100", "40", "", "", "", "0.5", "", "", ""},
       {second, second + "21", "裤子", "红", "S", "1", "条", "50", "20", "", "", "", "0.5", "", "", ""}},
      "^", "*");
  return line;
}

// The first kit has two components with rates; the second contains SP009, which has none. Both are
// re-rated by the same choice, so the test shows the two outcomes side by side.
TEST_F(DocumentWindowStaffTest, ChoosingStaffReratesAKitsComponentsAsLineEntryRatedThem) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  documents->Hooks().open_line_entry = [](tarvin::DocumentWindow& window) {
    EnterLines(window, {KitLine("SP003"), KitLine("SP009")});
  };
  w.SetHeaderCell(2, 1, "主仓库");
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));

  // 南区: SP001 0.03, SP003's cell (2, 1) 0.07; (100 × 0.03 + 50 × 0.07) / 150 = 0.043.
  const std::vector<tarvin::KitLineComponent> components =
      tarvin::ParseKitLineText(Line(1, col::kTotalAmount));
  // Stops the test before the indexing below if the text did not parse into two components.
  ASSERT_EQ(components.size(), 2u);
  EXPECT_DOUBLE_EQ(components[0].rate, 0.03);
  EXPECT_DOUBLE_EQ(components[1].rate, 0.07);
  EXPECT_EQ(components[1].name, "裤子") << "the other slots stay";
  // The kit's rate is rounded to two decimals, and the commission follows the rounded value: 0.04
  // × 150 = 6, where the unrounded share would give 3 + 3.5 = 6.5.
  EXPECT_EQ(Line(1, col::kRate), "0.04");
  EXPECT_EQ(Line(1, col::kCommission), "6");
  // A component without a rate row leaves the whole kit line as it was.
  EXPECT_EQ(Line(2, col::kRate), "0.5");
  // Compares the whole component text with a fresh one, so SP001 in this kit must also keep 0.5
  // although it has a rate of its own. A kit is re-rated completely or not at all.
  EXPECT_EQ(Line(2, col::kTotalAmount), KitLine("SP009")[col::kTotalAmount]);
  EXPECT_NE(Column(SalesDrafts(), "内容").at(0).find("SP001*SP00111*衬衫***1*件*100*40****0.03"),
            std::string::npos)
      << "the draft keeps the re-rated components";

  // 清空本栏: the components, which posting stores with their own rates, carry none either.
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), w.变动列表框.Count() - 1));
  // Clearing goes further than re-rating: it also empties the rate of row 2, the kit with the
  // unknown component that the staff choice had left alone.
  for (int row : {1, 2}) {
    EXPECT_EQ(Line(row, col::kRate), "");
    for (const tarvin::KitLineComponent& c : tarvin::ParseKitLineText(Line(row, col::kTotalAmount))) {
      EXPECT_EQ(c.rate, 0) << c.code;
      EXPECT_FALSE(c.name.empty()) << "the other slots stay";
    }
  }
  EXPECT_EQ(w.提成总数.Text(), "0");
}

// Runs without lines on purpose, so the raised discount of 1.08 stays visible; with lines present
// the re-rating sets it back to 1, as the next test shows.
TEST_F(DocumentWindowStaffTest, AnAssociationWithTheDocumentsOwnCustomerRaisesTheDiscount) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  rt::test::Click(w.关联按钮.Handle());
  ASSERT_TRUE(w.变动列表框.Visible());
  EXPECT_EQ(StaffList(), (std::vector<std::string>{"张三服饰", "清空本栏"}));
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  EXPECT_EQ(w.HeaderCell(2, 3), "张三服饰");
  EXPECT_EQ(w.HeaderCell(1, 3), "王五") << "the association's person when no staff was chosen";
  EXPECT_EQ(w.BottomCell(1, 3), "1.08") << "(2 − 0.8) × 0.9, no lines to re-rate";

  rt::test::Click(w.关联按钮.Handle());
  // Index 1 is 清空本栏, since the association list holds a single customer. Clearing drops the
  // association and brings the level discount back.
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 1));
  EXPECT_EQ(w.HeaderCell(2, 3), "");
  EXPECT_EQ(w.BottomCell(1, 3), "0.9");
}

// Clearing the staff changes the discount and therefore the amounts, so the window, the lines and
// the saved draft have to move together. The test first brings the discount to 1 to make that
// change visible.
TEST_F(DocumentWindowStaffTest, EmptyingTheStaffLeavesLinesAndDraftAsTheWindowShows) {
  WholesaleForZhang();
  tarvin::DocumentWindow& w = *window;
  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  // The document's own customer as association: the re-rating puts the discount back to 1 on
  // every line.
  rt::test::Click(w.关联按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
  ASSERT_EQ(w.BottomCell(1, 3), "1");
  ASSERT_EQ(Line(1, col::kAmount), "100");

  rt::test::Click(w.经手按钮.Handle());
  ASSERT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), w.变动列表框.Count() - 1));
  ASSERT_EQ(w.BottomCell(1, 3), "0.9") << "the level discount is back";
  EXPECT_EQ(Line(1, col::kDiscount), "0.9") << "the lines carry the discount the window shows";
  EXPECT_EQ(Line(1, col::kAmount), "90");
  // The document total follows the lines: three lines of 100 × 0.9 = 90 make 270.
  EXPECT_EQ(w.BottomCell(0, 3), "270");
  // Reopened, the pending document has no commission person and no rate either.
  const std::vector<std::string> headers = Column(SalesDrafts(), "基本");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].find("王五"), std::string::npos);
  EXPECT_EQ(Column(SalesDrafts(), "内容").at(0), State().draft.Content());
}

// List 1 offers the roster and list 2 collects the filter; 按钮1 adds the current name and 按钮3
// saves. Starting from 乙, adding 甲 and then 乙 saves 乙, 甲, 乙: additions go to the end, and a name
// already present is kept twice.
TEST_F(DocumentWindowStaffTest, ThePickerKeepsTheHandlerFilterInOrder) {
  OpenRecorded(DocumentMode::kPurchase);
  MakeNames("jsyg.edb", {"乙"});
  tarvin::StaffPicker picker(*documents);
  ASSERT_TRUE(picker.Open(window->商品单据.Handle(), "经手人过滤"));
  EXPECT_EQ(picker.经手人过滤.Caption(), "经手人过滤");
  EXPECT_FALSE(picker.按钮4.Visible());
  ExpectBox();
  // Nothing is selected yet, so adding brings a message and leaves the filter as it was.
  rt::test::Click(picker.按钮1.Handle());
  EXPECT_EQ(Boxes().back(), "请选择对象/0");
  ASSERT_TRUE(rt::test::ChooseListItem(picker.列表框1.Handle(), 0));
  rt::test::Click(picker.按钮1.Handle());
  EXPECT_EQ(picker.列表框1.ItemText(picker.列表框1.ListIndex()), "乙") << "the next name becomes current";
  // Adds 乙 without a new selection, relying on the step to the next name that the previous click
  // made.
  rt::test::Click(picker.按钮1.Handle());
  rt::test::Click(picker.按钮3.Handle());
  EXPECT_EQ(Column(rt::JoinPath(context.personnel_folder, "jsyg.edb"), "姓名"),
            (std::vector<std::string>{"乙", "甲", "乙"}));
  EXPECT_EQ(picker.列表框1.Count(), 0);
  EXPECT_TRUE(surprises.empty());
}

// A roster or filter that cannot be read is said when the picker opens, lists nobody, and its 保存
// is refused: the filter never read is never written over with an empty list.
TEST_F(DocumentWindowStaffTest, ThePickerSaysAnUnreadRosterOrFilterAndKeepsTheFilter) {
  OpenRecorded(DocumentMode::kPurchase);
  MakeNames("jsyg.edb", {"乙"});
  for (const char* table : {"jsyg.edb", "hmc.edb"}) {
    SCOPED_TRACE(table);
    const std::string path = rt::JoinPath(context.personnel_folder, table);
    std::string intact;
    // Keeps the good bytes so the end of the pass can restore them; the second pass then has the
    // roster as its only damaged table.
    ASSERT_TRUE(rt::ReadFileBytes(path, intact));
    ASSERT_TRUE(rt::WriteFileBytes(path, "not a table"));
    // Taken after the damage, so in the first pass it holds the unreadable bytes themselves. A
    // refused save must leave even those untouched.
    std::string filter;
    ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(context.personnel_folder, "jsyg.edb"), filter));
    tarvin::StaffPicker picker(*documents);
    ExpectBox();
    ASSERT_TRUE(picker.Open(window->商品单据.Handle(), "经手人过滤"));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().find(std::string("无法读取 rsk\\") + table), std::string::npos)
        << Boxes().back();
    EXPECT_EQ(picker.列表框1.Count(), 0);
    // In the second pass the filter is readable and holds 乙, yet this list is empty too: failing
    // to read either table empties both lists.
    EXPECT_EQ(picker.列表框2.Count(), 0);
    ExpectBox();
    rt::test::Click(picker.按钮3.Handle());
    EXPECT_NE(Boxes().back().find("经手人过滤不能保存"), std::string::npos) << Boxes().back();
    std::string after;
    ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(context.personnel_folder, "jsyg.edb"), after));
    EXPECT_EQ(after, filter);
    ASSERT_TRUE(rt::WriteFileBytes(path, intact));
  }
  EXPECT_TRUE(surprises.empty());
}

// A data set made without the filter table gets it at the first save, holding the names chosen.
TEST_F(DocumentWindowStaffTest, ThePickerMakesAMissingFilterTableWhenItSaves) {
  OpenRecorded(DocumentMode::kPurchase);
  const std::string filter = rt::JoinPath(context.personnel_folder, "jsyg.edb");
  // The file has to exist beforehand, or the test would stop here; the constructor made it without
  // names.
  ASSERT_TRUE(rt::RemoveFile(filter));
  tarvin::StaffPicker picker(*documents);
  ASSERT_TRUE(picker.Open(window->商品单据.Handle(), "经手人过滤"));
  // A missing filter counts as an empty one, so the picker opens and can be saved, unlike with an
  // unreadable filter.
  EXPECT_EQ(picker.列表框2.Count(), 0);
  ASSERT_TRUE(rt::test::ChooseListItem(picker.列表框1.Handle(), 1));
  rt::test::Click(picker.按钮1.Handle());
  rt::test::Click(picker.按钮3.Handle());
  EXPECT_EQ(Column(filter, "姓名"), std::vector<std::string>{"乙"});
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
