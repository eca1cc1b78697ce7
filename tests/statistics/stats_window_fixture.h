#pragma once
// A shop for the statistics windows: a program folder with its lsk folder, a context pointing at
// it, the statistics instance of the UI library started and a script that answers the boxes a test
// expects. Tables are plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "support/temp_folder.h"
#include "ui/instances/ui_instances.h"

namespace stats_test {

class StatsWindowFixture : public ::testing::Test {
 protected:
  StatsWindowFixture() {
    tarvin::SetFolderValues(context, folder.path());
    context.axis_captions = {"颜色", "尺码"};
    rt::CreateFolder(rt::JoinPath(folder.path(), "lsk"));
    statistics_ui.Start();
    module.SetUi(&statistics_ui);
  }
  ~StatsWindowFixture() override { module.CloseWindow(); }

  tarvin::ReportWindow& Open(int type = 1) {
    module.OpenStatisticsModule(type, 0);
    EXPECT_NE(module.Window(), nullptr);
    return *module.Window();
  }
  std::vector<std::string> BoxTexts() const { return rt::test::SeenTexts(script); }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  tarvin::ui::StatisticsUi statistics_ui;
  tarvin::StatisticsModule module{context};
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
};

}  // namespace stats_test
