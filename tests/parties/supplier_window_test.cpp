// The supplier window and its category window, driven through their trees, grids, boxes and
// commands; every box answered by a script.
#include "parties/supplier_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/key_change.h"
#include "core/read_result.h"
#include "parties/other_receivable_window.h"
#include "parties/party_records.h"
#include "parties/party_windows.h"
#include "parties/supplier_categories.h"
#include "parties/supplier_category_window.h"
#include "parties_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/controls/tree_box.h"
#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/win_types.h"
#include "support/row_identity_sweep.h"
#include "support/settled_detail.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace {

class SupplierWindowTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    // X, its sub-category B, and XY, whose title merely begins like X: the tree as the category
    // window saves it.
    rt::Form form;
    ASSERT_TRUE(form.Create("测试", "测试"));
    rt::TreeBox tree;
    ASSERT_TRUE(tree.Create(form.Handle(), "供应分类树型框", 0, 0, 200, 300));
    tree.AddItem(tree.AddItem(-1, "X"), "B");
    tree.AddItem(-1, "XY");
    ASSERT_TRUE(tarvin::SaveSupplierCategories(module, tree));
    AddSupplier({"900001", "华丰", "hf", "", "", "", "10", "", "X"});
    AddSupplier({"900002", "汇星", "HX", "", "", "", "", "", "X\\B"});
    AddSupplier({"900003", "新宇", "hx", "", "", "", "", "", "XY"});
    AddSupplier({"900004", "无类", "wl", "", "", "", "", "", ""});
  }
  // A supplier added as the supplier window adds it, with its 应付账款 detail.
  void AddSupplier(const std::vector<std::string>& texts) {
    const tarvin::PartyResult added = tarvin::PartyAdd(module, tarvin::PartyKind::kSuppliers, texts);
    ASSERT_EQ(added.outcome, tarvin::PartyOutcome::kDone) << texts[1];
  }
  tarvin::SupplierWindow& Open() {
    module.OpenCustomerModule(2);
    EXPECT_NE(module.Suppliers(), nullptr);
    rt::test::ProcessPendingEvents();
    return *module.Suppliers();
  }
  std::vector<std::string> Names(rt::GridHandle grid) const {
    std::vector<std::string> names;
    for (int r = 1; r < rt::GridRowCount(grid); ++r) names.push_back(rt::GridCellText(grid, r, 1));
    return names;
  }
};

// A name stored with a blank at its end (older data, an import) is the name without it: typing it
// again makes no second supplier and no second 应付账款 detail. A supplier whose books or balance
// hold it is not deleted, and the box says why; one that nothing holds goes with its account.
TEST_F(SupplierWindowTest, AStoredNameWithABlankIsTakenAndHeldSuppliersAreNotDeleted) {
  AddSupplier({"900005", "丰泽 ", "fz", "", "", "", "", "", "X"});
  BookDetail("应付账款", "丰泽 ");
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Names(window.Grid()), (std::vector<std::string>{"华丰", "汇星", "丰泽 "}));
  const auto suppliers = Texts(module.SupplierTable());
  const auto accounts = Texts(Accounts());
  window.NewEntry();
  window.名称编辑框11.SetText("丰泽");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Add();
  EXPECT_EQ(Texts(module.SupplierTable()), suppliers);
  EXPECT_EQ(Texts(Accounts()), accounts);
  for (const int row : {3, 1}) {  // 丰泽 's line, 华丰's 10 owed
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::GridMoveCursor(window.Grid(), row, 0);
    window.Delete();
  }
  EXPECT_EQ(parties_test::BoxTexts(script),
            (std::vector<std::string>{
                "名称重复，请修改",
                "供应商“丰泽 ”的明细科目应付账款\\丰泽 尚有余额10，不能删除\n请先结清余额后再删除",
                "发现供应商“华丰”有挂账金额，不能删除\n请先在供应商设置中将挂账金额改为0"}));
  EXPECT_EQ(Texts(module.SupplierTable()), suppliers);
  EXPECT_EQ(Texts(Accounts()), accounts);
  rt::GridMoveCursor(window.Grid(), 2, 0);  // 汇星: nothing holds him
  window.Delete();
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"华丰", "丰泽 "}));
  EXPECT_EQ(Texts(module.SupplierTable()).size(), suppliers.size() - 1);
  EXPECT_EQ(Texts(Accounts()).size(), accounts.size() - 1);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SupplierWindowTest, ACategoryListsItsOwnAndItsSubCategoriesSuppliersOnly) {
  tarvin::SupplierWindow& window = Open();
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 1);  // nothing listed before a choice
  ASSERT_EQ(window.供应分类框.Count(), 3);
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"华丰", "汇星"}));
  EXPECT_EQ(window.CurrentCategory(), "X");
  EXPECT_EQ(window.显示分类框.Selection(), 0);
  // The hidden ninth column.
  EXPECT_EQ(rt::GridColumnWidth(window.Grid(), 8), 0);
  // Arrow keys move the selection (to XY, X being collapsed) without filtering.
  rt::test::PressKey(window.供应分类框.Handle(), rt::VK_DOWN);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window.供应分类框.Selection(), 2);
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"华丰", "汇星"}));
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"汇星"}));
  EXPECT_EQ(window.CurrentCategory(), "X\\B");
}

