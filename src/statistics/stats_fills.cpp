#include "statistics/stats_fills.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "core/money.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_rows.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "statistics/stats_totals.h"

namespace tarvin {

namespace {

constexpr double kNearZero = 1e-7;

struct Totals {
  double quantity = 0;
  double amount = 0;
  double cost = 0;
  double profit = 0;
};

std::optional<std::vector<rt::GroupSumRow>> GroupedLines(std::string_view path, std::string_view password,
                                                         std::vector<std::string> keys, bool with_profit,
                                                         std::vector<std::string> first_fields,
                                                         const rt::TableFilter& filter = {}) {
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  rt::GroupSumSpec spec;
  spec.keys = std::move(keys);
  spec.sums = {{"数量", {}}, {"金额", {}}};
  if (with_profit) spec.sums.push_back({"利润", {}});
  spec.first_fields = std::move(first_fields);
  return table.GroupSums(spec, filter);
}

// The cells of a table of lines in record order, grouped as the collection groups them: the cell
// is told by its key (core/cell_key.h), never by 实际编号 alone. A copy lacks fields the cells do
// not read (单位名, 大类名称); they are left empty. No cells when the table cannot be read.
StatsDetailCells CellsOfLines(std::string_view path, std::string_view password) {
  StatsDetailCells cells;
  rt::TableFile table;
  std::vector<std::size_t> at;
  rt::TableFile::GroupVisit visit;
  if (table.Open(path, password)) {
    for (std::size_t i = 0; i < StatsLineFields().size(); ++i) {
      const std::string& name = StatsLineFields()[i];
      if (std::none_of(table.Fields().begin(), table.Fields().end(),
                       [&](const rt::FieldDesc& field) { return field.name == name; }))
        continue;
      visit.fields.push_back(name);
      at.push_back(i);
    }
    std::vector<rt::ValueView> line(StatsLineFields().size());
    // Views of the stored values, no Value built: a year's lines come this way after another view.
    visit.view = [&](int, std::span<const rt::ValueView> values, int, std::span<const std::uint32_t>) {
      for (std::size_t k = 0; k < at.size(); ++k) line[at[k]] = values[k];
      const StatsDetailCells::Look look = cells.Find(line);
      cells.Add(line, look, 0);
    };
    if (!table.GroupSums({}, {rt::GroupPart{}}, {}, visit)) cells = StatsDetailCells();
  }
  cells.Finish();
  return cells;
}

// The data rows of a fill, written a block at a time: a year's goods are 50,000 rows, and cell by
// cell every write looks the grid up and tells the view.
class FillRows {
 public:
  // Rows from `first` on; cells in columns from `columns` on are left out, as the grid would
  // refuse them.
  FillRows(rt::GridHandle grid, int first, int count, int columns)
      : grid_(grid), first_(first), columns_(columns) {
    rt::GridSetRowCount(grid, first + count);
  }
  ~FillRows() { Flush(); }
  FillRows(const FillRows&) = delete;
  FillRows& operator=(const FillRows&) = delete;

  // Starts the next row; its index in the grid.
  int Next() {
    if (block_.RowCount() == kRowsPerBlock) Flush();
    block_.AddRow();
    return first_ + written_ + block_.RowCount() - 1;
  }
  void Set(int column, std::string_view text) {
    if (column < columns_) block_.SetText(column, text);
  }
  // Quantity, amount, 均价, cost and profit into columns 5, 7, 8, 9 and 10 of the row.
  void SetSums(double quantity, double amount, double profit, Totals& totals) {
    // Sums of stored lines come to the cent (quantities to theirs) before they are shown or added.
    quantity = RoundQuantity(quantity);
    amount = Cents(amount);
    profit = Cents(profit);
    const double cost = Cents(amount - profit);
    const std::string quantity_text = rt::NumberToText(quantity);
    const std::string amount_text = rt::NumberToText(amount);
    Set(5, quantity_text);
    Set(8, amount_text);
    Set(9, rt::NumberToText(cost));
    Set(10, rt::NumberToText(profit));
    // 均价 is taken from the texts written, as the grid shows them.
    Set(7, AveragePriceText(rt::TextToNumber(quantity_text), rt::TextToNumber(amount_text)));
    totals.quantity += quantity;
    totals.amount += amount;
    totals.cost += cost;
    totals.profit += profit;
  }

