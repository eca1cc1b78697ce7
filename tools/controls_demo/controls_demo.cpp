// The run time's forms and controls on one form: every kind of control, filled as a window of the
// system would fill it, and a grid of goods stock with merged header rows, a formula column, a
// column sum and a tick-box column.
//
//   controls_demo                      shows the form until it is closed
//   controls_demo --screenshot FILE    saves the form as a PNG, then drives it headless (a combo
//                                      refilled on drop-down, a tree item, a button whose message
//                                      box a script answers, a quantity typed into the grid and a
//                                      tick) and prints what happened
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/app/app.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/controls/tree_box.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_control.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"

namespace {

using namespace rt;

// A small picture as BMP bytes: a diagonal blend of two colours with a frame.
std::string Picture(int width, int height, std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // The sum x + y runs from 0 to width + height - 2, so t runs from 0 in the top left corner
      // to 255 in the opposite one. At 20 by 20 the pixel (10, 9) gives 19 * 255 / 38 = 127. The
      // max keeps a picture of one pixel from dividing by zero.
      const int t = (x + y) * 255 / std::max(width + height - 2, 1);
      std::uint32_t pixel = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
        // Each 8-bit channel is mixed on its own and stays between a and b, so nothing spills into
        // the channel beside it. With a = 0x57 (87), b = 0x98 (152) and t = 127 the channel is 87
        // + 65 * 127 / 255 = 119. The top byte is already 0xFF from the start value.
        pixel |= static_cast<std::uint32_t>(a + (b - a) * t / 255) << shift;
      }
      // The frame replaces the blend, so a picture at most two pixels wide or high is all frame.
      pixels.push_back(frame ? 0xFF404040u : pixel);
    }
  }
  return test::BmpFileBytes(width, height, pixels);
}

// Holds the form and its controls for as long as the demo runs. The form is declared first, so it
// is destroyed last, after the controls made on it. Build must run before Drive, which relies on
// the items, indexes and quantities set there.
struct Demo {
  Form form;
  Toolbar toolbar;
  Label title;
  Label transparent;
  HyperlinkBox link;
  GroupBox goods;
  Label code_label;
  EditBox code;
  Label name_label;
  EditBox name;
  Label price_label;
  EditBox price;
  Label count_label;
  EditBox count;
  Label password_label;
  EditBox password;
  CheckBox stopped;
  RadioButton retail;
  RadioButton wholesale;
  Label date_label;
  DateBox date;
  ColourPicker colour;
  Label group_label;
  ComboBox groups;
  ComboBox units;
  TreeBox tree;
  TickListBox ticks;
  ListBox months;
  TabControl tabs;
  EditBox remark;
  RichTextBox detail;
  Panel panel;
  PictureBox picture;
  SuperButton save;
  Button query;
  GridControl stock;
  Splitter splitter;
  ProgressBar progress;
  StatusBar status;
  Timer busy;

