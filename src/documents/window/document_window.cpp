// The document window's controls: made in the form's creation event, in the places of a 1000 × 700
// client area (the window is maximised by its load; the layout routines move them later).
#include "documents/window/document_window.h"

#include <algorithm>

#include "accounting/chart/accounting_tables.h"
#include "core/entry_fields.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "documents/window/doc_summary.h"
#include "runtime/controls/dialogs.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/window.h"

namespace tarvin {

namespace {

constexpr int kClientWidth = 1000;
constexpr int kClientHeight = 700;
constexpr int kBannerHeight = 64;
constexpr int kTabTop = kBannerHeight;
// The splitter stands 126 under the banner, where the tab container ends.
constexpr int kTabHeight = 126;
constexpr int kHeaderGridWidth = 780;
// Three header rows, the deposit and the stamps fit the header page under a 126-pixel tab container.
constexpr int kRowHeight = 22;
constexpr int kCellButton = 20;
constexpr int kSplitterHeight = 6;
// Banner, tab container and splitter stack up to the line grid's top: 64 + 126 + 6 = 196.
constexpr int kLinesTop = kTabTop + kTabHeight + kSplitterHeight;
constexpr int kSidePanelWidth = 180;
constexpr int kBottomRowHeight = 24;
// Row 0 of the bottom grid is 30 high; the frame takes a few pixels more.
constexpr int kBottomGridHeight = 30 + 3 * kBottomRowHeight + 6;
constexpr int kPopupHeight = 280;
// The pending lists with their buttons under them fill a page.
constexpr int kListHeight = 64;

// 基本表's label columns take 1 part of 12.4 and its value columns 3.
int HeaderLabelWidth() { return static_cast<int>(kHeaderGridWidth / 12.4f); }
// The product is truncated, not the label width: 780 / 12.4 is about 62.9, so labels take 62 and
// values 188, where 3 × 62 would give 186. Three pairs use 750 of the 780 pixels.
int HeaderValueWidth() { return static_cast<int>(3 * (kHeaderGridWidth / 12.4f)); }

// Makes a grid of the given size with no fixed rows or columns. The control is created first,
// because the handle the settings go through is taken from it; a grid that needs a fixed heading
// must set it afterwards.
void MakeGrid(rt::GridControl& grid, rt::HWND parent, std::string_view name, int x, int y, int w, int h,
              int rows, int columns) {
  grid.Create(parent, name, x, y, w, h);
  const rt::GridHandle g = grid.Grid();
  rt::GridSetFixedRows(g, 0);
  rt::GridSetFixedColumns(g, 0);
  rt::GridSetRowCount(g, rows);
  rt::GridSetColumnCount(g, columns);
}

}  // namespace

DocumentWindow::DocumentWindow(DocumentsModule& module) : module_(module) {}

DocumentWindow::~DocumentWindow() {
  // The summary's form is owned by this window's form, so it is destroyed while its owner still
  // exists.
  summary_.reset();
  // The form goes first, so its destroy handler still finds every control of the window.
  商品单据.Destroy();
}

bool DocumentWindow::Create(rt::HWND owner) {
  // The handlers are attached before the form is made, since its creation event builds the window.
  // The order inside counts as well: BindEvents needs the controls, and LoadDocumentWindow starts
  // with every control made and every handler attached.
  商品单据.On(rt::Event::kCreated, [this] {
    CreateControls();
    BindEvents();
    LoadDocumentWindow();
  });
  商品单据.On(rt::Event::kDestroyed, [this] {
    // The tables the window left open, the hot keys, and the type and currency tables go with it.
    rt::Tables().CloseAll();
    CallHook(module_.Hooks().unregister_hot_keys);
    State().setup.ReleaseWindowTables();
  });
  rt::FormOptions options;
  options.width = kClientWidth;
  options.height = kClientHeight;
  options.owner = owner;
  return 商品单据.Create("商品单据", "商品单据", options);
}

void DocumentWindow::ShowModal() { 商品单据.ShowModal(); }

// Builds the window from the top down. Parents come before their children: the tab container must
// have its tabs before CreateHeaderPage and CreateListPages ask for page handles, and
// CreateFootStrip puts the deposit box on the header page, so it needs that page too.
void DocumentWindow::CreateControls() {
  const rt::HWND f = 商品单据.Handle();
  BuildMenus();
  欢迎图片框.Create(f, "欢迎图片框", 0, 0, kClientWidth, kBannerHeight, true);
  单据工具条.Create(f, "单据工具条", kClientWidth - 640, kBannerHeight / 2 + 6, 640, 26);
  // An empty caption makes a separator, which still takes an index: they stand at 2, 6 and 9. The
  // doc_button constants count the same way, so adding, removing or moving an entry here means
  // changing them too.
  for (const char* caption : {"执行预定", "执行结账", "", "商品明细", "账单打印", "小票打印", "", "修改",
                              "删除", "", "单据设置", "帮助"}) {
    const std::string_view text(caption);
    // The style is chosen by caption, so renaming 账单打印 in the list alone would turn its drop-down
    // into a plain button.
    const rt::ToolButtonStyle style = text.empty()         ? rt::ToolButtonStyle::kSeparator
                                      : text == "账单打印" ? rt::ToolButtonStyle::kDropDown
                                                           : rt::ToolButtonStyle::kNormal;
    单据工具条.AddButton(text, {}, style);
  }
  综合选择夹.Create(f, "综合选择夹", 0, kTabTop, kClientWidth - 2, kTabHeight);
  // The tabs must keep the order of doc_page, 0 to 5, because the page routines fetch their parent
  // windows by those numbers.
  for (const char* caption : {"单据信息", "客户信息", "供货信息", "预定查询", "仓库待验", "结算金额"})
    综合选择夹.AddTab(caption);
  CreateHeaderPage();
  CreateListPages();

  分隔条1.Create(f, "分隔条1", 0, kTabTop + kTabHeight, kClientWidth, kSplitterHeight);
  const int lines_width = kClientWidth - 196;
  // The bottom grid is 30 + 3 × 24 + 6 = 108 high, so it starts at 700 - 108 = 592. The line grid
  // above it runs from 196 for 392 pixels, which leaves a gap of 4.
  const int bottom_top = kClientHeight - kBottomGridHeight;
  物流高级表.Create(f, "物流高级表", 8, kLinesTop, lines_width, bottom_top - kLinesTop - 4);
  LayOutLineGrid(物流高级表.Grid());
  MakeGrid(窗底表, f, "窗底表", 8, bottom_top, lines_width, kBottomGridHeight, 4, 6);
  rt::GridSetUniformRowHeight(窗底表.Grid(), kBottomRowHeight);
  // Both grids get the same widths, labels in the even columns and values in the odd ones, so that
  // their cells line up. 基本表 was made by CreateHeaderPage and 窗底表 just above; the loop cannot run
  // before both exist.
  for (int c = 0; c < 6; ++c) {
    rt::GridSetColumnWidth(基本表.Grid(), c, c % 2 == 0 ? HeaderLabelWidth() : HeaderValueWidth());
    rt::GridSetColumnWidth(窗底表.Grid(), c, c % 2 == 0 ? HeaderLabelWidth() : HeaderValueWidth());
  }
  // The box lies in the right part of the first value cell of row 1: its left edge is 8 + 62 + 188
  // - 90 = 168 and it ends at 228, inside the cell's edge at 258. The 30 added to the top skips
  // row 0.
  货币单位框.Create(f, "货币单位框", 8 + HeaderLabelWidth() + HeaderValueWidth() - 90, bottom_top + 30, 60,
                    22);
  CreateSidePanel();
  CreateFootStrip();

  // The pop-up lists lie over everything else and show only when asked for.
  const int list_left = 8 + HeaderLabelWidth();
  const int list_top = kTabTop + 24 + 2 * kRowHeight;
  单位列表框.Create(f, "单位列表框", list_left, list_top, HeaderValueWidth() - kCellButton, kPopupHeight);
  单位变仓库框.Create(f, "单位变仓库框", list_left, list_top, HeaderValueWidth() - kCellButton, kPopupHeight);
  变动列表框.Create(f, "变动列表框", list_left, list_top, HeaderValueWidth(), kPopupHeight);
  记录列表框.Create(f, "记录列表框", 0, 0, 10, 10);
  for (rt::ListBox* list : {&单位列表框, &单位变仓库框, &变动列表框, &记录列表框}) list->SetVisible(false);
  时钟1.Create(f, "时钟1");
  // This comes last because it names boxes and grids made by several of the routines above, the
  // deposit box of CreateFootStrip among them.
  DeclareEntryFields();
}

// Declares, cell by cell and box by box, which stored fields a typed text ends up in. One cell may
// name several fields when its text is written to more than one table; a cell or box whose text
// reaches no field is marked with the reason instead.
void DocumentWindow::DeclareEntryFields() {
  const std::string header = DocumentHeaderSchemaPath();
  const std::vector<rt::FieldDesc>& h = DocumentHeaderFields();
  const std::string lines = DocumentLineSchemaPath();
  const std::vector<rt::FieldDesc>& l = DocumentLineFields();
  // The header's column 3 takes a typed document number, which posting also writes into the voucher
  // lines.
  LimitColumnToFields(
      基本表, 3, {{header, h, "单据号"}, {lines, l, "单据号"}, {"hsk\\pz", VoucherLineFields(), "单据编号"}});
  // Below the number, the staff and the association: names chosen from lists (or typed, while the
  // cell keeps the edit permission another cell left), stored in the header and every line, and
  // items of 综合.
  LimitCellToFields(基本表, 1, 3, {{header, h, "提成人"}, {lines, l, "提成人"}}, "经手人");
  LimitCellToFields(基本表, 2, 3, {{header, h, "关联人"}, {lines, l, "关联人"}});
  MarkColumnFieldless(基本表, 5, "dates the typed-date reader reads");
  for (int c = 0; c < 12; ++c) MarkColumnFieldless(查询表, c, kShownOnly);  // the party's record
  MarkColumnFieldless(窗底表, 5, kFigureBox);
  // Below the freight: the discount a person may change, and the remark, joined with the other
  // header items into one stored text.
  MarkCellFieldless(窗底表, 1, 3, kFigureBox);
  // The remark joins the other header items in the draft's 基本 and the stored document's 综合.
  LimitCellToFields(窗底表, 3, 1, {{"xsk\\lszdt", DraftTableFields(), "基本"}, {header, h, "综合"}});
  DeclareLineColumns(物流高级表.Grid());
  MarkFieldless(单位快捷框, kSearchBox);
  MarkFieldless(定金金额框, kFigureBox);
  // CreateFootStrip keeps these four hidden, so no one types into them; they hold totals the
  // program works out.
  for (rt::EditBox* total : {&库存成本框, &毛利润框, &原始金额框, &提成总数})
    MarkFieldless(*total, kShownOnly);
}

// Fills four pages, not the header's alone: header, customer, supplier and checkout. The two pages
// of pending lists belong to CreateListPages.
void DocumentWindow::CreateHeaderPage() {
  const rt::HWND page = 综合选择夹.PageHandle(doc_page::kHeader);
  MakeGrid(基本表, page, "基本表", 8, 2, kHeaderGridWidth, 3 * kRowHeight + 4, 3, 6);
  rt::GridSetUniformRowHeight(基本表.Grid(), kRowHeight);
  // The buttons have their final size but no place yet: all start at 0, 0 until the layout puts
  // them by their cells.
  for (auto [button, name] : {std::pair{&单位按钮, "单位按钮"},
                              {&仓库按钮, "仓库按钮"},
                              {&经手按钮, "经手按钮"},
                              {&关联按钮, "关联按钮"}})
    button->Create(page, name, 0, 0, kCellButton, kCellButton, "…");
  单位快捷框.Create(page, "单位快捷框", 0, 0, 10, kRowHeight - 2);
  单位快捷框.SetVisible(false);
  // The two lines stand over the header grid, which lies 2 under them.
  外形框1.Create(page, "外形框1", 8, 0, kHeaderGridWidth, 1, "", {.border = true});
  外形框2.Create(page, "外形框2", 8, 0, kHeaderGridWidth - 2, 1, "", {.border = true});

  // The stamps stand under the header grid, right of the deposit.
  审核图片框.Create(page, "审核图片框", 210, 3 * kRowHeight + 6, 3 * (kStampWidth + 2) + 2, kStampHeight + 2);
  // With a stamp width of w the stamps start at 1, w + 3 and 2w + 5. Each step is w + 2, which
  // leaves 2 pixels between neighbours.
  财务图章.Create(审核图片框.Handle(), "财务图章", 1, 1, kStampWidth, kStampHeight);
  仓库图章.Create(审核图片框.Handle(), "仓库图章", kStampWidth + 3, 1, kStampWidth, kStampHeight);
  执行图章.Create(审核图片框.Handle(), "执行图章", 2 * kStampWidth + 5, 1, kStampWidth, kStampHeight);

  MakeGrid(查询表, 综合选择夹.PageHandle(doc_page::kCustomer), "查询表", 8, 2, kHeaderGridWidth,
           3 * kRowHeight + 4, 3, 12);
  // Labels and values share one width here, unlike in 基本表: twelve columns of 62 take 744 of the
  // 780 pixels.
  for (int c = 0; c < 12; ++c)
    rt::GridSetColumnWidth(查询表.Grid(), c, static_cast<int>(kHeaderGridWidth / 12.4f));

  const rt::HWND supplier = 综合选择夹.PageHandle(doc_page::kSupplier);
  电话标签.Create(supplier, "电话标签", 8, 8, 240, 22, "联系电话");
  上次单据框.Create(supplier, "上次单据框", 8, 36, 240, 22, "", {.read_only = true});
  最高限额标签.Create(supplier, "最高限额标签", 260, 8, 240, 22, "最高限额");
  已挂金额标签.Create(supplier, "已挂金额标签", 260, 36, 240, 22, "已挂金额");

  const rt::HWND amounts = 综合选择夹.PageHandle(doc_page::kCheckout);
  rt::EditBox* boxes[] = {&应收金额, &积分金额, &储卡金额, &挂账金额, &赠送金额, &现收金额};
  const char* names[] = {"应收金额", "积分金额", "储卡金额", "挂账金额", "赠送金额", "现收金额"};
  // i % 3 gives the column and i / 3 the row: 挂账金额, with i = 3, has its caption at 8, 38 and its
  // box at 80, 38. boxes and names are matched by position, so a change to one needs the same
  // change to the other.
  for (int i = 0; i < 6; ++i) {
    // These labels are not members of their own, so captions_ keeps them alive as long as the
    // window. Holding them by pointer leaves each label where it is when the vector grows.
    auto& caption = captions_.emplace_back(std::make_unique<rt::Label>());
    caption->Create(amounts, std::string(names[i]) + "标签", 8 + (i % 3) * 250, 8 + (i / 3) * 30, 70, 22,
                    names[i]);
    boxes[i]->Create(amounts, names[i], 80 + (i % 3) * 250, 8 + (i / 3) * 30, 160, 22, "",
                     {.read_only = true});
  }
}

// Each page holds two lists with a narrow label between them, all touching: the first grid runs
// from 8 to 476, the label from 476 to 500 and the second grid from 500 to 968. Every list starts
// with a single row.
void DocumentWindow::CreateListPages() {
  const int half = kClientWidth / 2;
  const rt::HWND orders = 综合选择夹.PageHandle(doc_page::kOrders);
  MakeGrid(期内表格, orders, "期内表格", 8, 2, half - 8 - 24, kListHeight, 1, 6);
  过期标签.Create(orders, "过期标签", half - 24, 2, 24, kListHeight, "过期");
  MakeGrid(过期表格, orders, "过期表格", half, 2, half - 32, kListHeight, 1, 6);
  刷新按钮.Create(orders, "刷新按钮", 8, kListHeight + 6, 70, 24, "刷新");
  打印按钮.Create(orders, "打印按钮", 84, kListHeight + 6, 70, 24, "打印");
  过期打印按钮.Create(orders, "过期打印按钮", half, kListHeight + 6, 90, 24, "过期打印");

  const rt::HWND inspection = 综合选择夹.PageHandle(doc_page::kInspection);
  MakeGrid(待验表格, inspection, "待验表格", 8, 2, half - 8 - 24, kListHeight, 1, 6);
  退回标签.Create(inspection, "退回标签", half - 24, 2, 24, kListHeight, "退回");
  MakeGrid(退回表格, inspection, "退回表格", half, 2, half - 32, kListHeight, 1, 6);
  刷新按钮1.Create(inspection, "刷新按钮1", 8, kListHeight + 6, 70, 24, "刷新");
  打印按钮1.Create(inspection, "打印按钮1", 84, kListHeight + 6, 70, 24, "打印");
  打印按钮2.Create(inspection, "打印按钮2", half, kListHeight + 6, 70, 24, "打印");
}

void DocumentWindow::CreateSidePanel() {
  const rt::HWND f = 商品单据.Handle();
  const int left = kClientWidth - 182;
  标签1.Create(f, "标签1", left, kTabTop + 4, kSidePanelWidth, 20, "单据类型");
  单据类型框.Create(f, "单据类型框", left, kTabTop + 24, kSidePanelWidth, 3 * kRowHeight + 4);
  处理面板.Create(f, "处理面板", left, kLinesTop, kSidePanelWidth, kClientHeight - kLinesTop);
  // The fold button covers the panel's top right corner: 818 + 180 - 20 = 978. It is a child of
  // the form, not of the panel, so it does not vanish with a hidden panel.
  收啦按钮.Create(f, "收啦按钮", left + kSidePanelWidth - 20, kLinesTop, 20, 20, "》");
  处理面板.AddTab("单据查询");
  处理面板.AddTab("草稿查询");
  // Page handles follow the order of AddTab: 0 is the query of stored documents, 1 that of drafts.
  const rt::HWND stored = 处理面板.PageHandle(0);
  日期框1.Create(stored, "日期框1", 4, 4, 168, 22);
  日期框2.Create(stored, "日期框2", 4, 30, 168, 22);
  // Both boxes are set before BindEvents attaches their change handler, so CheckQueryDatesSameYear
  // does not run for these first values.
  for (rt::DateBox* box : {&日期框1, &日期框2}) box->SetValue(rt::Today());
  草稿类别选择框.Create(stored, "草稿类别选择框", 4, 56, 168, 110);
  导入图片.Create(stored, "导入图片", 4, 170, 168, 4);
  查询结果框.Create(stored, "查询结果框", 4, 176, 168, 200);
  批量按钮.Create(stored, "批量按钮", 4, 380, 80, 22, "生成汇总表");
  选择框1.Create(stored, "选择框1", 90, 380, 80, 22, "全取消");
  const rt::HWND pending = 处理面板.PageHandle(1);
  查询条件框.Create(pending, "查询条件框", 4, 4, 168, 110);
  历史单据组合框.Create(pending, "历史单据组合框", 4, 118, 168, 280);
}

// Makes the strip at the bottom right with the date and number boxes, and also the controls that
// serve only as stores of text. The deposit box is made here too, although its parent is the
// header page.
void DocumentWindow::CreateFootStrip() {
  const rt::HWND f = 商品单据.Handle();
  外形框4.Create(f, "外形框4", kClientWidth - 182, kClientHeight - 24, kSidePanelWidth, 24);
  const rt::HWND strip = 外形框4.Handle();
  年编辑框.Create(strip, "年编辑框", 0, 1, 40, 22, "", {.read_only = true});
  月编辑框.Create(strip, "月编辑框", 42, 1, 24, 22, "", {.read_only = true});
  日编辑框.Create(strip, "日编辑框", 68, 1, 24, 22, "", {.read_only = true});
  附加降比.Create(strip, "附加降比", 96, 2, 36, 20, "1");
  正在编辑单据框.Create(strip, "正在编辑单据框", 134, 1, 46, 22, "", {.read_only = true});
  // The deposit of an order is typed under the header grid.
  const rt::HWND header_page = 综合选择夹.PageHandle(doc_page::kHeader);
  auto& deposit_caption = captions_.emplace_back(std::make_unique<rt::Label>());
  deposit_caption->Create(header_page, "定金标签", 8, 3 * kRowHeight + 10, 60, 22, "订金金额");
  定金金额框.Create(header_page, "定金金额框", 70, 3 * kRowHeight + 8, 120, 22, "",
                    {.kind = rt::EditKind::kDecimal});
  // Totals and the points rule, kept where checkout and posting read them.
  rt::EditBox* totals[] = {&库存成本框, &毛利润框, &原始金额框, &提成总数};
  const char* total_names[] = {"库存成本框", "毛利润框", "原始金额框", "提成总数"};
  for (int i = 0; i < 4; ++i) {
    // Size and place do not matter, as these boxes are never laid out here but hidden at once;
    // ProfitText, StockCostText and their like read the texts.
    totals[i]->Create(strip, total_names[i], 0, 0, 10, 10);
    totals[i]->SetVisible(false);
  }
  rt::Label* rule[] = {&元, &分, &到元, &到分, &热键标签};
  const char* rule_names[] = {"元", "分", "到元", "到分", "热键标签"};
  // 热键标签 is hidden like the rule's labels but must exist as a window: HotKeyLabel gives out its
  // handle, and BindEvents listens on it for the hot keys.
  for (int i = 0; i < 5; ++i) {
    rule[i]->Create(strip, rule_names[i], 0, 0, 10, 10, "");
    rule[i]->SetVisible(false);
  }
}

// Each command is bound by the name its entry was added under, so the names in Add and On must
// stay the same.
void DocumentWindow::BuildMenus() {
  rt::FormMenu& menu = 商品单据.Menu();
  menu.Add("", "主要操作", "主要操作");
  menu.Add("主要操作", "结账", "结账");
  menu.Add("主要操作", "明细", "明细");
  menu.Add("主要操作", "预定", "预定");
  menu.Add("", "打印操作", "打印操作");
  menu.Add("打印操作", "账单打印", "账单打印");
  menu.Add("打印操作", "小票打印", "小票打印");
  menu.Add("", "综合设置", "综合设置");
  menu.Add("", "帮助", "帮助");
  menu.On("结账", [this] { ExecuteDocument(); });
  // Line entry would change the lines of a document that checkout is settling, so the command does
  // nothing while checkout is open.
  menu.On("明细", [this] {
    if (!CheckoutOpen()) OpenLineEntry();
  });
  menu.On("预定", [this] { ApplyWorkflowAction(); });
  menu.On("账单打印", [this] { PrintDocument(); });
  menu.On("小票打印", [this] { CallHook(module_.Hooks().print_receipt); });
  // The hot keys are given up before the preferences open. Either hook may be unset, and CallHook
  // then skips it.
  menu.On("综合设置", [this] {
    CallHook(module_.Hooks().unregister_hot_keys);
    CallHook(module_.Hooks().open_preferences);
  });
  menu.On("帮助", [this] {
    // This hook takes a help text and a topic instead of the window, so CallHook cannot run it and
    // the test for an unset hook stands here.
    if (module_.Hooks().help_request) module_.Hooks().help_request("物流说明", 0);
  });
}

// Connects the controls to the window's routines. The lambdas hold this, which stays valid as long
// as they can run because the controls are members of the same window. Rules that depend on the
// moment, such as an open checkout or a choice made by the program, are tested when the event
// arrives, not when it is bound.
void DocumentWindow::BindEvents() {
  商品单据.On(rt::Event::kResized, [this] { LayoutDocumentWindow(); });
  分隔条1.On(rt::Event::kMoved, [this](rt::ControlEvent& e) { MoveDocumentSplitter(e.value); });
  收啦按钮.On(rt::Event::kClick, [this] { ToggleSidePanel(); });
  // While checkout settles the document on screen, nothing of it changes under it (CheckoutOpen):
  // not its type, party, warehouse, association, dates, discount or freight; the remark alone
  // takes typing.
  单据类型框.On(rt::Event::kDoubleClick, [this] {
    if (!CheckoutOpen()) ApplyDocType();
  });
  单据类型框.On(rt::Event::kEnter, [this] {
    if (!CheckoutOpen()) ApplyDocType();
  });
  单据工具条.On(rt::Event::kClick, [this](rt::ControlEvent& e) { DocToolbarCommand(e.item); });
  单据工具条.On(rt::Event::kDropDown, [this](rt::ControlEvent& e) { DocToolbarDropDown(e.item); });
  const std::pair<rt::GridControl*, void (DocumentWindow::*)()> lists[] = {
      {&期内表格, &DocumentWindow::OpenFromInTermList},
      {&过期表格, &DocumentWindow::OpenFromExpiredList},
      {&待验表格, &DocumentWindow::OpenFromInspectionList},
      {&退回表格, &DocumentWindow::OpenFromReturnedList}};
  // Each list opens its document on a double click and on the grid's row-chosen event alike. The
  // lambdas copy the member pointer, since the loop variable is gone by the time an event arrives.
  for (const auto& [grid, open] : lists) {
    grid->On(rt::GridEvent(rt::kGridDoubleClick), [this, open] { (this->*open)(); });
    grid->On(rt::GridEvent(rt::kGridRowChosen), [this, open] { (this->*open)(); });
  }
  // The argument picks the pair of lists: false refills the order lists, true the approval lists.
  刷新按钮.On(rt::Event::kClick, [this] { RefreshPendingLists(false); });
  刷新按钮1.On(rt::Event::kClick, [this] { RefreshPendingLists(true); });
  关联按钮.On(rt::Event::kClick, [this] { OpenAssociationList(); });
  经手按钮.On(rt::Event::kClick, [this] { OpenStaffList(); });
  热键标签.On(rt::Event::kHotKey, [this](rt::ControlEvent& e) { OnDocHotKey(e.value); });
  草稿类别选择框.On(rt::Event::kTicked, [this] { OnStoredTypeChecked(); });
  查询条件框.On(rt::Event::kTicked, [this] { OnPendingTypeChecked(); });
  日期框1.On(rt::Event::kChanged, [this] { CheckQueryDatesSameYear(); });
  日期框2.On(rt::Event::kChanged, [this] { CheckQueryDatesSameYear(); });
  历史单据组合框.On(rt::Event::kChosen, [this] { OpenPendingFromHistory(); });
  查询结果框.On(rt::Event::kChosen, [this] { OpenExecutedDocument(); });
  // The flag tells a person's tick from one set by the program; while it is up, a tick opens
  // nothing.
  查询结果框.On(rt::Event::kTicked, [this] {
    if (!choosing_by_program_) OpenExecutedDocument();
  });
  // The numbers are the list indexes PrintPendingLists expects; each lambda keeps its own copy.
  const std::pair<rt::Button*, int> prints[] = {
      {&打印按钮, 0}, {&过期打印按钮, 1}, {&打印按钮1, 2}, {&打印按钮2, 3}};
  for (const auto& [button, list] : prints)
    button->On(rt::Event::kClick, [this, list = list] { PrintPendingLists(list); });
  选择框1.On(rt::Event::kClick, [this] { ToggleAllQueryResults(); });
  批量按钮.On(rt::Event::kClick, [this] { OpenBatchSummary(); });
  经手按钮.On(rt::Event::kChar, [this](rt::ControlEvent& e) {
    // Character 13 is the Enter key, so the button can be used from the keyboard as well.
    if (e.key == 13) OpenStaffList();
  });

  单位快捷框.On(rt::Event::kChanged, [this] { SearchPartiesByQuickCode(); });
  // Enter leads from the search box into the list of matches, starting at its first entry. With
  // the list hidden there is nothing to choose from, and the focus stays in the box.
  单位快捷框.On(rt::Event::kEnter, [this] {
    if (!变动列表框.Visible()) return;
    变动列表框.SetFocus();
    变动列表框.SetListIndex(0);
    变动列表框.SetTopIndex(0);
  });
  单位快捷框.On(rt::Event::kDoubleClick, [this] { HideQuickSearch(); });
  单位按钮.On(rt::Event::kClick, [this] { TogglePartyList(); });
  // Two cases are kept out: an entry selected by the program, which is no choice of the user's,
  // and a choice made while checkout is open.
  单位列表框.On(rt::Event::kChosen, [this] {
    if (!choosing_by_program_ && !CheckoutOpen()) ChooseListedParty();
  });
  单位变仓库框.On(rt::Event::kChosen, [this] {
    if (!choosing_by_program_ && !CheckoutOpen()) ChooseCounterpartWarehouse();
  });
  仓库按钮.On(rt::Event::kClick, [this] { OpenWarehouseList(); });
  变动列表框.On(rt::Event::kDoubleClick, [this] { PopupListChosen(); });
  // The key is not looked at, so any character typed in the list counts as choosing, not only
  // Enter.
  变动列表框.On(rt::Event::kChar, [this] { PopupListChosen(); });

  基本表.On(rt::GridEvent(rt::kGridCursorMoved),
            [this](rt::ControlEvent& e) { OnHeaderCursorMoved(e.item, e.column); });
  基本表.On(rt::GridEvent(rt::kGridEditRequested),
            [this](rt::ControlEvent& e) { OnHeaderEditRequested(e.item, e.column); });
  // Cancelling here stops an edit before it starts. The edit-ended handler below tests checkout
  // again, so an edit already under way when checkout opened is not acted on either.
  基本表.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& e) {
    if (CheckoutOpen()) {
      e.cancel = true;
      return;
    }
    OnHeaderEditBegin(e.item, e.column);
  });
  基本表.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& e) {
    if (!CheckoutOpen()) OnHeaderCellDone(e.item, e.column);
  });
  基本表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { OnHeaderDoubleClick(); });
  窗底表.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& e) {
    // Row 3, column 1 is the remark. With checkout open an edit of the discount at 1, 3, for
    // example, is cancelled.
    if (CheckoutOpen() && !(e.item == 3 && e.column == 1)) e.cancel = true;
  });
  窗底表.On(rt::GridEvent(rt::kGridEditEnded),
            [this](rt::ControlEvent& e) { OnBottomCellDone(e.item, e.column); });
  // The whole event is passed, not just the cell, because the routine refuses a text by cancelling
  // the event.
  窗底表.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& e) { OnBottomCellTyped(e); });
  基本表.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& e) { OnHeaderCellTyped(e); });
  // The edited row is not passed on: the totals are summed over the lines again after each edit.
  物流高级表.On(rt::GridEvent(rt::kGridEditEnded), [this] { SumDocLines(); });
  物流高级表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { OnLineGridDoubleClick(); });
  货币单位框.On(rt::Event::kChosen, [this] { OnCurrencyChanged(); });
  年编辑框.On(rt::Event::kChanged, [this] { OnYearBoxChanged(); });
}

