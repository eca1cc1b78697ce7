#include "accounting/chart/account_chart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/key_change.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kThreeColumnTable = "slkm.edb";
constexpr std::string_view kMultiColumnTable = "dlkm.edb";
constexpr std::string_view kGeneralTable = "zzkm.edb";
constexpr std::string_view kGeneralBalanceTable = "bb.edb";
constexpr std::string_view kDetailBalanceTable = "mxbb.edb";
constexpr std::string_view kCounterpartyTable = "dwxx.edb";
constexpr std::string_view kDetailLabel = "明细科目名称";

ChartOutcome Refused(std::string_view message) { return {false, std::string(message), 0, {}, 0}; }

// A failed write: its reason (the table and why), then the command's word.
ChartOutcome Failed(const std::string& reason, std::string_view word) {
  return {false, FailureText(reason, word), rt::kBoxCritical, reason, 0};
}

rt::TableFilter DetailFilter(std::string_view account_field, std::string_view account,
                             std::string_view detail) {
  rt::TableFilter filter;
  filter.Equals(account_field, std::string(account)).Equals("明细科目", std::string(detail));
  return filter;
}

bool HasRecord(rt::TableFile& table, const rt::TableFilter& filter) { return table.Count(filter) > 0; }

// The account's 方向 in zzkm.edb; none when the account is gone.
std::optional<std::string> StoredDirection(rt::TableFile& general, std::string_view account) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(account));
  if (!general.First() || !general.Find(filter)) return std::nullopt;
  return general.ReadText("方向");
}

// Why the account gives its detail no direction: gone, or none set.
std::string_view DirectionRefusal(const std::optional<std::string>& direction) {
  if (!direction) return "记录不存在";
  if (direction->empty()) return "请选择资金类型";
  return {};
}

// What refuses a new detail `name` of the account in `details` (slkm or dlkm): a name longer than
// its field, one the account already has, an empty one. Empty when it may be added.
std::string NewDetailRefusal(const AccountingModule& module, rt::TableFile& details, std::string_view account,
                             std::string_view name) {
  if (const auto limit = NamedFieldTooLong(details.Fields(), "明细科目", name, kDetailLabel))
    return TooLongMessage(*limit);
  // "工商银行" beside a stored "工商银行 " is the same detail: blanks at the ends are no part of a name.
  const KeyRef new_key{{}, {}, std::string(account)};
  if (HasRecord(details, DetailFilter("总账科目", account, name)) ||
      KeyNameTakenIn(module.Context(), KeyKind::kDetailAccount, details, name, new_key))
    return "名称重复，请修改";
  if (name.empty()) return "请填写明细科目名称";
  return {};
}

// A multi-column detail names a field of the account's structure tables beside their fixed ones;
// a second field of one name would make every later build of the structure fail, and a listed
// detail cannot be taken off the list again.
bool IsAllocationLineField(std::string_view name) {
  for (const rt::FieldDesc& field : AllocationLineFields({}))
    if (field.name == name) return true;
  return false;
}

// The account has details in `table` (slkm or dlkm, when the change holds it): an account's details
// are of one kind, whatever its list or 属性 shows.
bool HoldsDetails(rt::TableChange& change, const std::string& path, std::string_view account) {
  if (!rt::FileExists(path)) return false;
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(account));
  return change.Table(path).Count(filter) != 0;
}

// Writes 属性 of the account's zzkm record; false when the account is gone or the write fails.
bool WriteKind(rt::TableFile& general, std::string_view account, int kind) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(account));
  return general.First() && general.Find(filter) && general.Write("属性", kind);
}

// Runs `work` over the unit's tables of these names (the optional ones only when they exist) as
// one change: every file commits, or none does. False with the table and why in `failure` (which
// the work may set) when the change did not go through.
bool RunChartChange(const AccountingModule& module, const std::vector<std::string_view>& names,
                    const std::vector<std::string_view>& optional_names,
                    const std::function<bool(rt::TableChange&)>& work, std::string& failure) {
  const rt::ScopedSecret password = module.TablePassword();
  std::vector<rt::TableChange::File> files;
  for (std::string_view name : names) files.push_back({module.UnitTable(name), password.View()});
  for (std::string_view name : optional_names) {
    const std::string path = module.UnitTable(name);
    if (rt::FileExists(path)) files.push_back({path, password.View()});
  }
  rt::TableChange change;
  if (!change.Open(files)) {
    std::vector<std::string> paths;
    for (const rt::TableChange::File& file : files) paths.push_back(file.path);
    failure = TablesUnopened(paths, password.View());
    return false;
  }
  // Unless the work names the table it failed in, the first is the one the command writes.
  if (!work(change)) {
    if (failure.empty()) failure = TableUnwritten(files.front().path);
    change.Rollback();
    return false;
  }
  if (change.Commit()) return true;
  failure = TableUnwritten(files.front().path);
  return false;
}

}  // namespace

