/*
 * Reads customers, their levels, the points rule and suppliers from table files and turns them
 * into texts for the document window. For a customer, LoadCustomerInfo makes the value cells and
 * CustomerInfoLabels the labels; both take their places from the same two field lists, which keeps
 * each label beside its value. LoadCustomerInfo also reads some cells back by position to find the
 * level, the discount and the points, so those lists and the fixed positions must change together.
 * The remaining functions find parties by name, code or quick code, each opening the table for
 * itself.
 */
#include "documents/party_info.h"

#include <cmath>

#include "core/money.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// A table field and the value cell of 查询表 it fills; its label stands one column to the left.
struct FieldCell {
  int field = 0;
  int row = 0;
  int column = 0;
};

// Customer fields 1, 4, 5, 6 and 8 fill row 0; field 9 and the fields from 10 on (13 and 14, the
// card password and the quick code, never show) fill row 1, all but the last, whose place takes
// the points as cash. Fields 2, 3 and 7 do not show.
std::vector<FieldCell> CustomerFieldCells(int field_count, int* points_column) {
  // Values stand in odd columns. Row 0 puts fields 1, 4, 5, 6 and 8 in columns 1, 3, 5, 7 and 9;
  // LoadCustomerInfo later takes the level name from column 3 and the points from column 9.
  std::vector<FieldCell> cells;
  int row0 = 0;
  for (int k = 1; k <= std::min(field_count, 8); ++k)
    if (k != 2 && k != 3 && k != 7) cells.push_back({k, 0, 2 * row0++ + 1});
  // With 15 fields this holds 9, 10, 11, 12 and 15: the first four take columns 1 to 7, and the
  // last gives up column 9 to the cash. With fewer than 9 fields it is empty and the points column
  // is -1.
  std::vector<int> row1;
  for (int k = 9; k <= field_count; ++k)
    if (k != 13 && k != 14) row1.push_back(k);
  *points_column = row1.empty() ? -1 : 2 * static_cast<int>(row1.size()) - 1;
  for (std::size_t i = 0; i + 1 < row1.size() && i < 6; ++i)
    cells.push_back({row1[i], 1, 2 * static_cast<int>(i) + 1});
  return cells;
}

// Level fields 2 … 6 fill row 2; fields 9, 10 and 11 (points allowed, points period) fill column
// 11 of rows 0, 1 and 2. Field 1 (the name) and 7 do not show; field 8 goes to the label 附加降比.
std::vector<FieldCell> LevelFieldCells(int field_count) {
  std::vector<int> fields;
  for (int k = 2; k <= field_count; ++k)
    if (k != 7 && k != 8) fields.push_back(k);
  // With 11 fields the list is 2 to 6, then 9, 10 and 11. Field 4 lands in row 2, column 5, where
  // the discount is read, and field 9 in row 0, column 11, where 可 allows points.
  std::vector<FieldCell> cells;
  for (std::size_t i = 0; i < fields.size() && i < 8; ++i) {
    if (i < 5)
      cells.push_back({fields[i], 2, 2 * static_cast<int>(i) + 1});
    else
      cells.push_back({fields[i], static_cast<int>(i) - 5, 11});
  }
  return cells;
}

constexpr int kLevelFieldCount = 11;
constexpr int kAttachmentRatioField = 8;

std::string CellText(const CellWrites& cells, int row, int column) {
  for (const GridCellText& cell : cells)
    if (cell.row == row && cell.column == column) return cell.text;
  return {};
}

// The points a customer may spend, as cash: points ÷ 抵扣积分 × 抵扣金额 of the points rule.
std::string PointsAsCash(const rt::TableFile& rule, std::string_view points_text) {
  return MoneyText(
      PointsWorth(rt::TextToNumber(points_text), rule.ReadNumber("抵扣积分"), rule.ReadNumber("抵扣金额")));
}

}  // namespace

// Fractions of a cent are cut: 7 points at 30 for 1 yuan come to 23.33 cents and give 0.23. A rule
// with 抵扣积分 of zero makes the points worth 0 instead of dividing by it.
double PointsWorth(double points, double redeem_points, double redeem_cash) {
  if (std::abs(points) <= 1e-7 || std::abs(redeem_points) <= 1e-7) return 0;
  // Toward zero, after the binary noise is taken off (5.8 points at 100 for 5 yuan are 0.29).
  const double cents = std::trunc(RoundFigure(points / redeem_points * redeem_cash * 100, 6));
  return Cents(cents / 100);
}

// A factor above 0 and up to 1 comes back as it was written, such as "0.85". Others, such as "1.2"
// or "0", become "1", which leaves a price unreduced.
std::string DiscountInRange(std::string_view factor) {
  const double value = rt::TextToNumber(factor);
  if (value - 1 > 1e-7 || value <= 1e-7) return "1";
  return std::string(factor);
}

