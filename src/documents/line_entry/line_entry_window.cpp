/*
 * Builds the modal line-entry form and places its controls: the line grid on the left, the goods
 * panel on the right, and the search and detail boxes over them. Create registers the form's
 * events first; the creation event then makes the controls, binds their handlers and loads the
 * content, in that order. LayoutLineEntry and ToggleGoodsPanel set where the goods panel stands,
 * and LayoutLineArea fits the left side to the panel's left edge. The fold of the panel and the
 * shape of the detail box are written to settings files as the user changes them.
 */
#include "documents/line_entry/line_entry_window.h"

#include <initializer_list>

#include "core/entry_fields.h"
#include "documents/doc_texts.h"
#include "documents/documents_entry.h"
#include "documents/window/doc_hot_keys.h"
#include "documents/window/document_window.h"
#include "documents/window/number_display.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// Places as the form is designed; LayoutLineEntry moves most of them from the client size.
constexpr int kPanelTop = 48;  // 处理图片框 before the first layout
constexpr int kLineEntryPanelWidth = 220;
constexpr int kBottomLineHeight = 20;  // 明细快捷框
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 26;

// Drops the fraction toward zero: 30% of an area 355 high is 106.5 and gives 106 pixels.
int Truncate(double value) { return static_cast<int>(value); }

}  // namespace

LineEntryWindow::LineEntryWindow(DocumentsModule& module, DocumentWindow& document)
    : module_(module), document_(document) {}

LineEntryWindow::~LineEntryWindow() {
  // The run-time buttons go while their form still exists. Destroying the form in the destructor
  // body also means that a kDestroyed handler it raises finds the members still alive.
  command_buttons_.clear();
  明细窗体.Destroy();
}

std::string LineEntryWindow::ZovoPath() const { return module_.ModeSettingsPath(); }
std::string LineEntryWindow::CspzPath() const {
  return rt::JoinPath(module_.Context().program_folder, "cspz.ini");
}

bool LineEntryWindow::Create() {
  // Registered before Create, since the controls are made inside the creation event. BindEvents
  // needs them to exist, and LineEntryLoad comes last so that it works on controls that are
  // complete and bound.
  明细窗体.On(rt::Event::kCreated, [this] {
    CreateControls();
    BindEvents();
    LineEntryLoad();
  });
  明细窗体.On(rt::Event::kDestroyed, [this] { LineEntryClosed(); });
  明细窗体.On(rt::Event::kResized, [this] { LayoutLineEntry(); });
  rt::FormOptions options;
  // Over the document window's line area: its width less 8, the line and bottom grids' height.
  options.width = std::max(document_.ClientWidth() - 8, 640);
  // Both sizes have a floor: a line area 300 high would give 320 and is raised to 360, and a
  // client width of 600 would give 592 and is raised to 640.
  options.height = std::max(document_.LineAreaHeight() + 20, 360);
  options.owner = document_.Handle();
  options.min_button = false;
  return 明细窗体.Create("明细窗体", "", options);
}

void LineEntryWindow::ShowModal() {
  if (明细窗体.Exists()) 明细窗体.ShowModal();
}

