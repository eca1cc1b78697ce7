/*
 * Looks up customers in a small window beside the hub and narrows the hub's grid to the result.
 * Typing fills this window's own list by quick code, and a double click there shows that customer
 * in the hub. The two combo boxes work in sequence: the first chooses the kind of filter and fills
 * the second, whose choice applies it. Picks, levels and level flags are copied to a scratch table
 * that the hub then loads, while a region is written straight into the hub's grid through an
 * index. Customer changes repeat the quick search.
 */
#include "parties/customer_query_window.h"

#include <vector>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "parties/customer_hub_window.h"
#include "parties/party_grid.h"
#include "parties/party_tables.h"
#include "parties/party_windows.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace cf = customer_field;

namespace {

constexpr int kQueryBoxHeight = 22;
// The position decides the handling: 0 is looked up in the region table, 1 in the level table, and
// 2 to 6 offer 可 and 否. Those last five texts are also the field names LevelFlagFilter reads, so
// rewording one breaks its filter.
const char* const kFilters[] = {"区域", "级别", "可否挂账", "可否免单", "可否附加", "可否折扣", "可否积分"};

}  // namespace

CustomerQueryWindow::CustomerQueryWindow(CustomerHubWindow& hub) : hub_(hub) {}

// The subscription ends before the form goes, because its callback works on the form's controls.
CustomerQueryWindow::~CustomerQueryWindow() {
  customer_changes_.Reset();
  form.Destroy();
}

std::string CustomerQueryWindow::ScratchTable() const {
  // Its own table: lssjk.edb is the goods navigator's view, which a customer query must not replace.
  return rt::JoinPath(hub_.Module().TemporaryFolder(), "khsjk.edb");
}

// The controls are made inside the kCreated handler, so the grid can be set up only after
// form.Create has succeeded.
bool CustomerQueryWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    图片框1.Create(window, "图片框1", 8, 8, 200, 290);
    外形框1.Create(图片框1.Handle(), "外形框1", 0, 0, 200, 290, "");
    const rt::HWND frame = 外形框1.Handle();
    captions_[0].Create(frame, "快捷查询", 10, 20, 80, 18, "快捷查询");
    客户查询编辑框.Create(frame, "客户查询编辑框", 10, 40, 176, kQueryBoxHeight);
    MarkFieldless(客户查询编辑框, kSearchBox);
    captions_[1].Create(frame, "分类查询", 10, 80, 80, 18, "分类查询");
    分类组合框.Create(frame, "分类组合框", 10, 100, 176, kQueryBoxHeight);
    for (const char* item : kFilters) 分类组合框.AddItem(item);
    客户区域组合框.Create(frame, "客户区域组合框", 10, 130, 176, kQueryBoxHeight);
    标签1.Create(frame, "标签1", 10, 170, 60, 18, "开始时间");
    日期框1.Create(frame, "日期框1", 72, 168, 114, kQueryBoxHeight);
    标签2.Create(frame, "标签2", 10, 200, 60, 18, "结束时间");
    日期框2.Create(frame, "日期框2", 72, 198, 114, kQueryBoxHeight);
    时间查询.Create(frame, "时间查询", 10, 232, 176, 26, "按开户时间查询");
    // The account-opening date has no field to query: the range stays hidden.
    for (rt::Control* hidden :
         std::initializer_list<rt::Control*>{&标签1, &标签2, &日期框1, &日期框2, &时间查询})
      hidden->SetVisible(false);
    客户查询表.Create(window, "客户查询表", 216, 8, 266, 290);
  });
  客户查询编辑框.On(rt::Event::kChanged, [this] { QuickSearch(); });
  // Enter leads from the search box to the first hit, which is row 1 below the titles.
  客户查询编辑框.On(rt::Event::kEnter, [this] {
    客户查询表.SetFocus();
    rt::GridMoveCursor(客户查询表.Grid(), 1, 0);
  });
  客户查询表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { Pick(); });
  // Choosing a kind only fills the second box; the hub's grid changes when a value is chosen
  // there.
  分类组合框.On(rt::Event::kChosen, [this] { FilterValues(); });
  // The window stands beside the hub while 区域设置 and 级别设置 rename and delete: the regions or
  // levels are read again as the list drops down, so a choice is always a name the customers have.
  客户区域组合框.On(rt::Event::kDropDown, [this] { FilterValues(); });
  客户区域组合框.On(rt::Event::kChosen, [this] { FilterApply(); });
  if (!form.Create("客户查询", "",
                   {.width = kWidth,
                    .height = kHeight,
                    .border = rt::FormBorder::kToolWindow,
                    .min_button = false,
                    .max_button = false,
                    .owner = hub_.form.Handle()})) {
    return false;
  }
  const rt::GridHandle grid = 客户查询表.Grid();
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
  rt::GridSetCellText(grid, 0, 0, "编号");
  rt::GridSetCellText(grid, 0, 1, "名称");
  // Of a width of 266 the number gets 58 and the name 186.
  rt::GridSetColumnWidth(grid, 0, 客户查询表.Width() * 22 / 100);
  rt::GridSetColumnWidth(grid, 1, 客户查询表.Width() * 70 / 100);
  // The quick search's rows name customers another window may rename or delete meanwhile.
  customer_changes_ = ChangeSubscription(hub_.Module().PartyChanged(PartyKind::kCustomers),
                                         [this](RecordChange, std::string_view) { QuickSearch(); });
  form.Show();
  return true;
}

