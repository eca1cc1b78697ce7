// The goods editor beside the navigator: numbering, panels, and goods created, changed and deleted
// through its toolbar, with spkc, lssjk, the list and tcb in step.
#include "goods/windows/goods_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/read_result.h"
#include "goods/goods_texts.h"
#include "goods/goods_units.h"
#include "goods/windows/category_editor.h"
#include "goods_windows_fixture.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/win/window.h"

namespace {

using namespace tarvin;

class GoodsEditorTest : public goods_test::GoodsWindowsFixture {
 protected:
  GoodsEditorTest() {
    AddWarehouses({{401, "总仓"}});
    AddCategory("服装", 1, 1);
    AddCategory("男装", 2, 3);
  }
  std::string Ini() const { return rt::JoinPath(context.goods_folder, "zovo.ini"); }

  // A new item under automatic numbering with one unit, saved.
  void FillNewItem(const std::string& name, const std::string& unit = "件") {
    Editor().名称框.SetText(name);
    const int row = rt::GridAppendRow(Editor().计量明细表.Grid());
    rt::GridSetCellText(Editor().计量明细表.Grid(), row, 0, unit);
    rt::GridSetCellText(Editor().计量明细表.Grid(), row, 1, "1");
  }
  void AddHead(const std::string& title, bool child) {
    Editor().编辑框1.SetText(title);
    if (child) {
      Editor().AddChildItem();
    } else {
      Editor().AddSiblingItem();
    }
  }
  // The texts of the boxes shown since the last mark.
  std::vector<std::string> Boxes() const {
    const std::vector<std::string> all = goods_test::BoxTexts(script);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())), all.end()};
  }
  void MarkBoxes() { mark_ = script.Seen().size(); }
  // Shirt 301 in 服装: 红 in S and M, 黄 in M, with these stock texts.
  void AddShirtOfTwoColours(const goods_test::FieldTexts& stock) {
    goods_test::FieldTexts fields = {
        {"分类", "服装"}, {"商品编号", "301"},   {"商品名称", "衬衫"},      {"扩展方式", "2|0|0|0|0|0|0|0"},
        {"单位", "件"},   {"表头", "红!黄&1!2"}, {"内容", "S!M! &M!! &!! "}};
    fields.insert(fields.end(), stock.begin(), stock.end());
    AddGoods(fields);
  }
  std::size_t mark_ = 0;
};

TEST_F(GoodsEditorTest, NumberingIsAutomaticUntilTheBoxIsTickedAndTheChoiceIsStored) {
  Open();
  EXPECT_EQ(Editor().选择框1.Caption(), "自动");
  EXPECT_TRUE(Editor().编号框.ReadOnly());
  EXPECT_EQ(Editor().编号框.Text(), "101") << "an empty list proposes 101 at once";
  rt::test::Click(Editor().选择框1.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Editor().选择框1.Caption(), "手动");
  EXPECT_FALSE(Editor().编号框.ReadOnly());
  EXPECT_EQ(rt::ReadIniItem(Ini(), "仓库", "编号"), "0");
}

TEST_F(GoodsEditorTest, TheAdvancedPanelToggleKeepsTheRightEdge) {
  Open();
  const int left = Editor().form.Left();
  rt::test::Click(Editor().按钮1.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Editor().按钮1.Caption(), "打开高级参数");
  EXPECT_EQ(Editor().form.Width(), 338);
  EXPECT_EQ(Editor().form.Left(), left + 290);
  rt::test::Click(Editor().按钮1.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Editor().按钮1.Caption(), "收缩高级参数");
  EXPECT_EQ(Editor().form.Width(), 628);
  EXPECT_EQ(Editor().form.Left(), left);
}

TEST_F(GoodsEditorTest, TheUnitPickerLeavesTheBoxesUnderTheUnitsInView) {
  Open();
  GoodsEditor& e = Editor();
  rt::test::Click(e.扩展添加.Handle());
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(e.图片框1.Visible());
  const int panel_left = e.基本参数设置.Left();
  const int panel_top = e.基本参数设置.Top();
  for (const rt::EditBox* box : {&e.分类编辑框, &e.快捷框, &e.上限框, &e.报警下限}) {
    const int left = panel_left + box->Left();
    const int top = panel_top + box->Top();
    const bool apart = left + box->Width() <= e.图片框1.Left() ||
                       e.图片框1.Left() + e.图片框1.Width() <= left ||
                       top + box->Height() <= e.图片框1.Top() || e.图片框1.Top() + e.图片框1.Height() <= top;
    EXPECT_TRUE(apart) << box->Name();
  }
  EXPECT_LE(e.图片框1.Left() + e.图片框1.Width(), e.form.ClientWidth()) << "the picker is inside the form";
}

// The common classes window has no owner: the editor stays usable beside it, and a second
// 设置计量 or 设置 must bring back the open window with what was typed, not make it anew.
TEST_F(GoodsEditorTest, ASecondOpeningOfTheCommonClassesKeepsTheOpenWindowAndItsTyping) {
  Open();
  Editor().按钮8.Click();
  rt::test::ProcessPendingEvents();
  const rt::HWND first = rt::test::FindForm("公共参数分类设置");
  ASSERT_NE(first, 0);
  const std::vector<std::string> opened = rt::test::ShownTexts(first);
  rt::test::Click(rt::test::FindControl(first, "同级按钮"));
  const std::vector<std::string> typed = rt::test::ShownTexts(first);
  ASSERT_NE(typed, opened) << "a class added, not saved";
  for (rt::Button* again : {&Editor().按钮8, &Editor().按钮12}) {
    again->Click();
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(rt::IsWindow(first)) << again->Name();
    EXPECT_EQ(rt::test::FindForm("公共参数分类设置"), first) << again->Name();
    EXPECT_EQ(rt::test::ShownTexts(first), typed) << again->Name();
  }
}

// The list's count would offer 1104, the code of an item deleted before; goods of a sub-category
// (13150) do not raise the category's number.
TEST_F(GoodsEditorTest, ANewItemIsOfferedTheCodeAfterTheCategorysHighest) {
  AddPlainGoods("1105", "衬衫");
  AddPlainGoods("1106", "西裤");
  AddPlainGoods("13150", "夹克", "服装\\男装");
  Open();
  navigator.属性分类框.SetSelection(0);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(navigator.CategoryCodePath(), "1");
  ASSERT_EQ(ListCodes().size(), 3u);
  PressEditorButton(0);
  EXPECT_EQ(Editor().编号框.Text(), "1107");
}

TEST_F(GoodsEditorTest, ClosingAfterANewItemRemovesItsEmptyListRow) {
  AddPlainGoods("101", "衬衫");
  Open();
  PressEditorButton(0);
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"101", ""}));
  EXPECT_EQ(Editor().编号框.Text(), "102");
  Editor().form.Destroy();
  EXPECT_EQ(ListCodes(), std::vector<std::string>{"101"});
  EXPECT_EQ(navigator.CurrentRow(), 0);
}

TEST_F(GoodsEditorTest, APlainItemIsSavedIntoEveryTableAndTheList) {
  Open();
  FillNewItem("衬衫");
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"保存完成"});
  EXPECT_EQ(ListCodes(), std::vector<std::string>{"101"});
  EXPECT_EQ(CodesOf(Goods()), ListCodes());
  EXPECT_EQ(CodesOf(View()), ListCodes());
  EXPECT_EQ(CodesOf(Commission()), ListCodes());
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "&");
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "101");
  EXPECT_EQ(FieldOf(Goods(), 1, "扩展方式"), "0|0|0|0|0|0|0|0");
  EXPECT_EQ(FieldOf(Commission(), 1, "提成比例"), "/ ");
  EXPECT_EQ(rt::GridCellText(navigator.List(), 2, kListBaseUnit), "件");

  // A second save of the same item is refused.
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(Boxes().back(), "商品条目存在，请使用修改操作");
}

// The name box is a multi-line box, yet a name is one line: typed with blanks at its end, pasted
// with a line end or copied as a sheet's row, it is read for storing as the name alone, so line
// entry's 名称 search finds it. A program's text (a stored name) is read as it is.
TEST_F(GoodsEditorTest, TheNameBoxTakesANameAsOneLineWithoutBlanksAtItsEnds) {
  Open();
  const struct {
    const char* what;
    std::function<void(rt::HWND)> enter;
  } cases[] = {
      {"typed with a blank after it", [](rt::HWND box) { rt::test::Type(box, "衬衫 "); }},
      {"typed with a full-width blank before it", [](rt::HWND box) { rt::test::Type(box, "　衬衫"); }},
      {"typed, then Enter",
       [](rt::HWND box) {
         rt::test::Type(box, "衬衫");
         rt::test::PressKey(box, rt::VK_RETURN);
       }},
      {"pasted with its line end",
       [](rt::HWND box) {
         rt::test::Type(box, "");
         rt::test::PasteText(box, rt::GbkToUtf8("衬衫\r\n"));
       }},
      {"a sheet's row pasted",
       [](rt::HWND box) {
         rt::test::Type(box, "");
         rt::test::PasteText(box, rt::GbkToUtf8("衬衫\t39\r\n"));
       }},
  };
  for (const auto& c : cases) {
    PressEditorButton(0);
    Editor().名称框.SetText("");
    c.enter(Editor().名称框.Handle());
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Editor().名称框.Text(), "衬衫") << c.what;
  }
  FillNewItem("");
  rt::test::Type(Editor().名称框.Handle(), "衬衫 ");
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(FieldOf(Goods(), 1, "商品名称"), "衬衫");
  Editor().名称框.SetText("旧名 ");
  EXPECT_EQ(Editor().名称框.Text(), "旧名 ") << "a stored name is read as it is";
  EXPECT_TRUE(surprises.empty());
}

