/*
 * Drives a document window the way a user does, through its toolbar, grid cells and type list, and
 * compares what it shows with the rows of the draft tables. Data runs both ways: drafts stored
 * before `Open` are loaded into the window, while opening line entry and `SaveDraftFromWindow`
 * write the window back into a draft. The number box names the draft being edited and the header
 * cell at 0,3 the number wanted for it, so a difference between the two means a rename. `Open`
 * replaces the documents module, so a window reference from an earlier `Open` must not be used
 * after it. A refusal box is announced with `ExpectBox` before the step that raises it.
 */
#include <gtest/gtest.h>

#include "documents/posting/posting_view.h"
#include "runtime/text/gbk.h"
#include "window_fixture.h"

namespace {

using documents_test::Draft;
using documents_test::March;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;

class DocumentWindowDraftsTest : public documents_test::WindowFixture {
 protected:
  // The order of the rows counts in comparisons: a rename has to leave the draft at its place, so
  // PF1, PF2 becomes PF3, PF2.
  std::vector<std::string> Numbers() { return Column(SalesDrafts(), "单据号"); }

  // Types through the grid control, so the cell's own edit handling runs, which `SetHeaderCell` is
  // not used to show. The second assertion demands the text back unchanged, so this does not suit
  // input the cell alters. A failed ASSERT here leaves only this helper; the calling test goes on.
  void TypeNumber(const std::string& number) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(window->基本表.Handle(), 0, 3, number));
    ASSERT_EQ(window->HeaderCell(0, 3), number);
  }

  // A stored draft of a sales area document with one line.
  void StoreDraft(const std::string& number, const tarvin::DocHeader& header, int approval = 0) {
    // Every cell exists but is empty except these three. The amount 59.5 is what the loading tests
    // later expect both in the line and in the total.
    tarvin::DocLine line(col::kCount);
    line[col::kGoodsCode] = std::string("SP001");
    line[col::kQuantity] = std::string("2");
    line[col::kAmount] = std::string("59.5");
    // The party goes into the record's own field and into the header text from the same source, so
    // the two agree.
    ASSERT_TRUE(tarvin::AddDraftRecord(
        SalesDrafts(), "", number, Draft(March(1), header.party, false, tarvin::BuildDocHeaderText(header))));
    // `AddDraftRecord` has left the lines and the approval to be filled in. The new record is the
    // last one, and records count from 1, so going to `RecordCount()` reaches it.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(SalesDrafts(), ""));
    ASSERT_TRUE(table.Goto(table.RecordCount()));
    ASSERT_TRUE(
        table.Write({{"内容", rt::Value(tarvin::SerializeDocLines({line}))}, {"审核", rt::Value(approval)}}));
  }

  // The values differ from what a fresh window shows, so a field that loading skips is noticed.
  // The date, 27 February, also differs from the 1 March that `StoreDraft` gives the record, which
  // tells the header's date from the record's.
  static tarvin::DocHeader WholesaleHeader() {
    tarvin::DocHeader h;
    h.type_index = "1";
    h.party = "李四商行";
    h.party_code = "800002";
    h.warehouse = "二号仓";
    h.staff = "王五";
    h.maker = "李会计";
    h.remark = "加急";
    h.discount = "0.95";
    h.warehouse_code = "402";
    h.date = "2025年2月27日";
    h.association = "";
    h.freight = "12";
    return h;
  }
};