std::optional<TextLimit> NamedFieldTooLong(const std::vector<rt::FieldDesc>& fields, std::string_view field,
                                           std::string_view text, std::string_view label) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == field) return FirstTooLong(fields, {{static_cast<int>(i) + 1, text, label}});
  }
  return std::nullopt;
}

bool IsBuiltInDetail(std::string_view account, std::string_view detail) {
  return std::any_of(std::begin(kBuiltInDetails), std::end(kBuiltInDetails),
                     [&](const BuiltInDetail& built_in) {
                       return built_in.account == account && built_in.detail == detail;
                     });
}

std::string OwnedDetailRefusal(const AccountingModule& module, DetailCommand command,
                               std::string_view account, std::string_view detail,
                               std::string_view renamed_to) {
  const KeyHolderRegistry& registry = module.Context().key_holders;
  if (std::optional<std::string> undeclared = UndeclaredKindRefusal(
          registry, KeyKind::kDetailAccount, std::string(account) + "\\" + std::string(detail)))
    return *undeclared;
  const KeyHolder* owner = DetailOwnerOf(registry, account);
  if (owner == nullptr) return {};
  const bool party = owner->kind == KeyKind::kCustomer || owner->kind == KeyKind::kSupplier ||
                     owner->kind == KeyKind::kOtherReceivable;
  const std::string label(KeyKindLabel(owner->kind));
  const std::string window = owner->owner_window.empty() ? label + "设置" : owner->owner_window;
  // The record's rename carries the detail's records and lines, never a 多栏 column of its shares.
  if (command == DetailCommand::kAddMultiColumn) {
    if (party) return std::string(kPartyDetailMessage);
    return WithWayForward(
        std::string(account) + "的明细科目是" + label + "名称，随" + label + "改名，不能是多栏明细科目",
        "请添加为三栏明细科目");
  }
  // A warehouse's detail is deleted here, its history kept by the books' holders.
  if (command == DetailCommand::kDelete && !party) return {};
  const std::string unread = "无法确认明细科目是否为" + label + "名称；请先修复该文件";
  const KeyUse own = KeyRecordNamed(module.Context(), owner->kind, detail);
  if (!own.read) return UnreadText(own.read, unread);
  if (command == DetailCommand::kAdd) {
    // A record's detail its window did not make here (a card holder's 储值金, another unit's chart).
    if (own.held) return {};
    // A deleted record's lines: its detail is added to list them, and renamed to free the name.
    const KeyUse history =
        DetailHeldInBooks(module.Context(), KeyRef{{},
                                                   std::string(detail),
                                                   std::string(account),
                                                   rt::FolderPart(module.UnitTable(kThreeColumnTable))});
    if (!history.read) return UnreadText(history.read, "无法确认该明细科目是否已有凭证；请先修复该文件");
    if (history.held) return {};
    // A detail no record names would hold the name against the record added later.
    if (party) return std::string(kPartyDetailMessage);
    return WithWayForward(std::string(account) + "的明细科目是" + label + "名称，没有名为“" +
                              std::string(detail) + "”的" + label + "，不能添加",
                          "请先在" + window + "中添加该" + label + "，或填写已有" + label + "的名称");
  }
  // The record's name would no longer be its detail's: postings book under the record's name.
  if (own.held) {
    if (party) return std::string(kPartyDetailMessage);
    return WithWayForward(std::string(account) + "的明细科目“" + std::string(detail) + "”是" + label +
                              "名称，科目设置中不能修改",
                          "请在" + window + "中修改" + label + "名称，明细科目随之修改");
  }
  // A detail whose record is gone is a deleted record's history: the chart renames and deletes it
  // (its books' holders keep it from a delete while they hold it). Renamed, it frees the name.
  if (command == DetailCommand::kDelete) return {};
  // Another detail renamed to a record's name would take over that record's ledger.
  const KeyUse other = KeyRecordNamed(module.Context(), owner->kind, renamed_to);
  if (!other.read) return UnreadText(other.read, unread);
  return other.held ? "名称重复，请修改" : std::string();
}

