#include "accounting/chart/accounting_tables.h"

#include <cmath>
#include <map>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/multi_column_structure.h"
#include "accounting/chart/voucher_line.h"
#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"

namespace tarvin {
namespace {

using rt::FieldDesc;
using rt::FieldType;

// Widths shared by every table that names an account, so a name fits wherever it goes; detail
// accounts carry party names.
constexpr int kAccountWidth = 18;
constexpr int kDetailWidth = 50;
constexpr int kDirectionWidth = 2;
constexpr int kPersonWidth = 20;

std::string FolderPath(std::string_view table) { return "hsk\\" + std::string(table); }

double Period(const rt::TableFile& row) { return row.ReadNumber("年") * 100 + row.ReadNumber("月"); }

// A detail's balance in one unit's books (`folder`), debit − credit, to the cent: the latest
// opening or carried row of mxbb (its 余额 by its 方向; a carried row sums every earlier month) and
// the voucher lines of the months after it, or every line when the detail has no such row. A table
// that is there but cannot be read is named with the engine's reason.
SettledBalance DetailBalanceIn(std::string_view folder, std::string_view password, const KeyRef& detail) {
  double balance = 0;
  double after = -1;
  const std::string balances = rt::JoinPath(folder, "mxbb.edb");
  if (rt::FileExists(balances)) {
    rt::TableFile rows;
    if (!rows.Open(balances, password)) return {0, TableUnread(balances)};
    rt::TableFilter filter;
    filter.Equals("总账科目", detail.account).Equals("明细科目", detail.name);
    for (bool found = rows.First() && rows.Find(filter); found; found = rows.Next() && rows.Find(filter)) {
      if (Period(rows) < after) continue;
      after = Period(rows);
      const double stated = rows.ReadNumber("余额");
      balance = rows.ReadText("方向") == "假" ? -stated : stated;
    }
    if (!rows.AtEnd()) return {0, TableUnread(balances)};
  }
  rt::TableFile lines;
  const std::string vouchers = rt::JoinPath(folder, "pz.edb");
  if (!lines.Open(vouchers, password)) return {0, TableUnread(vouchers)};
  rt::TableFilter filter;
  filter.Equals("核算科目", detail.account).Equals("明细科目", detail.name);
  for (bool found = lines.First() && lines.Find(filter); found; found = lines.Next() && lines.Find(filter))
    if (Period(lines) > after) balance += lines.ReadNumber("借方金额") - lines.ReadNumber("贷方金额");
  if (!lines.AtEnd()) return {0, TableUnread(vouchers)};
  return {Cents(balance)};
}

}  // namespace

const std::vector<FieldDesc>& GeneralAccountFields() {
  static const std::vector<FieldDesc> fields = {
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"方向", FieldType::Text, kDirectionWidth},
      {"快捷方式", FieldType::Text, 20},
      {"编号", FieldType::Text, 20},
      {"属性", FieldType::Integer, 4},
  };
  return fields;
}

const std::vector<FieldDesc>& DetailAccountFields() {
  static const std::vector<FieldDesc> fields = {
      {"编号", FieldType::Text, 20},
      {"备注", FieldType::Text, 20},
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"明细科目", FieldType::Text, kDetailWidth, {}, true},
      {"挂账金额", FieldType::Double, 8},
      {"方向", FieldType::Text, kDirectionWidth},
  };
  return fields;
}

const std::vector<FieldDesc>& MultiColumnDetailFields() {
  // An expense detail is what a 日常报销 is made out to, and the detail its voucher lines book.
  static const std::vector<FieldDesc> fields = {
      {"编号", FieldType::Text, 20},
      {"备注", FieldType::Text, 20},
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"明细科目",
       FieldType::Text,
       kDetailWidth,
       {},
       true,
       Flows({FinanceNamePlaces(false), GoesTo({FolderPath("pz"), VoucherLineFields(), "明细科目"})})},
      {"方向", FieldType::Text, kDirectionWidth},
  };
  return fields;
}

const std::vector<FieldDesc>& VoucherLineFields() {
  static const std::vector<FieldDesc> fields = {
      {"年", FieldType::Double, 8},
      {"月", FieldType::Double, 8},
      {"日", FieldType::Double, 8},
      {"号", FieldType::Integer, 4},
      {"行次", FieldType::Integer, 4},
      {"颜色", FieldType::Text, 4},
      {"摘要", FieldType::Text, 60},
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"核算科目", FieldType::Text, kAccountWidth},
      {"明细科目", FieldType::Text, kDetailWidth, {}, true},
      {"借方金额", FieldType::Double, 8},
      {"贷方金额", FieldType::Double, 8},
      {"方向", FieldType::Text, kDirectionWidth},
      {"备用金额一", FieldType::Double, 8},
      {"备用金额二", FieldType::Double, 8},
      {"附件", FieldType::Integer, 4},
      {"会计主管", FieldType::Text, kPersonWidth},
      {"出纳", FieldType::Text, kPersonWidth},
      {"审核", FieldType::Text, kPersonWidth},
      {"制单", FieldType::Text, kPersonWidth},
      {"余额", FieldType::Double, 8},
      {"对账信息", FieldType::Text, 100},
      {"单据编号", FieldType::Text, 30},
      {"工资结构", FieldType::Text, 30},
      {"系统生成", FieldType::Logical, 1},
  };
  return fields;
}

