#include "accounting/vouchers/voucher_changes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_constants.h"
#include "core/gone_record.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

constexpr std::string_view kChooseDetailAgain = "请重新选择明细科目后再保存";

// pz.edb takes one place of a change; the accounts share the others.
constexpr int kMaxAllocationTables = rt::TableChange::kMaxTables - 1;
constexpr int kFixedAllocationFields = 10;

bool IsMultiColumn(const VoucherLineRecord& line) { return line.颜色 == "真假"; }
bool IsLine(const VoucherLineRecord& row) { return !row.方向.empty(); }

// The multi-column accounts of the draft's lines and of the old voucher, each once, in that order.
std::vector<std::string> AllAccounts(const VoucherDraft& draft,
                                     const std::vector<std::string>& old_accounts) {
  std::vector<std::string> accounts;
  const auto add = [&accounts](const std::string& account) {
    if (std::find(accounts.begin(), accounts.end(), account) == accounts.end()) accounts.push_back(account);
  };
  for (const VoucherLineRecord& row : draft.rows) {
    if (IsLine(row) && IsMultiColumn(row)) add(row.总账科目);
  }
  for (const std::string& account : old_accounts) add(account);
  return accounts;
}

// A detail line names no general account; its header line above does.
bool IsDetailLine(const VoucherLineRecord& row) { return IsLine(row) && row.总账科目.empty(); }

// The index of the first detail line that does not sit under a header of its own account.
std::optional<std::size_t> OrphanDetailLine(const std::vector<VoucherLineRecord>& rows) {
  const VoucherLineRecord* governing = nullptr;  // the nearest line above that names an account
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const VoucherLineRecord& row = rows[n];
    if (!IsLine(row)) continue;
    if (!IsDetailLine(row)) {
      governing = &row;
      continue;
    }
    if (governing == nullptr || governing->颜色 != "真" || governing->总账科目 != row.核算科目) return n;
  }
  return std::nullopt;
}

// The index of the first header line ("真") with no detail line under it: its amounts are the sums
// of its details, so what was typed on it would be stored as 0.
std::optional<std::size_t> HeaderWithoutDetails(const std::vector<VoucherLineRecord>& rows) {
  std::optional<std::size_t> header;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    if (!IsLine(rows[n])) continue;
    if (header && !IsDetailLine(rows[n])) return header;
    header = rows[n].颜色 == "真" && !IsDetailLine(rows[n]) ? std::optional<std::size_t>(n) : std::nullopt;
  }
  return header;
}

// A multi-column line's working row: the values to append to the account's table, stamped with
// the voucher's key, or a message when the allocation is missing or does not add up, or the table
// that could not be read and why (`unread`).
struct WorkingRow {
  std::vector<rt::Value> values;
  std::string message;
  bool unread = false;
};

WorkingRow ReadWorkingRow(const AccountingModule& module, const VoucherPaths& paths,
                          const VoucherLineRecord& line, const VoucherKey& key,
                          const std::vector<rt::FieldDesc>& target_fields) {
  const std::string path = paths.WorkingAllocation(line.总账科目);
  if (path.empty() || !rt::FileExists(path)) return {{}, "发现多栏科目没有分摊，请分摊以后再保存1"};
  rt::TableFile working;
  if (!module.OpenAccountingTable(path, working)) return {{}, TableUnread(path).Reason(), true};
  rt::TableFilter row_filter;
  row_filter.NumberEquals("行次", line.行次);
  if (!working.Find(row_filter)) return {{}, "发现多栏科目没有分摊，请分摊以后再保存2"};
  double shares = 0;
  for (int n = kFixedAllocationFields + 1; n <= working.FieldCount(); ++n) shares += working.ReadNumber(n);
  // The allocation window splits the signed amount: a credit on a "真" account is negative.
  if (std::fabs(shares - SignedAllocationAmount(line.借方金额, line.贷方金额, line.方向)) > kVoucherTolerance)
    return {{}, "发现多栏科目没有分摊，请分摊以后再保存2"};
  WorkingRow row;
  for (const rt::FieldDesc& field : target_fields) {
    if (field.name == "年") {
      row.values.emplace_back(static_cast<double>(key.年));
    } else if (field.name == "月") {
      row.values.emplace_back(static_cast<double>(key.月));
    } else if (field.name == "日") {
      row.values.emplace_back(static_cast<double>(line.日));
    } else if (field.name == "号") {
      row.values.emplace_back(static_cast<double>(key.号));
    } else if (field.name == "摘要") {
      // The line as saved is the truth: its summary or amounts may have been edited after the
      // allocation was made, and the multi-column ledger shows the row's.
      row.values.emplace_back(line.摘要);
    } else if (field.name == "借方金额") {
      row.values.emplace_back(line.借方金额);
    } else if (field.name == "贷方金额") {
      row.values.emplace_back(line.贷方金额);
    } else {
      row.values.push_back(working.Read(field.name));
    }
  }
  return row;
}

