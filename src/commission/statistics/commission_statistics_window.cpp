/*
 * Lists or totals the commission already stored on a period's documents and lines. A run checks
 * the choices, sets the grid's columns for the listing, copies the period's records to a scratch
 * table and lists them for one person or for each person under a heading. The layout must be set
 * before rows are appended, because the listings rely on its column and fixed row counts. The
 * meaning of the method box's index depends on which radio button is set, so the two are read
 * together.
 */
#include "commission/statistics/commission_statistics_window.h"

#include "core/money.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The copies end with 关联人, which both year tables carry; no listing reads it.
const std::vector<std::string> kByDocumentFields = {"单据号", "单位名", "金额",  "提成额",
                                                    "结算",   "提成人", "关联人"};
// 提成人 must stay in this list although no column shows it: the copy for every person is split by
// that field.
const std::vector<std::string> kByLineFields = {"日期",     "名称",     "单位名", "金额",
                                                "提成比例", "提成金额", "提成人", "关联人"};

// `n` counts from 1 and must not be 0. Of three items, n = 3 gives the last one and n = 6 gives an
// empty text.
std::string Item(const std::vector<std::string>& items, std::size_t n) {
  return n <= items.size() ? items[n - 1] : std::string();
}

}  // namespace

// Destroyed here, before the members go, since the form's handlers capture `this`.
CommissionStatisticsWindow::~CommissionStatisticsWindow() { 提成综合统计.Destroy(); }

bool CommissionStatisticsWindow::Create() {
  // The controls are made in this handler, so the box items and the layout can be set only after
  // Create has succeeded below.
  提成综合统计.On(rt::Event::kCreated, [this] {
    CreateControls(提成综合统计.Handle(), "提成综合统计",
                   {288, 368, 499, 595, 44, "3、统计方法", "4、选择提成人"});
    const rt::HWND panel = 对账操作框.Handle();
    选择框4.Create(panel, "选择框4", 288, 16, 104, 20, "2、选择统计方式");
    单选框1.Create(panel, "单选框1", 424, 16, 72, 24, "明细统计");
    单选框2.Create(panel, "单选框2", 507, 16, 72, 24, "汇总统计");
  });
  提成综合统计.On(rt::Event::kResized,
                  [this] { LayOutControls(提成综合统计.ClientWidth(), 提成综合统计.ClientHeight()); });
  // The button's value is tested so that the method list is replaced just when this button is the
  // one set.
  单选框1.On(rt::Event::kClick, [this] {
    if (单选框1.Value()) ChooseWay(false);
  });
  单选框2.On(rt::Event::kClick, [this] {
    if (单选框2.Value()) ChooseWay(true);
  });
  方法框.On(rt::Event::kChosen, [this] { ApplyPersonBoxRule(); });
  统计.On(rt::Event::kClick, [this] { CommissionStatisticsRun(); });
  打印按钮.On(rt::Event::kClick, [this] { PrintCommissionStatistics(); });
  if (!提成综合统计.Create("提成综合统计", "", rt::FormOptions{.width = 800, .height = 568})) return false;
  rt::CreateFolder(module_.ProgramArea("lsk"));
  // Must be the first item: the listings take index 0 as every person, and the names are added
  // after it.
  提成人框.AddItem("所有提成人");
  FillCommissionPeopleBox(module_, 提成人框);
  paths_ = MakeCommissionStatsPaths(module_, 日期框1.Value().Year());
  提成综合统计.Maximise();
  LayOutControls(提成综合统计.ClientWidth(), 提成综合统计.ClientHeight());
  return true;
}

// Replacing the items changes what an index means: 1 is 按商品统计 in the detail list and 按单位汇总 in the
// summary list. The person box depends on the index too, so its rule is applied again afterwards.
void CommissionStatisticsWindow::ChooseWay(bool summary) {
  if (summary) {
    方法框.SetItems({"按商品汇总", "按单位汇总", "按提成人汇总"});
  } else {
    方法框.SetItems({"按单据统计", "按商品统计"});
  }
  ApplyPersonBoxRule();
}