TEST_F(DocumentWindowDraftsTest, LineEntryStoresANewDocumentAsADraftOnce) {
  // XD250301t4 has another type but the same day, so it counts and the next serial is 5.
  // LS250228t9 has the same type but lies a day earlier, so its 9 must not lead to 10.
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "XD250301t4", Draft(March(1))));
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "LS250228t9", Draft(March(1).AddDays(-1))));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  std::vector<std::string> calls;
  documents->Hooks().unregister_hot_keys = [&](tarvin::DocumentWindow&) { calls.push_back("unregister"); };
  // Stands in for the line entry window: it saves one line of empty cells, enough for `HasLines`,
  // and then reports its closing, which is what enables the header grid again. "disabled" is
  // recorded only when both the grid and the warehouse button are off.
  documents->Hooks().open_line_entry = [&](tarvin::DocumentWindow& window) {
    calls.push_back(window.基本表.Enabled() || window.仓库按钮.Enabled() ? "enabled" : "disabled");
    window.State().draft.SetContent(tarvin::SerializeDocLines({tarvin::DocLine(col::kCount, "")}));
    window.LineEntryClosed();
  };
  ChooseType(0);
  w.SetBottomCell(2, 1, "旧提示");
  rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
  EXPECT_EQ(calls, (std::vector<std::string>{"unregister", "disabled"}));
  EXPECT_EQ(w.正在编辑单据框.Text(), "LS250301t5") << "serials count the day's drafts of every type";
  EXPECT_EQ(w.HeaderCell(0, 3), "LS250301t5");
  EXPECT_TRUE(State().draft.EditingStored());
  EXPECT_TRUE(w.基本表.Enabled());
  EXPECT_TRUE(w.HasLines());
  const std::vector<std::string> headers = Column(SalesDrafts(), "基本");
  // The header text holds its twelve items in the order `WholesaleHeader` fills them: type at 0,
  // party at 1, warehouse name at 3, its code at 8 and the date at 9. The new draft is the last
  // row.
  const std::vector<std::string> items = tarvin::SplitDocHeaderText(headers.back());
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], "0");
  EXPECT_EQ(items[1], "默认");
  EXPECT_EQ(items[3], "主仓库");
  EXPECT_EQ(items[8], "401");
  EXPECT_EQ(items[9], "2025年3月1日");

  // The number box now names the stored draft, so this click works on that one and the count stays
  // at the two prepared drafts plus one.
  rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
  EXPECT_EQ(Numbers().size(), 3u) << "a second opening stores nothing";
  EXPECT_TRUE(surprises.empty());
  documents.reset();  // closing the window calls the hooks, which write into `calls`
}

TEST_F(DocumentWindowDraftsTest, TypedNumbersGetTheTypeCodeAndAreCheckedAgainstTheDrafts) {
  // "假" turns automatic numbering off, which is what lets the number cell be typed into. It is set
  // before `Open`.
  SetSetting("商品单据", "单据编号", "假");
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF125", Draft(March(1))));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const auto open_lines = [&] {
    rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
  };

  // The wholesale code PF is put in front before the check, so 125 becomes PF125 and collides with
  // the stored draft.
  TypeNumber("125");
  ExpectBox();
  open_lines();
  EXPECT_EQ(rt::test::SeenTexts(script), std::vector<std::string>{"单据编号重复或保存错误"});
  EXPECT_EQ(Numbers(), std::vector<std::string>{"PF125"});

  TypeNumber("123");
  open_lines();
  EXPECT_EQ(w.HeaderCell(0, 3), "PF123");
  EXPECT_EQ(w.正在编辑单据框.Text(), "PF123");

  // The same content goes into the window's state and into the table, where PF123 is record 2
  // behind PF125. The rename that follows can then be seen to carry the lines along.
  State().draft.SetContent("行$内容");  // what line entry would have saved
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(SalesDrafts(), "") && table.Goto(2));
    ASSERT_TRUE(table.Write("内容", rt::Value("行$内容")));
  }
  // The number box still names PF123, so opening line entry with another number in the cell
  // renames that draft to PF456 instead of storing a third one.
  TypeNumber("456");
  open_lines();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"PF125", "PF456"})) << "renamed, not added";
  EXPECT_EQ(Column(SalesDrafts(), "内容").back(), "行$内容");
  TypeNumber("PF777");
  open_lines();
  EXPECT_EQ(Numbers().back(), "PF777") << "a typed number that has the code renames too";
  // Completed to PF777, this equals the number in the box. The duplicate check must not count the
  // draft against itself.
  TypeNumber("777");
  open_lines();
  EXPECT_EQ(w.HeaderCell(0, 3), "PF777") << "the draft's own number typed without its code";
  TypeNumber("125");
  ExpectBox();
  open_lines();
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据编号重复或保存错误");
  EXPECT_EQ(Numbers().back(), "PF777") << "a rename onto another draft's number";

  // A window opened again: `w` went with the module it replaces.
  tarvin::DocumentWindow& again = Open(DocumentMode::kSales);
  // PF125 and PF777 hold no serial of the day, so the automatic number expected below starts at
  // t1.
  ChooseType(1);  // a new document
  rt::test::ClickToolbarButton(again.单据工具条.Handle(), tarvin::doc_button::kLines);
  EXPECT_EQ(again.HeaderCell(0, 3), "PF250301t1") << "no number typed: an automatic one";
  EXPECT_TRUE(surprises.empty());
}