bool Step(const VoucherProbe& probe, int& step) { return !probe || probe(++step); }

rt::TableFilter LinesOf(const VoucherKey& key) { return VoucherKeyFilter(key.年, key.月, key.号); }

// The lines of `from` whose `field` is `value` into the new table `to`, in record order or sorted
// by `sort_key`, under the accounting table password.
bool CopyLines(const AccountingModule& module, const std::string& from, const std::string& to,
               const char* field, int value, std::optional<const char*> sort_key) {
  rt::TableFile source;
  if (!module.OpenAccountingTable(from, source)) return false;
  rt::TableFilter filter;
  filter.NumberEquals(field, value);
  const rt::ScopedSecret password = module.TablePassword();
  if (!sort_key) return source.CopyTo(to, filter, {}, password.View());
  return source.SortTo(to, *sort_key, filter, {}, password.View());
}

// Brings the copies in step after a committed change: the removed key's records take the lines
// just stored where the copy holds their period (as in pz.edb), or leave it; lines of a new voucher
// join the copies of their period. Rebuilt from pz.edb when that fails.
void FollowCopies(const AccountingModule& module, VoucherPaths& paths, const ChartSides& chart,
                  const std::optional<VoucherKey>& removed, const std::vector<VoucherLineRecord>& added) {
  // Neither copy is read in record order: the month copy is sorted out of the year copy, and its
  // numbers are listed sorted.
  const auto follow = [&](const std::string& copy, bool holds_added) {
    const std::vector<VoucherLineRecord> lines = holds_added ? added : std::vector<VoucherLineRecord>{};
    rt::TableFile table;
    if (!module.OpenAccountingTable(copy, table) || !table.Begin()) return false;
    if (removed) return ReplaceVoucherLines(table, chart, LinesOf(*removed), lines) && table.Commit();
    for (const VoucherLineRecord& line : lines)
      if (!WriteVoucherLine(table, chart, line)) return false;
    return table.Commit();
  };
  const bool year_holds = !added.empty() && added.front().年 == paths.copies_year;
  const bool month_holds = year_holds && added.front().月 == paths.copies_month;
  if (follow(paths.year_copy, year_holds) && follow(paths.month_copy, month_holds)) return;
  BuildYearCopy(module, paths, paths.copies_year);
  BuildMonthCopy(module, paths, paths.copies_month);
}

// The copy that would take no write (its table and the engine's reason), empty when both take one.
// The copies follow pz.edb only after its commit: a change of pz.edb they cannot follow is refused
// before anything is written, not said to have succeeded. A copy not built yet has nothing to follow.
std::string CopyRefusing(const VoucherPaths& paths, std::string_view password) {
  std::vector<std::string> copies;
  for (const std::string& copy : {paths.year_copy, paths.month_copy})
    if (rt::FileExists(copy)) copies.push_back(copy);
  return TableRefusing(copies, password);
}

}  // namespace

VoucherPaths::VoucherPaths(const AccountingModule& module)
    : VoucherPaths(module, module.Context().accounting_folder) {}

