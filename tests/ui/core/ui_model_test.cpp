/*
 * Exercises the window and element records that a UiLibraryInstance keeps, without any real window
 * or drawing. Each test attaches a host with AddBareWindow, registers elements with Create, then
 * changes or queries the records and checks that records, hosts and elements still agree. The
 * model counts windows and elements from 1 and uses 0 for none, while ui.windows() and its
 * elements vectors count from 0. An element's key stays the same while it is registered, but its
 * index drops when an element in front of it goes.
 */
#include "ui/core/ui_model.h"

#include <gtest/gtest.h>

#include "runtime/win/win_types.h"
#include "ui/core/module_routines.h"
#include "ui_test_support.h"

namespace {

using tarvin::ui::UiHost;
using tarvin::ui::UiLibraryInstance;
using ui_test::RecordingElement;

// Invented handles: the records are looked up by them, so they only have to differ from each other
// and from 0.
constexpr rt::HWND kWindowA = 0x7001;
constexpr rt::HWND kWindowB = 0x7002;
constexpr rt::HWND kWindowC = 0x7003;

rt::RectF At(float x) { return rt::RectF{x, 10, 20, 20}; }

class UiModelTest : public ::testing::Test {
 protected:
  // Elements are locals of the test bodies, so they are destroyed, and take themselves out of the
  // records, while this instance still exists.
  UiLibraryInstance ui;
  // A window record holds only a pointer to its host, so a test can set a host's fields directly
  // and see the model adjust them.
  UiHost host_a, host_b, host_c;
};

TEST_F(UiModelTest, KeysAreTheSmallestFreeNumberAndAFreedKeyIsReusedOnTop) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement one(ui), two(ui), three(ui), four(ui);
  EXPECT_EQ(one.Create(kWindowA, At(0)), 1);
  EXPECT_EQ(two.Create(kWindowA, At(30)), 2);
  EXPECT_EQ(three.Create(kWindowA, At(60)), 3);

  // Keys 1 and 3 remain. The object itself goes back to key 0 and window 0, and is registered
  // again at the end.
  EXPECT_EQ(two.Remove(), 1);
  EXPECT_EQ(two.Key(), 0);
  EXPECT_EQ(two.WindowIndex(), 0);
  EXPECT_EQ(tarvin::ui::FindElementIndexByKey(ui, 1, 3), 2) << "the element behind the removed one moved up";

  EXPECT_EQ(four.Create(kWindowA, At(90)), 2) << "the freed key is taken again";
  EXPECT_EQ(tarvin::ui::FindElementIndexByKey(ui, 1, 2), 3) << "and the newcomer is on top";
  // Keys 1, 2 and 3 are in use by now, so the smallest free one is 4, not the 2 this element had
  // before.
  EXPECT_EQ(two.Create(kWindowA, At(30)), 4);
}

TEST_F(UiModelTest, RegisteringTwiceOrAgainstAnUnattachedWindowChangesNothing) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement element(ui), stray(ui);
  element.Create(kWindowA, At(5));
  // The second call is ignored as a whole: the rectangle keeps x = 5 and no second record appears.
  element.Create(kWindowA, At(50));
  EXPECT_EQ(element.GetRect().x, 5.0f);
  EXPECT_EQ(ui.windows()[0]->elements.size(), 1u);

  // No record exists for kWindowB, so there is nothing to register in and the key stays 0.
  EXPECT_EQ(stray.Create(kWindowB, At(5)), 0);
  EXPECT_EQ(stray.WindowIndex(), 0);
  EXPECT_FALSE(stray.IsRegistered());
}

TEST_F(UiModelTest, RemovingAnElementKeepsTheHostIndexesOnTheSameElements) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement e1(ui), e2(ui), e3(ui), e4(ui);
  // The list order gives the elements indexes 1 to 4; their rectangles may coincide because only
  // the order counts here.
  for (auto* e : {&e1, &e2, &e3, &e4}) e->Create(kWindowA, At(0));
  host_a.focus_index = 4;  // e4
  host_a.hover_index = 2;  // e2, the one removed
  host_a.pressed_index = 1;
  // Taking out index 2 affects each stored index by its position: 4 lies behind and becomes 3, 2
  // is the removed one and becomes 0, 1 lies in front and stays.
  e2.Remove();
  EXPECT_EQ(host_a.focus_index, 3) << "e4 is now third";
  EXPECT_EQ(host_a.hover_index, 0);
  EXPECT_EQ(host_a.pressed_index, 1);

  // e4 is at index 3 since the removal above, which is just what focus_index holds, so the focus
  // is cleared instead of moved.
  e4.Remove();
  EXPECT_EQ(host_a.focus_index, 0) << "the focused element itself went";
}