// What a goods name, colour or size is carried into (a sold line's cells, parted by "￥" and "$",
// and a kit's texts, by "*" and "^") refuses its separators as they are typed, naming the box's
// field; the rest of what was typed stays.
TEST_F(GoodsEditorTest, TheSeparatorsOfWhereANameOrHeadGoesAreRefusedAsTheyAreTyped) {
  Open();
  PressEditorButton(0);
  const struct {
    rt::EditBox* box;
    const char* typed;
    const char* refusal;
    const char* kept;
  } cases[] = {
      {&Editor().名称框, "特价$衬衫", "商品名称中不能有分隔符“$”", "特价衬衫"},
      {&Editor().名称框, "特价￥衬衫", "商品名称中不能有分隔符“￥”", "特价衬衫"},
      {&Editor().名称框, "西裤*2", "商品名称中不能有分隔符“*”", "西裤2"},
      {&Editor().编辑框1, "红*白", "参数名称中不能有分隔符“*”", "红白"},
      {&Editor().编辑框1, "红^白", "参数名称中不能有分隔符“^”", "红白"},
  };
  for (const auto& c : cases) {
    c.box->SetText("");
    MarkBoxes();
    AnswerBoxes(1);
    rt::test::Type(c.box->Handle(), c.typed);
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.refusal}) << c.typed;
    EXPECT_EQ(c.box->Text(), c.kept) << c.typed;
    // A paste that holds one is refused whole.
    MarkBoxes();
    AnswerBoxes(1);
    rt::test::PasteText(c.box->Handle(), rt::GbkToUtf8(c.typed));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.refusal}) << c.typed;
    EXPECT_EQ(c.box->Text(), c.kept) << c.typed;
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(GoodsEditorTest, RefusedSavesWriteNothing) {
  AddPlainGoods("101", "衬衫");
  Open();
  const goods_test::TableTexts goods_before = Texts(Goods());
  // A second unit row after the item's 件.
  const auto second_unit = [](std::string name, std::string factor) {
    return [name, factor](GoodsEditor& editor) {
      const int row = rt::GridAppendRow(editor.计量明细表.Grid());
      rt::GridSetCellText(editor.计量明细表.Grid(), row, 0, name);
      rt::GridSetCellText(editor.计量明细表.Grid(), row, 1, factor);
    };
  };
  const struct {
    const char* what;
    std::function<void(GoodsEditor&)> prepare;
    const char* message;
  } cases[] = {
      {"a code longer than its field",
       [](GoodsEditor& editor) { editor.编号框.SetText("123456789012345678901"); },
       "商品编号不能超过20个字节，请修改"},
      {"a taken code", [](GoodsEditor& editor) { editor.编号框.SetText("101"); }, "编号重复，请修改"},
      // Kit texts join their components by "^" and a component's fields by "*".
      {"a name with the kit field separator", [](GoodsEditor& editor) { editor.名称框.SetText("西裤*2"); },
       "商品名称“西裤*2”中不能有分隔符“*”，请修改"},
      {"a name with the kit item separator", [](GoodsEditor& editor) { editor.名称框.SetText("西裤^长"); },
       "商品名称“西裤^长”中不能有分隔符“^”，请修改"},
      // The code is the key kit texts and document lines find the goods by; the lines' texts take
      // "$" and "￥" out of their cells, so "A$1" would be sold and booked as "A1".
      {"a code with the kit field separator", [](GoodsEditor& editor) { editor.编号框.SetText("A*1"); },
       "商品编号“A*1”中不能有分隔符“*”，请修改"},
      {"a code with the kit item separator", [](GoodsEditor& editor) { editor.编号框.SetText("A^1"); },
       "商品编号“A^1”中不能有分隔符“^”，请修改"},
      {"a code with the lines' item separator", [](GoodsEditor& editor) { editor.编号框.SetText("A$1"); },
       "商品编号“A$1”中不能有分隔符“$”，请修改"},
      {"a code with the lines' cell separator", [](GoodsEditor& editor) { editor.编号框.SetText("A￥1"); },
       "商品编号“A￥1”中不能有分隔符“￥”，请修改"},
      // So do the name's: "特价$衬衫" would reopen from a draft as 特价衬衫.
      {"a name with the lines' item separator",
       [](GoodsEditor& editor) { editor.名称框.SetText("特价$衬衫"); },
       "商品名称“特价$衬衫”中不能有分隔符“$”，请修改"},
      {"a name with the lines' cell separator",
       [](GoodsEditor& editor) { editor.名称框.SetText("特价￥衬衫"); },
       "商品名称“特价￥衬衫”中不能有分隔符“￥”，请修改"},
      {"数量 without heads", [](GoodsEditor& editor) { editor.SetTick(0, true); },
       "管理范围勾选了数量，请先添加参数"},
      {"no unit", [](GoodsEditor& editor) { rt::GridSetRowCount(editor.计量明细表.Grid(), 1); },
       "请添加计量单位"},
      // The name is looked up by its index: cut, two items would share it.
      {"a name longer than its field",
       [](GoodsEditor& editor) { editor.名称框.SetText("男式纯棉长袖条纹衬衫男式纯棉长袖条纹衬衫西"); },
       "商品名称不能超过40个字节，请修改"},
      {"a quick code longer than its field",
       [](GoodsEditor& editor) { editor.快捷框.SetText("nsscxtwcsxk"); }, "助记码不能超过10个字节，请修改"},
      {"an upper limit with a fraction", [](GoodsEditor& editor) { editor.上限框.SetText("1.5"); },
       "库存上限：请输入整数"},
      {"a lower limit with a unit", [](GoodsEditor& editor) { editor.报警下限.SetText("5件"); },
       "库存下限：请输入整数"},
      {"a limit past the record's whole numbers",
       [](GoodsEditor& editor) { editor.上限框.SetText("3,000,000,000"); },
       "库存上限：整数超出范围（绝对值不能超过2147483647）"},
      {"a unit factor that does not read",
       [](GoodsEditor& editor) { rt::GridSetCellText(editor.计量明细表.Grid(), 1, 1, "1,2"); },
       "换算：数字格式错误，请重新输入"},
      // A sold line's 单位 holds 10 bytes.
      {"a unit name longer than the lines' field",
       [](GoodsEditor& editor) { rt::GridSetCellText(editor.计量明细表.Grid(), 1, 0, "双层包装盒a"); },
       "计量单位不能超过10个字节，请修改"},
      // Sold lines find a unit's factor by its name.
      {"a unit named twice", second_unit("件", "12"), "计量单位“件”重复，请修改"},
      // A sold line counts its pieces as its quantity times the factor: a box of −12 would put 12
      // pieces back on the shelf at every sale, and line entry takes a factor of 0 for 1.
      {"a negative unit factor", second_unit("箱", "-12"), "换算：换算数值必须大于0，请重新输入"},
      {"a unit factor of nought", second_unit("箱", "0"), "换算：换算数值必须大于0，请重新输入"},
  };
  for (const auto& c : cases) {
    PressEditorButton(0);
    FillNewItem("西裤");
    c.prepare(Editor());
    MarkBoxes();
    AnswerBoxes(1);
    PressEditorButton(1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(Texts(Goods()), goods_before) << c.what;
    EXPECT_EQ(CodesOf(View()), std::vector<std::string>{"101"}) << c.what;
    EXPECT_EQ(CodesOf(Commission()), std::vector<std::string>{"101"}) << c.what;
  }
}

// Line entry refuses goods without a unit ("没有设置计量单位"), so 商品录入 stores none: neither a
// modified item nor a new one goes without a named unit, and nothing is written.
TEST_F(GoodsEditorTest, NoItemIsModifiedOrSavedWithoutANamedUnit) {
  AddPlainGoods("101", "衬衫");
  Open();
  const goods_test::TableTexts before = Texts(Goods());
  const auto no_unit_row = [](GoodsEditor& editor) { rt::GridSetRowCount(editor.计量明细表.Grid(), 1); };
  const auto unnamed_unit = [](GoodsEditor& editor) {
    rt::GridSetRowCount(editor.计量明细表.Grid(), 2);
    rt::GridSetCellText(editor.计量明细表.Grid(), 1, 0, "");
    rt::GridSetCellText(editor.计量明细表.Grid(), 1, 1, "1");
  };
  const struct {
    int button;  // 2 修改 of the loaded 101, 1 保存 of a new item
    std::function<void(GoodsEditor&)> prepare;
    const char* message;
  } cases[] = {
      {2, no_unit_row, "请添加计量单位"},
      {2, unnamed_unit, "没有添加计量单位，修改失败！"},
      {1, no_unit_row, "请添加计量单位"},
      {1, unnamed_unit, "必须填写单位！"},
  };
  for (const auto& c : cases) {
    if (c.button == 1) {
      PressEditorButton(0);
      FillNewItem("西裤");
    }
    c.prepare(Editor());
    MarkBoxes();
    const int boxes = c.button == 2 ? 2 : 1;  // 修改 asks first
    AnswerBoxes(boxes);
    PressEditorButton(c.button);
    ASSERT_EQ(Boxes().size(), static_cast<std::size_t>(boxes)) << c.message;
    EXPECT_EQ(Boxes().back(), c.message);
    EXPECT_EQ(Texts(Goods()), before) << c.message;
  }
}

TEST_F(GoodsEditorTest, TypedLimitsAndFactorsAreStoredAsTheNumbersTheyRead) {
  Open();
  FillNewItem("衬衫");
  Editor().上限框.SetText("1,000");
  Editor().报警下限.SetText("５");
  const int row = rt::GridAppendRow(Editor().计量明细表.Grid());
  rt::GridSetCellText(Editor().计量明细表.Grid(), row, 0, "箱");
  rt::GridSetCellText(Editor().计量明细表.Grid(), row, 1, "1,200");
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"保存完成"});
  EXPECT_EQ(FieldOf(Goods(), 1, "库存上限"), "1000") << "read as the stored-text rule, 1";
  EXPECT_EQ(FieldOf(Goods(), 1, "库存下限"), "5");
  EXPECT_EQ(FieldOf(Goods(), 1, "单位"), BuildUnitsText({{"件", "1"}, {"箱", "1200"}}));
  EXPECT_EQ(Editor().上限框.Text(), "1000");
}

