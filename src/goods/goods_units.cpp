/*
 * Turns the units grid's rows into the stored 单位 text, formatting two or more rows only once a
 * base unit is found among them.
 */
#include "goods/goods_units.h"

#include <cmath>

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

bool CheckUnitFactors(const std::vector<UnitOfMeasure>& rows) {
  for (const UnitOfMeasure& row : rows) {
    if (row.name.empty() || row.factor.empty()) continue;
    if (std::abs(rt::TextToNumber(row.factor) - 1) <= kUnitFactorTolerance) return true;
  }
  return false;
}

std::string BuildUnitsText(const std::vector<UnitOfMeasure>& rows) {
  // A lone row is not tested for a base unit; its factor is ignored.
  if (rows.size() == 1) return rows.front().name;
  if (!CheckUnitFactors(rows)) return {};
  std::string text = FormatUnitsText(rows);
  if (rt::EndsWith(text, kUnitsPartSeparator)) text += ' ';
  return text;
}

}  // namespace tarvin
