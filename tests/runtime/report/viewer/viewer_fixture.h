#pragma once
// A shown form (480 × 360) with a report viewer filling it, showing a small roster whose fetch event posts
// the rows of `rows` field by position; the viewer's events are written to `events`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/controls/controls_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"

namespace viewer_test {

using Rows = std::vector<std::vector<std::string>>;
using rt::HWND;
using rt::MK_CONTROL;
using rt::RECT;
using rt::VK_DOWN;
inline constexpr rt::UINT kF3 = rt::VK_F1 + 2;
using rt::VK_HOME;
using rt::VK_RBUTTON;
using rt::VK_RETURN;
using rt::VK_UP;

class ViewerTest : public controls_test::FormTest {
 protected:
  void SetUp() override;

  // Where row `row` or column `column`'s title is in the viewer (client pixels), scrolled into view.
  RECT RowBox(int row);
  RECT TitleBox(int column);
  void ClickRow(int row);
  void ClickTitle(int column);
  // The rows as the viewer shows them, top to bottom.
  std::vector<int> RowsShown();

  rt::report::Report report;
  rt::report::ReportViewer viewer;
  Rows rows = {{"001", "张三", "销售部", "3200", "2008年5月1日"},
               {"002", "李四", "财务部", "10500", "2010年10月1日"},
               {"003", "王五", "销售部", "980", "2006年3月15日"},
               {"004", "赵六", "仓库", "4100", "2012年1月9日"}};
  int initialised = 0;
  int fetched = 0;
  std::vector<std::string> events;
};

}  // namespace viewer_test