  // Makes parents before children: the form first, then each group box, tab page or panel before
  // the controls that take its handle. A child's position counts from its parent, so 编号标签 at (10,
  // 24) lies inside 商品框 and not under the toolbar.
  void Build() {
    FormOptions options;
    options.x = 60;
    options.y = 40;
    options.width = 780;
    options.height = 750;
    form.Create("控件演示", "Tarvin 控件演示", options);
    const HWND f = form.Handle();

    toolbar.Create(f, "工具条1", 0, 0, 780, 50);
    toolbar.AddButton("新增", Picture(20, 20, 0x2E8B57, 0x98FB98));
    toolbar.AddButton("查询", Picture(20, 20, 0x1E90FF, 0xB0E0E6), ToolButtonStyle::kDropDown);
    toolbar.AddButton("", {}, ToolButtonStyle::kSeparator);
    toolbar.AddButton("锁定", Picture(20, 20, 0xB22222, 0xFFB6C1), ToolButtonStyle::kCheck);
    // The separator takes an index too: 新增 is 0, 查询 1, the separator 2, 锁定 3 and 打印 4. A button
    // put in before these shifts the indexes used here and below.
    toolbar.SetButtonPressed(3, true);
    toolbar.AddButton("打印", Picture(20, 20, 0x696969, 0xDCDCDC));
    toolbar.SetButtonEnabled(4, false);

    title.Create(f, "标题标签", 12, 56, 300, 24, "商品资料录入");
    title.SetFont({"黑体", 14, true});
    title.SetForeColour(0x8B0000);
    transparent.Create(f, "说明标签", 320, 60, 200, 20, "透明标签：背景透出", {.transparent = true});
    link.Create(f, "超链接1", 540, 60, 220, 20, "访问帮助网站", "https://example.com/help");

    goods.Create(f, "商品框", 12, 84, 360, 200, "商品");
    const HWND g = goods.Handle();
    code_label.Create(g, "编号标签", 10, 24, 60, 20, "商品编号");
    code.Create(g, "编号编辑框", 74, 22, 110, 22, "SP0001");
    code.SetToolTip("系统自动填列，不能修改");
    code.SetReadOnly(true);
    code.SetBackColour(0xE0E0E0);
    name_label.Create(g, "名称标签", 190, 24, 40, 20, "名称");
    name.Create(g, "名称编辑框", 230, 22, 120, 22, "纯棉衬衫");
    price_label.Create(g, "价格标签", 10, 54, 60, 20, "单价");
    price.Create(g, "价格编辑框", 74, 52, 110, 22, "128.50",
                 {.kind = EditKind::kDecimal, .align = TextAlign::kRight});
    count_label.Create(g, "数量标签", 190, 54, 40, 20, "数量");
    count.Create(g, "数量编辑框", 230, 52, 120, 22, "12",
                 {.kind = EditKind::kWholeNumber, .spin = true, .maximum = 999});
    password_label.Create(g, "密码标签", 10, 84, 60, 20, "密码");
    password.Create(g, "密码编辑框", 74, 82, 110, 22, "secret", {.kind = EditKind::kPassword});
    stopped.Create(g, "停售框", 190, 84, 70, 20, "停售");
    stopped.SetValue(1);
    retail.Create(g, "零售选项", 10, 114, 70, 20, "零售(&R)");
    wholesale.Create(g, "批发选项", 90, 114, 70, 20, "批发(&W)");
    retail.SetValue(true);
    date_label.Create(g, "日期标签", 190, 116, 40, 20, "日期");
    date.Create(g, "开单日期", 230, 114, 120, 22);
    date.SetValue(DateTime::FromParts(2024, 5, 1));
    group_label.Create(g, "分组标签", 10, 146, 60, 20, "分组");
    groups.Create(g, "用户组框", 74, 144, 110, 22);
    groups.SetItems({"管理员", "收银员", "库管员"});
    groups.SetListIndex(1);
    units.Create(g, "单位组合框", 190, 144, 110, 22, ComboStyle::kEditable);
    units.SetItems({"件", "双", "顶"});
    // 套 is not among the three items; the editable style lets the box hold text from outside its
    // list.
    units.SetText("套");
    colour.Create(g, "颜色框", 306, 144, 44, 24, 0x3366CC);

    tree.Create(f, "分类设置框", 384, 84, 190, 200);
    tree.SetImageList({Picture(16, 16, 0xDAA520, 0xFFF8DC), Picture(16, 16, 0x4682B4, 0xE0FFFF)});
    // The tree is given as a flat list, parents before their children, with the depth as the last
    // number of each row. 女士服装 at depth 2 therefore belongs to 服装, the nearest row above it with
    // depth 1. Expand, SetSelection and Drive's checks all use positions in this list, counted
    // from 0.
    tree.SetItemList(EncodeTreeFile({{"服装", 0, 1, 1, 0, 1},
                                     {"男士服装", 0, 1, 2, 0, 2},
                                     {"衬衫", 0, 1, 3, 0, 3},
                                     {"西裤", 0, 1, 4, 0, 3},
                                     {"女士服装", 0, 1, 5, 0, 2},
                                     {"鞋帽", 0, 1, 6, 0, 1},
                                     {"运动鞋", 0, 1, 7, 0, 2}}));
    // Opens the three items that have children. Item 4, which Drive clicks, lies under item 0 and
    // shows only while that is open. The selection starts on item 2, so the click is a real
    // change.
    tree.Expand(0);
    tree.Expand(1);
    tree.Expand(5);
    tree.SetSelection(2);

    ticks.Create(f, "范围框", 584, 84, 184, 96);
    ticks.SetItems({"颜色", "尺码", "单位", "条码"});
    ticks.SetTicked(0, true);
    ticks.SetTicked(1, true);
    months.Create(f, "月列表框", 584, 188, 184, 96);
    for (int m = 1; m <= 12; ++m) months.AddItem(std::to_string(m) + "月");
    // Indexes count from 0, so 4 is 5月, the month of the date set above.
    months.SetListIndex(4);

    tabs.Create(f, "详情页", 12, 292, 560, 160);
    tabs.AddTab("备注");
    tabs.AddTab("描述");
    tabs.AddTab("隐藏页");
    tabs.SetTabVisible(2, false);
    // A page's handle can be asked for only once its tab is added. The page's own controls take
    // that handle as parent, so they show and hide with the tab.
    remark.Create(tabs.PageHandle(0), "备注框", 6, 6, 546, 118, "第一行备注\r\n第二行：多行编辑框",
                  {.kind = EditKind::kMultiLine});
    detail.Create(tabs.PageHandle(1), "描述框", 6, 6, 546, 118);
    detail.SetRichText("<p><b>纯棉衬衫</b> <i>春季新款</i></p>");

    panel.Create(f, "图片面板", 584, 292, 184, 160, true);
    picture.Create(panel.Handle(), "图片框", 8, 8, 100, 100, true);
    picture.SetPictureBytes(Picture(64, 64, 0xFF8C00, 0x8A2BE2));
    save.Create(panel.Handle(), "超级按钮1", 114, 8, 62, 64, "保存(&S)", Picture(28, 28, 0x228B22, 0xADFF2F));
    query.Create(panel.Handle(), "按钮1", 114, 80, 62, 28, "查询(&Q)");

    stock.Create(f, "一级库存总表", 12, 458, 756, 200);
    FillStock(stock.Handle());

    splitter.Create(f, "分隔条1", 12, 668, 756, 6);
    splitter.SetBackColour(0xA0A0A0);
    progress.Create(f, "进度条", 12, 682, 756, 16);
    progress.SetValue(62);
    status.Create(f, "状态栏", 0, 724, 780, 26);
    status.SetParts({200, 220});
    status.SetPartText(0, "操作员：yyy");
    status.SetPartText(1, "服装行业");
    status.SetPartText(2, "就绪");
    busy.Create(f, "时钟1");
  }

