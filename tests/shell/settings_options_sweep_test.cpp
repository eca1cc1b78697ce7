// Saved is applied. On a folder made by the real first run, each settings window is opened as the
// owner opens it and every save button it shows is pressed: every key it writes must be declared
// (core/settings_options.h), and every declared key must be one a save writes. Then each declared
// option is given another value through its own control and saved, and the behaviour its
// declaration names is run before and after: an option that changes nothing fails. The options
// come from the window's writes and the declarations, so a key a window starts to save fails here
// until it is declared with its reader, and a reader with no behaviour to run fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/settings_options.h"
#include "documents/doc_state.h"
#include "documents/settings/doc_settings.h"
#include "documents/settings/document_settings.h"
#include "documents/window/document_window.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "shell/program_tables.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::DocumentMode;
using tarvin::SettingsOption;

// The settings windows that are swept, by title, and how each is made as its entry makes it: the
// steps run on the shown window.
struct SettingsWindowOpened {
  const char* title;
  void (*open)(const tarvin::SharedContext& context, const std::function<void(rt::HWND)>& steps);
};
const SettingsWindowOpened kSettingsWindows[] = {
    {"综合设置", [](const tarvin::SharedContext& context, const std::function<void(rt::HWND)>& steps) {
       tarvin::DocumentsModule module(context);
       tarvin::DocumentSettingsWindow window(module);
       ASSERT_TRUE(window.Create());
       window.综合设置.Show();
       rt::test::ProcessPendingEvents();
       steps(window.综合设置.Handle());
     }}};

class SettingsOptionsSweep : public shell_test::ShopDayTest {
 protected:
  SettingsOptionsSweep() { tarvin::RegisterProgramSettingsOptions(options_); }
  ~SettingsOptionsSweep() override { rt::SetIniWriteObserverForTest({}); }

  void SetUpShop() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    const std::optional<tarvin::KeyRef> second =
        Context().key_holders.SampleOf(tarvin::KeyKind::kWarehouse)->add(Context(), 1);
    ASSERT_TRUE(second);
    ASSERT_TRUE(rt::ReadFileBytes(SettingsPath(), settings_as_made_));
  }
  std::string SettingsPath() { return tarvin::MainSettingsPath(Context().program_folder); }

  // The page of the window's tab controls that shows the control, chosen.
  static void ShowPageOf(rt::HWND form, rt::HWND control) {
    for (rt::HWND tabs : rt::test::ControlsOn(form, "tabs"))
      for (int page = 0; page < 16 && !rt::IsWindowVisible(control); ++page)
        if (!rt::test::ChooseTab(tabs, page)) break;
  }
  static bool Is(rt::HWND form, std::string_view kind, rt::HWND control) {
    const std::vector<rt::HWND> all = rt::test::ControlsOn(form, kind);
    return std::find(all.begin(), all.end(), control) != all.end();
  }
  // Gives the control the option's value as a person does.
  static void SetControl(rt::HWND form, const SettingsOption& option) {
    const rt::HWND control = rt::test::FindControl(form, option.control);
    ASSERT_NE(control, 0) << rt::GbkToUtf8(option.control);
    ShowPageOf(form, control);
    if (Is(form, "combo", control)) {
      ASSERT_TRUE(rt::test::ChooseComboItem(control, rt::TextToInt(option.value)));
    } else if (Is(form, "ticklist", control)) {
      for (const std::string& item : rt::Split(option.value, ","))
        ASSERT_TRUE(rt::test::TickItem(control, rt::TextToInt(item)));
    } else if (Is(form, "grid", control)) {
      const std::size_t equals = option.value.find('=');
      ASSERT_NE(equals, std::string::npos);
      ASSERT_TRUE(rt::test::TypeIntoGridCell(control, 1, rt::TextToInt(option.value.substr(0, equals)),
                                             option.value.substr(equals + 1)));
    } else if (Is(form, "edit", control)) {
      rt::test::SetEntryText(control, "");
      rt::test::Type(control, option.value);
    } else {
      rt::test::PressKey(control, rt::VK_SPACE);  // a check box or a radio button, as a person does
    }
  }
  void Press(rt::HWND form, rt::HWND button) {
    ShowPageOf(form, button);
    AnswerStandardBox();
    rt::test::Click(button);
  }

  // Opens the window from the main panel and runs the steps on it; the keys its saves wrote.
  std::set<std::pair<std::string, std::string>> InWindow(const SettingsWindowOpened& window,
                                                         const std::function<void(rt::HWND)>& steps) {
    std::set<std::pair<std::string, std::string>> written;
    rt::SetIniWriteObserverForTest([&](std::string_view, const rt::IniItem& item) {
      written.insert({item.section, item.key});
    });
    window.open(Context(), steps);
    rt::SetIniWriteObserverForTest({});
    return written;
  }

  // What each declared reader does, read from the program as the owner meets it.
  std::string WarehouseOf(DocumentMode mode) {
    tarvin::DocumentWindow& w = OpenDocumentArea(mode);
    const std::string shown = w.HeaderCell(2, 1) + (w.仓库按钮.Enabled() ? "|可选" : "|固定");
    CloseDocumentArea();
    return shown;
  }
  std::string ExecuteCaptions(DocumentMode mode) {
    tarvin::DocumentWindow& w = OpenDocumentArea(mode);
    std::string shown;
    for (int i = 0; i < w.单据类型框.Count(); ++i) {
      EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), i));
      shown += w.单据工具条.ButtonCaption(tarvin::doc_button::kExecute) + "|";
    }
    CloseDocumentArea();
    return shown;
  }
  std::string OpenedWith(const std::function<std::string(tarvin::DocumentWindow&)>& read) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    const std::string shown = read(w);
    CloseDocumentArea();
    return shown;
  }
  const std::map<std::string, std::function<std::string()>>& Readers() {
    if (!readers_.empty()) return readers_;
    const auto settings = [this] { return globals->Documents().State().setup.Settings(); };
    readers_ = {
        {"商品单据 销售出货仓库", [this] { return WarehouseOf(DocumentMode::kSales); }},
        {"商品单据 采购入库仓库", [this] { return WarehouseOf(DocumentMode::kPurchase); }},
        {"商品单据 采购直接入库", [this] { return ExecuteCaptions(DocumentMode::kPurchase); }},
        {"商品单据 仓储单据的执行", [this] { return ExecuteCaptions(DocumentMode::kStock); }},
        // The shell reads the captions at its start and at each panel command.
        {"商品单据 颜色尺码列名",
         [this] {
           Main().LoadMatrixAxisCaptions();
           return OpenedWith([](tarvin::DocumentWindow& w) {
             const rt::GridHandle grid = w.物流高级表.Grid();
             return rt::GridCellText(grid, 0, 3) + "|" + rt::GridCellText(grid, 0, 4);
           });
         }},
        {"结账 赠送与抹尾限额",
         [this] {
           const rt::ScopedSecret password = tarvin::SettingsPassword(Context());
           return rt::NumberToText(tarvin::RoundingLimit({SettingsPath(), password.View()}));
         }},
        {"商品单据 自动编号",
         [this, settings] {
           return OpenedWith(
               [&](tarvin::DocumentWindow&) { return settings().auto_numbering ? "自动" : "手工"; });
         }},
        {"商品单据 默认单据类型",
         [this] {
           std::string shown;
           for (const DocumentMode mode :
                {DocumentMode::kSales, DocumentMode::kPurchase, DocumentMode::kStock}) {
             shown += OpenDocumentArea(mode).HeaderCell(0, 1) + "|";
             CloseDocumentArea();
           }
           return shown;
         }},
        {"商品单据 货币",
         [this] {
           return OpenedWith([this](tarvin::DocumentWindow&) {
             std::string shown;
             for (const tarvin::Currency& c : globals->Documents().State().setup.Currencies())
               shown += c.name + ":" + c.ratio + "|";
             return shown;
           });
         }},
        {"商品单据 价格策略",
         [this, settings] {
           return OpenedWith([&](tarvin::DocumentWindow&) {
             return std::string(settings().price_editable ? "单价可改" : "单价不可改") +
                    (settings().discount_editable ? "折扣可改" : "折扣不可改");
           });
         }},
    };
    return readers_;
  }

  tarvin::SettingsOptionRegistry options_;
  std::map<std::string, std::function<std::string()>> readers_;
  std::string settings_as_made_;
};

