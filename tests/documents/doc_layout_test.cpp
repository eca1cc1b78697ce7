/*
 * Checks the arithmetic that places a document window's controls, without creating a window. Each
 * test takes one made-up geometry, runs a layout step on it in place and compares the resulting
 * rectangles. LayOutDocWindow handles a resize and must come first where a test drags the splitter
 * or folds the panel, because those steps adjust an already laid-out geometry. The expected
 * numbers are written as sums where that shows which margins, rows and neighbours they come from.
 */
#include "documents/window/doc_layout.h"

#include <gtest/gtest.h>

namespace {

using tarvin::DocWindowGeometry;
using tarvin::LayoutRect;

// A window of 1200 × 800 as the controls are made: a 64-pixel banner, the tab container's pages
// 24 under its top, the side panel's pages 24 under its tabs.
DocWindowGeometry Window() {
  // The controls still have the sizes of a window 1000 wide, so a rectangle that is not adapted to
  // 1200 × 800 stands out in the checks.
  DocWindowGeometry g;
  g.width = 1200;
  g.height = 800;
  g.banner = {0, 0, 1000, 64};
  g.toolbar = {360, 38, 640, 26};
  g.tabs = {0, 64, 998, 126};
  g.splitter = {0, 190, 1000, 6};
  g.lines = {8, 196, 804, 400};
  g.bottom = {8, 604, 804, 96};
  g.panel = {818, 196, 180, 504};
  g.fold_button = {818, 196, 20, 20};
  g.fold_caption = "》";
  g.type_label = {818, 64, 180, 20};
  g.currency_box = {0, 0, 60, 22};
  // The grids and buttons on the tab pages are placed relative to this origin. Anything put on the
  // window itself but aligned with them has to add it.
  g.page_origin = {2, 88, 994, 100};
  g.line1 = {8, 0, 780, 1};
  g.line2 = {8, 0, 778, 1};
  g.header = {8, 2, 780, 70};
  g.query = {8, 2, 780, 70};
  for (LayoutRect* button : {&g.unit_button, &g.warehouse_button, &g.staff_button, &g.association_button})
    *button = {0, 0, 20, 20};
  g.in_term = {8, 2, 468, 64};
  g.expired_label = {476, 2, 24, 64};
  g.expired = {500, 2, 468, 64};
  g.inspection = {8, 2, 468, 64};
  g.returned_label = {476, 2, 24, 64};
  g.returned = {500, 2, 468, 64};
  g.panel_page_top = 24;
  g.picture = {4, 170, 168, 4};
  g.results = {4, 176, 168, 200};
  g.batch = {4, 380, 80, 22};
  g.select_all = {90, 380, 80, 22};
  g.criteria = {4, 4, 168, 110};
  g.history = {4, 118, 168, 280};
  // The row heights place the buttons inside the grids: the first button row is at 2 + 22 = 24,
  // the second at 24 + 22 = 46.
  g.header_row0 = 22;
  g.header_row1 = 22;
  g.bottom_row0 = 30;
  return g;
}

TEST(DocLayoutTest, AResizePlacesTheGridsBesideTheSidePanelOrAcrossTheWindowWhenItIsFolded) {
  DocWindowGeometry shown = Window();
  tarvin::LayOutDocWindow(shown, true);
  // The toolbar keeps its width and is moved to the right edge: 1200 − 640 = 560.
  EXPECT_EQ(shown.toolbar, (LayoutRect{560, 38, 640, 26}));
  EXPECT_EQ(shown.tabs, (LayoutRect{0, 64, 1198, 126}));
  EXPECT_EQ(shown.splitter, (LayoutRect{0, 190, 1200, 6}));
  // The bottom grid keeps its height of 96 and ends at the window's foot, so its top is 800 − 96 =
  // 704.
  EXPECT_EQ(shown.bottom, (LayoutRect{8, 704, 1004, 96}));
  EXPECT_EQ(shown.panel, (LayoutRect{1018, 196, 180, 604}));
  // The line grid fills the space between splitter and bottom grid less a gap of 4: 704 − 196 − 4
  // = 504.
  EXPECT_EQ(shown.lines, (LayoutRect{8, 196, 1004, 504}));
  EXPECT_EQ(shown.fold_button, (LayoutRect{1178, 196, 20, 20})) << "clear of the first tab";
  EXPECT_EQ(shown.fold_caption, "》");
  EXPECT_EQ(shown.header, (LayoutRect{8, 2, 1004, 70}));
  EXPECT_EQ(shown.query, shown.header);
  // The type list stands over the side panel, level with the header grid.
  EXPECT_EQ(shown.type_list, (LayoutRect{1018, 90, 180, 70}));
  // The list starts at page top 88 + header top 2 = 90, and the label of height 20 sits right
  // above it at 70.
  EXPECT_EQ(shown.type_label, (LayoutRect{1018, 70, 180, 20}));
  // The side panel's lists fill its page, the batch button over the result list's foot.
  EXPECT_EQ(shown.results.top, 176);
  // The panel's height less the page top, the list's own top and a margin of 30 gives 374. The
  // list then ends at 550 and the batch button, 22 high, starts at 528.
  EXPECT_EQ(shown.results.height, 604 - 24 - 176 - 30);
  EXPECT_EQ(shown.history, (LayoutRect{4, 116, 168, 604 - 24 - 116 - 28}));
  EXPECT_EQ(shown.batch.top, shown.results.Bottom() - 22);
  EXPECT_EQ(shown.select_all.top, shown.batch.top);

  DocWindowGeometry folded = Window();
  tarvin::LayOutDocWindow(folded, false);
  EXPECT_EQ(folded.bottom, (LayoutRect{8, 704, 1200, 96}));
  EXPECT_EQ(folded.lines, (LayoutRect{8, 196, 1200, 504}));
  // A folded panel keeps its top and height but has no width and stands at the window's right
  // edge.
  EXPECT_EQ(folded.panel, (LayoutRect{1200, 196, 0, 604}));
  EXPECT_EQ(folded.fold_button, (LayoutRect{1180, 196, 20, 20}));
  EXPECT_EQ(folded.fold_caption, "《");
  EXPECT_EQ(folded.type_list.width, 0);
}

TEST(DocLayoutTest, TheHeaderColumnsButtonsAndDropDownListsFollowTheHeaderGridsWidth) {
  DocWindowGeometry g = Window();
  tarvin::LayOutDocWindow(g, true);
  // 1004 / 12.4 = 80.97: labels 80, values 3 × 80.97 = 242.9 → 242.
  EXPECT_EQ(g.header_columns, (std::array<int, 6>{80, 242, 80, 242, 80, 242}));
  EXPECT_EQ(g.query_column, 80);
  // The button sits 3 pixels inside the right end of the first value column, which gives 307. The
  // staff button is one label and one value column further right, at 307 + 80 + 242 = 629.
  EXPECT_EQ(g.unit_button, (LayoutRect{8 + 80 + 242 - 20 - 3, 24, 20, 20}));
  EXPECT_EQ(g.warehouse_button, (LayoutRect{307, 46, 20, 20}));
  EXPECT_EQ(g.staff_button, (LayoutRect{307 + 80 + 242, 24, 20, 20}));
  EXPECT_EQ(g.association_button, (LayoutRect{629, 46, 20, 20}));
  // The box covers the value cell from 85 up to the button at 307, leaving the button free.
  EXPECT_EQ(g.quick_box, (LayoutRect{307 - 242 + 20, 24, 242 - 20, 22}));
  EXPECT_EQ(g.currency_box.left, 8 + 80 + 242 - 90);
  EXPECT_EQ(g.currency_box.top, 704 + 30);
  EXPECT_EQ(g.line1.width, 3 * (80 + 242));
  EXPECT_EQ(g.line2, (LayoutRect{8, 0, 3 * 322 - 2, 1}));
  // The list opens 6 pixels below the unit button's foot, in window coordinates: left 2 + 85 = 87
  // puts it under the quick box, and top is 88 + 44 + 6 = 138.
  EXPECT_EQ(g.party_list, (LayoutRect{2 + 327 - 242, 44 + 88 + 6, 222, 280}));
  EXPECT_EQ(g.warehouse_list, g.party_list);
  // A grid without width yields six zero columns.
  EXPECT_EQ(tarvin::HeaderColumnWidths(0), (std::array<int, 6>{}));
}

TEST(DocLayoutTest, ThePendingListsSplitTheWidthInTheMiddleWithTheirColumnsByShare) {
  DocWindowGeometry g = Window();
  tarvin::LayOutDocWindow(g, true);
  // Half the window less the left margin: 1200 / 2 − 8 = 592. The label follows at 600 and the
  // second list 24 further on.
  EXPECT_EQ(g.in_term.width, 592);
  EXPECT_EQ(g.expired_label.left, 600);
  EXPECT_EQ(g.expired, (LayoutRect{624, 2, 592, 64}));
  EXPECT_EQ(g.returned, (LayoutRect{624, 2, 592, 64}));
  // 592 × 0.08 = 47.36, × 0.26 = 153.92, × 0.23 = 136.16, × 0.18 = 106.56.
  EXPECT_EQ(g.pending_columns[0], (std::array<int, 6>{47, 153, 118, 118, 59, 59}));
  EXPECT_EQ(g.pending_columns[2], (std::array<int, 6>{41, 136, 124, 118, 47, 100}));
  // Column widths are cut down, not rounded: 106.56 becomes 106, and 592 × 0.15 = 88.8 becomes 88.
  EXPECT_EQ(g.pending_columns[3], (std::array<int, 6>{41, 136, 124, 106, 71, 88}));
}

TEST(DocLayoutTest, TheSplitterGoesBackUnderTheBannerWhenDraggedTooHigh) {
  // 204 is the highest position a drag may keep. Anything above it falls back to 190, the banner's
  // 64 plus the tabs' original 126, and not to the limit itself.
  const struct {
    int dragged;
    int top;
  } cases[] = {{100, 190}, {203, 190}, {204, 204}, {350, 350}};
  for (const auto& c : cases) {
    DocWindowGeometry g = Window();
    tarvin::LayOutDocWindow(g, true);
    tarvin::MoveDocSplitter(g, c.dragged);
    EXPECT_EQ(g.splitter, (LayoutRect{0, c.top, 1200, 6})) << c.dragged;
    EXPECT_EQ(g.lines.top, c.top + 6);
    EXPECT_EQ(g.lines.height, 704 - c.top - 6 - 4);
    EXPECT_EQ(g.tabs.height, c.top - 64);
    // The page grows by as much as the splitter moved: dragged to 350 it is 100 + 160 = 260 high,
    // which leaves the lists 260 − 38 = 222.
    EXPECT_EQ(g.page_origin.height, 100 + c.top - 190);
    EXPECT_EQ(g.in_term.height, g.page_origin.height - 2 - 8 - 28) << "room for the buttons under it";
    EXPECT_EQ(g.returned.height, g.in_term.height);
    EXPECT_EQ(g.list_buttons_top, g.in_term.Bottom() + 4);
    EXPECT_EQ(g.panel.top, g.lines.top);
    EXPECT_EQ(g.panel.height, 800 - g.lines.top);
    // Unlike after a resize, a further 22 is taken off for the batch button, which now stands
    // below the list instead of over its foot. At 350 the panel is 444 high and the list 192.
    EXPECT_EQ(g.results.height, g.panel.height - 24 - 176 - 30 - 22);
    EXPECT_EQ(g.batch.top, g.results.Bottom()) << "directly under the list";
    EXPECT_EQ(g.fold_button.top, g.lines.top);
  }
  // A resize puts a dragged splitter back.
  DocWindowGeometry g = Window();
  tarvin::MoveDocSplitter(g, 400);
  tarvin::LayOutDocWindow(g, true);
  EXPECT_EQ(g.splitter.top, 190);
}

TEST(DocLayoutTest, FoldingAndUnfoldingMoveThePanelAndTheGridsWidths) {
  DocWindowGeometry g = Window();
  tarvin::LayOutDocWindow(g, true);
  // The return value is the new state: false once the panel is folded, true once it is shown
  // again.
  EXPECT_FALSE(tarvin::ToggleDocSidePanel(g));
  EXPECT_EQ(g.fold_caption, "《");
  EXPECT_EQ(g.fold_button.left, 1180);
  EXPECT_EQ(g.panel.width, 0);
  // Folding by the button gives 1200 − 8 = 1192, whereas a resize with the panel folded gives
  // 1200. The two paths have their own widths, so changing one does not change the other.
  EXPECT_EQ(g.bottom.width, 1192);
  EXPECT_EQ(g.lines.width, 1192);
  EXPECT_EQ(g.header.width, 1192);
  EXPECT_EQ(g.query.width, 1192);
  EXPECT_EQ(g.header_columns[0], 96);  // 1192 / 12.4 = 96.1

  EXPECT_TRUE(tarvin::ToggleDocSidePanel(g));
  EXPECT_EQ(g.fold_caption, "》");
  // Unfolding puts the button at 1176 and the panel at 1016, each 2 pixels left of where a resize
  // puts them.
  EXPECT_EQ(g.fold_button.left, 1200 - 24);
  EXPECT_EQ(g.panel.left, 1200 - 184);
  EXPECT_EQ(g.panel.width, 180);
  EXPECT_EQ(g.lines.width, 1004);
  EXPECT_EQ(g.bottom.width, 1004);
  EXPECT_EQ(g.header.width, 1004);
  // The buttons on the header follow its width in this path too, returning to the place they have
  // at 1004.
  EXPECT_EQ(g.unit_button.left, 307);
  // After a resize the panel sits at w − 182, the button at its right end.
  tarvin::LayOutDocWindow(g, true);
  EXPECT_EQ(g.fold_button.left, 1178);
  EXPECT_EQ(g.panel.left, 1018);
}

}  // namespace
