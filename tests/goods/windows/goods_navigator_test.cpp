// The goods navigator driven as a user drives it: its buttons, its category tree and its list.
#include "goods/windows/goods_navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "goods/goods_texts.h"
#include "goods/windows/goods_windows.h"
#include "goods_windows_fixture.h"
#include "runtime/app/app.h"
#include "runtime/ini/ini.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/text/random.h"
#include "runtime/win/window.h"

namespace {

using namespace tarvin;

class GoodsNavigatorTest : public goods_test::GoodsWindowsFixture {
 protected:
  GoodsNavigatorTest() {
    AddWarehouses({{401, "总仓"}});
    AddCategory("服装", 1, 1);
    AddCategory("男士服装", 2, 1);
    AddCategory("男士服装2", 2, 2);
    AddPlainGoods("101", "衬衫", "服装\\男士服装");
    AddPlainGoods("102", "西裤", "服装\\男士服装2");
    AddPlainGoods("103", "外套", "服装");
  }
  std::string Ini() const { return rt::JoinPath(context.goods_folder, "zovo.ini"); }
};

TEST_F(GoodsNavigatorTest, GoodsEntryOpensTheNavigatorWithEveryGoodsItemAndTheEditorOnTheFirst) {
  RegisterGoodsWindows(goods, goods_ui);
  std::vector<std::string> codes;
  std::string editor_code;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "商品录入导航");
    const rt::GridHandle grid = rt::test::FindControl(loop.window, "导航表");
    for (int r = 2; r < rt::GridRowCount(grid); ++r) codes.push_back(rt::GridCellText(grid, r, 0));
    WaitForEditor();
    const rt::HWND editor = rt::test::FindForm("商品属性录入");
    editor_code = rt::test::ControlText(rt::test::FindControl(editor, "编号框"));
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  goods.GoodsModuleEntry(2, 0);
  EXPECT_EQ(codes, (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(editor_code, "101");
  EXPECT_EQ(goods.Tables().OpenCount(), 0);
}

TEST_F(GoodsNavigatorTest, TheCategoryPanelOpensAndClosesAndClosingShowsAllGoods) {
  Open();
  EXPECT_EQ(navigator.属性分类框.Width(), 0);
  PressNavigatorButton(1);
  EXPECT_EQ(navigator.buttons[0]->Text(), "隐藏分类");
  EXPECT_EQ(navigator.属性分类框.Width(), GoodsNavigator::kPanelWidth);
  EXPECT_EQ(navigator.导航表.Left(), navigator.属性分类框.Left() + GoodsNavigator::kPanelWidth + 4);

  ASSERT_TRUE(rt::test::ChooseTreeItem(navigator.属性分类框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(ListCodes(), std::vector<std::string>{"101"}) << "a sibling with a longer title is not listed";
  EXPECT_EQ(navigator.CurrentCategoryPath(), "服装\\男士服装");
  EXPECT_EQ(navigator.CategoryCodePath(), "11");
  EXPECT_EQ(navigator.PrintTitle(), "仓库商品设置表-男士服装");

  PressNavigatorButton(1);
  EXPECT_EQ(navigator.buttons[0]->Text(), "筛选分类");
  EXPECT_EQ(navigator.属性分类框.Width(), 0);
  EXPECT_EQ(navigator.属性分类框.Selection(), -1);
  EXPECT_EQ(navigator.CurrentCategoryPath(), "");
  EXPECT_EQ(navigator.CategoryCodePath(), "");
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"101", "102", "103"}));
}

TEST_F(GoodsNavigatorTest, MovingTheCategorySelectionWithTheKeyboardDoesNotFilter) {
  Open();
  PressNavigatorButton(1);
  ASSERT_TRUE(rt::test::ChooseTreeItem(navigator.属性分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  const std::vector<std::string> shown = ListCodes();
  EXPECT_EQ(shown, (std::vector<std::string>{"101", "102", "103"}));
  navigator.属性分类框.Expand(0);
  rt::test::PressKey(navigator.属性分类框.Handle(), rt::VK_DOWN);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(navigator.属性分类框.Selection(), 1);
  EXPECT_EQ(ListCodes(), shown);
}

TEST_F(GoodsNavigatorTest, HiddenColumnsSnapBackAndResizedWidthsAreSavedOnClosing) {
  Open();
  // Nothing resized: nothing written.
  navigator.form.Destroy();
  EXPECT_EQ(rt::ReadIniItem(Ini(), "商品录入导航", "设置列宽", "<none>"), "<none>");

  GoodsNavigator again(goods_ui, goods);
  goods.GoodsModuleEntry(99, 0);
  ASSERT_TRUE(again.Create());
  again.form.Show();
  WaitForEditor();
  // The list alone: the docked editor would cover the columns' edges.
  again.Editor()->form.Destroy();
  const struct {
    int column;
    int width;
    int kept;
  } cases[] = {{kListFlags, 40, 0},       {kListCategoryTitle, 50, 0}, {kListRowItems, 30, 0},
               {kListColumnItems, 30, 0}, {kListCategory, 60, 0},      {kListName, 150, 150}};
  for (const auto& c : cases) {
    rt::GridSetColumnWidth(again.List(), c.column, 10);
    ASSERT_TRUE(rt::test::ResizeGridColumn(again.导航表.Handle(), c.column, c.width)) << c.column;
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(rt::GridColumnWidth(again.List(), c.column), c.kept) << c.column;
  }
  again.form.Destroy();
  const std::vector<std::string> stored =
      SplitPieces(rt::ReadIniItem(Ini(), "商品录入导航", "设置列宽"), ",");
  ASSERT_GE(stored.size(), 17u);
  EXPECT_EQ(stored[kListCode], "100");
  EXPECT_EQ(stored[kListName], "150");
  EXPECT_EQ(stored[kListFlags], "0");
}

TEST_F(GoodsNavigatorTest, DeletingKeepsListRowsAndViewRecordsMatchedAndRemovesTheCommissionRow) {
  Open();
  ClickRow(3);
  AnswerBoxes(1);
  PressNavigatorButton(5);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, "即将删除编号为102的商品，继续按确认");
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"101", "103"}));
  EXPECT_EQ(CodesOf(View()), ListCodes());
  EXPECT_EQ(CodesOf(Goods()), ListCodes());
  EXPECT_EQ(CodesOf(Commission()), ListCodes());

  // Cancel deletes nothing.
  ClickRow(2);
  AnswerBoxes(1, rt::kAnswerCancel);
  PressNavigatorButton(5);
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"101", "103"}));
  EXPECT_EQ(CodesOf(Goods()), ListCodes());
}

