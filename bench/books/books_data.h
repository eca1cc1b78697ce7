#pragma once
// The books benchmarks' data: a shop's year in one accounting unit, made once per run. 60 general
// accounts (三栏 银行存款, 应收账款, 应付账款 and 其他应收款 with 2,000 detail accounts between them;
// 多栏 管理费用 and 销售费用), and 50,000 four-line vouchers of 2025 (200,000 lines in pz.edb), about
// 4,200 a month numbered from 1 in each month. Every third voucher books 管理费用 with its
// allocation row in 管理费用fzpz.edb. The detail 银行存款 \ 工商银行 is used by exactly 5,000 lines,
// and a detail of the same name under 其他应收款 by 100 more. Pristine copies of every table let a
// benchmark that writes start again from the same files.
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace bench_books {

// The 管理费用fzpz.edb row of a multi-column voucher line, all of its amount on one detail.
inline std::vector<rt::Value> AllocationRow(const tarvin::VoucherLineRecord& line, std::size_t detail) {
  std::vector<rt::Value> row = {static_cast<double>(line.年),
                                static_cast<double>(line.月),
                                static_cast<double>(line.日),
                                line.号,
                                line.摘要,
                                line.借方金额,
                                line.贷方金额,
                                0.0,
                                line.行次,
                                line.方向};
  for (std::size_t c = 0; c < tarvin::ManagementExpenseDetails().size(); ++c)
    row.emplace_back(c == detail ? line.借方金额 : 0.0);
  return row;
}

using bench_table::kPassword;

inline constexpr int kYear = 2025;
inline constexpr int kVouchers = 50000;
inline constexpr int kLinesPerVoucher = 4;
inline constexpr int kCustomers = 1200;
inline constexpr int kSuppliers = 500;
inline constexpr int kStaff = 100;
inline constexpr int kBankAccounts = 200;
inline constexpr char kBank[] = "银行存款";
inline constexpr char kRenamedDetail[] = "工商银行";
inline constexpr int kRenamedLines = 5000;  // 银行存款 \ 工商银行: the first line of every tenth voucher

struct Account {
  std::string name;
  std::string direction;  // "真" or "假"
  int kind;               // 1 plain, 2 三栏, 3 多栏
};

inline const std::vector<Account>& Accounts() {
  static const std::vector<Account> accounts = [] {
    std::vector<Account> list = {
        {"现金", "真", 1},     {kBank, "真", 2},        {"应收账款", "真", 2},   {"其他应收款", "真", 2},
        {"应付账款", "假", 2}, {"管理费用", "真", 3},   {"销售费用", "真", 3},   {"储值金", "假", 1},
        {"营业收入", "假", 1}, {"营业成本", "真", 1},   {"存货", "真", 1},       {"其他应付款", "假", 1},
        {"固定资产", "真", 1}, {"累计折旧", "假", 1},   {"短期借款", "假", 1},   {"应付工资", "假", 1},
        {"应交税金", "假", 1}, {"实收资本", "假", 1},   {"本年利润", "假", 1},   {"利润分配", "假", 1},
        {"财务费用", "真", 1}, {"预付账款", "真", 1},   {"预收账款", "假", 1},   {"待摊费用", "真", 1},
        {"预提费用", "假", 1}, {"营业外收入", "假", 1}, {"营业外支出", "真", 1}, {"所得税", "真", 1},
    };
    for (int k = static_cast<int>(list.size()); k < 60; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "科目%02d", k);
      list.push_back({name, k % 2 == 0 ? "真" : "假", 1});
    }
    return list;
  }();
  return accounts;
}

inline std::string Numbered(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%04d", prefix, i);
  return text;
}

inline std::string BankDetail(int i) { return i == 0 ? std::string(kRenamedDetail) : Numbered("账户", i); }

inline const std::vector<std::string>& SalesExpenseDetails() {
  static const std::vector<std::string> details = {"广告费", "运费", "包装费", "展览费"};
  return details;
}

// The four lines of voucher v: a debit of cash, bank or a party, the income it earns, and a cost
// (管理费用 every third voucher, against a supplier) with its credit.
inline std::vector<tarvin::VoucherLineRecord> VoucherLines(int v) {
  const int month = 1 + v % 12;
  const int number = v / 12 + 1;
  const double amount = 100 + v % 900;
  tarvin::VoucherLineRecord line;
  line.年 = kYear;
  line.月 = month;
  line.日 = 1 + (v / 12) % 28;
  line.号 = number;
  line.制单 = "张三";
  line.附件 = 1;
  const auto make = [&](int row, const std::string& account, const std::string& detail, double debit,
                        double credit, const char* direction) {
    tarvin::VoucherLineRecord made = line;
    made.行次 = row;
    made.摘要 = "销售收款" + std::to_string(v);
    made.总账科目 = account;
    made.核算科目 = account;
    made.明细科目 = detail;
    made.借方金额 = debit;
    made.贷方金额 = credit;
    made.方向 = direction;
    made.颜色 = account == "管理费用" ? "真假" : "假";  // as the voucher window marks multi-column lines
    return made;
  };
  std::vector<tarvin::VoucherLineRecord> lines;
  switch (v % 10) {
    case 0:
      lines.push_back(make(1, kBank, kRenamedDetail, amount, 0, "真"));
      break;
    case 6:
      lines.push_back(make(1, "现金", "", amount, 0, "真"));
      break;
    case 7:
      lines.push_back(make(1, "其他应收款", v % 500 == 7 ? kRenamedDetail : Numbered("员工", v % kStaff),
                           amount, 0, "真"));
      break;
    case 8:
      lines.push_back(make(1, kBank, BankDetail(1 + v % (kBankAccounts - 1)), amount, 0, "真"));
      break;
    default:
      lines.push_back(make(1, "应收账款", Numbered("顾客", v % kCustomers), amount, 0, "真"));
  }
  lines.push_back(make(2, "营业收入", "", 0, amount, "假"));
  if (v % 3 == 0) {
    lines.push_back(make(3, "管理费用", "", amount / 2, 0, "真"));
    lines.push_back(make(4, "应付账款", Numbered("供应商", v % kSuppliers), 0, amount / 2, "假"));
  } else {
    lines.push_back(make(3, "营业成本", "", amount / 2, 0, "真"));
    lines.push_back(make(4, "存货", "", 0, amount / 2, "真"));
  }
  return lines;
}

