// The preferences window 打印设置: what a first opening shows, the key-capture boxes, saving each
// page into the mode folder's zovo.ini (and telling a failed write), and what closing gives back
// to the document window.
#include <functional>

#include "doc_preferences_fixture.h"
#include "documents/printing/receipt.h"
#include "documents/window/document_window.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/text.h"

namespace {

using documents_test::PreferencesFixture;
using tarvin::DocPreferences;
using tarvin::DocumentMode;

class PreferencesTest : public PreferencesFixture {};

// This case pins what each page offers before anything is saved, so a changed default shows up
// here. The window opens in sales mode, the fixture's default.
TEST_F(PreferencesTest, FirstOpeningShowsTheDefaultsOfEveryPage) {
  DocPreferences& p = OpenPreferences();
  EXPECT_TRUE(p.每页3单.Value());
  EXPECT_FALSE(p.页分割2单.Value() || p.整单单选框.Value());
  for (rt::CheckBox* box : {&p.上次编号选择框, &p.往来余额选择框, &p.目前余额选择框}) {
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(box->Caption(), "是");
  }
  const std::vector<std::string> names = rt::Split(std::string(tarvin::kDefaultHotKeyNames), "/");
  // The sixteen boxes are two groups of eight, the document window's first and the item window's
  // after them. Both start from the same eight names, so n = 8, the ninth box, is compared with
  // names[0] again.
  for (std::size_t n = 0; n < 16; ++n) EXPECT_EQ(p.名框[n].Text(), names[n % 8]) << n;
  const rt::GridHandle grid = p.高级表格3.Grid();
  // Row 0 is the title row, so twelve rows hold eleven discounts.
  ASSERT_EQ(rt::GridRowCount(grid), 12);
  EXPECT_EQ(rt::GridCellText(grid, 0, 0) + rt::GridCellText(grid, 0, 1), "名称折扣");
  EXPECT_EQ(rt::GridCellText(grid, 1, 0) + rt::GridCellText(grid, 1, 1), "九九折0.99");
  EXPECT_EQ(rt::GridCellText(grid, 10, 0) + rt::GridCellText(grid, 10, 1), "五折0.5");
  // The last two rows are not in falling order: 0.55 follows 0.5. The row order matters because
  // saving joins the rows from top to bottom.
  EXPECT_EQ(rt::GridCellText(grid, 11, 0) + rt::GridCellText(grid, 11, 1), "五五折0.55");
  EXPECT_EQ(rt::GridColumnKind(grid, 1), rt::kGridColumnNumber);
  for (rt::RadioButton* chosen : {&p.单选框2, &p.条码框2, &p.详情框1, &p.正方框, &p.全部详情框})
    EXPECT_TRUE(chosen->Value()) << chosen->Name();
  EXPECT_EQ(p.编辑框1.Text(), "审核");
  // Index -1 means that no entry is chosen.
  EXPECT_EQ(p.组合框1.ListIndex(), -1);
  // The receipt page shows what the receipt prints without [小票]: bill paper, no footers, no remark.
  EXPECT_EQ(p.小票标题.Text(), tarvin::kDefaultReceiptTitle);
  EXPECT_EQ(p.小票纸张.ListIndex(), 2);
  EXPECT_FALSE(p.图片框2.Visible());
  EXPECT_EQ(p.小票高.Text(), "2970");
  EXPECT_EQ(p.小票页脚1.Text() + p.小票页脚2.Text(), "");
  EXPECT_EQ(p.小票分数.Text(), "1");
  // Ten ticks with item 10 clear means items 0 to 9 are the ticked ones. Item 10 is the remark:
  // ticking it is what stores 备注 as 真 in the receipt case below.
  EXPECT_EQ(p.小票项目.TickedCount(), 10);
  EXPECT_FALSE(p.小票项目.Ticked(10));
  EXPECT_TRUE(p.用户宣传框.Text() == "欢迎光临，谢谢惠顾" && p.宣传框.Value() == 1);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PreferencesTest, NameBoxesTakeEveryKeyAndShowOnlyItsName) {
  DocPreferences& p = OpenPreferences();
  // The box number counts from 1, hence the -1 at 名框: 1 to 8 belong to the document window and 9
  // to 16 to the item window. The code is the decimal virtual-key code expected in the file; VK_F1
  // is 112, so VK_F1 + 9 is 121, F10.
  const struct {
    int box;
    rt::UINT vk;
    rt::UINT keys;
    const char* name;
    const char* code;
  } cases[] = {
      {3, rt::VK_HOME, 0, "Home", "36"},
      {1, rt::VK_TAB, 0, "Tab", "9"},
      {2, rt::VK_RETURN, 0, "Enter", "13"},
      {4, rt::VK_ESCAPE, 0, "Esc", "27"},
      {5, rt::VK_F1 + 9, 0, "F10", "121"},
      {6, rt::VK_MENU, 0, "Alt", "18"},
      {7, 'Q', 0, "Q", "81"},
      {9, rt::VK_OEM_1, 0, ";", "186"},
      {16, rt::VK_F1 + 11, 0, "F12", "123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt::EditBox& box = p.名框[c.box - 1];
    rt::test::PressKey(box.Handle(), c.vk, c.keys);
    // Pending events are run before the checks, so that a focus change or a close which the key
    // had merely posted would have happened by now.
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(box.Text(), c.name);
    // Tab, Enter and Esc neither move the focus nor close the window.
    EXPECT_TRUE(box.HasFocus());
    EXPECT_TRUE(p.IsOpen());
  }
  // The answer is queued before the click, because the message box runs its own loop inside Click
  // and the click returns only once the box has been answered.
  ExpectNote();
  p.快捷设置按钮.Click();
  // The list is in box order, not in the order the keys were pressed. Box 8 was never touched and
  // keeps its default F8, stored as 119.
  EXPECT_EQ(Stored("商品单据快捷", "物流名"), "Tab/Enter/Home/Esc/F10/Alt/Q/F8");
  EXPECT_EQ(Stored("商品单据快捷", "物流数"), "9/13/36/27/121/18/81/119");
  EXPECT_EQ(Stored("商品单据快捷", "明细名"), ";/F2/F3/F4/F5/F6/F7/F12");
  EXPECT_EQ(Stored("商品单据快捷", "明细数"), "186/113/114/115/116/117/118/123");
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  // The document window's legend follows the saved names.
  EXPECT_NE(window->BottomCell(3, 2).find("单据类别/Tab"), std::string::npos);
}

TEST_F(PreferencesTest, AKeyGivenTwiceInOneWindowIsRefusedAndAcrossWindowsIsKept) {
  // The window registers each key once: the second function on a key would never be reached.
  DocPreferences& p = OpenPreferences();
  // Each box is given F2, which another box of its own group holds by default: box 1 meets box 2,
  // and box 16 meets box 10.
  const struct {
    int box;
    const char* message;
  } refused[] = {
      {1, "单据窗口快捷键“F2”用了两次，同一个窗口快捷键不能相同|48|提示"},
      {16, "商品明细窗口快捷键“F2”用了两次，同一个窗口快捷键不能相同|48|提示"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.box);
    rt::test::PressKey(p.名框[c.box - 1].Handle(), rt::VK_F1 + 1);
    rt::test::ProcessPendingEvents();
    notes.clear();
    ExpectNote();
    p.快捷设置按钮.Click();
    EXPECT_EQ(notes, std::vector<std::string>{c.message});
    // Both lists must be missing, although just one window has the clash: the check comes before
    // the first write, so a refusal never leaves one list saved without the other.
    EXPECT_EQ(Stored("商品单据快捷", "物流数"), "<none>");
    EXPECT_EQ(Stored("商品单据快捷", "明细数"), "<none>");
    // F9 (112 + 8 = 120) replaces the clashing key, so the next round fails for its own duplicate
    // alone. After both rounds boxes 1 and 16 each hold F9, which the save below must accept.
    rt::test::PressKey(p.名框[c.box - 1].Handle(), rt::VK_F1 + 8);
    rt::test::ProcessPendingEvents();
  }
  // F9 now serves one function of each window.
  notes.clear();
  ExpectNote();
  p.快捷设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  // 120 stands first here and last in the other list, and the remaining places keep their
  // defaults.
  EXPECT_EQ(Stored("商品单据快捷", "物流数"), "120/113/114/115/116/117/118/119");
  EXPECT_EQ(Stored("商品单据快捷", "明细数"), "112/113/114/115/116/117/118/120");
}

TEST_F(PreferencesTest, HotKeyNamesComeFromTheTableAndOtherCodesAreTheirCharacter) {
  EXPECT_EQ(tarvin::DocHotKeyTable().size(), 46u);
  EXPECT_EQ(tarvin::HotKeyName(112), "F1");
  // The function keys run on from 112, so 127 = 112 + 15 is F16.
  EXPECT_EQ(tarvin::HotKeyName(127), "F16");
  EXPECT_EQ(tarvin::HotKeyName(192), "\\");
  EXPECT_EQ(tarvin::HotKeyName(8), "退格");
  EXPECT_EQ(tarvin::HotKeyName(65), "A");
}

TEST_F(PreferencesTest, ClosingWithoutSavingKeepsTheFileAndGivesTheStoredKeysBack) {
  // Only the numbers are stored, not the names. That makes the missing 物流名 further down proof that
  // closing saved nothing. F9 (120) replaces F1 as the first function's key, so the stored keys
  // can be told from the defaults.
  ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(context.sales_folder, "zovo.ini"), "商品单据快捷", "物流数",
                               "120/113/114/115/116/117/118/119"));
  DocPreferences& p = OpenPreferences();
  // The document window let its keys go before the window opened.
  for (int id : State().hot_keys.Keys().ids) EXPECT_EQ(id, 0);
  // Two changes are left unsaved, with different fates on closing: the typed key is dropped, while
  // the chosen column display takes effect in the document window without reaching the file.
  rt::test::PressKey(p.名框[0].Handle(), rt::VK_HOME);
  Toggle(p.单选框1.Handle());
  ASSERT_TRUE(p.单选框1.Value());
  p.打印设置.Close();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Stored("商品单据快捷", "物流数"), "120/113/114/115/116/117/118/119");
  EXPECT_EQ(Stored("商品单据快捷", "物流名"), "<none>");
  // An id of 0 marks a key that is not registered, so positive ids show that the document window
  // has taken its keys back.
  for (int id : State().hot_keys.Keys().ids) EXPECT_GT(id, 0);
  // The stored F9 opens the type list again, as the first key does.
  rt::test::PressKey(window->物流高级表.Handle(), rt::VK_F1 + 8);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(window->单据类型框.HasFocus());
  // The first column shows the goods code, chosen though never saved.
  const int width = window->物流高级表.Width() * 14 / 100;
  // The shown column takes 14 percent of the table's width, in whole pixels by integer division,
  // and the other column is hidden by a width of 0.
  EXPECT_EQ(rt::GridColumnWidth(window->物流高级表.Grid(), 1), width);
  EXPECT_EQ(rt::GridColumnWidth(window->物流高级表.Grid(), 0), 0);
  EXPECT_EQ(Stored("编号显示方式", "编号显示"), "<none>");
}