// The summary by person reads every person whatever the box holds, so the box is switched off for
// it.
void CommissionStatisticsWindow::ApplyPersonBoxRule() {
  SetPersonBoxOff(单选框2.Value() && 方法框.ListIndex() == 2);
}

// Layout 1 is the document listing with seven columns under two heading rows, 2 the line listing
// with six columns under one, and 3 the three-column totals, the one that uses `caption`.
void CommissionStatisticsWindow::SetCommissionGridLayout(int layout, const std::string& caption) {
  if (layout == 3) return SetThreeColumns(caption, "销售总额", "提成总额");
  const rt::GridHandle grid = 提成统计表.Grid();
  rt::GridClear(grid);
  const int fixed = layout == 1 ? 2 : 1;
  const int columns = layout == 1 ? 7 : 6;
  rt::GridSetColumnCount(grid, columns);
  MarkListingShownOnly();
  // The grid is cut to its heading rows, so a listing starts empty and its appended rows come
  // right below them.
  rt::GridSetRowCount(grid, fixed);
  rt::GridSetFixedRows(grid, fixed);
  const int width = 提成统计表.Width();
  std::vector<double> widths;
  if (layout == 1) {
    const char* heads[] = {"单据编号", "销售单位", "销售金额", "收款情况", "", "", "提成金额"};
    for (int c = 0; c < 7; ++c) rt::GridSetCellText(grid, 0, c, heads[c]);
    rt::GridSetCellText(grid, 1, 3, "现收");
    rt::GridSetCellText(grid, 1, 4, "挂账");
    rt::GridSetCellText(grid, 1, 5, "赠送");
    // 收款情况 spans columns 3 to 5 above 现收, 挂账 and 赠送; the other captions are merged downwards over
    // both heading rows.
    rt::GridMerge(grid, 0, 3, 0, 5);
    for (int c : {0, 1, 2, 6}) rt::GridMerge(grid, 0, c, 1, c);
    widths = {0.18, 0.24, 0.11, 0.11, 0.11, 0.11, 0.11};
  } else {
    const char* heads[] = {"日期", "商品名称", "销售单位", "销售金额", "提成比例", "提成金额"};
    for (int c = 0; c < 6; ++c) rt::GridSetCellText(grid, 0, c, heads[c]);
    widths = {0.16, 0.21, 0.21, 0.12, 0.12, 0.12};
  }
  // The parts add up to 0.97 of the grid's width in layout 1 and 0.94 in layout 2, and the cast
  // drops fractions, so the columns together stay narrower than the grid.
  for (int c = 0; c < columns; ++c)
    rt::GridSetColumnWidth(grid, c, static_cast<int>(width * widths[static_cast<std::size_t>(c)]));
  rt::GridSetAlignment(grid, 0, 0, fixed - 1, columns - 1, 2);
}

void CommissionStatisticsWindow::CommissionStatisticsRun() {
  if (!TakePeriod(module_)) return;
  const bool detail = 单选框1.Value();
  if (!detail && !单选框2.Value()) return ShowHint("请选择一个统计方式！");
  if (方法框.Text().empty()) return ShowHint("请选择一种统计方法！");
  // The summary by person is let through without a chosen name, since it lists everybody.
  if (!detail && 方法框.ListIndex() != 2 && 提成人框.Text().empty()) return ShowHint("请选择提成人！");
  NameListedPeriod();
  const rt::BusyCursor busy;
  std::string word;
  if (detail) {
    CommissionDetailStats();
    word = "提成统计表";
  } else {
    CommissionTotalsStats();
    word = "提成汇总表";
  }
  print_title_ = 提成人框.ListIndex() == 0 ? word : 提成人框.Text() + word;
}

