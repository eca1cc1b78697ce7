#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/line_allocation.h"
#include "accounting/vouchers/voucher_changes.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"

namespace tarvin {

namespace {

constexpr std::string_view kCounterAccount = "现金";

// The number the next voucher of today takes in the unit's books (0 when pz.edb cannot be read)
// and the 方向 of each first-level account ("真" for one the chart lacks).
struct TodaysVoucher {
  rt::DateTime today = rt::Today();
  int number = 0;
  ChartSides sides;

  TodaysVoucher(const SharedContext& context, const AccountingModule& module, const VoucherPaths& paths) {
    rt::TableFile vouchers;
    if (module.OpenAccountingTable(paths.vouchers, vouchers))
      number = NextVoucherNumber(vouchers, today.Year(), today.Month());
    sides = ChartSides::OfUnit(paths.unit, TablePassword(context).View());
  }
  std::string Direction(std::string_view account) const { return sides.Of(std::string(account), "真"); }
};

// A voucher of today that books the detail's balance off against cash, as the voucher window saves
// one: the account's header line, the detail line under it, and the cash line.
bool SettleDetail(const SharedContext& context, const HolderPlace& place) {
  if (!place.holder->settled_balance) return false;
  const SettledBalance settled =
      place.holder->settled_balance(rt::FolderPart(place.path), TablePassword(context).View(), place.key);
  if (!settled.read || std::abs(settled.balance) < 0.005) return false;
  const double balance = settled.balance;
  const AccountingModule module(context);
  VoucherPaths paths(module);
  const TodaysVoucher voucher(context, module, paths);
  if (voucher.number <= 0) return false;
  const rt::DateTime& today = voucher.today;
  const int number = voucher.number;
  const auto direction = [&voucher](std::string_view account) { return voucher.Direction(account); };
  VoucherLineRecord header;
  header.日 = today.Day();
  header.行次 = 1;
  header.颜色 = "真";
  header.摘要 = "结清余额";
  header.总账科目 = header.核算科目 = place.key.account;
  header.借方金额 = balance < 0 ? -balance : 0;
  header.贷方金额 = balance > 0 ? balance : 0;
  header.方向 = direction(place.key.account);
  header.制单 = context.operator_name;
  VoucherLineRecord detail = header;
  detail.行次 = 2;
  detail.颜色 = "假";
  detail.总账科目.clear();
  detail.明细科目 = place.key.name;
  VoucherLineRecord cash = header;
  cash.行次 = 3;
  cash.颜色 = "假";
  cash.总账科目 = cash.核算科目 = std::string(kCounterAccount);
  cash.借方金额 = header.贷方金额;
  cash.贷方金额 = header.借方金额;
  cash.方向 = direction(kCounterAccount);
  const VoucherDraft draft{{today.Year(), today.Month(), number}, {header, detail, cash}};
  return WriteVoucher(module, paths, draft, std::nullopt).ok;
}

// Every voucher of the place's unit with a line that keeps the key (a line booking the detail, an
// allocated line with a share in its column, a line the operator made by hand) is deleted as the
// voucher window deletes it; the other vouchers stay.
bool DeleteHoldingVouchers(const SharedContext& context, const HolderPlace& place) {
  std::set<std::tuple<int, int, int>> keys;
  {
    rt::TableFile lines;
    if (!lines.Open(place.path, TablePassword(context).View())) return false;
    const rt::Selection selection = KeySelection(place, place.key.name);
    for (bool found = lines.First() && lines.Find(selection); found;
         found = lines.Next() && lines.Find(selection))
      if (lines.ReadNumber("号") != 0 && WhatHoldsKey(place, lines))
        keys.emplace(static_cast<int>(lines.ReadNumber("年")), static_cast<int>(lines.ReadNumber("月")),
                     static_cast<int>(lines.ReadNumber("号")));
  }
  const AccountingModule module(context);
  VoucherPaths paths(module, rt::FolderPart(place.path));
  for (const auto& [year, month, number] : keys)
    if (!DeleteStoredVoucher(module, paths, {year, month, number}).ok) return false;
  return !keys.empty();
}

// A voucher of today whose one line of the 多栏 account is allocated whole to the place's detail
// (`with_figure`) or to another of its columns, as the allocation window and the voucher's save
// store it, against 现金. For the sweep; the current unit's books only.
bool SaveAllocatedVoucher(const SharedContext& context, const HolderPlace& place, bool with_figure) {
  const AccountingModule module(context);
  VoucherPaths paths(module);
  if (rt::ToOsPath(rt::FolderPart(place.path)) != rt::ToOsPath(paths.unit)) return false;
  const TodaysVoucher voucher(context, module, paths);
  if (voucher.number <= 0) return false;
  const rt::DateTime& today = voucher.today;
  const int number = voucher.number;
  const std::string& account = place.key.account;
  const auto direction = [&voucher](std::string_view name) { return voucher.Direction(name); };
  VoucherLineRecord line;
  line.日 = today.Day();
  line.行次 = 1;
  line.颜色 = "真假";
  line.摘要 = "费用分摊";
  line.总账科目 = line.核算科目 = account;
  line.借方金额 = 1;
  line.方向 = direction(account);
  line.制单 = context.operator_name;
  VoucherLineRecord cash = line;
  cash.行次 = 2;
  cash.颜色 = "假";
  cash.总账科目 = cash.核算科目 = std::string(kCounterAccount);
  cash.借方金额 = 0;
  cash.贷方金额 = 1;
  cash.方向 = direction(kCounterAccount);
  const LineAllocationHandOff hand_off{today.Year(), today.Month(), today.Day(), number, 1,
                                       line.方向,    line.摘要,     1,           0,      account};
  if (!PrepareWorkingAllocation(module, paths, hand_off, false)) return false;
  {
    rt::TableFile working;
    if (!module.OpenAccountingTable(paths.WorkingAllocation(account), working)) return false;
    std::string share;
    // The detail columns follow the fixed ones.
    const int fixed = static_cast<int>(AllocationLineFields({}).size());
    for (int field = fixed + 1; field <= working.FieldCount(); ++field) {
      const std::string name = working.FieldName(field);
      if ((name == place.key.name) == with_figure) {
        share = name;
        break;
      }
    }
    if (share.empty()) return false;
    const std::vector<rt::FieldValue> row = {
        {"年", hand_off.年},     {"月", hand_off.月},     {"日", hand_off.日},
        {"号", hand_off.号},     {"摘要", hand_off.摘要}, {"借方金额", 1.0},
        {"行次", hand_off.行次}, {"方向", hand_off.方向}, {rt::FieldRef(share), 1.0}};
    if (!working.AppendBlank() || !working.Write(row)) return false;
  }
  const VoucherDraft draft{{today.Year(), today.Month(), number}, {line, cash}};
  return WriteVoucher(module, paths, draft, std::nullopt).ok;
}

// Every voucher of the current unit with a line of the account that carries an amount is deleted
// as the voucher window deletes it (opening lines, 号 0, are 上年初始化's).
bool DeleteAccountVouchers(const SharedContext& context, std::string_view account) {
  const AccountingModule module(context);
  VoucherPaths paths(module);
  std::set<std::tuple<int, int, int>> keys;
  {
    rt::TableFile lines;
    if (!module.OpenAccountingTable(paths.vouchers, lines)) return false;
    const rt::Selection booked(
        rt::TableFilter().Equals("核算科目", std::string(account)), [](const rt::TableFile& line) {
          return line.ReadNumber("号") != 0 && (std::abs(line.ReadNumber("借方金额")) > 1e-7 ||
                                                std::abs(line.ReadNumber("贷方金额")) > 1e-7);
        });
    for (bool found = lines.First() && lines.Find(booked); found; found = lines.Next() && lines.Find(booked))
      keys.emplace(static_cast<int>(lines.ReadNumber("年")), static_cast<int>(lines.ReadNumber("月")),
                   static_cast<int>(lines.ReadNumber("号")));
  }
  for (const auto& [year, month, number] : keys)
    if (!DeleteStoredVoucher(module, paths, {year, month, number}).ok) return false;
  return !keys.empty();
}

}  // namespace

void RegisterVoucherWaysForward(KeyHolderRegistry& registry) {
  registry.DeclareWayForward({std::string(kSettleBalanceWayForward), SettleDetail});
  registry.DeclareWayForward({std::string(kVoucherLinesWayForward), DeleteHoldingVouchers});
  registry.DeclareWayForward({std::string(kOwnVouchersWayForward), DeleteHoldingVouchers});
  registry.DeclareRecordWayForward({std::string(kVoucherLinesWayForward), DeleteAccountVouchers});
  registry.DeclareHolderSeed({std::string(kAllocatedColumnHolder), SaveAllocatedVoucher});
}

}  // namespace tarvin