TEST_F(PreferencesTest, PrintPageWithoutALayoutSavesTheHintKeysButNoLayout) {
  // No radio button stands for 9, so the page opens with no layout chosen. The odd value also
  // shows whether a save touches the key.
  ASSERT_TRUE(
      rt::WriteIniItem(rt::JoinPath(context.sales_folder, "zovo.ini"), "商品单据设置", "分页方式", "9"));
  DocPreferences& p = OpenPreferences();
  EXPECT_FALSE(p.页分割2单.Value() || p.每页3单.Value() || p.整单单选框.Value());
  Toggle(p.上次编号选择框.Handle());
  EXPECT_EQ(p.上次编号选择框.Caption(), "否");
  p.对账标题框.SetText("尊敬的客户：");
  ExpectNote();
  p.打印设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  // With no layout chosen the save leaves the key alone, so the 9 survives while the other keys of
  // the page are written.
  EXPECT_EQ(Stored("商品单据设置", "分页方式"), "9");
  // The hint is printed as its layout prints it: no switch or font of its own is offered.
  EXPECT_EQ(Stored("商品单据设置", "对账信息") + Stored("商品单据设置", "对账信息字体"), "<none><none>");
  EXPECT_EQ(Stored("商品单据设置", "信息标题"), "尊敬的客户：");
  // The three captions are joined in the order 上次单号, 上次余额, 本次余额. Only the first box was switched
  // off, which gives 否 followed by two 是.
  EXPECT_EQ(Stored("商品单据设置", "上次单号") + Stored("商品单据设置", "上次余额") +
                Stored("商品单据设置", "本次余额"),
            "否是是");
  // With a layout chosen it is saved too.
  Toggle(p.整单单选框.Handle());
  ExpectNote();
  p.对账信息按钮.Click();
  // 整单单选框 is stored as 3 and replaces the 9.
  EXPECT_EQ(Stored("商品单据设置", "分页方式"), "3");
}