bool CreateKeyedTable(std::string_view path, const std::vector<FieldDesc>& fields,
                      std::string_view password) {
  if (!rt::CreateTable(path, fields)) return false;
  rt::TableFile table;
  return table.Open(path, "") && table.ChangePassword(password);
}

std::size_t VoucherTextWidth(std::string_view name) {
  for (const FieldDesc& field : VoucherLineFields())
    if (field.type == FieldType::Text && field.name == name) return static_cast<std::size_t>(field.length);
  return 0;
}

const std::vector<FieldDesc>& SummaryJournalFields() {
  static const std::vector<FieldDesc> fields = [] {
    std::vector<FieldDesc> picked = SourceFields(
        VoucherLineFields(), {"年", "月", "日", "号", "摘要", "总账科目", "借方金额", "贷方金额", "方向"});
    // A summary's 摘要 joins its range and its signatures by "&".
    for (FieldDesc& field : picked)
      if (field.name == "摘要") field.separators = "&";
    return picked;
  }();
  return fields;
}

const std::vector<FieldDesc>& MonthlyBalanceFields() {
  static const std::vector<FieldDesc> fields = {
      {"年", FieldType::Double, 8},
      {"月", FieldType::Double, 8},
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"借方金额", FieldType::Double, 8},
      {"贷方金额", FieldType::Double, 8},
      {"余额", FieldType::Double, 8},
      {"方向", FieldType::Text, kDirectionWidth},
  };
  return fields;
}

const std::vector<FieldDesc>& DetailBalanceFields() {
  static const std::vector<FieldDesc> fields = {
      {"年", FieldType::Double, 8},
      {"月", FieldType::Double, 8},
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"明细科目", FieldType::Text, kDetailWidth, {}, true},
      {"借方金额", FieldType::Double, 8},
      {"贷方金额", FieldType::Double, 8},
      {"余额", FieldType::Double, 8},
      {"方向", FieldType::Text, kDirectionWidth},
  };
  return fields;
}

std::vector<FieldDesc> AllocationLineFields(const std::vector<std::string>& details) {
  // 摘要 and 方向 are the voucher line's own: the multi-column ledger lists both kinds of row in one
  // table, so an allocation row holds whatever a line holds.
  std::vector<FieldDesc> fields = {
      {"年", FieldType::Integer, 4},
      {"月", FieldType::Integer, 4},
      {"日", FieldType::Integer, 4},
      {"号", FieldType::Integer, 4},
      SourceField(VoucherLineFields(), "摘要"),
      {"借方金额", FieldType::Double, 8},
      {"贷方金额", FieldType::Double, 8},
      {"余额", FieldType::Double, 8},
      {"行次", FieldType::Integer, 4},
      SourceField(VoucherLineFields(), "方向"),
  };
  for (const std::string& detail : details)
    if (!detail.empty()) fields.push_back({detail, FieldType::Double, 8});
  return fields;
}

const std::vector<FieldDesc>& AllocationSchemeFields() {
  static const std::vector<FieldDesc> fields = {
      {"总账科目", FieldType::Text, kAccountWidth, {}, true},
      {"方案名称", FieldType::Text, 40, {}, true},
      {"明细科目", FieldType::Text, kDetailWidth, {}, true},
      {"分配比例", FieldType::Double, 8},
  };
  return fields;
}

const std::vector<std::string>& ManagementExpenseDetails() {
  static const std::vector<std::string> details = {"工资", "房租", "水电费", "办公费", "差旅费", "其他"};
  return details;
}

