#pragma once
// The goods record of spkc.edb: its fields in order, the small texts packed into some of them
// (ExtensionFlags, UnitsText, MatrixHeaderText) and the stock column pairs of the warehouses.
// Everything that reads or writes these texts parses and formats them here.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

// Separators of the goods texts. Packed texts are never escaped.
inline constexpr std::string_view kUnitsItemSeparator = "&";
inline constexpr std::string_view kUnitsPartSeparator = "!";
inline constexpr std::string_view kFlagSeparator = "|";
inline constexpr std::string_view kMatrixRowSeparator = "&";
inline constexpr std::string_view kMatrixCellSeparator = "!";

// The 17 fields before the warehouses' stock pairs.
inline constexpr int kGoodsFixedFieldCount = 17;
inline constexpr int kDefaultWarehouse = 401;
inline constexpr int kLastWarehouseCode = 499;

// The 17 fields of the goods record and the default warehouse's pair K401数量 / K401金额, with
// name, type and width, in field order. The one list every goods table is made from.
std::vector<rt::FieldDesc> BuildGoodsFieldList();
// Appends one pair of memo fields per warehouse code after the first, in the order given (the
// record order of cksz.edb, whose first record is the default warehouse). False, leaving the list
// as it was, when the first code is not 401, a code is not a warehouse code or a pair is already
// in the list: the pairs would no longer stand where the warehouses' places say.
bool AddStockColumnPairs(std::vector<rt::FieldDesc>& fields, const std::vector<std::string>& codes);

// A warehouse code typed or stored as text: a whole number from 401 to 499 (blanks around it are
// allowed); nullopt for anything else.
std::optional<int> WarehouseCodeOf(std::string_view text);

// The two stock fields of warehouse i (row i of the warehouse list, record i of cksz.edb): by name
// K<code>数量 and K<code>金额, and by position 17 + 2i − 1 and 17 + 2i.
struct StockColumnPair {
  std::string quantity;
  std::string amount;
  int quantity_position = 0;
  int amount_position = 0;
  friend bool operator==(const StockColumnPair&, const StockColumnPair&) = default;
};
// The pair of the warehouse with that code at that place (from 1); nullopt when the code is not a
// warehouse code or the place is below 1, so no field name is ever made from other text.
std::optional<StockColumnPair> StockColumnPairOf(std::string_view code, int warehouse_index);

// One row of the warehouse list: cksz.edb's 编号 as text ("401") and 仓库名称.
struct WarehouseListRow {
  std::string code;
  std::string name;
  friend bool operator==(const WarehouseListRow&, const WarehouseListRow&) = default;
};
using WarehouseList = std::vector<WarehouseListRow>;

// 扩展方式: eight one-character flags joined by "|" (flag k at character 2k − 1).
class ExtensionFlags {
 public:
  // All flags "0": a plain goods item with one unit.
  ExtensionFlags();
  // Reads each flag at its character; a flag beyond the text reads as missing ('\0').
  static ExtensionFlags Parse(std::string_view text);
  // The flags joined by "|", a missing one written "0".
  std::string Text() const;

  // Flag k (1 … 8) as stored, '\0' when missing or out of range.
  char Flag(int k) const;
  void SetFlag(int k, char value);

  // Any flag 1 but "0" is a matrix goods item (the goods windows write "2"; "1" is read too).
  bool IsMatrix() const { return Flag(1) != '0'; }
  bool AmountsPerCell() const { return Flag(2) == '1'; }
  bool PricesPerCell() const { return Flag(3) == '1'; }
  bool CodesPerCell() const { return Flag(4) == '1'; }
  bool DescriptionsPerCell() const { return Flag(5) == '1'; }
  bool SeveralUnits() const { return Flag(6) == '1'; }
  bool SaleStopped() const { return Flag(7) == '1'; }
  bool IsKit() const { return Flag(8) == '1'; }

  friend bool operator==(const ExtensionFlags&, const ExtensionFlags&) = default;

 private:
  std::array<char, 8> flags_;
};

// 单位: one unit is its name alone; two or more are name!factor items joined by "&".
struct UnitOfMeasure {
  std::string name;
  std::string factor;  // as typed
  friend bool operator==(const UnitOfMeasure&, const UnitOfMeasure&) = default;
};
std::vector<UnitOfMeasure> ParseUnitsText(std::string_view text);
// One unit gives its name; with more, the units whose name and factor are both filled in.
std::string FormatUnitsText(const std::vector<UnitOfMeasure>& units);

// 表头: the row items joined by "!", "&", then the column positions 1!2!…!m.
struct MatrixHeader {
  std::vector<std::string> row_items;
  std::vector<std::string> column_items;
  int RowCount() const { return static_cast<int>(row_items.size()); }        // Rn
  int ColumnCount() const { return static_cast<int>(column_items.size()); }  // Cn
};
// An empty part counts no items: a goods item without parameters ("&") has Rn = Cn = 0.
MatrixHeader ParseMatrixHeader(std::string_view text);
// The header of these row items with m column positions ("1" when m is 0); "&" without rows.
std::string FormatMatrixHeader(const std::vector<std::string>& row_items, int column_count);

}  // namespace tarvin
