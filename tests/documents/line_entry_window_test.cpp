// The line-entry window over the document window: load, category listing, hot keys, commands,
// saving and closing.
#include "documents/line_entry/line_entry_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "documents/window/doc_hot_keys.h"
#include "line_entry_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using documents_test::LineEntryFixture;
using tarvin::DocumentMode;

// Adds two helpers to the shared fixture, which supplies the opened windows, the scripted message
// boxes and the temporary folder. In the grids checked here row 0 is the title row, so a grid with
// one goods line counts 2 rows and an empty one counts 1.
class LineEntryWindowTest : public LineEntryFixture {
 protected:
  // Drains the event queue after the key, because focus moves, saving and closing may finish only
  // in posted events. Without that, an expectation on the next line could see the state from
  // before the key.
  void Press(rt::HWND where, rt::UINT vk) {
    rt::test::KeyPress(where, vk, 0);
    rt::test::ProcessPendingEvents();
  }
  // Takes the last sales draft, the one the open document was stored as. At least one draft has to
  // exist, since back() on an empty column is undefined.
  std::string DraftContent() { return Column(SalesDrafts(), "内容").back(); }
};

TEST_F(LineEntryWindowTest, OpensFromTheDocumentWindowInEveryModeAndHandsTheKeysBack) {
  for (DocumentMode mode : {DocumentMode::kSales, DocumentMode::kPurchase, DocumentMode::kStock}) {
    with_line_entry = true;
    tarvin::DocumentWindow& w = Open(mode);
    ChooseWarehouse(w);
    bool shown = false;
    // The handler has to be queued before the click: the click does not return until line entry
    // closes, so whatever holds only while the window is open is checked in here. It returns no
    // answer of its own; the F8 pressed inside is what ends the loop.
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
      shown = rt::FindControl(loop.window, "明细快捷框") != 0;
      EXPECT_FALSE(w.单据工具条.Enabled());
      EXPECT_EQ(State().hot_keys.Keys().owner, loop.window) << "line entry holds the keys";
      Press(rt::FindControl(loop.window, "综合框"), 119);  // F8: 保存 closes the window
      return std::nullopt;
    });
    rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines);
    EXPECT_TRUE(shown) << static_cast<int>(mode);
    EXPECT_TRUE(w.单据工具条.Enabled());
    EXPECT_EQ(State().hot_keys.Keys().owner, w.商品单据.Handle()) << "the document window's keys are back";
    // A matching owner alone could be a leftover, so the first key must also have a live
    // registration id.
    EXPECT_GT(State().hot_keys.Keys().ids[0], 0);
    EXPECT_EQ(script.Pending(), 0);
  }
  EXPECT_TRUE(surprises.empty());
}

// Sales list kits, and the stopped item A002 only where it is not sold (客户退货); purchases and
// stock list it but no kits.
TEST_F(LineEntryWindowTest, CategoriesListTheirOwnGoodsByModeAndNotASiblingWithALongerTitle) {
  // One row per opening: the mode, the goods codes expected in navigator order and, where the mode
  // alone does not decide the list, the document type to choose.
  struct Case {
    DocumentMode mode;
    std::vector<std::string> listed;  // 服装\男士服装, opened at load as the tree's second item
    int type_index = -1;
  };
  for (const Case& c :
       {Case{DocumentMode::kSales, {"A001", "T001"}},
        Case{DocumentMode::kSales, {"A001", "A002", "T001"}, 3},  // 客户退货
        Case{DocumentMode::kPurchase, {"A001", "A002"}}, Case{DocumentMode::kStock, {"A001", "A002"}}}) {
    tarvin::LineEntryWindow& e = OpenEntry(c.mode, c.type_index);
    EXPECT_EQ(e.SelectedCategoryPath(), "服装\\男士服装");
    EXPECT_EQ(Navigator(), c.listed) << static_cast<int>(c.mode);
    // Column 2 holds the names of the same rows, so its first entry belongs to A001.
    EXPECT_EQ(Navigator(2).front(), "衬衫");
    EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
    // This title starts with the whole of the one opened at load. Matching categories by prefix
    // would list B001 above as well; the exact lists on both sides rule that out.
    ChooseCategory("服装\\男士服装2");
    EXPECT_EQ(Navigator(), std::vector<std::string>{"B001"});
    CloseEntry();
  }
  EXPECT_TRUE(surprises.empty());
}