// A typed number is a key: the blanks at its ends are no part of it. Typed with them, the number
// of a stored draft is that draft's and refused as a duplicate, never a second draft that shows
// the same number.
TEST_F(DocumentWindowDraftsTest, ATypedNumberWithBlanksAtItsEndsIsTheSameNumber) {
  SetSetting("商品单据", "单据编号", "假");
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF125", Draft(March(1))));
  // The script keeps the texts of all rounds, so the expected list grows by one refusal per round,
  // up to four.
  std::size_t refused = 0;
  // Blanks behind the bare number, behind the full one, in front, and GBK's two-byte full-width
  // blank at both ends. All four must come down to PF125.
  for (const char* typed : {"125 ", "PF125 ", " 125", "\xA1\xA1PF125\xA1\xA1"}) {
    SCOPED_TRACE(rt::GbkToUtf8(typed));
    tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(w.基本表.Handle(), 0, 3, typed));
    ExpectBox();
    rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
    EXPECT_EQ(rt::test::SeenTexts(script), std::vector<std::string>(++refused, "单据编号重复或保存错误"));
    EXPECT_EQ(Numbers(), std::vector<std::string>{"PF125"});
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowDraftsTest, TransfersNeedTwoDifferentKnownWarehouses) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);  // 商品调拨
  // Each attempt must end in a box. Since the script keeps earlier texts, only the last one is
  // compared.
  const auto attempt = [&](const char* expected) {
    ExpectBox();
    rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
    EXPECT_EQ(rt::test::SeenTexts(script).back(), expected);
  };
  attempt("请选择仓库1");
  // A warehouse is held twice, as a name in the header cell and as a code in the choice. With 401
  // set for the first, the check moves on to the second.
  w.SetHeaderCell(2, 1, "主仓库");
  State().choice.SetWarehouse("401");
  attempt("请选择仓库2");
  w.SetHeaderCell(1, 1, "主仓库");
  // The cell shows a name, but 999 is no known warehouse, so the answer is the same as for none
  // chosen.
  State().choice.SetCounterpart("999");
  attempt("请选择仓库2");
  State().choice.SetCounterpart("401");
  attempt("调入调出仓库不能相同");
  ChooseType(4);  // 商品报溢
  // With the code cleared, putting 二号仓 into the cell below is not enough: the name alone does not
  // pass, and the refusal stays the same.
  State().choice.SetCounterpart({});
  attempt("请选择仓库1");
  w.SetHeaderCell(1, 1, "二号仓");
  attempt("请选择仓库1");
  EXPECT_TRUE(Column(PurchaseDrafts(), "单据号").empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowDraftsTest, SavingTheWindowIntoItsDraftIsRefusedWhenItCannotBeDoneWhole) {
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF1", Draft(March(1))));
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF2", Draft(March(1))));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // Box PF1 and cell PF2 ask for a rename onto a number in use. The save fails as a whole: the
  // table keeps both rows and the cell goes back to PF1.
  w.正在编辑单据框.SetText("PF1");
  w.SetHeaderCell(0, 3, "PF2");
  ExpectBox();
  w.SaveDraftFromWindow();
  EXPECT_FALSE(State().draft.TableStepOk());
  EXPECT_EQ(w.HeaderCell(0, 3), "PF1");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"PF1", "PF2"}));

  // PF3 is free, so the draft is renamed at its place in the table and the number box follows. No
  // box is expected here, which is why the texts compared further down are only two.
  w.SetHeaderCell(0, 3, "PF3");
  w.SaveDraftFromWindow();
  EXPECT_TRUE(State().draft.TableStepOk());
  EXPECT_EQ(w.正在编辑单据框.Text(), "PF3");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"PF3", "PF2"}));

  // Box and cell agree, so this is no rename, but no draft carries PF9. Saving must refuse and not
  // create one.
  w.正在编辑单据框.SetText("PF9");
  w.SetHeaderCell(0, 3, "PF9");
  ExpectBox();
  w.SaveDraftFromWindow();
  EXPECT_FALSE(State().draft.TableStepOk());
  EXPECT_EQ(rt::test::SeenTexts(script),
            (std::vector<std::string>{"单据编号重复或保存错误", "单据PF9已执行或已删除，不再是待处理单据"}));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"PF3", "PF2"}));

  // A number typed anew whose serial leaves the day's numbering no room.
  w.正在编辑单据框.SetText("PF3");
  // The serial 100000000 is one above the bound of 99999999. The cell falls back to PF3, the
  // number the draft still has.
  w.SetHeaderCell(0, 3, "PF250301t100000000");
  ExpectBox();
  w.SaveDraftFromWindow();
  EXPECT_FALSE(State().draft.TableStepOk());
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据编号“t”后的流水号不能超过99999999，请修改");
  EXPECT_EQ(w.HeaderCell(0, 3), "PF3");
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"PF3", "PF2"}));
}