bool ReadGeneralAccounts(const AccountingModule& module, std::vector<ChartAccountRow>& rows) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(module.UnitTable(kGeneralTable), table)) return false;
  rows.clear();
  for (bool more = table.First(); more; more = table.Next()) {
    ChartAccountRow row{table.ReadText("总账科目"), table.ReadText("快捷方式"), table.ReadText("方向"),
                        table.ReadText("编号"), static_cast<int>(table.ReadInt("属性"))};
    if (!row.name.empty()) rows.push_back(std::move(row));
  }
  return true;
}

bool ReadDetailNames(const AccountingModule& module, std::string_view table_name, std::string_view account,
                     std::vector<std::string>& names) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(module.UnitTable(table_name), table)) return false;
  names.clear();
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(account));
  for (bool found = table.First() && table.Find(filter); found; found = table.Next() && table.Find(filter))
    names.push_back(table.ReadText("明细科目"));
  return true;
}

int BalanceRowsWithAmounts(const AccountingModule& module, std::string_view account, std::string_view detail,
                           std::string* unread) {
  const rt::Condition with_amount = [](const rt::TableFile& row) {
    return std::fabs(row.ReadNumber("借方金额")) > 1e-7 || std::fabs(row.ReadNumber("贷方金额")) > 1e-7 ||
           std::fabs(row.ReadNumber("余额")) > 1e-7;
  };
  int rows = 0;
  for (const std::string_view name : {kGeneralBalanceTable, kDetailBalanceTable}) {
    if (!detail.empty() && name == kGeneralBalanceTable) continue;
    const std::string path = module.UnitTable(name);
    if (!rt::FileExists(path)) continue;
    const auto failed = [&path, unread] {
      if (unread != nullptr) *unread = TableUnread(path).Reason();
      return -1;
    };
    rt::TableFile balances;
    if (!module.OpenAccountingTable(path, balances)) return failed();
    rt::TableFilter filter;
    filter.Equals("总账科目", std::string(account));
    if (!detail.empty()) filter.Equals("明细科目", std::string(detail));
    const int count = balances.Count(rt::Selection(filter, with_amount));
    if (count < 0) return failed();
    rows += count;
  }
  return rows;
}

ChartOutcome AddThreeColumnDetail(const AccountingModule& module, std::string_view account,
                                  std::string_view name, bool multi_column_listed, ChartWriteStep fail_at) {
  if (multi_column_listed)
    return Refused(WithWayForward("存在多栏时不能添加三栏", kMultiColumnDetailsWayForward));
  if (account.empty()) return Refused("请选择总账科目名称");
  std::string refusal;
  std::string failure;
  const bool written = RunChartChange(
      module, {kThreeColumnTable, kGeneralTable}, {kMultiColumnTable},
      [&](rt::TableChange& change) {
        rt::TableFile& general = change.Table(module.UnitTable(kGeneralTable));
        rt::TableFile& details = change.Table(module.UnitTable(kThreeColumnTable));
        if (HoldsDetails(change, module.UnitTable(kMultiColumnTable), account)) {
          refusal = WithWayForward("存在多栏时不能添加三栏", kMultiColumnDetailsWayForward);
          return false;
        }
        const std::optional<std::string> direction = StoredDirection(general, account);
        refusal = DirectionRefusal(direction);
        if (refusal.empty()) refusal = NewDetailRefusal(module, details, account, name);
        if (refusal.empty()) refusal = OwnedDetailRefusal(module, DetailCommand::kAdd, account, name);
        if (!refusal.empty()) return false;
        if (!details.Append({rt::Value(), rt::Value(), std::string(account), std::string(name), rt::Value(),
                             *direction}) ||
            fail_at == ChartWriteStep::kDetails) {
          failure = TableUnwritten(module.UnitTable(kThreeColumnTable));
          return false;
        }
        if (!WriteKind(general, account, kThreeColumnAccount) || fail_at == ChartWriteStep::kGeneral) {
          failure = TableUnwritten(module.UnitTable(kGeneralTable));
          return false;
        }
        return true;
      },
      failure);
  if (!refusal.empty()) return Refused(refusal);
  if (!written) return Failed(failure, "添加失败");
  return {true, {}, 0, {}, kThreeColumnAccount};
}