TEST_F(PreferencesTest, NineItemUserInfoGetsAnEmptyUntickedSloganAndSavesItAsABlank) {
  const std::string zovo = rt::JoinPath(context.sales_folder, "zovo.ini");
  // In 用户有, a stands for a ticked item and b for an unticked one. The two lists run in parallel,
  // so the b in third place belongs to the address, the third text of 用户名. Both have nine items,
  // one short of the ten the page saves: the slogan is the missing tenth.
  ASSERT_TRUE(rt::WriteIniItem(zovo, "用户信息", "用户有", "a|a|b|a|a|a|a|a|a"));
  ASSERT_TRUE(rt::WriteIniItem(zovo, "用户信息", "用户名", "宋体,12|本店|地址|网址|电话|手机|传真|邮箱|QQ"));
  DocPreferences& p = OpenPreferences();
  EXPECT_EQ(p.宣传框.Value(), 0);
  EXPECT_EQ(p.用户宣传框.Text(), "");
  EXPECT_EQ(p.用户地址框.Value(), 0);
  EXPECT_EQ(p.用户qq文框.Text(), "QQ");
  ExpectNote();
  p.对账信息按钮1.Click();
  // The save brings the old list up to ten items, with b for the slogan that was shown unticked.
  // The address keeps its b.
  EXPECT_EQ(Stored("用户信息", "用户有"), "a|a|b|a|a|a|a|a|a|b");
  // The blank is in the file; the INI reader drops blanks around values.
  std::string file;
  ASSERT_TRUE(rt::ReadFileBytes(Zovo(), file));
  EXPECT_NE(file.find("用户名=宋体,12|本店|地址|网址|电话|手机|传真|邮箱|QQ| "), std::string::npos);
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
}