void LineEntryWindow::CreateControls() {
  const rt::HWND f = 明细窗体.Handle();
  const int w = 明细窗体.ClientWidth();
  const int h = 明细窗体.ClientHeight();
  合计图片框.Create(f, "合计图片框", 0, 2, 400, 30);
  合计标题标签.Create(合计图片框.Handle(), "合计标题标签", 8, 8, 70, 18, "金额合计：");
  合计标签.Create(合计图片框.Handle(), "合计标签", 80, 8, 120, 18, "");
  计量标签.Create(合计图片框.Handle(), "计量标签", 204, 8, 60, 18, "");
  单据编辑框.Create(f, "单据编辑框", 0, kPanelTop, w - kLineEntryPanelWidth,
                    h - kPanelTop - kBottomLineHeight, "");
  单据编辑表.Create(单据编辑框.Handle(), "单据编辑表", 8, 8, w - kLineEntryPanelWidth - 16,
                    h - kPanelTop - 44);
  超级按钮2.Create(f, "超级按钮2", 0, 2, kButtonWidth, kButtonHeight, "删除行");
  超级按钮2.SetVisible(false);
  CreateGoodsPanel(f);
  CreateQuickSearch(f);
  CreateDetailPanel(f);
  明细快捷框.Create(f, "明细快捷框", 0, h - kBottomLineHeight, w - kLineEntryPanelWidth - 12,
                    kBottomLineHeight, "");
  时钟1.Create(f, "时钟1");
  // A hidden holder for controls that are there for their events: hot keys arrive at 明细标签, and 按钮2
  // and 保存明细按钮 carry delete and save.
  图片框1.Create(f, "图片框1", 0, 0, 10, 10);
  图片框1.SetVisible(false);
  明细标签.Create(图片框1.Handle(), "明细标签", 0, 0, 4, 4, "");
  按钮2.Create(图片框1.Handle(), "按钮2", 0, 0, 4, 4, "删除");
  保存明细按钮.Create(图片框1.Handle(), "保存明细按钮", 0, 0, 4, 4, "保存");
  rt::FormMenu& menu = 明细窗体.Menu();
  menu.Add("", "操作", "操作");
  for (const char* item : {"现定价格", "自动价格", "删除", "保存", "退出"}) menu.Add("操作", item, item);
}

void LineEntryWindow::CreateGoodsPanel(rt::HWND f) {
  const int w = 明细窗体.ClientWidth();
  const int h = 明细窗体.ClientHeight();
  处理图片框.Create(f, "处理图片框", w - kLineEntryPanelWidth, kPanelTop, kLineEntryPanelWidth,
                    h - kPanelTop);
  const rt::HWND p = 处理图片框.Handle();
  // Right of the fold button, which sits on the panel's top left corner.
  标签14.Create(p, "标签14", 26, 2, kLineEntryPanelWidth - 30, 18, "分类筛选商品");
  明细分类框.Create(p, "明细分类框", 2, 22, kLineEntryPanelWidth - 4, 150);
  明细导航表.Create(p, "明细导航表", 2, 176, kLineEntryPanelWidth - 4, h - kPanelTop - 180);
  // A child of the form and not of the panel, so it stays on screen when the folded panel is moved
  // past the right edge.
  明细收啦.Create(f, "明细收啦", w - kLineEntryPanelWidth, kPanelTop, 22, 22, "》");
}

void LineEntryWindow::CreateQuickSearch(rt::HWND f) {
  快捷分组框.Create(f, "快捷分组框", 200, 200, 360, 52, "");
  const rt::HWND q = 快捷分组框.Handle();
  综合标.Create(q, "综合标", 8, 20, 40, 20, "货号");
  综合框.Create(q, "综合框", 50, 18, 200, 24);
  按钮1.Create(q, "按钮1", 256, 18, 50, 24, "查询");
  超级按钮1.Create(q, "超级按钮1", 310, 18, 40, 24, "×");
  快捷分组框.SetVisible(false);

  快捷条码框.Create(f, "快捷条码框", 0, 200, 600, 200, "货号查询");
  const rt::HWND b = 快捷条码框.Handle();
  条码表.Create(b, "条码表", 8, 18, 584, 140);
  图片框2.Create(b, "图片框2", 0, 166, 600, 34);
  const rt::HWND s = 图片框2.Handle();
  组合框1.Create(s, "组合框1", 8, 6, 100, 22);
  组合框1.SetItems({"商品编号", "商品名称", "助记码"});
  编辑框1.Create(s, "编辑框1", 112, 6, 300, 22);
  条码钮.Create(s, "条码钮", 420, 4, 60, 26, "查询");
  条码钮1.Create(s, "条码钮1", 484, 4, 60, 26, "退出");
  快捷条码框.SetVisible(false);
  MarkFieldless(综合框, kSearchBox);
  MarkFieldless(编辑框1, kSearchBox);
  MarkColumnFieldless(条码表, 1, kShownOnly);
}