namespace {

// The chart's write steps that a key change's holders take, by the table they write.
std::function<bool(std::string_view)> HolderProbe(ChartWriteStep fail_at) {
  std::string_view table;
  switch (fail_at) {
    case ChartWriteStep::kVouchers:
      table = "pz.edb";
      break;
    case ChartWriteStep::kDetailBalances:
      table = kDetailBalanceTable;
      break;
    case ChartWriteStep::kCounterparties:
      table = kCounterpartyTable;
      break;
    default:
      return {};
  }
  return [table](std::string_view path) { return !rt::EqualsIgnoreCase(rt::FileNamePart(path), table); };
}

// The detail `name` of `account` in this unit's chart: its holders are this unit's books only.
KeyRef UnitDetail(const AccountingModule& module, std::string_view account, std::string_view name) {
  return KeyRef{
      {}, std::string(name), std::string(account), rt::FolderPart(module.UnitTable(kThreeColumnTable))};
}

// What a refused or failed key change of a detail says.
ChartOutcome KeyRefusal(const KeyChangeResult& result, std::string_view fallback) {
  switch (result.outcome) {
    case KeyOutcome::kMissing:
      return Refused("记录不存在");
    case KeyOutcome::kTaken:
      return Refused("名称重复，请修改");
    case KeyOutcome::kTooLong:
      return Refused(TooLongMessage(result.too_long));
    case KeyOutcome::kHeld:
      return Refused(result.refusal);
    case KeyOutcome::kDone:
    case KeyOutcome::kFailed:
      break;
  }
  return Failed(result.refusal, fallback);
}

}  // namespace

ChartOutcome RenameThreeColumnDetail(const AccountingModule& module, std::string_view account,
                                     std::string_view from, std::string_view to, ChartWriteStep fail_at) {
  if (account.empty()) return Refused("请选择总账科目名称");
  if (IsBuiltInDetail(account, from)) return Refused(kBuiltInRenameMessage);
  if (to.empty()) return Refused("请填写明细科目名称");
  if (const std::string owned = OwnedDetailRefusal(module, DetailCommand::kRename, account, from, to);
      !owned.empty())
    return Refused(owned);
  std::string refusal;
  KeyChange change;
  change.kind = KeyKind::kDetailAccount;
  change.keys = {UnitDetail(module, account, from)};
  change.rename_to = std::string(to);
  change.own_tables = {module.UnitTable(kThreeColumnTable), module.UnitTable(kGeneralTable)};
  // This unit's books follow as the key's holders; its detail takes its account's 方向 too.
  change.work = [&](rt::TableChange& tables) {
    const std::optional<std::string> direction =
        StoredDirection(tables.Table(module.UnitTable(kGeneralTable)), account);
    if (const std::string_view no_direction = DirectionRefusal(direction); !no_direction.empty()) {
      refusal = no_direction;
      return false;
    }
    // The key change finds a 多栏 detail of that name too: 按钮27 renames 三栏 ones only, and its
    // column in the allocation table would not follow.
    rt::TableFile& details = tables.Table(module.UnitTable(kThreeColumnTable));
    if (!details.First() || !details.Find(DetailFilter("总账科目", account, from))) {
      refusal = "记录不存在";
      return false;
    }
    return details.Write({{"明细科目", std::string(to)}, {"方向", *direction}}) &&
           fail_at != ChartWriteStep::kDetails;
  };
  change.probe = HolderProbe(fail_at);
  const KeyChangeResult result = ChangeKey(module.Context(), change);
  if (!refusal.empty()) return Refused(refusal);
  if (result.outcome != KeyOutcome::kDone) return KeyRefusal(result, "修改失败");
  return {true, {}, 0, {}, 0};
}

