#include "payroll/payroll_statistics.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/money.h"
#include "payroll/payroll_grid.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::uint32_t kRed = 255;
constexpr std::uint32_t kBlue = 0xFF0000;  // 0xBBGGRR
constexpr int kCentre = 2;

struct MonthRecord {
  std::string month;
  std::string data;
  std::string heading;
};

// A text with nothing but spaces holds no cells.
bool Blank(std::string_view text) { return rt::Trim(text).empty(); }

// Row `k` (from 0) of a "&"-joined text, or the last row for -1; nullopt when there is no such row.
// Only that row is cut out: a month holds every employee's row and one is wanted.
std::optional<std::string_view> RowOf(std::string_view data, int k) {
  if (k < 0) {
    std::string_view rows = data;
    // A final empty row is no row.
    if (!rows.empty() && rows.back() == '&') rows.remove_suffix(1);
    const std::size_t last = rows.rfind('&');
    return last == std::string_view::npos ? rows : rows.substr(last + 1);
  }
  std::size_t start = 0;
  for (int row = 0; row < k; ++row) {
    const std::size_t amp = data.find('&', start);
    if (amp == std::string_view::npos) return std::nullopt;
    start = amp + 1;
  }
  const std::size_t end = data.find('&', start);
  return data.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Where each cell of a month's row goes among the set's items (+ 合计 last): the month's own
// items (its 表头 after "&") matched by name, the k-th item of a name to the k-th of that name in
// the set; the cell after the month's items is its 合计. A month item the set no longer has has
// no place (-1).
std::vector<int> CellPlaces(std::string_view heading, const std::vector<std::string>& items) {
  const std::size_t amp = heading.find('&');
  const std::vector<std::string> own = amp == std::string_view::npos
                                           ? std::vector<std::string>()
                                           : SplitPayrollList(heading.substr(amp + 1), "!");
  std::vector<int> places;
  std::vector<bool> taken(items.size(), false);
  for (const std::string& name : own) {
    int place = -1;
    for (std::size_t k = 0; k < items.size() && place < 0; ++k)
      if (!taken[k] && items[k] == name) place = static_cast<int>(k);
    if (place >= 0) taken[static_cast<std::size_t>(place)] = true;
    places.push_back(place);
  }
  places.push_back(static_cast<int>(items.size()));
  return places;
}

// Ends a result: the bold 累计 row under the body rows, its cells the columns' live sums; every
// figure column a number column.
void FinishStatGrid(rt::GridHandle grid, int header_rows) {
  const int row = rt::GridAppendRow(grid);
  const int columns = rt::GridColumnCount(grid);
  rt::GridSetCellText(grid, row, 0, "累计");
  rt::GridSetFontStyle(grid, row, 0, row, columns - 1, rt::kGridBold);
  for (int c = 1; c < columns; ++c) {
    rt::GridSetColumnKind(grid, c, rt::kGridColumnNumber);
    if (row > header_rows)
      rt::GridSetColumnSum(grid, c, header_rows, row - 1, row);
    else
      rt::GridSetCellText(grid, row, c, "0");
  }
  RecalculateToCents(grid, row);
}

void StartStatGrid(rt::GridHandle grid, int header_rows, int columns) {
  ClearStatColumnSums(grid);
  rt::GridClear(grid);
  rt::GridSetRowCount(grid, header_rows);
  rt::GridSetColumnCount(grid, columns);
  rt::GridSetFixedRows(grid, header_rows);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, false);
}

}  // namespace

PayrollPeriod PayrollPeriod::Of(rt::DateTime start, rt::DateTime end) {
  return {start.Year() * 12 + start.Month(), end.Year() * 12 + end.Month()};
}

bool PeriodFilter(const PayrollPeriod& period, std::string_view year, std::string_view month) {
  const double at = rt::TextToNumber(year) * 12 + rt::TextToNumber(month);
  return at >= period.first - 1e-7 && at <= period.last + 1e-7;
}