// Goods holding stock (cells that cancel out included) are not deleted from the list: the box says
// what holds them, as the editor's delete does. Goods without stock are asked about once and go.
TEST_F(GoodsNavigatorTest, DeletingGoodsWithStockIsRefusedAndSaysWhy) {
  AddPlainGoods("104", "风衣", "服装", "5");
  AddGoodsWithCancellingStock("105");
  const struct {
    int row;
    const char* code;
  } cases[] = {{5, "104"}, {6, "105"}};
  Open();
  for (const auto& c : cases) {
    ClickRow(c.row);
    const std::size_t seen = script.Seen().size();
    AnswerBoxes(2);
    PressNavigatorButton(5);
    ASSERT_EQ(script.Seen().size(), seen + 2) << c.code;
    EXPECT_EQ(
        script.Seen()[seen + 1].text,
        "发现商品“" + std::string(c.code) +
            "”尚有库存，不能删除\n请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改为0");
    EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"101", "102", "103", "104", "105"})) << c.code;
    EXPECT_EQ(CodesOf(View()), ListCodes()) << c.code;
  }
  ClickRow(2);
  const std::size_t seen = script.Seen().size();
  AnswerBoxes(1);
  PressNavigatorButton(5);
  EXPECT_EQ(script.Seen().size(), seen + 1);
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"102", "103", "104", "105"}));
}