TEST_F(PreferencesTest, ReceiptPageStoresItsKeysWithTheCopiesTheReceiptReads) {
  DocPreferences& p = OpenPreferences();
  ShowPage(p, tarvin::pref_page::kReceipt);
  // Entry 3 brings up 图片框2 and entry 2 hides it again, so the picture box follows the choice in
  // both directions and the paper ends at 2, the value saved below.
  ASSERT_TRUE(rt::test::ChooseComboItem(p.小票纸张.Handle(), 3));
  EXPECT_TRUE(p.图片框2.Visible());
  ASSERT_TRUE(rt::test::ChooseComboItem(p.小票纸张.Handle(), 2));
  EXPECT_FALSE(p.图片框2.Visible());
  p.小票分数.SetText("3");
  ASSERT_TRUE(rt::test::TickItem(p.小票项目.Handle(), 10));
  ExpectNote();
  p.小票设置按钮.Click();
  // The paper is stored as its index in the list, counted from 0.
  EXPECT_EQ(Stored("小票", "纸张"), "2");
  EXPECT_EQ(Stored("小票", "分数"), "3");
  EXPECT_EQ(Stored("小票", "方向"), "1");
  EXPECT_EQ(Stored("小票", "高度"), "2970");
  EXPECT_EQ(Stored("小票", "标题"), std::string(tarvin::kDefaultReceiptTitle));
  EXPECT_EQ(Stored("小票", "备注"), "真");
  EXPECT_EQ(Stored("小票", "日期"), "真");
  // The count of copies belongs under 分数. The name of the control must not appear as a second key
  // that the receipt would not follow.
  EXPECT_EQ(Stored("小票", "小票分数"), "<none>");
}

TEST_F(PreferencesTest, SavingTheFirstShownReceiptPageKeepsWhatTheReceiptPrints) {
  DocPreferences& p = OpenPreferences();
  // This is read before the save, while the section is still missing, so it holds the receipt's
  // own defaults.
  const tarvin::ReceiptSettings before = tarvin::ReadReceiptSettings(Zovo());
  ShowPage(p, tarvin::pref_page::kReceipt);
  ExpectNote();
  p.小票设置按钮.Click();
  // The save must really have written the section. Without this stop, two reads of an unsaved file
  // would agree and the comparisons below would pass for nothing.
  ASSERT_EQ(Stored("小票", "纸张"), "2");
  const tarvin::ReceiptSettings after = tarvin::ReadReceiptSettings(Zovo());
  EXPECT_EQ(tarvin::ReceiptPaperOf(after).name, tarvin::ReceiptPaperOf(before).name);
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_EQ(after.footer1 + "|" + after.footer2, before.footer1 + "|" + before.footer2);
  EXPECT_EQ(after.remark, before.remark);
  EXPECT_EQ(after.date && after.cash && after.points, before.date && before.cash && before.points);
  EXPECT_EQ(after.title, before.title);
  EXPECT_EQ(after.copies, before.copies);
}

