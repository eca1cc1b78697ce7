#pragma once
// Totals of the collected lines that the run keeps beside sjk.edb, so that 全部商品, 所有单位 and a
// category view read a few thousand grouped rows instead of decrypting the year's lines once more:
// per 单位名 (sjkdw.edb) and per 大类名称 and 编号 (sjksp.edb), each row in the order of its key's
// first line with that line's texts. The run gathers them from the lines as it writes them into
// sjk.edb, in the same order, and stores the sums as doubles, so a view built on them shows exactly
// what grouping sjk.edb shows. Whoever rewrites sjk.edb removes them first; a view that finds them
// missing groups sjk.edb itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/table/table_group.h"
#include "statistics/stats_tables.h"

namespace tarvin {

// False when a totals table is still there afterwards.
bool RemoveStatsTotals(const StatsTablePaths& paths);

// Both groupings of the lines handed to Add, in the order handed.
class StatsTotalsGatherer {
 public:
  // The fields of a collected line that Add reads, in this order.
  static const std::vector<std::string>& LineFields();
  void Add(const rt::FieldRow& line);
  // Writes sjkdw.edb and sjksp.edb, each field described as in `line_fields` (sjk.edb's). False,
  // with neither left behind, when a table cannot be written.
  bool Write(const StatsTablePaths& paths, std::string_view password,
             const std::vector<rt::FieldDesc>& line_fields) const;

 private:
  struct Grouping {
    std::vector<rt::GroupSumRow> rows;
    // Open addressing over the rows' keys: a year's goods are looked up once per line, so the
    // look-up must not chase a node per key.
    std::vector<std::string> key_of_row;
    std::vector<std::uint64_t> slot_hash;
    std::vector<std::uint32_t> slot_row;  // row + 1; 0 is an empty slot
    std::string last_key;
    std::size_t last_row = 0;
    std::size_t Find(const std::string& key);  // the row, or rows.size() when the key is new
    void Remember(const std::string& key, std::size_t row);
    // The key's row, made from `line` when the key is new (its keys and first fields from position
    // `at` on), counting the line.
    rt::GroupSumRow& RowOf(const std::string& key, const rt::FieldRow& line, std::size_t at, std::size_t keys,
                           std::size_t first, std::size_t sums);
  };
  Grouping units_;
  Grouping goods_;
  std::string key_;
};

// Per 单位名: keys {单位名}, sums {金额, 利润}, in first-line order. nullopt when sjkdw.edb is missing
// or unreadable.
std::optional<std::vector<rt::GroupSumRow>> UnitTotals(const StatsTablePaths& paths,
                                                       std::string_view password);

// The goods of a category and of those below it (whole titles, as CategoryLines): keys {编号},
// first {名称, 单位, 实际编号}, sums {数量, 金额, 利润}, in first-line order. nullopt when sjksp.edb
// is missing or unreadable, or when a goods item's lines lie under two of the accepted categories
// (their sums would be added in another order than the lines'); the caller groups sjk.edb then.
std::optional<std::vector<rt::GroupSumRow>> CategoryGoodsTotals(const StatsTablePaths& paths,
                                                                std::string_view password,
                                                                std::string_view category_path);

}  // namespace tarvin
