// The commission settings entry and the scheme window 提成方案管理 over tck\tc.ini.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commission/commission_entry.h"
#include "commission/commission_tables.h"
#include "commission/settings/scheme_window.h"
#include "core/commission_mode.h"
#include "core/table_schema.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace {

class CommissionSettingsTest : public ::testing::Test {
 protected:
  CommissionSettingsTest() {
    tarvin::SetFolderValues(context, folder.path());
    rt::CreateFolder(context.commission_folder);
    // The rates window reads its regions, none of them yet, and the goods categories, none either.
    rt::CreateFolder(context.customer_folder);
    EXPECT_TRUE(rt::CreateTable(rt::JoinPath(context.customer_folder, "fqsz.edb"),
                                {{"区域编号"}, {"区域名称", rt::FieldType::Text, 30}}));
    rt::CreateFolder(context.goods_folder);
    EXPECT_TRUE(rt::CreateTable(rt::JoinPath(context.goods_folder, "spxl.edb"), {{"标题"}, {"层次"}}));
    // The people and attachment tables the other windows list, as a first run makes them, and
    // an empty roster.
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterCommissionTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
    EXPECT_TRUE(rt::CreateTable(folder.File("rsk\\hmc.edb"), {{"姓名"}}));
  }

  std::string SchemeFile() const { return folder.File("tck\\tc.ini"); }
  // Missing file for nothing.
  void SetScheme(const std::optional<std::string>& scheme) {
    rt::RemoveFile(SchemeFile());
    if (scheme) folder.Write("tck\\tc.ini", "[tcfa]\r\nxzfa=" + *scheme + "\r\n");
  }
  std::optional<std::string> SchemeFileText() const {
    std::string bytes;
    if (!rt::ReadFileBytes(SchemeFile(), bytes)) return std::nullopt;
    return bytes;
  }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  tarvin::CommissionModule module{context};
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
};

// The option a window shows ticked, by its caption; empty when none or several.
std::string TickedCaption(tarvin::SchemeWindow& w) {
  std::string ticked;
  int count = 0;
  for (rt::RadioButton* option : {&w.总额单选框, &w.单位单选框, &w.关闭单选框, &w.单选框4}) {
    if (!option->Value()) continue;
    ticked = option->Caption();
    ++count;
  }
  return count == 1 ? ticked : "";
}

TEST_F(CommissionSettingsTest, EachKindOpensItsWindowOrTheClosedBoxByTheScheme) {
  struct Case {
    int kind;
    std::optional<std::string> scheme;  // nothing: tc.ini missing
    const char* window;                 // the modal window's title, or null
    const char* box;                    // the message box's text, or null
  };
  const std::string off(tarvin::kCommissionOffText);
  const std::vector<Case> cases = {
      {1, std::nullopt, "提成方案管理", nullptr},
      {1, "3", "提成方案管理", nullptr},
      {2, "3", "提成人管理", nullptr},
      {3, "3", "业务附加管理", nullptr},
      // Kind 4 counts a missing scheme as "2"; "3" and "4" both mean closed here.
      {4, std::nullopt, "按商品与区域制定提成比例", nullptr},
      {4, "1", "按销售总额设置提成标准", nullptr},
      {4, "2", "按商品与区域制定提成比例", nullptr},
      {4, "3", nullptr, off.c_str()},
      {4, "4", nullptr, off.c_str()},
      {4, "", "按商品与区域制定提成比例", nullptr},
      {0, "3", nullptr, nullptr},
      {5, "3", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " scheme " + c.scheme.value_or("(missing)"));
    SetScheme(c.scheme);
    const std::optional<std::string> before = SchemeFileText();
    const std::size_t seen = script.Seen().size();
    std::optional<rt::ModalLoop> loop;
    if (c.window != nullptr || c.box != nullptr) {
      script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& l) -> std::optional<int> {
        loop = l;
        if (c.box != nullptr) return rt::kAnswerOk;
        rt::PostMessageA(l.window, rt::WM_CLOSE, 0, 0);
        return std::nullopt;
      });
    }
    module.OpenCommissionSettings(c.kind);
    EXPECT_EQ(module.Kind(), c.kind);
    EXPECT_EQ(script.Pending(), 0);
    if (c.window != nullptr) {
      ASSERT_TRUE(loop.has_value());
      EXPECT_EQ(loop->title, c.window);
    } else if (c.box != nullptr) {
      ASSERT_TRUE(loop.has_value());
      EXPECT_EQ(loop->text, c.box);
      EXPECT_EQ(loop->icon, 0);
    } else {
      EXPECT_EQ(script.Seen().size(), seen);
    }
    // Opening never writes the scheme; the scratch folder is there for the windows.
    EXPECT_EQ(SchemeFileText(), before);
    EXPECT_TRUE(rt::FileExists(folder.File("lsk")));
  }
}