TEST_F(GoodsEditorTest, HeadsAreStoredAsHeaderAndContentWithBlankCellTexts) {
  Open();
  FillNewItem("衬衫");
  Editor().SetTick(0, true);
  AddHead("红", false);
  Editor().综合树型框.SetSelection(0);
  AddHead("S", true);
  AddHead("M", true);
  AddHead("黄", false);
  Editor().综合树型框.SetSelection(3);
  AddHead("M", true);
  AnswerBoxes(1);
  PressEditorButton(1);
  ASSERT_EQ(Boxes(), std::vector<std::string>{"保存完成"});
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "红!黄&1!2");
  EXPECT_EQ(FieldOf(Goods(), 1, "内容"), "S!M! &M!! &!! ");
  EXPECT_EQ(FieldOf(Goods(), 1, "扩展方式"), "2|0|0|0|0|0|0|0");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "!! &!! &!! ");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "!! &!! &!! ");
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "");
  EXPECT_EQ(FieldOf(Commission(), 1, "内容"), "S!M! &M!! &!! ");
}

// "0" is a size like any other: the item opens again with its size 0 in its place, and a 修改 with
// nothing changed leaves every size on its own stock.
TEST_F(GoodsEditorTest, ASizeTitledZeroKeepsItsStockThroughAReloadAndAModify) {
  AddGoods({{"分类", "服装"},
            {"商品编号", "302"},
            {"商品名称", "童鞋"},
            {"扩展方式", "2|0|0|0|0|0|0|0"},
            {"单位", "双"},
            {"表头", "红&1!2!3"},
            {"内容", "S!0!L! &!!! "},
            {"合计数量", "1!5!2!8&1!5!2!8"},
            {"K401数量", "1!5!2!8&1!5!2!8"}});
  Open();
  ASSERT_EQ(Editor().编号框.Text(), "302");
  EXPECT_EQ(Editor().TreeNodes(), (HeadNodes{{"红", 1, 1}, {"S", 2, 1}, {"0", 2, 2}, {"L", 2, 3}}));
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "内容"), "S!0!L! &!!! ");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "1!5!2!8&1!5!2!8");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "1!5!2!8&1!5!2!8");
}

TEST_F(GoodsEditorTest, AFullMatrixRecordKeepsItsCellTextsWhenModified) {
  AddGoods(testing_support::WithHeads({{"分类", "服装"},
                                       {"商品编号", "201"},
                                       {"商品名称", "毛衣"},
                                       {"扩展方式", "2|0|0|1|0|0|0|0"},
                                       {"单位", "件"},
                                       {"K401数量", "1!2!3&4!5!9&5!7!12"},
                                       {"合计数量", "1!2!3&4!5!9&5!7!12"},
                                       {"总条码", "A-01!A 02!0&B01!B02!0&0!0!0"}},
                                      "红!黄&S!M"));
  Open();
  ASSERT_EQ(Editor().编号框.Text(), "201");
  EXPECT_EQ(Editor().TreeNodes().size(), 6u);
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "扩展方式"), "2|0|0|1|0|0|0|0");
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "红!黄&1!2");
  EXPECT_EQ(FieldOf(Goods(), 1, "内容"), "S!M! &S!M! &!! ");
  for (const char* field : {"合计数量", "K401数量"})
    EXPECT_EQ(FieldOf(Goods(), 1, field), "1!2!3&4!5!9&5!7!12") << field;
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "A-01!A 02!0&B01!B02!0&0!0!0");
  EXPECT_EQ(FieldOf(View(), 1, "总条码"), "A-01!A 02!0&B01!B02!0&0!0!0");
}

// A stored item with quantities and amounts per cell in two warehouses gains a colour and a size
// that widens the matrix (the colour, still without sizes, named 综合): every text in use gets the
// empty row before its 累计 row and the empty
// column before its 合计 column, its figures staying in their cells, and the modify stores them.
TEST_F(GoodsEditorTest, AStoredItemGainingARowAndAWiderColumnKeepsEveryWarehousesFiguresInTheirCells) {
  AddWarehouses({{402, "门店"}});
  AddGoods(testing_support::WithHeads({{"分类", "服装"},
                                       {"商品编号", "201"},
                                       {"商品名称", "毛衣"},
                                       {"扩展方式", "2|1|0|0|0|0|0|0"},
                                       {"单位", "件"},
                                       {"K401数量", "1!2!3&4!5!9&5!7!12"},
                                       {"K401金额", "10!20!30&40!50!90&50!70!120"},
                                       {"K402数量", "0!1!1&2!0!2&2!1!3"},
                                       {"K402金额", "0!9!9&18!0!18&18!9!27"},
                                       {"合计数量", "1!3!4&6!5!11&7!8!15"},
                                       {"合计金额", "10!29!39&58!50!108&68!79!147"}},
                                      "红!黄&S!M"));
  Open();
  ASSERT_EQ(Editor().编号框.Text(), "201");
  Editor().综合树型框.SetSelection(0);
  AddHead("蓝", false);
  Editor().综合树型框.SetSelection(0);
  AddHead("L", true);
  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "红!黄!蓝&1!2!3");
  EXPECT_EQ(FieldOf(Goods(), 1, "内容"), "S!M!L! &S!M!! &综合!!! &!!! ");
  const struct {
    const char* field;
    const char* text;
  } stored[] = {
      {"K401数量", "1!2!!3&4!5!!9&!!! &5!7!!12"},  {"K401金额", "10!20!!30&40!50!!90&!!! &50!70!!120"},
      {"K402数量", "0!1!!1&2!0!!2&!!! &2!1!!3"},   {"K402金额", "0!9!!9&18!0!!18&!!! &18!9!!27"},
      {"合计数量", "1!3!!4&6!5!!11&!!! &7!8!!15"}, {"合计金额", "10!29!!39&58!50!!108&!!! &68!79!!147"}};
  for (const auto& s : stored) {
    EXPECT_EQ(FieldOf(Goods(), 1, s.field), s.text) << s.field;
    EXPECT_EQ(FieldOf(View(), 1, s.field), s.text) << s.field;
  }
}

// A plain item is sold by its code as its article code; the counter finds an article code in the
// first item that holds it, so a code another item holds as a cell's article code would sell that
// item instead.
TEST_F(GoodsEditorTest, APlainItemTakesNoCodeAnotherItemHoldsAsAnArticleCode) {
  AddPlainGoods("101", "衬衫");
  AddGoods({{"分类", "服装"},
            {"商品编号", "102"},
            {"商品名称", "西裤"},
            {"扩展方式", "2|0|0|1|0|0|0|0"},
            {"单位", "件"},
            {"表头", "红&1"},
            {"内容", "S! &! "},
            {"总条码", "10211!10211&10211!10211"}});
  Open();
  const goods_test::TableTexts before = Texts(Goods());
  const char* const refusal = "“10211”已是其他商品的货号，请修改";
  Editor().编号框.SetText("10211");
  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(2);  // 修改 of the loaded 101
  EXPECT_EQ(Boxes().back(), refusal);
  EXPECT_EQ(Texts(Goods()), before);

  PressEditorButton(0);
  FillNewItem("夹克");
  Editor().编号框.SetText("10211");
  MarkBoxes();
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{refusal});
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(CodesOf(Commission()), (std::vector<std::string>{"101", "102"}));
}

// The automatic code of a new item passes over one held as an article code, as the save would
// refuse it and the box is read-only.
TEST_F(GoodsEditorTest, TheAutomaticCodePassesOverAnArticleCode) {
  AddPlainGoods("1101", "衬衫");
  AddGoods({{"分类", "服装\\男装"},
            {"商品编号", "13101"},
            {"商品名称", "西裤"},
            {"扩展方式", "2|0|0|1|0|0|0|0"},
            {"单位", "件"},
            {"表头", "红&1"},
            {"内容", "S! &! "},
            {"总条码", "1103!1103&1103!1103"}});
  Open();
  navigator.属性分类框.SetSelection(0);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(navigator.CategoryCodePath(), "1");
  PressEditorButton(0);
  EXPECT_EQ(Editor().编号框.Text(), "1104");
}

