/*
 * Lists a period's attached sales in a grid and works out what share each attachment object gets.
 * Opening the window loads the objects and ratios; a run then checks the input, copies the
 * period's lines to a scratch table and lists them per object. The share mode travels through the
 * member share_mode_ rather than a parameter, so it has to be set before an object's rows are
 * listed. The grid's row 0 holds the captions, and each run cuts the grid back to it.
 */
#include "commission/statistics/attachment_statistics_window.h"

#include <cmath>

#include "core/money.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/number_text.h"

namespace tarvin {

// The handlers capture `this`, so the form is destroyed here, while the members they use still
// exist.
AttachmentStatisticsWindow::~AttachmentStatisticsWindow() { 业务附加统计.Destroy(); }

bool AttachmentStatisticsWindow::Create() {
  // The handlers are set before the form is created, because the controls filled further down are
  // built by this one.
  业务附加统计.On(rt::Event::kCreated, [this] {
    CreateControls(业务附加统计.Handle(), "业务附加统计",
                   {280, 360, 491, 587, 48, "2、统计方法", "3、附加名称"});
  });
  业务附加统计.On(rt::Event::kResized, [this] { LayOut(); });
  方法框.On(rt::Event::kChosen, [this] { SetPersonBoxOff(方法框.ListIndex() == 2); });
  提成人框.On(rt::Event::kChosen, [this] { ApplyObjectSelection(); });
  统计.On(rt::Event::kClick, [this] { AttachmentStatisticsRun(); });
  打印按钮.On(rt::Event::kClick, [this] { PrintAttachmentStatistics(); });
  if (!业务附加统计.Create("业务附加统计", "", rt::FormOptions{.width = 800, .height = 568})) return false;
  rt::CreateFolder(module_.ProgramArea("lsk"));
  方法框.SetItems({"按商品汇总", "按客户汇总", "按关联人汇总"});
  // Item 0 stands for every object, and the loaded objects follow it, so item n belongs to
  // objects_[n - 1].
  提成人框.AddItem("所有关联人");
  paths_ = MakeCommissionStatsPaths(module_, 日期框1.Value().Year());
  LoadAttachmentObjects();
  SetThreeColumns("关联人名称", "销售总额", "分成总额");
  LoadAttachmentRatios();
  SettingsUnread();
  业务附加统计.Maximise();
  LayOut();
  return true;
}

void AttachmentStatisticsWindow::LoadAttachmentObjects() {
  // The `tarvin::` is needed: without it the name would find this member function, which takes no
  // arguments.
  objects_ = tarvin::LoadAttachmentObjects(module_.Context().commission_folder,
                                           module_.TablePassword().View(), &objects_read_);
  while (提成人框.Count() > 1) 提成人框.RemoveItem(1);
  for (const AttachmentObject& object : objects_) 提成人框.AddItem(object.name);
}

void AttachmentStatisticsWindow::LoadAttachmentRatios() {
  ratios_ = tarvin::LoadAttachmentRatios(module_.Context().commission_folder, module_.TablePassword().View(),
                                         &ratios_read_);
}

bool AttachmentStatisticsWindow::SettingsUnread() const {
  // Unread objects would list nothing and unread ratios rate every share 0, as if so set.
  const ReadResult& unread = !objects_read_ ? objects_read_ : ratios_read_;
  // When both tables are unread the box names the objects' table; the ratios' result is looked at
  // once the objects were read.
  if (unread) return false;
  rt::StandardMessageBox(UnreadText(unread, "业务附加统计不能进行"), rt::kBoxCritical);
  return true;
}

void AttachmentStatisticsWindow::LayOut() {
  LayOutControls(业务附加统计.ClientWidth(), 业务附加统计.ClientHeight());
  SetThreeColumnWidths();
}

void AttachmentStatisticsWindow::ApplyObjectSelection() {
  const int item = 提成人框.ListIndex();
  // Item 3 takes the mode of objects_[2]. Item 0 leaves the earlier mode in place, which does no
  // harm to a listing of every object, since that sets the mode per object.
  if (item >= 1 && item <= static_cast<int>(objects_.size()))
    share_mode_ = objects_[static_cast<std::size_t>(item - 1)].share_mode;
}

void AttachmentStatisticsWindow::AttachmentStatisticsRun() {
  if (!TakePeriod(module_)) return;
  if (方法框.Text().empty()) return ShowHint("请选择一种统计方法！");
  // Unread settings empty the listing, whereas a refused period or method leaves the earlier one
  // on view.
  if (SettingsUnread()) {
    rt::GridSetRowCount(提成统计表.Grid(), 1);
    return;
  }
  NameListedPeriod();
  const rt::BusyCursor busy;
  rt::GridSetRowCount(提成统计表.Grid(), 1);
  AttachmentStatsBuild(方法框.ListIndex());
  print_title_ = 提成人框.ListIndex() == 0 ? "提成关联人分成表" : 提成人框.Text() + "分成表";
}

// `method` is the method box's index and indexes both arrays, so it must be 0 to 2. One object's
// lines are filtered while they are copied; for every object the period is copied once and
// filtered per object when read.
void AttachmentStatisticsWindow::AttachmentStatsBuild(int method) {
  static const char* const kCaptions[] = {"商品名称", "客户名称", "姓名"};
  static const char* const kGroupFields[] = {"名称", "单位名", "关联人"};
  const rt::GridHandle grid = 提成统计表.Grid();
  rt::GridSetCellText(grid, 0, 0, kCaptions[method]);
  // The grouping field goes first because ListingSource::Groups takes the copy's first field as
  // its key. 关联人 has to be in the copy as well, since the lines are picked by it; for method 2 it
  // is already the first field.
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
    // The -1 says that there is no heading row to take away.
    ListObjectGroups(ListingSource(paths_.working, password.View(), copied), -1);
    return;
  }
  // Every object: the period's attached lines copied once, each object's lines taken from them.
  if (objects_.empty() || !CopyPeriodRecords(paths_.lines, paths_.period, password.View(), start_, end_,
                                             fields, rt::TableFilter().NotEquals("关联人", std::string())))
    return;
  const PeriodCopyByKey period(paths_, password.View(), "关联人");
  for (const AttachmentObject& object : objects_) {
    // The heading is appended before it is known whether the object has lines; ListObjectGroups
    // deletes it again if nothing follows.
    const int heading = method == 2 ? -1 : AppendHeadingRow(grid, object.name);
    share_mode_ = object.share_mode;
    if (method == 2) {
      ListObjectShare(object.name, period.Of(object.name));
    } else {
      ListObjectGroups(period.Of(object.name), heading);
    }
  }
}

