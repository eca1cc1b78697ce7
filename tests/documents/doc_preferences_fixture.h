#pragma once
// The document window with its preferences window 打印设置 opened from the toolbar, and the boxes
// the windows show recorded as "text|icon|title".
#include <string>
#include <vector>

#include "documents/settings/doc_preferences.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/ini/ini.h"
#include "window_fixture.h"

namespace documents_test {

class PreferencesFixture : public WindowFixture {
 protected:
  tarvin::DocPreferences& OpenPreferences(tarvin::DocumentMode mode = tarvin::DocumentMode::kSales) {
    Open(mode);
    window->DocToolbarCommand(tarvin::doc_button::kSettings);
    std::unique_ptr<tarvin::DocPreferences>& preferences = documents->PreferencesWindow();
    EXPECT_TRUE(preferences && preferences->IsOpen());
    // The new window's activation settles before a test gives a box the focus.
    rt::test::ProcessPendingEvents();
    return *preferences;
  }

  // A check box ticked or unticked, a radio button chosen, with the space bar as a user would.
  static void Toggle(rt::HWND control) { rt::test::PressKey(control, rt::VK_SPACE); }
  // Lists and combo boxes take the mouse only on the page that shows.
  static void ShowPage(tarvin::DocPreferences& p, int page) {
    ASSERT_TRUE(rt::test::ChooseTab(p.高级选择夹1.Handle(), page));
  }

  std::string Zovo() const { return documents->ModeSettingsPath(); }
  std::string Stored(std::string_view section, std::string_view key) const {
    return rt::ReadIniItem(Zovo(), section, key, "<none>");
  }

  // The next message box is answered with OK and noted.
  void ExpectNote() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
      notes.push_back(loop.text + "|" + std::to_string(loop.icon) + "|" + loop.title);
      return rt::kAnswerOk;
    });
  }

  std::vector<std::string> notes;
};

}  // namespace documents_test