// Needs the grid's layout set beforehand. For one person the filter is applied while copying, and
// `list` runs even when nothing was copied, which still gives a total row. For everybody the
// period is copied once, each person's records are taken from that copy, and a failed copy adds no
// rows.
template <typename List>
void CommissionStatisticsWindow::ForPeople(std::string_view source, const std::vector<std::string>& fields,
                                           List list) {
  const rt::ScopedSecret password = module_.TablePassword();
  const rt::GridHandle grid = 提成统计表.Grid();
  if (提成人框.ListIndex() != 0) {
    const std::string person = 提成人框.Text();
    const bool copied = CopyPeriodRecords(source, paths_.working, password.View(), start_, end_, fields,
                                          rt::TableFilter().Equals("提成人", person));
    rt::GridSetRowCount(grid, rt::GridFixedRows(grid));
    list(ListingSource(paths_.working, password.View(), copied));
    return;
  }
  if (!CopyPeriodRecords(source, paths_.period, password.View(), start_, end_, fields)) return;
  const PeriodCopyByKey period(paths_, password.View(), "提成人");
  for (const std::string& person : period.Keys()) {
    AppendHeadingRow(grid, person);
    list(period.Of(person));
  }
}

void CommissionStatisticsWindow::CommissionDetailStats() {
  if (方法框.ListIndex() == 0) {
    SetCommissionGridLayout(1);
    return ListDocumentsByPerson();
  }
  SetCommissionGridLayout(2);
  ForPeople(paths_.lines, kByLineFields,
            [this](const ListingSource& source) { ListCommissionRecords(2, source); });
}

// ForPeople does not fit here, because it would filter by the person on the document itself. A
// return's commission may belong to several people, so the whole period is copied and its returns
// split first, and only then is a person picked.
void CommissionStatisticsWindow::ListDocumentsByPerson() {
  const rt::ScopedSecret password = module_.TablePassword();
  const rt::GridHandle grid = 提成统计表.Grid();
  // A return is listed under the people whose commission it takes back, split as its lines are.
  const bool copied = CopyPeriodDocuments(paths_, password.View(), start_, end_, kByDocumentFields);
  if (提成人框.ListIndex() != 0) {
    rt::GridSetRowCount(grid, rt::GridFixedRows(grid));
    ListCommissionRecords(1, ListingSource(paths_.period, password.View(), copied,
                                           rt::TableFilter().Equals("提成人", 提成人框.Text())));
    return;
  }
  if (!copied) return;
  const PeriodCopyByKey period(paths_, password.View(), "提成人");
  for (const std::string& person : period.Keys()) {
    AppendHeadingRow(grid, person);
    ListCommissionRecords(1, period.Of(person));
  }
}

// The values in `v` stand in the order of the fields asked for here, so a change to either list
// moves the indexes used below. A source that cannot be read gives no records and leaves a total
// row alone.
void CommissionStatisticsWindow::ListCommissionRecords(int listing, const ListingSource& source) {
  const rt::GridHandle grid = 提成统计表.Grid();
  const std::vector<rt::FieldRow> records = source.Records(
      listing == 1 ? std::vector<std::string>{"单据号", "单位名", "金额", "提成额", "结算"}
                   : std::vector<std::string>{"日期", "名称", "单位名", "金额", "提成比例", "提成金额"});
  double amount = 0;
  double commission = 0;
  for (const rt::FieldRow& record : records) {
    const std::vector<rt::Value>& v = record.values;
    const int row = rt::GridAppendRow(grid);
    if (listing == 1) {
      rt::GridSetCellText(grid, row, 0, v[0].ToText());
      rt::GridSetCellText(grid, row, 1, v[1].ToText());
      rt::GridSetCellText(grid, row, 2, MoneyText(v[2].ToNumber()));
      rt::GridSetCellText(grid, row, 6, MoneyText(v[3].ToNumber()));
      // A settlement text of fewer items leaves its cells empty.
      const std::vector<std::string> items = rt::Split(v[4].ToText(), "$");
      // Of the settlement's items parted by "$", the second, third and sixth are shown:
      // "a$b$c$d$e$f" puts b, c and f in columns 3, 4 and 5.
      rt::GridSetCellText(grid, row, 3, Item(items, 2));
      rt::GridSetCellText(grid, row, 4, Item(items, 3));
      rt::GridSetCellText(grid, row, 5, Item(items, 6));
      amount += v[2].ToNumber();
      commission += v[3].ToNumber();
    } else {
      rt::GridSetCellText(grid, row, 0, v[0].ToDateTime().DatePart().ToDateText());
      for (int c = 1; c <= 2; ++c) rt::GridSetCellText(grid, row, c, v[static_cast<std::size_t>(c)].ToText());
      // 金额 and 提成金额 are money, read as their cents; 提成比例 is a rate and shown as stored.
      for (int c = 3; c <= 5; ++c) {
        const double figure = v[static_cast<std::size_t>(c)].ToNumber();
        rt::GridSetCellText(grid, row, c, rt::NumberToText(c == 4 ? figure : Cents(figure)));
      }
      amount += v[3].ToNumber();
      commission += v[5].ToNumber();
    }
  }
  const int total = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, total, 0, "累计");
  // The sales amount stands in column 2 of the document listing and column 3 of the line listing;
  // the commission is in the last column of both.
  rt::GridSetCellText(grid, total, listing == 1 ? 2 : 3, MoneyText(amount));
  rt::GridSetCellText(grid, total, rt::GridColumnCount(grid) - 1, MoneyText(commission));
  StyleTotalRow(grid, total);
}

