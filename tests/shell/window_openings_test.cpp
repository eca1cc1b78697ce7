// A second opening of a window that is open brings it back as it is: every tile of the panel and
// every item of the main window's menus, opened once with a figure typed into each window it made,
// then opened again, leaves every one of those windows open with what was typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/year_letters.h"
#include "documents/posting/stored_document.h"
#include "main_window_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/window.h"
#include "shell/program_globals.h"

namespace {

using shell_test::MainWindowTest;

class WindowOpeningsSweep : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartLoggedIn());
    MakeEveryTable();
    for (const std::string& area : {Context().sales_folder, Context().purchase_folder}) {
      ASSERT_TRUE(tarvin::EnsureYearDocumentTables(area, tarvin::YearLetters(),
                                                   tarvin::TablePassword(Context()).View()));
    }
    Context().rights = {AllRights(), std::vector<int>(AllRights().size(), 1)};
  }
};

// One way in: a tile of the panel or an item of a menu.
struct Entry {
  std::string what;
  std::function<void()> open;
};

// A window the first opening made and the box of it the sweep typed into (0: none takes typing).
struct Typed {
  std::string entry;
  rt::HWND window = 0;
  rt::HWND box = 0;
};

constexpr std::string_view kMarker = "97531";

std::vector<rt::HWND> NewWindows(const std::vector<rt::HWND>& before) {
  std::vector<rt::HWND> made;
  for (rt::HWND w : rt::TopLevelWindows())
    if (std::find(before.begin(), before.end(), w) == before.end() && rt::IsWindowVisible(w))
      made.push_back(w);
  return made;
}

// The first box of the window a person can type a figure into.
rt::HWND FirstTypableBox(rt::HWND window) {
  for (rt::HWND box : rt::test::ControlsOn(window, "edit"))
    if (rt::IsWindowVisible(box) && rt::IsWindowEnabled(box) && !rt::test::ControlReadOnly(box)) return box;
  return 0;
}

TEST_F(WindowOpeningsSweep, ASecondOpeningBringsBackTheOpenWindowWithWhatWasTyped) {
  std::vector<Entry> entries;
  for (int group = 1; group <= 8; ++group)
    for (int tile = 1; tile <= 4; ++tile)
      entries.push_back({"tile " + std::to_string(group) + "." + std::to_string(tile),
                         [this, group, tile] { main.DispatchPanelButton(group, tile); }});
  for (int tile = 1; tile <= 7; ++tile)
    entries.push_back(
        {"extra tile " + std::to_string(tile), [this, tile] { main.DispatchExtraButton(tile); }});
  rt::FormMenu& menus = main.form.Menu();
  for (const std::string& menu : menus.Children(""))
    for (const std::string& item : menus.Children(menu))
      if (item != "重新登陆" && item != "检查并升级版本")  // the login and the update hand-off open no window
        entries.push_back({menu + " > " + item, [&menus, item] { menus.Choose(item); }});
  ASSERT_GT(entries.size(), 39u);

  // Every modal loop (boxes, modal windows, popup menus) ends as cancelled: a modal window cannot
  // be opened a second time while it runs, and the sweep is about the windows that stay open.
  const rt::ModalLoopHook previous = rt::SetModalLoopHook([](const rt::ModalLoop&) {
    return rt::ModalReply{rt::ModalReply::kAbandon, 0};
  });

  std::vector<Typed> typed;
  // After each opening: every window opened before is still there with what was typed into it,
  // unless the entry just given is the one that shares its window (the sales and the purchase
  // statistics are one view over one scratch table and hold nothing to save).
  const auto share_a_window = [](const std::string& a, const std::string& b) {
    const auto statistics = [](const std::string& e) { return e == "tile 3.1" || e == "tile 3.2"; };
    return statistics(a) && statistics(b);
  };
  const auto check = [&](const std::string& given) {
    for (Typed& t : typed) {
      if (t.window == 0) continue;  // said already
      const bool kept = rt::IsWindow(t.window) &&
                        (t.box == 0 || rt::test::EntryText(t.box).find(kMarker) != std::string::npos);
      if (kept) continue;
      if (!share_a_window(given, t.entry))
        ADD_FAILURE() << given << " threw away the window " << t.entry
                      << " opened, or what was typed into it";
      t.window = 0;
    }
  };
  int windows_made = 0;
  for (const Entry& entry : entries) {
    const std::vector<rt::HWND> before = rt::TopLevelWindows();
    entry.open();
    rt::test::ProcessPendingEvents();
    check(entry.what);
    for (rt::HWND window : NewWindows(before)) {
      ++windows_made;
      const rt::HWND box = FirstTypableBox(window);
      if (box != 0) {
        rt::test::Type(box, kMarker);
        rt::test::ProcessPendingEvents();
      }
      const bool took = box != 0 && rt::test::EntryText(box).find(kMarker) != std::string::npos;
      typed.push_back({entry.what, window, took ? box : 0});
    }
  }
  EXPECT_GE(windows_made, 15) << "the sweep reached too few windows that stay open";

  for (const Entry& entry : entries) {
    entry.open();
    rt::test::ProcessPendingEvents();
    check(entry.what);
  }
  for (const Typed& t : typed)
    if (t.window != 0 && rt::IsWindow(t.window)) rt::DestroyWindow(t.window);
  rt::SetModalLoopHook(previous);
}

}  // namespace