CustomerInfo LoadCustomerInfo(std::string_view customer_folder, std::string_view password, int record,
                              std::string_view party, std::string_view association) {
  CustomerInfo info;
  rt::TableFile table;
  int points_column = -1;
  const std::string customers = rt::JoinPath(customer_folder, "khsz.edb");
  if (!table.Open(customers, password)) info.read = TableUnread(customers);
  // A record that cannot be reached leaves info.read good. It shares the branch below with an
  // unreadable table: empty texts in the places of a 15-field table.
  if (info.read && table.Goto(record)) {
    for (const FieldCell& f : CustomerFieldCells(table.FieldCount(), &points_column)) {
      // Balances an older build stored with noise are shown and settled as their cent.
      const std::string name = table.FieldName(f.field);
      const std::string text = table.ReadText(f.field);
      info.cells.push_back(
          {f.row, f.column, name == "挂账金额" || name == "储值金额" ? CentsTextOf(text) : text});
    }
    // Has to be read before `table` is opened on the level file. 5 and 12 are field positions, so
    // they depend on the field order of khsz.edb.
    info.last_document = table.ReadText(5);
    info.balance = CentsTextOf(table.ReadText(12));
  } else {
    for (const FieldCell& f : CustomerFieldCells(15, &points_column))
      info.cells.push_back({f.row, f.column, ""});
  }
  const std::string level = CellText(info.cells, 0, 3);

  const std::string levels = rt::JoinPath(customer_folder, "khjb.edb");
  const bool levels_read = table.Open(levels, password);
  // The first failure is the one reported; a later one does not replace it.
  if (!levels_read && info.read) info.read = TableUnread(levels);
  const bool level_found =
      levels_read && table.First() && table.Find(rt::TableFilter().Equals("级别名称", rt::Value(level)));
  for (const FieldCell& f : LevelFieldCells(level_found ? table.FieldCount() : kLevelFieldCount))
    info.cells.push_back({f.row, f.column, level_found ? table.ReadText(f.field) : ""});
  info.attachment_ratio = DiscountInRange(level_found ? table.ReadText(kAttachmentRatioField) : "");

  info.discount = DiscountInRange(CellText(info.cells, 2, 5));
  if (!association.empty() && party == association) {
    // The association's discount is weakened by the level's ratio: 0.8 with a ratio of 0.95 gives
    // 0.8 × 1.05 = 0.84. A result above 1, as from 0.98 × 1.05, falls back to "1".
    const double raised = rt::TextToNumber(info.discount) * (2 - rt::TextToNumber(info.attachment_ratio));
    info.discount = DiscountInRange(rt::NumberToText(RoundFigure(raised, 2)));
  }

  // The rule is read only for a level that allows points. When its table is unreadable or empty,
  // the rule texts stay empty and the cash stays "0".
  if (CellText(info.cells, 0, 11) == "可") {
    std::array<std::string, 4> rule_texts;
    std::string cash = "0";
    const std::string rules = rt::JoinPath(customer_folder, "jfsz.edb");
    if (!table.Open(rules, password)) {
      if (info.read) info.read = TableUnread(rules);
    } else if (table.First()) {
      for (int k = 1; k <= 4; ++k) rule_texts[static_cast<std::size_t>(k) - 1] = table.ReadText(k);
      cash = PointsAsCash(table, CellText(info.cells, 0, 9));
    }
    info.points_rule = rule_texts;
    if (points_column > 0) info.cells.push_back({1, points_column, cash});
  }
  return info;
}

// Each table is tried on its own, so an unreadable customer table still leaves the level labels.
// The result then names the first table that failed.
ReadResult CustomerInfoLabels(std::string_view customer_folder, std::string_view password,
                              CellWrites& labels) {
  labels.clear();
  ReadResult read = ReadResult::Loaded();
  rt::TableFile table;
  const std::string customers = rt::JoinPath(customer_folder, "khsz.edb");
  if (table.Open(customers, password)) {
    int points_column = -1;
    for (const FieldCell& f : CustomerFieldCells(table.FieldCount(), &points_column))
      labels.push_back({f.row, f.column - 1, table.FieldName(f.field) + "："});
    if (points_column > 0) labels.push_back({1, points_column - 1, "可抵现金："});
  } else {
    read = TableUnread(customers);
  }
  const std::string levels = rt::JoinPath(customer_folder, "khjb.edb");
  if (table.Open(levels, password)) {
    for (const FieldCell& f : LevelFieldCells(table.FieldCount()))
      labels.push_back({f.row, f.column - 1, table.FieldName(f.field) + "："});
  } else if (read) {
    read = TableUnread(levels);
  }
  return read;
}

// An unreadable table and an empty one give the same nullopt, so the caller cannot tell them
// apart.
std::optional<SupplierInfo> LoadSupplierInfo(std::string_view path, std::string_view password, int record) {
  rt::TableFile table;
  if (!table.Open(path, password) || table.RecordCount() == 0) return std::nullopt;
  table.Goto(record);
  return SupplierInfo{table.ReadText("联系电话"), table.ReadText("上次单据号"),
                      CentsTextOf(table.ReadText("挂账金额")), table.ReadText("单位编号")};
}

// 0 stands for no match, an empty name and an unreadable table alike.
int FindPartyRecordByName(std::string_view path, std::string_view password, std::string_view name) {
  rt::TableFile table;
  if (name.empty() || !table.Open(path, password) || !table.First()) return 0;
  return table.Find(rt::TableFilter().Equals("单位名称", std::string(name))) ? table.RecordNumber() : 0;
}

std::optional<std::string> PartyNameOfCode(std::string_view path, std::string_view password,
                                           std::string_view code) {
  rt::TableFile table;
  if (code.empty() || !table.Open(path, password) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("单位编号", std::string(code))))
    return std::nullopt;
  return table.ReadText("单位名称");
}

PartyMatches SearchPartiesByQuickCode(std::string_view path, std::string_view password,
                                      std::string_view prefix) {
  PartyMatches matches;
  rt::TableFile table;
  if (!table.Open(path, password)) return matches;
  // Names and record numbers are added in pairs, so the same index in both lists means the same
  // party. The callback fills `matches` by reference while Count runs.
  const rt::Selection selection(rt::TableFilter().StartsWith("快捷方式", std::string(prefix)),
                                [&matches](const rt::TableFile& record) {
                                  matches.names.push_back(record.ReadText("单位名称"));
                                  matches.records.push_back(record.RecordNumber());
                                  return true;
                                });
  // A negative count drops whatever was gathered, so the caller gets an empty list and not part of
  // one.
  if (table.Count(selection) < 0) return {};
  return matches;
}

}  // namespace tarvin