// A delete the tables refuse (here the commission table cannot be opened) deletes nothing and
// says so with the reason, rather than only redrawing the list.
TEST_F(GoodsNavigatorTest, ADeleteTheTablesRefuseSaysWhyAndKeepsTheGoods) {
  Open();
  ClickRow(3);
  const std::string commission = Commission();
  ASSERT_TRUE(rt::RenamePath(commission, commission + ".away"));
  ASSERT_TRUE(rt::CreateFolder(commission));
  const std::size_t seen = script.Seen().size();
  AnswerBoxes(2);
  PressNavigatorButton(5);
  ASSERT_TRUE(rt::RemoveFolderTree(commission));
  ASSERT_TRUE(rt::RenamePath(commission + ".away", commission));
  ASSERT_EQ(script.Seen().size(), seen + 2) << "the failed delete said nothing";
  const std::string& said = script.Seen()[seen + 1].text;
  EXPECT_TRUE(said.size() > std::string("删除失败").size() && said.ends_with("，删除失败")) << said;
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(CodesOf(View()), ListCodes());
}

TEST_F(GoodsNavigatorTest, TheListPrintsThroughTheDirectPrintWithItsStoredSettings) {
  ASSERT_TRUE(rt::WriteIniItem(Ini(), "商品录入导航a", "边距文本", "40,30,40,20,30,30,10"));
  Open();
  const std::size_t previews = rt::print::PreviewWindows().size();
  PressNavigatorButton(7);
  ASSERT_EQ(rt::print::PreviewWindows().size(), previews + 1);
  const rt::print::Document& document = *rt::print::PreviewDocument(rt::print::PreviewWindows().back());
  const std::string pdf = folder.File("list.pdf");
  ASSERT_TRUE(rt::print::SavePdf(document, pdf));
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(pdf, bytes));
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  std::vector<std::string> texts;
  for (const auto& item : document.pages.at(0).items)
    if (const auto* text = std::get_if<rt::print::TextItem>(&item)) texts.push_back(text->text);
  for (const char* shown : {"仓库商品设置表-", "衬衫", "西裤", "外套"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
}

TEST_F(GoodsNavigatorTest, TheSkinButtonStoresTheChosenPicture) {
  rt::SetRandomForTest([](int, int) { return 5; });
  Open();
  for (const auto& record : goods_ui.Ui().windows()) {
    auto* host = dynamic_cast<ui::WindowHost*>(record->host);
    if (record->window != navigator.Handle() || host == nullptr) continue;
    for (const auto& button : host->caption_buttons) {
      if (button->Code() != ui::kCaptionSkin) continue;
      rt::test::Mouse(navigator.Handle(), rt::test::MouseAction::kClick, button->Left() + button->Width() / 2,
                      button->Top() + button->Height() / 2);
    }
  }
  rt::test::ProcessPendingEvents();
  rt::SetRandomForTest({});
  EXPECT_EQ(rt::ReadIniItem(rt::JoinPath(context.program_folder, "zovo.ini"), "皮肤", "商品录入导航"),
            rt::JoinPath(context.program_folder, "skin\\bk\\5.jpg"));
}

}  // namespace