// A category's code is the smallest its siblings leave free, so a new category may take the code
// of one deleted before, whose goods went up to the parent with their codes: the first code
// proposed for the new, empty category is one of theirs, and passes over it.
TEST_F(GoodsEditorTest, AnEmptyCategorysFirstCodePassesOverACodeItsNumberHadBefore) {
  AddPlainGoods("13101", "旧西裤", "服装");
  Open();
  navigator.属性分类框.Expand(0);
  navigator.属性分类框.SetSelection(1);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(navigator.CategoryCodePath(), "13");
  ASSERT_TRUE(ListCodes().empty());
  PressEditorButton(0);
  EXPECT_EQ(Editor().编号框.Text(), "13102");
}

TEST_F(GoodsEditorTest, ModifyMovesTheCodeAndKeepsTheCommissionRowAndAKitLosesIt) {
  AddPlainGoods("101", "衬衫");
  AddPlainGoods("102", "西裤");
  Open();
  Editor().编号框.SetText("201");
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"201", "102"}));
  EXPECT_EQ(CodesOf(Goods()), ListCodes());
  EXPECT_EQ(CodesOf(View()), ListCodes());
  EXPECT_EQ(CodesOf(Commission()), ListCodes());

  Editor().编号框.SetText("102");
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "编号重复。请修改。");

  Editor().编号框.SetText("201");
  rt::test::Click(Editor().套件框.Handle());
  rt::test::ProcessPendingEvents();
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(CodesOf(Commission()), std::vector<std::string>{"102"});
  EXPECT_TRUE(rt::GridCellTicked(navigator.List(), 2, kListKit));
}

// A kit's 合计数量 holds its components, an item's the stock. A kit made an item again holds no
// stock of its list ("101*…" would read as 101 pieces on hand), and a sold-out item made a kit no
// component coded "0".
TEST_F(GoodsEditorTest, AKitsComponentsAndAnItemsStockAreNeverTakenForEachOther) {
  AddPlainGoods("101", "衬衫", "服装", "0");
  AddGoods({{"分类", "服装"},
            {"商品编号", "103"},
            {"商品名称", "礼盒"},
            {"扩展方式", "0|0|0|0|0|0|0|1"},
            {"单位", "件"},
            {"表头", "&"},
            {"合计数量", "101*综合*综合*2*综合"}});
  Open();
  const struct {
    int row;
    const char* code;
    const char* flags;
  } cases[] = {{3, "103", "0|0|0|0|0|0|0|0"}, {2, "101", "0|0|0|0|0|0|0|1"}};
  for (const auto& c : cases) {
    ClickRow(c.row);
    Editor().LoadGoodsItem();
    ASSERT_EQ(Editor().编号框.Text(), c.code);
    rt::test::Click(Editor().套件框.Handle());
    rt::test::ProcessPendingEvents();
    AnswerBoxes(2);
    PressEditorButton(2);
    ASSERT_EQ(Boxes().back(), "修改成功");
    EXPECT_EQ(FieldOfCode(Goods(), c.code, "扩展方式"), c.flags);
    for (const std::string& field : {"合计数量", "K401数量"}) {
      EXPECT_EQ(FieldOfCode(Goods(), c.code, field), "") << c.code << field;
      EXPECT_EQ(FieldOfCode(View(), c.code, field), "") << c.code << field;
    }
  }
}

// A value left without pieces (a sale at cost) is stock's worth: made a kit, the item would drop it
// from its warehouse's books with its stock fields. Refused as pieces are, nothing written.
TEST_F(GoodsEditorTest, AnItemHoldingAValueWithoutPiecesIsNoKit) {
  AddGoods({{"分类", "服装"},
            {"商品编号", "101"},
            {"商品名称", "衬衫"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"单位", "件"},
            {"表头", "&"},
            {"K401数量", "0"},
            {"K401金额", "50"},
            {"合计数量", "0"},
            {"合计金额", "50"}});
  Open();
  ASSERT_EQ(Editor().编号框.Text(), "101");
  const goods_test::TableTexts before = Texts(Goods());
  rt::test::Click(Editor().套件框.Handle());
  rt::test::ProcessPendingEvents();
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "该商品还有库存数量或金额，不能设为套件\n" + std::string(kGoodsStockWayForward));
  EXPECT_EQ(Texts(Goods()), before);
}

// A corrected name or a new code is no reason to lose the owner's commission rates: later sales
// would carry no commission, and nobody would be told.
TEST_F(GoodsEditorTest, ModifyingTheNameOrTheCodeKeepsTheCommissionRates) {
  AddPlainGoods("101", "衬衫");
  {
    rt::TableFile tcb;
    ASSERT_TRUE(tcb.Open(rt::JoinPath(context.commission_folder, "tcb.edb"), Password()) && tcb.Goto(1));
    ASSERT_TRUE(tcb.Write({{"扩展方式", "0|0|0|0|0|0|0|0"}, {"表头", "&"}, {"提成比例", "0.1/0.2/0.3"}}));
  }
  Open();
  ASSERT_EQ(Editor().编号框.Text(), "101");
  const struct {
    const char* name;
    const char* code;
  } steps[] = {{"衬衣", "101"}, {"衬衣", "201"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    Editor().名称框.SetText(step.name);
    Editor().编号框.SetText(step.code);
    AnswerBoxes(2);
    PressEditorButton(2);
    EXPECT_EQ(Boxes().back(), "修改成功");
    EXPECT_EQ(FieldOf(Goods(), 1, "商品名称"), step.name);
    EXPECT_EQ(FieldOf(Goods(), 1, "商品编号"), step.code);
    EXPECT_EQ(FieldOf(Commission(), 1, "商品名称"), step.name);
    EXPECT_EQ(FieldOf(Commission(), 1, "商品编号"), step.code);
    EXPECT_EQ(FieldOf(Commission(), 1, "提成比例"), "0.1/0.2/0.3");
  }
}

// 删除 deletes the loaded item, which its question names. A code typed over it deletes nothing and
// must not say it did, whether it names no stored goods or another stored item: the box says the
// typed code is not the item's and how to delete the one meant, and doing that deletes it. In a
// new, unsaved item only its empty row goes.
TEST_F(GoodsEditorTest, ADeleteThatFindsNoGoodsOfTheTypedCodeSaysItFailed) {
  AddPlainGoods("101", "衬衫");
  AddPlainGoods("102", "西裤");
  Open();
  const auto typed_over = [](const std::string& typed) {
    return "编号框中的“" + typed + "”不是选中商品的编号“101”，删除失败\n请把编号改回“101”，或在商品列表中" +
           "重新选中要删除的商品后再删除";
  };
  const struct {
    const char* typed;
    bool new_item;
    std::vector<std::string> boxes;
  } cases[] = {
      {"999", false, {"即将删除衬衫，请确认操作。", typed_over("999")}},
      {"102", false, {"即将删除衬衫，请确认操作。", typed_over("102")}},
      {"102", true, {"即将删除，请确认操作。", "删除成功"}},
  };
  for (const auto& c : cases) {
    if (c.new_item) {
      PressEditorButton(0);
    } else {
      ClickRow(2);
      Editor().LoadGoodsItem();
    }
    Editor().编号框.SetText(c.typed);
    MarkBoxes();
    AnswerBoxes(2);
    PressEditorButton(3);
    EXPECT_EQ(Boxes(), c.boxes) << c.typed << c.new_item;
    for (const std::string& table : {Goods(), View(), Commission()})
      EXPECT_EQ(CodesOf(table), (std::vector<std::string>{"101", "102"})) << c.typed << c.new_item;
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"101", "102"})) << c.typed << c.new_item;
  }
  // The way forward: the item chosen again in the list is deleted.
  ClickRow(2);
  Editor().LoadGoodsItem();
  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(3);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"即将删除衬衫，请确认操作。", "删除成功"}));
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"102"}));
}