TEST_F(DocumentWindowDraftsTest, ExecutionNumbersWriteNothing) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // Under automatic numbering the number in the cell is not taken over: the check answers t1 and
  // leaves t9 standing in the cell.
  w.SetHeaderCell(0, 3, "PF250301t9");
  EXPECT_EQ(w.CheckDocNumber().number, "PF250301t1") << "no year table yet";
  EXPECT_EQ(w.HeaderCell(0, 3), "PF250301t9");
  SetSetting("商品单据", "单据编号", "假");
  tarvin::DocumentWindow& manual = Open(DocumentMode::kSales);
  // The year table's path comes from the open window's setup, so the executed document is stored
  // after `Open`. PF88 is then refused though no draft has it: executed documents take up numbers
  // as well.
  StoreYear(State().setup.YearHeaderTable(), {documents_test::Executed(March(1), "PF88", "客户", "主仓库")});
  manual.SetHeaderCell(0, 3, "PF88");
  EXPECT_EQ(manual.CheckDocNumber().refusal, tarvin::kNumberTaken);
  manual.SetHeaderCell(0, 3, "PF89");
  EXPECT_EQ(manual.CheckDocNumber().number, "PF89");
}

// A day holding a serial past the last automatic one (typed before the bound, or by another
// program) gives no next number: line entry and execution say so, and nothing is written.
TEST_F(DocumentWindowDraftsTest, ADayWithNoSerialLeftRefusesTheNextNumberBeforeWritingAnything) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  StoreYear(State().setup.YearHeaderTable(),
            {documents_test::Executed(March(1), "PF250301t1000000000000001", "客户", "主仓库")});
  // Fails the test if the refusal comes too late, after line entry has already been opened.
  documents->Hooks().open_line_entry = [](tarvin::DocumentWindow&) { ADD_FAILURE() << "line entry opened"; };
  ChooseType(1);
  // `CheckDocNumber` is the step execution asks for its number; the toolbar click below covers
  // line entry. Both have to meet the same limit.
  EXPECT_EQ(w.CheckDocNumber().refusal, tarvin::kDayNumbersFull);
  ExpectBox();
  rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
  EXPECT_EQ(rt::test::SeenTexts(script), (std::vector<std::string>{"本日单据号已达上限，无法再编号"}));
  EXPECT_TRUE(Numbers().empty()) << "no draft";
  EXPECT_EQ(w.正在编辑单据框.Text(), "");

  // A number typed past the bound is refused the same way, before any draft.
  SetSetting("商品单据", "单据编号", "假");
  tarvin::DocumentWindow& manual = Open(DocumentMode::kSales);
  ChooseType(1);
  TypeNumber("PF250301t100000000");
  ExpectBox();
  rt::test::ClickToolbarButton(manual.单据工具条.Handle(), tarvin::doc_button::kLines);
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据编号“t”后的流水号不能超过99999999，请修改");
  EXPECT_TRUE(Numbers().empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowDraftsTest, TheWindowOpensOnTheAreasNewestPlainDraft) {
  StoreDraft("PF250301t5", WholesaleHeader());
  tarvin::DocHeader order = WholesaleHeader();
  order.type_index = "2";
  StoreDraft("XD250301t6", order, 1);  // an order in force is never chosen
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // The order is the later record, but its approval is 1, so the window passes over it to the
  // wholesale draft before it.
  EXPECT_EQ(w.正在编辑单据框.Text(), "PF250301t5");
  EXPECT_EQ(w.HeaderCell(0, 3), "PF250301t5");
  EXPECT_EQ(w.HeaderCell(0, 1), "商品批发");
  EXPECT_EQ(w.单据类型框.ListIndex(), 1);
  EXPECT_EQ(w.HeaderCell(1, 1), "李四商行");
  EXPECT_EQ(w.单位列表框.ListIndex(), 1);
  EXPECT_EQ(w.QueryCell(0, 1), "800002");
  EXPECT_EQ(w.HeaderCell(2, 1), "二号仓");
  EXPECT_EQ(State().choice.Warehouse(), "402");
  EXPECT_EQ(w.HeaderCell(1, 3), "王五");
  EXPECT_EQ(w.HeaderCell(0, 5), "2025年2月27日");
  EXPECT_EQ(w.BottomCell(1, 5), "李会计");
  EXPECT_EQ(w.BottomCell(3, 1), "加急");
  EXPECT_EQ(w.BottomCell(0, 5), "12");
  EXPECT_EQ(w.BottomCell(1, 3), "0.95") << "the stored discount, after the party step";
  // The line comes from the draft's content, not from its header. The bottom total equals this
  // amount, as it is the only line.
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kAmount), "59.5");
  EXPECT_EQ(w.BottomCell(0, 3), "59.5");
  EXPECT_TRUE(State().draft.EditingStored());
  EXPECT_TRUE(w.财务图章.HasPicture() && !w.执行图章.HasPicture());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowDraftsTest,
       OpeningAnotherDraftNeverSavesTheLinesOnScreenIntoItAndAnUnknownOneShowsNone) {
  StoreDraft("PF250301t5", WholesaleHeader());
  tarvin::DocHeader other = WholesaleHeader();
  other.party = "张三服饰";  // its customer's level discount differs from the stored one
  other.party_code = "800001";
  StoreDraft("PF250301t2", other);
  const std::string before = Column(SalesDrafts(), "内容")[0];
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // The draft stored last is opened although its serial 2 is below 5: newest goes by the order of
  // the records, not by the number.
  ASSERT_EQ(w.正在编辑单据框.Text(), "PF250301t2");
  // Leaves a line on screen that no draft holds. If loading saved the window first, SP999 would
  // end up in PF250301t5.
  AddLine({{col::kGoodsCode, "SP999"}, {col::kQuantity, "9"}});
  w.正在编辑单据框.SetText("PF250301t5");
  w.LoadStoredDocument();
  EXPECT_EQ(Column(SalesDrafts(), "内容")[0], before);
  // Two rows are the heading and one line, so the line on screen was replaced and not added to.
  EXPECT_EQ(rt::GridRowCount(w.物流高级表.Grid()), 2);
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kGoodsCode), "SP001");
  // A number no draft carries opens with no lines at all.
  w.正在编辑单据框.SetText("PF250301t8");
  w.LoadStoredDocument();
  EXPECT_FALSE(w.HasLines());
  EXPECT_EQ(State().draft.Content(), "");
}