TEST_F(CommissionSettingsTest, TheSchemeWindowTicksTheStoredSchemeAndTheClosedOptionOtherwise) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, "4、关闭系统提成"},  {"", "4、关闭系统提成"},  {"1", "1、按销售总额定比例"},
      {"2", "2、按分区和商品结合定比例"}, {"3", "4、关闭系统提成"}, {"4", "3、按1、2结合定比例"},
      {"x", "4、关闭系统提成"},
  };
  for (const auto& [scheme, caption] : cases) {
    SCOPED_TRACE("scheme " + scheme.value_or("(missing)"));
    SetScheme(scheme);
    const std::optional<std::string> before = SchemeFileText();
    {
      tarvin::SchemeWindow window(context.commission_folder);
      ASSERT_TRUE(window.Create());
      EXPECT_EQ(window.分组框11.Caption(), "编辑提成方案");
      EXPECT_EQ(TickedCaption(window), caption);
    }
    // Closed without a click: tc.ini as it was, a missing one not made.
    EXPECT_EQ(SchemeFileText(), before);
  }
}

TEST_F(CommissionSettingsTest, AClickWritesItsOptionsValueAtOnceWithTheLastTwoCaptionsSwapped) {
  tarvin::SchemeWindow window(context.commission_folder);
  ASSERT_TRUE(window.Create());
  window.提成方案管理.Show();
  const struct {
    rt::RadioButton* option;
    const char* caption;
    const char* stored;
  } cases[] = {
      {&window.单位单选框, "2、按分区和商品结合定比例", "2"},
      {&window.单选框4, "3、按1、2结合定比例", "4"},
      {&window.关闭单选框, "4、关闭系统提成", "3"},
      {&window.总额单选框, "1、按销售总额定比例", "1"},
  };
  ASSERT_FALSE(SchemeFileText().has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    rt::test::ClickAt(c.option->Handle(), 8, 12);  // on the option's round box
    EXPECT_EQ(c.option->Caption(), c.caption);
    EXPECT_EQ(TickedCaption(window), c.caption);
    EXPECT_EQ(tarvin::ReadCommissionMode(context.commission_folder), c.stored);
  }
  EXPECT_TRUE(script.Seen().empty());
}

TEST_F(CommissionSettingsTest, AFailedWriteIsShownAndTheStoredSchemeTickedAgain) {
  SetScheme("2");
  // A folder where the file's update lock belongs: no writer can take the lock.
  ASSERT_TRUE(rt::CreateFolder(folder.File("tck\\.tc.ini.lock")));
  tarvin::SchemeWindow window(context.commission_folder);
  ASSERT_TRUE(window.Create());
  window.提成方案管理.Show();
  std::optional<rt::ModalLoop> box;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& l) -> std::optional<int> {
    box = l;
    return rt::kAnswerOk;
  });
  rt::test::ClickAt(window.总额单选框.Handle(), 8, 12);
  ASSERT_TRUE(box.has_value());
  EXPECT_FALSE(box->text.empty());
  EXPECT_EQ(box->text, rt::IniLastError());
  EXPECT_EQ(box->icon, rt::kBoxCritical);
  EXPECT_EQ(TickedCaption(window), "2、按分区和商品结合定比例");
  EXPECT_EQ(tarvin::ReadCommissionMode(context.commission_folder), "2");
}

}  // namespace
