// 业务附加管理: the attachment ratios (fcbl.edb) and the customers' associated persons (glyg.edb).
#include "commission/settings/business_attachment_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission_fixture.h"
#include "commission_writers.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/grid_testing.h"

namespace {

using TextRows = std::vector<std::vector<std::string>>;

// Each test stores what it needs before it builds a window, because Create fills the grids from
// the tables as they stand then. Results are checked in two places: the window's grids, and the
// saved tables read back as text, whose first row is the field names.
class BusinessAttachmentWindowTest : public commission_test::CommissionFixture {
 protected:
  BusinessAttachmentWindowTest() {
    MakeRoster({"张三", "李四"});
    // The levels marked 可 make their customers attachable and 否 keeps them out. So an import lists
    // 一号店 and 四号店 (金卡) and 三号店 (批发) but not 二号店 (散客). The import test relies on that set and on
    // its order, which differs from the order the customers are added in below.
    SaveLevels({{"金卡", "可"}, {"散客", "否"}, {"批发", "可"}});
    for (const auto& [name, level] : std::vector<std::pair<std::string, std::string>>{
             {"一号店", "金卡"}, {"二号店", "散客"}, {"三号店", "批发"}, {"四号店", "金卡"}})
      AddCustomer(name, level);
  }
  std::string Ratios() const { return folder.File("tck\\fcbl.edb"); }
  std::string Associations() const { return folder.File("tck\\glyg.edb"); }
  // Collects the cell texts from row `from` to the last. 比例表 has two heading rows, so 2 skips them
  // there; 关联表 has one, so 1 does. With no rows left the result is empty.
  TextRows GridRows(rt::GridHandle grid, int from) const {
    TextRows rows;
    for (int r = from; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < rt::GridColumnCount(grid); ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    return rows;
  }
  // Ratios typed into the window's 比例表 and saved there.
  void StoreRatios(const TextRows& rows) { commission_writers::SaveRatios(module, script, rows); }
  // Associations added in the window's 关联表 and saved there.
  void StoreAssociations(const TextRows& rows) { commission_writers::SaveAssociations(module, script, rows); }
};

TEST_F(BusinessAttachmentWindowTest, AnEmptyRatioTableShowsTheFixedRowAndOneBandAndSavesBoth) {
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.比例表.Grid();
  EXPECT_EQ(GridRows(grid, 0), (TextRows{{"类别", "金额区间", "", "降低主体", "分成比例"},
                                         {"", "起点（含）", "最高（不含）", "", ""},
                                         {"固定比例", "", "", "", ""},
                                         {"分段比例1", "", "", "", ""}}));
  // The colours tell the user which cells count: the band's label has its own colour, and the
  // fixed row's two range cells are marked as not applying, since a fixed ratio has no range.
  EXPECT_EQ(rt::GridCellBackColour(grid, 3, 0), tarvin::kBandLabelColour);
  EXPECT_EQ(rt::GridCellBackColour(grid, 2, 1), tarvin::kNotApplicableColour);
  EXPECT_EQ(rt::GridCellBackColour(grid, 2, 2), tarvin::kNotApplicableColour);
  EXPECT_EQ(window.标签2.Caption(), "一个点填0.01，降低主体20%要填0.8");
  // Saving with nothing typed is accepted. Both standing rows are written with blank figures, and
  // the grid's two heading rows are not stored; the table has field names of its own.
  EXPECT_EQ(Box([&] { window.SaveRatios(); }).first, "保存成功！");
  EXPECT_EQ(Texts(Ratios()), (commission_test::TableTexts{{"类别", "起点", "最高", "降低", "比例"},
                                                          {"固定比例", "", "", "", ""},
                                                          {"分段比例1", "", "", "", ""}}));
}

// 保存 on the toolbar takes no focus from the cell being typed into: the ratio on screen is saved.
TEST_F(BusinessAttachmentWindowTest, SaveOnTheToolbarStoresTheRatioStillBeingTyped) {
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  window.业务附加管理.Show();
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickGridCell(window.比例表.Handle(), 2, 4));
  rt::test::Type(window.比例表.Handle(), "0.05");
  rt::test::ProcessPendingEvents();
  // The edit must still be open here. Had the typing already been committed to the cell, the save
  // below would pass without showing that it takes over an unfinished entry.
  ASSERT_TRUE(rt::test::GridIsEditing(window.比例表.Handle()));
  // An ASSERT inside a lambda leaves only the lambda, so a missed click does not end the test
  // here; it shows up in the box and table checks that follow.
  const auto save = [&] {
    ASSERT_TRUE(rt::test::ClickToolbarButton(window.工具条33.Handle(),
                                             tarvin::BusinessAttachmentWindow::kSaveButton));
  };
  EXPECT_EQ(Box(save).first, "保存成功！");
  EXPECT_FALSE(rt::test::GridIsEditing(window.比例表.Handle()));
  EXPECT_EQ(Texts(Ratios()), (commission_test::TableTexts{{"类别", "起点", "最高", "降低", "比例"},
                                                          {"固定比例", "", "", "", "0.05"},
                                                          {"分段比例1", "", "", "", ""}}));
}

TEST_F(BusinessAttachmentWindowTest, StoredRatiosAndAssociationsLoadWithTheirMarks) {
  // The labels jump from 1 to 3 on purpose: the loaded rows must keep the labels they were stored
  // with and not be numbered afresh.
  StoreRatios({{"固定比例", "", "", "0.8", "0.01"},
               {"分段比例1", "0", "5000", "", "0.02"},
               {"分段比例3", "5000", "9000", "", "0.03"}});
  StoreAssociations({{"一号店", "李四", "分段比例"}});
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.比例表.Grid();
  EXPECT_EQ(GridRows(grid, 2), (TextRows{{"固定比例", "", "", "0.8", "0.01"},
                                         {"分段比例1", "0", "5000", "", "0.02"},
                                         {"分段比例3", "5000", "9000", "", "0.03"}}));
  EXPECT_EQ(rt::GridCellBackColour(grid, 2, 1), tarvin::kNotApplicableColour);
  EXPECT_EQ(rt::GridCellBackColour(grid, 4, 0), tarvin::kBandLabelColour);
  EXPECT_EQ(rt::GridCellBackColour(grid, 4, 3), tarvin::kNotApplicableColour);
  EXPECT_EQ(GridRows(window.关联表.Grid(), 0),
            (TextRows{{"附加对象名称", "相关提成人", "分成方式"}, {"一号店", "李四", "分段比例"}}));
  // The window read the roster, and with no commission people it offers the whole roster.
  EXPECT_EQ(module.PeopleLists().roster_names, (std::vector<std::string>{"张三", "李四"}));
  EXPECT_EQ(module.PeopleLists().commission_people, (std::vector<std::string>{"张三", "李四"}));
}

TEST_F(BusinessAttachmentWindowTest, BandLabelsCountOnAndAreNeverRenumbered) {
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.比例表.Grid();
  // A new band's number is the row count before the addition less the two heading rows: 4 rows
  // give 分段比例2, then 5 rows give 分段比例3.
  window.AddBand();
  window.AddBand();
  EXPECT_EQ(rt::GridCellText(grid, 4, 0), "分段比例2");
  EXPECT_EQ(rt::GridCellText(grid, 5, 0), "分段比例3");
  EXPECT_EQ(rt::GridCellBackColour(grid, 5, 3), tarvin::kNotApplicableColour);
  // DeleteBand works on the cursor's row. With 分段比例2 gone, the row below moves up to row 4 and
  // keeps its label, 分段比例3.
  rt::GridMoveCursor(grid, 4, 1);
  window.DeleteBand();
  EXPECT_EQ(rt::GridCellText(grid, 4, 0), "分段比例3");
  // The fixed row and the first band stay.
  for (int row : {2, 3}) {
    // The call is made on each protected row in turn and must change nothing, so the count below
    // is still 5: two headings, the fixed row, the first band and 分段比例3.
    rt::GridMoveCursor(grid, row, 1);
    window.DeleteBand();
  }
  EXPECT_EQ(rt::GridRowCount(grid), 5);
  window.AddBand();
  EXPECT_EQ(rt::GridCellText(grid, 5, 0), "分段比例3");  // the count of rows, as it was
}

TEST_F(BusinessAttachmentWindowTest, OnlyTheCellsThatApplyToARowTakeTyping) {
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  window.业务附加管理.Show();
  // Row 2 is the fixed ratio, which takes only 降低主体 and 分成比例. Row 3 is a band, which takes 起点, 最高
  // and 分成比例. The label in column 0 is closed in both.
  const struct {
    int row, column;
    bool editable;
  } cases[] = {
      {2, 0, false}, {2, 1, false}, {2, 2, false}, {2, 3, true},  {2, 4, true},
      {3, 0, false}, {3, 1, true},  {3, 2, true},  {3, 3, false}, {3, 4, true},
  };
  const rt::GridHandle grid = window.比例表.Grid();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    // A closed cell must keep its earlier text, not merely lack the 7: the label cells hold text
    // that a stray key could overwrite.
    const std::string before = rt::GridCellText(grid, c.row, c.column);
    rt::test::TypeIntoGridCell(window.比例表.Handle(), c.row, c.column, "7");
    EXPECT_EQ(rt::GridCellText(grid, c.row, c.column), c.editable ? "7" : before);
  }
}