TEST_F(DocumentWindowDraftsTest, ATransferKeepsItsReceivingWarehouseThroughItsDraft) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
  ChooseType(2);
  // In a transfer the cell at 1,1 and the counterpart code hold the receiving warehouse, here 402,
  // and the cell at 2,1 with the warehouse code the sending one, 401.
  w.SetHeaderCell(1, 1, "二号仓");
  w.SetHeaderCell(2, 1, "主仓库");
  State().choice.SetCounterpart("402");
  State().choice.SetWarehouse("401");
  documents->Hooks().open_line_entry = [](tarvin::DocumentWindow& window) { window.LineEntryClosed(); };
  rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
  const std::string number = w.正在编辑单据框.Text();
  ASSERT_FALSE(number.empty());
  // Another type and an empty counterpart wipe what the window still knows of the transfer, so the
  // values checked after loading can only come from the draft.
  ChooseType(0);
  ASSERT_EQ(State().choice.Counterpart(), "402") << "kept until another document sets it";
  State().choice.SetCounterpart({});
  w.正在编辑单据框.SetText(number);
  w.LoadStoredDocument();
  EXPECT_EQ(State().identity.Type(), 10);
  EXPECT_EQ(w.HeaderCell(1, 1), "二号仓");
  EXPECT_EQ(w.QueryCell(0, 1), "402");
  EXPECT_EQ(State().choice.Counterpart(), "402");
  EXPECT_EQ(State().choice.Warehouse(), "401");
}