// The tree file is where the tree box's items are written on their way; a folder that cannot take
// it (a full disk, a folder in its place) still leaves the categories to choose from.
TEST_F(LineEntryWindowTest, TheCategoriesShowWhenTheTreeFileCannotBeWritten) {
  const std::string tree_file = rt::JoinPath(folder.path(), "spk\\spfl.dat");
  // A folder can only be made where no file of that name is left. The removal goes unchecked
  // because the asserted folder creation fails if the name is still taken.
  rt::RemoveFile(tree_file);
  ASSERT_TRUE(rt::CreateFolder(tree_file));
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  EXPECT_GT(e.明细分类框.Count(), 1);
  EXPECT_EQ(e.SelectedCategoryPath(), "服装\\男士服装");
  EXPECT_EQ(Navigator(), (std::vector<std::string>{"A001", "T001"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, AWarehouseWithoutStockColumnsSaysSoAndClearsTheBusyFlag) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  // Written straight into the shared choice, past the warehouse button, to reach a warehouse
  // without stock columns. The box is scripted before the category is chosen, because it comes up
  // during that choice.
  State().choice.SetWarehouse("409");
  ExpectBox();
  ChooseCategory("鞋帽");
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "仓库数据不存在");
  EXPECT_TRUE(Navigator().empty()) << "no goods of the category before stay listed under this one";
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  // Back on a warehouse with stock columns, the same window must list goods again, which shows
  // that the failed listing left nothing blocked.
  State().choice.SetWarehouse("401");
  ChooseCategory("服装\\男士服装2");
  EXPECT_EQ(Navigator(), std::vector<std::string>{"B001"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, TheEightKeysDriveTheWindow) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  EXPECT_EQ(e.明细快捷框.Caption(),
            "  分类筛选商品/F1  商品明细导航/F2  商品编辑表/F3  货号框/F4  快捷框/F5  名称框/F6  "
            "系列编号框/F7  保存/F8");
  const rt::HWND box = e.综合框.Handle();
  // Virtual key codes run on from F1 = 112, so 115 to 118 are F4 to F7. Each key switches the one
  // input box to another search, seen in the label beside it.
  const std::pair<rt::UINT, const char*> modes[] = {
      {115, "货号"}, {116, "快捷"}, {117, "名称"}, {118, "编号"}};
  for (const auto& [vk, caption] : modes) {
    // Hidden again on every pass, so that its being visible afterwards is the work of this key and
    // not of the one before.
    e.快捷分组框.SetVisible(false);
    Press(box, vk);
    EXPECT_EQ(e.综合标.Caption(), caption);
    EXPECT_TRUE(e.快捷分组框.Visible());
    EXPECT_TRUE(e.综合框.HasFocus());
  }
  Press(box, 112);
  EXPECT_TRUE(e.明细分类框.HasFocus());
  // F2 puts the cursor on row 1, the first goods row, as row 0 is the title.
  Press(e.明细分类框.Handle(), 113);
  EXPECT_EQ(rt::GridCursorRow(e.明细导航表.Grid()), 1);
  rt::GridAppendRow(e.单据编辑表.Grid());
  rt::GridAppendRow(e.单据编辑表.Grid());
  // Row and column -1 mean that there is no cursor. With the title and two appended rows the grid
  // has rows 0 to 2, so F3 has to fall back to row 2.
  rt::GridMoveCursor(e.单据编辑表.Grid(), -1, -1);
  Press(box, 114);
  EXPECT_EQ(rt::GridCursorRow(e.单据编辑表.Grid()), 2) << "no cursor row: the last row";
  EXPECT_EQ(rt::GridCursorColumn(e.单据编辑表.Grid()), 3);

  rt::GridSetCellText(e.单据编辑表.Grid(), 1, 2, "衬衫");
  // F8 saves and closes in one go. The checks after it follow the line to its two destinations,
  // the stored draft and the document window's grid, and then the hot keys back to their owner.
  Press(box, 119);
  EXPECT_EQ(entry->明细窗体.Exists(), false) << "saving closes the window";
  EXPECT_NE(DraftContent().find("衬衫"), std::string::npos);
  EXPECT_EQ(rt::GridCellText(window->物流高级表.Grid(), 1, 2), "衬衫");
  EXPECT_EQ(State().hot_keys.Keys().owner, window->商品单据.Handle());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, AFailedSaveKeepsTheWindowAndItsLines) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const std::string before = DraftContent();
  // The append returns the index of the new row, here 1 below the title, and the name goes into
  // that row.
  rt::GridSetCellText(e.单据编辑表.Grid(), rt::GridAppendRow(e.单据编辑表.Grid()), 2, "衬衫");
  // Saving looks up the draft by the number in this box. With a number no draft carries, the save
  // has to stop before it changes anything, which the comparison with `before` confirms.
  window->正在编辑单据框.SetText("PF999");  // no draft carries it
  ExpectBox();
  EXPECT_FALSE(e.SaveEntryLines());
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据PF999已执行或已删除，不再是待处理单据");
  EXPECT_TRUE(e.明细窗体.Exists());
  EXPECT_EQ(rt::GridRowCount(e.单据编辑表.Grid()), 2);
  EXPECT_EQ(DraftContent(), before);
  // Quitting then shows the document's lines as they were, not the lines that were never saved.
  rt::test::Click(e.CommandButton(5).Handle());  // 退出
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(entry->明细窗体.Exists());
  // Only the title row is left in the document's grid, so the unsaved line did not leak into it.
  // The draft held in memory is compared as well as the stored one.
  EXPECT_EQ(rt::GridRowCount(window->物流高级表.Grid()), 1);
  EXPECT_EQ(State().draft.Content(), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, CommandButtonsActByCaptionAndQuittingKeepsTheOldLines) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  EXPECT_FALSE(e.超级按钮2.Visible());
  const std::vector<std::string> captions = {"删除行", "保存", "帮助", "详情", "退出"};
  // The buttons count from 1 and the captions from 0, hence t - 1. The hidden 超级按钮2 serves as the
  // measure: button t stands t steps to its right, a step being its width plus 2. Were it 60 wide,
  // button 3 would start 186 to the right of it.
  for (int t = 1; t <= 5; ++t) {
    EXPECT_EQ(e.CommandButton(t).Caption(), captions[static_cast<std::size_t>(t - 1)]);
    EXPECT_TRUE(e.CommandButton(t).Visible());
    EXPECT_EQ(e.CommandButton(t).Left(), e.超级按钮2.Left() + (e.超级按钮2.Width() + 2) * t);
  }
  const rt::GridHandle lines = e.单据编辑表.Grid();
  for (const char* name : {"一", "二"}) rt::GridSetCellText(lines, rt::GridAppendRow(lines), 2, name);
  // 删除行 acts on the cursor's row. With the cursor on 一 in row 1, 二 moves up into its place, 3 rows
  // become 2, and the cursor is gone afterwards, so no line is left selected for another delete.
  rt::GridMoveCursor(lines, 1, 2);
  rt::test::Click(e.CommandButton(1).Handle());
  EXPECT_EQ(rt::GridRowCount(lines), 2);
  EXPECT_EQ(rt::GridCellText(lines, 1, 2), "二");
  EXPECT_EQ(rt::GridCursorRow(lines), -1);

  std::vector<std::pair<std::string, int>> help;
  // The hook writes into a local vector by reference, so it may only be called while this test
  // body runs.
  documents->Hooks().help_request = [&](std::string_view file, int topic) { help.emplace_back(file, topic); };
  rt::test::Click(e.CommandButton(3).Handle());
  EXPECT_EQ(help, (std::vector<std::pair<std::string, int>>{{"Tarvin软件说明书", 523}}));
  documents->Hooks().help_request = nullptr;  // `help` is gone before the module is

  rt::test::Click(e.CommandButton(5).Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(entry->明细窗体.Exists());
  EXPECT_EQ(rt::GridRowCount(window->物流高级表.Grid()), 1) << "退出 keeps the lines as they were";
  EXPECT_TRUE(window->基本表.Enabled());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, ClosingGivesTheHeaderButtonsBackAsTheTypeHadThem) {
  OpenEntry(DocumentMode::kStock, 4);  // 商品报溢: its warehouse is the overflow warehouse
  // Stops the test if index 4 does not give the intended type, since the button states checked
  // below depend on it.
  ASSERT_EQ(State().identity.Type(), 12);
  EXPECT_FALSE(window->仓库按钮.Enabled());
  CloseEntry();
  // 仓库按钮 was already off for this type before closing while 单位按钮 has to be on after it, so closing
  // cannot simply enable the whole header.
  EXPECT_FALSE(window->仓库按钮.Enabled()) << "no new choice moves the document off its warehouse";
  EXPECT_TRUE(window->单位按钮.Enabled());
  EXPECT_TRUE(window->基本表.Enabled());
  EXPECT_TRUE(surprises.empty());
}

// Kits are listed in every area; a stopped item only where it is not sold (purchases, a customer
// return), never in a sale.
TEST_F(LineEntryWindowTest, TypingAQuickCodeListsMatchingGoodsWithKitsAndStoppedGoodsWhereNotSold) {
  // Three of the four quick codes begin with c (cx, cts, ctz) and one does not (mz). The three
  // differ in kind: plain, stopped and kit. A missing code therefore tells which rule left it out.
  AddGoods(
      {{"分类", "鞋帽"}, {"商品编号", "Q001"}, {"商品名称", "凉鞋"}, {"助记码", "cx"}, {"扩展方式", kPlain}});
  AddGoods({{"分类", "鞋帽"},
            {"商品编号", "Q002"},
            {"商品名称", "停售鞋"},
            {"助记码", "cts"},
            {"扩展方式", kStopped}});
  AddGoods({{"分类", "鞋帽"},
            {"商品编号", "Q003"},
            {"商品名称", "鞋套装"},
            {"助记码", "ctz"},
            {"扩展方式", kKit}});
  AddGoods(
      {{"分类", "鞋帽"}, {"商品编号", "Q004"}, {"商品名称", "帽子"}, {"助记码", "mz"}, {"扩展方式", kPlain}});
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kPurchase);
  e.综合框.SetText("c");  // another search mode lists nothing while typing
  EXPECT_EQ(Navigator(), (std::vector<std::string>{"A001", "A002"}));
  e.ShowQuickSearch(tarvin::quick_mode::kQuickCode);
  // Starts from an empty box whatever the earlier SetText left in it, so that the typed letter is
  // the whole code. The list follows each keystroke: c finds Q001 to Q003, and cx narrows them to
  // Q001.
  e.综合框.SetText("");
  rt::test::Type(e.综合框.Handle(), "c");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Navigator(), (std::vector<std::string>{"Q001", "Q002", "Q003"}));
  EXPECT_EQ(Navigator(10).size(), 3u);
  rt::test::Type(e.综合框.Handle(), "x");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Navigator(), std::vector<std::string>{"Q001"});
  CloseEntry();
  // The same letter in two sales types: a retail sale drops the stopped Q002 and keeps the kit
  // Q003, while a customer return lists all three.
  const struct {
    int type_index;
    std::vector<std::string> listed;
  } sales[] = {{0, {"Q001", "Q003"}}, {3, {"Q001", "Q002", "Q003"}}};  // 商品零售, 客户退货
  for (const auto& c : sales) {
    tarvin::LineEntryWindow& s = OpenEntry(DocumentMode::kSales, c.type_index);
    s.ShowQuickSearch(tarvin::quick_mode::kQuickCode);
    s.综合框.SetText("");
    rt::test::Type(s.综合框.Handle(), "c");
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Navigator(), c.listed) << c.type_index;
    CloseEntry();
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, ADuplicateLineIsKeptOnlyWhenTheUserSaysYes) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const rt::GridHandle lines = e.单据编辑表.Grid();
  EXPECT_EQ(e.ConfirmDuplicateLine("A00111", 1), 0) << "the title row alone asks nothing";
  // Both lines carry the same actual code, which makes them duplicates; the names differ only to
  // show which of them survives.
  for (const char* name : {"旧", "新"}) {
    const int row = rt::GridAppendRow(lines);
    rt::GridSetCellText(lines, row, 2, name);
    rt::GridSetCellText(lines, row, tarvin::line_col::kActualCode, "A00111");
  }
  // Yes returns 0 and keeps all 3 rows. No returns 1 and removes the last line, so a caller can
  // tell from the result whether the line it just added is still there.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);
  EXPECT_EQ(e.ConfirmDuplicateLine("A00111", 2), 0);
  EXPECT_EQ(rt::GridRowCount(lines), 3);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerNo);
  EXPECT_EQ(e.ConfirmDuplicateLine("A00111", 2), 1);
  EXPECT_EQ(rt::GridRowCount(lines), 2);
  EXPECT_EQ(rt::GridCellText(lines, 1, 2), "旧") << "the new line goes, not the older one";
  EXPECT_EQ(rt::test::SeenTexts(script),
            (std::vector<std::string>{"单据存在，需要重复添加吗", "单据存在，需要重复添加吗"}));
  EXPECT_EQ(e.ConfirmDuplicateLine("B00111", 1), 0);
  // One line is left by now, so the total has to equal that line's amount.
  rt::GridSetCellText(lines, 1, tarvin::line_col::kAmount, "12.5");
  e.ShowLinesTotal();
  EXPECT_EQ(e.合计标签.Caption(), "12.5");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, DetailTextsFillThePanelOnlyWithSixItems) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  e.详情框.SetVisible(true);
  // The text splits at ※ into six items: the picture file, four texts for the edit boxes, and the
  // tab captions, which split again at |. Captions count from 0, so 尺码 is number 2.
  e.ShowGoodsDetail("pic.jpg※甲※乙※丙※丁※面料|洗涤|尺码");
  EXPECT_EQ(e.编辑框1.Text(), "pic.jpg");
  EXPECT_FALSE(e.图片框3.HasPicture()) << "an unreadable picture file shows nothing";
  EXPECT_EQ(e.超级编辑框1.Text(), "甲");
  EXPECT_EQ(e.超级编辑框4.Text(), "丁");
  EXPECT_EQ(e.高级选择夹1.Caption(2), "尺码");
  // Two items are not a full set: the texts of the goods shown before are cleared rather than left
  // standing under other goods.
  e.ShowGoodsDetail("a※b");
  EXPECT_EQ(e.超级编辑框1.Text(), "");
  EXPECT_EQ(e.高级选择夹1.Caption(2), "尺码") << "tab captions stay";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, DetailTextsStoredAsRtfShowTheirPlainText) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  e.详情框.SetVisible(true);
  // The first item is empty, so no picture is named. In the second the font table's 宋体 must not
  // show up as text, and \par becomes a line break; 乙 has no RTF header and passes through
  // unchanged.
  e.ShowGoodsDetail("※{\\rtf1{\\fonttbl{\\f0 宋体;}}\\f0 纯棉\\par 手洗}※乙※丙※丁※面料|洗涤|尺码");
  EXPECT_EQ(e.超级编辑框1.Text(), "纯棉\r\n手洗");
  EXPECT_EQ(e.超级编辑框2.Text(), "乙") << "plain texts stay as they are";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, SettingsChooseQuickSearchDetailLayoutAndKeyNames) {
  const std::string zovo = Zovo(DocumentMode::kSales);
  // The settings are written before the window opens, because opening is when they are expected to
  // take effect; nothing below asks for another layout.
  ASSERT_TRUE(rt::WriteIniItem(zovo, "明细条码方式", "条码显示", "1"));
  ASSERT_TRUE(rt::WriteIniItem(zovo, "详情图片方式", "详情", "1"));
  ASSERT_TRUE(rt::WriteIniItem(zovo, "详情图片方式", "图形", "2"));
  ASSERT_TRUE(rt::WriteIniItem(zovo, "商品单据快捷", "明细名", "A/B"));
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  EXPECT_TRUE(e.快捷分组框.Visible());
  EXPECT_EQ(e.综合标.Caption(), "货号");
  EXPECT_EQ(e.按钮4.Caption(), "=>");
  EXPECT_EQ(e.详情框.Height(), 176) << "the tall picture layout";
  // rfind with position 0 tests whether the caption starts with this text. A/B supplies the first
  // two of eight key names, and the labels after them keep their slash with nothing behind it.
  EXPECT_EQ(e.明细快捷框.Caption().rfind("  分类筛选商品/A  商品明细导航/B  商品编辑表/  货号框/", 0), 0u)
      << "missing key names show empty";
  // The button switches between two layouts and stores the choice at once: => goes with 1 in the
  // file, <= with 2 and the 560 wide panel.
  rt::test::Click(e.按钮4.Handle());
  EXPECT_EQ(e.按钮4.Caption(), "<=");
  EXPECT_EQ(e.详情框.Width(), 560);
  EXPECT_EQ(rt::ReadIniItem(zovo, "详情图片方式", "详情"), "2");
  EXPECT_TRUE(surprises.empty());
}

