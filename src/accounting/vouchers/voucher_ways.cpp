#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_changes.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"

namespace tarvin {

namespace {

constexpr std::string_view kCounterAccount = "现金";

// A voucher of today that books the detail's balance off against cash, as the voucher window saves
// one: the account's header line, the detail line under it, and the cash line.
bool SettleDetail(const SharedContext& context, const HolderPlace& place) {
  if (!place.holder->settled_balance) return false;
  const std::optional<double> balance =
      place.holder->settled_balance(rt::FolderPart(place.path), TablePassword(context).View(), place.key);
  if (!balance || std::abs(*balance) < 0.005) return false;
  const AccountingModule module(context);
  VoucherPaths paths(module);
  const rt::DateTime today = rt::Today();
  int number = 0;
  {
    rt::TableFile vouchers;
    if (!module.OpenAccountingTable(paths.vouchers, vouchers)) return false;
    number = NextVoucherNumber(vouchers, today.Year(), today.Month());
  }
  if (number <= 0) return false;
  const std::map<std::string, std::string> directions =
      ChartDirections(rt::JoinPath(paths.unit, "zzkm.edb"), TablePassword(context).View());
  const auto direction = [&directions](std::string_view account) {
    const auto found = directions.find(std::string(account));
    return found == directions.end() ? std::string("真") : found->second;
  };
  VoucherLineRecord header;
  header.日 = today.Day();
  header.行次 = 1;
  header.颜色 = "真";
  header.摘要 = "结清余额";
  header.总账科目 = header.核算科目 = place.key.account;
  header.借方金额 = *balance < 0 ? -*balance : 0;
  header.贷方金额 = *balance > 0 ? *balance : 0;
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

// Every voucher with a line of the detail is deleted as the voucher window deletes it.
bool DeleteDetailVouchers(const SharedContext& context, const HolderPlace& place) {
  std::set<std::tuple<int, int, int>> keys;
  {
    rt::TableFile lines;
    if (!lines.Open(place.path, TablePassword(context).View())) return false;
    const rt::Selection selection = KeySelection(place, place.key.name);
    for (bool found = lines.First() && lines.Find(selection); found;
         found = lines.Next() && lines.Find(selection))
      if (lines.ReadNumber("号") != 0)
        keys.emplace(static_cast<int>(lines.ReadNumber("年")), static_cast<int>(lines.ReadNumber("月")),
                     static_cast<int>(lines.ReadNumber("号")));
  }
  const AccountingModule module(context);
  VoucherPaths paths(module);
  for (const auto& [year, month, number] : keys)
    if (!DeleteStoredVoucher(module, paths, {year, month, number}).ok) return false;
  return !keys.empty();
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
  registry.DeclareWayForward({std::string(kVoucherLinesWayForward), DeleteDetailVouchers});
  registry.DeclareRecordWayForward({std::string(kVoucherLinesWayForward), DeleteAccountVouchers});
}

}  // namespace tarvin