TEST_F(DocumentWindowDraftsTest, TheStockAreaOpensOnItsOwnDraftsAndAnOrderShowsItsDeposit) {
  // Both drafts lie in the one table that the stock and purchase areas share. CG is the last
  // record, yet the stock area must open on RK, so the area is told by the kind of number.
  for (const char* number : {"RK250301t1", "CG250301t2"})
    ASSERT_TRUE(tarvin::AddDraftRecord(PurchaseDrafts(), "", number, Draft(March(1))));
  EXPECT_EQ(Open(DocumentMode::kStock).HeaderCell(0, 3), "RK250301t1");
  EXPECT_EQ(Open(DocumentMode::kPurchase).HeaderCell(0, 3), "CG250301t2");

  tarvin::DocHeader order = WholesaleHeader();
  order.type_index = "2";
  ASSERT_TRUE(tarvin::AddDraftRecord(
      SalesDrafts(), "", "XD250301t1",
      {March(1), tarvin::BuildDocHeaderText(order), "李四商行", true, March(20), 150}));
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  EXPECT_EQ(w.HeaderCell(0, 1), "客户订货");
  EXPECT_EQ(w.HeaderCell(1, 5), "2025年3月20日");
  EXPECT_EQ(w.BottomCell(1, 1), "150");
  EXPECT_EQ(w.定金金额框.Text(), "150");
}

TEST_F(DocumentWindowDraftsTest, AReopenedDraftDatesItsVouchersAndYearTablesByItsOwnDate) {
  // Posting takes the ledger's day from the date cell and the vouchers' day, their numbers and the
  // year's tables from the date boxes: both must be the draft's date.
  tarvin::DocHeader header = WholesaleHeader();
  // `StoreDraft` dates the record 1 March 2025, so boxes left on that day or on today would name
  // the year 2025 instead of 2024.
  header.date = "2024年12月30日";
  StoreDraft("PF241230t5", header);
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  ASSERT_EQ(w.HeaderCell(0, 5), "2024年12月30日");
  const tarvin::DocDateBoxes boxes = w.DateBoxes();
  EXPECT_EQ(boxes.year, "2024");
  EXPECT_EQ(boxes.month, "12");
  EXPECT_EQ(boxes.day, "30");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowDraftsTest, PostingReadsTheWindowAndResetsItForTheNextDocument) {
  StoreDraft("PF250301t5", WholesaleHeader());
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  tarvin::PostingView view(*documents);
  // Two days before 1 March 2025 is 27 February, the date in the header text and so in the date
  // cell.
  EXPECT_EQ(view.DocumentDate(), March(1).AddDays(-2));
  EXPECT_EQ(view.LineCount(), 1);
  EXPECT_EQ(view.LineCell(1, col::kGoodsCode), "SP001");
  EXPECT_EQ(view.State().choice.Warehouse(), "402");
  tarvin::CheckoutAmounts paid = view.State().handover.Amounts();
  paid.cash = 59.5;
  view.State().handover.SetAmounts(paid);

  // The type and the date outlive the reset; the lines, the party and the number of the draft do
  // not. An empty number box means the next document is no longer tied to PF250301t5.
  w.ResetForNextDocument();
  EXPECT_EQ(w.HeaderCell(0, 1), "商品批发");
  EXPECT_FALSE(w.HasLines());
  EXPECT_EQ(w.HeaderCell(1, 1), "默认");
  EXPECT_EQ(w.正在编辑单据框.Text(), "");
  EXPECT_EQ(w.HeaderCell(0, 5), "2025年2月27日") << "the document date stays";
}

}  // namespace
