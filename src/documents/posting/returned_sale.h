#pragma once
// The sale a customer return is of. A return names no sale, so the one it stands for is found by a
// rule: the latest stored sale (types 1, 2) of its goods to the same party, dated on or before the
// return; of the same cell for colour × size goods with amounts per cell; in the document's
// warehouse first, then in any (goods bought elsewhere); this year's lines, then each earlier
// year's. A user brings back what was bought last. The stock step brings the goods back at that
// sale's cost and the party step takes back the points that sale earned on them.
//
// A kit brought back is of the latest such sale of the kit itself: its components come back at the
// cost that sale's kit line took each of them out at, whatever was sold of them alone since.
#include <optional>
#include <string>
#include <vector>

#include "core/key_holders.h"
#include "documents/doc_texts.h"
#include "goods/goods_record.h"
#include "runtime/text/date_time.h"

namespace tarvin {

struct PostingRun;

struct ReturnedSale {
  double unit_cost = 0;  // (金额 − 利润) ÷ 数量 of the stored line: the cost per piece it took out
  rt::DateTime date;     // the sale's day
};

// The sale the run's customer return is of for goods `code` kept by `flags` (of the cell `titles`
// name when they keep amounts per cell); none when no such sale is kept or the lines cannot be
// read. A walk-in return's party is the walk-in one: sales stored with 单位名 "默认" (or none).
std::optional<ReturnedSale> ReturnedSaleOf(PostingRun& run, const std::string& code,
                                           const ExtensionFlags& flags, const CellTitles& titles);

// The kit sale a returned kit line is of: the latest sale by the same rule whose document holds a
// kit line of the same kit (the latest such line of that document), found through the stored lines
// of the kit's first component and read against the document's own lines (内容), where a kit line
// stands for one stored line per component.
struct ReturnedKitSale {
  struct Component {
    std::string code;
    CellTitles titles;
    double unit_cost = 0;  // as ReturnedSale's, of the component's stored line of that kit line
  };
  rt::DateTime date;
  std::vector<Component> components;
  // The cost per piece that kit line took the component (its cell) out at; none for a component the
  // kit did not hold when it was sold.
  std::optional<double> UnitCost(const std::string& code, const CellTitles& titles) const;
};
std::optional<ReturnedKitSale> ReturnedKitSaleOf(PostingRun& run, const DocLine& kit_line);

}  // namespace tarvin