// From left to right the picture ends at 114, the toggle at 136, the first text at 290, the tabs
// at 532 and the close button at 556. ApplyDetailLayout can narrow the panel to 138, which cuts it
// just after the toggle.
void LineEntryWindow::CreateDetailPanel(rt::HWND f) {
  详情框.Create(f, "详情框", 8, 100, 560, 120, true);
  const rt::HWND d = 详情框.Handle();
  图片框3.Create(d, "图片框3", 2, 4, 112, 112, true);
  超级编辑框1.Create(d, "超级编辑框1", 140, 4, 150, 112, true);
  高级选择夹1.Create(d, "高级选择夹1", 294, 4, 238, 112);
  const std::initializer_list<std::pair<rt::RichTextBox*, const char*>> pages = {
      {&超级编辑框2, "超级编辑框2"}, {&超级编辑框3, "超级编辑框3"}, {&超级编辑框4, "超级编辑框4"}};
  for (const auto& [box, name] : pages) {
    // The page is the parent window of its text box, so the tab has to be added before the box is
    // made.
    const int tab = 高级选择夹1.AddTab("详情");
    box->Create(高级选择夹1.PageHandle(tab), name, 0, 0, 232, 84, true);
  }
  // The layout toggle sits beside the picture, so it stays inside the narrow picture layouts.
  按钮4.Create(d, "按钮4", 116, 92, 20, 24, "=>");
  按钮3.Create(d, "按钮3", 536, 4, 20, 24, "×");
}

void LineEntryWindow::BindEvents() {
  BindInputKeys();
  BindLineGridEvents();
  明细标签.On(rt::Event::kHotKey, [this](rt::ControlEvent& e) { OnEntryHotKey(e.value); });
  超级按钮2.On(rt::Event::kClick, [this](rt::ControlEvent& e) { OnEntryCommandButton(e.source); });
  保存明细按钮.On(rt::Event::kClick, [this] { SaveEntryLines(); });
  保存明细按钮.On(rt::Event::kChar, [this](rt::ControlEvent& e) {
    if (e.key == 13) SaveEntryLines();
  });
  按钮2.On(rt::Event::kClick, [this] { DeleteEntryLine(); });
  明细窗体.Menu().On("删除", [this] { DeleteEntryLine(); });
  明细窗体.Menu().On("退出", [this] { 明细窗体.Close(); });
  按钮1.On(rt::Event::kClick, [this] {
    快捷条码框.SetVisible(true);
    编辑框1.SetFocus();
  });
  // Closes both search boxes, while 条码钮1 below closes the barcode table alone and returns the
  // focus to 综合框.
  超级按钮1.On(rt::Event::kClick, [this] {
    快捷分组框.SetVisible(false);
    快捷条码框.SetVisible(false);
  });
  按钮3.On(rt::Event::kClick, [this] { 详情框.SetVisible(false); });
  按钮4.On(rt::Event::kClick, [this] { ToggleDetailLayout(); });
  明细收啦.On(rt::Event::kClick, [this] { ToggleGoodsPanel(); });
  条码钮1.On(rt::Event::kClick, [this] {
    快捷条码框.SetVisible(false);
    综合框.SetFocus();
  });
  // 按钮1 gives this box the focus when it opens the barcode table, so each search starts from an
  // empty text.
  编辑框1.On(rt::Event::kGotFocus, [this] { 编辑框1.SetText(""); });
  明细分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& e) {
    // Selections made by keyboard are passed over here, so moving through the tree with the arrow
    // keys does not open each category on the way.
    if (e.cause != rt::kCauseKeyboard) OpenSelectedCategory();
  });
  明细导航表.On(rt::GridEvent(rt::kGridCharacter), [this](rt::ControlEvent& e) {
    if (e.key == 13) AddLineFromNavigator();
  });
  明细导航表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { AddLineFromNavigator(); });
  明细分类框.On(rt::Event::kChar, [this](rt::ControlEvent& e) {
    // The cursor goes to row 1, which a grid of one row does not have; the focus then stays in the
    // tree.
    if (e.key != 13 || rt::GridRowCount(明细导航表.Grid()) <= 1) return;
    明细导航表.SetFocus();
    rt::GridMoveCursor(明细导航表.Grid(), 1, 0);
  });
}