// Every key a save of a swept window writes is declared, and every key declared is one a save
// writes; every window a declaration names is swept.
TEST_F(SettingsOptionsSweep, EveryKeyASettingsWindowSavesIsDeclared) {
  SetUpShop();
  if (HasFatalFailure()) return;
  std::set<std::string> swept;
  for (const SettingsWindowOpened& window : kSettingsWindows) {
    SCOPED_TRACE(rt::GbkToUtf8(window.title));
    swept.insert(window.title);
    int saves = 0;
    const auto written = InWindow(window, [&](rt::HWND form) {
      for (rt::HWND button : rt::test::ControlsOn(form, "button")) {
        if (rt::test::ControlText(button) != "保存设置") continue;
        Press(form, button);
        ++saves;
      }
    });
    EXPECT_GT(saves, 0);
    for (const auto& [section, key] : written)
      EXPECT_NE(options_.Find(window.title, section, key), nullptr)
          << "saved, not declared: [" << rt::GbkToUtf8(section) << "] " << rt::GbkToUtf8(key);
    for (const SettingsOption& option : options_.Options())
      if (option.window == window.title)
        EXPECT_TRUE(written.contains({option.section, option.key}))
            << "declared, never saved: [" << rt::GbkToUtf8(option.section) << "] "
            << rt::GbkToUtf8(option.key);
  }
  for (const SettingsOption& option : options_.Options())
    EXPECT_TRUE(swept.contains(option.window)) << rt::GbkToUtf8(option.window) << " is not swept";
}

// Every declared option, saved through its control with another value, changes what its reader
// does; each starts from the settings the first run made.
TEST_F(SettingsOptionsSweep, EverySavedOptionChangesWhatReadsIt) {
  SetUpShop();
  if (HasFatalFailure()) return;
  int checked = 0;
  for (const SettingsWindowOpened& window : kSettingsWindows) {
    for (const SettingsOption& option : options_.Options()) {
      if (option.window != window.title) continue;
      SCOPED_TRACE(
          rt::GbkToUtf8(option.window + " [" + option.section + "] " + option.key + " → " + option.reader));
      const auto reader = Readers().find(option.reader);
      ASSERT_NE(reader, Readers().end()) << "no behaviour runs this reader";
      ASSERT_TRUE(rt::WriteFileBytes(SettingsPath(), settings_as_made_));
      const std::string stored = Setting(option.section, option.key);
      const std::string before = reader->second();
      const auto written = InWindow(window, [&](rt::HWND form) {
        SetControl(form, option);
        Press(form, rt::test::FindControl(form, option.save));
      });
      ASSERT_TRUE(written.contains({option.section, option.key})) << "its save did not write it";
      EXPECT_NE(Setting(option.section, option.key), stored) << "saved as it was";
      const std::string after = reader->second();
      EXPECT_NE(after, before) << "saved, and nothing reads it: " << rt::GbkToUtf8(before);
      ++checked;
    }
  }
  EXPECT_EQ(checked, static_cast<int>(options_.Options().size()));
}

}  // namespace