ChartOutcome DeleteThreeColumnDetail(const AccountingModule& module, std::string_view account,
                                     std::string_view name, ChartWriteStep fail_at) {
  if (IsBuiltInDetail(account, name)) return Refused(kBuiltInDeleteMessage);
  if (const std::string owned = OwnedDetailRefusal(module, DetailCommand::kDelete, account, name);
      !owned.empty())
    return Refused(owned);
  int kind = 0;
  std::string refusal;
  KeyChange change;
  change.kind = KeyKind::kDetailAccount;
  change.keys = {UnitDetail(module, account, name)};
  change.own_tables = {module.UnitTable(kThreeColumnTable), module.UnitTable(kGeneralTable)};
  // The holders keep the detail while a line of any year or a balance row with an amount uses it;
  // otherwise its records go, and this unit's account is a plain one again without details. A 多栏
  // detail of that name is 超级按钮3's: this one would turn its account plain.
  change.work = [&](rt::TableChange& tables) {
    rt::TableFile& details = tables.Table(module.UnitTable(kThreeColumnTable));
    if (details.Count(DetailFilter("总账科目", account, name)) == 0) {
      refusal = "记录不存在";
      return false;
    }
    if (!details.MarkDeleted(DetailFilter("总账科目", account, name)) || !details.Purge() ||
        fail_at == ChartWriteStep::kDetails)
      return false;
    rt::TableFilter remaining;
    remaining.Equals("总账科目", std::string(account));
    if (details.Count(remaining) != 0) return true;
    kind = kPlainAccount;
    return WriteKind(tables.Table(module.UnitTable(kGeneralTable)), account, kPlainAccount) &&
           fail_at != ChartWriteStep::kGeneral;
  };
  const KeyChangeResult result = ChangeKey(module.Context(), change);
  if (!refusal.empty()) return Refused(refusal);
  if (result.outcome != KeyOutcome::kDone) return KeyRefusal(result, "删除失败");
  return {true, {}, 0, {}, kind};
}

ChartOutcome AddMultiColumnDetail(const AccountingModule& module, std::string_view account,
                                  std::string_view name, bool three_column_listed, ChartWriteStep fail_at) {
  if (three_column_listed)
    return Refused(WithWayForward("存在三栏时不能添加多栏", kThreeColumnDetailsWayForward));
  if (account.empty()) return Refused("请选择总账科目名称");
  std::string refusal;
  std::string failure;
  const bool written = RunChartChange(
      module, {kMultiColumnTable, kGeneralTable}, {kThreeColumnTable},
      [&](rt::TableChange& change) {
        rt::TableFile& details = change.Table(module.UnitTable(kMultiColumnTable));
        if (HoldsDetails(change, module.UnitTable(kThreeColumnTable), account)) {
          refusal = WithWayForward("存在三栏时不能添加多栏", kThreeColumnDetailsWayForward);
          return false;
        }
        const std::optional<std::string> direction =
            StoredDirection(change.Table(module.UnitTable(kGeneralTable)), account);
        refusal = direction ? NewDetailRefusal(module, details, account, name) : "记录不存在";
        if (refusal.empty() && IsAllocationLineField(name)) refusal = kFixedColumnNameMessage;
        if (refusal.empty())
          refusal = OwnedDetailRefusal(module, DetailCommand::kAddMultiColumn, account, name);
        if (!refusal.empty()) return false;
        return details.Append(
                   {rt::Value(), rt::Value(), std::string(account), std::string(name), *direction}) &&
               fail_at != ChartWriteStep::kDetails;
      },
      failure);
  if (!refusal.empty()) return Refused(refusal);
  if (!written) return Failed(failure, "添加失败");
  return {true, {}, 0, {}, 0};
}

ChartOutcome DeleteMultiColumnDetail(const AccountingModule& module, std::string_view account,
                                     std::string_view name) {
  // The books hold a 多栏 detail as they hold a 三栏 one, and its column of the allocated lines
  // too: every holder the registry declares keeps it or follows it, as for 按钮11. Its zero opening
  // rows and lines and its contact data go with it, so no figure stays under a detail no chart
  // holds; the column goes with the next build.
  if (IsBuiltInDetail(account, name)) return Refused(kBuiltInDeleteMessage);
  if (const std::string owned = OwnedDetailRefusal(module, DetailCommand::kDelete, account, name);
      !owned.empty())
    return Refused(owned);
  std::string refusal;
  KeyChange change;
  change.kind = KeyKind::kDetailAccount;
  change.keys = {UnitDetail(module, account, name)};
  change.own_tables = {module.UnitTable(kMultiColumnTable)};
  change.work = [&](rt::TableChange& tables) {
    // A 三栏 detail of that name is 按钮11's, which also sets the account's 属性.
    rt::TableFile& details = tables.Table(module.UnitTable(kMultiColumnTable));
    const rt::TableFilter own = DetailFilter("总账科目", account, name);
    if (details.Count(own) == 0) {
      refusal = "记录不存在";
      return false;
    }
    return details.MarkDeleted(own) && details.Purge();
  };
  const KeyChangeResult result = ChangeKey(module.Context(), change);
  if (!refusal.empty()) return Refused(refusal);
  if (result.outcome != KeyOutcome::kDone) return KeyRefusal(result, "删除失败");
  return {true, {}, 0, {}, 0};
}

}  // namespace tarvin