void RegisterAccountingTables(TableSchemaRegistry& registry) {
  const std::string account(kManagementExpenseAccount);
  std::vector<std::vector<rt::Value>> management_details;
  for (const std::string& detail : ManagementExpenseDetails())
    management_details.push_back({"", "", account, detail, "真"});
  registry.Register({FolderPath("zzkm"), GeneralAccountFields(), {}});
  for (const ShopShapedTable& shape : ShopShapedAccountingTables()) registry.DeclareShape(shape);
  registry.Register({FolderPath("slkm"), DetailAccountFields(), {}});
  registry.Register({FolderPath("dlkm"), MultiColumnDetailFields(), std::move(management_details)});
  registry.Register({FolderPath("pz"), VoucherLineFields(), {}});
  registry.Register({FolderPath("zzk"), SummaryJournalFields(), {}});
  registry.Register({FolderPath("bb"), MonthlyBalanceFields(), {}});
  registry.Register({FolderPath("mxbb"), DetailBalanceFields(), {}});
  registry.Register({FolderPath("dwxx"), CounterpartyInfoFields(), {}});
  registry.Register({FolderPath("fpfa"), AllocationSchemeFields(), {}});
  registry.Register({FolderPath("fpfamb"), AllocationSchemeFields(), {}});
  registry.Register({FolderPath(account + "fzpz"), AllocationLineFields(ManagementExpenseDetails()), {}});
  registry.Register({FolderPath(account + "fzpzmb"), AllocationLineFields(ManagementExpenseDetails()), {}});
}

