#include "ui/instances/ui_instances.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/menu_window_host.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_support.h"

namespace {

using namespace tarvin::ui;

constexpr SubApplication kStartOrder[] = {
    SubApplication::kMainWindow, SubApplication::kFinanceDocuments, SubApplication::kGoods,
    SubApplication::kSystem,     SubApplication::kAccounting,       SubApplication::kPersonnel,
    SubApplication::kPayroll,    SubApplication::kStatistics,
};

TEST(UiInstances, InstancesStartInertWithNoWindows) {
  for (SubApplication application : kStartOrder) {
    UiInstance instance(application);
    EXPECT_TRUE(instance.Ui().windows().empty()) << NameOf(application);
    EXPECT_EQ(instance.Ui().ui_font, 0u) << "nothing runs before the initialiser";
    EXPECT_EQ(instance.Ui().caption_sprite.Handle(), 0u);
    EXPECT_EQ(instance.Ui().options().has_message_box, application != SubApplication::kStatistics)
        << NameOf(application);
  }
}

TEST(UiInstances, OnlyTheFinanceDocumentsInstanceHasItsOwnClassMenuHostsAndRepaintingZOrder) {
  for (SubApplication application : kStartOrder) {
    UiInstance instance(application);
    const UiLibraryOptions& options = instance.Ui().options();
    const bool finance = application == SubApplication::kFinanceDocuments;
    EXPECT_EQ(options.window_class, finance ? "Zu_ZiraviDI_MsgBox" : "Zu_ZiraviDI");
    EXPECT_EQ(options.message_box_class_procedure, finance);
    EXPECT_EQ(options.z_order_always_redraws, finance);
    EXPECT_EQ(options.menu_window_host, finance);
    EXPECT_EQ(options.message_box_variant, finance);
    EXPECT_EQ(instance.MenuHosts() != nullptr, finance);
    EXPECT_EQ(dynamic_cast<MenuWindowHost*>(instance.MakeHost().get()) != nullptr, finance)
        << NameOf(application);
  }
}

TEST(UiInstances, StartingAllEightRegistersTheSharedClassOnceAndTheMessageBoxClassApart) {
  std::vector<std::unique_ptr<UiInstance>> instances;
  for (SubApplication application : kStartOrder) {
    instances.push_back(std::make_unique<UiInstance>(application));
    EXPECT_EQ(instances.back()->Start(), 0);
  }
  for (const auto& instance : instances) {
    EXPECT_NE(instance->Ui().ui_font, 0u) << NameOf(instance->Application());
    EXPECT_EQ(instance->Ui().caption_sprite.Width(), 729u);
    EXPECT_EQ(instance->Ui().timer_interval, 80u);
  }
  // Both names are taken now, by the first registrations.
  const rt::WNDPROC other = rt::WindowProcOf(&DefaultUiWindowProc);
  EXPECT_FALSE(RegisterUiWindowClass(other, "Zu_ZiraviDI"));
  EXPECT_FALSE(RegisterUiWindowClass(other, "Zu_ZiraviDI_MsgBox"));
  // The message-box class is the finance documents' one: Esc closes its windows.
  const rt::HWND box =
      rt::CreateWindowExA(0, "Zu_ZiraviDI_MsgBox", "", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(box, 0u);
  EXPECT_EQ(rt::SendMessageA(box, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0), 0);
  rt::MSG msg;
  ASSERT_TRUE(rt::GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, rt::WM_CLOSE);
  EXPECT_EQ(msg.hwnd, box);
  rt::DestroyWindow(box);
}

TEST(UiInstances, WindowIndexesBelongToTheirInstance) {
  MainWindowUi main_window;
  SystemUi system;
  main_window.Start();
  system.Start();
  auto make_window = [] {
    return rt::CreateWindowExA(0, "Zu_ZiraviDI", "", rt::WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  };
  const rt::HWND main = make_window(), login = make_window(), backup = make_window();
  WindowHost main_host(main_window.Ui()), login_host(system.Ui()), backup_host(system.Ui());
  main_host.Attach(main);
  login_host.Attach(login);
  backup_host.Attach(backup);
  EXPECT_EQ(FindWindowIndex(main_window.Ui(), main), 1);
  EXPECT_EQ(FindWindowIndex(system.Ui(), login), 1) << "each instance counts from 1";
  EXPECT_EQ(FindWindowIndex(system.Ui(), backup), 2);
  EXPECT_EQ(FindWindowIndex(system.Ui(), main), 0) << "another instance's window is unknown";

  rt::DestroyWindow(login);
  EXPECT_EQ(FindWindowIndex(system.Ui(), backup), 1) << "only the system windows move down";
  EXPECT_EQ(FindWindowIndex(main_window.Ui(), main), 1);

  // The same host object serves its window again when it opens again.
  const rt::HWND login_again = make_window();
  login_host.Attach(login_again);
  EXPECT_EQ(FindWindowIndex(system.Ui(), login_again), 2);
  rt::DestroyWindow(login_again);
  rt::DestroyWindow(backup);
  rt::DestroyWindow(main);
  EXPECT_TRUE(system.Ui().windows().empty());
  EXPECT_TRUE(main_window.Ui().windows().empty());
}

// An element timer names its window by the index the window had when the timer started. A window
// that moved down when an earlier one closed must not hand its timer to the window that now holds
// that index: the tick of a stale timer reaches no element.
TEST(UiInstances, AStaleElementTimerOfAWindowThatMovedDownReachesNoOtherWindow) {
  SystemUi system;
  system.Start();
  std::vector<rt::HWND> windows;
  std::vector<std::unique_ptr<WindowHost>> hosts;
  std::vector<std::unique_ptr<UiLabel>> labels;
  std::vector<int> ticks(3, 0);
  for (int n = 0; n < 3; ++n) {
    windows.push_back(
        rt::CreateWindowExA(0, "Zu_ZiraviDI", "", rt::WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr));
    hosts.push_back(std::make_unique<WindowHost>(system.Ui()));
    hosts.back()->Attach(windows.back());
    labels.push_back(std::make_unique<UiLabel>(system.Ui()));
    labels.back()->Create(windows.back(), "标签", 10, 40, 80, 20);
    labels.back()->OnMessage(rt::WM_TIMER, [&ticks, n] { ++ticks[n]; });
  }
  // All three labels have the same element index, each in its own window.
  const std::int32_t element = FindElementIndexByKey(system.Ui(), 2, labels[1]->Key());
  ASSERT_GT(element, 0);
  ASSERT_EQ(FindElementIndexByKey(system.Ui(), 3, labels[2]->Key()), element);
  // The second window's label runs a timer; the first window closes and the third becomes window 2.
  rt::SetTimer(windows[1], ElementTimerId(2, element), 10, 0);
  rt::DestroyWindow(windows[0]);
  ASSERT_EQ(FindWindowIndex(system.Ui(), windows[2]), 2);
  rt::test::RunEventsUntil([] { return false; }, 150);
  EXPECT_EQ(ticks[2], 0) << "the third window's label got the second window's ticks";
  // A timer started now carries the window's present index and reaches its own element.
  rt::SetTimer(windows[1], ElementTimerId(1, element), 10, 0);
  rt::test::RunEventsUntil([&ticks] { return ticks[1] > 0; }, 1000);
  EXPECT_GT(ticks[1], 0);
  EXPECT_EQ(ticks[2], 0);
  rt::DestroyWindow(windows[1]);
  rt::DestroyWindow(windows[2]);
}

}  // namespace
