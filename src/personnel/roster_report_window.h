#pragma once
// 应用扩展: the sorted report over the roster, with the roster's columns and the same source (the
// whole roster or the query result), in the viewer 查询显示器1, whose titles sort, search, choose the
// printed columns and export. Built anew at each opening, modal over 花名册.
#include <string>
#include <string_view>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"

namespace tarvin {

class RosterWindow;

inline constexpr std::string_view kSortedReportTitle = "应用扩展";
inline constexpr std::string_view kSortedReportNote =
    "说明：1、点表头可排序。2、可在表格中搜索任意内容。3、可任意指定打印列（需要选择打印应用当前布局，不会保"
    "存）。"
    "4、可指定查看行数.5、可导出各种常用格式文件。6、可以拖动列改变列顺序";

class RosterReportWindow {
 public:
  static constexpr int kWidth = 562;
  static constexpr int kHeight = 367;

  explicit RosterReportWindow(RosterWindow& roster);
  ~RosterReportWindow();
  RosterReportWindow(const RosterReportWindow&) = delete;
  RosterReportWindow& operator=(const RosterReportWindow&) = delete;

  bool Create();
  void ShowModal() { form.ShowModal(); }
  void LayOut();

  rt::Form form;
  rt::report::ReportViewer 查询显示器1;
  rt::Label 透明标签1;
  rt::report::Report sorted_report;

 private:
  void InitSortedReport();
  void FillSortedReport();

  RosterWindow& roster_;
  std::string fill_error_;  // said once the viewer has been built
};

}  // namespace tarvin