// The list is cut back to its title row before anything else, so an empty search text or a table
// that does not open leaves no old hits standing.
void CustomerQueryWindow::QuickSearch() {
  const rt::GridHandle grid = 客户查询表.Grid();
  rt::GridSetRowCount(grid, 1);
  const std::string prefix = 客户查询编辑框.Text();
  if (prefix.empty()) return;
  rt::TableFile customers;
  if (!hub_.Module().OpenTable(hub_.Module().CustomerTable(), customers))
    return Unread(hub_.Module().CustomerTable());
  rt::TableFilter filter;
  filter.StartsWith(cf::k快捷方式, prefix);
  // Next steps off the current hit before Find goes on; without it the search would stay at the
  // same record.
  for (bool found = customers.First() && customers.Find(filter); found;
       found = customers.Next() && customers.Find(filter)) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, customers.ReadText(cf::k单位编号));
    rt::GridSetCellText(grid, row, 1, customers.ReadText(cf::k单位名称));
  }
}

// Copies the chosen customer to the scratch table and lets the hub load it, so the hub's grid
// holds that customer alone.
void CustomerQueryWindow::Pick() {
  const rt::GridHandle grid = 客户查询表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1) return;
  CustomerModule& module = hub_.Module();
  rt::TableFile customers;
  if (!module.OpenTable(module.CustomerTable(), customers)) return Unread(module.CustomerTable());
  rt::TableFilter filter;
  // Number and name must both match the record, so a row that no longer agrees with the table
  // selects nobody.
  filter.Equals(cf::k单位编号, rt::GridCellText(grid, row, 0))
      .Equals(cf::k单位名称, rt::GridCellText(grid, row, 1));
  const rt::ScopedSecret password = module.TablePassword();
  const bool copied = customers.CopyTo(ScratchTable(), filter, {}, password.View());
  customers.Close();
  if (!copied) return Refuse();
  hub_.CustomerGridRefill(ScratchTable());
  // Two rows are the titles and one customer. The cursor is put on that customer so that the hub's
  // 修改 and 删除 apply to it at once.
  if (rt::GridRowCount(hub_.Grid()) == 2) rt::GridMoveCursor(hub_.Grid(), 1, 0);
}

// Runs when a kind is chosen and again at each drop-down. The old values are cleared first, so
// with no kind chosen the list stays empty.
void CustomerQueryWindow::FilterValues() {
  const int kind = 分类组合框.ListIndex();
  客户区域组合框.Clear();
  if (kind < 0 || kind > 6) return;
  if (kind >= 2) {
    // 可 has to come first: FilterApply takes position 0 as "allowed" and does not look at the
    // text.
    客户区域组合框.AddItem("可");
    客户区域组合框.AddItem("否");
    return;
  }
  CustomerModule& module = hub_.Module();
  rt::TableFile table;
  const std::string path = kind == 0 ? module.RegionTable() : module.LevelTable();
  if (!module.OpenTable(path, table)) return Unread(path);
  for (bool more = table.First(); more; more = table.Next())
    客户区域组合框.AddItem(table.ReadText(kind == 0 ? "区域名称" : "级别名称"));
}