// A category's list staged in a scratch table that cannot be written (the disk refuses it) says so
// once, naming that table and why, never the supplier table it read.
TEST_F(SupplierWindowTest, AScratchTableThatCannotBeWrittenIsNamed) {
  tarvin::SupplierWindow& window = Open();
  const std::string scratch = rt::JoinPath(module.TemporaryFolder(), "lsbyk.edb");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  {
    const testing_support::FileSizeLimit full(1024);
    ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
    rt::test::ProcessPendingEvents();
  }
  const std::vector<std::string> boxes = parties_test::BoxTexts(script);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("无法写入 " + tarvin::ShownFileName(scratch) + "（", 0), 0u) << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("），" + std::string(tarvin::kScratchFailed))) << boxes[0];
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 1);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SupplierWindowTest, TheQuickQueryMatchesQuickCodePrefixesWithTheirLetterCase) {
  tarvin::SupplierWindow& window = Open();
  window.ShowPanel(tarvin::SupplierWindow::kQueryPage);
  const struct {
    const char* typed;
    std::vector<std::string> found;
  } cases[] = {{"h", {"华丰", "新宇"}}, {"H", {"汇星"}}, {"hx", {"新宇"}}, {"q", {}}, {"", {}}};
  for (const auto& c : cases) {
    window.供应查询编辑框.SetText(c.typed);
    EXPECT_EQ(Names(window.供应查询表.Grid()), c.found) << c.typed;
  }
  window.供应查询编辑框.SetText("HX");
  rt::GridMoveCursor(window.供应查询表.Grid(), 1, 0);
  window.OpenQueried();
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"汇星"}));
  EXPECT_EQ(window.名称编辑框11.Text(), "汇星");
  // Enter on the title row matches nothing.
  rt::GridMoveCursor(window.供应查询表.Grid(), 0, 0);
  window.OpenQueried();
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 1);
}

TEST_F(SupplierWindowTest, AnAddFilesTheSupplierUnderTheChosenCategoryAndShowsItsRow) {
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  window.NewEntry();
  EXPECT_EQ(window.编号编辑框11.Text(), "900006");
  window.名称编辑框11.SetText("丰泽");
  window.账款编辑框11.SetText("88.5");
  window.Add();
  EXPECT_TRUE(surprises.empty());
  EXPECT_EQ(FieldOf(module.SupplierTable(), 5, "分类"), "X\\B");
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"汇星", "丰泽"}));
  EXPECT_EQ(window.编号编辑框11.Text(), "900007");  // ready for the next one
  // A second add of the name is refused.
  window.名称编辑框11.SetText("丰泽");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Add();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"名称重复，请修改"}));
}

