// The document window's layout: the controls read into plain geometry, laid out for a resize, the
// splitter let go or the fold button, and moved to the result; the line grid's columns follow the
// number display mode. The fold state is cspz.ini's [收拉] 营业 (fold_state.h).
#include "documents/window/doc_layout.h"
#include "documents/window/document_window.h"
#include "documents/window/number_display.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/win/window.h"

namespace tarvin {

namespace {

// Counterpart of Place: the four values are read in the order Place hands them back to Move, so a
// rectangle no layout step changes puts its control back where it stood.
LayoutRect RectOf(const rt::Control& control) {
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

void Place(rt::Control& control, const LayoutRect& r) { control.Move(r.left, r.top, r.width, r.height); }

// Where a page's client area lies inside its tab container: (left, top) offsets and its height.
LayoutRect PageInContainer(const rt::TabControl& tabs, int page) {
  // Both rectangles come from GetWindowRect in screen coordinates, so subtracting the container's
  // corner gives an offset that does not depend on where the window stands. A container at (100,
  // 200) with a page from (104, 226) to (704, 626) gives {4, 26, 600, 400}.
  rt::RECT container{};
  rt::RECT area{};
  rt::GetWindowRect(tabs.Handle(), &container);
  rt::GetWindowRect(tabs.PageHandle(page), &area);
  return {area.left - container.left, area.top - container.top, area.right - area.left,
          area.bottom - area.top};
}

void SetColumns(rt::GridHandle grid, const std::array<int, 6>& widths) {
  for (int c = 0; c < 6; ++c) rt::GridSetColumnWidth(grid, c, widths[static_cast<std::size_t>(c)]);
}

}  // namespace

// LayoutDocumentWindow reads the fold state through this path and ToggleSidePanel saves it there,
// so both must keep using the same file.
std::string DocumentWindow::CspzPath() const {
  return rt::JoinPath(module_.Context().program_folder, "cspz.ini");
}

// A snapshot of where everything stands now. The callers let a layout function change this copy
// and then pass it to ApplyGeometry, so no control moves while positions are still being worked
// out. The column widths are not read from the grids here: ApplyGeometry sets whatever the layout
// step left in those fields.
DocWindowGeometry DocumentWindow::ReadGeometry() {
  DocWindowGeometry g;
  g.width = 商品单据.ClientWidth();
  g.height = 商品单据.ClientHeight();
  g.banner = RectOf(欢迎图片框);
  g.toolbar = RectOf(单据工具条);
  g.tabs = RectOf(综合选择夹);
  g.splitter = RectOf(分隔条1);
  g.lines = RectOf(物流高级表);
  g.bottom = RectOf(窗底表);
  g.panel = RectOf(处理面板);
  g.fold_button = RectOf(收啦按钮);
  // The caption travels with the rectangles because ApplyGeometry writes it back along with them,
  // so a layout step can change the button's text and its place together.
  g.fold_caption = 收啦按钮.Caption();
  g.party_list = RectOf(单位列表框);
  g.warehouse_list = RectOf(单位变仓库框);
  g.type_list = RectOf(单据类型框);
  g.type_label = RectOf(标签1);
  g.currency_box = RectOf(货币单位框);
  const LayoutRect page = PageInContainer(综合选择夹, doc_page::kHeader);
  // Adds the page's offset inside the tab container to the container's own position, giving the
  // page's corner in the coordinates of g.tabs. Tabs at (10, 80) with a page offset of (4, 26)
  // give (14, 106); the width and height are the page's own.
  g.page_origin = {g.tabs.left + page.left, g.tabs.top + page.top, page.width, page.height};
  g.line1 = RectOf(外形框1);
  g.line2 = RectOf(外形框2);
  g.header = RectOf(基本表);
  g.query = RectOf(查询表);
  g.unit_button = RectOf(单位按钮);
  g.warehouse_button = RectOf(仓库按钮);
  g.staff_button = RectOf(经手按钮);
  g.association_button = RectOf(关联按钮);
  g.quick_box = RectOf(单位快捷框);
  g.in_term = RectOf(期内表格);
  g.expired_label = RectOf(过期标签);
  g.expired = RectOf(过期表格);
  g.inspection = RectOf(待验表格);
  g.returned_label = RectOf(退回标签);
  g.returned = RectOf(退回表格);
  // One top stands for the whole row of list buttons: ApplyGeometry gives it to six of them, while
  // their left edges are found separately.
  g.list_buttons_top = 刷新按钮.Top();
  g.panel_page_top = PageInContainer(处理面板, 0).top;
  g.picture = RectOf(导入图片);
  g.results = RectOf(查询结果框);
  g.batch = RectOf(批量按钮);
  g.select_all = RectOf(选择框1);
  g.criteria = RectOf(查询条件框);
  g.history = RectOf(历史单据组合框);
  g.header_row0 = rt::GridRowHeight(基本表.Grid(), 0);
  g.header_row1 = rt::GridRowHeight(基本表.Grid(), 1);
  g.bottom_row0 = rt::GridRowHeight(窗底表.Grid(), 0);
  return g;
}

void DocumentWindow::ApplyGeometry(const DocWindowGeometry& g) {
  // Pairs each control with its field in g. A control added to the layout needs a line both here
  // and in ReadGeometry; with only this one, its field would not hold the control's present place.
  // Page origin, panel page top and row heights are absent because they are measurements, not
  // places to move to.
  const std::pair<rt::Control*, const LayoutRect*> places[] = {{&欢迎图片框, &g.banner},
                                                               {&单据工具条, &g.toolbar},
                                                               {&综合选择夹, &g.tabs},
                                                               {&分隔条1, &g.splitter},
                                                               {&物流高级表, &g.lines},
                                                               {&窗底表, &g.bottom},
                                                               {&处理面板, &g.panel},
                                                               {&收啦按钮, &g.fold_button},
                                                               {&单位列表框, &g.party_list},
                                                               {&单位变仓库框, &g.warehouse_list},
                                                               {&单据类型框, &g.type_list},
                                                               {&标签1, &g.type_label},
                                                               {&货币单位框, &g.currency_box},
                                                               {&外形框1, &g.line1},
                                                               {&外形框2, &g.line2},
                                                               {&基本表, &g.header},
                                                               {&查询表, &g.query},
                                                               {&单位按钮, &g.unit_button},
                                                               {&仓库按钮, &g.warehouse_button},
                                                               {&经手按钮, &g.staff_button},
                                                               {&关联按钮, &g.association_button},
                                                               {&单位快捷框, &g.quick_box},
                                                               {&期内表格, &g.in_term},
                                                               {&过期标签, &g.expired_label},
                                                               {&过期表格, &g.expired},
                                                               {&待验表格, &g.inspection},
                                                               {&退回标签, &g.returned_label},
                                                               {&退回表格, &g.returned},
                                                               {&导入图片, &g.picture},
                                                               {&查询结果框, &g.results},
                                                               {&批量按钮, &g.batch},
                                                               {&选择框1, &g.select_all},
                                                               {&查询条件框, &g.criteria},
                                                               {&历史单据组合框, &g.history}};
  for (const auto& [control, rect] : places) Place(*control, *rect);
  收啦按钮.SetCaption(g.fold_caption);
  // This shape has no field in the geometry: it stands at the panel's left edge with its bottom on
  // the window's. With a client height of 700 and its own height of 30, its top becomes 670.
  外形框4.Move(g.panel.left, g.height - 外形框4.Height());
  // These four keep their own left edge and take only the shared top; the two buttons below
  // instead line up with the left edge of the list they belong to.
  for (rt::Button* button : {&刷新按钮, &打印按钮, &刷新按钮1, &打印按钮1})
    button->Move(button->Left(), g.list_buttons_top);
  过期打印按钮.Move(g.expired.left, g.list_buttons_top);
  打印按钮2.Move(g.returned.left, g.list_buttons_top);
  // The header and bottom grids share one set of widths, so their columns stay aligned above and
  // below the lines.
  SetColumns(基本表.Grid(), g.header_columns);
  SetColumns(窗底表.Grid(), g.header_columns);
  for (int c = 0; c < 12; ++c) rt::GridSetColumnWidth(查询表.Grid(), c, g.query_column);
  // The order here must match that of pending_columns, since the index alone ties a list to its
  // widths.
  const rt::GridControl* lists[] = {&期内表格, &过期表格, &待验表格, &退回表格};
  for (std::size_t i = 0; i < 4; ++i) SetColumns(lists[i]->Grid(), g.pending_columns[i]);
  // The side panel, its button and the lists that drop down lie over the grids beside them.
  for (rt::Control* control : std::initializer_list<rt::Control*>{
           &单位按钮, &仓库按钮, &经手按钮, &关联按钮, &标签1, &单据类型框, &处理面板, &收啦按钮, &外形框4})
    control->BringToFront();
}

void DocumentWindow::LayoutDocumentWindow() {
  // Without the line grid there is no handle or width for the steps below, so a resize that comes
  // that early does nothing.
  if (!物流高级表.Exists()) return;
  DocWindowGeometry g = ReadGeometry();
  LayOutDocWindow(g, fold_.Shown(CspzPath()));
  ApplyGeometry(g);
  // Has to follow ApplyGeometry: it is given the line grid's width, which the move above may just
  // have changed.
  ApplyNumberDisplayMode(module_, 物流高级表.Grid(), 物流高级表.Width());
}

// Works from the positions on screen, not from the saved fold state, and leaves the number display
// mode alone, so it does not ask for the line columns to be fitted again.
void DocumentWindow::MoveDocumentSplitter(int y) {
  DocWindowGeometry g = ReadGeometry();
  MoveDocSplitter(g, y);
  ApplyGeometry(g);
}

void DocumentWindow::ToggleSidePanel() {
  DocWindowGeometry g = ReadGeometry();
  // Changes g for the new state and returns whether the panel is now shown; that result is what
  // gets saved once the controls have moved.
  const bool shown = ToggleDocSidePanel(g);
  ApplyGeometry(g);
  ApplyNumberDisplayMode(module_, 物流高级表.Grid(), 物流高级表.Width());
  // Said as the settings pages say a settings file that cannot be written; the panel stays as shown.
  if (!fold_.Save(CspzPath(), shown)) ShowMessage(rt::IniLastError(), rt::kBoxCritical);
}

}  // namespace tarvin
