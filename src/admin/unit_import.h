#pragma once
// What 导入可核算单位 does to the rights window's 单位表, without either window: the ticked units
// the operator does not have yet become rows, and the operator's 单位 text is rebuilt from them.
#include <string>
#include <vector>

namespace tarvin {

// The rights window's 单位表 (one row per unit of the operator chosen there, name and code) and
// its CollectAccountableUnits.
class AccountableUnitsTarget {
 public:
  virtual ~AccountableUnitsTarget() = default;
  // The unit names of the rows below the header, in order.
  virtual std::vector<std::string> ListedNames() const = 0;
  virtual void AppendUnit(const std::string& name, const std::string& code) = 0;
  // Rebuilds the operator's AccountableUnits text from the rows.
  virtual void CollectAccountableUnits() = 0;
};

// One item of the tick-box list with its code from the parallel list.
struct TickedUnit {
  std::string name;
  std::string code;
  bool ticked = false;
};

// 导入: with no items nothing happens and the result is false (the window stays). Otherwise each
// ticked unit whose name no row has yet is appended, in list order, the units are collected even
// when none was ticked, and the result is true (the window closes).
bool ImportTickedUnits(const std::vector<TickedUnit>& items, AccountableUnitsTarget& target);

}  // namespace tarvin