// The commission table no longer a table: the editor's 保存, 修改 and 删除 and the navigator's 删除
// each say in their box which table cannot be read and why before their word, never the word
// alone, and the goods and list tables stay as they were.
TEST_F(GoodsEditorTest, AFailedWriteSaysTheTableAndWhyAndWritesNothing) {
  AddPlainGoods("101", "衬衫");
  Open();
  ClickRow(2);
  Editor().LoadGoodsItem();
  const goods_test::TableTexts goods_before = Texts(Goods());
  const goods_test::TableTexts view_before = Texts(View());
  const std::filesystem::path commission = rt::ToOsPath(Commission());
  std::filesystem::resize_file(commission, std::filesystem::file_size(commission) / 2);
  const struct {
    const char* word;
    int boxes;  // answered: a question first where the command asks one
    std::function<void()> press;
  } cases[] = {
      {"保存失败", 1,
       [this] {
         PressEditorButton(0);
         FillNewItem("夹克");
         PressEditorButton(1);
       }},
      {"修改失败", 1,
       [this] {
         Editor().名称框.SetText("衬衫二");
         PressEditorButton(2);
       }},
      {"删除失败", 2, [this] { PressEditorButton(3); }},
      {"删除失败", 2, [this] { PressNavigatorButton(5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ClickRow(2);
    Editor().LoadGoodsItem();
    MarkBoxes();
    AnswerBoxes(c.boxes);
    c.press();
    ASSERT_FALSE(Boxes().empty());
    const std::string said = Boxes().back();
    EXPECT_EQ(said.rfind("无法读取 " + tarvin::ShownFileName(Commission()) + "（", 0), 0u) << said;
    EXPECT_TRUE(said.ends_with(std::string("，") + c.word)) << said;
    EXPECT_EQ(Texts(Goods()), goods_before);
    EXPECT_EQ(Texts(View()), view_before);
  }
}

// Goods holding stock are not deleted (the box says so); once the stock is gone the delete goes
// through and the list selects its new last row.
TEST_F(GoodsEditorTest, DeletingGoodsWithStockIsRefusedAndADeleteSelectsTheNewLastRow) {
  AddPlainGoods("101", "衬衫");
  AddPlainGoods("102", "西裤", "服装", "5");
  Open();
  ClickRow(3);
  Editor().LoadGoodsItem();
  ASSERT_EQ(Editor().编号框.Text(), "102");
  AnswerBoxes(2);
  PressEditorButton(3);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"即将删除西裤，请确认操作。",
                                               "发现商品“102”尚有库存，不能删除\n请先售出、调出或报损其库存，"
                                               "或在商品录入中将各仓库的库存数量和金额改为0"}));
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"101", "102"}));
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"101", "102"}));

  // The stock sheet takes its 5 pieces away.
  testing_support::SaveStockSheetCells(goods, "102", 1, {{matrix_column::kQuantity, "0"}});
  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(3);
  EXPECT_EQ(Boxes().back(), "删除成功");
  EXPECT_EQ(ListCodes(), std::vector<std::string>{"101"});
  EXPECT_EQ(CodesOf(Goods()), ListCodes());
  EXPECT_EQ(CodesOf(View()), ListCodes());
  EXPECT_EQ(CodesOf(Commission()), ListCodes());
  EXPECT_EQ(navigator.CurrentRow(), 2);
  EXPECT_EQ(Editor().编号框.Text(), "101");

  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(3);
  EXPECT_TRUE(ListCodes().empty());
  EXPECT_EQ(Editor().编号框.Text(), "");
  EXPECT_EQ(navigator.CurrentRow(), 0);
}

}  // namespace

namespace {

// The tree commands on a new item, one case each: what the box says and the tree afterwards.
TEST_F(GoodsEditorTest, TreeCommandsRefuseEmptyNamesDuplicatesAndKits) {
  Open();
  struct Step {
    const char* name;
    int select;  // the item chosen first, -1 none
    bool child;
  };
  const struct {
    const char* what;
    bool kit;
    std::vector<Step> steps;
    std::vector<std::string> boxes;
    std::vector<std::string> tree;  // titles, column items indented
  } cases[] = {
      {"an empty row name", false, {{"", -1, false}}, {"请填写参数名称"}, {}},
      {"a child with nothing chosen", false, {{"S", -1, true}}, {"请选择上一层级"}, {}},
      {"a repeated row name", false, {{"红", -1, false}, {"红", 0, false}}, {"名称重复！"}, {"红"}},
      {"a repeated column name in one row",
       false,
       {{"红", -1, false}, {"S", 0, true}, {"S", 0, true}},
       {"名称重复！"},
       {"红", " S"}},
      {"one column name in two rows",
       false,
       {{"红", -1, false}, {"S", 0, true}, {"黄", 0, false}, {"S", 2, true}},
       {},
       {"红", " S", "黄", " S"}},
      {"no third level", false, {{"红", -1, false}, {"S", 0, true}, {"X", 1, true}}, {}, {"红", " S"}},
      // Sold lines and postings find a cell by its titles with every space removed: two titles that
      // differ only by spaces would be one colour or size to them.
      {"a row name that differs only by a space",
       false,
       {{"红色", -1, false}, {"红 色", 0, false}},
       {"名称重复！"},
       {"红色"}},
      {"a column name that differs only by a space",
       false,
       {{"红", -1, false}, {"XL", 0, true}, {"X L", 0, true}},
       {"名称重复！"},
       {"红", " XL"}},
      // Cells are found by their colour and size: an untitled one would have no name to be found by.
      {"an untitled column item", false, {{"红", -1, false}, {"", 0, true}}, {"请填写参数名称"}, {"红"}},
      {"a kit takes no heads", true, {{"红", -1, false}}, {"套件暂不支持高级参数"}, {}},
      {"a separator in a name",
       false,
       {{"红!黄", -1, false}},
       {"参数名称“红!黄”中不能有分隔符“!”，请修改"},
       {}},
      // A kit's texts carry its components' colours and sizes, their slots parted by "*" and the
      // components by "^"; a sold line's cells by "￥" and "$".
      {"a kit slot separator in a colour",
       false,
       {{"红*白", -1, false}},
       {"参数名称“红*白”中不能有分隔符“*”，请修改"},
       {}},
      {"a kit component separator in a size",
       false,
       {{"红", -1, false}, {"S^M", 0, true}},
       {"参数名称“S^M”中不能有分隔符“^”，请修改"},
       {"红"}},
      {"a line separator in a colour",
       false,
       {{"红$白", -1, false}},
       {"参数名称“红$白”中不能有分隔符“$”，请修改"},
       {}},
      // Colours and sizes reach the sold lines' 20-byte 颜色 and 尺码 whole or not at all.
      {"a colour of 20 bytes", false, {{"红aaaaaaaaaaaaaaaaaa", -1, false}}, {}, {"红aaaaaaaaaaaaaaaaaa"}},
      {"a colour of 21 bytes",
       false,
       {{"红aaaaaaaaaaaaaaaaaaa", -1, false}},
       {"参数名称不能超过20个字节，请修改"},
       {}},
      {"a size of 21 bytes",
       false,
       {{"红", -1, false}, {"Sxxxxxxxxxxxxxxxxxxxx", 0, true}},
       {"参数名称不能超过20个字节，请修改"},
       {"红"}},
  };
  for (const auto& c : cases) {
    PressEditorButton(0);
    Editor().套件框.SetValue(c.kit ? 1 : 0);
    MarkBoxes();
    for (const Step& step : c.steps) {
      if (step.select >= 0) Editor().综合树型框.SetSelection(step.select);
      script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
      AddHead(step.name, step.child);
    }
    EXPECT_EQ(Boxes(), c.boxes) << c.what;
    std::vector<std::string> tree;
    for (const HeadNode& node : Editor().TreeNodes())
      tree.push_back((node.level == 2 ? " " : "") + node.title);
    EXPECT_EQ(tree, c.tree) << c.what;
    // Boxes that were not needed stay unanswered; drop them with a harmless box of our own.
    while (script.Pending() > 0) rt::StandardMessageBox("x");
  }
}

TEST_F(GoodsEditorTest, ARenameToAColourLongerThanTheLinesFieldIsRefused) {
  Open();
  AddHead("红", false);
  Editor().综合树型框.SetSelection(0);
  Editor().编辑框1.SetText("红" + std::string(19, 'a'));
  MarkBoxes();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Editor().OnHeadToolbar(0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"参数名称不能超过20个字节，请修改"});
  EXPECT_EQ(Editor().综合树型框.Title(0), "红");
  Editor().编辑框1.SetText("红" + std::string(18, 'a'));
  Editor().OnHeadToolbar(0);
  EXPECT_EQ(Editor().综合树型框.Title(0), "红" + std::string(18, 'a'));
}

// Cells are found by their colour and size: a head renamed to a sibling's name or to nothing is
// refused; the same name under another row item, or its own name, is taken.
TEST_F(GoodsEditorTest, ARenameToASiblingsNameOrToNothingIsRefused) {
  Open();
  Editor().SetTick(0, true);
  AddHead("红", false);
  Editor().综合树型框.SetSelection(0);
  AddHead("S", true);
  AddHead("M", true);
  AddHead("黄", false);
  Editor().综合树型框.SetSelection(3);
  AddHead("M", true);
  const std::vector<std::string> titles{"红", "S", "M", "黄", "M"};
  ASSERT_EQ(Editor().综合树型框.Count(), 5);
  for (int k = 0; k < 5; ++k) ASSERT_EQ(Editor().综合树型框.Title(k), titles[static_cast<std::size_t>(k)]);
  const struct {
    int item;
    const char* name;
    const char* message;  // empty: taken
  } cases[] = {
      {3, "红", "名称重复！"}, {2, "S", "名称重复！"}, {0, "", "请填写参数名称"}, {1, "", "请填写参数名称"},
      {0, "红", ""},           {4, "S", ""},           {2, "S ", "名称重复！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + c.name);
    Editor().综合树型框.SetSelection(c.item);
    Editor().编辑框1.SetText(c.name);
    MarkBoxes();
    if (*c.message != '\0') AnswerBoxes(1);
    Editor().OnHeadToolbar(0);
    if (*c.message != '\0') {
      EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
      EXPECT_EQ(Editor().综合树型框.Title(c.item), titles[static_cast<std::size_t>(c.item)]);
    } else {
      EXPECT_TRUE(Boxes().empty());
      EXPECT_EQ(Editor().综合树型框.Title(c.item), c.name);
    }
  }
}

TEST_F(GoodsEditorTest, TickingTheKitBoxClearsHeadsAndTicksAndTicksAreThenRefused) {
  Open();
  Editor().SetTick(0, true);
  Editor().SetTick(1, true);
  AddHead("红", false);
  AnswerBoxes(1);
  rt::test::Click(Editor().套件框.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"套件暂不支持高级参数"});
  EXPECT_TRUE(Editor().TreeNodes().empty());
  EXPECT_EQ(Editor().Ticks(), (RangeTicks{}));

  AnswerBoxes(1);
  ASSERT_TRUE(rt::test::TickGridCell(Editor().范围表.Handle(), 1, 2));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Boxes().back(), "套件暂不支持扩展参数");
  EXPECT_FALSE(Editor().Ticks()[2]);
}