// The program folder of the run with the unit's tables in hsk, and their pristine copies.
// The context of a program folder holding the books, as a later process opens it again.
inline void SetBooksContext(tarvin::SharedContext& context, const std::string& program) {
  context.key_text = "bench-key";
  context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData(kPassword, context.key_text);
  tarvin::SetFolderValues(context, program);
  context.shop_name = "演示服装店";
}

struct BooksData {
  explicit BooksData(const std::string& folder = rt::JoinPath(bench_table::Folder(), "books")) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    program = folder;
    SetBooksContext(context, program);
    // A detail's rename reaches its holders in the books.
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterAccountingTables(registry);
    tarvin::MakeMissingTables(registry, program, kPassword);
    unit = context.accounting_folder;
    general = rt::JoinPath(unit, "zzkm.edb");
    details = rt::JoinPath(unit, "slkm.edb");
    multi_details = rt::JoinPath(unit, "dlkm.edb");
    vouchers = rt::JoinPath(unit, "pz.edb");
    allocations = rt::JoinPath(unit, "管理费用fzpz.edb");
    // The voucher window's working folders: lsk for copies and backups, ftk for allocations.
    rt::CreateFolder(rt::JoinPath(program, "lsk"));
    rt::CreateFolder(rt::JoinPath(program, "ftk"));
    FillChart();
    FillVouchers();
    for (const std::string* path : Tables()) rt::CopyTableFiles(*path, Pristine(*path));
  }

  std::vector<const std::string*> Tables() const {
    return {&general, &details, &multi_details, &vouchers, &allocations};
  }
  static std::string Pristine(const std::string& path) { return path + ".pristine.edb"; }
  void Restore() const {
    for (const std::string* path : Tables()) rt::CopyTableFiles(Pristine(*path), *path);
  }

  std::string program;
  std::string unit;
  std::string general;
  std::string details;
  std::string multi_details;
  std::string vouchers;
  std::string allocations;
  tarvin::SharedContext context;

 private:
  void FillChart() const {
    rt::TableFile table;
    table.Open(general, kPassword);
    table.Begin();
    for (const Account& account : Accounts())
      table.Append({account.name, account.direction, account.name.substr(0, 4), "", account.kind});
    table.Commit();
    table.Open(details, kPassword);
    table.Begin();
    const auto detail = [&](const char* account, const std::string& name, const char* direction) {
      table.Append({"", "", account, name, rt::Value(), direction});
    };
    for (int i = 0; i < kBankAccounts; ++i) detail(kBank, BankDetail(i), "真");
    for (int i = 0; i < kCustomers; ++i) detail("应收账款", Numbered("顾客", i), "真");
    for (int i = 0; i < kSuppliers; ++i) detail("应付账款", Numbered("供应商", i), "假");
    for (int i = 0; i < kStaff; ++i) detail("其他应收款", Numbered("员工", i), "真");
    detail("其他应收款", kRenamedDetail, "真");
    table.Commit();
    table.Open(multi_details, kPassword);
    table.Begin();
    table.RemoveAll();
    for (const std::string& name : tarvin::ManagementExpenseDetails())
      table.Append({"", "", "管理费用", name, "真"});
    for (const std::string& name : SalesExpenseDetails()) table.Append({"", "", "销售费用", name, "真"});
    table.Commit();
    const std::string sales = rt::JoinPath(unit, "销售费用");
    for (const char* suffix : {"fzpz.edb", "fzpzmb.edb"}) {
      rt::CreateTable(sales + suffix, tarvin::AllocationLineFields(SalesExpenseDetails()));
      table.Open(sales + suffix, "");
      table.ChangePassword(kPassword);
    }
    table.Close();
  }

  void FillVouchers() const {
    rt::TableFile lines;
    rt::TableFile shares;
    lines.Open(vouchers, kPassword);
    shares.Open(allocations, kPassword);
    lines.Begin();
    shares.Begin();
    const std::size_t columns = tarvin::ManagementExpenseDetails().size();
    for (int v = 0; v < kVouchers; ++v) {
      for (const tarvin::VoucherLineRecord& line : VoucherLines(v)) {
        tarvin::WriteVoucherLine(lines, {}, line);
        if (line.核算科目 != "管理费用") continue;
        shares.Append(AllocationRow(line, static_cast<std::size_t>(v) % columns));
      }
    }
    lines.Commit();
    shares.Commit();
  }
};

inline const BooksData& Data() {
  static const BooksData data;
  return data;
}

}  // namespace bench_books