// The goods panel folded and the picture layout chosen are what the next opening shows.
TEST_F(LineEntryWindowTest, TheFoldedPanelAndTheDetailLayoutAreWhatTheNextOpeningShows) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  // The starting captions are asserted because each click only toggles; from another start the
  // same clicks would lead to the opposite state.
  ASSERT_EQ(e.明细收啦.Caption(), "》");
  ASSERT_EQ(e.按钮4.Caption(), "<=");
  rt::test::Click(e.明细收啦.Handle());
  rt::test::Click(e.按钮4.Handle());
  rt::test::ProcessPendingEvents();
  CloseEntry();
  tarvin::LineEntryWindow& again = OpenEntry(DocumentMode::kSales);
  // A further layout on the reopened window must not unfold the panel. Folded, the strip with
  // 处理图片框 starts exactly at the client width, just past the visible right edge.
  again.LayoutLineEntry();
  EXPECT_EQ(again.明细收啦.Caption(), "《");
  EXPECT_EQ(again.处理图片框.Left(), again.明细窗体.ClientWidth());
  EXPECT_EQ(again.按钮4.Caption(), "=>");
  EXPECT_EQ(again.详情框.Width(), 138);
  EXPECT_TRUE(surprises.empty());
}

// A cspz.ini that cannot take the fold: the writer's reason in a box, and the goods panel stays
// folded through the next layout.
TEST_F(LineEntryWindowTest, AFoldTheSettingsFileCannotTakeIsSaidAndThePanelStaysFolded) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  // Folding and unfolding once leaves the file in place with 1, the unfolded state. The third
  // click below then tries to store a fold that the read-only file refuses.
  rt::test::Click(e.明细收啦.Handle());
  rt::test::Click(e.明细收啦.Handle());
  const std::string cspz = rt::JoinPath(folder.path(), "cspz.ini");
  ASSERT_EQ(rt::ReadIniItem(cspz, "收拉", "明细"), "1");
  ASSERT_EQ(::chmod(rt::ToOsPath(cspz).c_str(), 0444), 0);
  std::vector<rt::ModalLoop> boxes;
  // The box is kept for its text and icon and answered with OK so that the click can return.
  // `boxes` is captured by reference and has to outlive that click.
  script.Expect(rt::ModalKind::kMessageLoop, [&boxes](const rt::ModalLoop& loop) -> std::optional<int> {
    boxes.push_back(loop);
    return rt::kAnswerOk;
  });
  rt::test::Click(e.明细收啦.Handle());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "无法写入文件：" + cspz + "（文件是只读的）");
  EXPECT_EQ(boxes[0].icon, rt::kBoxCritical);
  EXPECT_EQ(rt::ReadIniItem(cspz, "收拉", "明细"), "1");
  // The file still says unfolded at this point, so the layout has to go by the window's own state
  // and not read the setting again.
  e.LayoutLineEntry();
  EXPECT_EQ(e.明细收啦.Caption(), "《");
  EXPECT_EQ(e.处理图片框.Left(), e.明细窗体.ClientWidth());
  ASSERT_EQ(::chmod(rt::ToOsPath(cspz).c_str(), 0644), 0);
  EXPECT_TRUE(surprises.empty());
}