VoucherPaths::VoucherPaths(const AccountingModule& module, std::string_view unit_folder)
    : unit(unit_folder),
      vouchers(rt::JoinPath(unit, "pz.edb")),
      year_copy(rt::JoinPath(unit, kYearCopy)),
      month_copy(rt::JoinPath(unit, kMonthCopy)),
      lsk(module.ProgramArea("lsk")),
      ftk(module.ProgramArea("ftk")) {
  shown = rt::JoinPath(lsk, kShownVoucher);
  backup = rt::JoinPath(lsk, "bcpzbf.edb");
}

std::string VoucherPaths::WorkingAllocation(const std::string& account) const {
  return AllocationTablePath(ftk, account, "lspz");
}

bool BuildYearCopy(const AccountingModule& module, VoucherPaths& paths, int year) {
  paths.copies_year = 0;
  if (!CopyLines(module, paths.vouchers, paths.year_copy, "年", year, std::nullopt)) {
    // An earlier year's copy would list its vouchers under this year (removing files leaves the
    // engine's reason as it is).
    rt::RemoveFile(paths.year_copy);
    return false;
  }
  paths.copies_year = year;
  return true;
}

bool BuildMonthCopy(const AccountingModule& module, VoucherPaths& paths, int month) {
  paths.copies_month = month;
  return CopyLines(module, paths.year_copy, paths.month_copy, "月", month, "号");
}

bool BuildShownVoucher(const AccountingModule& module, const VoucherPaths& paths, int number) {
  // In the order the lines were stored, which is the grid's order at the save: a 行次 given after a
  // deleted line may be higher than a later line's, and sorted by it a detail would leave its header.
  return CopyLines(module, paths.month_copy, paths.shown, "号", number, std::nullopt);
}

std::optional<std::vector<int>> MonthVoucherNumbers(const AccountingModule& module,
                                                    const VoucherPaths& paths) {
  rt::TableFile month_copy;
  if (!module.OpenAccountingTable(paths.month_copy, month_copy)) return std::nullopt;
  const std::optional<std::vector<rt::GroupSumRow>> groups = month_copy.GroupSums({.keys = {"号"}});
  if (!groups) return std::nullopt;
  std::vector<int> numbers;
  for (const rt::GroupSumRow& group : *groups)
    numbers.push_back(static_cast<int>(group.keys.front().ToInt()));
  // A voucher saved since the copy was sorted was appended to it.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

double SignedAllocationAmount(double debit, double credit, std::string_view direction) {
  const bool own = direction == "真";
  if (std::fabs(credit) > kVoucherTolerance) return own ? -credit : credit;
  return own ? debit : -debit;
}

std::string CheckVoucherDraft(const VoucherDraft& draft, const std::vector<std::string>& old_accounts) {
  for (std::size_t n = 0; n < draft.rows.size(); ++n) {
    const VoucherLineRecord& row = draft.rows[n];
    const bool amount =
        std::fabs(row.借方金额) > kVoucherTolerance || std::fabs(row.贷方金额) > kVoucherTolerance;
    if (!IsLine(row) && amount) return "第" + std::to_string(n + 1) + "行有金额但没有选择科目";
  }
  // Stored without its header, a detail line's debit and credit would be lost to the general
  // ledger, and a first line that is a detail would make the voucher read as system-made.
  if (const std::optional<std::size_t> orphan = OrphanDetailLine(draft.rows))
    return "第" + std::to_string(*orphan + 1) + "行明细科目没有对应的总账科目，请修改";
  if (const std::optional<std::size_t> header = HeaderWithoutDetails(draft.rows))
    return "第" + std::to_string(*header + 1) + "行总账科目没有明细科目，请在其下一行选择明细科目";
  if (static_cast<int>(AllAccounts(draft, old_accounts).size()) > kMaxAllocationTables) {
    return "凭证中多栏科目太多，不能保存";
  }
  // Every text whole or not at all: the signatures and 制单 (the operator's name, which older data
  // may hold longer) are refused as the box's own, a line's texts with the line named.
  for (std::size_t n = 0; n < draft.rows.size(); ++n) {
    if (!IsLine(draft.rows[n])) continue;
    // The side is no text a person types: the check needs no chart.
    const std::vector<rt::Value> values = StoredVoucherLine(ChartSides(), draft.rows[n]);
    std::vector<LimitedText> texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i].kind() == rt::Value::Kind::Text)
        texts.push_back({static_cast<int>(i) + 1, values[i].View().bytes});
    }
    const std::optional<TextLimit> limit = FirstTooLong(VoucherLineFields(), texts);
    if (!limit) continue;
    const bool signature = limit->label == "会计主管" || limit->label == "出纳" || limit->label == "审核" ||
                           limit->label == "制单";
    return (signature ? std::string() : "第" + std::to_string(n + 1) + "行") + TooLongMessage(*limit);
  }
  return {};
}