  // Stock of a category laid out as the stock editors lay it out: two header rows merged over
  // their titles, 合计 = 本仓 + 其他 in every line, a totals row under the lines, 停售 ticks.
  static void FillStock(GridHandle g) {
    // Rows 0 and 1 are the header, 2 to 7 the six goods and 8 the totals. The merges, sums,
    // colours and locks below, and the cells Drive reads, are all written for this layout; another
    // line of goods means changing them together.
    GridSetColumnCount(g, 8);
    GridSetRowCount(g, 9);
    GridSetFixedRows(g, 2);
    GridSetFixedColumns(g, 0);
    const int widths[] = {90, 150, 70, 70, 70, 100, 90, 60};
    for (int c = 0; c < 8; ++c) GridSetColumnWidth(g, c, widths[c]);
    // These titles span both header rows. 数量 spans columns 2 to 4 in row 0 only, which leaves row
    // 1 free for 本仓, 其他 and 合计.
    for (int c : {0, 1, 5, 6, 7}) GridMerge(g, 0, c, 1, c);
    GridMerge(g, 0, 2, 0, 4);
    const char* top[] = {"商品编号", "商品名称", "数量", "", "", "金额", "平均价", "停售"};
    for (int c = 0; c < 8; ++c) GridSetCellText(g, 0, c, top[c]);
    GridSetCellText(g, 1, 2, "本仓");
    GridSetCellText(g, 1, 3, "其他");
    GridSetCellText(g, 1, 4, "合计");
    GridSetFontStyle(g, 0, 0, 1, 7, kGridBold);
    GridSetAlignment(g, 0, 0, 1, 7, 2);
    for (int c : {2, 3, 4, 5, 6}) GridSetColumnKind(g, c, kGridColumnNumber);
    GridSetColumnDecimals(g, 2, 0);
    GridSetColumnDecimals(g, 3, 0);
    GridSetColumnDecimals(g, 4, 0);
    GridSetColumnKind(g, 7, kGridColumnCheckBox);
    // Column 4 is column 2 plus column 3, and column 6 is column 5 divided by column 4, so an
    // edited quantity changes the average as well. For SP0001, 12 + 30 = 42 and 5400 / 42 is about
    // 128.57.
    GridSetColumnFormula(g, 4, 2, '+', 3);
    GridSetColumnFormula(g, 6, 5, '/', 4);
    const char* goods[][5] = {
        {"SP0001", "纯棉衬衫", "12", "30", "5400"}, {"SP0002", "牛仔裤", "8", "14", "3960"},
        {"SP0003", "运动鞋", "20", "16", "10800"},  {"SP0004", "羊毛围巾", "5", "0", "600"},
        {"SP0005", "棒球帽", "0", "9", "405"},      {"SP0006", "羽绒服", "3", "7", "6800"}};
    for (int i = 0; i < 6; ++i) {
      // The first four texts go to columns 0 to 3 and the fifth to column 5. Column 4 is passed
      // over, and column 6 has no text here, because the formulas fill both.
      for (int c = 0; c < 4; ++c) GridSetCellText(g, 2 + i, c, goods[i][c]);
      GridSetCellText(g, 2 + i, 5, goods[i][4]);
      GridSetCellLogical(g, 2 + i, 7, i == 3);
    }
    GridSetCellText(g, 8, 0, "合计");
    // Adds rows 2 to 7 into row 8; column 2 gives 12 + 8 + 20 + 5 + 0 + 3 = 48. Column 6 is left
    // out because averages do not add up to an average.
    for (int c : {2, 3, 4, 5}) GridSetColumnSum(g, c, 2, 7, 8);
    GridSetBackColour(g, 2, 2, 7, 3, 0xDEF7FE);
    GridSetBackColour(g, 8, 0, 8, 7, 0xE8E8E8);
    // Locks the amount and the two formula columns, and the next call locks the whole totals row.
    // 本仓 and 其他 stay open in the goods lines, which Drive needs for typing a quantity.
    GridSetReadOnly(g, 2, 4, 8, 6, true);
    GridSetReadOnly(g, 8, 0, 8, 7, true);
  }
};