TEST_F(UiModelTest, RemovingTheElementHoldingTheCaptureReleasesItAndSendsDestroy) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement element(ui);
  element.Create(kWindowA, At(0));
  host_a.captured = 1;
  host_a.pressed_index = 1;
  // Removes by window index and key instead of through the element, so the capture, the pressed
  // index and the WM_DESTROY notice must all be dealt with by the model function itself.
  ASSERT_TRUE(tarvin::ui::RemoveElementRecord(ui, 1, element.Key()));
  EXPECT_EQ(host_a.captured, 0);
  EXPECT_EQ(host_a.pressed_index, 0);
  ASSERT_EQ(element.Of(rt::WM_DESTROY).size(), 1u);
  EXPECT_EQ(element.Of(rt::WM_DESTROY)[0].present, 1);
  EXPECT_FALSE(tarvin::ui::RemoveElementRecord(ui, 1, 1)) << "no element has the key any more";
}

TEST_F(UiModelTest, DetachingAWindowRenumbersTheWindowsBehindItAndTheirElements) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  ui_test::AddBareWindow(ui, kWindowB, host_b);
  ui_test::AddBareWindow(ui, kWindowC, host_c);
  RecordingElement in_b(ui), in_c(ui);
  in_b.Create(kWindowB, At(0));
  in_c.Create(kWindowC, At(0));

  // Windows A, B, C were 1, 2, 3; without A, B becomes 1 and C becomes 2. That number is also held
  // by the hosts and by the elements, and all of them must follow.
  ASSERT_TRUE(tarvin::ui::RemoveWindowRecord(ui, 1));
  EXPECT_EQ(tarvin::ui::FindWindowIndex(ui, kWindowA), 0);
  EXPECT_EQ(tarvin::ui::FindWindowIndex(ui, kWindowB), 1);
  EXPECT_EQ(tarvin::ui::FindWindowIndex(ui, kWindowC), 2);
  EXPECT_EQ(host_b.window_index, 1);
  EXPECT_EQ(host_c.window_index, 2);
  EXPECT_EQ(in_b.WindowIndex(), 1);
  EXPECT_EQ(in_c.WindowIndex(), 2);
  EXPECT_EQ(tarvin::ui::ElementRecord(ui, 2, 1)->element->WindowIndex(), 2);
  // Two windows are left, so index 3, valid a moment ago, is now out of range.
  EXPECT_FALSE(tarvin::ui::RemoveWindowRecord(ui, 3));
}

TEST_F(UiModelTest, InactiveOrHiddenElementsGetNoMessagesUnlessForced) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement element(ui);
  element.Create(kWindowA, At(0), 2, /*active=*/0);
  int routine_calls = 0;
  element.OnMessage(rt::WM_KEYDOWN, [&](std::int32_t) { return ++routine_calls; });

  EXPECT_EQ(tarvin::ui::DispatchElementMessage(ui, 1, 1, kWindowA, rt::WM_KEYDOWN, 1, 2, 1), 0);
  // Activated directly in the record, so that being hidden is the only reason left for the next
  // refusal.
  ui.windows()[0]->elements[0]->active = 1;
  element.Hide();
  EXPECT_EQ(tarvin::ui::DispatchElementMessage(ui, 1, 1, kWindowA, rt::WM_KEYDOWN, 1, 2, 1), 0);
  EXPECT_TRUE(element.received.empty());
  EXPECT_EQ(routine_calls, 0);

  element.result = 7;
  // The element is still hidden; force alone lets the message through. The answer is the handler's
  // 7, not the 1 the routine returns.
  EXPECT_EQ(tarvin::ui::DispatchElementMessage(ui, 1, 1, kWindowA, rt::WM_KEYDOWN, 1, 2, 1, /*force=*/1), 7);
  EXPECT_EQ(routine_calls, 1);
}

