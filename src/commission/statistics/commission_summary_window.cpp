/*
 * Sums a period's sales and commission by goods, customer or person into the shared grid and sends
 * that grid to the page layout. Create hooks the events, fills the boxes and loads the commission
 * bands once. A run goes through its checks, copies the period's records to a scratch table and
 * passes a ListingSource to one of the two listing methods, which append rows below the heading.
 * The run also leaves print_title_ and period_text_ behind, and printing reads both, so they
 * describe the listing on screen and not the present state of the boxes.
 */
#include "commission/statistics/commission_summary_window.h"

#include <cmath>
#include <vector>

#include "core/money.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/number_text.h"

namespace tarvin {

// The handlers capture this and use the members, so the form is destroyed here, before the members
// themselves go.
CommissionSummaryWindow::~CommissionSummaryWindow() { 提成综合统计.Destroy(); }

bool CommissionSummaryWindow::Create() {
  // Hooked before the form's Create call below, which sets off this event; the boxes filled
  // further down have to exist by then.
  提成综合统计.On(rt::Event::kCreated, [this] {
    CreateControls(提成综合统计.Handle(), "提成综合统计",
                   {288, 368, 507, 603, 40, "2、统计方法", "3、选择提成人"});
  });
  提成综合统计.On(rt::Event::kResized,
                  [this] { LayOutControls(提成综合统计.ClientWidth(), 提成综合统计.ClientHeight()); });
  // Index 2 is 按提成人汇总, which lists everybody, so a choice of person has no meaning there.
  方法框.On(rt::Event::kChosen, [this] { SetPersonBoxOff(方法框.ListIndex() == 2); });
  统计.On(rt::Event::kClick, [this] { CommissionSummaryRun(); });
  打印按钮.On(rt::Event::kClick, [this] { PrintSummaryTable(); });
  if (!提成综合统计.Create("提成综合统计", "",
                           rt::FormOptions{.x = 50, .y = 50, .width = 1024, .height = 600}))
    return false;
  rt::CreateFolder(module_.ProgramArea("lsk"));
  // The order is fixed: the run uses the index to pick the caption and the group field, and tests
  // for 2 to rate by person.
  方法框.SetItems({"按商品汇总", "按客户汇总", "按提成人汇总"});
  // Must stay the first item, because the run takes index 0 as everybody; the people's names are
  // appended after it.
  提成人框.AddItem("所有提成人");
  FillCommissionPeopleBox(module_, 提成人框);
  paths_ = MakeCommissionStatsPaths(module_, 日期框1.Value().Year());
  // A failed read does not stop the window from opening. The result stays in bands_read_, and each
  // run tests it again before listing.
  bands_ =
      LoadSalesTotalBands(module_.Context().commission_folder, module_.TablePassword().View(), &bands_read_);
  if (!bands_read_) rt::StandardMessageBox(UnreadText(bands_read_, "提成不能计算"), rt::kBoxCritical);
  SetThreeColumns("商品名称", "销售总额", "提成总额");
  LayOutControls(提成综合统计.ClientWidth(), 提成综合统计.ClientHeight());
  return true;
}

// The refusals all come before the grid, period_text_ or print_title_ is touched, so a refused run
// leaves the previous listing and its printed titles matching.
void CommissionSummaryWindow::CommissionSummaryRun() {
  if (!TakePeriod(module_)) return;
  const int method = 方法框.ListIndex();
  if (方法框.Text().empty()) return ShowHint("请选择一种统计方法！");
  if (method != 2 && 提成人框.Text().empty()) return ShowHint("请选择提成人！");
  // Totals rated by bands that were never read would show every commission as 0.
  if (!bands_read_) {
    rt::StandardMessageBox(UnreadText(bands_read_, "提成不能计算"), rt::kBoxCritical);
    return;
  }
  NameListedPeriod();
  const rt::BusyCursor busy;
  static const char* const kCaptions[] = {"商品名称", "客户名称", "姓名"};
  static const char* const kGroupFields[] = {"名称", "单位名", "提成人"};
  SetThreeColumns(kCaptions[method], "销售总额", "提成总额");
  const std::string group_field = kGroupFields[method];
  // Has to outlive the sources and the keyed copy below, which hold just a view of the password.
  const rt::ScopedSecret password = module_.TablePassword();
  const rt::GridHandle grid = 提成统计表.Grid();
  if (method == 2) {
    // Path A: every person of the period, each rated by band.
    const bool copied = CopyPeriodRecords(paths_.lines, paths_.working, password.View(), start_, end_,
                                          {"提成人", "金额", "提成金额"});
    // A failed copy still goes through here: the source then reads as empty and the grid keeps
    // only its headings.
    ListByCommissionPerson(ListingSource(paths_.working, password.View(), copied));
  } else {
    // The group field goes first because Groups keys on field 1; 提成人 has to be in the copy because
    // path C indexes on it.
    const std::vector<std::string> fields = {group_field, "金额", "提成金额", "提成人"};
    if (提成人框.ListIndex() != 0) {
      // Path B: one person.
      const bool copied = CopyPeriodRecords(paths_.lines, paths_.working, password.View(), start_, end_,
                                            fields, rt::TableFilter().Equals("提成人", 提成人框.Text()));
      ListByGroup(ListingSource(paths_.working, password.View(), copied));
    } else if (CopyPeriodRecords(paths_.lines, paths_.period, password.View(), start_, end_, fields)) {
      // Path C: every person under a heading; a person whose groups all net to zero keeps none.
      const PeriodCopyByKey period(paths_, password.View(), "提成人");
      for (const std::string& person : period.Keys()) {
        const int heading = AppendHeadingRow(grid, person);
        // The heading goes in before it is known whether rows follow. When ListByGroup returns
        // false it has added neither group rows nor a total, so the heading is still the last row
        // and its index still holds.
        if (!ListByGroup(period.Of(person))) rt::GridDeleteRow(grid, heading);
      }
    }
  }
  print_title_ = 提成人框.ListIndex() == 0 || method == 2 ? "提成汇总表" : 提成人框.Text() + "提成汇总表";
}

// Sums each person's sales and rates that sum by band; the 提成金额 stored with the lines is not used.
// A person whose sales and returns cancel out, such as 500 and -500, gets no row.
void CommissionSummaryWindow::ListByCommissionPerson(const ListingSource& source) {
  const rt::GridHandle grid = 提成统计表.Grid();
  double sales = 0;
  double commission = 0;
  for (const GroupTotal& person : source.Groups({"金额"})) {
    const double s = person.sums[0];
    if (std::fabs(s) <= kNearZero) continue;
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, person.key);
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(s));
    rt::GridSetCellText(grid, row, 2, SalesTotalBandCommission(bands_, s));
    sales += s;
    // Adds the commission as the cell shows it, so the total agrees with the figures listed above
    // it.
    commission += rt::TextToNumber(rt::GridCellText(grid, row, 2));
  }
  // Rows may be listed and still get no total: two people at 300 and -300 both appear, but their
  // sum is zero.
  if (std::fabs(sales) <= kNearZero) return;
  // The sum of the people's band commissions, not the band commission of the grand total.
  const int total = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, total, 0, "累计");
  rt::GridSetCellText(grid, total, 1, MoneyText(sales));
  rt::GridSetCellText(grid, total, 2, MoneyText(commission));
  StyleTotalRow(grid, total);
}