TEST_F(BusinessAttachmentWindowTest, ImportListsAttachableCustomersEachTimeAndAddTakesEachNewOneOnce) {
  StoreAssociations({{"四号店", "张三", "固定比例"}});
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  EXPECT_FALSE(window.图片框1.Visible());
  // 添加 with nothing listed only hides the panel.
  window.图片框1.SetVisible(true);
  window.AddCheckedCustomers();
  EXPECT_FALSE(window.图片框1.Visible());
  EXPECT_EQ(rt::GridRowCount(window.关联表.Grid()), 2);

  // A second import appends to the list without clearing it, so the three attachable customers
  // stand there twice, at 0 to 2 and again at 3 to 5.
  window.ImportAssociatedCustomers();
  window.ImportAssociatedCustomers();
  EXPECT_TRUE(window.图片框1.Visible());
  std::vector<std::string> listed;
  for (int i = 0; i < window.选择列表框1.Count(); ++i) listed.push_back(window.选择列表框1.ItemText(i));
  EXPECT_EQ(listed, (std::vector<std::string>{"一号店", "四号店", "三号店", "一号店", "四号店", "三号店"}));
  // Ticks 一号店 (0), 四号店 (1) and the second 一号店 (3). That covers a new name, a name already in the
  // grid and a name repeated within the same addition.
  for (int i : {0, 1, 3}) window.选择列表框1.SetTicked(i, true);
  window.AddCheckedCustomers();
  // 四号店 stands there already: unticked, not added; 一号店, listed by both imports, once.
  const TextRows once{{"四号店", "张三", "固定比例"}, {"一号店", "", ""}};
  EXPECT_EQ(GridRows(window.关联表.Grid(), 1), once);
  // The ticks left after 添加 show what was really added: entry 0 keeps its tick, while 1 and 3,
  // whose names were in the grid by their turn, lose theirs.
  EXPECT_FALSE(window.选择列表框1.Ticked(1));
  EXPECT_TRUE(window.选择列表框1.Ticked(0));
  EXPECT_FALSE(window.选择列表框1.Ticked(3));
  EXPECT_TRUE(window.图片框1.Visible());
  // 添加 again adds nothing: what it added stands in the grid.
  window.AddCheckedCustomers();
  EXPECT_EQ(GridRows(window.关联表.Grid(), 1), once);
}