TEST_F(PreferencesTest, DiscountGridSavesItsRowsAndATitleOnlyGridWritesNothing) {
  DocPreferences& p = OpenPreferences();
  const rt::GridHandle grid = p.高级表格3.Grid();
  // Three rows are the title, the default 九九折 and one row to overwrite.
  rt::GridSetRowCount(grid, 3);
  rt::GridSetCellText(grid, 2, 0, "会员价");
  rt::GridSetCellText(grid, 2, 1, "");
  ExpectNote();
  p.快捷设置按钮1.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"保存完成！|64|"});
  EXPECT_EQ(Stored("折扣", "名称"), "九九折&会员价");
  // The blank rate keeps its place after the separator, so names and rates still pair up by
  // position: 九九折 with 0.99 and 会员价 with nothing.
  EXPECT_EQ(Stored("折扣", "折扣"), "0.99&");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(State().discount_list.Items(), (Pairs{{"九九折", "0.99"}, {"会员价", ""}}));
  // Only the title row left: nothing written, nothing said.
  rt::GridSetRowCount(grid, 1);
  // No answer is queued for this click, as none may be needed; the count of notes stays at the one
  // from the first save.
  p.快捷设置按钮1.Click();
  EXPECT_EQ(notes.size(), 1u);
  EXPECT_EQ(Stored("折扣", "名称"), "九九折&会员价");
  EXPECT_TRUE(surprises.empty());
}

// The title leads the reconciliation hint, which checkout stores as an item of the document's 综合,
// whose items "$" parts: typed, it is refused naming the field; held by the file already, the page
// is not saved with it.
TEST_F(PreferencesTest, TheHintTitleRefusesTheSeparatorOfTheDocumentItGoesInto) {
  // Loaded from the file, the text meets no typing check, so the save is the step that has to
  // refuse it.
  ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(context.sales_folder, "zovo.ini"), "商品单据设置", "信息标题",
                               "对账$单"));
  DocPreferences& p = OpenPreferences();
  ShowPage(p, tarvin::pref_page::kHint);
  ExpectNote();
  p.打印设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"信息标题“对账$单”中不能有分隔符“$”，请修改|16|提示"});
  // 上次单号 is a valid item of the same page. It stays out as well, because the refusal comes before
  // anything is written.
  EXPECT_EQ(Stored("商品单据设置", "上次单号"), "<none>");
  p.对账标题框.SetText("");
  notes.clear();
  ExpectNote();
  // Type sends the text as keystrokes, unlike SetText. The $ is dropped with a note and the
  // characters after it still arrive, which leaves 对账单.
  rt::test::Type(p.对账标题框.Handle(), "对账$单");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(notes, std::vector<std::string>{"信息标题中不能有分隔符“$”|48|提示"});
  EXPECT_EQ(p.对账标题框.Text(), "对账单");
  notes.clear();
  ExpectNote();
  p.打印设置按钮.Click();
  EXPECT_EQ(Stored("商品单据设置", "信息标题"), "对账单");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PreferencesTest, TextsHoldingTheSeparatorOfTheirListAreRefusedAndNothingWritten) {
  DocPreferences& p = OpenPreferences();
  const rt::GridHandle discounts = p.高级表格3.Grid();
  // The order of the cases matters, because the texts are not put back between them. The rate case
  // still reports 八&折, since names are checked before rates. Once the font holds a separator it is
  // reported in the later shop cases too, being the first item of 用户名.
  const struct {
    const char* what;
    std::function<void()> type;
    rt::Button& save;
    const char* separator;
    const char* key;   // of the list the save writes
    const char* item;  // the first item of the lists holding it; earlier cases' texts stay typed
  } cases[] = {
      {"discount name", [&] { rt::GridSetCellText(discounts, 1, 0, "八&折"); }, p.快捷设置按钮1, "&", "名称",
       "八&折"},
      {"discount rate", [&] { rt::GridSetCellText(discounts, 1, 1, "0.8&"); }, p.快捷设置按钮1, "&", "折扣",
       "八&折"},
      {"shop name", [&] { p.用户名文框.SetText("本|店"); }, p.对账信息按钮1, "|", "用户名", "本|店"},
      {"shop font", [&] { p.用户字体框.SetText("宋体|12"); }, p.对账信息按钮1, "|", "用户名", "宋体|12"},
      {"shop address", [&] { p.用户地址文框.SetText("路|号"); }, p.对账信息按钮1, "|", "用户名", "宋体|12"},
      {"shop phone", [&] { p.用户电话文框.SetText("|"); }, p.对账信息按钮1, "|", "用户名", "宋体|12"},
      {"shop slogan", [&] { p.用户宣传框.SetText("欢迎|光临"); }, p.对账信息按钮1, "|", "用户名", "宋体|12"},
  };
  // A copy of the open document's list, to show at the end that the refused saves changed neither
  // the file nor the list in memory.
  const auto discount_list = State().discount_list.Items();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.type();
    notes.clear();
    ExpectNote();
    c.save.Click();
    EXPECT_EQ(notes, std::vector<std::string>{"“" + std::string(c.item) + "”中不能有分隔符“" +
                                              std::string(c.separator) + "”，请修改|16|提示"});
    // The separator also tells which section the save would have written. It is compared as a
    // std::string because two const char* values would compare their addresses.
    EXPECT_EQ(Stored(c.separator == std::string("&") ? "折扣" : "用户信息", c.key), "<none>");
  }
  EXPECT_EQ(Stored("用户信息", "用户有"), "<none>");
  EXPECT_EQ(State().discount_list.Items(), discount_list);
  EXPECT_TRUE(surprises.empty());
}

