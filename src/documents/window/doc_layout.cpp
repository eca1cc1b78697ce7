/*
 * Computes the window's rectangles and column widths in place on one DocWindowGeometry, which is
 * both input and result. Each layout first settles the splitter or the side panel, then derives
 * what hangs on them, so the order of assignments matters: many lines read a field set a few lines
 * earlier. Whatever a layout does not assign keeps the value it came with; the heights of the tab
 * container and the pending lists, for instance, change only in MoveDocSplitter.
 */
#include "documents/window/doc_layout.h"

namespace tarvin {

namespace {

constexpr int kPanelWidth = 180;
constexpr int kLinesLeft = 8;
constexpr int kListButtonRow = 28;  // the pending lists' buttons and the gap above them

// Shares of the pending lists' columns 0 to 5.
constexpr std::array<double, 6> kOrderShares = {0.08, 0.26, 0.20, 0.20, 0.10, 0.10};
// These shares add up to 0.96, so a strip of the list's width stays unassigned to the right of the
// columns.
constexpr std::array<double, 6> kInspectionShares = {0.07, 0.23, 0.21, 0.20, 0.08, 0.17};
constexpr std::array<double, 6> kReturnedShares = {0.07, 0.23, 0.21, 0.18, 0.12, 0.15};

int Trunc(double value) { return static_cast<int>(value); }

std::array<int, 6> Shares(int width, const std::array<double, 6>& shares) {
  std::array<int, 6> widths{};
  for (std::size_t c = 0; c < shares.size(); ++c) widths[c] = Trunc(width * shares[c]);
  return widths;
}

// The side panel's pages start under its tabs.
int PanelPageHeight(const DocWindowGeometry& g) { return g.panel.height - g.panel_page_top; }

// Reads the panel's height through PanelPageHeight, so the panel must be sized first. The list
// ends 28 pixels above the end of the page.
void PlaceHistoryList(DocWindowGeometry& g) {
  g.history.top = g.criteria.Bottom() + 2;
  g.history.height = PanelPageHeight(g) - g.history.top - 28;
}

}  // namespace

std::array<int, 6> HeaderColumnWidths(int width) {
  // Single precision, as the widths have always been cut from it.
  const float u = static_cast<float>(width) / 12.4f;
  // Taken from the untruncated u: a width of 1000 gives u = 80.6 and v = 241.9, so the columns are
  // 80 and 241, not 80 and 240. The six add up to 963, within the grid.
  const float v = 3 * u;
  return {Trunc(u), Trunc(v), Trunc(u), Trunc(v), Trunc(u), Trunc(v)};
}

void SizeHeaderGridColumns(DocWindowGeometry& g) {
  g.header_columns = HeaderColumnWidths(g.header.width);
  g.query_column = Trunc(g.query.width / 12.4);
}

// Needs header_columns, the header and bottom rectangles and the row heights to be current. The
// buttons sit at the right end of their value columns, 3 pixels inside.
void PlaceHeaderButtons(DocWindowGeometry& g) {
  const std::array<int, 6>& c = g.header_columns;
  g.unit_button.left = g.header.left + c[0] + c[1] - g.unit_button.width - 3;
  g.unit_button.top = g.header.top + g.header_row0;
  g.warehouse_button.left = g.unit_button.left;
  g.warehouse_button.top = g.unit_button.top + g.header_row0;
  // One label and one value column further right puts the button at the end of the second value
  // column.
  g.staff_button.left = g.unit_button.left + c[2] + c[3];
  g.staff_button.top = g.unit_button.top;
  g.association_button.left = g.staff_button.left;
  g.association_button.top = g.staff_button.top + g.header_row0;
  // Fills the value cell up to the button: with header.left 8, columns 80 and 241 and a 24-pixel
  // button, the button starts at 302 and the box runs from 85 to 302.
  g.quick_box = {g.unit_button.left - c[1] + g.unit_button.width, g.unit_button.top,
                 c[1] - g.unit_button.width, g.header_row1};
  // 窗底表 has the same column widths.
  g.currency_box.left = Trunc(g.bottom.left + c[0] + c[1] - 1.5 * g.currency_box.width);
  g.currency_box.top = g.bottom.top + g.bottom_row0;
  g.line1.left = g.header.left;
  // The three label and value pairs are equally wide, so this is the sum of all six columns.
  g.line1.width = 3 * (c[0] + c[1]);
  g.line2.left = g.line1.left;
  g.line2.top = g.line1.top;
  g.line2.width = g.line1.width - 2;
}

void SizePendingListColumns(DocWindowGeometry& g) {
  g.pending_columns = {Shares(g.in_term.width, kOrderShares), Shares(g.expired.width, kOrderShares),
                       Shares(g.inspection.width, kInspectionShares),
                       Shares(g.returned.width, kReturnedShares)};
}

void LayOutDocWindow(DocWindowGeometry& g, bool panel_shown) {
  const int w = g.width;
  const int h = g.height;
  g.banner.left = 0;
  g.banner.top = 0;
  g.banner.width = w;
  g.toolbar.left = w - g.toolbar.width;
  g.toolbar.top = g.banner.height / 2 + 6;
  g.tabs.left = g.banner.left;
  g.tabs.top = g.banner.height;
  g.tabs.width = w - 2;
  // A position the splitter was dragged to does not survive a resize.
  g.splitter = {0, g.banner.height + 126, w, g.splitter.height};

  g.bottom.left = g.lines.left;
  g.bottom.top = h - g.bottom.height;
  if (panel_shown) {
    g.bottom.width = w - 196;
    // With w = 1000 the lines grid spans 8 to 812 and the panel 818 to 998.
    g.panel = {w - 182, g.splitter.Bottom(), kPanelWidth, h - g.lines.top};
    g.lines = {kLinesLeft, g.panel.top, g.bottom.width, 0};
    g.lines.height = g.bottom.top - g.lines.top - 4;
    // At the panel's right end, clear of its first tab's caption.
    g.fold_button.left = g.panel.Right() - g.fold_button.width;
    g.fold_caption = std::string(kPanelShownCaption);
  } else {
    g.bottom.width = w;
    g.lines = {kLinesLeft, g.splitter.Bottom(), g.bottom.width, 0};
    g.lines.height = g.bottom.top - g.lines.top - 4;
    g.panel = {w, g.lines.top, 0, h - g.lines.top};
    g.fold_button.left = w - g.fold_button.width;
    g.fold_caption = std::string(kPanelFoldedCaption);
  }
  g.fold_button.top = g.panel.top;

  g.results.top = g.picture.Bottom() + 2;
  // PanelPageHeight uses the panel height set above. The batch button is then laid over the list's
  // last 22 pixels.
  g.results.height = PanelPageHeight(g) - g.results.top - 30;
  PlaceHistoryList(g);
  g.batch.top = g.results.Bottom() - 22;
  g.select_all.top = g.batch.top;

  // The two lists of a page split the width at its middle.
  g.in_term.width = Trunc(w / 2.0 - g.in_term.left);
  // The second list has the first one's width, so it ends at the form's right edge when its label
  // is as wide as the first list's left margin: for w = 1000 and a margin of 30, the lists span 30
  // to 500 and 530 to 1000.
  g.expired_label.left = g.in_term.Right();
  g.expired.left = g.expired_label.Right();
  g.expired.width = g.in_term.width;
  g.inspection.width = Trunc(w / 2.0 - g.inspection.left);
  g.returned_label.left = g.inspection.Right();
  g.returned.left = g.returned_label.Right();
  g.returned.width = g.expired.width;
  SizePendingListColumns(g);

  g.header.left = g.lines.left;
  g.header.top = g.line1.top + 2;
  g.header.width = g.bottom.width;
  g.query.left = g.header.left;
  g.query.top = g.header.top;
  g.query.width = g.header.width;
  // Columns come before buttons, which are placed by the new widths.
  SizeHeaderGridColumns(g);
  PlaceHeaderButtons(g);

  // The party and warehouse lists drop down from the party cell (the pages lie at page_origin).
  const int value_width = g.header_columns[1];
  // The same left edge and width as quick_box, moved into the form's coordinates, 6 pixels below
  // the button.
  g.party_list = {g.page_origin.left + g.unit_button.Right() - value_width,
                  g.unit_button.Bottom() + g.page_origin.top + 6, value_width - g.unit_button.width,
                  kPopupListHeight};
  g.warehouse_list = g.party_list;
  // The type list stands right of the header grid, above the side panel.
  g.type_list = {g.panel.left, g.page_origin.top + g.header.top, g.panel.width, g.header.height};
  g.type_label = {g.type_list.left, g.type_list.top - g.type_label.height, g.type_list.width,
                  g.type_label.height};
}

void MoveDocSplitter(DocWindowGeometry& g, int y) {
  // Snaps back to the place a resize gives it: with a banner 60 high, 199 becomes 186 while 200
  // stays.
  if (y < g.banner.height + 140) y = g.banner.height + 126;
  g.splitter = {0, y, g.width, g.splitter.height};
  g.lines.top = y + g.splitter.height;
  g.lines.height = g.bottom.top - y - g.splitter.height - 4;
  // The tab container ends at the splitter; its pages with it.
  const int page_height = g.page_origin.height + (y - g.tabs.top) - g.tabs.height;
  // page_height had to be worked out from the old height first. The difference between container
  // and page stays the same: a container of 126 with a page of 100, stretched to 200, gives a page
  // of 174.
  g.tabs.height = y - g.tabs.top;
  g.page_origin.height = page_height;
  g.in_term.height = page_height - g.in_term.top - 8 - kListButtonRow;
  g.expired.height = page_height - g.expired.top - 8 - kListButtonRow;
  g.inspection.height = g.in_term.height;
  g.returned.height = g.in_term.height;
  g.list_buttons_top = g.in_term.Bottom() + 4;
  g.panel.top = g.lines.top;
  g.panel.height = g.height - g.lines.top;
  g.results.top = g.picture.Bottom() + 2;
  // The batch button's height comes off too, because here it stands below the list instead of over
  // it.
  g.results.height = PanelPageHeight(g) - g.results.top - 30 - g.batch.height;
  PlaceHistoryList(g);
  // Directly under the list, not over its foot as after a resize.
  g.batch.top = g.results.Bottom();
  g.select_all.top = g.batch.top;
  g.fold_button.top = g.lines.top;
}

bool ToggleDocSidePanel(DocWindowGeometry& g) {
  const int w = g.width;
  // The caption is the only record of the fold state; any text other than the shown caption
  // unfolds the panel.
  const bool fold = g.fold_caption == kPanelShownCaption;
  if (fold) {
    g.fold_button.left = w - g.fold_button.width;
    g.fold_caption = std::string(kPanelFoldedCaption);
    g.panel.width = 0;
    g.bottom.width = w - g.bottom.left;
    g.header.width = g.bottom.width;
    g.lines.width = g.bottom.width;
  } else {
    g.fold_caption = std::string(kPanelShownCaption);
    g.panel.width = kPanelWidth;
    g.panel.left = w - 184;
    g.fold_button.left = g.panel.Right() - g.fold_button.width;
    g.lines.width = w - 196;
    g.bottom.width = g.lines.width;
    g.header.width = g.bottom.width;
  }
  // Both branches have set lines.width by now; the two grids and the query table take the same
  // width before the columns are cut from it. The pending lists follow the form's width alone, so
  // they need no new columns here.
  g.bottom.width = g.lines.width;
  g.query.width = g.bottom.width;
  SizeHeaderGridColumns(g);
  PlaceHeaderButtons(g);
  return !fold;
}

}  // namespace tarvin