 private:
  static constexpr int kRowsPerBlock = 1024;
  void Flush() {
    if (block_.RowCount() == 0) return;
    rt::GridSetRows(grid_, first_ + written_, block_);
    written_ += block_.RowCount();
    block_.Clear();
  }

  rt::GridHandle grid_;
  int first_;
  int columns_;
  int written_ = 0;
  rt::GridRows block_;
};

void WriteTotalRow(rt::GridHandle grid, int label_column, const Totals& totals) {
  const int row = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, row, label_column, "累计");
  // Sums of rounded rows: one rounding at the end gives their cent.
  rt::GridSetCellText(grid, row, 5, QuantityText(totals.quantity));
  rt::GridSetCellText(grid, row, 8, MoneyText(totals.amount));
  rt::GridSetCellText(grid, row, 9, MoneyText(totals.cost));
  rt::GridSetCellText(grid, row, 10, MoneyText(totals.profit));
  rt::GridSetFontStyle(grid, row, 0, row, rt::GridColumnCount(grid) - 1, 1);
}

std::string Text(const rt::Value& value) { return value.ToText(); }

// The rows' places in ascending bytes of their first key; rows of equal first keys keep their
// order.
std::vector<std::size_t> OrderByFirstKey(const std::vector<rt::GroupSumRow>& rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  for (const rt::GroupSumRow& row : rows) keys.push_back(row.keys[0].ToText());
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

// The cells' places in ascending bytes of 编号, cells of one goods item in their order. Compared by
// their first eight bytes first (as one big-endian number): a year's 100,000 cells sort without
// reaching into their texts for most comparisons.
std::vector<std::uint32_t> OrderByCode(const StatsDetailCells& cells) {
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t cell;
  };
  std::vector<Entry> entries(cells.Size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string_view code = cells.TextOf(i, StatsDetailCells::kCode);
    std::uint64_t prefix = 0;
    for (std::size_t b = 0; b < 8; ++b)
      prefix = prefix << 8 | (b < code.size() ? static_cast<unsigned char>(code[b]) : 0u);
    entries[i] = {prefix, static_cast<std::uint32_t>(i)};
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return cells.TextOf(a.cell, StatsDetailCells::kCode) < cells.TextOf(b.cell, StatsDetailCells::kCode);
  });
  std::vector<std::uint32_t> order;
  order.reserve(entries.size());
  for (const Entry& entry : entries) order.push_back(entry.cell);
  return order;
}

}  // namespace

std::string AveragePriceText(double quantity, double amount) {
  if (quantity <= kNearZero) return {};
  return MoneyText(amount / quantity);
}

std::string DetailPeriodLine(rt::DateTime start, rt::DateTime end) {
  return "时间：" + start.ToDateText() + "——" + end.ToDateText();
}

std::string DetailRangeLine(std::string_view object, std::string_view scope) {
  return "范围：" + std::string(object) + "      对象：" + std::string(scope);
}

void SetGoodsGridWidths(rt::GridHandle grid, int grid_width, int columns) {
  static constexpr std::array<int, 12> kPercent = {5, 17, 24, 0, 0, 8, 8, 8, 10, 8, 8, 0};
  for (int c = 0; c < std::min(columns, 12); ++c) {
    rt::GridSetColumnWidth(grid, c, grid_width * kPercent[static_cast<std::size_t>(c)] / 100);
  }
}

void SetGoodsGridTitles(rt::GridHandle grid, int columns, const MatrixAxisCaptions& captions) {
  const std::array<std::string_view, 12> titles = {
      "序号", "商品编号", "商品名称", captions.vertical, captions.horizontal, "数量", "单位", "均价",
      "金额", "成本",     "利润",     "实际编号"};
  for (int c = 0; c < std::min(columns, 12); ++c)
    rt::GridSetCellText(grid, 0, c, titles[static_cast<std::size_t>(c)]);
}

void StatsGoodsGridFill(rt::GridHandle grid, int grid_width, std::string_view lines,
                        std::string_view password, StatisticsMode mode, const MatrixAxisCaptions& captions,
                        const rt::TableFilter& filter) {
  StatsGoodsGridFill(grid, grid_width,
                     GroupedLines(lines, password, {"编号"}, mode == StatisticsMode::kSales,
                                  {"名称", "单位", "实际编号"}, filter)
                         .value_or(std::vector<rt::GroupSumRow>{}),
                     mode, captions);
}