// A page is one change of zovo.ini: a shop name pasted with its line end keeps the page's every item
// out (the flags of 用户有 as well as 用户名), and the window shows the writer's reason.
TEST_F(PreferencesTest, APageWithAnItemTheFileCannotHoldWritesNothingAndSaysWhy) {
  DocPreferences& p = OpenPreferences();
  ShowPage(p, tarvin::pref_page::kUserInfo);
  // The address is unticked so that the page also has a valid change, which must be held back
  // together with the bad name.
  Toggle(p.用户地址框.Handle());
  p.用户名文框.SetText("本店\r\n");
  ExpectNote();
  p.对账信息按钮1.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"设置内容含有换行，无法保存：用户名|16|提示"});
  EXPECT_EQ(Stored("用户信息", "用户有"), "<none>");
  EXPECT_EQ(Stored("用户信息", "用户名"), "<none>");

  // Only the line end is taken away. The refused save has left the page as it was, so the address
  // is still unticked.
  p.用户名文框.SetText("本店");
  notes.clear();
  ExpectNote();
  p.对账信息按钮1.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  // The third flag is the address unticked above; the last is the slogan, ticked by default.
  EXPECT_EQ(Stored("用户信息", "用户有"), "a|a|b|a|a|a|a|a|a|a");
  // Item 0 of the list is the font, so the shop name is item 1.
  EXPECT_EQ(rt::Split(Stored("用户信息", "用户名"), "|")[1], "本店");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PreferencesTest, DiscountsAndReceiptSizesAreTypedFiguresKeptAsTheirNumbers) {
  DocPreferences& p = OpenPreferences();
  const rt::GridHandle discounts = p.高级表格3.Grid();
  const auto discount_list = State().discount_list.Items();
  // Each row breaks one rule, and the message tells which check caught it. For the copies, 1,000
  // is read as one thousand and fails the limit of 999; 0,125 is no properly grouped number and
  // fails as not being an integer; 3000000000 is stopped by the int range before the limit of 999
  // is considered.
  const struct {
    const char* what;
    std::function<void()> type;
    rt::Button& save;
    const char* message;
  } refused[] = {
      {"a discount in words", [&] { rt::GridSetCellText(discounts, 1, 1, "九折"); }, p.快捷设置按钮1,
       "折扣：比率格式错误，请重新输入|48|"},
      {"a discount in percent", [&] { rt::GridSetCellText(discounts, 1, 1, "90%"); }, p.快捷设置按钮1,
       "折扣：比率格式错误，请重新输入|48|"},
      {"a discount below zero", [&] { rt::GridSetCellText(discounts, 1, 1, "-0.9"); }, p.快捷设置按钮1,
       "折扣：不能为负数，请重新输入|48|"},
      {"a width with its unit", [&] { p.小票宽.SetText("210mm"); }, p.小票设置按钮,
       "宽度：数字格式错误，请重新输入|48|提示"},
      {"no height", [&] { p.小票高.SetText(""); }, p.小票设置按钮, "高度：请填写数字|48|提示"},
      {"a fraction of a copy", [&] { p.小票分数.SetText("1.5"); }, p.小票设置按钮,
       "分数：请输入整数|48|提示"},
      // Figures the printing cannot use: sizes past 300 cm, margins past the paper, no copies count.
      {"a width past 300 cm", [&] { p.小票宽.SetText("3000000000"); }, p.小票设置按钮,
       "宽度：请输入1到30000之间的数字|48|提示"},
      {"a negative margin", [&] { p.小票上.SetText("-15"); }, p.小票设置按钮,
       "上边距：请输入0到2970之间的数字|48|提示"},
      {"a margin past the A4 paper",
       [&] {
         // This paper allows a left margin of up to 2100, and 2,101 is read as 2101, one too many.
         // The paper stays chosen for the later cases, as the loop does not put it back.
         p.小票纸张.SetListIndex(0);
         p.小票左.SetText("2,101");
       },
       p.小票设置按钮, "左边距：请输入0到2100之间的数字|48|提示"},
      {"copies past an int", [&] { p.小票分数.SetText("3000000000"); }, p.小票设置按钮,
       "分数：整数超出范围（绝对值不能超过2147483647）|48|提示"},
      {"copies past the printer's", [&] { p.小票分数.SetText("1,000"); }, p.小票设置按钮,
       "分数：请输入1到999之间的整数|48|提示"},
      // The receipt prints once at least: no count of 0 is kept that the print would not obey.
      {"no copies", [&] { p.小票分数.SetText("0"); }, p.小票设置按钮, "分数：请输入1到999之间的整数|48|提示"},
      {"copies written small", [&] { p.小票分数.SetText("0,125"); }, p.小票设置按钮,
       "分数：请输入整数|48|提示"},
  };
  // The valid figures shown at first are kept so that each round can restore them.
  const std::string discount = rt::GridCellText(discounts, 1, 1);
  const std::string width = p.小票宽.Text(), height = p.小票高.Text(), copies = p.小票分数.Text();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    // Everything typed by earlier rounds is put back first. Otherwise an old mistake could be
    // reported in place of the one under test.
    rt::GridSetCellText(discounts, 1, 1, discount);
    p.小票宽.SetText(width);
    p.小票高.SetText(height);
    p.小票分数.SetText(copies);
    p.小票上.SetText("");
    p.小票左.SetText("");
    c.type();
    notes.clear();
    ExpectNote();
    c.save.Click();
    EXPECT_EQ(notes, std::vector<std::string>{c.message});
    EXPECT_EQ(Stored("折扣", "折扣"), "<none>");
    EXPECT_EQ(Stored("小票", "宽度"), "<none>");
  }
  EXPECT_EQ(State().discount_list.Items(), discount_list);
  // The digits are full-width and the width below has a grouping comma. Both are accepted and
  // stored in plain form, as 0.9 and 2100, and the grid cell is rewritten to match.
  rt::GridSetCellText(discounts, 1, 1, "０.９");
  p.小票宽.SetText("2,100");
  p.小票高.SetText(height);
  p.小票分数.SetText(copies);
  notes.clear();
  // Two answers are queued, one for each of the two saves that follow.
  ExpectNote();
  ExpectNote();
  p.快捷设置按钮1.Click();
  p.小票设置按钮.Click();
  EXPECT_EQ(rt::Split(Stored("折扣", "折扣"), "&").front(), "0.9");
  EXPECT_EQ(rt::GridCellText(discounts, 1, 1), "0.9");
  EXPECT_EQ(Stored("小票", "宽度"), "2100");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PreferencesTest, PurchaseWindowShutsTheDiscountPageAndKeepsItsList) {
  DocPreferences& p = OpenPreferences(DocumentMode::kPurchase);
  EXPECT_FALSE(p.高级表格3.Enabled());
  EXPECT_FALSE(p.快捷设置按钮1.Enabled());
  // An entry the grid does not hold, so a list replaced from the grid would be noticed.
  State().discount_list.Replace({{"旧", "1"}});
  ExpectNote();
  // The page's button is disabled in a purchase window, so the save is called directly. It must
  // leave the open document's list as it is.
  p.SaveDiscountList();
  EXPECT_EQ(State().discount_list.Items().size(), 1u);
  EXPECT_EQ(State().discount_list.Items()[0].first, "旧");
}

