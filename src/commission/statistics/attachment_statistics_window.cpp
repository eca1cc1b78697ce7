#include "commission/statistics/attachment_statistics_window.h"

#include <cmath>

#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/number_text.h"

namespace tarvin {

AttachmentStatisticsWindow::~AttachmentStatisticsWindow() { 业务附加统计.Destroy(); }

bool AttachmentStatisticsWindow::Create() {
  业务附加统计.On(rt::Event::kCreated, [this] {
    const rt::HWND form = 业务附加统计.Handle();
    标签4.Create(form, "标签4", 0, 0, 800, 32, "业务附加统计");
    对账操作框.Create(form, "对账操作框", -3, 36, 800, 80);
    const rt::HWND panel = 对账操作框.Handle();
    选择框1.Create(panel, "选择框1", 3, 12, 80, 20, "1、统计时间");
    标签1.Create(panel, "标签1", 86, 16, 64, 20, "开始时间：");
    日期框1.Create(panel, "日期框1", 150, 13, 125, 22);
    标签2.Create(panel, "标签2", 86, 48, 64, 20, "结束时间：");
    日期框2.Create(panel, "日期框2", 150, 45, 125, 22);
    选择框3.Create(panel, "选择框3", 280, 48, 75, 20, "2、统计方法");
    方法框.Create(panel, "方法框", 360, 48, 123, 20);
    选择框2.Create(panel, "选择框2", 491, 48, 88, 20, "3、附加名称");
    提成人框.Create(panel, "提成人框", 587, 48, 123, 20);
    打印按钮.Create(panel, "打印按钮", 731, 5, 56, 27, "打印");
    统计.Create(panel, "统计", 731, 32, 56, 27, "统计");
    提成统计表.Create(form, "提成统计表", 0, 120, 792, 440);
  });
  业务附加统计.On(rt::Event::kResized, [this] { LayOut(); });
  方法框.On(rt::Event::kChosen, [this] { ApplyPersonBoxRule(); });
  提成人框.On(rt::Event::kChosen, [this] { ApplyObjectSelection(); });
  统计.On(rt::Event::kClick, [this] { AttachmentStatisticsRun(); });
  打印按钮.On(rt::Event::kClick, [this] { PrintAttachmentStatistics(); });
  if (!业务附加统计.Create("业务附加统计", "", rt::FormOptions{.width = 800, .height = 568})) return false;
  rt::CreateFolder(module_.ProgramArea("lsk"));
  方法框.SetItems({"按商品汇总", "按客户汇总", "按关联人汇总"});
  提成人框.AddItem("所有关联人");
  paths_ = MakeCommissionStatsPaths(module_, 日期框1.Value().Year());
  LoadAttachmentObjects();
  rt::GridSetFixedColumns(提成统计表.Grid(), 0);
  ResetAttachmentGrid();
  LoadAttachmentRatios();
  业务附加统计.Maximise();
  LayOut();
  return true;
}

void AttachmentStatisticsWindow::LoadAttachmentObjects() {
  objects_ =
      tarvin::LoadAttachmentObjects(module_.Context().commission_folder, module_.TablePassword().View());
  while (提成人框.Count() > 1) 提成人框.RemoveItem(1);
  for (const AttachmentObject& object : objects_) 提成人框.AddItem(object.name);
}

void AttachmentStatisticsWindow::LoadAttachmentRatios() {
  ratios_ = tarvin::LoadAttachmentRatios(module_.Context().commission_folder, module_.TablePassword().View());
}

void AttachmentStatisticsWindow::LayOut() {
  const int w = 业务附加统计.ClientWidth();
  const int h = 业务附加统计.ClientHeight();
  标签4.Move(0, 标签4.Top(), w, 标签4.Height());
  对账操作框.Move(8, 对账操作框.Top(), w - 16, 对账操作框.Height());
  提成统计表.Move(8, 提成统计表.Top(), w - 16, h - 提成统计表.Top() - 8);
  const int left = 对账操作框.Width() - 打印按钮.Width() - 8;
  打印按钮.Move(left, 打印按钮.Top());
  统计.Move(left, 统计.Top());
  提成人框.Move(提成人框.Left(), 提成人框.Top(), 统计.Left() - 提成人框.Left() - 4, 提成人框.Height());
  const rt::GridHandle grid = 提成统计表.Grid();
  const int width = 提成统计表.Width();
  rt::GridSetColumnWidth(grid, 0, width * 20 / 100);
  rt::GridSetColumnWidth(grid, 1, width * 15 / 100);
  rt::GridSetColumnWidth(grid, 2, width * 15 / 100);
}

void AttachmentStatisticsWindow::ApplyPersonBoxRule() {
  const bool by_object = 方法框.ListIndex() == 2;
  if (by_object) {
    提成人框.SetListIndex(-1);
    提成人框.SetText("");
  }
  提成人框.SetEnabled(!by_object);
}

void AttachmentStatisticsWindow::ApplyObjectSelection() {
  const int item = 提成人框.ListIndex();
  if (item >= 1 && item <= static_cast<int>(objects_.size()))
    share_mode_ = objects_[static_cast<std::size_t>(item - 1)].share_mode;
}

void AttachmentStatisticsWindow::ResetAttachmentGrid() {
  const rt::GridHandle grid = 提成统计表.Grid();
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetCellText(grid, 0, 0, "关联人名称");
  rt::GridSetCellText(grid, 0, 1, "销售总额");
  rt::GridSetCellText(grid, 0, 2, "分成总额");
  rt::GridSetAlignment(grid, 0, 0, 0, 2, 2);
}

void AttachmentStatisticsWindow::AttachmentStatisticsRun() {
  const rt::DateTime start = 日期框1.Value().DatePart();
  const rt::DateTime end = 日期框2.Value().DatePart();
  if (!CheckCommissionPeriod(start, end)) return;
  start_ = start;
  end_ = end;
  paths_ = MakeCommissionStatsPaths(module_, start.Year());
  period_text_ = CommissionPeriodText(start, end);
  if (方法框.Text().empty()) return ShowHint("请选择一种统计方法！");
  const rt::BusyCursor busy;
  rt::GridSetRowCount(提成统计表.Grid(), 1);
  AttachmentStatsBuild(方法框.ListIndex());
  print_title_ = 提成人框.ListIndex() == 0 ? "提成关联人分成表" : 提成人框.Text() + "分成表";
}

void AttachmentStatisticsWindow::AttachmentStatsBuild(int method) {
  static const char* const kCaptions[] = {"商品名称", "客户名称", "姓名"};
  static const char* const kGroupFields[] = {"名称", "单位名", "关联人"};
  const rt::GridHandle grid = 提成统计表.Grid();
  rt::GridSetCellText(grid, 0, 0, kCaptions[method]);
  std::vector<std::string> fields = {kGroupFields[method], "金额"};
  if (method != 2) fields.push_back("关联人");
  const rt::ScopedSecret password = module_.TablePassword();
  if (method != 2 && 提成人框.ListIndex() != 0) {
    // One object: its selection set the mode; an emptied box lists the lines without an object,
    // and no object means no share.
    const std::string name = 提成人框.Text();
    if (name.empty()) share_mode_.clear();
    const bool copied = CopyPeriodRecords(paths_.lines, paths_.working, password.View(), start_, end_, fields,
                                          rt::TableFilter().Equals("关联人", name));
    ListObjectGroups(ListingSource(paths_.working, password.View(), copied), -1);
    return;
  }
  // Every object: the period's attached lines copied once, each object's lines taken from them.
  if (objects_.empty() || !CopyPeriodRecords(paths_.lines, paths_.period, password.View(), start_, end_,
                                             fields, rt::TableFilter().NotEquals("关联人", std::string())))
    return;
  const PeriodCopyByKey period(paths_, password.View(), "关联人");
  for (const AttachmentObject& object : objects_) {
    const int heading = method == 2 ? -1 : AppendHeadingRow(grid, object.name);
    share_mode_ = object.share_mode;
    if (method == 2) {
      ListObjectShare(object.name, period.Of(object.name));
    } else {
      ListObjectGroups(period.Of(object.name), heading);
    }
  }
}

void AttachmentStatisticsWindow::ListObjectGroups(const ListingSource& source, int heading_row) {
  const rt::GridHandle grid = 提成统计表.Grid();
  double total = 0;
  bool listed = false;
  for (const GroupTotal& group : source.Groups({"金额"})) {
    const double s = group.sums[0];
    if (std::fabs(s) <= kNearZero) continue;
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, group.key);
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(s));
    total += s;
    listed = true;
  }
  if (std::fabs(total) > kNearZero) {
    // The share is taken once, on the object's whole total.
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, "累计");
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(total));
    rt::GridSetCellText(grid, row, 2, AttachmentShare(share_mode_, ratios_, total));
    StyleTotalRow(grid, row);
  } else if (!listed && heading_row > 0) {
    // Only a heading left alone goes; rows that net to zero keep theirs.
    rt::GridDeleteRow(grid, heading_row);
  }
}

void AttachmentStatisticsWindow::ListObjectShare(const std::string& name, const ListingSource& source) {
  const rt::GridHandle grid = 提成统计表.Grid();
  double total = 0;
  for (const GroupTotal& group : source.Groups({"金额"})) total += group.sums[0];
  if (std::fabs(total) <= kNearZero) return;
  const int row = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, row, 0, name);
  rt::GridSetCellText(grid, row, 1, rt::NumberToText(total));
  rt::GridSetCellText(grid, row, 2, AttachmentShare(share_mode_, ratios_, total));
  StyleTotalRow(grid, row);
}

void AttachmentStatisticsWindow::PrintAttachmentStatistics() {
  print_.table_print.TablePrintOpen(
      print_title_, "", "统计时间：" + period_text_, "", "", 2, 业务附加统计.Handle(), 提成统计表.Grid(), 1,
      rt::JoinPath(module_.Context().commission_folder, "zovo.ini"), "提成统计表");
}

}  // namespace tarvin
