#pragma once
// Customer levels (khjb.edb) and the points rule (jfsz.edb). A level save replaces the whole level
// table with the level grid's rows and carries each level's 折扣 to its customers in the same
// change, so the levels and the customers' discounts never disagree; a failure leaves both as they
// were. The copy lsk\lsjbk.edb is still taken before every save.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "parties/parties_entry.h"

namespace tarvin {

// One level per row, field i in item i − 1 (texts as the level grid holds them).
using LevelRows = std::vector<std::vector<std::string>>;

// Test hooks: the level row (from 1) whose write fails, and a failing discount propagation.
struct LevelSaveFaults {
  int level_row = 0;
  bool propagation = false;
};

// Levels renamed in the grid since it was read: old 级别名称 → new.
using LevelRenames = std::map<std::string, std::string>;

// Replaces khjb.edb with the rows (fields 1–9 as the table converts the texts, 10 and 11 as
// dates; an empty or unreadable date stays empty), gives the customers of a renamed level its new
// name (a customer finds its level by name) and sets every customer's 折扣 to that of the last row
// naming its 级别. Customers of no listed level (a deleted level's) keep theirs. False when the
// copy to lsjbk.edb fails or anything cannot be written; then nothing has changed. A rename to a
// name customers of another level hold (a level deleted in the same save) is refused, its reason
// and way forward in `refusal`: it would take them into the renamed level. A copy that fails is
// said in `failure` (CopyFailure: the copy, never a machine path). A save notifies "party changed"
// for many customers.
bool LevelSave(const CustomerModule& module, const LevelRows& rows, const LevelSaveFaults& faults = {},
               const LevelRenames& renames = {}, std::string* refusal = nullptr,
               std::string* failure = nullptr);
inline constexpr std::string_view kLevelRenameWayForward =
    "请另选一个名称，或先在客户资料中为这些客户另选级别";

// The first record of jfsz.edb as four texts, or nothing when it has none or cannot be read (then
// `read`, when given, says why).
std::optional<std::array<std::string, 4>> PointsRuleLoad(const CustomerModule& module,
                                                         ReadResult* read = nullptr);
// Rewrites the first record with the four values (a text that is no number gives 0), or appends
// it to an empty table. False when the write fails.
bool PointsRuleSave(const CustomerModule& module, const std::array<std::string, 4>& values);

}  // namespace tarvin