void CommissionStatisticsWindow::CommissionTotalsStats() {
  rt::GridSetRowCount(提成统计表.Grid(), 1);
  switch (方法框.ListIndex()) {
    case 0:
      return TotalsByItem("商品名称", "名称");
    case 1:
      return TotalsByItem("客户名称", "单位名");
    default:
      return TotalsByPerson();
  }
}

// `group_field` must come first among the copied fields, as the groups are formed by the copy's
// first field. 提成人 is copied so that the records can be picked by person.
void CommissionStatisticsWindow::TotalsByItem(const std::string& caption, const std::string& group_field) {
  SetCommissionGridLayout(3, caption);
  ForPeople(paths_.lines, {group_field, "金额", "提成金额", "提成人", "关联人"},
            [this](const ListingSource& source) { ListGroupTotals(true, source); });
}

// 提成人 is both the grouping field and the one each person is picked by, so every person gives at
// most one group. The heading already carries the name, which is why the group row's first cell is
// left empty.
void CommissionStatisticsWindow::TotalsByPerson() {
  SetCommissionGridLayout(3, "姓名");
  const rt::ScopedSecret password = module_.TablePassword();
  const rt::GridHandle grid = 提成统计表.Grid();
  if (!CopyPeriodRecords(paths_.lines, paths_.period, password.View(), start_, end_,
                         {"提成人", "金额", "提成金额"}))
    return;
  const PeriodCopyByKey period(paths_, password.View(), "提成人");
  for (const std::string& person : period.Keys()) {
    AppendHeadingRow(grid, person);
    ListGroupTotals(false, period.Of(person));
  }
}

void CommissionStatisticsWindow::ListGroupTotals(bool first_cell_filled, const ListingSource& source) {
  const rt::GridHandle grid = 提成统计表.Grid();
  double sales = 0;
  double commission = 0;
  for (const GroupTotal& group : source.Groups({"金额", "提成金额"})) {
    const int row = rt::GridAppendRow(grid);
    if (first_cell_filled) rt::GridSetCellText(grid, row, 0, group.key);
    rt::GridSetCellText(grid, row, 1, rt::NumberToText(group.sums[0]));
    rt::GridSetCellText(grid, row, 2, rt::NumberToText(group.sums[1]));
    // The totals are added up from the texts just written to the cells, so 累计 agrees with the
    // figures on view.
    sales += rt::TextToNumber(rt::GridCellText(grid, row, 1));
    commission += rt::TextToNumber(rt::GridCellText(grid, row, 2));
  }
  const int total = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, total, 0, "累计");
  rt::GridSetCellText(grid, total, 1, MoneyText(sales));
  rt::GridSetCellText(grid, total, 2, MoneyText(commission));
  StyleTotalRow(grid, total);
}

void CommissionStatisticsWindow::PrintCommissionStatistics() {
  PrintGrid(module_, print_.table_print, print_title_, 1, 提成综合统计.Handle(), 2);
}

}  // namespace tarvin
