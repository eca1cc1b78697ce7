/*
 * Extends a generated shop year with day-ordered ledgers and a finance table, computing each value
 * from its row number so that repeated runs get the same data. MakeShopLedgers takes the program
 * path from a finished shop, writes the ledgers through MakeLedger and then the finance rows.
 * FullYearWithLedgers ties both steps together and hands out one shared shop per process.
 */
#include "shop_ledgers.h"

#include "../posting/filled_tables.h"
#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "finance_docs/finance_tables.h"
#include "runtime/files/files.h"

namespace bench_shop_year {
namespace {

// Scales the record number to a day offset, so rows stay in date order and spread evenly over the
// year: record 55,000 of 110,000 gives offset 182, which is 2 July. The offset stays below 365
// while record is below records.
rt::DateTime LedgerDay(int record, int records) {
  return rt::DateTime::FromParts(kYear, 1, 1)
      .AddDays(static_cast<int>(static_cast<long long>(record) * 365 / records));
}

// A ledger of `records` rows in day order, the cashiers taking turns; with `handovers`, every
// 100th row is a handover row received by its cashier.
void MakeLedger(const std::string& path, int records, const char* prefix, bool handovers) {
  bench_shop::MakeTable(path, tarvin::ReconciliationFields(), records, [=](int i) {
    // The first handover row is i = 99. As 100 is a multiple of kCashiers, i % kCashiers is 9 on
    // all of these rows, so 收银员10 receives every one.
    const bool handover = handovers && i % 100 == 99;
    return std::map<std::string, rt::Value>{
        {"日期", LedgerDay(i, records)},
        {"单据编号", handover ? std::string("交班移交") : bench_shop::Code(prefix, i)},
        {"单位名称", handover ? CashierName(i % kCashiers + 1) : CustomerName(i % 2000)},
        {"收款人", CashierName(i % kCashiers)},
        {"应收金额", 100.0 + i % 900},
        {"现收金额", 80.0 + i % 700},
        {"挂账金额", 20.0 + i % 200},
        {"卡抵金额", i % 7 * 1.0},
        {"分抵金额", i % 5 * 1.0},
        {"赠送金额", i % 3 * 1.0},
        {"收款", handover}};
  });
}

}  // namespace

// The index counts from zero and the label from one: cashier 0 is 收银员1.
std::string CashierName(int cashier) { return "收银员" + std::to_string(cashier + 1); }

void MakeShopLedgers(const ShopYear& shop, const ShopLedgersSize& size) {
  rt::CreateFolder(rt::JoinPath(shop.program, "dzk"));
  const auto ledger = [&](std::string_view name) {
    return tarvin::ReconciliationLedgerPath(shop.program, name);
  };
  MakeLedger(ledger(tarvin::kIncomingLedger), size.incoming, "LS", false);
  MakeLedger(ledger(tarvin::kOutgoingLedger), size.outgoing, "XT", false);
  MakeLedger(ledger(tarvin::kIncomingArchiveLedger), size.incoming, "LS", true);
  MakeLedger(ledger(tarvin::kOutgoingArchiveLedger), size.outgoing, "XT", false);
  const std::string finance = rt::JoinPath(shop.program, "cwk");
  rt::CreateFolder(finance);
  // Static storage lets the row lambda use the array without capturing it.
  static const char* codes[] = {"SH", "FH", "FJ", "TX", "TJ", "ZX", "ZY"};
  bench_shop::MakeTable(tarvin::FinanceYearTablePath(finance, std::to_string(kYear)),
                        tarvin::FinanceDocumentFields(), size.finance, [=](int i) {
                          return std::map<std::string, rt::Value>{
                              {"日期", LedgerDay(i, size.finance)},
                              {"单据号", bench_shop::Code(codes[i % 7], i)},
                              {"单位名", CustomerName(i % 2000)},
                              {"金额", 50.0 + i % 500},
                              {"内容", std::string("对账提示")},
                              {"综合", std::string("会计$出纳$审核$经手$制单$用途$备注$部门$附件$1")}};
                        });
}

const ShopYear& FullYearWithLedgers() {
  // The handover and queries read the headers, never the lines or the goods: a year of 110,000
  // documents with small goods and line tables keeps the fixture quick to make.
  static const ShopYear shop = [] {
    ShopYearSize size;
    size.lines = 2000;
    size.goods = 2000;
    return ShopYear(rt::JoinPath(bench_table::Folder(), "shop_ledgers"), size);
  }();
  // The comma expression runs MakeShopLedgers once, on the first call, and only after the static
  // shop above it has been built.
  static const bool made = (MakeShopLedgers(shop), true);
  (void)made;
  return shop;
}

}  // namespace bench_shop_year