ReadResult OverallPayrollTotals(std::string_view months_path, std::string_view password,
                                const PayrollPeriod& period, std::vector<SetTotal>& totals) {
  totals.clear();
  rt::TableFile months;
  if (!months.Open(months_path, password)) return TableUnread(months_path);
  // std::string compares as unsigned bytes: GBK order.
  std::map<std::string, SetTotal> by_set;
  const bool read =
      months.VisitFields({"帐套", "年", "月", "应发", "应扣"}, {}, [&](const rt::FieldRow& row) {
        if (!PeriodFilter(period, row.values[1].ToText(), row.values[2].ToText())) return true;
        SetTotal& total = by_set[row.values[0].ToText()];
        total.set = row.values[0].ToText();
        total.additions += rt::TextToNumber(row.values[3].ToText());
        total.deductions += rt::TextToNumber(row.values[4].ToText());
        return true;
      });
  if (!read) return TableUnread(months_path);
  for (auto& [name, total] : by_set) totals.push_back(std::move(total));
  return ReadResult::Loaded();
}

ReadResult ReadSetItems(std::string_view sets_path, std::string_view password, std::string_view set_name,
                        std::vector<std::string>& items, int& additions) {
  items.clear();
  additions = 0;
  rt::TableFile sets;
  rt::TableFilter by_name;
  by_name.Equals("帐套", std::string(set_name));
  if (!sets.Open(sets_path, password)) return TableUnread(sets_path);
  if (!sets.Find(by_name))
    return rt::TableLastError().empty() ? ReadResult::Loaded() : TableUnread(sets_path);
  items = SplitPayrollList(sets.ReadText("加方"), "!");
  additions = static_cast<int>(items.size());
  for (std::string& item : SplitPayrollList(sets.ReadText("减方"), "!")) items.push_back(std::move(item));
  return ReadResult::Loaded();
}

ReadResult PayrollMonthTotals(std::string_view months_path, std::string_view password,
                              const PayrollPeriod& period, std::string_view set_name,
                              const std::string* employee, const std::vector<std::string>& items,
                              std::vector<MonthTotal>& rows) {
  rows.clear();
  rt::TableFile months;
  if (!months.Open(months_path, password)) return TableUnread(months_path);
  std::vector<MonthRecord> records;
  rt::TableFilter of_set;
  of_set.Equals("帐套", std::string(set_name));
  const bool read = months.VisitFields({"年", "月", "数据", "表头"}, of_set, [&](const rt::FieldRow& row) {
    if (PeriodFilter(period, row.values[0].ToText(), row.values[1].ToText()))
      records.push_back({row.values[1].ToText(), row.values[2].ToText(), row.values[3].ToText()});
    return true;
  });
  if (!read) return TableUnread(months_path);
  // By 月 as texts; equal months keep record order.
  std::stable_sort(records.begin(), records.end(),
                   [](const MonthRecord& a, const MonthRecord& b) { return a.month < b.month; });
  const bool per_employee = employee != nullptr;
  for (const MonthRecord& record : records) {
    const bool no_cells = Blank(record.data);
    MonthTotal line{record.month, std::vector<double>(items.size() + 1, 0.0)};
    std::optional<std::string_view> source;
    if (!per_employee) {
      // The saved 累计 row.
      if (no_cells) continue;
      source = RowOf(record.data, -1);
    } else if (!no_cells) {
      const std::vector<std::string> names =
          SplitPayrollList(record.heading.substr(0, record.heading.find('&')), "!");
      const auto found = std::find(names.begin(), names.end(), *employee);
      if (found != names.end()) source = RowOf(record.data, static_cast<int>(found - names.begin()));
    }
    if (source) {
      // A month keeps the layout it was saved with: its cells are placed by its own items.
      const std::vector<std::string> cells = rt::Split(*source, "!");
      const std::vector<int> places = CellPlaces(record.heading, items);
      for (std::size_t k = 0; k < cells.size() && k < places.size(); ++k)
        if (places[k] >= 0) line.values[static_cast<std::size_t>(places[k])] += rt::TextToNumber(cells[k]);
    }
    // Months of other years with the same 月 add into the row of that 月.
    const auto same = std::find_if(rows.begin(), rows.end(),
                                   [&](const MonthTotal& row) { return row.month == line.month; });
    if (same == rows.end()) {
      rows.push_back(std::move(line));
    } else {
      for (std::size_t k = 0; k < line.values.size(); ++k) same->values[k] += line.values[k];
    }
  }
  return ReadResult::Loaded();
}