std::string GoneDetailRefusal(const AccountingModule& module, const VoucherDraft& draft) {
  std::map<std::string, std::set<std::string>> details;  // by account, read once each
  for (std::size_t n = 0; n < draft.rows.size(); ++n) {
    const VoucherLineRecord& row = draft.rows[n];
    if (!IsDetailLine(row) || row.明细科目.empty()) continue;
    auto [listed, first] = details.try_emplace(row.核算科目);
    if (first) {
      for (std::string_view table : {"slkm.edb", "dlkm.edb"}) {
        std::vector<std::string> names;
        if (!ReadDetailNames(module, table, row.核算科目, names))
          return UnreadText(TableUnread(rt::JoinPath(module.Context().accounting_folder, table)), "保存失败");
        listed->second.insert(names.begin(), names.end());
      }
    }
    if (!listed->second.contains(row.明细科目))
      return WithWayForward("第" + std::to_string(n + 1) + "行" +
                                GoneRecordRefusal("明细科目", row.核算科目 + "\\" + row.明细科目),
                            kChooseDetailAgain);
  }
  return {};
}

VoucherWriteResult WriteVoucher(const AccountingModule& module, VoucherPaths& paths,
                                const VoucherDraft& draft, const std::optional<VoucherKey>& old_key,
                                const VoucherProbe& probe) {
  const bool modify = old_key.has_value();
  // A write the engine refused says the table and why (an operator's name longer than 制单 holds).
  const auto failed = [modify](const std::string& reason) {
    return VoucherWriteResult{false, FailureText(reason, modify ? "修改失败" : "保存失败"), 16};
  };
  const auto unread = [](const std::string& path) { return TableUnread(path).Reason(); };
  std::vector<std::string> old_accounts;
  if (modify) {
    rt::TableFile vouchers;
    if (!module.OpenAccountingTable(paths.vouchers, vouchers)) return failed(unread(paths.vouchers));
    const std::optional<std::vector<std::string>> accounts = VoucherMultiColumnAccounts(vouchers, *old_key);
    if (!accounts) return failed(unread(paths.vouchers));
    old_accounts = *accounts;
  }
  if (std::string refusal = CheckVoucherDraft(draft, old_accounts); !refusal.empty()) {
    return {false, std::move(refusal), 0};
  }
  const std::vector<std::string> accounts = AllAccounts(draft, old_accounts);
  std::vector<std::string> account_paths;
  for (const std::string& account : accounts) {
    account_paths.push_back(AllocationTablePath(paths.unit, account));
    if (account_paths.back().empty()) return {false, account + "创建失败", 16};
  }

  // Each multi-column line's working row, read and checked before anything is written.
  std::vector<std::vector<rt::Value>> working_rows;
  std::vector<std::size_t> working_table;
  for (const VoucherLineRecord& row : draft.rows) {
    if (!IsLine(row) || !IsMultiColumn(row)) continue;
    const std::size_t index = static_cast<std::size_t>(
        std::find(accounts.begin(), accounts.end(), row.总账科目) - accounts.begin());
    rt::TableFile target;
    if (!module.OpenAccountingTable(account_paths[index], target))
      return failed(unread(account_paths[index]));
    WorkingRow working = ReadWorkingRow(module, paths, row, draft.key, target.Fields());
    if (working.unread) return failed(working.message);
    if (!working.message.empty()) return {false, working.message, 0};
    working_rows.push_back(std::move(working.values));
    working_table.push_back(index);
  }

  const rt::ScopedSecret password = module.TablePassword();
  if (std::string refusing = CopyRefusing(paths, password.View()); !refusing.empty()) return failed(refusing);
  const ChartSides chart = ChartSides::OfUnit(paths.unit, password.View());
  int step = 0;
  rt::CreateFolder(paths.lsk);
  if (!Step(probe, step) || !rt::CopyTableFiles(paths.vouchers, paths.backup))
    return failed(CopyUnwritten(paths.backup));
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const std::string backup = rt::JoinPath(paths.lsk, accounts[i] + "fzpz.edb");
    if (!Step(probe, step) || !rt::CopyTableFiles(account_paths[i], backup))
      return failed(CopyUnwritten(backup));
  }

  std::vector<rt::TableChange::File> files{{paths.vouchers, password.View()}};
  for (const std::string& path : account_paths) files.push_back({path, password.View()});
  std::vector<std::string> changed{paths.vouchers};
  changed.insert(changed.end(), account_paths.begin(), account_paths.end());
  rt::TableChange change;
  if (!Step(probe, step) || !change.Open(files)) return failed(TablesUnopened(changed, password.View()));
  rt::TableFile& vouchers = change.Table(paths.vouchers);
  if (modify) {
    const std::optional<bool> old_there = VoucherKeyTaken(vouchers, *old_key);
    if (!old_there) return failed(unread(paths.vouchers));
    if (!*old_there) return {false, "记录不存在", 0};
  }
  // Another key must be free.
  if (!modify || !(*old_key == draft.key)) {
    const std::optional<bool> taken = VoucherKeyTaken(vouchers, draft.key);
    if (!taken) return failed(unread(paths.vouchers));
    if (*taken) return {false, "编号重复，请修改", 0};
  }
  // Each account's rows take the records of the voucher's old rows where they lie, as its lines do
  // in pz.edb, so a voucher saved again unchanged leaves the table as it was. Rows another key
  // left under the new one go first.
  const bool renumbered = modify && !(*old_key == draft.key);
  const VoucherKey& placed = modify ? *old_key : draft.key;
  for (std::size_t a = 0; a < account_paths.size(); ++a) {
    rt::TableFile& allocation = change.Table(account_paths[a]);
    if (renumbered && (!Step(probe, step) || !DeleteVoucherLines(allocation, draft.key)))
      return failed(TableUnwritten(account_paths[a]));
    std::vector<std::vector<rt::Value>> rows;
    for (std::size_t i = 0; i < working_rows.size(); ++i)
      if (working_table[i] == a) rows.push_back(working_rows[i]);
    if (!Step(probe, step) || !ReplaceVoucherRecords(allocation, LinesOf(placed), rows))
      return failed(TableUnwritten(account_paths[a]));
  }
  std::vector<VoucherLineRecord> stored;
  for (VoucherLineRecord line : draft.rows) {
    if (!IsLine(line)) continue;
    line.年 = draft.key.年;
    line.月 = draft.key.月;
    line.号 = draft.key.号;
    stored.push_back(std::move(line));
  }
  // A re-save, renumbered or moved to another month as well, takes its old lines' records: readers
  // go by the books' order, so the records stay where they are, and no record after them is
  // renumbered as a delete and purge would. A new voucher is appended.
  const auto place_lines = [&] {
    if (modify) return ReplaceVoucherLines(vouchers, chart, LinesOf(*old_key), stored);
    for (const VoucherLineRecord& line : stored)
      if (!WriteVoucherLine(vouchers, chart, line)) return false;
    return true;
  };
  if (!Step(probe, step) || !place_lines()) return failed(TableUnwritten(paths.vouchers));
  if (!Step(probe, step) || !change.Commit()) return failed(TableUnwritten(paths.vouchers));

  // The new key was free in pz.edb, so the copies, which follow it, hold no line of it either, unless
  // it is the old key, whose records the copies rewrite as pz.edb's were.
  FollowCopies(module, paths, chart, old_key, stored);
  rt::RemoveFolderTree(paths.ftk);
  rt::CreateFolder(paths.ftk);
  return {true, modify ? "修改成功" : "保存成功", 0};
}