void LineEntryWindow::LayoutLineEntry() {
  // A resize event can come before the controls are made, and there is nothing to place then.
  if (!处理图片框.Exists()) return;
  const int w = 明细窗体.ClientWidth();
  const int h = 明细窗体.ClientHeight();
  // Heights build on the positions before this move: the panel's form top at the first layout.
  const int panel_height = h - 处理图片框.Top();
  const int navigator_top = 明细导航表.Top();
  明细快捷框.Move(0, h - 明细快捷框.Height(), w - 处理图片框.Width() - 12, 明细快捷框.Height());
  合计图片框.Move(0, 2);
  const bool expanded = fold_.Shown(CspzPath());
  // A folded panel is not hidden but put at x = w, just outside the client area. LayoutLineArea
  // takes the panel's left edge as the width of the line area, so folding gives the lines the
  // whole width.
  处理图片框.Move(expanded ? w - 处理图片框.Width() : w, 36, 处理图片框.Width(), panel_height);
  明细收啦.Move(expanded ? 处理图片框.Left() : w - 明细收啦.Width(), 处理图片框.Top());
  明细收啦.SetCaption(expanded ? "》" : "《");
  // Runs once the panel has its place, and before the tree box below, which takes 30% of the 单据编辑框
  // height set in this call.
  LayoutLineArea();
  明细分类框.Move(明细分类框.Left(), 明细分类框.Top(), 明细分类框.Width(),
                  Truncate(单据编辑框.Height() * 0.3));
  明细导航表.Move(明细导航表.Left(), 明细分类框.Top() + 明细分类框.Height() + 2, 明细导航表.Width(),
                  std::max(处理图片框.Height() - navigator_top - 4, 0));
  快捷分组框.Move(单据编辑框.Left() + 单据编辑框.Width() / 2 - 快捷分组框.Width() / 2, 快捷分组框.Top());
  // The detail box stands on 明细快捷框, so that line must already have its new top.
  详情框.Move(8, 明细快捷框.Top() - 详情框.Height());
}

void LineEntryWindow::LayoutLineArea() {
  const int panel_left = 处理图片框.Left();
  单据编辑框.Move(0, 处理图片框.Top(), panel_left, std::max(处理图片框.Height() - 明细快捷框.Height(), 0));
  单据编辑表.Move(8, 8, std::max(单据编辑框.Width() - 16, 0), std::max(单据编辑框.Height() - 16, 0));
  // Works from the grid's new width, so it has to follow the move above.
  ApplyNumberDisplayMode(module_, 单据编辑表.Grid(), 单据编辑表.Width());
  // The barcode area covers the lowest third of the line area: at a height of 450 it starts 300
  // down and is 150 high.
  const int third = 单据编辑框.Height() / 3;
  快捷条码框.Move(单据编辑框.Left(), 单据编辑框.Top() + third * 2, 单据编辑框.Width(), third);
  图片框2.Move(0, 快捷条码框.Height() - 图片框2.Height(), 快捷条码框.Width(), 图片框2.Height());
  条码表.Move(条码表.Left(), 条码表.Top(), std::max(快捷条码框.Width() - 16, 0),
              std::max(快捷条码框.Height() - 条码表.Top() - 图片框2.Height(), 0));
  // The search row is placed from right to left, each control from the one before. At a width of
  // 800 the table ends at 792, 条码钮1 starts at 732 and 条码钮 at 670, and 编辑框1 fills from 112 to 662.
  条码钮1.Move(条码表.Left() + 条码表.Width() - 条码钮1.Width(), 条码钮1.Top());
  条码钮.Move(条码钮1.Left() - 条码钮.Width() - 2, 条码钮.Top());
  编辑框1.Move(编辑框1.Left(), 编辑框1.Top(), std::max(条码钮.Left() - 编辑框1.Left() - 8, 0),
               编辑框1.Height());
  明细快捷框.Move(明细快捷框.Left(), 明细快捷框.Top(), 单据编辑框.Width(), 明细快捷框.Height());
}

