#pragma once
// Accounting units (核算单位) without their window: the unit list tzrb\hsdw.edb, the unit folders
// hsk\<code> made from the template ys\hsk\1001, the input checks and the commands that create,
// change and delete a unit.
//
// A code is 1 to 9 digits without a leading zero, and a unit's folder is always hsk\ + the text of
// the stored number, so no typed text ever reaches a path and nothing outside hsk\<digits> is
// touched. Each command checks the list inside its own change before writing, moves folders only
// by renames inside hsk, journaled with that change (rt::TableChange with the program folder as
// its journal folder), and commits last; a refusal or a failure at any step leaves the list, the
// operators' unit texts and the folders as they were, and a command killed at any step is finished
// or undone with its tables at the next start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sub_application_module.h"
#include "core/table_schema.h"
#include "runtime/table/table.h"

namespace tarvin {

// The five values of a unit as the window's boxes and grid rows hold them.
struct AccountingUnit {
  std::string code;  // 单位代码 as text
  std::string name;  // 单位名称
  std::string address;
  std::string legal_representative;
  std::string telephone;  // kept in 单位税号
  friend bool operator==(const AccountingUnit&, const AccountingUnit&) = default;
};

// hsdw.edb's five fields, and dwxx.edb's twelve text fields (a unit's counterparties).
const std::vector<rt::FieldDesc>& AccountingUnitFields();
const std::vector<rt::FieldDesc>& CounterpartyInfoFields();

// The unit the template ys\hsk\1001 is: the one unit of a new mode-21 installation.
inline constexpr int kTemplateUnitCode = 1001;
inline constexpr std::string_view kTemplateUnitName = "xdcllddtp";

// A unit's scratch wl.edb: the detail balance layout without 年 and 月 (the counterparty report's).
const std::vector<rt::FieldDesc>& CounterpartyScratchFields();

// The program folder's chart settings file.
inline constexpr std::string_view kChartSettingsFile = "cspz.ini";
// The chart of the settings file cspz.ini (section 配置) as records: "一级" gives zzkm.edb's
// (parts 1, 2, 3, 5 and 6 of each account; one of fewer than six parts is none), "明细" gives
// slkm.edb's (parts 1 to 3 in fields 3, 4 and 6). Blank accounts are skipped.
std::vector<std::vector<rt::Value>> ConfigGeneralAccounts(const std::string& config_file);
std::vector<std::vector<rt::Value>> ConfigDetailAccounts(const std::string& config_file);

// Declares the template unit ys\hsk\1001 of mode 21: hsk's tables again under hsk\1001, with
// dwxx and wl, so the thirteen tables a unit has; zzkm and slkm hold the chart of `config_file`,
// as mode 21 builds none at first run.
void RegisterUnitTemplateTables(TableSchemaRegistry& registry, const std::string& config_file);

// Writes tzrb\hsdw.edb with the template unit as its one record, keyed with `password`. False
// when it cannot be made.
bool CreateTemplateUnitList(const std::string& path, std::string_view password);

// The tables a new unit receives empty.
inline constexpr std::string_view kNewUnitEmptyList =
    "bb|mxbb|zzkm|slkm|dlkm|dwxx|fpfa|fpfamb|pz|wl|管理费用fzpz|管理费用fzpzmb";

// <program folder>\tzrb\hsdw.edb, <program folder>\hsk and the template ys\hsk\1001.
std::string UnitListPath(const SharedContext& context);
std::string UnitsFolder(const SharedContext& context);
std::string UnitTemplateFolder(const SharedContext& context);
// The typed code's number: 1 to 9 digits, the first not 0; nullopt for anything else.
std::optional<double> ParseUnitCode(std::string_view text);
// The text of a stored code ("1001"); the run time's number text for a code that is no whole
// number.
std::string UnitCodeText(double code);
// hsk\<code> of a stored code; empty when the code is no valid code, so no folder is named.
std::string UnitFolderPath(const SharedContext& context, double code);

// The units of hsdw.edb in stored order, read by field name, the code as UnitCodeText. False when
// the table does not open; UnitListUnreadText then says so with the file and the reason.
bool LoadAccountingUnits(const SharedContext& context, std::vector<AccountingUnit>& units);
bool LoadAccountingUnits(const SubApplicationModule& module, std::vector<AccountingUnit>& units);
std::string UnitListUnreadText(const SharedContext& context);

struct UnitMessage {
  std::string text;
  int icon = 0;
  friend bool operator==(const UnitMessage&, const UnitMessage&) = default;
};

struct UnitOutcome {
  bool done = false;
  // What the window shows, in order, in the system instance's box (kind 0).
  std::vector<UnitMessage> messages;
  // Some operator's 单位 text changed: the rights window must show its group again.
  bool operator_texts_changed = false;
};

// Tests make one step fail.
enum class UnitStep {
  kNone,
  kCopyTemplate,   // CreateUnit: the copy into the temporary folder
  kEmptyTables,    // CreateUnit: emptying the twelve tables
  kBackup,         // DeleteUnit: the copies into lsk
  kMoveFolder,     // DeleteUnit: moving the folder aside
  kListWrite,      // the write of hsdw.edb
  kOperatorWrite,  // the write of pswd.edb
  kRename,         // the rename of the unit folder into place
  kCommit,
};

// The checks of a new unit and of a changed unit (the record `self`, counted from 1, may keep its
// own code and name): "请填写单位代码和单位名称", "单位代码只能是数字，且不能以0开头", a name longer
// than its field ("单位名称不能超过60个字节，请修改"), a name holding a separator of the operators'
// 单位 texts (SeparatorFault: "“甲!乙”中不能有分隔符“!”，请修改"), then "单位代码或名称重复，请修改" (new) or
// "代码或名称重复，请修改" (edit). Codes are equal within 1e-7, names byte for byte. An empty text when the
// unit passes.
std::string NewUnitRefusal(const rt::TableFile& list, const AccountingUnit& unit);
std::string UnitEditRefusal(const rt::TableFile& list, const AccountingUnit& unit, int self);

// Every login needs a unit: the last one goes only once another has taken its place.
inline constexpr std::string_view kOnlyUnitDeleteRefusal = "只有一个核算单位，不能删除，否则不能登陆";
inline constexpr std::string_view kOnlyUnitWayForward = "请先新建另一个核算单位，以其登录后再删除";

// The unit the session logged in with keeps its folder while the session runs.
inline constexpr std::string_view kLoggedInUnitDeleteRefusal =
    "当前登录的核算单位不能删除，请以其他核算单位登录后再删除";
inline constexpr std::string_view kLoggedInUnitCodeRefusal =
    "当前登录的核算单位不能修改单位代码，请以其他核算单位登录后再修改";

// 保存: the checks, then the template copied and its twelve tables emptied in a folder the change
// builds under hsk, the record appended and the folder renamed into hsk\<code> before the commit.
// Any failure, an existing non-empty folder of the code included, gives "添加失败" (icon 16).
UnitOutcome CreateUnit(const SubApplicationModule& module, const AccountingUnit& unit,
                       UnitStep fail_at = UnitStep::kNone);

// 修改 of the unit the grid row `old` shows (its code and name): the record of that code and name
// is found inside the change ("单位代码不存在，…" then "修改失败" when it is gone), checked
// against the others, written, and every operator's pair of the old code becomes the new name and
// code in the same change; a new code renames the folder inside hsk before the commit, and is
// refused for the logged-in unit (kLoggedInUnitCodeRefusal). Success:
// "修改成功"; a failure: "修改失败", everything as it was.
UnitOutcome ChangeUnit(const SubApplicationModule& module, const AccountingUnit& old,
                       const AccountingUnit& unit, UnitStep fail_at = UnitStep::kNone);

// 删除 of the unit of `code_text` (the grid's column 0), once the operator has confirmed: refused
// with kOnlyUnitDeleteRefusal and its way forward on the next line, and the logged-in unit with
// kLoggedInUnitDeleteRefusal, before any backup; then pswd.edb and hsdw.edb are
// copied to lsk, and in one change the folder is set aside and the record and the operators'
// pairs of the code go; the folder is removed once the change commits. A failure puts the folder
// back and shows "操作失败" (icon 16).
UnitOutcome DeleteUnit(const SubApplicationModule& module, std::string_view code_text,
                       UnitStep fail_at = UnitStep::kNone);

// An operator's 单位 field ("|" between operators, "&" between pairs, name!code in a pair) with
// every pair of `code` replaced by `pair`, or removed when `pair` is empty.
std::string ReplaceUnitPairs(std::string_view units_field, double code, std::string_view pair);

// Tests make one step of 开始导入 fail.
enum class ChartImportStep { kNone, kSnapshot, kGeneral, kThreeColumn, kCommit };

// 开始导入 of 会计设置导入: the chart of the unit `code_text` (the code list's chosen item, empty
// when none) replaces zzkm.edb and slkm.edb of `target_folder`. Both tables are first copied to lsk,
// so a unit may import its own chart, then both are refilled in one change: both or neither.
// "请选择一个被导入单位" without a chosen unit; "导入成功", or on any failure "导入失败" (icon 16)
// after the engine's reason when it gave one ("“余额”不是有效的数字（第3条记录），导入失败"). A
// detail of the target the imported chart lacks would be deleted: while the target's books hold
// it (voucher lines, balances, as its key holders say) the import is refused and says which. So is a
// chart without a built-in detail (kBuiltInDetails) the postings book by name, naming it.
UnitOutcome ImportAccountChart(const SubApplicationModule& module, std::string_view code_text,
                               const std::string& target_folder,
                               ChartImportStep fail_at = ChartImportStep::kNone);

}  // namespace tarvin
