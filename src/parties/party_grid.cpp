#include "parties/party_grid.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "parties/party_tables.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr double kTolerance = 1e-7;

double ItemNumber(const WidthList& widths, int column) {
  const std::size_t item = static_cast<std::size_t>(column);
  return item < widths.size() ? rt::TextToNumber(widths[item]) : 0;
}

void SetItem(WidthList& widths, int column, int width) {
  const std::size_t item = static_cast<std::size_t>(column);
  if (item >= widths.size()) widths.resize(item + 1);
  widths[item] = std::to_string(width);
}

// The column shows the new width unless it is hidden.
void Widen(rt::GridHandle grid, int column, int width) {
  if (rt::GridColumnWidth(grid, column) != 0) rt::GridSetColumnWidth(grid, column, width);
}

int WidthOfBytes(std::size_t bytes) { return static_cast<int>(std::floor(static_cast<double>(bytes) * 7.5)); }

// A balance or a level's credit ceiling an older build stored with noise or below the cent shows,
// and is saved again, as its cent.
bool IsPartyMoneyField(std::string_view name) {
  return name == "挂账金额" || name == "储值金额" || name == "挂账额度";
}

}  // namespace

int TextDisplayWidth(std::string_view text) { return WidthOfBytes(text.size()); }

ReadResult TableToGrid(const CustomerModule& module, std::string_view table_path, rt::GridHandle grid,
                       WidthList& widths, int masked_field) {
  rt::GridSetRowCount(grid, 1);
  FormatGridHeader(grid, 1);
  rt::TableFile table;
  if (!module.OpenTable(table_path, table)) return TableUnread(table_path);
  const int fields = table.FieldCount();
  std::vector<std::size_t> longest(static_cast<std::size_t>(fields));
  std::vector<bool> is_date(static_cast<std::size_t>(fields));
  std::vector<bool> is_money(static_cast<std::size_t>(fields));
  for (int i = 1; i <= fields; ++i) {
    longest[static_cast<std::size_t>(i - 1)] = rt::GridCellText(grid, 0, i - 1).size();
    const rt::FieldDesc field = table.Field(i);
    is_date[static_cast<std::size_t>(i - 1)] = field.type == rt::FieldType::DateTime;
    is_money[static_cast<std::size_t>(i - 1)] = IsPartyMoneyField(field.name);
  }
  for (bool more = table.First(); more; more = table.Next()) {
    const int row = rt::GridAppendRow(grid);
    for (int i = 1; i <= fields; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      std::string text = table.ReadText(i);
      if (i == masked_field && !text.empty()) text = std::string(kMaskedPassword);
      longest[k] = std::max(longest[k], text.size());
      if (is_date[k] && table.ReadDate(i).IsEmpty()) text.clear();
      if (is_money[k]) text = CentsTextOf(text);
      rt::GridSetCellText(grid, row, i - 1, text);
    }
  }
  widths.assign(static_cast<std::size_t>(fields), {});
  for (int i = 0; i < fields; ++i) {
    const int width = WidthOfBytes(longest[static_cast<std::size_t>(i)]);
    rt::GridSetColumnWidth(grid, i, width);
    widths[static_cast<std::size_t>(i)] = std::to_string(width);
  }
  return ReadResult::Loaded();
}

void ApplyPrintFields(rt::GridHandle grid, std::string_view settings_file, std::string_view section,
                      std::string_view default_text) {
  const std::vector<std::string> flags =
      SplitPieces(rt::ReadIniItem(settings_file, section, "打印字段", default_text), ",");
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == "0") rt::GridSetColumnWidth(grid, static_cast<int>(i), 0);
  }
}

void FitColumnWidth(rt::GridHandle grid, int column, int row, std::string_view text, WidthList& widths,
                    int mode) {
  const int now = TextDisplayWidth(text);
  const double stored = ItemNumber(widths, column);
  if (mode == 1) {
    if (now <= stored) return;
    SetItem(widths, column, now);
    Widen(grid, column, now);
    return;
  }
  const int old = TextDisplayWidth(rt::GridCellText(grid, row, column));
  if (now == old) return;
  if (old < stored - kTolerance && now < stored - kTolerance) return;
  if (now > stored + kTolerance || old < now) {
    SetItem(widths, column, now);
    Widen(grid, column, now);
    return;
  }
  // The edited cell was the widest and shrinks: the longest other text decides.
  std::size_t longest = 0;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    if (r != row) longest = std::max(longest, rt::GridCellText(grid, r, column).size());
  }
  const int width = std::max(WidthOfBytes(longest), now);
  SetItem(widths, column, width);
  Widen(grid, column, width);
}

}  // namespace tarvin