// Lists one row per group and a total row with the share. Groups of 50 and -50 are both listed,
// but their total of 0 gets no 累计 row.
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
  // Adding doubles leaves remainders, as 0.1 + 0.2 gives 0.30000000000000004; rounding to the cent
  // keeps them out of the zero test and the band limits.
  total = Cents(total);
  if (std::fabs(total) > kNearZero) {
    // The share is taken once, on the object's whole total.
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, "累计");
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(total));
    // The band depends on the whole total. With 0.02 up to 1000 and 0.03 above, two groups of 600
    // give 1200 × 0.03 = 36, where shares taken per group would give 24.
    rt::GridSetCellText(grid, row, 2, AttachmentShare(share_mode_, ratios_, total));
    StyleTotalRow(grid, row);
  } else if (!listed && heading_row > 0) {
    // Only a heading left alone goes; rows that net to zero keep theirs.
    rt::GridDeleteRow(grid, heading_row);
  }
}

// The summary by object: the groups are added into a single row that carries the name itself, so
// no heading is used and an object whose sales come to zero gets no row.
void AttachmentStatisticsWindow::ListObjectShare(const std::string& name, const ListingSource& source) {
  const rt::GridHandle grid = 提成统计表.Grid();
  double total = 0;
  for (const GroupTotal& group : source.Groups({"金额"})) total += group.sums[0];
  total = Cents(total);
  if (std::fabs(total) <= kNearZero) return;
  const int row = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, row, 0, name);
  rt::GridSetCellText(grid, row, 1, rt::NumberToText(total));
  rt::GridSetCellText(grid, row, 2, AttachmentShare(share_mode_, ratios_, total));
  StyleTotalRow(grid, row);
}

void AttachmentStatisticsWindow::PrintAttachmentStatistics() {
  PrintGrid(module_, print_.table_print, print_title_, 2, 业务附加统计.Handle(), 1);
}

}  // namespace tarvin