void StatsGoodsGridFill(rt::GridHandle grid, int grid_width, const std::vector<rt::GroupSumRow>& rows,
                        StatisticsMode mode, const MatrixAxisCaptions& captions) {
  const bool sales = mode == StatisticsMode::kSales;
  const int columns = sales ? 12 : 9;
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, columns);
  static constexpr std::array<int, 12> kPercent = {5, 17, 24, 0, 0, 8, 8, 8, 10, 8, 8, 0};
  const std::array<std::string_view, 12> titles = {
      "序号", "商品编号", "商品名称", captions.vertical, captions.horizontal, "数量", "单位", "均价",
      "金额", "成本",     "利润",     "实际编号"};
  for (int c = 0; c < columns; ++c) {
    rt::GridSetColumnWidth(grid, c, grid_width * kPercent[static_cast<std::size_t>(c)] / 100);
    rt::GridSetCellText(grid, 0, c, titles[static_cast<std::size_t>(c)]);
  }
  Totals totals;
  // A copy sorted by 编号 lists its keys in that order already; lines grouped where they were
  // collected are put in it here. Keys are unique, so the order is total.
  const std::vector<std::size_t> order = OrderByFirstKey(rows);
  {
    // Purchase grids have no columns 9 to 11; their cells are left out.
    FillRows out(grid, 1, static_cast<int>(rows.size()), columns);
    int n = 1;
    for (std::size_t i : order) {
      const rt::GroupSumRow& key = rows[i];
      out.Next();
      out.Set(0, rt::IntToText(n++));
      out.Set(1, Text(key.keys[0]));
      out.Set(2, Text(key.first[0]));
      out.Set(6, Text(key.first[1]));
      out.Set(11, Text(key.first[2]));
      out.SetSums(key.sums[0], key.sums[1], sales ? key.sums[2] : 0.0, totals);
    }
  }
  WriteTotalRow(grid, 1, totals);
  rt::GridSetAlignment(grid, 0, 0, 0, std::min(10, columns - 1), 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, columns - 1, 1);
}

void StatsDetailGridFill(rt::GridHandle grid, std::string_view mssjk, std::string_view password,
                         ParameterOrder order, std::string_view period_line, std::string_view range_line) {
  StatsDetailGridFill(grid, CellsOfLines(mssjk, password), order, period_line, range_line);
}

void StatsDetailGridFill(rt::GridHandle grid, const StatsDetailCells& cells, ParameterOrder order,
                         std::string_view period_line, std::string_view range_line) {
  using Cells = StatsDetailCells;
  rt::GridSetRowCount(grid, 3);
  Totals totals;
  std::string_view last_name;
  std::string_view last_first;
  // Rows go by 编号, each goods item's cells in the order of their first lines, as a copy sorted by
  // 编号 lists them.
  const std::vector<std::uint32_t> rows = OrderByCode(cells);
  {
    FillRows out(grid, 3, static_cast<int>(rows.size()), rt::GridColumnCount(grid));
    for (const std::uint32_t i : rows) {
      const int row = out.Next();
      const std::string_view name = cells.TextOf(i, Cells::kName);
      out.Set(0, rt::IntToText(row - 2));
      out.Set(1, cells.TextOf(i, Cells::kCell));
      if (name != last_name) {
        out.Set(2, name);
        last_name = name;
      }
      if (order != ParameterOrder::kNone) {
        const bool colour_first = order == ParameterOrder::kColourFirst;
        const std::string_view first = cells.TextOf(i, colour_first ? Cells::kColour : Cells::kSize);
        if (first != last_first) {
          out.Set(3, first);
          last_first = first;
        }
        out.Set(4, cells.TextOf(i, colour_first ? Cells::kSize : Cells::kColour));
      }
      out.Set(6, cells.TextOf(i, Cells::kUnit));
      out.SetSums(cells.SumOf(i, Cells::kQuantity), cells.SumOf(i, Cells::kAmount),
                  cells.SumOf(i, Cells::kProfit), totals);
      out.Set(11, cells.TextOf(i, Cells::kCode));
      out.Set(12, name);
    }
  }
  rt::GridSetCellText(grid, 0, 0, period_line);
  rt::GridSetCellText(grid, 1, 0, range_line);
  WriteTotalRow(grid, 2, totals);
  rt::GridSetAlignment(grid, 2, 0, 2, 12, 2);
  rt::GridSetFontStyle(grid, 2, 0, 2, 12, 1);
}

}  // namespace tarvin