namespace {

// The navigator on the shipped skin with the editor docked at its right: the title and buttons over
// the banner, the list with its rows, the editor's panels.
TEST_F(GoodsNavigatorTest, DrawsTheListOnTheSkinWithTheEditorBesideIt) {
  std::string skin;
  ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(rt::ShippedFolder(), "skin\\bk\\3.jpg"), skin));
  folder.Put("skin/bk/3.jpg", skin);
  Open();
  ASSERT_TRUE(rt::test::SaveWindowPng(navigator.Handle(), folder.File("navigator.png")));
  ASSERT_TRUE(rt::test::SaveWindowPng(Editor().form.Handle(), folder.File("editor.png")));
  EXPECT_EQ(rt::test::DrawnGridCellAt(navigator.导航表.Handle(), 2, kListName).text, "衬衫");
  EXPECT_EQ(rt::test::DrawnGridCellAt(navigator.导航表.Handle(), 0, kListCode).text, "商品编号");
  // The editor stands at the navigator's right edge, below the banner (within its frame).
  EXPECT_NEAR(Editor().form.Left() + Editor().form.Width(),
              navigator.form.Left() + navigator.form.ClientWidth(), 4);
  EXPECT_NEAR(Editor().form.Top(), navigator.form.Top() + 100, 4);
  // The banner shows the skin, not the window's plain background.
  const rt::ARGB banner = rt::test::WindowPixel(navigator.Handle(), 4, 90);
  EXPECT_NE(banner & 0xFFFFFF, 0xFFFFFFu);
}

// A picture stored under another program folder (the data moved to another machine) is gone, not
// the skin: the navigator draws the default picture, as the other windows do.
TEST_F(GoodsNavigatorTest, AStoredSkinWhoseFileIsGoneGivesTheDefaultPicture) {
  std::string skin;
  ASSERT_TRUE(rt::ReadFileBytes(rt::JoinPath(rt::ShippedFolder(), "skin\\bk\\3.jpg"), skin));
  folder.Put("skin/bk/3.jpg", skin);
  rt::WriteIniItem(rt::JoinPath(context.program_folder, "zovo.ini"), "皮肤", "商品录入导航",
                   "/moved/skin/bk/5.jpg");
  Open();
  EXPECT_NE(rt::SendMessageA(navigator.Handle(), ui::kMsgGetSkinImage, 0, 0), 0);
  EXPECT_NE(navigator.banner.image().Handle(), 0u) << "the banner shows the default picture too";
}

}  // namespace

namespace {

// 打印设置 opens the direct print's settings window on the list; its 默认1 puts the default widths
// back on the grid, and the navigator keeps them as its widths.
TEST_F(GoodsNavigatorTest, PrintSettingsRestoreTheDefaultWidths) {
  Open();
  rt::GridSetColumnWidth(navigator.List(), kListName, 150);
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "打印设置");
    rt::test::Click(rt::test::FindControl(loop.window, "默认1"));
    rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));
    return std::nullopt;
  });
  PressNavigatorButton(8);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(rt::GridColumnWidth(navigator.List(), kListName), 200);
  ASSERT_GE(navigator.CurrentWidths().size(), 2u);
  EXPECT_EQ(navigator.CurrentWidths()[kListName], "200");
}

// The widths the window scaled and saved are the list's widths at the next opening too, though
// the window stores its own copy beside the print settings, where the list never reads them.
TEST_F(GoodsNavigatorTest, WidthsScaledInThePrintSettingsOpenTheListNextTime) {
  Open();
  const int before = rt::GridColumnWidth(navigator.List(), kListName);
  ASSERT_GT(before, 0);
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::test::Type(rt::test::FindControl(loop.window, "眉1"), "-50");  // -5 %, then -50 % on top
    rt::test::Click(rt::test::FindControl(loop.window, "保存"));
    rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));
    return std::nullopt;
  });
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);  // the save's box
  PressNavigatorButton(8);
  EXPECT_EQ(script.Pending(), 0);
  const int scaled = rt::GridColumnWidth(navigator.List(), kListName);
  EXPECT_LT(scaled, before);
  navigator.form.Destroy();

  GoodsNavigator again(goods_ui, goods);
  goods.GoodsModuleEntry(99, 0);
  ASSERT_TRUE(again.Create());
  again.form.Show();
  WaitForEditor();
  EXPECT_EQ(rt::GridColumnWidth(again.List(), kListName), scaled);
  again.form.Destroy();
}

}  // namespace
