#pragma once
// The shop's year extended with a year of reconciliation ledgers and finance documents, for the
// handover and query benchmarks: 110,000 incoming and 20,000 outgoing records over 10 cashiers
// in dzk\spdzd and gjdzd, the same again in the archives cjdzd and cxdzd (every 100th archived
// incoming record a handover row), and 20,000 finance documents of 2025 in cwk (SH, FH, FJ, TX,
// TJ, ZX, ZY in turn).
#include <string>

#include "shop_year.h"

namespace bench_shop_year {

inline constexpr int kCashiers = 10;

struct ShopLedgersSize {
  int incoming = 110000;
  int outgoing = 20000;
  int finance = 20000;
};

std::string CashierName(int cashier);

// Writes the ledgers and the finance documents into the shop's program folder.
void MakeShopLedgers(const ShopYear& shop, const ShopLedgersSize& size = {});

// A shop's year of 110,000 documents (2,000 goods and lines only) with its ledgers, made once per
// process in the benchmarks' run folder.
const ShopYear& FullYearWithLedgers();

}  // namespace bench_shop_year