// A kit made after heads were added stores no stale heads: 表头 "&", 内容 empty, no quantity grid.
TEST_F(GoodsEditorTest, AKitTickedAfterHeadsStoresTheEmptyHeader) {
  Open();
  FillNewItem("礼盒");
  Editor().SetTick(0, true);
  AddHead("红", false);
  AnswerBoxes(1);
  rt::test::Click(Editor().套件框.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Editor().QuantityMatrix().RowCount(), 0);
  AnswerBoxes(1);
  PressEditorButton(1);
  ASSERT_EQ(Boxes().back(), "保存完成");
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "&");
  EXPECT_EQ(FieldOf(Goods(), 1, "内容"), "");
  EXPECT_EQ(FieldOf(Goods(), 1, "扩展方式"), "0|0|0|0|0|0|0|1");
}

// A stored item loses its row item 红, which holds no stock: the quantity grid and the texts in
// use lose the row and the surplus position, and the modify stores them.
TEST_F(GoodsEditorTest, DeletingAStoredRowItemReshapesItsTexts) {
  // Stored with prices and amounts per cell, then both unticked: their texts stay as stored.
  AddGoods({{"分类", "服装"},
            {"商品编号", "301"},
            {"商品名称", "衬衫"},
            {"扩展方式", "2|1|1|0|0|0|0|0"},
            {"单位", "件"},
            {"表头", "红!黄&1!2"},
            {"内容", "S!M! &M!! &!! "},
            {"K401数量", "0!0!0&4!0!4&4!0!4"},
            {"合计数量", "0!0!0&4!0!4&4!0!4"},
            {"价格", "9!9!18&9!!9&18!9!27"},
            {"K401金额", "10!20!30&40!0!40&50!20!70"}});
  Open();
  Editor().SetTick(1, false);
  Editor().SetTick(2, false);
  AnswerBoxes(2);
  PressEditorButton(2);
  ASSERT_EQ(Boxes().back(), "修改成功");
  ASSERT_EQ(FieldOf(Goods(), 1, "扩展方式"), "2|0|0|0|0|0|0|0");
  ASSERT_EQ(Editor().TreeNodes().size(), 5u);
  Editor().综合树型框.SetSelection(0);
  MarkBoxes();
  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Editor().QuantityMatrix().rows, std::vector<std::string>{"黄"});
  EXPECT_EQ(Editor().QuantityMatrix().columns, std::vector<std::string>{"1"});
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "黄&1");
  EXPECT_EQ(FieldOf(Goods(), 1, "内容"), "M! &! ");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "4!4&4!4");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "4!4&4!4");
  // Entries not in use stay as they were: prices (flag 3 "0") and amounts (flag 2 "0").
  EXPECT_EQ(FieldOf(Goods(), 1, "价格"), "9!9!18&9!!9&18!9!27");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401金额"), "10!20!30&40!0!40&50!20!70");
}

// A kit takes its component's cell by place (here 黄/M): a head delete that would take that cell
// is refused and changes nothing; so is emptying the heads. Another head of the item goes (the kit
// follows its cell when the item is saved). A kit naming a longer code that starts alike (3021)
// holds no 302. The kit window saves only components that are goods items, so 3021 is one.
TEST_F(GoodsEditorTest, TheHeadOfAKitsComponentCellIsNotDeleted) {
  for (const char* code : {"301", "302", "3021"}) {
    AddGoods({{"分类", "服装"},
              {"商品编号", code},
              {"商品名称", "衬衫"},
              {"扩展方式", "2|0|0|0|0|0|0|0"},
              {"单位", "件"},
              {"表头", "红!黄&1!2"},
              {"内容", "S!M! &M!! &!! "}});
  }
  AddGoods({{"分类", "服装"},
            {"商品编号", "401"},
            {"商品名称", "套装"},
            {"扩展方式", "0|0|0|0|0|0|0|1"},
            {"单位", "套"},
            {"表头", "&"},
            {"合计数量", "3021*1*1*1*S!M! ^301*2*1*1*M!! "}});
  Open();
  ClickRow(2);
  Editor().LoadGoodsItem();
  ASSERT_EQ(Editor().编号框.Text(), "301");
  const std::string refusal = "颜色“黄”尺码“M”是套件“套装”所取的组件，不能删除，请先从套件中去掉该商品";
  const struct {
    int item;
    int button;
  } cases[] = {{3, 1}, {4, 1}, {0, 2}};  // 删除 on the row item 黄 and its column item M, 清空
  for (const auto [item, button] : cases) {
    MarkBoxes();
    Editor().综合树型框.SetSelection(item);
    ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), button));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Boxes(), std::vector<std::string>{refusal}) << item << button;
    EXPECT_EQ(Editor().TreeNodes().size(), 5u) << item << button;
    EXPECT_EQ(Editor().QuantityMatrix().rows, (std::vector<std::string>{"红", "黄"})) << item << button;
  }

  ClickRow(3);
  Editor().LoadGoodsItem();
  ASSERT_EQ(Editor().编号框.Text(), "302");
  MarkBoxes();
  Editor().综合树型框.SetSelection(0);
  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Editor().QuantityMatrix().rows, std::vector<std::string>{"黄"});
}

// A kit finds its components by code: deleting one, from the editor or from the list, would leave
// a kit whose lines miss that component and whose posting finds no goods item for it.
TEST_F(GoodsEditorTest, AKitsComponentIsNotDeletedFromEitherWindow) {
  AddPlainGoods("301", "衬衫");
  AddGoods({{"分类", "服装"},
            {"商品编号", "401"},
            {"商品名称", "套装"},
            {"扩展方式", "0|0|0|0|0|0|0|1"},
            {"单位", "套"},
            {"表头", "&"},
            {"合计数量", "301*1*1*2*综合"}});
  Open();
  const goods_test::TableTexts before = Texts(Goods());
  const std::string refusal = "该商品是套件“套装”的组件，不能删除\n请先从套件中去掉该商品，或删除该套件";
  for (const bool from_list : {false, true}) {
    ClickRow(2);
    Editor().LoadGoodsItem();
    ASSERT_EQ(Editor().编号框.Text(), "301");
    MarkBoxes();
    AnswerBoxes(2);
    if (from_list) {
      PressNavigatorButton(5);
    } else {
      PressEditorButton(3);
    }
    ASSERT_EQ(Boxes().size(), 2u) << from_list;
    EXPECT_EQ(Boxes().back(), refusal) << from_list;
    EXPECT_EQ(Texts(Goods()), before) << from_list;
    EXPECT_EQ(CodesOf(View()), (std::vector<std::string>{"301", "401"})) << from_list;
    EXPECT_EQ(ListCodes(), (std::vector<std::string>{"301", "401"})) << from_list;
  }
}

// A colour or size is a key of its cells: deleted with pieces or a value, they would leave the goods
// with no document while the books keep their value. The quantity grid shows all warehouses
// together: 3 in one and −3 in another total 0, and an amount may stand where the quantity is 0.
// Such a row or column item is refused all the same, naming it and the way forward.
TEST_F(GoodsEditorTest, DeletingAHeadItemIsRefusedWhenAnyWarehouseHoldsItsStockOrValue) {
  AddWarehouses({{402, "门店"}});
  const goods_test::FieldTexts item = {{"分类", "服装"},
                                       {"扩展方式", "2|1|0|0|0|0|0|0"},
                                       {"单位", "件"},
                                       {"表头", "红!黄&1!2"},
                                       {"内容", "S!M! &M!! &!! "},
                                       {"合计数量", "0!0!0&0!0!0&0!0!0"},
                                       {"合计金额", "0!0!0&0!0!0&0!0!0"}};
  const struct {
    const char* code;
    goods_test::FieldTexts stock;
  } items[] = {{"301", {{"K401数量", "3!0!3&0!0!0&3!0!3"}, {"K402数量", "-3!0!-3&0!0!0&-3!0!-3"}}},
               {"302", {{"K401金额", "5!0!5&0!0!0&5!0!5"}, {"K402金额", "-5!0!-5&0!0!0&-5!0!-5"}}}};
  for (const auto& it : items) {
    goods_test::FieldTexts fields = item;
    fields.push_back({"商品编号", it.code});
    fields.insert(fields.end(), it.stock.begin(), it.stock.end());
    AddGoods(fields);
  }
  Open();
  for (int row : {2, 3}) {
    SCOPED_TRACE(row);
    ClickRow(row);
    Editor().LoadGoodsItem();
    ASSERT_EQ(Editor().TreeNodes().size(), 5u);
    const struct {
      int node;  // 红, then its S
      const char* refusal;
    } deletes[] = {{0, "颜色“红”尚有库存，不能删除，请先用单据出清其库存"},
                   {1, "颜色“红”的尺码“S”尚有库存，不能删除，请先用单据出清其库存"}};
    for (const auto& d : deletes) {
      MarkBoxes();
      Editor().综合树型框.SetSelection(d.node);
      AnswerBoxes(1);
      ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
      rt::test::ProcessPendingEvents();
      EXPECT_EQ(Boxes(), std::vector<std::string>{d.refusal});
      EXPECT_EQ(Editor().TreeNodes().size(), 5u) << "refused";
    }
    // 黄 holds nothing: it goes without a question.
    MarkBoxes();
    Editor().综合树型框.SetSelection(3);
    ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Editor().TreeNodes().size(), 3u);
  }
}