TEST_F(PreferencesTest, DiscountListFollowsTheStoredKeys) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The names decide the length of the list: a missing rate becomes empty, a surplus rate is
  // dropped, and with no names at all the list in memory is left alone.
  const struct {
    const char* what;
    const char* names;
    const char* rates;
    Pairs expected;
  } cases[] = {
      {"fewer rates than names",
       "九折&八折&七折",
       "0.9&0.8",
       {{"九折", "0.9"}, {"八折", "0.8"}, {"七折", ""}}},
      {"more rates than names", "九折", "0.9&0.8", {{"九折", "0.9"}}},
      {"no name keeps the list", "", "0.9", {{"旧", "1"}}},
  };
  Open(DocumentMode::kSales);
  ASSERT_EQ(State().discount_list.Items().size(), 11u);  // the window's load step
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(rt::WriteIniItem(Zovo(), "折扣", "名称", c.names));
    ASSERT_TRUE(rt::WriteIniItem(Zovo(), "折扣", "折扣", c.rates));
    // The list is reset before each load, so the last case can tell a kept list from one left
    // behind by the case before.
    State().discount_list.Replace({{"旧", "1"}});
    tarvin::LoadDiscountList(*documents);
    EXPECT_EQ(State().discount_list.Items(), c.expected);
  }
}