// The object chosen for a sale is stored with the document as 关联人 (20 bytes): a longer
// customer name could be kept here but no sale made with it could be posted.
TEST_F(BusinessAttachmentWindowTest, AnObjectNameMustFitTheSalesAssociationField) {
  // The limit counts bytes, and each of these characters takes two: twelve make 24, ten make 20.
  const std::string long_name = "上海长江服饰贸易公司一店";  // 24 bytes
  const std::string widest = "上海长江服饰贸易公司";         // 20 bytes
  AddCustomer(long_name, "金卡");
  AddCustomer(widest, "金卡");
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.关联表.Grid();
  window.ImportAssociatedCustomers();
  // Sets every tick explicitly, so exactly one customer is brought in and the name under test
  // lands in row 1, right below the heading.
  for (int i = 0; i < window.选择列表框1.Count(); ++i)
    window.选择列表框1.SetTicked(i, window.选择列表框1.ItemText(i) == long_name);
  window.AddCheckedCustomers();
  ASSERT_EQ(rt::GridCellText(grid, 1, 0), long_name);
  const commission_test::TableTexts before = Texts(Associations());
  // Names brought in by 添加 do not pass through the cell editor and its width, so the save has to
  // check them itself. It refuses before writing and puts the cursor on the offending row.
  EXPECT_EQ(Box([&] { window.SaveAssociations(); }),
            (std::pair<std::string, int>{"附加对象名称不能超过20个字节，请修改", rt::kBoxExclamation}));
  EXPECT_EQ(rt::GridCursorRow(grid), 1);
  EXPECT_EQ(Texts(Associations()), before);
  // Typed, the name stops at the field's width; the widest name that fits is saved whole.
  rt::GridDeleteRow(grid, 1);
  window.AddAssociation();
  window.业务附加管理.Show();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.关联表.Handle(), 1, 0, long_name));
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), widest);
  EXPECT_EQ(Box([&] { window.SaveAssociations(); }).first, "保存成功！");
  EXPECT_EQ(Texts(Associations()).back().front(), widest);
}

