/*
 * Checks what elements have in common: rectangle, active state, z-order, text, focus and tooltips.
 * The first fixture registers a constant window handle, and a RecordingElement keeps the messages
 * it receives, so these tests look at messages and records and not at pixels. Where messages are
 * counted, the list is cleared first so that only the step under test shows. The tooltip tests use
 * a TestWindow, and the one that shows a tip also creates a tooltip control and moves the mouse.
 */
#include "ui/core/ui_element.h"

#include <gtest/gtest.h>

#include "runtime/win/testing/win_testing.h"
#include "runtime/win/win_types.h"
#include "test_window.h"
#include "ui/core/module_routines.h"
#include "ui_test_support.h"

namespace {

using tarvin::ui::UiHost;
using tarvin::ui::UiLibraryInstance;
using ui_test::RecordingElement;

constexpr rt::HWND kWindow = 0x7101;

class UiElementTest : public ::testing::Test {
 protected:
  void SetUp() override { ui_test::AddBareWindow(ui, kWindow, host); }
  UiLibraryInstance ui;
  UiHost host;
};

TEST_F(UiElementTest, MovingOneCoordinateKeepsTheOthersAndSizesStayNonNegative) {
  RecordingElement element(ui);
  element.Create(kWindow, rt::RectF{10.75f, 20, 30, 40});
  EXPECT_EQ(element.Left(), 10) << "coordinates read truncated";

  element.Move(5.5f);
  EXPECT_EQ(element.GetRect(), (rt::RectF{5.5f, 20, 30, 40}));
  // These vectors count from 0, while the index functions count from 1, so this is window 1,
  // element 1.
  EXPECT_EQ(ui.windows()[0]->elements[0]->rect, element.GetRect()) << "record and element agree";

  // Coordinates left out keep their value. A negative size becomes 0, and the later height change
  // leaves that 0 in place.
  element.Move(std::nullopt, std::nullopt, -3.0f);
  EXPECT_EQ(element.GetRect().width, 0.0f);
  element.Height(12);
  EXPECT_EQ(element.GetRect(), (rt::RectF{5.5f, 20, 0, 12}));

  // The element is drawn again at its new place, and stays active.
  EXPECT_FALSE(element.Of(rt::WM_PAINT).empty());
  EXPECT_EQ(element.Enabled(), 1);
}

TEST_F(UiElementTest, DisablingTwiceSendsNothingTheSecondTimeWhileEnablingAlwaysRepaints) {
  RecordingElement element(ui);
  element.Create(kWindow, rt::RectF{0, 0, 10, 10});
  element.received.clear();

  EXPECT_EQ(element.Enabled(0), 0);
  ASSERT_EQ(element.received.size(), 1u);
  EXPECT_EQ(element.received[0].message, tarvin::ui::kMsgMadeInactive) << "delivered although now inactive";

  element.received.clear();
  EXPECT_EQ(element.Enabled(0), 0);
  EXPECT_TRUE(element.received.empty());

  element.Enabled(1);
  element.received.clear();
  // The element is already active here, yet both messages are sent again; disabling sends only on
  // a real change.
  EXPECT_EQ(element.Enabled(1), 1);
  ASSERT_EQ(element.received.size(), 2u);
  EXPECT_EQ(element.received[0].message, tarvin::ui::kMsgMadeActive);
  EXPECT_EQ(element.received[1].message, rt::WM_PAINT);
  EXPECT_EQ(element.received[1].lparam, -1);
  EXPECT_EQ(element.received[1].present, 1);
}

TEST_F(UiElementTest, ZOrderPutsAnElementOnTopOrJustAboveTheCaptionButtons) {
  RecordingElement captions[3] = {RecordingElement(ui), RecordingElement(ui), RecordingElement(ui)};
  for (auto& c : captions) c.Create(kWindow, rt::RectF{0, 0, 5, 5}, tarvin::ui::kKindCaptionButton);
  RecordingElement a(ui), b(ui);
  a.Create(kWindow, rt::RectF{0, 0, 5, 5});
  b.Create(kWindow, rt::RectF{0, 0, 5, 5});

  // The captions hold indexes 1 to 3, a is 4 and b is 5, with higher indexes further up. Order 0
  // moves b to 4, the lowest place above the captions, and pushes a up to 5.
  b.SetZOrder(0, false);
  EXPECT_EQ(tarvin::ui::FindElementIndexByKey(ui, 1, b.Key()), 4);
  EXPECT_EQ(tarvin::ui::FindElementIndexByKey(ui, 1, a.Key()), 5);
  b.SetZOrder(1);
  EXPECT_EQ(tarvin::ui::FindElementIndexByKey(ui, 1, b.Key()), 5);
}

TEST_F(UiElementTest, TheFinanceDocumentsVariantAlwaysRedrawsAfterReordering) {
  // The option is given when the instance is constructed, so this test needs an instance of its
  // own. Its single element cannot change places and the call passes false for the redraw, yet one
  // paint arrives.
  UiLibraryInstance finance(tarvin::ui::UiLibraryOptions{.z_order_always_redraws = true});
  UiHost finance_host;
  ui_test::AddBareWindow(finance, kWindow, finance_host);
  RecordingElement element(finance);
  element.Create(kWindow, rt::RectF{0, 0, 5, 5});
  element.received.clear();
  element.SetZOrder(1, false);
  EXPECT_EQ(element.Of(rt::WM_PAINT).size(), 1u);
}

TEST_F(UiElementTest, RegisteringResetsTextVisibilityAndCursorButRemovingZeroesTheRectangle) {
  RecordingElement element(ui);
  element.Text(std::string("before"));
  // Create starts with an empty text, so one set earlier is lost and has to be set again
  // afterwards.
  element.Create(kWindow, rt::RectF{1, 2, 3, 4});
  EXPECT_EQ(element.Text(), "");
  EXPECT_EQ(element.Visible(), 1);
  EXPECT_EQ(element.Cursor(), static_cast<std::int32_t>(rt::IDC_ARROW));
  element.Text(std::string("after"));
  EXPECT_EQ(tarvin::ui::ElementRecord(ui, 1, 1)->element->text(), "after");

  EXPECT_EQ(element.Remove(), 1);
  EXPECT_EQ(element.GetRect(), rt::RectF{});
  EXPECT_EQ(element.Remove(), 1) << "an unregistered element answers 1";
  EXPECT_EQ(element.Enabled(), 0);
  EXPECT_EQ(element.TabStop(), 0);
}

TEST_F(UiElementTest, FocusIsReadFromTheHostByKeyAndFollowsItsElementWhenReordered) {
  RecordingElement a(ui), b(ui);
  a.Create(kWindow, rt::RectF{0, 0, 5, 5});
  b.Create(kWindow, rt::RectF{0, 0, 5, 5});
  // Host fields hold positions, not keys: a is 1 and b is 2. Raising a swaps the two, so focus and
  // press follow b from 2 to 1, and hover follows a from 1 to 2.
  host.focus_index = 2;
  EXPECT_FALSE(a.HasFocus());
  EXPECT_TRUE(b.HasFocus());
  // Reordering keeps the focus, the hover and the press on their elements.
  host.hover_index = 1;
  host.pressed_index = 2;
  a.SetZOrder(1, false);
  EXPECT_FALSE(a.HasFocus());
  EXPECT_TRUE(b.HasFocus());
  EXPECT_EQ(host.focus_index, 1);
  EXPECT_EQ(host.hover_index, 2) << "a, now on top";
  EXPECT_EQ(host.pressed_index, 1);
  b.SetZOrder(1, false);
  EXPECT_EQ(host.focus_index, 2);
  EXPECT_EQ(host.hover_index, 1);
}

}  // namespace