VoucherWriteResult DeleteStoredVoucher(const AccountingModule& module, VoucherPaths& paths,
                                       const VoucherKey& key, const VoucherProbe& probe) {
  const auto failed = [](const std::string& reason) {
    return VoucherWriteResult{false, FailureText(reason, "删除失败！"), 16};
  };
  const auto unread = [](const std::string& path) { return TableUnread(path).Reason(); };
  std::vector<std::string> account_paths;
  {
    rt::TableFile vouchers;
    if (!module.OpenAccountingTable(paths.vouchers, vouchers)) return failed(unread(paths.vouchers));
    const std::optional<std::vector<std::string>> accounts = VoucherMultiColumnAccounts(vouchers, key);
    if (!accounts) return failed(unread(paths.vouchers));
    if (static_cast<int>(accounts->size()) > kMaxAllocationTables) return failed("凭证中多栏科目太多");
    for (const std::string& account : *accounts) {
      std::string path = AllocationTablePath(paths.unit, account);
      // An account whose table is gone (or was never built) has no rows to take along.
      if (!path.empty() && rt::FileExists(path)) account_paths.push_back(std::move(path));
    }
  }
  const rt::ScopedSecret password = module.TablePassword();
  if (std::string refusing = CopyRefusing(paths, password.View()); !refusing.empty()) return failed(refusing);
  std::vector<rt::TableChange::File> files{{paths.vouchers, password.View()}};
  for (const std::string& path : account_paths) files.push_back({path, password.View()});
  std::vector<std::string> changed{paths.vouchers};
  changed.insert(changed.end(), account_paths.begin(), account_paths.end());
  int step = 0;
  rt::TableChange change;
  if (!Step(probe, step) || !change.Open(files)) return failed(TablesUnopened(changed, password.View()));
  rt::TableFile& vouchers = change.Table(paths.vouchers);
  const std::optional<bool> there = VoucherKeyTaken(vouchers, key);
  if (!there) return failed(unread(paths.vouchers));
  if (!*there) return {};
  if (!Step(probe, step) || !DeleteVoucherLines(vouchers, key)) return failed(TableUnwritten(paths.vouchers));
  for (const std::string& path : account_paths) {
    if (!Step(probe, step) || !DeleteVoucherLines(change.Table(path), key))
      return failed(TableUnwritten(path));
  }
  if (!Step(probe, step) || !change.Commit()) return failed(TableUnwritten(paths.vouchers));
  FollowCopies(module, paths, ChartSides(), key, {});
  return {true, "删除成功！", 0};
}