// A paid-up supplier deleted leaves its 应付账款 detail in the books as history: adding a supplier
// of its name says what keeps the name and what to do, and another name is added.
TEST_F(SupplierWindowTest, ANewSupplierOfADeletedOnesKeptNameIsToldWhyAndTakesAnother) {
  testing_support::BookSettledDetail(tarvin::AccountingModule(context), "应付账款", "新宇", 120);
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 2));  // XY
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Names(window.Grid()), (std::vector<std::string>{"新宇"}));
  rt::GridMoveCursor(window.Grid(), 1, 0);
  window.Delete();
  ASSERT_EQ(Names(window.Grid()), (std::vector<std::string>{}));
  const auto suppliers = Texts(module.SupplierTable());
  window.NewEntry();
  window.名称编辑框11.SetText("新宇");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Add();
  EXPECT_EQ(
      parties_test::BoxTexts(script),
      (std::vector<std::string>{"名称重复，请修改\n明细科目应付账款\\新宇是已删除供应商“新宇”留在账中的历史，"
                                "新供应商不能使用这个名称\n" +
                                std::string(tarvin::kKeptNameWayForward)}));
  EXPECT_EQ(Texts(module.SupplierTable()), suppliers);
  window.名称编辑框11.SetText("新宇二");
  window.Add();
  EXPECT_EQ(Names(window.Grid()), (std::vector<std::string>{"新宇二"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SupplierWindowTest,
       AModifyThroughTheToolbarRefusesAnotherSuppliersNumberOrNameAndShowsTheStoredRecord) {
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  const rt::GridHandle grid = window.Grid();
  // A double click on the row opens the record page with its texts.
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.供应高级表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(window.名称编辑框11.Text(), "华丰");
  ASSERT_EQ(window.账款编辑框11.Text(), "10");
  // A posting raises 华丰's balance after the grid was filled.
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.SupplierTable(), Password()));
    ASSERT_TRUE(table.Goto(1));
    ASSERT_TRUE(table.Write({{rt::FieldRef("挂账金额"), rt::Value("25")}}));
  }
  const auto before = Texts(module.SupplierTable());
  std::vector<std::string> boxes;
  const struct {
    const char* number;
    const char* name;
    const char* refusal;
  } refused[] = {{"900001", "汇星", "名称重复，请修改"}, {"900002", "华丰", "编号重复，请修改"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.refusal);
    window.编号编辑框11.SetText(c.number);
    window.名称编辑框11.SetText(c.name);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    ASSERT_TRUE(rt::test::ClickToolbarButton(window.供应工具条1.Handle(), 1));
    rt::test::ProcessPendingEvents();
    boxes.push_back(c.refusal);
    EXPECT_EQ(parties_test::BoxTexts(script), boxes);
    EXPECT_EQ(Texts(module.SupplierTable()), before);
  }
  window.编号编辑框11.SetText("900001");
  window.名称编辑框11.SetText("华丰新");
  window.快捷编辑框11.SetText("hfx");
  ASSERT_TRUE(rt::test::ClickToolbarButton(window.供应工具条1.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(parties_test::BoxTexts(script), boxes);  // no box after success
  EXPECT_EQ(FieldOf(module.SupplierTable(), 1, "单位名称"), "华丰新");
  EXPECT_EQ(FieldOf(module.SupplierTable(), 1, "挂账金额"), "25");  // the stale 10 is not written back
  EXPECT_EQ(FieldOf(module.SupplierTable(), 1, "分类"), "X");
  // The row shows the stored record, and the detail account follows the rename with it.
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "华丰新");
  EXPECT_EQ(rt::GridCellText(grid, 1, 2), "hfx");
  EXPECT_EQ(rt::GridCellText(grid, 1, 6), "25");
  bool renamed = false;
  for (const auto& row : Texts(Accounts())) {
    if (row.size() > 4 && row[3] == "华丰新") renamed = row[4] == "25";
    EXPECT_NE(row.size() > 3 ? row[3] : "", "华丰");
  }
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(surprises.empty());
}

