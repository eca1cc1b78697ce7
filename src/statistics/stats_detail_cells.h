#pragma once
// The detail's cells: one per goods cell (its CellKey, core/cell_key.h: 编号 with the line's
// colour and size), in the order of their first lines, with that line's describing texts and the
// cell's sums. Kept compact (the texts one after the other, three sums a cell): a year holds 100,000 cells,
// which as grouped rows of values would take several times the memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_group.h"
#include "runtime/text/hash_slots.h"
#include "statistics/stats_lines.h"

namespace tarvin {

class StatsDetailCells {
 public:
  enum Text : std::size_t { kCode, kCell, kName, kColour, kSize, kUnit, kTexts };
  enum Sum : std::size_t { kQuantity, kAmount, kProfit, kSums };

  // Groups one line (StatsLineFields views, as written) into its cell: the first line's texts
  // kept, the figures added in the order met (a NULL figure reads as 0, which leaves a sum as it
  // is). A NULL text reads as its blank. In two steps, so that
  // a caller that follows the line by its goods item takes that from the cell: Find finds the
  // line's cell (none yet: `found` false), Add groups the line into it, or makes it with `goods`
  // kept for the lines after.
  struct Look {
    bool found = false;
    std::uint32_t goods = 0;   // found: the goods item kept with the cell
    rt::HashSlots::Look cell;  // the cell's place in grouping_, or where it goes
    std::uint64_t hash = 0;    // the key's
  };
  Look Find(LineView line);
  void Add(LineView line, const Look& look, std::uint32_t goods);
  // After the last line, before the cells are read: the sums are put beside the texts and the
  // look-up of the keys is let go.
  void Finish();

  std::size_t Size() const { return text_end_.size() / kTexts; }
  std::string_view TextOf(std::size_t cell, Text text) const {
    const std::size_t n = cell * kTexts + text;
    const std::size_t begin = n == 0 ? 0 : text_end_[n - 1];
    return std::string_view(texts_).substr(begin, text_end_[n] - begin);
  }
  double SumOf(std::size_t cell, Sum sum) const { return sums_[cell][sum]; }

 private:
  void AddText(std::string_view text);
  // The cell whose key bytes are key_: its place in grouping_, or its empty slot.
  Look FindKey();

  std::string texts_;
  std::vector<std::uint32_t> text_end_;
  std::vector<std::array<double, kSums>> sums_;
  // While lines are added: per cell its sums, its goods item and then its key bytes, one cell after
  // the other, so that a line finds them in one place of memory; the cells' places by key.
  std::string grouping_;
  rt::HashSlots places_;
  std::string key_;
};

}  // namespace tarvin