TEST_F(PreferencesTest, DisplayAndOtherPagesSaveTheirChoices) {
  // 1 is not the default barcode choice, so finding 条码框1 chosen shows that the page was filled
  // from the file.
  ASSERT_TRUE(
      rt::WriteIniItem(rt::JoinPath(context.sales_folder, "zovo.ini"), "明细条码方式", "条码显示", "1"));
  DocPreferences& p = OpenPreferences();
  ShowPage(p, tarvin::pref_page::kDisplay);
  EXPECT_TRUE(p.条码框1.Value());
  Toggle(p.长方框.Handle());
  Toggle(p.只图片框.Handle());
  ExpectNote();
  p.对账信息按钮3.Click();
  // Two one-digit values are joined: 2 for 长方框 and 1 for 只图片框.
  EXPECT_EQ(Stored("详情图片方式", "图形") + Stored("详情图片方式", "详情"), "21");
  // The barcode choice is saved back as the 1 it was loaded with, and the untouched number display
  // is written as its default 2.
  EXPECT_EQ(Stored("明细条码方式", "条码显示") + Stored("编号显示方式", "编号显示"), "12");
  ShowPage(p, tarvin::pref_page::kOther);
  ASSERT_TRUE(rt::test::ChooseComboItem(p.组合框1.Handle(), 2));
  p.编辑框1.SetText("复核");
  ExpectNote();
  p.对账信息按钮2.Click();
  // The choice is stored as its list index, 2, followed here by the new name.
  EXPECT_EQ(Stored("审核栏", "编号") + Stored("审核栏", "名称"), "2复核");
  EXPECT_EQ(notes, (std::vector<std::string>{"完成|32|", "完成|32|"}));
}

TEST_F(PreferencesTest, AFailedWriteSaysWhy) {
  DocPreferences& p = OpenPreferences();
  // The file cannot be written when a folder stands in its place (the window's load may have
  // written the file already).
  rt::RemoveFile(Zovo());
  // The file has to be gone first, because a folder cannot be created under a name that a file
  // still holds.
  ASSERT_TRUE(rt::CreateFolder(Zovo()));
  ExpectNote();
  p.小票设置按钮.Click();
  ExpectNote();
  p.快捷设置按钮1.Click();
  const std::string why = "无法读取设置文件：" + Zovo();
  // Both pages pass on the same reason and differ only in the title: 提示 for the receipt page, none
  // for the discount page.
  EXPECT_EQ(notes, (std::vector<std::string>{why + "|16|提示", why + "|16|"}));
}

TEST_F(PreferencesTest, RestoringDefaultKeysWritesThemWithoutAMessage) {
  DocPreferences& p = OpenPreferences();
  // Box 10 is the second of the item window, whose default is F2. The changed key is never saved,
  // so the button has to replace it in the box as well as write the file.
  rt::test::PressKey(p.名框[9].Handle(), rt::VK_HOME);
  p.按钮6.Click();
  EXPECT_EQ(p.名框[9].Text(), "F2");
  // The button writes the lists of both windows at once, without a press of the save button.
  EXPECT_EQ(Stored("商品单据快捷", "明细数"), "112/113/114/115/116/117/118/119");
  EXPECT_EQ(Stored("商品单据快捷", "物流名"), "F1/F2/F3/F4/F5/F6/F7/F8");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
