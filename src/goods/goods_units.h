#pragma once
// The units of measure the goods editor keeps in its units grid and stores as 单位 (UnitsText):
// one row stores its name alone; with two or more rows, the rows with both a name and a factor
// are stored as name!factor items joined by "&", and one of those must have the factor 1 (the
// base unit other windows count in).
#include <string>
#include <string_view>
#include <vector>

#include "goods/goods_record.h"

namespace tarvin {

// The longest unit name, in GBK bytes: the width of the sold lines' 单位.
inline constexpr int kUnitNameLength = 10;

// Factors compare within this; the sold lines read a factor no larger as none (1).
inline constexpr double kUnitFactorTolerance = 1e-7;
// A typed factor must be above it: a line counts quantity × factor pieces.
inline constexpr std::string_view kUnitFactorRefusal = "换算：换算数值必须大于0，请重新输入";

// True when a row that will be stored (name and factor both filled in) has a factor of 1, within
// 1e-7. An unnamed row of factor 1 does not count: it is not stored, so it cannot be the base unit.
bool CheckUnitFactors(const std::vector<UnitOfMeasure>& rows);

// 单位 from the units grid's rows; empty when the units are not acceptable (no rows, a single row
// without a name, or two or more rows whose stored ones have no factor 1).
std::string BuildUnitsText(const std::vector<UnitOfMeasure>& rows);

}  // namespace tarvin
