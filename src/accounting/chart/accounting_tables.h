#pragma once
// The tables of an accounting unit's folder and the ones the template unit ships in ys\hsk: the
// chart of accounts (zzkm, slkm, dlkm), the voucher table (pz), the summary journal (zzk), the
// balance tables (bb, mxbb), the allocation schemes (fpfa, fpfamb), the allocation tables of
// the multi-column account 管理费用 and the counterparties (dwxx, fields in accounting_units.h).
// Field names and order are what every accounting reader relies on; the text widths are ours.
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// zzkm.edb: 总账科目, 方向, 快捷方式, 编号, 属性.
const std::vector<rt::FieldDesc>& GeneralAccountFields();
// slkm.edb: two spare fields, 总账科目, 明细科目, 挂账金额, 方向.
const std::vector<rt::FieldDesc>& DetailAccountFields();
// dlkm.edb: two spare fields, 总账科目, 明细科目, 方向.
const std::vector<rt::FieldDesc>& MultiColumnDetailFields();
// pz.edb: the 25 fields of a voucher line.
const std::vector<rt::FieldDesc>& VoucherLineFields();
// The width in bytes of the pz.edb Text field `name` (0 for another name), for callers that keep the
// start of a text they composed.
std::size_t VoucherTextWidth(std::string_view name);
// zzk.edb: nine fields, each as the field of the same name in pz.edb.
const std::vector<rt::FieldDesc>& SummaryJournalFields();
// bb.edb and mxbb.edb.
const std::vector<rt::FieldDesc>& MonthlyBalanceFields();
const std::vector<rt::FieldDesc>& DetailBalanceFields();
// A new empty table of these fields under the table password; false when either step fails.
bool CreateKeyedTable(std::string_view path, const std::vector<rt::FieldDesc>& fields,
                      std::string_view password);
// <account>fzpz.edb and <account>fzpzmb.edb: the ten fixed fields (摘要 and 方向 as pz.edb's), then
// one amount per detail account, in list order; empty names give no field. The multi-column
// ledger's working tables take the same fields.
std::vector<rt::FieldDesc> AllocationLineFields(const std::vector<std::string>& details);

// fpfa.edb and fpfamb.edb: the allocation schemes, 总账科目, 方案名称, 明细科目, 分配比例.
const std::vector<rt::FieldDesc>& AllocationSchemeFields();

// The template unit's multi-column account and its detail accounts (工资 among them, which payroll
// posts to).
inline constexpr std::string_view kManagementExpenseAccount = "管理费用";
const std::vector<std::string>& ManagementExpenseDetails();

// The ways forward of the books' refusals (WayForward in core/key_holders.h): a detail whose
// lines leave a balance is settled by a voucher; an opening figure is set back to 0 in 上年初始化;
// a detail of its own that vouchers use goes once they no longer use it.
inline constexpr std::string_view kSettleBalanceWayForward = "请先结清余额后再删除";
inline constexpr std::string_view kOpeningBalanceWayForward = "请先在上年初始化中将其余额改为0";
inline constexpr std::string_view kVoucherLinesWayForward = "请先删除或修改用到该科目的凭证";
// An operator keeps the vouchers he made by hand: only he may change or delete them.
inline constexpr std::string_view kOwnVouchersWayForward =
    "请以该操作员登录，在凭证中删除其填制的凭证后再删除";

// The sweep's two samples of a detail account (KeySample::name): the chart keeps a 三栏 detail in
// slkm.edb and a 多栏 one in dlkm.edb, each with buttons of its own.
inline constexpr std::string_view kThreeColumnSample = "三栏明细";
inline constexpr std::string_view kMultiColumnSample = "多栏明细";
// The holder table of a 多栏 detail's column: its account's allocated lines.
inline constexpr std::string_view kAllocatedColumnHolder = "{A}fzpz";

// Declares the template unit's tables in hsk.
void RegisterAccountingTables(TableSchemaRegistry& registry);
// Declares what every unit's books hold of a detail account (its record in slkm.edb or dlkm.edb,
// its voucher lines, its balance rows in mxbb.edb, its counterparty data in dwxx.edb, each under its
// first-level account, and a 多栏 detail's column of <account>fzpz.edb), and the chart's rename and
// delete of a 三栏 detail and delete of a 多栏 one as the paths that change it. A party's or
// warehouse's name is such a detail where their holders say so.
void RegisterAccountingKeyHolders(KeyHolderRegistry& registry);
// The allocation tables of every multi-column account, named by the account: what a restore asks
// of them is the ten fixed fields; the details are the shop's.
const std::vector<ShopShapedTable>& ShopShapedAccountingTables();

}  // namespace tarvin
