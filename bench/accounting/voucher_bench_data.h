/*
 * Derives voucher lines from a running index and writes them through the engine into two tables.
 * VoucherLines works from the index alone, so an index gives the same lines in each run. The
 * VoucherData constructor feeds it the indices below kVouchers and adds an allocation row wherever
 * a line is coloured 真假. Data() holds the single instance, and its first call pays for the whole
 * build, so make that call outside a timed loop.
 */
#pragma once
// A shop's year in one accounting unit for the voucher benchmarks, made once per run: 50,000
// four-line vouchers of 2025 (200,000 lines in pz.edb), about 4,200 a month numbered from 1 in each
// month; every third voucher books the multi-column account 管理费用 with its allocation row in
// 管理费用fzpz.edb. Tables are keyed with the run's password through a context, as the program's.
#include <stdlib.h>

#include <string>
#include <vector>

#include "../books/books_data.h"
#include "../runtime_table/bench_tables.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"

namespace bench_vouchers {

using bench_table::kPassword;

inline constexpr int kYear = 2025;
inline constexpr int kVouchers = 50000;
inline constexpr char kExpense[] = "管理费用";

inline std::vector<tarvin::VoucherLineRecord> VoucherLines(int v) {
  tarvin::VoucherLineRecord line;
  line.年 = kYear;
  // The index deals vouchers out to the months in turn, and the number rises once per round of
  // twelve: v = 25 gives month 2, day 3, number 3.
  line.月 = 1 + v % 12;
  // Days stop at 28, so the date exists in February too.
  line.日 = 1 + (v / 12) % 28;
  line.号 = v / 12 + 1;
  line.制单 = "张三";
  line.附件 = 1;
  // Runs from 100 to 999. Each voucher balances: v = 25 debits 125 and 62.5 and credits the same
  // two amounts.
  const double amount = 100 + v % 900;
  const auto make = [&](int row, const std::string& account, const char* colour, double debit,
                        double credit) {
    tarvin::VoucherLineRecord made = line;
    made.行次 = row;
    made.颜色 = colour;
    made.摘要 = "销售收款" + std::to_string(v);
    made.总账科目 = made.核算科目 = account;
    made.借方金额 = debit;
    made.贷方金额 = credit;
    made.方向 = debit > 0 ? "真" : "假";
    return made;
  };
  std::vector<tarvin::VoucherLineRecord> lines = {make(1, "现金", "假", amount, 0),
                                                  make(2, "营业收入", "假", 0, amount)};
  if (v % 3 == 0) {
    lines.push_back(make(3, kExpense, "真假", amount / 2, 0));
  } else {
    lines.push_back(make(3, "营业成本", "假", amount / 2, 0));
  }
  lines.push_back(make(4, "存货", "假", 0, amount / 2));
  return lines;
}

struct VoucherData {
  VoucherData() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    program = rt::JoinPath(bench_table::Folder(), "vouchers");
    context.key_text = "bench-key";
    // key_text must be set first, since it enciphers the password here.
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
    tarvin::SetFolderValues(context, program);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterAccountingTables(registry);
    tarvin::MakeMissingTables(registry, program, kPassword);
    rt::CreateFolder(rt::JoinPath(program, "lsk"));
    rt::CreateFolder(rt::JoinPath(program, "ftk"));
    vouchers = rt::JoinPath(context.accounting_folder, "pz.edb");
    allocations = tarvin::AllocationTablePath(context.accounting_folder, kExpense);
    rt::TableFile lines;
    rt::TableFile shares;
    lines.Open(vouchers, kPassword);
    shares.Open(allocations, kPassword);
    lines.Begin();
    shares.Begin();
    // Emptying both tables first keeps the line count exact when the folder already holds rows.
    lines.RemoveAll();
    shares.RemoveAll();
    const std::size_t columns = tarvin::ManagementExpenseDetails().size();
    for (int v = 0; v < kVouchers; ++v) {
      for (const tarvin::VoucherLineRecord& line : VoucherLines(v)) {
        tarvin::WriteVoucherLine(lines, line);
        if (line.颜色 != "真假") continue;
        // The remainder keeps the detail index below the column count; AllocationRow puts the
        // whole debit in that one column.
        shares.Append(bench_books::AllocationRow(line, static_cast<std::size_t>(v) % columns));
      }
    }
    lines.Commit();
    shares.Commit();
  }

  std::string program;
  std::string vouchers;
  std::string allocations;
  tarvin::SharedContext context;
};

inline const VoucherData& Data() {
  static const VoucherData data;
  return data;
}

}  // namespace bench_vouchers