// The object goes into a sale's 综合 as its 关联人, whose items "$" parts: typed, "$" is refused,
// naming the field; brought in with a customer's name, the save refuses it.
TEST_F(BusinessAttachmentWindowTest, AnObjectNameRefusesTheSeparatorOfTheSalesItGoesInto) {
  AddCustomer("一号$店", "金卡");
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  window.AddAssociation();
  window.业务附加管理.Show();
  const rt::GridHandle grid = window.关联表.Grid();
  // The answer is queued before the typing because the message comes up while the keys are
  // handled; no Box call wraps this step to answer it.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.关联表.Handle(), 1, 0, "二号$店"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(script.Seen().back().text, "附加对象名称中不能有分隔符“$”");
  // Only the separator is dropped. The characters before and after it stay, so 二号$店 becomes 二号店.
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "二号店");
  // Clears the typed row so that the imported name is the only one left for the save to object to.
  rt::GridDeleteRow(grid, 1);

  window.ImportAssociatedCustomers();
  for (int i = 0; i < window.选择列表框1.Count(); ++i)
    window.选择列表框1.SetTicked(i, window.选择列表框1.ItemText(i) == "一号$店");
  window.AddCheckedCustomers();
  const commission_test::TableTexts before = Texts(Associations());
  EXPECT_EQ(
      Box([&] { window.SaveAssociations(); }),
      (std::pair<std::string, int>{"附加对象名称“一号$店”中不能有分隔符“$”，请修改", rt::kBoxExclamation}));
  EXPECT_EQ(Texts(Associations()), before);
}

// The document window gives a sale the attachment's discount when the object is the sale's
// customer, name for name: blanks typed around the object's name would keep it from ever matching.
TEST_F(BusinessAttachmentWindowTest, ATypedObjectNameIsStoredWithoutBlanksAtItsEnds) {
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  window.AddAssociation();
  window.AddAssociation();
  window.业务附加管理.Show();
  const rt::HWND grid = window.关联表.Handle();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 1, 0, " 一号店 "));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 2, 0, "\xA1\xA1四号店"));  // a full-width blank first
  EXPECT_EQ(Box([&] { window.SaveAssociations(); }).first, "保存成功！");
  // Leading, trailing and full-width blanks are all gone. The rows also show that an object may be
  // saved with neither person nor mode chosen.
  EXPECT_EQ(Texts(Associations()),
            (commission_test::TableTexts{
                {"附加对象名称", "相关提成人", "分成方式"}, {"一号店", "", ""}, {"四号店", "", ""}}));
}

TEST_F(BusinessAttachmentWindowTest, PersonAndMethodCellsOfferTheirLists) {
  // One commission person is enough to replace the roster as the source of the person list, so 李四
  // is offered alone though 张三 is on the roster too.
  commission_writers::AddCommissionPeople(module, script, {{"李四", ""}});
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  window.业务附加管理.Show();
  window.AddAssociation();
  const rt::HWND grid = window.关联表.Handle();
  ASSERT_TRUE(rt::test::ChooseGridListItem(grid, 1, 1, 0));
  EXPECT_EQ(rt::GridListCount(window.关联表.Grid()), 1);  // the commission people, not the roster
  ASSERT_TRUE(rt::test::ChooseGridListItem(grid, 1, 2, 1));
  // 五号店 is not among the customers the fixture adds: a typed object need not be an existing
  // customer.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 1, 0, "五号店"));
  EXPECT_EQ(GridRows(window.关联表.Grid(), 1), (TextRows{{"五号店", "李四", "分段比例"}}));
  EXPECT_EQ(Box([&] { window.SaveAssociations(); }).first, "保存成功！");
  EXPECT_EQ(Texts(Associations()).back(), (std::vector<std::string>{"五号店", "李四", "分段比例"}));
  // An emptied grid empties the table.
  rt::GridMoveCursor(window.关联表.Grid(), 1, 0);
  // Deletes the row under the cursor, which is why the cursor is set first. The save then leaves
  // just the row of field names.
  window.DeleteAssociation();
  EXPECT_EQ(Box([&] { window.SaveAssociations(); }).first, "保存成功！");
  EXPECT_EQ(Texts(Associations()).size(), 1u);
}