namespace {

using TooltipTest = ui_test::StartedUiTest;

TEST_F(TooltipTest, AnElementBecomesAToolOnceAndAnEmptyTextKeepsItsTip) {
  ui_test::TestWindow window(ui, 200, 100, 0xFFFFFF);
  const rt::HWND tooltip =
      rt::CreateWindowExA(0, "tooltips_class32", "", rt::TTS_ALWAYSTIP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  window.host.tooltip_window = tooltip;
  RecordingElement element(ui);
  element.Create(window.hwnd(), rt::RectF{20, 20, 60, 30});

  element.Text(std::string("保存单据"), true);
  element.Text(std::string("保存单据"), true);
  rt::test::TooltipInfo info = rt::test::Tooltip(tooltip);
  EXPECT_EQ(info.tool_count, 1) << "added once, then updated";
  EXPECT_EQ(info.initial_delay, 500);
  EXPECT_EQ(info.max_width, 1024);

  // An empty text does not clear the tip: the pointer moves to 40, 30, inside the element, and the
  // old text still appears.
  element.Text(std::string(""), true);
  rt::test::Mouse(window.hwnd(), rt::test::MouseAction::kMove, 40, 30);
  ASSERT_TRUE(rt::test::RunEventsUntil([&] { return rt::test::Tooltip(tooltip).showing; }));
  EXPECT_EQ(rt::test::Tooltip(tooltip).text, "保存单据");

  element.Remove();
  EXPECT_EQ(rt::test::Tooltip(tooltip).tool_count, 0) << "removing the element deletes its tool";
  rt::DestroyWindow(tooltip);
}

TEST_F(TooltipTest, AWindowWithoutTooltipControlTakesNoTips) {
  ui_test::TestWindow window(ui, 100, 60, 0xFFFFFF);
  RecordingElement element(ui);
  element.Create(window.hwnd(), rt::RectF{0, 0, 10, 10});
  // The test gives the host no tooltip window, so no tool is set up and its identifier stays 0.
  element.SetTooltip("提示");
  EXPECT_EQ(element.tool().uId, 0u);
}

}  // namespace