// Drives the shown form headless; true when every step did what it should.
bool Drive(Demo& demo) {
  // Collects what the script reports through its callback; a single entry makes the run fail at
  // the end, even when every step gave the right result.
  std::vector<std::string> surprises;
  test::ModalScript script([&](const std::string& what) { surprises.push_back(what); });
  int drops = 0;
  // Build gave this box three items, so index 3 exists only once this handler has refilled the
  // list. Choosing it therefore proves that the drop-down event came before the choice, and the
  // counter that it came once.
  demo.groups.On(Event::kDropDown, [&] {
    ++drops;
    demo.groups.SetItems({"管理员", "收银员", "库管员", "会计"});
  });
  const bool chosen = test::ChooseComboItem(demo.groups.Handle(), 3) && demo.groups.Text() == "会计";
  std::printf("combo refilled on drop-down: %s (%s)\n", drops == 1 ? "yes" : "no",
              GbkToUtf8(demo.groups.Text()).c_str());

  // Stays -1 when no selection event arrives. The cause is checked as well as the item, to tell a
  // mouse choice from one made by code.
  int tree_cause = -1;
  demo.tree.On(Event::kSelectionChanged, [&](ControlEvent& e) { tree_cause = e.cause; });
  const bool tree_ok =
      test::ChooseTreeItem(demo.tree.Handle(), 4) && demo.tree.ItemPath(4) == "服装\\女士服装";
  std::printf("tree item chosen by mouse: %s\n", tree_ok && tree_cause == kCauseMouse ? "yes" : "no");

  int answer = 0;
  demo.query.On(Event::kClick, [&] {
    answer =
        StandardMessageBox("是否保存当前表格?", kBoxYesNoCancel | kBoxQuestion, "询问", demo.form.Handle());
  });
  // The answer must be lined up before the key press, because the click handler does not return
  // until its message box is answered.
  test::ExpectMessageBoxClick(script, "否(&N)");
  // Alt+Q goes to the name box, not to the button; the &Q in the caption 查询(&Q) is what carries it
  // to the button's click handler.
  test::PressKey(demo.name.Handle(), 'Q', test::kAltKey);
  std::printf("message box answered: %d\n", answer);

  // A quantity typed into the grid: the line's 合计 and the totals row follow.
  const GridHandle g = demo.stock.Handle();
  // 本仓 of SP0001 goes from 12 to 22, so its 合计 becomes 22 + 30 = 52 and the column's total 48 + 10
  // = 58. The printed cell is the total of 合计, 124 before the edit and 134 after; it is shown but
  // not compared.
  const bool typed =
      test::TypeIntoGridCell(g, 2, 2, "22") && GridCellText(g, 2, 4) == "52" && GridCellText(g, 8, 2) == "58";
  std::printf("grid formula follows an edit: %s (%s)\n", typed ? "yes" : "no", GridCellText(g, 8, 4).c_str());
  // Row 3 is SP0002, which Build left without a tick; only SP0004 in row 5 starts ticked.
  const bool ticked = test::TickGridCell(g, 3, 7) && GridCellTicked(g, 3, 7);
  std::printf("grid tick toggled: %s\n", ticked ? "yes" : "no");
  // The results are joined only here, so a failed step does not keep the later ones from running
  // and printing.
  return chosen && drops == 1 && tree_ok && tree_cause == kCauseMouse && answer == kAnswerNo && typed &&
         ticked && surprises.empty();
}

}  // namespace

// Returns 0 when the form is closed or every driven step held, 1 when the picture could not be
// written and 2 when a step failed.
int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
  EnsureApplication();
  Demo demo;
  demo.Build();
  demo.form.Show();
  if (screenshot.empty()) {
    // Ends the message loop when the form goes; without it the program would keep running with no
    // window.
    demo.form.On(Event::kDestroyed, [] { QuitMessageLoop(0); });
    return RunMessageLoop();
  }
  // Lets the waiting paint and layout events run first, so that the picture shows the finished
  // form. It is taken before Drive and so shows the values Build set.
  test::ProcessPendingEvents();
  demo.name.SetFocus();
  if (!test::SaveWindowPng(demo.form.Handle(), FromOsPath(screenshot))) {
    std::fprintf(stderr, "could not write %s\n", screenshot.c_str());
    return 1;
  }
  std::printf("saved %s\n", screenshot.c_str());
  return Drive(demo) ? 0 : 2;
}
