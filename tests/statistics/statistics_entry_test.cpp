// The statistics entry: which window each type and kind opens, by the commission scheme of tc.ini.
#include "statistics/statistics_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"

namespace {

using tarvin::StatisticsWindow;

// Replaces the seven statistics windows with recorders, so a test sees which window the module
// asks for without building one. Each test runs a table of cases through one module: it empties
// the record, calls the entry with a type or a kind and the other argument 0, then compares the
// record with the window expected. Message boxes are answered by the script, not by a person.
class StatisticsEntryTest : public ::testing::Test {
 protected:
  StatisticsEntryTest() {
    tarvin::SetFolderValues(context, folder.path());
    for (StatisticsWindow w :
         {StatisticsWindow::kCommissionBySalesTotal, StatisticsWindow::kCommissionStatistics,
          StatisticsWindow::kAttachmentStatistics, StatisticsWindow::kReconciliationHints,
          StatisticsWindow::kCashierHistory, StatisticsWindow::kFundDocumentQuery,
          StatisticsWindow::kShiftHandover}) {
      module.RegisterWindow(w, [this, w](tarvin::StatisticsModule&) { opened.push_back(w); });
    }
  }
  void WriteScheme(const std::string& scheme) {
    folder.Write("tck\\tc.ini", "[tcfa]\r\nxzfa=" + scheme + "\r\n");
  }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  tarvin::StatisticsModule module{context};
  std::vector<StatisticsWindow> opened;
  // Whatever the script reports through this callback fails the test.
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
};

TEST_F(StatisticsEntryTest, CommissionTypesFollowTheSchemeOfTcIni) {
  struct Case {
    int type;
    std::optional<std::string> scheme;  // nothing: tc.ini missing
    std::optional<StatisticsWindow> window;
  };
  // Type 3 has a window for schemes 1 and 2 only, and a missing tc.ini closes it too. Type 4 opens
  // the same window with or without the file, and is closed by scheme 3 alone.
  const std::vector<Case> cases = {
      {3, std::nullopt, std::nullopt},
      {3, "1", StatisticsWindow::kCommissionBySalesTotal},
      {3, "2", StatisticsWindow::kCommissionStatistics},
      {3, "3", std::nullopt},
      {3, "4", std::nullopt},
      {4, std::nullopt, StatisticsWindow::kAttachmentStatistics},
      {4, "1", StatisticsWindow::kAttachmentStatistics},
      {4, "2", StatisticsWindow::kAttachmentStatistics},
      {4, "3", std::nullopt},
      {4, "4", StatisticsWindow::kAttachmentStatistics},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " scheme " + c.scheme.value_or("(missing)"));
    // The folder outlives the case, so the scheme of the row before must go: without this, type 4
    // with no file would run on the "4" left by the last type 3 row.
    rt::RemoveFile(folder.File("tck\\tc.ini"));
    if (c.scheme) WriteScheme(*c.scheme);
    opened.clear();
    std::optional<rt::ModalLoop> box;
    if (!c.window) {
      // The answer is set up before the call, because the box is met while the call runs. The copy
      // in box lets its text, title and icon be checked afterwards.
      script.Expect(rt::ModalKind::kMessageLoop, [&box](const rt::ModalLoop& loop) -> std::optional<int> {
        box = loop;
        return rt::kAnswerOk;
      });
    }
    module.OpenStatisticsModule(c.type, 0);
    if (c.window) {
      // Comparing the whole list also catches a second window opened by the same call.
      EXPECT_EQ(opened, std::vector<StatisticsWindow>{*c.window});
    } else {
      EXPECT_TRUE(opened.empty());
      ASSERT_TRUE(box.has_value());
      EXPECT_EQ(box->text, tarvin::kCommissionClosedText);
      EXPECT_EQ(box->title, "提示");
      EXPECT_EQ(box->icon, rt::kBoxQuestion);
    }
    // An expected box that never came would still be pending here.
    EXPECT_EQ(script.Pending(), 0);
  }
}

// No tc.ini is written here, so these kinds open without a scheme. Kinds 0 and 5, on either side
// of the range, open nothing and show no box, unlike a closed type.
TEST_F(StatisticsEntryTest, KindsOneToFourOpenTheirWindowsAndOthersNothing) {
  const std::vector<std::pair<int, std::optional<StatisticsWindow>>> cases = {
      {0, std::nullopt},
      {1, StatisticsWindow::kReconciliationHints},
      {2, StatisticsWindow::kCashierHistory},
      {3, StatisticsWindow::kFundDocumentQuery},
      {4, StatisticsWindow::kShiftHandover},
      {5, std::nullopt},
  };
  for (const auto& [kind, window] : cases) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    opened.clear();
    module.OpenStatisticsModule(0, kind);
    if (window) {
      EXPECT_EQ(opened, std::vector<StatisticsWindow>{*window});
    } else {
      EXPECT_TRUE(opened.empty());
    }
    EXPECT_TRUE(script.Seen().empty());
  }
}

}  // namespace