// Passes the choice on by kind and handles only kind 1, the level, itself. Customers store their
// level's name, so one filter on that field is enough for the copy.
void CustomerQueryWindow::FilterApply() {
  const int kind = 分类组合框.ListIndex();
  const int chosen = 客户区域组合框.ListIndex();
  // Without a chosen value the hub's grid stays as it is.
  if (chosen < 0) return;
  const std::string value = 客户区域组合框.ItemText(chosen);
  if (kind == 0) return RegionFilter(value);
  if (kind >= 2 && kind <= 6) return LevelFlagFilter(kFilters[kind], chosen == 0);
  if (kind != 1) return;
  CustomerModule& module = hub_.Module();
  rt::TableFile customers;
  if (!module.OpenTable(module.CustomerTable(), customers)) return Unread(module.CustomerTable());
  const rt::ScopedSecret password = module.TablePassword();
  const bool copied =
      customers.CopyTo(ScratchTable(), rt::TableFilter().Equals(cf::k级别, value), {}, password.View());
  customers.Close();
  if (!copied) return Refuse();
  hub_.CustomerGridRefill(ScratchTable());
}

// Works without the scratch table and without CustomerGridRefill: the rows go directly into the
// hub's grid, below its titles.
void CustomerQueryWindow::RegionFilter(const std::string& region) {
  const rt::BusyCursor busy;
  const rt::GridHandle grid = hub_.Grid();
  CustomerModule& module = hub_.Module();
  rt::TableFile customers;
  const std::string index = module.CustomerIndex("qy.enx");
  if (!module.OpenTable(module.CustomerTable(), customers)) return Unread(module.CustomerTable());
  // Table and index are both opened before the grid is emptied, so a failure leaves the hub's list
  // as it was.
  if (!customers.OpenIndex(index, "所属区域")) return Unread(index);
  rt::GridSetRowCount(grid, 1);
  rt::TableFilter filter;
  filter.Equals(cf::k所属区域, region);
  // Every column, hidden ones too: the hub's commands and its change signal find a row's customer by
  // its 单位编号, which 列调整 may hide.
  const PartyRowWriter writer(customers, cf::k储值密码);
  // The index leads to the region's first customer; Next and Find then collect the others, the
  // filter keeping out customers of other regions.
  for (bool found = customers.SeekIndex(index, rt::Value(region)); found;
       found = customers.Next() && customers.Find(filter))
    writer.Write(customers, grid, rt::GridAppendRow(grid));
}

void CustomerQueryWindow::Unread(std::string_view path) {
  rt::StandardMessageBox(UnreadText(TableUnread(path), "客户不能查询"), rt::kBoxCritical, {}, form.Handle());
}

// Serves the paths that write the scratch table; a table or index that does not open for reading
// goes to Unread instead.
void CustomerQueryWindow::Refuse() {
  // The customers are read and the scratch table written: the one that failed is named.
  const CustomerModule& module = hub_.Module();
  rt::StandardMessageBox(
      FailureText(module.TablesFailure({module.CustomerTable()}, ScratchTable()), kScratchFailed),
      rt::kBoxCritical, {}, form.Handle());
}

// The flag belongs to the level, not to the customer, so this takes two steps: collect the names
// of the levels that fit, then copy the customers of each.
void CustomerQueryWindow::LevelFlagFilter(std::string_view flag, bool allowed) {
  CustomerModule& module = hub_.Module();
  std::vector<std::string> levels;
  rt::TableFile table;
  if (!module.OpenTable(module.LevelTable(), table)) return Unread(module.LevelTable());
  for (bool more = table.First(); more; more = table.Next()) {
    const std::string value = table.ReadText(flag);
    // An empty flag counts as 否. With 可 for level A, 否 for B and nothing for C, asking for 可 gives
    // A, and asking for 否 gives B and C. Any other text fits neither choice.
    if (allowed ? value == "可" : (value == "否" || value.empty())) levels.push_back(table.ReadText(1));
  }
  table.Close();
  const rt::ScopedSecret password = module.TablePassword();
  if (!module.OpenTable(module.CustomerTable(), table)) return Unread(module.CustomerTable());
  // An empty result still replaces the scratch table.
  bool copied = table.CreateEmptyCopy(ScratchTable(), password.View());
  rt::TableFile scratch;
  copied = copied && module.OpenTable(ScratchTable(), scratch);
  for (const std::string& level : levels) {
    // After the first failure the remaining levels are skipped, and Refuse reports it below.
    // Customers arrive level by level, in the order of the level table, not in their own record
    // order.
    copied = copied && scratch.AppendFrom(module.CustomerTable(), password.View(),
                                          rt::TableFilter().Equals(cf::k级别, level));
  }
  // Both tables are closed before the hub is told to read the scratch table.
  scratch.Close();
  table.Close();
  if (!copied) return Refuse();
  hub_.CustomerGridRefill(ScratchTable());
}

}  // namespace tarvin