// A modify keeps the supplier's category unless the operator picked one for it in 显示分类框: a
// quick query leaves no current category, and a category's list shows its sub-categories' suppliers.
TEST_F(SupplierWindowTest, AModifyRefilesOnlyUnderACategoryPickedForTheSupplierInHand) {
  const struct {
    const char* path;
    std::function<void(tarvin::SupplierWindow&)> show;
    int picked;  // item of 显示分类框 picked after the row was shown, -1 none
    const char* stored;
  } cases[] = {
      {"quick query",
       [](tarvin::SupplierWindow& w) {
         w.ShowPanel(tarvin::SupplierWindow::kQueryPage);
         w.供应查询编辑框.SetText("HX");
         rt::GridMoveCursor(w.供应查询表.Grid(), 1, 0);
         w.OpenQueried();
       },
       -1, "X\\B"},
      {"parent category's list",
       [](tarvin::SupplierWindow& w) {
         ASSERT_TRUE(rt::test::ChooseTreeItem(w.供应分类框.Handle(), 0));
         rt::test::ProcessPendingEvents();
         ASSERT_TRUE(rt::test::ClickGridCell(w.供应高级表.Handle(), 2, 0));
         rt::test::ProcessPendingEvents();
       },
       -1, "X\\B"},
      {"picked for it",
       [](tarvin::SupplierWindow& w) {
         // The list of X is still shown: step onto 汇星 again.
         ASSERT_TRUE(rt::test::ClickGridCell(w.供应高级表.Handle(), 1, 0));
         ASSERT_TRUE(rt::test::ClickGridCell(w.供应高级表.Handle(), 2, 0));
         rt::test::ProcessPendingEvents();
       },
       2, "XY"},
  };
  tarvin::SupplierWindow& window = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    window.名称编辑框11.SetText("");
    c.show(window);
    ASSERT_EQ(window.名称编辑框11.Text(), "汇星");
    if (c.picked >= 0) {
      window.ShowPanel(tarvin::SupplierWindow::kRecordPage);
      ASSERT_TRUE(rt::test::ChooseTreeItem(window.显示分类框.Handle(), c.picked));
      rt::test::ProcessPendingEvents();
    }
    const std::string phone = "6" + std::to_string(c.picked + 2) + std::string(c.path).substr(0, 1);
    window.电话编辑框11.SetText(phone);
    window.Modify();
    EXPECT_EQ(FieldOf(module.SupplierTable(), 2, "联系电话"), phone);
    EXPECT_EQ(FieldOf(module.SupplierTable(), 2, "分类"), c.stored);
  }
  EXPECT_TRUE(surprises.empty());
}

// A name typed or pasted with blanks at its ends (ASCII or full-width) is the name it shows:
// "丰泽 " finds 丰泽 and makes no second supplier nor detail account, and blanks alone are no
// name. A row copied from a sheet ("100⇥200") pasted into the balance stores its first cell.
TEST_F(SupplierWindowTest, ANameWithBlanksAtItsEndsIsTheNameItShows) {
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  window.NewEntry();
  rt::test::Type(window.名称编辑框11.Handle(), "丰泽");
  rt::test::Type(window.账款编辑框11.Handle(), "");
  rt::test::PasteText(window.账款编辑框11.Handle(), "100\t200");
  window.Add();
  EXPECT_EQ(FieldOf(module.SupplierTable(), 5, "单位名称"), "丰泽");
  EXPECT_EQ(FieldOf(module.SupplierTable(), 5, "挂账金额"), "100");
  const auto suppliers = Texts(module.SupplierTable());
  const auto accounts = Texts(Accounts());
  const struct {
    const char8_t* name;
    bool pasted;
    const char* refusal;
  } cases[] = {{u8"丰泽 ", false, "名称重复，请修改"},
               {u8" 丰泽", true, "名称重复，请修改"},
               {u8"丰泽\u3000", true, "名称重复，请修改"},
               {u8"\u3000", false, "*内容不能为空"},
               {u8" \u3000 ", true, "*内容不能为空"}};
  std::vector<std::string> boxes;
  for (const auto& c : cases) {
    const std::string name(c.name, c.name + std::char_traits<char8_t>::length(c.name));
    SCOPED_TRACE(name);
    window.NewEntry();
    window.名称编辑框11.SetText("");
    rt::test::Type(window.名称编辑框11.Handle(), "");
    if (c.pasted)
      rt::test::PasteText(window.名称编辑框11.Handle(), name);
    else
      rt::test::TypeUtf8Text(window.名称编辑框11.Handle(), name);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.Add();
    boxes.push_back(c.refusal);
    EXPECT_EQ(parties_test::BoxTexts(script), boxes);
    EXPECT_EQ(Texts(module.SupplierTable()), suppliers);
    EXPECT_EQ(Texts(Accounts()), accounts);
  }
  EXPECT_TRUE(surprises.empty());
}