void LineEntryWindow::ToggleGoodsPanel() {
  const int w = 明细窗体.ClientWidth();
  // The button reads 》 while the panel is open, so this is the state after the click, not before
  // it. The same value is saved at the end.
  const bool shown = 明细收啦.Caption() != "》";
  if (shown) {
    明细收啦.SetCaption("》");
    处理图片框.Move(w - 处理图片框.Width(), 处理图片框.Top());
    明细收啦.Move(处理图片框.Left(), 明细收啦.Top());
  } else {
    处理图片框.Move(w, 处理图片框.Top());
    明细收啦.Move(w - 明细收啦.Width(), 明细收啦.Top());
    明细收啦.SetCaption("《");
  }
  LayoutLineArea();
  // Said as the settings pages say a settings file that cannot be written; the panel stays as shown.
  if (!fold_.Save(CspzPath(), shown))
    rt::StandardMessageBox(rt::IniLastError(), rt::kBoxOk | rt::kBoxCritical, {}, 明细窗体.Handle());
}

void LineEntryWindow::ToggleDetailLayout() {
  // The caption tells which layout is being left: <= stands for the wide one. True therefore means
  // going to a narrow one, where 图形 chooses: 1 gives layout 2, and 2 gives layout 3.
  const bool pictures = 按钮4.Caption() == "<=";
  if (pictures) {
    const std::string shape = rt::ReadIniItem(ZovoPath(), "详情图片方式", "图形", "1");
    if (shape == "1") ApplyDetailLayout(2);
    if (shape == "2") ApplyDetailLayout(3);
    按钮4.SetCaption("=>");
  } else {
    ApplyDetailLayout(1);
    按钮4.SetCaption("<=");
  }
  // Said as the fold of the goods panel says it; the layout stays as shown.
  if (!rt::WriteIniItem(ZovoPath(), "详情图片方式", "详情", pictures ? "1" : "2"))
    rt::StandardMessageBox(rt::IniLastError(), rt::kBoxOk | rt::kBoxCritical, {}, 明细窗体.Handle());
}

// Layout 1 is 560 × 120, layout 2 is 138 × 120 and layout 3 is 138 × 176; the bottom edge stays on
// 明细快捷框 in each. The box and the picture are moved first, because the buttons are placed from
// their new sizes.
void LineEntryWindow::ApplyDetailLayout(int layout) {
  const int bottom = 明细快捷框.Top();
  const int height = layout == 3 ? 176 : 120;
  详情框.Move(详情框.Left(), bottom - height, layout == 1 ? 560 : 138, height);
  图片框3.Move(2, 4, 112, layout == 3 ? 168 : 112);
  // In the wide layout this is 560 - 20 - 4 = 536; in the narrow ones the close button stands
  // above the toggle, at the same left edge.
  按钮3.Move(layout == 1 ? 详情框.Width() - 按钮3.Width() - 4 : 按钮4.Left(), 图片框3.Top());
  按钮4.Move(按钮4.Left(), 图片框3.Top() + 图片框3.Height() - 按钮4.Height());
}

}  // namespace tarvin