// Group rows show the summed 提成金额 of their lines, while the total row rates the whole sales sum by
// band, so the commission column need not add up to its total. Groups are skipped on their sales
// sum alone.
bool CommissionSummaryWindow::ListByGroup(const ListingSource& source) {
  const rt::GridHandle grid = 提成统计表.Grid();
  double sales = 0;
  bool listed = false;
  for (const GroupTotal& group : source.Groups({"金额", "提成金额"})) {
    if (std::fabs(group.sums[0]) <= kNearZero) continue;
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, group.key);
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(group.sums[0]));
    rt::GridSetCellText(grid, row, 2, rt::NumberToText(group.sums[1]));
    sales += rt::TextToNumber(rt::GridCellText(grid, row, 1));
    listed = true;
  }
  // Done before the zero test, so the test, the total shown and the band commission all work from
  // the same figure.
  sales = Cents(sales);
  // Returns listed, not false: groups of 300 and -300 leave rows without a total, and path C must
  // then keep the person's heading.
  if (std::fabs(sales) <= kNearZero) return listed;
  // Under this scheme the commission is the band commission of the whole total.
  const int total = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, total, 0, "累计");
  rt::GridSetCellText(grid, total, 1, rt::NumberToText(sales));
  rt::GridSetCellText(grid, total, 2, SalesTotalBandCommission(bands_, sales));
  StyleTotalRow(grid, total);
  return listed;
}

SummaryPrintOutcome CommissionSummaryWindow::PrintSummaryTable() {
  // Before the first run the titles are still empty, but the grid then has just its heading row
  // and the layout refuses to print it.
  const SummaryPrintRequest request{
      提成统计表.Grid(), 提成统计表.Width(), rt::JoinPath(module_.Context().commission_folder, "zovo.ini"),
      "提成统计表",      print_title_,       "统计时间：" + period_text_};
  // Qualified because the member function of the same name would otherwise hide the free one.
  return tarvin::PrintSummaryTable(request, 表格1);
}

}  // namespace tarvin