// The heads emptied with 清空 and made again without 红 would drop 红's pieces at the save: the
// modify is refused inside its change, naming the cell, and nothing is written. A colour renamed
// in its place keeps its cells' pieces and is saved.
TEST_F(GoodsEditorTest, AModifyThatWouldDropAHeadsStockIsRefusedAndARenameKeepsIt) {
  AddShirtOfTwoColours({{"合计数量", "3!0!3&0!0!0&3!0!3"}, {"K401数量", "3!0!3&0!0!0&3!0!3"}});
  const goods_test::TableTexts before = Texts(Goods());
  Open();
  ASSERT_EQ(Editor().TreeNodes().size(), 5u);
  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 2));  // 清空
  rt::test::ProcessPendingEvents();
  Editor().SetTick(0, true);
  AddHead("黄", false);
  AddHead("M", true);
  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "颜色“红”的尺码“S”尚有库存，不能删除，请先用单据出清其库存");
  EXPECT_EQ(Texts(Goods()), before);

  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 3));  // 还原
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Editor().TreeNodes().size(), 5u);
  Editor().综合树型框.SetSelection(0);
  Editor().编辑框1.SetText("粉");
  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 0));
  rt::test::ProcessPendingEvents();
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "粉!黄&1!2");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "3!0!3&0!0!0&3!0!3");
}

// A renamed head's lines follow it at the save, so a rename onto a title the stored item has for
// another head is refused even once that head is deleted: the two heads' lines would become one
// cell's. Another title is taken and saved.
TEST_F(GoodsEditorTest, ARenameOntoAStoredHeadsTitleIsRefusedEvenOnceThatHeadIsDeleted) {
  AddShirtOfTwoColours({});
  Open();
  ASSERT_EQ(Editor().TreeNodes().size(), 5u);
  Editor().综合树型框.SetSelection(3);  // 黄
  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Editor().TreeNodes().size(), 3u);
  const auto rename = [&](int node, const char* to) {
    Editor().综合树型框.SetSelection(node);
    Editor().编辑框1.SetText(to);
    ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 0));
    rt::test::ProcessPendingEvents();
  };
  MarkBoxes();
  AnswerBoxes(1);
  rename(0, "黄");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"名称重复！"});
  EXPECT_EQ(Editor().综合树型框.Title(0), "红");
  rename(0, "粉");
  rename(1, "L");
  EXPECT_EQ(Boxes().size(), 1u);
  AnswerBoxes(2);
  PressEditorButton(2);
  EXPECT_EQ(Boxes().back(), "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "表头"), "粉&1!2");
}

// Commission rates stay with what they are paid on through every head edit of a modify. Rates per
// cell follow their colour and size: a renamed size keeps its place and its rate; a size or colour
// deleted shifts the places after it, and the rates move with their titles; a new cell starts
// empty, never on a rate left at a place that had no size. A renamed head's rates follow it as its
// lines do: through a delete in the same save, and two colours swapped by renames keep their rows.
// One rate per region stands at no cell.
TEST_F(GoodsEditorTest, CommissionRatesFollowTheirColourAndSizeThroughHeadEdits) {
  Open();
  // As the rates window stores them: one matrix per region (白 has S only, its empty places ""),
  // 方式 set; or one rate per region.
  const std::string rates = "0.1!0.2!0.3&0.4!0.5!0.6&0.7!! /0.1!0.2!0.3&0.4!0.5!0.6&0.7!! ";
  const std::string region_rates = "0.05/0.06";
  enum Edit {
    kRename,
    kDeleteFirst,
    kDeleteLast,
    kAddToShorter,
    kDeleteColour,
    kAddColour,
    kRenameAndDelete,
    kSwapColours
  };
  const struct {
    const char* what;
    Edit edit;
    bool per_cell;
    const char* content;
    const char* rates;
  } cases[] = {
      {"a size renamed in its place", kRename, true, "XS!M!L! &S!M!L! &S!!! &!!! ", "keep"},
      {"the first size of a row as wide as another", kDeleteFirst, true, "M!L!! &S!M!L! &S!!! &!!! ",
       "0.2!0.3! &0.4!0.5!0.6&0.7!! /0.2!0.3! &0.4!0.5!0.6&0.7!! "},
      {"the last size of a row as wide as another", kDeleteLast, true, "S!M!! &S!M!L! &S!!! &!!! ",
       "0.1!0.2! &0.4!0.5!0.6&0.7!! /0.1!0.2! &0.4!0.5!0.6&0.7!! "},
      {"a size added to the shorter row", kAddToShorter, true, "S!M!L! &S!M!L! &S!M!! &!!! ", "keep"},
      {"a colour deleted before another", kDeleteColour, true, "S!M!L! &S!!! &!!! ",
       "0.1!0.2!0.3&0.7!! /0.1!0.2!0.3&0.7!! "},
      {"a colour added", kAddColour, true, "S!M!L! &S!M!L! &S!!! &S!!! &!!! ",
       "0.1!0.2!0.3&0.4!0.5!0.6&0.7!! &!! /0.1!0.2!0.3&0.4!0.5!0.6&0.7!! &!! "},
      {"one rate per region, a colour added", kAddColour, false, "S!M!L! &S!M!L! &S!!! &S!!! &!!! ", "keep"},
      {"a size renamed and another colour's size deleted", kRenameAndDelete, true,
       "XS!M!L! &S!L!! &S!!! &!!! ", "0.1!0.2!0.3&0.4!0.6! &0.7!! /0.1!0.2!0.3&0.4!0.6! &0.7!! "},
      {"two colours swapped by renames", kSwapColours, true, "S!M!L! &S!M!L! &S!!! &!!! ", "keep"},
      {"one rate per region, a colour deleted", kDeleteColour, false, "S!M!L! &S!!! &!!! ", "keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 红 and 黄 in S, M, L and 白 in S, saved through the editor.
    PressEditorButton(0);
    FillNewItem("衬衫");
    Editor().SetTick(0, true);
    AddHead("红", false);
    Editor().综合树型框.SetSelection(0);
    for (const char* size : {"S", "M", "L"}) AddHead(size, true);
    AddHead("黄", false);
    Editor().综合树型框.SetSelection(4);
    for (const char* size : {"S", "M", "L"}) AddHead(size, true);
    AddHead("白", false);
    Editor().综合树型框.SetSelection(8);
    AddHead("S", true);
    AnswerBoxes(1);
    PressEditorButton(1);
    ASSERT_EQ(Boxes().back(), "保存完成");
    const std::string code = Editor().编号框.Text();
    const std::string stored = c.per_cell ? rates : region_rates;
    {
      rt::TableFile tcb;
      ASSERT_TRUE(tcb.Open(Commission(), Password()));
      ASSERT_TRUE(tcb.First() && tcb.Find(rt::TableFilter().Equals("商品编号", code)));
      ASSERT_TRUE(tcb.Write({{"提成比例", stored}, {"方式", c.per_cell}}));
    }
    const int size_item = c.edit == kDeleteLast ? 3 : 1;
    const auto rename = [&](int node, const char* to) {
      Editor().综合树型框.SetSelection(node);
      Editor().编辑框1.SetText(to);
      ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 0));
      rt::test::ProcessPendingEvents();
    };
    switch (c.edit) {
      case kRename:
        rename(1, "XS");
        break;
      case kRenameAndDelete:
        rename(1, "XS");
        Editor().综合树型框.SetSelection(6);  // 黄's M
        ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
        break;
      case kSwapColours:
        rename(0, "粉");
        rename(4, "红");
        rename(0, "黄");
        break;
      case kDeleteFirst:
      case kDeleteLast:
        Editor().综合树型框.SetSelection(size_item);
        ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
        break;
      case kAddToShorter:
        Editor().综合树型框.SetSelection(8);
        AddHead("M", true);
        break;
      case kDeleteColour:
        Editor().综合树型框.SetSelection(4);  // 黄
        ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));
        break;
      case kAddColour:
        Editor().综合树型框.SetSelection(8);
        AddHead("蓝", false);
        Editor().综合树型框.SetSelection(Editor().综合树型框.Count() - 1);
        AddHead("S", true);
        break;
    }
    rt::test::ProcessPendingEvents();
    AnswerBoxes(2);
    PressEditorButton(2);
    ASSERT_EQ(Boxes().back(), "修改成功");
    EXPECT_EQ(FieldOfCode(Goods(), code, "内容"), c.content);
    EXPECT_EQ(FieldOfCode(Commission(), code, "提成比例"), std::string(c.rates) == "keep" ? stored : c.rates);
  }
}

