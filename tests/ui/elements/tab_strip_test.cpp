/*
 * Drives a tab strip directly, with messages sent to it by the fixture's helpers, and checks its
 * layout, selection, pages, scrolling and painting. Adding a tab or changing a tab's text lays the
 * strip out; a style change alone leaves the rectangles as they were. Tabs are numbered from 1,
 * while tab_rects() and tabs() are indexed from 0. Select events collect in one list, which tests
 * clear after their set-up because adding tabs records events too. Tests that read pixels turn
 * element fades off and compare brightness against thresholds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_test_support.h"
#include "recording_image_list.h"
#include "runtime/win/window.h"
#include "ui/core/ui_label.h"
#include "ui/elements/ui_scroll_bar.h"
#include "ui/elements/ui_tab_strip.h"

namespace {

using namespace tarvin::ui;
using ui_test::TestWindow;

using ui_test::kWhite;
constexpr rt::COLORREF kGrey = 0x808080;
// The alpha byte is 0xFE, so over white a border pixel keeps a brightness of about 1, far below
// the 0x40 that the tests take as dark.
constexpr rt::ARGB kOpaqueBlack = 0xFE000000;

using ui_test::Brightness;

// The select routine set by MakeStrip captures the fixture and appends to selects, so all strips
// made in one test share that list.
class TabStripTest : public ui_test::ElementTest {
 protected:
  // A strip at (10, 10, 300, 100) with square corners that records its select events.
  void MakeStrip(TestWindow& window, UiTabStrip& strip, UiTabStripOptions options = {}) {
    // Only an unset value becomes 0; a test that passes its own rounding keeps it. Left unset, the
    // strip would pick a value itself, which is 7 with this test window.
    options.rounded = options.rounded.value_or(0);
    ASSERT_NE(strip.Create(window.hwnd(), 10, 10, 300, 100, options), 0);
    strip.OnSelect([this](std::int32_t tab) { selects.push_back(tab); });
  }
  // A strip with the tabs added, the first selected, and no select event recorded yet.
  void MakeStripWithTabs(TestWindow& window, UiTabStrip& strip, const std::vector<std::string>& texts,
                         UiTabStripOptions options = {}) {
    MakeStrip(window, strip, options);
    // Each AddTab selects the new tab, so after the loop the last one is selected. Selected(1)
    // goes back to the first, and the events of both steps are then dropped.
    for (const std::string& text : texts) strip.AddTab(text);
    strip.Selected(1);
    selects.clear();
  }
  // The pointer over the middle of a tab as it is drawn now.
  void PointAtTab(TestWindow& window, const UiTabStrip& strip, int tab) {
    // Tab rectangles are relative to the start of the unscrolled band. With the band at 11, a tab
    // at 50 that is 40 wide and a scroll offset of 20, the pointer goes to 11 + 50 + 20 - 20 = 61.
    // The y ignores the tab's own, so this fits horizontal bands only.
    const rt::RectF& t = strip.tab_rects()[tab - 1];
    PointAt(window, static_cast<int>(strip.band().x + t.x + t.width / 2 - strip.scroll_offset()),
            static_cast<int>(strip.band().y + t.height / 2));
  }
  // A left-button press on a tab while the strip holds the capture, as the host delivers it.
  void Click(TestWindow& window, const UiTabStrip& strip, int tab) {
    // Set around the press only and put back to 0, so that messages sent later do not find the
    // strip still pressed.
    window.host.pressed_index = IndexOf(window, strip);
    PointAtTab(window, strip, tab);
    Send(window, strip, rt::WM_LBUTTONDOWN);
    window.host.pressed_index = 0;
  }

  // Tab numbers from 1, in the order the select routine was called.
  std::vector<std::int32_t> selects;
};

TEST_F(TabStripTest, CreateLaysOutTheBandAboveTheBodyWithTheFontsThickness) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  ASSERT_EQ(strip.Create(window.hwnd(), 10, 10, 300, 100), 1);
  float font_height = 0;
  rt::GdipGetFontHeight(ui.ui_font, window.record().composition_graphics, &font_height);
  // The fraction is cut off after the 8 is added: a font height of 15.96 gives 23.
  const int t = static_cast<int>(font_height + 8);
  EXPECT_EQ(strip.thickness(), t);
  // The strip keeps one pixel free on each side: 10 + 1 = 11 and 300 - 2 = 298. Band and body
  // share the inner height of 98, so the body gets 98 - t.
  EXPECT_EQ(strip.band(), (rt::RectF{11, 11, 298, static_cast<float>(t)}));
  EXPECT_EQ(strip.body(), (rt::RectF{11, 11.0f + t, 298, 98.0f - t}));
  // A strip that never had a tab reports 1 as selected, whereas one whose tabs have all been
  // removed reports 0.
  EXPECT_EQ(strip.Selected(), 1);
  EXPECT_EQ(strip.TabCount(), 0);
  EXPECT_EQ(strip.font(), ui.ui_font);
  // The test window's host has a non-zero background mode.
  EXPECT_EQ(strip.rounded(), 7);
  const UiElementRecord* record = ElementRecord(ui, window.index(), 1);
  EXPECT_EQ(record->kind, kKindTabStrip) << "its own kind, apart from the scroll bars";
  EXPECT_EQ(record->tab_stop, 1);
}

TEST_F(TabStripTest, EachOrientationPutsTheBandOnItsSideAtTheNextTabOrTextChange) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStrip(window, strip);
  const float t = static_cast<float>(strip.thickness());
  // Nothing has laid the strip out since this call, so the band is still the one at the top.
  strip.SetStyle({.orientation = UiTabStrip::kRight});
  // A new orientation waits for the next layout.
  EXPECT_EQ(strip.band(), (rt::RectF{11, 11, 298, t}));
  // Each case splits the inner area of 298 by 98 at (11, 11). That area ends at 11 + 298 = 309 and
  // 11 + 98 = 109, hence 309 - t for a band on the right and 109 - t for one at the bottom.
  // Orientation 0 gives an empty band and leaves the whole area to the body.
  struct Case {
    std::int32_t orientation;
    rt::RectF band, body;
  } cases[] = {
      {UiTabStrip::kTop, {11, 11, 298, t}, {11, 11 + t, 298, 98 - t}},
      {UiTabStrip::kBottom, {11, 109 - t, 298, t}, {11, 11, 298, 98 - t}},
      {UiTabStrip::kLeft, {11, 11, t, 98}, {11 + t, 11, 298 - t, 98}},
      {UiTabStrip::kRight, {309 - t, 11, t, 98}, {11, 11, 298 - t, 98}},
      {0, {11, 11, 0, 0}, {11, 11, 298, 98}},
  };
  for (const Case& c : cases) {
    strip.SetStyle({.orientation = c.orientation});
    // The added tab is what applies the orientation set just before it.
    strip.AddTab("页");
    EXPECT_EQ(strip.band(), c.band) << c.orientation;
    EXPECT_EQ(strip.body(), c.body) << c.orientation;
  }
  // A changed tab text lays the strip out as well.
  for (const Case& c : cases) {
    // The loop above ended with orientation 0, so the first case here is again a change that only
    // the new text can apply.
    strip.SetStyle({.orientation = c.orientation});
    strip.TabText(1, "改");
    EXPECT_EQ(strip.band(), c.band) << "text change, " << c.orientation;
    EXPECT_EQ(strip.body(), c.body) << "text change, " << c.orientation;
  }
}

TEST_F(TabStripTest, TabsAddedWithoutABandArePaintedOnlyOnceTheNextLayoutPlacesThem) {
  TestWindow window(ui, 340, 140, kWhite, {.element_fades = false});
  UiTabStrip strip(ui);
  MakeStrip(window, strip, {.text_colour = 0, .body_colour = 0, .border_colour = kOpaqueBlack});
  strip.SetStyle({.orientation = UiTabStrip::kNoBand, .hover_gradient = 0, .selected_gradient = 0});
  for (const char* text : {"一", "二", "三"}) strip.AddTab(text);
  // Three tabs exist but have no rectangles, so code that pairs tabs with rectangles must not
  // assume equal counts.
  EXPECT_TRUE(strip.tab_rects().empty());
  // Painting with a band again draws no tab from a rectangle that was never laid out.
  strip.SetStyle({.orientation = UiTabStrip::kTop});
  EXPECT_TRUE(strip.tab_rects().empty());
  // The text is the same as before; setting it is enough to lay the strip out.
  strip.TabText(1, "一");
  ASSERT_EQ(strip.tab_rects().size(), 3u);
  const rt::RectF& t = strip.tab_rects()[2];
  // The probe is on the top edge of the third tab, which is dark only if the tab's outline was
  // painted there.
  EXPECT_LT(Brightness(window.Screen(static_cast<int>(strip.band().x + t.x + t.width / 2),
                                     static_cast<int>(strip.band().y))),
            0x40);
}

TEST_F(TabStripTest, TabsAreMeasuredAcrossAndStackedDown) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStrip(window, strip);
  strip.AddTab("数据导入");
  strip.AddTab("数据导出");
  // A reference to the strip's own list, so the checks after the change of orientation below read
  // the new rectangles through it.
  const auto& rects = strip.tab_rects();
  ASSERT_EQ(rects.size(), 2u);
  const float t = static_cast<float>(strip.thickness());
  EXPECT_EQ(rects[0].x, 0);
  EXPECT_GT(rects[0].width, 10);
  EXPECT_EQ(rects[0].height, t);
  // One pixel of gap; the total leaves out the last gap.
  EXPECT_EQ(rects[1].x, rects[0].width + 1);
  // With widths of 60 and 70, the second tab starts at 61 and the total is 131.
  EXPECT_EQ(strip.total_length(), static_cast<int>(rects[1].x + rects[1].width));
  EXPECT_EQ(strip.overflow(), 0);

  strip.SetStyle({.orientation = UiTabStrip::kLeft, .gap = 3});
  strip.TabText(1, "数据导入");
  float font_height = 0;
  rt::GdipGetFontHeight(ui.ui_font, window.record().composition_graphics, &font_height);
  // Stacked tabs are as wide as the band is thick, and their depth comes from the font height. A
  // height of 15.96 gives 15 + 8 = 23, so two tabs with a gap of 3 make 2 * 23 + 3 = 49.
  const float depth = static_cast<float>(static_cast<int>(font_height) + 8);
  EXPECT_EQ(rects[0], (rt::RectF{0, 0, t, depth}));
  EXPECT_EQ(rects[1], (rt::RectF{0, depth + 3, t, depth}));
  EXPECT_EQ(strip.total_length(), static_cast<int>(2 * depth + 3));
}

TEST_F(TabStripTest, AddingATabSelectsItAndTellsTheSelectRoutine) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStrip(window, strip);
  EXPECT_EQ(strip.AddTab("数据导入"), 1);
  EXPECT_EQ(strip.AddTab("数据导出"), 2);
  EXPECT_EQ(strip.Selected(), 2);
  // The first tab records an event although the empty strip already reported 1 as selected.
  EXPECT_EQ(selects, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(strip.TabText(1), "数据导入");
  // Asking for the text of a tab that does not exist answers an empty string.
  EXPECT_EQ(strip.TabText(3), "");
  // Selecting the selected tab runs the change again; an invalid number changes nothing.
  EXPECT_EQ(strip.Selected(2), 2);
  // The return value is the tab selected after the call, so a refused number shows as the old 2
  // and records nothing.
  EXPECT_EQ(strip.Selected(5), 2);
  EXPECT_EQ(selects, (std::vector<std::int32_t>{1, 2, 2}));
}

// A click on the selected tab is ignored, unlike a call of Selected() with the same number, which
// runs the change again.
TEST_F(TabStripTest, ClicksSelectOtherTabsOnlyAndCtrlTabWraps) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStripWithTabs(window, strip, {"数据导入", "数据导出"});
  strip.Selected(2);
  selects.clear();

  Click(window, strip, 2);  // the selected tab
  window.host.pressed_index = IndexOf(window, strip);
  // The band reaches from x = 11 to 309, so 290 is still inside it but hits no tab.
  PointAt(window, 290, 15);  // in the band beyond the last tab
  Send(window, strip, rt::WM_LBUTTONDOWN);
  window.host.pressed_index = 0;
  EXPECT_EQ(strip.Selected(), 2);
  EXPECT_TRUE(selects.empty());

  Click(window, strip, 1);
  EXPECT_EQ(strip.Selected(), 1);
  EXPECT_EQ(selects, (std::vector<std::int32_t>{1}));

  Send(window, strip, kMsgCtrlTab);
  Send(window, strip, kMsgCtrlTab);
  EXPECT_EQ(strip.Selected(), 1);
  // The 1 comes from the click; the two messages then go on to 2 and wrap from the last tab back
  // to 1.
  EXPECT_EQ(selects, (std::vector<std::int32_t>{1, 2, 1}));
}

TEST_F(TabStripTest, ABeforeSelectRoutineThatAnswersNonZeroRefusesTheChange) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStripWithTabs(window, strip, {"甲", "乙"});
  int refuse = 1;
  // The routine reads refuse by reference, so the test changes the answer later without setting a
  // new routine. It is set after the tabs are added because adding a tab asks it as well.
  strip.OnBeforeSelect([&refuse] { return refuse; });
  Click(window, strip, 2);
  // The refused call answers the tab that stays selected. The click before it was refused too, as
  // the empty event list shows.
  EXPECT_EQ(strip.Selected(2), 1);
  EXPECT_TRUE(selects.empty());
  refuse = 0;
  EXPECT_EQ(strip.Selected(2), 2);
  EXPECT_EQ(selects, (std::vector<std::int32_t>{2}));
}

TEST_F(TabStripTest, RemovingTheSelectedLastTabSelectsTheNewLastWithoutAnEvent) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStripWithTabs(window, strip, {"甲", "乙", "丙"});
  strip.Selected(3);
  selects.clear();
  // There are only three tabs, so nothing is removed and the answer is 0.
  EXPECT_EQ(strip.RemoveTab(4), 0);
  EXPECT_EQ(strip.RemoveTab(3), 1);
  // The selected number 3 no longer exists and falls back to the new last tab, 2.
  EXPECT_EQ(strip.Selected(), 2);
  EXPECT_EQ(strip.TabCount(), 2);
  EXPECT_EQ(strip.tab_rects().size(), 2u);
  EXPECT_TRUE(selects.empty());
  // The remaining tabs move down by one after each removal, so removing tab 1 twice empties the
  // strip.
  strip.RemoveTab(1);
  strip.RemoveTab(1);
  EXPECT_EQ(strip.Selected(), 0);
}

TEST_F(TabStripTest, TheSelectedTabAndTheShownPagesStayTogetherWhenTabsComeAndGo) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStripWithTabs(window, strip, {"甲", "乙", "丙", "丁"});
  std::vector<rt::HWND> pages;
  for (int tab = 1; tab <= 4; ++tab) {
    // One visible child window per tab, so exactly one of them may be shown at any time: the one
    // of the selected tab.
    pages.push_back(rt::CreateWindowExA(0, "Zu_ZiraviDI", "", rt::WS_CHILD | rt::WS_VISIBLE, 100, 60, 40, 20,
                                        window.hwnd(), 0, 0, nullptr));
    strip.AddPageWindow(tab, pages.back());
  }
  auto shown = [&] {
    std::vector<bool> visible;
    for (rt::HWND page : pages) visible.push_back(rt::IsWindowVisible(page));
    return visible;
  };
  strip.Selected(3);
  selects.clear();

  // The selected tab moves from number 3 to 2 but must stay the same tab. The second argument
  // destroys the removed tab's pages, so their handles are taken out of the list before visibility
  // is read again.
  strip.RemoveTab(1, true);  // a tab before the selected one
  pages.erase(pages.begin());
  EXPECT_EQ(strip.TabText(strip.Selected()), "丙");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));

  strip.RemoveTab(2, true);  // the selected tab itself: the tab taking its place shows
  pages.erase(pages.begin() + 1);
  EXPECT_EQ(strip.TabText(strip.Selected()), "丁");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(selects.empty());

  // A refused change keeps the tab whose pages show, also when a tab is added.
  strip.OnBeforeSelect([] { return 1; });
  // Adding normally selects the new tab. With the refusing routine set, the tab is added but the
  // selection and the shown page stay.
  strip.AddTab("戊");
  EXPECT_EQ(strip.TabText(strip.Selected()), "丁");
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  EXPECT_TRUE(selects.empty());
}

TEST_F(TabStripTest, OverflowingTabsGetAScrollBarThatLeavesWhenTheyFitAgain) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStrip(window, strip);
  // The limit of 40 ends the loop even if the strip never reports an overflow; the assertion after
  // it then fails.
  int added = 0;
  while (strip.overflow() == 0 && added < 40) strip.AddTab("第" + std::to_string(++added) + "页面");
  ASSERT_EQ(strip.overflow(), 1);
  const UiScrollBar& bar = strip.scroll_bar();
  ASSERT_NE(bar.Key(), 0);
  const rt::RectF& band = strip.band();
  // The bar sits at the far end of the band: x is 11 + 298 - 30 = 279 and y is 11 + 4 = 15.
  EXPECT_EQ(bar.GetRect(), (rt::RectF{static_cast<float>(static_cast<int>(band.x + band.width - 30)),
                                      static_cast<float>(static_cast<int>(band.y + 4)), 28, 14}));
  // A fifth of the band with the fraction cut off: 298 / 5 gives 59.
  EXPECT_EQ(strip.scroll_bar().Step(), static_cast<int>(band.width / 5));
  EXPECT_EQ(bar.owner(), strip.reference());
  // The newest tab is scrolled into view.
  EXPECT_EQ(strip.scroll_offset(), static_cast<int>(strip.total_length() - band.width));
  EXPECT_EQ(strip.Selected(), added);

  // The bar's scroll routine scrolls the band.
  strip.scroll_bar().Position(0);
  strip.scroll_bar().FireScroll();
  EXPECT_EQ(strip.scroll_offset(), 0);
  strip.scroll_bar().Position(strip.total_length() / 2);
  strip.scroll_bar().FireScroll();
  // The bar's position runs up to the total length, but the band can scroll only by the part that
  // does not fit, so the position is taken as a share. With a total of 400, position 200 is one
  // half, and half of 102 is an offset of 51.
  EXPECT_EQ(strip.scroll_offset(),
            static_cast<int>(static_cast<float>(strip.total_length() / 2) / strip.total_length() *
                             (strip.total_length() - band.width)));

  // Scrolled to the end, removing the last tabs never scrolls the band past the new last tab,
  // and the bar stays where the band is: its first step back scrolls back.
  for (int i = 0; i < 3; ++i) strip.AddTab("第" + std::to_string(++added) + "页面");
  // The added tabs were scrolled into view, so the bar stands at its end. The checks on the
  // removal below start from this state.
  ASSERT_EQ(strip.scroll_bar().Position(), strip.total_length());
  strip.RemoveTab(strip.TabCount());
  ASSERT_EQ(strip.overflow(), 1);
  // The offset has to shrink with the tabs: if the total falls from 400 to 350, it drops from 102
  // to 52. An unchanged offset would leave an empty stretch after the last tab.
  EXPECT_EQ(strip.scroll_offset(), static_cast<int>(strip.total_length() - band.width));
  EXPECT_EQ(strip.scroll_bar().Position(), strip.total_length());

  while (strip.overflow() != 0) strip.RemoveTab(strip.TabCount());
  // A key of 0 means that the bar no longer exists. The offset must go back to 0 with it, as
  // nothing would be left to scroll the first tabs into view.
  EXPECT_EQ(strip.scroll_bar().Key(), 0);
  EXPECT_EQ(strip.scroll_offset(), 0);
}

TEST_F(TabStripTest, PageItemsShowOnlyWithTheirTab) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStripWithTabs(window, strip, {"导入", "导出"});
  UiLabel label1(ui), label2(ui);
  label1.Create(window.hwnd(), "一", 20, 60, 60, 20);
  label2.Create(window.hwnd(), "二", 20, 60, 60, 20);
  const rt::HWND page1 = rt::CreateWindowExA(0, "Zu_ZiraviDI", "", rt::WS_CHILD | rt::WS_VISIBLE, 100, 60, 40,
                                             20, window.hwnd(), 0, 0, nullptr);
  const rt::HWND page2 = rt::CreateWindowExA(0, "Zu_ZiraviDI", "", rt::WS_CHILD | rt::WS_VISIBLE, 100, 60, 40,
                                             20, window.hwnd(), 0, 0, nullptr);
  // Elements are attached by key and windows by handle; both answer 1 when added and 0 when the
  // tab does not exist, as for tab 3 below.
  EXPECT_EQ(strip.AddPageElement(1, label1.Key()), 1);
  EXPECT_EQ(strip.AddPageElement(2, label2.Key()), 1);
  EXPECT_EQ(strip.AddPageWindow(1, page1), 1);
  EXPECT_EQ(strip.AddPageWindow(2, page2), 1);
  EXPECT_EQ(strip.AddPageWindow(3, page2), 0);
  // Reads the flag from the window's element record, which is where the strip switches a page
  // element on or off.
  auto active = [&](const UiLabel& label) {
    return ElementRecord(ui, window.index(), IndexOf(window, label))->active;
  };
  // Items added to a tab that is not selected are hidden at once.
  EXPECT_EQ(active(label1), 1);
  EXPECT_EQ(active(label2), 0);
  EXPECT_TRUE(rt::IsWindowVisible(page1));
  EXPECT_FALSE(rt::IsWindowVisible(page2));

  strip.Selected(2);
  EXPECT_EQ(active(label1), 0);
  EXPECT_EQ(active(label2), 1);
  EXPECT_FALSE(rt::IsWindowVisible(page1));
  EXPECT_TRUE(rt::IsWindowVisible(page2));

  // Disabling the strip hides the selected tab's pages; enabling shows them again.
  strip.Enabled(0);
  EXPECT_EQ(active(label2), 0);
  EXPECT_FALSE(rt::IsWindowVisible(page2));
  strip.Enabled(1);
  EXPECT_EQ(active(label2), 1);
  EXPECT_TRUE(rt::IsWindowVisible(page2));

  // Removing a tab without its pages gives them back.
  strip.RemoveTab(1);
  EXPECT_EQ(active(label1), 1);
  EXPECT_TRUE(rt::IsWindowVisible(page1));
  // With destroy pages they go.
  strip.RemoveTab(1, true);
  EXPECT_EQ(IndexOf(window, label2), 0);
  EXPECT_FALSE(rt::IsWindow(page2));
}

TEST_F(TabStripTest, AnIconWithoutATextLeavesTheTabUnchanged) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  MakeStrip(window, strip);
  strip.AddTab("甲");
  // Without a text the call only answers the current one, and the icon number passed along is
  // dropped.
  EXPECT_EQ(strip.TabText(1, std::nullopt, 5), "甲");
  EXPECT_EQ(strip.tabs()[0].icon, 0);
  EXPECT_EQ(strip.TabText(1, "乙乙", 5), "乙乙");
  EXPECT_EQ(strip.tabs()[0].icon, 5);
}

TEST_F(TabStripTest, IconsComeFromTheRegisteredImageList) {
  TestWindow window(ui, 340, 140, kWhite);
  // Declared before the strip, so it is destroyed after it; the strip uses the registry whenever
  // it draws an icon.
  ui_test::RecordingImageList images(77, 16);
  std::vector<std::vector<int>>& drawn = images.drawn;
  UiTabStrip strip(ui, &images.registry);
  MakeStrip(window, strip);
  strip.AddTab("甲");
  // Measured before an image list is set, as the base for the width with an icon.
  const float plain = strip.tab_rects()[0].width;
  strip.SetStyle({.image_list = 77});
  strip.TabText(1, "甲", 3);
  // The icon box (16 + 2) widens the tab and the icon is drawn into the tab image.
  EXPECT_EQ(strip.tab_rects()[0].width, plain + 18);
  // Setting the image list drew nothing, because the tab had no icon yet. The one call comes from
  // the text change that gave it icon 3.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0][0], 77);
  EXPECT_EQ(drawn[0][1], 3);
  // The x is counted from the tab image's own edge; in window coordinates it could not be less
  // than the band's 11.
  EXPECT_EQ(drawn[0][2], 5);
}

TEST_F(TabStripTest, TheBaselineLeavesAGapUnderTheSelectedTab) {
  TestWindow window(ui, 340, 140, kWhite, {.element_fades = false});
  UiTabStrip strip(ui);
  MakeStrip(window, strip, {.text_colour = 0, .body_colour = 0, .border_colour = kOpaqueBlack});
  strip.SetStyle({.hover_gradient = 0, .selected_gradient = 0});
  strip.AddTab("数据导入");
  strip.AddTab("数据导出");
  strip.Selected(1);
  // The baseline is the first pixel row of the body, directly below the band.
  const int baseline = static_cast<int>(strip.body().y);
  auto middle = [&](int tab) {
    const rt::RectF& t = strip.tab_rects()[tab - 1];
    return static_cast<int>(strip.band().x + t.x + t.width / 2);
  };
  // The line is left out under the selected tab, so the white window shows there, while it runs
  // dark under the other tab.
  EXPECT_GT(Brightness(window.Screen(middle(1), baseline)), 0xC0);
  EXPECT_LT(Brightness(window.Screen(middle(2), baseline)), 0x40);
  // Unlike the tab rectangles, selected_rect() is in window coordinates, so the first tab starts
  // at the band's x and not at 0.
  EXPECT_EQ(strip.selected_rect().x, strip.band().x);
  // Tabs are outlined: the top edge of both tabs is dark.
  EXPECT_LT(Brightness(window.Screen(middle(1), static_cast<int>(strip.band().y))), 0x40);
  EXPECT_LT(Brightness(window.Screen(middle(2), static_cast<int>(strip.band().y))), 0x40);
  // The body is closed on the other three sides.
  const rt::RectF& k = strip.body();
  EXPECT_LT(Brightness(window.Screen(static_cast<int>(k.x), baseline + 20)), 0x40);
  // The last column inside the body: 11 + 298 - 1 = 308. The bottom edge is found the same way.
  EXPECT_LT(Brightness(window.Screen(static_cast<int>(k.x + k.width - 1), baseline + 20)), 0x40);
  EXPECT_LT(Brightness(window.Screen(100, static_cast<int>(k.y + k.height - 1))), 0x40);
}

TEST_F(TabStripTest, WithoutTabsTheBodyIsFramedAllRoundAndWithoutBorderNothingIsDrawn) {
  TestWindow window(ui, 340, 140, kWhite, {.element_fades = false});
  UiTabStrip framed(ui);
  MakeStrip(window, framed, {.body_colour = 0, .border_colour = kOpaqueBlack});
  const rt::RectF k = framed.body();
  // With no selected tab there is no gap, so the top edge is dark as well.
  EXPECT_LT(Brightness(window.Screen(100, static_cast<int>(k.y))), 0x40);
  EXPECT_LT(Brightness(window.Screen(100, static_cast<int>(k.y + k.height - 1))), 0x40);
  // The second strip takes the same place, so the first one's frame has to be gone before the
  // window is checked for being blank.
  framed.Remove();

  UiTabStrip bare(ui);
  MakeStrip(window, bare, {.text_colour = 0, .body_colour = 0, .border_colour = 0});
  bare.SetStyle({.hover_gradient = 0, .selected_gradient = 0});
  bare.AddTab("甲");
  // Samples every third pixel of the whole window in both directions and stops at the first one
  // that is not pure white.
  for (int y = 0; y < 140; y += 3) {
    for (int x = 0; x < 340; x += 3) ASSERT_EQ(Brightness(window.Screen(x, y)), 0xFF) << x << "," << y;
  }
}

TEST_F(TabStripTest, HoverLightsATabUntilThePointerMovesOn) {
  // The window is grey because the hover effect is measured as an increase in brightness, which a
  // white background could not show.
  TestWindow window(ui, 340, 140, kGrey, {.element_fades = false});
  UiTabStrip strip(ui);
  MakeStripWithTabs(window, strip, {"数据导入", "数据导出"},
                    {.text_colour = 0, .body_colour = 0, .border_colour = 0});
  const rt::RectF& t = strip.tab_rects()[1];
  const int x = static_cast<int>(strip.band().x + t.x + t.width / 2);
  const int y = static_cast<int>(strip.band().y + 3);
  const int before = Brightness(window.Screen(x, y));
  // This only places the pointer; the strip updates its hover tab when the move message arrives.
  PointAtTab(window, strip, 2);
  Send(window, strip, rt::WM_MOUSEMOVE);
  EXPECT_EQ(strip.hover(), 2);
  EXPECT_GT(Brightness(window.Screen(x, y)), before + 10);
  // A point in the body, below the band, so no tab is under the pointer.
  PointAt(window, 200, 90);
  Send(window, strip, rt::WM_MOUSEMOVE);
  EXPECT_EQ(strip.hover(), 0);
  // The brightness must return to exactly the earlier value, so no trace of the highlight may
  // remain.
  EXPECT_EQ(Brightness(window.Screen(x, y)), before);
}

TEST_F(TabStripTest, TheDestroyMessageEmptiesTheStripAndACopyKeepsItsTabs) {
  TestWindow window(ui, 340, 140, kWhite);
  UiTabStrip strip(ui);
  // The font size makes the strip create a font of its own in place of the shared ui_font, which
  // the font checks at the end need.
  MakeStrip(window, strip, {.font_size = 14.0f});
  strip.AddTab("甲");
  strip.AddTab("乙");
  // Gives the first tab one page entry, so that the copy can be checked for page lists as well.
  strip.AddPageElement(1, 9);
  // Copied before the removal, since Remove() empties the strip's tabs, selection and thickness.
  const std::unique_ptr<UiElement> copy = strip.Copy();
  auto* copied = dynamic_cast<UiTabStrip*>(copy.get());
  ASSERT_NE(copied, nullptr);
  strip.Remove();
  EXPECT_EQ(strip.TabCount(), 0);
  EXPECT_EQ(strip.Selected(), 0);
  EXPECT_EQ(strip.thickness(), 0);
  ASSERT_EQ(copied->TabCount(), 2);
  EXPECT_EQ(copied->tabs()[0].pages.size(), 1u);
  // The removed strip let go of its own font; the copy still draws with it.
  EXPECT_EQ(strip.font(), 0u);
  EXPECT_NE(copied->font(), ui.ui_font);
  rt::GpFontFamily family = 0;
  // Asking for the family succeeds only while the font handle is valid, which shows that removing
  // the strip did not delete the font under the copy. The family handle belongs to the caller and
  // is deleted below.
  EXPECT_EQ(rt::GdipGetFamily(copied->font(), &family), rt::Ok);
  rt::GdipDeleteFontFamily(family);
}

TEST_F(TabStripTest, ASelectedTabScrolledOutOfViewLeavesTheBaselineWhole) {
  TestWindow window(ui, 340, 140, kWhite, {.element_fades = false});
  UiTabStrip strip(ui);
  MakeStrip(window, strip, {.text_colour = 0, .body_colour = 0, .border_colour = kOpaqueBlack});
  strip.SetStyle({.hover_gradient = 0, .selected_gradient = 0});
  while (strip.overflow() == 0) strip.AddTab("数据页面");
  // The last tab added is selected and scrolled into view, so it lies well beyond the band once
  // the strip is scrolled back to the start.
  strip.AddTab("数据页面");
  strip.AddTab("数据页面");
  // Taken by value, because it is compared with the strip's rectangle after scrolling. It is
  // already in window coordinates, so no band offset is added.
  const rt::RectF selected = strip.selected_rect();
  const float selected_middle = selected.x + selected.width / 2;
  const int baseline = static_cast<int>(strip.body().y);
  EXPECT_GT(Brightness(window.Screen(static_cast<int>(selected_middle), baseline)), 0xC0);

  strip.OnScrolled(0);
  // The selected tab is not drawn, so its rectangle stays as last drawn, and the baseline runs on.
  EXPECT_EQ(strip.selected_rect(), selected);
  // The same pixel that lay in the gap before scrolling is now part of the line.
  EXPECT_LT(Brightness(window.Screen(static_cast<int>(selected_middle), baseline)), 0x40);
  // The first tab starts at the band's edge again.
  EXPECT_LT(Brightness(window.Screen(static_cast<int>(strip.band().x + 5), static_cast<int>(strip.band().y))),
            0x40);
}

}  // namespace
