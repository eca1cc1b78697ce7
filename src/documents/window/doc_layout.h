#pragma once
// The document window's layout as plain geometry: the client size, the fold state of the side
// panel and the rectangles the controls have now give the rectangles and column widths they take.
// The window reads its controls into a DocWindowGeometry, runs one of the three layouts (a resize,
// the splitter let go, the fold button) and applies the result. Sizes computed as reals are
// truncated toward zero.
//
// Each rectangle is in its parent's client area, as the window holds it: the form's for the
// banner, toolbar, tab container, splitter, both grids below it, the side panel, the pop-up lists
// and the type list; the header page's for 基本表, its buttons, quick box and lines (查询表 on the
// customer page lies in the same place); the list pages' for the four pending lists; the side
// panel's first and second pages' for the query lists. `page_origin` places the pages of
// 综合选择夹 in the form, `panel_page_top` the pages of 处理面板 under its tabs.
#include <array>
#include <string>
#include <string_view>

namespace tarvin {

// Height of the pop-up lists under the party and staff boxes.
constexpr int kPopupListHeight = 280;

struct LayoutRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// Captions of 收啦按钮: the panel is shown (a click folds it), or folded.
inline constexpr std::string_view kPanelShownCaption = "》";
inline constexpr std::string_view kPanelFoldedCaption = "《";

struct DocWindowGeometry {
  int width = 0;  // client size of the form
  int height = 0;

  // The form's controls.
  LayoutRect banner;       // 欢迎图片框
  LayoutRect toolbar;      // 单据工具条
  LayoutRect tabs;         // 综合选择夹
  LayoutRect splitter;     // 分隔条1
  LayoutRect lines;        // 物流高级表
  LayoutRect bottom;       // 窗底表
  LayoutRect panel;        // 处理面板
  LayoutRect fold_button;  // 收啦按钮
  std::string fold_caption;
  LayoutRect party_list;      // 单位列表框
  LayoutRect warehouse_list;  // 单位变仓库框
  LayoutRect type_list;       // 单据类型框
  LayoutRect type_label;      // 标签1
  LayoutRect currency_box;    // 货币单位框

  // The pages of 综合选择夹: where their client areas start in the form, and their height.
  LayoutRect page_origin;  // left, top in the form; height of a page
  LayoutRect line1;        // 外形框1
  LayoutRect line2;        // 外形框2
  LayoutRect header;       // 基本表
  LayoutRect query;        // 查询表
  LayoutRect unit_button;  // 单位按钮
  LayoutRect warehouse_button;
  LayoutRect staff_button;
  LayoutRect association_button;
  LayoutRect quick_box;  // 单位快捷框
  LayoutRect in_term;    // 期内表格
  LayoutRect expired_label;
  LayoutRect expired;     // 过期表格
  LayoutRect inspection;  // 待验表格
  LayoutRect returned_label;
  LayoutRect returned;       // 退回表格
  int list_buttons_top = 0;  // the lists' print and refresh buttons, under the lists

  // The pages of 处理面板: how far under the panel's top they start.
  int panel_page_top = 0;
  LayoutRect picture;     // 导入图片
  LayoutRect results;     // 查询结果框
  LayoutRect batch;       // 批量按钮
  LayoutRect select_all;  // 选择框1
  LayoutRect criteria;    // 查询条件框
  LayoutRect history;     // 历史单据组合框

  // Row heights the header buttons are placed by.
  int header_row0 = 0;  // 基本表 row 0
  int header_row1 = 0;  // 基本表 row 1
  int bottom_row0 = 0;  // 窗底表 row 0

  // Column widths.
  std::array<int, 6> header_columns{};                  // 基本表 and 窗底表
  int query_column = 0;                                 // each of 查询表's twelve
  std::array<std::array<int, 6>, 4> pending_columns{};  // 期内, 过期, 待验, 退回
};

// The resize layout; `panel_shown` is cspz.ini's [收拉] 营业 read as "1". The splitter goes back
// under the banner.
void LayOutDocWindow(DocWindowGeometry& g, bool panel_shown);
// The splitter let go at `y` (form): back under the banner when it is less than 140 below it.
void MoveDocSplitter(DocWindowGeometry& g, int y);
// The fold button's click; returns the new state (true: the panel is shown).
bool ToggleDocSidePanel(DocWindowGeometry& g);

// u = width / 12.4 in single precision for the label columns and 3u for the value columns, each
// truncated from it.
std::array<int, 6> HeaderColumnWidths(int width);
// The steps the three layouts share.
void SizeHeaderGridColumns(DocWindowGeometry& g);
void PlaceHeaderButtons(DocWindowGeometry& g);
void SizePendingListColumns(DocWindowGeometry& g);

}  // namespace tarvin