// A zovo.ini that cannot take the detail layout says so as the fold does; the layout chosen stays
// on screen.
TEST_F(LineEntryWindowTest, ADetailLayoutTheSettingsFileCannotTakeIsSaid) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const std::string zovo = Zovo(DocumentMode::kSales);
  // Stored while the file still takes it, so that an unchanged 2 can be checked after each refused
  // write.
  ASSERT_TRUE(rt::WriteIniItem(zovo, "详情图片方式", "详情", "2"));
  ASSERT_EQ(::chmod(rt::ToOsPath(zovo).c_str(), 0444), 0);
  // The first click would store 1, the second 2, which is what the file already holds. The refusal
  // is reported both times, and the caption shows the new layout in spite of it.
  for (const char* caption : {"=>", "<="}) {
    std::vector<rt::ModalLoop> boxes;
    script.Expect(rt::ModalKind::kMessageLoop, [&boxes](const rt::ModalLoop& loop) -> std::optional<int> {
      boxes.push_back(loop);
      return rt::kAnswerOk;
    });
    rt::test::Click(e.按钮4.Handle());
    ASSERT_EQ(boxes.size(), 1u) << caption;
    EXPECT_EQ(boxes[0].text, "无法写入文件：" + zovo + "（文件是只读的）");
    EXPECT_EQ(boxes[0].icon, rt::kBoxCritical);
    EXPECT_EQ(e.按钮4.Caption(), caption);
    EXPECT_EQ(rt::ReadIniItem(zovo, "详情图片方式", "详情"), "2");
  }
  ASSERT_EQ(::chmod(rt::ToOsPath(zovo).c_str(), 0644), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryWindowTest, TheInputBoxesKeysMoveBetweenTheQuickSearchTheBarcodeAreaAndTheLists) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  e.ShowQuickSearch(tarvin::quick_mode::kArticleCode);
  struct Step {
    rt::Control* from;
    rt::UINT key;
    rt::Control* focus;  // where the focus is afterwards
  };
  // Key codes 37 and 39 are the left and right arrows, 13 is Enter. Each step sets its own
  // starting focus, but the order still matters: Enter on 按钮1 shows the barcode area that the
  // following steps move about in, and the last step hides it.
  const Step steps[] = {
      {&e.综合框, 39, &e.按钮1},     // right arrow
      {&e.按钮1, 13, &e.编辑框1},    // Enter shows the barcode area
      {&e.编辑框1, 39, &e.条码钮1},  // right arrow, on key up
      {&e.条码钮1, 37, &e.编辑框1},  // left arrow, on key up
      {&e.编辑框1, 37, &e.组合框1},
      {&e.组合框1, 39, &e.条码钮1},  // to 编辑框1, whose key up then goes on to 条码钮1
      {&e.条码钮1, 13, &e.综合框},   // Enter as its click: the barcode area goes
  };
  for (const Step& step : steps) {
    step.from->SetFocus();
    Press(step.from->Handle(), step.key);
    EXPECT_TRUE(step.focus->HasFocus()) << step.from->Name() << " " << step.key;
    if (step.from == &e.按钮1) {
      EXPECT_TRUE(e.快捷条码框.Visible());
    }
  }
  EXPECT_FALSE(e.快捷条码框.Visible());

  e.按钮1.SetFocus();
  // The percent sign is character 37, the same number as the left arrow's key code. Typed on the
  // button it moves the focus to 编辑框1, and the character itself must not end up in that box.
  rt::test::Type(e.按钮1.Handle(), "%");
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(e.编辑框1.HasFocus());
  EXPECT_EQ(e.编辑框1.Text(), "");

  const rt::GridHandle lines = e.单据编辑表.Grid();
  rt::GridAppendRow(lines);
  // The cursor starts in another column, so its being on the quantity afterwards is the up arrow's
  // doing.
  rt::GridMoveCursor(lines, 1, tarvin::line_col::kName);
  e.综合框.SetFocus();
  Press(e.综合框.Handle(), 38);  // up arrow: to the quantity of the cursor's line
  EXPECT_EQ(rt::GridCursorColumn(lines), tarvin::line_col::kQuantity);

  // Enter in the category tree goes to the first goods row, so there has to be one below the
  // title.
  ASSERT_GT(rt::GridRowCount(e.明细导航表.Grid()), 1);
  e.明细分类框.SetFocus();
  Press(e.明细分类框.Handle(), 13);
  EXPECT_TRUE(e.明细导航表.HasFocus());
  EXPECT_EQ(rt::GridCursorRow(e.明细导航表.Grid()), 1);
  EXPECT_TRUE(surprises.empty());
}