// A name stored with a blank at its end stays as it is stored, and is found so, when its record is
// changed through the window.
TEST_F(SupplierWindowTest, ANameStoredWithABlankIsKeptAndFoundAsStored) {
  AddSupplier({"900005", "旧名 ", "jm", "", "", "", "", "", "X"});
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Names(window.Grid()), (std::vector<std::string>{"华丰", "汇星", "旧名 "}));
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.供应高级表.Handle(), 3, 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(window.名称编辑框11.Text(), "旧名 ");
  window.快捷编辑框11.SetText("jmx");
  ASSERT_TRUE(rt::test::ClickToolbarButton(window.供应工具条1.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(parties_test::BoxTexts(script), std::vector<std::string>{});
  EXPECT_EQ(FieldOf(module.SupplierTable(), 5, "单位名称"), "旧名 ");
  EXPECT_EQ(FieldOf(module.SupplierTable(), 5, "快捷方式"), "jmx");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SupplierWindowTest, TheCategoryMenuAndTheRenameBoxActOnTheSelectedItem) {
  tarvin::SupplierWindow& window = Open();
  tarvin::SupplierCategoryWindow categories(window);
  ASSERT_TRUE(categories.Create());
  categories.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::HWND tree = categories.供应分类树型框.Handle();
  const rt::FormMenu& menu = categories.form.Menu();
  // The right button pops up 分类修改; 修改分类 asks for the new name in the box.
  ASSERT_TRUE(rt::test::ChooseTreeItem(tree, 0));
  rt::test::ExpectMenuChoice(script, menu, "修改分类");
  rt::test::ExpectInputBox(script, "甲");
  ASSERT_TRUE(rt::test::RightClickTreeItem(tree, 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(categories.供应分类树型框.Title(0), "甲");
  // A double click opens the box too; cancelled, the name stays.
  rt::test::ExpectInputBoxCancel(script);
  ASSERT_TRUE(rt::test::DoubleClickTreeItem(tree, 2));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(categories.供应分类树型框.Title(2), "XY");
  // 删除分类 refuses XY, which 新宇 is filed under.
  rt::test::ExpectMenuChoice(script, menu, "删除分类");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::RightClickTreeItem(tree, 2));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(categories.供应分类树型框.Count(), 3);
  const auto seen = script.Seen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().text, "分类中有数据，请先删除型号数据");
  // Saved, the new name reaches the table and both trees of the supplier window.
  categories.Save();
  EXPECT_EQ(FieldOf(module.SupplierCategoryTable(), 1, "标题"), "甲");
  EXPECT_EQ(window.供应分类框.Title(0), "甲");
  EXPECT_EQ(window.显示分类框.Title(0), "甲");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SupplierWindowTest, TheCategoryWindowDeletesTheSelectedItemAndSavesTableAndTreeFileTogether) {
  tarvin::SupplierWindow& window = Open();
  tarvin::SupplierCategoryWindow categories(window);
  ASSERT_TRUE(categories.Create());
  categories.form.Show();
  rt::test::ProcessPendingEvents();
  // Picked with the mouse, then moved with the keyboard to XY: the check is of XY's own path.
  ASSERT_TRUE(rt::test::ChooseTreeItem(categories.供应分类树型框.Handle(), 1));
  rt::test::PressKey(categories.供应分类树型框.Handle(), rt::VK_DOWN);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(categories.供应分类树型框.Selection(), 2);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  categories.Delete();  // 新宇 is filed exactly under XY
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"分类中有数据，请先删除型号数据"}));
  EXPECT_EQ(categories.供应分类树型框.Count(), 3);
  // X holds 华丰 exactly: refused too.
  categories.供应分类树型框.SetSelection(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  categories.Delete();
  EXPECT_EQ(categories.供应分类树型框.Count(), 3);
  categories.供应分类树型框.SetSelection(2);
  categories.AddChild();
  categories.供应分类树型框.SetTitle(3, "Z");
  categories.Save();
  const auto stored = Texts(module.SupplierCategoryTable());
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[4][0], "Z");
  EXPECT_EQ(stored[1][4], "3");
  EXPECT_EQ(stored[2][4], "2");
  EXPECT_EQ(stored[4][4], "0");
  std::vector<rt::TreeFileItem> items;
  ASSERT_TRUE(rt::DecodeTreeFile(folder.Read("gyk/ysfl.dat"), &items));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[3].title, "Z");
  EXPECT_EQ(items[3].level, 2);
  EXPECT_EQ(window.供应分类框.Count(), 4);
  EXPECT_EQ(window.显示分类框.Count(), 4);
  EXPECT_TRUE(surprises.empty());
}

