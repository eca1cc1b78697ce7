#include "ui/instances/ui_instances.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/win/window.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_support.h"

namespace {

using namespace tarvin::ui;

constexpr SubApplication kStartOrder[] = {
    SubApplication::kMainWindow, SubApplication::kFinanceDocuments, SubApplication::kGoods,
    SubApplication::kSystem,     SubApplication::kAccounting,       SubApplication::kPersonnel,
    SubApplication::kPayroll,    SubApplication::kStatistics,
};

struct Counts {
  std::size_t hosts, labels, buttons, icon_tiles, pictures, edit_boxes, item_views, check_boxes, tab_strips;
  bool operator==(const Counts&) const = default;
};

Counts CountsOf(const UiInstanceObjects& objects) {
  return {objects.hosts.size(),      objects.labels.size(),      objects.buttons.size(),
          objects.icon_tiles.size(), objects.pictures.size(),    objects.edit_boxes.size(),
          objects.item_views.size(), objects.check_boxes.size(), objects.tab_strips.size()};
}

TEST(UiInstances, EachInstanceStartsWithTheObjectsOfItsWindowsAndInertOnes) {
  // Without the message box's host, label and three buttons, which the box makes itself.
  const struct {
    SubApplication application;
    Counts counts;
  } cases[] = {
      {SubApplication::kMainWindow, {1, 5, 6, 20, 0, 0, 0, 0, 0}},
      {SubApplication::kFinanceDocuments, {1, 0, 0, 0, 0, 0, 0, 1, 0}},
      {SubApplication::kGoods, {7, 16, 35, 0, 2, 0, 0, 0, 0}},
      {SubApplication::kSystem, {9, 14, 15, 0, 3, 2, 0, 2, 1}},
      {SubApplication::kAccounting, {8, 45, 15, 30, 7, 23, 9, 0, 0}},
      {SubApplication::kPersonnel, {4, 4, 16, 16, 2, 0, 1, 0, 0}},
      {SubApplication::kPayroll, {1, 12, 8, 3, 1, 1, 2, 0, 0}},
      {SubApplication::kStatistics, {1, 3, 4, 0, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    UiInstanceObjects objects(c.application);
    const InstanceProfile& profile = ProfileOf(c.application);
    EXPECT_EQ(CountsOf(objects), c.counts) << profile.name;
    EXPECT_TRUE(objects.Ui().windows().empty()) << profile.name;
    EXPECT_EQ(objects.Ui().ui_font, 0u) << "nothing runs before the initialiser";
    EXPECT_EQ(objects.Ui().caption_sprite.Handle(), 0u);
    EXPECT_EQ(profile.options.has_message_box, c.application != SubApplication::kStatistics) << profile.name;
  }
}

TEST(UiInstances, OnlyTheFinanceDocumentsInstanceHasItsOwnClassMenuHostsAndRepaintingZOrder) {
  for (SubApplication application : kStartOrder) {
    UiInstanceObjects objects(application);
    const UiLibraryOptions& options = objects.Ui().options();
    const bool finance = application == SubApplication::kFinanceDocuments;
    EXPECT_EQ(options.window_class, finance ? "Zu_ZiraviDI_MsgBox" : "Zu_ZiraviDI");
    EXPECT_EQ(options.message_box_class_procedure, finance);
    EXPECT_EQ(options.z_order_always_redraws, finance);
    EXPECT_EQ(options.menu_window_host, finance);
    EXPECT_EQ(options.message_box_variant, finance);
    EXPECT_EQ(objects.MenuHosts() != nullptr, finance);
    for (const auto& host : objects.hosts) {
      EXPECT_EQ(dynamic_cast<MenuWindowHost*>(host.get()) != nullptr, finance) << ProfileOf(application).name;
    }
  }
}

TEST(UiInstances, StartingAllEightRegistersTheSharedClassOnceAndTheMessageBoxClassApart) {
  std::vector<std::unique_ptr<UiInstanceObjects>> instances;
  for (SubApplication application : kStartOrder) {
    instances.push_back(std::make_unique<UiInstanceObjects>(application));
    EXPECT_EQ(instances.back()->Start(), 0);
  }
  for (const auto& instance : instances) {
    EXPECT_NE(instance->Ui().ui_font, 0u) << ProfileOf(instance->Application()).name;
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
  main_window.hosts[0]->Attach(main);
  system.hosts[0]->Attach(login);
  system.hosts[1]->Attach(backup);
  EXPECT_EQ(FindWindowIndex(main_window.Ui(), main), 1);
  EXPECT_EQ(FindWindowIndex(system.Ui(), login), 1) << "each instance counts from 1";
  EXPECT_EQ(FindWindowIndex(system.Ui(), backup), 2);
  EXPECT_EQ(FindWindowIndex(system.Ui(), main), 0) << "another instance's window is unknown";

  rt::DestroyWindow(login);
  EXPECT_EQ(FindWindowIndex(system.Ui(), backup), 1) << "only the system windows move down";
  EXPECT_EQ(FindWindowIndex(main_window.Ui(), main), 1);

  // The same host object serves its window again when it opens again.
  const rt::HWND login_again = make_window();
  system.hosts[0]->Attach(login_again);
  EXPECT_EQ(FindWindowIndex(system.Ui(), login_again), 2);
  rt::DestroyWindow(login_again);
  rt::DestroyWindow(backup);
  rt::DestroyWindow(main);
  EXPECT_TRUE(system.Ui().windows().empty());
  EXPECT_TRUE(main_window.Ui().windows().empty());
}

}  // namespace
