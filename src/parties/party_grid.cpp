/*
 * Fills the party grids from stored tables and keeps each column as wide as its texts need.
 * TableToGrid opens a table, lets one PartyRowWriter put the records into appended rows while it
 * collects the longest text of each field, and turns those lengths into widths, both in the grid
 * and in the caller's WidthList. ApplyPrintFields changes widths in the grid alone, so the list
 * keeps the text width of a column hidden there. FitColumnWidth compares that list with the cell's
 * old text, so it has to run before the cell is overwritten.
 */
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

// A column past the end of the list counts as width 0.
double ItemNumber(const WidthList& widths, int column) {
  const std::size_t item = static_cast<std::size_t>(column);
  return item < widths.size() ? rt::TextToNumber(widths[item]) : 0;
}

// The list grows with empty items when the column lies past its end.
void SetItem(WidthList& widths, int column, int width) {
  const std::size_t item = static_cast<std::size_t>(column);
  if (item >= widths.size()) widths.resize(item + 1);
  widths[item] = std::to_string(width);
}

// The column shows the new width unless it is hidden.
void Widen(rt::GridHandle grid, int column, int width) {
  // Width 0 is the only mark of a hidden column, so setting a width here would bring it back.
  if (rt::GridColumnWidth(grid, column) != 0) rt::GridSetColumnWidth(grid, column, width);
}

// Five bytes give 37.5, cut to 37 pixels.
int WidthOfBytes(std::size_t bytes) { return static_cast<int>(std::floor(static_cast<double>(bytes) * 7.5)); }

// A balance or a level's credit ceiling an older build stored with noise or below the cent shows,
// and is saved again, as its cent.
bool IsPartyMoneyField(std::string_view name) {
  return name == "挂账金额" || name == "储值金额" || name == "挂账额度";
}

}  // namespace

int TextDisplayWidth(std::string_view text) { return WidthOfBytes(text.size()); }

PartyRowWriter::PartyRowWriter(const rt::TableFile& table, int masked_field) : masked_field_(masked_field) {
  for (const rt::FieldDesc& field : table.Fields()) {
    is_date_.push_back(field.type == rt::FieldType::DateTime);
    is_money_.push_back(IsPartyMoneyField(field.name));
  }
}

// `longest` needs an item for each field. Lengths are taken before dates are cleared and money is
// cut to the cent, so a balance stored as "12.300000001" counts 12 bytes whatever is shown.
std::size_t PartyRowWriter::Write(const rt::TableFile& table, rt::GridHandle grid, int row,
                                  std::vector<std::size_t>* longest) const {
  for (std::size_t k = 0; k < is_date_.size(); ++k) {
    const int field = static_cast<int>(k) + 1;
    std::string text = table.ReadText(field);
    // The mask goes in before the length is taken, so the column width does not give away how long
    // the stored text is.
    if (field == masked_field_ && !text.empty()) text = std::string(kMaskedPassword);
    if (longest != nullptr) (*longest)[k] = std::max((*longest)[k], text.size());
    if (is_date_[k] && table.ReadDate(field).IsEmpty()) text.clear();
    if (is_money_[k]) text = CentsTextOf(text);
    rt::GridSetCellText(grid, row, field - 1, text);
  }
  return is_date_.size();
}

ReadResult TableToGrid(const CustomerModule& module, std::string_view table_path, rt::GridHandle grid,
                       WidthList& widths, int masked_field) {
  rt::GridSetRowCount(grid, 1);
  FormatGridHeader(grid, 1);
  rt::TableFile table;
  if (!module.OpenTable(table_path, table)) return TableUnread(table_path);
  const int fields = table.FieldCount();
  std::vector<std::size_t> longest(static_cast<std::size_t>(fields));
  // The titles' lengths are the starting values, so no column ends up narrower than its title, and
  // an empty table still gets widths.
  for (int i = 1; i <= fields; ++i)
    longest[static_cast<std::size_t>(i - 1)] = rt::GridCellText(grid, 0, i - 1).size();
  const PartyRowWriter writer(table, masked_field);
  for (bool more = table.First(); more; more = table.Next())
    writer.Write(table, grid, rt::GridAppendRow(grid), &longest);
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
    // Only an exact "0" hides a column; other items leave the width alone and never show a hidden
    // column again.
    if (flags[i] == "0") rt::GridSetColumnWidth(grid, static_cast<int>(i), 0);
  }
}

void FitColumnWidth(rt::GridHandle grid, int column, int row, std::string_view text, WidthList& widths,
                    int mode) {
  const int now = TextDisplayWidth(text);
  const double stored = ItemNumber(widths, column);
  if (mode == 1) {
    // A new row has no old text that could have set the width, so only growth matters.
    if (now <= stored) return;
    SetItem(widths, column, now);
    Widen(grid, column, now);
    return;
  }
  const int old = TextDisplayWidth(rt::GridCellText(grid, row, column));
  if (now == old) return;
  // Another text sets the width when both old and new are narrower: with 75 stored, going from 30
  // to 45 changes nothing.
  if (old < stored - kTolerance && now < stored - kTolerance) return;
  if (now > stored + kTolerance || old < now) {
    SetItem(widths, column, now);
    Widen(grid, column, now);
    return;
  }
  // The edited cell was the widest and shrinks: the longest other text decides.
  std::size_t longest = 0;
  // Row 0, the title, is scanned too and so limits how far the column narrows.
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    if (r != row) longest = std::max(longest, rt::GridCellText(grid, r, column).size());
  }
  // The scan left out the edited row, so its new text is compared here. With 75 stored, a cell
  // going from 75 to 30 beside a longest other text of 6 bytes gives 45.
  const int width = std::max(WidthOfBytes(longest), now);
  SetItem(widths, column, width);
  Widen(grid, column, width);
}

}  // namespace tarvin