// A supplier names its category by path: a category renamed and saved takes its suppliers, those of
// its sub-categories too, and the supplier window's list and current category follow, so a later
// modify keeps the new path. A category is not removed while a supplier is filed under its stored
// path or below it, even renamed in the window since the load.
TEST_F(SupplierWindowTest, ARenamedCategoryTakesItsSuppliersAndOneHoldingSuppliersBelowStays) {
  tarvin::SupplierWindow& window = Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.供应分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Names(window.Grid()), (std::vector<std::string>{"华丰", "汇星"}));
  {
    tarvin::SupplierCategoryWindow categories(window);
    ASSERT_TRUE(categories.Create());
    categories.form.Show();
    rt::test::ProcessPendingEvents();
    const rt::HWND tree = categories.供应分类树型框.Handle();
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree, 0));
    rt::test::ExpectInputBox(script, "甲");
    categories.Rename();
    // XY renamed in the window, then removed before a save: 新宇 is still filed under XY.
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree, 2));
    rt::test::ExpectInputBox(script, "乙");
    categories.Rename();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    categories.Delete();
    EXPECT_EQ(categories.供应分类树型框.Count(), 3);
    categories.Save();
  }
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "分类中有数据，请先删除型号数据");
  std::vector<std::string> filed;
  for (int record = 1; record <= 4; ++record)
    filed.push_back(FieldOf(module.SupplierTable(), record, "分类"));
  EXPECT_EQ(filed, (std::vector<std::string>{"甲", "甲\\B", "乙", ""}));
  EXPECT_EQ(window.CurrentCategory(), "甲");
  EXPECT_EQ(rt::GridCellText(window.Grid(), 2, 8), "甲\\B");
  ASSERT_TRUE(rt::test::ClickGridCell(window.供应高级表.Handle(), 2, 0));
  rt::test::ProcessPendingEvents();
  window.电话编辑框11.SetText("6001");
  window.Modify();
  EXPECT_EQ(FieldOf(module.SupplierTable(), 2, "联系电话"), "6001");
  EXPECT_EQ(FieldOf(module.SupplierTable(), 2, "分类"), "甲\\B");
  // 甲 holds no supplier of its own now that 华丰 is moved to 乙, but 汇星 lies below it.
  ASSERT_TRUE(rt::test::ClickGridCell(window.供应高级表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  window.ShowPanel(tarvin::SupplierWindow::kRecordPage);
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.显示分类框.Handle(), 2));
  rt::test::ProcessPendingEvents();
  window.Modify();
  ASSERT_EQ(FieldOf(module.SupplierTable(), 1, "分类"), "乙");
  tarvin::SupplierCategoryWindow again(window);
  ASSERT_TRUE(again.Create());
  again.供应分类树型框.SetSelection(0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  again.Delete();
  EXPECT_EQ(again.供应分类树型框.Count(), 3);
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "分类中有数据，请先删除型号数据");
  EXPECT_TRUE(surprises.empty());
}

// A supplier names its category by path: two siblings of one title (blanks at the ends not
// counting) would be one category, and a rename onto a sibling's title would merge their suppliers
// for good; an empty title would file a renamed category's suppliers under none. Neither is saved,
// whichever way the title came to be.
TEST_F(SupplierWindowTest, TwoSiblingCategoriesOfOneTitleOrAnEmptyTitleAreNotSaved) {
  tarvin::SupplierWindow& window = Open();
  tarvin::SupplierCategoryWindow categories(window);
  ASSERT_TRUE(categories.Create());
  categories.form.Show();
  rt::test::ProcessPendingEvents();
  const auto tree = Texts(module.SupplierCategoryTable());
  const auto suppliers = Texts(module.SupplierTable());
  rt::TreeBox& items = categories.供应分类树型框;
  // Renamed through the input box: refused at once.
  items.SetSelection(0);
  for (const char* title : {"XY", ""}) {
    rt::test::ExpectInputBox(script, title);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    categories.Rename();
    EXPECT_EQ(items.Title(0), "X") << title;
  }
  // Titled otherwise (left as added, edited in place before this check): refused by 保存.
  for (const char* title : {"XY", "XY ", " ", ""}) {
    items.SetTitle(0, title);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    categories.Save();
    EXPECT_EQ(Texts(module.SupplierCategoryTable()), tree) << title;
    EXPECT_EQ(Texts(module.SupplierTable()), suppliers) << title;
  }
  const std::string asked = "被修改的名称是：X";
  EXPECT_EQ(parties_test::BoxTexts(script),
            (std::vector<std::string>{asked, "名称重复！", asked, "分类名称不能为空", "名称重复！",
                                      "名称重复！", "分类名称不能为空", "分类名称不能为空"}));
  // Two new items left as added.
  items.SetTitle(0, "X");
  items.AddItem(-1, "新项目");
  items.AddItem(-1, "新项目");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  categories.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "名称重复！");
  EXPECT_EQ(Texts(module.SupplierCategoryTable()), tree);
  EXPECT_TRUE(surprises.empty());
}