TEST_F(UiModelTest, ABoundRoutineRunsAfterTheHandlerAndCannotChangeTheResult) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement other(ui), element(ui);
  // Takes index 1, so the tested element gets index 2 and a mix-up of window and element index
  // would show.
  other.Create(kWindowA, At(0));
  element.Create(kWindowA, At(30));
  element.result = 11;
  std::vector<std::int32_t> seen;
  std::size_t handled_before = 0;
  element.OnMessage(rt::WM_CHAR, [&](std::int32_t window_index, std::int32_t element_index,
                                     std::int32_t wparam, std::int32_t lparam, std::int32_t present) {
    // One message already recorded at this point proves that HandleMessage ran before the routine.
    handled_before = element.received.size();
    seen = {window_index, element_index, wparam, lparam, present};
    return 99;
  });
  EXPECT_EQ(tarvin::ui::DispatchElementMessage(ui, 1, 2, kWindowA, rt::WM_CHAR, 'x', 5, 1), 11);
  EXPECT_EQ(handled_before, 1u);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 'x', 5, 1}));

  // A second binding of the same message replaces the first.
  element.OnMessage(rt::WM_CHAR, [&](std::int32_t) {
    // A routine may declare fewer parameters than the five on offer; this one takes just the
    // first.
    seen = {-1};
    return 0;
  });
  tarvin::ui::DispatchElementMessage(ui, 1, 2, kWindowA, rt::WM_CHAR, 'y', 0, 1);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{-1}));
}

TEST_F(UiModelTest, LookUpsAnswerNothingForBadIndexes) {
  // No window is attached yet, so even window index 1 is refused.
  EXPECT_FALSE(tarvin::ui::IsValidElementIndex(ui, 1, 0, false));
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement element(ui);
  element.Create(kWindowA, At(0));
  element.Tag("5");
  host_a.theme_colour = 0x123456;

  // The last argument says whether a real element is required: index 0 passes without it and fails
  // with it, as long as the window exists.
  EXPECT_TRUE(tarvin::ui::IsValidElementIndex(ui, 1, 0, false));
  EXPECT_FALSE(tarvin::ui::IsValidElementIndex(ui, 1, 0, true));
  EXPECT_TRUE(tarvin::ui::IsValidElementIndex(ui, 1, 1, true));
  EXPECT_EQ(tarvin::ui::ElementRecord(ui, 1, 0), nullptr);
  EXPECT_EQ(tarvin::ui::ElementRecord(ui, 1, 1)->element->Tag(), "5");
  EXPECT_EQ(tarvin::ui::ElementRecord(ui, 2, 1), nullptr);
  EXPECT_EQ(tarvin::ui::HostValue(ui, 1, &tarvin::ui::UiHost::theme_colour), 0x123456u);
  // A missing window yields 0 instead of a failure, so a caller can't tell it from a host whose
  // value is 0.
  EXPECT_EQ(tarvin::ui::HostValue(ui, 2, &tarvin::ui::UiHost::theme_colour), 0u);
  EXPECT_EQ(tarvin::ui::FindWindowIndex(ui, 0x9999), 0);
  EXPECT_EQ(tarvin::ui::FindElementIndexByKey(ui, 1, 42), 0);
}

TEST_F(UiModelTest, AnElementReferenceLeadsBackToItsElement) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  RecordingElement element(ui);
  EXPECT_EQ(element.Self(), 0) << "set by registering";
  element.Create(kWindowA, At(0));
  const std::int32_t self = element.Self();
  EXPECT_NE(self, 0);
  // The reference is an integer standing for the element; the instance turns it back into the
  // pointer, and the record carries the same number.
  EXPECT_EQ(ui.ElementByReference(self), &element);
  EXPECT_EQ(ui.windows()[0]->elements[0]->reference, self);

  // The handler reached through the element's method 29 gets the element by its reference.
  tarvin::ui::CallByPointer(element.MethodAddress(1), {self, static_cast<std::int32_t>(kWindowA),
                                                       static_cast<std::int32_t>(rt::WM_CHAR), 'q'});
  ASSERT_EQ(element.Of(rt::WM_CHAR).size(), 1u);
  EXPECT_EQ(element.Of(rt::WM_CHAR)[0].wparam, static_cast<rt::WPARAM>('q'));
}

TEST_F(UiModelTest, AnElementDestroyedWhileRegisteredLeavesNoRecordBehind) {
  ui_test::AddBareWindow(ui, kWindowA, host_a);
  {
    RecordingElement element(ui);
    // The end of the block destroys the element without a Remove call; its record has to go too,
    // or it would refer to a dead object.
    element.Create(kWindowA, At(0));
  }
  EXPECT_TRUE(ui.windows()[0]->elements.empty());
}

}  // namespace