// A plain item's figures (or a matrix item's amount kept as one figure) name no cell: made per
// cell by a modify they would land in the first colour and size. Such a modify is refused while
// there are pieces or a value, and otherwise the newly ticked fields start as blank matrices.
TEST_F(GoodsEditorTest, FiguresNotKeptPerCellAreNotMadePerCell) {
  const std::string refusal =
      "该商品尚有库存，不能改为按参数分别记录其数量或金额\n请先售出、调出或报损其库存，"
      "或在商品录入中将各仓库的库存数量和金额改为0";
  const struct {
    const char* what;
    goods_test::FieldTexts fields;
    bool refused;
  } cases[] = {
      {"a plain item with pieces",
       {{"扩展方式", "0|0|0|0|0|0|0|0"}, {"表头", "&"}, {"合计数量", "5"}, {"K401数量", "5"}},
       true},
      {"a plain item with a value only",
       {{"扩展方式", "0|0|0|0|0|0|0|0"}, {"表头", "&"}, {"合计金额", "50"}, {"K401金额", "50"}},
       true},
      {"a matrix item with its amount as one figure",
       {{"扩展方式", "2|0|0|0|0|0|0|0"},
        {"表头", "红&1"},
        {"内容", "S! &! "},
        {"合计数量", "0!0&0!0"},
        {"K401数量", "0!0&0!0"},
        {"合计金额", "50"},
        {"K401金额", "50"}},
       true},
      {"a plain item without stock",
       {{"扩展方式", "0|0|0|0|0|0|0|0"},
        {"表头", "&"},
        {"合计数量", "0"},
        {"K401数量", "0"},
        {"合计金额", "0"}},
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = std::to_string(401 + n++);
    goods_test::FieldTexts fields = {
        {"分类", "服装"}, {"商品编号", code}, {"商品名称", "衬衫"}, {"单位", "件"}, {"总条码", code}};
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    AddGoods(fields);
  }
  Open();
  n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClickRow(2 + n++);
    Editor().LoadGoodsItem();
    const std::string code = Editor().编号框.Text();
    const goods_test::TableTexts before = Texts(Goods());
    for (int tick : {0, 1, 3}) Editor().SetTick(tick, true);
    if (Editor().TreeNodes().empty()) {
      AddHead("红", false);
      Editor().综合树型框.SetSelection(0);
      AddHead("S", true);
    }
    AnswerBoxes(2);
    PressEditorButton(2);
    if (c.refused) {
      EXPECT_EQ(Boxes().back(), refusal);
      EXPECT_EQ(Texts(Goods()), before);
      continue;
    }
    ASSERT_EQ(Boxes().back(), "修改成功");
    for (const char* field : {"合计数量", "合计金额", "总条码", "K401数量", "K401金额"})
      EXPECT_EQ(FieldOfCode(Goods(), code, field), "! &! ") << field;
  }
}

// Prices kept since their tick was cleared are not reshaped by head edits: ticked again after a
// colour was deleted, 红's prices would stand at 黄's cells. They start blank instead.
TEST_F(GoodsEditorTest, PricesKeptWhileUntickedStartBlankWhenTickedAgain) {
  AddGoods({{"分类", "服装"},
            {"商品编号", "301"},
            {"商品名称", "衬衫"},
            {"扩展方式", "2|0|1|0|0|0|0|0"},
            {"单位", "件"},
            {"表头", "红!黄&1!2"},
            {"内容", "S!M! &M!! &!! "},
            {"K401数量", "!!0&!!0&0!0!0"},
            {"合计数量", "0!0!0&0!0!0&0!0!0"},
            {"价格", "9!8!17&7!!7&16!8!24"}});
  Open();
  const auto modify = [&] {
    AnswerBoxes(2);
    PressEditorButton(2);
    ASSERT_EQ(Boxes().back(), "修改成功");
  };
  Editor().SetTick(2, false);
  modify();
  ASSERT_EQ(FieldOf(Goods(), 1, "价格"), "9!8!17&7!!7&16!8!24");
  Editor().综合树型框.SetSelection(0);
  ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().工具条2.Handle(), 1));  // 红 goes
  rt::test::ProcessPendingEvents();
  modify();
  ASSERT_EQ(FieldOf(Goods(), 1, "表头"), "黄&1");
  Editor().SetTick(2, true);
  modify();
  EXPECT_EQ(FieldOf(Goods(), 1, "价格"), "! &! ");
}

// The category editor renames 男装 to 男士 and saves its tree while the goods editor is open, the
// list still on 男装. A new item then offered the old path, which no category has any more, is not
// filed under it: the save names it, and the chooser lists the categories as they now stand.
TEST_F(GoodsEditorTest, NoItemIsFiledUnderACategoryRenamedWhileTheEditorIsOpen) {
  Open();
  navigator.属性分类框.Expand(0);
  navigator.属性分类框.SetSelection(1);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(navigator.CurrentCategoryPath(), "服装\\男装");
  {
    CategoryEditor categories(goods_ui, goods, &navigator.属性分类框);
    ASSERT_TRUE(categories.Create(0));
    categories.form.Show();
    categories.分类设置框.Expand(0);
    categories.分类设置框.SetSelection(1);
    rt::test::ExpectInputBox(script, "男士");
    categories.RenameCategoryOnDoubleClick();
    AnswerBoxes(1);
    categories.RunCategoryCommand(4);
    categories.form.Close();
  }
  ASSERT_EQ(FieldOf(rt::JoinPath(context.goods_folder, "spxl.edb"), 2, "标题"), "男士");
  PressEditorButton(0);
  FillNewItem("衬衫");
  MarkBoxes();
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"所在分类“服装\\男装”已不存在，请点“打开”重新选择分类"});
  EXPECT_EQ(Texts(Goods()).size(), 1u);

  rt::test::Click(Editor().按钮2.Handle());
  rt::test::ProcessPendingEvents();
  Editor().分类显示框.Expand(0);
  ASSERT_EQ(Editor().分类显示框.Title(1), "男士");
  ASSERT_TRUE(rt::test::DoubleClickTreeItem(Editor().分类显示框.Handle(), 1));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Editor().分类框.Text(), "服装\\男士");
  AnswerBoxes(1);
  PressEditorButton(1);
  EXPECT_EQ(Boxes().back(), "保存完成");
  EXPECT_EQ(FieldOf(Goods(), 1, "分类"), "服装\\男士");
}

// Red +2 and yellow −2 total 0, yet the item holds stock: the delete is still refused.
TEST_F(GoodsEditorTest, DeletingGoodsWhoseCellsCancelOutIsStillRefused) {
  AddGoodsWithCancellingStock("301");
  Open();
  ClickRow(2);
  Editor().LoadGoodsItem();
  MarkBoxes();
  AnswerBoxes(2);
  PressEditorButton(3);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"即将删除衬衫，请确认操作。",
                                               "发现商品“301”尚有库存，不能删除\n请先售出、调出或报损其库存，"
                                               "或在商品录入中将各仓库的库存数量和金额改为0"}));
  EXPECT_EQ(CodesOf(Goods()), std::vector<std::string>{"301"});
}

}  // namespace

// The common parameters window opened again, from either picker, is the one already open with what
// was typed there; closing it reloads both pickers from what its 保存 stored.
TEST_F(GoodsEditorTest, TheCommonParametersWindowOpenedAgainKeepsWhatWasTyped) {
  Open();
  rt::test::Click(Editor().按钮12.Handle());
  rt::test::ProcessPendingEvents();
  const rt::HWND first = rt::test::FindForm("公共参数分类设置");
  ASSERT_NE(first, 0);
  rt::test::Click(rt::test::FindControl(first, "同级按钮"));
  rt::test::ProcessPendingEvents();
  const auto shown = [first] { return rt::test::ShownTexts(first); };
  const std::vector<std::string> typed = shown();
  ASSERT_EQ(std::count_if(typed.begin(), typed.end(),
                          [](const std::string& text) { return text.starts_with("分类设置框: |新项目"); }),
            1);
  for (rt::Button* opener : {&Editor().按钮12, &Editor().按钮8}) {
    opener->Click();
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(rt::IsWindow(first)) << opener->Caption();
    EXPECT_EQ(rt::test::FindForm("公共参数分类设置"), first) << opener->Caption();
    EXPECT_EQ(shown(), typed) << opener->Caption();
  }
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  rt::test::Click(rt::test::FindControl(first, "按钮2"));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(goods_test::BoxTexts(script).back(), "完成");
  ASSERT_EQ(Texts(goods.TableSet().common_classes).size(), 2u) << "the field names, then the item";
  rt::DestroyWindow(first);
  rt::test::ProcessPendingEvents();
  for (rt::TreeBox* picker : {&Editor().树型框1, &Editor().树型框2}) {
    ASSERT_EQ(picker->Count(), 1);
    EXPECT_EQ(picker->Title(0), "新项目");
  }
}