// With its table unreadable, the supplier and the other-receivables windows' name box, entered
// without a number, says once which table cannot be read and that no number can be given; the box
// answered and the focus given back to the name box never bring it again, and no number is made up.
// The row-identity sweep over the supplier list of a category, with 单位编号 and 单位名称 hidden by
// 打印字段 and two suppliers alike in every other field: 修改 of the row's record page and 删除
// act on the row's supplier.
TEST_F(SupplierWindowTest, TheSupplierListActsOnTheSupplierOfTheRowShown) {
  AddSupplier({"900005", "丰泽", "", "", "", "", "", "", "XY"});
  AddSupplier({"900006", "丰和", "", "", "", "", "", "", "XY"});
  ASSERT_TRUE(rt::WriteIniItem(module.SupplierSettingsFile(), tarvin::kSupplierWindowTitle, "打印字段",
                               "0,0,1,1,1,1,1,1,0"));
  const testing_support::FolderSnapshot start(folder.path());
  const auto stored = [this] { return row_identity::RecordTexts(Texts(module.SupplierTable())); };

  const auto window = [this] { return module.Suppliers(); };
  row_identity::Sweep({{"供应商设置 分类XY",
                        [&] {
                          if (tarvin::SupplierWindow* open = window()) open->form.Destroy();
                          start.Restore();
                          tarvin::SupplierWindow& shown = Open();
                          EXPECT_TRUE(rt::test::ChooseTreeItem(shown.供应分类框.Handle(), 2));
                          rt::test::ProcessPendingEvents();
                          EXPECT_EQ(Names(shown.Grid()), (std::vector<std::string>{"新宇", "丰泽", "丰和"}));
                          const std::vector<std::string> records = stored();
                          return std::vector<row_identity::Twin>{{2, records[4]}, {3, records[5]}};
                        },
                        [&](int row) { return row_identity::ShownCells(window()->Grid(), row); },
                        stored,
                        {{"修改",
                          [&](int row) {
                            ASSERT_TRUE(rt::test::ClickGridCell(window()->供应高级表.Handle(), row, 3));
                            rt::test::ProcessPendingEvents();
                            window()->电话编辑框11.SetText("13911111111");
                            window()->Modify();
                          },
                          true},
                         {"删除", [&](int row) {
                            rt::GridMoveCursor(window()->Grid(), row, 3);
                            window()->Delete();
                          }}}}});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SupplierWindowTest, TheNameBoxWithoutANumberSaysOnceThatNoneCanBeGiven) {
  const auto expect_said_once = [this](auto& window, const std::string& table) {
    SCOPED_TRACE(table);
    window.NewEntry();  // the record page shown, the name box focused
    rt::test::ProcessPendingEvents();
    const std::filesystem::path file = rt::ToOsPath(table);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    const std::size_t before = parties_test::BoxTexts(script).size();
    const auto said = [&] {
      const std::vector<std::string> texts = parties_test::BoxTexts(script);
      return std::vector<std::string>(texts.begin() + static_cast<long>(before), texts.end());
    };
    window.编号编辑框11.SetText("");
    rt::test::Click(window.电话编辑框11.Handle());
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::test::Click(window.名称编辑框11.Handle());
    rt::test::ProcessPendingEvents();
    window.名称编辑框11.SetFocus();
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].rfind("无法读取 " + tarvin::ShownFileName(table) + "（", 0), 0u) << said()[0];
    EXPECT_TRUE(said()[0].ends_with("，不能给出编号")) << said()[0];
    EXPECT_TRUE(window.编号编辑框11.Text().empty());
  };
  expect_said_once(Open(), module.SupplierTable());
  module.OpenCustomerModule(3);
  ASSERT_NE(module.OtherReceivables(), nullptr);
  rt::test::ProcessPendingEvents();
  expect_said_once(*module.OtherReceivables(), module.OtherReceivableTable());
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

}  // namespace