// A document's lines were valued for its warehouse: another is refused while it has lines, with
// the way forward; the lines deleted in line entry (删除行, 保存), the warehouse changes.
TEST_F(LineEntryWindowTest, ADocumentsWarehouseChangesOnceLineEntryHasDeletedItsLines) {
  // Set before the document opens, as the rest of the test depends on the warehouse being open to
  // change.
  SetSetting("采购用户", "是否固定仓库", "否");
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock, 2);  // 商品调拨: 主仓库 to 二号仓
  AddFromNavigator("A001");
  ASSERT_EQ(rt::GridRowCount(e.单据编辑表.Grid()), 2);
  ASSERT_TRUE(e.SaveEntryLines());
  rt::test::ProcessPendingEvents();
  tarvin::DocumentWindow& w = *window;
  ASSERT_EQ(rt::GridRowCount(w.物流高级表.Grid()), 2);
  // Used twice with the same clicks, so that the document's lines alone decide between refusal and
  // change. List items count from 0: item 2 is the third warehouse, 403.
  const auto choose_third_warehouse = [&] {
    rt::test::Click(w.仓库按钮.Handle());
    EXPECT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 2));
  };
  ExpectBox();
  choose_third_warehouse();
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据已有商品明细，不能更换仓库；请先删除明细");
  EXPECT_EQ(State().choice.Warehouse(), "401");

  w.OpenLineEntry();
  // Saving closed the first line-entry window, so from here on the new one is reached through
  // `entry` and no longer through `e`.
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(rt::GridRowCount(entry->单据编辑表.Grid()), 2) << "line entry shows the document's line";
  // 删除行 needs a cursor row, and row 1 is the document's only line.
  rt::GridMoveCursor(entry->单据编辑表.Grid(), 1, 2);
  rt::test::Click(entry->CommandButton(1).Handle());  // 删除行
  rt::test::Click(entry->CommandButton(2).Handle());  // 保存
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridRowCount(w.物流高级表.Grid()), 1);
  // No box is scripted for the second try; an unchanged count of seen texts shows that the change
  // went through without a refusal.
  const std::size_t seen = rt::test::SeenTexts(script).size();
  choose_third_warehouse();
  EXPECT_EQ(rt::test::SeenTexts(script).size(), seen);
  EXPECT_EQ(State().choice.Warehouse(), "403");
  EXPECT_TRUE(surprises.empty());
}