void ClearStatColumnSums(rt::GridHandle grid) {
  for (int c = 1; c < rt::GridColumnCount(grid); ++c) rt::GridRemoveColumnSum(grid, c);
}

void FillOverallGrid(rt::GridHandle grid, const std::vector<SetTotal>& totals) {
  StartStatGrid(grid, 1, 4);
  const char* titles[] = {"帐套名称", "应发工资", "应扣工资", "合计"};
  for (int c = 0; c < 4; ++c) rt::GridSetCellText(grid, 0, c, titles[c]);
  rt::GridSetAlignment(grid, 0, 0, 0, 3, kCentre);
  rt::GridSetFontStyle(grid, 0, 0, 0, 3, rt::kGridBold);
  rt::GridSetTextColour(grid, 0, 0, 0, 3, kBlue);
  for (const SetTotal& total : totals) {
    const int row = rt::GridAppendRow(grid);
    const std::string additions = MoneyText(total.additions);
    const std::string deductions = MoneyText(total.deductions);
    rt::GridSetCellText(grid, row, 0, total.set);
    rt::GridSetCellText(grid, row, 1, additions);
    rt::GridSetCellText(grid, row, 2, deductions);
    // The net of the two sums as shown.
    rt::GridSetCellText(grid, row, 3, MoneyText(rt::TextToNumber(additions) - rt::TextToNumber(deductions)));
  }
  FinishStatGrid(grid, 1);
}

void FillMonthGrid(rt::GridHandle grid, const std::vector<std::string>& items, int additions,
                   const std::vector<MonthTotal>& rows) {
  const int n = static_cast<int>(items.size());
  const int columns = n + 2;
  StartStatGrid(grid, 2, columns);
  rt::GridMerge(grid, 0, 0, 1, 0);
  rt::GridMerge(grid, 0, columns - 1, 1, columns - 1);
  if (additions >= 1) {
    rt::GridMerge(grid, 0, 1, 0, additions);
    rt::GridSetCellText(grid, 0, 1, "应发项目");
  }
  if (additions < n) {
    rt::GridMerge(grid, 0, additions + 1, 0, n);
    rt::GridSetCellText(grid, 0, additions + 1, "应扣项目");
  }
  rt::GridSetCellText(grid, 0, 0, "月份");
  rt::GridSetCellText(grid, 0, columns - 1, "合计");
  for (int i = 0; i < n; ++i) rt::GridSetCellText(grid, 1, i + 1, items[static_cast<std::size_t>(i)]);
  rt::GridSetAlignment(grid, 0, 0, 1, columns - 1, kCentre);
  rt::GridSetFontStyle(grid, 0, 0, 1, columns - 1, rt::kGridBold);
  rt::GridSetTextColour(grid, 1, 0, 1, 0, kRed);
  rt::GridSetTextColour(grid, 0, columns - 1, 0, columns - 1, kRed);
  for (const MonthTotal& month : rows) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, month.month);
    for (int c = 1; c < columns; ++c) {
      const std::size_t k = static_cast<std::size_t>(c - 1);
      rt::GridSetCellText(grid, row, c, MoneyText(k < month.values.size() ? month.values[k] : 0.0));
    }
  }
  FinishStatGrid(grid, 2);
}

}  // namespace tarvin