VoucherLineRecord ReadVoucherLine(const rt::TableFile& table) {
  VoucherLineRecord line;
  line.年 = static_cast<int>(std::lround(table.ReadNumber("年")));
  line.月 = static_cast<int>(std::lround(table.ReadNumber("月")));
  line.日 = static_cast<int>(std::lround(table.ReadNumber("日")));
  line.号 = static_cast<int>(table.ReadInt("号"));
  line.行次 = static_cast<int>(table.ReadInt("行次"));
  line.颜色 = table.ReadText("颜色");
  line.摘要 = table.ReadText("摘要");
  line.总账科目 = table.ReadText("总账科目");
  line.核算科目 = table.ReadText("核算科目");
  line.明细科目 = table.ReadText("明细科目");
  line.借方金额 = table.ReadNumber("借方金额");
  line.贷方金额 = table.ReadNumber("贷方金额");
  line.方向 = table.ReadText("方向");
  line.备用金额一 = table.ReadNumber("备用金额一");
  line.备用金额二 = table.ReadNumber("备用金额二");
  line.附件 = static_cast<int>(table.ReadInt("附件"));
  line.会计主管 = table.ReadText("会计主管");
  line.出纳 = table.ReadText("出纳");
  line.审核 = table.ReadText("审核");
  line.制单 = table.ReadText("制单");
  line.余额 = table.ReadNumber("余额");
  line.对账信息 = table.ReadText("对账信息");
  line.单据编号 = table.ReadText("单据编号");
  line.工资结构 = table.ReadText("工资结构");
  line.系统生成 = table.ReadLogical("系统生成");
  return line;
}

}  // namespace tarvin