// Translates a control's screen rectangle into the form's client coordinates, however deep the
// control is nested. The tab container serves as the reference: it is a direct child of the form,
// so its screen position less its own Left and Top is the screen position of the client area's
// origin.
rt::RECT DocumentWindow::FormRect(const rt::Control& control) {
  rt::RECT tab{};
  rt::RECT place{};
  rt::GetWindowRect(综合选择夹.Handle(), &tab);
  rt::GetWindowRect(control.Handle(), &place);
  // With the container at screen 300, 264 and its Left and Top 0 and 64, the origin is 300, 200; a
  // control at screen 350, 300 then stands at 50, 100 in the form.
  const int dx = tab.left - 综合选择夹.Left();
  const int dy = tab.top - 综合选择夹.Top();
  return {place.left - dx, place.top - dy, place.right - dx, place.bottom - dy};
}

// The OK button is added here, so callers pass the icon flag alone. The form's handle makes this
// window the box's owner.
void DocumentWindow::ShowMessage(std::string_view text, int icon) {
  rt::StandardMessageBox(text, rt::kBoxOk | icon, {}, 商品单据.Handle());
}

// Hooks are optional: an unset one is passed over silently, which spares the callers a test. The
// hook receives this window, so it can use the window's accessors.
void DocumentWindow::CallHook(const DocumentHooks::Hook& hook) {
  if (hook) hook(*this);
}

}  // namespace tarvin