void RegisterAccountingKeyHolders(KeyHolderRegistry& registry) {
  const auto detail = [](std::string table, std::string field, std::string account_field) {
    KeyHolder holder;
    holder.kind = KeyKind::kDetailAccount;
    holder.scope = HolderScope::kEveryUnit;
    holder.table = std::move(table);
    holder.field = std::move(field);
    holder.where = {{std::move(account_field), "{A}"}};
    return holder;
  };
  KeyHolder record = detail("slkm", "明细科目", "总账科目");
  record.record = true;
  // A party's 挂账金额 is kept in its detail's record by the party's window, which sets it back.
  record.figures = {{"挂账金额", "有挂账金额", "请先在{W}中将挂账金额改为0", true}};
  registry.Declare(std::move(record));
  // The voucher lines book a detail through 核算科目; any line of any year keeps it. The opening
  // lines 上年初始化 stores (号 0) are no voucher: the zero ones it lists every detail with on its
  // 本明 tab hold nothing back and go with the detail, one with an amount keeps it as a balance does.
  const auto opening_line = [](const rt::TableFile& row) {
    return row.ReadNumber("号") == 0 && row.ReadText("摘要") == kOpeningLineSummary;
  };
  const auto has_amount = [](const rt::TableFile& row) {
    for (const char* field : {"借方金额", "贷方金额", "余额"})
      if (std::abs(row.ReadNumber(field)) > 1e-7) return true;
    return false;
  };
  KeyHolder lines = detail("pz", "明细科目", "核算科目");
  // A party's or warehouse's detail whose lines net to nothing is its history: the party or the
  // warehouse may go, the detail staying in the chart for the ledgers.
  lines.settled_balance = DetailBalanceIn;
  lines.credit_side = [](std::string_view folder, std::string_view password, std::string_view account) {
    const std::map<std::string, std::string> sides =
        ChartDirections(rt::JoinPath(folder, "zzkm.edb"), password);
    const auto side = sides.find(std::string(account));
    return side != sides.end() && side->second == "假";
  };
  lines.holds = [opening_line, has_amount](const rt::TableFile& row, const KeyRef&) {
    return !opening_line(row) || has_amount(row);
  };
  lines.phrase_of = [opening_line](const rt::TableFile& row) {
    return std::string(opening_line(row) ? "已有余额数据且金额不为0" : "已制作凭证");
  };
  lines.way_forward_of = [opening_line](const rt::TableFile& row) {
    return std::string(opening_line(row) ? kOpeningBalanceWayForward : kVoucherLinesWayForward);
  };
  lines.history_way_forward = std::string(kSettleBalanceWayForward);
  lines.seed = [](rt::TableFile& table, const KeyRef& key, bool with_figure) {
    VoucherLineRecord line;
    line.摘要 = std::string(kOpeningLineSummary);
    line.总账科目 = line.核算科目 = key.account;
    line.明细科目 = key.name;
    line.借方金额 = with_figure ? 1 : 0;
    // An opening line without a side, for the holders' sweep: no window writes it.
    return WriteVoucherLine(table, ChartSides(), line);
  };
  registry.Declare(std::move(lines));
  // The zero rows the opening window lists every detail with hold nothing back.
  KeyHolder balances = detail("mxbb", "明细科目", "总账科目");
  balances.figures = {{"借方金额", {}}, {"贷方金额", {}}, {"余额", {}}};
  balances.phrase = "已有余额数据且金额不为0";
  balances.way_forward = std::string(kOpeningBalanceWayForward);
  registry.Declare(std::move(balances));
  // The opening window keeps a detail's contact data under its name as 单位名称.
  registry.Declare(detail("dwxx", "单位名称", "总账科目"));
  // A 多栏 detail's own record; the books above hold it as they hold a 三栏 one.
  KeyHolder multi_column = detail("dlkm", "明细科目", "总账科目");
  multi_column.record = true;
  registry.Declare(std::move(multi_column));
  // Its column of the account's allocated lines: a share not 0 keeps it. The rows are other lines'
  // too and stay; the column goes with the next structure build.
  KeyHolder column;
  column.kind = KeyKind::kDetailAccount;
  column.scope = HolderScope::kEveryUnit;
  column.table = std::string(kAllocatedColumnHolder);
  column.figures = {{"{N}", {}}};
  column.refusal = std::string(kAllocatedColumnRefusal);
  column.way_forward = std::string(kVoucherLinesWayForward);
  column.rows_go = false;
  registry.Declare(std::move(column));

  // 制单 names the operator who made the voucher: only he changes or deletes it in the voucher
  // window, so a rename of him reaches every unit's lines (every year's), and he is kept while a
  // voucher he made by hand stands. A system-made voucher is changed by no one: history, which keeps
  // a deleted maker's name from a new operator.
  KeyHolder maker;
  maker.kind = KeyKind::kOperator;
  maker.scope = HolderScope::kEveryUnit;
  maker.table = "pz";
  maker.field = "制单";
  maker.holds = [](const rt::TableFile& row, const KeyRef&) {
    return row.ReadNumber("号") != 0 && !row.ReadLogical("系统生成");
  };
  maker.reserves_name = true;
  maker.phrase = "已制作凭证";
  maker.way_forward = std::string(kOwnVouchersWayForward);
  maker.rows_go = false;
  maker.seed = [](rt::TableFile& table, const KeyRef& key, bool with_figure) {
    const rt::DateTime today = rt::Today();
    VoucherLineRecord line;
    line.年 = today.Year();
    line.月 = today.Month();
    line.日 = today.Day();
    line.号 = NextVoucherNumber(table, today.Year(), today.Month());
    line.行次 = 1;
    line.摘要 = "扫查凭证";
    line.总账科目 = line.核算科目 = "现金";
    line.方向 = "真";
    line.制单 = key.name;
    line.系统生成 = !with_figure;
    return line.号 > 0 && WriteVoucherLine(table, ChartSides(), line);
  };
  registry.Declare(std::move(maker));

  // The sweep's details live under a 三栏 account of the shipped chart that no party owns, and
  // under its 多栏 account, whose structure is built again with each, as 科目设置's 创建 builds it.
  registry.DeclareSample({KeyKind::kDetailAccount,
                          [](const SharedContext& context, int n) -> std::optional<KeyRef> {
                            const AccountingModule module(context);
                            const std::string name = "扫查明细" + std::to_string(n);
                            if (!AddThreeColumnDetail(module, "银行存款", name, false).done)
                              return std::nullopt;
                            return KeyRef{{}, name, "银行存款"};
                          },
                          std::string(kThreeColumnSample)});
  registry.DeclareSample({KeyKind::kDetailAccount,
                          [](const SharedContext& context, int n) -> std::optional<KeyRef> {
                            const AccountingModule module(context);
                            const std::string account(kManagementExpenseAccount);
                            const std::string name = "扫查多栏" + std::to_string(n);
                            std::vector<std::string> listed;
                            if (!AddMultiColumnDetail(module, account, name, false).done ||
                                !ReadDetailNames(module, "dlkm.edb", account, listed) ||
                                !BuildMultiColumnStructure(module, account, listed).done)
                              return std::nullopt;
                            return KeyRef{{}, name, account};
                          },
                          std::string(kMultiColumnSample)});
  registry.DeclarePath({KeyKind::kDetailAccount, "科目设置 修改明细", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          const AccountingModule module(context);
                          const ChartOutcome outcome =
                              RenameThreeColumnDetail(module, key.account, key.name, to);
                          return KeyPathResult{outcome.done, outcome.message};
                        },
                        std::string(kThreeColumnSample)});
  registry.DeclarePath({KeyKind::kDetailAccount, "科目设置 删除明细", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          const AccountingModule module(context);
                          const ChartOutcome outcome = DeleteThreeColumnDetail(module, key.account, key.name);
                          return KeyPathResult{outcome.done, outcome.message};
                        },
                        std::string(kThreeColumnSample)});
  registry.DeclarePath({KeyKind::kDetailAccount, "科目设置 -删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          const AccountingModule module(context);
                          const ChartOutcome outcome = DeleteMultiColumnDetail(module, key.account, key.name);
                          return KeyPathResult{outcome.done, outcome.message};
                        },
                        std::string(kMultiColumnSample)});
}

const std::vector<ShopShapedTable>& ShopShapedAccountingTables() {
  static const std::vector<ShopShapedTable> tables = {
      {"hsk", {"fzpz.edb", "fzpzmb.edb"}, true, AllocationLineFields({}), true, {rt::FieldType::Double}}};
  return tables;
}

}  // namespace tarvin
