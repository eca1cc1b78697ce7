#pragma once
// The structure tables of a 多栏 account: <account>fzpz.edb (its allocated voucher lines) and
// <account>fzpzmb.edb (no records; its fields are the structure), both in the unit folder, with
// the ten fixed fields of AllocationLineFields and then one amount per detail account in list
// order. The existence of fzpzmb.edb tells every reader that the structure has been built.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "runtime/table/table_change.h"

namespace tarvin {

// Why an account name cannot name a file ("" when it can): a name with \ / : * ? " < > |, "..",
// or a dot or space at either end never enters a path, nor does an empty one. Characters are
// whole GBK characters, so a trail byte equal to "\" or "|" is no separator.
std::string FileNameFault(std::string_view name);

// <unit folder>\<account><suffix>, suffix "fzpz.edb" or "fzpzmb.edb"; empty when the account
// name cannot name a file.
std::string AllocationTablePath(const AccountingModule& module, std::string_view account,
                                std::string_view suffix);

// A table file replaced inside a change opened with a journal: its new version is built at
// "<name>~new.edb" beside it, then takes the final path while the file there is set aside, both
// journaled, so the change's commit keeps the new version and a rollback (or a kill, at the next
// start) puts the old one back.
struct StagedTable {
  std::string final_path;
  std::string new_path;

  explicit StagedTable(std::string path);
  // Builds the new version with `make` (a leftover of an older build goes aside with the change).
  bool Build(rt::TableChange& change, std::string_view password, const std::function<bool()>& make) const;
  // The new version takes the final path; a file there goes aside, removed once the change commits.
  bool Place(rt::TableChange& change, std::string_view password) const;
};

inline constexpr std::string_view kDroppedColumnWayForward =
    "请先在凭证中把这些金额改分到其他明细科目，再创建以去掉该栏";

// Tests make one step of a build fail.
enum class StructureStep {
  kNone,
  kCreateStructure,
  kCarryLines,
  kChartTables,
  kPlaceStructure,
  kPlaceLines,
  kCommit
};

// 按钮3: builds the account's structure from `details` (empty items give no field) and puts it in
// place with the chart in one step. Both files are built under temporary names first: the new
// fzpz.edb carries every stored line, each amount under the detail of the same name (a detail no
// longer listed is dropped, a new one is 0). Then, as one change, the account's dlkm.edb records
// become the listed details (with the account's own 方向), its allocation schemes in fpfa.edb are
// deleted and its 属性 becomes 3, while both files are put in place by renames (the old ones set
// aside) journaled with that change; a failure anywhere puts the old files back and leaves all five
// tables unchanged, and a build killed at any step is finished or undone at the next start. No account:
// "请选择总账科目名称". Refused, with nothing changed: while a stored line holds an amount in a column
// the list no longer names (naming the columns, kDroppedColumnWayForward), while the account has
// 三栏 details ("存在三栏时不能创建多栏", kThreeColumnDetailsWayForward), and for an account whose
// details are another record's names (OwnedDetailRefusal). Success:
// "<account>账户创建成功" (`kind` 3); failure, in one message: its reason (a name that cannot name
// a file; the table that could not be read or written, as TablesUnopened names it, else the
// structure file being made or put in place), then "<account>创建失败"; the reason alone in `error`.
ChartOutcome BuildMultiColumnStructure(const AccountingModule& module, std::string_view account,
                                       const std::vector<std::string>& details,
                                       StructureStep fail_at = StructureStep::kNone);

}  // namespace tarvin