TEST_F(BusinessAttachmentWindowTest, ASaveFailingAtAnyAppendLeavesItsTable) {
  // The window keeps its first band, so a save stores it beside the fixed row.
  StoreRatios({{"固定比例", "", "", "0.8", "0.01"}, {"分段比例1", "", "", "", ""}});
  StoreAssociations({{"一号店", "李四", "分段比例"}});
  const commission_test::TableTexts ratios = Texts(Ratios());
  const commission_test::TableTexts associations = Texts(Associations());
  // Fails the first append, then the second. The second is the harder case: one row of the new
  // contents has already been written, and the old contents must still come back whole.
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE("append " + std::to_string(failing));
    // A fresh window each round starts from the stored rows. The added band and association make
    // the contents to be saved differ from the stored ones, so an unrestored table would be
    // noticed.
    tarvin::BusinessAttachmentWindow window(module);
    ASSERT_TRUE(window.Create());
    window.AddBand();
    window.AddAssociation();
    // The save passes the number of the append, counted from 0, and false makes that append fail.
    const auto fail = [failing](int n) { return n != failing; };
    EXPECT_TRUE(SaysTableAnd(Box([&] { window.SaveRatios(fail); }), "保存失败！"));
    EXPECT_TRUE(SaysTableAnd(Box([&] { window.SaveAssociations(fail); }), "保存失败！"));
    EXPECT_EQ(Texts(Ratios()), ratios);
    EXPECT_EQ(Texts(Associations()), associations);
  }
}

TEST_F(BusinessAttachmentWindowTest, RatiosAreTypedFiguresAndNamesFitTheirFields) {
  // The cases share this table and run in order: each accepted figure stays for the windows opened
  // after it. After the first two cases the band reads 500 to 1000.
  StoreRatios({{"固定比例", "", "", "0.8", "0.01"}, {"分段比例1", "0", "1000", "", "0.02"}});
  // (row, column, typed): stored as the number it reads as, or refused with nothing written.
  const struct {
    int row, column;
    const char* typed;
    const char* stored;  // empty: refused
    const char* refusal;
  } cases[] = {
      {3, 2, "1,000", "1000", ""},
      {3, 1, "　５００　", "500", ""},
      {2, 3, "0.8", "0.8", ""},
      {2, 4, "1%", "", "分成比例：比率格式错误，请重新输入"},
      {2, 3, "八折", "", "降低主体：比率格式错误，请重新输入"},
      {3, 2, "1,00", "", "最高：金额格式错误，请重新输入"},
      {3, 1, "33.333", "", "起点：金额最多两位小数，请重新输入"},
      {3, 1, "33.33", "33.33", ""},
      {3, 4, "", "", ""},  // a blank ratio stays blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tarvin::BusinessAttachmentWindow window(module);
    ASSERT_TRUE(window.Create());
    const rt::GridHandle grid = window.比例表.Grid();
    // Sets the text directly, past the cell editor, so it is the save that has to read or refuse
    // the figure.
    rt::GridSetCellText(grid, c.row, c.column, c.typed);
    const commission_test::TableTexts before = Texts(Ratios());
    const auto box = Box([&] { window.SaveRatios(); });
    // The refusal text decides the branch, not `stored`: the last case has both empty, because a
    // blank ratio is saved as a blank.
    if (*c.refusal != '\0') {
      EXPECT_EQ(box, (std::pair<std::string, int>{c.refusal, rt::kBoxExclamation}));
      // The cursor must land on the refused cell itself, row and column, so the user can correct
      // it at once.
      EXPECT_EQ(rt::GridCursorRow(grid), c.row);
      EXPECT_EQ(rt::GridCursorColumn(grid), c.column);
      EXPECT_EQ(Texts(Ratios()), before);
      continue;
    }
    EXPECT_EQ(box.first, "保存成功！");
    // The grid has two heading rows and the table text one, so grid row 3 is text row 2. The
    // columns match one for one.
    EXPECT_EQ(Texts(Ratios())[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column)],
              c.stored);
  }

  // A customer's name longer than 附加对象名称 would be cut into another name.
  tarvin::BusinessAttachmentWindow window(module);
  ASSERT_TRUE(window.Create());
  window.AddAssociation();
  const rt::GridHandle associations = window.关联表.Grid();
  // 26 single-byte characters and 16 double-byte ones make 58 bytes, past the 50 of the name
  // field. The message then gives that limit, where the 24-byte name in the earlier test was told
  // 20.
  rt::GridSetCellText(associations, 1, 0, std::string(26, 'x') + "有限公司有限公司有限公司有限公司");
  EXPECT_EQ(Box([&] { window.SaveAssociations(); }),
            (std::pair<std::string, int>{"附加对象名称不能超过50个字节，请修改", rt::kBoxExclamation}));
  EXPECT_EQ(rt::GridCursorRow(associations), 1);
  EXPECT_TRUE(Texts(Associations()).size() == 1) << "only the field names: nothing written";
}

}  // namespace