// 保存 by its hot key or its button moves no focus out of the grid's editor: the quantity still
// being typed is taken and its line recomputed before the lines go to the draft.
TEST_F(LineEntryWindowTest, SavingTakesTheQuantityStillBeingTyped) {
  {
    // The goods module lives only in this block: the item is stored and the module gone before a
    // window opens. The amounts below follow from the 100 in its cells: 3 pieces make 300, 4 make
    // 400.
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(
        goods, {.category = "鞋帽", .code = "D001", .name = "凉鞋", .cells = {{"5", "50", "100", ""}}});
  }
  // The window opens again on the document's draft, its line already there.
  const auto open_with_line = [this]() -> tarvin::LineEntryWindow& {
    // On the first opening the grid holds only its title row and D001 is added; later openings
    // find the line in the draft, and adding it again would make a duplicate. The lambda returns a
    // reference, so it can use EXPECT but not ASSERT, which needs a void function.
    tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
    if (rt::GridRowCount(e.单据编辑表.Grid()) == 1) {
      ChooseCategory("鞋帽");
      AddFromNavigator("D001");
    }
    EXPECT_EQ(rt::GridRowCount(e.单据编辑表.Grid()), 2);
    return e;
  };
  // Each way of saving gets its own quantity, so the 3 left in the draft by the first pass cannot
  // satisfy the second.
  for (const auto& [by_key, quantity, amount] :
       {std::tuple{true, "3", "300"}, std::tuple{false, "4", "400"}}) {
    SCOPED_TRACE(by_key);
    tarvin::LineEntryWindow& e = open_with_line();
    ASSERT_TRUE(rt::test::ClickGridCell(e.单据编辑表.Handle(), 1, 5));
    rt::test::TypeText(e.单据编辑表.Handle(), quantity);
    rt::test::ProcessPendingEvents();
    // The case only counts while the editor is still open. Had the typed text already been
    // committed, saving would have nothing left to take over.
    ASSERT_TRUE(rt::test::GridIsEditing(e.单据编辑表.Handle()));
    if (by_key)
      Press(e.单据编辑表.Handle(), 119);  // F8
    else
      rt::test::Click(e.CommandButton(2).Handle());
    rt::test::ProcessPendingEvents();
    const std::vector<tarvin::DocLine> saved = tarvin::ParseDocContent(DraftContent());
    // The title row is not part of the draft, so its content parses to the single goods line.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][tarvin::line_col::kQuantity], quantity);
    EXPECT_EQ(saved[0][tarvin::line_col::kAmount], amount);
    EXPECT_EQ(rt::GridCellText(window->物流高级表.Grid(), 1, tarvin::line_col::kAmount), amount);
  }

  // A quantity the cell refuses keeps the window and the draft as they were.
  tarvin::LineEntryWindow& e = open_with_line();
  // The draft now holds the 4 saved by the button pass. An x is no quantity, so the save has to
  // stop at the open editor, show one box and return false without touching that line.
  const std::string before = DraftContent();
  ASSERT_TRUE(rt::test::ClickGridCell(e.单据编辑表.Handle(), 1, 5));
  rt::test::TypeText(e.单据编辑表.Handle(), "x");
  rt::test::ProcessPendingEvents();
  ExpectBox();
  EXPECT_FALSE(e.SaveEntryLines());
  EXPECT_TRUE(e.明细窗体.Exists());
  EXPECT_EQ(DraftContent(), before);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
